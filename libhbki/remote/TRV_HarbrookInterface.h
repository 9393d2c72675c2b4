// The object through which programs drive a server: the client proxy plus the
// login exchange, the configuration backup and restore, report download and
// the start of a saved command with explicit inputs. Every member answers 1
// or 0 and reports its own failure at level 5. Used by one thread at a time,
// like the client it extends; holds no state of its own.
//
// Login keeps the password off the wire and out of the server's files: in
// mode 2 the client proves the password against the account's salted PBKDF2
// verifier with a proof bound to the connection's random nonce (first a
// request for the account's salt, then the proof); mode 1 sends the password
// only inside TLS; mode 0 (trusting the client's own check) is refused over
// the network.
#pragma once

#include <cstdint>
#include <string>

#include "containers/TRV_List.h"
#include "remote/TRV_HarbrookClient.h"

class TRV_ClsModule;
class TRV_ClsModuleList;
class TRV_Command;
class TRV_CommandList;
class TRV_Directory;
class TRV_ExportProfiles;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_HbkLog;
class TRV_HbkReport;
class TRV_HbkReportIndex;
class TRV_HbkReportInfo;
class TRV_HbkReportView;
class TRV_HbkUserList;
class TRV_Job;
class TRV_JobList;
class TRV_BatchCommand;
class TRV_BatchTaskList;
class TRV_MonReport;
class TRV_NetShareList;
class TRV_ProcessLog;
class TRV_SmartReport;
class TRV_DiskVolumeList;
class TRV_SpaceMon;
class TRV_SpaceMonList;
class TRV_TikaService;
class TRV_TikaServiceList;
struct tagTRV_HBK_COUNTERS;

constexpr uint32_t TRV_HBK_BACKUP_FILE_TYPE = 1010;

class TRV_HarbrookInterface : public TRV_HarbrookClient {
public:
    TRV_HarbrookInterface();
    explicit TRV_HarbrookInterface(const TRV_NetSettings& settings);
    TRV_HarbrookInterface(const TRV_HarbrookInterface& other) = default;
    TRV_HarbrookInterface& operator=(const TRV_HarbrookInterface& other) = default;
    ~TRV_HarbrookInterface() override = default;

    int Login(const char* userName, const char* password, uint32_t* loginStatus, uint32_t* clientUserId,
              uint32_t* permissions);
    // Why a Connect to the port failed, in a sentence for the user: the
    // server's refusal when it sent one, an untrusted certificate, a busy
    // server, a host name that does not resolve, nothing listening, no
    // answer, or the error's text. *portHint 1 when the port may be wrong.
    static std::string ConnectFailureText(uint32_t error, uint16_t port, const std::string& refusal,
                                          int* portHint = nullptr);
    // Why the server refused the last login unchecked, and for how long
    // (after failed logins); or, for a login that got no answer (Login 0,
    // IsLoginUnanswered 1), why: the server did not answer within the call's
    // time, closed the connection and said why, or asked for a key
    // derivation this client refuses. "" when there is nothing to say.
    const std::string& GetLoginMessage() const { return m_LoginMessage; }
    // 1 when the last login failed without the server's verdict on the
    // password: no answer in time, a connection closed or a refused
    // key-derivation count. The password may well be right.
    int IsLoginUnanswered() const { return m_LoginUnanswered; }
    // 1 when the server closed the connection during the last login (or
    // refused it) and said why: worth another connection later.
    int IsLoginDropped() const { return m_LoginDropped; }

