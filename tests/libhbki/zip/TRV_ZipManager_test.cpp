/*
 * Runs the ZIP manager on a small real directory tree and judges the result from outside, with the
 * unzip tool and by looking at which files remain. A fixture writes the inputs and holds one
 * operation; a test sets destination, mode and move option on it, then passes a fresh manager
 * through Init, StartProcess and a wait for the final status. Progress callbacks let two tests
 * change the disk in the middle of a run. The move tests guard one rule above others: a source may
 * go only when its content is in an archive.
 */
#include "zip/TRV_ZipManager.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Field.h"
#include "core/TRV_Errors.h"
#include "fs/TRV_Users.h"
#include "logs/TRV_ProcessOp.h"
#include "support/ExportTestSupport.h"
#include "support/ScratchMount.h"
#include "support/TempDir.h"
#include "text/TRV_Time.h"
#include "support/Eventually.h"

namespace fs = std::filesystem;

namespace {

// Missing parent directories are made first, and an existing file is overwritten. The stream is a
// temporary, so it is flushed and closed at the end of the statement, before a manager can read
// the file.
void WriteZipInput(const std::string& path, const std::string& content)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

// The members "unzip -Z1" lists, sorted; "unzip -t" must pass first.
std::vector<std::string> ArchiveMembers(const std::string& archive)
{
    // The tool's own output is discarded and its exit status turned into "ok". A failure is
    // recorded without stopping, so the member list is still returned for the caller's comparison.
    const std::string test = RunTool({"sh", "-c", "unzip -t -q '" + archive + "' >/dev/null 2>&1 && echo ok"});
    EXPECT_EQ(test, "ok\n") << archive;
    std::vector<std::string> members;
    std::string listing = RunTool({"unzip", "-Z1", archive});
    size_t start = 0;
    // Takes one line per step and skips blank ones. For "a\nb\n" it cuts at 1 and 3 and stops with
    // start at 4, the size; a last line without a newline runs to the end of the text.
    while (start < listing.size()) {
        size_t end = listing.find('\n', start);
        if (end == std::string::npos)
            end = listing.size();
        if (end > start)
            members.push_back(listing.substr(start, end - start));
        start = end + 1;
    }
    // Sorting frees the comparison from the order in which files were archived, so expected lists
    // must be in byte order. Duplicates are kept, so a file archived twice shows up as a mismatch.
    std::sort(members.begin(), members.end());
    return members;
}

// The names of the files directly in a directory that end in ".zip".
std::set<std::string> ZipNames(const std::string& directory)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) {
        const std::string name = entry.path().filename();
        // The length test leaves out a file named just ".zip" and keeps the subtraction from going
        // below zero. The match is case-sensitive, and subdirectories are not entered.
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".zip") == 0)
            names.insert(name);
    }
    return names;
}

class ZipManagerTest : public ::testing::Test {
protected:
    ZipManagerTest() : m_Product(23), m_Params("Params", nullptr), m_User(&m_Product, &m_Params), m_Operation(&m_User)
    {
        // The four inputs cover the grouping cases: one extension in two spellings (txt and TXT),
        // a different one (log), and a name without any. Two lie in a subdirectory, so relative
        // member names are tested too.
        WriteZipInput(m_Dir / "in/a.txt", std::string(5000, 'a'));
        WriteZipInput(m_Dir / "in/sub/b.log", std::string(3000, 'b'));
        WriteZipInput(m_Dir / "in/sub/c.TXT", "c");
        WriteZipInput(m_Dir / "in/noext", "plain");
        fs::create_directories(m_Dir / "out");
        // The input list holds the directory alone, so the files in it are found by the manager's
        // own scan.
        m_Inputs.AddItemToTail(0, (m_Dir / "in").c_str());
        m_Operation.GetProcessOptions()->SetStreamCount(2);
    }

