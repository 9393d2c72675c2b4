/*
 * Runs the manager over a small real directory tree: an update run records a baseline, the test
 * alters the tree, and a verify run has to report that alteration and nothing else. SetUp builds
 * the tree, and Run takes a manager through Init, StartProcess, Wait and StopProcess before it
 * copies out the results. Every run has a manager of its own, so the baseline file in the data
 * directory is what connects them. Tests that need the report object, a cancel or a kill drive the
 * manager directly in the same order.
 */
#include "integrity/TRV_FimManager.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "digest/TRV_FileSig.h"
#include "support/KillTestSupport.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

using FimChanges = std::set<std::pair<uint32_t, std::string>>;

// Makes missing parent directories and replaces the content of a file that exists already, so it
// serves both to add files and to rewrite them.
void WriteTreeFile(const std::string& path, const std::string& content)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

// Keeps the nanoseconds, so that a time put back with SetMTime equals the recorded one exactly.
struct timespec MTimeOf(const std::string& path)
{
    struct stat st {};
    stat(path.c_str(), &st);
    return st.st_mtim;
}

void SetMTime(const std::string& path, struct timespec mtime)
{
    // The first entry is the access time, which UTIME_OMIT leaves as it is; the second is the
    // modification time.
    struct timespec times[2] = {{0, UTIME_OMIT}, mtime};
    utimensat(AT_FDCWD, path.c_str(), times, 0);
}

// The tree, data directory and options are made in SetUp and not in the constructor, because the
// test over all changes calls SetUp again for each case.
class FimManagerTest : public ::testing::Test {
protected:
    FimManagerTest() : m_Product(23), m_Params("Params", nullptr), m_User(&m_Product, &m_Params), m_Operation(&m_User)
    {
    }

    // Can be called again within a test, but the caller has to remove the tree and the data
    // directory and clear m_Dirs first. Otherwise old files and the old baseline stay, and the
    // root is listed twice.
    void SetUp() override
    {
        m_User.SetDataDirectory((m_Dir / "data").c_str());
        fs::create_directories(m_Dir / "data");
        m_Root = m_Dir / "tree";
        // Long enough for the tampering case to overwrite the byte at offset 100 without changing
        // the size.
        WriteTreeFile(m_Root + "/a.txt", std::string(5000, 'a'));
        WriteTreeFile(m_Root + "/b.txt", "bbbb");
        WriteTreeFile(m_Root + "/empty", "");
        WriteTreeFile(m_Root + "/sub/c.txt", "cccccc");
        WriteTreeFile(m_Root + "/sub/d.txt", "dd");
        WriteTreeFile(m_Root + "/gone/e.txt", "eeee");
        WriteTreeFile(m_Root + "/gone/f.txt", "ffff");
        m_Operation.InitDefaultOptions();
        m_Operation.SetCommandName("fim test");
        // Sets every monitor flag, since the cases expect owner, mode, time and content changes
        // alike.
        m_Operation.SetMonitorFlags(0xFFFFFFFF);
        m_Dirs.AddItemToTail(0u, m_Root.c_str());
    }

    // Does one complete run and returns its final status, or TRV_NO_ID when Init refuses. After a
    // refusal m_LastText and m_LastChanges still hold the values of the run before. Found changes
    // are added to the given set, which is not cleared first.
    uint32_t Run(uint32_t mode, FimChanges* changes = nullptr, uint32_t streams = 1)
    {
        // Set on every run, so a call without the argument goes back to one worker even after a
        // run with four.
        m_Operation.GetProcessOptions()->SetStreamCount(streams);
        TRV_FimManager manager(&m_Product, &m_User, &m_Params);
        if (!manager.Init(7, &m_Operation, &m_Dirs, nullptr, 0, mode))
            return TRV_NO_ID;
        EXPECT_EQ(manager.StartProcess(), 1);
        EXPECT_EQ(manager.Wait(TRV_INFINITE), TRV_WAIT_OBJECT);
        EXPECT_EQ(manager.StopProcess(0), 1);
        if (changes) {
            // Names are cut to the part after the root and its slash, so the root followed by
            // /sub/c.txt becomes sub/c.txt. The set also removes the order, which may differ when
            // several workers run.
            for (auto* node = manager.GetFimReport()->GetChangeList()->GetHead(); node; node = node->m_Next)
                changes->insert({node->m_Item->GetType(), std::string(node->m_Item->GetFileName()).substr(m_Root.size() + 1)});
        }
        // Copied into the fixture because the manager ends with this function.
        m_LastText = manager.GetStatusString();
        m_LastChanges = manager.GetChangedFiles();
        return manager.GetProcessStatus();
    }

