/*
 * Runs the file scanner over real directory trees in a temporary directory and checks what reaches
 * the consumer: which files, in what order, with which counters, log entries and final status. A
 * test makes a scanner from the fixture's configuration and log, adds inputs and hands it to a
 * ScanEngine, which supplies the free and ready queues. Run does a whole scan; where a test must
 * act in the middle it calls Attach, StartProcess and Drain or StopAll itself. Inputs, options and
 * queues are set before the start. Many tests repeat in mode 0 and mode 1, which may differ in
 * order but must yield the same files.
 */
#include "scan/TRV_FileScanner.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Errors.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "libhbkl/LogTestSupport.h"
#include "libhbkl/scan/ScanTestSupport.h"
#include "logs/TRV_CrashLog.h"
#include "logs/TRV_ProcessLog.h"
#include "scan/TRV_FileScannerW.h"
#include "scan/TRV_FileScannerW1.h"
#include "scan/TRV_FileTaskSink.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"
#include "support/ScratchMount.h"
#include "support/Eventually.h"

namespace {

using Names = std::multiset<std::string>;

// Scanners made by NewScanner within one test share m_Config and m_Log, so an option set in one
// turn of a loop still holds in the next, and log entries add up over the turns. A test that needs
// an exact count for each run therefore makes a configuration and a log of its own.
class FileScannerTest : public ::testing::Test {
protected:
    FileScannerTest() : m_Log(&m_Config) {}

    // A scanner of this test's user configuration and process log.
    std::unique_ptr<TRV_FileScanner> NewScanner(uint32_t mode = 0, uint32_t threads = 1)
    {
        // The mode is not checked when it is set: StartRefusalsAndIdleStop passes 2 here and gets
        // its refusal only from StartProcess.
        auto scanner = std::make_unique<TRV_FileScanner>(&m_Config, &m_Log);
        scanner->SetDirScanMode(mode);
        scanner->SetDirScanThreads(threads);
        return scanner;
    }

    // Builds the list form that AddInputFiles takes: the path is the item's name, and the number
    // is the same 1 for each item because these tests use the names alone. The caller keeps the
    // list and passes a plain pointer.
    static std::unique_ptr<TRV_List<unsigned long>> PathList(const std::vector<std::string>& paths)
    {
        auto list = std::make_unique<TRV_List<unsigned long>>();
        for (const std::string& path : paths)
            list->AddItemToTail(1, path.c_str());
        return list;
    }

    // A node without a name becomes an empty string, since a std::string must not be built from a
    // null pointer.
    static std::vector<std::string> ListNames(const TRV_List<unsigned long>& list)
    {
        std::vector<std::string> names;
        for (auto* node = list.GetHead(); node; node = node->m_Next)
            names.push_back(node->m_Name ? node->m_Name : "");
        return names;
    }

