/*
 * Answers one client's requests about the server itself: its versions, status, logs, tasks
 * summary, web server, network drives and directories. An operation that needs a login passes
 * Allow or CheckLogin before it touches the controller or the configuration. Answer objects are
 * built in a unique_ptr and released into the out parameter once they are complete, so an early
 * return frees them and the caller owns what it receives. The return value says whether the
 * request was answered; several operations report the outcome itself in a separate status. The
 * user configuration's lock is a plain std::mutex, held in short blocks and never across a call
 * that takes it again.
 */
#include "agents/TRV_HarbrookAgent.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "agents/TRV_HarbrookFact.h"
#include "commands/TRV_Command.h"
#include "commands/TRV_CommandList.h"
#include "common/TRV_HbkProduct.h"
#include "common/TRV_HbkSecurityDescr.h"
#include "logs/TRV_HbkLog.h"
#include "tasks/TRV_TaskManager.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "config/TRV_HbkUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "fs/TRV_DiskVolumeList.h"
#include "net/TRV_NetworkDrive.h"
#include "monitors/TRV_SystemMonitor.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_Directory.h"
#include "fs/TRV_Path.h"
#include "fs/TRV_Users.h"
#include "net/TRV_NetServerAgent.h"
#include "process/TRV_SystemInfo.h"
#include "service/TRV_HarbrookCtrl.h"
#include "text/TRV_String.h"
#include "threads/TRV_Event.h"

namespace {

constexpr uint32_t kAllPermissions = 0xFFFFFFFFu;

// Reports the two texts as separate messages, each through "%s" so that a percent sign in them is
// not read as a format.
void Fail(const char* first, const char* second)
{
    TRV_REPORT(TRV_LEVEL_ERROR, "%s", first);
    TRV_REPORT(TRV_LEVEL_ERROR, "%s", second);
}

}  // namespace

TRV_HarbrookAgent::TRV_HarbrookAgent(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_HbkLog* serverLog,
                                     TRV_Event* stopEvent, TRV_VirtualCmdServer* server,
                                     TRV_NetServerAgent* connection, TRV_HarbrookCtrl* controller)
    : m_Config(config),
      m_UserConfig(userConfig),
      m_ServerLog(serverLog),
      m_StopEvent(stopEvent),
      m_Server(server),
      m_Connection(connection),
      m_Controller(controller),
      m_RequestLog(std::make_unique<TRV_HbkLog>(userConfig, kRequestLogMessages, 0))
{
    // The request log is already built here, as a member initialiser, so its own validity can
    // count towards the agent's.
    SetObjectValid(config && userConfig && stopEvent && connection && controller && m_RequestLog->IsObjectValid()
                       ? 1
                       : 0);
}

// Defined here because deleting m_RequestLog needs the complete TRV_HbkLog, which the header only
// declares. The raw pointers are left alone, as the agent does not own what they point to.
TRV_HarbrookAgent::~TRV_HarbrookAgent() = default;

int TRV_HarbrookAgent::CheckLogin()
{
    if (m_LoggedIn)
        return 1;
    Fail("Harbrook Server authentication failed.", "Please, login with a valid user name and password.");
    return 0;
}

// Call CheckLogin first: m_ClientUserId starts as TRV_HBK_NO_CLIENT_USER, and that value passes
// here without a look at any user. The method takes the user configuration's lock, so the caller
// must not hold it.
int TRV_HarbrookAgent::CheckPermission(uint32_t permission)
{
    if (m_ClientUserId == TRV_HBK_NO_CLIENT_USER)
        return 1;
    uint32_t permissions = 0;
    bool found = false;
    {
        // The bits are copied while the lock is held and the user pointer is not used after it.
        // The user is looked up afresh on each check, so changed rights count from the next
        // request, and a user deleted since the login is refused as an invalid id.
        std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
        TRV_HbkUser* user = nullptr;
        if (m_UserConfig->GetUserList()->GetUser(m_ClientUserId, &user) && user) {
            found = true;
            permissions = user->GetPermissions();
        }
    }
    // One shared bit is enough: a mask of 0x6 passes for a user who has only 0x2. An operation
    // that needs two rights together has to check them one by one, as Allow does with its second
    // parameter.
    if (found && (permissions & permission))
        return 1;
    TRV_REPORT(TRV_LEVEL_ERROR, "Permission to '%s' has been denied.", TRV_GetUserPermissionName(permission));
    TRV_REPORT(TRV_LEVEL_ERROR, "%s",
               found ? "The client user has not enough permissions to perform the requested operation."
                     : "The client user ID is invalid");
    return 0;
}

