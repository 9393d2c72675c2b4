// The main window's construction: menus, toolbar, the splitters with the side
// bar, the commands view and the server log view, the status bar, the three
// layouts, the commands view's context menu; then the window is shown, the
// 500 ms poll starts and the automatic connection is scheduled.
#include "shell/TRV_ClientGui.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <cstdlib>

#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "shell/TRV_ClientLogView.h"
#include "shell/TRV_CommandView.h"
#include "sidebar/TRV_ClientSideBar.h"

namespace {

// Selection colours of the commands view.
constexpr const char* kTabListStyle =
    "QTreeWidget { selection-color: black; selection-background-color: qlineargradient(x1: 0, y1: 0, x2: 0, "
    "y2: 1, stop: 0.0 #b0c8d8, stop: 0.05 #dae8f4, stop: 0.92 #dae8f4, stop: 1.0 #b0c8d8); }";

// One entry of the "Add New" menus: text, icon, read-only mark, the slot
// (none while the type's editor is not built). A null text is a separator.
struct AddCommandEntry {
    const char* Text;
    const char* Icon;
    int ReadOnly;
    const char* Slot = nullptr;
};

const AddCommandEntry kAddEntries[] = {
    {"File Search Command ...", ":/images/search_files_16px.png", 0, SLOT(AddSearchCommand())},  // 0
    {"Disk Space Analysis Command ...", ":/images/analyze_16px.png", 0, SLOT(AddAnalyzeCommand())},  // 1
    {"File Classification Command ...", ":/images/classify_16px.png", 0, SLOT(AddClassifyCommand())},  // 2
    {"Duplicate Files Search Command ...", ":/images/duplicates_16px.png", 0, SLOT(AddDuplicatesCommand())},  // 3
    {nullptr, nullptr, 0},                                                                 // 4
    {"File Compression Command ...", ":/images/gzip_file_16px.png", 0, SLOT(AddZipCommand())},  // 5
    {"Compression Preview Command ...", ":/images/gzip_folder_16px.png", 0, SLOT(AddPZipCommand())},  // 6
    {"Change File Attributes Command ...", ":/images/attributes_16px.png", 1, SLOT(AddAttributesCommand())},  // 7
    {"Compare Directories Command ...", ":/images/select_16px.png", 0, SLOT(AddCompareCommand())},  // 8
    {"File Organizing Command ...", ":/images/organize_16px.png", 1, SLOT(AddHsmCommand())},  // 9
    {"Disk Change Monitoring Command ...", ":/images/monitor_16px.png", 0, SLOT(AddMonitorCommand())},  // 10
    {"File Integrity Monitoring Command ...", ":/images/fim_16px.png", 0, SLOT(AddFimCommand())},  // 11
    {"File Synchronization Command ...", ":/images/synchronize_16px.png", 1, SLOT(AddSyncCommand())},  // 12
    {"Real-Time File Sync Command ...", ":/images/rtsync_16px.png", 1, SLOT(AddRtsCommand())},  // 13
    {"Secure File Copy Command ...", ":/images/scopy_16px.png", 1, SLOT(AddScopyCommand())},  // 14
    {"Secure File Sync Command ...", ":/images/ssync_16px.png", 1, SLOT(AddSsyncCommand())},  // 15
    {"File Copy Command ...", ":/images/file_copy_16px.png", 1, SLOT(AddCopyCommand())},  // 16
    {"File Move Command ...", ":/images/file_move_16px.png", 1, SLOT(AddMoveCommand())},  // 17
    {"File Delete Command ...", ":/images/file_delete_16px.png", 1, SLOT(AddDeleteCommand())},  // 18
    {"Command Group ...", ":/images/folder_16px.png", 1, SLOT(AddGroupCommand())},  // 19
};

// The orders of the three "Add New" menus (4 is the separator).
constexpr int kAddMenuOrder[] = {0, 1, 2, 3, 4, 5, 6, 4, 7, 8, 9, 4, 10, 11, 4, 12, 13, 4, 14, 15, 4, 16, 17, 18, 4, 19};
constexpr int kAddButtonOrder[] = {1, 3, 2, 0, 4, 5, 6, 4, 7, 8, 9, 4, 10, 11, 4, 12, 13, 4, 14, 15, 4, 16, 17, 18, 4, 19};
constexpr int kAddContextOrder[] = {1, 3, 2, 0, 4, 5, 6, 4, 7, 8, 12, 9, 4, 10, 11, 4, 14, 15, 4, 16, 17, 18, 4, 19};

// Toolbar icons of the layouts: large set (layout 0), small set (1 and 2).
constexpr const char* kLargeIcons[] = {"harbrook_32px.png", "server_32px.png", "network_drive_32px.png",
                                       "connect_32px.png",  "add_dir.png",     "del_dir.png",
                                       "profiles_32px.png", "reports_32px.png", "pjobs_32px.png",
                                       "tasks.png",         "options.png",     "help_32px.png"};
constexpr const char* kSmallIcons[] = {"harbrook_16px.png", "server_16px.png", "network_drive_16px.png",
                                       "connect_16px.png",  "add_dir_16px.png", "del_dir_16px.png",
                                       "profiles_16px.png", "reports_16px.png", "time_16px.png",
                                       "tasks_16px.png",    "options_16px.png", "help_16px.png"};

int StartOption(TRV_HbkConfigUser* user, const char* name)
{
    const char* value = user->GetAdvancedOptions()->GetField(name);
    return value ? atoi(value) : 0;
}

}  // namespace

