/*
 * Runs the cleanup manager over folders made for each test and checks what it counts, selects,
 * deletes and leaves. A manager is initialised for scanning or cleanup, its report is given tasks
 * or loaded from a file, and then the process is started, polled and stopped. A cleanup gets its
 * tasks and selection from the report that a scan saved, so the tests can change the disk between
 * the two runs. Some tests need mounts and skip themselves where the system does not permit them.
 */
#include "cleanup/TRV_ClupManager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "cleanup/TRV_ClupTaskDir.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Errors.h"
#include "support/BindMount.h"
#include "support/PrivateMounts.h"
#include "support/ScratchMount.h"
#include "support/TempDir.h"
#include "support/Eventually.h"

namespace {

namespace fs = std::filesystem;

// Creates the parent folders as needed and writes exactly size bytes. The tests choose sizes that
// let the expected space show which files were counted.
void WriteClupFile(const std::string& path, size_t size)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << std::string(size, 'c');
}

class ClupManagerTest : public ::testing::Test {
protected:
    ClupManagerTest() : m_Product(23), m_Params("Params", nullptr), m_User(&m_Product, &m_Params) {}

    // Categories over the test's folders in place of the well-known ones.
    void AddCategories(TRV_ClupManager* manager)
    {
        TRV_ClupReport* report = manager->GetClupReport();
        // Has to follow Init and precede the start. Tasks left in the report would send the run to
        // folders outside the test's own.
        report->ClearAll();
        ASSERT_TRUE(report->AddDirTask("Internet Cache", (m_Dir / "cache").c_str(), "*", 0, 1));
        ASSERT_TRUE(report->AddDirTask("Temporary Files", (m_Dir / "tmp").c_str(), "*", 1, 1));
        // The fourth argument is the level. At 2 it is above the level 1 up to which a scan
        // selects, so the cookies are listed but not selected.
        ASSERT_TRUE(report->AddDirTask("Internet Cookies", (m_Dir / "cookies").c_str(), "*", 2, 1));
        // The final 0 keeps the task out of subfolders, and the pattern limits it to names ending
        // in .db.
        ASSERT_TRUE(report->AddDirTask("Safari Cache", (m_Dir / "safari").c_str(), "*.db", 0, 0));
        // This folder is never created. The category is still listed, with no space and
        // unselected.
        ASSERT_TRUE(report->AddDirTask("Opera Cache", (m_Dir / "none").c_str(), "*", 0, 1));
    }

    // Waits until the status is no longer running, then stops the process with the given cancel
    // flag. A failed assertion in here leaves this helper but not the test that called it.
    static void RunToEnd(TRV_ClupManager* manager, int cancel = 0)
    {
        ASSERT_TRUE(manager->StartProcess());
        test_support::Eventually([&] { return manager->GetProcessStatus() != TRV_STATUS_RUNNING; });
        manager->StopProcess(cancel);
    }

    TempDir m_Dir;
    TRV_HbkConfig m_Product;
    // The user configuration is built from pointers to the product and the parameters, so both
    // have to be declared before it.
    TRV_ConfigObj m_Params;
    TRV_HbkConfigUser m_User;
};

// Gives the task names in list order with "+" for selected and "-" for not, so one comparison
// covers both order and selection.
std::vector<std::string> Names(TRV_ClupManager& manager)
{
    std::vector<std::string> names;
    for (auto* node = manager.GetTaskList()->GetHead(); node; node = node->m_Next)
        names.push_back(std::string(node->m_Item->GetName()) + (node->m_Item->GetSelected() ? "+" : "-"));
    return names;
}

}  // namespace