// Answers status 0 for every command name. The returned 1 only says that the question was
// answered.
int TRV_HarbrookAgent::IsCommandSupported(const char*, uint32_t* status)
{
    if (status)
        *status = 0;
    return 1;
}

int TRV_HarbrookAgent::ExecuteSpecialCommand(const char*, const char*, char* result)
{
    if (result)
        result[0] = '\0';
    return 1;
}

// The caller's buffer must have room for kTextCapacity (260) bytes, as for the other fixed text
// answers of this interface.
int TRV_HarbrookAgent::GetVersionInfo(char* versionInfo)
{
    TRV_StrnCpy(versionInfo, TRV_HBK_PRODUCT_VERSION, kTextCapacity);
    return 1;
}

int TRV_HarbrookAgent::GetStatus(uint32_t* status)
{
    *status = 1;
    return 1;
}

// Needs no login. A failed host name lookup gives the same answer as a missing login, an empty
// name and 1, whereas GetServiceInfo fails the whole request when it cannot get the name.
int TRV_HarbrookAgent::GetServerInfo(uint32_t* serverProductType, char* serverProductVersion, char* serverHostName)
{
    *serverProductType = m_Config->GetProductType();
    TRV_StrnCpy(serverProductVersion, TRV_HBK_PRODUCT_VERSION, kTextCapacity);
    // The machine's name is for the users who logged in, not for whoever
    // reaches the port.
    if (!m_LoggedIn || !TRV_GetHostName(serverHostName, kTextCapacity))
        serverHostName[0] = '\0';
    return 1;
}

int TRV_HarbrookAgent::GetServiceInfo(char* hostName, char* userName)
{
    // The account the server runs under is not for strangers.
    if (!Allow())
        return 0;
    if (!TRV_GetHostName(hostName, kTextCapacity)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::GetServiceInfo: cannot get service host name");
        return 0;
    }
    if (!TRV_GetUserName(userName, kTextCapacity)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::GetServiceInfo: cannot get service user name");
        return 0;
    }
    return 1;
}

// Stopping or restarting the whole server is an administrator's right, not
// that of every logged-in user.
int TRV_HarbrookAgent::StopServer()
{
    if (!CheckLogin() || !CheckPermission(TRV_HBK_PERM_MANAGE_CONFIG))
        return 0;
    TRV_REPORT(TRV_LEVEL_INFO, "Stop Server: %s@%s", m_ClientUserName.c_str(), m_ClientHostName.c_str());
    // Only signals the event. The 1 returned means that the stop was requested, not that the
    // server has ended.
    m_StopEvent->Set();
    return 1;
}

int TRV_HarbrookAgent::RestartServer()
{
    // The login check stands first and short-circuits, so a client that has not logged in gets the
    // authentication message and its permissions are not looked at.
    if (!CheckLogin() || !CheckPermission(TRV_HBK_PERM_MANAGE_CONFIG))
        return 0;
    TRV_REPORT(TRV_LEVEL_INFO, "Restart Server: %s@%s", m_ClientUserName.c_str(), m_ClientHostName.c_str());
    m_Controller->RequestRestart();
    return 1;
}

