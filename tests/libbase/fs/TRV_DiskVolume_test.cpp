#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <string>

#include "core/TRV_Errors.h"
#include "fs/TRV_DiskVolume.h"
#include "fs/TRV_Path.h"
#include "support/ScratchMount.h"
#include "support/TempDir.h"

namespace {

struct VolumeList {
    TRV_List<tagTRV_DISK_VOLUME*> List;
    ~VolumeList() { TRV_ClearVolumeList(&List); }
};

}  // namespace

TEST(TRV_DiskVolume, PseudoFileSystemsAreLeftOut)
{
    VolumeList volumes;
    uint32_t error = 99;
    ASSERT_TRUE(TRV_GetDiskVolumeList(&volumes.List, &error));
    EXPECT_EQ(error, 0u);
    for (const char* pseudo : {"/proc", "/sys", "/dev", "/dev/shm", "/sys/fs/cgroup"})
        EXPECT_FALSE(volumes.List.GetListItem(pseudo)) << pseudo;
    for (auto* node = volumes.List.GetHead(); node; node = node->m_Next) {
        const tagTRV_DISK_VOLUME* v = node->m_Item;
        EXPECT_STREQ(node->m_Name, v->RootPath);
        EXPECT_TRUE(v->Type == TRV_VOLUME_LOCAL || v->Type == TRV_VOLUME_EXTERNAL || v->Type == TRV_VOLUME_NETWORK);
    }
    // The root is the system disk whatever is mounted there (a block device,
    // a container's overlay, a chroot's bind mount).
    tagTRV_DISK_VOLUME* root = nullptr;
    ASSERT_TRUE(volumes.List.GetItem("/", &root));
    EXPECT_EQ(root->Status, 1u);
    EXPECT_GT(root->Size, 0u);
    EXPECT_LE(root->FreeSize, root->Size);

    tagTRV_DISK_VOLUME info{};
    ASSERT_TRUE(TRV_GetDiskVolumeInfo("/usr/bin", &info, &error));
    EXPECT_STREQ(info.RootPath, "/");
    EXPECT_EQ(info.Type, root->Type);
    EXPECT_FALSE(TRV_GetDiskVolumeInfo("relative", &info, &error));
    EXPECT_FALSE(TRV_GetDiskVolumeInfo("//host/share/dir", &info, &error));
    EXPECT_EQ(error, TRV_ERR_NOT_FOUND);
    EXPECT_FALSE(TRV_GetDiskVolumeList(nullptr, &error));
}

// The file system that holds a path always resolves to a volume, also one
// left out of the list (a tmpfs, a pseudo file system): rooted at its
// mount point, with the figures statvfs gives.
TEST(TRV_DiskVolume, EveryFileSystemHoldingAPathIsAVolume)
{
    VolumeList volumes;
    ASSERT_TRUE(TRV_GetDiskVolumeList(&volumes.List));
    for (const char* path : {"/proc/self", "/dev/shm", "/sys/kernel", "/usr/bin"}) {
        char disk[TRV_MAX_PATH];
        if (!TRV_GetDiskName(path, disk, sizeof(disk), nullptr) || access(path, F_OK) != 0)
            continue;
        tagTRV_DISK_VOLUME info{};
        uint32_t error = 99;
        ASSERT_TRUE(TRV_GetDiskVolumeInfo(path, &info, &error)) << path;
        EXPECT_EQ(error, 0u) << path;
        EXPECT_STREQ(info.RootPath, disk[0] ? disk : "/") << path;
        EXPECT_EQ(info.Status, 1u) << path;
        EXPECT_LE(info.FreeSize, info.Size) << path;
        EXPECT_TRUE(info.Type == TRV_VOLUME_LOCAL || info.Type == TRV_VOLUME_EXTERNAL ||
                    info.Type == TRV_VOLUME_NETWORK)
            << path;
    }
    // A memory file system, never in the list, has a size of its own.
    char disk[TRV_MAX_PATH];
    if (TRV_GetDiskName("/dev/shm", disk, sizeof(disk), nullptr) && strcmp(disk, "/dev/shm") == 0) {
        EXPECT_FALSE(volumes.List.GetListItem("/dev/shm"));
        tagTRV_DISK_VOLUME shm{};
        ASSERT_TRUE(TRV_GetDiskVolumeInfo("/dev/shm", &shm, nullptr));
        EXPECT_GT(shm.Size, 0u);
        // A directory a report names may be gone: its file system still
        // answers for it.
        tagTRV_DISK_VOLUME gone{};
        ASSERT_TRUE(TRV_GetDiskVolumeInfo("/dev/shm/no/such/dir", &gone, nullptr));
        EXPECT_STREQ(gone.RootPath, "/dev/shm");
        EXPECT_EQ(gone.Size, shm.Size);
    }
}

TEST(TRV_DiskVolume, MountedTmpfsIsNoVolume)
{
    TempDir dir;
    ScratchMount memory(dir.Path());
    if (!memory.Mounted())
        GTEST_SKIP() << "cannot mount a tmpfs here: " << strerror(memory.Error());
    VolumeList volumes;
    ASSERT_TRUE(TRV_GetDiskVolumeList(&volumes.List));
    EXPECT_FALSE(volumes.List.GetListItem(dir.Path().c_str()));
}
