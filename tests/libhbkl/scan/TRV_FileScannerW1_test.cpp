/*
 * Runs whole scans over small real trees and checks what reaches the engine's side: the order of
 * tasks, how a failing input is counted, and what the tasks say about their directory. Each test
 * sets up a scanner and its inputs, lets a ScanEngine pass the file tasks round until the scan
 * ends, and then compares the recorded tasks with the scanner's counters and task list. A failed
 * input does not change the final status, which is still COMPLETED.
 */
#include "scan/TRV_FileScannerW1.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "core/TRV_Errors.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "libhbkl/LogTestSupport.h"
#include "libhbkl/scan/ScanTestSupport.h"
#include "logs/TRV_ProcessLog.h"
#include "scan/TRV_FileScanner.h"
#include "support/TempDir.h"

namespace {

// Turns a task into a short text for comparing order: with the base "/tmp/t", entering "/tmp/t/d"
// gives "enter /d", and a file gives its path alone. The full name must begin with the base, as
// its length is simply cut off.
std::string Describe(const ProducedTask& p, const std::string& base)
{
    const char* kind = p.Type == TRV_FILE_TASK_DIR_ENTER ? "enter " : p.Type == TRV_FILE_TASK_DIR_LEAVE ? "leave " : "";
    return kind + p.FullName.substr(base.size());
}

// A walk goes depth-first: a directory's subtree comes before its own files.
TEST(TRV_FileScannerW1, DirectoryTasksAndFilesComeInDepthFirstOrder)
{
    TempDir dir;
    const std::string d = dir / "d";
    MakeDir(d);
    MakeDir(d + "/s");
    MakeFile(d + "/fd");
    MakeFile(d + "/s/fs");
    UserConfigStub config;
    TRV_FileScanner scanner(&config, nullptr);
    scanner.SetDirScanMode(TRV_SCAN_MODE_TOLERANT);
    scanner.SetSubmitDirs(1);
    scanner.SetSubmitDirsComp(1);
    scanner.AddInputDirectory(d.c_str(), 0, nullptr);
    ScanEngine engine;
    std::vector<ProducedTask> produced;
    ASSERT_EQ(engine.Run(scanner, &produced), TRV_STATUS_COMPLETED);
    std::vector<std::string> order;
    for (const ProducedTask& p : produced)
        order.push_back(Describe(p, dir.Path()));
    EXPECT_EQ(order, (std::vector<std::string>{"enter /d", "enter /d/s", "/d/s/fs", "leave /d/s", "/d/fd", "leave /d"}));
    for (const ProducedTask& p : produced) {
        EXPECT_EQ(p.ScanRoot, d);
        // Directory tasks name the directory itself as their DirName, not its parent, and FileName
        // is the last part of the path.
        if (p.Type != TRV_FILE_TASK_SCAN) {
            EXPECT_EQ(p.DirName, p.FullName);
            EXPECT_EQ(p.Size, 0u);
            EXPECT_NE(p.Attributes & TRV_FILE_ATTRIBUTE_DIRECTORY, 0u);
            EXPECT_EQ(p.FileName, p.FullName.substr(p.FullName.rfind('/') + 1));
        }
    }
}

// Each worker takes whole inputs: a second input waits for a free worker,
// and an input that cannot be walked fails alone.
TEST(TRV_FileScannerW1, EachInputIsOneTaskThatSucceedsOrFailsWhole)
{
    TempDir dir;
    MakeDir(dir / "a");
    MakeFile(dir / "a/1");
    MakeDir(dir / "gone");
    UserConfigStub config;
    config.AdvancedOptions[TRV_SCAN_OPTION_SHOW_ERRORS] = 1;
    TRV_ProcessLog log(&config);
    TRV_FileScanner scanner(&config, &log);
    scanner.SetDirScanThreads(8);
    scanner.AddInputDirectory((dir / "a").c_str(), 0, nullptr);
    scanner.AddInputDirectory((dir / "gone").c_str(), 0, nullptr);
    // The directory goes after it was added and before the start, so the input is accepted and
    // only the worker finds it missing.
    rmdir((dir / "gone").c_str());
    ScanEngine engine;
    // Attach, start and Drain are called one by one instead of through Run, so that the workers
    // can be counted in between. Eight threads are allowed, but two inputs give two workers.
    engine.Attach(scanner);
    ASSERT_EQ(scanner.StartProcess(), 1);
    EXPECT_EQ(scanner.GetScannerList()->Count(), 2u);  // no more workers than inputs
    std::vector<ProducedTask> produced;
    ASSERT_EQ(engine.Drain(scanner, &produced), TRV_STATUS_COMPLETED);
    EXPECT_EQ(FileNames(produced), std::multiset<std::string>{dir / "a/1"});
    std::vector<uint32_t> codes;
    for (auto* node = scanner.GetScanTaskList()->GetHead(); node; node = node->m_Next)
        codes.push_back(node->m_Item->GetStatus() == TRV_STATUS_COMPLETED ? 0 : node->m_Item->GetStatusCode());
    // The missing root fails with the listing's code; nothing is logged.
    EXPECT_EQ(codes, (std::vector<uint32_t>{0, TRV_ERR_NOT_FOUND}));
    // A missing root counts as a failed task but not as a failed directory, and progress still
    // reaches 100.
    EXPECT_EQ(scanner.GetErrorTasks(), 1u);
    EXPECT_EQ(scanner.GetErrorDirs(), 0u);
    EXPECT_EQ(log.GetErrorCount(), 0u);
    EXPECT_EQ(scanner.GetProgress(), 100u);
}

TEST(TRV_FileScannerW1, AnUnreadableRootFailsItsTask)
{
    TempDir dir;
    // The unprivileged user must be able to pass through the parent, so that the refusal comes
    // from the mode of the root itself.
    chmod(dir.Path().c_str(), 0755);
    const std::string root = dir / "locked";
    MakeDir(root);
    MakeFile(root + "/inside");
    chmod(root.c_str(), 0);
    // Under root the check runs in a forked child, where a failed gtest assertion would not reach
    // this process. It therefore returns its finding as text, and makes its scanner inside, after
    // the fork.
    std::string result = RunUnprivileged([&]() -> std::string {
        UserConfigStub config;
        TRV_ProcessLog log(&config);
        TRV_FileScanner scanner(&config, &log);
        scanner.AddInputDirectory(root.c_str(), 0, nullptr);
        ScanEngine engine;
        std::vector<ProducedTask> produced;
        if (engine.Run(scanner, &produced) != TRV_STATUS_COMPLETED)
            return "the scan did not complete";
        TRV_FileScanTask* task = nullptr;
        scanner.GetScanTaskList()->GetHeadItem(&task);
        if (task->GetStatus() != TRV_STATUS_FAILED || task->GetStatusCode() != TRV_ERR_ACCESS_DENIED)
            return "the task did not fail with access denied";
        // Unlike a missing root, an unreadable one counts both as a failed task and as a failed
        // directory, and is logged once.
        if (!produced.empty() || scanner.GetErrorTasks() != 1 || scanner.GetErrorDirs() != 1)
            return "wrong counts";
        if (log.GetErrorCount() != 1)
            return "an unreadable root is not logged";
        return "";
    });
    // The mode is restored before the result is looked at, so that a skipped or failed test does
    // not leave a locked directory behind for the cleanup.
    chmod(root.c_str(), 0755);
    if (result == "SKIP")
        GTEST_SKIP() << "cannot drop privileges here";
    EXPECT_EQ(result, "");
}

// Files tasks: the directory's times are zero (unknown) when they cannot be
// read, never made up; here a disk root, whose times are always zero.
TEST(TRV_FileScannerW1, FilesOfADiskRootCarryNoDirectoryTimes)
{
    const std::string file = "/proc/version";
    if (!TRV_IsFileExists(file.c_str()) || !TRV_IsDiskRoot("/proc"))
        GTEST_SKIP() << "no /proc mount here";
    UserConfigStub config;
    TRV_FileScanner scanner(&config, nullptr);
    // The list stays in scope until the scan is over.
    auto list = std::make_unique<TRV_List<unsigned long>>();
    list->AddItemToTail(1, file.c_str());
    scanner.AddInputFiles(list.get(), 0, nullptr);
    ScanEngine engine;
    std::vector<ProducedTask> produced;
    ASSERT_EQ(engine.Run(scanner, &produced), TRV_STATUS_COMPLETED);
    ASSERT_EQ(produced.size(), 1u);
    // The scan succeeds without the directory's data: attributes and times stay zero, while the
    // directory name is still filled in.
    EXPECT_EQ(produced[0].DirAttributes, 0u);
    EXPECT_EQ(produced[0].DirDate.ModificationDate, 0u);
    EXPECT_EQ(produced[0].DirName, "/proc");
}

}  // namespace
