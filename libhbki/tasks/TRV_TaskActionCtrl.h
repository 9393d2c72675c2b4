// TRV_TaskActionCtrl: the action controller a task makes for itself when its
// starter gave none (tasks of periodic jobs, command groups, user commands
// and the command executors). Engines and their result actions call it to
// send e-mail over SMTP with the user's account, to start saved commands as
// new tasks, to run programs, and to wait for progress-reporting operations;
// each shows in its task's status text.
//
// Report actions write only inside the report directory of the server's
// user configuration, never over a file of its report store
// (TRV_ReportStoreGuard); a custom command that cannot start or ends with a
// non-zero code, and a report file refused, are recorded in the task's
// process log.
//
// Mail goes through the platform SMTP client (libcurl); a login is never
// sent over a connection that is not encrypted. Programs run as argument
// vectors in their own process group, never through a shell; a program that
// ends with a non-zero code is a failure, and one still running when the
// task manager stops is ended with its whole group.
//
// Threads: every operation runs on, and blocks, the caller's thread (an
// engine's thread, or the manager thread for task notifications). The task
// is not owned; the task owns its controller.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "settings/actions/TRV_ActionCtrl.h"

class TRV_Task;

// Wait of a running program: 40 ms steps between polls of the stop event,
// at most 100 of them per wait call.
constexpr uint32_t TRV_TASK_PROCESS_WAIT_STEP = 40;
constexpr uint32_t TRV_TASK_PROCESS_WAIT_COUNT = 100;

class TRV_TaskActionCtrl : public TRV_ActionCtrl {
public:
    TRV_TaskActionCtrl();
    TRV_TaskActionCtrl(const TRV_TaskActionCtrl&) = default;
    TRV_TaskActionCtrl& operator=(const TRV_TaskActionCtrl&) = default;
    ~TRV_TaskActionCtrl() override = default;

    TRV_Task* GetTask() const { return m_Task; }
    void SetTask(TRV_Task* task) { m_Task = task; }

    int SendNotification(TRV_HbkConfigUser* userConfig, const char* recipients, const char* subject,
                         TRV_StringList* body, uint32_t bodyFormat, const char* attachmentPath,
                         uint32_t attachmentFormat) override;
    int SendNotification(TRV_HbkConfigUser* userConfig, const char* recipients, const char* subject,
                         TRV_StringList* body, uint32_t bodyFormat) override;
    // "Executing Command: %s", then the task manager's ExecuteCommand by name
    // as a new top-level task, queued. A command already running counts as
    // started.
    int ExecuteUserCommand(const char* commandName, TRV_List<uint32_t>* inputDirs, TRV_List<uint32_t>* inputFiles,
                           uint32_t startMode) override;
    // Starts the program and waits for it while the task manager runs. 1
    // when it ended with code 0; 0 when it could not start ("Error Executing
    // Custom Command (ERR:%lu) - %s"), ended with another code, or was
    // ended because the task manager stopped.
    int ExecuteCustomCommand(const std::vector<std::string>& arguments) override;
    // Follows the progress object to its end in 100 ms steps; 1 when it
    // completed.
    int ExecuteAction(TRV_ProgressObj* progress) override;
    // The report directory of the task manager's user configuration.
    std::string GetReportDirectory() override;
    // Refusals ("Report files are written only inside the report directory
    // ...") go into the task's process log.
    int CheckReportFile(const char* path) override;

private:
    // The failure of an action, with its reason: reported, and added to the
    // process log of the task's engine (type TRV_PROCESS_OP_*), so that the
    // task's errors say which action failed and why.
    void RecordFailure(uint32_t type, const char* name, const std::string& message);
    int Send(TRV_HbkConfigUser* userConfig, const char* recipients, const char* subject, TRV_StringList* body,
             uint32_t bodyFormat, const char* attachmentPath, uint32_t attachmentFormat);
    void SetStatusText(const char* text);

    TRV_Task* m_Task = nullptr;
};