QAction* TRV_ClientGui::AddEntry(QMenu* menu, const char* text, const char* icon, const char* slot)
{
    QAction* action = icon ? menu->addAction(QIcon(icon), text) : menu->addAction(text);
    action->setShortcut(QKeySequence());
    action->setProperty("hbkBuilt", slot != nullptr);
    if (slot)
        connect(action, SIGNAL(triggered()), this, slot);
    else
        action->setEnabled(false);
    return action;
}

void TRV_ClientGui::AddCommandEntries(QMenu* menu, const int* order, int count, TRV_List<QAction*>* readOnly,
                                      int withRealTime)
{
    for (int i = 0; i < count; ++i) {
        const AddCommandEntry& entry = kAddEntries[order[i]];
        if (!entry.Text) {
            menu->addSeparator();
            continue;
        }
        if (!withRealTime && order[i] == 13)
            continue;
        // The editors not built yet are shown disabled.
        QAction* action = AddEntry(menu, entry.Text, entry.Icon, entry.Slot);
        if (readOnly && entry.ReadOnly)
            readOnly->AddItemToTail(action, TRV_NO_ID);
    }
}

int TRV_ClientGui::InitGui()
{
    InitMenus();
    InitToolBar();
    m_MainSplitter = new QSplitter(Qt::Horizontal, this);
    setCentralWidget(m_MainSplitter);
    m_SideBar = new TRV_ClientSideBar(m_MainSplitter, this);
    m_SideBar->LoadConfig();
    m_CommandsSplitter = new QSplitter(Qt::Vertical, m_MainSplitter);
    InitCommandView();
    m_LogView = new TRV_ClientLogView(m_CommandsSplitter, m_ClientUserConfig.get());
    connect(m_LogView, &TRV_ClientLogView::ClearLog, this, &TRV_ClientGui::ClearServerDebugLog);
    InitStatusBar();
    m_MainSplitter->setSizes({40, 640});
    m_CommandsSplitter->setSizes({400, 146});
    InitLayout(m_ClientUserConfig->GetLayoutId());
    int maximized = 0;
    if (!RestoreWindowGeometry(&maximized))
        CenterWindow(&maximized);
    m_LogErrors = 1;
    const int startMinimized = StartOption(m_ClientUserConfig.get(), "Start Minimized");
    if (startMinimized) {
        // The option wins: a saved maximized state comes back when the
        // window is restored.
        if (maximized)
            setWindowState(Qt::WindowMaximized);
        showMinimized();
        m_PreviousWindowState = maximized ? Qt::WindowMaximized : Qt::WindowNoState;
    } else if (maximized) {
        showMaximized();
    } else {
        show();
    }
    m_TimerId = startTimer(500);
    QTimer::singleShot(100, this, &TRV_ClientGui::StartConnect);
    TRV_REPORT(TRV_LEVEL_INFO, "Harbrook Client v%s Started ...", TRV_CLIENT_VERSION);
    return 1;
}

