// TRV_HarbrookCtrl: the top object of the server program. It owns the
// product and user configurations, the command-line parameters ("Params"),
// the message log that receives every message of the process, the report
// manager and the task manager for its whole life, and while the server
// runs the agent factory and the command server on the control port. Init
// turns the command line and the configuration files into objects,
// DoStartServer brings the parts up in their order, Run keeps the server
// running (a loop that wakes every 100 ms for stop, restart and web-server
// requests) and StopAll takes everything down in the reverse order; the
// user configuration is saved when a run ends normally.
//
// Threads: in console mode Run executes on the program's main thread; as a
// daemon on the controller's own thread (StartProcess / StopProcess from
// the main thread). Agents on the connections' threads read its parts and
// raise the request flags, which are atomics that only Run clears. The
// command operations (ExecuteCommand and the others) run on their caller's
// thread and submit through the task manager's queue.
#pragma once

#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "monitors/TRV_SystemMonitor.h"
#include "net/TRV_NetShareCtrl.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "containers/TRV_List.h"
#include "logs/TRV_HbkLog.h"
#include "monitor/TRV_ReportSender.h"
#include "monitor/TRV_SpaceMonCtrl.h"
#include "reportstore/TRV_HbkReportManager.h"
#include "remote/TRV_BatchCommandList.h"
#include "manager/TRV_TikaDataClientManager.h"
#include "service/TRV_HbkServerSettings.h"
#include "tasks/TRV_TaskManager.h"
#include "threads/TRV_ThreadObj.h"

class TRV_ActionCtrl;
class TRV_Command;
class TRV_HarbrookFact;
class TRV_HarbrookServer;
class TRV_HbkWebSrv;
class TRV_NetSettings;
class TRV_SearchRuleList;
class TRV_TaskRef;
struct TRV_TaskStart;

// Product type of the server.
constexpr uint32_t TRV_HBK_SERVER_PRODUCT_TYPE = 23;
// Messages of the controller kept as constants so that callers and tests
// name them once.
constexpr const char* TRV_MSG_CTRL_STARTED = "%s v%s Started on - %s:%ld";
constexpr const char* TRV_MSG_CTRL_COMPLETED = "%s Initialization Completed";
constexpr const char* TRV_MSG_CTRL_PORT = "Cannot start server on port - %lu";
constexpr const char* TRV_MSG_CTRL_RESTART = "------------ SERVER RESTART COMMAND ------------";
// The file beside the user configuration into which a first start writes the
// password of the administrator it made (mode 0600).
constexpr const char* TRV_HBK_ADMIN_PASSWORD_FILE = "admin_password";
// The longest value of one command-line option (the words of an option
// joined by blanks); longer values are refused.
constexpr uint32_t TRV_HBK_PARAM_VALUE_SIZE = 1040;
// The main loop's wait (ms).
constexpr uint32_t TRV_HBK_CTRL_POLL = 100;
// Refusals of the command line, before anything starts: a port option's
// value that is no port (1 to 65535), missing, or more than one word, an
// option the server does not know, an option given twice.
constexpr const char* TRV_MSG_CTRL_INVALID_PORT = "Invalid port - %s";
constexpr const char* TRV_MSG_CTRL_PORT_MISSING = "The option %s needs a port: %s <Port>";
constexpr const char* TRV_MSG_CTRL_PORT_WORDS = "The option %s takes one port, not \"%s\"";
constexpr const char* TRV_MSG_CTRL_UNKNOWN_OPTION = "Unknown option - %s";
constexpr const char* TRV_MSG_CTRL_OPTION_TWICE = "The option %s is given twice";

class TRV_HarbrookCtrl : public TRV_ThreadObj {
public:
    TRV_HarbrookCtrl();
    ~TRV_HarbrookCtrl() override;
    TRV_HarbrookCtrl(const TRV_HarbrookCtrl&) = delete;
    TRV_HarbrookCtrl& operator=(const TRV_HarbrookCtrl&) = delete;

