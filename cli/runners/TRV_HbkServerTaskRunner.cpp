#include "runners/TRV_HbkServerTaskRunner.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "classify/TRV_ClsReport.h"
#include "commands/TRV_Command.h"
#include "commands/TRV_OperationKinds.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "dup/TRV_DupReport.h"
#include "engine/TRV_HbkCounters.h"
#include "fs/TRV_FileSystem.h"
#include "logs/TRV_ProcessLog.h"
#include "net/TRV_NetTransport.h"
#include "net/TRV_ShareMounts.h"
#include "platform/TRV_ConsoleKeyboard.h"
#include "remote/TRV_HarbrookInterface.h"
#include "runners/TRV_HbkClsRunner.h"
#include "runners/TRV_HbkDupRunner.h"
#include "runners/TRV_HbkReportOutput.h"
#include "runners/TRV_HbkRetryWait.h"
#include "runners/TRV_HbkRunFrame.h"
#include "runners/TRV_HbkSearchRunner.h"
#include "runners/TRV_HbkSpaceRunner.h"
#include "search/TRV_SearchReport.h"
#include "settings/TRV_SizeOperation.h"
#include "size/TRV_SizeReport.h"
#include "sync/TRV_SyncReport.h"
#include "sync/export/TRV_SyncExporter.h"
#include "remote/TRV_BatchCommand.h"
#include "remote/TRV_BatchHost.h"
#include "remote/TRV_BatchTask.h"
#include "remote/TRV_BatchTaskList.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"
#include "tool/TRV_HbkContext.h"
#include "tool/TRV_HbkTool.h"

namespace {

constexpr uint32_t kTaskPoll = 200;
// After Esc the task's end is read again at this pace (not in a tight loop).
constexpr uint32_t kTaskStopPoll = 100;
constexpr uint32_t kTaskTextSize = 260;
constexpr uint32_t kTaskDownloadBlock = 16384;

// Idle, running, paused, and pending: a task that waits for a free slot
// (the server's active-task limit) still has its run before it.
bool TaskIsActive(uint32_t status)
{
    return status == 10 || status == 11 || status == 12 || status == 14;
}

// One task of the server's list as the waits need it; a server that does
// not tell a field leaves its default.
struct ListedTask {
    uint32_t Id = 0, Status = 0, Group = TRV_NO_ID, Parent = TRV_NO_ID;
};

// The server's task list; empty when it cannot be read.
std::vector<ListedTask> ListTasks(TRV_HarbrookInterface* connection)
{
    std::vector<ListedTask> entries;
    TRV_ConfigObj* list = nullptr;
    if (!connection->GetTaskList(0xFFFFFFFF, &list) || !list)
        return entries;
    std::unique_ptr<TRV_ConfigObj> owned(list);
    for (const TRV_Field* field = list->GetFieldList()->GetHead(); field; field = field->GetNext()) {
        if (!field->IsConfigObj())
            continue;
        const auto* task = static_cast<const TRV_ConfigObj*>(field);
        ListedTask entry;
        if (!task->GetField("Id", &entry.Id) || !task->GetField("Stat", &entry.Status))
            continue;
        task->GetField("GroupId", &entry.Group);
        task->GetField("ParentId", &entry.Parent);
        entries.push_back(entry);
    }
    return entries;
}

// The other tasks of the command group that the task belongs to, in the
// order they were started, that had not ended when the list was read (a
// group's start names its last member's task). Empty when the task is not
// one of a group or the server does not tell tasks' groups.
std::vector<uint32_t> ActiveGroupMembers(TRV_HarbrookInterface* connection, uint32_t taskId)
{
    std::vector<uint32_t> members;
    const std::vector<ListedTask> entries = ListTasks(connection);
    uint32_t group = TRV_NO_ID;
    for (const ListedTask& entry : entries)
        if (entry.Id == taskId)
            group = entry.Group;
    if (group == TRV_NO_ID)
        return members;
    for (const ListedTask& entry : entries)
        if (entry.Group == group && entry.Id < taskId && TaskIsActive(entry.Status))
            members.push_back(entry.Id);
    std::sort(members.begin(), members.end());
    return members;
}

// The tasks the end of a task started on the server (a duplicates search's
// removal), oldest first.
std::vector<uint32_t> StartedTasks(TRV_HarbrookInterface* connection, uint32_t taskId)
{
    std::vector<uint32_t> started;
    for (const ListedTask& entry : ListTasks(connection))
        if (entry.Parent == taskId)
            started.push_back(entry.Id);
    std::sort(started.begin(), started.end());
    return started;
}

// What the server says when a start found the task list full, and when it
// answered a task that was running already instead of making one.
constexpr const char* kTaskListFull = "The task queue is full";
constexpr const char* kNoNewTask = "no new task was started";

// A synchronization the server ran: its report holds the run's results
// and the actions it carried out as it went, not a plan to review.
const TRV_HbkReportTexts kServerSyncTexts = {
    "File Synchronization",
    "\nSaving File Synchronization Report ...\n",
    "\nFile Synchronization Report Saved To:\n\n%s\n",
    0,
    0,
};

constexpr const char* kServerSyncTitle = "File Synchronization Report";

bool TaskIsReportType(uint32_t type)
{
    return TRV_OperationHas(type, TRV_OP_BATCH_ANALYSIS) == 1;
}

// A batch task that will not change any more.
bool TaskIsBatchTaskDone(uint32_t status)
{
    return status == 0 || status == 1 || status == 17 || status == 22 || status == 24;
}

const char* TaskPlural(uint64_t count)
{
    return count == 1 ? "" : "s";
}

// One Esc waiting at the console (other keys are consumed).
bool TaskEscPressed()
{
    bool esc = false;
    while (TRV_ConsoleKeyboard::KbHit()) {
        if (TRV_ConsoleKeyboard::GetChar() == TRV_KEY_ESC)
            esc = true;
    }
    return esc;
}

void TaskBackspace(size_t count)
{
    printf("%s", std::string(count, '\b').c_str());
}

}  // namespace

