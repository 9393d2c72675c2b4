#include "tasks/TRV_TaskActionCtrl.h"

#include <string>

#include "config/TRV_HbkConfigUser.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "engine/TRV_HbkProcessManager.h"
#include "fs/TRV_Path.h"
#include "logs/TRV_ProcessLog.h"
#include "process/TRV_Process.h"
#include "reports/TRV_ReportStoreGuard.h"
#include "settings/actions/TRV_ActionMail.h"
#include "tasks/TRV_Task.h"
#include "tasks/TRV_TaskManager.h"
#include "text/TRV_Time.h"
#include "threads/TRV_ProgressObj.h"

namespace {

// Error number of a login refused because the connection would not be
// encrypted.
constexpr uint32_t kPlainLoginRefused = 100138;

std::string JoinWords(const std::vector<std::string>& words)
{
    std::string line;
    for (const std::string& word : words)
        line += (line.empty() ? "" : " ") + word;
    return line;
}

// The path with its links resolved, whether or not its last component
// exists yet; "" when its directory does not exist.
std::string ResolvedPath(const char* path)
{
    char resolved[TRV_MAX_PATH];
    uint32_t error = 0;
    if (TRV_GetCanonicalPath(path, resolved, sizeof(resolved), &error))
        return resolved;
    char directory[TRV_MAX_PATH];
    const char* name = TRV_GetFileName(path);
    if (!name || !*name || !TRV_GetDirName(path, directory, sizeof(directory)) || !*directory ||
        !TRV_GetCanonicalPath(directory, resolved, sizeof(resolved), &error))
        return std::string();
    return std::string(resolved) + (resolved[1] ? "/" : "") + name;
}

} // namespace

void TRV_TaskActionCtrl::RecordFailure(uint32_t type, const char* name, const std::string& message)
{
    TRV_REPORT(TRV_LEVEL_ERROR, "%s - %s", message.c_str(), name ? name : "");
    TRV_HbkProcessManager* engine = m_Task ? m_Task->GetProcessManager() : nullptr;
    TRV_ProcessLog* log = engine ? engine->GetProcessLog() : nullptr;
    if (log)
        log->AddError(type, TRV_ERR_ACTION_FAILED, name ? name : "", "%s", message.c_str());
}

std::string TRV_TaskActionCtrl::GetReportDirectory()
{
    TRV_TaskManager* manager = m_Task ? m_Task->GetTaskManager() : nullptr;
    TRV_HbkConfigUser* user = manager ? manager->GetUserConfig() : nullptr;
    char directory[TRV_MAX_PATH] = {};
    if (!user || !user->BuildReportsDirName(directory, sizeof(directory)))
        return std::string();
    return directory;
}

int TRV_TaskActionCtrl::CheckReportFile(const char* path)
{
    const std::string root = GetReportDirectory();
    const std::string given = path ? path : "";
    if (root.empty()) {
        RecordFailure(TRV_PROCESS_OP_ERR, given.c_str(), "Report actions need the report directory of the server");
        return 0;
    }
    // Never a file of the report store, whatever the path it is reached by.
    TRV_TaskManager* manager = m_Task ? m_Task->GetTaskManager() : nullptr;
    if (!TRV_ReportStoreGuard(manager ? manager->GetUserConfig() : nullptr).Allows(given.c_str())) {
        RecordFailure(TRV_PROCESS_OP_ERR, given.c_str(), TRV_MSG_REPORT_STORE_FILE);
        return 0;
    }
    const std::string canonicalRoot = ResolvedPath(root.c_str());
    const std::string target = given.empty() || given[0] != '/' || TRV_ActionCtrl::HasParentStep(given.c_str())
                                   ? std::string()
                                   : ResolvedPath(given.c_str());
    if (!canonicalRoot.empty() && !target.empty() && target != canonicalRoot &&
        TRV_IsPathInside(target.c_str(), canonicalRoot.c_str()))
        return 1;
    std::string message = TRV_MSG_REPORT_FILES_CONFINED;
    message.append(" ").append(root);
    RecordFailure(TRV_PROCESS_OP_ERR, given.c_str(), message);
    return 0;
}

TRV_TaskActionCtrl::TRV_TaskActionCtrl()
{
    SetObjectValid(1);
}

void TRV_TaskActionCtrl::SetStatusText(const char* text)
{
    if (m_Task)
        m_Task->SetStatusString(text);
}

