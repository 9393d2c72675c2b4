// The desktop client's main window: the one connection to a server (one
// TRV_HarbrookInterface, null while disconnected), copies of the connected
// server's product and user configuration, the client's own configuration
// pair (profile "_client"), the client message log, the busy counter of the
// update locks, the commands view, the side bar, the server log view and the
// status shown in the status bar and the tray. Core and actions here,
// configuration handling in TRV_ClientGuiConfig.cpp, construction in
// TRV_ClientGuiInit.cpp, the 500 ms poll in TRV_ClientGuiUpdate.cpp. GUI
// thread only; the status poll runs on a connection and thread of its own
// (TRV_ServerPoller) and hands its results over by a queued signal.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <QMainWindow>
#include <QPointer>
#include <QSystemTrayIcon>

#include "containers/TRV_List.h"
#include "core/TRV_Object.h"
#include "core/TRV_Reporter.h"
#include "net/TRV_NetSettings.h"

class QAction;
class QContextMenuEvent;
class QLabel;
class QMenu;
class QSplitter;
class QStackedWidget;
class QToolBar;
class QToolButton;
class QTreeWidgetItem;
class TRV_ClientInstance;
class TRV_ClientLogView;
class TRV_ClientSideBar;
class TRV_Command;
class TRV_CommandView;
class TRV_ConfigObj;
class TRV_HarbrookInterface;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_HbkLog;
class TRV_HbkUpdate;
class TRV_HbkUpdateManager;
class TRV_SearchRuleList;
class TRV_ServerPoller;
class TRV_ServerWait;
struct TRV_ClientAddPlaces;
struct TRV_ClientConfigCopies;
struct TRV_ClientConfigCopy;
struct TRV_ResultWindowOwner;
struct TRV_ServerPollResult;
struct tagTRV_ERROR_DESCR;

// The client's own version, compared with the update check's.
constexpr const char* TRV_CLIENT_VERSION = "16.8.24";
// The window's title; it never changes (the state shows in the status bar).
constexpr const char* TRV_CLIENT_TITLE = "Harbrook Client";
// The client option (an advanced option of its user configuration, on by
// default) that asks before a command that changes files starts.
constexpr const char* TRV_CLIENT_CONFIRM_CHANGES = "Confirm Commands That Change Files";

// A message box of the level: 3 information "Message", 4 warning "Warning",
// any other critical "Error"; one OK button. 1.
int TRV_ClientShowMessage(QWidget* parent, uint32_t level, const char* text);

class TRV_ClientGui;
// The editor of a command type (the Configure...Command members below).
using TRV_ClientCommandEditor = int (TRV_ClientGui::*)(TRV_Command* command, int load, int editMode,
                                                       const char* reportTitle, TRV_SearchRuleList* rules);

class TRV_ClientGui : public QMainWindow, public TRV_Object {
    Q_OBJECT
    friend class TRV_ClientUpdateLock;

public:
    TRV_ClientGui(QWidget* parent, TRV_ConfigObj* params);
    ~TRV_ClientGui() override;
    TRV_ClientGui(const TRV_ClientGui&) = delete;
    TRV_ClientGui& operator=(const TRV_ClientGui&) = delete;

    // ---- start-up (TRV_ClientGuiConfig.cpp, TRV_ClientGuiInit.cpp)
    // Loads the client's configuration and takes the single-instance name;
    // 0 when the program must end (a failure shown, or a running window
    // told to come to the front).
    int LoadConfig();
    // 1 when a running main window of this user, desktop and configuration
    // was found and told to restore itself; else this window takes the name.
    int ActivatePrevInstance();
    // Shows and activates the window (out of the tray when hidden there). 1.
    int RestoreWindow();
    int InitGui();
    int InitMenus();
    int InitToolBar();
    int InitCommandView();
    int InitStatusBar();
    int InitLayout(uint32_t layoutId);
    int UpdateToolBarButtons(uint32_t layoutId);
    int ShowCommandMenu(QContextMenuEvent* event);

