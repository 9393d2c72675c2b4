#include "remote/TRV_HarbrookServer.h"

#include <cstring>
#include <string>
#include <tuple>
#include <utility>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "fs/TRV_ReadOnlyGate.h"
#include "logs/TRV_HbkLog.h"
#include "remote/TRV_HarbrookProtocol.h"
#include "remote/private/TRV_RemoteCall.h"
#include "remote/TRV_HarbrookVirtual.h"
#include "remote/TRV_HarbrookVirtualFactory.h"


TRV_HarbrookServer::TRV_HarbrookServer(TRV_HarbrookVirtualFactory* factory, uint16_t port, uint32_t* error)
    : TRV_HarbrookServer(factory, port, TRV_NetSettings::GetDefaults(), error)
{
}

TRV_HarbrookServer::TRV_HarbrookServer(TRV_HarbrookVirtualFactory* factory, uint16_t port,
                                       const TRV_NetSettings& settings, uint32_t* error)
    : TRV_NetServer<TRV_HarbrookServer>(this, TRV_HBK_PROTOCOL_VERSION, port, settings, error)
{
    if (!IsObjectValid())
        return;
    m_Factory = factory;
    RegisterCommands();
    OpenForConnections();
}

TRV_HarbrookServer::~TRV_HarbrookServer()
{
    StopAll();
}

uint32_t TRV_HarbrookServer::GetLoginMode()
{
    return m_Factory ? m_Factory->GetLoginMode() : 2;
}

int TRV_HarbrookServer::ConnectEvent(TRV_NetServerAgent* connection)
{
    if (m_Factory)
        m_Factory->CreateAgent(connection);
    return 1;
}

int TRV_HarbrookServer::DisconnectEvent(TRV_NetServerAgent* connection)
{
    if (m_Factory)
        m_Factory->ReleaseAgent(connection->GetId());
    return 1;
}

