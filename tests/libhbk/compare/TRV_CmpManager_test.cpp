/*
 * Runs directory compares over small real trees in a temporary directory and checks the listed
 * changes, the counters and the final status. The fixture holds the configuration objects and one
 * compare operation; a test writes files below src and dst, adjusts the operation and lets Run
 * take a fresh manager from Init to StopProcess. Changes then flattens the report's linked list
 * into a multiset of strings, so expectations do not depend on the order in which changes were
 * found. The stop and refusal tests drive the manager by hand, because Run waits for the compare
 * to end.
 */
#include "compare/TRV_CmpManager.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "compare/TRV_CmpWorker.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Errors.h"
#include "digest/TRV_FileSig.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// The temporary stream closes at the end of its statement, so the data is written before a caller
// goes on to set times, modes or owners. An existing file is replaced.
void WriteCmpFile(const fs::path& path, const std::string& data)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << data;
}

// "type object relative-name" of every change, relative to the test root.
using CmpChangeSet = std::multiset<std::string>;

// Source and destination exist and are empty when a test body starts. The operation is shared by
// all runs within one test, so a setting made for one run stays until it is changed.
class CmpManagerTest : public ::testing::Test {
protected:
    CmpManagerTest() : m_Product(23), m_Params("Params", nullptr), m_User(&m_Product, &m_Params), m_Operation(&m_User)
    {
        m_Operation.SetSourceDir((m_Dir / "src").c_str());
        m_Operation.SetDestDir((m_Dir / "dst").c_str());
        fs::create_directories(m_Dir / "src");
        fs::create_directories(m_Dir / "dst");
    }

    // Runs the compare to its end; the manager for further looks.
    std::unique_ptr<TRV_CmpManager> Run()
    {
        // EXPECT is used instead of ASSERT because this method returns a value, and the ASSERT
        // macros only work in functions that return void.
        auto manager = std::make_unique<TRV_CmpManager>(&m_Product, &m_User, &m_Params);
        EXPECT_EQ(manager->Init(&m_Operation, "Compare Directories"), 1);
        EXPECT_EQ(manager->StartProcess(), 1);
        while (manager->GetProcessStatus() == TRV_STATUS_RUNNING)
            manager->Wait(20);
        // Called even though the compare has already ended. A finished compare keeps its COMPLETED
        // status through this call, which the table test checks after Run.
        manager->StopProcess(0);
        return manager;
    }

    // Builds strings such as "1 1 dst/a/x" from change type 1, object type 1 and the name below
    // the test root. A multiset keeps duplicates, so a change reported twice fails the comparison
    // instead of vanishing.
    CmpChangeSet Changes(TRV_CmpManager* manager) const
    {
        CmpChangeSet changes;
        const std::string root = m_Dir.Path() + "/";
        for (auto* node = manager->GetCmpReport()->GetChangeList()->GetChangeList()->GetHead(); node;
             node = node->m_Next) {
            std::string name = node->m_Item->ObjectName;
            // Searching backwards from position 0 can only match at the start, which makes this a
            // prefix test. A name outside the root stays whole and so shows up in a failure.
            if (name.rfind(root, 0) == 0)
                name = name.substr(root.size());
            changes.insert(std::to_string(node->m_Item->ChangeType) + " " + std::to_string(node->m_Item->ObjectType) +
                           " " + name);
        }
        return changes;
    }

    // Declaration order is construction order: m_User receives pointers to m_Product and m_Params,
    // and m_Operation one to m_User, so each must come after what it points to. Destruction runs
    // in reverse, with the directory removed from use last.
    TempDir m_Dir;
    TRV_HbkConfig m_Product;
    TRV_ConfigObj m_Params;
    TRV_HbkConfigUser m_User;
    TRV_CmpOperation m_Operation;
};

// Name is more than a label. The loop compares it to decide on the root check, the time copying,
// the exclusion and the recursion, so renaming a case can change how it runs.
struct CmpCase {
    const char* Name;
    uint32_t Flags;
    std::function<void(const fs::path& root)> Make;
    CmpChangeSet Expected;
};

}  // namespace

