// Making links to files: a symbolic link (the stand-in of a shortcut) and a
// hard link, each created only at a name where nothing exists yet, and the
// replacement of a file by such a link in one rename, so that the name
// always holds either the old file or the link; the copies of links and of
// special files (FIFOs, sockets, devices) made the same way. Plain
// functions; thread-safe.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// Creates at linkPath a symbolic link to target. An existing entry at
// linkPath is never replaced: 0 with TRV_ERR_ALREADY_EXISTS; 0 with the
// error number on any other failure.
int TRV_CreateSymbolicLink(const char* target, const char* linkPath, uint32_t* error = nullptr);

// Creates at newPath a symbolic link with the same target as the symbolic
// link at link (the copy of a link, not of what it points to). An existing
// entry at newPath is never replaced (TRV_ERR_ALREADY_EXISTS).
int TRV_CopyLinkFile(const char* link, const char* newPath, uint32_t* error = nullptr);

// Copies the symbolic link at link to target as a link (as "cp -a" does):
// the same target text and the link's own access and modification times,
// made under a temporary name beside target and then given its name, so
// that target holds the old entry or the new link, never nothing. With
// replace an existing entry at target (not a directory) is replaced;
// without, an existing one is refused (TRV_ERR_ALREADY_EXISTS). 0 with the
// error otherwise (TRV_ERR_INVALID_FILE when link is no symbolic link).
int TRV_CopyLinkTo(const char* link, const char* target, int replace, uint32_t* error = nullptr);

// Makes an entry at target the way the copies below do: make creates it
// under a temporary name beside target (0, or -1 with errno; EEXIST asks
// for another name), and the temporary is then given target's name, so
// that target holds the old entry or the new one, never nothing. With
// replace an existing entry (not a directory) is replaced; without, an
// existing one is refused (TRV_ERR_ALREADY_EXISTS). 1, or 0 with the error.
int TRV_MakeEntryAt(const char* target, int replace, const std::function<int(const char* temp)>& make,
                    uint32_t* error = nullptr);

// Copies the FIFO, socket or device at special to target as what it is
// (as "cp -a" does: mkfifo, mknod), with its permission bits and times,
// made and named as TRV_CopyLinkTo makes a link. A device needs the
// privilege to make one (TRV_ERR_ACCESS_DENIED otherwise);
// TRV_ERR_INVALID_FILE when special is none of these.
int TRV_CopySpecialTo(const char* special, const char* target, int replace, uint32_t* error = nullptr);

// Gives the file at existing the further name target (a hard link, as
// "cp -a" keeps two names of one file inside the tree it copies), made and
// named as above. The new name must lead to the file of that device and
// inode (the one a copy made), else nothing is linked (0 with the error of
// a stale name).
int TRV_HardLinkTo(const char* existing, const char* target, int replace, uint64_t device, uint64_t inode,
                   uint32_t* error = nullptr);

// The text a symbolic link holds; 0 with the error for a path that is no
// link.
int TRV_ReadSymbolicLink(const char* link, std::string* target, uint32_t* error = nullptr);

// Creates at newPath another name of the file existing (a symbolic link at
// existing is not followed). An existing entry at newPath is never
// replaced (TRV_ERR_ALREADY_EXISTS); names on two file systems fail with
// the cross-device error.
int TRV_CreateHardLink(const char* existing, const char* newPath, uint32_t* error = nullptr);

// Renames path over target in one step (target, when it exists, is
// replaced; both in one directory or file system). 0 with the error: then
// both names are as they were.
int TRV_RenameOver(const char* path, const char* target, uint32_t* error = nullptr);
// The same relative to open directories (renameat).
int TRV_RenameOverAt(int dirFd, const char* name, int newDirFd, const char* newName, uint32_t* error = nullptr);