    // One run to its end; the manager's final status.
    uint32_t Run(TRV_ZipManager* manager)
    {
        // These are EXPECT checks because the ASSERT forms return without a value and cannot be
        // used in a function that returns one.
        EXPECT_TRUE(manager->Init(&m_Operation, {&m_Inputs, nullptr, 0}));
        EXPECT_TRUE(manager->StartProcess());
        // StartProcess returns while the run may still be going, so the status is polled until it
        // leaves "running". StopProcess comes after that, and the status handed back is read last.
        test_support::Eventually([&] { return manager->GetProcessStatus() != TRV_STATUS_RUNNING; });
        manager->StopProcess(0);
        return manager->GetProcessStatus();
    }

    // Gives one "description|name" line per logged operation. Tests search it for messages and
    // print it when a run ends with an unexpected status.
    std::string LogText(TRV_ZipManager* manager)
    {
        std::string text;
        for (auto* node = manager->GetProcessLog()->GetOperationList()->GetHead(); node; node = node->m_Next)
            text += std::string(node->m_Item->GetDescription()) + "|" + node->m_Item->GetName() + "\n";
        return text;
    }

    TempDir m_Dir;
    TRV_HbkConfig m_Product;
    TRV_ConfigObj m_Params;
    TRV_HbkConfigUser m_User;
    TRV_ZipOperation m_Operation;
    TRV_List<uint32_t> m_Inputs;
};

}  // namespace

// Each destination mode gives exactly its archives, each passing "unzip -t"
// and holding every input file once under its name relative to the input's
// parent (beside each file: the file's own name).
TEST_F(ZipManagerTest, DestinationModesMakeTheirArchives)
{
    char owner[256] = {};
    // The owner's name is looked up rather than fixed, because it depends on the account running
    // the test.
    ASSERT_TRUE(TRV_GetFileUser((m_Dir / "in/a.txt").c_str(), owner, sizeof(owner)));
    // Gives one file a different owner, by a number expected to have no user name, so its archive
    // is named after the number itself. A group of -1 leaves the group unchanged. Changing the
    // owner needs root rights, and the test fails here without them.
    ASSERT_EQ(chown((m_Dir / "in/noext").c_str(), 54321, static_cast<gid_t>(-1)), 0);
    tagTRV_DATE today{};
    ASSERT_TRUE(TRV_ConvertAbsTime(TRV_GetAbsTime(), &today, nullptr));
    // The inputs were written moments ago, so the current year is the one their archive is named
    // after.
    const std::string year = std::to_string(today.Year);
    struct Case {
        uint32_t Mode;
        std::vector<std::pair<std::string, std::vector<std::string>>> Archives;
    };
    // The group goes in brackets before the ending: "all.zip" becomes "all (TXT).zip". Extensions
    // are grouped in upper case, which puts a.txt and c.TXT together.
    const std::vector<Case> cases = {
        {TRV_ZIP_DEST_ONE_ARCHIVE, {{"all.zip", {"in/a.txt", "in/noext", "in/sub/b.log", "in/sub/c.TXT"}}}},
        {TRV_ZIP_DEST_PER_YEAR, {{"all (" + year + ").zip", {"in/a.txt", "in/noext", "in/sub/b.log", "in/sub/c.TXT"}}}},
        {TRV_ZIP_DEST_PER_OWNER,
         {{"all (" + std::string(owner) + ").zip", {"in/a.txt", "in/sub/b.log", "in/sub/c.TXT"}},
          {"all (54321).zip", {"in/noext"}}}},
        {TRV_ZIP_DEST_PER_EXTENSION,
         {{"all (TXT).zip", {"in/a.txt", "in/sub/c.TXT"}},
          {"all (LOG).zip", {"in/sub/b.log"}},
          {"all (NOEXT).zip", {"in/noext"}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Mode);
        // A directory of its own for each mode keeps the archives of earlier rounds out of the
        // exact comparison of names below.
        const std::string out = m_Dir / ("out" + std::to_string(c.Mode));
        fs::create_directories(out);
        m_Operation.SetDestMode(c.Mode);
        m_Operation.SetDestName((out + "/all.zip").c_str());
        TRV_ZipManager manager(&m_Product, &m_User, &m_Params);
        EXPECT_EQ(Run(&manager), TRV_STATUS_COMPLETED) << LogText(&manager);
        std::set<std::string> expected;
        for (const auto& [name, members] : c.Archives) {
            expected.insert(name);
            EXPECT_EQ(ArchiveMembers(out + "/" + name), members) << name;
        }
        // Comparing the whole set also catches an archive that nobody expected, which the member
        // checks above would miss.
        EXPECT_EQ(ZipNames(out), expected);
        EXPECT_EQ(manager.GetProcessFiles(), 4u);
    }
}

// Beside each file: "<file>.zip", a name in use gets " (Copy N)", and the
// new archives are not compressed again.
TEST_F(ZipManagerTest, ArchiveBesideEachFileNeverTakesAnExistingName)
{
    // This file is both an obstacle and an input: it occupies the name a.txt would get, and it is
    // archived itself as a.txt.zip.zip.
    WriteZipInput(m_Dir / "in/a.txt.zip", "not mine");
    m_Operation.SetDestMode(TRV_ZIP_DEST_PER_FILE);
    m_Operation.SetDestName((m_Dir / "out").c_str());
    TRV_ZipManager manager(&m_Product, &m_User, &m_Params);
    EXPECT_EQ(Run(&manager), TRV_STATUS_COMPLETED) << LogText(&manager);
    // The copy number goes before ".zip". Archives made in in/sub are absent because the listing
    // does not descend; c.TXT.zip is checked on its own below.
    EXPECT_EQ(ZipNames(m_Dir / "in"), (std::set<std::string>{"a.txt (Copy 1).zip", "a.txt.zip", "a.txt.zip.zip", "noext.zip"}));
    EXPECT_EQ(ArchiveMembers(m_Dir / "in/a.txt (Copy 1).zip"), std::vector<std::string>{"a.txt"});
    EXPECT_EQ(ArchiveMembers(m_Dir / "in/noext.zip"), std::vector<std::string>{"noext"});
    EXPECT_EQ(ArchiveMembers(m_Dir / "in/sub/c.TXT.zip"), std::vector<std::string>{"c.TXT"});
    std::ifstream untouched(m_Dir / "in/a.txt.zip");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(untouched), {}), "not mine");
}

