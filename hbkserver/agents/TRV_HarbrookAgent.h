// TRV_HarbrookAgent: the server side of the remote interface for one client
// connection. Every operation checks the login and the caller's permission
// bits itself before any work, whatever the client's own switches say; the
// operations open before a login are the version, status and server
// information and the login itself. The server's debug log goes whole only
// to those who manage the configuration; any other user reads the messages
// of its own connection's requests. Logins (TRV_HarbrookAgentLogin.cpp)
// prove the password of a product user, checked against its stored
// verifier and bound to the connection's nonce (the password never travels
// and is never sent back: user objects and the user configuration carry
// the "unchanged" marker in its place, and a marker that comes back keeps
// the stored secret), or, with operating-system logins, give the password
// inside TLS to PAM. Failed logins slow down and lock out per address and
// name (TRV_HbkLoginGuard).
//
// The agent works on the controller's objects: the saved commands, periodic
// jobs, users, shares and space monitors of the user configuration (under
// the configuration's lock, each change saved at once), the task manager
// (through its queue, never while holding that lock), the report manager
// and the server log. Paths a client names are confined: report imports to
// the temporary names this agent was issued inside the reports directory,
// directory listings to the configured roots.
//
// Made and deleted by the agent factory (TRV_HarbrookFact), one per
// connection; called on that connection's thread only, one request at a
// time. Owns none of the objects it points to.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/TRV_HbkSecurityDescr.h"
#include "platform/TRV_LogonUser.h"
#include "remote/TRV_HarbrookVirtual.h"

class TRV_TikaDataClientManager;
class TRV_TikaService;
class TRV_TikaServiceList;
class TRV_ClsModule;
class TRV_Command;
class TRV_CommandInfo;
class TRV_Event;
class TRV_HbkUser;
class TRV_MonManager;
class TRV_TaskRef;
class TRV_HarbrookCtrl;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_HbkLog;
class TRV_HbkLoginGuard;
class TRV_NetServerAgent;
class TRV_VirtualCmdServer;
template <typename T>
class TRV_List;

// How long StopCommand waits for a task to leave the running state (ms).
constexpr uint32_t TRV_HBK_AGENT_STOP_WAIT = 60000;
// Report views a connection may hold at once, and temporary report names
// that may wait for their upload (the oldest name is forgotten past that).
constexpr uint32_t TRV_HBK_AGENT_MAX_VIEWS = 64;
constexpr uint32_t TRV_HBK_AGENT_MAX_UPLOAD_NAMES = 64;
// The client user id of a connection without a product user.
constexpr uint32_t TRV_HBK_NO_CLIENT_USER = 0xFFFFFFFFu;

class TRV_HarbrookAgent : public TRV_HarbrookVirtual {
public:
    TRV_HarbrookAgent(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_HbkLog* serverLog,
                      TRV_Event* stopEvent, TRV_VirtualCmdServer* server, TRV_NetServerAgent* connection,
                      TRV_HarbrookCtrl* controller);
    ~TRV_HarbrookAgent() override;

    uint32_t GetAgentId() const { return m_AgentId; }
    // Deletes the report views this connection made and left: called when
    // the connection ends.
    void ReleaseReportViews();
    void SetAgentId(uint32_t id) { m_AgentId = id; }
    uint32_t GetClientUserId() const { return m_ClientUserId; }
    int IsLoggedIn() const { return m_LoggedIn; }
    // The factory's brake on failed logins and its operating-system logon
    // (none: no brake, no such logon).
    void SetLoginGuard(TRV_HbkLoginGuard* guard) { m_LoginGuard = guard; }
    void SetSystemLogon(const TRV_LogonService& service, const std::string& adminGroup)
    {
        m_LogonService = service;
        m_AdminGroup = adminGroup;
    }

    int IsLocalInterface() override { return 1; }
    // The messages reported while this connection's requests were served.
    TRV_HbkLog* GetRequestLog() override { return m_RequestLog.get(); }
    int IsCommandSupported(const char* command, uint32_t* status) override;
    int ExecuteSpecialCommand(const char* command, const char* params, char* result) override;
    int LoginEx2(TRV_ConfigObj* loginData, TRV_ConfigObj** loginResults) override;
    int GetVersionInfo(char* versionInfo) override;
    int GetStatus(uint32_t* status) override;
    int GetServerInfo(uint32_t* serverProductType, char* serverProductVersion, char* serverHostName) override;
    int GetServiceInfo(char* hostName, char* userName) override;
    int RestartServer() override;
    int StopServer() override;