int TRV_HarbrookAgent::GetStatusObj(TRV_ConfigObj** statusObj)
{
    // The number of connected clients is not for strangers.
    if (!Allow())
        return 0;
    auto object = std::make_unique<TRV_ConfigObj>("", nullptr);
    TRV_HarbrookFact* factory = m_Controller->GetFactory();
    // Without a factory the count is answered as 0 and the request still succeeds.
    const uint32_t count = factory ? factory->GetAgentCount() : 0;
    // The ports the server runs on: its command line may override the
    // saved ones, and the options show what runs.
    const uint32_t controlPort = m_Controller->GetControlPort();
    const uint32_t webPort = m_Controller->GetWebServerPort();
    if (!object->AddField("Server::AgentCount", count, 1) || !object->AddField("Server::ControlPort", controlPort, 1) ||
        !object->AddField("Server::WebServerPort", webPort, 1))
        return 0;
    *statusObj = object.release();
    return 1;
}

// The rows of the client's about box. Any logged-in user may read them; the
// machine's name is not for strangers.
int TRV_HarbrookAgent::GetVersionInfoObj(TRV_ConfigObj** versionInfoObj)
{
    if (!Allow())
        return 0;
    char host[kTextCapacity] = {};
    // A name that cannot be read leaves an empty row; the rest of the about box is still sent.
    if (!TRV_GetHostName(host, kTextCapacity))
        host[0] = '\0';
    char platform[128] = {};
    TRV_GetOsDescription(platform, sizeof(platform));
    auto object = std::make_unique<TRV_ConfigObj>("VersionInfo", nullptr);
    // The build date is the moment this source file was compiled. A build that does not recompile
    // it keeps the older date.
    if (!object->AddField("Host Name:", host, 0) || !object->AddField("Platform:", platform, 0) ||
        !object->AddField("Build Date:", __DATE__ " " __TIME__, 0))
        return 0;
    *versionInfoObj = object.release();
    return 1;
}

int TRV_HarbrookAgent::CalcMemUsage(TRV_ConfigObj** memUsageObj)
{
    if (!Allow())
        return 0;
    auto object = std::make_unique<TRV_ConfigObj>("", nullptr);
    if (!object->AddField("TotalMemUsage", static_cast<uint64_t>(0), 1))
        return 0;
    *memUsageObj = object.release();
    return 1;
}

int TRV_HarbrookAgent::GetDebugLog(uint32_t lastMessageId, uint32_t count, uint32_t* sessionId,
                                   TRV_ConfigObj** debugLogObj)
{
    if (!Allow())
        return 0;
    // The server's whole log is for those who manage it; any other user
    // reads the messages of its own requests. The newest message alone
    // (no last id, one message) is what a client reads for the reason of
    // its own last request: it comes from the connection's own log for
    // every user, never a line of another connection.
    const int ownReason = lastMessageId == TRV_NO_ID && count == 1;
    // A user who manages the configuration and asks for 50 messages reads m_ServerLog; the same
    // user asking for one message with TRV_NO_ID reads m_RequestLog. The session id answered below
    // is that of the log picked here, so the two kinds of request may return different ids.
    TRV_HbkLog* log =
        !ownReason && (GetClientPermissions() & TRV_HBK_PERM_MANAGE_CONFIG) ? m_ServerLog : m_RequestLog.get();
    auto object = std::make_unique<TRV_ConfigObj>("DebugLog", nullptr);
    if (!object->IsObjectValid()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create debug log object");
        return 0;
    }
    if (!log->Serialize(object.get(), count, lastMessageId)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot serialize debug log.");
        return 0;
    }
    *sessionId = log->GetSessionId();
    *debugLogObj = object.release();
    return 1;
}

int TRV_HarbrookAgent::ClearDebugLog()
{
    if (!Allow(TRV_HBK_PERM_MANAGE_CONFIG))
        return 0;
    // Cleared before the report is made, so that the clear cannot remove its own message. The
    // connection's request log is left as it is.
    m_ServerLog->Clear();
    TRV_REPORT(TRV_LEVEL_INFO, "Clear Debug Log");
    return 1;
}