    // ---- connection
    int CheckConnected();
    int DoConnect(const char* host, uint16_t port, const char* user, const char* password, int report,
                  uint32_t wait);
    // A connect the user asked for that failed: the text (its first line
    // the server, then why) in a message box and in the log pane.
    void ShowConnectFailure(const std::string& text);
    int SetClientStatus(int status, const char* text);
    int ShowStatusIcon(uint32_t statusCode, const char* text);
    // Every reported message of the process arrives here.
    int OnPlatformError(uint32_t level, const char* text);
    int InitSysTray();
    int UpdateTrayIcon();

    // ---- configuration (TRV_ClientGuiConfig.cpp)
    int LoadServerConfig(int report);
    int LoadGuiOptions();
    int CopyGuiOptions(TRV_HbkConfigUser* from, TRV_HbkConfigUser* to);
    int SaveGuiState();
    int SaveWindowGeometry();
    int RestoreWindowGeometry(int* showMaximized);
    int CenterWindow(int* showMaximized);
    // The TLS settings of the client's connections: the utility's (the
    // trusted certificate from the environment or beside the configuration).
    TRV_NetSettings GetNetSettings() const;

    // ---- periodic update (TRV_ClientGuiUpdate.cpp)
    int FillCommandList();
    int FillCommandItems(TRV_ConfigObj* commands);
    int UpdateCommandItems(TRV_ConfigObj* commands);
    int UpdateCommandItem(QTreeWidgetItem* item, TRV_ConfigObj* command, int force);
    int ClearCommandSelection();

    // ---- commands (guiclient/commands/TRV_ClientGuiCommands.cpp)
    // Asks for the name of a new command until it is valid and unused; 0
    // when cancelled.
    int GetCommandName(const char* prompt, char* name);
    // The editors of the command types: fill the command's inputs, inputs
    // mode and settings from their dialogs; 1 when accepted. load: the
    // command holds stored settings; title and rules (may be null) preset
    // a new command.
    int ConfigureDuplicatesCommand(TRV_Command* command, int load, int editMode, const char* reportTitle,
                                   TRV_SearchRuleList* rules);
    int ConfigureClassifyCommand(TRV_Command* command, int load, int editMode, const char* reportTitle,
                                 TRV_SearchRuleList* rules);
    int ConfigureSearchCommand(TRV_Command* command, int load, int editMode, const char* reportTitle,
                               TRV_SearchRuleList* rules);
    int ConfigureAnalyzeCommand(TRV_Command* command, int load, int editMode, const char* reportTitle,
                             TRV_SearchRuleList* rules);
    int ConfigureCopyCommand(TRV_Command* command, int load, int editMode, const char* reportTitle,
                             TRV_SearchRuleList* rules);
    int ConfigureSyncCommand(TRV_Command* command, int load, int editMode, const char* reportTitle,
                             TRV_SearchRuleList* rules);
    int ConfigureCompareCommand(TRV_Command* command, int load, int editMode, const char* reportTitle,
                                TRV_SearchRuleList* rules);
    int ConfigureZipCommand(TRV_Command* command, int load, int editMode, const char* reportTitle,
                            TRV_SearchRuleList* rules);
    int ConfigureScopyCommand(TRV_Command* command, int load, int editMode, const char* reportTitle,
                              TRV_SearchRuleList* rules);
    int ConfigureSsyncCommand(TRV_Command* command, int load, int editMode, const char* reportTitle,
                              TRV_SearchRuleList* rules);
    int ConfigureRtsCommand(TRV_Command* command, int load, int editMode, const char* reportTitle,
                            TRV_SearchRuleList* rules);
    // guiclient/commands/TRV_ClientGuiMonitorCommands.cpp. The integrity
    // editor adds a new command (add 1) to the server itself.
    int ConfigureMonitorCommand(TRV_Command* command, int load, int editMode, const char* reportTitle,
                                TRV_SearchRuleList* rules);
    int ConfigureFimCommand(TRV_Command* command, int load, int add);
    // The integrity editor in the shape of the others: a new command (load
    // 0) is added to the server by the editor itself.
    int EditFimCommand(TRV_Command* command, int load, int editMode, const char* reportTitle,
                       TRV_SearchRuleList* rules);
    // The editor of an operation kind that has an editor class of its own
    // (guiclient/commands/TRV_ClientOperationEditor.h).
    template <class Editor>
    int ConfigureOperation(TRV_Command* command, int load, int editMode, const char* reportTitle,
                           TRV_SearchRuleList* rules);
    // guiclient/commands/TRV_ClientGuiSetup.cpp; the first four run their
    // kinds' editor classes.
    int ConfigureDeleteCommand(TRV_Command* command, int load, int editMode, const char* reportTitle,
                               TRV_SearchRuleList* rules);
    int ConfigureAttributesCommand(TRV_Command* command, int load, int editMode, const char* reportTitle,
                                   TRV_SearchRuleList* rules);
    int ConfigurePZipCommand(TRV_Command* command, int load, int editMode, const char* reportTitle,
                             TRV_SearchRuleList* rules);
    int ConfigureHsmCommand(TRV_Command* command, int load, int editMode, const char* reportTitle,
                            TRV_SearchRuleList* rules);
    int ConfigureGroupCommand(TRV_Command* command, int load, int editMode, const char* reportTitle,
                              TRV_SearchRuleList* rules);