    // The number is the id 7 that the tests pass to Init, padded to four digits.
    std::string DataFile() const { return m_Dir / "data/fim/0007.bin"; }

    TempDir m_Dir;
    std::string m_Root;
    TRV_HbkConfig m_Product;
    TRV_ConfigObj m_Params;
    TRV_HbkConfigUser m_User;
    TRV_FimOperation m_Operation;
    TRV_List<uint32_t> m_Dirs;
    std::string m_LastText;
    uint32_t m_LastChanges = 0;
};

}  // namespace

// One change to the tree at a time, each reported exactly, with one and
// with several signature workers.
TEST_F(FimManagerTest, EveryChangeOfTheTreeIsReportedExactly)
{
    // Root can read a file of mode 0 and may give files away, so some cases make sense only with
    // it and some only without it.
    const bool root = geteuid() == 0;
    // Change receives the root of the tree, and Expected holds names relative to it. NeedsRoot and
    // NeedsUser skip a case where the current user could not bring about the change.
    struct Case {
        const char* What;
        std::function<void(const std::string&)> Change;
        FimChanges Expected;
        bool NeedsRoot;
        bool NeedsUser;
    } cases[] = {
        {"byte tampered, size and time restored",
         [](const std::string& r) {
             // The time is read before the write and put back after the close. Closing flushes the
             // buffered byte, and a flush after SetMTime would move the time again.
             const struct timespec mtime = MTimeOf(r + "/a.txt");
             // Opened for reading and writing so the content is kept; opening for output alone
             // would cut the file to nothing.
             std::fstream f(r + "/a.txt", std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(100);
             f.put('X');
             f.close();
             SetMTime(r + "/a.txt", mtime);
         },
         {{TRV_FIM_CHANGE_CONTENTS, "a.txt"}}, false, false},
        {"deleted file", [](const std::string& r) { fs::remove(r + "/b.txt"); },
         {{TRV_FIM_CHANGE_MISSING, "b.txt"}}, false, false},
        {"new file", [](const std::string& r) { WriteTreeFile(r + "/sub/new.txt", "n"); },
         {{TRV_FIM_CHANGE_UNEXPECTED, "sub/new.txt"}}, false, false},
        {"new files in new directories and beside subdirectories only",
         [](const std::string& r) {
             // Covers a file in a new directory, one in a directory nested below it, one whose
             // parent holds no files itself, and one next to the old directories. The directories
             // themselves are not expected as changes.
             WriteTreeFile(r + "/fresh/one.txt", "1");
             WriteTreeFile(r + "/fresh/deeper/two.txt", "2");
             fs::create_directories(r + "/holder/inner");
             WriteTreeFile(r + "/holder/inner/three.txt", "3");
             WriteTreeFile(r + "/top.txt", "t");
         },
         {{TRV_FIM_CHANGE_UNEXPECTED, "fresh/one.txt"},
          {TRV_FIM_CHANGE_UNEXPECTED, "fresh/deeper/two.txt"},
          {TRV_FIM_CHANGE_UNEXPECTED, "holder/inner/three.txt"},
          {TRV_FIM_CHANGE_UNEXPECTED, "top.txt"}},
         false, false},
        {"modification time only",
         [](const std::string& r) { SetMTime(r + "/sub/c.txt", {1000000000, 0}); },
         {{TRV_FIM_CHANGE_MODIFICATION, "sub/c.txt"}}, false, false},
        {"owner", [](const std::string& r) { EXPECT_EQ(chown((r + "/sub/d.txt").c_str(), 1, 1), 0); },
         {{TRV_FIM_CHANGE_OWNER, "sub/d.txt"}}, true, false},
        {"mode", [](const std::string& r) { chmod((r + "/sub/d.txt").c_str(), 0600); },
         {{TRV_FIM_CHANGE_ATTRIBUTES, "sub/d.txt"}}, false, false},
        {"emptied, time restored",
         [](const std::string& r) {
             // With the old time restored, the emptied file has to show up by its contents alone,
             // although an empty file has no signature to compare.
             const struct timespec mtime = MTimeOf(r + "/a.txt");
             fs::resize_file(r + "/a.txt", 0);
             SetMTime(r + "/a.txt", mtime);
         },
         {{TRV_FIM_CHANGE_CONTENTS, "a.txt"}}, false, false},
        {"unreadable", [](const std::string& r) { chmod((r + "/b.txt").c_str(), 0); },
         {{TRV_FIM_CHANGE_NO_ACCESS, "b.txt"}}, false, true},
        {"directory removed", [](const std::string& r) { fs::remove_all(r + "/gone"); },
         {{TRV_FIM_CHANGE_MISSING, "gone/e.txt"}, {TRV_FIM_CHANGE_MISSING, "gone/f.txt"}}, false, false},
        {"several properties of one file",
         [](const std::string& r) {
             // The time is set last because appending moves it. One file then yields three
             // entries, one for each changed property.
             std::ofstream(r + "/b.txt", std::ios::binary | std::ios::app) << "more";
             chmod((r + "/b.txt").c_str(), 0600);
             SetMTime(r + "/b.txt", {1000000000, 0});
         },
         {{TRV_FIM_CHANGE_CONTENTS, "b.txt"}, {TRV_FIM_CHANGE_MODIFICATION, "b.txt"},
          {TRV_FIM_CHANGE_ATTRIBUTES, "b.txt"}},
         false, false},
    };
    for (uint32_t streams : {1u, 4u}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.What) + ", streams " + std::to_string(streams));
            if ((c.NeedsRoot && !root) || (c.NeedsUser && root))
                continue;
            // A fresh tree and baseline for every case.
            fs::remove_all(m_Root);
            // Takes the baseline with it, so the next update starts with nothing recorded.
            fs::remove_all(m_Dir / "data");
            // SetUp appends the root to this list again, so a leftover entry would have the tree
            // read twice.
            m_Dirs.Clear();
            SetUp();
            ASSERT_EQ(Run(TRV_FIM_MODE_UPDATE, nullptr, streams), TRV_STATUS_COMPLETED) << m_LastText;
            FimChanges none;
            // A verification of the untouched tree has to find nothing, otherwise the changes
            // found below could not be put down to the case.
            ASSERT_EQ(Run(TRV_FIM_MODE_VERIFY, &none, streams), TRV_STATUS_COMPLETED) << m_LastText;
            EXPECT_TRUE(none.empty());
            EXPECT_EQ(m_LastText, "Verification Successfully Completed");
            c.Change(m_Root);
            FimChanges found;
            EXPECT_EQ(Run(TRV_FIM_MODE_VERIFY, &found, streams), TRV_FIM_STATUS_CHANGES);
            EXPECT_EQ(found, c.Expected);
            // Counts entries and not files: the single file with three changed properties gives "3
            // Changes", while one entry gives "1 Change" without the s.
            const size_t n = c.Expected.size();
            EXPECT_EQ(m_LastText, "Verification Completed, " + std::to_string(n) + " Change" + (n == 1 ? "" : "s") +
                                      " Detected");
            // Undoes the mode of the unreadable case. Where the case deleted b.txt the call just
            // fails, and its result is not used.
            chmod((m_Root + "/b.txt").c_str(), 0644);
        }
    }
}