// All the out pointers must be valid, and statusString needs kTextCapacity bytes. The task figures
// are read one call after another, so tasks that change state meanwhile can make the counts
// disagree slightly with the total.
int TRV_HarbrookAgent::GetServerStatus(uint32_t* status, uint32_t* commandCount, uint32_t* tasksStatus,
                                       uint32_t* totalTasks, uint32_t* runningTasks, uint32_t* completedTasks,
                                       uint32_t* errorTasks, uint32_t* activeJobs, uint32_t* lastMessageId,
                                       uint32_t* statusCode, char* statusString)
{
    if (!Allow())
        return 0;
    TRV_TaskManager* tasks = m_Controller->GetTaskManager();
    *status = 1;
    {
        // The block ends before the task manager is asked for its figures, which keeps to the rule
        // that it is not called while this lock is held.
        std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
        *commandCount = m_UserConfig->GetCommandList()->Count();
        *activeJobs = m_UserConfig->GetJobList()->GetActiveJobs();
    }
    *tasksStatus = tasks->GetTasksStatus();
    *totalTasks = tasks->GetTaskCount();
    *runningTasks = tasks->GetRunningTaskCount();
    *completedTasks = tasks->GetCompletedTaskCount();
    *errorTasks = tasks->GetErrorTaskCount();
    *lastMessageId = m_ServerLog->GetLastMessageId();
    *statusCode = 0;
    // The code and the text start out as 0 and empty, so the client gets defined values even if
    // BuildStatusString writes nothing.
    statusString[0] = '\0';
    tasks->BuildStatusString(statusCode, statusString, kTextCapacity);
    return 1;
}

