/*
 * Exercises the two kinds of scan worker and the scanner that owns their settings. The first three
 * tests build a worker straight from a pair of task queues and a scanner and check its verdict on
 * failures, the options it takes over, and the start and stop of its thread. The last one runs a
 * whole scan and plays the consumer itself: it takes filled tasks from the ready queue and puts
 * them back on the free queue, a cycle without which the scan would run out of tasks.
 */
#include "scan/TRV_FileScannerW.h"

#include <gtest/gtest.h>

#include <string>

#include "core/TRV_Errors.h"
#include "libhbkl/LogTestSupport.h"
#include "libhbkl/scan/ScanTestSupport.h"
#include "logs/TRV_ProcessLog.h"
#include "scan/TRV_FileScanner.h"
#include "scan/TRV_FileScannerW1.h"
#include "scan/TRV_FileScannerW2.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"

namespace {

// The error handler is the same for both kinds: a table of codes against
// the options that change its verdict.
TEST(TRV_FileScannerW, ErrorHandlerDecidesEveryFailure)
{
    // One row is one call of HandleScanError on a fresh worker: the path, the code and the two
    // options go in, the remaining fields are what must come out. OutCode is compared only when
    // the verdict is 0, so its 0 in the other rows is a filler.
    struct Case {
        const char* Path;
        uint32_t Code;
        bool ShowErrors;
        bool Abort;
        int Verdict;
        uint32_t OutCode;  // when the verdict is 0
        bool Logged;
        bool Critical;     // kept as the worker's status code
        const char* Message;
    };
    // Neighbouring rows change one thing at a time. "/d/locked" leaves no log entry with errors
    // hidden and one with errors shown. A critical code is logged even with errors hidden, and the
    // abort option alone decides between 1 (PATH_TOO_LONG, abort off) and 0 with TRV_ERR_CRITICAL
    // (DIR_TOO_LONG, abort on).
    const Case cases[] = {
        {"/d/gone", TRV_ERR_NOT_FOUND, true, true, 1, 0, false, false, ""},
        {"/d/gone", TRV_ERR_NO_DEST_DISK, true, true, 1, 0, false, false, ""},
        {"/d/System Volume Information", TRV_ERR_ACCESS_DENIED, true, true, 1, 0, false, false, ""},
        {"/d/lost+found", TRV_ERR_ACCESS_DENIED, true, true, 1, 0, false, false, ""},
        {"/d/locked", TRV_ERR_ACCESS_DENIED, false, true, 1, 0, false, false, ""},
        {"/d/locked", TRV_ERR_ACCESS_DENIED, true, true, 1, 0, true, false, "Access denied"},
        {"/d/loop", TRV_ERR_RECURSIVE_LINK, false, false, 1, 0, false, false, ""},
        {"/d/loop", TRV_ERR_RECURSIVE_LINK, true, false, 1, 0, true, false, "Recursive directory link"},
        {"/d/rec", TRV_ERR_RECURSIVE_DIR, true, true, 1, 0, true, false, "Recursive directory"},
        {"/d", TRV_ERR_CRITICAL, true, false, 0, TRV_ERR_CRITICAL, false, false, ""},
        {"/d", TRV_ERR_STOP_REQUESTED, true, true, 0, TRV_ERR_STOP_REQUESTED, false, false, ""},
        {"/d", TRV_ERR_EMPTY_NAME, false, false, 1, 0, true, false, "Empty File Name In Directory"},
        {"/d/long", TRV_ERR_PATH_TOO_LONG, false, false, 1, 0, true, true, "File path too long"},
        {"/d/long", TRV_ERR_DIR_TOO_LONG, false, true, 0, TRV_ERR_CRITICAL, true, true, "Directory path too long"},
        {"/d/nomem", TRV_ERR_NO_MEMORY, false, true, 0, TRV_ERR_CRITICAL, true, true, "Not enough memory"},
        {"/d/io", 5 /* EIO */, false, false, 1, 0, true, true, "Input/output error"},
    };
    // One queue stands in for both the free and the ready queue; the worker here is not started,
    // so nothing is popped or pushed.
    TRV_FastDataQueue<TRV_FileTask*> queue(4);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Path) + " " + std::to_string(c.Code));
        UserConfigStub config;
        config.AdvancedOptions[TRV_SCAN_OPTION_SHOW_ERRORS] = c.ShowErrors;
        config.AdvancedOptions[TRV_SCAN_OPTION_ABORT_ON_CRITICAL] = c.Abort;
        // A new log and worker for each row, so that the entry count and the status code start
        // from nothing and belong to this row alone.
        TRV_ProcessLog log(&config);
        TRV_FileScanner scanner(&config, &log);
        TRV_FileScannerW1 worker(&queue, &queue, &scanner);
        ASSERT_TRUE(worker.IsObjectValid());
        EXPECT_EQ(worker.GetStatusCode(), TRV_NO_ID);
        uint32_t out = 0;
        EXPECT_EQ(worker.HandleScanError(c.Path, c.Code, &out), c.Verdict);
        if (!c.Verdict) {
            EXPECT_EQ(out, c.OutCode);
        }
        // The worker keeps the original code even where the caller is given another: for
        // "/d/nomem" the out code is TRV_ERR_CRITICAL while the status code stays
        // TRV_ERR_NO_MEMORY.
        EXPECT_EQ(worker.GetStatusCode(), c.Critical ? c.Code : TRV_NO_ID);
        ASSERT_EQ(log.GetErrorCount(), c.Logged ? 1u : 0u);
        if (c.Logged) {
            TRV_ProcessOp* entry = nullptr;
            log.GetOperationList()->GetHeadItem(&entry);
            EXPECT_EQ(entry->GetType(), TRV_SCAN_LOG_TYPE);
            EXPECT_STREQ(entry->GetTypeDescr(), "SCAN");
            EXPECT_EQ(entry->GetStatusCode(), c.Code);
            EXPECT_STREQ(entry->GetName(), c.Path);
            EXPECT_STREQ(entry->GetDescription(), c.Message);
        }
    }
}

