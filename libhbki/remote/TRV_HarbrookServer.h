// The server side of the remote command interface: a command server on the
// control port whose table holds every operation of the protocol under its
// wire name. Each handler reads its request's fields, finds the calling
// connection's agent through the factory, calls the agent's operation of the
// same name and writes the results into the reply. A successful login marks
// the connection logged in with its permissions, and the report paths the
// server hands to a connection become the only ones its file transfers may
// touch. Handlers run on the connections' threads; the table is read-only once
// the constructor returns. The factory is not owned and must outlive the
// server.
#pragma once

#include <cstdint>

#include "net/TRV_NetServer.h"

class TRV_HarbrookVirtual;
class TRV_HarbrookVirtualFactory;

constexpr const char* TRV_HBK_PROTOCOL_VERSION = "16.8.24";

class TRV_HarbrookServer : public TRV_NetServer<TRV_HarbrookServer> {
public:
    // Valid once the server listens and serves; otherwise the error number is
    // in *error (the caller reports "Cannot start server on port - %lu").
    TRV_HarbrookServer(TRV_HarbrookVirtualFactory* factory, uint16_t port, uint32_t* error);
    TRV_HarbrookServer(TRV_HarbrookVirtualFactory* factory, uint16_t port, const TRV_NetSettings& settings,
                       uint32_t* error);
    ~TRV_HarbrookServer() override;

    uint32_t GetLoginMode();
    int ConnectEvent(TRV_NetServerAgent* connection) override;
    int DisconnectEvent(TRV_NetServerAgent* connection) override;

    int IsCommandSupported(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int ExecuteSpecialCommand(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int LoginEx2(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int GetVersionInfo(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int GetStatusObj(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int CalcMemUsage(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int GetDebugLog(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int ClearDebugLog(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int GetStatus(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int GetServerInfo(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int GetServiceInfo(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int GetServerStatus(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int GetServerStatusEx(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int UpdateTasksStatus(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int EnableFileTransfers(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int ResetTasksStatistics(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int GetProductConfig(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int SetProductConfig(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int GetUserConfig(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int SetUserConfig(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int ResetUserConfig(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int SetReadOnlyMode(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int CheckClientRepsPermissions(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int CheckClientOpsPermissions(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int GetTikaConfig(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int SetTikaConfig(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int GetTikaServices(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int IsTikaServiceExists(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int AddTikaService(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int GetTikaService(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int SetTikaService(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int RestartTikaServers(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int DeleteTikaService(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int GetTikaStatus(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int GetTikaClients(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int GetTikaRequests(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int GetTikaStatusEx(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int RestartServer(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int StopServer(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int Suspend(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int StartWebServer(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int StopWebServer(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int ConnectNetworkDrive(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int DisconnectNetworkDrive(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int GetAvailableDiskLetters(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int GetNetShareList(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int SetNetShareList(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int GetExportProfiles(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int SetExportProfiles(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int GetModuleList(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int AddModule(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int UpdateModule(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int GetModule(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int DeleteModule(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int GetDiskVolumeList(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int GetDirectory(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int IsJobExists(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int AddJobA(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int GetJobA(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int GetJobList(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int UpdateJob(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int EnableJob(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int EnableJobByName(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int EnableAllJobs(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int DeleteJob(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int DeleteJobByName(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int DeleteAllJobs(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int ScheduleCommand(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int UnscheduleCommand(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int ImportCommand(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int AddCommand(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int GetCommand(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int SaveCommand(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int DeleteCommand(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int DeleteCommandEx(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int DeleteAllCommands(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int IsCommandExists(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int GetCommandCount(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int GetCommandList(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int IsCommandIndexValid(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int GetCommandByIndex(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int GetCommandInfoByIndex(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int RenameCommand(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int CopyCommand(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int MoveCommandUp(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int MoveCommandDown(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int StartCommand(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int StartCommandEx(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int StartCommandObj(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int PauseCommand(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int StopCommand(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int GetCommandStatusList(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int GetCommandsStatus(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int GetCommandInfo(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int GetCommandStatus(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int StartSyncPreviewProc(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int StartHsmPreviewProc(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int StartFimUpdate(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int CheckFimStateValid(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int GetTasksStatus(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int GetTaskList(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int GetRunningTasks(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int GetTaskInfo(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int GetTaskStatus(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int GetTaskStatusEx(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int GetTaskStatusList(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int GetTaskStatusLabels(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int GetTaskReportInfo(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int GetTaskResults(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int GetTaskProcessLog(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int GetTaskPerfMode(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int SetTaskPerfMode(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int LoadTaskState(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int ClearTaskState(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int GetReportState(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int StopAllTasks(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int StopTask(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int PauseTask(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int ContinueTask(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int DeleteTask(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int DeleteAllTasks(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int GetMonitorStatus(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int GetMonitorChanges(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int ResetMonitor(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int GetSmartReportObj(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int GetReportIndexObj(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int GetReportFileName(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int GetNextReportFileName(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int IsReportExists(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int GetReportInfo(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int GetReportInfoObj(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int SetReportLabel(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int ImportReport(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int DeleteReport(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int AddReportView(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int AddReportViewEx(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int AnalyzeReports(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int GetReportViewObj(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int DeleteReportView(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int SaveReportIndex(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int GetBatchCommandsIndex(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int IsBatchCommandExists(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int AddBatchCommandObj(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int GetBatchCommandObj(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int SetBatchCommandObj(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int StartBatchCommand(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int StopBatchCommand(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int GetBatchCommandTasks(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int GetBatchCommandStatus(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int DeleteBatchCommand(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int DeleteAllBatchCommands(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int GetSpaceMonitorListObj(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int GetSpaceMonitorsStatusObj(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int AddSpaceMonitorObj(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int SetSpaceMonitorObj(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int GetSpaceMonitorObj(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int MoveSpaceMonitorUp(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int MoveSpaceMonitorDown(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int EnableSpaceMonitor(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int EnableAllSpaceMonitors(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int DeleteSpaceMonitor(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int DeleteAllSpaceMonitors(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int GetUserListObj(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int IsUserExists(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int AddUser(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int GetUserObj(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int SetUserObj(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int MoveUserUp(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int MoveUserDown(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int DeleteUser(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int DeleteAllUsers(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int GetVersionInfoObj(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);

private:
    void RegisterCommands();
    template <typename... A>
    int Serve(uint32_t operation, TRV_NetServerAgent* connection, TRV_NetMessage* request, TRV_NetMessage* reply,
              int (TRV_HarbrookVirtual::*call)(A...));

    TRV_HarbrookVirtualFactory* m_Factory = nullptr;
};
