// The machine's volumes, for the default bookmarks of a new user
// configuration and the disk macros of command inputs: every mounted disk
// file system and network mount, read from the mount table. Pseudo file
// systems (proc, sysfs, tmpfs, overlays, squashfs images ...) and bind
// mounts of a directory are left out. A volume is
//   type 1 (local disk)    a block device that is not removable,
//   type 3 (external disk) a removable or USB block device,
//   type 4 (network disk)  a cifs, smb3, nfs, nfs4 or fuse.sshfs mount;
// its root is the mount point, its label the file system's label (from
// /dev/disk/by-label, empty when it has none), its size and free space come
// from statvfs, and its status is 1 when statvfs can read it. Thread-safe;
// the caller owns the list's records (TRV_ClearVolumeList deletes them).
#pragma once

#include <cstdint>

#include "containers/TRV_List.h"
#include "core/TRV_Types.h"

constexpr uint32_t TRV_VOLUME_LOCAL = 1;
constexpr uint32_t TRV_VOLUME_EXTERNAL = 3;
constexpr uint32_t TRV_VOLUME_NETWORK = 4;

struct tagTRV_DISK_VOLUME {
    uint32_t Type;
    uint32_t Status;  // 1 mounted and readable
    uint64_t Size;    // bytes
    uint64_t FreeSize;
    char Label[TRV_MAX_NAME];
    char RootPath[TRV_MAX_PATH];
};

// Fills the list (emptied first) with the volumes in mount-table order,
// each node named by its root path. 1, or 0 with the error when the mount
// table cannot be read or memory runs out.
int TRV_GetDiskVolumeList(TRV_List<tagTRV_DISK_VOLUME*>* list, uint32_t* error = nullptr);
// The volume that holds the path: that of the deepest mount point above it
// when it is a volume of the list above, else (a tmpfs, a pseudo file
// system, a bind mount, a root the mount table does not show) a local
// volume rooted at that mount point with the size and free space statvfs
// gives for the path. 0 with the error for a relative or "//host/share"
// path (TRV_ERR_NOT_FOUND) and a path statvfs cannot read.
int TRV_GetDiskVolumeInfo(const char* path, tagTRV_DISK_VOLUME* volume, uint32_t* error = nullptr);
// Deletes every record of the list and empties it; 1.
int TRV_ClearVolumeList(TRV_List<tagTRV_DISK_VOLUME*>* list);
