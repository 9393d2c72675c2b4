// The file attribute bits of the system (the Windows attribute word kept
// by file tasks, reports, rules and keyword tables). On this platform
// TRV_GetFileInfo derives them from the file's metadata:
//   DIRECTORY      a directory
//   READONLY       the owner has no write permission
//   HIDDEN         the name starts with '.'
//   SYSTEM         a device, FIFO or socket
//   REPARSE_POINT  a symbolic link (when links are not followed)
//   SPARSE_FILE    a regular file with fewer allocated bytes than its size
//   COMPRESSED     the inode's compression flag
//   ENCRYPTED      the inode's encryption flag
//   NORMAL         a regular file with none of the bits above
// ARCHIVE, OFFLINE and TEMPORARY are never set here.
#pragma once

#include <cstdint>

constexpr uint32_t TRV_FILE_ATTRIBUTE_READONLY = 0x1;
constexpr uint32_t TRV_FILE_ATTRIBUTE_HIDDEN = 0x2;
constexpr uint32_t TRV_FILE_ATTRIBUTE_SYSTEM = 0x4;
constexpr uint32_t TRV_FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr uint32_t TRV_FILE_ATTRIBUTE_ARCHIVE = 0x20;
constexpr uint32_t TRV_FILE_ATTRIBUTE_NORMAL = 0x80;
constexpr uint32_t TRV_FILE_ATTRIBUTE_TEMPORARY = 0x100;
constexpr uint32_t TRV_FILE_ATTRIBUTE_SPARSE_FILE = 0x200;
constexpr uint32_t TRV_FILE_ATTRIBUTE_REPARSE_POINT = 0x400;
constexpr uint32_t TRV_FILE_ATTRIBUTE_COMPRESSED = 0x800;
constexpr uint32_t TRV_FILE_ATTRIBUTE_OFFLINE = 0x1000;
constexpr uint32_t TRV_FILE_ATTRIBUTE_ENCRYPTED = 0x4000;

// Applies what of the attribute bits this platform can set: READONLY
// clears every write permission bit, its absence gives the owner write
// permission back. The other bits cannot be set here and are ignored. A
// symbolic link is left alone (1). 0 with the error when the path cannot
// be examined or changed.
int TRV_SetFileAttributes(const char* path, uint32_t attributes, uint32_t* error = nullptr);
// The same for the entry name relative to the open directory dirFd
// (AT_FDCWD: the working directory; "." the directory itself): the entry is
// opened without following it and its mode changed through that
// descriptor, so that a link swapped in meanwhile is never followed.
int TRV_SetFileAttributesAt(int dirFd, const char* name, uint32_t attributes, uint32_t* error = nullptr);