    TempDir m_Dir;
    // Declared before m_Log, which is constructed with its address; members are destroyed in
    // reverse order, so the log goes first.
    UserConfigStub m_Config;
    TRV_ProcessLog m_Log;
};

// ---------------------------------------------------------------- inputs

TEST_F(FileScannerTest, InputDirectoriesAreNormalisedAndRefusedTwiceByteForByte)
{
    // The two names differ only in letter case, so the test needs a file system that tells them
    // apart.
    MakeDir(m_Dir / "data");
    MakeDir(m_Dir / "Data");
    auto scanner = NewScanner();
    ASSERT_TRUE(scanner->IsObjectValid());
    EXPECT_EQ(scanner->AddInputDirectory((m_Dir / "data").c_str(), 0, nullptr), 1);
    {
        ReportCapture capture;
        // The doubled and the trailing slash are removed before the comparison, so this is the
        // first input again. The message carries the normalised path, not the text passed in.
        EXPECT_EQ(scanner->AddInputDirectory((m_Dir.Path() + "//data/").c_str(), 0, nullptr), 0);
        EXPECT_TRUE(capture.Contains("Duplicate input directory - " + (m_Dir / "data")));
    }
    // Another letter case is another directory here.
    EXPECT_EQ(scanner->AddInputDirectory((m_Dir / "Data").c_str(), 0, nullptr), 1);
    // Two tasks for three calls: "data" and "Data" are kept, and the refused duplicate leaves
    // nothing behind.
    EXPECT_EQ(scanner->GetScanTasks(), 2u);
    EXPECT_EQ(scanner->GetScanTaskList()->Count(), 2u);
    TRV_FileScanTask* first = nullptr;
    ASSERT_TRUE(scanner->GetScanTaskList()->GetHeadItem(&first));
    EXPECT_STREQ(first->GetPath(), (m_Dir / "data").c_str());
}

// A backslash is part of a Linux name: the input "a\\b" is that directory,
// never "a/b", as an input directory and as an input file.
TEST_F(FileScannerTest, ABackslashInAnInputIsPartOfTheName)
{
    // Both "a/b" and a directory whose name holds a backslash exist, each with its own file.
    // Turning the backslash into a slash would thus not merely fail to find something: it would
    // deliver "wrong", which the final comparison catches.
    MakeDir(m_Dir / "a");
    MakeDir(m_Dir / "a/b");
    MakeFile(m_Dir / "a/b/wrong");
    MakeDir(m_Dir / "a\\b");
    MakeFile(m_Dir / "a\\b/right");
    MakeFile(m_Dir / "c\\d");
    for (uint32_t mode : {0u, 1u}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        auto scanner = NewScanner();
        scanner->SetDirScanMode(mode);
        ASSERT_EQ(scanner->AddInputDirectory((m_Dir / "a\\b").c_str(), 0, nullptr), 1);
        TRV_FileScanTask* first = nullptr;
        ASSERT_TRUE(scanner->GetScanTaskList()->GetHeadItem(&first));
        EXPECT_STREQ(first->GetPath(), (m_Dir / "a\\b").c_str());
        const std::string file = m_Dir / "c\\d";
        auto files = PathList({file});
        ASSERT_EQ(scanner->AddInputFiles(files.get(), 0, nullptr), 1);
        ScanEngine engine;
        std::vector<ProducedTask> produced;
        ASSERT_EQ(engine.Run(*scanner, &produced), TRV_STATUS_COMPLETED);
        // One file comes from the directory task and the other from the files task, so both kinds
        // of input are covered by a single run.
        EXPECT_EQ(FileNames(produced), (Names{m_Dir / "a\\b/right", file}));
    }
}

// An input inside another input (also through a link) is scanned once:
// whichever comes first, the inner one goes with a warning.
TEST_F(FileScannerTest, AnInputInsideAnotherInputIsDropped)
{
    MakeDir(m_Dir / "outer");
    MakeDir(m_Dir / "outer/inner");
    MakeFile(m_Dir / "outer/inner/f");
    MakeDir(m_Dir / "outer2");
    MakeFile(m_Dir / "outer2/g");
    ASSERT_EQ(symlink((m_Dir / "outer").c_str(), (m_Dir / "link").c_str()), 0);
    const std::string outer = m_Dir / "outer";
    const std::string outer2 = m_Dir / "outer2";
    // Inputs are added in the order given; Tasks are the root paths that must remain, in list
    // order.
    struct Case {
        std::vector<std::string> Inputs;
        std::vector<std::string> Tasks;
    };
    // In the third row the inner input goes when the outer one arrives, and the outer one is
    // appended at the end. That is why {inner, outer2, outer} leaves {outer2, outer} and not the
    // outer directory in the inner one's place.
    const Case cases[] = {
        {{outer, outer + "/inner"}, {outer}},
        {{outer + "/inner", outer}, {outer}},
        {{outer + "/inner", outer2, outer}, {outer2, outer}},
        {{outer, m_Dir / "link/inner"}, {outer}},
        {{m_Dir / "link/inner", outer}, {outer}},
        {{outer, outer2}, {outer, outer2}},  // "/outer" does not hold "/outer2"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Inputs.front() + " ... " + c.Inputs.back());
        for (uint32_t mode : {0u, 1u}) {
            auto scanner = NewScanner(mode);
            ReportCapture capture;
            // A nested input still returns 1, unlike an exact duplicate, which returns 0: it is
            // covered by the other input and is no error of the caller.
            for (const std::string& input : c.Inputs)
                EXPECT_EQ(scanner->AddInputDirectory(input.c_str(), 0, nullptr), 1) << input;
            std::vector<std::string> tasks;
            for (auto* node = scanner->GetScanTaskList()->GetHead(); node; node = node->m_Next)
                tasks.push_back(node->m_Item->GetPath());
            EXPECT_EQ(tasks, c.Tasks);
            EXPECT_EQ(scanner->GetScanTasks(), c.Tasks.size());
            // The warning must appear exactly when an input was dropped. Three inputs leaving two
            // tasks need it; "outer" and "outer2" leaving two tasks must not have it.
            EXPECT_EQ(capture.Contains("Input directory inside another input is scanned once - "),
                      c.Inputs.size() != c.Tasks.size());
            ScanEngine engine;
            std::vector<ProducedTask> produced;
            ASSERT_EQ(engine.Run(*scanner, &produced), TRV_STATUS_COMPLETED);
            // The file is expected under the outer path also in the rows that name it through the
            // link, so the remaining root decides how it is reported. A second copy would break
            // the comparison, because Names is a multiset.
            Names expected = {outer + "/inner/f"};
            if (std::find(c.Tasks.begin(), c.Tasks.end(), outer2) != c.Tasks.end())
                expected.insert(outer2 + "/g");
            EXPECT_EQ(FileNames(produced), expected);
        }
    }
}

// A disk mounted below another input stays an input of its own (its own
// root and file system) and the outer walk does not enter it: its files
// come once.
TEST_F(FileScannerTest, ADiskThatIsAnInputIsNotEnteredByTheOuterInput)
{
    if (!TRV_IsDiskRoot("/dev/shm") || !TRV_IsDiskRoot("/dev") || !TRV_IsDirExists("/dev/shm"))
        GTEST_SKIP() << "/dev/shm is not a disk of its own below /dev here";
    MemoryTempDir memory;
    // Starting rfind at position 0 allows a match only at the beginning, which makes this a prefix
    // test. A memory directory elsewhere would not lie below the second input.
    if (memory.Path().rfind("/dev/shm/", 0) != 0)
        GTEST_SKIP() << "cannot write to /dev/shm";
    MakeFile(memory / "f");
    for (uint32_t mode : {0u, 1u}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        auto scanner = NewScanner(mode, 2);
        // The outer input is added first and the nested disk second, the order in which the inner
        // one would be dropped if it were a plain subdirectory.
        ASSERT_EQ(scanner->AddInputDirectory("/dev", 0, nullptr), 1);
        ASSERT_EQ(scanner->AddInputDirectory("/dev/shm", 0, nullptr), 1);
        EXPECT_EQ(scanner->GetScanTasks(), 2u);
        ScanEngine engine(256);
        std::vector<ProducedTask> produced;
        ASSERT_EQ(engine.Run(*scanner, &produced), TRV_STATUS_COMPLETED);
        // "/dev" belongs to the running system and holds entries the test does not know, so the
        // whole result cannot be compared. The count of this one file tells the cases apart: 0
        // means the disk was lost, 2 that it was walked twice.
        EXPECT_EQ(FileNames(produced).count(memory / "f"), 1u);
    }
}

TEST_F(FileScannerTest, InputFilesFormOneFilesTask)
{
    MakeFile(m_Dir / "a");
    MakeFile(m_Dir / "b");
    auto scanner = NewScanner();
    TRV_List<unsigned long> empty;
    // An empty list is a success that adds no task, so a caller need not check for it first.
    EXPECT_EQ(scanner->AddInputFiles(&empty, 0, nullptr), 1);
    EXPECT_EQ(scanner->GetScanTaskList()->Count(), 0u);
    auto files = PathList({m_Dir / "a", m_Dir.Path() + "//b"});
    EXPECT_EQ(scanner->AddInputFiles(files.get(), 0, nullptr), 1);
    ASSERT_EQ(scanner->GetScanTaskList()->Count(), 1u);
    TRV_FileScanTask* task = nullptr;
    scanner->GetScanTaskList()->GetHeadItem(&task);
    // A files task has a file list and no path, a directory task the reverse; the tests below tell
    // the two apart by GetFileList.
    EXPECT_EQ(task->GetPath(), nullptr);
    ASSERT_NE(task->GetFileList(), nullptr);
    std::vector<std::string> listed;
    for (auto* node = task->GetFileList()->GetHead(); node; node = node->m_Next)
        listed.push_back(node->m_Item);
    // The two files share one task and keep the order of the list, and "//b" has been normalised
    // on the way.
    EXPECT_EQ(listed, (std::vector<std::string>{m_Dir / "a", m_Dir / "b"}));
}

TEST_F(FileScannerTest, InputListFilesAddTheirDirectoriesThenTheirFiles)
{
    MakeDir(m_Dir / "d1");
    MakeDir(m_Dir / "d2");
    MakeFile(m_Dir / "f1");
    MakeFile(m_Dir / "f 2, \"quoted\"");
    const std::string list = m_Dir / "list.txt";
    // The list mixes what a reader has to cope with: a byte order mark, both line endings, a blank
    // line, a path that does not exist, a name with a space, a comma and quotes, and a line of
    // 5000 characters. The blank line, the missing path and the overlong line must be passed over
    // without failing the list, since "d2" after them is still expected.
    MakeFile(list, "\xEF\xBB\xBF" + (m_Dir / "f1") + "\r\n" + (m_Dir / "d1") + "\n\n" + (m_Dir / "missing") + "\n" +
                       (m_Dir / "f 2, \"quoted\"") + "\n" + std::string(5000, 'x') + "\n" + (m_Dir / "d2") + "\n");
    auto scanner = NewScanner();
    auto lists = PathList({list});
    TRV_List<unsigned long> read;
    // With TRV_SCAN_INPUTS_LISTS the paths are lists to read and not files to scan; the last
    // argument collects the names of the lists that were read.
    ASSERT_EQ(scanner->AddInputFiles(lists.get(), TRV_SCAN_INPUTS_LISTS, &read), 1);
    EXPECT_EQ(ListNames(read), std::vector<std::string>{list});
    EXPECT_EQ(scanner->GetInputLists(), 1u);
    std::vector<std::string> shapes;
    // Turns each task into one line of text, so that a single comparison covers the kind, the
    // content and the order of the tasks.
    for (auto* node = scanner->GetScanTaskList()->GetHead(); node; node = node->m_Next) {
        TRV_FileScanTask* task = node->m_Item;
        if (task->GetFileList()) {
            std::string files = "files:";
            for (auto* f = task->GetFileList()->GetHead(); f; f = f->m_Next)
                files += std::string(" ") + f->m_Item;
            shapes.push_back(files);
        } else {
            shapes.push_back(std::string("dir: ") + task->GetPath());
        }
    }
    // "f1" is the first line of the list and yet comes last here: directories become tasks as they
    // are met, while the files are gathered into one task that follows them.
    EXPECT_EQ(shapes, (std::vector<std::string>{"dir: " + (m_Dir / "d1"), "dir: " + (m_Dir / "d2"),
                                                "files: " + (m_Dir / "f1") + " " + (m_Dir / "f 2, \"quoted\"")}));
}

TEST_F(FileScannerTest, InputListFailuresAndListsOfDirectoriesOnly)
{
    MakeDir(m_Dir / "d1");
    MakeDir(m_Dir / "d2");
    MakeFile(m_Dir / "f1");
    MakeFile(m_Dir / "dirs.txt", (m_Dir / "d1") + "\n");
    // The order matters: when the repeated "d1" fails the list, one file has already been gathered
    // and "d2" has already been added, so the test sees what becomes of both.
    MakeFile(m_Dir / "again.txt", (m_Dir / "f1") + "\n" + (m_Dir / "d2") + "\n" + (m_Dir / "d1") + "\n");
    auto scanner = NewScanner();

    auto dirs = PathList({m_Dir / "dirs.txt"});
    ASSERT_EQ(scanner->AddInputFiles(dirs.get(), TRV_SCAN_INPUTS_LISTS, nullptr), 1);
    EXPECT_EQ(scanner->GetScanTaskList()->Count(), 1u);  // no files task for a list of directories
    EXPECT_EQ(scanner->GetInputLists(), 1u);

    // Naming an input directory a second time fails the list; its files
    // task is discarded, the directory added before it stays.
    ReportCapture capture;
    auto again = PathList({m_Dir / "again.txt"});
    EXPECT_EQ(scanner->AddInputFiles(again.get(), TRV_SCAN_INPUTS_LISTS, nullptr), 0);
    EXPECT_TRUE(capture.Contains("Duplicate input directory"));
    // One directory from "dirs.txt" and "d2" from the failed list make two. The failed list is not
    // counted below, so the number of lists stays 1.
    EXPECT_EQ(scanner->GetScanTaskList()->Count(), 2u);
    EXPECT_EQ(scanner->GetInputLists(), 1u);
    for (auto* node = scanner->GetScanTaskList()->GetHead(); node; node = node->m_Next)
        EXPECT_EQ(node->m_Item->GetFileList(), nullptr);

    auto missing = PathList({m_Dir / "missing.txt"});
    EXPECT_EQ(scanner->AddInputFiles(missing.get(), TRV_SCAN_INPUTS_LISTS, nullptr), 0);
    EXPECT_TRUE(capture.Contains("The specified inputs file does not exist - " + (m_Dir / "missing.txt")));
    // With the lists flag the path names a directory that holds lists, so a missing one is
    // reported as a failure to parse and not as a missing input.
    EXPECT_EQ(scanner->AddInputDirectory((m_Dir / "nowhere").c_str(), TRV_SCAN_INPUTS_LISTS, nullptr), 0);
    EXPECT_TRUE(capture.Contains("Cannot parse inputs directory - " + (m_Dir / "nowhere")));
}

TEST_F(FileScannerTest, InputListDirectoriesAreReadUpToTheLimitOverAllLists)
{
    const std::string lists = m_Dir / "lists";
    MakeDir(lists);
    // Four files lie in the directory and the limit is two, so reading has to stop after "2.txt".
    for (const char* name : {"1.txt", "2.txt", "3.txt", "other.dat"}) {
        MakeFile(m_Dir / (std::string("f") + name));
        MakeFile(lists + "/" + name, (m_Dir / (std::string("f") + name)) + "\n");
    }
    auto scanner = NewScanner();
    scanner->SetMaxInputList(2);
    TRV_List<unsigned long> read;
    ASSERT_EQ(scanner->AddInputDirectory(lists.c_str(), TRV_SCAN_INPUTS_LISTS, &read), 1);
    EXPECT_EQ(ListNames(read), (std::vector<std::string>{lists + "/1.txt", lists + "/2.txt"}));
    EXPECT_EQ(scanner->GetInputLists(), 2u);
    // The limit counts over all calls on one scanner. With 2 of 2 lists used, the second call
    // reads nothing more and still returns 1: reaching the limit is not an error. The task count
    // below stays at one files task for each list read.
    EXPECT_EQ(scanner->AddInputDirectory(lists.c_str(), TRV_SCAN_INPUTS_LISTS, &read), 1);
    EXPECT_EQ(scanner->GetInputLists(), 2u);
    EXPECT_EQ(scanner->GetScanTaskList()->Count(), 2u);
}

TEST_F(FileScannerTest, ScanDescriptionJoinsTheInputsWithinItsLength)
{
    MakeDir(m_Dir / "in");
    MakeDir(m_Dir / "other");
    MakeFile(m_Dir / "other/f");
    auto scanner = NewScanner();
    scanner->AddInputDirectory((m_Dir / "in").c_str(), 0, nullptr);
    auto files = PathList({m_Dir / "other/f"});
    scanner->AddInputFiles(files.get(), 0, nullptr);
    ScanEngine engine;
    EXPECT_EQ(engine.Run(*scanner, nullptr), TRV_STATUS_COMPLETED);
    // A directory input contributes its own path, a files task the directory of its file, joined
    // by a semicolon and a space.
    EXPECT_EQ(std::string(scanner->GetScanDescription()), (m_Dir / "in") + "; " + (m_Dir / "other"));

    // A files entry that does not fit is skipped; a directory entry that does
    // not fit ends the description.
    const std::string longName(240, 'l');
    MakeDir(m_Dir / longName);
    MakeFile(m_Dir / longName + "/f");
    MakeDir(m_Dir / "last");
    // The inputs are "in", a file in the long directory, the long directory itself and "last". The
    // second is skipped, the third ends the text, and so "last" is absent although it would have
    // fitted. If the directory entry were merely skipped too, the result would be "in; last".
    auto second = NewScanner();
    second->AddInputDirectory((m_Dir / "in").c_str(), 0, nullptr);
    auto longFiles = PathList({m_Dir / longName + "/f"});
    second->AddInputFiles(longFiles.get(), 0, nullptr);
    second->AddInputDirectory((m_Dir / longName).c_str(), 0, nullptr);
    second->AddInputDirectory((m_Dir / "last").c_str(), 0, nullptr);
    ScanEngine engine2;
    EXPECT_EQ(engine2.Run(*second, nullptr), TRV_STATUS_COMPLETED);
    EXPECT_EQ(std::string(second->GetScanDescription()), m_Dir / "in");

    // A text that is set directly is cut and not refused: 400 characters become 259.
    second->SetScanDescription(std::string(400, 'd').c_str());
    EXPECT_EQ(strlen(second->GetScanDescription()), 259u);
}

// ----------------------------------------------------------- run control

TEST_F(FileScannerTest, StartRefusalsAndIdleStop)
{
    // Mode 2 is neither of the two the scanner knows, so the start fails before a worker exists.
    auto scanner = NewScanner(2);
    ScanEngine engine;
    engine.Attach(*scanner);
    {
        ReportCapture capture;
        EXPECT_EQ(scanner->StartProcess(), 0);
        EXPECT_TRUE(capture.Contains("TRV_FileScanner::StartScanWorkers: invalid dir scan mode - 2"));
        EXPECT_EQ(scanner->GetProcessStatus(), TRV_STATUS_FAILED);
    }
    // A failed start left nothing running, so there is nothing to stop and the result is 0, the
    // same as for a scanner that was never started.
    EXPECT_EQ(scanner->StopAll(), 0);

    auto idle = NewScanner(1);
    EXPECT_EQ(idle->GetProcessStatus(), TRV_STATUS_IDLE);
    EXPECT_EQ(idle->StopAll(), 0);
    EXPECT_EQ(idle->GetProcessStatus(), TRV_STATUS_IDLE);
    // The engine can be attached to a second scanner because the first one refused to start and
    // took no task from its queues.
    engine.Attach(*idle);
    ASSERT_EQ(idle->StartProcess(), 1);
    {
        ReportCapture capture;
        // The refused second start must not disturb the run: the worker list still holds one
        // worker and StopAll still returns 1.
        EXPECT_EQ(idle->StartProcess(), 0);
        EXPECT_TRUE(capture.Contains("TRV_FileScanner::StartProcess: Already running"));
    }
    EXPECT_EQ(idle->GetScannerList()->Count(), 1u);
    EXPECT_EQ(idle->StopAll(), 1);
    EXPECT_EQ(idle->GetScannerList()->Count(), 0u);
    // A stop takes the scanner back to idle instead of leaving it completed or failed, and it does
    // not count as an abort, so the abort code keeps its initial TRV_NO_ID.
    EXPECT_EQ(idle->GetProcessStatus(), TRV_STATUS_IDLE);
    EXPECT_EQ(idle->IsAborted(), 0);
    EXPECT_EQ(idle->GetAbortStatusCode(), TRV_NO_ID);
}

// The product's own user configuration answers the scanner's and the
// workers' questions about its advanced options.
TEST_F(FileScannerTest, TheUsersConfigurationGivesTheOptions)
{
    TRV_HbkConfig product(23);
    TRV_ConfigObj params("Params", nullptr);
    TRV_HbkConfigUser user(&product, &params);
    ASSERT_EQ(user.IsObjectValid(), 1u);
    ASSERT_EQ(user.InitDefaultAdvancedOptions(), 1);
    // Only these two options are set by hand; the recursion check below is answered by the
    // defaults loaded one line earlier.
    ASSERT_EQ(user.SetAdvancedOption(TRV_SCAN_OPTION_PROTECTED, 1), 1);
    ASSERT_EQ(user.SetAdvancedOption(TRV_SCAN_OPTION_FOLLOW_LINKS, 1), 1);
    TRV_FileScanner scanner(&user, nullptr);
    EXPECT_EQ(scanner.GetUserConfig(), &user);
    // The value with the protected option on.
    // DevicesFifosAndSocketsAreListedOnlyWhenAskedAndNeverOpened checks both values, 31 and 23,
    // which differ by 8.
    EXPECT_EQ(scanner.GetParseDirFlags(), 31u);
    TRV_FastDataQueue<TRV_FileTask*> queue(4);
    TRV_FileScannerW1 worker(&queue, &queue, &scanner);
    EXPECT_EQ(worker.GetFollowLinks(), 1);
    EXPECT_EQ(worker.GetDetectRecursion(), 1);  // on by default
    EXPECT_EQ(worker.GetShowScanningErrors(), 0);
}

TEST_F(FileScannerTest, NoInputsCompleteAtOnceInBothModes)
{
    for (uint32_t mode : {0u, 1u}) {
        SCOPED_TRACE(mode);
        auto scanner = NewScanner(mode, 4);
        ScanEngine engine;
        engine.Attach(*scanner);
        ASSERT_EQ(scanner->StartProcess(), 1);
        // Without inputs mode 0 makes no worker at all, while mode 1 lists the four asked for. The
        // scan is complete at once either way and StopAll still returns 1, so a caller can treat
        // an empty run like any other.
        EXPECT_EQ(scanner->GetScannerList()->Count(), mode == 0 ? 0u : 4u);
        EXPECT_EQ(scanner->GetProcessStatus(), TRV_STATUS_COMPLETED);
        EXPECT_EQ(scanner->StopAll(), 1);
    }
}

TEST_F(FileScannerTest, ZeroThreadsStillScan)
{
    MakeDir(m_Dir / "in");
    MakeFile(m_Dir / "in/f");
    for (uint32_t mode : {0u, 1u}) {
        // A count of 0 must not mean a scan without workers, which would leave the input waiting
        // for ever; both modes have to deliver the file.
        auto scanner = NewScanner(mode, 0);
        scanner->AddInputDirectory((m_Dir / "in").c_str(), 0, nullptr);
        ScanEngine engine;
        std::vector<ProducedTask> produced;
        EXPECT_EQ(engine.Run(*scanner, &produced), TRV_STATUS_COMPLETED);
        EXPECT_EQ(FileNames(produced), Names{m_Dir / "in/f"});
    }
}

// A thread count beyond what any machine needs ("-1" read as 4294967295) is
// capped with a message: the scan runs on at most TRV_SCAN_MAX_THREADS.
TEST_F(FileScannerTest, ThreadCountIsCappedWithAMessage)
{
    MakeDir(m_Dir / "in");
    MakeFile(m_Dir / "in/f");
    // The second value is what -1 becomes in an unsigned 32-bit number. Making that many workers
    // would exhaust the machine, so the cap has to apply before the worker list is built.
    for (uint32_t threads : {1000u, 4294967295u}) {
        SCOPED_TRACE(threads);
        ReportCapture capture;
        auto scanner = NewScanner(1, threads);
        scanner->AddInputDirectory((m_Dir / "in").c_str(), 0, nullptr);
        ScanEngine engine;
        engine.Attach(*scanner);
        ASSERT_TRUE(scanner->StartProcess());
        // Read between the start and the drain, while the run's workers are listed; StopAll
        // empties this list. It counts the workers made, not the threads that came to run.
        EXPECT_EQ(scanner->GetScannerList()->Count(), TRV_SCAN_MAX_THREADS);
        std::vector<ProducedTask> produced;
        EXPECT_EQ(engine.Drain(*scanner, &produced), TRV_STATUS_COMPLETED);
        EXPECT_EQ(FileNames(produced), Names{m_Dir / "in/f"});
        EXPECT_TRUE(capture.Contains(std::to_string(threads) + " directory scan threads asked for; 256 are used"));
    }
}

// In performance mode a run starts the threads its queued directories
// need: none beyond the first for an empty input, at most one more for each
// queued directory and never more than the threads set, and every
// directory is scanned however many started. (How many did start is the
// schedule's: the first worker may finish a small tree before a second is
// asked for, and a start asked while another is being made is not waited
// for.)
TEST_F(FileScannerTest, ThreadsStartAsDirectoriesAreQueued)
{
    // MostStarted is the smaller of SubDirs + 1 and the four threads set below: 0 gives 1, 1 gives
    // 2, and 6 would give 7 but is held at 4.
    struct Case {
        const char* Name;
        int SubDirs;
        uint32_t MostStarted;
    };
    const Case cases[] = {{"empty", 0, 1}, {"one subdirectory", 1, 2}, {"six subdirectories", 6, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string root = m_Dir / c.Name;
        MakeDir(root);
        Names want;
        for (int i = 0; i < c.SubDirs; ++i) {
            MakeDir(root + "/d" + std::to_string(i));
            MakeFile(root + "/d" + std::to_string(i) + "/f");
            want.insert(root + "/d" + std::to_string(i) + "/f");
        }
        auto scanner = NewScanner(1, 4);
        scanner->AddInputDirectory(root.c_str(), 0, nullptr);
        ScanEngine engine;
        std::vector<ProducedTask> produced;
        EXPECT_EQ(engine.Run(*scanner, &produced), TRV_STATUS_COMPLETED);
        EXPECT_EQ(FileNames(produced), want);
        // Only bounds are checked, because the exact number depends on timing. The lower bound
        // still matters: with no worker started the root itself would not be read.
        EXPECT_GE(scanner->GetStartedWorkers(), 1u);
        EXPECT_LE(scanner->GetStartedWorkers(), c.MostStarted);
    }
}

// Disk-wait threads are listed with the others but join only when a
// directory came from the disk: a tree in the cache leaves them out, and
// calls for them at any moment of a run (its stop included) change no
// result.
TEST_F(FileScannerTest, DiskWaitThreadsJoinOnlyWhenCalledIn)
{
    // The tree has just been written, so its directories are expected to come from the cache, and
    // no worker should call the disk-wait threads in by itself.
    const Names want = MakeAwkwardTree(m_Dir / "tree");
    for (bool callIn : {false, true}) {
        SCOPED_TRACE(callIn);
        auto scanner = NewScanner(1, 2);
        scanner->SetDiskWaitThreads(3);
        scanner->AddInputDirectory((m_Dir / "tree").c_str(), 0, nullptr);
        ScanEngine engine;
        engine.Attach(*scanner);
        ASSERT_EQ(scanner->StartProcess(), 1);
        // Two ordinary threads and three disk-wait threads are listed, whether or not the latter
        // ever join.
        EXPECT_EQ(scanner->GetScannerList()->Count(), 5u);
        std::atomic<bool> done{false};
        // With callIn set, this thread calls for the disk-wait threads without a pause while the
        // scan starts, runs and ends. Without it the loop condition is false at once and the
        // thread just returns.
        std::thread caller([&] {
            while (callIn && !done.load())
                scanner->NoteDiskRead();
        });
        std::vector<ProducedTask> produced;
        EXPECT_EQ(engine.Drain(*scanner, &produced), TRV_STATUS_COMPLETED);
        // Cleared only after Drain has returned, so that the calls overlap the end of the run. The
        // join has to follow before the scanner goes out of scope, because the thread uses it
        // through a reference.
        done.store(true);
        caller.join();
        EXPECT_EQ(FileNames(produced), want);
        // With calls coming in the extra threads may join, so the limit of the two ordinary ones
        // holds only in the other case.
        if (!callIn) {
            EXPECT_LE(scanner->GetStartedWorkers(), 2u);
        }
    }
}

// ------------------------------------------------------ task hand-out

struct CallbackLog {
    // A plain vector without a lock. That is enough here, because the two tests that use it call
    // the scanner from their own thread and start no workers.
    std::vector<std::pair<TRV_FileScanTask*, uint32_t>> Events;
    static int Record(TRV_FileScanTask* task, uint32_t event, void* data)
    {
        // The data pointer is the one given to SetTaskCallback, which is how a static function
        // reaches its object.
        static_cast<CallbackLog*>(data)->Events.emplace_back(task, event);
        return 1;
    }
    // Counts exact pairs of task and event, so that a test can demand one event for one task and
    // see both a missing and a repeated one.
    int Count(TRV_FileScanTask* task, uint32_t event) const
    {
        return static_cast<int>(std::count(Events.begin(), Events.end(), std::make_pair(task, event)));
    }
};

TEST_F(FileScannerTest, RootTasksAreHandedOutOnceInListOrder)
{
    auto scanner = NewScanner(0);
    for (const char* name : {"a", "b", "c"}) {
        MakeDir(m_Dir / name);
        ASSERT_EQ(scanner->AddInputDirectory((m_Dir / name).c_str(), 0, nullptr), 1);
    }
    CallbackLog callbacks;
    scanner->SetTaskCallback(&CallbackLog::Record, &callbacks);
    std::vector<std::string> order;
    TRV_FileScanTask* task = nullptr;
    // The test takes the tasks itself, as a worker would. The started event must already have been
    // sent when the call returns.
    while (scanner->GetNextScanTask(&task)) {
        order.push_back(task->GetPath());
        EXPECT_EQ(callbacks.Count(task, TRV_SCAN_EVENT_TASK_STARTED), 1);
    }
    EXPECT_EQ(order, (std::vector<std::string>{m_Dir / "a", m_Dir / "b", m_Dir / "c"}));
    EXPECT_EQ(scanner->GetNextScanTask(&task), 0);  // stays exhausted

    // Relies on the two calls that found nothing having left the pointer at the last task handed
    // out.
    scanner->FinishScanTask(task, 0, TRV_ERR_ACCESS_DENIED);
    EXPECT_EQ(task->GetStatus(), TRV_STATUS_FAILED);
    EXPECT_EQ(task->GetStatusCode(), TRV_ERR_ACCESS_DENIED);
    EXPECT_EQ(scanner->GetErrorTasks(), 1u);
    // One of three root tasks is finished: 100 / 3 in whole numbers is 33. A failed task counts as
    // progress like any other.
    EXPECT_EQ(scanner->GetProgress(), 33u);
    EXPECT_EQ(callbacks.Count(task, TRV_SCAN_EVENT_TASK_FINISHED), 1);
}

TEST_F(FileScannerTest, RootCompletesOnceWhicheverReleaseComesLast)
{
    // Three sub-tasks and the root are released in two orders. The root may count as complete only
    // when its own listing and the whole of its sub-tasks are done, and exactly once, whichever of
    // them is the last.
    for (bool rootFirst : {false, true}) {
        SCOPED_TRACE(rootFirst ? "root released first" : "sub-tasks released first");
        auto scanner = NewScanner(1);
        MakeDir(m_Dir / "root");
        ASSERT_EQ(scanner->AddInputDirectory((m_Dir / "root").c_str(), 0, nullptr), 1);
        TRV_FileScanTask* root = nullptr;
        scanner->GetScanTaskList()->GetHeadItem(&root);
        CallbackLog callbacks;
        scanner->SetTaskCallback(&CallbackLog::Record, &callbacks);

        // Starts as 1 so that the check below shows a successful call writing 0, and not merely
        // leaving the variable alone.
        uint32_t error = 1;
        ASSERT_EQ(scanner->AddSubTask(root, (m_Dir / "root/s1").c_str(), &error), 1);
        EXPECT_EQ(error, 0u);
        ASSERT_EQ(scanner->AddSubTask(root, (m_Dir / "root/s2").c_str(), &error), 1);
        EXPECT_EQ(scanner->GetPendingSubTasks(), 2u);
        EXPECT_EQ(scanner->GetMaxPendingSubTasks(), 2u);
        EXPECT_EQ(scanner->GetTotalSubTasks(), 2u);
        EXPECT_EQ(root->GetPendingSubTasks(), 2u);

        TRV_FileScanTask* s1 = nullptr;
        TRV_FileScanTask* s2 = nullptr;
        // The queue hands out the oldest first. "deep" is added after "s1" has been taken and so
        // waits behind "s2", which the next two calls confirm.
        ASSERT_EQ(scanner->GetNextTask(&s1, 0), 1);
        EXPECT_EQ(s1->GetParent(), root);
        EXPECT_EQ(s1->GetDepth(), 1u);
        EXPECT_STREQ(s1->GetRootPath(), (m_Dir / "root").c_str());
        ASSERT_EQ(scanner->AddSubTask(s1, (m_Dir / "root/s1/deep").c_str(), &error), 1);
        ASSERT_EQ(scanner->GetNextTask(&s2, 0), 1);
        EXPECT_STREQ(s2->GetPath(), (m_Dir / "root/s2").c_str());
        TRV_FileScanTask* deep = nullptr;
        ASSERT_EQ(scanner->GetNextTask(&deep, 0), 1);
        EXPECT_EQ(deep->GetParent(), root);  // always the root, never the intermediate task
        // The depth follows the task that queued it, 1 + 1 = 2, although the parent is the root.
        // Taking the depth from the parent would give 1.
        EXPECT_EQ(deep->GetDepth(), 2u);
        EXPECT_EQ(scanner->GetPendingSubTasks(), 0u);
        // The queue is empty and the wait is 0, so the call returns 0 at once. It has to leave the
        // pointer as it is, because "deep" is released further down.
        EXPECT_EQ(scanner->GetNextTask(&deep, 0), 0);
        // The pending count went 1, 2, then 1 after "s1" was taken, 2 with "deep", and down to 0.
        // The peak is therefore 2 although three sub-tasks were added in all.
        EXPECT_EQ(scanner->GetMaxPendingSubTasks(), 2u);

        // The root was read from the list and not handed out by GetNextScanTask, so the test sets
        // the state of a task in work by hand.
        root->SetStatus(TRV_STATUS_RUNNING);
        if (rootFirst) {
            // The root's own listing has ended, but three sub-tasks are still open, so the root
            // must not be reported as finished yet.
            scanner->ReleaseTask(root, 0, TRV_ERR_GENERIC);
            EXPECT_EQ(scanner->GetCompletedScanTasks(), 0u);
        }
        scanner->ReleaseTask(s1, 1, 0);
        scanner->ReleaseTask(s2, 0, TRV_ERR_NO_MEMORY);
        EXPECT_EQ(scanner->GetCompletedScanTasks(), 0u);
        // The third and last sub-task. When the root was released before, this call completes it;
        // otherwise the release of the root below does.
        scanner->ReleaseTask(deep, 1, 0);
        if (!rootFirst) {
            EXPECT_EQ(scanner->GetCompletedScanTasks(), 0u);
            scanner->ReleaseTask(root, 0, TRV_ERR_GENERIC);
        }
        EXPECT_EQ(scanner->GetCompletedScanTasks(), 1u);
        EXPECT_EQ(callbacks.Count(root, TRV_SCAN_EVENT_TASK_FINISHED), 1);
        EXPECT_EQ(scanner->GetProgress(), 100u);
        // The sub-task's failure counts; the root's own does not.
        EXPECT_EQ(scanner->GetErrorTasks(), 1u);
        EXPECT_EQ(root->GetStatus(), TRV_STATUS_FAILED);
        EXPECT_EQ(root->GetStatusCode(), TRV_ERR_GENERIC);
    }
}

// ------------------------------------------------------ whole scans

// Both modes at 1, 2, 4 and 8 threads yield exactly the files of the tree,
// each once, with every directory task in its place.
TEST_F(FileScannerTest, YieldsExactlyTheTreeInBothModesAtAnyThreadCount)
{
    Names expected = MakeAwkwardTree(m_Dir / "one");
    Names second = MakeAwkwardTree(m_Dir / "two, too");
    expected.insert(second.begin(), second.end());
    // Counts each directory below the temporary one. Both inputs are included, but the temporary
    // directory itself is not, which is what the scanner's total must match.
    uint32_t dirCount = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_Dir.Path()))
        dirCount += entry.is_directory() ? 1 : 0;
    for (uint32_t mode : {0u, 1u}) {
        for (uint32_t threads : {1u, 2u, 4u, 8u}) {
            SCOPED_TRACE("mode " + std::to_string(mode) + ", threads " + std::to_string(threads));
            auto scanner = NewScanner(mode, threads);
            // Asks for a task on entering each directory and another on leaving it; the order
            // checks below need both.
            scanner->SetSubmitDirs(1);
            scanner->SetSubmitDirsComp(1);
            ASSERT_EQ(scanner->AddInputDirectory((m_Dir / "one").c_str(), 0, nullptr), 1);
            ASSERT_EQ(scanner->AddInputDirectory((m_Dir / "two, too").c_str(), 0, nullptr), 1);
            ScanEngine engine(16);
            std::vector<ProducedTask> produced;
            ASSERT_EQ(engine.Run(*scanner, &produced), TRV_STATUS_COMPLETED);
            EXPECT_EQ(FileNames(produced), expected);
            EXPECT_EQ(scanner->GetTotalDirs(), dirCount);
            EXPECT_EQ(scanner->GetErrorDirs(), 0u);
            EXPECT_EQ(scanner->GetErrorTasks(), 0u);
            EXPECT_EQ(scanner->GetExcludedDirs(), 0u);
            // The log is shared by all eight runs, so zero here also covers the runs before this
            // one.
            EXPECT_EQ(m_Log.GetErrorCount(), 0u);

            // Positions of each directory's tasks in the order the engine saw them.
            std::map<std::string, size_t> enter, leave, firstFile, lastFile;
            for (size_t i = 0; i < produced.size(); ++i) {
                const ProducedTask& p = produced[i];
                EXPECT_EQ(p.Status, TRV_FILE_TASK_STATUS_FILLED);
                if (p.Type == TRV_FILE_TASK_DIR_ENTER) {
                    // The insertion fails if the directory is already there, so a directory that
                    // is entered twice is caught on the spot.
                    EXPECT_TRUE(enter.emplace(p.FullName, i).second) << p.FullName;
                } else if (p.Type == TRV_FILE_TASK_DIR_LEAVE) {
                    EXPECT_TRUE(leave.emplace(p.FullName, i).second) << p.FullName;
                } else {
                    // emplace keeps the first position and ignores later ones, while the
                    // assignment below overwrites it each time and ends with the last.
                    firstFile.emplace(p.DirName, i);
                    lastFile[p.DirName] = i;
                }
            }
            EXPECT_EQ(enter.size(), dirCount);
            EXPECT_EQ(leave.size(), dirCount);
            for (const auto& [dir, position] : enter) {
                ASSERT_TRUE(leave.count(dir)) << dir;
                EXPECT_LT(position, leave[dir]) << dir;
                // A directory without files of its own has no entry here. Asking with count first
                // is needed, since operator[] would insert position 0 and spoil the comparison.
                if (firstFile.count(dir)) {
                    EXPECT_LT(position, firstFile[dir]) << dir;
                    EXPECT_LT(lastFile[dir], leave[dir]) << dir;
                }
                const std::string parent = dir.substr(0, dir.rfind('/'));
                // The parent of an input is the temporary directory, which was not scanned and so
                // has no entry; the inputs themselves skip these checks.
                if (enter.count(parent)) {
                    EXPECT_LT(enter[parent], position) << dir;
                    // Mode 0 finishes a whole subtree before the parent's own
                    // files; mode 1 queues it and goes on with them.
                    if (mode == 0) {
                        EXPECT_LT(leave[dir], leave[parent]) << dir;
                        if (firstFile.count(parent)) {
                            EXPECT_LT(leave[dir], firstFile[parent]) << dir;
                        }
                    } else if (threads == 1) {
                        // With a single worker a queued subdirectory cannot begin before its
                        // parent is done. With more threads another worker may take it while the
                        // parent's files are still coming, so there only the order of the two
                        // enter tasks is certain.
                        EXPECT_LT(leave[parent], position) << dir;
                    }
                }
            }
        }
    }
}