int TRV_HbkServerTaskRunner::HasResultOption() const
{
    return m_Tool->HasOption("show_stats") || m_Tool->HasOption("show_results") || HasReportFileOption() ||
           m_Tool->HasOption("save_to_database");
}

int TRV_HbkServerTaskRunner::HasReportFileOption() const
{
    return m_Tool->HasOption("save_report") || m_Tool->HasOption("save_html_report") ||
           m_Tool->HasOption("save_text_report") || m_Tool->HasOption("save_csv_report");
}

template <class Report, class Runner, class Show, class Save>
int TRV_HbkServerTaskRunner::ShowLoadedReport(const char* localPath, Show show, Save save)
{
    Report report(m_Tool->GetConfig(), m_Tool->GetUserConfig(), m_Tool->GetParams());
    uint32_t error = 0;
    if (!report.Load(localPath, 1, nullptr, &error))
        return 0;
    Runner runner(m_Tool);
    if (m_Tool->HasOption("show_results")) {
        printf("\n");
        show(&report, &runner);
    }
    uint32_t saved = 0;
    if (HasReportFileOption())
        save(&report, &runner, &saved);
    if (m_Tool->HasOption("save_to_database"))
        runner.SaveReportToDatabase(&report);
    return 1;
}

// ---- server_execute

int TRV_HbkServerTaskRunner::CheckBenchmarkOptions() const
{
    // The server keeps no benchmark report to fetch: an option that asks
    // for one is refused before the task starts, never left unsaid.
    for (const char* option : {"save_report", "save_html_report", "save_text_report", "save_csv_report",
                               "save_xml_report", "save_pdf_report", "save_xlsx_report", "save_to_database"}) {
        if (m_Tool->HasOption(option)) {
            printf("The option '-%s' does not apply to a disk benchmark run by the server: the server keeps no "
                   "benchmark report (run the benchmark with -execute to save one).\n",
                   option);
            return 0;
        }
    }
    return 1;
}