    // The server's product identity, user configuration and saved commands
    // into one sealed file, written only once everything was received. The
    // configuration's stored secrets are left out, or, with an operator
    // passphrase, kept sealed under it (TRV_HbkBackupSecrets).
    int BackupServerConfiguration(const char* filePath, const char* passphrase = nullptr);
    // Checks the whole file first (with the passphrase, its secrets too);
    // then replaces the server's configuration and commands, putting the
    // previous ones back when any step fails. Secrets the file does not
    // bring stay the server's.
    int RestoreServerConfiguration(const char* filePath, const char* passphrase = nullptr);
    // 1 when the server takes changes to what it stores; 0 with the reason
    // reported ("<operation>: the server is in read-only mode: ...") while
    // it is in read-only mode, or when its status cannot be read. Asked
    // before a change that first stops the server's tasks (a restore, a
    // reset), so that a refused change stops nothing. The reason also into
    // *reason when given.
    int CheckServerTakesChanges(const char* operation, std::string* reason = nullptr);
    // Downloads a stored report into a private temporary directory and loads
    // it into the report; the copy is removed on every path.
    int GetReport(uint32_t reportId, TRV_HbkReport* report);
    // The names of the lists' items are the input paths, in list order.
    int StartCommandEx(const char* commandName, TRV_List<uint32_t>* inputDirs, TRV_List<uint32_t>* inputFiles,
                       uint32_t startMode, uint32_t* taskId);
    using TRV_HarbrookClient::StartCommandEx;

    // The server's status code goes to *statusCode (0 when no reply was
    // read; 100138 when the listing cannot be read); nothing is reported.
    int GetDirectory(const char* path, const char* filter, uint32_t flags, uint32_t level, uint32_t updateAttributes,
                     uint32_t* statusCode, TRV_Directory* directory);
    using TRV_HarbrookClient::GetDirectory;
    // The task's counters and a copy of its engine's results object.
    int GetTaskResults(uint32_t taskId, tagTRV_HBK_COUNTERS* counters, TRV_ConfigObj* results);
    using TRV_HarbrookClient::GetTaskResults;
    // A change monitor task's changes with ids from start on (at most
    // count), appended to the caller's report; a window without changes
    // leaves the report as it was.
    int GetMonitorChanges(uint32_t taskId, uint32_t start, uint32_t count, TRV_MonReport* report);
    using TRV_HarbrookClient::GetMonitorChanges;
    // A change monitor task's report state set into the caller's report.
    int GetMonitorReportState(uint32_t taskId, TRV_MonReport* report);

    // ---- records received: the reply's object read into the caller's
    // record; the object is destroyed on every path.
    int GetProductConfig(TRV_HbkConfig* config);
    using TRV_HarbrookClient::GetProductConfig;
    int GetUserConfig(uint32_t checkPluginFiles, TRV_HbkConfigUser* config);
    using TRV_HarbrookClient::GetUserConfig;
    int GetModuleList(uint32_t fileCheck, TRV_ClsModuleList* list);
    using TRV_HarbrookClient::GetModuleList;
    int GetModule(const char* moduleName, TRV_ClsModule* module);
    int GetDiskVolumeList(TRV_DiskVolumeList* list);
    using TRV_HarbrookClient::GetDiskVolumeList;
    using TRV_HarbrookClient::GetModule;
    int GetCommandList(TRV_CommandList* list);
    using TRV_HarbrookClient::GetCommandList;
    int GetCommand(const char* commandName, TRV_Command* command);
    using TRV_HarbrookClient::GetCommand;
    int GetCommandByIndex(uint32_t commandIndex, TRV_Command* command);
    using TRV_HarbrookClient::GetCommandByIndex;
    int GetDebugLog(uint32_t lastMessageId, uint32_t count, uint32_t* sessionId, TRV_HbkLog* log);
    using TRV_HarbrookClient::GetDebugLog;
    // The newest message of this connection's own log on the server: the
    // reason of the request it refused last; empty when there is none.
    std::string GetLastServerMessage();
    int GetTaskProcessLog(uint32_t taskId, TRV_ProcessLog* log);
    using TRV_HarbrookClient::GetTaskProcessLog;
    int GetJobA(uint32_t jobId, TRV_Job* job);
    using TRV_HarbrookClient::GetJobA;
    int GetJobList(TRV_JobList* list);
    using TRV_HarbrookClient::GetJobList;
    int GetSmartReport(TRV_SmartReport* report);
    int GetReportIndex(TRV_HbkReportIndex* index);
    int GetReportInfo(uint32_t reportId, TRV_HbkReportInfo* info);
    using TRV_HarbrookClient::GetReportInfo;
    int GetReportView(uint32_t viewId, TRV_HbkReportView* view);
    int GetNetShareList(TRV_NetShareList* list);
    using TRV_HarbrookClient::GetNetShareList;
    int GetExportProfiles(TRV_ExportProfiles* profiles);
    using TRV_HarbrookClient::GetExportProfiles;
    int GetSpaceMonitorList(TRV_SpaceMonList* list, uint32_t runTimeData);
    int GetSpaceMonitor(uint32_t monitorId, TRV_SpaceMon* monitor, uint32_t runTimeData);
    int GetUserList(TRV_HbkUserList* list);
    int GetBatchCommand(const char* commandName, TRV_BatchCommand* batchCommand);
    // Starts the batch command; the list receives the batch tasks started.
    int StartBatchCommand(const char* commandName, TRV_BatchTaskList* tasks);
    using TRV_HarbrookClient::StartBatchCommand;
    int GetBatchCommandTasks(const char* commandName, TRV_BatchTaskList* tasks);
    using TRV_HarbrookClient::GetBatchCommandTasks;
    // The server's text-extraction services, with their status.
    int GetTikaServices(TRV_TikaServiceList* list);
    using TRV_HarbrookClient::GetTikaServices;
    int GetTikaService(uint32_t serviceId, TRV_TikaService* service);
    using TRV_HarbrookClient::GetTikaService;