// A sink that records what each worker hands it, in order.
class RecordingSink : public TRV_FileTaskSink {
public:
    // Called with the number of workers before tasks arrive. Sizing the outer vector here is what
    // lets the workers write without a lock: afterwards each one changes only its own inner
    // vector. Returning 0 makes the scanner's start fail.
    int PrepareWorkers(uint32_t count) override
    {
        m_Workers = count;
        m_Seen.assign(count, {});
        return m_Refuse ? 0 : 1;
    }
    int TakeTasks(uint32_t worker, TRV_FileTask** tasks, uint32_t count, uint32_t* code) override
    {
        // A number outside the prepared range would write past the vector, so it is answered with
        // an error code and 0 instead.
        if (worker >= m_Workers) {
            *code = TRV_ERR_INVALID;
            return 0;
        }
        // The names are copied, because the records are read after the run, when the task objects
        // may hold something else or be gone.
        for (uint32_t i = 0; i < count; ++i) {
            const TRV_FileTask* task = tasks[i];
            m_Seen[worker].push_back({task->GetTaskType(), task->GetFullName(), task->GetDirName()});
        }
        return 1;
    }

    struct Seen {
        uint32_t Type;
        std::string FullName;
        std::string DirName;
    };
    uint32_t m_Workers = 0;
    bool m_Refuse = false;
    // One list per worker, written by that worker's thread only.
    std::vector<std::vector<Seen>> m_Seen;
};