TEST_F(FimManagerTest, BaselineIsPrivateAndRecordsEmptyAndUnreadableFiles)
{
    const bool root = geteuid() == 0;
    if (!root)
        chmod((m_Root + "/b.txt").c_str(), 0);
    // One unreadable file does not stop the update: the status tells of the error, and the
    // baseline is written all the same.
    ASSERT_EQ(Run(TRV_FIM_MODE_UPDATE), root ? TRV_STATUS_COMPLETED : TRV_STATUS_COMPLETED_WITH_ERRORS);
    struct stat st {};
    ASSERT_EQ(stat(DataFile().c_str(), &st), 0);
    // The mask drops the file type and keeps the permission bits.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(stat((m_Dir / "data/fim").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    std::ifstream in(DataFile());
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An empty file is listed with NA in the place of its signature.
    EXPECT_NE(text.find(" NA " + m_Root + "/empty\n"), std::string::npos);
    if (!root) {
        EXPECT_NE(text.find(" ERR " + m_Root + "/b.txt\n"), std::string::npos);
        FimChanges found;
        // The file was unreadable when recorded and still is. That must be reported as no access
        // and not pass as unchanged.
        EXPECT_EQ(Run(TRV_FIM_MODE_VERIFY, &found), TRV_FIM_STATUS_CHANGES);
        EXPECT_EQ(found, (FimChanges{{TRV_FIM_CHANGE_NO_ACCESS, "b.txt"}}));
        chmod((m_Root + "/b.txt").c_str(), 0644);
    }
}