TEST(TRV_FileScannerW, WorkersTakeTheScannersSettingsAndOptions)
{
    UserConfigStub config;
    config.AdvancedOptions[TRV_SCAN_OPTION_FOLLOW_LINKS] = 1;
    config.AdvancedOptions[TRV_SCAN_OPTION_DETECT_RECURSION] = 2;  // any non-zero number is on
    config.AdvancedOptions[TRV_SCAN_OPTION_SHOW_ERRORS] = 0;
    TRV_FileScanner scanner(&config, nullptr);
    TRV_FastDataQueue<TRV_FileTask*> queue(4);
    TRV_FileScannerW2 worker(&queue, &queue, &scanner);
    ASSERT_TRUE(worker.IsObjectValid());
    EXPECT_EQ(worker.GetFollowLinks(), 1);
    EXPECT_EQ(worker.GetDetectRecursion(), 1);
    EXPECT_EQ(worker.GetShowScanningErrors(), 0);
    // This option and the crash log option were not set above and must read as off.
    EXPECT_EQ(worker.GetAbortOnCriticalErrors(), 0);
    EXPECT_EQ(worker.GetCrashLogging(), 0);
    EXPECT_EQ(worker.GetProcessStatus(), TRV_STATUS_IDLE);
    EXPECT_EQ(worker.GetFileTaskCount(), 0u);

    // Without a scanner's queues there is no worker.
    TRV_FileScannerW1 orphan(nullptr, &queue, &scanner);
    EXPECT_FALSE(orphan.IsObjectValid());

    // Without a user configuration every option is off.
    TRV_FileScanner bare(nullptr, nullptr);
    TRV_FileScannerW1 plain(&queue, &queue, &bare);
    EXPECT_EQ(plain.GetFollowLinks(), 0);
    EXPECT_EQ(plain.GetDetectRecursion(), 0);
    uint32_t out = 0;
    EXPECT_EQ(plain.HandleScanError("/x", TRV_ERR_PATH_TOO_LONG, &out), 1);  // no log to write to
}