// Each pair of trees gives exactly the changes its flags ask for.
TEST_F(CmpManagerTest, TreePairsGiveTheExpectedChanges)
{
    const uint32_t defaults = TRV_CMP_DEFAULT_FLAGS;
    // In the expected strings the first number is the change type and the second the object type,
    // 0 for a directory and 1 for a file.
    const std::vector<CmpCase> cases = {
        {"same trees", defaults | TRV_CMP_DATA,
         [](const fs::path& r) {
             WriteCmpFile(r / "src/a/x", "abc");
             WriteCmpFile(r / "dst/a/x", "abc");
         },
         {}},
        {"missing file", defaults,
         [](const fs::path& r) { WriteCmpFile(r / "src/a/x", "abc"); },
         {"1 1 dst/a/x", "1 0 dst/a"}},
        {"missing file without DIRS", defaults & ~TRV_CMP_DIRS,
         [](const fs::path& r) { WriteCmpFile(r / "src/a/x", "abc"); },
         {"1 1 dst/a/x"}},
        {"extra file and directory", defaults,
         [](const fs::path& r) {
             WriteCmpFile(r / "dst/y", "1");
             fs::create_directories(r / "dst/extra");
         },
         {"2 1 dst/y", "2 0 dst/extra"}},
        {"extras not asked for", defaults & ~(TRV_CMP_FEXT | TRV_CMP_DEXT),
         [](const fs::path& r) {
             WriteCmpFile(r / "dst/y", "1");
             fs::create_directories(r / "dst/extra");
         },
         {}},
        {"names differ in case only", defaults,
         [](const fs::path& r) {
             // Names are matched with case, so this one pair gives two changes, a missing A.txt
             // and an extra a.txt. The case needs a file system that keeps both spellings apart.
             WriteCmpFile(r / "src/A.txt", "1");
             WriteCmpFile(r / "dst/a.txt", "1");
         },
         {"1 1 dst/A.txt", "2 1 dst/a.txt"}},
        {"size differs, no signature", defaults | TRV_CMP_DATA,
         [](const fs::path& r) {
             // Three bytes against four: the size change is the only one expected, although data
             // comparison is on as well.
             WriteCmpFile(r / "src/x", "abc");
             WriteCmpFile(r / "dst/x", "abcd");
         },
         {"3 1 dst/x"}},
        {"contents differ at equal size", defaults | TRV_CMP_DATA,
         [](const fs::path& r) {
             WriteCmpFile(r / "src/x", "abc");
             WriteCmpFile(r / "dst/x", "abd");
         },
         {"8 1 dst/x"}},
        {"contents not asked for", defaults,
         [](const fs::path& r) {
             WriteCmpFile(r / "src/x", "abc");
             WriteCmpFile(r / "dst/x", "abd");
         },
         {}},
        {"empty destination file", (defaults & ~TRV_CMP_SIZE) | TRV_CMP_DATA,
         [](const fs::path& r) {
             // With the size check switched off, three bytes against none must still be found, now
             // as a content change of type 8 instead of type 3.
             WriteCmpFile(r / "src/x", "abc");
             WriteCmpFile(r / "dst/x", "");
         },
         {"8 1 dst/x"}},
        {"two empty files", defaults | TRV_CMP_DATA,
         [](const fs::path& r) {
             WriteCmpFile(r / "src/x", "");
             WriteCmpFile(r / "dst/x", "");
         },
         {}},
        {"modification time", defaults,
         [](const fs::path& r) {
             WriteCmpFile(r / "src/x", "abc");
             WriteCmpFile(r / "dst/x", "abc");
             // Set after both files are written, since writing would renew the time. The loop
             // below leaves the times of this case alone.
             fs::last_write_time(r / "dst/x", fs::last_write_time(r / "src/x") - std::chrono::hours(1));
         },
         {"5 1 dst/x"}},
        {"mode", defaults | TRV_CMP_ATTRS,
         [](const fs::path& r) {
             WriteCmpFile(r / "src/x", "abc");
             WriteCmpFile(r / "dst/x", "abc");
             chmod((r / "dst/x").c_str(), 0444);
         },
         {"7 1 dst/x"}},
        {"owner", defaults | TRV_CMP_OWNER,
         [](const fs::path& r) {
             WriteCmpFile(r / "src/x", "abc");
             WriteCmpFile(r / "dst/x", "abc");
             // A group of -1 leaves the group as it is, so only the user differs.
             EXPECT_EQ(chown((r / "dst/x").c_str(), 54321, static_cast<gid_t>(-1)), 0);
         },
         {"6 1 dst/x"}},
        {"owner not asked for", defaults,
         [](const fs::path& r) {
             WriteCmpFile(r / "src/x", "abc");
             WriteCmpFile(r / "dst/x", "abc");
             EXPECT_EQ(chown((r / "dst/x").c_str(), 54321, static_cast<gid_t>(-1)), 0);
         },
         {}},
        {"excluded source directory", defaults,
         [](const fs::path& r) {
             // The two sides hold different files, so without the exclusion there would be a
             // missing x and an extra y. Excluding the source directory must silence both.
             WriteCmpFile(r / "src/skip/x", "1");
             WriteCmpFile(r / "dst/skip/y", "1");
         },
         {}},
        {"not recursive", defaults,
         [](const fs::path& r) {
             // Both the missing dst/sub and the extra dst/extra would be reported by the default
             // flags if the compare were recursive; here neither is.
             WriteCmpFile(r / "src/sub/x", "1");
             fs::create_directories(r / "dst/extra");
         },
         {}},
    };
    for (const CmpCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Another owner needs root to give.
        if (std::string(c.Name).rfind("owner", 0) == 0 && geteuid() != 0)
            continue;
        // The cases share one temporary directory, so both trees are rebuilt to keep files of the
        // previous case out of the result.
        fs::remove_all(m_Dir / "src");
        fs::remove_all(m_Dir / "dst");
        fs::create_directories(m_Dir / "src");
        fs::create_directories(m_Dir / "dst");
        c.Make(m_Dir.Path());
        // Same modification times, so that only the case's differences show.
        for (const auto& entry : fs::recursive_directory_iterator(m_Dir / "src")) {
            // Maps a source path to its counterpart, for example src/a/x to dst/a/x. The
            // counterpart may be missing, hence the existence check before its time is set.
            const fs::path twin = m_Dir / "dst" / fs::relative(entry.path(), m_Dir / "src");
            if (entry.is_regular_file() && fs::exists(twin) && std::string(c.Name) != "modification time")
                fs::last_write_time(twin, fs::last_write_time(entry.path()));
        }
        m_Operation.SetCompareFlags(c.Flags);
        // Flags, exclusions and recursion are all set anew for each case, because the operation
        // would otherwise carry them over from the one before.
        m_Operation.GetExcludeDirs()->Clear();
        if (std::string(c.Name) == "excluded source directory")
            m_Operation.GetExcludeDirs()->AddField((m_Dir / "src/skip").c_str(), "0", 0);
        m_Operation.SetRecursive(std::string(c.Name) == "not recursive" ? 0 : 1);
        auto manager = Run();
        EXPECT_EQ(Changes(manager.get()), c.Expected);
        EXPECT_EQ(manager->GetProcessStatus(), TRV_STATUS_COMPLETED);
    }
}

