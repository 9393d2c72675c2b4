/*
 * Lists the volumes of the machine it runs on and checks rules rather than a fixed list: pseudo
 * file systems are absent, the root appears once and has a size, and clearing empties the list.
 */
#include <gtest/gtest.h>

#include <string>

#include "TRV_DiskVolumes.h"
#include "TRV_Errors.h"

TEST(DiskVolumes, RootIsALocalVolumeAndPseudoFileSystemsAreLeftOut)
{
    TRV_List<tagTRV_DISK_VOLUME*> volumes;
    uint32_t error = 1;
    ASSERT_EQ(TRV_GetDiskVolumeList(&volumes, &error), 1);
    EXPECT_EQ(error, 0u);
    int roots = 0;
    for (auto* node = volumes.GetHead(); node; node = node->m_Next) {
        const tagTRV_DISK_VOLUME* volume = node->m_Item;
        std::string root = volume->RootPath;
        EXPECT_NE(root, "/proc");
        EXPECT_NE(root, "/sys");
        EXPECT_NE(root, "/dev/shm");
        // With position 0, rfind only tests for a prefix, so mounts below /sys are ruled out too.
        EXPECT_NE(root.rfind("/sys/", 0), 0u) << root;
        EXPECT_TRUE(volume->Type == TRV_VOLUME_LOCAL || volume->Type == TRV_VOLUME_EXTERNAL ||
                    volume->Type == TRV_VOLUME_NETWORK);
        if (root == "/") {
            ++roots;
            EXPECT_EQ(volume->Status, 1u);
            EXPECT_GT(volume->Size, 0u);
        }
    }
    EXPECT_EQ(roots, 1);
    EXPECT_EQ(TRV_ClearVolumeList(&volumes), 1);
    EXPECT_EQ(volumes.Count(), 0u);
    EXPECT_EQ(TRV_GetDiskVolumeList(nullptr, &error), 0);
    EXPECT_EQ(error, TRV_ERR_INVALID_PARAM);
}