    int GetStatusObj(TRV_ConfigObj** statusObj) override;
    int CalcMemUsage(TRV_ConfigObj** memUsageObj) override;
    int GetDebugLog(uint32_t lastMessageId, uint32_t count, uint32_t* sessionId, TRV_ConfigObj** debugLogObj) override;
    int ClearDebugLog() override;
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

    // Fills the object with one child per saved command (its id in
    // decimal): "Id", "Name", "Type", "TaskId", "StartDate", "StartTime",
    // "StatusCode", "StatusString", "TotalFiles", "TotalSpace".
    int BuildCommandsStatusList(TRV_ConfigObj* object);
    // "Failed", "Completed", "Idle" ... for a task status code.
    static const char* GetCommandStatusText(uint32_t status);

protected:
    int CheckLogin();
    int CheckPermission(uint32_t permission);

private:
    // The capacity of the fixed text buffers of the interface's answers.
    static constexpr uint32_t kTextCapacity = 260;
    // The item at a position of a list (0 when there is none).
    template <class T>
    static int ItemAt(const TRV_List<T>* list, uint32_t position, T* item)
    {
        auto* node = list->GetListItemByPos(position);
        if (!node)
            return 0;
        *item = node->m_Item;
        return 1;
    }
    // The login check, then each permission bit given (0: none).
    int Allow(uint32_t permission = 0, uint32_t second = 0);
    int ReadTikaServices(TRV_TikaServiceList* services);
    int WriteTikaServices(const TRV_TikaServiceList& services);
    int TikaStatusObject(const char* method, const char* name, int (TRV_TikaDataClientManager::*fill)(TRV_ConfigObj*),
                         TRV_ConfigObj** out);
    TRV_TikaDataClientManager* RunningTikaServices(TRV_TikaServiceList* services);
    int TikaServicesObject(const char* method, TRV_ConfigObj** out);
    TRV_TikaDataClientManager* FindTikaService(const char* method, uint32_t serviceId, TRV_TikaServiceList* services,
                                               TRV_TikaService** service);
    void UpdateTikaManager(uint32_t serviceId);
    int UserConfigPart(const char* method, const char* name, const char* what,
                       const std::function<int(TRV_ConfigObj*)>& serialize, TRV_ConfigObj** out);
    int SetUserConfigPart(const char* method, const char* failure, TRV_ConfigObj* object,
                          const std::function<int(TRV_ConfigObj*)>& deserialize);
    // The task of that id ("Invalid task id - %ld" when there is none,
    // unless quiet).
    int FindTask(uint32_t taskId, TRV_TaskRef* task, int quiet = 0);
    // A report file the client uploaded: 1 when the name is one this agent
    // issued (GetNextReportFileName), in its plain form, a regular file
    // inside the reports directory; the name is then used up. Anything
    // else is refused (reported) without touching the file.
    int TakeUploadedReport(const char* caller, const char* fileName, std::string* path);
    // 1 while this connection may make another report view, else 0 with the
    // reason reported.
    int CheckViewRoom(const char* caller);
    // 1 for a view this connection made: the only views it may read,
    // analyse and delete (a view is used outside the report manager's lock,
    // and another connection deleting it meanwhile would pull it away).
    int IsOwnReportView(uint32_t viewId) const;
    // The task of a saved command's latest start, when it is still listed.
    int FindCommandTask(uint32_t commandTaskId, TRV_TaskRef* task);
    // The change monitor of a task of type 10, the task held; "Invalid task
    // type - N" for another type.
    int FindMonitor(uint32_t taskId, TRV_TaskRef* task, TRV_MonManager** monitor);
    // A copy of a saved command's entry by exact name (message: "Invalid
    // command name - %s" unless another is given).
    int FindCommand(const char* name, TRV_CommandInfo* info, const char* message = nullptr);
    // 1 (and the refusal reported for the method) when the server is in
    // read-only mode and a command of that type changes files.
    int RefusedReadOnly(const char* method, uint32_t commandType, const char* commandName);
    // 1 (with the reason logged) when the read-only mode refuses changing
    // the classification plug-ins.
    int RefusedPluginReadOnly(const char* method, const char* moduleName);
    // 1 (and "the server is in read-only mode: <refused> - <name>" reported
    // for the method) while the server is in read-only mode.
    int RefusedInReadOnlyMode(const char* method, const char* refused, const char* name);
    // Loads a saved command ("Error loading command - %s").
    int LoadCommand(const TRV_CommandInfo& info, TRV_Command* command);
    // Saves the user configuration; the caller holds its lock.
    int SaveUserConfigLocked();
    // A plug-in sent by a client, read and validated (the message names
    // it when it is not valid); 0 when it cannot be used.
    int ReadModule(TRV_ConfigObj* moduleObj, const char* invalidMessage, std::unique_ptr<TRV_ClsModule>* module);
    // Deletes one saved command by name or id, its id out of every job.
    int DeleteCommandEntry(const TRV_CommandInfo& info);
    // The canonical directories (the configured disks and the saved
    // commands' inputs) that a connection with file transfers enabled may
    // transfer files in.
    std::vector<std::string> GetBrowsableRoots();
    // The permission bits of the client (all for a system account of the
    // administrators' group that is no server user).
    uint32_t GetClientPermissions();
    // Sets one switch of the product configuration and saves it.
    int SetProductSwitch(void (TRV_HbkConfig::*setter)(int32_t), uint32_t value);
    // The serialised user without its password (the marker in its place).
    int SerializeUserForClient(const TRV_HbkUser* user, TRV_ConfigObj* object);
    // The product user of a login name: its id, permissions and verifier.
    // 0 for a name without an account.
    int FindAccount(const char* userName, uint32_t* clientUserId, uint32_t* permissions, std::string* verifier);
    // The two login modes: the server's own accounts (2) and the operating
    // system's logon (1). Each answers *status (1 accepted); 0 for login
    // data without the mode's credential.
    int LoginWithProof(const std::string& userName, TRV_ConfigObj* loginData, TRV_ConfigObj* results,
                       uint32_t* status, uint32_t* clientUserId, uint32_t* permissions, int* answered);
    int LoginWithSystem(const std::string& userName, TRV_ConfigObj* loginData, uint32_t* status,
                        uint32_t* clientUserId, uint32_t* permissions);
    // The brake before a password is checked: 1 when the login may be
    // checked now (after waiting out a short delay of the failures so far);
    // 0 when it is refused unchecked (m_LoginRefusal says why, for the
    // client).
    int WaitForLoginTurn(const std::string& userName);
    // The outcome of a check that WaitForLoginTurn let through.
    void EndLoginTurn(const std::string& userName, int succeeded);

