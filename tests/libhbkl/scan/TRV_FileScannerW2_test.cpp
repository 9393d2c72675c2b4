#include "scan/TRV_FileScannerW2.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/TRV_Errors.h"
#include "fs/TRV_FileSystem.h"
#include "libhbkl/LogTestSupport.h"
#include "libhbkl/scan/ScanTestSupport.h"
#include "logs/TRV_ProcessLog.h"
#include "scan/TRV_FileScanner.h"
#include "support/TempDir.h"

namespace {

// A directory's completion task follows its own files but comes before its
// subdirectories, which wait in the queue.
TEST(TRV_FileScannerW2, DirectoriesAreQueuedBehindTheirParentsFiles)
{
    TempDir dir;
    const std::string d = dir / "d";
    MakeDir(d);
    MakeDir(d + "/s");
    MakeFile(d + "/fd");
    MakeFile(d + "/s/fs");
    UserConfigStub config;
    TRV_FileScanner scanner(&config, nullptr);
    scanner.SetDirScanMode(TRV_SCAN_MODE_PERFORMANCE);
    scanner.SetSubmitDirs(1);
    scanner.SetSubmitDirsComp(1);
    scanner.AddInputDirectory(d.c_str(), 0, nullptr);
    ScanEngine engine;
    std::vector<ProducedTask> produced;
    ASSERT_EQ(engine.Run(scanner, &produced), TRV_STATUS_COMPLETED);
    std::vector<std::string> order;
    for (const ProducedTask& p : produced) {
        const char* kind = p.Type == TRV_FILE_TASK_DIR_ENTER ? "enter " : p.Type == TRV_FILE_TASK_DIR_LEAVE ? "leave " : "";
        order.push_back(kind + p.FullName.substr(dir.Path().size()));
        EXPECT_EQ(p.ScanRoot, d);  // the root's path, also below it
    }
    EXPECT_EQ(order, (std::vector<std::string>{"enter /d", "/d/fd", "leave /d", "enter /d/s", "/d/s/fs", "leave /d/s"}));
    EXPECT_EQ(scanner.GetTotalSubTasks(), 1u);
}

// Files of small directories are handed out together, gathered across
// directories: a root is reported finished (and the scan completes) only
// once every file below it has been handed out, and each directory's
// information reaches its files whether its own listing read it or its
// parent's did.
TEST(TRV_FileScannerW2, ARootFinishesOnlyOnceAllItsFilesAreOut)
{
    TempDir dir;
    std::vector<std::string> roots;
    uint32_t files = 0;
    for (const char* root : {"r1", "r2"}) {
        roots.push_back(dir / root);
        MakeDir(roots.back());
        for (int d = 0; d < 6; ++d) {
            const std::string sub = roots.back() + "/d" + std::to_string(d);
            MakeDir(sub);
            for (int f = 0; f < 3; ++f, ++files)
                MakeFile(sub + "/f" + std::to_string(f));
        }
    }
    struct Finished {
        TRV_FileScanner* Scanner = nullptr;
        std::vector<uint32_t> HandedOut;  // file tasks out when a root finished
        static int Record(TRV_FileScanTask*, uint32_t event, void* data)
        {
            auto* self = static_cast<Finished*>(data);
            if (event == TRV_SCAN_EVENT_TASK_FINISHED)
                self->HandedOut.push_back(self->Scanner->GetFileTaskCount());
            return 1;
        }
    };
    UserConfigStub config;
    TRV_FileScanner scanner(&config, nullptr);
    scanner.SetDirScanMode(TRV_SCAN_MODE_PERFORMANCE);
    scanner.SetDirScanThreads(1);
    Finished finished;
    finished.Scanner = &scanner;
    scanner.SetTaskCallback(&Finished::Record, &finished);
    for (const std::string& root : roots)
        ASSERT_EQ(scanner.AddInputDirectory(root.c_str(), 0, nullptr), 1);
    ScanEngine engine;
    std::vector<ProducedTask> produced;
    ASSERT_EQ(engine.Run(scanner, &produced), TRV_STATUS_COMPLETED);
    ASSERT_EQ(produced.size(), files);
    // One worker takes the roots in turn: the first finishes with at least
    // its own files out, the second with all of them.
    ASSERT_EQ(finished.HandedOut.size(), 2u);
    EXPECT_GE(finished.HandedOut[0], files / 2);
    EXPECT_EQ(finished.HandedOut[1], files);
    for (const ProducedTask& p : produced) {
        tagTRV_FILE_INFO own{};
        ASSERT_EQ(TRV_GetFileInfo(p.DirName.c_str(), TRV_FILE_INFO_FOLLOW_LINKS, &own, nullptr), 1) << p.DirName;
        EXPECT_EQ(p.DirAttributes, own.Attributes) << p.FullName;
        EXPECT_EQ(p.DirDate.ModificationDate, own.FileDate.ModificationDate) << p.FullName;
        EXPECT_EQ(p.DirDate.CreationDate, own.FileDate.CreationDate) << p.FullName;
    }
}

TEST(TRV_FileScannerW2, RecursiveNames)
{
    struct Case {
        const char* Path;
        int Recursive;
    };
    const Case cases[] = {
        {"/a/x/x/x", 1}, {"/a/x/y/x", 0}, {"/x/a/x/b/x", 1}, {"/a/x/X/x", 0}, {"/a/xx/x/x", 0}, {"/x/x/x/", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TRV_FileScannerW2::IsRecursivePath(c.Path, 3), c.Recursive) << c.Path;
}

// With "Detect Recursive Directories" on, a name that fills the path deep
// down is no loop by itself: a real tree that repeats names is scanned
// whole in both modes, nothing skipped, counted or logged.
TEST(TRV_FileScannerW2, ARepeatedNameDeepDownIsNoRecursionByItself)
{
    TempDir dir;
    const std::string a = dir / "a";
    for (const char* sub : {"", "/x", "/x/x", "/x/x/x", "/x/x/x/y", "/x/y", "/x/y/x", "/x/y/x/z"})
        MakeDir(a + sub);
    MakeFile(a + "/x/x/x/f");
    MakeFile(a + "/x/x/x/y/g");
    MakeFile(a + "/x/y/x/h");
    for (uint32_t mode : {0u, 1u}) {
        for (int show : {0, 1}) {
            SCOPED_TRACE("mode " + std::to_string(mode) + ", show " + std::to_string(show));
            UserConfigStub config;
            config.AdvancedOptions[TRV_SCAN_OPTION_DETECT_RECURSION] = 1;
            config.AdvancedOptions[TRV_SCAN_OPTION_SHOW_ERRORS] = show;
            TRV_ProcessLog log(&config);
            TRV_FileScanner scanner(&config, &log);
            scanner.SetDirScanMode(mode);
            scanner.SetDirScanThreads(2);
            scanner.AddInputDirectory(a.c_str(), 0, nullptr);
            ScanEngine engine;
            std::vector<ProducedTask> produced;
            ASSERT_EQ(engine.Run(scanner, &produced), TRV_STATUS_COMPLETED);
            const std::multiset<std::string> expected = {a + "/x/x/x/f", a + "/x/x/x/y/g", a + "/x/y/x/h"};
            EXPECT_EQ(FileNames(produced), expected);
            EXPECT_EQ(scanner.GetErrorDirs(), 0u);
            EXPECT_EQ(scanner.GetExcludedDirs(), 0u);
            EXPECT_EQ(log.GetErrorCount(), 0u);
        }
    }
}

// A root's file-system information is read once and shared by the
// directories below it.
TEST(TRV_FileScannerW2, SizesOnDiskUseTheRootsFileSystem)
{
    TempDir dir;
    MakeDir(dir / "r");
    MakeDir(dir / "r/s");
    MakeFile(dir / "r/s/f", std::string(10, 'x'));
    UserConfigStub config;
    TRV_FileScanner scanner(&config, nullptr);
    scanner.SetDirScanMode(TRV_SCAN_MODE_PERFORMANCE);
    scanner.SetUpdateSizeOnDisk(1);
    scanner.SetParseDirFlags(TRV_SCAN_PARSE_FLAGS & ~TRV_DIR_PARSE_DETAILS);  // no allocation data in the listing
    scanner.AddInputDirectory((dir / "r").c_str(), 0, nullptr);
    ScanEngine engine;
    std::vector<ProducedTask> produced;
    ASSERT_EQ(engine.Run(scanner, &produced), TRV_STATUS_COMPLETED);
    ASSERT_EQ(produced.size(), 1u);
    TRV_FileScanTask* root = nullptr;
    scanner.GetScanTaskList()->GetHeadItem(&root);
    ASSERT_NE(root->GetFileSystemInfo(), nullptr);
    // Without details the listing gives no size; the size on disk is the
    // size in whole blocks.
    EXPECT_EQ(produced[0].SizeOnDisk, TRV_GetSizeOnDisk(produced[0].Size, root->GetFileSystemInfo()));
}

// A directory wider than one part is read by every worker: each entry comes
// once, its entry task before any of its files, its subdirectories are
// scanned, one file is the directory's last, and its files carry its own
// times. An unreadable wide directory counts once as an error however many
// parts found it so.
TEST(TRV_FileScannerW2, AWideDirectoryIsReadInPartsByEveryWorker)
{
    MemoryTempDir dir;
    chmod(dir.Path().c_str(), 0755);
    const std::string wide = dir / "wide";
    MakeDir(wide);
    std::multiset<std::string> files;
    const uint32_t count = 2 * TRV_SCAN_PART_NAMES + 100;
    for (uint32_t i = 0; i < count; ++i) {
        const std::string file = wide + "/f" + std::to_string(i);
        MakeFile(file);
        files.insert(file);
    }
    for (int i = 0; i < 3; ++i) {
        const std::string sub = wide + "/s" + std::to_string(i);
        MakeDir(sub);
        MakeFile(sub + "/inner");
        files.insert(sub + "/inner");
    }
    tagTRV_FILE_INFO own{};
    ASSERT_EQ(TRV_GetFileInfo(wide.c_str(), TRV_FILE_INFO_FOLLOW_LINKS, &own, nullptr), 1);
    UserConfigStub config;
    TRV_FileScanner scanner(&config, nullptr);
    scanner.SetDirScanMode(TRV_SCAN_MODE_PERFORMANCE);
    scanner.SetDirScanThreads(4);
    scanner.SetSubmitDirs(1);
    scanner.AddInputDirectory(wide.c_str(), 0, nullptr);
    ScanEngine engine(256);
    std::vector<ProducedTask> produced;
    ASSERT_EQ(engine.Run(scanner, &produced), TRV_STATUS_COMPLETED);
    EXPECT_EQ(FileNames(produced), files);
    EXPECT_EQ(scanner.GetTotalDirs(), 4u);
    EXPECT_EQ(scanner.GetErrorDirs(), 0u);
    EXPECT_GE(scanner.GetTotalSubTasks(), 3u + 2u);  // the subdirectories and the parts
    bool entered = false;
    uint32_t enters = 0;
    uint32_t last = 0;
    for (const ProducedTask& p : produced) {
        if (p.Type == TRV_FILE_TASK_DIR_ENTER) {
            entered = entered || p.DirName == wide;
            ++enters;
            continue;
        }
        EXPECT_TRUE(entered) << p.FullName << " before its directory";
        if (p.DirName != wide)
            continue;
        last += p.Last ? 1 : 0;
        EXPECT_EQ(p.DirDate.ModificationDate, own.FileDate.ModificationDate);
        EXPECT_EQ(p.DirAttributes, own.Attributes);
    }
    EXPECT_EQ(enters, 4u);
    EXPECT_EQ(last, 1u);

    // Readable but not searchable: no entry's details can be read.
    chmod(wide.c_str(), 0644);
    std::string result = RunUnprivileged([&]() -> std::string {
        UserConfigStub lockedConfig;
        TRV_FileScanner locked(&lockedConfig, nullptr);
        locked.SetDirScanMode(TRV_SCAN_MODE_PERFORMANCE);
        locked.SetDirScanThreads(4);
        locked.AddInputDirectory(dir.Path().c_str(), 0, nullptr);
        ScanEngine lockedEngine;
        std::vector<ProducedTask> none;
        if (lockedEngine.Run(locked, &none) != TRV_STATUS_COMPLETED)
            return "the scan did not complete";
        if (!FileNames(none).empty())
            return "files listed";
        if (locked.GetErrorDirs() != 1)
            return "error directories: " + std::to_string(locked.GetErrorDirs());
        return "";
    });
    chmod(wide.c_str(), 0755);
    if (result == "SKIP")
        GTEST_SKIP() << "cannot drop privileges here";
    EXPECT_EQ(result, "");
}

}  // namespace