int TRV_ClientGui::InitMenus()
{
    QMenu* file = menuBar()->addMenu("File");
    AddEntry(file, "Connect To Harbrook Server...", ":/images/connect_16px.png", SLOT(ConnectToServer()));
    AddEntry(file, "Disconnect ...", nullptr, SLOT(UserDisconnect()));
    file->addSeparator();
    AddEntry(file, "Open Report File ...", ":/images/harbrook_16px.png", SLOT(OpenReportFile()));
    AddEntry(file, "View SQL Database Reports ...", ":/images/database_16px.png", SLOT(ViewDatabaseReports()));
    file->addSeparator();
    AddEntry(file, "Backup Configuration ...", ":/images/floppy_disk_16px.png", SLOT(BackupConfiguration()));
    AddEntry(file, "Restore Configuration ...", nullptr, SLOT(RestoreConfiguration()));
    file->addSeparator();
    AddEntry(file, "Exit", nullptr, SLOT(Exit()));

    QMenu* command = menuBar()->addMenu("Command");
    QMenu* add = command->addMenu(QIcon(":/images/add_16px.png"), "Add New");
    AddCommandEntries(add, kAddMenuOrder, static_cast<int>(std::size(kAddMenuOrder)), &m_ReadOnlyActions, 1);
    command->addSeparator();
    AddEntry(command, "Start Command", ":/images/play_16px.png", SLOT(StartCommand()));
    AddEntry(command, "Start In Parallel", nullptr, SLOT(StartCommandParallel()));
    AddEntry(command, "Pause Command", ":/images/pause_16px.png", SLOT(PauseCommand()));
    AddEntry(command, "Stop Command", ":/images/stop_16px.png", SLOT(StopCommand()));
    command->addSeparator();
    AddEntry(command, "View Command Errors ...", ":/images/action_16px.png", SLOT(ViewCommandErrors()));
    AddEntry(command, "View Command Reports ...", ":/images/chart_16px.png", SLOT(ViewCommandReports()));
    AddEntry(command, "View All Reports ...", nullptr, SLOT(ViewAllReports()));
    command->addSeparator();
    AddEntry(command, "View Server Local Disks ...", ":/images/server_16px.png", SLOT(ViewServer()));
    command->addSeparator();
    AddEntry(command, "Analyze Network Servers ...", ":/images/network_drive_16px.png", SLOT(AnalyzeNetwork()));
    AddEntry(command, "Manage Batch Commands ...", nullptr, SLOT(ManageBatchCommands()));
    command->addSeparator();
    AddEntry(command, "Edit Command ...", ":/images/options_16px.png", SLOT(EditCommand()));
    AddEntry(command, "Copy Command ...", nullptr, SLOT(CopyCommand()));
    AddEntry(command, "Rename Command ...", nullptr, SLOT(RenameCommand()));
    command->addSeparator();
    AddEntry(command, "Export Command ...", ":/images/floppy_disk_16px.png", SLOT(ExportCommand()));
    AddEntry(command, "Import Command ...", nullptr, SLOT(ImportCommand()));
    command->addSeparator();
    AddEntry(command, "Move Command Up", ":/images/move_up_16px.png", SLOT(MoveCommandUp()));
    AddEntry(command, "Move Command Down", ":/images/move_down_16px.png", SLOT(MoveCommandDown()));
    command->addSeparator();
    AddEntry(command, "Delete Command", ":/images/close_16px.png", SLOT(DeleteCommand()));

    QMenu* tools = menuBar()->addMenu("Tools");
    AddEntry(tools, "Switch Layout", ":/images/layouts_16px.png", SLOT(SwitchLayout()));
    AddEntry(tools, "View Message Console ...", ":/images/error_log_16px.png", SLOT(ViewMessageConsole()));
    tools->addSeparator();
    AddEntry(tools, "Manage Periodic Jobs ...", ":/images/pjobs_active_14px.png", SLOT(ManagePeriodicJobs()));
    AddEntry(tools, "Manage Tika Configuration ...", ":/images/advanced_options_16px.png", SLOT(ManageTikaConfig()));
    AddEntry(tools, "Manage Classification Plug-ins ...", ":/images/plugin_16px.png", SLOT(ManagePlugins()));
    AddEntry(tools, "Manage Tasks ...", ":/images/tasks_16px.png", SLOT(ManageTasks()));
    tools->addSeparator();
    AddEntry(tools, "Sync Server Configuration ...", ":/images/sync_16px.png", SLOT(SyncServerConfiguration()));
    AddEntry(tools, "Set Default Configuration ...", nullptr, SLOT(ResetConfiguration()));
    AddEntry(tools, "Initial Configuration ...", nullptr, SLOT(InitialConfiguration()));
    tools->addSeparator();
    AddEntry(tools, "Disk SMART Viewer ...", ":/images/disk_smart_16px.png", SLOT(OpenDiskSmart()));
    tools->addSeparator();
    AddEntry(tools, "Connect Network Drive ...", ":/images/network_drive_16px.png", SLOT(ConnectNetworkDrive()));
    AddEntry(tools, "Manage Network Drives ...", nullptr, SLOT(ManageNetworkDrives()));
    AddEntry(tools, "Manage Network Shares ...", nullptr, SLOT(ManageNetworkShares()));
    tools->addSeparator();
    AddEntry(tools, "Harbrook Server Options ...", ":/images/options_16px.png", SLOT(ServerOptions()));

    QMenu* help = menuBar()->addMenu("Help");
    AddEntry(help, "About Harbrook Server", ":/images/harbrook_16px.png", SLOT(AboutServer()));
    help->addSeparator();
    AddEntry(help, "View Product Web Page ...", ":/images/web_16px.png", SLOT(ProductWebPage()));
    AddEntry(help, "View Release Notes ...", nullptr, SLOT(ReleaseNotes()));
    AddEntry(help, "View Online Help ...", nullptr, SLOT(OnlineHelp()));
    help->addSeparator();
    AddEntry(help, "Check For Updates ...", ":/images/ok_16px.png", SLOT(CheckServerUpdates()));

    m_UpdateStack = new QStackedWidget(menuBar());
    menuBar()->setCornerWidget(m_UpdateStack, Qt::TopRightCorner);
    m_UpdateButton = new QToolButton(m_UpdateStack);
    m_UpdateButton->setText(" - Update - ");
    m_UpdateButton->setStyleSheet(
        "QToolButton { color: #706050; font-weight: bold; border: 1px solid #B0A890; border-radius: 1px; "
        "background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0.0 #fff0d0, stop: 0.4 #f0e080, "
        "stop: 0.6 #f0e080, stop: 1.0 #fff0d0); } QToolButton:hover { background-color: #f8f0d0; }");
    m_UpdateButton->setToolTip("A newer version of Harbrook is available");
    connect(m_UpdateButton, &QToolButton::clicked, this, &TRV_ClientGui::CheckServerUpdates);
    m_UpdateStack->addWidget(m_UpdateButton);
    m_UpdateButton->hide();
    return 1;
}