// With a task sink the workers hand every task to it on their own threads,
// numbered from 0, without either queue: every file once, each directory's
// own task before its files and after its parent's (that worker's order, and
// a parent listed before its subdirectories are queued). A sink that refuses
// the workers refuses the start.
TEST_F(FileScannerTest, ATaskSinkTakesEveryTaskOnTheWorkers)
{
    const Names expected = MakeAwkwardTree(m_Dir / "one");
    for (uint32_t mode : {0u, 1u}) {
        for (uint32_t threads : {1u, 4u}) {
            SCOPED_TRACE("mode " + std::to_string(mode) + ", threads " + std::to_string(threads));
            auto scanner = NewScanner(mode, threads);
            scanner->SetSubmitDirs(1);
            RecordingSink sink;
            // No engine is attached, so there are no queues to fall back on: each task has to go
            // through the sink.
            scanner->SetTaskSink(&sink);
            ASSERT_EQ(scanner->AddInputDirectory((m_Dir / "one").c_str(), 0, nullptr), 1);
            ASSERT_EQ(scanner->StartProcess(), 1);
            // Without an engine there is nothing to drain, so the test watches the status for the
            // end of the scan.
            EXPECT_TRUE(test_support::Eventually([&] { return scanner->GetProcessStatus() != TRV_STATUS_RUNNING; }));
            ASSERT_EQ(scanner->GetProcessStatus(), TRV_STATUS_COMPLETED);
            // The workers of a parallel scan leave by themselves once every
            // input is done (the run's end waits for none to be woken).
            const auto allEnded = [&] {
                // A wait of 0 only asks whether the thread has ended and does not block; one
                // worker still alive is enough to try again later.
                for (auto* node = scanner->GetScannerList()->GetHead(); node; node = node->m_Next) {
                    if (node->m_Item->Wait(0) == TRV_WAIT_TIMEOUT)
                        return false;
                }
                return true;
            };
            if (mode == 1) {
                EXPECT_TRUE(test_support::Eventually(allEnded, 5000));
            }
            // Read before StopAll, which ends the workers and empties their list.
            const uint32_t handedOut = scanner->GetFileTaskCount();
            ASSERT_EQ(scanner->StopAll(), 1);
            // Mode 0 prepares the sink for one worker whatever the thread count; mode 1 prepares
            // it for as many as were set. This reading comes after StopAll, when no worker writes
            // to the sink any more.
            EXPECT_EQ(sink.m_Workers, mode == 0 ? 1u : threads);
            Names files;
            std::map<std::string, uint32_t> enteredBy;
            for (uint32_t worker = 0; worker < sink.m_Workers; ++worker) {
                // Kept for one worker at a time: a file is accepted only if the same worker has
                // handed over its directory earlier in the same list. A directory entered by
                // another worker would not count.
                std::set<std::string> entered;
                for (const RecordingSink::Seen& seen : sink.m_Seen[worker]) {
                    if (seen.Type == TRV_FILE_TASK_DIR_ENTER) {
                        entered.insert(seen.FullName);
                        enteredBy[seen.FullName] = worker;
                        continue;
                    }
                    files.insert(seen.FullName);
                    EXPECT_TRUE(entered.count(seen.DirName)) << seen.FullName;
                }
            }
            EXPECT_EQ(files, expected);
            EXPECT_EQ(enteredBy.size(), scanner->GetTotalDirs());
            // Leave tasks were not asked for, so files and entered directories are all there is. A
            // directory handed over twice would still be one key in the map but would raise the
            // scanner's count, and the sum would no longer match.
            EXPECT_EQ(handedOut, files.size() + enteredBy.size());
        }
    }
    auto scanner = NewScanner(1, 2);
    RecordingSink refusing;
    // A refusal by the sink must fail the whole start, and not leave a scan running whose tasks
    // nobody takes.
    refusing.m_Refuse = true;
    scanner->SetTaskSink(&refusing);
    ASSERT_EQ(scanner->AddInputDirectory((m_Dir / "one").c_str(), 0, nullptr), 1);
    EXPECT_EQ(scanner->StartProcess(), 0);
    EXPECT_EQ(scanner->GetProcessStatus(), TRV_STATUS_FAILED);
}

