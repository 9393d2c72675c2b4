// The machine's disk volumes: the mounted file systems a user would call
// disks (the root, block-device file systems and network mounts), read from
// the kernel's mount table. Pseudo file systems (proc, sysfs, tmpfs,
// cgroup ...), loop-mounted images and user-space mounts other than sshfs
// are left out. Thread-safe.
#pragma once

#include <cstdint>

#include "TRV_List.h"
#include "TRV_Types.h"

// Volume types.
constexpr uint32_t TRV_VOLUME_LOCAL = 1;
constexpr uint32_t TRV_VOLUME_EXTERNAL = 3;
constexpr uint32_t TRV_VOLUME_NETWORK = 4;

// One volume. Status 1: mounted and its size could be read (Size 0
// otherwise).
struct tagTRV_DISK_VOLUME {
    uint32_t Type;
    uint32_t Status;
    uint64_t Size;                 // bytes
    char Label[TRV_MAX_NAME];      // file-system label, or empty
    char RootPath[TRV_MAX_PATH];   // the mount point ("/" for the root)
};

// Appends one record per volume, in mount-table order (a mount point
// mounted over keeps the place of its first mount and the data of the
// last), to the list; the caller frees the records (TRV_ClearVolumeList).
// 1, or 0 with the error when the mount table cannot be read or memory
// runs out (the records appended so far stay in the list).
int TRV_GetDiskVolumeList(TRV_List<tagTRV_DISK_VOLUME*>* list, uint32_t* error = nullptr);

// Deletes every record of such a list and empties it; 1.
int TRV_ClearVolumeList(TRV_List<tagTRV_DISK_VOLUME*>* list);