QAction* TRV_ClientGui::AddToolButton(const char* text, const char* tip, const char* slot, QMenu** menu)
{
    QAction* action = m_ToolBar->addAction(text);
    action->setToolTip(tip);
    action->setProperty("hbkBuilt", slot != nullptr || menu != nullptr);
    if (slot)
        connect(action, SIGNAL(triggered()), this, slot);
    else if (!menu)
        action->setEnabled(false);
    if (menu) {
        auto* button = qobject_cast<QToolButton*>(m_ToolBar->widgetForAction(action));
        *menu = new QMenu(button);
        button->setMenu(*menu);
        button->setPopupMode(QToolButton::InstantPopup);
    }
    return action;
}

int TRV_ClientGui::InitToolBar()
{
    m_ToolBar = addToolBar("ToolBar");
    m_ToolBar->setFloatable(false);
    m_ToolBar->setMovable(false);
    m_ToolBar->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
    m_ToolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_ToolBar->setIconSize(QSize(32, 32));
    QMenu* start = nullptr;
    AddToolButton("Start", "Start Operation", nullptr, &start);
    AddEntry(start, "Disk Space Analysis ...", ":/images/analyze_16px.png", SLOT(StartDiskAnalysis()));
    AddEntry(start, "Duplicate Files Search ...", ":/images/duplicates_16px.png", SLOT(StartDuplicatesSearch()));
    AddEntry(start, "File Classification ...", ":/images/classify_16px.png", SLOT(StartFileClassification()));
    AddEntry(start, "File Search ...", ":/images/search_files_16px.png", SLOT(StartFileSearch()));
    m_ToolBar->addSeparator();
    AddToolButton("Server", "View Server Local Disks", SLOT(ViewServer()), nullptr);
    AddToolButton("Network", "Analyze Network Servers", SLOT(AnalyzeNetwork()), nullptr);
    m_ToolBar->addSeparator();
    AddToolButton("Connect", "Connect to Harbrook Server", SLOT(ConnectToServer()), nullptr);
    m_ToolBar->addSeparator();
    QMenu* add = nullptr;
    AddToolButton("Add", "Add Command", nullptr, &add);
    AddCommandEntries(add, kAddButtonOrder, static_cast<int>(std::size(kAddButtonOrder)), &m_ReadOnlyActions, 1);
    AddToolButton("Delete", "Delete Command", SLOT(DeleteCommand()), nullptr);
    m_ToolBar->addSeparator();
    AddToolButton("Wizard", "Start Harbrook Wizard", SLOT(StartWizard()), nullptr);
    m_ToolBar->addSeparator();
    AddToolButton("Reports", "View Reports", SLOT(ViewAllReports()), nullptr);
    AddToolButton("Jobs", "Manage Periodic Jobs", SLOT(ManagePeriodicJobs()), nullptr);
    AddToolButton("Tasks", "Manage Tasks", SLOT(ManageTasks()), nullptr);
    m_ToolBar->addSeparator();
    AddToolButton("Options", "Server Options", SLOT(ServerOptions()), nullptr);
    AddToolButton("Help", "View Online Help", SLOT(OnlineHelp()), nullptr);
    m_ToolBar->setVisible(StartOption(m_ClientUserConfig.get(), "Show Main Toolbar") != 0);
    return 1;
}