// Builds three objects and hands them over together at the end: the caller receives all of them
// with a 1, or none with a 0. The server object is filled in two steps, the general figures first
// and the system monitor's after them.
int TRV_HarbrookAgent::GetServerStatusEx(TRV_ConfigObj** serverStatusObj, TRV_ConfigObj** commandsStatusObj,
                                         TRV_ConfigObj** monitorsStatusObj)
{
    if (!Allow())
        return 0;
    TRV_TaskManager* tasks = m_Controller->GetTaskManager();
    uint32_t iconCode = 0;
    char statusText[kTextCapacity] = {};
    tasks->BuildStatusString(&iconCode, statusText, sizeof(statusText));
    auto server = std::make_unique<TRV_ConfigObj>("ServerStatus", nullptr);
    if (!server->IsObjectValid()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::GetServerStatusEx: Cannot create status object");
        return 0;
    }
    uint32_t commandCount = 0, activeJobs = 0, commandsStatusId = 0, monitorsStatusId = 0;
    {
        // The four figures are read under one lock, so they describe the same state of the
        // configuration. They are copied to locals so that the lock is free again before the task
        // manager and the report manager are called.
        std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
        commandCount = m_UserConfig->GetCommandList()->Count();
        activeJobs = m_UserConfig->GetJobList()->GetActiveJobs();
        commandsStatusId = m_UserConfig->GetCommandList()->GetCommandsStatus();
        monitorsStatusId = m_UserConfig->GetSpaceMonitors()->GetMonitorsStatus();
    }
    // The chain stops at the first field that cannot be added, and the whole request then fails.
    int ok = server->AddField("CommandCount", commandCount, 1) &&
             server->AddField("TasksStatus", tasks->GetTasksStatus(), 1) &&
             server->AddField("TotalTasks", tasks->GetTaskCount(), 1) &&
             server->AddField("RunningTasks", tasks->GetRunningTaskCount(), 1) &&
             server->AddField("PendingTasks", tasks->GetPendingTaskCount(), 1) &&
             server->AddField("CompletedTasks", tasks->GetCompletedTaskCount(), 1) &&
             server->AddField("ErrorTasks", tasks->GetErrorTaskCount(), 1) &&
             server->AddField("Reports", m_Controller->GetReportManager()->GetReportCount(), 1) &&
             server->AddField("ActiveJobs", activeJobs, 1) &&
             server->AddField("LastMessageId", m_ServerLog->GetLastMessageId(), 1) &&
             server->AddField("CommandsStatusId", commandsStatusId, 1) &&
             server->AddField("MonitorsStatusId", monitorsStatusId, 1) &&
             server->AddField("StatusCode", iconCode, 1) && server->AddField("StatusString", statusText, 1) &&
             server->AddField("ReadOnlyMode", static_cast<uint32_t>(m_Config->GetReadOnlyMode() ? 1 : 0), 1);
    if (!ok)
        return 0;
    // The system figures only while the system monitor runs.
    TRV_SystemMonitor* system = m_Controller->GetSystemMonitor();
    // In any other state the fields from "SysStatus" to "WriteIops" are absent, not zero, so a
    // reader of the status has to cope with their absence.
    if (system->GetProcessStatus() == 11) {
        TRV_SystemMonitorReport* report = system->GetReport();
        // Must be held until the loop below has finished: the table stores pointers to the
        // counters, and their values are read only in the loop.
        std::lock_guard<std::mutex> guard(report->GetLock());
        // The monitor samples bytes and bytes a second; the status carries
        // free memory in megabytes and the transfer rates in megabytes a
        // second, as the clients read them.
        constexpr double kAsSampled = 1.0, kMegabytes = 1.0 / (1024.0 * 1024.0);
        // Scale turns a sampled value into the one sent: 2147483648 free bytes times 1 / 1048576
        // become a "MemFree" of 2048. A new series needs a row here and the scale that matches its
        // unit.
        const struct {
            const char* Name;
            TRV_SystemMonitorCounter* Counter;
            double Scale;
        } series[] = {
            {"CpuUsage", report->GetCpuUsage(), kAsSampled},
            {"MemUsage", report->GetMemoryUsage(), kAsSampled},
            {"MemFree", report->GetFreeMemory(), kMegabytes},
            {"DiskAct", report->GetDiskActivity(), kAsSampled},
            {"ReadAct", report->GetDiskReadActivity(), kAsSampled},
            {"WriteAct", report->GetDiskWriteActivity(), kAsSampled},
            {"DiskRate", report->GetDiskRate(), kMegabytes},
            {"ReadRate", report->GetDiskReadRate(), kMegabytes},
            {"WriteRate", report->GetDiskWriteRate(), kMegabytes},
            {"DiskIops", report->GetDiskIops(), kAsSampled},
            {"ReadIops", report->GetDiskReadIops(), kAsSampled},
            {"WriteIops", report->GetDiskWriteIops(), kAsSampled},
        };
        ok = server->AddField("SysStatus", report->GetRepStatus(), 1);
        // Once a field fails, ok stays 0 and the remaining rows are skipped.
        for (const auto& row : series)
            ok = ok && server->AddField(row.Name, row.Counter->GetLastValue() * row.Scale, 1);
        if (!ok)
            return 0;
    }
    auto commands = std::make_unique<TRV_ConfigObj>("CommandsStatus", nullptr);
    if (!BuildCommandsStatusList(commands.get()))
        return 0;
    auto monitors = std::make_unique<TRV_ConfigObj>("MonitorsStatus", nullptr);
    {
        // Taken again just for the monitors' list. The early return inside the block releases the
        // lock and deletes the three objects.
        std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
        if (!m_UserConfig->GetSpaceMonitors()->BuildStatusList(monitors.get()))
            return 0;
    }
    *serverStatusObj = server.release();
    *commandsStatusObj = commands.release();
    *monitorsStatusObj = monitors.release();
    return 1;
}

int TRV_HarbrookAgent::UpdateTasksStatus()
{
    if (!Allow())
        return 0;
    m_Controller->GetTaskManager()->UpdateTasksStatus();
    return 1;
}

