#include "delete/TRV_DelManager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Errors.h"
#include "delete/TRV_FileScout.h"
#include "fs/TRV_WipeCheck.h"
#include "options/TRV_ProcessOptions.h"
#include "rules/TRV_SearchRule.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "rules/TRV_SearchRuleList.h"
#include "rules/kinds/TRV_SearchRuleName.h"
#include "support/ScratchMount.h"
#include "support/TempDir.h"
#include "support/TreeChanges.h"

namespace {

namespace fs = std::filesystem;

void WriteDelFile(const fs::path& path, const std::string& data)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << data;
}

class DelManagerTest : public ::testing::Test {
protected:
    DelManagerTest() : m_Product(23), m_Params("Params", nullptr), m_User(&m_Product, &m_Params), m_Operation(&m_User)
    {
        m_Operation.InitDefaultOptions();
        m_Operation.SetCommandName("File Delete");
        m_Root = m_Dir.Path() + "/in";
        WriteDelFile(m_Root / "a.txt", "a");
        WriteDelFile(m_Root / "keep.log", "k");
        WriteDelFile(m_Root / "sub/b.txt", "bb");
        WriteDelFile(m_Root / "sub/deep/c.txt", "ccc");
        WriteDelFile(m_Root / "mixed/d.txt", "d");
        WriteDelFile(m_Root / "mixed/e.log", "e");
        fs::create_directories(m_Root / "empty");
        // A link to a directory outside the input: removed as a link, its
        // target never touched.
        WriteDelFile(m_Dir.Path() + "/outside/precious.txt", "p");
        fs::create_directory_symlink(m_Dir.Path() + "/outside", m_Root / "link");
        m_Inputs.AddItemToTail(0, m_Root.c_str());
    }

    std::unique_ptr<TRV_DelManager> Run(int cancelEarly = 0)
    {
        auto manager = std::make_unique<TRV_DelManager>(&m_Product, &m_User, &m_Params);
        EXPECT_EQ(manager->Init(&m_Operation, {&m_Inputs, nullptr}), 1);
        EXPECT_EQ(manager->StartProcess(), 1);
        if (cancelEarly) {
            manager->Wait(50);
            manager->StopProcess(1);
            return manager;
        }
        while (manager->GetProcessStatus() == TRV_STATUS_RUNNING)
            manager->Wait(20);
        manager->StopProcess(0);
        return manager;
    }

    TempDir m_Dir;
    fs::path m_Root;
    TRV_HbkConfig m_Product;
    TRV_ConfigObj m_Params;
    TRV_HbkConfigUser m_User;
    TRV_DelOperation m_Operation;
    TRV_List<uint32_t> m_Inputs;
};

}  // namespace

// No rules: every file, every directory and the input itself go; the link
// goes as a link.
TEST_F(DelManagerTest, WholeTreeIsRemovedLinksAreNotFollowed)
{
    m_Operation.SetSaveResultsSignature(1);
    auto manager = Run();
    EXPECT_EQ(manager->GetProcessStatus(), TRV_STATUS_COMPLETED) << manager->GetStatusString();
    EXPECT_FALSE(fs::exists(m_Root));
    EXPECT_TRUE(fs::exists(m_Dir.Path() + "/outside/precious.txt"));
    // Six files and the link, removed with the input.
    EXPECT_EQ(manager->GetDeletedFiles(), 7u);
    EXPECT_EQ(strlen(manager->GetDelReport()->GetResultsSignature()), 40u);
    EXPECT_STREQ(manager->GetDelReport()->GetDeleteMethod(), "Default");
}