    // Rename, copy, delete, order, export and import of the saved commands
    // (guiclient/commands/TRV_ClientGuiCommands.cpp).
    // "%s - %s" of the title and the current date and time, with a counter
    // added while a command of that name exists. 1.
    int MakeTimedCommandName(const char* title, char* name, uint32_t length);
    int SelectCommandByName(const char* name);
    // Fetches the command and runs the editor of its type on it; 1 when
    // it was saved back on the server.
    int EditCommand(const char* name);
    // The warning that a server under a system account reaches no network
    // shares. 1.
    int ShowServiceAccountWarning();
    // 1 when every input directory of the saved command can be opened from
    // this computer (an advisory check: the server authorizes the start).
    int CheckClientPermissions(const char* name);

    // ---- starting commands and following their tasks (guiclient/tasks)
    int StartSelectedCommands(uint32_t startMode);
    // Before a saved command starts from the window: when its run deletes,
    // moves or overwrites files and the client option asks, the question
    // naming the command, its inputs and what it does, No by default. 1 to
    // start it, 0 when the user said no or the command cannot be read.
    int ConfirmCommandStart(const char* name);
    int ExecuteCommand(const char* name);
    // The task progress window over the task; 0 when it cannot start.
    int ShowTaskProgress(uint32_t taskId, int autoClose);
    // The result window of an ended task; 1 when one was shown.
    int ViewTaskResults(uint32_t taskId, uint32_t taskType, uint32_t status, uint32_t processMode, const char* name,
                        uint32_t totalFiles, uint64_t totalSpace);
    // Copies the task's report file from the server into the file.
    int DownloadTaskResults(uint32_t taskId, const char* localPath);
    int UploadTaskResults(uint32_t taskId, const char* localPath);
    int ViewMonitorTask(uint32_t taskId, uint32_t status, const char* name);
    int ViewSyncPreview(uint32_t taskId);
    int ViewHsmPreview(uint32_t taskId, const char* name);
    // Quick starts over the inputs (guiclient/tasks/TRV_ClientGuiProc.cpp):
    // a new command of a kind with a quick start (its client row) under a
    // name made from the row's title and the time; 0 for another kind.
    int RunQuickStart(uint32_t type, TRV_List<unsigned long>* dirs, TRV_List<unsigned long>* files);
    int RunDiskAnalysis(TRV_List<unsigned long>* dirs, TRV_List<unsigned long>* files);
    int RunFileClassification(TRV_List<unsigned long>* dirs, TRV_List<unsigned long>* files);
    int RunDuplicatesSearch(TRV_List<unsigned long>* dirs, TRV_List<unsigned long>* files);
    int RunFileSearch(TRV_List<unsigned long>* dirs, TRV_List<unsigned long>* files);
    // The hard disks of the server's machine; 1 when one was added.
    int GetServerDiskInputs(TRV_List<unsigned long>* dirs);
    // A new command of the name and type over the inputs, set up in the
    // editor as a new command that starts (the report title and the rules
    // preset it when given), added to the server and run at once: the
    // result of ExecuteCommand, or 0 when it was not created.
    int RunNewCommand(const char* name, uint32_t type, TRV_ClientCommandEditor editor, TRV_List<unsigned long>* dirs,
                      TRV_List<unsigned long>* files, const char* reportTitle, TRV_SearchRuleList* rules);