TEST_F(FileScannerTest, FileTasksCarryTheEntryAndItsDirectory)
{
    MakeDir(m_Dir / "in");
    MakeDir(m_Dir / "in/sub");
    // The name has two dots and mixed case: the extension is what follows the last dot, in
    // capitals, so "report.final.PdF" gives "PDF". The file without a dot must give an empty one.
    MakeFile(m_Dir / "in/sub/report.final.PdF", std::string(5000, 'p'));
    MakeFile(m_Dir / "in/sub/noext", "");
    struct stat file {};
    ASSERT_EQ(stat((m_Dir / "in/sub/report.final.PdF").c_str(), &file), 0);
    for (uint32_t mode : {0u, 1u}) {
        for (int32_t sizeOnDisk : {0, 1}) {
            SCOPED_TRACE("mode " + std::to_string(mode) + ", size on disk " + std::to_string(sizeOnDisk));
            auto scanner = NewScanner(mode, 2);
            scanner->SetUpdateSizeOnDisk(sizeOnDisk);
            scanner->SetUpdateUserNames(1);
            scanner->SetUpdateDirUserNames(1);
            scanner->AddInputDirectory((m_Dir / "in").c_str(), 0, nullptr);
            ScanEngine engine;
            std::vector<ProducedTask> produced;
            ASSERT_EQ(engine.Run(*scanner, &produced), TRV_STATUS_COMPLETED);
            ASSERT_EQ(produced.size(), 2u);
            int last = 0;
            for (const ProducedTask& p : produced) {
                // Adds up the flags of both files. Which of the two is last depends on the order
                // of the listing, so only the sum can be checked.
                last += p.Last;
                EXPECT_EQ(p.DirName, m_Dir / "in/sub");
                EXPECT_EQ(p.ScanRoot, m_Dir / "in");
                EXPECT_EQ(p.ScanMode, 0u);
                EXPECT_EQ(p.Direct, 0);
                EXPECT_NE(p.DirAttributes & TRV_FILE_ATTRIBUTE_DIRECTORY, 0u);
                EXPECT_NE(p.DirDate.ModificationDate, 0u);
                EXPECT_FALSE(p.UserName.empty());
                // The test creates the directory and its files as the same user, so both owners
                // must have the same name.
                EXPECT_EQ(p.UserName, p.DirUserName);
                if (p.FileName == "noext") {
                    EXPECT_EQ(p.FileExt, "");
                    EXPECT_EQ(p.Size, 0u);
                    continue;
                }
                EXPECT_EQ(p.FullName, m_Dir / "in/sub/report.final.PdF");
                EXPECT_EQ(p.FileExt, "PDF");
                EXPECT_EQ(p.Size, 5000u);
                // st_blocks counts units of 512 bytes, so the size on disk is usually a little
                // more than the content: 5000 bytes in two blocks of 4096 give 16 units, or 8192.
                // With the option off the field simply repeats the 5000.
                EXPECT_EQ(p.SizeOnDisk, sizeOnDisk ? static_cast<uint64_t>(file.st_blocks) * 512 : 5000u);
                // File times count steps of 100 nanoseconds from the year 1601, and 11644473600
                // seconds lie between that and 1970. One second after the start of 1970 is thus (1
                // + 11644473600) * 10000000 = 116444736010000000. The nanoseconds are divided by
                // 100 and the rest is dropped.
                EXPECT_EQ(p.Date.ModificationDate,
                          (static_cast<uint64_t>(file.st_mtim.tv_sec) + 11644473600ull) * 10000000ull +
                              static_cast<uint64_t>(file.st_mtim.tv_nsec) / 100);
                EXPECT_NE(p.Attributes & TRV_FILE_ATTRIBUTE_NORMAL, 0u);
            }
            EXPECT_EQ(last, 1);  // exactly one last file per directory
        }
    }
}