// The totals count what the run removed the same way as what it deleted:
// the links to directories that go with the input, and an input that is
// itself a link to a directory. A wipe keeps such a link, inside the tree
// or as the input, and says so.
TEST_F(DelManagerTest, LinksToDirectoriesCountOnceAndAWipeKeepsThem)
{
    const fs::path inputLink = m_Dir.Path() + "/input-link";
    fs::create_directory_symlink(m_Dir.Path() + "/outside", inputLink);
    struct Case {
        bool Wipe;
        bool LinkAsInput;
        uint32_t Deleted;
    };
    const Case cases[] = {{false, false, 7u}, {false, true, 1u}, {true, true, 0u}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "wipe " << c.Wipe << ", link as input " << c.LinkAsInput);
        if (c.LinkAsInput) {
            m_Inputs.Clear();
            m_Inputs.AddItemToTail(0, inputLink.c_str());
        }
        m_Operation.GetProcessOptions()->SetDoWipe(c.Wipe ? 1 : 0);
        auto manager = Run();
        EXPECT_EQ(manager->GetDeletedFiles(), c.Deleted);
        EXPECT_EQ(manager->GetTotalFiles(), c.LinkAsInput ? 1u : c.Deleted);
        EXPECT_TRUE(fs::exists(m_Dir.Path() + "/outside/precious.txt"));
        EXPECT_EQ(fs::is_symlink(inputLink), !c.LinkAsInput || c.Wipe);
        if (c.Wipe) {
            ASSERT_EQ(manager->GetProcessLog()->GetErrorCount(), 1u);
            auto* entry = manager->GetProcessLog()->GetOperationList()->GetHead()->m_Item;
            EXPECT_EQ(std::string(entry->GetName()) + ": " + entry->GetDescription(),
                      inputLink.string() + ": Link To A Directory, Not Followed: Nothing Wiped, Link Kept");
            EXPECT_EQ(manager->GetProcessStatus(), TRV_STATUS_COMPLETED_WITH_ERRORS);
        } else {
            EXPECT_EQ(manager->GetProcessStatus(), TRV_STATUS_COMPLETED) << manager->GetStatusString();
        }
        if (!c.Wipe && c.LinkAsInput)
            fs::create_directory_symlink(m_Dir.Path() + "/outside", inputLink);
    }
}

// A rule keeps the ".log" files: only the others go, emptied directories
// go with DeleteEmptyDirs, a directory still holding a kept file stays, and
// the input is never removed as a whole.
TEST_F(DelManagerTest, RulesKeepFilesAndOnlyEmptiedDirectoriesGo)
{
    TRV_SearchRuleFactory factory(&m_User, 1);
    TRV_SearchRule* rule = nullptr;
    ASSERT_TRUE(m_Operation.GetSearchRules()->AddRule(&factory, "NAME", &rule));
    auto* name = static_cast<TRV_SearchRuleName*>(rule);
    name->SetOperator(TRV_RULE_OP_WILDCARD);
    ASSERT_TRUE(name->SetValue("*.txt"));
    m_Operation.SetDeleteEmptyDirs(1);
    auto manager = Run();
    EXPECT_EQ(manager->GetProcessStatus(), TRV_STATUS_COMPLETED) << manager->GetStatusString();
    EXPECT_EQ(manager->GetExcludedFiles(), 2u);
    EXPECT_TRUE(fs::exists(m_Root / "keep.log"));
    EXPECT_TRUE(fs::exists(m_Root / "mixed/e.log"));
    EXPECT_FALSE(fs::exists(m_Root / "mixed/d.txt"));
    EXPECT_FALSE(fs::exists(m_Root / "sub"));
    EXPECT_TRUE(fs::exists(m_Root / "link"));
    EXPECT_TRUE(fs::exists(m_Dir.Path() + "/outside/precious.txt"));
}

// A canceled delete removes no input and no directory that still holds
// files; it ends as canceled.
TEST_F(DelManagerTest, CancelKeepsTheInputs)
{
    for (int i = 0; i < 200; ++i)
        WriteDelFile(m_Root / ("many/f" + std::to_string(i)), "x");
    m_Operation.GetProcessOptions()->SetPerfMode(2);
    auto manager = Run(1);
    EXPECT_EQ(manager->GetProcessStatus(), TRV_STATUS_CANCELED);
    EXPECT_TRUE(fs::exists(m_Root));
    EXPECT_TRUE(fs::exists(m_Root / "many"));
    EXPECT_TRUE(fs::exists(m_Dir.Path() + "/outside/precious.txt"));
}

// A missing input is an error of the run, not a silent success.
TEST_F(DelManagerTest, MissingInputIsReported)
{
    m_Inputs.AddItemToTail(0, (m_Dir.Path() + "/nothere").c_str());
    auto manager = Run();
    EXPECT_EQ(manager->GetProcessStatus(), TRV_STATUS_COMPLETED_WITH_ERRORS);
    EXPECT_EQ(manager->GetProcessLog()->GetErrorCount(), 1u);
}

