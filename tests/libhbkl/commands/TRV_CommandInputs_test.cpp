/*
 * Checks how a list of input entries, plain directories and $ macros, is expanded by Init into the
 * directories a command works on. A derived class replaces the two lookups that depend on the
 * machine, the disk volumes and the shares of a host, so the fixture's temporary tree decides what
 * exists. A test hands its entries to Init, which runs through them in order, and then compares
 * the names left in the list or the text caught by a ReportCapture. The last test uses the base
 * class itself and works out its expectation from the platform's real volume list.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "commands/TRV_CommandInputs.h"
#include "fs/TRV_DiskVolume.h"
#include "net/TRV_ShareMounts.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"
#include "text/TRV_String.h"

namespace {

// The inputs expansion on a machine the test describes: its volumes and the
// shares its mount table holds per host.
class TestInputs : public TRV_CommandInputs {
public:
    struct Volume {
        uint32_t Type;
        uint32_t Status;
        uint64_t Size;
        std::string Label;
        std::string Root;
    };

    TestInputs() : TRV_CommandInputs(nullptr) {}

    std::vector<Volume> Volumes;
    // A failed lookup differs from an empty Volumes: it makes GetVolumeList return 0 with error 5,
    // while an empty table returns 1 and adds nothing. The two lead to different messages.
    bool VolumesFail = false;
    std::vector<std::string> Shares;
    // Grows with each lookup and is not reset by Run, so a test that counts lookups has to clear
    // it first.
    std::vector<std::string> HostsAsked;

    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (auto* node = GetHead(); node; node = node->m_Next)
            names.push_back(node->m_Name);
        return names;
    }

    // The entry text travels as the node's name and the item is a plain 0. The mode given here
    // comes back as the item of the directories that were added.
    int Run(std::initializer_list<std::string> entries, uint32_t mode = 0)
    {
        TRV_List<uint32_t> list;
        for (const std::string& entry : entries)
            list.AddItemToTail(0, entry.c_str());
        return Init(&list, mode);
    }

protected:
    int GetVolumeList(TRV_List<tagTRV_DISK_VOLUME*>* volumes, uint32_t* error) override
    {
        if (VolumesFail) {
            *error = 5;
            return 0;
        }
        for (const Volume& v : Volumes) {
            // The braces zero the fields that are not set below. The record is not freed here, so
            // it belongs to whoever receives the list, as the last test shows with
            // TRV_ClearVolumeList.
            auto* record = new tagTRV_DISK_VOLUME{};
            record->Type = v.Type;
            record->Status = v.Status;
            record->Size = v.Size;
            TRV_StrnCpy(record->Label, v.Label.c_str(), sizeof(record->Label));
            TRV_StrnCpy(record->RootPath, v.Root.c_str(), sizeof(record->RootPath));
            volumes->AddItemToTail(record, record->RootPath);
        }
        return 1;
    }

    int GetHostShares(const char* host, std::vector<std::string>* mountPoints, uint32_t*) override
    {
        // Noted before the answer is given, so a host refused before any lookup can be told from a
        // host that has no shares.
        HostsAsked.push_back(host);
        *mountPoints = Shares;
        return 1;
    }
};

class CommandInputsTest : public ::testing::Test {
protected:
    CommandInputsTest()
    {
        // "data" and "Data" need a case-sensitive file system to be two directories. "usb" is a
        // prefix of "usb2", which shows whether paths are compared by whole components.
        for (const char* dir : {"data", "Data", "local", "local/sub", "usb", "usb2", "nas", "backup"})
            std::filesystem::create_directories(m_Tree / dir);
        // Status 0 works differently by macro: usb2 is still added by $ALL_EXTERNAL_DISKS but not
        // by its label, and backup is left out of $ALL_NETWORK_DISKS.
        m_Inputs.Volumes = {
            {TRV_VOLUME_LOCAL, 1, 1000, "System", m_Tree / "local"},
            {TRV_VOLUME_LOCAL, 1, 0, "Empty", m_Tree / "data"},  // no size: never added
            {TRV_VOLUME_EXTERNAL, 1, 1000, "Backup Stick", m_Tree / "usb"},
            {TRV_VOLUME_EXTERNAL, 0, 1000, "Photos", m_Tree / "usb2"},
            {TRV_VOLUME_NETWORK, 1, 1000, "", m_Tree / "nas"},
            {TRV_VOLUME_NETWORK, 0, 1000, "", m_Tree / "backup"},  // not readable
        };
    }

    std::string Dir(const char* name) const { return m_Tree / name; }

    TempDir m_Tree;
    TestInputs m_Inputs;
};

TEST_F(CommandInputsTest, DirectoriesAreAddedOnceEach)
{
    // The third entry repeats the first and is dropped, while "Data" differs in case and stays.
    // Mode 3 is expected back as the item of the first node.
    ASSERT_EQ(m_Inputs.Run({Dir("data"), Dir("Data"), Dir("data")}, 3), 1);
    EXPECT_EQ(m_Inputs.Names(), (std::vector<std::string>{Dir("data"), Dir("Data")}));
    EXPECT_EQ(m_Inputs.GetHead()->m_Item, 3u);

    // Init starts again from nothing.
    ASSERT_EQ(m_Inputs.Run({Dir("usb")}), 1);
    EXPECT_EQ(m_Inputs.Names(), std::vector<std::string>{Dir("usb")});

    ReportCapture capture;
    // Expansion stops at the first directory that is missing: "data" was added before it and
    // stays, "usb" comes after it and is not reached.
    EXPECT_EQ(m_Inputs.Run({Dir("data"), Dir("missing"), Dir("usb")}), 0);
    EXPECT_TRUE(capture.Contains("Input directory does not exist - " + Dir("missing")));
    EXPECT_EQ(m_Inputs.Names(), std::vector<std::string>{Dir("data")});
}

// A share input is scanned through its mount point; one that is not
// mounted is refused with how to mount it.
TEST_F(CommandInputsTest, ASharePathIsReadThroughItsMountPoint)
{
    const std::string table = m_Tree.WriteFile("mounts", "//nas/Public " + Dir("nas") + " cifs rw 0 0\n");
    // The directory has to exist under the mount point, since an input that does not exist is
    // refused.
    std::filesystem::create_directories(m_Tree / "nas/Docs");
    TRV_SetShareMountTable(table.c_str());
    // The share part is replaced by its mount point and the rest is kept, so //nas/Public/Docs
    // becomes nas/Docs in the tree. The second entry names that same directory directly, and one
    // name remains.
    EXPECT_EQ(m_Inputs.Run({"//nas/Public/Docs", Dir("nas") + "/Docs"}), 1);
    EXPECT_EQ(m_Inputs.Names(), std::vector<std::string>{Dir("nas") + "/Docs"});
    {
        ReportCapture capture;
        EXPECT_EQ(m_Inputs.Run({"//nas/Private/Docs"}), 0);
        EXPECT_TRUE(capture.Contains("The network share //nas/Private is not mounted on this computer"));
        EXPECT_TRUE(capture.Contains("sudo mount -t cifs //nas/Private /mnt/Private"));
    }
    // The table path is set by a free function, not in the object under test, so it is reset
    // before the temporary directory holding the file goes away.
    TRV_SetShareMountTable(nullptr);
}

TEST_F(CommandInputsTest, DiskMacros)
{
    struct Case {
        std::vector<std::string> Entries;
        std::vector<std::string> Expected;
    };
    // Labels match by a part of the text without regard to case: "stick" and "back" both find
    // "Backup Stick". A removal acts on what earlier entries added, so $DEL_DISK_LETTER placed
    // before $ALL_LOCAL_DISKS takes nothing out. It also covers directories below the disk's root,
    // which is how $DEL_DISK_LABEL SYSTEM drops local/sub.
    const Case cases[] = {
        {{"$ALL_LOCAL_DISKS"}, {Dir("local")}},
        {{"$all_local_disks"}, {Dir("local")}},
        {{"$ALL_EXTERNAL_DISKS"}, {Dir("usb"), Dir("usb2")}},
        {{"$ALL_NETWORK_DISKS"}, {Dir("nas")}},
        {{"$ADD_DISK_LABEL stick"}, {Dir("usb")}},
        {{"$ADD_DISK_LABEL\t  Photos  "}, {}},  // the volume is not readable
        {{"$ADD_DISK_LABEL nothing"}, {}},
        {{"$ALL_LOCAL_DISKS", "$ALL_EXTERNAL_DISKS", "$DEL_DISK_LABEL back"}, {Dir("local"), Dir("usb2")}},
        {{Dir("local/sub"), "$DEL_DISK_LABEL SYSTEM", Dir("data")}, {Dir("data")}},
        {{"$ALL_LOCAL_DISKS", "$DEL_DISK_LETTER " + Dir("local")}, {}},
        {{"$DEL_DISK_LETTER " + Dir("local"), "$ALL_LOCAL_DISKS"}, {Dir("local")}},
        // Whole components, case-sensitive: usb leaves usb2 and Data.
        {{"$ALL_EXTERNAL_DISKS", Dir("data"), Dir("Data"), "$DEL_DISK_LETTER " + Dir("usb") + "/",
          "$DEL_DISK_LETTER " + Dir("data")},
         {Dir("usb2"), Dir("Data")}},
    };
    for (const Case& c : cases) {
        std::string entries;
        for (const std::string& e : c.Entries)
            entries += e + " | ";
        ASSERT_EQ(m_Inputs.Run({}), 1);
        // Built by hand because Run takes an initializer_list, which cannot be made from the
        // vector in the case.
        TRV_List<uint32_t> list;
        for (const std::string& entry : c.Entries)
            list.AddItemToTail(0, entry.c_str());
        ASSERT_EQ(m_Inputs.Init(&list, 0), 1) << entries;
        EXPECT_EQ(m_Inputs.Names(), c.Expected) << entries;
    }
}

TEST_F(CommandInputsTest, MacroErrors)
{
    struct Case {
        const char* Entry;
        std::string Message;
    };
    // A macro name has to match as a whole, so one extra letter makes $ALL_LOCAL_DISKSX unknown.
    // An argument of blanks counts as missing.
    const Case cases[] = {
        {"$", "Invalid input directories macro command - $"},
        {"$ALL_DISKS", "Invalid input directories macro command - $ALL_DISKS"},
        {"$ALL_LOCAL_DISKSX", "Invalid input directories macro command - $ALL_LOCAL_DISKSX"},
        {"$ADD_DISK_LABEL", "$ADD_DISK_LABEL input directories macro command disk label is missing."},
        {"$ADD_DISK_LABEL   ", "$ADD_DISK_LABEL input directories macro command disk label is missing."},
        {"$ADD_NETWORK_SHARES", "$ADD_NETWORK_SHARES input directories macro command host name is missing."},
        {"$DEL_DISK_LABEL", "$DEL_DISK_LABEL input directories macro command disk label is missing."},
        {"$DEL_DISK_LETTER", "$DEL_DISK_LETTER input directories macro command disk letter is missing."},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so a message from an earlier case cannot satisfy the check.
        ReportCapture capture;
        EXPECT_EQ(m_Inputs.Run({c.Entry}), 0) << c.Entry;
        EXPECT_TRUE(capture.Contains(c.Message)) << c.Entry;
    }
}

TEST_F(CommandInputsTest, VolumeListFailures)
{
    const char* steps[][2] = {
        {"$ALL_LOCAL_DISKS", "AddLocalDisks"},
        {"$ALL_EXTERNAL_DISKS", "AddExternalDisks"},
        {"$ALL_NETWORK_DISKS", "AddNetworkDisks"},
        {"$ADD_DISK_LABEL X", "AddDiskLabel"},
    };
    // Having no volumes fails in two ways, a lookup that fails and a lookup that finds none, and
    // the message tells them apart by the name of the adding step.
    for (const auto& step : steps) {
        ReportCapture capture;
        m_Inputs.VolumesFail = true;
        EXPECT_EQ(m_Inputs.Run({step[0]}), 0);
        EXPECT_TRUE(capture.Contains(std::string("TRV_CommandInputs::") + step[1] + ": Cannot scan disk volumes."));
        m_Inputs.VolumesFail = false;
        m_Inputs.Volumes.clear();
        EXPECT_EQ(m_Inputs.Run({step[0]}), 0);
        EXPECT_TRUE(capture.Contains(std::string("TRV_CommandInputs::") + step[1] + ": No disk volumes detected."));
    }
    // A machine without a disk of the kind: nothing added, no failure.
    m_Inputs.Volumes = {{TRV_VOLUME_LOCAL, 1, 1000, "System", Dir("local")}};
    EXPECT_EQ(m_Inputs.Run({"$ALL_EXTERNAL_DISKS", "$ALL_NETWORK_DISKS"}), 1);
    EXPECT_EQ(m_Inputs.Count(), 0u);

    // Removing macros work without the volumes: nothing is removed.
    m_Inputs.VolumesFail = true;
    EXPECT_EQ(m_Inputs.Run({Dir("data"), "$DEL_DISK_LABEL DATA"}), 1);
    EXPECT_EQ(m_Inputs.Names(), std::vector<std::string>{Dir("data")});
}

// A host is data: only a host name or address is accepted, and it is passed
// on as it stands, never to a shell.
TEST_F(CommandInputsTest, NetworkSharesOfAHost)
{
    // A share that is missing is reported and passed over, and the run still gives 1. A missing
    // directory named directly as an entry ends the run with 0.
    m_Inputs.Shares = {Dir("nas"), Dir("gone"), Dir("nas")};
    ReportCapture capture;
    ASSERT_EQ(m_Inputs.Run({"$ADD_NETWORK_SHARES fileserver.example.org"}), 1);
    EXPECT_EQ(m_Inputs.Names(), std::vector<std::string>{Dir("nas")});
    EXPECT_TRUE(capture.Contains("Input directory does not exist - " + Dir("gone")));
    // The lookup receives the host in upper case, so an override that compares host names has to
    // allow for that.
    EXPECT_EQ(m_Inputs.HostsAsked, std::vector<std::string>{"FILESERVER.EXAMPLE.ORG"});

    // This file would appear if one of the entries below were run by a shell; its absence is
    // checked after the loop.
    const std::string marker = Dir("marker");
    const std::string hostile[] = {
        "host;touch " + marker,
        "$(touch " + marker + ")",
        "`touch " + marker + "`",
        "host name",
        "-oProxyCommand=x",
        "host/share",
    };
    for (const std::string& host : hostile) {
        // Cleared per host, so an empty list afterwards shows that the name was refused before the
        // lookup.
        m_Inputs.HostsAsked.clear();
        EXPECT_EQ(m_Inputs.Run({"$ADD_NETWORK_SHARES " + host}), 0) << host;
        EXPECT_TRUE(capture.Contains("TRV_CommandInputs::AddNetworkShares: invalid host name - ")) << host;
        EXPECT_TRUE(m_Inputs.HostsAsked.empty()) << host;
    }
    EXPECT_FALSE(std::filesystem::exists(marker));

    // An IPv4 address, a bracketed IPv6 address and a name with a dash inside are accepted; the
    // dash is refused above where it comes first.
    for (const char* host : {"192.168.1.20", "[fe80::1]", "nas-01"}) {
        m_Inputs.HostsAsked.clear();
        EXPECT_EQ(m_Inputs.Run({std::string("$ADD_NETWORK_SHARES ") + host}), 1) << host;
        EXPECT_EQ(m_Inputs.HostsAsked.size(), 1u) << host;
    }
}

// The platform's own volumes: every local disk with a size is added.
TEST(CommandInputs, LocalDisksOfThisMachine)
{
    TRV_List<tagTRV_DISK_VOLUME*> volumes;
    ASSERT_EQ(TRV_GetDiskVolumeList(&volumes), 1);
    std::vector<std::string> expected;
    for (auto* node = volumes.GetHead(); node; node = node->m_Next) {
        // The same condition the macro is held to: a local disk with a size other than zero.
        // Status is not looked at.
        if (node->m_Item->Type == TRV_VOLUME_LOCAL && node->m_Item->Size)
            expected.push_back(node->m_Item->RootPath);
    }
    // The paths were copied into strings above, so the records can be released before the
    // comparison.
    TRV_ClearVolumeList(&volumes);

    TRV_CommandInputs inputs(nullptr);
    TRV_List<uint32_t> entries;
    entries.AddItemToTail(0, "$All_Local_Disks");
    ASSERT_EQ(inputs.Init(&entries, 0), 1);
    std::vector<std::string> names;
    for (auto* node = inputs.GetHead(); node; node = node->m_Next)
        names.push_back(node->m_Name);
    EXPECT_EQ(names, expected);

    // No share of an unknown host is mounted here: nothing, and no failure.
    TRV_List<uint32_t> shares;
    // The .invalid domain is reserved and does not resolve. The second Init also drops the disks
    // found by the first, so the count ends at 0.
    shares.AddItemToTail(0, "$ADD_NETWORK_SHARES no-such-host.invalid");
    EXPECT_EQ(inputs.Init(&shares, 0), 1);
    EXPECT_EQ(inputs.Count(), 0u);
}

}  // namespace