int TRV_HbkServerTaskRunner::CmdServerExecute()
{
    const std::string name = m_Tool->GetOption("server_execute", TRV_MAX_PATH);
    if (name.empty()) {
        printf("No user-defined command specified.\n");
        return 0;
    }
    std::unique_ptr<TRV_HarbrookInterface> connection;
    if (!m_Server.ConnectToServer(&connection))
        return 0;
    uint32_t exists = 0, type = 0, id = 0;
    if (connection->IsCommandExists(name.c_str(), &exists, &type, &id) && exists == 1) {
        if (type == TRV_CMD_PERF && !CheckBenchmarkOptions())
            return 0;
        return StartServerCommand(connection.get(), name.c_str());
    }
    if (TRV_IsFileExists(name.c_str()))
        return ExecuteServerCommand(connection.get(), name.c_str());
    printf("Invalid user-defined command - %s\n", name.c_str());
    return 0;
}

int TRV_HbkServerTaskRunner::StartServerCommand(TRV_HarbrookInterface* connection, const char* name)
{
    TRV_HbkContext* context = m_Tool->GetContext();
    uint32_t taskId = 0;
    int started = 0;
    // The server starts no second task of a command whose task has not
    // ended (it runs, waits, or is paused and goes on): it answers that
    // task's number.
    uint32_t runningTask = TRV_NO_ID;
    uint32_t runningStatus = 0;
    const bool withInputs = context->GetInputDirs()->Count() || context->GetInputFiles()->Count();
    // A server whose task list is full of tasks that have not ended yet
    // refuses the start; it is tried again within the retry time, as a
    // busy connection is.
    TRV_HbkRetryWait retry;
    for (;;) {
        if (withInputs) {
            started =
                connection->StartCommandEx(name, context->GetInputDirs(), context->GetInputFiles(), 0, &taskId);
        } else {
            uint32_t type = 0, status = 0, task = TRV_NO_ID, errors = 0, progress = 0, files = 0, processFiles = 0;
            uint64_t space = 0, processSpace = 0;
            if (connection->GetCommandStatus(name, &type, &status, &task, &errors, &progress, &files, &space,
                                             &processFiles, &processSpace) &&
                TaskIsActive(status)) {
                runningTask = task;
                runningStatus = status;
            }
            started = connection->StartCommand(name, 0, &taskId);
        }
        if (started || m_Server.LastServerMessage(connection).find(kTaskListFull) == std::string::npos ||
            !retry.WaitToRetry())
            break;
    }
    if (!started) {
        m_Server.ShowServerDebugLog(connection);
        printf("Error executing command - %s\n", name);
        return 0;
    }
    // The server says so when it made no task of this call: another
    // client's start, read before, may have made the one answered.
    const bool reused = m_Server.LastServerMessage(connection).find(kNoNewTask) != std::string::npos;
    // A paused task of the command the start resumed.
    const bool same = runningTask != TRV_NO_ID && taskId == runningTask;
    if (same && runningStatus == 12)
        printf("%s - resumed the paused task %ld\n", name, static_cast<long>(taskId));
    else if (reused || same)
        printf("%s - already running as task %ld\n", name, static_cast<long>(taskId));
    else
        printf("%s - command submitted as task - %ld\n", name, static_cast<long>(taskId));
    fflush(stdout);
    return FollowServerTask(connection, taskId);
}

int TRV_HbkServerTaskRunner::ExecuteServerCommand(TRV_HarbrookInterface* connection, const char* path)
{
    TRV_Command command(m_Tool->GetUserConfig());
    if (!command.Load(m_Tool->GetParams(), path))
        return 0;
    if (!command.GetName() || !*command.GetName())
        command.SetName(path);
    uint32_t taskId = 0;
    if (!connection->StartCommandObj(&command, 0, &taskId)) {
        m_Server.ShowServerDebugLog(connection);
        printf("Error executing command - %s\n", path);
        return 0;
    }
    printf("%s - command submitted as task - %ld\n", path, static_cast<long>(taskId));
    fflush(stdout);
    return FollowServerTask(connection, taskId);
}