// A wipe on a file system that overwrites in place deletes the file; one
// that does not keeps the file and reports it, never calling it wiped.
TEST_F(DelManagerTest, WipeIsHonestAboutTheVolume)
{
    m_Operation.GetProcessOptions()->SetDoWipe(1);
    tagTRV_WIPE_VOLUME volume;
    uint32_t error = 0;
    ASSERT_TRUE(TRV_GetWipeVolume(m_Root.c_str(), &volume, &error));
    const int inPlace = TRV_IsWipeInPlace((m_Root / "a.txt").c_str(), volume, nullptr);
    auto manager = Run();
    EXPECT_NE(manager->GetWipeNote().find("Wiping on "), std::string::npos);
    EXPECT_EQ(fs::exists(m_Root / "a.txt"), !inPlace);
    if (!inPlace) {
        EXPECT_GT(manager->GetProcessLog()->GetErrorCount(), 0u);
    }
    EXPECT_STRNE(manager->GetDelReport()->GetDeleteMethod(), "Default");
}

// A wipe overwrites only data that is the deleted file's alone: a file with
// another hard link (here outside the input) is kept and reported, its
// other name untouched; a symbolic link to a file is removed as the link,
// its target neither wiped nor removed, and its directory goes with it; a
// link to a directory is neither followed nor removed, and says so.
TEST_F(DelManagerTest, WipeLeavesOtherNamesAndRemovesLinksAsLinks)
{
    m_Operation.GetProcessOptions()->SetDoWipe(1);
    WriteDelFile(m_Dir.Path() + "/outside/shared.txt", "shared data");
    fs::create_hard_link(m_Dir.Path() + "/outside/shared.txt", m_Root / "hard.txt");
    fs::create_directories(m_Root / "links");
    fs::create_symlink(m_Dir.Path() + "/outside/precious.txt", m_Root / "links/to-file");
    fs::create_symlink("missing", m_Root / "links/dangling");
    auto manager = Run();
    EXPECT_EQ(ReadWholeFile(m_Dir.Path() + "/outside/shared.txt"), "shared data");
    EXPECT_EQ(ReadWholeFile(m_Root / "hard.txt"), "shared data");
    EXPECT_EQ(ReadWholeFile(m_Dir.Path() + "/outside/precious.txt"), "p");
    EXPECT_FALSE(fs::exists(fs::symlink_status(m_Root / "links")));
    std::vector<std::string> logged;
    for (auto* node = manager->GetProcessLog()->GetOperationList()->GetHead(); node; node = node->m_Next)
        logged.push_back(std::string(node->m_Item->GetName()) + ": " + node->m_Item->GetDescription());
    EXPECT_NE(std::find(logged.begin(), logged.end(),
                        (m_Root / "hard.txt").string() +
                            ": Cannot Wipe File In Place (more than one hard link), File Not Deleted"),
              logged.end())
        << testing::PrintToString(logged);
    for (const std::string& line : logged)
        EXPECT_EQ(line.find("links/"), std::string::npos) << line;
    EXPECT_TRUE(fs::is_symlink(m_Root / "link"));
    EXPECT_NE(std::find(logged.begin(), logged.end(),
                        (m_Root / "link").string() + ": Link To A Directory, Not Followed: Nothing Wiped, Link Kept"),
              logged.end())
        << testing::PrintToString(logged);
    EXPECT_EQ(manager->GetProcessStatus(), TRV_STATUS_COMPLETED_WITH_ERRORS);
}