    // ---- life cycle
    // Parses the command line and loads the configurations.
    int Init(int argc, const char* const* argv);
    // Fills "Params"; 0 for a command line CheckCommandLine refuses (its
    // text reported at error level).
    int ParseCommandLine(int argc, const char* const* argv);
    // The server's options ("console", "conf_name", "control_port",
    // "web_server_port") each given once, the ports' values each a port:
    // 1, else 0 with the first refusal's text in *refusal.
    static int CheckCommandLine(int argc, const char* const* argv, std::string* refusal);
    // Starts the controller thread, which runs Run (daemon mode).
    int StartProcess();
    // Stops the controller thread when it runs (the run shuts down in order
    // and saves the user configuration) and leaves the controller idle. 1.
    int StopProcess();
    uint32_t ThreadFunc() override;
    // Start-up, main loop and shut-down; 1 when the run ended normally.
    int Run();
    int DoStartServer();
    int StopAll();
    // The web interface: a start replaces a running one and listens on the
    // web port ("web_server_port" overrides the user configuration's); a
    // failure is reported and gives 0 (at the start it fails the start, as
    // the control port's does). StopWebServer gives 1.
    int StartWebServer();
    int StopWebServer();

    // ---- requests of agents and signals (served by Run within 100 ms)
    void RequestRestart() { m_RestartRequest.store(1); }
    void RequestWebServerStart() { m_WebStartRequest.store(1); }
    void RequestWebServerStop() { m_WebStopRequest.store(1); }
    // Called once start-up succeeded (each start and restart); the daemon
    // tells the service manager it is ready.
    void SetStartedCallback(void (*callback)(void* userData), void* userData);

    // ---- system log and task events
    // Writes the formatted text to the system log under the product's name
    // with the event id 200 times the product type.
    int LogSystemEvent(uint32_t level, const char* format, ...) __attribute__((format(printf, 3, 4)));
    static int TaskProcessCallback(uint32_t taskId, uint32_t event, uint32_t value, void* userData);

    // ---- command execution (caller's thread)
    int ExecuteCommand(TRV_Command* command, TRV_List<uint32_t>* inputDirs, TRV_List<uint32_t>* inputFiles,
                       uint32_t startMode, uint32_t commandGroupId, uint32_t* taskId);
    // Saved commands by exact name; the path of an XML command file only
    // when allowCommandFiles is set (local callers, never a client's text).
    int ExecuteCommandByName(const char* name, TRV_List<uint32_t>* inputDirs, TRV_List<uint32_t>* inputFiles,
                             uint32_t startMode, uint32_t commandGroupId, uint32_t* taskId,
                             int allowCommandFiles = TRV_TASK_SAVED_COMMANDS_ONLY);
    int ExecuteCommandGroup(TRV_Command* command, uint32_t startMode, uint32_t* taskId);
    int StartHsmPreviewProc(uint32_t previewTaskId, uint32_t startMode, uint32_t commandGroupId, uint32_t* taskId);
    int StartSyncPreviewProc(uint32_t previewTaskId, uint32_t startMode, uint32_t commandGroupId, uint32_t* taskId);
    // 1 when the task is a preview whose plan takes a selection now: a
    // finished organizing preview, or a synchronization preview not yet
    // carried out (reported unless quiet).
    int PreviewAcceptsSelection(uint32_t previewTaskId, int quiet);
    // The ticks of the report file (an edited copy of the preview's plan)
    // taken into the stored report of such a preview task, which its
    // execution then loads. The file's actions must be the stored ones, row
    // by row; nothing else of it is used. 1 when the stored report was
    // written; otherwise the stored report is left as it was.
    int UpdatePreviewReport(uint32_t previewTaskId, const char* editedFile);
    int StartFimUpdate(TRV_Command* command, uint32_t* taskId);
    int StartAutoCommands();