int TRV_HbkServerTaskRunner::FollowServerTask(TRV_HarbrookInterface* connection, uint32_t taskId)
{
    if (!HasResultOption() && !m_Tool->HasOption("wait"))
        return 1;
    // A group's members are waited for one after the other, the one whose
    // task the start named last; the group failed when one of them did.
    int result = 1;
    for (const uint32_t member : ActiveGroupMembers(connection, taskId)) {
        printf("Waiting for task - %ld\n", static_cast<long>(member));
        if (!WaitForServerTask(connection, member))
            result = 0;
    }
    if (!WaitForServerTask(connection, taskId) || !result)
        return 0;
    // A synchronization's report is saved whatever it counted: a run that
    // copied nothing still has its results to say.
    if (HasResultOption() && (m_Tool->GetContext()->GetCounters()->TotalFiles > 0 || m_FollowedSync)) {
        if (!ShowServerTaskReport(connection, taskId) && m_FollowedSync)
            result = 0;
    }
    // The work the task started when it ended (a duplicates removal) is
    // part of it: followed too, and so on down.
    std::vector<uint32_t> pending = StartedTasks(connection, taskId);
    for (size_t at = 0; at < pending.size(); ++at) {
        printf("Waiting for task - %ld\n", static_cast<long>(pending[at]));
        if (!WaitForServerTask(connection, pending[at]))
            result = 0;
        for (const uint32_t next : StartedTasks(connection, pending[at]))
            pending.push_back(next);
    }
    return result;
}

int TRV_HbkServerTaskRunner::ReadStatus(TRV_HarbrookInterface* connection, uint32_t taskId, uint32_t* status,
                                        std::string* progress, uint32_t* processErrors, std::string* statusOut)
{
    uint32_t type = 0, totalFiles = 0, mode = 0;
    uint64_t totalSpace = 0;
    char statusText[kTaskTextSize] = {};
    char progressText[kTaskTextSize] = {};
    if (!connection->GetTaskStatus(taskId, &type, status, statusText, progressText, &totalFiles, &totalSpace,
                                   processErrors, &mode))
        return 0;
    *progress = progressText;
    if (statusOut)
        *statusOut = statusText;
    m_FollowedSync = type == TRV_CMD_SYNC;
    return 1;
}

int TRV_HbkServerTaskRunner::WaitForServerTask(TRV_HarbrookInterface* connection, uint32_t taskId)
{
    printf("\n");
    uint32_t status = 0, processErrors = 0;
    std::string progress;
    auto readFailed = [&]() {
        printf("Error getting task status.\n");
        return 0;
    };
    if (!ReadStatus(connection, taskId, &status, &progress, &processErrors))
        return readFailed();
    size_t shown = 0;
    bool esc = false;
    // The line is redrawn in place on a terminal only; elsewhere (a file, a
    // pipe) each new progress text is a line of its own.
    const bool terminal = TRV_ConsoleKeyboard::IsOutputTerminal() != 0;
    std::string printed;
    while (TaskIsActive(status)) {
        if (terminal) {
            const std::string line = progress + "    ";
            printf("%s", line.c_str());
            shown = line.size();
        } else if (progress != printed) {
            printf("%s\n", progress.c_str());
            printed = progress;
        }
        fflush(stdout);
        TRV_Sleep(kTaskPoll);
        if (terminal)
            TaskBackspace(shown);
        if (TaskEscPressed()) {
            esc = true;
            break;
        }
        if (!ReadStatus(connection, taskId, &status, &progress, &processErrors))
            return readFailed();
    }
    if (esc) {
        connection->StopTask(taskId);
        do {
            TRV_Sleep(kTaskStopPoll);
            if (!ReadStatus(connection, taskId, &status, &progress, &processErrors))
                return readFailed();
        } while (TaskIsActive(status));
    }
    std::string finalStatus;
    if (!ReadStatus(connection, taskId, &status, &progress, &processErrors, &finalStatus))
        return readFailed();
    if (terminal) {
        printf("%s", std::string(shown, ' ').c_str());
        TaskBackspace(shown);
    }
    printf("%s\n\n", progress.c_str());

    TRV_ConfigObj results("Results", nullptr);
    if (!connection->GetTaskResults(taskId, m_Tool->GetContext()->GetCounters(), &results)) {
        m_Server.ShowServerDebugLog(connection);
        printf("Error getting task results.\n");
        return 0;
    }
    // The task's own end and error count, as a run of this utility says
    // them: the engine's results count only what its own steps failed.
    TRV_HbkRunFrame::AddStatusFields(&results, finalStatus, processErrors);
    TRV_HbkRunFrame::ShowResults(&results);
    m_EndResults.reset(results.Clone());
    if (processErrors) {
        TRV_ProcessLog log(m_Tool->GetUserConfig());
        if (!connection->GetTaskProcessLog(taskId, &log)) {
            m_Server.ShowServerDebugLog(connection);
            printf("Error getting process log for task - %ld\n", static_cast<long>(taskId));
            return 0;
        }
        printf("\nProcess Log:\n\n");
        log.Show();
    }
    if (status == 0 || status == 17 || status == 24) {
        m_Server.ShowServerDebugLog(connection);
        printf("Error executing task - %ld\n", static_cast<long>(taskId));
        // A stop is the user's choice, not a failure of the command.
        return status == 17 ? 1 : 0;
    }
    return 1;
}

