// Moving one file to a new name without ever replacing an entry that is
// already there: a rename within a file system, and across file systems a
// verified copy (TRV_SafeCopy: a temporary file renamed to the new name only
// when complete) followed by the removal of the old name. Either the file
// ends up under the new name only, or (on any failure, a kill included)
// under the old name with nothing cut short at the new one. Plain
// functions; thread-safe.
#pragma once

#include <cstdint>

// Moves the file (a regular file: a symbolic link is moved as the link by a
// rename, refused by the copy) to newPath. An existing entry at newPath is
// never replaced: 0 with TRV_ERR_ALREADY_EXISTS. 0 with the error number on
// any other failure; the file then keeps its old name and nothing is left
// at the new one.
int TRV_MoveFile(const char* path, const char* newPath, uint32_t* error = nullptr);

// Copies a regular file into a new file newPath (through TRV_SafeCopy: the
// source's permission bits and times, flushed to disk, never over an
// existing entry). A symbolic link as the source is refused. On failure
// nothing is left at newPath; 0 with the error.
int TRV_CopyFileNew(const char* path, const char* newPath, uint32_t* error = nullptr);
