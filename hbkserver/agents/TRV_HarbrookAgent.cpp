#include "agents/TRV_HarbrookAgent.h"

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cinttypes>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "agents/TRV_HarbrookFact.h"
#include "classify/TRV_ClsManager.h"
#include "commands/TRV_Command.h"
#include "commands/TRV_CommandInfo.h"
#include "commands/TRV_CommandList.h"
#include "common/TRV_HbkProduct.h"
#include "common/TRV_HbkSecurityDescr.h"
#include "dup/TRV_DupManager.h"
#include "engine/TRV_HbkCounters.h"
#include "engine/TRV_HbkProcessManager.h"
#include "integrity/TRV_FimManager.h"
#include "logs/TRV_HbkLog.h"
#include "logs/TRV_ProcessLog.h"
#include "monitor/TRV_MonManager.h"
#include "reports/TRV_HbkReportIndex.h"
#include "reports/TRV_HbkReportInfo.h"
#include "reportstore/TRV_HbkReportManager.h"
#include "sync/TRV_SyncManager.h"
#include "tasks/TRV_BatchCommandList.h"
#include "tasks/TRV_TaskData.h"
#include "tasks/TRV_TaskManager.h"
#include "manager/TRV_TikaDataClientManager.h"
#include "settings/TRV_TikaServiceList.h"
#include "tasks/TRV_TaskRef.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "config/TRV_HbkUser.h"
#include "config/TRV_HbkUserList.h"
#include "configobj/TRV_ConfigObj.h"
#include "clsmodel/TRV_ClsModule.h"
#include "clsmodel/TRV_ClsModuleInfo.h"
#include "clsmodel/TRV_ClsModuleList.h"
#include "fs/TRV_DiskVolumeList.h"
#include "net/TRV_NetworkDrive.h"
#include "monitors/TRV_SmartInterface.h"
#include "monitors/TRV_SystemMonitor.h"
#include "monitors/TRV_SmartReport.h"
#include "settings/TRV_FimOperation.h"
#include "core/TRV_Reporter.h"
#include "configobj/TRV_PasswordField.h"
#include "configobj/TRV_Protect.h"
#include "digest/TRV_LoginVerifier.h"
#include "fs/TRV_Directory.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "jobs/TRV_Job.h"
#include "jobs/TRV_JobTrigger.h"
#include "monitors/TRV_SpaceMon.h"
#include "fs/TRV_Users.h"
#include "net/TRV_NetServerAgent.h"
#include "service/TRV_HarbrookCtrl.h"
#include "text/TRV_String.h"
#include "threads/TRV_Event.h"