// A destination directory names the run's archive "Compressed Files <date>
// <time>.zip"; an archive inside the input is not scanned into itself.
TEST_F(ZipManagerTest, ArchiveInsideTheInputLeavesItselfOut)
{
    // The destination is an existing directory inside the input, and the mode is left at its
    // default, which gives a single archive here.
    m_Operation.SetDestName((m_Dir / "in/sub").c_str());
    TRV_ZipManager manager(&m_Product, &m_User, &m_Params);
    EXPECT_EQ(Run(&manager), TRV_STATUS_COMPLETED) << LogText(&manager);
    const std::set<std::string> names = ZipNames(m_Dir / "in/sub");
    ASSERT_EQ(names.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The date and time that follow vary with the run.
    EXPECT_EQ(names.begin()->rfind("Compressed Files ", 0), 0u) << *names.begin();
    EXPECT_EQ(ArchiveMembers(m_Dir / "in/sub/" + *names.begin()),
              (std::vector<std::string>{"in/a.txt", "in/noext", "in/sub/b.log", "in/sub/c.TXT"}));
}

// Settings Init refuses: no destination, a missing parent, a mode above 4.
TEST_F(ZipManagerTest, InitRefusesBadDestinations)
{
    struct Case {
        std::string Dest;
        uint32_t Mode;
    };
    // The out directory exists and its name would be accepted, so in the last case the mode of 5
    // is the sole reason for refusal.
    const Case cases[] = {{"", 0}, {m_Dir / "missing/x.zip", 0}, {m_Dir / "out/x.zip", 5}};
    for (const Case& c : cases) {
        m_Operation.SetDestName(c.Dest.c_str());
        m_Operation.SetDestMode(c.Mode);
        TRV_ZipManager manager(&m_Product, &m_User, &m_Params);
        EXPECT_FALSE(manager.Init(&m_Operation, {&m_Inputs, nullptr, 0})) << c.Dest;
    }
    // A refused Init must not leave a file behind either.
    EXPECT_TRUE(ZipNames(m_Dir / "out").empty());
}

// The move option removes exactly the archived files, once the archive is
// closed and read back.
TEST_F(ZipManagerTest, MoveRemovesExactlyTheArchivedFiles)
{
    m_Operation.SetMove(1);
    for (uint32_t mode : {TRV_ZIP_DEST_ONE_ARCHIVE, TRV_ZIP_DEST_PER_FILE}) {
        SCOPED_TRACE(mode);
        // The first round moves a.txt away, so it is written again for each round. In the second
        // round it is the one input left, as the other three went into moved.zip.
        WriteZipInput(m_Dir / "in/a.txt", "again");
        m_Operation.SetDestMode(mode);
        m_Operation.SetDestName((m_Dir / "out/moved.zip").c_str());
        TRV_ZipManager manager(&m_Product, &m_User, &m_Params);
        EXPECT_EQ(Run(&manager), TRV_STATUS_COMPLETED) << LogText(&manager);
        EXPECT_FALSE(fs::exists(m_Dir / "in/a.txt"));
        // Moving deletes files and leaves the directories that held them.
        EXPECT_TRUE(fs::exists(m_Dir / "in/sub"));
        if (mode == TRV_ZIP_DEST_ONE_ARCHIVE) {
            EXPECT_EQ(ArchiveMembers(m_Dir / "out/moved.zip"),
                      (std::vector<std::string>{"in/a.txt", "in/noext", "in/sub/b.log", "in/sub/c.TXT"}));
            for (const char* name : {"in/noext", "in/sub/b.log", "in/sub/c.TXT"})
                EXPECT_FALSE(fs::exists(m_Dir / name)) << name;
        } else {
            EXPECT_EQ(ArchiveMembers(m_Dir / "in/a.txt.zip"), std::vector<std::string>{"a.txt"});
        }
    }
}

// An archive that cannot be finished (its directory went mid-run) deletes
// no source, and the run failed: what it was to write is not there.
TEST_F(ZipManagerTest, FailedArchiveKeepsEverySource)
{
    m_Operation.SetMove(1);
    m_Operation.GetProcessOptions()->SetStreamCount(1);
    m_Operation.SetDestName((m_Dir / "out/moved.zip").c_str());
    TRV_ZipManager manager(&m_Product, &m_User, &m_Params);
    const std::string out = m_Dir / "out";
    // The callback gets its path through an untyped pointer, hence the cast; the string is a local
    // that outlives the run. Calling remove_all again for later files does no harm, since a
    // missing directory is not an error to it.
    manager.SetProgressCallback(
        [](tagTRV_ZIP_PROGRESS_INFO* info, void* data) {
            if (info->State == 1)
                fs::remove_all(*static_cast<const std::string*>(data));
            return 1;
        },
        const_cast<std::string*>(&out));
    EXPECT_EQ(Run(&manager), TRV_STATUS_FAILED);
    TRV_Field* saved = nullptr;
    // The field counts as absent if the lookup gives 0 or leaves the pointer null: a failed run
    // must not report saved space.
    EXPECT_FALSE(manager.GetResults()->GetFieldByName("Saved Disk Space", &saved) && saved);
    EXPECT_NE(LogText(&manager).find("Cannot Close ZIP File"), std::string::npos) << LogText(&manager);
    // With the move option on, sources must wait for the archive to close successfully, so a
    // failed close has to leave all four in place.
    for (const char* name : {"in/a.txt", "in/noext", "in/sub/b.log", "in/sub/c.TXT"})
        EXPECT_TRUE(fs::exists(m_Dir / name)) << name;
}

// A source that cannot be deleted once archived is an error with a
// message; the others go.
TEST_F(ZipManagerTest, UndeletableSourceIsAnError)
{
    m_Operation.SetMove(1);
    m_Operation.SetDestMode(TRV_ZIP_DEST_PER_FILE);
    m_Operation.SetDestName((m_Dir / "out").c_str());
    TRV_ZipManager manager(&m_Product, &m_User, &m_Params);
    // Once noext is in its archive it is swapped for a directory of the
    // same name, which a file delete cannot remove.
    const std::string victim = m_Dir / "in/noext";
    // The swap happens inside the callback, after noext is archived and before its source is
    // deleted. Comparing the path limits it to this one file, and the original lives on under
    // ".kept".
    manager.SetProgressCallback(
        [](tagTRV_ZIP_PROGRESS_INFO* info, void* data) {
            const std::string& path = *static_cast<const std::string*>(data);
            if (info->State == 1 && path == info->Path) {
                fs::rename(path, path + ".kept");
                fs::create_directory(path);
            }
            return 1;
        },
        const_cast<std::string*>(&victim));
    EXPECT_EQ(Run(&manager), TRV_STATUS_COMPLETED_WITH_ERRORS);
    EXPECT_NE(LogText(&manager).find("Cannot Delete Source File"), std::string::npos) << LogText(&manager);
    // Just the one source counts as an error, and a.txt being gone below shows that the failure
    // did not stop other deletions.
    EXPECT_EQ(manager.GetErrorFiles(), 1u);
    EXPECT_TRUE(fs::exists(victim + ".kept"));
    EXPECT_FALSE(fs::exists(m_Dir / "in/a.txt"));
}

// The archive's file system fills up mid-run (a 96 KiB file system, as
// root): the run ends with errors, and every source is either still in
// place or in an archive that reads back whole.
TEST_F(ZipManagerTest, FullDestinationLosesNoSource)
{
    const std::string full = m_Dir / "full";
    fs::create_directories(full);
    // Declared before the manager, so it is destroyed after it: the manager is gone before the
    // mount is released, and the fixture's temporary directory outlasts both.
    const ScratchMount small(full, "tmpfs", "size=96k");
    if (!small.Mounted())
        GTEST_SKIP() << "needs root to mount a small file system: " << strerror(small.Error());
    // A fixed seed gives the same bytes on every run. Random bytes hardly compress, so six files
    // of 30000 bytes need about 180000, while the file system holds 96 * 1024 = 98304: three fit
    // and the fourth does not.
    std::mt19937 random(50);
    std::vector<std::string> sources = {"in/a.txt", "in/noext", "in/sub/b.log", "in/sub/c.TXT"};
    for (int i = 0; i < 6; ++i) {
        std::string noise(30000, '\0');
        for (char& c : noise)
            c = static_cast<char>(random());
        sources.push_back("in/noise" + std::to_string(i) + ".bin");
        WriteZipInput(m_Dir / sources.back(), noise);
    }
    m_Operation.SetMove(1);
    m_Operation.GetProcessOptions()->SetStreamCount(1);
    m_Operation.SetDestName((full + "/moved.zip").c_str());
    TRV_ZipManager manager(&m_Product, &m_User, &m_Params);
    EXPECT_EQ(Run(&manager), TRV_STATUS_COMPLETED_WITH_ERRORS) << LogText(&manager);
    std::set<std::string> archived;
    // The archive may be missing altogether; the set then stays empty and every source has to be
    // in its old place. If it exists, ArchiveMembers also checks that it reads back whole.
    if (fs::exists(full + "/moved.zip")) {
        for (const std::string& member : ArchiveMembers(full + "/moved.zip"))
            archived.insert(member);
    }
    for (const std::string& source : sources)
        EXPECT_TRUE(fs::exists(m_Dir / source) || archived.count(source)) << source;
}