TEST_F(FileScannerTest, FilesTasksGoOnPastAMissingFile)
{
    MakeDir(m_Dir / "a");
    MakeDir(m_Dir / "b");
    MakeFile(m_Dir / "a/1.txt");
    MakeFile(m_Dir / "a/2.txt");
    MakeFile(m_Dir / "b/3.txt");
    for (uint32_t mode : {0u, 1u}) {
        SCOPED_TRACE(mode);
        auto scanner = NewScanner(mode, 2);
        // The missing file stands between two that exist in the same directory, so giving up at it
        // would lose "2.txt" and "3.txt".
        auto files =
            PathList({m_Dir / "a/1.txt", m_Dir / "a/gone.txt", m_Dir / "a/2.txt", m_Dir / "b/3.txt"});
        ASSERT_EQ(scanner->AddInputFiles(files.get(), 0, nullptr), 1);
        ScanEngine engine;
        std::vector<ProducedTask> produced;
        ASSERT_EQ(engine.Run(*scanner, &produced), TRV_STATUS_COMPLETED);
        ASSERT_EQ(produced.size(), 3u);
        EXPECT_EQ(FileNames(produced), (Names{m_Dir / "a/1.txt", m_Dir / "a/2.txt", m_Dir / "b/3.txt"}));
        for (const ProducedTask& p : produced) {
            // Files named directly differ from files found by a walk: the scan mode is 1 and not
            // 0, the root is the file's own directory, and none is marked as last, since no
            // directory listing has an end here.
            EXPECT_EQ(p.Direct, 1);
            EXPECT_EQ(p.ScanMode, 1u);
            EXPECT_EQ(p.ScanRoot, p.DirName);
            EXPECT_EQ(p.Last, 0);
            EXPECT_EQ(p.FullName, p.DirName + "/" + p.FileName);
            EXPECT_NE(p.DirAttributes & TRV_FILE_ATTRIBUTE_DIRECTORY, 0u);
        }
        // A missing file is neither logged nor does it fail the run, in line with the verdict for
        // TRV_ERR_NOT_FOUND.
        EXPECT_EQ(m_Log.GetErrorCount(), 0u);
    }
}

TEST_F(FileScannerTest, ExcludedDirectoriesAreSkippedAndCounted)
{
    MakeDir(m_Dir / "in");
    MakeDir(m_Dir / "in/keep");
    MakeDir(m_Dir / "in/skip");
    MakeDir(m_Dir / "in/keep/.git");
    MakeFile(m_Dir / "in/keep/k");
    MakeFile(m_Dir / "in/skip/s");
    MakeFile(m_Dir / "in/keep/.git/g");
    for (uint32_t mode : {0u, 1u}) {
        SCOPED_TRACE(mode);
        auto scanner = NewScanner(mode, 2);
        // The two entries are of different kinds: this one is a full path and fits one directory,
        // the next is a bare name and has to be found at a lower level, inside "in/keep".
        scanner->GetExcludeList()->AddExcludeDir((m_Dir / "in/skip").c_str());
        scanner->GetExcludeList()->AddExcludeDir(".git");
        scanner->AddInputDirectory((m_Dir / "in").c_str(), 0, nullptr);
        ScanEngine engine;
        std::vector<ProducedTask> produced;
        ASSERT_EQ(engine.Run(*scanner, &produced), TRV_STATUS_COMPLETED);
        EXPECT_EQ(FileNames(produced), Names{m_Dir / "in/keep/k"});
        // The two excluded directories are counted here only. The total below is "in" and
        // "in/keep", so a skipped directory does not count as scanned.
        EXPECT_EQ(scanner->GetExcludedDirs(), 2u);
        EXPECT_EQ(scanner->GetTotalDirs(), 2u);
        // Clears the exclusions together with the scan tasks, so a scanner used again after this
        // call needs both set anew.
        scanner->ClearWorkingData();
        EXPECT_EQ(scanner->GetExcludeList()->GetCount(), 0u);
        EXPECT_EQ(scanner->GetScanTaskList()->Count(), 0u);
    }
}

TEST_F(FileScannerTest, LinksAreFollowedOnlyWhenAskedAndNeverLoop)
{
    MakeDir(m_Dir / "outside");
    MakeFile(m_Dir / "outside/o1");
    MakeFile(m_Dir / "outside/o2");
    MakeDir(m_Dir / "in");
    MakeDir(m_Dir / "in/a");
    MakeFile(m_Dir / "in/a/f");
    ASSERT_EQ(symlink((m_Dir / "outside").c_str(), (m_Dir / "in/a/out").c_str()), 0);
    ASSERT_EQ(symlink("..", (m_Dir / "in/a/loop").c_str()), 0);         // back to in
    ASSERT_EQ(symlink((m_Dir / "in").c_str(), (m_Dir / "outside/back").c_str()), 0);  // in -> outside -> in
    ASSERT_EQ(symlink("f", (m_Dir / "in/a/flink").c_str()), 0);
    ASSERT_EQ(symlink("nothing", (m_Dir / "in/a/dangling").c_str()), 0);
    for (uint32_t mode : {0u, 1u}) {
        for (int follow : {0, 1}) {
            SCOPED_TRACE("mode " + std::to_string(mode) + ", follow " + std::to_string(follow));
            m_Config.AdvancedOptions[TRV_SCAN_OPTION_FOLLOW_LINKS] = follow;
            auto scanner = NewScanner(mode, 4);
            scanner->AddInputDirectory((m_Dir / "in").c_str(), 0, nullptr);
            ScanEngine engine;
            std::vector<ProducedTask> produced;
            // The time limit turns an endless loop through the links into a failed test.
            ASSERT_EQ(engine.Run(*scanner, &produced, std::chrono::seconds(20)), TRV_STATUS_COMPLETED);
            // Links to files, and a link that leads nowhere, are entries in their own right and
            // are listed whether or not directory links are followed.
            Names expected = {m_Dir / "in/a/f", m_Dir / "in/a/flink", m_Dir / "in/a/dangling"};
            if (follow) {
                expected.insert(m_Dir / "in/a/out/o1");
                expected.insert(m_Dir / "in/a/out/o2");
            }
            EXPECT_EQ(FileNames(produced), expected);
            // Not followed: both links; followed: the two that lead back.
            EXPECT_EQ(scanner->GetExcludedDirs(), 2u);
            for (const ProducedTask& p : produced) {
                // The flag belongs to the entry itself. "o1" and "o2" are reached through a
                // followed directory link, but they are regular files and must not carry it.
                const bool link = p.FileName == "flink" || p.FileName == "dangling";
                EXPECT_EQ(p.Link, link ? 1 : 0) << p.FullName;
            }
        }
    }
    m_Config.AdvancedOptions.clear();
}

// The engines that delete or move never walk an input that is a link: it is
// kept as the link (for the delete engine to remove as one) and counted as
// an excluded directory; the other engines walk it as the named input.
TEST_F(FileScannerTest, AnInputThatIsALinkIsKeptAsALinkWhenAsked)
{
    MakeDir(m_Dir / "target");
    MakeFile(m_Dir / "target/t");
    MakeDir(m_Dir / "plain");
    MakeFile(m_Dir / "plain/p");
    ASSERT_EQ(symlink((m_Dir / "target").c_str(), (m_Dir / "LINK").c_str()), 0);
    for (uint32_t mode : {0u, 1u}) {
        // The value is used as a truth value below, which relies on TRV_SCAN_INPUT_LINKS_FOLLOWED
        // being 0 and the other two not.
        for (int keep : {TRV_SCAN_INPUT_LINKS_FOLLOWED, TRV_SCAN_INPUT_LINKS_LEFT, TRV_SCAN_INPUT_LINKS_REMOVED}) {
            SCOPED_TRACE("mode " + std::to_string(mode) + ", keep " + std::to_string(keep));
            auto scanner = NewScanner(mode, 2);
            scanner->SetKeepInputLinks(keep);
            ReportCapture capture;
            // The link is accepted as an input in each case; what becomes of it is decided when
            // the scan runs.
            ASSERT_EQ(scanner->AddInputDirectory((m_Dir / "LINK").c_str(), 0, nullptr), 1);
            ASSERT_EQ(scanner->AddInputDirectory((m_Dir / "plain").c_str(), 0, nullptr), 1);
            ScanEngine engine;
            std::vector<ProducedTask> produced;
            ASSERT_EQ(engine.Run(*scanner, &produced), TRV_STATUS_COMPLETED);
            // The plain directory shows that a link kept as a link does not stop the rest of the
            // scan. When the link is walked, its file is reported below "LINK" and not below the
            // target.
            Names expected = {m_Dir / "plain/p"};
            if (!keep)
                expected.insert(m_Dir / "LINK/t");
            EXPECT_EQ(FileNames(produced), expected);
            EXPECT_EQ(scanner->GetExcludedDirs(), keep ? 1u : 0u);
            // The link is passed on in both cases that keep it, also when it is left alone; only
            // the message and the skipped count tell them apart.
            EXPECT_EQ(scanner->GetInputLinks(),
                      keep ? std::vector<std::string>{m_Dir / "LINK"} : std::vector<std::string>{});
            // Said and counted as skipped only when the engine leaves it.
            const bool left = keep == TRV_SCAN_INPUT_LINKS_LEFT;
            EXPECT_EQ(scanner->GetSkippedLinks(), left ? 1u : 0u);
            bool said = false;
            for (const auto& message : capture.Messages())
                said = said || message.Text.find("symbolic link, not followed") != std::string::npos;
            EXPECT_EQ(said, left);
        }
    }
}

// A pseudo file system mounted below an input (a tmpfs, /proc) is not
// entered and counts as an excluded directory; one named as the input
// itself is walked.
TEST_F(FileScannerTest, PseudoFileSystemsAreWalkedOnlyAsInputsOfTheirOwn)
{
    MakeDir(m_Dir / "in");
    MakeFile(m_Dir / "in/f");
    ScratchMount memory(m_Dir / "in/memory");
    if (!memory.Mounted())
        GTEST_SKIP() << "cannot mount a tmpfs here: " << strerror(memory.Error());
    // The second mount may fail where the first succeeded. The test goes on without it, and the
    // number of excluded directories expected below is 2 or 1 accordingly.
    ScratchMount proc(m_Dir / "in/proc", "proc");
    // Written after the mount, so the file lies in the mounted file system and not in the
    // directory underneath.
    MakeFile(m_Dir / "in/memory/m");
    for (uint32_t mode : {0u, 1u}) {
        SCOPED_TRACE(mode);
        auto scanner = NewScanner(mode, 2);
        ASSERT_EQ(scanner->AddInputDirectory((m_Dir / "in").c_str(), 0, nullptr), 1);
        ScanEngine engine;
        std::vector<ProducedTask> produced;
        ASSERT_EQ(engine.Run(*scanner, &produced), TRV_STATUS_COMPLETED);
        EXPECT_EQ(FileNames(produced), Names{m_Dir / "in/f"});
        EXPECT_EQ(scanner->GetExcludedDirs(), proc.Mounted() ? 2u : 1u);
        EXPECT_EQ(scanner->GetErrorDirs(), 0u);

        auto named = NewScanner(mode, 2);
        ASSERT_EQ(named->AddInputDirectory((m_Dir / "in/memory").c_str(), 0, nullptr), 1);
        // The vector is used for the second run as well, so the first run's files have to go.
        produced.clear();
        ASSERT_EQ(engine.Run(*named, &produced), TRV_STATUS_COMPLETED);
        EXPECT_EQ(FileNames(produced), Names{m_Dir / "in/memory/m"});
    }
}