void TRV_HarbrookServer::RegisterCommands()
{
    static const struct {
        const char* Name;
        Handler Call;
    } commands[] = {
        {"IsCommandSupported", &TRV_HarbrookServer::IsCommandSupported},
        {"ExecuteSpecialCommand", &TRV_HarbrookServer::ExecuteSpecialCommand},
        {"LoginEx2", &TRV_HarbrookServer::LoginEx2},
        {"GetVersionInfo", &TRV_HarbrookServer::GetVersionInfo},
        {"GetStatusObj", &TRV_HarbrookServer::GetStatusObj},
        {"CalcMemUsage", &TRV_HarbrookServer::CalcMemUsage},
        {"GetDebugLog", &TRV_HarbrookServer::GetDebugLog},
        {"ClearDebugLog", &TRV_HarbrookServer::ClearDebugLog},
        {"GetStatus", &TRV_HarbrookServer::GetStatus},
        {"GetServerInfo", &TRV_HarbrookServer::GetServerInfo},
        {"GetServiceInfo", &TRV_HarbrookServer::GetServiceInfo},
        {"GetServerStatus", &TRV_HarbrookServer::GetServerStatus},
        {"GetServerStatusEx", &TRV_HarbrookServer::GetServerStatusEx},
        {"UpdateTasksStatus", &TRV_HarbrookServer::UpdateTasksStatus},
        {"EnableFileTransfers", &TRV_HarbrookServer::EnableFileTransfers},
        {"ResetTasksStatistics", &TRV_HarbrookServer::ResetTasksStatistics},
        {"GetProductConfig", &TRV_HarbrookServer::GetProductConfig},
        {"SetProductConfig", &TRV_HarbrookServer::SetProductConfig},
        {"GetUserConfig", &TRV_HarbrookServer::GetUserConfig},
        {"SetUserConfig", &TRV_HarbrookServer::SetUserConfig},
        {"ResetUserConfig", &TRV_HarbrookServer::ResetUserConfig},
        {"SetReadOnlyMode", &TRV_HarbrookServer::SetReadOnlyMode},
        {"CheckClientRepsPermissions", &TRV_HarbrookServer::CheckClientRepsPermissions},
        {"CheckClientOpsPermissions", &TRV_HarbrookServer::CheckClientOpsPermissions},
        {"GetTikaConfig", &TRV_HarbrookServer::GetTikaConfig},
        {"SetTikaConfig", &TRV_HarbrookServer::SetTikaConfig},
        {"GetTikaServices", &TRV_HarbrookServer::GetTikaServices},
        {"IsTikaServiceExists", &TRV_HarbrookServer::IsTikaServiceExists},
        {"AddTikaService", &TRV_HarbrookServer::AddTikaService},
        {"GetTikaService", &TRV_HarbrookServer::GetTikaService},
        {"SetTikaService", &TRV_HarbrookServer::SetTikaService},
        {"RestartTikaServers", &TRV_HarbrookServer::RestartTikaServers},
        {"DeleteTikaService", &TRV_HarbrookServer::DeleteTikaService},
        {"GetTikaStatus", &TRV_HarbrookServer::GetTikaStatus},
        {"GetTikaClients", &TRV_HarbrookServer::GetTikaClients},
        {"GetTikaRequests", &TRV_HarbrookServer::GetTikaRequests},
        {"GetTikaStatusEx", &TRV_HarbrookServer::GetTikaStatusEx},
        {"RestartServer", &TRV_HarbrookServer::RestartServer},
        {"StopServer", &TRV_HarbrookServer::StopServer},
        {"Suspend", &TRV_HarbrookServer::Suspend},
        {"StartWebServer", &TRV_HarbrookServer::StartWebServer},
        {"StopWebServer", &TRV_HarbrookServer::StopWebServer},
        {"ConnectNetworkDrive", &TRV_HarbrookServer::ConnectNetworkDrive},
        {"DisconnectNetworkDrive", &TRV_HarbrookServer::DisconnectNetworkDrive},
        {"GetAvailableDiskLetters", &TRV_HarbrookServer::GetAvailableDiskLetters},
        {"GetNetShareList", &TRV_HarbrookServer::GetNetShareList},
        {"SetNetShareList", &TRV_HarbrookServer::SetNetShareList},
        {"GetExportProfiles", &TRV_HarbrookServer::GetExportProfiles},
        {"SetExportProfiles", &TRV_HarbrookServer::SetExportProfiles},
        {"GetModuleList", &TRV_HarbrookServer::GetModuleList},
        {"AddModule", &TRV_HarbrookServer::AddModule},
        {"UpdateModule", &TRV_HarbrookServer::UpdateModule},
        {"GetModule", &TRV_HarbrookServer::GetModule},
        {"DeleteModule", &TRV_HarbrookServer::DeleteModule},
        {"GetDiskVolumeList", &TRV_HarbrookServer::GetDiskVolumeList},
        {"GetDirectory", &TRV_HarbrookServer::GetDirectory},
        {"IsJobExists", &TRV_HarbrookServer::IsJobExists},
        {"AddJob", &TRV_HarbrookServer::AddJobA},
        {"GetJob", &TRV_HarbrookServer::GetJobA},
        {"GetJobList", &TRV_HarbrookServer::GetJobList},
        {"UpdateJob", &TRV_HarbrookServer::UpdateJob},
        {"EnableJob", &TRV_HarbrookServer::EnableJob},
        {"EnableJobByName", &TRV_HarbrookServer::EnableJobByName},
        {"EnableAllJobs", &TRV_HarbrookServer::EnableAllJobs},
        {"DeleteJob", &TRV_HarbrookServer::DeleteJob},
        {"DeleteJobByName", &TRV_HarbrookServer::DeleteJobByName},
        {"DeleteAllJobs", &TRV_HarbrookServer::DeleteAllJobs},
        {"ScheduleCommand", &TRV_HarbrookServer::ScheduleCommand},
        {"UnscheduleCommand", &TRV_HarbrookServer::UnscheduleCommand},
        {"ImportCommand", &TRV_HarbrookServer::ImportCommand},
        {"AddCommand", &TRV_HarbrookServer::AddCommand},
        {"GetCommand", &TRV_HarbrookServer::GetCommand},
        {"SaveCommand", &TRV_HarbrookServer::SaveCommand},
        {"DeleteCommand", &TRV_HarbrookServer::DeleteCommand},
        {"DeleteCommandEx", &TRV_HarbrookServer::DeleteCommandEx},
        {"DeleteAllCommands", &TRV_HarbrookServer::DeleteAllCommands},
        {"IsCommandExists", &TRV_HarbrookServer::IsCommandExists},
        {"GetCommandCount", &TRV_HarbrookServer::GetCommandCount},
        {"GetCommandList", &TRV_HarbrookServer::GetCommandList},
        {"IsCommandIndexValid", &TRV_HarbrookServer::IsCommandIndexValid},
        {"GetCommandByIndex", &TRV_HarbrookServer::GetCommandByIndex},
        {"GetCommandInfoByIndex", &TRV_HarbrookServer::GetCommandInfoByIndex},
        {"RenameCommand", &TRV_HarbrookServer::RenameCommand},
        {"CopyCommand", &TRV_HarbrookServer::CopyCommand},
        {"MoveCommandUp", &TRV_HarbrookServer::MoveCommandUp},
        {"MoveCommandDown", &TRV_HarbrookServer::MoveCommandDown},
        {"StartCommand", &TRV_HarbrookServer::StartCommand},
        {"StartCommandEx", &TRV_HarbrookServer::StartCommandEx},
        {"StartCommandObj", &TRV_HarbrookServer::StartCommandObj},
        {"PauseCommand", &TRV_HarbrookServer::PauseCommand},
        {"StopCommand", &TRV_HarbrookServer::StopCommand},
        {"GetCommandStatusList", &TRV_HarbrookServer::GetCommandStatusList},
        {"GetCommandsStatus", &TRV_HarbrookServer::GetCommandsStatus},
        {"GetCommandInfo", &TRV_HarbrookServer::GetCommandInfo},
        {"GetCommandStatus", &TRV_HarbrookServer::GetCommandStatus},
        {"StartSyncPreviewProc", &TRV_HarbrookServer::StartSyncPreviewProc},
        {"StartHsmPreviewProc", &TRV_HarbrookServer::StartHsmPreviewProc},
        {"StartFimUpdate", &TRV_HarbrookServer::StartFimUpdate},
        {"CheckFimStateValid", &TRV_HarbrookServer::CheckFimStateValid},
        {"GetTasksStatus", &TRV_HarbrookServer::GetTasksStatus},
        {"GetTaskList", &TRV_HarbrookServer::GetTaskList},
        {"GetRunningTasks", &TRV_HarbrookServer::GetRunningTasks},
        {"GetTaskInfo", &TRV_HarbrookServer::GetTaskInfo},
        {"GetTaskStatus", &TRV_HarbrookServer::GetTaskStatus},
        {"GetTaskStatusEx", &TRV_HarbrookServer::GetTaskStatusEx},
        {"GetTaskStatusList", &TRV_HarbrookServer::GetTaskStatusList},
        {"GetTaskStatusLabels", &TRV_HarbrookServer::GetTaskStatusLabels},
        {"GetTaskReportInfo", &TRV_HarbrookServer::GetTaskReportInfo},
        {"GetTaskResults", &TRV_HarbrookServer::GetTaskResults},
        {"GetTaskProcessLog", &TRV_HarbrookServer::GetTaskProcessLog},
        {"GetTaskPerfMode", &TRV_HarbrookServer::GetTaskPerfMode},
        {"SetTaskPerfMode", &TRV_HarbrookServer::SetTaskPerfMode},
        {"LoadTaskState", &TRV_HarbrookServer::LoadTaskState},
        {"ClearTaskState", &TRV_HarbrookServer::ClearTaskState},
        {"GetReportState", &TRV_HarbrookServer::GetReportState},
        {"StopAllTasks", &TRV_HarbrookServer::StopAllTasks},
        {"StopTask", &TRV_HarbrookServer::StopTask},
        {"PauseTask", &TRV_HarbrookServer::PauseTask},
        {"ContinueTask", &TRV_HarbrookServer::ContinueTask},
        {"DeleteTask", &TRV_HarbrookServer::DeleteTask},
        {"DeleteAllTasks", &TRV_HarbrookServer::DeleteAllTasks},
        {"GetMonitorStatus", &TRV_HarbrookServer::GetMonitorStatus},
        {"GetMonitorChanges", &TRV_HarbrookServer::GetMonitorChanges},
        {"ResetMonitor", &TRV_HarbrookServer::ResetMonitor},
        {"GetSmartReportObj", &TRV_HarbrookServer::GetSmartReportObj},
        {"GetReportIndexObj", &TRV_HarbrookServer::GetReportIndexObj},
        {"GetReportFileName", &TRV_HarbrookServer::GetReportFileName},
        {"GetNextReportFileName", &TRV_HarbrookServer::GetNextReportFileName},
        {"IsReportExists", &TRV_HarbrookServer::IsReportExists},
        {"GetReportInfo", &TRV_HarbrookServer::GetReportInfo},
        {"GetReportInfoObj", &TRV_HarbrookServer::GetReportInfoObj},
        {"SetReportLabel", &TRV_HarbrookServer::SetReportLabel},
        {"ImportReport", &TRV_HarbrookServer::ImportReport},
        {"DeleteReport", &TRV_HarbrookServer::DeleteReport},
        {"AddReportView", &TRV_HarbrookServer::AddReportView},
        {"AddReportViewEx", &TRV_HarbrookServer::AddReportViewEx},
        {"AnalyzeReports", &TRV_HarbrookServer::AnalyzeReports},
        {"GetReportViewObj", &TRV_HarbrookServer::GetReportViewObj},
        {"DeleteReportView", &TRV_HarbrookServer::DeleteReportView},
        {"SaveReportIndex", &TRV_HarbrookServer::SaveReportIndex},
        {"GetBatchCommandsIndex", &TRV_HarbrookServer::GetBatchCommandsIndex},
        {"IsBatchCommandExists", &TRV_HarbrookServer::IsBatchCommandExists},
        {"AddBatchCommandObj", &TRV_HarbrookServer::AddBatchCommandObj},
        {"GetBatchCommandObj", &TRV_HarbrookServer::GetBatchCommandObj},
        {"SetBatchCommandObj", &TRV_HarbrookServer::SetBatchCommandObj},
        {"StartBatchCommand", &TRV_HarbrookServer::StartBatchCommand},
        {"StopBatchCommand", &TRV_HarbrookServer::StopBatchCommand},
        {"GetBatchCommandTasks", &TRV_HarbrookServer::GetBatchCommandTasks},
        {"GetBatchCommandStatus", &TRV_HarbrookServer::GetBatchCommandStatus},
        {"DeleteBatchCommand", &TRV_HarbrookServer::DeleteBatchCommand},
        {"DeleteAllBatchCommands", &TRV_HarbrookServer::DeleteAllBatchCommands},
        {"GetSpaceMonitorListObj", &TRV_HarbrookServer::GetSpaceMonitorListObj},
        {"GetSpaceMonitorsStatusObj", &TRV_HarbrookServer::GetSpaceMonitorsStatusObj},
        {"AddSpaceMonitorObj", &TRV_HarbrookServer::AddSpaceMonitorObj},
        {"SetSpaceMonitorObj", &TRV_HarbrookServer::SetSpaceMonitorObj},
        {"GetSpaceMonitorObj", &TRV_HarbrookServer::GetSpaceMonitorObj},
        {"MoveSpaceMonitorUp", &TRV_HarbrookServer::MoveSpaceMonitorUp},
        {"MoveSpaceMonitorDown", &TRV_HarbrookServer::MoveSpaceMonitorDown},
        {"EnableSpaceMonitor", &TRV_HarbrookServer::EnableSpaceMonitor},
        {"EnableAllSpaceMonitors", &TRV_HarbrookServer::EnableAllSpaceMonitors},
        {"DeleteSpaceMonitor", &TRV_HarbrookServer::DeleteSpaceMonitor},
        {"DeleteAllSpaceMonitors", &TRV_HarbrookServer::DeleteAllSpaceMonitors},
        {"GetUserListObj", &TRV_HarbrookServer::GetUserListObj},
        {"IsUserExists", &TRV_HarbrookServer::IsUserExists},
        {"AddUser", &TRV_HarbrookServer::AddUser},
        {"GetUserObj", &TRV_HarbrookServer::GetUserObj},
        {"SetUserObj", &TRV_HarbrookServer::SetUserObj},
        {"MoveUserUp", &TRV_HarbrookServer::MoveUserUp},
        {"MoveUserDown", &TRV_HarbrookServer::MoveUserDown},
        {"DeleteUser", &TRV_HarbrookServer::DeleteUser},
        {"DeleteAllUsers", &TRV_HarbrookServer::DeleteAllUsers},
        {"GetVersionInfoObj", &TRV_HarbrookServer::GetVersionInfoObj},
    };
    for (const auto& command : commands)
        RegisterCommand(command.Name, command.Call);
}