TEST_F(FimManagerTest, ChangeLimitEndsAsChangesDetected)
{
    ASSERT_EQ(Run(TRV_FIM_MODE_UPDATE), TRV_STATUS_COMPLETED);
    // Five files go against a limit of three. Which three are met first is not settled, so the
    // checks below look at numbers and not at names.
    for (const char* name : {"a.txt", "b.txt", "sub/c.txt", "sub/d.txt", "gone/e.txt"})
        fs::remove(m_Root + "/" + name);
    m_Operation.SetUseMaxChange(1);
    m_Operation.SetMaxChange(3);
    FimChanges found;
    EXPECT_EQ(Run(TRV_FIM_MODE_VERIFY, &found), TRV_FIM_STATUS_CHANGES);
    EXPECT_EQ(m_LastChanges, 3u);
    EXPECT_EQ(found.size(), 3u);
    EXPECT_EQ(m_LastText, "Verification Completed, 3 Changes Detected");
}

TEST_F(FimManagerTest, CanceledOrFailedUpdateKeepsThePreviousBaseline)
{
    ASSERT_EQ(Run(TRV_FIM_MODE_UPDATE), TRV_STATUS_COMPLETED);
    std::ifstream first(DataFile(), std::ios::binary);
    const std::string before((std::istreambuf_iterator<char>(first)), std::istreambuf_iterator<char>());
    // Makes the tree differ from the baseline. Without it a completed update could write the same
    // bytes, and the comparison at the end would prove nothing.
    WriteTreeFile(m_Root + "/more.txt", "x");
    {
        TRV_FimManager manager(&m_Product, &m_User, &m_Params);
        ASSERT_EQ(manager.Init(7, &m_Operation, &m_Dirs, nullptr, 0, TRV_FIM_MODE_UPDATE), 1);
        ASSERT_EQ(manager.StartProcess(), 1);
        // The argument 1 cancels the run, where the other tests pass 0 after waiting for the end.
        ASSERT_EQ(manager.StopProcess(1), 1);
        EXPECT_EQ(manager.GetProcessStatus(), TRV_STATUS_CANCELED);
    }
    {
        // Init succeeded, the run never started.
        TRV_FimManager manager(&m_Product, &m_User, &m_Params);
        // Leaving the scope is the whole check here: the destructor has to discard whatever Init
        // began.
        ASSERT_EQ(manager.Init(7, &m_Operation, &m_Dirs, nullptr, 0, TRV_FIM_MODE_UPDATE), 1);
    }
    TRV_List<uint32_t> missing;
    missing.AddItemToTail(0u, (m_Dir / "no-such-dir").c_str());
    TRV_FimManager manager(&m_Product, &m_User, &m_Params);
    // A directory that does not exist makes Init itself fail, before any run.
    EXPECT_EQ(manager.Init(7, &m_Operation, &missing, nullptr, 0, TRV_FIM_MODE_UPDATE), 0);
    std::ifstream after(DataFile(), std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), std::istreambuf_iterator<char>()), before);
    // Finds temporary files that one of the three abandoned updates might have left beside the
    // baseline.
    for (const auto& entry : fs::directory_iterator(m_Dir / "data/fim"))
        EXPECT_EQ(entry.path().filename(), "0007.bin");
}