TEST_F(FileScannerTest, DevicesFifosAndSocketsAreListedOnlyWhenAskedAndNeverOpened)
{
    MakeDir(m_Dir / "in");
    MakeFile(m_Dir / "in/regular");
    ASSERT_EQ(mkfifo((m_Dir / "in/fifo").c_str(), 0644), 0);
    // The socket may not come about on each system; the expected names below include it only if it
    // was made.
    const bool socketMade = MakeSocketFile(m_Dir / "in/socket");
    for (int show : {0, 1}) {
        for (uint32_t mode : {0u, 1u}) {
            SCOPED_TRACE("mode " + std::to_string(mode) + ", show " + std::to_string(show));
            m_Config.AdvancedOptions[TRV_SCAN_OPTION_PROTECTED] = show;
            auto scanner = NewScanner(mode, 2);
            // Showing protected entries raises the flags from 23 to 31, a single bit of value 8.
            EXPECT_EQ(scanner->GetParseDirFlags(), show ? 31u : 23u);
            scanner->AddInputDirectory((m_Dir / "in").c_str(), 0, nullptr);
            ScanEngine engine;
            std::vector<ProducedTask> produced;
            // A FIFO opened for reading would block the worker for ever.
            ASSERT_EQ(engine.Run(*scanner, &produced, std::chrono::seconds(10)), TRV_STATUS_COMPLETED);
            Names expected = {m_Dir / "in/regular"};
            if (show) {
                expected.insert(m_Dir / "in/fifo");
                if (socketMade)
                    expected.insert(m_Dir / "in/socket");
            }
            EXPECT_EQ(FileNames(produced), expected);
            for (const ProducedTask& p : produced) {
                if (p.FileName != "regular") {
                    // Special files carry the system attribute, by which a consumer can tell them
                    // from regular files without opening them.
                    EXPECT_NE(p.Attributes & TRV_FILE_ATTRIBUTE_SYSTEM, 0u) << p.FullName;
                }
            }
        }
    }
    m_Config.AdvancedOptions.clear();
}

// Unreadable directories are counted and logged whatever the option that
// shows other scanning errors, so that an engine ends "completed with
// errors" naming them; folders that only the system reads are skipped
// silently.
TEST_F(FileScannerTest, UnreadableDirectoriesAreCounted)
{
    const std::string in = m_Dir / "in";
    // The scan runs as another user, who has to be able to pass through the temporary directory to
    // reach the tree at all.
    chmod(m_Dir.Path().c_str(), 0755);
    MakeDir(in);
    MakeDir(in + "/open");
    MakeFile(in + "/open/o");
    MakeFile(in + "/top");
    MakeDir(in + "/locked");
    MakeFile(in + "/locked/hidden");
    MakeDir(in + "/lost+found");
    MakeDir(in + "/System Volume Information");
    chmod((in + "/locked").c_str(), 0);
    chmod((in + "/lost+found").c_str(), 0);
    chmod((in + "/System Volume Information").c_str(), 0);

    // Permission bits do not hold back a privileged user, so the scan has to run without
    // privileges. The checks inside return a text instead of using the test macros: empty means
    // success, "SKIP" that the privileges could not be dropped, and anything else says what was
    // wrong.
    std::string result = RunUnprivileged([&]() -> std::string {
        for (uint32_t mode : {0u, 1u}) {
            // Both settings must give the same result. That differs from HandleScanError, which
            // drops an access error when errors are hidden: for a directory that cannot be opened
            // the entry is wanted regardless.
            for (int show : {0, 1}) {
                UserConfigStub config;
                config.AdvancedOptions[TRV_SCAN_OPTION_SHOW_ERRORS] = show;
                // A log for each run, so that exactly one entry can be expected each time.
                TRV_ProcessLog log(&config);
                TRV_FileScanner scanner(&config, &log);
                scanner.SetDirScanMode(mode);
                scanner.SetDirScanThreads(2);
                scanner.AddInputDirectory(in.c_str(), 0, nullptr);
                ScanEngine engine;
                std::vector<ProducedTask> produced;
                const std::string where = " (mode " + std::to_string(mode) + ", show " + std::to_string(show) + ")";
                if (engine.Run(scanner, &produced) != TRV_STATUS_COMPLETED)
                    return "scan did not complete" + where;
                if (FileNames(produced) != Names{in + "/open/o", in + "/top"})
                    return "wrong files" + where;
                // Three directories cannot be read, but only "locked" counts; the two system
                // folders add neither an error nor a log entry.
                if (scanner.GetErrorDirs() != 1)
                    return "ErrorDirs " + std::to_string(scanner.GetErrorDirs()) + where;
                if (log.GetErrorCount() != 1)
                    return "log entries " + std::to_string(log.GetErrorCount()) + where;
                {
                    TRV_ProcessOp* entry = nullptr;
                    log.GetOperationList()->GetHeadItem(&entry);
                    if (entry->GetType() != TRV_SCAN_LOG_TYPE || entry->GetStatusCode() != TRV_ERR_ACCESS_DENIED ||
                        std::string(entry->GetName()) != in + "/locked" ||
                        std::string(entry->GetDescription()) != "Access denied")
                        return "wrong log entry" + where;
                }
            }
        }
        return "";
    });
    // The access rights are given back before the result is looked at, so that the tree can be
    // removed also when the test fails or is skipped.
    chmod((in + "/locked").c_str(), 0755);
    chmod((in + "/lost+found").c_str(), 0755);
    chmod((in + "/System Volume Information").c_str(), 0755);
    if (result == "SKIP")
        GTEST_SKIP() << "cannot drop privileges here";
    EXPECT_EQ(result, "");
}

// A directory that can be read but not searched (r--) lists names whose
// information cannot be read: the directory counts (and is logged) as an
// error instead of passing for empty.
TEST_F(FileScannerTest, EntriesThatCannotBeReadMakeTheirDirectoryAnError)
{
    const std::string in = m_Dir / "in";
    chmod(m_Dir.Path().c_str(), 0755);
    MakeDir(in);
    MakeFile(in + "/top");
    MakeDir(in + "/unsearchable");
    MakeFile(in + "/unsearchable/file");
    MakeDir(in + "/unsearchable/sub");
    // Read permission without search permission: the names can be listed, but asking for details
    // of "file" or "sub" is refused.
    chmod((in + "/unsearchable").c_str(), 0444);

    std::string result = RunUnprivileged([&]() -> std::string {
        for (uint32_t mode : {0u, 1u}) {
            for (int show : {0, 1}) {
                UserConfigStub config;
                config.AdvancedOptions[TRV_SCAN_OPTION_SHOW_ERRORS] = show;
                TRV_ProcessLog log(&config);
                TRV_FileScanner scanner(&config, &log);
                scanner.SetDirScanMode(mode);
                scanner.SetDirScanThreads(2);
                scanner.AddInputDirectory(in.c_str(), 0, nullptr);
                ScanEngine engine;
                std::vector<ProducedTask> produced;
                const std::string where = " (mode " + std::to_string(mode) + ", show " + std::to_string(show) + ")";
                if (engine.Run(scanner, &produced) != TRV_STATUS_COMPLETED)
                    return "scan did not complete" + where;
                if (FileNames(produced) != Names{in + "/top"})
                    return "wrong files" + where;
                // Two entries fail in the same directory and yet the count is 1, as is the number
                // of log entries: the error belongs to the directory, and its path is what the
                // entry names.
                if (scanner.GetErrorDirs() != 1)
                    return "ErrorDirs " + std::to_string(scanner.GetErrorDirs()) + where;
                if (log.GetErrorCount() != 1)
                    return "log entries " + std::to_string(log.GetErrorCount()) + where;
                {
                    TRV_ProcessOp* entry = nullptr;
                    log.GetOperationList()->GetHeadItem(&entry);
                    if (entry->GetStatusCode() != TRV_ERR_ACCESS_DENIED ||
                        std::string(entry->GetName()) != in + "/unsearchable")
                        return "wrong log entry" + where;
                }
            }
        }
        return "";
    });
    chmod((in + "/unsearchable").c_str(), 0755);
    if (result == "SKIP")
        GTEST_SKIP() << "cannot drop privileges here";
    EXPECT_EQ(result, "");
}

// 20,000 directories waiting at once are all scanned: none is lost and the
// scan ends.
TEST_F(FileScannerTest, ManyPendingDirectoriesAreNeitherLostNorHung)
{
    MemoryTempDir memory;
    ASSERT_FALSE(memory.Path().empty());
    const std::string in = memory / "in";
    MakeDir(in);
    const uint32_t count = 20000;
    for (uint32_t i = 0; i < count; ++i)
        MakeDir(in + "/" + std::to_string(i));
    // The only file lies in the directory created last, so finding it shows that the scan got
    // through to that one as well.
    MakeFile(in + "/19999/last");
    // They wait in the shared queue of the high-performance mode: with one
    // worker, busy queueing them, all of them wait at once.
    auto scanner = NewScanner(1, 1);
    scanner->AddInputDirectory(in.c_str(), 0, nullptr);
    ScanEngine engine;
    std::vector<ProducedTask> produced;
    ASSERT_EQ(engine.Run(*scanner, &produced, std::chrono::seconds(50)), TRV_STATUS_COMPLETED);
    EXPECT_EQ(FileNames(produced), Names{in + "/19999/last"});
    // The 20000 subdirectories and the input itself make 20001. The input is not a sub-task, so
    // the next count is 20000.
    EXPECT_EQ(scanner->GetTotalDirs(), count + 1);
    EXPECT_EQ(scanner->GetTotalSubTasks(), count);
    // The peak equals the whole number because the only worker queues all subdirectories before it
    // takes the first one back. A limit on the queue would show here as a smaller value.
    EXPECT_EQ(scanner->GetMaxPendingSubTasks(), count);
    EXPECT_EQ(scanner->GetPendingSubTasks(), 0u);
}

// ----------------------------------------------------- stop and pause