// ---- the task's report

int TRV_HbkServerTaskRunner::ShowServerTaskReport(TRV_HarbrookInterface* connection, uint32_t taskId)
{
    uint32_t type = 0, progressReported = 0, perfMode = 0;
    char commandName[TRV_MAX_PATH] = {};
    if (!connection->GetTaskInfo(taskId, &type, commandName, &progressReported, &perfMode)) {
        printf("Cannot get task info for task - %ld\n", static_cast<long>(taskId));
        return 0;
    }
    if (type == TRV_CMD_SYNC)
        return SaveTaskReportSync(connection, taskId);
    if (!TaskIsReportType(type))
        return 1;
    char local[TRV_MAX_PATH] = {};
    if (!DownloadTaskReport(connection, taskId, local))
        return 0;
    // The analyses with a report view of their own; the others show a
    // duplicate files report.
    using Show = int (TRV_HbkServerTaskRunner::*)(TRV_HarbrookInterface*, uint32_t, const char*);
    struct ShowRow {
        uint32_t Type;
        Show Run;
    };
    static constexpr ShowRow kRows[] = {{TRV_CMD_SEARCH, &TRV_HbkServerTaskRunner::ShowTaskReportSearch},
                                        {TRV_CMD_CLASSIFY, &TRV_HbkServerTaskRunner::ShowTaskReportCls},
                                        {TRV_CMD_ANALYZE, &TRV_HbkServerTaskRunner::ShowTaskReportSize}};
    Show show = &TRV_HbkServerTaskRunner::ShowTaskReportDup;
    for (const ShowRow& row : kRows) {
        if (row.Type == type)
            show = row.Run;
    }
    const int result = (this->*show)(connection, taskId, local);
    TRV_DeleteFile(local);
    return result;
}

int TRV_HbkServerTaskRunner::DownloadTaskReport(TRV_HarbrookInterface* connection, uint32_t taskId, char* localPath)
{
    uint32_t reportId = 0, reportStatus = 0, totalFiles = 0;
    char remote[TRV_MAX_PATH] = {};
    if (!connection->GetTaskReportInfo(taskId, &reportId, &reportStatus, &totalFiles, remote)) {
        printf("Cannot get remote task file name for task - %ld\n", static_cast<long>(taskId));
        return 0;
    }
    if (reportId == TRV_NO_ID || reportStatus != 1) {
        printf("Cannot access report file for task - %ld\n", static_cast<long>(taskId));
        return 0;
    }
    char local[TRV_MAX_PATH] = {};
    if (!m_Tool->BuildTaskFileName(static_cast<int32_t>(taskId), local, sizeof(local))) {
        printf("Cannot build local task file name for task - %ld\n", static_cast<long>(taskId));
        return 0;
    }
    uint32_t error = 0;
    if (!connection->GetNetTransport()->DownloadFile(remote, local, kTaskDownloadBlock, 0, &error, nullptr, nullptr,
                                                     nullptr)) {
        printf("Cannot download task results file.\n");
        return 0;
    }
    TRV_StrnCpy(localPath, local, TRV_MAX_PATH);
    return 1;
}

