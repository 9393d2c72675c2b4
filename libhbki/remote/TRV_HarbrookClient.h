// The client proxy of the remote operation set: every operation becomes one
// request named after it (its wire name), carrying the inputs as named fields,
// sent over the transport to the server; the reply's named fields become the
// out-arguments. An object argument is linked into the request for the call
// and stays the caller's (named after its field); an out object passes to
// the caller only when the whole operation succeeded. Owns its transport and
// both messages; no cache, no retry. One thread uses a client at a time; a
// call made while another waits for its reply under the transport's wait
// watcher fails at once with EBUSY as its last status.
#pragma once

#include <cstdint>

#include "net/TRV_NetMessage.h"
#include "net/TRV_NetTransport.h"
#include "remote/TRV_HarbrookVirtual.h"

class TRV_HarbrookClient : public TRV_HarbrookVirtual {
public:
    TRV_HarbrookClient();
    explicit TRV_HarbrookClient(const TRV_NetSettings& settings);
    TRV_HarbrookClient(const TRV_HarbrookClient& other);
    TRV_HarbrookClient& operator=(const TRV_HarbrookClient& other);
    ~TRV_HarbrookClient() override;

    // Connects the transport; on success keeps host, port and "%s:%u" full
    // name. On failure 0 with the transport's error, names unchanged. A host
    // longer than 31 characters is refused (TRV_ERR_INVALID_PARAM).
    int Connect(const char* host, uint16_t port, uint32_t timeout, uint32_t* error);

    const char* GetName() const { return m_HostName; }
    const char* GetFullName() const { return m_FullName; }
    uint16_t GetPort() const { return m_Port; }
    TRV_NetTransport* GetNetTransport() { return &m_Transport; }
    uint32_t GetLastStatusCode() const { return m_LastStatusCode; }
    void SetLastStatusCode(uint32_t code) { m_LastStatusCode = code; }