    // ---- records sent: the caller's record serialised into an object of
    // the call; the remote operation's out-arguments pass through.
    int SetProductConfig(const TRV_HbkConfig* config);
    using TRV_HarbrookClient::SetProductConfig;
    int SetUserConfig(const TRV_HbkConfigUser* config, uint32_t sections);
    using TRV_HarbrookClient::SetUserConfig;
    int ImportCommand(const TRV_Command* command);
    using TRV_HarbrookClient::ImportCommand;
    int AddCommand(const TRV_Command* command, uint32_t commandId);
    using TRV_HarbrookClient::AddCommand;
    int SaveCommand(const char* commandName, const TRV_Command* command);
    using TRV_HarbrookClient::SaveCommand;
    int StartCommandObj(const TRV_Command* command, uint32_t startMode, uint32_t* taskId);
    using TRV_HarbrookClient::StartCommandObj;
    int AddJobA(const char* jobName, const TRV_Job* job);
    using TRV_HarbrookClient::AddJobA;
    int UpdateJob(uint32_t jobId, const TRV_Job* job);
    using TRV_HarbrookClient::UpdateJob;
    int SetNetShareList(const TRV_NetShareList* list);
    using TRV_HarbrookClient::SetNetShareList;
    int SetExportProfiles(const TRV_ExportProfiles* profiles);
    using TRV_HarbrookClient::SetExportProfiles;
    int AddBatchCommand(const char* commandName, const TRV_BatchCommand* batchCommand);
    int SetBatchCommand(const char* commandName, const TRV_BatchCommand* batchCommand);
    int AddSpaceMonitor(const TRV_SpaceMon* monitor);
    int SetSpaceMonitor(uint32_t monitorId, const TRV_SpaceMon* monitor);
    // A new text-extraction service (the server gives its id and status),
    // and the settings of one.
    int AddTikaService(const TRV_TikaService* service, uint32_t* serviceId, uint32_t* status);
    using TRV_HarbrookClient::AddTikaService;
    int SetTikaService(uint32_t serviceId, const TRV_TikaService* service, uint32_t* status);
    using TRV_HarbrookClient::SetTikaService;

private:
    int SnapshotCommands(TRV_ConfigObj* list);
    // *changed tells whether the server was changed before a failure (a
    // refused first step changes nothing).
    int ApplyBackup(TRV_ConfigObj* userConfig, TRV_ConfigObj* commands, const char* context, int* changed);
    // Disables, with a warning, each periodic job of the configuration that
    // starts a command the command list does not hold; 0 when the jobs
    // cannot be read.
    int DisableOrphanJobs(TRV_ConfigObj* userConfig, TRV_ConfigObj* commands);

    std::string m_LoginMessage;
    int m_LoginUnanswered = 0;
    int m_LoginDropped = 0;
};