// On a loop-mounted ext2 image the old bytes of a wiped file are no longer
// anywhere in the image (root only).
TEST_F(DelManagerTest, WipedBytesLeaveTheImage)
{
    if (geteuid() != 0 || system("command -v mkfs.ext2 >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "needs root and mkfs.ext2";
    const std::string image = m_Dir.Path() + "/ext2.img";
    const std::string mount = m_Dir.Path() + "/mnt";
    fs::create_directories(mount);
    const std::string make = "dd if=/dev/zero of='" + image + "' bs=1M count=4 status=none && mkfs.ext2 -q '" +
                             image + "' && mount -o loop '" + image + "' '" + mount + "'";
    if (system(make.c_str()) != 0)
        GTEST_SKIP() << "cannot mount a loop image here";
    ScratchMount mounted(mount, ScratchMount::Existing{});
    const std::string marker = "HBK-WIPE-MARKER-" + std::string(40, 'Q');
    std::string data;
    while (data.size() < 20000)
        data += marker;
    WriteDelFile(fs::path(mount) / "secret/s.bin", data);
    sync();
    m_Inputs.Clear();
    m_Inputs.AddItemToTail(0, (mount + "/secret").c_str());
    m_Operation.GetProcessOptions()->SetDoWipe(1);
    auto manager = Run();
    EXPECT_FALSE(fs::exists(fs::path(mount) / "secret/s.bin"));
    EXPECT_NE(manager->GetWipeNote().find("ext2/ext3/ext4"), std::string::npos);
    // Not lazily: the file system writes out all it holds before the image is read.
    mounted.Unmount(0);
    std::ifstream in(image, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.find(marker), std::string::npos);
}

// The scout counts without touching anything; a missing input fails Init.
TEST_F(DelManagerTest, ScoutCountsOnly)
{
    TRV_FileScout scout(&m_Product, &m_User, &m_Params);
    ASSERT_EQ(scout.Init(&m_Inputs, 0), 1);
    ASSERT_EQ(scout.StartProcess(), 1);
    while (scout.GetProcessStatus() == TRV_STATUS_RUNNING)
        scout.Wait(20);
    scout.StopProcess(0);
    EXPECT_EQ(scout.GetProcessStatus(), TRV_STATUS_COMPLETED);
    EXPECT_EQ(scout.GetTotalFiles(), 6u);
    EXPECT_EQ(scout.GetTotalSpace(), 9u);
    EXPECT_TRUE(fs::exists(m_Root / "a.txt"));
    char value[TRV_MAX_NAME];
    EXPECT_EQ(scout.GetStatusValue(7, value), 0);
    EXPECT_STREQ(value, "NA");
    TRV_List<uint32_t> missing;
    missing.AddItemToTail(0, (m_Dir.Path() + "/nothere").c_str());
    EXPECT_EQ(scout.Init(&missing, 0), 0);
}

// A directory of the input moved out of it during the run (once the run
// has taken up its first file), moved within it, or covered by a mount
// made just before the scan lists it (once, or mounts made and removed
// over the input's directories in turn), on the disk's file system and on
// a tmpfs, deleted and wiped: every file outside the input keeps its
// bytes, and the run says it completed with errors (the directory counted
// once toward the error limits, not aborted for its files).
TEST_F(DelManagerTest, ADirectoryMovedOrCoveredDuringTheRunIsLeftAlone)
{
    int rows = 0;
    for (const bool tmpfs : kTreePlaces) {
        for (const auto& row : kTreeChanges) {
            for (const int wipe : {0, 1}) {
                TempDir tmp;
                TreePlace place(tmp, tmpfs);
                SCOPED_TRACE(place.Name() + ", " + row.Name + (wipe ? ", wiped" : ", deleted"));
                if (TreeRowSkipped(place, row))
                    continue;
                const std::string root = place.Base() + "/in";
                for (const char* dir : {"d1", "d2", "d3", "d4"}) {
                    for (int n = 1; n <= 5; ++n)
                        WriteDelFile(fs::path(root) / dir / ("f" + std::to_string(n) + ".txt"),
                                     std::string(dir) + " file " + std::to_string(n));
                }
                // A move once the run acts in the directory (its listing,
                // its first file, then the move); a mount just before the
                // scan lists the directory, or over each in turn from the
                // run's first step on.
                const bool move = IsMove(row.Change);
                const bool loop = row.Change == TreeChange::MountedInLoop;
                TreeChanger changer(row.Change,
                                    move ? std::vector<std::string>{root + "/d1"}
                                         : std::vector<std::string>{root + "/d3", root + "/d2", root + "/d4"},
                                    place.Base() + "/outside", move ? 3 : 1,
                                    move ? root + "/d1" : loop ? root : root + "/d3");
                m_Inputs.Clear();
                m_Inputs.AddItemToTail(0, root.c_str());
                m_Operation.GetProcessOptions()->SetDoWipe(wipe);
                // Limits that one failure a directory reaches: a directory
                // left alone counts once, however many files it holds.
                m_User.InitDefaultAdvancedOptions();
                ASSERT_TRUE(m_User.SetAdvancedOption("Abort Operation if Too Many Errors", 1));
                m_User.SetMaxConsErrors(1);
                m_User.SetMaxTotalErrors(2);
                auto manager = Run();
                changer.Settle();
                ASSERT_TRUE(changer.Made()) << changer.Trouble();
                EXPECT_EQ(changer.Kept(), "") << "of " << changer.OutsideFiles() << " outside";
                EXPECT_EQ(manager->GetProcessStatus(), TRV_STATUS_COMPLETED_WITH_ERRORS)
                    << manager->GetStatusString();
                ++rows;
            }
        }
    }
    std::printf("%d rows\n", rows);
}