int TRV_TaskActionCtrl::Send(TRV_HbkConfigUser* userConfig, const char* recipients, const char* subject,
                             TRV_StringList* body, uint32_t bodyFormat, const char* attachmentPath,
                             uint32_t attachmentFormat)
{
    SetStatusText("Sending E-Mail Notification");
    if (!userConfig)
        return 0;
    const char* server = userConfig->GetEmailServer();
    const unsigned long port = userConfig->GetEmailServerPort();
    // A password never travels in clear: a login needs an encrypted
    // connection.
    if (userConfig->GetEmailLogin() && !userConfig->GetEmailSecureConnect()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot connect to the SMTP Server - %s:%lu (ERR:%lu)", server ? server : "", port,
                   static_cast<unsigned long>(kPlainLoginRefused));
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TaskActionCtrl: an SMTP login needs a secure connection (TLS or SSL)");
        return 0;
    }
    uint32_t step = 0;
    uint32_t error = 0;
    if (TRV_SendActionMail(userConfig, recipients, subject, body, bodyFormat, attachmentPath, attachmentFormat, &step,
                           &error))
        return 1;
    if (step == TRV_ACTION_MAIL_CONNECT)
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot connect to the SMTP Server - %s:%lu (ERR:%lu)", server ? server : "", port,
                   static_cast<unsigned long>(error));
    else
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot send E-Mail notification to - %s (ERR:%lu)", recipients ? recipients : "",
                   static_cast<unsigned long>(error));
    return 0;
}

int TRV_TaskActionCtrl::SendNotification(TRV_HbkConfigUser* userConfig, const char* recipients, const char* subject,
                                         TRV_StringList* body, uint32_t bodyFormat, const char* attachmentPath,
                                         uint32_t attachmentFormat)
{
    return Send(userConfig, recipients, subject, body, bodyFormat, attachmentPath, attachmentFormat);
}

int TRV_TaskActionCtrl::SendNotification(TRV_HbkConfigUser* userConfig, const char* recipients, const char* subject,
                                         TRV_StringList* body, uint32_t bodyFormat)
{
    return Send(userConfig, recipients, subject, body, bodyFormat, nullptr, 0);
}

int TRV_TaskActionCtrl::ExecuteUserCommand(const char* commandName, TRV_List<uint32_t>* inputDirs,
                                           TRV_List<uint32_t>* inputFiles, uint32_t startMode)
{
    TRV_TaskManager* manager = m_Task ? m_Task->GetTaskManager() : nullptr;
    if (!manager)
        return 0;
    std::string text = std::string("Executing Command: ") + (commandName ? commandName : "");
    SetStatusText(text.c_str());
    TRV_TaskRef started;
    // The name comes from the operation's stored settings: a command file
    // path is allowed as in the utility.
    if (manager->ExecuteCommand(commandName, inputDirs, inputFiles, startMode, TRV_NO_ID, 0, &started,
                                TRV_TASK_ALLOW_COMMAND_FILES))
        return 1;
    // A command that could not start is an error of this run (its
    // read-only mode refused it).
    RecordFailure(TRV_PROCESS_OP_UCMD, commandName,
                  manager->IsReadOnlyNow()
                      ? "Error Executing Command: the server is in read-only mode: a command that changes files "
                        "cannot be started"
                      : "Error Executing Command");
    return 0;
}

int TRV_TaskActionCtrl::ExecuteCustomCommand(const std::vector<std::string>& arguments)
{
    const std::string line = JoinWords(arguments);
    TRV_Process process;
    uint32_t error = 0;
    if (arguments.empty() || !process.Execute(arguments, nullptr, 0, &error)) {
        if (arguments.empty())
            error = 100119;
        RecordFailure(TRV_PROCESS_OP_UCMD, line.c_str(),
                      "Error Executing Custom Command (ERR:" + std::to_string(error) + ")");
        return 0;
    }
    SetStatusText("Executing Custom Command");
    TRV_Event* stop = m_Task ? m_Task->GetStopEvent() : nullptr;
    while (process.Wait(TRV_TASK_PROCESS_WAIT_STEP) == TRV_WAIT_TIMEOUT) {
        if (stop && stop->Wait(0) == 1) {
            // The task manager stops: the program and everything it started
            // do not outlive it.
            process.Terminate();
            TRV_REPORT(TRV_LEVEL_WARNING, "Custom Command Stopped - %s", line.c_str());
            return 0;
        }
    }
    int32_t code = 0;
    if (process.GetExitCode(&code) && code != 0) {
        RecordFailure(TRV_PROCESS_OP_UCMD, line.c_str(), "Custom Command Exit Code - " + std::to_string(code));
        return 0;
    }
    return 1;
}

int TRV_TaskActionCtrl::ExecuteAction(TRV_ProgressObj* progress)
{
    if (!progress)
        return 0;
    SetStatusText(progress->GetStatusString());
    while (progress->GetProcessStatus() == TRV_STATUS_RUNNING)
        TRV_Sleep(100);
    SetStatusText(progress->GetStatusString());
    return progress->GetProcessStatus() == TRV_STATUS_COMPLETED ? 1 : 0;
}