// A scan lists each category, orders them by space and selects up to
// level 1; the stored report brings the selection to a cleanup run, which
// deletes the selected files and never follows a folder swapped for a link
// after the scan.
TEST_F(ClupManagerTest, ScanSelectsAndCleanupDeletesOnlyWhatWasScanned)
{
    WriteClupFile(m_Dir / "cache/a.bin", 3000);
    WriteClupFile(m_Dir / "cache/index.dat", 50);
    WriteClupFile(m_Dir / "cache/sub/b.bin", 1000);
    WriteClupFile(m_Dir / "tmp/t1", 200);
    WriteClupFile(m_Dir / "tmp/moved/t2", 100);
    WriteClupFile(m_Dir / "tmp/index.dat", 10);
    WriteClupFile(m_Dir / "cookies/c1", 9000);
    WriteClupFile(m_Dir / "safari/x.db", 5);
    WriteClupFile(m_Dir / "safari/deep/y.db", 5);
    WriteClupFile(m_Dir / "safari/z.txt", 5);

    TRV_ClupManager scan(&m_Product, &m_User, &m_Params);
    ASSERT_TRUE(scan.Init(TRV_CLUP_MODE_SCAN));
    AddCategories(&scan);
    RunToEnd(&scan);
    EXPECT_EQ(scan.GetProcessStatus(), TRV_STATUS_COMPLETED);
    EXPECT_EQ(scan.GetStatusString(), "Scanning Successfully Completed");
    EXPECT_EQ(scan.GetProgress(), 100u);
    // The cache gives 2 files because its index.dat is left out, the temporary files 3 with their
    // index.dat included, the cookies 1 and Safari 1.
    EXPECT_EQ(scan.GetTotalFiles(), 7u);
    // Descending by space: 9000, 4000, 310, 5 and 0 bytes.
    EXPECT_EQ(Names(scan), (std::vector<std::string>{"Internet Cookies-", "Internet Cache+", "Temporary Files+",
                                                     "Safari Cache+", "Opera Cache-"}));
    // The cookies are not selected, so 6 of the 7 files and 4315 of the 13315 bytes remain.
    EXPECT_EQ(scan.GetSelectedFiles(), 2u + 3u + 1u);
    EXPECT_EQ(scan.GetSelectedSpace(), 4000u + 310u + 5u);
    const std::string stored = m_Dir / "scan.qrp";
    uint32_t error = 0;
    ASSERT_TRUE(scan.GetClupReport()->Save(stored.c_str(), nullptr, nullptr, &error));

    // Between the scan and the cleanup a folder becomes a link to files
    // that were never scanned there.
    WriteClupFile(m_Dir / "outside/t2", 100);
    // The link gets the old folder's path and leads to a file with the same name and size as the
    // scanned one. Path, name and size alone would therefore not reveal the swap.
    fs::rename(m_Dir / "tmp/moved", m_Dir / "moved-away");
    fs::create_directory_symlink(m_Dir / "outside", m_Dir / "tmp/moved");

    TRV_ClupManager cleanup(&m_Product, &m_User, &m_Params);
    ASSERT_TRUE(cleanup.Init(TRV_CLUP_MODE_CLEANUP));
    // Loading comes after Init, so the run works on the stored tasks and not on those Init may
    // have set up.
    ASSERT_TRUE(cleanup.GetClupReport()->Load(stored.c_str(), 1, nullptr, &error));
    RunToEnd(&cleanup);
    // The file behind the link is refused and counted as an error, while the other five of the six
    // selected files are still deleted.
    EXPECT_EQ(cleanup.GetProcessStatus(), TRV_STATUS_COMPLETED_WITH_ERRORS);
    EXPECT_EQ(cleanup.GetStatusString(), "Cleanup Completed With Errors");
    EXPECT_EQ(cleanup.GetErrorFiles(), 1u);
    EXPECT_EQ(cleanup.GetProcessLog()->GetErrorCount(), 1u);
    EXPECT_EQ(cleanup.GetTotalFiles(), 5u);
    EXPECT_FALSE(fs::exists(m_Dir / "cache/a.bin"));
    EXPECT_FALSE(fs::exists(m_Dir / "cache/sub/b.bin"));
    // The scan left this file out, so the cleanup does not know it. The index.dat in the temporary
    // folder was scanned and is deleted.
    EXPECT_TRUE(fs::exists(m_Dir / "cache/index.dat"));
    EXPECT_FALSE(fs::exists(m_Dir / "tmp/index.dat"));
    EXPECT_TRUE(fs::exists(m_Dir / "outside/t2"));
    EXPECT_TRUE(fs::exists(m_Dir / "moved-away/t2"));
    EXPECT_TRUE(fs::exists(m_Dir / "cookies/c1"));
    // Survives because the task does not enter subfolders; z.txt survives because it does not
    // match the pattern.
    EXPECT_TRUE(fs::exists(m_Dir / "safari/deep/y.db"));
    EXPECT_TRUE(fs::exists(m_Dir / "safari/z.txt"));
}

// A pseudo file system mounted below a category's folder (a tmpfs, /proc)
// is neither scanned nor cleaned; a folder that lies on one is.
TEST_F(ClupManagerTest, PseudoFileSystemsBelowAFolderAreLeftAlone)
{
    WriteClupFile(m_Dir / "tmp/t1", 200);
    ScratchMount memory(m_Dir / "tmp/memory");
    if (!memory.Mounted())
        GTEST_SKIP() << "cannot mount a tmpfs here: " << strerror(memory.Error());
    ScratchMount proc(m_Dir / "tmp/proc", "proc");
    // Written after the mount, so the file lies on the tmpfs. Written before, it would be hidden
    // beneath the mount point.
    WriteClupFile(m_Dir / "tmp/memory/m1", 100);
    for (const char* folder : {"tmp", "tmp/memory"}) {
        SCOPED_TRACE(folder);
        TRV_ClupManager scan(&m_Product, &m_User, &m_Params);
        ASSERT_TRUE(scan.Init(TRV_CLUP_MODE_SCAN));
        scan.GetClupReport()->ClearAll();
        ASSERT_TRUE(scan.GetClupReport()->AddDirTask("Temporary Files", (m_Dir / folder).c_str(), "*", 1, 1));
        RunToEnd(&scan);
        EXPECT_EQ(scan.GetProcessStatus(), TRV_STATUS_COMPLETED);
        EXPECT_EQ(scan.GetTotalFiles(), 1u);
        // Scanning "tmp" finds t1 with 200 bytes and stops at the mounts. Scanning the tmpfs
        // folder itself finds m1 with 100 bytes.
        EXPECT_EQ(scan.GetSelectedSpace(), std::string(folder) == "tmp" ? 200u : 100u);
    }
}