int TRV_HbkServerTaskRunner::ShowTaskReportSearch(TRV_HarbrookInterface*, uint32_t, const char* localPath)
{
    return ShowLoadedReport<TRV_SearchReport, TRV_HbkSearchRunner>(
        localPath, [](TRV_SearchReport* report, TRV_HbkSearchRunner* runner) { runner->ShowSearchResults(report); },
        [](TRV_SearchReport* report, TRV_HbkSearchRunner* runner, uint32_t* saved) {
            runner->SaveReportFiles(report, "", saved);
        });
}

int TRV_HbkServerTaskRunner::ShowTaskReportCls(TRV_HarbrookInterface*, uint32_t, const char* localPath)
{
    return ShowLoadedReport<TRV_ClsReport, TRV_HbkClsRunner>(
        localPath, [](TRV_ClsReport* report, TRV_HbkClsRunner*) { report->ShowClassificationResults(); },
        [](TRV_ClsReport* report, TRV_HbkClsRunner* runner, uint32_t* saved) {
            runner->SaveReportFiles(report, "", saved);
        });
}

int TRV_HbkServerTaskRunner::ShowTaskReportSize(TRV_HarbrookInterface*, uint32_t, const char* localPath)
{
    TRV_HbkTool* tool = m_Tool;
    return ShowLoadedReport<TRV_SizeReport, TRV_HbkSpaceRunner>(
        localPath, [](TRV_SizeReport* report, TRV_HbkSpaceRunner* runner) { runner->ShowSpaceResults(report); },
        [tool](TRV_SizeReport* report, TRV_HbkSpaceRunner* runner, uint32_t* saved) {
            // No operation settings of the run here: the report's own levels.
            TRV_SizeOperation unset(tool->GetUserConfig());
            unset.SetReportLevels(TRV_HBK_SIZE_UNSET_LEVELS);
            unset.SetItemsPerLevel(TRV_HBK_SIZE_UNSET_LEVELS);
            runner->SaveReportFiles(report, &unset, "", saved);
        });
}

int TRV_HbkServerTaskRunner::ShowTaskReportDup(TRV_HarbrookInterface*, uint32_t, const char* localPath)
{
    return ShowLoadedReport<TRV_DupReport, TRV_HbkDupRunner>(
        localPath, [](TRV_DupReport* report, TRV_HbkDupRunner*) { report->ShowDuplicates(); },
        [](TRV_DupReport* report, TRV_HbkDupRunner* runner, uint32_t* saved) {
            runner->SaveReportFiles(report, "", saved);
        });
}

int TRV_HbkServerTaskRunner::SaveTaskReportSync(TRV_HarbrookInterface* connection, uint32_t taskId)
{
    TRV_HbkReportOutput output(m_Tool, kServerSyncTexts);
    if (output.Requested().empty())
        return 1;
    char local[TRV_MAX_PATH] = {};
    if (!DownloadTaskReport(connection, taskId, local))
        return 0;
    TRV_SyncReport report(m_Tool->GetConfig(), m_Tool->GetUserConfig(), m_Tool->GetParams());
    uint32_t error = 0, saved = 0;
    int result = report.Load(local, 1, nullptr, &error);
    if (!result) {
        printf("Cannot read the report of task - %ld\n", static_cast<long>(taskId));
    } else {
        // The report says how the task ended, as its summary above did.
        report.SetReportTitle(kServerSyncTitle);
        TRV_ConfigObj* fields = report.GetResults();
        for (const TRV_Field* field = m_EndResults ? m_EndResults->GetFieldList()->GetHead() : nullptr; field;
             field = field->GetNext()) {
            if (field->IsConfigObj() || !field->GetName())
                continue;
            fields->DeleteField(field->GetName());
            fields->AddField(field->GetName(), field->GetValue() ? field->GetValue() : "", 1);
        }
        result = output.SaveReportFiles<TRV_SyncExporter>(&report, "", &saved);
    }
    TRV_DeleteFile(local);
    return result;
}

// ---- batch commands

