// The synchronization and copy logs: file names by mode and format, lines
// of a copy run and of a synchronization run, RFC 4180 fields, the task and
// error blocks, the history kept per series (another command's series and
// other files untouched), and formats that cannot be written refused at
// Init.
#include "engine/TRV_RunLog.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../FileSyncTestSupport.h"
#include "options/TRV_LogOptions.h"
#include "settings/TRV_CopyOperation.h"
#include "sync/TRV_CopyLog.h"
#include "sync/TRV_CopyManager.h"
#include "sync/TRV_CopyTask.h"
#include "sync/TRV_SyncLog.h"
#include "text/TRV_Time.h"
#include "support/TempDir.h"

namespace {

// Gives the bare file names in sorted order, because a directory iterator promises no order and
// the tests compare whole lists or pick names by index.
std::vector<std::string> LogNames(const std::string& directory)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void SetLog(TRV_LogOptions* options, uint32_t mode, uint32_t format, uint32_t history)
{
    options->SetMode(mode);
    options->SetFormat(format);
    options->SetHistory(history);
}

// Runs one copy to its end and returns its final status. A failing Init gives 1000, so the
// caller's comparison with the expected status fails there. The manager is local, so it is gone
// before the caller reads the log files.
uint32_t RunLoggedCopy(SyncFixture* fixture, TRV_CopyOperation* operation, const std::string& input)
{
    TRV_CopyManager manager(fixture->Product(), fixture->User(), fixture->Params());
    TRV_List<uint32_t> dirs;
    dirs.AddItemToTail(0, input.c_str());
    if (!manager.Init(operation, &dirs, nullptr))
        return 1000;
    manager.StartProcess();
    manager.Wait(TRV_INFINITE);
    manager.StopProcess(0);
    return manager.GetProcessStatus();
}

}  // namespace

TEST(RunLogNames, DatePartsExtensionsAndCommandNames)
{
    // The mode sets how much of the date goes into a file name, and so how long runs share a file:
    // mode 0 gives 15 characters, mode 2 the 8 of a day, mode 3 six, and mode 4 nothing.
    EXPECT_EQ(TRV_RunLog::DatePart(0).size(), 15u);
    EXPECT_EQ(TRV_RunLog::DatePart(1).size(), 11u);
    EXPECT_EQ(TRV_RunLog::DatePart(2).size(), 8u);
    EXPECT_EQ(TRV_RunLog::DatePart(3).size(), 6u);
    EXPECT_EQ(TRV_RunLog::DatePart(4), "");
    EXPECT_STREQ(TRV_RunLog::Extension(1), "txt");
    EXPECT_STREQ(TRV_RunLog::Extension(2), "csv");
    EXPECT_STREQ(TRV_RunLog::Extension(5), "xml");
    EXPECT_EQ(TRV_RunLog::NamePart("Daily Backup"), "daily_backup");
    // Dots, slashes, wildcards and brackets are dropped and letters lowered, so this command name
    // adds no directory step to the log path. A blank becomes an underscore, as in daily_backup.
    EXPECT_EQ(TRV_RunLog::NamePart("../Etc/*back?up[1]"), "etcbackup1");
}