// A tmpfs and a bind mount of a directory elsewhere (the same device)
// below a category's folder are not scanned, so never cleaned: the scan
// says which mount points it left, the cleanup deletes the folder's own
// files and what the mounts show stays whole.
TEST_F(ClupManagerTest, MountPointsBelowAFolderAreLeftAndSaid)
{
    // Comes before the mounts, so that they are made in the test's own mount namespace and not in
    // the one it was started in.
    PrivateMounts own;
    if (!own.Active())
        GTEST_SKIP() << "no mount namespace of its own here: " << strerror(own.Error());
    WriteClupFile(m_Dir / "tmp/t1", 200);
    WriteClupFile(m_Dir / "elsewhere/b1", 300);
    ScratchMount memory(m_Dir / "tmp/memory");
    if (!memory.Mounted())
        GTEST_SKIP() << "cannot mount a tmpfs here: " << strerror(memory.Error());
    WriteClupFile(m_Dir / "tmp/memory/m1", 100);
    fs::create_directories(m_Dir / "tmp/bound");
    // The source is on the same device as the folder, so comparing device numbers would not show
    // that this is a mount point.
    BindMount bound(m_Dir / "elsewhere", m_Dir / "tmp/bound");
    if (!bound.Mounted())
        GTEST_SKIP() << "cannot bind-mount here: " << strerror(bound.Error());
    // A file bind-mounted from elsewhere over one of the folder's own.
    WriteClupFile(m_Dir / "secret", 400);
    WriteClupFile(m_Dir / "tmp/f1", 50);
    // From here on tmp/f1 shows the 400 bytes of the other file, and its own 50 bytes are hidden
    // beneath the mount.
    BindMount file(m_Dir / "secret", m_Dir / "tmp/f1");
    // A failure and not a skip, because a bind mount has just succeeded above.
    ASSERT_TRUE(file.Mounted()) << strerror(file.Error());
    TRV_ClupManager scan(&m_Product, &m_User, &m_Params);
    ASSERT_TRUE(scan.Init(TRV_CLUP_MODE_SCAN));
    scan.GetClupReport()->ClearAll();
    ASSERT_TRUE(scan.GetClupReport()->AddDirTask("Temporary Files", (m_Dir / "tmp").c_str(), "*", 1, 1));
    RunToEnd(&scan);
    EXPECT_EQ(scan.GetProcessStatus(), TRV_STATUS_COMPLETED);
    EXPECT_EQ(scan.GetTotalFiles(), 1u);
    // The field may be absent and its pointer null, which must not be passed to std::string, so
    // null becomes an empty string and the comparison fails normally.
    const char* left = scan.GetClupReport()->GetResults()->GetField("Mount Points Left");
    // The number of mount points, then their paths in alphabetical order, with the file mount
    // listed like the folders.
    EXPECT_EQ(std::string(left ? left : ""),
              "3: " + m_Dir / "tmp/bound" + ", " + m_Dir / "tmp/f1" + ", " + m_Dir / "tmp/memory");
    const std::string stored = m_Dir / "scan.qrp";
    uint32_t error = 0;
    ASSERT_TRUE(scan.GetClupReport()->Save(stored.c_str(), nullptr, nullptr, &error));

    TRV_ClupManager cleanup(&m_Product, &m_User, &m_Params);
    ASSERT_TRUE(cleanup.Init(TRV_CLUP_MODE_CLEANUP));
    ASSERT_TRUE(cleanup.GetClupReport()->Load(stored.c_str(), 1, nullptr, &error));
    RunToEnd(&cleanup);
    // No errors this time: the mount points were left out during the scan, so the cleanup never
    // tries them. The swapped link in the earlier test was in the stored list and did count as an
    // error.
    EXPECT_EQ(cleanup.GetProcessStatus(), TRV_STATUS_COMPLETED);
    EXPECT_FALSE(fs::exists(m_Dir / "tmp/t1"));
    EXPECT_TRUE(fs::exists(m_Dir / "tmp/memory/m1"));
    EXPECT_TRUE(fs::exists(m_Dir / "tmp/bound/b1"));
    EXPECT_TRUE(fs::exists(m_Dir / "elsewhere/b1"));
    EXPECT_EQ(fs::file_size(m_Dir / "secret"), 400u);
    // Still 400 bytes, so the mount is in place and the file it shows has been neither deleted nor
    // emptied.
    EXPECT_EQ(fs::file_size(m_Dir / "tmp/f1"), 400u);
}