int TRV_HbkServerTaskRunner::CmdServerBatchExecute()
{
    std::unique_ptr<TRV_HarbrookInterface> connection;
    if (!m_Server.ConnectToServer(&connection))
        return 0;
    bool cancelled = false;
    return RunServerBatchCommand(connection.get(), &cancelled);
}

int TRV_HbkServerTaskRunner::CmdServerBatchExecuteTest()
{
    uint32_t runs = 1;
    const std::string count = m_Tool->GetOption("i", kTaskTextSize);
    if (!count.empty())
        runs = static_cast<uint32_t>(strtoul(count.c_str(), nullptr, 10));
    std::unique_ptr<TRV_HarbrookInterface> connection;
    if (!m_Server.ConnectToServer(&connection))
        return 0;
    for (uint32_t run = 0; run < runs; ++run) {
        printf("%.4lu ------------- Batch Command Test -------------\n\n", static_cast<unsigned long>(run));
        bool cancelled = false;
        if (!RunServerBatchCommand(connection.get(), &cancelled))
            return 0;
        if (cancelled)
            break;
        if (run + 1 < runs)
            TRV_Sleep(1000);
    }
    return 1;
}

int TRV_HbkServerTaskRunner::ReadBatchStatus(TRV_HarbrookInterface* connection, const char* name,
                                             uint32_t* processStatus, uint32_t* tasksStatus)
{
    uint32_t sessionId = 0, submitted = 0, running = 0, completed = 0, errors = 0;
    return connection->GetBatchCommandStatus(name, &sessionId, processStatus, tasksStatus, &submitted, &running,
                                             &completed, &errors);
}

int TRV_HbkServerTaskRunner::DeleteBatch(TRV_HarbrookInterface* connection, const std::string& name)
{
    if (connection->DeleteBatchCommand(name.c_str()))
        return 1;
    printf("Cannot delete batch command - %s\n", name.c_str());
    return 0;
}