    // ---- the command wizard (guiclient/commands/TRV_ClientGuiWizard.cpp)
    // The wizard's command of each type under the unique name, with the
    // report title and the rules, over the inputs (null: every hard disk
    // of the server), set up in the type's editor, added and started.
    int StartAnalyzeWizard(const char* name, const char* reportTitle, TRV_SearchRuleList* rules,
                           TRV_List<unsigned long>* dirs);
    int StartClassifyWizard(const char* name, const char* reportTitle, TRV_SearchRuleList* rules,
                            TRV_List<unsigned long>* dirs);
    int StartDuplicatesWizard(const char* name, const char* reportTitle, TRV_SearchRuleList* rules,
                              TRV_List<unsigned long>* dirs);
    int StartSearchWizard(const char* name, const char* reportTitle, TRV_SearchRuleList* rules,
                          TRV_List<unsigned long>* dirs);
    int StartMonitorWizard(const char* name, const char* reportTitle, TRV_SearchRuleList* rules,
                           TRV_List<unsigned long>* dirs);

    // ---- network (guiclient/netbatch/TRV_ClientGuiNetwork.cpp)
    // The quick start of the type (search, classification, disk space
    // analysis, duplicates) over the share paths; 0 when the user cancels
    // or the server refuses.
    int RunNetworkCommand(uint32_t type, const char* title, TRV_List<unsigned long>* shares);

    // ---- result windows standing beside this one (TRV_ClientGuiReports.cpp)
    // The owner of a result window shown modeless beside this window: the
    // window keeps what it reads (keep) until it is destroyed, and is
    // listed here until then; it goes when it is closed, at a connect to a
    // server and when this window closes.
    TRV_ResultWindowOwner ResultWindowOwner(std::shared_ptr<void> keep);
    // Copies of the connected server's configuration pair and of the
    // client's, for such a window; 0 when a copy failed.
    int CopyConfigs(TRV_ClientConfigCopies* copies) const;
    // The client's pair alone; null when the copy failed.
    std::shared_ptr<TRV_ClientConfigCopy> CopyClientConfig() const;
    // The result windows open now.
    std::vector<QWidget*> GetResultWindows() const;
    // Destroys the result windows now.
    void CloseResultWindows();
    // Destroys the change monitor windows among them (they use the connection).
    void CloseMonitorWindows();

