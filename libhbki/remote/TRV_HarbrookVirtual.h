// The remote operation set: one operation per remote command, in the
// protocol's order, each answering 1 or 0 with its results in out-arguments.
// Texts are zero-terminated; an out text is a caller's buffer of at least 260
// bytes; an object argument stays the caller's, an out object passes to the
// caller, who destroys it. Implemented by the client proxy (TRV_HarbrookClient)
// and by the server's per-connection agent. One thread uses an object at a
// time.
#pragma once

#include <cstdint>

#include "core/TRV_Object.h"

class TRV_ConfigObj;
class TRV_HbkLog;

class TRV_HarbrookVirtual : public TRV_Object {
public:
    TRV_HarbrookVirtual() = default;
    TRV_HarbrookVirtual(const TRV_HarbrookVirtual&) = default;
    TRV_HarbrookVirtual& operator=(const TRV_HarbrookVirtual&) = default;
    ~TRV_HarbrookVirtual() override = default;

    // 0 for the client proxy, 1 for the server's agent.
    virtual int IsLocalInterface() = 0;
    // The log that keeps the messages reported while this connection's
    // requests are served (the server's agent); null where there is none.
    virtual TRV_HbkLog* GetRequestLog() { return nullptr; }
    virtual int IsCommandSupported(const char* command, uint32_t* status) = 0;
    virtual int ExecuteSpecialCommand(const char* command, const char* params, char* result) = 0;
    virtual int LoginEx2(TRV_ConfigObj* loginData, TRV_ConfigObj** loginResults) = 0;
    virtual int GetVersionInfo(char* versionInfo) = 0;
    virtual int GetStatusObj(TRV_ConfigObj** statusObj) = 0;
    virtual int CalcMemUsage(TRV_ConfigObj** memUsageObj) = 0;
    virtual int GetDebugLog(uint32_t lastMessageId, uint32_t count, uint32_t* sessionId, TRV_ConfigObj** debugLogObj) = 0;
    virtual int ClearDebugLog() = 0;
    virtual int GetStatus(uint32_t* status) = 0;
    virtual int GetServerInfo(uint32_t* serverProductType, char* serverProductVersion, char* serverHostName) = 0;
    virtual int GetServiceInfo(char* hostName, char* userName) = 0;
    virtual int GetServerStatus(uint32_t* status, uint32_t* commandCount, uint32_t* tasksStatus, uint32_t* totalTasks, uint32_t* runningTasks, uint32_t* completedTasks, uint32_t* errorTasks, uint32_t* activeJobs, uint32_t* lastMessageId, uint32_t* statusCode, char* statusString) = 0;
    virtual int GetServerStatusEx(TRV_ConfigObj** serverStatusObj, TRV_ConfigObj** commandsStatusObj, TRV_ConfigObj** monitorsStatusObj) = 0;
    virtual int UpdateTasksStatus() = 0;
    virtual int EnableFileTransfers(const char* hostName, uint32_t* status) = 0;
    virtual int ResetTasksStatistics() = 0;
    virtual int GetProductConfig(TRV_ConfigObj** config) = 0;
    virtual int SetProductConfig(TRV_ConfigObj* config) = 0;
    virtual int GetUserConfig(TRV_ConfigObj** config) = 0;
    virtual int SetUserConfig(TRV_ConfigObj* config, uint32_t flags) = 0;
    virtual int ResetUserConfig() = 0;
    virtual int SetReadOnlyMode(uint32_t enable) = 0;
    virtual int CheckClientRepsPermissions(uint32_t enable) = 0;
    virtual int CheckClientOpsPermissions(uint32_t enable) = 0;
    virtual int GetTikaConfig(uint32_t* mode, uint32_t* timeout, uint32_t* pendingRequests, char* javaOptions, char* fileExtensions, uint32_t* showParseErrors) = 0;
    virtual int SetTikaConfig(uint32_t mode, uint32_t timeout, uint32_t pendingRequests, const char* javaOptions, const char* fileExtensions, uint32_t showParseErrors) = 0;
    virtual int GetTikaServices(TRV_ConfigObj** servicesObj) = 0;
    virtual int IsTikaServiceExists(const char* hostName, uint32_t* status) = 0;
    virtual int AddTikaService(TRV_ConfigObj* serviceObj, uint32_t* serviceId, uint32_t* status) = 0;
    virtual int GetTikaService(uint32_t serviceId, TRV_ConfigObj** serviceObj) = 0;
    virtual int SetTikaService(uint32_t serviceId, TRV_ConfigObj* serviceObj, uint32_t* status) = 0;
    virtual int RestartTikaServers(uint32_t serviceId) = 0;
    virtual int DeleteTikaService(uint32_t serviceId) = 0;
    virtual int GetTikaStatus(TRV_ConfigObj** status) = 0;
    virtual int GetTikaClients(TRV_ConfigObj** clients) = 0;
    virtual int GetTikaRequests(TRV_ConfigObj** requests) = 0;
    virtual int GetTikaStatusEx(TRV_ConfigObj** statusEx, TRV_ConfigObj** servicesObj) = 0;
    virtual int RestartServer() = 0;
    virtual int StopServer() = 0;
    virtual int Suspend() = 0;
    virtual int StartWebServer() = 0;
    virtual int StopWebServer() = 0;
    virtual int ConnectNetworkDrive(const char* localName, const char* remoteName, const char* userName, const char* password, uint32_t* status, uint32_t* errorCode) = 0;
    virtual int DisconnectNetworkDrive(const char* resourceName, uint32_t force, uint32_t* status, uint32_t* errorCode) = 0;
    virtual int GetAvailableDiskLetters(TRV_ConfigObj** letters) = 0;
    virtual int GetNetShareList(TRV_ConfigObj** netShareListObj) = 0;
    virtual int SetNetShareList(TRV_ConfigObj* netShareListObj) = 0;
    virtual int GetExportProfiles(TRV_ConfigObj** exportProfilesObj) = 0;
    virtual int SetExportProfiles(TRV_ConfigObj* exportProfilesObj) = 0;
    virtual int GetModuleList(TRV_ConfigObj** moduleListObj) = 0;
    virtual int AddModule(TRV_ConfigObj* moduleObj) = 0;
    virtual int UpdateModule(TRV_ConfigObj* moduleObj) = 0;
    virtual int GetModule(const char* moduleName, TRV_ConfigObj** moduleObj) = 0;
    virtual int DeleteModule(const char* moduleName) = 0;
    virtual int GetDiskVolumeList(TRV_ConfigObj** diskListObj) = 0;
    virtual int GetDirectory(const char* path, const char* filter, uint32_t flags, uint32_t level, uint32_t updateAttributes, uint32_t* statusCode, TRV_ConfigObj** directoryObj) = 0;
    virtual int IsJobExists(const char* jobName, uint32_t* status) = 0;
    virtual int AddJobA(const char* jobName, TRV_ConfigObj* jobObj) = 0;
    virtual int GetJobA(uint32_t jobId, TRV_ConfigObj** jobObj) = 0;
    virtual int GetJobList(TRV_ConfigObj** jobListObj) = 0;
    virtual int UpdateJob(uint32_t jobId, TRV_ConfigObj* jobObj) = 0;
    virtual int EnableJob(uint32_t jobId, uint32_t status) = 0;
    virtual int EnableJobByName(const char* jobName, uint32_t status) = 0;
    virtual int EnableAllJobs(uint32_t status, uint32_t* jobCount) = 0;
    virtual int DeleteJob(uint32_t jobId) = 0;
    virtual int DeleteJobByName(const char* jobName) = 0;
    virtual int DeleteAllJobs(uint32_t* jobCount) = 0;
    virtual int ScheduleCommand(const char* commandName, uint32_t timeUnits, uint32_t timeValue) = 0;
    virtual int UnscheduleCommand(const char* commandName) = 0;
    virtual int ImportCommand(TRV_ConfigObj* commandObj) = 0;
    virtual int AddCommand(TRV_ConfigObj* commandObj, uint32_t commandId) = 0;
    virtual int GetCommand(const char* commandName, TRV_ConfigObj** commandObj) = 0;
    virtual int SaveCommand(const char* commandName, TRV_ConfigObj* commandObj) = 0;
    virtual int DeleteCommand(const char* commandName) = 0;
    virtual int DeleteCommandEx(uint32_t commandId) = 0;
    virtual int DeleteAllCommands() = 0;
    virtual int IsCommandExists(const char* commandName, uint32_t* status, uint32_t* commandType, uint32_t* commandId) = 0;
    virtual int GetCommandCount(uint32_t* commandCount) = 0;
    virtual int GetCommandList(TRV_ConfigObj** commandListObj) = 0;
    virtual int IsCommandIndexValid(uint32_t commandIndex, uint32_t* status) = 0;
    virtual int GetCommandByIndex(uint32_t commandIndex, TRV_ConfigObj** commandObj) = 0;
    virtual int GetCommandInfoByIndex(uint32_t commandIndex, uint32_t* commandId, uint32_t* commandType, char* commandName) = 0;
    virtual int RenameCommand(const char* commandName, const char* newName) = 0;
    virtual int CopyCommand(const char* commandName, const char* copyName) = 0;
    virtual int MoveCommandUp(const char* commandName) = 0;
    virtual int MoveCommandDown(const char* commandName) = 0;
    virtual int StartCommand(const char* commandName, uint32_t startMode, uint32_t* taskId) = 0;
    virtual int StartCommandEx(const char* commandName, TRV_ConfigObj* iDirs, TRV_ConfigObj* iFiles, uint32_t startMode, uint32_t* taskId) = 0;
    virtual int StartCommandObj(TRV_ConfigObj* commandObj, uint32_t startMode, uint32_t* taskId) = 0;
    virtual int PauseCommand(const char* commandName) = 0;
    virtual int StopCommand(const char* commandName, uint32_t wait) = 0;
    virtual int GetCommandStatusList(TRV_ConfigObj** commandStatusList) = 0;
    virtual int GetCommandsStatus(uint32_t* serverStatus, uint32_t* totalCommands, uint32_t* runningCommands, uint32_t* completedCommands, uint32_t* errorCommands) = 0;
    virtual int GetCommandInfo(uint32_t commandId, char* commandName, uint32_t* commandType, uint32_t* inputsMode, uint32_t* status, uint32_t* taskId) = 0;
    virtual int GetCommandStatus(const char* commandName, uint32_t* commandType, uint32_t* status, uint32_t* taskId, uint32_t* errorCount, uint32_t* progress, uint32_t* fileCount, uint64_t* totalSpace, uint32_t* processFiles, uint64_t* processSpace) = 0;
    virtual int StartSyncPreviewProc(uint32_t previewTaskId, uint32_t* procTaskId) = 0;
    virtual int StartHsmPreviewProc(uint32_t previewTaskId, uint32_t* procTaskId) = 0;
    virtual int StartFimUpdate(const char* commandName, uint32_t* taskId) = 0;
    virtual int CheckFimStateValid(const char* commandName, uint32_t* status) = 0;
    virtual int GetTasksStatus(uint32_t* totalTasks, uint32_t* runningTasks, uint32_t* errorTasks) = 0;
    virtual int GetTaskList(uint32_t taskCount, TRV_ConfigObj** taskList) = 0;
    virtual int GetRunningTasks(TRV_ConfigObj** taskList) = 0;
    virtual int GetTaskInfo(uint32_t taskId, uint32_t* taskType, char* commandName, uint32_t* progressReported, uint32_t* perfMode) = 0;
    virtual int GetTaskStatus(uint32_t taskId, uint32_t* taskType, uint32_t* status, char* statusString, char* progressString, uint32_t* totalFiles, uint64_t* totalSpace, uint32_t* processErrors, uint32_t* processMode) = 0;
    virtual int GetTaskStatusEx(uint32_t taskId, uint32_t* taskStatus, uint32_t* repStatus, char* statusString, uint32_t* perfMode, char* progressString, uint32_t* progress, uint32_t* errorCount, TRV_ConfigObj** statusListObj) = 0;
    virtual int GetTaskStatusList(uint32_t taskId, TRV_ConfigObj** statusList) = 0;
    virtual int GetTaskStatusLabels(uint32_t taskId, TRV_ConfigObj** statusList) = 0;
    virtual int GetTaskReportInfo(uint32_t taskId, uint32_t* reportId, uint32_t* reportStatus, uint32_t* totalFiles, char* reportFileName) = 0;
    virtual int GetTaskResults(uint32_t taskId, TRV_ConfigObj** counters, TRV_ConfigObj** results) = 0;
    virtual int GetTaskProcessLog(uint32_t taskId, TRV_ConfigObj** processLog) = 0;
    virtual int GetTaskPerfMode(uint32_t taskId, uint32_t* perfMode) = 0;
    virtual int SetTaskPerfMode(uint32_t taskId, uint32_t perfMode) = 0;
    virtual int LoadTaskState(uint32_t taskId) = 0;
    virtual int ClearTaskState(uint32_t taskId) = 0;
    virtual int GetReportState(uint32_t taskId, TRV_ConfigObj** reportState) = 0;
    virtual int StopAllTasks() = 0;
    virtual int StopTask(uint32_t taskId) = 0;
    virtual int PauseTask(uint32_t taskId) = 0;
    virtual int ContinueTask(uint32_t taskId) = 0;
    virtual int DeleteTask(uint32_t taskId) = 0;
    virtual int DeleteAllTasks() = 0;
    virtual int GetMonitorStatus(uint32_t taskId, uint32_t* status, uint32_t* sessionId, uint32_t* startId, uint32_t* stopId, double* changeRate, uint32_t* sActions, uint32_t* cActions, uint32_t* pActions) = 0;
    virtual int GetMonitorChanges(uint32_t taskId, uint32_t start, uint32_t count, TRV_ConfigObj** changeListObj) = 0;
    virtual int ResetMonitor(uint32_t taskId) = 0;
    virtual int GetSmartReportObj(TRV_ConfigObj** reportObj) = 0;
    virtual int GetReportIndexObj(TRV_ConfigObj** reportIndexObj) = 0;
    virtual int GetReportFileName(uint32_t reportId, char* reportFileName) = 0;
    virtual int GetNextReportFileName(char* reportFileName) = 0;
    virtual int IsReportExists(uint32_t reportType, const char* date, const char* time, const char* hostName, const char* label, const char* inputSignature, uint32_t* reportId) = 0;
    virtual int GetReportInfo(uint32_t reportId, uint32_t* reportType, uint32_t* status, char* date, char* time, uint32_t* files) = 0;
    virtual int GetReportInfoObj(uint32_t reportId, TRV_ConfigObj** reportInfoObj) = 0;
    virtual int SetReportLabel(uint32_t reportId, const char* reportLabel) = 0;
    virtual int ImportReport(const char* fileName, uint32_t* pStatus, uint32_t* pReportId) = 0;
    virtual int DeleteReport(uint32_t reportId) = 0;
    virtual int AddReportView(uint32_t reportType, uint32_t filterActive, uint32_t filterMode, uint32_t filterOperator, const char* filterValue, uint32_t* viewId) = 0;
    virtual int AddReportViewEx(uint32_t reportType, TRV_ConfigObj* reportList, uint32_t* viewId) = 0;
    virtual int AnalyzeReports(uint32_t viewId, uint32_t analysisMode) = 0;
    virtual int GetReportViewObj(uint32_t viewId, TRV_ConfigObj** viewObj) = 0;
    virtual int DeleteReportView(uint32_t viewId) = 0;
    virtual int SaveReportIndex() = 0;
    virtual int GetBatchCommandsIndex(TRV_ConfigObj** batchCommandsIndex) = 0;
    virtual int IsBatchCommandExists(const char* commandName, uint32_t* status) = 0;
    virtual int AddBatchCommandObj(const char* commandName, TRV_ConfigObj* batchCommand) = 0;
    virtual int GetBatchCommandObj(const char* commandName, TRV_ConfigObj** batchCommand) = 0;
    virtual int SetBatchCommandObj(const char* commandName, TRV_ConfigObj* batchCommand) = 0;
    virtual int StartBatchCommand(const char* commandName, TRV_ConfigObj** taskListObj) = 0;
    virtual int StopBatchCommand(const char* commandName) = 0;
    virtual int GetBatchCommandTasks(const char* commandName, TRV_ConfigObj** taskListObj) = 0;
    virtual int GetBatchCommandStatus(const char* commandName, uint32_t* sessionId, uint32_t* processStatus, uint32_t* tasksStatus, uint32_t* submittedTasks, uint32_t* runningTasks, uint32_t* completedTasks, uint32_t* errorTasks) = 0;
    virtual int DeleteBatchCommand(const char* commandName) = 0;
    virtual int DeleteAllBatchCommands() = 0;
    virtual int GetSpaceMonitorListObj(TRV_ConfigObj** spaceMonListObj, uint32_t addRunTimeData) = 0;
    virtual int GetSpaceMonitorsStatusObj(TRV_ConfigObj** spaceMonitorsStatusObj) = 0;
    virtual int AddSpaceMonitorObj(TRV_ConfigObj* spaceMonObj) = 0;
    virtual int SetSpaceMonitorObj(uint32_t monitorId, TRV_ConfigObj* spaceMonObj) = 0;
    virtual int GetSpaceMonitorObj(uint32_t monitorId, TRV_ConfigObj** spaceMonObj, uint32_t addRunTimeData) = 0;
    virtual int MoveSpaceMonitorUp(uint32_t monitorId) = 0;
    virtual int MoveSpaceMonitorDown(uint32_t monitorId) = 0;
    virtual int EnableSpaceMonitor(uint32_t monitorId, uint32_t enable) = 0;
    virtual int EnableAllSpaceMonitors(uint32_t enable, uint32_t* monitorCount) = 0;
    virtual int DeleteSpaceMonitor(uint32_t monitorId) = 0;
    virtual int DeleteAllSpaceMonitors() = 0;
    virtual int GetUserListObj(TRV_ConfigObj** userListObj) = 0;
    virtual int IsUserExists(const char* userName, uint32_t* status) = 0;
    virtual int AddUser(const char* userName, const char* password, uint32_t permissions, uint32_t* userId) = 0;
    virtual int GetUserObj(const char* userName, TRV_ConfigObj** userObj) = 0;
    virtual int SetUserObj(const char* userName, TRV_ConfigObj* userObj) = 0;
    virtual int MoveUserUp(const char* userName) = 0;
    virtual int MoveUserDown(const char* userName) = 0;
    virtual int DeleteUser(const char* userName) = 0;
    virtual int DeleteAllUsers() = 0;
    // The server's version rows for an about box: an object of name and text
    // fields in display order ("Host Name:", "Platform:", "Build Date:").
    virtual int GetVersionInfoObj(TRV_ConfigObj** versionInfoObj) = 0;

    uint32_t GetReplyTimeout() const { return m_ReplyTimeout; }
    void SetReplyTimeout(uint32_t milliseconds) { m_ReplyTimeout = milliseconds; }

protected:
    // Milliseconds each operation waits for its reply.
    uint32_t m_ReplyTimeout = 60000;
};
