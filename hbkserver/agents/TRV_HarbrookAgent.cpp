#include "agents/TRV_HarbrookAgent.h"

#include <cinttypes>
#include <cstring>
#include <mutex>
#include <string>

#include "common/TRV_HbkSecurityDescr.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "config/TRV_HbkUser.h"
#include "config/TRV_HbkUserList.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "digest/TRV_LoginVerifier.h"
#include "fs/TRV_Users.h"
#include "net/TRV_NetServerAgent.h"
#include "service/TRV_HarbrookCtrl.h"
#include "text/TRV_String.h"
#include "threads/TRV_Event.h"

namespace {

constexpr uint32_t kAllPermissions = 0xFFFFFFFFu;
constexpr uint32_t kTextCapacity = 260;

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

int TRV_HarbrookAgent::NotAvailable(const char* operation)
{
    if (!CheckLogin())
        return 0;
    TRV_REPORT(5, "TRV_HarbrookAgent::%s: not available in this version", operation);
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
        m_LoginVerifier = TRV_MakeLoginVerifier(password.c_str());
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

int TRV_HarbrookAgent::GetStatusObj(TRV_ConfigObj**)
{
    return NotAvailable("GetStatusObj");
}

int TRV_HarbrookAgent::CalcMemUsage(TRV_ConfigObj**)
{
    return NotAvailable("CalcMemUsage");
}

int TRV_HarbrookAgent::GetDebugLog(uint32_t, uint32_t, uint32_t*, TRV_ConfigObj**)
{
    return NotAvailable("GetDebugLog");
}

int TRV_HarbrookAgent::ClearDebugLog()
{
    return NotAvailable("ClearDebugLog");
}

int TRV_HarbrookAgent::GetServerStatus(uint32_t*, uint32_t*, uint32_t*, uint32_t*, uint32_t*, uint32_t*, uint32_t*, uint32_t*, uint32_t*, uint32_t*, char*)
{
    return NotAvailable("GetServerStatus");
}

int TRV_HarbrookAgent::GetServerStatusEx(TRV_ConfigObj**, TRV_ConfigObj**, TRV_ConfigObj**)
{
    return NotAvailable("GetServerStatusEx");
}

int TRV_HarbrookAgent::UpdateTasksStatus()
{
    return NotAvailable("UpdateTasksStatus");
}

int TRV_HarbrookAgent::EnableFileTransfers(const char*, uint32_t*)
{
    return NotAvailable("EnableFileTransfers");
}

int TRV_HarbrookAgent::ResetTasksStatistics()
{
    return NotAvailable("ResetTasksStatistics");
}

int TRV_HarbrookAgent::GetProductConfig(TRV_ConfigObj**)
{
    return NotAvailable("GetProductConfig");
}

int TRV_HarbrookAgent::SetProductConfig(TRV_ConfigObj*)
{
    return NotAvailable("SetProductConfig");
}

int TRV_HarbrookAgent::GetUserConfig(TRV_ConfigObj**)
{
    return NotAvailable("GetUserConfig");
}

int TRV_HarbrookAgent::SetUserConfig(TRV_ConfigObj*, uint32_t)
{
    return NotAvailable("SetUserConfig");
}

int TRV_HarbrookAgent::ResetUserConfig()
{
    return NotAvailable("ResetUserConfig");
}

int TRV_HarbrookAgent::SetReadOnlyMode(uint32_t)
{
    return NotAvailable("SetReadOnlyMode");
}

int TRV_HarbrookAgent::CheckClientRepsPermissions(uint32_t)
{
    return NotAvailable("CheckClientRepsPermissions");
}

int TRV_HarbrookAgent::CheckClientOpsPermissions(uint32_t)
{
    return NotAvailable("CheckClientOpsPermissions");
}

int TRV_HarbrookAgent::GetTikaConfig(uint32_t*, uint32_t*, uint32_t*, char*, char*, uint32_t*)
{
    return NotAvailable("GetTikaConfig");
}

int TRV_HarbrookAgent::SetTikaConfig(uint32_t, uint32_t, uint32_t, const char*, const char*, uint32_t)
{
    return NotAvailable("SetTikaConfig");
}

int TRV_HarbrookAgent::GetTikaServices(TRV_ConfigObj**)
{
    return NotAvailable("GetTikaServices");
}

int TRV_HarbrookAgent::IsTikaServiceExists(const char*, uint32_t*)
{
    return NotAvailable("IsTikaServiceExists");
}

int TRV_HarbrookAgent::AddTikaService(TRV_ConfigObj*, uint32_t*, uint32_t*)
{
    return NotAvailable("AddTikaService");
}

int TRV_HarbrookAgent::GetTikaService(uint32_t, TRV_ConfigObj**)
{
    return NotAvailable("GetTikaService");
}

int TRV_HarbrookAgent::SetTikaService(uint32_t, TRV_ConfigObj*, uint32_t*)
{
    return NotAvailable("SetTikaService");
}

int TRV_HarbrookAgent::RestartTikaServers(uint32_t)
{
    return NotAvailable("RestartTikaServers");
}

int TRV_HarbrookAgent::DeleteTikaService(uint32_t)
{
    return NotAvailable("DeleteTikaService");
}

int TRV_HarbrookAgent::GetTikaStatus(TRV_ConfigObj**)
{
    return NotAvailable("GetTikaStatus");
}

int TRV_HarbrookAgent::GetTikaClients(TRV_ConfigObj**)
{
    return NotAvailable("GetTikaClients");
}

int TRV_HarbrookAgent::GetTikaRequests(TRV_ConfigObj**)
{
    return NotAvailable("GetTikaRequests");
}

int TRV_HarbrookAgent::GetTikaStatusEx(TRV_ConfigObj**, TRV_ConfigObj**)
{
    return NotAvailable("GetTikaStatusEx");
}

int TRV_HarbrookAgent::Suspend()
{
    return NotAvailable("Suspend");
}

int TRV_HarbrookAgent::StartWebServer()
{
    return NotAvailable("StartWebServer");
}

int TRV_HarbrookAgent::StopWebServer()
{
    return NotAvailable("StopWebServer");
}

int TRV_HarbrookAgent::ConnectNetworkDrive(const char*, const char*, const char*, const char*, uint32_t*, uint32_t*)
{
    return NotAvailable("ConnectNetworkDrive");
}

int TRV_HarbrookAgent::DisconnectNetworkDrive(const char*, uint32_t, uint32_t*, uint32_t*)
{
    return NotAvailable("DisconnectNetworkDrive");
}

int TRV_HarbrookAgent::GetAvailableDiskLetters(TRV_ConfigObj**)
{
    return NotAvailable("GetAvailableDiskLetters");
}

int TRV_HarbrookAgent::GetNetShareList(TRV_ConfigObj**)
{
    return NotAvailable("GetNetShareList");
}

int TRV_HarbrookAgent::SetNetShareList(TRV_ConfigObj*)
{
    return NotAvailable("SetNetShareList");
}

int TRV_HarbrookAgent::GetExportProfiles(TRV_ConfigObj**)
{
    return NotAvailable("GetExportProfiles");
}

int TRV_HarbrookAgent::SetExportProfiles(TRV_ConfigObj*)
{
    return NotAvailable("SetExportProfiles");
}

int TRV_HarbrookAgent::GetModuleList(TRV_ConfigObj**)
{
    return NotAvailable("GetModuleList");
}

int TRV_HarbrookAgent::AddModule(TRV_ConfigObj*)
{
    return NotAvailable("AddModule");
}

int TRV_HarbrookAgent::UpdateModule(TRV_ConfigObj*)
{
    return NotAvailable("UpdateModule");
}

int TRV_HarbrookAgent::GetModule(const char*, TRV_ConfigObj**)
{
    return NotAvailable("GetModule");
}

int TRV_HarbrookAgent::DeleteModule(const char*)
{
    return NotAvailable("DeleteModule");
}

int TRV_HarbrookAgent::GetDiskVolumeList(TRV_ConfigObj**)
{
    return NotAvailable("GetDiskVolumeList");
}

int TRV_HarbrookAgent::GetDirectory(const char*, const char*, uint32_t, uint32_t, uint32_t, uint32_t*, TRV_ConfigObj**)
{
    return NotAvailable("GetDirectory");
}

int TRV_HarbrookAgent::IsJobExists(const char*, uint32_t*)
{
    return NotAvailable("IsJobExists");
}

int TRV_HarbrookAgent::AddJobA(const char*, TRV_ConfigObj*)
{
    return NotAvailable("AddJobA");
}

int TRV_HarbrookAgent::GetJobA(uint32_t, TRV_ConfigObj**)
{
    return NotAvailable("GetJobA");
}

int TRV_HarbrookAgent::GetJobList(TRV_ConfigObj**)
{
    return NotAvailable("GetJobList");
}

int TRV_HarbrookAgent::UpdateJob(uint32_t, TRV_ConfigObj*)
{
    return NotAvailable("UpdateJob");
}

int TRV_HarbrookAgent::EnableJob(uint32_t, uint32_t)
{
    return NotAvailable("EnableJob");
}

int TRV_HarbrookAgent::EnableJobByName(const char*, uint32_t)
{
    return NotAvailable("EnableJobByName");
}

int TRV_HarbrookAgent::EnableAllJobs(uint32_t, uint32_t*)
{
    return NotAvailable("EnableAllJobs");
}

int TRV_HarbrookAgent::DeleteJob(uint32_t)
{
    return NotAvailable("DeleteJob");
}

int TRV_HarbrookAgent::DeleteJobByName(const char*)
{
    return NotAvailable("DeleteJobByName");
}

int TRV_HarbrookAgent::DeleteAllJobs(uint32_t*)
{
    return NotAvailable("DeleteAllJobs");
}

int TRV_HarbrookAgent::ScheduleCommand(const char*, uint32_t, uint32_t)
{
    return NotAvailable("ScheduleCommand");
}

int TRV_HarbrookAgent::UnscheduleCommand(const char*)
{
    return NotAvailable("UnscheduleCommand");
}

int TRV_HarbrookAgent::ImportCommand(TRV_ConfigObj*)
{
    return NotAvailable("ImportCommand");
}

int TRV_HarbrookAgent::AddCommand(TRV_ConfigObj*, uint32_t)
{
    return NotAvailable("AddCommand");
}

int TRV_HarbrookAgent::GetCommand(const char*, TRV_ConfigObj**)
{
    return NotAvailable("GetCommand");
}

int TRV_HarbrookAgent::SaveCommand(const char*, TRV_ConfigObj*)
{
    return NotAvailable("SaveCommand");
}

int TRV_HarbrookAgent::DeleteCommand(const char*)
{
    return NotAvailable("DeleteCommand");
}

int TRV_HarbrookAgent::DeleteCommandEx(uint32_t)
{
    return NotAvailable("DeleteCommandEx");
}

int TRV_HarbrookAgent::DeleteAllCommands()
{
    return NotAvailable("DeleteAllCommands");
}

int TRV_HarbrookAgent::IsCommandExists(const char*, uint32_t*, uint32_t*, uint32_t*)
{
    return NotAvailable("IsCommandExists");
}

int TRV_HarbrookAgent::GetCommandCount(uint32_t*)
{
    return NotAvailable("GetCommandCount");
}

int TRV_HarbrookAgent::GetCommandList(TRV_ConfigObj**)
{
    return NotAvailable("GetCommandList");
}

int TRV_HarbrookAgent::IsCommandIndexValid(uint32_t, uint32_t*)
{
    return NotAvailable("IsCommandIndexValid");
}

int TRV_HarbrookAgent::GetCommandByIndex(uint32_t, TRV_ConfigObj**)
{
    return NotAvailable("GetCommandByIndex");
}

int TRV_HarbrookAgent::GetCommandInfoByIndex(uint32_t, uint32_t*, uint32_t*, char*)
{
    return NotAvailable("GetCommandInfoByIndex");
}

int TRV_HarbrookAgent::RenameCommand(const char*, const char*)
{
    return NotAvailable("RenameCommand");
}

int TRV_HarbrookAgent::CopyCommand(const char*, const char*)
{
    return NotAvailable("CopyCommand");
}

int TRV_HarbrookAgent::MoveCommandUp(const char*)
{
    return NotAvailable("MoveCommandUp");
}

int TRV_HarbrookAgent::MoveCommandDown(const char*)
{
    return NotAvailable("MoveCommandDown");
}

int TRV_HarbrookAgent::StartCommand(const char*, uint32_t, uint32_t*)
{
    return NotAvailable("StartCommand");
}

int TRV_HarbrookAgent::StartCommandEx(const char*, TRV_ConfigObj*, TRV_ConfigObj*, uint32_t, uint32_t*)
{
    return NotAvailable("StartCommandEx");
}

int TRV_HarbrookAgent::StartCommandObj(TRV_ConfigObj*, uint32_t, uint32_t*)
{
    return NotAvailable("StartCommandObj");
}

int TRV_HarbrookAgent::PauseCommand(const char*)
{
    return NotAvailable("PauseCommand");
}

int TRV_HarbrookAgent::StopCommand(const char*, uint32_t)
{
    return NotAvailable("StopCommand");
}

int TRV_HarbrookAgent::GetCommandStatusList(TRV_ConfigObj**)
{
    return NotAvailable("GetCommandStatusList");
}

int TRV_HarbrookAgent::GetCommandsStatus(uint32_t*, uint32_t*, uint32_t*, uint32_t*, uint32_t*)
{
    return NotAvailable("GetCommandsStatus");
}

int TRV_HarbrookAgent::GetCommandInfo(uint32_t, char*, uint32_t*, uint32_t*, uint32_t*, uint32_t*)
{
    return NotAvailable("GetCommandInfo");
}

int TRV_HarbrookAgent::GetCommandStatus(const char*, uint32_t*, uint32_t*, uint32_t*, uint32_t*, uint32_t*, uint32_t*, uint64_t*, uint32_t*, uint64_t*)
{
    return NotAvailable("GetCommandStatus");
}

int TRV_HarbrookAgent::StartSyncPreviewProc(uint32_t, uint32_t*)
{
    return NotAvailable("StartSyncPreviewProc");
}

int TRV_HarbrookAgent::StartHsmPreviewProc(uint32_t, uint32_t*)
{
    return NotAvailable("StartHsmPreviewProc");
}

int TRV_HarbrookAgent::StartFimUpdate(const char*, uint32_t*)
{
    return NotAvailable("StartFimUpdate");
}

int TRV_HarbrookAgent::CheckFimStateValid(const char*, uint32_t*)
{
    return NotAvailable("CheckFimStateValid");
}

int TRV_HarbrookAgent::GetTasksStatus(uint32_t*, uint32_t*, uint32_t*)
{
    return NotAvailable("GetTasksStatus");
}

int TRV_HarbrookAgent::GetTaskList(uint32_t, TRV_ConfigObj**)
{
    return NotAvailable("GetTaskList");
}

int TRV_HarbrookAgent::GetRunningTasks(TRV_ConfigObj**)
{
    return NotAvailable("GetRunningTasks");
}

int TRV_HarbrookAgent::GetTaskInfo(uint32_t, uint32_t*, char*, uint32_t*, uint32_t*)
{
    return NotAvailable("GetTaskInfo");
}

int TRV_HarbrookAgent::GetTaskStatus(uint32_t, uint32_t*, uint32_t*, char*, char*, uint32_t*, uint64_t*, uint32_t*, uint32_t*)
{
    return NotAvailable("GetTaskStatus");
}

int TRV_HarbrookAgent::GetTaskStatusEx(uint32_t, uint32_t*, uint32_t*, char*, uint32_t*, char*, uint32_t*, uint32_t*, TRV_ConfigObj**)
{
    return NotAvailable("GetTaskStatusEx");
}

int TRV_HarbrookAgent::GetTaskStatusList(uint32_t, TRV_ConfigObj**)
{
    return NotAvailable("GetTaskStatusList");
}

int TRV_HarbrookAgent::GetTaskStatusLabels(uint32_t, TRV_ConfigObj**)
{
    return NotAvailable("GetTaskStatusLabels");
}

int TRV_HarbrookAgent::GetTaskReportInfo(uint32_t, uint32_t*, uint32_t*, uint32_t*, char*)
{
    return NotAvailable("GetTaskReportInfo");
}

int TRV_HarbrookAgent::GetTaskResults(uint32_t, TRV_ConfigObj**, TRV_ConfigObj**)
{
    return NotAvailable("GetTaskResults");
}

int TRV_HarbrookAgent::GetTaskProcessLog(uint32_t, TRV_ConfigObj**)
{
    return NotAvailable("GetTaskProcessLog");
}

int TRV_HarbrookAgent::GetTaskPerfMode(uint32_t, uint32_t*)
{
    return NotAvailable("GetTaskPerfMode");
}

int TRV_HarbrookAgent::SetTaskPerfMode(uint32_t, uint32_t)
{
    return NotAvailable("SetTaskPerfMode");
}

int TRV_HarbrookAgent::LoadTaskState(uint32_t)
{
    return NotAvailable("LoadTaskState");
}

int TRV_HarbrookAgent::ClearTaskState(uint32_t)
{
    return NotAvailable("ClearTaskState");
}

int TRV_HarbrookAgent::GetReportState(uint32_t, TRV_ConfigObj**)
{
    return NotAvailable("GetReportState");
}

int TRV_HarbrookAgent::StopAllTasks()
{
    return NotAvailable("StopAllTasks");
}

int TRV_HarbrookAgent::StopTask(uint32_t)
{
    return NotAvailable("StopTask");
}

int TRV_HarbrookAgent::PauseTask(uint32_t)
{
    return NotAvailable("PauseTask");
}

int TRV_HarbrookAgent::ContinueTask(uint32_t)
{
    return NotAvailable("ContinueTask");
}

int TRV_HarbrookAgent::DeleteTask(uint32_t)
{
    return NotAvailable("DeleteTask");
}

int TRV_HarbrookAgent::DeleteAllTasks()
{
    return NotAvailable("DeleteAllTasks");
}

int TRV_HarbrookAgent::GetMonitorStatus(uint32_t, uint32_t*, uint32_t*, uint32_t*, uint32_t*, double*, uint32_t*, uint32_t*, uint32_t*)
{
    return NotAvailable("GetMonitorStatus");
}

int TRV_HarbrookAgent::GetMonitorChanges(uint32_t, uint32_t, uint32_t, TRV_ConfigObj**)
{
    return NotAvailable("GetMonitorChanges");
}

int TRV_HarbrookAgent::ResetMonitor(uint32_t)
{
    return NotAvailable("ResetMonitor");
}

int TRV_HarbrookAgent::GetSmartReportObj(TRV_ConfigObj**)
{
    return NotAvailable("GetSmartReportObj");
}

int TRV_HarbrookAgent::GetReportIndexObj(TRV_ConfigObj**)
{
    return NotAvailable("GetReportIndexObj");
}

int TRV_HarbrookAgent::GetReportFileName(uint32_t, char*)
{
    return NotAvailable("GetReportFileName");
}

int TRV_HarbrookAgent::GetNextReportFileName(char*)
{
    return NotAvailable("GetNextReportFileName");
}

int TRV_HarbrookAgent::IsReportExists(uint32_t, const char*, const char*, const char*, const char*, const char*, uint32_t*)
{
    return NotAvailable("IsReportExists");
}

int TRV_HarbrookAgent::GetReportInfo(uint32_t, uint32_t*, uint32_t*, char*, char*, uint32_t*)
{
    return NotAvailable("GetReportInfo");
}

int TRV_HarbrookAgent::GetReportInfoObj(uint32_t, TRV_ConfigObj**)
{
    return NotAvailable("GetReportInfoObj");
}

int TRV_HarbrookAgent::SetReportLabel(uint32_t, const char*)
{
    return NotAvailable("SetReportLabel");
}

int TRV_HarbrookAgent::ImportReport(const char*, uint32_t*, uint32_t*)
{
    return NotAvailable("ImportReport");
}

int TRV_HarbrookAgent::DeleteReport(uint32_t)
{
    return NotAvailable("DeleteReport");
}

int TRV_HarbrookAgent::AddReportView(uint32_t, uint32_t, uint32_t, uint32_t, const char*, uint32_t*)
{
    return NotAvailable("AddReportView");
}

int TRV_HarbrookAgent::AddReportViewEx(uint32_t, TRV_ConfigObj*, uint32_t*)
{
    return NotAvailable("AddReportViewEx");
}

int TRV_HarbrookAgent::AnalyzeReports(uint32_t, uint32_t)
{
    return NotAvailable("AnalyzeReports");
}

int TRV_HarbrookAgent::GetReportViewObj(uint32_t, TRV_ConfigObj**)
{
    return NotAvailable("GetReportViewObj");
}

int TRV_HarbrookAgent::DeleteReportView(uint32_t)
{
    return NotAvailable("DeleteReportView");
}

int TRV_HarbrookAgent::SaveReportIndex()
{
    return NotAvailable("SaveReportIndex");
}

int TRV_HarbrookAgent::GetBatchCommandsIndex(TRV_ConfigObj**)
{
    return NotAvailable("GetBatchCommandsIndex");
}

int TRV_HarbrookAgent::IsBatchCommandExists(const char*, uint32_t*)
{
    return NotAvailable("IsBatchCommandExists");
}

int TRV_HarbrookAgent::AddBatchCommandObj(const char*, TRV_ConfigObj*)
{
    return NotAvailable("AddBatchCommandObj");
}

int TRV_HarbrookAgent::GetBatchCommandObj(const char*, TRV_ConfigObj**)
{
    return NotAvailable("GetBatchCommandObj");
}

int TRV_HarbrookAgent::SetBatchCommandObj(const char*, TRV_ConfigObj*)
{
    return NotAvailable("SetBatchCommandObj");
}

int TRV_HarbrookAgent::StartBatchCommand(const char*, TRV_ConfigObj**)
{
    return NotAvailable("StartBatchCommand");
}

int TRV_HarbrookAgent::StopBatchCommand(const char*)
{
    return NotAvailable("StopBatchCommand");
}

int TRV_HarbrookAgent::GetBatchCommandTasks(const char*, TRV_ConfigObj**)
{
    return NotAvailable("GetBatchCommandTasks");
}

int TRV_HarbrookAgent::GetBatchCommandStatus(const char*, uint32_t*, uint32_t*, uint32_t*, uint32_t*, uint32_t*, uint32_t*, uint32_t*)
{
    return NotAvailable("GetBatchCommandStatus");
}

int TRV_HarbrookAgent::DeleteBatchCommand(const char*)
{
    return NotAvailable("DeleteBatchCommand");
}

int TRV_HarbrookAgent::DeleteAllBatchCommands()
{
    return NotAvailable("DeleteAllBatchCommands");
}

int TRV_HarbrookAgent::GetSpaceMonitorListObj(TRV_ConfigObj**, uint32_t)
{
    return NotAvailable("GetSpaceMonitorListObj");
}

int TRV_HarbrookAgent::GetSpaceMonitorsStatusObj(TRV_ConfigObj**)
{
    return NotAvailable("GetSpaceMonitorsStatusObj");
}

int TRV_HarbrookAgent::AddSpaceMonitorObj(TRV_ConfigObj*)
{
    return NotAvailable("AddSpaceMonitorObj");
}

int TRV_HarbrookAgent::SetSpaceMonitorObj(uint32_t, TRV_ConfigObj*)
{
    return NotAvailable("SetSpaceMonitorObj");
}

int TRV_HarbrookAgent::GetSpaceMonitorObj(uint32_t, TRV_ConfigObj**, uint32_t)
{
    return NotAvailable("GetSpaceMonitorObj");
}

int TRV_HarbrookAgent::MoveSpaceMonitorUp(uint32_t)
{
    return NotAvailable("MoveSpaceMonitorUp");
}

int TRV_HarbrookAgent::MoveSpaceMonitorDown(uint32_t)
{
    return NotAvailable("MoveSpaceMonitorDown");
}

int TRV_HarbrookAgent::EnableSpaceMonitor(uint32_t, uint32_t)
{
    return NotAvailable("EnableSpaceMonitor");
}

int TRV_HarbrookAgent::EnableAllSpaceMonitors(uint32_t, uint32_t*)
{
    return NotAvailable("EnableAllSpaceMonitors");
}

int TRV_HarbrookAgent::DeleteSpaceMonitor(uint32_t)
{
    return NotAvailable("DeleteSpaceMonitor");
}

int TRV_HarbrookAgent::DeleteAllSpaceMonitors()
{
    return NotAvailable("DeleteAllSpaceMonitors");
}

int TRV_HarbrookAgent::GetUserListObj(TRV_ConfigObj**)
{
    return NotAvailable("GetUserListObj");
}

int TRV_HarbrookAgent::IsUserExists(const char*, uint32_t*)
{
    return NotAvailable("IsUserExists");
}

int TRV_HarbrookAgent::AddUser(const char*, const char*, uint32_t, uint32_t*)
{
    return NotAvailable("AddUser");
}

int TRV_HarbrookAgent::GetUserObj(const char*, TRV_ConfigObj**)
{
    return NotAvailable("GetUserObj");
}

int TRV_HarbrookAgent::SetUserObj(const char*, TRV_ConfigObj*)
{
    return NotAvailable("SetUserObj");
}

int TRV_HarbrookAgent::MoveUserUp(const char*)
{
    return NotAvailable("MoveUserUp");
}

int TRV_HarbrookAgent::MoveUserDown(const char*)
{
    return NotAvailable("MoveUserDown");
}

int TRV_HarbrookAgent::DeleteUser(const char*)
{
    return NotAvailable("DeleteUser");
}

int TRV_HarbrookAgent::DeleteAllUsers()
{
    return NotAvailable("DeleteAllUsers");
}
