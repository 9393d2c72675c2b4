// TRV_HbkServerTaskRunner: the utility's commands that put work on a
// running hbkserver and follow it. "server_execute" runs a saved command
// of the server, or a command file of this machine sent whole, as a server
// task; with "wait" or a result option it follows the task to its end
// (polling every 200 ms; Esc stops the task), prints its results and
// process log and downloads its report to show or save it.
// "server_batch_execute" runs a saved analysis command over the network
// shares of a list of hosts as a batch command and follows its tasks; the
// hidden "server_batch_execute_test" repeats that.
//
// Exit codes: 0 when the task ended completed, completed with errors or
// canceled; 1 when it could not be started, failed or was aborted, when
// the name is neither a saved command nor a local file, and for every
// batch failure. A batch command sent to the server is deleted there on
// every path that ends the command.
//
// One connection per command (TRV_HbkServerRunner), main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "configobj/TRV_ConfigObj.h"

#include "runners/TRV_HbkServerRunner.h"

class TRV_HarbrookInterface;
class TRV_HbkTool;

class TRV_HbkServerTaskRunner {
public:
    explicit TRV_HbkServerTaskRunner(TRV_HbkTool* tool) : m_Tool(tool), m_Server(tool) {}

    int CmdServerExecute();
    int CmdServerBatchExecute();
    int CmdServerBatchExecuteTest();

    int StartServerCommand(TRV_HarbrookInterface* connection, const char* name);
    int ExecuteServerCommand(TRV_HarbrookInterface* connection, const char* path);
    int FollowServerTask(TRV_HarbrookInterface* connection, uint32_t taskId);
    int WaitForServerTask(TRV_HarbrookInterface* connection, uint32_t taskId);
    int ShowServerTaskReport(TRV_HarbrookInterface* connection, uint32_t taskId);
    int DownloadTaskReport(TRV_HarbrookInterface* connection, uint32_t taskId, char* localPath);
    int ShowTaskReportSearch(TRV_HarbrookInterface* connection, uint32_t taskId, const char* localPath);
    int ShowTaskReportCls(TRV_HarbrookInterface* connection, uint32_t taskId, const char* localPath);
    int ShowTaskReportSize(TRV_HarbrookInterface* connection, uint32_t taskId, const char* localPath);
    int ShowTaskReportDup(TRV_HarbrookInterface* connection, uint32_t taskId, const char* localPath);
    // Saves a synchronization task's report in every report file asked for;
    // 0, with the reason printed, when it cannot be fetched or written.
    int SaveTaskReportSync(TRV_HarbrookInterface* connection, uint32_t taskId);
    int RunServerBatchCommand(TRV_HarbrookInterface* connection, bool* cancelled);

private:
    // 1 when one of the result options is given.
    int HasResultOption() const;
    // 1 when one of the report file options is given.
    int HasReportFileOption() const;
    // 0, with the reason printed, when a report option is given for a
    // benchmark (the server keeps no benchmark report).
    int CheckBenchmarkOptions() const;
    // Reads a task's status (statusText: the task's status word, as
    // "Completed With Errors"); 0 when the call fails.
    int ReadStatus(TRV_HarbrookInterface* connection, uint32_t taskId, uint32_t* status, std::string* progress,
                   uint32_t* processErrors, std::string* statusText = nullptr);
    // The batch command's status; 0 when the call fails.
    int ReadBatchStatus(TRV_HarbrookInterface* connection, const char* name, uint32_t* processStatus,
                        uint32_t* tasksStatus);
    // Loads the downloaded report and shows, saves and exports it as the
    // result options ask (the four report kinds differ only in these).
    template <class Report, class Runner, class Show, class Save>
    int ShowLoadedReport(const char* localPath, Show show, Save save);
    // Deletes a batch command sent to the server (a failure is printed).
    int DeleteBatch(TRV_HarbrookInterface* connection, const std::string& name);

    TRV_HbkTool* m_Tool;
    TRV_HbkServerRunner m_Server;
    // The task last read is a synchronization (its report is saved even
    // when it counted no files).
    bool m_FollowedSync = false;
    // The results of the task last waited for, with its status and errors.
    std::unique_ptr<TRV_ConfigObj> m_EndResults;
};