int TRV_HbkServerTaskRunner::RunServerBatchCommand(TRV_HarbrookInterface* connection, bool* cancelled)
{
    *cancelled = false;
    const std::string commandName = m_Tool->GetOption("command", TRV_MAX_NAME);
    if (commandName.empty()) {
        printf("Please, specify a Harbrook command name.\n");
        return 0;
    }
    const std::string servers = m_Tool->GetOption("server", kTaskTextSize);
    if (servers.empty()) {
        printf("Please, specify one or more servers to execute the command on.\n");
        return 0;
    }
    printf("Searching Network Shares ...\n\n");
    TRV_BatchCommand batch;
    size_t start = 0;
    while (start <= servers.size()) {
        size_t end = servers.find_first_of(";, ", start);
        if (end == std::string::npos)
            end = servers.size();
        const std::string host = servers.substr(start, end - start);
        start = end + 1;
        if (host.empty())
            continue;
        std::vector<std::string> shares;
        if (!TRV_GetHostShareMounts(host.c_str(), &shares) || shares.empty())
            continue;
        printf("%lu - network share%s detected on - %s\n", static_cast<unsigned long>(shares.size()),
               TaskPlural(shares.size()), host.c_str());
        TRV_BatchHost* batchHost = nullptr;
        if (!batch.AddHost(host.c_str(), &batchHost) || !batchHost) {
            printf("Cannot add host '%s' to batch command.\n", host.c_str());
            return 0;
        }
        for (const std::string& share : shares) {
            if (!share.empty())
                batchHost->AddShare(share.c_str());
        }
    }
    printf("\n");
    if (batch.GetShareCount() == 0) {
        printf("No accessible network shares detected.\n");
        return 1;
    }
    uint32_t exists = 0, type = 0, id = 0;
    if (!connection->IsCommandExists(commandName.c_str(), &exists, &type, &id)) {
        printf("Cannot check if Harbrook command exists.\n");
        return 0;
    }
    if (exists != 1) {
        printf("Invalid Harbrook command name - %s\n", commandName.c_str());
        return 0;
    }
    if (!TaskIsReportType(type)) {
        printf("The specified command cannot be used in batch operations.\n");
        printf("Please, specify an analysis or search command to execute.\n");
        return 0;
    }
    if (!batch.AddCommand(type, id, commandName.c_str())) {
        printf("Cannot add Harbrook command to the batch command.\n");
        return 0;
    }
    char date[kTaskTextSize] = {};
    char time[kTaskTextSize] = {};
    TRV_FormatAbsTimeEx2(TRV_GetAbsTime(), 3, "-", date, sizeof(date), time, sizeof(time));
    // "YYYY-MM-DD HHMMSS": no ':' in the name.
    std::string stamp = std::string(date) + " ";
    for (const char* c = time; *c; ++c) {
        if (*c != ':')
            stamp += *c;
    }
    const std::string name = TRV_FormatString("Batch Command (%s)", stamp.c_str());
    batch.SetCommandName(name.c_str());
    TRV_ConfigObj object("BatchCommand", nullptr);
    if (!batch.Serialize(&object) || !connection->AddBatchCommandObj(name.c_str(), &object)) {
        m_Server.ShowServerDebugLog(connection);
        printf("Cannot add batch command.\n");
        return 0;
    }
    // From here on the batch command lives on the server: every way out
    // removes it.
    TRV_ConfigObj* startedObject = nullptr;
    TRV_BatchTaskList started;
    if (!connection->StartBatchCommand(name.c_str(), &startedObject) || !startedObject ||
        !started.Deserialize(startedObject)) {
        delete startedObject;
        printf("Cannot start batch command.");
        DeleteBatch(connection, name);
        return 0;
    }
    delete startedObject;
    printf("%s - batch command started (%lu Task%s)\n", name.c_str(), static_cast<unsigned long>(started.Count()),
           TaskPlural(started.Count()));
    printf("\nPlease Wait, Operation In Progress ...\n\n");
    fflush(stdout);

    uint32_t processStatus = 0, tasksStatus = 0, lastSeen = 0;
    if (!ReadBatchStatus(connection, name.c_str(), &processStatus, &tasksStatus)) {
        printf("Cannot get batch command status.\n");
        DeleteBatch(connection, name);
        return 0;
    }
    for (;;) {
        if (tasksStatus != lastSeen) {
            TRV_ConfigObj* tasksObject = nullptr;
            TRV_BatchTaskList fetched;
            if (!connection->GetBatchCommandTasks(name.c_str(), &tasksObject) || !tasksObject ||
                !fetched.Deserialize(tasksObject)) {
                delete tasksObject;
                printf("Cannot get batch command tasks\n");
                DeleteBatch(connection, name);
                return 0;
            }
            delete tasksObject;
            for (auto* node = started.GetHead(); node;) {
                auto* next = node->m_Next;
                const uint32_t batchTaskId = node->m_Item ? node->m_Item->GetBatchTaskId() : TRV_NO_ID;
                TRV_BatchTask* current = nullptr;
                for (auto* other = fetched.GetHead(); other; other = other->m_Next) {
                    if (other->m_Item && other->m_Item->GetBatchTaskId() == batchTaskId) {
                        current = other->m_Item;
                        break;
                    }
                }
                if (!current) {
                    printf("Invalid batch task id - %lu\n", static_cast<unsigned long>(batchTaskId));
                    started.DeleteTask(batchTaskId);
                } else if (TaskIsBatchTaskDone(current->GetProcessStatus())) {
                    printf("%lu - Batch Task Completed\n", static_cast<unsigned long>(batchTaskId));
                    started.DeleteTask(batchTaskId);
                }
                node = next;
            }
            fflush(stdout);
        }
        if (processStatus != 11)
            break;
        TRV_Sleep(kTaskPoll);
        if (TaskEscPressed()) {
            *cancelled = true;
            break;
        }
        lastSeen = tasksStatus;
        if (!ReadBatchStatus(connection, name.c_str(), &processStatus, &tasksStatus)) {
            printf("Cannot get batch command status.\n");
            DeleteBatch(connection, name);
            return 0;
        }
    }
    printf("\nBatch Command Completed\n\n");
    if (!DeleteBatch(connection, name))
        return 0;
    // A batch whose scans failed fails the command (a user's cancel does not).
    return processStatus == 0 || processStatus == 24 ? 0 : 1;
}