int TRV_ClientGui::InitCommandView()
{
    m_CommandView = new TRV_CommandView(m_CommandsSplitter, this);
    m_CommandView->setStyleSheet(kTabListStyle);
    m_CommandView->setIconSize(QSize(48, 48));
    m_CommandView->setRootIsDecorated(false);
    m_CommandView->setUniformRowHeights(true);
    m_CommandView->setSortingEnabled(false);
    m_CommandView->setItemsExpandable(false);
    m_CommandView->setAllColumnsShowFocus(true);
    m_CommandView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_CommandView->setColumnCount(5);
    m_CommandView->setHeaderLabels({"", "Command", "Last Start", "Data", "Status"});
    connect(m_CommandView, &QTreeWidget::itemDoubleClicked, this, &TRV_ClientGui::CommandClicked);
    const int widths[] = {60, 239, 90, 96, 100};
    for (int i = 0; i < 5; ++i)
        m_CommandView->header()->resizeSection(i, widths[i]);
    return 1;
}

int TRV_ClientGui::InitStatusBar()
{
    m_StatusIcon = new QLabel(this);
    m_StatusIcon->setFixedSize(18, 18);
    m_StatusIcon->setAlignment(Qt::AlignCenter);
    m_StatusIcon->setPixmap(QPixmap(":/images/idle_16px.png"));
    statusBar()->addWidget(m_StatusIcon, 0);
    m_StatusText = new QLabel("Not Connected", this);
    m_StatusText->setMinimumWidth(146);
    m_StatusText->setIndent(8);
    statusBar()->addWidget(m_StatusText, 1);
    return 1;
}

