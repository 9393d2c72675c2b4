// The absolute form of a path as the command-line programs take their
// arguments: relative to the current directory, "." and ".." resolved, the
// links of the directories above the last name resolved. The last name
// itself stays as given, also when it is a symbolic link, however spelled
// ("lnk/." and "lnk/sub/.." are "lnk"): an input that is a link is that
// link (removed as a link, never followed into), not the directory it
// points at. A free function; any thread.
#pragma once

#include <cstdint>

// 0 for a null or empty path, or when the result does not fit.
int TRV_GetAbsolutePath(const char* path, char* buffer, uint32_t capacity);
// The working directory of the process; 1, or 0 when it cannot be had or
// does not fit.
int TRV_GetCurrentDirectory(char* buffer, uint32_t capacity);