// A missing login, a missing permission and read-only mode all return 0 and leave *status unset. A
// server whose option is off returns 1 with *status 0, so the client can tell a refusal from a
// setting.
int TRV_HarbrookAgent::EnableFileTransfers(const char*, uint32_t* status)
{
    // The claimed host name proves nothing: the grant goes by the logged-in
    // user's permission and the server's own setting.
    if (!Allow(TRV_HBK_PERM_MANAGE_CONFIG))
        return 0;
    // A transfer writes, replaces and deletes files of the trees: none is
    // granted in read-only mode (the file frames refuse changes besides).
    if (RefusedInReadOnlyMode("EnableFileTransfers",
                              "no file of the directory trees it serves may be written, replaced or deleted by a "
                              "secure copy or sync",
                              m_ClientUserName.c_str()))
        return 0;
    {
        // The block has to close before GetBrowsableRoots is called below: that method locks the
        // same mutex, which one thread cannot take twice.
        std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
        // The option is stored as text. "1" or any other nonzero number enables the transfers;
        // "0", a missing field or a word such as "yes", which strtoul reads as 0, leaves them off.
        const char* value = m_UserConfig->GetAdvancedOptions()->GetField("Enable Server-To-Server File Transfers");
        *status = value && strtoul(value, nullptr, 10) != 0 ? 1 : 0;
    }
    if (*status != 1 || !m_Connection)
        return 1;
    // The connection's file operations may then reach the directory trees
    // this server serves (its disks and its saved commands' inputs), and
    // nothing else.
    for (const std::string& root : GetBrowsableRoots())
        m_Connection->AddTransferRoot(root.c_str());
    TRV_REPORT(TRV_LEVEL_INFO, "File transfers enabled for %s (%u directory trees)", m_ClientUserName.c_str(),
               m_Connection->GetTransferRootCount());
    return 1;
}

int TRV_HarbrookAgent::ResetTasksStatistics()
{
    if (!Allow(TRV_HBK_PERM_MANAGE_CONFIG))
        return 0;
    // Held over both calls, so that nobody who reads the totals under the lock sees the files
    // reset and the space not yet.
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    m_UserConfig->SetTotalFiles(0);
    m_UserConfig->SetTotalSpace(0);
    return 1;
}

int TRV_HarbrookAgent::Suspend()
{
    // Both rights are needed and both are checked before the first task is deleted, so a caller
    // who lacks one changes nothing.
    if (!Allow(TRV_HBK_PERM_MANAGE_CONFIG, TRV_HBK_PERM_EXECUTE_COMMANDS))
        return 0;
    // Runs before the lock is taken, because it works on the task manager. A 0 from the save
    // further down therefore does not mean that the tasks are still there.
    DeleteAllTasks();
    {
        std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
        if (!SaveUserConfigLocked()) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Error saving user configuration.");
            return 0;
        }
    }
    TRV_REPORT(TRV_LEVEL_INFO, "%s Suspended", TRV_HbkGetProductName(m_Config->GetProductType()));
    return 1;
}

// Passes the wish on to the controller. The 1 says nothing about whether the web server came up;
// StopWebServer answers in the same way.
int TRV_HarbrookAgent::StartWebServer()
{
    if (!Allow(TRV_HBK_PERM_MANAGE_CONFIG))
        return 0;
    m_Controller->RequestWebServerStart();
    return 1;
}

int TRV_HarbrookAgent::StopWebServer()
{
    if (!Allow(TRV_HBK_PERM_MANAGE_CONFIG))
        return 0;
    m_Controller->RequestWebServerStop();
    return 1;
}

// A drive that cannot be connected is still an answered request: it returns 1 with *status 0 and
// the reason in *errorCode. On success *errorCode is 0, whatever the call left in error.
// DisconnectNetworkDrive follows the same scheme.
int TRV_HarbrookAgent::ConnectNetworkDrive(const char* localName, const char* remoteName, const char* userName,
                                           const char* password, uint32_t* status, uint32_t* errorCode)
{
    if (!Allow(TRV_HBK_PERM_MANAGE_CONFIG))
        return 0;
    uint32_t error = 0;
    *status = TRV_ConnectNetworkDrive(localName, remoteName, userName, password, &error) ? 1 : 0;
    *errorCode = *status ? 0 : error;
    return 1;
}

