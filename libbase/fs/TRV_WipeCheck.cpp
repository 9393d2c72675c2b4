/*
 * Tells how far overwriting can destroy old data on a volume and in a single file.
 * TRV_GetWipeVolume matches the statfs magic against a fixed table and reads the device's
 * rotational flag from /sys. The filled structure then feeds the other two functions:
 * TRV_DescribeWipeVolume turns it into text, and TRV_IsWipeInPlace uses its write behaviour before
 * it looks at the file's own flags and extents. Nothing is cached between calls, so the structure
 * passed in has to describe the volume of the path given with it.
 */
#include "fs/TRV_WipeCheck.h"

#include <fcntl.h>
#include <linux/fiemap.h>
#include <linux/fs.h>
#include <linux/magic.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "core/TRV_Errors.h"

namespace {

// One row of the table below, filled by position, so a new field or a changed order means editing
// each row. Magic must fit in 32 bits, because the lookup compares it with f_type cut to that
// width.
struct WipeFsKind {
    uint64_t Magic;
    const char* Name;
    int32_t Journaling;
    int32_t CopyOnWrite;
    int32_t LogStructured;
    int32_t Compression;
    int32_t InMemory;
};

// The kinds a wipe can meet; ext2, ext3 and ext4 share one magic number.
constexpr WipeFsKind kWipeFsKinds[] = {
    {0xEF53, "ext2/ext3/ext4", 1, 0, 0, 0, 0},
    {0x58465342, "xfs", 1, 0, 0, 0, 0},
    {0x9123683E, "btrfs", 0, 1, 0, 1, 0},
    {0x2FC12FC1, "zfs", 0, 1, 0, 1, 0},
    {0xCA451A4E, "bcachefs", 0, 1, 0, 1, 0},
    {0xF2F52010, "f2fs", 0, 0, 1, 1, 0},
    {0x3434, "nilfs2", 0, 0, 1, 0, 0},
    {0x01021994, "tmpfs", 0, 0, 0, 0, 1},
    {0x858458F6, "ramfs", 0, 0, 0, 0, 1},
    {0x4D44, "vfat", 0, 0, 0, 0, 0},
    {0x2011BAB0, "exfat", 0, 0, 0, 0, 0},
    {0x5346544E, "ntfs", 1, 0, 0, 1, 0},
    {0x6969, "nfs", 0, 0, 0, 0, 0},
    {0xFF534D42, "cifs", 0, 0, 0, 0, 0},
    {0x794C7630, "overlayfs", 0, 1, 0, 0, 0},
};

// The block device's rotational flag: its queue's, or its parent's for a
// partition.
int32_t ReadRotational(dev_t device, std::string* name)
{
    // For device 8:1 this is /sys/dev/block/8:1, a link that ends in the device's name, such as
    // .../sda/sda1, which gives "sda1". Without such an entry the name stays empty and the result
    // is unknown.
    const std::string base = "/sys/dev/block/" + std::to_string(major(device)) + ":" + std::to_string(minor(device));
    char target[4096] = {};
    const ssize_t length = readlink(base.c_str(), target, sizeof(target) - 1);
    if (length > 0) {
        const std::string link(target, static_cast<size_t>(length));
        *name = link.substr(link.rfind('/') + 1);
    }
    // A partition has no queue directory of its own. The kernel resolves the link before "..", so
    // the second form reaches the parent disk: from sda1 to sda/queue/rotational.
    for (const char* relative : {"/queue/rotational", "/../queue/rotational"}) {
        std::ifstream in(base + relative);
        int value = -1;
        if (in >> value)
            return value ? TRV_WIPE_DEVICE_ROTATIONAL : TRV_WIPE_DEVICE_FLASH;
    }
    return TRV_WIPE_DEVICE_UNKNOWN;
}

}  // namespace

int TRV_GetWipeVolume(const char* path, tagTRV_WIPE_VOLUME* volume, uint32_t* error)
{
    struct statfs fsInfo {};
    struct stat fileInfo {};
    if (!path || !volume || statfs(path, &fsInfo) != 0 || lstat(path, &fileInfo) != 0) {
        if (error)
            *error = path && volume ? TRV_TranslateOsError(errno) : TRV_ERR_INVALID_PARAM;
        return 0;
    }
    *volume = {};
    // f_type may be a signed 32-bit word; going through uint32_t stops sign extension. Otherwise
    // btrfs's 0x9123683E could widen to 0xFFFFFFFF9123683E and miss its row.
    const uint64_t magic = static_cast<uint64_t>(static_cast<uint32_t>(fsInfo.f_type));
    char hex[32];
    snprintf(hex, sizeof(hex), "0x%llX", static_cast<unsigned long long>(magic));
    // Stands when no row matches: the text is then the number itself, and the behaviour flags stay
    // 0 from the reset above.
    volume->FsType = hex;
    for (const WipeFsKind& kind : kWipeFsKinds) {
        if (kind.Magic == magic) {
            volume->FsType = kind.Name;
            volume->Journaling = kind.Journaling;
            volume->CopyOnWrite = kind.CopyOnWrite;
            volume->LogStructured = kind.LogStructured;
            volume->Compression = kind.Compression;
            volume->InMemory = kind.InMemory;
            break;
        }
    }
    // Has to be set on both branches, since the zero left by the reset would read as
    // TRV_WIPE_DEVICE_FLASH.
    volume->Rotational = volume->InMemory ? TRV_WIPE_DEVICE_UNKNOWN : ReadRotational(fileInfo.st_dev, &volume->Device);
    return 1;
}