TEST_F(FimManagerTest, RefusesUnsupportedTypeAndAnotherTypesBaseline)
{
    m_Operation.SetSignatureType(TRV_SIG_CRC32);
    TRV_FimManager manager(&m_Product, &m_User, &m_Params);
    EXPECT_EQ(manager.Init(7, &m_Operation, &m_Dirs, nullptr, 0, TRV_FIM_MODE_UPDATE), 0);
    m_Operation.SetSignatureType(TRV_SIG_SHA1);
    ASSERT_EQ(Run(TRV_FIM_MODE_UPDATE), TRV_STATUS_COMPLETED);
    m_Operation.SetSignatureType(TRV_SIG_SHA256);
    // The baseline on disk was recorded with SHA1, so its signatures cannot be compared with
    // SHA256 ones, and Init refuses.
    EXPECT_EQ(Run(TRV_FIM_MODE_VERIFY), TRV_NO_ID);
    EXPECT_EQ(Run(TRV_FIM_MODE_VERIFY + 5), TRV_NO_ID);
}

TEST_F(FimManagerTest, ReportRoundTripsThroughTheReportFile)
{
    ASSERT_EQ(Run(TRV_FIM_MODE_UPDATE), TRV_STATUS_COMPLETED);
    fs::remove(m_Root + "/b.txt");
    // Blanks and quotes in the name check that the report file keeps it unchanged.
    WriteTreeFile(m_Root + "/new 'q' file", "z");
    // Driven by hand and not through Run, because the report lives in the manager and is needed
    // after the run.
    TRV_FimManager manager(&m_Product, &m_User, &m_Params);
    ASSERT_EQ(manager.Init(7, &m_Operation, &m_Dirs, nullptr, 0, TRV_FIM_MODE_VERIFY), 1);
    ASSERT_EQ(manager.StartProcess(), 1);
    ASSERT_EQ(manager.Wait(TRV_INFINITE), TRV_WAIT_OBJECT);
    ASSERT_EQ(manager.StopProcess(0), 1);
    TRV_FimReport* report = manager.GetFimReport();
    // One missing file and one unexpected file.
    ASSERT_EQ(report->GetChangedFiles(), 2u);
    const std::string qrp = m_Dir / "report.qrp";
    uint32_t error = 0;
    ASSERT_EQ(report->Save(qrp.c_str(), nullptr, nullptr, &error), 1);
    TRV_FimReport loaded(&m_Product, &m_User, &m_Params);
    // The second argument chooses how much is read: 1 includes the list of changes, 0 further down
    // leaves it out.
    ASSERT_EQ(loaded.Load(qrp.c_str(), 1, nullptr, &error), 1);
    EXPECT_EQ(loaded.GetChangedFiles(), 2u);
    EXPECT_EQ(std::string(loaded.GetReportTitle()), std::string(report->GetReportTitle()));
    auto* a = report->GetChangeList()->GetHead();
    auto* b = loaded.GetChangeList()->GetHead();
    // The loop ends with the shorter list, so the two null checks after it are what proves that
    // both have the same length.
    for (; a && b; a = a->m_Next, b = b->m_Next) {
        EXPECT_EQ(a->m_Item->GetType(), b->m_Item->GetType());
        EXPECT_STREQ(a->m_Item->GetDescription(), b->m_Item->GetDescription());
        EXPECT_STREQ(a->m_Item->GetFileName(), b->m_Item->GetFileName());
    }
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(b, nullptr);
    TRV_FimReport summary(&m_Product, &m_User, &m_Params);
    ASSERT_EQ(summary.Load(qrp.c_str(), 0, nullptr, &error), 1);
    EXPECT_EQ(summary.GetChangeList()->Count(), 0u);
    // The number of changed files is kept apart from the list, so it is known even when no change
    // was loaded.
    EXPECT_EQ(summary.GetChangedFiles(), 2u);
}