int TRV_HarbrookAgent::DisconnectNetworkDrive(const char* resourceName, uint32_t force, uint32_t* status,
                                              uint32_t* errorCode)
{
    if (!Allow(TRV_HBK_PERM_MANAGE_CONFIG))
        return 0;
    uint32_t error = 0;
    *status = TRV_DisconnectNetworkDrive(resourceName, force ? 1 : 0, &error) ? 1 : 0;
    *errorCode = *status ? 0 : error;
    return 1;
}

int TRV_HarbrookAgent::GetAvailableDiskLetters(TRV_ConfigObj** letters)
{
    if (!Allow())
        return 0;
    auto object = std::make_unique<TRV_ConfigObj>("DiskLetters", nullptr);
    // The list is filled only if the object is valid; either failure ends in the same message.
    if (!object->IsObjectValid() || !TRV_GetAvailableDiskLetters(object.get())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot get available disk letters.");
        return 0;
    }
    *letters = object.release();
    return 1;
}

int TRV_HarbrookAgent::GetDiskVolumeList(TRV_ConfigObj** diskListObj)
{
    if (!Allow())
        return 0;
    // The volumes are read anew for each request into a local list, so nothing is cached between
    // calls and no lock is needed.
    TRV_DiskVolumeList volumes;
    uint32_t error = 0;
    if (!volumes.Update(&error))
        return 0;
    auto object = std::make_unique<TRV_ConfigObj>("DiskList", nullptr);
    if (!object->IsObjectValid()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::GetDiskVolumeList: cannot create disk volume list config object");
        return 0;
    }
    if (!volumes.Serialize(object.get())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::GetDiskVolumeList: cannot serialize disk volume list");
        return 0;
    }
    *diskListObj = object.release();
    return 1;
}

// Returns 0 when there is no login or the answer object cannot be made or filled; *directoryObj is
// then not set. A refusal, a bad path or a failed parse returns 1 with a "Directory" object that
// holds no listing and the reason in *statusCode. Only *statusCode 1 means that the listing is
// there, so the client has to read the code first.
int TRV_HarbrookAgent::GetDirectory(const char* path, const char* filter, uint32_t flags, uint32_t level,
                                    uint32_t updateAttributes, uint32_t* statusCode, TRV_ConfigObj** directoryObj)
{
    // Only the login is checked here, not a permission through Allow, because a missing permission
    // is to be answered as a status below. The login check still has to come before
    // GetClientPermissions, which grants every bit to a connection without a product user.
    if (!CheckLogin())
        return 0;
    *statusCode = 10;
    auto object = std::make_unique<TRV_ConfigObj>("Directory", nullptr);
    if (!object->IsObjectValid()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::GetDirectory: cannot create directory config object");
        *statusCode = 100137;
        return 0;
    }
    // The server's directories are listed (names, sizes and times, never
    // file contents) for choosing a command's inputs: for those who may set
    // up commands. Anyone else gets the refusal as the listing's status, so
    // the client can say why.
    if (!(GetClientPermissions() & (TRV_HBK_PERM_ADD_COMMANDS | TRV_HBK_PERM_MANAGE_COMMANDS))) {
        // Either of the two permissions is enough. The path has not been tested for null at this
        // point, hence the fallback to an empty text.
        TRV_REPORT(TRV_LEVEL_ERROR,
                   "TRV_HarbrookAgent::GetDirectory: listing the server's directories needs the permission '%s' or "
                   "'%s' - %s",
                   TRV_GetUserPermissionName(TRV_HBK_PERM_ADD_COMMANDS),
                   TRV_GetUserPermissionName(TRV_HBK_PERM_MANAGE_COMMANDS), path ? path : "");
        *statusCode = TRV_ERR_NO_PERMISSION;
        *directoryObj = object.release();
        return 1;
    }
    char canonical[TRV_MAX_PATH] = {};
    uint32_t error = 0;
    // A null or empty path never reaches the lookup, so error is still 0 and the client gets
    // TRV_ERR_NOT_FOUND. A lookup that fails with a code of its own passes that code on.
    if (!path || !path[0] || !TRV_GetCanonicalPath(path, canonical, sizeof(canonical), &error)) {
        *statusCode = error ? error : TRV_ERR_NOT_FOUND;
        *directoryObj = object.release();
        return 1;
    }
    TRV_Directory directory;
    // Parses the canonical form, not the text the client sent, so the listing is of the directory
    // the path resolves to.
    if (!directory.Parse(canonical, filter, flags, level, updateAttributes, &error)) {
        *statusCode = error;
        *directoryObj = object.release();
        return 1;
    }
    if (!directory.Serialize(object.get())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::GetDirectory: cannot serialize directory object");
        *statusCode = 100138;
        return 0;
    }
    *statusCode = 1;
    *directoryObj = object.release();
    return 1;
}