    uint32_t m_AgentId = TRV_HBK_NO_CLIENT_USER;
    uint32_t m_ClientUserId = TRV_HBK_NO_CLIENT_USER;
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_HbkLog* m_ServerLog;
    TRV_Event* m_StopEvent;
    TRV_VirtualCmdServer* m_Server;
    TRV_NetServerAgent* m_Connection;
    TRV_HarbrookCtrl* m_Controller;
    int m_LoggedIn = 0;
    std::string m_ClientHostName;
    std::string m_ClientUserName;
    // The pending login (between the salt request and the proof): the name
    // and the salt it was answered.
    std::string m_LoginSalt;
    std::string m_LoginUserName;
    TRV_HbkLoginGuard* m_LoginGuard = nullptr;
    std::string m_LoginRefusal;
    TRV_LogonService m_LogonService;
    std::string m_AdminGroup;
    // The temporary report names issued to this agent (GetNextReportFileName),
    // the only files ImportReport takes, oldest first.
    std::deque<std::string> m_IssuedReportNames;
    // The report views this agent made and has not deleted; no other
    // connection reaches them.
    std::vector<uint32_t> m_ReportViews;
    // The messages of this connection's own requests: the debug log of a
    // user who does not manage the server.
    static constexpr uint32_t kRequestLogMessages = 200;
    std::unique_ptr<TRV_HbkLog> m_RequestLog;
};