// A stop ends a run as canceled, in its status and in its report.
TEST_F(ClupManagerTest, StopEndsCanceled)
{
    WriteClupFile(m_Dir / "tmp/t1", 10);
    TRV_ClupManager scan(&m_Product, &m_User, &m_Params);
    ASSERT_TRUE(scan.Init(TRV_CLUP_MODE_SCAN));
    AddCategories(&scan);
    ASSERT_TRUE(scan.StartProcess());
    // The stop follows the start without a wait, and the flag 1 asks for a cancel. The status is
    // read right after the call, so the run has to be over when it returns.
    scan.StopProcess(1);
    EXPECT_EQ(scan.GetProcessStatus(), TRV_STATUS_CANCELED);
    EXPECT_EQ(scan.GetStatusString(), "Scanning Canceled");
    // The report carries the status too, so a report from a canceled run can be told from a
    // complete one.
    EXPECT_EQ(scan.GetClupReport()->GetProcessStatus(), TRV_STATUS_CANCELED);
}

// A damaged report is refused with 100138: a token longer than a name, a
// count that does not fit, a report of another type.
TEST_F(ClupManagerTest, DamagedReportsAreRefused)
{
    // The stored form separates its tokens with blanks, so a file name that contains blanks shows
    // whether names are read back whole.
    WriteClupFile(m_Dir / "tmp/name with blanks", 10);
    TRV_ClupManager scan(&m_Product, &m_User, &m_Params);
    ASSERT_TRUE(scan.Init(TRV_CLUP_MODE_SCAN));
    AddCategories(&scan);
    RunToEnd(&scan);
    const std::string stored = m_Dir / "scan.qrp";
    uint32_t error = 0;
    ASSERT_TRUE(scan.GetClupReport()->Save(stored.c_str(), nullptr, nullptr, &error));
    // Binary mode keeps every byte as stored, so that the copies written back differ from the
    // original in the intended damage alone.
    std::ifstream in(stored, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    TRV_ClupReport loaded(&m_Product, &m_User, &m_Params);
    // The intact report has to load first; otherwise the refusals below could have some other
    // cause than the damage.
    ASSERT_TRUE(loaded.Load(stored.c_str(), 1, nullptr, &error));
    bool found = false;
    for (auto* node = loaded.GetTaskList()->GetHead(); node; node = node->m_Next) {
        for (const tagTRV_CLUP_FILE& file : node->m_Item->GetFiles())
            found = found || file.FileName == "name with blanks";
    }
    EXPECT_TRUE(found);

    const size_t pattern = text.find(" * ");
    ASSERT_NE(pattern, std::string::npos);
    // Each copy gets a single kind of damage, so one fault cannot hide that another goes
    // unnoticed.
    std::vector<std::string> damaged = {text, text, text};
    // pattern points at the blank before the asterisk, so + 1 replaces the asterisk itself and
    // keeps the blanks on both sides. The token grows from 1 to 300 characters.
    damaged[0].replace(pattern + 1, 1, std::string(300, 'p'));
    const size_t files = text.find("\nEOH\n");
    ASSERT_NE(files, std::string::npos);
    // The marker "\nEOH\n" is 5 characters long, so files + 5 is the start of the line after it,
    // which holds the count. With the marker at 100 and the next line break at 107, the 2
    // characters from 105 are replaced.
    const size_t countEnd = text.find('\n', files + 5);
    // The number is larger than 64 bits can hold, so converting it has to be recognised as a
    // failure and not wrap to a smaller count.
    damaged[1].replace(files + 5, countEnd - files - 5, "99999999999999999999999");
    // A replaced length of 0 makes this an insertion: the field name becomes "XFileType" and the
    // report's type is no longer found under its own name.
    damaged[2].replace(damaged[2].find("FileType"), 0, "X");
    for (const std::string& bad : damaged) {
        // The temporary stream is closed at the end of this statement, so the damaged text is
        // completely on disk before Load opens it.
        std::ofstream(stored, std::ios::binary | std::ios::trunc) << bad;
        EXPECT_FALSE(loaded.Load(stored.c_str(), 1, nullptr, &error));
        EXPECT_EQ(error, TRV_ERR_INVALID);
    }
}