// The history keeps the newest files of one series only: the series of
// "backup" never takes "backup daily"'s files, nor files of other shapes.
TEST(RunLogHistory, TrimsOnlyItsOwnSeries)
{
    TempDir tmp;
    const std::string dir = tmp.Path();
    std::vector<std::string> own;
    for (int day = 1; day <= 12; ++day) {
        char name[64];
        snprintf(name, sizeof(name), "harbrook_sync_log_backup_202601%02d.txt", day);
        // The third argument counts units of 100 nanoseconds, so each file is one second newer
        // than the one before, and the order by time agrees with the order by name.
        WriteSyncFile(dir + "/" + name, "x", day * 10000000LL);
        own.push_back(name);
    }
    // Each name is a near miss for the series: a longer command name, a tail that is not a date,
    // and another extension.
    const std::vector<std::string> others = {"harbrook_sync_log_backup_daily_20260101.txt",
                                             "harbrook_sync_log_backup_notes.txt",
                                             "harbrook_sync_log_backup_20260101.csv"};
    for (const std::string& name : others)
        WriteSyncFile(dir + "/" + name, "y");
    ASSERT_TRUE(TRV_RunLog::ManageLogFiles(dir, "harbrook_sync_log_backup", "txt", 10));
    // Twelve files with a limit of 10 leave two too many, so days 01 and 02 go and the expected
    // list starts at the third name.
    std::vector<std::string> expected(own.begin() + 2, own.end());
    expected.insert(expected.end(), others.begin(), others.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(LogNames(dir), expected);
    // Within the limit nothing goes.
    ASSERT_TRUE(TRV_RunLog::ManageLogFiles(dir, "harbrook_sync_log_backup", "txt", 10));
    EXPECT_EQ(LogNames(dir), expected);
}

// A copy run writes its copy log, task log and error log by mode and format;
// a name holding a comma stays one CSV field.
TEST(CopyLogRun, WritesEveryLogByModeAndFormat)
{
    TempDir tmp;
    const std::string logs = tmp / "logs";
    std::filesystem::create_directories(logs);
    WriteSyncFile(tmp / "S/in/a,b.txt", "alpha");
    WriteSyncFile(tmp / "S/in/c.txt", "gamma");
    // A directory that is not empty already stands where c.txt should go, while a,b.txt has a free
    // place. The run therefore ends with errors, and each log has both or one of these outcomes to
    // show.
    std::filesystem::create_directories(tmp / "D/in/c.txt/blocker");  // one copy fails
    SyncFixture fixture(tmp / "state");
    TRV_CopyOperation operation(fixture.User());
    operation.AddDestDirectory((tmp / "D").c_str());
    operation.SetCommandName("Nightly");
    operation.SetSaveCopyLog(1);
    operation.SetCopyLogDirectory(logs.c_str());
    // The three logs share one directory but differ in mode and format: the copy log is CSV by
    // day, the task log is text in mode 3, and the error log is CSV in mode 0.
    SetLog(operation.GetCopyLogOptions(), 2, 2, 10);
    operation.SetSaveTaskLog(1);
    operation.SetTaskLogDirectory(logs.c_str());
    SetLog(operation.GetTaskLogOptions(), 3, 1, 10);
    operation.SetSaveErrorLog(1);
    operation.SetErrorLogDirectory(logs.c_str());
    SetLog(operation.GetErrorLogOptions(), 0, 2, 10);
    EXPECT_EQ(RunLoggedCopy(&fixture, &operation, tmp / "S/in"), TRV_STATUS_COMPLETED_WITH_ERRORS);
    const std::vector<std::string> names = LogNames(logs);
    ASSERT_EQ(names.size(), 3u);
    // The time of the run is not known in advance, so its 7 characters are taken from the name
    // itself: the prefix is 21 long and the date 8, which puts them at offset 29. Sorting puts
    // errors first, then log, then tasks.
    EXPECT_EQ(names[0], "harbrook_copy_errors_" + TRV_RunLog::DatePart(0).substr(0, 8) +
                            names[0].substr(21 + 8, 7) + ".csv");
    EXPECT_EQ(names[1], "harbrook_copy_log_" + TRV_RunLog::DatePart(2) + ".csv");
    EXPECT_EQ(names[2], "harbrook_copy_tasks_" + TRV_RunLog::DatePart(3) + ".txt");
    const std::string copyLog = ReadSyncFile(logs + "/" + names[1]);
    EXPECT_NE(copyLog.find(",READY,5,"), std::string::npos) << copyLog;
    EXPECT_NE(copyLog.find(",ERROR,5,"), std::string::npos) << copyLog;
    EXPECT_NE(copyLog.find("\"" + (tmp / "S/in/a,b.txt") + "\""), std::string::npos) << copyLog;
    EXPECT_NE(copyLog.find(" Sec,"), std::string::npos) << copyLog;
    const std::string tasks = ReadSyncFile(logs + "/" + names[2]);
    EXPECT_NE(tasks.find("Copy Command:   Nightly\n"), std::string::npos) << tasks;
    EXPECT_NE(tasks.find("Copy Status:    Completed With Errors\n"), std::string::npos) << tasks;
    EXPECT_NE(tasks.find("Copy Files:     1\n"), std::string::npos) << tasks;
    EXPECT_NE(tasks.find("Copy Errors:    1\n"), std::string::npos) << tasks;
    const std::string errors = ReadSyncFile(logs + "/" + names[0]);
    EXPECT_NE(errors.find("Copy Command,Nightly\n"), std::string::npos) << errors;
    EXPECT_NE(errors.find("c.txt"), std::string::npos) << errors;

    // A second run of the day appends to the same copy log.
    const size_t before = copyLog.size();
    EXPECT_EQ(RunLoggedCopy(&fixture, &operation, tmp / "S/in"), TRV_STATUS_COMPLETED_WITH_ERRORS);
    EXPECT_GT(ReadSyncFile(logs + "/" + names[1]).size(), before);
}

// A log format that cannot be written, or a missing directory, fails Init.
TEST(CopyLogInit, RefusesUnwritableFormatsAndMissingDirectories)
{
    TempDir tmp;
    SyncFixture fixture(tmp / "state");
    TRV_CopyOperation operation(fixture.User());
    operation.SetCopyLogDirectory(tmp.Path().c_str());
    TRV_CopyLog log;
    // Format 5 has the extension xml in TRV_RunLog and is still refused here, so a known extension
    // does not mean that the copy log can write the format.
    for (uint32_t format : {0u, 5u, 6u}) {
        SetLog(operation.GetCopyLogOptions(), 2, format, 10);
        EXPECT_FALSE(log.Init(fixture.User(), &operation)) << format;
    }
    // With format 1 the same operation and log object pass, which ties the refusals above to the
    // format. It also shows that a failed Init does not spoil the log for a later one.
    SetLog(operation.GetCopyLogOptions(), 2, 1, 10);
    EXPECT_TRUE(log.Init(fixture.User(), &operation));
    operation.SetCopyLogDirectory((tmp / "missing").c_str());
    EXPECT_FALSE(log.Init(fixture.User(), &operation));
}

// The log never writes through a link planted under its file's name.
TEST(CopyLogInit, DoesNotFollowALinkAtTheLogName)
{
    TempDir tmp;
    SyncFixture fixture(tmp / "state");
    WriteSyncFile(tmp / "victim", "keep");
    TRV_CopyOperation operation(fixture.User());
    operation.SetCopyLogDirectory(tmp.Path().c_str());
    SetLog(operation.GetCopyLogOptions(), 2, 1, 10);
    TRV_CopyLog log;
    ASSERT_TRUE(log.Init(fixture.User(), &operation));
    // Init has to come first, since the link is placed at the name that GetLogFile gives after it.
    // Init must not have made the file yet, or create_symlink would throw.
    std::filesystem::create_symlink(tmp / "victim", log.GetLogFile());
    TRV_CopyTask task(TRV_COPY_TASK_FILE);
    task.SetSourceFileName("/x/a.txt");
    task.SetProcessStatus(TRV_STATUS_COMPLETED);
    task.SetDestFileName("/y/a.txt");
    EXPECT_TRUE(log.AddCopyTask(&task));
    // AddCopyTask accepts the task, and the refusal shows only when Flush is to write it out.
    EXPECT_FALSE(log.Flush(1));
    EXPECT_EQ(ReadSyncFile(tmp / "victim"), "keep");
}

// A stream synchronization with its logs on: one line per action in the
// command's own series, and the task block.
TEST(SyncLogRun, StreamSyncWritesItsLogs)
{
    TempDir tmp;
    const std::string logs = tmp / "logs";
    std::filesystem::create_directories(logs);
    WriteSyncFile(tmp / "S/a.txt", "alpha", 100 * 10000000LL);
    WriteSyncFile(tmp / "S/sub/b.txt", "beta", 100 * 10000000LL);
    SyncFixture fixture(tmp / "state");
    auto operation = fixture.Operation(tmp / "S", tmp / "D", TRV_SYNC_MODE_SD, TRV_SYNC_PROCESS_STREAM);
    operation->SetSaveSyncLog(1);
    operation->SetSyncLogDirectory(logs.c_str());
    SetLog(operation->GetSyncLogOptions(), 2, 1, 10);
    operation->SetSaveTaskLog(1);
    operation->SetTaskLogDirectory(logs.c_str());
    SetLog(operation->GetTaskLogOptions(), 2, 2, 10);
    TRV_SyncManager manager(fixture.Product(), fixture.User(), fixture.Params());
    ASSERT_EQ(fixture.Run(&manager, operation.get(), "Daily Backup"), TRV_STATUS_COMPLETED);
    const std::string date = TRV_RunLog::DatePart(2);
    // The synchronization log carries the command's name as NamePart gives it, Daily Backup as
    // daily_backup; the task log's name below has only the date.
    const std::string syncLog = ReadSyncFile(logs + "/harbrook_sync_log_daily_backup_" + date + ".txt");
    EXPECT_NE(syncLog.find("READY    Create File"), std::string::npos) << syncLog;
    EXPECT_NE(syncLog.find("Create Directory"), std::string::npos) << syncLog;
    EXPECT_NE(syncLog.find(" --> " + (tmp / "D/sub/b.txt")), std::string::npos) << syncLog;
    const std::string tasks = ReadSyncFile(logs + "/harbrook_sync_tasks_" + date + ".csv");
    EXPECT_NE(tasks.find("Sync Command,Daily Backup\n"), std::string::npos) << tasks;
    EXPECT_NE(tasks.find("Sync Status,Completed\n"), std::string::npos) << tasks;
}

// A two-way conflict is one line of the synchronization log, as text and
// as CSV: both files and the name the older edit keeps.
TEST(SyncLogRun, AConflictKeptBothWaysIsLogged)
{
    for (const uint32_t format : {1u, 2u}) {
        SCOPED_TRACE(format == 1 ? "text" : "CSV");
        TempDir tmp;
        const std::string logs = tmp / "logs";
        std::filesystem::create_directories(logs);
        WriteSyncFile(tmp / "S/doc.txt", "v1");
        SyncFixture fixture(tmp / "state");
        auto operation = fixture.Operation(tmp / "S", tmp / "D", TRV_SYNC_MODE_STW, TRV_SYNC_PROCESS_STREAM);
        {
            // The first run brings both sides to the same doc.txt, so that the later edits count
            // as changes on both sides. The log directory is set after it, so the log read below
            // comes from the second run.
            TRV_SyncManager first(fixture.Product(), fixture.User(), fixture.Params());
            ASSERT_EQ(fixture.Run(&first, operation.get(), "Two Way"), TRV_STATUS_COMPLETED);
        }
        // S gets a time 100 seconds past the base and D one 200 seconds past it, so the edit on S
        // is the older one and is kept under the conflict name.
        WriteSyncFile(tmp / "S/doc.txt", "edit s", 100 * 10000000LL);
        WriteSyncFile(tmp / "D/doc.txt", "edit d, later", 200 * 10000000LL);
        operation->SetSaveSyncLog(1);
        operation->SetSyncLogDirectory(logs.c_str());
        SetLog(operation->GetSyncLogOptions(), 2, format, 10);
        TRV_SyncManager manager(fixture.Product(), fixture.User(), fixture.Params());
        ASSERT_EQ(fixture.Run(&manager, operation.get(), "Two Way"), TRV_STATUS_COMPLETED);
        const std::string syncLog = ReadSyncFile(logs + "/harbrook_sync_log_two_way_" + TRV_RunLog::DatePart(2) +
                                                 (format == 1 ? ".txt" : ".csv"));
        // Built from the time of the older edit: the 100 * 10000000 units given to S above are the
        // 100 seconds added here. Changing the offset in only one of the two places would give a
        // name the log does not hold.
        const std::string kept =
            TRV_SyncReport::GetConflictName("doc.txt", TRV_UnixTimeToAbsTime(kSyncBaseSeconds + 100, 0));
        const std::string s = tmp / "S/doc.txt";
        const std::string d = tmp / "D/doc.txt";
        if (format == 1) {
            EXPECT_NE(syncLog.find("READY    Keep Both Files"), std::string::npos) << syncLog;
            EXPECT_NE(syncLog.find(s + " <-> " + d + " (older kept as " + kept + ")"), std::string::npos) << syncLog;
        } else {
            // CSV gives the two paths and the kept name as separate fields, with the kept name
            // last on its line; the text form joins them with an arrow and a bracketed note.
            EXPECT_NE(syncLog.find(", READY, Keep Both Files, "), std::string::npos) << syncLog;
            EXPECT_NE(syncLog.find(", " + s + ", " + d + ", " + kept + "\n"), std::string::npos) << syncLog;
        }
    }
}
