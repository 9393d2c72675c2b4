/*
 * Checks a list of network disks: lookup by share name and by number, reordering, deletion, and a
 * save and load through a config object. Ids are given as disks are added, starting at 0, and stay
 * with their disk when its position changes. The lookups write the disk they find through the last
 * argument.
 */
#include <gtest/gtest.h>

#include "configobj/TRV_ConfigObj.h"
#include "net/TRV_NetDiskList.h"

namespace {

TRV_NetDisk* NewDisk(const char* share, const char* password = "")
{
    auto* disk = new TRV_NetDisk();
    disk->SetShareName(share);
    disk->SetPassword(password);
    return disk;
}

}  // namespace

TEST(TRV_NetDiskList, ExactAndHostInsensitiveLookups)
{
    TRV_NetDiskList list;
    ASSERT_TRUE(list.AddDisk(NewDisk("//NAS/Media")));
    ASSERT_TRUE(list.AddDisk(NewDisk("//nas/Media/Sub")));
    TRV_NetDisk* disk = nullptr;
    // The exact lookup fails here because neither stored name is all lower case.
    EXPECT_FALSE(list.IsDiskExists("//nas/media"));
    ASSERT_TRUE(list.GetDiskNoCase("//nas/media", &disk));
    EXPECT_EQ(disk->GetDiskId(), 0u);
    // Backslashes match stored slashes, and host and share ignore case.
    ASSERT_TRUE(list.GetDiskNoCase("\\\\NAS\\MEDIA", &disk));
    EXPECT_EQ(disk->GetDiskId(), 0u);
    // Below the share, paths compare byte for byte.
    ASSERT_TRUE(list.GetDiskNoCase("//NAS/MEDIA/Sub", &disk));
    EXPECT_EQ(disk->GetDiskId(), 1u);
    EXPECT_FALSE(list.GetDiskNoCase("//nas/media/sub", &disk));
    EXPECT_FALSE(list.GetDiskNoCase(nullptr, &disk));
    ASSERT_TRUE(list.GetDisk("//NAS/Media", &disk));
    ASSERT_TRUE(list.GetDisk(uint32_t(1), &disk));
    EXPECT_STREQ(disk->GetShareName(), "//nas/Media/Sub");
}

TEST(TRV_NetDiskList, MoveDeleteAndRoundTrip)
{
    TRV_NetDiskList list;
    list.AddDisk(NewDisk("//a/1", "p1"));
    list.AddDisk(NewDisk("//b/2", "p2"));
    list.AddDisk(NewDisk("//c/3"));
    ASSERT_TRUE(list.MoveDiskToHead(2));
    EXPECT_STREQ(list.GetItemNameByPos(0), "//c/3");
    EXPECT_FALSE(list.MoveDiskToHead(7));
    EXPECT_TRUE(list.DeleteDisk(0));
    // The argument is an id, not a position: id 0 was "//a/1", so a second delete fails although
    // two disks remain.
    EXPECT_FALSE(list.DeleteDisk(0));

    TRV_ConfigObj object("NetDisks", nullptr);
    ASSERT_TRUE(list.Serialize(&object));
    TRV_NetDiskList read;
    // Loading must replace this disk, or the count would be 3.
    read.AddDisk(NewDisk("//old/x"));
    ASSERT_TRUE(read.Deserialize(&object));
    ASSERT_EQ(read.Count(), 2u);
    EXPECT_STREQ(read.GetItemNameByPos(0), "//c/3");
    TRV_NetDisk* disk = nullptr;
    ASSERT_TRUE(read.GetDisk("//b/2", &disk));
    EXPECT_STREQ(disk->GetPassword(), "p2");
    TRV_NetDisk* added = NewDisk("//d/4");
    ASSERT_TRUE(read.AddDisk(added));
    // The loaded disks hold ids 2 and 1, so the next is 3; using the count, 2, would repeat an id.
    EXPECT_EQ(added->GetDiskId(), 3u);

    // Passwords left out for a client come back as kept.
    TRV_ConfigObj sent;
    ASSERT_TRUE(read.Serialize(&sent, 0));
    ASSERT_TRUE(read.Deserialize(&sent));
    ASSERT_TRUE(read.GetDisk("//b/2", &disk));
    EXPECT_STREQ(disk->GetPassword(), "p2");
}