// Every signature algorithm sees equal contents as equal and a changed byte
// as a difference.
TEST_F(CmpManagerTest, EverySignatureAlgorithmFindsChangedContents)
{
    WriteCmpFile(m_Dir / "src/same", std::string(300000, 'q'));
    WriteCmpFile(m_Dir / "dst/same", std::string(300000, 'q'));
    WriteCmpFile(m_Dir / "src/diff", std::string(300000, 'q'));
    // Same length, and only the very last byte differs, so neither the size check nor a signature
    // that stops short of the end could tell the files apart.
    WriteCmpFile(m_Dir / "dst/diff", std::string(299999, 'q') + "r");
    // Times are made equal by hand, so that no time change joins the expected content change.
    fs::last_write_time(m_Dir / "dst/same", fs::last_write_time(m_Dir / "src/same"));
    fs::last_write_time(m_Dir / "dst/diff", fs::last_write_time(m_Dir / "src/diff"));
    m_Operation.SetCompareFlags(TRV_CMP_DEFAULT_FLAGS | TRV_CMP_DATA);
    // Every number from the first constant to the last is run as a mode, so a new algorithm placed
    // between them is covered without a change here.
    for (uint32_t mode = TRV_SIG_SHA256; mode <= TRV_SIG_SHA512; ++mode) {
        SCOPED_TRACE(mode);
        m_Operation.SetFileCompareMode(mode);
        auto manager = Run();
        // One comparison checks both directions: diff must be listed once and same must not be
        // listed.
        EXPECT_EQ(Changes(manager.get()), CmpChangeSet({"8 1 dst/diff"}));
    }
}