int TRV_ClientGui::InitLayout(uint32_t layoutId)
{
    m_LayoutId = layoutId > 2 ? 0 : layoutId;
    // The layout's size is the window's first size; a switch on the shown
    // window keeps the size the user gave it (grown to the layout's minimum
    // where it is smaller).
    const bool sizeIt = !isVisible();
    if (m_LayoutId == 2) {
        m_ToolBar->setIconSize(QSize(16, 16));
        m_ToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
        UpdateToolBarButtons(2);
        setMinimumSize(640, 400);
        if (sizeIt)
            resize(640, 400);
        m_SideBar->hide();
        m_LogView->hide();
    } else if (m_LayoutId == 1) {
        m_ToolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        m_ToolBar->setIconSize(QSize(16, 16));
        UpdateToolBarButtons(1);
        setMinimumSize(880, 620);
        if (sizeIt)
            resize(880, 620);
        m_SideBar->hide();
        m_LogView->show();
    } else {
        m_ToolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        m_ToolBar->setIconSize(QSize(32, 32));
        UpdateToolBarButtons(0);
        setMinimumSize(880, 620);
        if (sizeIt)
            resize(880, 620);
        m_SideBar->show();
        m_LogView->show();
    }
    return 1;
}

int TRV_ClientGui::UpdateToolBarButtons(uint32_t layoutId)
{
    if (layoutId > 2) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClientGui::UpdateToolBarButtons: Invalid GUI layout ID - %ld", static_cast<long>(layoutId));
        return 0;
    }
    const char* const* icons = layoutId == 0 ? kLargeIcons : kSmallIcons;
    size_t next = 0;
    for (QAction* action : m_ToolBar->actions()) {
        if (action->isSeparator() || next >= std::size(kLargeIcons))
            continue;
        auto* button = qobject_cast<QToolButton*>(m_ToolBar->widgetForAction(action));
        if (!button)
            continue;
        button->setMinimumWidth(layoutId == 0 ? 56 : 0);
        button->setIcon(QIcon(QString(":/images/%1").arg(icons[next++])));
    }
    return 1;
}

void TRV_ClientGui::SwitchLayout()
{
    InitLayout(m_LayoutId + 1);
}

int TRV_ClientGui::ShowCommandMenu(QContextMenuEvent* event)
{
    QMenu menu(this);
    QMenu* add = menu.addMenu(QIcon(":/images/add_16px.png"), "Add New");
    // Its read-only entries follow the mode while it is open, and leave the
    // list before the menu and its entries go.
    m_MenuReadOnlyActions.Clear();
    AddCommandEntries(add, kAddContextOrder, static_cast<int>(std::size(kAddContextOrder)), &m_MenuReadOnlyActions,
                      0);
    ApplyReadOnlyMode();
    menu.addSeparator();
    AddEntry(&menu, "Start Command", ":/images/play_16px.png", SLOT(StartCommand()));
    AddEntry(&menu, "Start In Parallel", nullptr, SLOT(StartCommandParallel()));
    AddEntry(&menu, "Pause Command", ":/images/pause_16px.png", SLOT(PauseCommand()));
    AddEntry(&menu, "Stop Command", ":/images/stop_16px.png", SLOT(StopCommand()));
    menu.addSeparator();
    AddEntry(&menu, "View Command Errors ...", ":/images/action_16px.png", SLOT(ViewCommandErrors()));
    AddEntry(&menu, "View Command Reports ...", ":/images/chart_16px.png", SLOT(ViewCommandReports()));
    AddEntry(&menu, "View All Reports ...", nullptr, SLOT(ViewAllReports()));
    menu.addSeparator();
    AddEntry(&menu, "Edit Command ...", ":/images/options_16px.png", SLOT(EditCommand()));
    AddEntry(&menu, "Copy Command ...", nullptr, SLOT(CopyCommand()));
    AddEntry(&menu, "Rename Command ...", nullptr, SLOT(RenameCommand()));
    menu.addSeparator();
    AddEntry(&menu, "Export Command ...", ":/images/floppy_disk_16px.png", SLOT(ExportCommand()));
    AddEntry(&menu, "Import Command ...", nullptr, SLOT(ImportCommand()));
    menu.addSeparator();
    AddEntry(&menu, "Move Command Up", ":/images/move_up_16px.png", SLOT(MoveCommandUp()));
    AddEntry(&menu, "Move Command Down", ":/images/move_down_16px.png", SLOT(MoveCommandDown()));
    menu.addSeparator();
    AddEntry(&menu, "Delete Command", ":/images/close_16px.png", SLOT(DeleteCommand()));
    menu.exec(event->globalPos());
    m_MenuReadOnlyActions.Clear();
    return 1;
}