template <typename... A>
int TRV_HarbrookServer::Serve(uint32_t operation, TRV_NetServerAgent* connection, TRV_NetMessage* request,
                              TRV_NetMessage* reply, int (TRV_HarbrookVirtual::*call)(A...))
{
    auto findAgent = [&]() { return m_Factory ? m_Factory->GetAgent(connection->GetId()) : nullptr; };
    // The messages of this request also go to the connection's own log.
    TRV_HarbrookVirtual* agent = findAgent();
    TRV_HbkLog* own = agent ? agent->GetRequestLog() : nullptr;
    struct Tap {
        bool On = false;
        ~Tap()
        {
            if (On)
                TRV_SetThreadReportTap(TRV_ReportSink());
        }
    } tap;
    if (own) {
        TRV_SetThreadReportTap([own](const tagTRV_REPORT_MESSAGE& message) {
            if (message.Level >= TRV_LEVEL_INFO)
                own->PushMessage(message.Level, "%s", message.Text ? message.Text : "");
        });
        tap.On = true;
    }
    const tagTRV_HBK_OPERATION& op = TRV_GetHbkOperation(operation);
    // Read-only mode is kept here, for every client and every operation
    // that changes what the server stores.
    if ((op.Flags & TRV_HBK_FLAG_CHANGES) && m_Factory && m_Factory->IsReadOnlyMode()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s: %s", op.WireName, TRV_HBK_READ_ONLY_REFUSAL);
        return 0;
    }
    // A name a client gives means what the stored list gives it now, also
    // after another program's rename, deletion or import; a change waits a
    // bounded time for another program's save, holding nothing.
    if (m_Factory && !m_Factory->BeforeOperation(op.Flags))
        return 0;
    // An operation keeps the server's own state (its settings, commands,
    // reports); the connection's file frames hold no such scope.
    TRV_OwnStateScope ownState;
    return hbk_remote::Serve(op, operation == TRV_HBK_OP_GetDirectory ? "Path" : nullptr, request, reply, findAgent,
                             call);
}

