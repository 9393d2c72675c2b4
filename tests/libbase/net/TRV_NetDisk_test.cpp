/*
 * Checks one network disk: how its status number selects icon and busy flag, which fields it
 * saves, and how its state travels to another object. Saving turns the password into a protected
 * value and loading restores the plain text. Copy construction and assignment carry the progress
 * object's values along, while CopyFrom takes over edited settings and leaves the target's
 * identity and status alone.
 */
#include <gtest/gtest.h>

#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Protect.h"
#include "net/TRV_NetDisk.h"

// Icon and busy flag are separate results of the status: 14 and 22 share an icon, yet only 14 is
// busy. One disk serves all the cases, so a result must follow the latest SetStatus and keep
// nothing from the case before.
TEST(TRV_NetDisk, StatesIconsAndBusy)
{
    const struct {
        uint32_t Status;
        const char* Icon;
        int Busy;
    } cases[] = {
        {0, ":/images/error_16px.png", 0}, {1, ":/images/ready_16px.png", 0},  {28, ":/images/ready_16px.png", 0},
        {10, ":/images/idle_16px.png", 0}, {29, ":/images/idle_16px.png", 0},  {11, ":/images/bar_16px.png", 1},
        {14, ":/images/ask_16px.png", 1},  {22, ":/images/ask_16px.png", 0},
    };
    TRV_NetDisk disk;
    for (const auto& c : cases) {
        disk.SetStatus(c.Status);
        EXPECT_STREQ(disk.GetStatusIcon(), c.Icon) << c.Status;
        EXPECT_EQ(disk.IsBusy(), c.Busy) << c.Status;
    }
}

TEST(TRV_NetDisk, DefaultsKeysAndRoundTrip)
{
    TRV_NetDisk defaults;
    TRV_ConfigObj stored;
    ASSERT_TRUE(defaults.Serialize(&stored));
    const struct {
        const char* Key;
        const char* Value;
    } keys[] = {{"DiskId", "0"},        {"Status", "10"},         {"StatusCode", "0"},     {"TotalDiskSpace", "0"},
                {"FreeDiskSpace", "0"}, {"LastConnectTime", "0"}, {"StatusString", ""},    {"AssignDriveLetter", "0"},
                {"DriveLetter", ""},    {"ShareName", ""},        {"UseCustomLogin", "0"}, {"UserName", ""},
                {"Password", ""}};
    // The count catches an extra field and the loop catches a missing one, so together they pin
    // the exact set of saved keys. A new field needs a row here.
    ASSERT_EQ(stored.GetFieldCount(), sizeof(keys) / sizeof(keys[0]));
    for (const auto& k : keys) {
        ASSERT_NE(stored.GetField(k.Key), nullptr) << k.Key;
        EXPECT_STREQ(stored.GetField(k.Key), k.Value) << k.Key;
    }

    TRV_NetDisk disk;
    disk.SetDiskId(3);
    disk.SetStatus(1);
    disk.SetStatusCode(100113);
    disk.SetTotalDiskSpace(9);
    disk.SetFreeDiskSpace(8);
    disk.SetLastConnectTime(77);
    disk.SetStatusString("Connected");
    disk.SetAssignDriveLetter(1);
    disk.SetDriveLetter("/mnt/nas");
    disk.SetShareName("//nas/media");
    disk.SetUseCustomLogin(1);
    disk.SetUserName("me");
    disk.SetPassword("pw");
    TRV_ConfigObj object;
    ASSERT_TRUE(disk.Serialize(&object));
    // The stored form is checked on its own, since the round trip alone would also pass with a
    // password saved as plain text.
    EXPECT_TRUE(TRV_IsProtectedValue(object.GetField("Password")));
    TRV_NetDisk read;
    ASSERT_TRUE(read.Deserialize(&object));
    TRV_ConfigObj again;
    // Protected values differ from save to save (random nonce): compare the rest.
    read.Serialize(&again);
    // The field must go from both objects, or Compare would fail on two different encodings of the
    // same "pw".
    object.DeleteField("Password");
    again.DeleteField("Password");
    EXPECT_TRUE(object.Compare(&again));
    EXPECT_STREQ(read.GetPassword(), "pw");
}

TEST(TRV_NetDisk, CopiesAndCopyFrom)
{
    TRV_NetDisk disk;
    disk.SetDiskId(4);
    disk.SetStatus(11);
    disk.SetShareName("//nas/a");
    disk.SetPassword("pw");
    disk.GetProgressObj()->SetProgress(40);
    disk.GetProgressObj()->SetStatusString("Connecting ...");
    TRV_NetDisk copy(disk);
    EXPECT_EQ(copy.GetDiskId(), 4u);
    EXPECT_EQ(copy.GetProgressObj()->GetProgress(), 40u);
    EXPECT_STREQ(copy.GetProgressObj()->GetStatusString(), "Connecting ...");
    EXPECT_STREQ(copy.GetPassword(), "pw");

    // Id 99 and the default status are bait: after CopyFrom the copy must still have id 4 and
    // status 11, while share, drive letter and password come from this object.
    TRV_NetDisk edited;
    edited.SetDiskId(99);
    edited.SetShareName("//nas/b");
    edited.SetAssignDriveLetter(1);
    edited.SetDriveLetter("/mnt/b");
    edited.SetUseCustomLogin(1);
    edited.SetUserName("u");
    edited.SetPassword("new");
    ASSERT_TRUE(copy.CopyFrom(&edited));
    EXPECT_EQ(copy.GetDiskId(), 4u);
    EXPECT_EQ(copy.GetStatus(), 11u);
    EXPECT_STREQ(copy.GetShareName(), "//nas/b");
    EXPECT_STREQ(copy.GetDriveLetter(), "/mnt/b");
    EXPECT_STREQ(copy.GetPassword(), "new");
    EXPECT_FALSE(copy.CopyFrom(nullptr));

    TRV_NetDisk assigned;
    assigned = disk;
    // The copy has moved on to "//nas/b" by now, so this also shows that changing it left the
    // source disk untouched.
    EXPECT_STREQ(assigned.GetShareName(), "//nas/a");
    EXPECT_EQ(assigned.GetProgressObj()->GetProgress(), 40u);
}