    // ---- accessors
    TRV_HarbrookInterface* GetInterface() const { return m_Interface.get(); }
    // The busy state and Cancel of the calls the user waits for.
    TRV_ServerWait* GetServerWait() const { return m_ServerWait.get(); }
    TRV_HbkConfig* GetServerConfig() const { return m_ServerConfig.get(); }
    TRV_HbkConfigUser* GetServerUserConfig() const { return m_ServerUserConfig.get(); }
    TRV_HbkConfig* GetClientConfig() const { return m_ClientConfig.get(); }
    TRV_HbkConfigUser* GetClientUserConfig() const { return m_ClientUserConfig.get(); }
    TRV_HbkLog* GetMessageLog() const { return m_MessageLog.get(); }
    TRV_ConfigObj* GetParams() const { return m_Params; }
    TRV_ClientSideBar* GetSideBar() const { return m_SideBar; }
    TRV_CommandView* GetCommandView() const { return m_CommandView; }
    TRV_ClientLogView* GetLogView() const { return m_LogView; }
    QToolBar* GetToolBar() const { return m_ToolBar; }
    QLabel* GetStatusTextLabel() const { return m_StatusText; }
    QLabel* GetStatusIconLabel() const { return m_StatusIcon; }
    QToolButton* GetUpdateButton() const { return m_UpdateButton; }
    QSystemTrayIcon* GetTrayIcon() const { return m_TrayIcon; }
    // The "Add New" actions of the kinds that change files, each once (the
    // menus that list them share them).
    const TRV_List<QAction*>* GetReadOnlyActions() const { return &m_ReadOnlyActions; }
    // Every action of the menus, the toolbar and the context menu, by name:
    // the slot's ("StartCommand"), "Add:" and the kind's command word for an
    // "Add New" entry ("Add:search"), "Tool:" and the text for a toolbar
    // button ("Tool:Start"). Each is made once; null for an unknown name.
    QAction* GetAction(const std::string& name) const;
    const std::map<std::string, QAction*>& GetActions() const { return m_Actions; }
    int GetBusyCounter() const { return m_BusyCounter; }
    uint32_t GetLayoutId() const { return m_LayoutId; }
    int GetClientStatus() const { return m_ClientStatus; }
    const char* GetStatusText() const { return m_TrayText; }
    const char* GetConnectionTitle() const { return m_ConnectionTitle; }
    uint32_t GetPermissions() const { return m_Permissions; }
    uint32_t GetClientUserId() const { return m_ClientUserId; }
    uint32_t GetServerProductType() const { return m_ServerProductType; }
    const char* GetServerVersion() const { return m_ServerVersion; }
    const char* GetServerHostName() const { return m_ServerHostName; }
    int GetServiceRunsAsSystem() const { return m_ServiceRunsAsSystem; }
    uint32_t GetLastMessageId() const { return m_LastMessageId; }
    uint32_t GetTickCount() const { return m_TickCount; }
    int GetTimerId() const { return m_TimerId; }
    int IsHiddenInTray() const { return m_HiddenInTray; }
    int IsConfigLoaded() const { return m_ConfigLoaded; }
    int IsAutoReconnectHeld() const { return m_LoginRefused; }
    // The last poll failed: the lists keep their last data, greyed, and the
    // connection is made again in place (the same interface object, which
    // open windows may hold) every 5 seconds.
    int IsConnectionLost() const { return m_ConnectionLost; }
    // File > Disconnect: no automatic reconnect until the user connects.
    int IsUserDisconnected() const { return m_UserDisconnected; }
    const char* GetConfigName() const { return m_ConfigName; }

public slots:
    void ClearServerDebugLog();
    void TrayIconActivated(QSystemTrayIcon::ActivationReason reason);
    void SysTrayShowWindow();
    void ConnectToServer();
    void DefaultConnect();
    // The connect at the start, once the window shows: the saved connection
    // silently; at a first start with nothing saved (the default connection
    // without a password, no server named on the command line) the connect
    // dialog, unless the window starts minimized or in the tray.
    void StartConnect();
    void Disconnect();
    // File > Disconnect: the connection ends and stays ended until the user
    // connects again.
    void UserDisconnect();
    void BackupConfiguration();
    // A native report file in the result window of its type.
    void OpenReportFile();
    // The browser over the server's reports with the filter text (may be
    // null). 1 when it was shown.
    int ShowReportsBrowser(const char* filter);
    void RestoreConfiguration();
    // The report database window over the user's report database.
    void ViewDatabaseReports();
    // The reports browser over the connected server's reports: all of
    // them, or those of the selected command (its name as the filter).
    void ViewAllReports();
    void ViewCommandReports();
    // The disk space monitors window over the connected server (its
    // configuration reloaded first).
    void ManageSpaceMonitors();
    void ResetConfiguration();
    void Exit();
    void ManageTikaConfig();
    void ViewMessageConsole();
    void SyncServerConfiguration();
    // TRV_ClientGuiOptions.cpp
    void ServerOptions();
    void InitialConfiguration();
    void OpenDiskSmart();
    void SwitchLayout();
    void AboutServer();
    void OnlineHelp();
    void ReleaseNotes();
    void ProductWebPage();
    // The Add slots: a new command of the kind, named, set up in the kind's
    // editor and added to the server (the client's operation rows,
    // commands/TRV_ClientOperationKinds.h).
    void AddCommandOfKind(uint32_t type);
    void AddSearchCommand();
    void AddClassifyCommand();
    void AddDuplicatesCommand();
    void AddAnalyzeCommand();
    void AddSyncCommand();
    void AddCompareCommand();
    void AddCopyCommand();
    void AddMoveCommand();
    void AddZipCommand();
    void AddScopyCommand();
    void AddSsyncCommand();
    void AddRtsCommand();
    void AddDeleteCommand();
    void AddAttributesCommand();
    void AddPZipCommand();
    void AddHsmCommand();
    void AddMonitorCommand();
    void AddFimCommand();
    void AddGroupCommand();
    // The update window over the connected server's host (Help > Check For
    // Updates, and the " - Update - " button once a newer version is
    // known); the window closes when the verified package went to the
    // installer.
    void CheckServerUpdates();
    void ManagePlugins();
    void EditCommand();
    void RenameCommand();
    void CopyCommand();
    void DeleteCommand();
    void MoveCommandUp();
    void MoveCommandDown();
    void ExportCommand();
    void ImportCommand();
    // guiclient/tasks
    void StartCommand();
    void StartCommandParallel();
    void CommandClicked(QTreeWidgetItem* item, int column);
    void PauseCommand();
    void StopCommand();
    void ViewCommandErrors();
    void StartDiskAnalysis();
    void StartFileClassification();
    void StartDuplicatesSearch();
    void StartFileSearch();
    // The command wizard: a ready-made command chosen by operation and
    // target, named, set up, added and started.
    void StartWizard();
    void ViewServer();
    void ManageTasks();
    void ManagePeriodicJobs();