int TRV_HarbrookServer::IsCommandSupported(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_IsCommandSupported, agent, request, reply, &TRV_HarbrookVirtual::IsCommandSupported);
}

int TRV_HarbrookServer::ExecuteSpecialCommand(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_ExecuteSpecialCommand, agent, request, reply, &TRV_HarbrookVirtual::ExecuteSpecialCommand);
}

int TRV_HarbrookServer::LoginEx2(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    // A new login replaces the connection's state: logged out until the
    // agent accepted the user.
    agent->SetLoggedIn(0, 0);
    // Mode 0 would take the client's word for its user: never over the network.
    if (GetLoginMode() == 0) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Login mode 0 (no check) is refused over the network");
        return 0;
    }
    if (!Serve(TRV_HBK_OP_LoginEx2, agent, request, reply, &TRV_HarbrookVirtual::LoginEx2))
        return 0;
    TRV_ConfigObj* results = nullptr;
    uint32_t status = 0, permissions = 0;
    if (reply->GetField("LoginResults", &results) && results && results->GetField("LoginStatus", &status) &&
        status == 1 && results->GetField("Permissions", &permissions))
        agent->SetLoggedIn(1, permissions);
    return 1;
}

int TRV_HarbrookServer::GetVersionInfo(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_GetVersionInfo, agent, request, reply, &TRV_HarbrookVirtual::GetVersionInfo);
}

int TRV_HarbrookServer::GetStatusObj(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_GetStatusObj, agent, request, reply, &TRV_HarbrookVirtual::GetStatusObj);
}

int TRV_HarbrookServer::CalcMemUsage(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_CalcMemUsage, agent, request, reply, &TRV_HarbrookVirtual::CalcMemUsage);
}

int TRV_HarbrookServer::GetDebugLog(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_GetDebugLog, agent, request, reply, &TRV_HarbrookVirtual::GetDebugLog);
}

int TRV_HarbrookServer::ClearDebugLog(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_ClearDebugLog, agent, request, reply, &TRV_HarbrookVirtual::ClearDebugLog);
}

int TRV_HarbrookServer::GetStatus(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_GetStatus, agent, request, reply, &TRV_HarbrookVirtual::GetStatus);
}

int TRV_HarbrookServer::GetServerInfo(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_GetServerInfo, agent, request, reply, &TRV_HarbrookVirtual::GetServerInfo);
}

int TRV_HarbrookServer::GetServiceInfo(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_GetServiceInfo, agent, request, reply, &TRV_HarbrookVirtual::GetServiceInfo);
}

int TRV_HarbrookServer::GetServerStatus(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_GetServerStatus, agent, request, reply, &TRV_HarbrookVirtual::GetServerStatus);
}

int TRV_HarbrookServer::GetServerStatusEx(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_GetServerStatusEx, agent, request, reply, &TRV_HarbrookVirtual::GetServerStatusEx);
}

int TRV_HarbrookServer::UpdateTasksStatus(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_UpdateTasksStatus, agent, request, reply, &TRV_HarbrookVirtual::UpdateTasksStatus);
}

int TRV_HarbrookServer::EnableFileTransfers(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_EnableFileTransfers, agent, request, reply, &TRV_HarbrookVirtual::EnableFileTransfers);
}

int TRV_HarbrookServer::ResetTasksStatistics(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_ResetTasksStatistics, agent, request, reply, &TRV_HarbrookVirtual::ResetTasksStatistics);
}

int TRV_HarbrookServer::GetProductConfig(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_GetProductConfig, agent, request, reply, &TRV_HarbrookVirtual::GetProductConfig);
}

int TRV_HarbrookServer::SetProductConfig(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_SetProductConfig, agent, request, reply, &TRV_HarbrookVirtual::SetProductConfig);
}

int TRV_HarbrookServer::GetUserConfig(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_GetUserConfig, agent, request, reply, &TRV_HarbrookVirtual::GetUserConfig);
}

int TRV_HarbrookServer::SetUserConfig(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_SetUserConfig, agent, request, reply, &TRV_HarbrookVirtual::SetUserConfig);
}

int TRV_HarbrookServer::ResetUserConfig(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_ResetUserConfig, agent, request, reply, &TRV_HarbrookVirtual::ResetUserConfig);
}

int TRV_HarbrookServer::SetReadOnlyMode(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_SetReadOnlyMode, agent, request, reply, &TRV_HarbrookVirtual::SetReadOnlyMode);
}

int TRV_HarbrookServer::CheckClientRepsPermissions(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_CheckClientRepsPermissions, agent, request, reply, &TRV_HarbrookVirtual::CheckClientRepsPermissions);
}

int TRV_HarbrookServer::CheckClientOpsPermissions(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_CheckClientOpsPermissions, agent, request, reply, &TRV_HarbrookVirtual::CheckClientOpsPermissions);
}

int TRV_HarbrookServer::GetTikaConfig(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_GetTikaConfig, agent, request, reply, &TRV_HarbrookVirtual::GetTikaConfig);
}

int TRV_HarbrookServer::SetTikaConfig(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_SetTikaConfig, agent, request, reply, &TRV_HarbrookVirtual::SetTikaConfig);
}

int TRV_HarbrookServer::GetTikaServices(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_GetTikaServices, agent, request, reply, &TRV_HarbrookVirtual::GetTikaServices);
}

int TRV_HarbrookServer::IsTikaServiceExists(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_IsTikaServiceExists, agent, request, reply, &TRV_HarbrookVirtual::IsTikaServiceExists);
}

int TRV_HarbrookServer::AddTikaService(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_AddTikaService, agent, request, reply, &TRV_HarbrookVirtual::AddTikaService);
}