TEST(TRV_FileScannerW, StartTwiceWarnsAndStopEndsTheThread)
{
    UserConfigStub config;
    TRV_FileScanner scanner(&config, nullptr);
    scanner.SetDirScanMode(1);
    TRV_FastDataQueue<TRV_FileTask*> queue(4);
    for (int kind : {1, 2}) {
        SCOPED_TRACE(kind);
        std::unique_ptr<TRV_FileScannerW> worker;
        if (kind == 1)
            worker = std::make_unique<TRV_FileScannerW1>(&queue, &queue, &scanner);
        else
            worker = std::make_unique<TRV_FileScannerW2>(&queue, &queue, &scanner);
        EXPECT_EQ(worker->Stop(), 1);  // not running: at once
        ASSERT_EQ(worker->Start(), 1);
        // Only kind 2 can be checked for running here: with no inputs a W1 worker may have ended
        // before its status is read, and a second start would then prove nothing.
        if (kind == 2) {
            // A W2 worker runs until it is stopped, even with nothing to do.
            EXPECT_EQ(worker->GetProcessStatus(), TRV_STATUS_RUNNING);
            ReportCapture capture;
            EXPECT_EQ(worker->Start(), 0);
            EXPECT_TRUE(capture.Contains("TRV_FileScannerW2::Start: Already running"));
        }
        EXPECT_EQ(worker->Stop(), 1);
        // Whether the worker ends as idle or completed is left open; only running and failed are
        // ruled out.
        EXPECT_NE(worker->GetProcessStatus(), TRV_STATUS_RUNNING);
        EXPECT_NE(worker->GetProcessStatus(), TRV_STATUS_FAILED);
    }
}

// An engine whose ready queue is smaller than its pool holds the workers up
// but loses no file.
TEST(TRV_FileScannerW, AFullReadyQueueDelaysButLosesNothing)
{
    TempDir dir;
    std::multiset<std::string> expected;
    for (int i = 0; i < 20; ++i) {
        const std::string path = dir / ("f" + std::to_string(i));
        MakeFile(path);
        expected.insert(path);
    }
    for (uint32_t mode : {0u, 1u}) {
        SCOPED_TRACE(mode);
        UserConfigStub config;
        TRV_FileScanner scanner(&config, nullptr);
        scanner.SetDirScanMode(mode);
        scanner.AddInputDirectory(dir.Path().c_str(), 0, nullptr);
        // Sixteen tasks circulate but the ready queue holds two, so a worker fills tasks faster
        // than it can hand them over and has to wait.
        TRV_FastDataQueue<TRV_FileTask*> freeQueue(16);
        TRV_FastDataQueue<TRV_FileTask*> readyQueue(2);
        std::vector<std::unique_ptr<TRV_FileTask>> pool;
        for (int i = 0; i < 16; ++i) {
            pool.push_back(std::make_unique<TRV_FileTask>());
            freeQueue.PushItem(pool.back().get());
        }
        scanner.SetInputQueue(&freeQueue);
        scanner.SetOutputQueue(&readyQueue);
        ReportCapture capture;
        ASSERT_EQ(scanner.StartProcess(), 1);
        std::multiset<std::string> seen;
        for (int polls = 0; polls < 300; ++polls) {
            // The status is read before the pop. Read after an empty pop, it could already say
            // finished although a worker had pushed its last task in between, and that file would
            // be missed.
            const uint32_t status = scanner.GetProcessStatus();
            TRV_FileTask* task = nullptr;
            if (readyQueue.PopItem(&task, 100)) {
                seen.insert(task->GetFullName());
                freeQueue.PushItem(task);
                continue;
            }
            // A finished status is not enough to leave: the loop also waits until all 16 tasks are
            // back on the free queue, so none is still on its way to the consumer.
            if (status != TRV_STATUS_RUNNING && freeQueue.Count() == 16)
                break;
        }
        scanner.StopAll();
        EXPECT_EQ(seen, expected);
        // Shows that the full queue was really met; without it the comparison above could pass
        // with the waiting path unused.
        EXPECT_TRUE(capture.Contains("the ready queue is full"));
    }
}

}  // namespace