    void AnalyzeNetwork();
    void ManageBatchCommands();
    // 1 when a network drive was connected on the server.
    int ConnectNetworkDrive();
    void ManageNetworkShares();
    void ManageNetworkDrives();

private slots:
    // A poll's result (TRV_ClientGuiUpdate.cpp): the status bar, side bar,
    // rows, tray and server log, or the lost connection.
    void ShowServerStatus(std::shared_ptr<TRV_ServerPollResult> result);

protected:
    void timerEvent(QTimerEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Makes the window's actions once: the rows of the menus' actions and
    // one "Add New" action per kind of the client's operation rows (those
    // that change files go to the read-only list).
    void InitActions();
    // A new action of the window, kept under the name.
    QAction* MakeAction(const std::string& name, const QString& text, const char* icon);
    // The named actions in order into the menu, "-" a separator.
    void AddActions(QMenu* menu, std::span<const char* const> names);
    // The "Add New" actions of the client's operation rows at their places
    // in the menu.
    void AddCommandEntries(QMenu* menu, uint8_t TRV_ClientAddPlaces::*place);
    // Enables the actions of the read-only list when the server is not in
    // read-only mode, and disables them when it is.
    void ApplyReadOnlyMode();
    // The saved connection with the start options over it.
    void GetConnectDefaults(char* host, uint16_t* port, char* user, char* password) const;
    void CollectUpdateCheck();
    // The live state of the connection to the host: lists back, status bar
    // and tray.
    void ShowConnected(const char* host);
    // A failed poll: the lists keep their last data greyed, the status bar
    // says when the connection was lost.
    void ShowConnectionLost();
    // Connects and logs in again on the same interface object with the
    // saved connection; 1 when the window is live again.
    int Reconnect();
    // Greys (or brings back) the lists that show the server's data.
    void SetServerViewsEnabled(bool enabled);
    int OpenAddress(const char* address);
    // A Help entry: the configured address when there is one (its setting
    // named by key), else the product document installed with the program
    // (TRV_HbkFindDocument); a message says why nothing opened. 1 when opened.
    int OpenHelp(const char* address, const char* key, const char* document);

    int m_TimerId = -1;
    uint32_t m_TickCount = 0;
    int m_LogErrors = 0;
    int m_ConfigLoaded = 0;
    int m_ConsoleOpen = 0;
    uint32_t m_LastMessageId = 0xFFFFFFFFu;
    uint32_t m_LastCommandsStatusId = 0xFFFFFFFFu;
    uint32_t m_ErrorsSeen = 0;
    int m_BusyCounter = 0;
    uint32_t m_LayoutId = 0;
    int m_ClientStatus = 3;
    char m_TrayText[260] = "Harbrook Client";
    QSystemTrayIcon* m_TrayIcon = nullptr;
    int m_MinimizeToTray = 0;
    Qt::WindowStates m_PreviousWindowState = Qt::WindowNoState;
    int m_HiddenInTray = 0;
    std::unique_ptr<TRV_HbkConfig> m_ServerConfig;
    std::unique_ptr<TRV_HbkConfigUser> m_ServerUserConfig;
    char m_ConfigName[260] = "harbrook";
    std::unique_ptr<TRV_HbkConfig> m_ClientConfig;
    std::unique_ptr<TRV_HbkConfigUser> m_ClientUserConfig;
    std::unique_ptr<TRV_HbkLog> m_MessageLog;
    TRV_ConfigObj* m_Params;
    // The modeless result windows (null once one was destroyed).
    std::vector<QPointer<QWidget>> m_ResultWindows;
    // Watches the calls of the window's connection (outlives it).
    std::unique_ptr<TRV_ServerWait> m_ServerWait;
    std::unique_ptr<TRV_HarbrookInterface> m_Interface;
    // The status poll's own connection and thread, while connected.
    std::unique_ptr<TRV_ServerPoller> m_Poller;
    // The newest server log message the last poll named.
    uint32_t m_ServerLastMessageId = 0xFFFFFFFFu;
    uint32_t m_ClientUserId = 0xFFFFFFFFu;
    uint32_t m_Permissions = 0;
    uint32_t m_ServerProductType = 23;
    char m_ServerVersion[260] = "";
    char m_ServerHostName[260] = "";
    char m_ConnectionTitle[260] = "Harbrook Client - Disconnected";
    char m_ServiceHostName[260] = "";
    char m_ServiceUserName[260] = "";
    int m_ServiceRunsAsSystem = 0;
    uint32_t m_LastTasksStatus = 0xFFFFFFFFu;
    std::unique_ptr<TRV_HbkUpdate> m_Update;
    std::unique_ptr<TRV_HbkUpdateManager> m_UpdateManager;
    // A silent reconnect whose login the server refused: the automatic
    // reconnect waits until the user connects by hand (no lockout, no flood
    // of refused logins every five seconds).
    int m_LoginRefused = 0;
    int m_ConnectionLost = 0;
    int m_UserDisconnected = 0;
    std::unique_ptr<TRV_ClientInstance> m_Instance;
    TRV_ReportSink m_PreviousSink;
    int m_SinkInstalled = 0;

    QToolBar* m_ToolBar = nullptr;
    QStackedWidget* m_UpdateStack = nullptr;
    QToolButton* m_UpdateButton = nullptr;
    QSplitter* m_MainSplitter = nullptr;
    QSplitter* m_CommandsSplitter = nullptr;
    TRV_ClientSideBar* m_SideBar = nullptr;
    TRV_CommandView* m_CommandView = nullptr;
    TRV_ClientLogView* m_LogView = nullptr;
    QLabel* m_StatusIcon = nullptr;
    QLabel* m_StatusText = nullptr;
    std::map<std::string, QAction*> m_Actions;
    TRV_List<QAction*> m_ReadOnlyActions;
};