    int IsLocalInterface() override { return 0; }
    int IsCommandSupported(const char* command, uint32_t* status) override;
    int ExecuteSpecialCommand(const char* command, const char* params, char* result) override;
    int LoginEx2(TRV_ConfigObj* loginData, TRV_ConfigObj** loginResults) override;
    int GetVersionInfo(char* versionInfo) override;
    int GetStatusObj(TRV_ConfigObj** statusObj) override;
    int CalcMemUsage(TRV_ConfigObj** memUsageObj) override;
    int GetDebugLog(uint32_t lastMessageId, uint32_t count, uint32_t* sessionId, TRV_ConfigObj** debugLogObj) override;
    int ClearDebugLog() override;
    int GetStatus(uint32_t* status) override;
    int GetServerInfo(uint32_t* serverProductType, char* serverProductVersion, char* serverHostName) override;
    int GetServiceInfo(char* hostName, char* userName) override;
    int GetServerStatus(uint32_t* status, uint32_t* commandCount, uint32_t* tasksStatus, uint32_t* totalTasks, uint32_t* runningTasks, uint32_t* completedTasks, uint32_t* errorTasks, uint32_t* activeJobs, uint32_t* lastMessageId, uint32_t* statusCode, char* statusString) override;
    int GetServerStatusEx(TRV_ConfigObj** serverStatusObj, TRV_ConfigObj** commandsStatusObj, TRV_ConfigObj** monitorsStatusObj) override;
    int UpdateTasksStatus() override;
    int EnableFileTransfers(const char* hostName, uint32_t* status) override;
    int ResetTasksStatistics() override;
    int GetProductConfig(TRV_ConfigObj** config) override;
    int SetProductConfig(TRV_ConfigObj* config) override;
    int GetUserConfig(TRV_ConfigObj** config) override;
    int SetUserConfig(TRV_ConfigObj* config, uint32_t flags) override;
    int ResetUserConfig() override;
    int SetReadOnlyMode(uint32_t enable) override;
    int CheckClientRepsPermissions(uint32_t enable) override;
    int CheckClientOpsPermissions(uint32_t enable) override;
    int GetTikaConfig(uint32_t* mode, uint32_t* timeout, uint32_t* pendingRequests, char* javaOptions, char* fileExtensions, uint32_t* showParseErrors) override;
    int SetTikaConfig(uint32_t mode, uint32_t timeout, uint32_t pendingRequests, const char* javaOptions, const char* fileExtensions, uint32_t showParseErrors) override;
    int GetTikaServices(TRV_ConfigObj** servicesObj) override;
    int IsTikaServiceExists(const char* hostName, uint32_t* status) override;
    int AddTikaService(TRV_ConfigObj* serviceObj, uint32_t* serviceId, uint32_t* status) override;
    int GetTikaService(uint32_t serviceId, TRV_ConfigObj** serviceObj) override;
    int SetTikaService(uint32_t serviceId, TRV_ConfigObj* serviceObj, uint32_t* status) override;
    int RestartTikaServers(uint32_t serviceId) override;
    int DeleteTikaService(uint32_t serviceId) override;
    int GetTikaStatus(TRV_ConfigObj** status) override;
    int GetTikaClients(TRV_ConfigObj** clients) override;
    int GetTikaRequests(TRV_ConfigObj** requests) override;
    int GetTikaStatusEx(TRV_ConfigObj** statusEx, TRV_ConfigObj** servicesObj) override;
    int RestartServer() override;
    int StopServer() override;
    int Suspend() override;
    int StartWebServer() override;
    int StopWebServer() override;
    int ConnectNetworkDrive(const char* localName, const char* remoteName, const char* userName, const char* password, uint32_t* status, uint32_t* errorCode) override;
    int DisconnectNetworkDrive(const char* resourceName, uint32_t force, uint32_t* status, uint32_t* errorCode) override;
    int GetAvailableDiskLetters(TRV_ConfigObj** letters) override;
    int GetNetShareList(TRV_ConfigObj** netShareListObj) override;
    int SetNetShareList(TRV_ConfigObj* netShareListObj) override;
    int GetExportProfiles(TRV_ConfigObj** exportProfilesObj) override;
    int SetExportProfiles(TRV_ConfigObj* exportProfilesObj) override;
    int GetModuleList(TRV_ConfigObj** moduleListObj) override;
    int AddModule(TRV_ConfigObj* moduleObj) override;
    int UpdateModule(TRV_ConfigObj* moduleObj) override;
    int GetModule(const char* moduleName, TRV_ConfigObj** moduleObj) override;
    int DeleteModule(const char* moduleName) override;
    int GetDiskVolumeList(TRV_ConfigObj** diskListObj) override;
    int GetDirectory(const char* path, const char* filter, uint32_t flags, uint32_t level, uint32_t updateAttributes, uint32_t* statusCode, TRV_ConfigObj** directoryObj) override;
    int IsJobExists(const char* jobName, uint32_t* status) override;
    int AddJobA(const char* jobName, TRV_ConfigObj* jobObj) override;
    int GetJobA(uint32_t jobId, TRV_ConfigObj** jobObj) override;
    int GetJobList(TRV_ConfigObj** jobListObj) override;
    int UpdateJob(uint32_t jobId, TRV_ConfigObj* jobObj) override;
    int EnableJob(uint32_t jobId, uint32_t status) override;
    int EnableJobByName(const char* jobName, uint32_t status) override;
    int EnableAllJobs(uint32_t status, uint32_t* jobCount) override;
    int DeleteJob(uint32_t jobId) override;
    int DeleteJobByName(const char* jobName) override;
    int DeleteAllJobs(uint32_t* jobCount) override;
    int ScheduleCommand(const char* commandName, uint32_t timeUnits, uint32_t timeValue) override;
    int UnscheduleCommand(const char* commandName) override;
    int ImportCommand(TRV_ConfigObj* commandObj) override;
    int AddCommand(TRV_ConfigObj* commandObj, uint32_t commandId) override;
    int GetCommand(const char* commandName, TRV_ConfigObj** commandObj) override;
    int SaveCommand(const char* commandName, TRV_ConfigObj* commandObj) override;
    int DeleteCommand(const char* commandName) override;
    int DeleteCommandEx(uint32_t commandId) override;
    int DeleteAllCommands() override;
    int IsCommandExists(const char* commandName, uint32_t* status, uint32_t* commandType, uint32_t* commandId) override;
    int GetCommandCount(uint32_t* commandCount) override;
    int GetCommandList(TRV_ConfigObj** commandListObj) override;
    int IsCommandIndexValid(uint32_t commandIndex, uint32_t* status) override;
    int GetCommandByIndex(uint32_t commandIndex, TRV_ConfigObj** commandObj) override;
    int GetCommandInfoByIndex(uint32_t commandIndex, uint32_t* commandId, uint32_t* commandType, char* commandName) override;
    int RenameCommand(const char* commandName, const char* newName) override;
    int CopyCommand(const char* commandName, const char* copyName) override;
    int MoveCommandUp(const char* commandName) override;
    int MoveCommandDown(const char* commandName) override;
    int StartCommand(const char* commandName, uint32_t startMode, uint32_t* taskId) override;
    int StartCommandEx(const char* commandName, TRV_ConfigObj* iDirs, TRV_ConfigObj* iFiles, uint32_t startMode, uint32_t* taskId) override;
    int StartCommandObj(TRV_ConfigObj* commandObj, uint32_t startMode, uint32_t* taskId) override;
    int PauseCommand(const char* commandName) override;
    int StopCommand(const char* commandName, uint32_t wait) override;
    int GetCommandStatusList(TRV_ConfigObj** commandStatusList) override;
    int GetCommandsStatus(uint32_t* serverStatus, uint32_t* totalCommands, uint32_t* runningCommands, uint32_t* completedCommands, uint32_t* errorCommands) override;
    int GetCommandInfo(uint32_t commandId, char* commandName, uint32_t* commandType, uint32_t* inputsMode, uint32_t* status, uint32_t* taskId) override;
    int GetCommandStatus(const char* commandName, uint32_t* commandType, uint32_t* status, uint32_t* taskId, uint32_t* errorCount, uint32_t* progress, uint32_t* fileCount, uint64_t* totalSpace, uint32_t* processFiles, uint64_t* processSpace) override;
    int StartSyncPreviewProc(uint32_t previewTaskId, uint32_t* procTaskId) override;
    int StartHsmPreviewProc(uint32_t previewTaskId, uint32_t* procTaskId) override;
    int StartFimUpdate(const char* commandName, uint32_t* taskId) override;
    int CheckFimStateValid(const char* commandName, uint32_t* status) override;
    int GetTasksStatus(uint32_t* totalTasks, uint32_t* runningTasks, uint32_t* errorTasks) override;
    int GetTaskList(uint32_t taskCount, TRV_ConfigObj** taskList) override;
    int GetRunningTasks(TRV_ConfigObj** taskList) override;
    int GetTaskInfo(uint32_t taskId, uint32_t* taskType, char* commandName, uint32_t* progressReported, uint32_t* perfMode) override;
    int GetTaskStatus(uint32_t taskId, uint32_t* taskType, uint32_t* status, char* statusString, char* progressString, uint32_t* totalFiles, uint64_t* totalSpace, uint32_t* processErrors, uint32_t* processMode) override;
    int GetTaskStatusEx(uint32_t taskId, uint32_t* taskStatus, uint32_t* repStatus, char* statusString, uint32_t* perfMode, char* progressString, uint32_t* progress, uint32_t* errorCount, TRV_ConfigObj** statusListObj) override;
    int GetTaskStatusList(uint32_t taskId, TRV_ConfigObj** statusList) override;
    int GetTaskStatusLabels(uint32_t taskId, TRV_ConfigObj** statusList) override;
    int GetTaskReportInfo(uint32_t taskId, uint32_t* reportId, uint32_t* reportStatus, uint32_t* totalFiles, char* reportFileName) override;
    int GetTaskResults(uint32_t taskId, TRV_ConfigObj** counters, TRV_ConfigObj** results) override;
    int GetTaskProcessLog(uint32_t taskId, TRV_ConfigObj** processLog) override;
    int GetTaskPerfMode(uint32_t taskId, uint32_t* perfMode) override;
    int SetTaskPerfMode(uint32_t taskId, uint32_t perfMode) override;
    int LoadTaskState(uint32_t taskId) override;
    int ClearTaskState(uint32_t taskId) override;
    int GetReportState(uint32_t taskId, TRV_ConfigObj** reportState) override;
    int StopAllTasks() override;
    int StopTask(uint32_t taskId) override;
    int PauseTask(uint32_t taskId) override;
    int ContinueTask(uint32_t taskId) override;
    int DeleteTask(uint32_t taskId) override;
    int DeleteAllTasks() override;
    int GetMonitorStatus(uint32_t taskId, uint32_t* status, uint32_t* sessionId, uint32_t* startId, uint32_t* stopId, double* changeRate, uint32_t* sActions, uint32_t* cActions, uint32_t* pActions) override;
    int GetMonitorChanges(uint32_t taskId, uint32_t start, uint32_t count, TRV_ConfigObj** changeListObj) override;
    int ResetMonitor(uint32_t taskId) override;
    int GetSmartReportObj(TRV_ConfigObj** reportObj) override;
    int GetReportIndexObj(TRV_ConfigObj** reportIndexObj) override;
    int GetReportFileName(uint32_t reportId, char* reportFileName) override;
    int GetNextReportFileName(char* reportFileName) override;
    int IsReportExists(uint32_t reportType, const char* date, const char* time, const char* hostName, const char* label, const char* inputSignature, uint32_t* reportId) override;
    int GetReportInfo(uint32_t reportId, uint32_t* reportType, uint32_t* status, char* date, char* time, uint32_t* files) override;
    int GetReportInfoObj(uint32_t reportId, TRV_ConfigObj** reportInfoObj) override;
    int SetReportLabel(uint32_t reportId, const char* reportLabel) override;
    int ImportReport(const char* fileName, uint32_t* pStatus, uint32_t* pReportId) override;
    int DeleteReport(uint32_t reportId) override;
    int AddReportView(uint32_t reportType, uint32_t filterActive, uint32_t filterMode, uint32_t filterOperator, const char* filterValue, uint32_t* viewId) override;
    int AddReportViewEx(uint32_t reportType, TRV_ConfigObj* reportList, uint32_t* viewId) override;
    int AnalyzeReports(uint32_t viewId, uint32_t analysisMode) override;
    int GetReportViewObj(uint32_t viewId, TRV_ConfigObj** viewObj) override;
    int DeleteReportView(uint32_t viewId) override;
    int SaveReportIndex() override;
    int GetBatchCommandsIndex(TRV_ConfigObj** batchCommandsIndex) override;
    int IsBatchCommandExists(const char* commandName, uint32_t* status) override;
    int AddBatchCommandObj(const char* commandName, TRV_ConfigObj* batchCommand) override;
    int GetBatchCommandObj(const char* commandName, TRV_ConfigObj** batchCommand) override;
    int SetBatchCommandObj(const char* commandName, TRV_ConfigObj* batchCommand) override;
    int StartBatchCommand(const char* commandName, TRV_ConfigObj** taskListObj) override;
    int StopBatchCommand(const char* commandName) override;
    int GetBatchCommandTasks(const char* commandName, TRV_ConfigObj** taskListObj) override;
    int GetBatchCommandStatus(const char* commandName, uint32_t* sessionId, uint32_t* processStatus, uint32_t* tasksStatus, uint32_t* submittedTasks, uint32_t* runningTasks, uint32_t* completedTasks, uint32_t* errorTasks) override;
    int DeleteBatchCommand(const char* commandName) override;
    int DeleteAllBatchCommands() override;
    int GetSpaceMonitorListObj(TRV_ConfigObj** spaceMonListObj, uint32_t addRunTimeData) override;
    int GetSpaceMonitorsStatusObj(TRV_ConfigObj** spaceMonitorsStatusObj) override;
    int AddSpaceMonitorObj(TRV_ConfigObj* spaceMonObj) override;
    int SetSpaceMonitorObj(uint32_t monitorId, TRV_ConfigObj* spaceMonObj) override;
    int GetSpaceMonitorObj(uint32_t monitorId, TRV_ConfigObj** spaceMonObj, uint32_t addRunTimeData) override;
    int MoveSpaceMonitorUp(uint32_t monitorId) override;
    int MoveSpaceMonitorDown(uint32_t monitorId) override;
    int EnableSpaceMonitor(uint32_t monitorId, uint32_t enable) override;
    int EnableAllSpaceMonitors(uint32_t enable, uint32_t* monitorCount) override;
    int DeleteSpaceMonitor(uint32_t monitorId) override;
    int DeleteAllSpaceMonitors() override;
    int GetUserListObj(TRV_ConfigObj** userListObj) override;
    int IsUserExists(const char* userName, uint32_t* status) override;
    int AddUser(const char* userName, const char* password, uint32_t permissions, uint32_t* userId) override;
    int GetUserObj(const char* userName, TRV_ConfigObj** userObj) override;
    int SetUserObj(const char* userName, TRV_ConfigObj* userObj) override;
    int MoveUserUp(const char* userName) override;
    int MoveUserDown(const char* userName) override;
    int DeleteUser(const char* userName) override;
    int DeleteAllUsers() override;
    int GetVersionInfoObj(TRV_ConfigObj** versionInfoObj) override;

private:
    template <typename... A>
    int Invoke(uint32_t operation, A... args);

    TRV_NetTransport m_Transport;
    uint32_t m_LastStatusCode = 0;
    TRV_NetMessage m_Request;
    TRV_NetMessage m_Reply;
    char m_HostName[32] = {};
    char m_FullName[260] = {};
    uint16_t m_Port = 65535;
};