int TRV_HarbrookServer::GetTikaService(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_GetTikaService, agent, request, reply, &TRV_HarbrookVirtual::GetTikaService);
}

int TRV_HarbrookServer::SetTikaService(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_SetTikaService, agent, request, reply, &TRV_HarbrookVirtual::SetTikaService);
}

int TRV_HarbrookServer::RestartTikaServers(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_RestartTikaServers, agent, request, reply, &TRV_HarbrookVirtual::RestartTikaServers);
}

int TRV_HarbrookServer::DeleteTikaService(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_DeleteTikaService, agent, request, reply, &TRV_HarbrookVirtual::DeleteTikaService);
}

int TRV_HarbrookServer::GetTikaStatus(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_GetTikaStatus, agent, request, reply, &TRV_HarbrookVirtual::GetTikaStatus);
}

int TRV_HarbrookServer::GetTikaClients(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_GetTikaClients, agent, request, reply, &TRV_HarbrookVirtual::GetTikaClients);
}

int TRV_HarbrookServer::GetTikaRequests(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_GetTikaRequests, agent, request, reply, &TRV_HarbrookVirtual::GetTikaRequests);
}

int TRV_HarbrookServer::GetTikaStatusEx(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_GetTikaStatusEx, agent, request, reply, &TRV_HarbrookVirtual::GetTikaStatusEx);
}

int TRV_HarbrookServer::RestartServer(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_RestartServer, agent, request, reply, &TRV_HarbrookVirtual::RestartServer);
}

int TRV_HarbrookServer::StopServer(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_StopServer, agent, request, reply, &TRV_HarbrookVirtual::StopServer);
}

int TRV_HarbrookServer::Suspend(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_Suspend, agent, request, reply, &TRV_HarbrookVirtual::Suspend);
}

int TRV_HarbrookServer::StartWebServer(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_StartWebServer, agent, request, reply, &TRV_HarbrookVirtual::StartWebServer);
}

int TRV_HarbrookServer::StopWebServer(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_StopWebServer, agent, request, reply, &TRV_HarbrookVirtual::StopWebServer);
}

int TRV_HarbrookServer::ConnectNetworkDrive(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_ConnectNetworkDrive, agent, request, reply, &TRV_HarbrookVirtual::ConnectNetworkDrive);
}

int TRV_HarbrookServer::DisconnectNetworkDrive(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_DisconnectNetworkDrive, agent, request, reply, &TRV_HarbrookVirtual::DisconnectNetworkDrive);
}

int TRV_HarbrookServer::GetAvailableDiskLetters(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_GetAvailableDiskLetters, agent, request, reply, &TRV_HarbrookVirtual::GetAvailableDiskLetters);
}

int TRV_HarbrookServer::GetNetShareList(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_GetNetShareList, agent, request, reply, &TRV_HarbrookVirtual::GetNetShareList);
}

int TRV_HarbrookServer::SetNetShareList(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_SetNetShareList, agent, request, reply, &TRV_HarbrookVirtual::SetNetShareList);
}

int TRV_HarbrookServer::GetExportProfiles(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_GetExportProfiles, agent, request, reply, &TRV_HarbrookVirtual::GetExportProfiles);
}

int TRV_HarbrookServer::SetExportProfiles(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_SetExportProfiles, agent, request, reply, &TRV_HarbrookVirtual::SetExportProfiles);
}

int TRV_HarbrookServer::GetModuleList(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_GetModuleList, agent, request, reply, &TRV_HarbrookVirtual::GetModuleList);
}

int TRV_HarbrookServer::AddModule(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_AddModule, agent, request, reply, &TRV_HarbrookVirtual::AddModule);
}

int TRV_HarbrookServer::UpdateModule(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_UpdateModule, agent, request, reply, &TRV_HarbrookVirtual::UpdateModule);
}

int TRV_HarbrookServer::GetModule(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_GetModule, agent, request, reply, &TRV_HarbrookVirtual::GetModule);
}

int TRV_HarbrookServer::DeleteModule(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_DeleteModule, agent, request, reply, &TRV_HarbrookVirtual::DeleteModule);
}

int TRV_HarbrookServer::GetDiskVolumeList(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_GetDiskVolumeList, agent, request, reply, &TRV_HarbrookVirtual::GetDiskVolumeList);
}

int TRV_HarbrookServer::GetDirectory(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_GetDirectory, agent, request, reply, &TRV_HarbrookVirtual::GetDirectory);
}

int TRV_HarbrookServer::IsJobExists(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_IsJobExists, agent, request, reply, &TRV_HarbrookVirtual::IsJobExists);
}

int TRV_HarbrookServer::AddJobA(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_AddJobA, agent, request, reply, &TRV_HarbrookVirtual::AddJobA);
}

int TRV_HarbrookServer::GetJobA(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_GetJobA, agent, request, reply, &TRV_HarbrookVirtual::GetJobA);
}

int TRV_HarbrookServer::GetJobList(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_GetJobList, agent, request, reply, &TRV_HarbrookVirtual::GetJobList);
}

int TRV_HarbrookServer::UpdateJob(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_UpdateJob, agent, request, reply, &TRV_HarbrookVirtual::UpdateJob);
}

int TRV_HarbrookServer::EnableJob(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_EnableJob, agent, request, reply, &TRV_HarbrookVirtual::EnableJob);
}

int TRV_HarbrookServer::EnableJobByName(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_EnableJobByName, agent, request, reply, &TRV_HarbrookVirtual::EnableJobByName);
}

int TRV_HarbrookServer::EnableAllJobs(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_EnableAllJobs, agent, request, reply, &TRV_HarbrookVirtual::EnableAllJobs);
}

int TRV_HarbrookServer::DeleteJob(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_DeleteJob, agent, request, reply, &TRV_HarbrookVirtual::DeleteJob);
}

int TRV_HarbrookServer::DeleteJobByName(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_DeleteJobByName, agent, request, reply, &TRV_HarbrookVirtual::DeleteJobByName);
}

int TRV_HarbrookServer::DeleteAllJobs(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_DeleteAllJobs, agent, request, reply, &TRV_HarbrookVirtual::DeleteAllJobs);
}

int TRV_HarbrookServer::ScheduleCommand(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_ScheduleCommand, agent, request, reply, &TRV_HarbrookVirtual::ScheduleCommand);
}