    // ---- per command type: each runs the command through its task kind
    // (TRV_TaskKinds) with a server action controller, as ExecuteCommand
    // does; the optional caller values are those of the types that take
    // them (ExecuteCommand passes none).
    int ExecuteSearchCommand(TRV_Command* command, TRV_List<uint32_t>* inputDirs, TRV_List<uint32_t>* inputFiles,
                             const TRV_SearchRuleList* rules, uint32_t startMode, uint32_t commandGroupId,
                             uint32_t* taskId);
    // A change monitor of the input directories (start mode always 1);
    // refused when a running monitor watches one of them.
    int ExecuteMonCommand(TRV_Command* command, TRV_List<uint32_t>* inputDirs, uint32_t commandGroupId,
                          uint32_t* taskId);
    int ExecuteHsmCommand(TRV_Command* command, TRV_List<uint32_t>* inputDirs, TRV_List<uint32_t>* inputFiles,
                          uint32_t startMode, uint32_t commandGroupId, uint32_t* taskId);
    int ExecuteClsCommand(TRV_Command* command, TRV_List<uint32_t>* inputDirs, TRV_List<uint32_t>* inputFiles,
                          const char* pluginName, uint32_t startMode, uint32_t commandGroupId, uint32_t* taskId);
    int ExecuteSizeCommand(TRV_Command* command, TRV_List<uint32_t>* inputDirs, TRV_List<uint32_t>* inputFiles,
                           uint32_t startMode, uint32_t commandGroupId, uint32_t* taskId);
    int ExecuteDupCommand(TRV_Command* command, TRV_List<uint32_t>* inputDirs, TRV_List<uint32_t>* inputFiles,
                          uint32_t startMode, uint32_t commandGroupId, uint32_t* taskId);
    // The other types with a task kind (hash, copy, move, delete, sync,
    // integrity verification, the disk cleaner, attributes, secure copy and
    // sync, the benchmark, compare, real-time sync, compression preview and
    // compression).
    int ExecuteEngineCommand(TRV_Command* command, TRV_List<uint32_t>* dirs, TRV_List<uint32_t>* files,
                             uint32_t startMode, uint32_t groupId, uint32_t* taskId);

