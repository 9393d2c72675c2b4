#include <gtest/gtest.h>

#include "configobj/TRV_ConfigObj.h"
#include "monitors/TRV_DiskList.h"

TEST(TRV_DiskList, KeysLookupsAndRoundTrip)
{
    TRV_Disk defaults;
    TRV_ConfigObj stored;
    ASSERT_TRUE(defaults.Serialize(&stored));
    const struct {
        const char* Key;
        const char* Value;
    } keys[] = {{"DiskId", "0"}, {"DiskType", "1"}, {"Status", "0"},       {"RootPath", ""},
                {"Label", ""},   {"TotalDiskSpace", "0"}, {"FreeDiskSpace", "0"}};
    ASSERT_EQ(stored.GetFieldCount(), sizeof(keys) / sizeof(keys[0]));
    for (const auto& k : keys)
        EXPECT_STREQ(stored.GetField(k.Key), k.Value) << k.Key;

    TRV_DiskList list;
    auto* root = new TRV_Disk();
    root->SetRootPath("/");
    root->SetLabel("system");
    root->SetStatus(1);
    auto* usb = new TRV_Disk();
    usb->SetRootPath("/media/usb");
    usb->SetDiskType(TRV_DISK_EXTERNAL);
    usb->SetTotalDiskSpace(1000);
    usb->SetFreeDiskSpace(10);
    ASSERT_TRUE(list.AddDisk(root));
    ASSERT_TRUE(list.AddDisk(usb));
    EXPECT_FALSE(list.AddDisk(nullptr));
    EXPECT_TRUE(list.IsDiskExists("/media/usb"));
    EXPECT_FALSE(list.IsDiskExists("/media/USB"));
    TRV_Disk* disk = nullptr;
    ASSERT_TRUE(list.GetDisk(uint32_t(1), &disk));
    EXPECT_EQ(disk, usb);

    TRV_ConfigObj object("DiskList", nullptr);
    ASSERT_TRUE(list.Serialize(&object));
    TRV_DiskList read;
    ASSERT_TRUE(read.Deserialize(&object));
    ASSERT_TRUE(read.GetDisk("/media/usb", &disk));
    EXPECT_EQ(disk->GetDiskType(), TRV_DISK_EXTERNAL);
    EXPECT_EQ(disk->GetTotalDiskSpace(), 1000u);
    EXPECT_EQ(disk->GetFreeDiskSpace(), 10u);
    ASSERT_TRUE(read.GetDisk("/", &disk));
    EXPECT_STREQ(disk->GetLabel(), "system");
    EXPECT_EQ(disk->GetStatus(), 1u);
    EXPECT_TRUE(read.DeleteDisk(0));
    EXPECT_FALSE(read.DeleteDisk(0));
}