int TRV_HarbrookServer::UnscheduleCommand(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_UnscheduleCommand, agent, request, reply, &TRV_HarbrookVirtual::UnscheduleCommand);
}

int TRV_HarbrookServer::ImportCommand(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_ImportCommand, agent, request, reply, &TRV_HarbrookVirtual::ImportCommand);
}

int TRV_HarbrookServer::AddCommand(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_AddCommand, agent, request, reply, &TRV_HarbrookVirtual::AddCommand);
}

int TRV_HarbrookServer::GetCommand(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_GetCommand, agent, request, reply, &TRV_HarbrookVirtual::GetCommand);
}

int TRV_HarbrookServer::SaveCommand(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_SaveCommand, agent, request, reply, &TRV_HarbrookVirtual::SaveCommand);
}

int TRV_HarbrookServer::DeleteCommand(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_DeleteCommand, agent, request, reply, &TRV_HarbrookVirtual::DeleteCommand);
}

int TRV_HarbrookServer::DeleteCommandEx(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_DeleteCommandEx, agent, request, reply, &TRV_HarbrookVirtual::DeleteCommandEx);
}

int TRV_HarbrookServer::DeleteAllCommands(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_DeleteAllCommands, agent, request, reply, &TRV_HarbrookVirtual::DeleteAllCommands);
}

int TRV_HarbrookServer::IsCommandExists(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_IsCommandExists, agent, request, reply, &TRV_HarbrookVirtual::IsCommandExists);
}

int TRV_HarbrookServer::GetCommandCount(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_GetCommandCount, agent, request, reply, &TRV_HarbrookVirtual::GetCommandCount);
}

int TRV_HarbrookServer::GetCommandList(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_GetCommandList, agent, request, reply, &TRV_HarbrookVirtual::GetCommandList);
}

int TRV_HarbrookServer::IsCommandIndexValid(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_IsCommandIndexValid, agent, request, reply, &TRV_HarbrookVirtual::IsCommandIndexValid);
}

int TRV_HarbrookServer::GetCommandByIndex(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_GetCommandByIndex, agent, request, reply, &TRV_HarbrookVirtual::GetCommandByIndex);
}

int TRV_HarbrookServer::GetCommandInfoByIndex(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_GetCommandInfoByIndex, agent, request, reply, &TRV_HarbrookVirtual::GetCommandInfoByIndex);
}

int TRV_HarbrookServer::RenameCommand(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_RenameCommand, agent, request, reply, &TRV_HarbrookVirtual::RenameCommand);
}

int TRV_HarbrookServer::CopyCommand(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_CopyCommand, agent, request, reply, &TRV_HarbrookVirtual::CopyCommand);
}

int TRV_HarbrookServer::MoveCommandUp(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_MoveCommandUp, agent, request, reply, &TRV_HarbrookVirtual::MoveCommandUp);
}

int TRV_HarbrookServer::MoveCommandDown(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_MoveCommandDown, agent, request, reply, &TRV_HarbrookVirtual::MoveCommandDown);
}

int TRV_HarbrookServer::StartCommand(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_StartCommand, agent, request, reply, &TRV_HarbrookVirtual::StartCommand);
}

int TRV_HarbrookServer::StartCommandEx(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_StartCommandEx, agent, request, reply, &TRV_HarbrookVirtual::StartCommandEx);
}

int TRV_HarbrookServer::StartCommandObj(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_StartCommandObj, agent, request, reply, &TRV_HarbrookVirtual::StartCommandObj);
}

int TRV_HarbrookServer::PauseCommand(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_PauseCommand, agent, request, reply, &TRV_HarbrookVirtual::PauseCommand);
}

int TRV_HarbrookServer::StopCommand(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_StopCommand, agent, request, reply, &TRV_HarbrookVirtual::StopCommand);
}

int TRV_HarbrookServer::GetCommandStatusList(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_GetCommandStatusList, agent, request, reply, &TRV_HarbrookVirtual::GetCommandStatusList);
}

int TRV_HarbrookServer::GetCommandsStatus(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_GetCommandsStatus, agent, request, reply, &TRV_HarbrookVirtual::GetCommandsStatus);
}

int TRV_HarbrookServer::GetCommandInfo(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_GetCommandInfo, agent, request, reply, &TRV_HarbrookVirtual::GetCommandInfo);
}

int TRV_HarbrookServer::GetCommandStatus(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_GetCommandStatus, agent, request, reply, &TRV_HarbrookVirtual::GetCommandStatus);
}

int TRV_HarbrookServer::StartSyncPreviewProc(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_StartSyncPreviewProc, agent, request, reply, &TRV_HarbrookVirtual::StartSyncPreviewProc);
}

int TRV_HarbrookServer::StartHsmPreviewProc(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_StartHsmPreviewProc, agent, request, reply, &TRV_HarbrookVirtual::StartHsmPreviewProc);
}

int TRV_HarbrookServer::StartFimUpdate(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_StartFimUpdate, agent, request, reply, &TRV_HarbrookVirtual::StartFimUpdate);
}

int TRV_HarbrookServer::CheckFimStateValid(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_CheckFimStateValid, agent, request, reply, &TRV_HarbrookVirtual::CheckFimStateValid);
}

int TRV_HarbrookServer::GetTasksStatus(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_GetTasksStatus, agent, request, reply, &TRV_HarbrookVirtual::GetTasksStatus);
}

int TRV_HarbrookServer::GetTaskList(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_GetTaskList, agent, request, reply, &TRV_HarbrookVirtual::GetTaskList);
}

int TRV_HarbrookServer::GetRunningTasks(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_GetRunningTasks, agent, request, reply, &TRV_HarbrookVirtual::GetRunningTasks);
}

int TRV_HarbrookServer::GetTaskInfo(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_GetTaskInfo, agent, request, reply, &TRV_HarbrookVirtual::GetTaskInfo);
}

int TRV_HarbrookServer::GetTaskStatus(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_GetTaskStatus, agent, request, reply, &TRV_HarbrookVirtual::GetTaskStatus);
}

int TRV_HarbrookServer::GetTaskStatusEx(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_GetTaskStatusEx, agent, request, reply, &TRV_HarbrookVirtual::GetTaskStatusEx);
}