    // ---- parts (owned for the controller's life)
    TRV_HbkConfig* GetConfig() { return &m_Config; }
    TRV_HbkConfigUser* GetUserConfig() { return &m_UserConfig; }
    TRV_ConfigObj* GetParams() { return &m_Params; }
    TRV_HbkLog* GetMessageLog() { return &m_MessageLog; }
    TRV_HbkReportManager* GetReportManager() { return &m_ReportManager; }
    TRV_TaskManager* GetTaskManager() { return &m_TaskManager; }
    // The text-extraction client manager of the text rules: made at
    // start-up, gone at shut-down; null while the server does not run.
    TRV_TikaDataClientManager* GetTikaManager() const { return m_TikaManager.get(); }
    // CPU, memory and system-disk figures, sampled while the server runs.
    TRV_SystemMonitor* GetSystemMonitor() { return &m_SystemMonitor; }
    TRV_BatchCommandList* GetBatchCommands() { return &m_BatchCommands; }
    // The report uploader ("SendReports"): started at start-up and by a
    // saved user configuration that switches it on, stopped when it is
    // switched off and at shut-down. Null while it does not run.
    int DoStartReportSender();
    int DoStopReportSender();
    TRV_ReportSender* GetReportSender() const { return m_ReportSender.get(); }
    // The disk space monitor: started last at start-up, stopped first at
    // shut-down. Null while the server does not run.
    TRV_SpaceMonCtrl* GetSpaceMonitor() const { return m_SpaceMonitor.get(); }
    TRV_HarbrookFact* GetFactory() const { return m_Factory; }
    TRV_HarbrookServer* GetCmdServer() const { return m_CmdServer; }
    // The control port's settings (server.conf), read by Init.
    const TRV_HbkServerSettings& GetServerSettings() const { return m_ServerSettings; }
    // The web interface while it runs, else null (the controller's thread).
    TRV_HbkWebSrv* GetWebServer() const { return m_WebServer.get(); }
    int IsConsole() const { return m_Console; }
    const char* GetHostName() const { return m_HostName; }
    // 10 idle, 11 running, 1 finished, 0 failed.
    uint32_t GetProcessStatus() const { return m_ProcessStatus.load(); }
    // The port the command server listens on (0 while stopped).
    uint16_t GetControlPort() const { return m_Port.load(); }
    // The port the web interface listens on (0 while it does not run).
    uint16_t GetWebServerPort() const { return m_WebPort.load(); }
    // Waits for the task's Ready event in bounded steps while the task
    // manager runs, then gives its id.
    int TakeTaskId(const TRV_TaskRef& task, uint32_t* taskId);

private:
    // A server without any account makes its administrator (the user
    // configuration's account name, every permission) and saves it: the
    // password given at installation ($HARBROOK_ADMIN_PASSWORD, or the file
    // of "AdminPasswordFile"), else a random one written once to
    // TRV_HBK_ADMIN_PASSWORD_FILE beside the user configuration. 0 when the
    // account cannot be made or saved.
    int EnsureAdministrator();
    // The daemon's certificate, made now when missing, copied (0644) as
    // server.crt into the product configuration directory, where the
    // service's users read it (its own directory is the service's alone).
    // A copy that cannot be written is a warning, not a failed start.
    void PublishCertificate(const TRV_NetSettings& settings);
    // The server's own state (TRV_SetOwnState): what its writers may change
    // in read-only mode.
    std::vector<std::string> OwnState();
    // The process's read-only gate, closed while the mode is on.
    void InstallReadOnlyGate();
    // Fatal start-up message: the console's reporter, else the system log.
    void ReportFatal(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // A 16-bit number option of "Params" in place of the default.
    uint16_t PortOption(const char* name, uint16_t fallback);
    // A new server action controller, the start the function makes with it
    // (the task manager's Do operation of the type) and the task's id.
    int SubmitTask(const char* noCtrlMessage, const std::function<int(TRV_ActionCtrl*, TRV_TaskRef*)>& start,
                   uint32_t* taskId);
    // The command run through its task kind as a client's start, with a
    // server action controller; the task's id.
    int SubmitKind(const TRV_TaskStart& start, uint32_t* taskId);
    // Once the server is quiet after work (no task running or pending, after
    // tasks ran or connections closed, those of the control port or of the
    // web server: a burst of slow web clients leaves the TLS sessions and
    // buffers of its connections free), gives the allocator's free memory
    // back to the system, at most once a second: a burst of starts from many
    // clients would otherwise leave the process at its peak size. Main loop.
    void ReleaseMemoryWhenQuiet();

    TRV_HbkConfig m_Config;
    TRV_ConfigObj m_Params;
    TRV_HbkConfigUser m_UserConfig;
    TRV_HbkServerSettings m_ServerSettings;
    TRV_HbkReportManager m_ReportManager;
    // The batch commands of the run (memory only); before the task manager,
    // which refers to it.
    TRV_BatchCommandList m_BatchCommands;
    TRV_TaskManager m_TaskManager;
    std::unique_ptr<TRV_TikaDataClientManager> m_TikaManager;
    TRV_SystemMonitor m_SystemMonitor;
    TRV_NetShareCtrl m_ShareCtrl{&m_UserConfig.GetLock()};
    int m_Console = 0;
    std::atomic<int> m_RestartRequest{0};
    std::atomic<int> m_WebStartRequest{0};
    std::atomic<int> m_WebStopRequest{0};
    // ReleaseMemoryWhenQuiet's state: work seen since the last release, the
    // connections counted at the last pass, the time of the last release.
    bool m_ReleaseDue = false;
    uint32_t m_LastAgentCount = 0;
    uint32_t m_LastWebCount = 0;
    uint64_t m_LastRelease = 0;
    char m_HostName[260] = {};
    TRV_HbkLog m_MessageLog;
    std::atomic<uint32_t> m_ProcessStatus{10};
    std::atomic<uint16_t> m_Port{0};
    std::atomic<uint16_t> m_WebPort{0};
    TRV_HarbrookFact* m_Factory = nullptr;
    TRV_HarbrookServer* m_CmdServer = nullptr;
    std::unique_ptr<TRV_HbkWebSrv> m_WebServer;
    std::mutex m_ReportSenderLock;
    std::unique_ptr<TRV_ReportSender> m_ReportSender;
    std::unique_ptr<TRV_SpaceMonCtrl> m_SpaceMonitor;
    void (*m_StartedCallback)(void*) = nullptr;
    void* m_StartedUserData = nullptr;
};
