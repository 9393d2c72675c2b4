// Replacing a file written by someone else's code (an archive or document
// library that takes a path): the content goes to an empty temporary file
// created beside the target (same directory, so the rename never crosses a
// file system; 0600 while it is written, the permissions of the file it
// replaces or 0644 given at the commit), which is renamed over the target
// only when the writer succeeded. Until then the old
// file is untouched. For writers that hand us bytes, TRV_AtomicFile does the
// same. Free functions, any thread.
//
// Every writer of this system that renames a temporary file over its
// target (this one, TRV_AtomicFile, the safe copy, the downloads) asks
// TRV_CheckReplaceTarget when it starts (a directory is left to the
// commit) and again just before the rename: only a regular file is ever
// replaced. A device, pipe or socket (/dev/null, a
// FIFO) or a directory at the target is refused with an error, never
// renamed over (that would put a regular file in the node's place).
#pragma once

#include <cstdint>
#include <string>

// Whether a writer may rename a new file over what is at the path: 1 when
// nothing is there or a regular file (a symbolic link is judged by what it
// names, a dangling one is nothing); 0 with the error number otherwise:
// EISDIR for a directory, TRV_ERR_NOT_REGULAR_FILE for a device, pipe or
// socket. The At form looks at a name in an open directory (AT_FDCWD: the
// working directory).
int TRV_CheckReplaceTarget(const char* path, uint32_t* error);
int TRV_CheckReplaceTargetAt(int directoryFd, const char* name, uint32_t* error);

// Creates the temporary file for the path (refused, as above, when the
// path holds a device, pipe or socket; a directory there is refused by the
// commit); 1 with its name, or 0 with an
// error number.
int TRV_CreateReplacement(const char* path, std::string* tempPath, uint32_t* error);
// Gives the temporary file its permission bits (mode; -1: those of the file
// it replaces, or 0644) and renames it over the path, which must still be
// free or a regular file; 1, or 0 with an error number (the temporary file
// is then removed).
int TRV_CommitReplacement(const std::string& tempPath, const char* path, uint32_t* error, int64_t mode = -1);
// Removes the temporary file; the target stays as it was.
void TRV_AbandonReplacement(const std::string& tempPath);