int TRV_HarbrookServer::GetTaskStatusList(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_GetTaskStatusList, agent, request, reply, &TRV_HarbrookVirtual::GetTaskStatusList);
}

int TRV_HarbrookServer::GetTaskStatusLabels(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_GetTaskStatusLabels, agent, request, reply, &TRV_HarbrookVirtual::GetTaskStatusLabels);
}

int TRV_HarbrookServer::GetTaskReportInfo(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    if (!Serve(TRV_HBK_OP_GetTaskReportInfo, agent, request, reply, &TRV_HarbrookVirtual::GetTaskReportInfo))
        return 0;
    // A stored report's file is read only; the agent sets a receiver on the
    // name of a preview's plan that takes an upload's ticks only.
    agent->AddTransferName(reply->GetData()->GetField("ReportFileName"), 0);
    return 1;
}

int TRV_HarbrookServer::GetTaskResults(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_GetTaskResults, agent, request, reply, &TRV_HarbrookVirtual::GetTaskResults);
}

int TRV_HarbrookServer::GetTaskProcessLog(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_GetTaskProcessLog, agent, request, reply, &TRV_HarbrookVirtual::GetTaskProcessLog);
}

int TRV_HarbrookServer::GetTaskPerfMode(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_GetTaskPerfMode, agent, request, reply, &TRV_HarbrookVirtual::GetTaskPerfMode);
}

int TRV_HarbrookServer::SetTaskPerfMode(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_SetTaskPerfMode, agent, request, reply, &TRV_HarbrookVirtual::SetTaskPerfMode);
}

int TRV_HarbrookServer::LoadTaskState(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_LoadTaskState, agent, request, reply, &TRV_HarbrookVirtual::LoadTaskState);
}

int TRV_HarbrookServer::ClearTaskState(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_ClearTaskState, agent, request, reply, &TRV_HarbrookVirtual::ClearTaskState);
}

int TRV_HarbrookServer::GetReportState(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_GetReportState, agent, request, reply, &TRV_HarbrookVirtual::GetReportState);
}

int TRV_HarbrookServer::StopAllTasks(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_StopAllTasks, agent, request, reply, &TRV_HarbrookVirtual::StopAllTasks);
}

int TRV_HarbrookServer::StopTask(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_StopTask, agent, request, reply, &TRV_HarbrookVirtual::StopTask);
}

int TRV_HarbrookServer::PauseTask(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_PauseTask, agent, request, reply, &TRV_HarbrookVirtual::PauseTask);
}

int TRV_HarbrookServer::ContinueTask(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_ContinueTask, agent, request, reply, &TRV_HarbrookVirtual::ContinueTask);
}

int TRV_HarbrookServer::DeleteTask(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_DeleteTask, agent, request, reply, &TRV_HarbrookVirtual::DeleteTask);
}

int TRV_HarbrookServer::DeleteAllTasks(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_DeleteAllTasks, agent, request, reply, &TRV_HarbrookVirtual::DeleteAllTasks);
}

int TRV_HarbrookServer::GetMonitorStatus(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_GetMonitorStatus, agent, request, reply, &TRV_HarbrookVirtual::GetMonitorStatus);
}

int TRV_HarbrookServer::GetMonitorChanges(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_GetMonitorChanges, agent, request, reply, &TRV_HarbrookVirtual::GetMonitorChanges);
}

int TRV_HarbrookServer::ResetMonitor(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_ResetMonitor, agent, request, reply, &TRV_HarbrookVirtual::ResetMonitor);
}

int TRV_HarbrookServer::GetSmartReportObj(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_GetSmartReportObj, agent, request, reply, &TRV_HarbrookVirtual::GetSmartReportObj);
}

int TRV_HarbrookServer::GetReportIndexObj(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_GetReportIndexObj, agent, request, reply, &TRV_HarbrookVirtual::GetReportIndexObj);
}

int TRV_HarbrookServer::GetReportFileName(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    if (!Serve(TRV_HBK_OP_GetReportFileName, agent, request, reply, &TRV_HarbrookVirtual::GetReportFileName))
        return 0;
    agent->AddTransferName(reply->GetData()->GetField("ReportFileName"), 0);
    return 1;
}

int TRV_HarbrookServer::GetNextReportFileName(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    if (!Serve(TRV_HBK_OP_GetNextReportFileName, agent, request, reply, &TRV_HarbrookVirtual::GetNextReportFileName))
        return 0;
    agent->AddTransferName(reply->GetData()->GetField("ReportFileName"), 1);
    return 1;
}

int TRV_HarbrookServer::IsReportExists(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_IsReportExists, agent, request, reply, &TRV_HarbrookVirtual::IsReportExists);
}

int TRV_HarbrookServer::GetReportInfo(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_GetReportInfo, agent, request, reply, &TRV_HarbrookVirtual::GetReportInfo);
}

int TRV_HarbrookServer::GetReportInfoObj(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_GetReportInfoObj, agent, request, reply, &TRV_HarbrookVirtual::GetReportInfoObj);
}

int TRV_HarbrookServer::SetReportLabel(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_SetReportLabel, agent, request, reply, &TRV_HarbrookVirtual::SetReportLabel);
}

int TRV_HarbrookServer::ImportReport(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_ImportReport, agent, request, reply, &TRV_HarbrookVirtual::ImportReport);
}

int TRV_HarbrookServer::DeleteReport(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_DeleteReport, agent, request, reply, &TRV_HarbrookVirtual::DeleteReport);
}

int TRV_HarbrookServer::AddReportView(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_AddReportView, agent, request, reply, &TRV_HarbrookVirtual::AddReportView);
}

int TRV_HarbrookServer::AddReportViewEx(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_AddReportViewEx, agent, request, reply, &TRV_HarbrookVirtual::AddReportViewEx);
}

int TRV_HarbrookServer::AnalyzeReports(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_AnalyzeReports, agent, request, reply, &TRV_HarbrookVirtual::AnalyzeReports);
}

int TRV_HarbrookServer::GetReportViewObj(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_GetReportViewObj, agent, request, reply, &TRV_HarbrookVirtual::GetReportViewObj);
}

int TRV_HarbrookServer::DeleteReportView(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_DeleteReportView, agent, request, reply, &TRV_HarbrookVirtual::DeleteReportView);
}