// A file with several changed properties counts its size once in the
// changed space; each changed file counts.
TEST_F(FimManagerTest, ChangedSpaceCountsEachFileOnce)
{
    ASSERT_EQ(Run(TRV_FIM_MODE_UPDATE), TRV_STATUS_COMPLETED);
    std::ofstream(m_Root + "/b.txt", std::ios::binary | std::ios::app) << "more";  // 8 bytes now
    chmod((m_Root + "/b.txt").c_str(), 0600);
    SetMTime(m_Root + "/b.txt", {1000000000, 0});
    // The new content has the same length as the old, so the file adds 6 bytes to the changed
    // space.
    WriteTreeFile(m_Root + "/sub/c.txt", "CCCCCC");  // 6 bytes, contents only
    TRV_FimManager manager(&m_Product, &m_User, &m_Params);
    ASSERT_EQ(manager.Init(7, &m_Operation, &m_Dirs, nullptr, 0, TRV_FIM_MODE_VERIFY), 1);
    ASSERT_EQ(manager.StartProcess(), 1);
    ASSERT_EQ(manager.Wait(TRV_INFINITE), TRV_WAIT_OBJECT);
    ASSERT_EQ(manager.StopProcess(0), 1);
    // b.txt gives three entries and c.txt at least one. Rewriting c.txt does not restore its time,
    // so a modification entry may come on top.
    EXPECT_GE(manager.GetChangedFiles(), 4u);
    // The sum is 14. Counting the size for every entry of b.txt would give at least 3 * 8 + 6 =
    // 30.
    EXPECT_EQ(manager.GetFimReport()->GetChangedSpace(), 8u + 6u);
}

// An update killed while it writes leaves the previous baseline as it was.
TEST_F(FimManagerTest, KilledUpdateLeavesThePreviousBaseline)
{
    ASSERT_EQ(Run(TRV_FIM_MODE_UPDATE), TRV_STATUS_COMPLETED);
    std::ifstream first(DataFile(), std::ios::binary);
    const std::string before((std::istreambuf_iterator<char>(first)), std::istreambuf_iterator<char>());
    // Forty more files lengthen the update and make its baseline differ from the first one.
    for (int i = 0; i < 40; ++i)
        WriteTreeFile(m_Root + "/more/f" + std::to_string(i), "x");
    // Low speed: a pause after every file keeps the update running.
    m_Operation.GetProcessOptions()->SetPerfMode(2);
    // Set up before the child starts, so the creation of its temporary file cannot be missed. The
    // directory exists because the first update made it.
    ChangeWatch watch({(m_Dir / "data/fim").c_str()});
    // The update runs in a process of its own, since a kill in mid-write must not end the test
    // program.
    const pid_t child = StartChild([this] {
        TRV_FimManager manager(&m_Product, &m_User, &m_Params);
        if (!manager.Init(7, &m_Operation, &m_Dirs, nullptr, 0, TRV_FIM_MODE_UPDATE) || !manager.StartProcess())
            return 0;
        manager.Wait(TRV_INFINITE);
        return manager.StopProcess(0);
    });
    ASSERT_GT(child, 0);
    // The new baseline is begun (its temporary file made): kill.
    EXPECT_TRUE(watch.WaitChanges(1, child));
    KillChild(child);
    std::ifstream after(DataFile(), std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), std::istreambuf_iterator<char>()), before);
}
