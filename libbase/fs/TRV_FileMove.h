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

// Moves the directory dir whole, with everything below it, to the entry
// name of the directory destDir in one rename, as mv moves a tree within a
// file system: both parents are opened first (destDir without following a
// link) and the rename goes through them (renameat2 with
// RENAME_NOREPLACE), and dir's entry must be a directory, not a link.
// device and inode (both 0: not checked) are what dir must still be. An
// existing entry at the new name is never replaced
// (TRV_ERR_ALREADY_EXISTS); another file system (EXDEV), a file system
// without the no-replace rename and any other failure give 0 with the
// error, and nothing moved. A directory with a mount point below it
// (another file system or a bind mount, TRV_HoldsMountPoint) is not moved
// whole either, as a rename would carry the mount along: 0 with EBUSY, for
// the caller to go file by file and leave the mount point where it is.
int TRV_MoveDirectoryWhole(const char* dir, const char* destDir, const char* name, uint64_t device, uint64_t inode,
                           uint32_t* error = nullptr);