int TRV_HarbrookServer::SaveReportIndex(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_SaveReportIndex, agent, request, reply, &TRV_HarbrookVirtual::SaveReportIndex);
}

int TRV_HarbrookServer::GetBatchCommandsIndex(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_GetBatchCommandsIndex, agent, request, reply, &TRV_HarbrookVirtual::GetBatchCommandsIndex);
}

int TRV_HarbrookServer::IsBatchCommandExists(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_IsBatchCommandExists, agent, request, reply, &TRV_HarbrookVirtual::IsBatchCommandExists);
}

int TRV_HarbrookServer::AddBatchCommandObj(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_AddBatchCommandObj, agent, request, reply, &TRV_HarbrookVirtual::AddBatchCommandObj);
}

int TRV_HarbrookServer::GetBatchCommandObj(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_GetBatchCommandObj, agent, request, reply, &TRV_HarbrookVirtual::GetBatchCommandObj);
}

int TRV_HarbrookServer::SetBatchCommandObj(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_SetBatchCommandObj, agent, request, reply, &TRV_HarbrookVirtual::SetBatchCommandObj);
}

int TRV_HarbrookServer::StartBatchCommand(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_StartBatchCommand, agent, request, reply, &TRV_HarbrookVirtual::StartBatchCommand);
}

int TRV_HarbrookServer::StopBatchCommand(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_StopBatchCommand, agent, request, reply, &TRV_HarbrookVirtual::StopBatchCommand);
}

int TRV_HarbrookServer::GetBatchCommandTasks(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_GetBatchCommandTasks, agent, request, reply, &TRV_HarbrookVirtual::GetBatchCommandTasks);
}

int TRV_HarbrookServer::GetBatchCommandStatus(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_GetBatchCommandStatus, agent, request, reply, &TRV_HarbrookVirtual::GetBatchCommandStatus);
}

int TRV_HarbrookServer::DeleteBatchCommand(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_DeleteBatchCommand, agent, request, reply, &TRV_HarbrookVirtual::DeleteBatchCommand);
}

int TRV_HarbrookServer::DeleteAllBatchCommands(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_DeleteAllBatchCommands, agent, request, reply, &TRV_HarbrookVirtual::DeleteAllBatchCommands);
}

int TRV_HarbrookServer::GetSpaceMonitorListObj(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_GetSpaceMonitorListObj, agent, request, reply, &TRV_HarbrookVirtual::GetSpaceMonitorListObj);
}

int TRV_HarbrookServer::GetSpaceMonitorsStatusObj(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_GetSpaceMonitorsStatusObj, agent, request, reply, &TRV_HarbrookVirtual::GetSpaceMonitorsStatusObj);
}

int TRV_HarbrookServer::AddSpaceMonitorObj(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_AddSpaceMonitorObj, agent, request, reply, &TRV_HarbrookVirtual::AddSpaceMonitorObj);
}

int TRV_HarbrookServer::SetSpaceMonitorObj(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_SetSpaceMonitorObj, agent, request, reply, &TRV_HarbrookVirtual::SetSpaceMonitorObj);
}

int TRV_HarbrookServer::GetSpaceMonitorObj(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_GetSpaceMonitorObj, agent, request, reply, &TRV_HarbrookVirtual::GetSpaceMonitorObj);
}

int TRV_HarbrookServer::MoveSpaceMonitorUp(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_MoveSpaceMonitorUp, agent, request, reply, &TRV_HarbrookVirtual::MoveSpaceMonitorUp);
}

int TRV_HarbrookServer::MoveSpaceMonitorDown(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_MoveSpaceMonitorDown, agent, request, reply, &TRV_HarbrookVirtual::MoveSpaceMonitorDown);
}

int TRV_HarbrookServer::EnableSpaceMonitor(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_EnableSpaceMonitor, agent, request, reply, &TRV_HarbrookVirtual::EnableSpaceMonitor);
}

int TRV_HarbrookServer::EnableAllSpaceMonitors(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_EnableAllSpaceMonitors, agent, request, reply, &TRV_HarbrookVirtual::EnableAllSpaceMonitors);
}

int TRV_HarbrookServer::DeleteSpaceMonitor(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_DeleteSpaceMonitor, agent, request, reply, &TRV_HarbrookVirtual::DeleteSpaceMonitor);
}

int TRV_HarbrookServer::DeleteAllSpaceMonitors(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_DeleteAllSpaceMonitors, agent, request, reply, &TRV_HarbrookVirtual::DeleteAllSpaceMonitors);
}

int TRV_HarbrookServer::GetUserListObj(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_GetUserListObj, agent, request, reply, &TRV_HarbrookVirtual::GetUserListObj);
}

int TRV_HarbrookServer::IsUserExists(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_IsUserExists, agent, request, reply, &TRV_HarbrookVirtual::IsUserExists);
}

int TRV_HarbrookServer::AddUser(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_AddUser, agent, request, reply, &TRV_HarbrookVirtual::AddUser);
}

int TRV_HarbrookServer::GetUserObj(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_GetUserObj, agent, request, reply, &TRV_HarbrookVirtual::GetUserObj);
}

int TRV_HarbrookServer::SetUserObj(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_SetUserObj, agent, request, reply, &TRV_HarbrookVirtual::SetUserObj);
}

int TRV_HarbrookServer::MoveUserUp(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_MoveUserUp, agent, request, reply, &TRV_HarbrookVirtual::MoveUserUp);
}

int TRV_HarbrookServer::MoveUserDown(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_MoveUserDown, agent, request, reply, &TRV_HarbrookVirtual::MoveUserDown);
}

int TRV_HarbrookServer::DeleteUser(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_DeleteUser, agent, request, reply, &TRV_HarbrookVirtual::DeleteUser);
}

int TRV_HarbrookServer::DeleteAllUsers(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_DeleteAllUsers, agent, request, reply, &TRV_HarbrookVirtual::DeleteAllUsers);
}

int TRV_HarbrookServer::GetVersionInfoObj(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply)
{
    return Serve(TRV_HBK_OP_GetVersionInfoObj, agent, request, reply, &TRV_HarbrookVirtual::GetVersionInfoObj);
}