// The quiet counterpart of CheckPermission: it returns the bits for the caller to test and reports
// nothing. A user who no longer exists has 0, no rights at all. As there, the login must have been
// checked before, and the configuration's lock must not be held.
uint32_t TRV_HarbrookAgent::GetClientPermissions()
{
    if (m_ClientUserId == TRV_HBK_NO_CLIENT_USER)
        return kAllPermissions;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    TRV_HbkUser* user = nullptr;
    // The && binds tighter than the ?:, so the user is read only when it was found. The bits are
    // fetched before the guard releases the lock.
    return m_UserConfig->GetUserList()->GetUser(m_ClientUserId, &user) && user ? user->GetPermissions() : 0;
}

// The gate of most operations here. With no arguments it asks for a login only; each permission
// given is then required in addition. The first check that fails reports its reason and ends the
// call, so a client lacking both permissions is told of the first one.
int TRV_HarbrookAgent::Allow(uint32_t permission, uint32_t second)
{
    if (!CheckLogin())
        return 0;
    if (permission && !CheckPermission(permission))
        return 0;
    if (second && !CheckPermission(second))
        return 0;
    return 1;
}

// Takes no lock itself, since Suspend calls it with the mutex already held and locking again would
// hang the thread.
int TRV_HarbrookAgent::SaveUserConfigLocked()
{
    return m_UserConfig->SaveConfig();
}

// Works in two stages: names are collected under the lock, then resolved to canonical paths after
// it is released, so that path lookups do not hold up other connections. The result is a snapshot:
// directories configured later are not in it. A directory used by several commands appears once
// for each of them.
std::vector<std::string> TRV_HarbrookAgent::GetBrowsableRoots()
{
    // Holds copies of the names, because the list nodes may change or go once the lock is
    // released.
    std::vector<std::string> names;
    {
        std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
        // The disks of the configuration and the inputs of the saved
        // commands are what clients may look into.
        TRV_DiskList* disks = m_UserConfig->GetDiskList();
        for (auto* node = disks->GetHead(); node; node = node->m_Next)
            names.emplace_back(node->m_Name ? node->m_Name : "");
        TRV_CommandList* commands = m_UserConfig->GetCommandList();
        for (auto* node = commands->GetHead(); node; node = node->m_Next) {
            // A new command object for each entry, so that no inputs of the one before are carried
            // over.
            TRV_Command command(m_UserConfig);
            // An entry that cannot be loaded is passed over, and the other commands still
            // contribute their directories.
            if (!node->m_Item || !commands->LoadCommand(node->m_Item, &command))
                continue;
            // GetInputs fills both lists, but only the directories become roots; a command's
            // single input files open no tree.
            TRV_List<uint32_t> dirs, files;
            command.GetInputs(&dirs, &files);
            for (auto* dir = dirs.GetHead(); dir; dir = dir->m_Next)
                names.emplace_back(dir->m_Name ? dir->m_Name : "");
        }
    }
    std::vector<std::string> roots;
    for (const std::string& name : names) {
        char resolved[4096] = {};
        uint32_t error = 0;
        // Empty names and paths that cannot be resolved are dropped without a message. From
        // "/data", "" and a directory that no longer resolves, only "/data" is returned.
        if (!name.empty() && TRV_GetCanonicalPath(name.c_str(), resolved, sizeof(resolved), &error))
            roots.emplace_back(resolved);
    }
    return roots;
}