namespace {

constexpr uint32_t kAllPermissions = 0xFFFFFFFFu;
constexpr uint32_t kTextCapacity = 260;

// The item at a position of a list (0 when there is none).
template <class T>
int ItemAt(const TRV_List<T>* list, uint32_t position, T* item)
{
    auto* node = list->GetListItemByPos(position);
    if (!node)
        return 0;
    *item = node->m_Item;
    return 1;
}

// The process mode a task's client shows: that of the classification or
// synchronization settings, the actions mode of a duplicates search, the
// integrity monitor's mode; 4294967295 for every other type.
uint32_t ProcessModeOf(uint32_t taskType, TRV_HbkProcessManager* manager)
{
    if (taskType == 2) {
        if (auto* cls = dynamic_cast<TRV_ClsManager*>(manager))
            return cls->GetClsOperation()->GetProcessMode();
    } else if (taskType == 9) {
        if (auto* sync = dynamic_cast<TRV_SyncManager*>(manager))
            return sync->GetProcessMode();
    } else if (taskType == 4) {
        if (auto* dup = dynamic_cast<TRV_DupManager*>(manager))
            return dup->GetDupOperation()->GetActionsMode();
    } else if (taskType == 14) {
        if (auto* fim = dynamic_cast<TRV_FimManager*>(manager))
            return fim->GetProcessMode();
    }
    return TRV_NO_ID;
}

void Fail(const char* first, const char* second)
{
    TRV_REPORT(5, "%s", first);
    TRV_REPORT(5, "%s", second);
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
      m_Controller(controller)
{
    SetObjectValid(config && userConfig && stopEvent && connection && controller ? 1 : 0);
}

TRV_HarbrookAgent::~TRV_HarbrookAgent() = default;

int TRV_HarbrookAgent::CheckLogin()
{
    if (m_LoggedIn)
        return 1;
    Fail("Harbrook Server authentication failed.", "Please, login with a valid user name and password.");
    return 0;
}

int TRV_HarbrookAgent::CheckPermission(uint32_t permission)
{
    if (m_ClientUserId == TRV_HBK_NO_CLIENT_USER)
        return 1;
    uint32_t permissions = 0;
    bool found = false;
    {
        std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
        TRV_HbkUser* user = nullptr;
        if (m_UserConfig->GetUserList()->GetUser(m_ClientUserId, &user) && user) {
            found = true;
            permissions = user->GetPermissions();
        }
    }
    if (found && (permissions & permission))
        return 1;
    TRV_REPORT(5, "Permission to '%s' has been denied.", TRV_GetUserPermissionName(permission));
    TRV_REPORT(5, "%s",
               found ? "The client user has not enough permissions to perform the requested operation."
                     : "The client user ID is invalid");
    return 0;
}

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

int TRV_HarbrookAgent::GetServerInfo(uint32_t* serverProductType, char* serverProductVersion, char* serverHostName)
{
    *serverProductType = m_Config->GetProductType();
    TRV_StrnCpy(serverProductVersion, TRV_HBK_PRODUCT_VERSION, kTextCapacity);
    if (!TRV_GetHostName(serverHostName, kTextCapacity))
        serverHostName[0] = '\0';
    return 1;
}

int TRV_HarbrookAgent::GetServiceInfo(char* hostName, char* userName)
{
    // The account the server runs under is not for strangers.
    if (!Allow())
        return 0;
    if (!TRV_GetHostName(hostName, kTextCapacity)) {
        TRV_REPORT(5, "TRV_HarbrookAgent::GetServiceInfo: cannot get service host name");
        return 0;
    }
    if (!TRV_GetUserName(userName, kTextCapacity)) {
        TRV_REPORT(5, "TRV_HarbrookAgent::GetServiceInfo: cannot get service user name");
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
    TRV_REPORT(3, "Stop Server: %s@%s", m_ClientUserName.c_str(), m_ClientHostName.c_str());
    m_StopEvent->Set();
    return 1;
}

int TRV_HarbrookAgent::RestartServer()
{
    if (!CheckLogin() || !CheckPermission(TRV_HBK_PERM_MANAGE_CONFIG))
        return 0;
    TRV_REPORT(3, "Restart Server: %s@%s", m_ClientUserName.c_str(), m_ClientHostName.c_str());
    m_Controller->RequestRestart();
    return 1;
}

int TRV_HarbrookAgent::FindAccount(const char* userName, uint32_t* clientUserId, uint32_t* permissions,
                                   std::string* password)
{
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    TRV_HbkUser* user = nullptr;
    if (m_UserConfig->GetUserList()->GetUser(userName, &user) && user) {
        *clientUserId = user->GetUserId();
        *permissions = user->GetPermissions();
        *password = user->GetPassword();
        return 1;
    }
    if (m_UserConfig->GetUserNameA()[0] && strcmp(m_UserConfig->GetUserNameA(), userName) == 0 &&
        m_UserConfig->GetPassword()[0]) {
        // The server account: every right, no product user.
        *clientUserId = TRV_HBK_NO_CLIENT_USER;
        *permissions = kAllPermissions;
        *password = m_UserConfig->GetPassword();
        return 1;
    }
    return 0;
}

int TRV_HarbrookAgent::LoginEx2(TRV_ConfigObj* loginData, TRV_ConfigObj** loginResults)
{
    m_ClientUserId = TRV_HBK_NO_CLIENT_USER;
    m_LoggedIn = 0;
    uint32_t permissions = 0;
    if (!loginData) {
        TRV_REPORT(5, "TRV_HarbrookAgent::LoginEx2: the login data is invalid (incorrect format)");
        return 0;
    }
    std::string hostName;
    if (!loginData->GetField("HostName", &hostName) || hostName.empty()) {
        TRV_REPORT(5, "TRV_HarbrookAgent::LoginEx2: the login data is invalid (no host name)");
        return 0;
    }
    std::string userName;
    if (!loginData->GetField("UserName", &userName) || userName.empty()) {
        TRV_REPORT(5, "TRV_HarbrookAgent::LoginEx2: the login data is invalid (no user name)");
        return 0;
    }
    if (hostName.size() >= kTextCapacity)
        hostName.resize(kTextCapacity - 1);
    m_ClientHostName = hostName;
    m_ClientUserName = userName;

    uint32_t mode = 2;
    {
        std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
        if (m_UserConfig->GetEnableOsLogon())
            mode = m_UserConfig->GetServerLogonMode();
    }
    // Mode 0 takes the client's word and mode 1 needs the system's password
    // check: neither is offered over the network by this server.
    if (mode != 2) {
        TRV_REPORT(5, "TRV_HarbrookAgent::LoginEx2: invalid server login mode - %lu", static_cast<unsigned long>(mode));
        return 0;
    }

    auto results = std::make_unique<TRV_ConfigObj>("LoginResults", nullptr);
    uint32_t status = 0;
    uint32_t clientUserId = TRV_HBK_NO_CLIENT_USER;
    std::string proof;
    if (!loginData->GetField("AuthSig", &proof) || proof.empty()) {
        // First step: the salt and cost of a verifier made for this
        // connection; the proof must follow on the same connection.
        // A name without an account still gets a verifier (of a password
        // nobody knows), so that the answer does not tell which names exist.
        std::string password;
        if (!FindAccount(userName.c_str(), &clientUserId, &permissions, &password) || password.empty())
            password = TRV_MakeLoginVerifier(m_Connection->GetLoginNonce().c_str(), 1);
        m_LoginVerifier = TRV_MakeLoginVerifier(password.c_str(), m_LoginIterations);
        m_LoginUserName = userName;
        tagTRV_LOGIN_VERIFIER verifier;
        if (m_LoginVerifier.empty() || !TRV_ParseLoginVerifier(m_LoginVerifier.c_str(), &verifier)) {
            TRV_REPORT(5, "TRV_HarbrookAgent::LoginEx2: cannot create login results object");
            return 0;
        }
        if (!results->AddField("LoginStatus", 0u, 1) || !results->AddField("Salt", verifier.Salt.c_str(), 1) ||
            !results->AddField("Iterations", verifier.Iterations, 1)) {
            TRV_REPORT(5, "TRV_HarbrookAgent::LoginEx2: cannot create login results object");
            return 0;
        }
        *loginResults = results.release();
        return 1;
    }

    tagTRV_LOGIN_VERIFIER verifier;
    const bool pending = !m_LoginVerifier.empty() && m_LoginUserName == userName &&
                         TRV_ParseLoginVerifier(m_LoginVerifier.c_str(), &verifier);
    m_LoginVerifier.clear();
    if (pending) {
        // The account is looked up again: its rights as they are now.
        std::string password;
        const int known = FindAccount(userName.c_str(), &clientUserId, &permissions, &password);
        const std::string message =
            TRV_MakeLoginMessage(userName.c_str(), m_Connection->GetLoginNonce().c_str(), verifier.Salt.c_str());
        status = known && TRV_CheckLoginProof(verifier, message.c_str(), proof.c_str()) ? 1 : 0;
    }
    if (!status) {
        Fail("User authentication failed.", "Please, login with a valid user name and password.");
        clientUserId = TRV_HBK_NO_CLIENT_USER;
        permissions = 0;
    }
    if (!results->AddField("LoginStatus", status, 1) || !results->AddField("ClientUserId", clientUserId, 1) ||
        !results->AddField("Permissions", permissions, 1)) {
        TRV_REPORT(5, "TRV_HarbrookAgent::LoginEx2: cannot create login results object");
        return 0;
    }
    *loginResults = results.release();
    if (status) {
        m_ClientUserId = clientUserId;
        m_LoggedIn = 1;
        TRV_REPORT(3, "Connect: %s@%s", m_ClientUserName.c_str(), m_ClientHostName.c_str());
    }
    return 1;
}

int TRV_HarbrookAgent::GetStatusObj(TRV_ConfigObj** statusObj)
{
    // The number of connected clients is not for strangers.
    if (!Allow())
        return 0;
    auto object = std::make_unique<TRV_ConfigObj>("", nullptr);
    TRV_HarbrookFact* factory = m_Controller->GetFactory();
    const uint32_t count = factory ? factory->GetAgentCount() : 0;
    if (!object->AddField("Server::AgentCount", count, 1))
        return 0;
    *statusObj = object.release();
    return 1;
}

int TRV_HarbrookAgent::CalcMemUsage(TRV_ConfigObj** memUsageObj)
{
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
    auto object = std::make_unique<TRV_ConfigObj>("DebugLog", nullptr);
    if (!object->IsObjectValid()) {
        TRV_REPORT(5, "Cannot create debug log object");
        return 0;
    }
    if (!m_ServerLog->Serialize(object.get(), count, lastMessageId)) {
        TRV_REPORT(5, "Cannot serialize debug log.");
        return 0;
    }
    *sessionId = m_ServerLog->GetSessionId();
    *debugLogObj = object.release();
    return 1;
}

int TRV_HarbrookAgent::ClearDebugLog()
{
    if (!Allow(TRV_HBK_PERM_MANAGE_CONFIG))
        return 0;
    m_ServerLog->Clear();
    TRV_REPORT(3, "Clear Debug Log");
    return 1;
}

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
    statusString[0] = '\0';
    tasks->BuildStatusString(statusCode, statusString, kTextCapacity);
    return 1;
}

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
        TRV_REPORT(5, "TRV_HarbrookAgent::GetServerStatusEx: Cannot create status object");
        return 0;
    }
    uint32_t commandCount = 0, activeJobs = 0, commandsStatusId = 0, monitorsStatusId = 0;
    {
        std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
        commandCount = m_UserConfig->GetCommandList()->Count();
        activeJobs = m_UserConfig->GetJobList()->GetActiveJobs();
        commandsStatusId = m_UserConfig->GetCommandList()->GetCommandsStatus();
        monitorsStatusId = m_UserConfig->GetSpaceMonitors()->GetMonitorsStatus();
    }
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
             server->AddField("StatusCode", iconCode, 1) && server->AddField("StatusString", statusText, 1);
    if (!ok)
        return 0;
    // The system figures only while the system monitor runs.
    TRV_SystemMonitor* system = m_Controller->GetSystemMonitor();
    if (system->GetProcessStatus() == 11) {
        TRV_SystemMonitorReport* report = system->GetReport();
        std::lock_guard<std::mutex> guard(report->GetLock());
        const std::pair<const char*, TRV_SystemMonitorCounter*> series[] = {
            {"CpuUsage", report->GetCpuUsage()},         {"MemUsage", report->GetMemoryUsage()},
            {"MemFree", report->GetFreeMemory()},        {"DiskAct", report->GetDiskActivity()},
            {"ReadAct", report->GetDiskReadActivity()},  {"WriteAct", report->GetDiskWriteActivity()},
            {"DiskRate", report->GetDiskRate()},         {"ReadRate", report->GetDiskReadRate()},
            {"WriteRate", report->GetDiskWriteRate()},   {"DiskIops", report->GetDiskIops()},
            {"ReadIops", report->GetDiskReadIops()},     {"WriteIops", report->GetDiskWriteIops()},
        };
        ok = server->AddField("SysStatus", report->GetRepStatus(), 1);
        for (const auto& [name, counter] : series)
            ok = ok && server->AddField(name, counter->GetLastValue(), 1);
        if (!ok)
            return 0;
    }
    auto commands = std::make_unique<TRV_ConfigObj>("CommandsStatus", nullptr);
    if (!BuildCommandsStatusList(commands.get()))
        return 0;
    auto monitors = std::make_unique<TRV_ConfigObj>("MonitorsStatus", nullptr);
    {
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

int TRV_HarbrookAgent::EnableFileTransfers(const char*, uint32_t* status)
{
    // The claimed host name proves nothing: the grant goes by the logged-in
    // user's permission and the server's own setting.
    if (!Allow(TRV_HBK_PERM_MANAGE_CONFIG))
        return 0;
    {
        std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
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
    TRV_REPORT(3, "File transfers enabled for %s (%u directory trees)", m_ClientUserName.c_str(),
               m_Connection->GetTransferRootCount());
    return 1;
}

int TRV_HarbrookAgent::ResetTasksStatistics()
{
    if (!Allow(TRV_HBK_PERM_MANAGE_CONFIG))
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    m_UserConfig->SetTotalFiles(0);
    m_UserConfig->SetTotalSpace(0);
    return 1;
}

int TRV_HarbrookAgent::GetProductConfig(TRV_ConfigObj** config)
{
    if (!Allow())
        return 0;
    auto object = std::make_unique<TRV_ConfigObj>("Config", nullptr);
    if (!object->IsObjectValid() || !m_Config->Serialize(object.get())) {
        TRV_REPORT(5, "Cannot create config object");
        return 0;
    }
    *config = object.release();
    return 1;
}

int TRV_HarbrookAgent::SetProductConfig(TRV_ConfigObj* config)
{
    if (!Allow(TRV_HBK_PERM_MANAGE_CONFIG))
        return 0;
    // Only switches, ports and texts from a client: the directories the
    // server serves and writes and the update source change locally only.
    if (!config) {
        TRV_REPORT(5, "Cannot deserialize configuration object");
        return 0;
    }
    TRV_ConfigObj copy(*config);
    for (const char* key : {"RootDir", "HttpdDir", "WebDirectory", "UpdateServerName", "UpdatePortNumber",
                            "UpdateResourceName"})
        while (copy.DeleteField(key)) {
        }
    if (!m_Config->DeserializeFromClient(&copy, GetClientPermissions())) {
        TRV_REPORT(5, "Cannot deserialize configuration object");
        return 0;
    }
    uint32_t error = 0;
    if (!m_Config->SaveConfig(&error)) {
        TRV_REPORT(5, "Cannot save product configuration (ERR:%lu)", static_cast<unsigned long>(error));
        return 0;
    }
    TRV_REPORT(3, "Set Product Configuration (%s)", m_ClientUserName.c_str());
    return 1;
}

int TRV_HarbrookAgent::GetUserConfig(TRV_ConfigObj** config)
{
    if (!Allow(TRV_HBK_PERM_BACKUP_CONFIG, TRV_HBK_PERM_MANAGE_CONFIG))
        return 0;
    auto object = std::make_unique<TRV_ConfigObj>("UserConfig", nullptr);
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    // Without secrets: every password travels as the "unchanged" marker.
    if (!object->IsObjectValid() || !m_UserConfig->Serialize(object.get(), 0)) {
        TRV_REPORT(5, "Cannot create config object");
        return 0;
    }
    *config = object.release();
    return 1;
}

int TRV_HarbrookAgent::SetUserConfig(TRV_ConfigObj* config, uint32_t flags)
{
    if (!Allow(TRV_HBK_PERM_RESTORE_CONFIG))
        return 0;
    const uint32_t permissions = GetClientPermissions();
    int sendReports = 0;
    {
        std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
        if (!config || !m_UserConfig->DeserializeFromClient(0, config, flags, permissions)) {
            TRV_REPORT(5, "Cannot deserialize configuration object");
            return 0;
        }
        if (!SaveUserConfigLocked()) {
            TRV_REPORT(5, "Cannot save product configuration file.");
            return 0;
        }
        if (m_UserConfig->GetAdvancedOption("Enable Crash Log File") > 0)
            m_UserConfig->GetCrashLog()->Init(m_UserConfig->GetProductType(), m_Config->GetRootDir(),
                                              m_UserConfig->GetAdvancedOptions(), m_UserConfig->IsServiceAccount());
        sendReports = m_UserConfig->GetSendReports();
    }
    // Report upload follows the saved switch at once (outside the
    // configuration's lock: stopping waits for the uploader's thread).
    if (m_Controller && sendReports)
        m_Controller->DoStartReportSender();
    else if (m_Controller)
        m_Controller->DoStopReportSender();
    TRV_REPORT(3, "Set Harbrook Configuration (%s)", m_ClientUserName.c_str());
    return 1;
}

int TRV_HarbrookAgent::ResetUserConfig()
{
    if (!Allow(TRV_HBK_PERM_RESTORE_CONFIG))
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    const int result = m_UserConfig->ResetConfig();
    TRV_REPORT(3, "Reset Harbrook Configuration (%s)", m_ClientUserName.c_str());
    return result;
}

int TRV_HarbrookAgent::SetReadOnlyMode(uint32_t enable)
{
    return SetProductSwitch(&TRV_HbkConfig::SetReadOnlyMode, enable);
}

int TRV_HarbrookAgent::CheckClientRepsPermissions(uint32_t enable)
{
    return SetProductSwitch(&TRV_HbkConfig::SetCheckClientRepsPermissions, enable);
}

int TRV_HarbrookAgent::CheckClientOpsPermissions(uint32_t enable)
{
    return SetProductSwitch(&TRV_HbkConfig::SetCheckClientOpsPermissions, enable);
}

int TRV_HarbrookAgent::GetTikaConfig(uint32_t* mode, uint32_t* timeout, uint32_t* pendingRequests, char* javaOptions,
                                     char* fileExtensions, uint32_t* showParseErrors)
{
    if (!Allow())
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    TRV_TikaConfigHbk* tika = m_UserConfig->GetTikaConfig();
    *mode = tika->GetMode();
    *timeout = tika->GetNetworkTimeout();
    *pendingRequests = tika->GetMaxPendingRequests();
    TRV_StrnCpy(javaOptions, tika->GetJavaOptions(), kTextCapacity);
    TRV_StrnCpy(fileExtensions, tika->GetFileExtensions(), kTextCapacity);
    *showParseErrors = static_cast<uint32_t>(tika->GetShowParseErrors());
    return 1;
}

int TRV_HarbrookAgent::SetTikaConfig(uint32_t mode, uint32_t timeout, uint32_t pendingRequests,
                                     const char* javaOptions, const char* fileExtensions, uint32_t showParseErrors)
{
    if (!Allow(TRV_HBK_PERM_MANAGE_CONFIG))
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    TRV_TikaConfigHbk* tika = m_UserConfig->GetTikaConfig();
    tika->SetMode(mode);
    tika->SetNetworkTimeout(timeout);
    tika->SetMaxPendingRequests(pendingRequests);
    tika->SetJavaOptions(javaOptions);
    tika->SetFileExtensions(fileExtensions);
    tika->SetShowParseErrors(showParseErrors ? 1 : 0);
    if (!SaveUserConfigLocked()) {
        TRV_REPORT(5, "TRV_HarbrookAgent::SetTikaConfig: Cannot save product configuration file.");
        return 0;
    }
    TRV_REPORT(3, "Set Tika Configuration (%s)", m_ClientUserName.c_str());
    // The client manager runs while services are configured.
    if (TRV_TikaDataClientManager* manager = m_Controller->GetTikaManager()) {
        if (tika->GetServiceCount() > 0 && manager->GetProcessStatus() != 11)
            manager->StartProcess();
        else if (tika->GetServiceCount() == 0 && manager->GetProcessStatus() == 11)
            manager->StopAll();
    }
    return 1;
}

// ---- space monitors

// The services the client manager runs (none without a manager); the
// manager, or null.
TRV_TikaDataClientManager* TRV_HarbrookAgent::RunningTikaServices(TRV_TikaServiceList* services)
{
    TRV_TikaDataClientManager* manager = m_Controller->GetTikaManager();
    if (manager)
        manager->GetServices(services);
    return manager;
}

// The running services in a new "TikaServices" object; 0 (logged for the
// method) when it cannot be made.
int TRV_HarbrookAgent::TikaServicesObject(const char* method, TRV_ConfigObj** out)
{
    TRV_TikaServiceList services;
    RunningTikaServices(&services);
    auto object = std::make_unique<TRV_ConfigObj>("TikaServices", nullptr);
    if (!object->IsObjectValid()) {
        TRV_REPORT(5, "TRV_HarbrookAgent::%s: Cannot create Tika services config object", method);
        return 0;
    }
    if (!services.Serialize(object.get(), 1)) {
        TRV_REPORT(5, "TRV_HarbrookAgent::%s: Cannot serialize Tika services", method);
        return 0;
    }
    *out = object.release();
    return 1;
}

// The manager that runs the service; null (logged for the method) when no
// running service has the id.
TRV_TikaDataClientManager* TRV_HarbrookAgent::FindTikaService(const char* method, uint32_t serviceId,
                                                              TRV_TikaServiceList* services, TRV_TikaService** service)
{
    TRV_TikaDataClientManager* manager = RunningTikaServices(services);
    if (!manager || !services->GetService(serviceId, service)) {
        TRV_REPORT(5, "TRV_HarbrookAgent::%s: Invalid Tika service ID - %" PRIu32, method, serviceId);
        return nullptr;
    }
    return manager;
}

// A running manager takes the added or changed service in; a stopped one
// starts.
void TRV_HarbrookAgent::UpdateTikaManager(uint32_t serviceId)
{
    if (TRV_TikaDataClientManager* manager = m_Controller->GetTikaManager()) {
        if (manager->GetProcessStatus() != 11)
            manager->StartProcess();
        else
            manager->UpdateService(serviceId);
    }
}

int TRV_HarbrookAgent::GetTikaServices(TRV_ConfigObj** servicesObj)
{
    if (!Allow())
        return 0;
    return TikaServicesObject("GetTikaServices", servicesObj);
}

int TRV_HarbrookAgent::IsTikaServiceExists(const char* hostName, uint32_t* status)
{
    if (!Allow())
        return 0;
    TRV_TikaServiceList services;
    RunningTikaServices(&services);
    *status = static_cast<uint32_t>(services.IsServiceExists(hostName));
    return 1;
}

// The configured services in a list, and the list written back.
int TRV_HarbrookAgent::ReadTikaServices(TRV_TikaServiceList* services)
{
    return services->Deserialize(m_UserConfig->GetTikaConfig()->GetServices(), 0);
}

int TRV_HarbrookAgent::WriteTikaServices(const TRV_TikaServiceList& services)
{
    TRV_ConfigObj object("Services", nullptr);
    return services.Serialize(&object, 0) && m_UserConfig->GetTikaConfig()->SetServices(&object);
}

int TRV_HarbrookAgent::AddTikaService(TRV_ConfigObj* serviceObj, uint32_t* serviceId, uint32_t* status)
{
    if (!Allow(TRV_HBK_PERM_MANAGE_CONFIG))
        return 0;
    auto service = std::unique_ptr<TRV_TikaService>(new (std::nothrow) TRV_TikaService());
    if (!service) {
        TRV_REPORT(5, "TRV_HarbrookAgent::AddTikaService: Cannot create Tika service object");
        return 0;
    }
    if (!serviceObj || !service->Deserialize(serviceObj, 0)) {
        TRV_REPORT(5, "TRV_HarbrookAgent::AddTikaService: Cannot deserialize Tika service");
        return 0;
    }
    uint32_t id = 0;
    uint32_t code = 0;
    {
        std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
        TRV_TikaServiceList services;
        ReadTikaServices(&services);
        if (!services.AddService(service.get(), &id, &code)) {
            TRV_REPORT(5, "TRV_HarbrookAgent::AddTikaService: Cannot add Tika service - %s", service->GetHostName());
            return 0;
        }
        service.release();
        if (!WriteTikaServices(services)) {
            TRV_REPORT(5, "TRV_HarbrookAgent::AddTikaService: Cannot add Tika service - %s",
                       serviceObj->GetField("HostName") ? serviceObj->GetField("HostName") : "");
            return 0;
        }
    }
    *serviceId = id;
    *status = code;
    TRV_REPORT(3, "Add Tika service %" PRIu32 " (%s)", id, m_ClientUserName.c_str());
    UpdateTikaManager(id);
    return 1;
}

int TRV_HarbrookAgent::GetTikaService(uint32_t serviceId, TRV_ConfigObj** serviceObj)
{
    if (!Allow())
        return 0;
    TRV_TikaServiceList services;
    TRV_TikaService* service = nullptr;
    if (!FindTikaService("GetTikaService", serviceId, &services, &service))
        return 0;
    auto object = std::make_unique<TRV_ConfigObj>("TikaService", nullptr);
    if (!object->IsObjectValid()) {
        TRV_REPORT(5, "TRV_HarbrookAgent::GetTikaService: Cannot create Tika service config object");
        return 0;
    }
    if (!service->Serialize(object.get(), 1)) {
        TRV_REPORT(5, "TRV_HarbrookAgent::GetTikaService: Cannot serialize Tika service - %" PRIu32, serviceId);
        return 0;
    }
    *serviceObj = object.release();
    return 1;
}

int TRV_HarbrookAgent::SetTikaService(uint32_t serviceId, TRV_ConfigObj* serviceObj, uint32_t* status)
{
    *status = TRV_ERR_INVALID;
    if (!Allow(TRV_HBK_PERM_MANAGE_CONFIG))
        return 0;
    {
        std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
        TRV_TikaServiceList services;
        ReadTikaServices(&services);
        TRV_TikaService* service = nullptr;
        if (!services.GetService(serviceId, &service)) {
            TRV_REPORT(5, "TRV_HarbrookAgent::SetTikaService: Invalid Tika service ID - %" PRIu32, serviceId);
            return 0;
        }
        TRV_TikaService changed(*service);
        // The id stays; a host name may change, but not to another
        // service's.
        if (!serviceObj || !changed.Deserialize(serviceObj, 0) ||
            (!TRV_StrCompareNoCase(changed.GetHostName(), service->GetHostName()) &&
             services.IsServiceExists(changed.GetHostName()))) {
            TRV_REPORT(5, "TRV_HarbrookAgent::SetTikaService: Cannot deserialize Tika service - %" PRIu32, serviceId);
            return 0;
        }
        changed.SetServiceId(serviceId);
        service->SetContent(&changed, 0);
        if (!WriteTikaServices(services)) {
            TRV_REPORT(5, "TRV_HarbrookAgent::SetTikaService: Cannot deserialize Tika service - %" PRIu32, serviceId);
            return 0;
        }
    }
    *status = 0;
    TRV_REPORT(3, "Set Tika service %" PRIu32 " (%s)", serviceId, m_ClientUserName.c_str());
    UpdateTikaManager(serviceId);
    return 1;
}

int TRV_HarbrookAgent::RestartTikaServers(uint32_t serviceId)
{
    if (!Allow(TRV_HBK_PERM_MANAGE_CONFIG))
        return 0;
    TRV_TikaServiceList services;
    TRV_TikaService* service = nullptr;
    TRV_TikaDataClientManager* manager = FindTikaService("RestartTikaServers", serviceId, &services, &service);
    if (!manager)
        return 0;
    manager->RestartServers(serviceId);
    return 1;
}

int TRV_HarbrookAgent::DeleteTikaService(uint32_t serviceId)
{
    if (!Allow(TRV_HBK_PERM_MANAGE_CONFIG))
        return 0;
    TRV_TikaServiceList services;
    TRV_TikaService* service = nullptr;
    TRV_TikaDataClientManager* manager = FindTikaService("DeleteTikaService", serviceId, &services, &service);
    if (!manager)
        return 0;
    manager->DeleteService(serviceId);
    return 1;
}

// The manager's status of one kind in a new object of that name; 0 (logged
// for the method) when it cannot be made.
int TRV_HarbrookAgent::TikaStatusObject(const char* method, const char* name,
                                        int (TRV_TikaDataClientManager::*fill)(TRV_ConfigObj*), TRV_ConfigObj** out)
{
    auto object = std::make_unique<TRV_ConfigObj>(name, nullptr);
    TRV_TikaDataClientManager* manager = m_Controller->GetTikaManager();
    if (!object->IsObjectValid() || (manager && !(manager->*fill)(object.get()))) {
        TRV_REPORT(5, "TRV_HarbrookAgent::%s: Cannot create config object", method);
        return 0;
    }
    *out = object.release();
    return 1;
}

int TRV_HarbrookAgent::GetTikaStatus(TRV_ConfigObj** status)
{
    return Allow() && TikaStatusObject("GetTikaStatus", "TikaStatus", &TRV_TikaDataClientManager::GetStatus, status);
}

int TRV_HarbrookAgent::GetTikaClients(TRV_ConfigObj** clients)
{
    return Allow() &&
           TikaStatusObject("GetTikaClients", "TikaClients", &TRV_TikaDataClientManager::GetClients, clients);
}

int TRV_HarbrookAgent::GetTikaRequests(TRV_ConfigObj** requests)
{
    return Allow() &&
           TikaStatusObject("GetTikaRequests", "TikaRequests", &TRV_TikaDataClientManager::GetRequests, requests);
}

int TRV_HarbrookAgent::GetTikaStatusEx(TRV_ConfigObj** status, TRV_ConfigObj** servicesObj)
{
    if (!Allow())
        return 0;
    TRV_ConfigObj* statusObject = nullptr;
    if (!TikaStatusObject("GetTikaStatusEx", "TikaStatus", &TRV_TikaDataClientManager::GetStatus, &statusObject))
        return 0;
    std::unique_ptr<TRV_ConfigObj> held(statusObject);
    if (!TikaServicesObject("GetTikaStatusEx", servicesObj))
        return 0;
    *status = held.release();
    return 1;
}

int TRV_HarbrookAgent::Suspend()
{
    if (!Allow(TRV_HBK_PERM_MANAGE_CONFIG, TRV_HBK_PERM_EXECUTE_COMMANDS))
        return 0;
    DeleteAllTasks();
    {
        std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
        if (!SaveUserConfigLocked()) {
            TRV_REPORT(5, "Error saving user configuration.");
            return 0;
        }
    }
    TRV_REPORT(3, "%s Suspended", TRV_HbkGetProductName(m_Config->GetProductType()));
    return 1;
}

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

// ---- saved commands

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
    if (!object->IsObjectValid() || !TRV_GetAvailableDiskLetters(object.get())) {
        TRV_REPORT(5, "Cannot get available disk letters.");
        return 0;
    }
    *letters = object.release();
    return 1;
}

// A part of the user configuration written into a new object of the name
// under the configuration's lock; 0 (logged "<method>: cannot create <what>
// config object" or "... cannot serialize <what>") when it cannot be.
int TRV_HarbrookAgent::UserConfigPart(const char* method, const char* name, const char* what,
                                      const std::function<int(TRV_ConfigObj*)>& serialize, TRV_ConfigObj** out)
{
    auto object = std::make_unique<TRV_ConfigObj>(name, nullptr);
    if (!object->IsObjectValid()) {
        TRV_REPORT(5, "TRV_HarbrookAgent::%s: cannot create %s config object", method, what);
        return 0;
    }
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    if (!serialize(object.get())) {
        TRV_REPORT(5, "TRV_HarbrookAgent::%s: cannot serialize %s", method, what);
        return 0;
    }
    *out = object.release();
    return 1;
}

// A part of the user configuration read from a client's object under the
// configuration's lock, and the configuration saved; 0 (logged
// "<method>: <failure>") when the object is missing or not taken.
int TRV_HarbrookAgent::SetUserConfigPart(const char* method, const char* failure, TRV_ConfigObj* object,
                                         const std::function<int(TRV_ConfigObj*)>& deserialize)
{
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    if (!object || !deserialize(object)) {
        TRV_REPORT(5, "TRV_HarbrookAgent::%s: %s", method, failure);
        return 0;
    }
    return SaveUserConfigLocked();
}

int TRV_HarbrookAgent::GetNetShareList(TRV_ConfigObj** netShareListObj)
{
    return Allow() && UserConfigPart(
                          "GetNetShareList", "NetShares", "network shares",
                          [&](TRV_ConfigObj* object) { return m_UserConfig->GetNetShares()->Serialize(object, 0); },
                          netShareListObj);
}

int TRV_HarbrookAgent::SetNetShareList(TRV_ConfigObj* netShareListObj)
{
    return Allow(TRV_HBK_PERM_MANAGE_CONFIG) &&
           SetUserConfigPart("SetNetShareList", "cannot deserialize net share list", netShareListObj,
                             [&](TRV_ConfigObj* object) { return m_UserConfig->GetNetShares()->Deserialize(object); });
}

int TRV_HarbrookAgent::GetExportProfiles(TRV_ConfigObj** exportProfilesObj)
{
    return Allow() && UserConfigPart(
                          "GetExportProfiles", "ExportProfiles", "export profiles",
                          [&](TRV_ConfigObj* object) { return m_UserConfig->GetExportProfiles()->Serialize(object); },
                          exportProfilesObj);
}

int TRV_HarbrookAgent::SetExportProfiles(TRV_ConfigObj* exportProfilesObj)
{
    return Allow(TRV_HBK_PERM_MANAGE_CONFIG) &&
           SetUserConfigPart(
               "SetExportProfiles", "cannot deserialize export profiles", exportProfilesObj,
               [&](TRV_ConfigObj* object) { return m_UserConfig->GetExportProfiles()->Deserialize(object); });
}

int TRV_HarbrookAgent::GetModuleList(TRV_ConfigObj** moduleListObj)
{
    if (!Allow())
        return 0;
    auto object = std::make_unique<TRV_ConfigObj>("ModuleList", nullptr);
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    if (!m_UserConfig->GetModuleList()->Serialize(object.get())) {
        TRV_REPORT(5, "Cannot serialize module list");
        return 0;
    }
    *moduleListObj = object.release();
    return 1;
}

int TRV_HarbrookAgent::ReadModule(TRV_ConfigObj* moduleObj, const char* invalidMessage,
                                  std::unique_ptr<TRV_ClsModule>* module)
{
    auto read = std::make_unique<TRV_ClsModule>(m_Config, m_UserConfig, m_UserConfig->GetParams());
    if (!moduleObj || !read->Deserialize(moduleObj))
        return 0;
    if (!read->Validate()) {
        TRV_REPORT(5, invalidMessage, read->GetModuleName());
        return 0;
    }
    // A plug-in whose rules run programs is refused here as it would be
    // when its file is loaded, unless the product allows such plug-ins.
    std::string runnable;
    if (read->FindRunnableRule(&runnable) && !m_Config->GetAllowPluginCommands()) {
        TRV_REPORT(5,
                   "Plug-in %s refused: class %s runs a program or reads a rule file, which the setting "
                   "\"AllowPluginCommands\" does not allow",
                   read->GetModuleName(), runnable.c_str());
        return 0;
    }
    *module = std::move(read);
    return 1;
}

int TRV_HarbrookAgent::AddModule(TRV_ConfigObj* moduleObj)
{
    if (!Allow(TRV_HBK_PERM_MANAGE_CONFIG))
        return 0;
    std::unique_ptr<TRV_ClsModule> module;
    if (!ReadModule(moduleObj, "Error validating plugin - %s", &module))
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    return m_UserConfig->GetModuleList()->AddModule(m_Config, m_UserConfig, module.get());
}

int TRV_HarbrookAgent::UpdateModule(TRV_ConfigObj* moduleObj)
{
    if (!Allow(TRV_HBK_PERM_MANAGE_CONFIG))
        return 0;
    std::unique_ptr<TRV_ClsModule> module;
    if (!ReadModule(moduleObj, "TRV_HarbrookAgent::UpdateModule: Cannot validate plugin - %s", &module))
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    if (!m_UserConfig->GetModuleList()->SaveModule(m_Config, m_UserConfig, module.get()))
        return 0;
    if (SaveUserConfigLocked())
        TRV_REPORT(3, "Update Plugin: %s", module->GetModuleName());
    else
        TRV_REPORT(5, "TRV_HarbrookAgent::UpdateModule: Cannot save product configuration file.");
    return 1;
}

int TRV_HarbrookAgent::GetModule(const char* moduleName, TRV_ConfigObj** moduleObj)
{
    if (!Allow())
        return 0;
    std::string fileName;
    {
        std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
        TRV_ClsModuleInfo* info = nullptr;
        if (!moduleName || !m_UserConfig->GetModuleList()->GetModule(moduleName, &info) || !info) {
            TRV_REPORT(5, "TRV_HarbrookAgent::GetModule: Invalid module name - %s", moduleName ? moduleName : "");
            return 0;
        }
        fileName = info->GetFileName() ? info->GetFileName() : "";
    }
    auto object = std::make_unique<TRV_ConfigObj>("Module", nullptr);
    uint32_t error = 0;
    // Plug-in files are read as the plug-in loader reads them.
    if (!object->Load(fileName.c_str(), nullptr, &error)) {
        TRV_REPORT(5, "TRV_HarbrookAgent::GetModule: Cannot load plugin (ERR:%lu) - %s",
                   static_cast<unsigned long>(error), moduleName);
        return 0;
    }
    *moduleObj = object.release();
    return 1;
}

int TRV_HarbrookAgent::DeleteModule(const char* moduleName)
{
    if (!Allow(TRV_HBK_PERM_MANAGE_CONFIG))
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    if (!moduleName || !m_UserConfig->GetModuleList()->DeleteModule(moduleName))
        return 0;
    if (SaveUserConfigLocked())
        TRV_REPORT(3, "Delete Plugin: %s", moduleName);
    else
        TRV_REPORT(5, "TRV_HarbrookAgent::DeleteModule: Cannot save product configuration file.");
    return 1;
}

int TRV_HarbrookAgent::GetDiskVolumeList(TRV_ConfigObj** diskListObj)
{
    if (!Allow())
        return 0;
    TRV_DiskVolumeList volumes;
    uint32_t error = 0;
    if (!volumes.Update(&error))
        return 0;
    auto object = std::make_unique<TRV_ConfigObj>("DiskList", nullptr);
    if (!object->IsObjectValid()) {
        TRV_REPORT(5, "TRV_HarbrookAgent::GetDiskVolumeList: cannot create disk volume list config object");
        return 0;
    }
    if (!volumes.Serialize(object.get())) {
        TRV_REPORT(5, "TRV_HarbrookAgent::GetDiskVolumeList: cannot serialize disk volume list");
        return 0;
    }
    *diskListObj = object.release();
    return 1;
}

int TRV_HarbrookAgent::GetDirectory(const char* path, const char* filter, uint32_t flags, uint32_t level,
                                    uint32_t updateAttributes, uint32_t* statusCode, TRV_ConfigObj** directoryObj)
{
    if (!CheckLogin())
        return 0;
    // Browsing the server's disks is for those who may set up commands.
    const uint32_t permissions = GetClientPermissions();
    if (!(permissions & (TRV_HBK_PERM_ADD_COMMANDS | TRV_HBK_PERM_MANAGE_COMMANDS | TRV_HBK_PERM_EXECUTE_COMMANDS)) &&
        !CheckPermission(TRV_HBK_PERM_MANAGE_COMMANDS))
        return 0;
    *statusCode = 10;
    auto object = std::make_unique<TRV_ConfigObj>("Directory", nullptr);
    if (!object->IsObjectValid()) {
        TRV_REPORT(5, "TRV_HarbrookAgent::GetDirectory: cannot create directory config object");
        *statusCode = 100137;
        return 0;
    }
    std::string canonical;
    if (!IsBrowsablePath(path, &canonical)) {
        TRV_REPORT(5, "TRV_HarbrookAgent::GetDirectory: the path is outside the directories of this server - %s",
                   path ? path : "");
        *statusCode = EACCES;
        return 0;
    }
    TRV_Directory directory;
    uint32_t error = 0;
    if (!directory.Parse(canonical.c_str(), filter, flags, level, updateAttributes, &error)) {
        *statusCode = error;
        *directoryObj = object.release();
        return 1;
    }
    if (!directory.Serialize(object.get())) {
        TRV_REPORT(5, "TRV_HarbrookAgent::GetDirectory: cannot serialize directory object");
        *statusCode = 100138;
        return 0;
    }
    *statusCode = 1;
    *directoryObj = object.release();
    return 1;
}

// ---- text extraction (settings only: this server runs no extraction
// service of its own)

int TRV_HarbrookAgent::IsJobExists(const char* jobName, uint32_t* status)
{
    if (!Allow())
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    *status = m_UserConfig->GetJobList()->IsJobExists(jobName) ? 1 : 0;
    return 1;
}

int TRV_HarbrookAgent::AddJobA(const char* jobName, TRV_ConfigObj* jobObj)
{
    if (!Allow(TRV_HBK_PERM_ADD_JOBS))
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    auto job = std::make_unique<TRV_Job>();
    if (!jobName || !job->SetJobName(jobName) || !m_UserConfig->GetJobList()->AddJob(job.get())) {
        TRV_REPORT(5, "Cannot add job object");
        return 0;
    }
    TRV_Job* added = job.release();
    const uint32_t id = added->GetJobId();
    if (!jobObj || !added->Deserialize(jobObj)) {
        m_UserConfig->GetJobList()->DeleteJob(id);
        return 0;
    }
    added->SetJobId(id);
    added->Reset();
    if (!SaveUserConfigLocked()) {
        TRV_REPORT(5, "Unable to save job list.");
        return 0;
    }
    TRV_REPORT(3, "Add Periodic Job: %s", added->GetJobName());
    return 1;
}

int TRV_HarbrookAgent::GetJobA(uint32_t jobId, TRV_ConfigObj** jobObj)
{
    if (!Allow())
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    TRV_Job* job = nullptr;
    if (!m_UserConfig->GetJobList()->GetJob(jobId, &job) || !job) {
        TRV_REPORT(5, "Invalid job id - %ld", static_cast<long>(static_cast<int32_t>(jobId)));
        return 0;
    }
    auto object = std::make_unique<TRV_ConfigObj>("Job", nullptr);
    if (!object->IsObjectValid()) {
        TRV_REPORT(5, "Cannot create job object");
        return 0;
    }
    if (!job->Serialize(object.get()))
        return 0;
    *jobObj = object.release();
    return 1;
}

int TRV_HarbrookAgent::GetJobList(TRV_ConfigObj** jobListObj)
{
    if (!Allow())
        return 0;
    auto object = std::make_unique<TRV_ConfigObj>("JobList", nullptr);
    if (!object->IsObjectValid()) {
        TRV_REPORT(5, "Cannot create job list object");
        return 0;
    }
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    if (!m_UserConfig->GetJobList()->Serialize(object.get()))
        return 0;
    *jobListObj = object.release();
    return 1;
}

int TRV_HarbrookAgent::UpdateJob(uint32_t jobId, TRV_ConfigObj* jobObj)
{
    if (!Allow(TRV_HBK_PERM_MANAGE_JOBS))
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    TRV_Job* job = nullptr;
    if (!m_UserConfig->GetJobList()->GetJob(jobId, &job) || !job) {
        TRV_REPORT(5, "Invalid job id - %ld", static_cast<long>(static_cast<int32_t>(jobId)));
        return 0;
    }
    const std::string name = job->GetJobName();
    if (!jobObj || !job->Deserialize(jobObj))
        return 0;
    // The list finds jobs by the name of their node: the name stays.
    job->SetJobName(name.c_str());
    job->SetJobId(jobId);
    job->Reset();
    if (!SaveUserConfigLocked()) {
        TRV_REPORT(5, "Unable to save job list.");
        return 0;
    }
    TRV_REPORT(3, "Save Periodic Job: %s", job->GetJobName());
    return 1;
}

int TRV_HarbrookAgent::EnableJob(uint32_t jobId, uint32_t status)
{
    if (!Allow(TRV_HBK_PERM_MANAGE_JOBS))
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    TRV_Job* job = nullptr;
    if (!m_UserConfig->GetJobList()->GetJob(jobId, &job) || !job) {
        TRV_REPORT(5, "TRV_HarbrookAgent::EnableJob: invalid job id - %lu", static_cast<unsigned long>(jobId));
        return 0;
    }
    job->SetEnabled(status ? 1 : 0);
    if (!SaveUserConfigLocked())
        return 0;
    TRV_REPORT(3, "%s Periodic Job: %s", status ? "Enable" : "Disable", job->GetJobName());
    return 1;
}

int TRV_HarbrookAgent::EnableJobByName(const char* jobName, uint32_t status)
{
    if (!Allow(TRV_HBK_PERM_MANAGE_JOBS))
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    TRV_Job* job = nullptr;
    if (!m_UserConfig->GetJobList()->GetJob(jobName, &job) || !job) {
        TRV_REPORT(5, "TRV_HarbrookAgent::EnableJobByName: invalid job name - %s", jobName);
        return 0;
    }
    job->SetEnabled(status ? 1 : 0);
    if (!SaveUserConfigLocked())
        return 0;
    TRV_REPORT(3, "%s Periodic Job: %s", status ? "Enable" : "Disable", job->GetJobName());
    return 1;
}

int TRV_HarbrookAgent::EnableAllJobs(uint32_t status, uint32_t* jobCount)
{
    if (!Allow(TRV_HBK_PERM_MANAGE_JOBS))
        return 0;
    *jobCount = 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    TRV_JobList* jobs = m_UserConfig->GetJobList();
    if (!jobs->Count())
        return 1;
    *jobCount = jobs->Count();
    if (status)
        jobs->EnableAll();
    else
        jobs->DisableAll();
    if (!SaveUserConfigLocked())
        return 0;
    TRV_REPORT(3, "%s All Periodic Jobs", status ? "Enable" : "Disable");
    return 1;
}

int TRV_HarbrookAgent::DeleteJob(uint32_t jobId)
{
    if (!Allow(TRV_HBK_PERM_DELETE_JOBS))
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    if (!m_UserConfig->GetJobList()->DeleteJob(jobId))
        return 0;
    if (!SaveUserConfigLocked()) {
        TRV_REPORT(5, "Unable to save job list.");
        return 0;
    }
    TRV_REPORT(3, "Delete Periodic Job: %lu", static_cast<unsigned long>(jobId));
    return 1;
}

int TRV_HarbrookAgent::DeleteJobByName(const char* jobName)
{
    if (!Allow(TRV_HBK_PERM_DELETE_JOBS))
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    TRV_Job* job = nullptr;
    if (!m_UserConfig->GetJobList()->GetJob(jobName, &job) || !job) {
        TRV_REPORT(5, "TRV_HarbrookAgent::DeleteJobByName: invalid job name - %s", jobName);
        return 0;
    }
    if (!m_UserConfig->GetJobList()->DeleteJob(job->GetJobId()))
        return 0;
    if (!SaveUserConfigLocked()) {
        TRV_REPORT(5, "Cannot save product configuration file");
        return 0;
    }
    TRV_REPORT(3, "Delete Periodic Job: %s", jobName);
    return 1;
}

int TRV_HarbrookAgent::DeleteAllJobs(uint32_t* jobCount)
{
    if (!Allow(TRV_HBK_PERM_DELETE_JOBS))
        return 0;
    *jobCount = 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    TRV_JobList* jobs = m_UserConfig->GetJobList();
    if (!jobs->Count())
        return 1;
    *jobCount = jobs->Count();
    jobs->ClearAll();
    if (!SaveUserConfigLocked()) {
        TRV_REPORT(5, "Unable to save periodic job list.");
        return 0;
    }
    TRV_REPORT(3, "Delete All Periodic Jobs");
    return 1;
}

int TRV_HarbrookAgent::ScheduleCommand(const char* commandName, uint32_t timeUnits, uint32_t timeValue)
{
    if (!UnscheduleCommand(commandName))
        return 0;
    TRV_CommandInfo info;
    if (!FindCommand(commandName, &info, "TRV_HarbrookAgent::ScheduleCommand: invalid command name - %s"))
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    auto job = std::make_unique<TRV_Job>();
    if (!job->SetJobName(commandName) || !m_UserConfig->GetJobList()->AddJob(job.get())) {
        TRV_REPORT(5, "TRV_HarbrookAgent::ScheduleCommand: Cannot add periodic job for command - %s", commandName);
        return 0;
    }
    TRV_Job* added = job.release();
    added->AddCommand(info.GetId());
    TRV_JobTrigger* trigger = nullptr;
    if (!added->AddTrigger(&trigger) || !trigger) {
        TRV_REPORT(5, "TRV_HarbrookAgent::ScheduleCommand: Cannot add periodic job trigger for command - %s",
                   commandName);
        return 0;
    }
    trigger->SetMode(0);
    trigger->SetTimeUnits(timeUnits);
    trigger->SetTimeValue(timeValue);
    trigger->SetEnabled(1);
    added->SetEnabled(1);
    added->Reset();
    if (!SaveUserConfigLocked()) {
        TRV_REPORT(5, "Cannot save product configuration file");
        return 0;
    }
    TRV_REPORT(3, "Schedule Command: %s", commandName);
    return 1;
}

int TRV_HarbrookAgent::UnscheduleCommand(const char* commandName)
{
    if (!Allow(TRV_HBK_PERM_MANAGE_JOBS))
        return 0;
    TRV_CommandInfo info;
    if (!FindCommand(commandName, &info, "TRV_HarbrookAgent::UnscheduleCommand: invalid command name - %s"))
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    TRV_JobList* jobs = m_UserConfig->GetJobList();
    jobs->DeleteCommand(info.GetId());
    TRV_Job* job = nullptr;
    if (jobs->GetJob(commandName, &job) && job)
        jobs->DeleteJob(job->GetJobId());
    if (!SaveUserConfigLocked()) {
        TRV_REPORT(5, "Unable to save product configuration file.");
        return 0;
    }
    TRV_REPORT(3, "Unschedule Command: %s", commandName);
    return 1;
}

int TRV_HarbrookAgent::ImportCommand(TRV_ConfigObj* commandObj)
{
    if (!Allow(TRV_HBK_PERM_ADD_COMMANDS))
        return 0;
    TRV_Command command(m_UserConfig);
    if (!commandObj || !command.Deserialize(commandObj))
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    if (!m_UserConfig->GetCommandList()->ImportCommand(&command))
        return 0;
    TRV_REPORT(3, "Import Command: %s", command.GetName());
    return 1;
}

int TRV_HarbrookAgent::AddCommand(TRV_ConfigObj* commandObj, uint32_t commandId)
{
    if (!Allow(TRV_HBK_PERM_ADD_COMMANDS))
        return 0;
    TRV_Command command(m_UserConfig);
    if (!commandObj || !command.Deserialize(commandObj))
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    TRV_CommandInfo* info = nullptr;
    if (!m_UserConfig->GetCommandList()->AddCommand(&command, commandId, &info, 1))
        return 0;
    TRV_REPORT(3, "Add Command: %s", command.GetName());
    return 1;
}

int TRV_HarbrookAgent::GetCommand(const char* commandName, TRV_ConfigObj** commandObj)
{
    if (!Allow())
        return 0;
    TRV_CommandInfo info;
    if (!FindCommand(commandName, &info))
        return 0;
    TRV_Command command(m_UserConfig);
    if (!LoadCommand(info, &command))
        return 0;
    auto object = std::make_unique<TRV_ConfigObj>("Command", nullptr);
    if (!command.Serialize(object.get()))
        return 0;
    *commandObj = object.release();
    return 1;
}

int TRV_HarbrookAgent::SaveCommand(const char* commandName, TRV_ConfigObj* commandObj)
{
    if (!Allow(TRV_HBK_PERM_MANAGE_COMMANDS))
        return 0;
    TRV_Command command(m_UserConfig);
    if (!commandObj || !command.Deserialize(commandObj)) {
        TRV_REPORT(5, "TRV_HarbrookAgent::SaveCommand: Cannot deserialize command - %s", commandName);
        return 0;
    }
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    TRV_CommandInfo* info = nullptr;
    if (!m_UserConfig->GetCommandList()->GetCommandInfo(commandName, &info) || !info) {
        TRV_REPORT(5, "TRV_HarbrookAgent::SaveCommand: Invalid command name - %s", commandName);
        return 0;
    }
    // The entry keeps its name and id whatever the object carries.
    command.SetName(commandName);
    command.SetId(info->GetId());
    if (!m_UserConfig->GetCommandList()->SaveCommand(&command)) {
        TRV_REPORT(5, "TRV_HarbrookAgent::SaveCommand: Cannot save command - %s", commandName);
        return 0;
    }
    if (!SaveUserConfigLocked()) {
        TRV_REPORT(5, "TRV_HarbrookAgent::SaveCommand: Cannot save product configuration file");
        return 0;
    }
    TRV_REPORT(3, "Save Command: %s", commandName);
    return 1;
}

int TRV_HarbrookAgent::DeleteCommand(const char* commandName)
{
    if (!Allow(TRV_HBK_PERM_DELETE_COMMANDS))
        return 0;
    TRV_CommandInfo info;
    if (!FindCommand(commandName, &info, "TRV_HarbrookAgent::DeleteCommand: invalid command name - %s"))
        return 0;
    if (!DeleteCommandEntry(info))
        return 0;
    TRV_REPORT(3, "Delete Command: %s", commandName);
    return 1;
}

int TRV_HarbrookAgent::DeleteCommandEx(uint32_t commandId)
{
    if (!Allow(TRV_HBK_PERM_DELETE_COMMANDS))
        return 0;
    TRV_CommandInfo info;
    {
        std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
        TRV_CommandInfo* found = nullptr;
        if (!m_UserConfig->GetCommandList()->GetCommandInfo(commandId, &found) || !found) {
            TRV_REPORT(5, "TRV_HarbrookAgent::DeleteCommandEx: invalid command ID - %lu",
                       static_cast<unsigned long>(commandId));
            return 0;
        }
        info = *found;
    }
    if (!DeleteCommandEntry(info))
        return 0;
    TRV_REPORT(3, "Delete Command: %lu", static_cast<unsigned long>(commandId));
    return 1;
}

int TRV_HarbrookAgent::DeleteAllCommands()
{
    if (!Allow(TRV_HBK_PERM_DELETE_COMMANDS))
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    // A failure is reported as one (the list saves the configuration itself).
    if (!m_UserConfig->GetCommandList()->DeleteAllCommands())
        return 0;
    TRV_REPORT(3, "Delete All Commands");
    return 1;
}

int TRV_HarbrookAgent::IsCommandExists(const char* commandName, uint32_t* status, uint32_t* commandType,
                                       uint32_t* commandId)
{
    if (!Allow())
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    TRV_CommandInfo* info = nullptr;
    if (m_UserConfig->GetCommandList()->GetCommandInfo(commandName, &info) && info) {
        *status = 1;
        *commandType = info->GetType();
        *commandId = info->GetId();
    } else {
        *status = 0;
        *commandType = TRV_NO_ID;
        *commandId = TRV_NO_ID;
    }
    return 1;
}

int TRV_HarbrookAgent::GetCommandCount(uint32_t* commandCount)
{
    if (!Allow())
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    *commandCount = m_UserConfig->GetCommandList()->Count();
    return 1;
}

int TRV_HarbrookAgent::GetCommandList(TRV_ConfigObj** commandListObj)
{
    if (!Allow())
        return 0;
    auto object = std::make_unique<TRV_ConfigObj>("CommandList", nullptr);
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    if (!m_UserConfig->GetCommandList()->Serialize(object.get()))
        return 0;
    *commandListObj = object.release();
    return 1;
}

int TRV_HarbrookAgent::IsCommandIndexValid(uint32_t commandIndex, uint32_t* status)
{
    if (!Allow())
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    *status = commandIndex < m_UserConfig->GetCommandList()->Count() ? 1 : 0;
    return 1;
}

int TRV_HarbrookAgent::GetCommandByIndex(uint32_t commandIndex, TRV_ConfigObj** commandObj)
{
    if (!Allow())
        return 0;
    std::string name;
    {
        std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
        TRV_CommandInfo* info = nullptr;
        if (commandIndex < m_UserConfig->GetCommandList()->Count() &&
            ItemAt(m_UserConfig->GetCommandList(), commandIndex, &info) && info)
            name = info->GetName();
    }
    if (name.empty()) {
        TRV_REPORT(5, "Invalid command index - %ld", static_cast<long>(commandIndex));
        return 0;
    }
    return GetCommand(name.c_str(), commandObj);
}

int TRV_HarbrookAgent::GetCommandInfoByIndex(uint32_t commandIndex, uint32_t* commandId, uint32_t* commandType,
                                             char* commandName)
{
    if (!Allow())
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    TRV_CommandInfo* info = nullptr;
    if (commandIndex >= m_UserConfig->GetCommandList()->Count() ||
        !ItemAt(m_UserConfig->GetCommandList(), commandIndex, &info) || !info) {
        TRV_REPORT(5, "Invalid command index - %ld", static_cast<long>(commandIndex));
        return 0;
    }
    *commandId = info->GetId();
    *commandType = info->GetType();
    TRV_StrnCpy(commandName, info->GetName(), kTextCapacity);
    return 1;
}

int TRV_HarbrookAgent::RenameCommand(const char* commandName, const char* newName)
{
    if (!Allow(TRV_HBK_PERM_MANAGE_COMMANDS))
        return 0;
    TRV_CommandInfo info;
    if (!FindCommand(commandName, &info))
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    if (!m_UserConfig->GetCommandList()->RenameCommand(commandName, newName))
        return 0;
    TRV_REPORT(3, "Rename Command: '%s' to '%s'", commandName, newName);
    return 1;
}

int TRV_HarbrookAgent::CopyCommand(const char* commandName, const char* copyName)
{
    if (!Allow(TRV_HBK_PERM_MANAGE_COMMANDS))
        return 0;
    TRV_CommandInfo info;
    if (!FindCommand(commandName, &info))
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    if (m_UserConfig->GetCommandList()->IsCommandExists(copyName)) {
        TRV_REPORT(5, "%s - copy command already exists.", copyName);
        return 0;
    }
    if (!m_UserConfig->GetCommandList()->CopyCommand(commandName, copyName) || !SaveUserConfigLocked())
        return 0;
    TRV_REPORT(3, "Copy Command: '%s' to '%s'", commandName, copyName);
    return 1;
}

int TRV_HarbrookAgent::MoveCommandUp(const char* commandName)
{
    if (!Allow(TRV_HBK_PERM_MANAGE_COMMANDS))
        return 0;
    TRV_CommandInfo info;
    if (!FindCommand(commandName, &info))
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    return m_UserConfig->GetCommandList()->MoveCommandUp(commandName);
}

int TRV_HarbrookAgent::MoveCommandDown(const char* commandName)
{
    if (!Allow(TRV_HBK_PERM_MANAGE_COMMANDS))
        return 0;
    TRV_CommandInfo info;
    if (!FindCommand(commandName, &info))
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    return m_UserConfig->GetCommandList()->MoveCommandDown(commandName);
}

int TRV_HarbrookAgent::StartCommand(const char* commandName, uint32_t startMode, uint32_t* taskId)
{
    if (!Allow(TRV_HBK_PERM_EXECUTE_COMMANDS))
        return 0;
    TRV_CommandInfo info;
    if (!FindCommand(commandName, &info))
        return 0;
    TRV_TaskRef task;
    if (FindCommandTask(info.GetTaskId(), &task)) {
        const uint32_t status = task->GetStatus();
        if (status == 11) {
            *taskId = task->GetTaskId();
            return 1;
        }
        if (status == 12 || status == 10 || status == 14) {
            if (!m_Controller->GetTaskManager()->ContinueTask(task->GetTaskId()))
                return 0;
            TRV_REPORT(3, "Resume Command: %s", commandName);
            *taskId = task->GetTaskId();
            return 1;
        }
    }
    TRV_Command command(m_UserConfig);
    if (!LoadCommand(info, &command))
        return 0;
    return m_Controller->ExecuteCommand(&command, nullptr, nullptr, startMode, TRV_NO_ID, taskId) ? 1 : 0;
}

int TRV_HarbrookAgent::StartCommandEx(const char* commandName, TRV_ConfigObj* iDirs, TRV_ConfigObj* iFiles,
                                      uint32_t startMode, uint32_t* taskId)
{
    // Other inputs than the saved ones change what the command acts on: that
    // is the right to change commands as well as to run them.
    if (!Allow(TRV_HBK_PERM_EXECUTE_COMMANDS, TRV_HBK_PERM_MANAGE_COMMANDS))
        return 0;
    TRV_CommandInfo info;
    if (!FindCommand(commandName, &info))
        return 0;
    TRV_Command command(m_UserConfig);
    if (!LoadCommand(info, &command))
        return 0;
    TRV_List<uint32_t> dirs;
    TRV_List<uint32_t> files;
    auto collect = [](TRV_ConfigObj* object, TRV_List<uint32_t>* list) {
        for (uint32_t index = 0; object && index < object->GetFieldCount(); ++index) {
            TRV_Field* field = nullptr;
            if (object->GetFieldByIndex(index, &field) && field && field->GetName()[0])
                list->AddItemToTail(0u, field->GetName());
        }
    };
    collect(iDirs, &dirs);
    collect(iFiles, &files);
    return m_Controller->ExecuteCommand(&command, &dirs, &files, startMode, TRV_NO_ID, taskId) ? 1 : 0;
}

int TRV_HarbrookAgent::StartCommandObj(TRV_ConfigObj* commandObj, uint32_t startMode, uint32_t* taskId)
{
    // An unsaved command from the client: the right to add commands too.
    if (!Allow(TRV_HBK_PERM_EXECUTE_COMMANDS, TRV_HBK_PERM_ADD_COMMANDS))
        return 0;
    TRV_Command command(m_UserConfig);
    if (!commandObj || !command.Deserialize(commandObj))
        return 0;
    return m_Controller->ExecuteCommand(&command, nullptr, nullptr, startMode, TRV_NO_ID, taskId) ? 1 : 0;
}

int TRV_HarbrookAgent::PauseCommand(const char* commandName)
{
    if (!Allow(TRV_HBK_PERM_EXECUTE_COMMANDS))
        return 0;
    TRV_CommandInfo info;
    if (!FindCommand(commandName, &info))
        return 0;
    TRV_TaskRef task;
    if (!FindCommandTask(info.GetTaskId(), &task) || task->GetStatus() != 11)
        return 1;
    if (!m_Controller->GetTaskManager()->PauseTask(task->GetTaskId()))
        return 0;
    TRV_REPORT(3, "Pause Command: %s", commandName);
    return 1;
}

int TRV_HarbrookAgent::StopCommand(const char* commandName, uint32_t /*wait*/)
{
    if (!Allow(TRV_HBK_PERM_EXECUTE_COMMANDS))
        return 0;
    TRV_CommandInfo info;
    if (!FindCommand(commandName, &info))
        return 0;
    TRV_TaskRef task;
    if (!FindCommandTask(info.GetTaskId(), &task))
        return 1;
    const uint32_t status = task->GetStatus();
    if (status != 11 && status != 12)
        return 1;
    if (!m_Controller->GetTaskManager()->StopTask(task->GetTaskId()))
        return 0;
    // Bounded: a stop that never lands (the task manager going down) must
    // not hold this connection for ever.
    for (uint32_t waited = 0; task->IsRunning(); waited += 100) {
        if (waited >= TRV_HBK_AGENT_STOP_WAIT) {
            TRV_REPORT(5, "TRV_HarbrookAgent::StopCommand: the task did not stop in time - %s", commandName);
            return 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return 1;
}

int TRV_HarbrookAgent::GetCommandStatusList(TRV_ConfigObj** commandStatusList)
{
    if (!Allow())
        return 0;
    auto object = std::make_unique<TRV_ConfigObj>("CommandList", nullptr);
    if (!BuildCommandsStatusList(object.get()))
        return 0;
    *commandStatusList = object.release();
    return 1;
}

int TRV_HarbrookAgent::GetCommandsStatus(uint32_t* serverStatus, uint32_t* totalCommands, uint32_t* runningCommands,
                                         uint32_t* completedCommands, uint32_t* errorCommands)
{
    if (!Allow())
        return 0;
    std::vector<uint32_t> taskIds;
    {
        std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
        TRV_CommandList* list = m_UserConfig->GetCommandList();
        *totalCommands = list->Count();
        for (uint32_t index = 0; index < list->Count(); ++index) {
            TRV_CommandInfo* info = nullptr;
            if (ItemAt(list, index, &info) && info)
                taskIds.push_back(info->GetTaskId());
        }
    }
    *serverStatus = 1;
    *runningCommands = *completedCommands = *errorCommands = 0;
    for (uint32_t taskId : taskIds) {
        TRV_TaskRef task;
        if (!FindCommandTask(taskId, &task))
            continue;
        switch (task->GetStatus()) {
        case 10:
        case 11:
        case 12:
        case 14:
            ++*runningCommands;
            break;
        case 1:
        case 17:
        case 22:
        case 23:
            ++*completedCommands;
            break;
        case 0:
        case 24:
            ++*errorCommands;
            break;
        default:
            break;
        }
    }
    return 1;
}

int TRV_HarbrookAgent::GetCommandInfo(uint32_t commandId, char* commandName, uint32_t* commandType,
                                      uint32_t* inputsMode, uint32_t* status, uint32_t* taskId)
{
    if (!Allow())
        return 0;
    TRV_CommandInfo info;
    {
        std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
        TRV_CommandInfo* found = nullptr;
        if (!m_UserConfig->GetCommandList()->GetCommandInfo(commandId, &found) || !found) {
            TRV_REPORT(5, "Invalid command id - %ld", static_cast<long>(static_cast<int32_t>(commandId)));
            return 0;
        }
        info = *found;
    }
    TRV_StrnCpy(commandName, info.GetName(), kTextCapacity);
    *commandType = info.GetType();
    *inputsMode = info.GetInputsMode();
    TRV_TaskRef task;
    if (FindCommandTask(info.GetTaskId(), &task)) {
        *status = task->GetStatus();
        *taskId = task->GetTaskId();
    } else {
        *status = 10;
        *taskId = TRV_NO_ID;
    }
    return 1;
}

int TRV_HarbrookAgent::GetCommandStatus(const char* commandName, uint32_t* commandType, uint32_t* status,
                                        uint32_t* taskId, uint32_t* errorCount, uint32_t* progress,
                                        uint32_t* fileCount, uint64_t* totalSpace, uint32_t* processFiles,
                                        uint64_t* processSpace)
{
    if (!Allow())
        return 0;
    TRV_CommandInfo info;
    if (!FindCommand(commandName, &info))
        return 0;
    *commandType = info.GetType();
    *status = 10;
    *taskId = TRV_NO_ID;
    *errorCount = *progress = *fileCount = *processFiles = 0;
    *totalSpace = *processSpace = 0;
    TRV_TaskRef task;
    if (!FindCommandTask(info.GetTaskId(), &task))
        return 1;
    *status = task->GetStatus();
    *taskId = task->GetTaskId();
    if (TRV_HbkProcessManager* manager = task->GetProcessManager()) {
        TRV_ProcessLog* log = manager->GetProcessLog();
        *errorCount = log ? log->GetErrorCount() : 0;
        *progress = manager->GetProgress();
        *fileCount = manager->GetTotalFiles();
        *totalSpace = manager->GetTotalSpace();
        *processFiles = manager->GetProcessFiles();
        *processSpace = manager->GetProcessSpace();
    }
    return 1;
}

int TRV_HarbrookAgent::StartSyncPreviewProc(uint32_t previewTaskId, uint32_t* procTaskId)
{
    if (!Allow(TRV_HBK_PERM_EXECUTE_COMMANDS))
        return 0;
    return m_Controller->StartSyncPreviewProc(previewTaskId, 1, TRV_NO_ID, procTaskId);
}

int TRV_HarbrookAgent::StartHsmPreviewProc(uint32_t previewTaskId, uint32_t* procTaskId)
{
    if (!Allow(TRV_HBK_PERM_EXECUTE_COMMANDS))
        return 0;
    return m_Controller->StartHsmPreviewProc(previewTaskId, 1, TRV_NO_ID, procTaskId);
}

int TRV_HarbrookAgent::StartFimUpdate(const char* commandName, uint32_t* taskId)
{
    if (!Allow(TRV_HBK_PERM_EXECUTE_COMMANDS))
        return 0;
    TRV_CommandInfo info;
    if (!FindCommand(commandName, &info))
        return 0;
    if (info.GetType() != 14) {
        TRV_REPORT(5, "TRV_HarbrookAgent::StartFimUpdate: Invalid command type - %ld", static_cast<long>(info.GetType()));
        return 0;
    }
    TRV_TaskRef task;
    if (FindCommandTask(info.GetTaskId(), &task) && task->GetStatus() == 11) {
        TRV_REPORT(5, "%s - command is already running", commandName);
        return 1;
    }
    TRV_Command command(m_UserConfig);
    if (!LoadCommand(info, &command))
        return 0;
    return m_Controller->StartFimUpdate(&command, taskId);
}

int TRV_HarbrookAgent::CheckFimStateValid(const char* commandName, uint32_t* valid)
{
    if (!Allow(TRV_HBK_PERM_EXECUTE_COMMANDS))
        return 0;
    TRV_CommandInfo info;
    if (!FindCommand(commandName, &info))
        return 0;
    if (info.GetType() != 14) {
        TRV_REPORT(5, "TRV_HarbrookAgent::CheckFimStateValid: Invalid command type - %ld",
                   static_cast<long>(info.GetType()));
        return 0;
    }
    TRV_Command command(m_UserConfig);
    if (!LoadCommand(info, &command))
        return 0;
    TRV_FimOperation settings(m_UserConfig);
    if (!settings.Deserialize(command.GetData())) {
        TRV_REPORT(5, "Error loading FIM command - %s", commandName);
        return 0;
    }
    char dataFile[4096] = {};
    if (!TRV_FimOperation::BuildDataFileName(m_UserConfig, info.GetId(), dataFile, sizeof(dataFile)))
        return 0;
    *valid = TRV_IsFileExists(dataFile) ? 1 : 0;
    return 1;
}

int TRV_HarbrookAgent::GetTasksStatus(uint32_t* totalTasks, uint32_t* runningTasks, uint32_t* errorTasks)
{
    if (!Allow())
        return 0;
    TRV_TaskManager* tasks = m_Controller->GetTaskManager();
    *totalTasks = tasks->GetTaskCount();
    *runningTasks = tasks->GetRunningTaskCount();
    *errorTasks = tasks->GetErrorTaskCount();
    return 1;
}

int TRV_HarbrookAgent::GetTaskList(uint32_t taskCount, TRV_ConfigObj** taskList)
{
    if (!Allow())
        return 0;
    std::vector<TRV_TaskRef> listed;
    m_Controller->GetTaskManager()->ForEachTask([&](TRV_Task* task) { listed.emplace_back(task); });
    auto object = std::make_unique<TRV_ConfigObj>("TaskList", nullptr);
    uint32_t added = 0;
    for (auto it = listed.rbegin(); it != listed.rend() && added < taskCount; ++it, ++added) {
        TRV_Task* task = it->Get();
        char name[32];
        snprintf(name, sizeof(name), "%ld", static_cast<long>(task->GetTaskId()));
        std::string description = task->GetTaskDescription();
        if (description.empty())
            description = task->GetTaskTypeDescription();
        char status[kTextCapacity] = {};
        task->GetStatusString(status, sizeof(status));
        char progress[kTextCapacity] = {};
        uint32_t errors = 0;
        uint64_t processTime = 0;
        if (TRV_HbkProcessManager* manager = task->GetProcessManager()) {
            manager->BuildProgressString(progress, sizeof(progress));
            TRV_ProcessLog* log = manager->GetProcessLog();
            errors = log ? log->GetErrorCount() : 0;
            processTime = manager->GetProcessTime();
        }
        TRV_ConfigObj* child = object->AddConfigObj(name);
        const int ok = child && child->AddField("Id", task->GetTaskId(), 1) &&
                       child->AddField("Stat", task->GetStatus(), 1) &&
                       child->AddField("Type", task->GetTaskType(), 1) &&
                       child->AddField("Descr", description.c_str(), 1) && child->AddField("Status", status, 1) &&
                       child->AddField("StartTime", task->GetStartTime(), 1) &&
                       child->AddField("Progress", progress, 1) && child->AddField("Errors", errors, 1) &&
                       child->AddField("ProcessTime", processTime, 1);
        if (!ok) {
            TRV_REPORT(5, "Cannot create task status object");
            return 0;
        }
    }
    *taskList = object.release();
    return 1;
}

int TRV_HarbrookAgent::GetRunningTasks(TRV_ConfigObj** taskList)
{
    if (!Allow())
        return 0;
    std::vector<TRV_TaskRef> listed;
    m_Controller->GetTaskManager()->ForEachTask([&](TRV_Task* task) {
        if (task->GetStatus() == 11 || task->GetStatus() == 12)
            listed.emplace_back(task);
    });
    auto object = std::make_unique<TRV_ConfigObj>("TaskList", nullptr);
    for (auto it = listed.rbegin(); it != listed.rend(); ++it) {
        TRV_Task* task = it->Get();
        char name[32];
        snprintf(name, sizeof(name), "%ld", static_cast<long>(task->GetTaskId()));
        char progress[kTextCapacity] = {};
        uint32_t errors = 0;
        uint64_t processTime = 0;
        if (TRV_HbkProcessManager* manager = task->GetProcessManager()) {
            manager->BuildProgressString(progress, sizeof(progress));
            TRV_ProcessLog* log = manager->GetProcessLog();
            errors = log ? log->GetErrorCount() : 0;
            processTime = manager->GetProcessTime();
        }
        TRV_ConfigObj* child = object->AddConfigObj(name);
        if (!child || !child->AddField("Id", task->GetTaskId(), 1) || !child->AddField("Progress", progress, 1) ||
            !child->AddField("Errors", errors, 1) || !child->AddField("ProcessTime", processTime, 1)) {
            TRV_REPORT(5, "Cannot create task status object");
            return 0;
        }
    }
    *taskList = object.release();
    return 1;
}

int TRV_HarbrookAgent::GetTaskInfo(uint32_t taskId, uint32_t* taskType, char* commandName, uint32_t* progressReported,
                                   uint32_t* perfMode)
{
    if (!Allow())
        return 0;
    TRV_TaskRef task;
    if (!FindTask(taskId, &task))
        return 0;
    *taskType = task->GetTaskType();
    TRV_StrnCpy(commandName, task->GetTaskDescription().c_str(), kTextCapacity);
    TRV_HbkProcessManager* manager = task->GetProcessManager();
    *progressReported = manager ? static_cast<uint32_t>(manager->IsProgressReported()) : 0;
    *perfMode = manager ? manager->GetPerformanceMode() : TRV_NO_ID;
    return 1;
}

int TRV_HarbrookAgent::GetTaskStatus(uint32_t taskId, uint32_t* taskType, uint32_t* status, char* statusString,
                                     char* progressString, uint32_t* totalFiles, uint64_t* totalSpace,
                                     uint32_t* processErrors, uint32_t* processMode)
{
    if (!Allow())
        return 0;
    TRV_TaskRef task;
    if (!FindTask(taskId, &task))
        return 0;
    *taskType = task->GetTaskType();
    *status = task->GetStatus();
    task->GetStatusString(statusString, kTextCapacity);
    progressString[0] = '\0';
    *totalFiles = 0;
    *totalSpace = 0;
    *processErrors = 0;
    *processMode = TRV_NO_ID;
    if (TRV_HbkProcessManager* manager = task->GetProcessManager()) {
        manager->UpdateStatusString();
        manager->GetStatusString(progressString, kTextCapacity);
        *totalFiles = manager->GetTotalFiles();
        *totalSpace = manager->GetTotalSpace();
        TRV_ProcessLog* log = manager->GetProcessLog();
        *processErrors = log ? log->GetErrorCount() : 0;
        *processMode = ProcessModeOf(task->GetTaskType(), manager);
    }
    return 1;
}

int TRV_HarbrookAgent::GetTaskStatusEx(uint32_t taskId, uint32_t* taskStatus, uint32_t* repStatus,
                                       char* statusString, uint32_t* perfMode, char* progressString,
                                       uint32_t* progress, uint32_t* errorCount, TRV_ConfigObj** statusListObj)
{
    if (!Allow())
        return 0;
    TRV_TaskRef task;
    if (!FindTask(taskId, &task, 1)) {
        *taskStatus = TRV_NO_ID;
        return 0;
    }
    TRV_HbkProcessManager* manager = task->GetProcessManager();
    if (manager)
        manager->UpdateStatusString();
    *taskStatus = task->GetStatus();
    *repStatus = task->GetRepStatus();
    TRV_StrnCpy(statusString, task->GetRepStatusString(), kTextCapacity);
    *perfMode = manager ? manager->GetPerformanceMode() : TRV_NO_ID;
    progressString[0] = '\0';
    if (manager)
        manager->GetStatusString(progressString, kTextCapacity);
    *progress = manager ? manager->GetProgress() : 0;
    TRV_ProcessLog* log = manager ? manager->GetProcessLog() : nullptr;
    *errorCount = log ? log->GetErrorCount() : 0;
    auto object = std::make_unique<TRV_ConfigObj>("StatusList", nullptr);
    if (!object->IsObjectValid()) {
        TRV_REPORT(5, "Cannot create task status list object");
        return 0;
    }
    for (uint32_t index = 0; manager && index < manager->GetStatusCount(); ++index) {
        char name[kTextCapacity] = {};
        char value[kTextCapacity] = {};
        if (!manager->GetStatusInfo(index, name, value) || !manager->GetStatusValue(index, value, sizeof(value)) ||
            !object->AddField(name, value, 0))
            return 0;
    }
    *statusListObj = object.release();
    return 1;
}

int TRV_HarbrookAgent::GetTaskStatusList(uint32_t taskId, TRV_ConfigObj** statusList)
{
    if (!Allow())
        return 0;
    TRV_TaskRef task;
    if (!FindTask(taskId, &task))
        return 0;
    auto object = std::make_unique<TRV_ConfigObj>("StatusList", nullptr);
    TRV_HbkProcessManager* manager = task->GetProcessManager();
    for (uint32_t index = 0; manager && index < manager->GetStatusCount(); ++index) {
        char name[kTextCapacity] = {};
        char value[kTextCapacity] = {};
        if (!manager->GetStatusInfo(index, name, value))
            return 0;
        if (!manager->GetStatusValue(index, value, sizeof(value))) {
            TRV_REPORT(5, "TRV_HarbrookAgent::GetTaskStatusList: cannot get task status info - %lu",
                       static_cast<unsigned long>(index));
            return 0;
        }
        if (!object->AddField(name, value, 0))
            return 0;
    }
    *statusList = object.release();
    return 1;
}

int TRV_HarbrookAgent::GetTaskStatusLabels(uint32_t taskId, TRV_ConfigObj** statusList)
{
    if (!Allow())
        return 0;
    TRV_TaskRef task;
    if (!FindTask(taskId, &task))
        return 0;
    auto object = std::make_unique<TRV_ConfigObj>("StatusList", nullptr);
    TRV_HbkProcessManager* manager = task->GetProcessManager();
    for (uint32_t index = 0; manager && index < manager->GetStatusCount(); ++index) {
        char name[kTextCapacity] = {};
        char value[kTextCapacity] = {};
        if (!manager->GetStatusInfo(index, name, value)) {
            TRV_REPORT(5, "TRV_HarbrookAgent::GetTaskStatusLabels: cannot get task status info - %lu",
                       static_cast<unsigned long>(index));
            return 0;
        }
        const char* icon = manager->GetStatusIcon(index);
        if (!object->AddField(name, icon ? icon : "", 0))
            return 0;
    }
    *statusList = object.release();
    return 1;
}

int TRV_HarbrookAgent::GetTaskReportInfo(uint32_t taskId, uint32_t* reportId, uint32_t* reportStatus,
                                         uint32_t* totalFiles, char* reportFileName)
{
    if (!Allow(TRV_HBK_PERM_VIEW_REPORTS))
        return 0;
    TRV_TaskRef task;
    if (!FindTask(taskId, &task))
        return 0;
    *reportId = TRV_NO_ID;
    *reportStatus = 0;
    *totalFiles = 0;
    reportFileName[0] = '\0';
    TRV_HbkReportManager* reports = m_Controller->GetReportManager();
    const uint32_t id = task->GetReportId();
    if (id == TRV_NO_ID)
        return 1;
    std::lock_guard<std::recursive_mutex> guard(reports->GetLock());
    TRV_HbkReportInfo* info = nullptr;
    if (!reports->GetReportIndex()->GetReportInfo(id, &info) || !info)
        return 1;
    *reportId = id;
    *reportStatus = 1;
    *totalFiles = static_cast<uint32_t>(info->GetTotalFiles());
    if (!reports->BuildReportFileName(id, reportFileName, kTextCapacity))
        reportFileName[0] = '\0';
    return 1;
}

int TRV_HarbrookAgent::GetTaskResults(uint32_t taskId, TRV_ConfigObj** counters, TRV_ConfigObj** results)
{
    if (!Allow(TRV_HBK_PERM_VIEW_REPORTS))
        return 0;
    TRV_TaskRef task;
    if (!FindTask(taskId, &task))
        return 0;
    const uint32_t status = task->GetStatus();
    if (status == 10 || status == 11 || status == 12 || status == 14) {
        TRV_REPORT(5, "Task %ld is still running", static_cast<long>(taskId));
        return 0;
    }
    tagTRV_HBK_COUNTERS values{};
    TRV_HbkProcessManager* manager = task->GetProcessManager();
    if (manager)
        manager->UpdateCounters(&values);
    auto countersObj = std::make_unique<TRV_ConfigObj>("Counters", nullptr);
    if (!countersObj->IsObjectValid() || !TRV_HbkSerializeCounters(&values, countersObj.get())) {
        TRV_REPORT(5, "TRV_HarbrookAgent::GetTaskResults: Cannot create counters object");
        return 0;
    }
    TRV_ConfigObj* source = manager ? manager->GetResults() : nullptr;
    std::unique_ptr<TRV_ConfigObj> copy(source ? source->Clone() : new (std::nothrow) TRV_ConfigObj("Results", nullptr));
    if (!copy || !copy->IsObjectValid()) {
        TRV_REPORT(5, "Cannot create results object");
        return 0;
    }
    *counters = countersObj.release();
    *results = copy.release();
    return 1;
}

int TRV_HarbrookAgent::GetTaskProcessLog(uint32_t taskId, TRV_ConfigObj** processLog)
{
    if (!Allow(TRV_HBK_PERM_VIEW_REPORTS))
        return 0;
    TRV_TaskRef task;
    if (!FindTask(taskId, &task))
        return 0;
    auto object = std::make_unique<TRV_ConfigObj>("ProcessLog", nullptr);
    if (!object->IsObjectValid()) {
        TRV_REPORT(5, "Cannot create process log object");
        return 0;
    }
    TRV_HbkProcessManager* manager = task->GetProcessManager();
    TRV_ProcessLog* log = manager ? manager->GetProcessLog() : nullptr;
    if (log && !log->Serialize(object.get())) {
        TRV_REPORT(5, "Cannot serialize process log.");
        return 0;
    }
    *processLog = object.release();
    return 1;
}

int TRV_HarbrookAgent::GetTaskPerfMode(uint32_t taskId, uint32_t* perfMode)
{
    if (!Allow())
        return 0;
    TRV_TaskRef task;
    if (!FindTask(taskId, &task))
        return 0;
    TRV_HbkProcessManager* manager = task->GetProcessManager();
    *perfMode = manager ? manager->GetPerformanceMode() : TRV_NO_ID;
    return 1;
}

int TRV_HarbrookAgent::SetTaskPerfMode(uint32_t taskId, uint32_t perfMode)
{
    if (!Allow(TRV_HBK_PERM_EXECUTE_COMMANDS))
        return 0;
    TRV_TaskRef task;
    if (!FindTask(taskId, &task))
        return 0;
    if (TRV_HbkProcessManager* manager = task->GetProcessManager())
        manager->SetPerformanceMode(perfMode);
    return 1;
}

int TRV_HarbrookAgent::LoadTaskState(uint32_t taskId)
{
    if (!Allow(TRV_HBK_PERM_EXECUTE_COMMANDS))
        return 0;
    TRV_TaskRef task;
    if (!FindTask(taskId, &task))
        return 0;
    return task->LoadReport(m_Controller->GetReportManager(), nullptr);
}

int TRV_HarbrookAgent::ClearTaskState(uint32_t taskId)
{
    if (!Allow(TRV_HBK_PERM_EXECUTE_COMMANDS))
        return 0;
    TRV_TaskRef task;
    if (!FindTask(taskId, &task))
        return 0;
    return task->ClearReport();
}

int TRV_HarbrookAgent::GetReportState(uint32_t taskId, TRV_ConfigObj** reportState)
{
    if (!Allow(TRV_HBK_PERM_VIEW_REPORTS))
        return 0;
    TRV_TaskRef task;
    if (!FindTask(taskId, &task))
        return 0;
    auto object = std::make_unique<TRV_ConfigObj>("ReportState", nullptr);
    if (!object->IsObjectValid()) {
        TRV_REPORT(5, "Cannot create report state object");
        return 0;
    }
    // Only a disk change monitor has a report state, and this server runs
    // none: every other task answers with the empty object.
    if (task->GetTaskType() == 10) {
        TRV_REPORT(5, "Cannot get report state from task - %ld", static_cast<long>(taskId));
        return 0;
    }
    *reportState = object.release();
    return 1;
}

int TRV_HarbrookAgent::StopAllTasks()
{
    if (!Allow(TRV_HBK_PERM_EXECUTE_COMMANDS))
        return 0;
    std::vector<uint32_t> active;
    m_Controller->GetTaskManager()->ForEachTask([&](TRV_Task* task) {
        const uint32_t status = task->GetStatus();
        if (status == 10 || status == 11 || status == 12 || status == 14)
            active.push_back(task->GetTaskId());
    });
    for (uint32_t id : active)
        m_Controller->GetTaskManager()->StopTask(id);
    TRV_REPORT(3, "Stop All Commands");
    return 1;
}

int TRV_HarbrookAgent::StopTask(uint32_t taskId)
{
    if (!Allow(TRV_HBK_PERM_EXECUTE_COMMANDS))
        return 0;
    TRV_TaskRef task;
    if (!FindTask(taskId, &task))
        return 0;
    const uint32_t status = task->GetStatus();
    if (status != 11 && status != 12)
        return 1;
    return m_Controller->GetTaskManager()->StopTask(taskId);
}

int TRV_HarbrookAgent::PauseTask(uint32_t taskId)
{
    if (!Allow(TRV_HBK_PERM_EXECUTE_COMMANDS))
        return 0;
    TRV_TaskRef task;
    if (!FindTask(taskId, &task))
        return 0;
    if (task->GetStatus() != 11)
        return 1;
    return m_Controller->GetTaskManager()->PauseTask(taskId);
}

int TRV_HarbrookAgent::ContinueTask(uint32_t taskId)
{
    if (!Allow(TRV_HBK_PERM_EXECUTE_COMMANDS))
        return 0;
    TRV_TaskRef task;
    if (!FindTask(taskId, &task))
        return 0;
    const uint32_t status = task->GetStatus();
    if (status != 10 && status != 12)
        return 1;
    return m_Controller->GetTaskManager()->ContinueTask(taskId);
}

int TRV_HarbrookAgent::DeleteTask(uint32_t taskId)
{
    if (!Allow(TRV_HBK_PERM_EXECUTE_COMMANDS))
        return 0;
    return m_Controller->GetTaskManager()->DeleteTask(taskId);
}

int TRV_HarbrookAgent::DeleteAllTasks()
{
    if (!Allow(TRV_HBK_PERM_EXECUTE_COMMANDS))
        return 0;
    std::vector<uint32_t> listed;
    m_Controller->GetTaskManager()->ForEachTask([&](TRV_Task* task) { listed.push_back(task->GetTaskId()); });
    for (uint32_t id : listed)
        m_Controller->GetTaskManager()->DeleteTask(id);
    TRV_REPORT(3, "Delete All Tasks");
    return 1;
}

int TRV_HarbrookAgent::GetMonitorStatus(uint32_t taskId, uint32_t* status, uint32_t* sessionId, uint32_t* startId,
                                        uint32_t* stopId, double* changeRate, uint32_t* sActions,
                                        uint32_t* cActions, uint32_t* pActions)
{
    if (!Allow())
        return 0;
    TRV_TaskRef task;
    TRV_MonManager* monitor = nullptr;
    if (!FindMonitor(taskId, &task, &monitor))
        return 0;
    *status = task->GetStatus();
    {
        // The report and the session change under the monitor's lock.
        TRV_Event* lock = monitor->GetReady();
        lock->Wait(TRV_INFINITE);
        *sessionId = monitor->GetSessionId();
        *startId = monitor->GetMonReport()->GetStartId();
        *stopId = monitor->GetMonReport()->GetStopId();
        lock->Set();
    }
    *changeRate = monitor->GetFilesPerSec();
    TRV_MonActionCtrl* actions = monitor->GetMonActionCtrl();
    *sActions = actions->GetSubmittedActions();
    *cActions = actions->GetCompletedActions();
    *pActions = actions->GetPendingActions();
    return 1;
}

int TRV_HarbrookAgent::GetMonitorChanges(uint32_t taskId, uint32_t start, uint32_t count,
                                         TRV_ConfigObj** changeListObj)
{
    if (!Allow())
        return 0;
    TRV_TaskRef task;
    TRV_MonManager* monitor = nullptr;
    if (!FindMonitor(taskId, &task, &monitor))
        return 0;
    auto object = std::make_unique<TRV_ConfigObj>("ChangeListObj", nullptr);
    if (!object->IsObjectValid()) {
        TRV_REPORT(5, "Cannot create change list object");
        return 0;
    }
    TRV_Event* lock = monitor->GetReady();
    lock->Wait(TRV_INFINITE);
    const int result = monitor->GetMonReport()->GetChanges(start, count, object.get());
    lock->Set();
    if (!result)
        return 0;
    *changeListObj = object.release();
    return 1;
}

int TRV_HarbrookAgent::ResetMonitor(uint32_t taskId)
{
    if (!Allow(TRV_HBK_PERM_EXECUTE_COMMANDS))
        return 0;
    TRV_TaskRef task;
    TRV_MonManager* monitor = nullptr;
    if (!FindMonitor(taskId, &task, &monitor))
        return 0;
    // 0 while the monitor's actions wait for room: the session is kept.
    return monitor->Reset();
}

int TRV_HarbrookAgent::GetSmartReportObj(TRV_ConfigObj** reportObj)
{
    if (!Allow())
        return 0;
    TRV_SmartInterface smart;
    TRV_SmartReport report;
    if (!smart.GetSmartReport(&report)) {
        TRV_REPORT(5, "TRV_HarbrookAgent::GetSmartReportObj: Cannot read the disks' S.M.A.R.T. report");
        return 0;
    }
    auto object = std::make_unique<TRV_ConfigObj>("SmartReport", nullptr);
    if (!object->IsObjectValid()) {
        TRV_REPORT(5, "TRV_HarbrookAgent::GetSmartReportObj: Cannot create report object");
        return 0;
    }
    if (!report.Serialize(object.get())) {
        TRV_REPORT(5, "TRV_HarbrookAgent::GetSmartReportObj: Cannot serialize report object");
        return 0;
    }
    *reportObj = object.release();
    return 1;
}

int TRV_HarbrookAgent::GetReportIndexObj(TRV_ConfigObj** reportIndexObj)
{
    if (!Allow(TRV_HBK_PERM_VIEW_REPORTS))
        return 0;
    auto object = std::make_unique<TRV_ConfigObj>("ReportIndex", nullptr);
    if (!object->IsObjectValid()) {
        TRV_REPORT(5, "TRV_HarbrookAgent::GetReportIndexObj: cannot create report index config object");
        return 0;
    }
    TRV_HbkReportManager* reports = m_Controller->GetReportManager();
    std::lock_guard<std::recursive_mutex> guard(reports->GetLock());
    if (!reports->GetReportIndex()->Serialize(object.get())) {
        TRV_REPORT(5, "TRV_HarbrookAgent::GetReportIndexObj: cannot serialize report index");
        return 0;
    }
    *reportIndexObj = object.release();
    return 1;
}

int TRV_HarbrookAgent::GetReportFileName(uint32_t reportId, char* reportFileName)
{
    if (!Allow(TRV_HBK_PERM_VIEW_REPORTS))
        return 0;
    TRV_HbkReportManager* reports = m_Controller->GetReportManager();
    std::lock_guard<std::recursive_mutex> guard(reports->GetLock());
    if (!reports->IsReportExists(reportId) || !reports->BuildReportFileName(reportId, reportFileName, 4096)) {
        TRV_REPORT(5, "TRV_HarbrookAgent::GetReportFileName: invalid report ID - %lu",
                   static_cast<unsigned long>(reportId));
        return 0;
    }
    return 1;
}

int TRV_HarbrookAgent::GetNextReportFileName(char* reportFileName)
{
    if (!Allow(TRV_HBK_PERM_MANAGE_REPORTS))
        return 0;
    if (!m_Controller->GetReportManager()->BuildTempReportFileName(m_AgentId, reportFileName, 4096))
        return 0;
    m_IssuedReportNames.insert(reportFileName);
    return 1;
}

int TRV_HarbrookAgent::IsReportExists(uint32_t reportType, const char* date, const char* time, const char* hostName,
                                      const char* label, const char* inputSignature, uint32_t* reportId)
{
    if (!Allow(TRV_HBK_PERM_VIEW_REPORTS))
        return 0;
    TRV_HbkReportManager* reports = m_Controller->GetReportManager();
    std::lock_guard<std::recursive_mutex> guard(reports->GetLock());
    uint32_t id = TRV_NO_ID;
    if (!reports->GetReportIndex()->IsReportExists(reportType, date, time, hostName, label, inputSignature, &id))
        id = TRV_NO_ID;
    *reportId = id;
    return 1;
}

int TRV_HarbrookAgent::GetReportInfo(uint32_t reportId, uint32_t* reportType, uint32_t* status, char* date,
                                     char* time, uint32_t* files)
{
    if (!Allow(TRV_HBK_PERM_VIEW_REPORTS))
        return 0;
    *reportType = 0;
    *status = 0;
    date[0] = '\0';
    time[0] = '\0';
    *files = 0;
    TRV_HbkReportManager* reports = m_Controller->GetReportManager();
    std::lock_guard<std::recursive_mutex> guard(reports->GetLock());
    TRV_HbkReportInfo* info = nullptr;
    if (reports->GetReportIndex()->GetReportInfo(reportId, &info) && info) {
        *status = 1;
        *reportType = info->GetReportType();
        TRV_StrnCpy(date, info->GetDate(), kTextCapacity);
        TRV_StrnCpy(time, info->GetTime(), kTextCapacity);
        *files = info->GetTotalFiles();
    }
    return 1;
}

int TRV_HarbrookAgent::GetReportInfoObj(uint32_t reportId, TRV_ConfigObj** reportInfoObj)
{
    if (!Allow(TRV_HBK_PERM_VIEW_REPORTS))
        return 0;
    TRV_HbkReportManager* reports = m_Controller->GetReportManager();
    std::lock_guard<std::recursive_mutex> guard(reports->GetLock());
    TRV_HbkReportInfo* info = nullptr;
    if (!reports->GetReportIndex()->GetReportInfo(reportId, &info) || !info) {
        TRV_REPORT(5, "TRV_HarbrookAgent::GetReportInfoObj: invalid report id - %lu", static_cast<unsigned long>(reportId));
        return 0;
    }
    auto object = std::make_unique<TRV_ConfigObj>("ReportInfo", nullptr);
    if (!object->IsObjectValid()) {
        TRV_REPORT(5, "TRV_HarbrookAgent::GetReportInfoObj: cannot create report info config object");
        return 0;
    }
    if (!info->Serialize(object.get())) {
        TRV_REPORT(5, "TRV_HarbrookAgent::GetReportInfoObj: cannot serialize report info object");
        return 0;
    }
    *reportInfoObj = object.release();
    return 1;
}

int TRV_HarbrookAgent::SetReportLabel(uint32_t reportId, const char* reportLabel)
{
    if (!Allow(TRV_HBK_PERM_MANAGE_REPORTS))
        return 0;
    return m_Controller->GetReportManager()->SetReportLabel(reportId, reportLabel);
}

int TRV_HarbrookAgent::ImportReport(const char* fileName, uint32_t* pStatus, uint32_t* pReportId)
{
    if (!Allow(TRV_HBK_PERM_MANAGE_REPORTS))
        return 0;
    // Only a file this agent was given a name for, inside the reports
    // directory, as a plain file: never a path the client chose.
    std::string name = fileName ? fileName : "";
    char directory[4096] = {};
    char canonicalDir[4096] = {};
    char canonicalFile[4096] = {};
    uint32_t error = 0;
    struct stat info {};
    const bool issued = m_IssuedReportNames.count(name) > 0;
    const bool confined = issued && m_UserConfig->BuildReportsDirName(directory, sizeof(directory)) &&
                          TRV_GetCanonicalPath(directory, canonicalDir, sizeof(canonicalDir), &error) &&
                          lstat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
                          TRV_GetCanonicalPath(name.c_str(), canonicalFile, sizeof(canonicalFile), &error) &&
                          name == canonicalFile && TRV_IsPathInside(canonicalFile, canonicalDir) &&
                          strcmp(canonicalFile, canonicalDir) != 0;
    if (!confined) {
        TRV_REPORT(5, "TRV_HarbrookAgent::ImportReport: the file is not an uploaded report of this connection - %s",
                   name.c_str());
        return 0;
    }
    m_IssuedReportNames.erase(name);
    uint32_t status = 0;
    uint32_t reportId = TRV_NO_ID;
    if (!m_Controller->GetReportManager()->ImportReport(canonicalFile, &status, &reportId)) {
        *pStatus = status;
        TRV_DeleteFile(canonicalFile);
        return 0;
    }
    *pStatus = status;
    *pReportId = reportId;
    TRV_REPORT(3, "Import Report: %lu", static_cast<unsigned long>(reportId));
    return 1;
}

int TRV_HarbrookAgent::DeleteReport(uint32_t reportId)
{
    if (!Allow(TRV_HBK_PERM_DELETE_REPORTS))
        return 0;
    TRV_HbkReportManager* reports = m_Controller->GetReportManager();
    std::lock_guard<std::recursive_mutex> guard(reports->GetLock());
    // A report that is not there is no deleted report.
    if (!reports->IsReportExists(reportId)) {
        TRV_REPORT(5, "Invalid report id - %lu", static_cast<unsigned long>(reportId));
        return 0;
    }
    if (!reports->DeleteReport(reportId, 1))
        return 0;
    TRV_REPORT(3, "Delete Report: %lu", static_cast<unsigned long>(reportId));
    return 1;
}

int TRV_HarbrookAgent::AddReportView(uint32_t reportType, uint32_t filterActive, uint32_t filterMode,
                                     uint32_t filterOperator, const char* filterValue, uint32_t* viewId)
{
    if (!Allow(TRV_HBK_PERM_VIEW_REPORTS))
        return 0;
    TRV_HbkReportView* view = nullptr;
    if (!m_Controller->GetReportManager()->AddReportView(reportType, filterActive ? 1 : 0, filterMode, filterOperator,
                                                         filterValue, &view) ||
        !view) {
        TRV_REPORT(5, "TRV_HarbrookAgent::AddReportView: cannot add report view");
        return 0;
    }
    *viewId = view->GetViewId();
    return 1;
}

int TRV_HarbrookAgent::AddReportViewEx(uint32_t reportType, TRV_ConfigObj* reportList, uint32_t* viewId)
{
    if (!Allow(TRV_HBK_PERM_VIEW_REPORTS))
        return 0;
    TRV_HbkReportView* view = nullptr;
    if (!reportList || !m_Controller->GetReportManager()->AddReportView(reportType, reportList, &view) || !view) {
        TRV_REPORT(5, "TRV_HarbrookAgent::AddReportViewEx: cannot add report view");
        return 0;
    }
    *viewId = view->GetViewId();
    return 1;
}

int TRV_HarbrookAgent::AnalyzeReports(uint32_t viewId, uint32_t analysisMode)
{
    if (!Allow(TRV_HBK_PERM_VIEW_REPORTS))
        return 0;
    TRV_HbkReportView* view = nullptr;
    if (!m_Controller->GetReportManager()->GetReportView(viewId, &view) || !view) {
        TRV_REPORT(5, "TRV_HarbrookAgent::AnalyzeReports: invalid report view id - %lu", static_cast<unsigned long>(viewId));
        return 0;
    }
    if (!view->AnalyzeReports(analysisMode)) {
        TRV_REPORT(5, "TRV_HarbrookAgent::AnalyzeReports: cannot analyze report view - %lu",
                   static_cast<unsigned long>(viewId));
        return 0;
    }
    return 1;
}

int TRV_HarbrookAgent::GetReportViewObj(uint32_t viewId, TRV_ConfigObj** viewObj)
{
    if (!Allow(TRV_HBK_PERM_VIEW_REPORTS))
        return 0;
    TRV_HbkReportView* view = nullptr;
    if (!m_Controller->GetReportManager()->GetReportView(viewId, &view) || !view) {
        TRV_REPORT(5, "TRV_HarbrookAgent::GetReportViewObj: invalid report view id - %lu",
                   static_cast<unsigned long>(viewId));
        return 0;
    }
    auto object = std::make_unique<TRV_ConfigObj>("View", nullptr);
    if (!object->IsObjectValid()) {
        TRV_REPORT(5, "TRV_HarbrookAgent::GetReportViewObj: cannot create report view config object");
        return 0;
    }
    if (!view->Serialize(object.get())) {
        TRV_REPORT(5, "TRV_HarbrookAgent::GetReportViewObj: cannot serialize report view - %lu",
                   static_cast<unsigned long>(viewId));
        return 0;
    }
    *viewObj = object.release();
    return 1;
}

int TRV_HarbrookAgent::DeleteReportView(uint32_t viewId)
{
    if (!Allow(TRV_HBK_PERM_VIEW_REPORTS))
        return 0;
    return m_Controller->GetReportManager()->DeleteReportView(viewId);
}

int TRV_HarbrookAgent::SaveReportIndex()
{
    if (!Allow(TRV_HBK_PERM_MANAGE_REPORTS))
        return 0;
    TRV_HbkReportManager* reports = m_Controller->GetReportManager();
    std::lock_guard<std::recursive_mutex> guard(reports->GetLock());
    return reports->GetReportIndex()->Save();
}

// ---- product and user configuration

uint32_t TRV_HarbrookAgent::GetClientPermissions()
{
    if (m_ClientUserId == TRV_HBK_NO_CLIENT_USER)
        return kAllPermissions;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    TRV_HbkUser* user = nullptr;
    return m_UserConfig->GetUserList()->GetUser(m_ClientUserId, &user) && user ? user->GetPermissions() : 0;
}

int TRV_HarbrookAgent::GetBatchCommandsIndex(TRV_ConfigObj** batchCommandsIndex)
{
    if (!Allow())
        return 0;
    auto object = std::make_unique<TRV_ConfigObj>("BatchCommands", nullptr);
    if (!object->IsObjectValid()) {
        TRV_REPORT(5, "TRV_HarbrookAgent::GetBatchCommandsIndex: cannot create batch commands index object");
        return 0;
    }
    TRV_BatchCommandList* batches = m_Controller->GetBatchCommands();
    std::lock_guard<std::recursive_mutex> guard(batches->GetLock());
    if (!batches->GetCommandsInfo(object.get()))
        return 0;
    *batchCommandsIndex = object.release();
    return 1;
}

int TRV_HarbrookAgent::IsBatchCommandExists(const char* commandName, uint32_t* status)
{
    if (!Allow())
        return 0;
    TRV_BatchCommandList* batches = m_Controller->GetBatchCommands();
    std::lock_guard<std::recursive_mutex> guard(batches->GetLock());
    *status = batches->IsCommandExists(commandName) ? 1 : 0;
    return 1;
}

int TRV_HarbrookAgent::AddBatchCommandObj(const char* commandName, TRV_ConfigObj* batchCommand)
{
    if (!Allow(TRV_HBK_PERM_ADD_COMMANDS))
        return 0;
    TRV_BatchCommandList* batches = m_Controller->GetBatchCommands();
    std::lock_guard<std::recursive_mutex> guard(batches->GetLock());
    TRV_BatchCommand* command = nullptr;
    if (!batches->AddCommand(commandName, &command) || !command) {
        TRV_REPORT(5, "TRV_HarbrookAgent::AddBatchCommandObj: cannot add batch command - %s", commandName);
        return 0;
    }
    const uint32_t id = command->GetCommandId();
    if (!batchCommand || !command->Deserialize(batchCommand)) {
        // The empty command goes again, so that a retry is not a duplicate.
        batches->DeleteCommand(id);
        TRV_REPORT(5, "TRV_HarbrookAgent::AddBatchCommandObj: cannot update batch command - %s", commandName);
        return 0;
    }
    command->SetCommandId(id);
    command->SetCommandName(commandName);
    TRV_REPORT(3, "Add Batch Command: %s", commandName);
    return 1;
}

int TRV_HarbrookAgent::GetBatchCommandObj(const char* commandName, TRV_ConfigObj** batchCommand)
{
    if (!Allow())
        return 0;
    TRV_BatchCommandList* batches = m_Controller->GetBatchCommands();
    std::lock_guard<std::recursive_mutex> guard(batches->GetLock());
    TRV_BatchCommand* command = nullptr;
    if (!batches->GetCommand(commandName, &command) || !command) {
        TRV_REPORT(5, "TRV_HarbrookAgent::GetBatchCommandObj: invalid batch command name - %s", commandName);
        return 0;
    }
    auto object = std::make_unique<TRV_ConfigObj>("BatchCommand", nullptr);
    if (!object->IsObjectValid()) {
        TRV_REPORT(5, "TRV_HarbrookAgent::GetBatchCommandObj: cannot create batch command config object");
        return 0;
    }
    if (!command->Serialize(object.get())) {
        TRV_REPORT(5, "TRV_HarbrookAgent::GetBatchCommandObj: cannot serialize batch command - %s", commandName);
        return 0;
    }
    *batchCommand = object.release();
    return 1;
}

int TRV_HarbrookAgent::SetBatchCommandObj(const char* commandName, TRV_ConfigObj* batchCommand)
{
    if (!Allow(TRV_HBK_PERM_MANAGE_COMMANDS))
        return 0;
    TRV_BatchCommandList* batches = m_Controller->GetBatchCommands();
    std::lock_guard<std::recursive_mutex> guard(batches->GetLock());
    TRV_BatchCommand* command = nullptr;
    if (!batches->GetCommand(commandName, &command) || !command) {
        TRV_REPORT(5, "TRV_HarbrookAgent::SetBatchCommandObj: invalid batch command name - %s", commandName);
        return 0;
    }
    // The tasks of a running batch command are in the task manager's lists.
    if (command->GetProcessStatus() == 11) {
        TRV_REPORT(5, "TRV_HarbrookAgent::SetBatchCommandObj: the batch command is running - %s", commandName);
        return 0;
    }
    TRV_BatchCommand changed(*command);
    if (!batchCommand || !changed.Deserialize(batchCommand)) {
        TRV_REPORT(5, "TRV_HarbrookAgent::SetBatchCommandObj: cannot deserialize batch command - %s", commandName);
        return 0;
    }
    const uint32_t id = command->GetCommandId();
    if (!command->Deserialize(batchCommand))
        return 0;
    command->SetCommandId(id);
    command->SetCommandName(commandName);
    TRV_REPORT(3, "Save Batch Command: %s", commandName);
    return 1;
}

int TRV_HarbrookAgent::StartBatchCommand(const char* commandName, TRV_ConfigObj** taskListObj)
{
    if (!Allow(TRV_HBK_PERM_EXECUTE_COMMANDS))
        return 0;
    uint32_t id = TRV_NO_ID;
    {
        TRV_BatchCommandList* batches = m_Controller->GetBatchCommands();
        std::lock_guard<std::recursive_mutex> guard(batches->GetLock());
        TRV_BatchCommand* command = nullptr;
        if (!batches->GetCommand(commandName, &command) || !command) {
            TRV_REPORT(5, "TRV_HarbrookAgent::StartBatchCommand: Invalid batch command name - %s", commandName);
            return 0;
        }
        id = command->GetCommandId();
    }
    auto object = std::make_unique<TRV_ConfigObj>("TaskList", nullptr);
    if (!object->IsObjectValid()) {
        TRV_REPORT(5, "TRV_HarbrookAgent::StartBatchCommand: cannot create task list object");
        return 0;
    }
    TRV_TaskData data;
    data.SetOutput(object.get());
    TRV_TaskManager* tasks = m_Controller->GetTaskManager();
    if (!tasks->StartBatchCommand(id, &data) || !tasks->WaitTaskData(&data, TRV_INFINITE) || data.GetStatus() != 1) {
        TRV_REPORT(5, "TRV_HarbrookAgent::StartBatchCommand: Cannot start batch command - %s", commandName);
        return 0;
    }
    TRV_REPORT(3, "Start Batch Command: %s", commandName);
    *taskListObj = object.release();
    return 1;
}

int TRV_HarbrookAgent::StopBatchCommand(const char* commandName)
{
    if (!Allow(TRV_HBK_PERM_EXECUTE_COMMANDS))
        return 0;
    uint32_t id = TRV_NO_ID;
    {
        TRV_BatchCommandList* batches = m_Controller->GetBatchCommands();
        std::lock_guard<std::recursive_mutex> guard(batches->GetLock());
        TRV_BatchCommand* command = nullptr;
        if (!batches->GetCommand(commandName, &command) || !command) {
            TRV_REPORT(5, "TRV_HarbrookAgent::StopBatchCommand: Invalid batch command name - %s", commandName);
            return 0;
        }
        id = command->GetCommandId();
    }
    TRV_TaskData data;
    TRV_TaskManager* tasks = m_Controller->GetTaskManager();
    if (!tasks->StopBatchCommand(id, &data) || !tasks->WaitTaskData(&data, TRV_INFINITE) || data.GetStatus() != 1) {
        TRV_REPORT(5, "TRV_HarbrookAgent::StopBatchCommand: Cannot stop batch command - %s", commandName);
        return 0;
    }
    TRV_REPORT(3, "Stop Batch Command: %s", commandName);
    return 1;
}

int TRV_HarbrookAgent::GetBatchCommandTasks(const char* commandName, TRV_ConfigObj** taskListObj)
{
    if (!Allow())
        return 0;
    TRV_BatchCommandList* batches = m_Controller->GetBatchCommands();
    std::lock_guard<std::recursive_mutex> guard(batches->GetLock());
    TRV_BatchCommand* command = nullptr;
    if (!batches->GetCommand(commandName, &command) || !command) {
        TRV_REPORT(5, "TRV_HarbrookAgent::GetBatchCommandTasks: Invalid batch command name - %s", commandName);
        return 0;
    }
    auto object = std::make_unique<TRV_ConfigObj>("TaskList", nullptr);
    if (!object->IsObjectValid()) {
        TRV_REPORT(5, "TRV_HarbrookAgent::GetBatchCommandTasks: cannot create task list object");
        return 0;
    }
    if (!command->GetTaskList()->Serialize(object.get(), 0)) {
        TRV_REPORT(5, "TRV_HarbrookAgent::GetBatchCommandTasks: cannot serialize batch command tasks for - %s",
                   commandName);
        return 0;
    }
    *taskListObj = object.release();
    return 1;
}

int TRV_HarbrookAgent::GetBatchCommandStatus(const char* commandName, uint32_t* sessionId, uint32_t* processStatus,
                                             uint32_t* tasksStatus, uint32_t* submittedTasks, uint32_t* runningTasks,
                                             uint32_t* completedTasks, uint32_t* errorTasks)
{
    if (!Allow())
        return 0;
    TRV_BatchCommandList* batches = m_Controller->GetBatchCommands();
    std::lock_guard<std::recursive_mutex> guard(batches->GetLock());
    TRV_BatchCommand* command = nullptr;
    if (!batches->GetCommand(commandName, &command) || !command) {
        TRV_REPORT(5, "TRV_HarbrookAgent::GetBatchCommandStatus: invalid batch command name - %s", commandName);
        return 0;
    }
    *sessionId = command->GetSessionId();
    *processStatus = command->GetProcessStatus();
    *tasksStatus = command->GetTasksStatus();
    *submittedTasks = command->GetSubmittedTasks();
    *runningTasks = command->GetRunningTasks();
    *completedTasks = command->GetCompletedTasks();
    *errorTasks = command->GetErrorTasks();
    return 1;
}

int TRV_HarbrookAgent::DeleteBatchCommand(const char* commandName)
{
    if (!Allow(TRV_HBK_PERM_DELETE_COMMANDS))
        return 0;
    TRV_BatchCommandList* batches = m_Controller->GetBatchCommands();
    std::lock_guard<std::recursive_mutex> guard(batches->GetLock());
    TRV_BatchCommand* command = nullptr;
    if (batches->GetCommand(commandName, &command) && command && command->GetProcessStatus() == 11) {
        TRV_REPORT(5, "TRV_HarbrookAgent::DeleteBatchCommand: the batch command is running - %s", commandName);
        return 0;
    }
    if (!batches->DeleteCommand(commandName))
        return 0;
    TRV_REPORT(3, "Delete Batch Command: %s", commandName);
    return 1;
}

int TRV_HarbrookAgent::DeleteAllBatchCommands()
{
    if (!Allow(TRV_HBK_PERM_DELETE_COMMANDS))
        return 0;
    TRV_BatchCommandList* batches = m_Controller->GetBatchCommands();
    std::lock_guard<std::recursive_mutex> guard(batches->GetLock());
    for (auto* node = batches->GetHead(); node; node = node->m_Next) {
        if (node->m_Item->GetProcessStatus() == 11) {
            TRV_REPORT(5, "TRV_HarbrookAgent::DeleteAllBatchCommands: the batch command is running - %s",
                       node->m_Item->GetCommandName());
            return 0;
        }
    }
    batches->ClearAll();
    TRV_REPORT(3, "Delete All Batch Commands");
    return 1;
}

int TRV_HarbrookAgent::GetSpaceMonitorListObj(TRV_ConfigObj** spaceMonListObj, uint32_t addRunTimeData)
{
    if (!Allow())
        return 0;
    auto object = std::make_unique<TRV_ConfigObj>("SpaceMonList", nullptr);
    if (!object->IsObjectValid()) {
        TRV_REPORT(5, "TRV_HarbrookAgent::GetSpaceMonListObj: cannot create space monitor list config object");
        return 0;
    }
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    if (!m_UserConfig->GetSpaceMonitors()->Serialize(object.get(), addRunTimeData ? 1 : 0)) {
        TRV_REPORT(5, "TRV_HarbrookAgent::GetSpaceMonListObj: cannot serialize space monitor list");
        return 0;
    }
    *spaceMonListObj = object.release();
    return 1;
}

int TRV_HarbrookAgent::GetSpaceMonitorsStatusObj(TRV_ConfigObj** spaceMonitorsStatusObj)
{
    if (!Allow())
        return 0;
    auto object = std::make_unique<TRV_ConfigObj>("MonitorsStatus", nullptr);
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    if (!m_UserConfig->GetSpaceMonitors()->BuildStatusList(object.get()))
        return 0;
    *spaceMonitorsStatusObj = object.release();
    return 1;
}

int TRV_HarbrookAgent::AddSpaceMonitorObj(TRV_ConfigObj* spaceMonObj)
{
    if (!Allow(TRV_HBK_PERM_MANAGE_CONFIG))
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    if (!spaceMonObj || !m_UserConfig->GetSpaceMonitors()->AddMonitor(spaceMonObj))
        return 0;
    m_UserConfig->GetSpaceMonitors()->UpdateMonitorsStatus();
    return SaveUserConfigLocked();
}

int TRV_HarbrookAgent::SetSpaceMonitorObj(uint32_t monitorId, TRV_ConfigObj* spaceMonObj)
{
    if (!Allow(TRV_HBK_PERM_MANAGE_CONFIG))
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    if (!spaceMonObj || !m_UserConfig->GetSpaceMonitors()->SetMonitor(monitorId, spaceMonObj))
        return 0;
    m_UserConfig->GetSpaceMonitors()->UpdateMonitorsStatus();
    return SaveUserConfigLocked();
}

int TRV_HarbrookAgent::GetSpaceMonitorObj(uint32_t monitorId, TRV_ConfigObj** spaceMonObj, uint32_t addRunTimeData)
{
    if (!Allow())
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    TRV_SpaceMon* monitor = nullptr;
    if (!m_UserConfig->GetSpaceMonitors()->GetMonitor(monitorId, &monitor) || !monitor) {
        TRV_REPORT(5, "TRV_HarbrookAgent::GetSpaceMonitorObj: invalid monitor id - %lu",
                   static_cast<unsigned long>(monitorId));
        return 0;
    }
    auto object = std::make_unique<TRV_ConfigObj>("SpaceMon", nullptr);
    if (!object->IsObjectValid()) {
        TRV_REPORT(5, "TRV_HarbrookAgent::GetSpaceMonitorObj: cannot create space monitor config object");
        return 0;
    }
    if (!monitor->Serialize(object.get(), addRunTimeData ? 1 : 0)) {
        TRV_REPORT(5, "TRV_HarbrookAgent::GetSpaceMonitorObj: cannot serialize space monitor - %lu",
                   static_cast<unsigned long>(monitorId));
        return 0;
    }
    *spaceMonObj = object.release();
    return 1;
}

int TRV_HarbrookAgent::MoveSpaceMonitorUp(uint32_t monitorId)
{
    if (!Allow(TRV_HBK_PERM_MANAGE_CONFIG))
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    if (m_UserConfig->GetSpaceMonitors()->MoveItemUp(monitorId)) {
        m_UserConfig->GetSpaceMonitors()->UpdateMonitorsStatus();
        return SaveUserConfigLocked();
    }
    return 1;
}

int TRV_HarbrookAgent::MoveSpaceMonitorDown(uint32_t monitorId)
{
    if (!Allow(TRV_HBK_PERM_MANAGE_CONFIG))
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    if (m_UserConfig->GetSpaceMonitors()->MoveItemDown(monitorId)) {
        m_UserConfig->GetSpaceMonitors()->UpdateMonitorsStatus();
        return SaveUserConfigLocked();
    }
    return 1;
}

int TRV_HarbrookAgent::EnableSpaceMonitor(uint32_t monitorId, uint32_t enable)
{
    if (!Allow(TRV_HBK_PERM_MANAGE_CONFIG))
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    TRV_SpaceMon* monitor = nullptr;
    if (!m_UserConfig->GetSpaceMonitors()->GetMonitor(monitorId, &monitor) || !monitor)
        return 1;
    monitor->SetEnabled(enable ? 1 : 0);
    if (!enable)
        monitor->SetStatus(10);
    m_UserConfig->GetSpaceMonitors()->UpdateMonitorsStatus();
    return SaveUserConfigLocked();
}

int TRV_HarbrookAgent::EnableAllSpaceMonitors(uint32_t enable, uint32_t* monitorCount)
{
    if (!Allow(TRV_HBK_PERM_MANAGE_CONFIG))
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    TRV_SpaceMonList* monitors = m_UserConfig->GetSpaceMonitors();
    for (auto* node = monitors->GetHead(); node; node = node->m_Next) {
        node->m_Item->SetEnabled(enable ? 1 : 0);
        if (!enable)
            node->m_Item->SetStatus(10);
    }
    *monitorCount = monitors->Count();
    monitors->UpdateMonitorsStatus();
    return SaveUserConfigLocked();
}

int TRV_HarbrookAgent::DeleteSpaceMonitor(uint32_t monitorId)
{
    if (!Allow(TRV_HBK_PERM_MANAGE_CONFIG))
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    if (m_UserConfig->GetSpaceMonitors()->DeleteMonitor(monitorId))
        m_UserConfig->GetSpaceMonitors()->UpdateMonitorsStatus();
    return SaveUserConfigLocked();
}

int TRV_HarbrookAgent::DeleteAllSpaceMonitors()
{
    if (!Allow(TRV_HBK_PERM_MANAGE_CONFIG))
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    m_UserConfig->GetSpaceMonitors()->ClearAll();
    m_UserConfig->GetSpaceMonitors()->UpdateMonitorsStatus();
    return SaveUserConfigLocked();
}

int TRV_HarbrookAgent::GetUserListObj(TRV_ConfigObj** userListObj)
{
    if (!Allow(TRV_HBK_PERM_MANAGE_USERS))
        return 0;
    auto object = std::make_unique<TRV_ConfigObj>("UserList", nullptr);
    if (!object->IsObjectValid()) {
        TRV_REPORT(5, "TRV_HarbrookAgent::GetUserListObj: cannot create user list config object");
        return 0;
    }
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    TRV_HbkUserList* users = m_UserConfig->GetUserList();
    for (uint32_t index = 0; index < users->Count(); ++index) {
        TRV_HbkUser* user = nullptr;
        if (!ItemAt<TRV_HbkUser*>(users, index, &user) || !user)
            continue;
        TRV_ConfigObj* child = object->AddConfigObj(user->GetUserName());
        if (!child || !SerializeUserForClient(user, child)) {
            TRV_REPORT(5, "TRV_HarbrookAgent::GetUserListObj: cannot serialize user list");
            return 0;
        }
    }
    *userListObj = object.release();
    return 1;
}

int TRV_HarbrookAgent::IsUserExists(const char* userName, uint32_t* status)
{
    if (!Allow())
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    *status = m_UserConfig->GetUserList()->IsUserExists(userName) ? 1 : 0;
    return 1;
}

int TRV_HarbrookAgent::AddUser(const char* userName, const char* password, uint32_t permissions, uint32_t* userId)
{
    if (!Allow(TRV_HBK_PERM_MANAGE_USERS))
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    TRV_HbkUserList* users = m_UserConfig->GetUserList();
    TRV_HbkUser* user = nullptr;
    // An existing name is refused: the caller would believe its password and
    // rights were set.
    if (users->GetUser(userName, &user) && user) {
        TRV_REPORT(5, "TRV_HarbrookAgent::AddUser: user already exists - %s", userName);
        return 0;
    }
    if (!users->AddUser(userName, password, permissions, &user) || !user) {
        TRV_REPORT(5, "TRV_HarbrookAgent::AddUser: cannot add user - %s", userName);
        return 0;
    }
    *userId = user->GetUserId();
    if (!SaveUserConfigLocked()) {
        TRV_REPORT(5, "TRV_HarbrookAgent::AddUser: Cannot save product configuration file.");
        return 0;
    }
    TRV_REPORT(3, "Add User: %s", userName);
    return 1;
}

int TRV_HarbrookAgent::GetUserObj(const char* userName, TRV_ConfigObj** userObj)
{
    if (!Allow(TRV_HBK_PERM_MANAGE_USERS))
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    TRV_HbkUser* user = nullptr;
    if (!m_UserConfig->GetUserList()->GetUser(userName, &user) || !user) {
        TRV_REPORT(5, "TRV_HarbrookAgent::GetUserObj: invalid user name - %s", userName);
        return 0;
    }
    auto object = std::make_unique<TRV_ConfigObj>("User", nullptr);
    if (!object->IsObjectValid()) {
        TRV_REPORT(5, "TRV_HarbrookAgent::GetUserObj: cannot create user config object");
        return 0;
    }
    if (!SerializeUserForClient(user, object.get())) {
        TRV_REPORT(5, "TRV_HarbrookAgent::GetUserObj: cannot serialize user - %s", userName);
        return 0;
    }
    *userObj = object.release();
    return 1;
}

int TRV_HarbrookAgent::SetUserObj(const char* userName, TRV_ConfigObj* userObj)
{
    if (!Allow(TRV_HBK_PERM_MANAGE_USERS))
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    TRV_HbkUser* user = nullptr;
    if (!m_UserConfig->GetUserList()->GetUser(userName, &user) || !user) {
        TRV_REPORT(5, "TRV_HarbrookAgent::SetUserObj: invalid user name - %s", userName);
        return 0;
    }
    if (!userObj) {
        TRV_REPORT(5, "TRV_HarbrookAgent::SetUserObj: cannot deserialize user - %s", userName);
        return 0;
    }
    TRV_ConfigObj copy(*userObj);
    // The stored id stays (another id could take over another user's
    // rights), and the marker keeps the stored password.
    copy.DeleteField("UserId");
    std::string password;
    if (copy.GetField("Password", &password)) {
        copy.DeleteField("Password");
        if (password != TRV_PASSWORD_UNCHANGED_MARKER) {
            std::string clear;
            if (!TRV_UnprotectValue(password.c_str(), clear))
                clear = password;
            std::string stored;
            if (!TRV_ProtectValue(clear.c_str(), stored) || !copy.AddField("Password", stored.c_str(), 1)) {
                TRV_REPORT(5, "TRV_HarbrookAgent::SetUserObj: cannot deserialize user - %s", userName);
                return 0;
            }
        }
    }
    TRV_HbkUser changed(*user);
    if (!changed.Deserialize(&copy)) {
        TRV_REPORT(5, "TRV_HarbrookAgent::SetUserObj: cannot deserialize user - %s", userName);
        return 0;
    }
    TRV_HbkUser* other = nullptr;
    if (strcmp(changed.GetUserName(), userName) != 0 &&
        (!changed.GetUserName()[0] || (m_UserConfig->GetUserList()->GetUser(changed.GetUserName(), &other) && other))) {
        TRV_REPORT(5, "TRV_HarbrookAgent::SetUserObj: invalid user name - %s", changed.GetUserName());
        return 0;
    }
    *user = changed;
    if (strcmp(user->GetUserName(), userName) != 0) {
        // The list finds users by the name of their node.
        m_UserConfig->GetUserList()->RenameItem(userName, user->GetUserName());
    }
    if (!SaveUserConfigLocked()) {
        TRV_REPORT(5, "TRV_HarbrookAgent::SetUserObj: Cannot save product configuration file.");
        return 0;
    }
    TRV_REPORT(3, "Save User: %s", user->GetUserName());
    return 1;
}

int TRV_HarbrookAgent::MoveUserUp(const char* userName)
{
    if (!Allow(TRV_HBK_PERM_MANAGE_USERS))
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    if (m_UserConfig->GetUserList()->MoveItemUp(userName) && !SaveUserConfigLocked())
        return 0;
    return 1;
}

int TRV_HarbrookAgent::MoveUserDown(const char* userName)
{
    if (!Allow(TRV_HBK_PERM_MANAGE_USERS))
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    if (m_UserConfig->GetUserList()->MoveItemDown(userName) && !SaveUserConfigLocked())
        return 0;
    return 1;
}

int TRV_HarbrookAgent::DeleteUser(const char* userName)
{
    if (!Allow(TRV_HBK_PERM_MANAGE_USERS))
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    if (!m_UserConfig->GetUserList()->IsUserExists(userName))
        return 1;
    m_UserConfig->GetUserList()->DeleteUser(userName);
    if (!SaveUserConfigLocked()) {
        TRV_REPORT(5, "TRV_HarbrookAgent::DeleteUser: Cannot save product configuration file.");
        return 0;
    }
    TRV_REPORT(3, "Delete User: %s", userName);
    return 1;
}

int TRV_HarbrookAgent::DeleteAllUsers()
{
    if (!Allow(TRV_HBK_PERM_MANAGE_USERS))
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    m_UserConfig->GetUserList()->ClearAll();
    if (!SaveUserConfigLocked()) {
        TRV_REPORT(5, "TRV_HarbrookAgent::DeleteAllUsers: Cannot save product configuration file.");
        return 0;
    }
    TRV_REPORT(3, "Delete All Users");
    return 1;
}

// ---- periodic jobs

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

int TRV_HarbrookAgent::SaveUserConfigLocked()
{
    return m_UserConfig->SaveConfig();
}

int TRV_HarbrookAgent::FindTask(uint32_t taskId, TRV_TaskRef* task, int quiet)
{
    if (m_Controller->GetTaskManager()->GetTask(taskId, task) && *task)
        return 1;
    if (!quiet)
        TRV_REPORT(5, "Invalid task id - %ld", static_cast<long>(static_cast<int32_t>(taskId)));
    return 0;
}

int TRV_HarbrookAgent::FindMonitor(uint32_t taskId, TRV_TaskRef* task, TRV_MonManager** monitor)
{
    if (!FindTask(taskId, task))
        return 0;
    auto* engine = dynamic_cast<TRV_MonManager*>((*task)->GetProcessManager());
    if ((*task)->GetTaskType() != TRV_TASK_TYPE_MONITOR || !engine) {
        TRV_REPORT(5, "Invalid task type - %ld", static_cast<long>((*task)->GetTaskType()));
        return 0;
    }
    *monitor = engine;
    return 1;
}

int TRV_HarbrookAgent::FindCommandTask(uint32_t commandTaskId, TRV_TaskRef* task)
{
    if (commandTaskId == TRV_NO_ID)
        return 0;
    return FindTask(commandTaskId, task, 1);
}

int TRV_HarbrookAgent::FindCommand(const char* name, TRV_CommandInfo* info, const char* message)
{
    {
        std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
        TRV_CommandInfo* found = nullptr;
        if (name && m_UserConfig->GetCommandList()->GetCommandInfo(name, &found) && found) {
            *info = *found;
            return 1;
        }
    }
    TRV_REPORT(5, message ? message : "Invalid command name - %s", name ? name : "");
    return 0;
}

int TRV_HarbrookAgent::LoadCommand(const TRV_CommandInfo& info, TRV_Command* command)
{
    int loaded = 0;
    {
        std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
        TRV_CommandInfo* entry = nullptr;
        if (m_UserConfig->GetCommandList()->GetCommandInfo(info.GetId(), &entry) && entry)
            loaded = m_UserConfig->GetCommandList()->LoadCommand(entry, command);
    }
    if (!loaded)
        TRV_REPORT(5, "Error loading command - %s", info.GetName());
    return loaded;
}

const char* TRV_HarbrookAgent::GetCommandStatusText(uint32_t status)
{
    switch (status) {
    case 0:
    case 24:
        return "Failed";
    case 1:
        return "Completed";
    case 10:
        return "Idle";
    case 11:
        return "Running";
    case 12:
        return "Paused";
    case 14:
        return "Pending";
    case 17:
        return "Canceled";
    case 22:
        return "Completed With Errors";
    case 23:
        return "Changes Detected";
    default:
        return "Invalid Status";
    }
}

// ---- server status, control and the debug log

int TRV_HarbrookAgent::DeleteCommandEntry(const TRV_CommandInfo& info)
{
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    m_UserConfig->GetJobList()->DeleteCommand(info.GetId());
    // The list saves the user configuration itself once the entry is gone.
    return m_UserConfig->GetCommandList()->DeleteCommand(info.GetId());
}

int TRV_HarbrookAgent::BuildCommandsStatusList(TRV_ConfigObj* object)
{
    std::vector<TRV_CommandInfo> commands;
    {
        std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
        TRV_CommandList* list = m_UserConfig->GetCommandList();
        for (uint32_t index = 0; index < list->Count(); ++index) {
            TRV_CommandInfo* info = nullptr;
            if (ItemAt(list, index, &info) && info)
                commands.push_back(*info);
        }
    }
    for (const TRV_CommandInfo& info : commands) {
        char name[32];
        snprintf(name, sizeof(name), "%lu", static_cast<unsigned long>(info.GetId()));
        TRV_ConfigObj* child = object->AddConfigObj(name);
        if (!child) {
            TRV_REPORT(5, "TRV_HarbrookAgent::BuildCommandsStatusList: Cannot create command object");
            return 0;
        }
        TRV_TaskRef task;
        uint32_t status = 10;
        uint64_t totalFiles = info.GetTotalFiles();
        uint64_t totalSpace = info.GetTotalSpace();
        if (FindCommandTask(info.GetTaskId(), &task)) {
            status = task->GetStatus();
            if (TRV_HbkProcessManager* manager = task->GetProcessManager()) {
                totalFiles = manager->GetTotalFiles();
                totalSpace = manager->GetTotalSpace();
            }
        }
        const int ok = child->AddField("Id", info.GetId(), 1) && child->AddField("Name", info.GetName(), 1) &&
                       child->AddField("Type", info.GetType(), 1) &&
                       child->AddField("TaskId", task ? task->GetTaskId() : info.GetTaskId(), 1) &&
                       child->AddField("StartDate", info.GetLastStartDate(), 1) &&
                       child->AddField("StartTime", info.GetLastStartTime(), 1) &&
                       child->AddField("StatusCode", status, 1) &&
                       child->AddField("StatusString", GetCommandStatusText(status), 1) &&
                       child->AddField("TotalFiles", static_cast<uint32_t>(totalFiles), 1) &&
                       child->AddField("TotalSpace", totalSpace, 1);
        if (!ok) {
            TRV_REPORT(5, "TRV_HarbrookAgent::BuildCommandsStatusList: Cannot create command object");
            return 0;
        }
    }
    return 1;
}

int TRV_HarbrookAgent::SerializeUserForClient(const TRV_HbkUser* user, TRV_ConfigObj* object)
{
    // The keys of a stored user, but the password stays on the server: the
    // marker stands in its place.
    return object->AddField("UserId", user->GetUserId(), 1) && object->AddField("UserName", user->GetUserName(), 1) &&
           object->AddField("Password", user->GetPassword()[0] ? TRV_PASSWORD_UNCHANGED_MARKER : "", 1) &&
           object->AddField("Permissions", user->GetPermissions(), 1);
}

int TRV_HarbrookAgent::SetProductSwitch(void (TRV_HbkConfig::*setter)(int32_t), uint32_t value)
{
    if (!Allow(TRV_HBK_PERM_MANAGE_CONFIG))
        return 0;
    (m_Config->*setter)(value ? 1 : 0);
    uint32_t error = 0;
    if (!m_Config->SaveConfig(&error)) {
        TRV_REPORT(5, "Cannot save product configuration (ERR:%lu)", static_cast<unsigned long>(error));
        return 0;
    }
    return 1;
}

std::vector<std::string> TRV_HarbrookAgent::GetBrowsableRoots()
{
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
            TRV_Command command(m_UserConfig);
            if (!node->m_Item || !commands->LoadCommand(node->m_Item, &command))
                continue;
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
        if (!name.empty() && TRV_GetCanonicalPath(name.c_str(), resolved, sizeof(resolved), &error))
            roots.emplace_back(resolved);
    }
    return roots;
}

int TRV_HarbrookAgent::IsBrowsablePath(const char* path, std::string* canonical)
{
    char resolved[4096] = {};
    uint32_t error = 0;
    if (!path || !path[0] || !TRV_GetCanonicalPath(path, resolved, sizeof(resolved), &error))
        return 0;
    for (const std::string& root : GetBrowsableRoots()) {
        if (TRV_IsPathInside(resolved, root.c_str())) {
            *canonical = resolved;
            return 1;
        }
    }
    return 0;
}