std::string TRV_DescribeWipeVolume(const tagTRV_WIPE_VOLUME& volume)
{
    std::string text = "Wiping on " + volume.FsType;
    if (!volume.Device.empty())
        text += " (" + volume.Device + ")";
    // Returns early because the device, journal and remapping clauses below make no sense for
    // memory.
    if (volume.InMemory)
        return text + ": the file system lives in memory; overwriting clears the data there, "
                      "but swapped-out pages may keep copies.";
    text += volume.Rotational == TRV_WIPE_DEVICE_ROTATIONAL ? " on a rotating disk"
            : volume.Rotational == TRV_WIPE_DEVICE_FLASH    ? " on a solid-state (flash) device"
                                                           : " on a device of unknown kind";
    // From here each optional clause ends in "; " so that any combination reads on into the
    // closing sentence. A journaling file system on flash gets the in-place, journal and
    // controller clauses, in that order.
    text += ": ";
    if (volume.CopyOnWrite)
        text += "the file system copies on write, so overwriting writes new blocks and the old data stays on "
                "the device; ";
    else if (volume.LogStructured)
        text += "the file system appends every write to a log, so the old data stays on the device until it "
                "is cleaned; ";
    else
        text += "files are overwritten in place; ";
    if (volume.Journaling)
        text += "its journal may hold copies of recently written data; ";
    if (volume.Compression)
        text += "compressed files are never overwritten in place; ";
    if (volume.Rotational == TRV_WIPE_DEVICE_FLASH)
        text += "the device's controller remaps blocks, so old data may survive in spare blocks; ";
    else if (volume.Rotational == TRV_WIPE_DEVICE_UNKNOWN)
        text += "a flash device would remap blocks and keep old data in spare blocks; ";
    text += "snapshots and backups keep their own copies.";
    return text;
}

int TRV_IsWipeInPlace(const char* path, const tagTRV_WIPE_VOLUME& volume, std::string* reason)
{
    // Returns 0 so that a caller can write "return refuse(...)"; reason is left untouched when the
    // answer is 1.
    auto refuse = [reason](const char* why) {
        if (reason)
            *reason = why;
        return 0;
    };
    if (volume.CopyOnWrite)
        return refuse("copy-on-write file system");
    if (volume.LogStructured)
        return refuse("log-structured file system");
    // O_NOFOLLOW makes a symbolic link fail here instead of checking its target, and O_NONBLOCK
    // keeps the open of a FIFO from waiting for a writer.
    const int fd = open(path, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return refuse("cannot be opened");
    int flags = 0;
    // A failing ioctl is not a refusal: many file systems have no such flags, and the extent check
    // still follows.
    if (ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_COMPR_FL)) {
        close(fd);
        return refuse("compressed file");
    }
    // The extents of the file, a batch at a time.
    constexpr uint32_t kBatch = 64;
    // The kernel writes the extents right behind the header, so both share one block: 32 + 64 * 56
    // = 3616 bytes.
    const size_t size = sizeof(struct fiemap) + kBatch * sizeof(struct fiemap_extent);
    std::unique_ptr<char[]> buffer(new char[size]);
    uint64_t start = 0;
    for (;;) {
        // The kernel fills in this same buffer, so each round starts from a cleared request.
        memset(buffer.get(), 0, size);
        auto* map = reinterpret_cast<struct fiemap*>(buffer.get());
        map->fm_start = start;
        map->fm_length = FIEMAP_MAX_OFFSET - start;
        // Flushes the file first, so that data still waiting for allocation shows up with its real
        // extents.
        map->fm_flags = FIEMAP_FLAG_SYNC;
        map->fm_extent_count = kBatch;
        if (ioctl(fd, FS_IOC_FIEMAP, map) != 0)
            break;  // no extent map (tmpfs, network): nothing more to learn
        // An empty or fully sparse file has no extents and ends here with 1.
        if (!map->fm_mapped_extents)
            break;
        for (uint32_t i = 0; i < map->fm_mapped_extents; ++i) {
            const struct fiemap_extent& extent = map->fm_extents[i];
            if (extent.fe_flags & FIEMAP_EXTENT_SHARED) {
                close(fd);
                return refuse("shared extents");
            }
            if (extent.fe_flags & (FIEMAP_EXTENT_DATA_INLINE | FIEMAP_EXTENT_NOT_ALIGNED)) {
                close(fd);
                return refuse("inline data");
            }
            if (extent.fe_flags & FIEMAP_EXTENT_ENCODED) {
                close(fd);
                return refuse("encoded extents");
            }
            // Tested after the refusing flags, so the last extent is judged too. With 150 extents
            // the batches hold 64, 64 and 22, and the loop ends at the 150th.
            if (extent.fe_flags & FIEMAP_EXTENT_LAST) {
                close(fd);
                return 1;
            }
            // The next batch begins where the last extent seen ended; without this step the same
            // batch would come back again.
            start = extent.fe_logical + extent.fe_length;
        }
    }
    close(fd);
    return 1;
}
