// A directory that must be new: made with one mkdir, so that an entry
// already at the path (a left-over directory, a link planted there) is
// never used. For working folders a run creates and removes again. Plain
// function; any thread.
#pragma once

#include <cstdint>

// Creates the directory with the mode (the umask applies); the parent must
// exist. 1, or 0 with the error: TRV_ERR_ALREADY_EXISTS for any entry at
// the path, the system's error otherwise.
int TRV_CreateNewDirectory(const char* path, uint32_t* error = nullptr, uint32_t mode = 0777);