TEST_F(FileScannerTest, StopEndsWorkersThatWaitForTasksOrDelay)
{
    MakeDir(m_Dir / "in");
    for (int i = 0; i < 50; ++i)
        MakeFile(m_Dir / "in/f" + std::to_string(i));
    for (uint32_t mode : {0u, 1u}) {
        for (uint32_t delay : {0u, 60000u}) {
            SCOPED_TRACE("mode " + std::to_string(mode) + ", delay " + std::to_string(delay));
            auto scanner = NewScanner(mode, 3);
            scanner->SetFileDelay(delay);
            scanner->AddInputDirectory((m_Dir / "in").c_str(), 0, nullptr);
            // Four tasks against 50 files: without tasks coming back the scan cannot finish by
            // itself, so it is certain to be running when it is stopped.
            ScanEngine engine(4);
            engine.Attach(*scanner);
            ASSERT_EQ(scanner->StartProcess(), 1);
            // Without a delay, take one task and keep it: the workers fill the
            // rest of the pool and wait for a free task. With one, they wait
            // in the delay before the first directory's listing.
            TRV_FileTask* held = nullptr;
            if (delay == 0) {
                ASSERT_TRUE(engine.Ready.PopItem(&held, 5000));
            } else {
                // The result of the wait is not used; the check that follows reports the count it
                // found if the time ran out.
                test_support::Eventually([&] { return scanner->GetTotalDirs() != 0; });
                ASSERT_EQ(scanner->GetTotalDirs(), 1u);
            }
            EXPECT_EQ(scanner->GetProcessStatus(), TRV_STATUS_RUNNING);
            // Not waited out: the delay is a minute, and a free task comes
            // only from the test.
            const auto before = std::chrono::steady_clock::now();
            EXPECT_EQ(scanner->StopAll(), 1);
            // Half the delay at most: a stop that waited for the minute to pass would fail here,
            // while a slow machine still has room.
            EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(30));
            EXPECT_EQ(scanner->GetProcessStatus(), TRV_STATUS_IDLE);
            EXPECT_EQ(scanner->GetScannerList()->Count(), 0u);
            // Every pool task is with the engine: none is lost in a worker.
            EXPECT_EQ(engine.Free.Count() + engine.Ready.Count() + (held ? 1 : 0), 4u);
            if (held)
                engine.Free.PushItem(held);
            // Stopped, not failed: nothing was logged.
            EXPECT_EQ(m_Log.GetErrorCount(), 0u);
            scanner->ClearAll();
        }
    }
}

TEST_F(FileScannerTest, StoppingDuringAFilesTaskEndsItWithStopRequested)
{
    std::vector<std::string> paths;
    for (int i = 0; i < 5; ++i) {
        paths.push_back(m_Dir / ("f" + std::to_string(i)));
        MakeFile(paths.back());
    }
    auto scanner = NewScanner(0, 1);
    // The delay keeps the worker between the first and the second of the five files, so the stop
    // is sure to come in the middle of the task.
    scanner->SetFileDelay(60000);
    auto files = PathList(paths);
    scanner->AddInputFiles(files.get(), 0, nullptr);
    ScanEngine engine;
    engine.Attach(*scanner);
    ASSERT_EQ(scanner->StartProcess(), 1);
    TRV_FileTask* first = nullptr;
    // Waiting for the first file proves that the files task has begun; a stop before that would
    // test something else.
    ASSERT_TRUE(engine.Ready.PopItem(&first, 5000));
    engine.Free.PushItem(first);
    EXPECT_EQ(scanner->StopAll(), 1);
    TRV_FileScanTask* task = nullptr;
    scanner->GetScanTaskList()->GetHeadItem(&task);
    EXPECT_EQ(task->GetStatus(), TRV_STATUS_FAILED);
    // The task is failed with the stop as its reason, so that a list cut short is not taken for a
    // complete one. The log stays empty, because a requested stop is no scanning error.
    EXPECT_EQ(task->GetStatusCode(), TRV_ERR_STOP_REQUESTED);
    EXPECT_EQ(m_Log.GetErrorCount(), 0u);
}

// An engine that stops taking tasks for a while holds the scan up without
// losing anything; FileDelay throttles without changing the result.
TEST_F(FileScannerTest, APausedEngineLosesNothing)
{
    Names expected = MakeAwkwardTree(m_Dir / "in");
    for (uint32_t mode : {0u, 1u}) {
        SCOPED_TRACE(mode);
        auto scanner = NewScanner(mode, 4);
        scanner->SetFileDelay(1);
        scanner->AddInputDirectory((m_Dir / "in").c_str(), 0, nullptr);
        ScanEngine engine(8);
        engine.Attach(*scanner);
        ASSERT_EQ(scanner->StartProcess(), 1);
        std::vector<ProducedTask> produced;
        std::vector<TRV_FileTask*> held;
        TRV_FileTask* task = nullptr;
        // Takes all eight tasks of the pool and gives none back, which leaves the workers without
        // a free one.
        while (held.size() < 8 && engine.Ready.PopItem(&task, 5000)) {
            // The content is recorded right away, because a task is filled anew once it is back on
            // the free queue.
            produced.push_back(ScanEngine::Record(*task));
            held.push_back(task);
        }
        ASSERT_EQ(held.size(), 8u);
        std::this_thread::sleep_for(std::chrono::milliseconds(250));  // the pause itself
        // No ninth task was handed out during the pause, and the scan is still running: the
        // workers wait for a free task instead of giving up.
        EXPECT_EQ(scanner->GetFileTaskCount(), 8u);
        EXPECT_EQ(scanner->GetProcessStatus(), TRV_STATUS_RUNNING);
        for (TRV_FileTask* t : held)
            engine.Free.PushItem(t);
        ASSERT_EQ(engine.Drain(*scanner, &produced), TRV_STATUS_COMPLETED);
        EXPECT_EQ(FileNames(produced), expected);
    }
}

// ------------------------------------------------------ critical errors

TEST_F(FileScannerTest, APathTooLongIsCriticalAndAbortsWhenAsked)
{
    // A chain of directories whose file name no longer fits a path, made
    // relative to each directory so that the system accepts every step.
    const std::string in = m_Dir / "in";
    MakeDir(in);
    MakeFile(in + "/short");
    int fd = open(in.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    std::string path = in;
    const std::string part(200, 'd');
    // Each step adds 201 characters, and the loop ends when another would bring the path to
    // TRV_MAX_PATH - 1 or beyond. The file name adds 251, which is 50 more than such a step, so
    // the full path is sure to exceed the limit while the directories themselves stay within it.
    while (path.size() + 1 + part.size() < TRV_MAX_PATH - 1) {
        ASSERT_EQ(mkdirat(fd, part.c_str(), 0755), 0);
        // The next directory is opened relative to the current one before that one is closed, so
        // only one descriptor is carried from step to step.
        int next = openat(fd, part.c_str(), O_RDONLY | O_DIRECTORY);
        close(fd);
        ASSERT_GE(next, 0);
        fd = next;
        path += "/" + part;
    }
    const std::string longName(250, 'f');
    int file = openat(fd, longName.c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(file, 0);
    close(file);
    close(fd);
    ASSERT_GE(path.size() + 1 + longName.size(), TRV_MAX_PATH);

    for (uint32_t mode : {0u, 1u}) {
        for (int abort : {0, 1}) {
            SCOPED_TRACE("mode " + std::to_string(mode) + ", abort " + std::to_string(abort));
            UserConfigStub config;
            config.AdvancedOptions[TRV_SCAN_OPTION_ABORT_ON_CRITICAL] = abort;
            TRV_ProcessLog log(&config);
            TRV_FileScanner scanner(&config, &log);
            scanner.SetDirScanMode(mode);
            scanner.AddInputDirectory(in.c_str(), 0, nullptr);
            ScanEngine engine;
            std::vector<ProducedTask> produced;
            // The status is kept and judged below, since the right one depends on the abort
            // option.
            const uint32_t status = engine.Run(scanner, &produced);
            ASSERT_EQ(log.GetErrorCount(), 1u);
            TRV_ProcessOp* entry = nullptr;
            log.GetOperationList()->GetHeadItem(&entry);
            EXPECT_EQ(entry->GetStatusCode(), TRV_ERR_PATH_TOO_LONG);
            // The path is longer than a log entry's name may be and is cut to exactly that length,
            // so the name cannot be compared with the full path.
            EXPECT_EQ(strlen(entry->GetName()), TRV_SCAN_LOG_NAME_LENGTH);
            if (abort) {
                EXPECT_EQ(status, TRV_STATUS_FAILED);
                EXPECT_EQ(scanner.IsAborted(), 1);
                // The scanner reports the cause itself, not the general TRV_ERR_CRITICAL that
                // HandleScanError passes back when it aborts.
                EXPECT_EQ(scanner.GetAbortStatusCode(), TRV_ERR_PATH_TOO_LONG);
            } else {
                EXPECT_EQ(status, TRV_STATUS_COMPLETED);
                EXPECT_EQ(scanner.IsAborted(), 0);
                // Without the abort option the overlong file is left out and the rest is
                // delivered. The files are not compared in the other case, because how far the
                // scan got before the abort is open.
                EXPECT_EQ(FileNames(produced), Names{in + "/short"});
            }
        }
    }
    // Removes the chain here, starting from a path that is still short enough to be opened.
    RemoveTreeAt(AT_FDCWD, in.c_str());
}

TEST_F(FileScannerTest, CrashLogGetsALinePerDirectory)
{
    MakeDir(m_Dir / "in");
    MakeDir(m_Dir / "in/sub");
    TRV_ConfigObj options("AdvancedOptions", nullptr);
    options.AddField(TRV_CRASHLOG_OPTION, "1", 0);
    ASSERT_EQ(m_Config.CrashLog.Init(23, m_Dir.Path().c_str(), &options, 1), 1);
    // The option is set twice: in the object that initialises the log and in the user
    // configuration that the workers ask.
    m_Config.AdvancedOptions[TRV_CRASHLOG_OPTION] = 1;
    for (uint32_t mode : {0u, 1u}) {
        auto scanner = NewScanner(mode);
        scanner->AddInputDirectory((m_Dir / "in").c_str(), 0, nullptr);
        ScanEngine engine;
        ASSERT_EQ(engine.Run(*scanner, nullptr), TRV_STATUS_COMPLETED);
    }
    const std::string text = ReadWholeFile(m_Config.CrashLog.GetLogFileName());
    size_t lines = 0;
    // Each search starts one character after the last hit, so the same line is not found again.
    for (size_t at = text.find("Process Directory:   "); at != std::string::npos;
         at = text.find("Process Directory:   ", at + 1))
        ++lines;
    // Two directories, "in" and "in/sub", in each of two modes. The log is not cleared between the
    // runs, so the lines add up to four.
    EXPECT_EQ(lines, 4u);
    EXPECT_NE(text.find("Process Directory:   " + (m_Dir / "in/sub")), std::string::npos);
    m_Config.AdvancedOptions.clear();
}

}  // namespace