// The list keeps the first N changes; the total counts them all.
TEST_F(CmpManagerTest, ChangeLimitKeepsTheFirstChangesAndTheTotal)
{
    for (int i = 0; i < 5; ++i)
        WriteCmpFile(m_Dir / ("src/f" + std::to_string(i)), "x");
    // Five files are missing, but only two changes may be listed. The counters below must still
    // reach five, and the kept ids run from 0 in list order.
    m_Operation.SetMaxChangeCount(2);
    auto manager = Run();
    TRV_CmpReport* report = manager->GetCmpReport();
    EXPECT_EQ(report->GetChangeCount(), 2u);
    EXPECT_EQ(report->GetTotalChanges(), 5u);
    EXPECT_EQ(report->GetChangedFiles(), 5u);
    auto* head = report->GetChangeList()->GetChangeList()->GetHead();
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->m_Item->ChangeId, 0u);
    EXPECT_EQ(head->m_Next->m_Item->ChangeId, 1u);
}

// A destination directory that is missing with DIRS clear still counts as
// a change, and everything below it is reported missing.
TEST_F(CmpManagerTest, MissingDestinationDirectoryIsCounted)
{
    WriteCmpFile(m_Dir / "src/a/x", "1");
    m_Operation.SetCompareFlags(TRV_CMP_DEFAULT_FLAGS & ~TRV_CMP_DIRS);
    auto manager = Run();
    // The two counted changes are the directory dst/a and the file dst/a/x. With DIRS clear only
    // the file enters the list, so the change count is one.
    EXPECT_EQ(manager->GetTotalChanges(), 2u);
    EXPECT_EQ(manager->GetChangedDirs(), 1u);
    EXPECT_EQ(manager->GetCmpReport()->GetChangeCount(), 1u);
}

// A compare stopped with pairs still waiting ends as canceled, never as a
// complete success; the report keeps what was counted.
TEST_F(CmpManagerTest, StopWithPendingWorkEndsCanceled)
{
    for (int d = 0; d < 20; ++d)
        for (int f = 0; f < 5; ++f)
            WriteCmpFile(m_Dir / ("src/d" + std::to_string(d) + "/f" + std::to_string(f)), "x");
    m_Operation.GetProcessOptions()->SetPerfMode(2);
    auto manager = std::make_unique<TRV_CmpManager>(&m_Product, &m_User, &m_Params);
    ASSERT_EQ(manager->Init(&m_Operation, "Compare Directories"), 1);
    ASSERT_EQ(manager->StartProcess(), 1);
    // The stop has to arrive while some of the hundred files are still waiting, because the
    // canceled status is expected only of a compare with work left.
    manager->Wait(150);
    manager->StopProcess(0);
    EXPECT_EQ(manager->GetProcessStatus(), TRV_STATUS_CANCELED);
    EXPECT_EQ(manager->GetStatusString(), "Operation Canceled");
    // The report carries its own copy of the status, which has to agree with the manager's.
    EXPECT_EQ(manager->GetCmpReport()->GetProcessStatus(), TRV_STATUS_CANCELED);
}

// Each refusal returns 0. The error argument of Init is optional: the first call leaves it out,
// the second reads the reason from it.
TEST_F(CmpManagerTest, InitRefusesMissingNameAndEmptyPaths)
{
    TRV_CmpManager manager(&m_Product, &m_User, &m_Params);
    EXPECT_EQ(manager.Init(&m_Operation, ""), 0);
    m_Operation.SetDestDir("");
    uint32_t error = 0;
    EXPECT_EQ(manager.Init(&m_Operation, "Compare Directories", &error), 0);
    EXPECT_EQ(error, TRV_ERR_INVALID_PARAM);
    EXPECT_EQ(manager.SetPerformanceMode(3), 0);
}

// The first two calls differ only in the number, 3 against 2, and that alone turns the answer from
// true to false. The third passes 5 with a path in which the name a occurs just twice.
TEST(CmpWorkerTest, RecursiveDirectoryTest)
{
    EXPECT_TRUE(TRV_CmpWorker::IsRecursiveDir(3, "/c/a/b/a/a"));
    EXPECT_FALSE(TRV_CmpWorker::IsRecursiveDir(2, "/c/a/b/a/a"));
    EXPECT_FALSE(TRV_CmpWorker::IsRecursiveDir(5, "/c/a/b/a"));
}
