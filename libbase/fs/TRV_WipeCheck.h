// What overwriting a file in place can promise on the file system and
// device that hold it: the file system's kind (from statfs), whether it
// journals, copies on write or writes a log, whether the device rotates
// (the block device's "rotational" flag in /sys; flash devices remap
// blocks in their controller), and, for one file, whether its data lies in
// extents of its own that a write reaches in place (FIEMAP: no shared,
// inline or encoded extents). The wiping engines print the volume's text
// with their results and refuse to call a file wiped that cannot be
// overwritten in place. Plain functions; any thread.
#pragma once

#include <cstdint>
#include <string>

// Rotational flag values.
constexpr int32_t TRV_WIPE_DEVICE_UNKNOWN = -1;
constexpr int32_t TRV_WIPE_DEVICE_FLASH = 0;
constexpr int32_t TRV_WIPE_DEVICE_ROTATIONAL = 1;

struct tagTRV_WIPE_VOLUME {
    std::string FsType;      // "ext4", "btrfs", "tmpfs" ... or the magic number in hexadecimal
    int32_t Journaling;      // metadata (and maybe data) journal
    int32_t CopyOnWrite;     // a write goes to new blocks: the old ones survive
    int32_t LogStructured;   // every write appends to a log
    int32_t Compression;     // the file system may compress data
    int32_t InMemory;        // tmpfs, ramfs: nothing reaches a device
    int32_t Rotational;      // TRV_WIPE_DEVICE_*
    std::string Device;      // the block device ("sda1"), or empty
};

// The volume of the path. 0 with the error when statfs fails.
int TRV_GetWipeVolume(const char* path, tagTRV_WIPE_VOLUME* volume, uint32_t* error);
// One text for people: what overwriting in place does and does not
// guarantee on that volume ("Wiping on ext4 (journaling) on a solid-state
// device: ...").
std::string TRV_DescribeWipeVolume(const tagTRV_WIPE_VOLUME& volume);
// 1 when a write over the file reaches its data blocks in place: the file
// system does not copy on write or append to a log, and the file has no
// shared, inline or encoded (compressed) extent. 0 otherwise, with the
// reason as a short text ("copy-on-write file system", "shared extents"
// ...) when reason is given.
int TRV_IsWipeInPlace(const char* path, const tagTRV_WIPE_VOLUME& volume, std::string* reason);
