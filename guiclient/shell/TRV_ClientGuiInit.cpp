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
#include <string>
#include <string_view>

#include "commands/TRV_ClientOperationKinds.h"
#include "commands/TRV_OperationKinds.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "shell/TRV_ClientLogView.h"
#include "shell/TRV_CommandView.h"
#include "opdialogs/TRV_MenuPlaces.h"
#include "sidebar/TRV_ClientSideBar.h"

namespace {

// Selection colours of the commands view.
constexpr const char* kTabListStyle =
    "QTreeWidget { selection-color: black; selection-background-color: qlineargradient(x1: 0, y1: 0, x2: 0, "
    "y2: 1, stop: 0.0 #b0c8d8, stop: 0.05 #dae8f4, stop: 0.92 #dae8f4, stop: 1.0 #b0c8d8); }";

// The window's actions, each made once and kept by the name of its slot;
// the menus list the names, "-" for a separator. No action has a shortcut.
struct ActionRow {
    // Shown in the menu as it stands; the trailing dots are part of the label and play no part in
    // looking the action up.
    const char* Text;
    // Resource path of the icon, or null for an action without one.
    const char* Icon;
    // The SLOT() string does two jobs: it is handed to connect() unchanged, and SlotName() cuts
    // the action's lookup name out of it.
    const char* Slot;
};

// A slot may stand in one row only: the slot name is the key in m_Actions, so a second row with
// the same slot would take over the entry of the first.
const ActionRow kActions[] = {
    {"Connect To Harbrook Server...", ":/images/connect_16px.png", SLOT(ConnectToServer())},
    {"Disconnect ...", nullptr, SLOT(UserDisconnect())},
    {"Open Report File ...", ":/images/harbrook_16px.png", SLOT(OpenReportFile())},
    {"View SQL Database Reports ...", ":/images/database_16px.png", SLOT(ViewDatabaseReports())},
    {"Backup Configuration ...", ":/images/floppy_disk_16px.png", SLOT(BackupConfiguration())},
    {"Restore Configuration ...", nullptr, SLOT(RestoreConfiguration())},
    {"Exit", nullptr, SLOT(Exit())},
    {"Start Command", ":/images/play_16px.png", SLOT(StartCommand())},
    {"Start In Parallel", nullptr, SLOT(StartCommandParallel())},
    {"Pause Command", ":/images/pause_16px.png", SLOT(PauseCommand())},
    {"Stop Command", ":/images/stop_16px.png", SLOT(StopCommand())},
    {"View Command Errors ...", ":/images/action_16px.png", SLOT(ViewCommandErrors())},
    {"View Command Reports ...", ":/images/chart_16px.png", SLOT(ViewCommandReports())},
    {"View All Reports ...", nullptr, SLOT(ViewAllReports())},
    {"View Server Local Disks ...", ":/images/server_16px.png", SLOT(ViewServer())},
    {"Analyze Network Servers ...", ":/images/network_drive_16px.png", SLOT(AnalyzeNetwork())},
    {"Manage Batch Commands ...", nullptr, SLOT(ManageBatchCommands())},
    {"Edit Command ...", ":/images/options_16px.png", SLOT(EditCommand())},
    {"Copy Command ...", nullptr, SLOT(CopyCommand())},
    {"Rename Command ...", nullptr, SLOT(RenameCommand())},
    {"Export Command ...", ":/images/floppy_disk_16px.png", SLOT(ExportCommand())},
    {"Import Command ...", nullptr, SLOT(ImportCommand())},
    {"Move Command Up", ":/images/move_up_16px.png", SLOT(MoveCommandUp())},
    {"Move Command Down", ":/images/move_down_16px.png", SLOT(MoveCommandDown())},
    {"Delete Command", ":/images/close_16px.png", SLOT(DeleteCommand())},
    {"Switch Layout", ":/images/layouts_16px.png", SLOT(SwitchLayout())},
    {"View Message Console ...", ":/images/error_log_16px.png", SLOT(ViewMessageConsole())},
    {"Manage Periodic Jobs ...", ":/images/pjobs_active_14px.png", SLOT(ManagePeriodicJobs())},
    {"Manage Tika Configuration ...", ":/images/advanced_options_16px.png", SLOT(ManageTikaConfig())},
    {"Manage Classification Plug-ins ...", ":/images/plugin_16px.png", SLOT(ManagePlugins())},
    {"Manage Tasks ...", ":/images/tasks_16px.png", SLOT(ManageTasks())},
    {"Sync Server Configuration ...", ":/images/sync_16px.png", SLOT(SyncServerConfiguration())},
    {"Set Default Configuration ...", nullptr, SLOT(ResetConfiguration())},
    {"Initial Configuration ...", nullptr, SLOT(InitialConfiguration())},
    {"Disk SMART Viewer ...", ":/images/disk_smart_16px.png", SLOT(OpenDiskSmart())},
    {"Connect Network Drive ...", ":/images/network_drive_16px.png", SLOT(ConnectNetworkDrive())},
    {"Manage Network Drives ...", nullptr, SLOT(ManageNetworkDrives())},
    {"Manage Network Shares ...", nullptr, SLOT(ManageNetworkShares())},
    {"Harbrook Server Options ...", ":/images/options_16px.png", SLOT(ServerOptions())},
    {"About Harbrook Server", ":/images/harbrook_16px.png", SLOT(AboutServer())},
    {"View Product Web Page ...", ":/images/web_16px.png", SLOT(ProductWebPage())},
    {"View Release Notes ...", nullptr, SLOT(ReleaseNotes())},
    {"View Online Help ...", nullptr, SLOT(OnlineHelp())},
    {"Check For Updates ...", ":/images/ok_16px.png", SLOT(CheckServerUpdates())},
    {"Disk Space Analysis ...", ":/images/analyze_16px.png", SLOT(StartDiskAnalysis())},
    {"Duplicate Files Search ...", ":/images/duplicates_16px.png", SLOT(StartDuplicatesSearch())},
    {"File Classification ...", ":/images/classify_16px.png", SLOT(StartFileClassification())},
    {"File Search ...", ":/images/search_files_16px.png", SLOT(StartFileSearch())},
};

// The names here and in the lists below must match slot names in kActions exactly. The compiler
// does not check this; a wrong name shows up when AddActions() reports it and leaves the entry
// out.
constexpr const char* kFileMenu[] = {
    "ConnectToServer", "UserDisconnect", "-",
    "OpenReportFile", "ViewDatabaseReports", "-",
    "BackupConfiguration", "RestoreConfiguration", "-",
    "Exit"};
// The Command menu after its "Add New" submenu.
constexpr const char* kCommandMenu[] = {
    "-", "StartCommand", "StartCommandParallel", "PauseCommand", "StopCommand",
    "-", "ViewCommandErrors", "ViewCommandReports", "ViewAllReports",
    "-", "ViewServer",
    "-", "AnalyzeNetwork", "ManageBatchCommands",
    "-", "EditCommand", "CopyCommand", "RenameCommand",
    "-", "ExportCommand", "ImportCommand",
    "-", "MoveCommandUp", "MoveCommandDown",
    "-", "DeleteCommand"};
constexpr const char* kToolsMenu[] = {
    "SwitchLayout", "ViewMessageConsole",
    "-", "ManagePeriodicJobs", "ManageTikaConfig", "ManagePlugins", "ManageTasks",
    "-", "SyncServerConfiguration", "ResetConfiguration", "InitialConfiguration",
    "-", "OpenDiskSmart",
    "-", "ConnectNetworkDrive", "ManageNetworkDrives", "ManageNetworkShares",
    "-", "ServerOptions"};
constexpr const char* kHelpMenu[] = {
    "AboutServer",
    "-", "ProductWebPage", "ReleaseNotes", "OnlineHelp",
    "-", "CheckServerUpdates"};
// The toolbar's "Start" button.
constexpr const char* kStartMenu[] = {"StartDiskAnalysis", "StartDuplicatesSearch", "StartFileClassification",
                                      "StartFileSearch"};
// The commands view's context menu after its "Add New" submenu.
constexpr const char* kContextMenu[] = {
    "-", "StartCommand", "StartCommandParallel", "PauseCommand", "StopCommand",
    "-", "ViewCommandErrors", "ViewCommandReports", "ViewAllReports",
    "-", "EditCommand", "CopyCommand", "RenameCommand",
    "-", "ExportCommand", "ImportCommand",
    "-", "MoveCommandUp", "MoveCommandDown",
    "-", "DeleteCommand"};

// The toolbar's buttons, left to right ("-" a separator): text, tool tip,
// slot; a button without a slot opens its menu.
struct ToolRow {
    // Also the key of the button: it goes into the action's name, and InitToolBar() compares it
    // with "Start" to choose the menu.
    const char* Text;
    // Null marks the row as a separator. The code tests this field and not the "-" text, so a real
    // button must have a tool tip.
    const char* Tip;
    const char* Slot;
};

// The order of the buttons is tied to kLargeIcons and kSmallIcons, which are matched by position
// with the separators left out. Adding, removing or moving a button means the same change in both
// icon lists.
const ToolRow kToolButtons[] = {
    {"Start", "Start Operation", nullptr},
    {"-", nullptr, nullptr},
    {"Server", "View Server Local Disks", SLOT(ViewServer())},
    {"Network", "Analyze Network Servers", SLOT(AnalyzeNetwork())},
    {"-", nullptr, nullptr},
    {"Connect", "Connect to Harbrook Server", SLOT(ConnectToServer())},
    {"-", nullptr, nullptr},
    {"Add", "Add Command", nullptr},
    {"Delete", "Delete Command", SLOT(DeleteCommand())},
    {"-", nullptr, nullptr},
    {"Wizard", "Start Harbrook Wizard", SLOT(StartWizard())},
    {"-", nullptr, nullptr},
    {"Reports", "View Reports", SLOT(ViewAllReports())},
    {"Jobs", "Manage Periodic Jobs", SLOT(ManagePeriodicJobs())},
    {"Tasks", "Manage Tasks", SLOT(ManageTasks())},
    {"-", nullptr, nullptr},
    {"Options", "Server Options", SLOT(ServerOptions())},
    {"Help", "View Online Help", SLOT(OnlineHelp())},
};

// The name of a kind's "Add New" action and of a toolbar button's action.
std::string AddActionName(uint32_t type)
{
    // The type must belong to a known kind, because the result of the lookup is used without a
    // null test. The "Add:" prefix cannot clash with a slot name, since a C++ identifier holds no
    // colon.
    return std::string("Add:") + TRV_FindOperationKind(type)->Word;
}

// The prefix keeps a toolbar action apart from the menu action that calls the same slot:
// "Tool:Delete" and "DeleteCommand" are two entries in m_Actions.
std::string ToolActionName(const char* text)
{
    return std::string("Tool:") + text;
}

// "StartCommand" of SLOT(StartCommand()): the code character, then the
// signature.
std::string SlotName(const char* slot)
{
    const std::string signature(slot + 1);
    return signature.substr(0, signature.find('('));
}

// Toolbar icons of the layouts: large set (layout 0), small set (1 and 2).
constexpr const char* kLargeIcons[] = {"harbrook_32px.png", "server_32px.png", "network_drive_32px.png",
                                       "connect_32px.png",  "add_dir.png",     "del_dir.png",
                                       "profiles_32px.png", "reports_32px.png", "pjobs_32px.png",
                                       "tasks.png",         "options.png",     "help_32px.png"};
// Must stay as long as kLargeIcons and in the same order: UpdateToolBarButtons() checks its index
// against the large set's length for both sets.
constexpr const char* kSmallIcons[] = {"harbrook_16px.png", "server_16px.png", "network_drive_16px.png",
                                       "connect_16px.png",  "add_dir_16px.png", "del_dir_16px.png",
                                       "profiles_16px.png", "reports_16px.png", "time_16px.png",
                                       "tasks_16px.png",    "options_16px.png", "help_16px.png"};

// Reads a numeric window option. An option that is absent, or whose text does not start with a
// number, counts as 0, that is, as switched off.
int StartOption(TRV_HbkConfigUser* user, const char* name)
{
    const char* value = user->GetAdvancedOptions()->GetField(name);
    return value ? atoi(value) : 0;
}

}  // namespace

// Creates an action and files it under the name for GetAction(). The window is the parent and so
// owns the action; m_Actions holds plain pointers and deletes nothing.
QAction* TRV_ClientGui::MakeAction(const std::string& name, const QString& text, const char* icon)
{
    auto* action = icon ? new QAction(QIcon(icon), text, this) : new QAction(text, this);
    action->setObjectName(QString::fromStdString(name));
    action->setShortcut(QKeySequence());
    m_Actions[name] = action;
    return action;
}

// Fills m_Actions, which the menu builders look up by name, so it has to run before the first
// AddActions() or AddCommandEntries().
void TRV_ClientGui::InitActions()
{
    // This is the string form of connect(), resolved at run time: a slot that the window does not
    // declare compiles here and fails when the connection is made.
    for (const ActionRow& row : kActions)
        connect(MakeAction(SlotName(row.Slot), row.Text, row.Icon), SIGNAL(triggered()), this, row.Slot);
    // One "Add New" action per kind that can be added: its text and icon are
    // the kind's, the kinds that change files are disabled in read-only mode.
    for (const TRV_ClientOperationKind& kind : TRV_ClientOperationKinds()) {
        // A kind skipped here has no "Add:" action, and AddCommandEntries() then leaves it out of
        // the menus even if its places name one.
        if (!kind.NamePrompt)
            continue;
        const uint32_t type = kind.Type;
        QAction* action =
            MakeAction(AddActionName(type), TRV_ClientAddEntryText(type), TRV_FindOperationKind(type)->Icon);
        // The type is captured by value because the lambda runs long after the loop and its
        // variables are gone.
        connect(action, &QAction::triggered, this, [this, type] { AddCommandOfKind(type); });
        if (TRV_OperationHas(type, TRV_OP_CHANGES_FILES))
            m_ReadOnlyActions.AddItemToTail(action, TRV_NO_ID);
    }
}

// Returns null for an unknown name and adds no entry to the map, so callers have to test the
// result.
QAction* TRV_ClientGui::GetAction(const std::string& name) const
{
    auto found = m_Actions.find(name);
    return found == m_Actions.end() ? nullptr : found->second;
}

void TRV_ClientGui::AddActions(QMenu* menu, std::span<const char* const> names)
{
    for (const char* name : names) {
        // Just the one-character string "-" is a separator; a longer text that begins with a dash
        // would be looked up as a name.
        if (name[0] == '-' && !name[1])
            menu->addSeparator();
        else if (QAction* action = GetAction(name))
            menu->addAction(action);
        else
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClientGui::AddActions: no action named %s", name);
    }
}

// Fills a menu with the "Add New" entries for one place. The member pointer picks which field of a
// kind's Places is read, so the Command menu, the toolbar button and the context menu share one
// table and one routine.
void TRV_ClientGui::AddCommandEntries(QMenu* menu, uint8_t TRV_ClientAddPlaces::*place)
{
    TRV_AddPlacedEntries(menu, TRV_ClientOperationKinds(),
                         [place](const TRV_ClientOperationKind& kind) { return kind.Places.*place; },
                         [this](QMenu* into, const TRV_ClientOperationKind& kind) {
                             // Kinds without a name prompt have no action and are passed over
                             // without a report, unlike an unknown name in AddActions().
                             if (QAction* action = GetAction(AddActionName(kind.Type)))
                                 into->addAction(action);
                         });
}

// Builds the window from the outside in. The order matters: a splitter places its children in the
// order they are created, and InitLayout() uses the toolbar, the side bar and the log view, so all
// three must exist by then.
int TRV_ClientGui::InitGui()
{
    InitMenus();
    InitToolBar();
    m_MainSplitter = new QSplitter(Qt::Horizontal, this);
    setCentralWidget(m_MainSplitter);
    m_SideBar = new TRV_ClientSideBar(m_MainSplitter, this);
    m_SideBar->LoadConfig();
    // Second child of the main splitter, so it lands to the right of the side bar. The commands
    // view and then the log view go into it, the first above the second.
    m_CommandsSplitter = new QSplitter(Qt::Vertical, m_MainSplitter);
    InitCommandView();
    m_LogView = new TRV_ClientLogView(m_CommandsSplitter, m_ClientUserConfig.get());
    connect(m_LogView, &TRV_ClientLogView::ClearLog, this, &TRV_ClientGui::ClearServerDebugLog);
    InitStatusBar();
    // Set after the children exist, because the numbers are given to them in order. They act as
    // proportions of the space there is: 40 to 640 gives the side bar about one seventeenth of the
    // width.
    m_MainSplitter->setSizes({40, 640});
    m_CommandsSplitter->setSizes({400, 146});
    // Called while the window is still hidden, which lets the layout set its first size. It comes
    // before the saved geometry is restored, so that a saved size replaces the layout's default.
    InitLayout(m_ClientUserConfig->GetLayoutId());
    int maximized = 0;
    // Both calls can report through the same variable that the window is to open maximized;
    // centering is the fallback when no geometry could be restored.
    if (!RestoreWindowGeometry(&maximized))
        CenterWindow(&maximized);
    m_LogErrors = 1;
    const int startMinimized = StartOption(m_ClientUserConfig.get(), "Start Minimized");
    if (startMinimized) {
        // The option wins: a saved maximized state comes back when the
        // window is restored.
        if (maximized)
            setWindowState(Qt::WindowMaximized);
        // Adds the minimized flag to the window's state and keeps the maximized one set above.
        showMinimized();
        // Records the state without the minimized flag, since the window's current state now
        // includes it.
        m_PreviousWindowState = maximized ? Qt::WindowMaximized : Qt::WindowNoState;
    } else if (maximized) {
        showMaximized();
    } else {
        show();
    }
    // The id is kept so that this timer can be told from others and stopped.
    m_TimerId = startTimer(500);
    // Fires from the event loop, so connecting does not hold up this method. With the window as
    // context, the call is dropped if the window is destroyed first.
    QTimer::singleShot(100, this, &TRV_ClientGui::StartConnect);
    TRV_REPORT(TRV_LEVEL_INFO, "Harbrook Client v%s Started ...", TRV_CLIENT_VERSION);
    return 1;
}

int TRV_ClientGui::InitMenus()
{
    // InitMenus() and InitToolBar() both make this test, so whichever runs first creates the
    // actions and the other does not create them twice.
    if (m_Actions.empty())
        InitActions();
    AddActions(menuBar()->addMenu("File"), kFileMenu);
    QMenu* command = menuBar()->addMenu("Command");
    // The submenu is added first; kCommandMenu begins with "-", which draws the separator below
    // it.
    AddCommandEntries(command->addMenu(QIcon(":/images/add_16px.png"), "Add New"), &TRV_ClientAddPlaces::Menu);
    AddActions(command, kCommandMenu);
    AddActions(menuBar()->addMenu("Tools"), kToolsMenu);
    AddActions(menuBar()->addMenu("Help"), kHelpMenu);

    // The stack occupies the corner of the menu bar as a holder for the update button, which can
    // then be shown or hidden without changing the corner widget.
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
    // Has to follow addWidget(): the first page added to a stack becomes its current page, and the
    // stack shows it.
    m_UpdateButton->hide();
    return 1;
}

int TRV_ClientGui::InitToolBar()
{
    // Must stay ahead of the loop below. The "Tool:" actions go into the same map, and once one is
    // in it the map no longer counts as empty, so the menu actions would not be created.
    if (m_Actions.empty())
        InitActions();
    m_ToolBar = addToolBar("ToolBar");
    m_ToolBar->setFloatable(false);
    m_ToolBar->setMovable(false);
    m_ToolBar->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
    m_ToolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // A starting value; InitLayout() sets the icon size and the button style again for the chosen
    // layout.
    m_ToolBar->setIconSize(QSize(32, 32));
    for (const ToolRow& row : kToolButtons) {
        if (!row.Tip) {
            m_ToolBar->addSeparator();
            continue;
        }
        // Created without an icon, because the icon depends on the layout: UpdateToolBarButtons()
        // puts it on the button later.
        QAction* action = MakeAction(ToolActionName(row.Text), row.Text, nullptr);
        action->setToolTip(row.Tip);
        m_ToolBar->addAction(action);
        if (row.Slot) {
            connect(action, SIGNAL(triggered()), this, row.Slot);
            continue;
        }
        // A button with a menu opens it on a single click.
        auto* button = qobject_cast<QToolButton*>(m_ToolBar->widgetForAction(action));
        // The button is the parent, so the menu is deleted together with it.
        auto* menu = new QMenu(button);
        // Compares the characters, not the pointers. Every other row without a slot gets the "Add
        // New" entries, so a further menu button needs its own branch here.
        if (row.Text == std::string_view("Start"))
            AddActions(menu, kStartMenu);
        else
            AddCommandEntries(menu, &TRV_ClientAddPlaces::Button);
        button->setMenu(menu);
        button->setPopupMode(QToolButton::InstantPopup);
    }
    // The toolbar stays hidden when the option is not set, as StartOption() then returns 0.
    m_ToolBar->setVisible(StartOption(m_ClientUserConfig.get(), "Show Main Toolbar") != 0);
    return 1;
}

int TRV_ClientGui::InitCommandView()
{
    m_CommandView = new TRV_CommandView(m_CommandsSplitter, this);
    m_CommandView->setStyleSheet(kTabListStyle);
    m_CommandView->setIconSize(QSize(48, 48));
    m_CommandView->setRootIsDecorated(false);
    // Lets the view take the height of one row for all of them, which holds only while the rows
    // are equally high.
    m_CommandView->setUniformRowHeights(true);
    // Rows keep the order in which they are inserted, and a click on the header does not rearrange
    // them.
    m_CommandView->setSortingEnabled(false);
    m_CommandView->setItemsExpandable(false);
    m_CommandView->setAllColumnsShowFocus(true);
    m_CommandView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The count of five is repeated in the header labels, in the widths and in the loop below; a
    // new column has to be added to each of them.
    m_CommandView->setColumnCount(5);
    m_CommandView->setHeaderLabels({"", "Command", "Last Start", "Data", "Status"});
    connect(m_CommandView, &QTreeWidget::itemDoubleClicked, this, &TRV_ClientGui::CommandClicked);
    // Pixels by column. They add up to 585, which fits the 640 pixel minimum width of the smallest
    // layout.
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
    // Icon and text start in the disconnected state, since the first connection attempt comes
    // after the window is built.
    m_StatusIcon->setPixmap(QPixmap(":/images/idle_16px.png"));
    statusBar()->addWidget(m_StatusIcon, 0);
    m_StatusText = new QLabel("Not Connected", this);
    m_StatusText->setMinimumWidth(146);
    m_StatusText->setIndent(8);
    // Stretch 1 gives the text the rest of the bar, while the icon with stretch 0 keeps its fixed
    // 18 pixels.
    statusBar()->addWidget(m_StatusText, 1);
    return 1;
}

// Applies a layout: 0 shows the side bar and the log, 1 the log alone, 2 neither. Each branch sets
// the toolbar, the minimum size and both panes in full, so any layout can follow any other.
int TRV_ClientGui::InitLayout(uint32_t layoutId)
{
    // Every id above 2 becomes 0. This closes the cycle of SwitchLayout() and also catches an
    // unusable saved value: 3 and 7 both give layout 0.
    m_LayoutId = layoutId > 2 ? 0 : layoutId;
    // The layout's size is the window's first size; a switch on the shown
    // window keeps the size the user gave it (grown to the layout's minimum
    // where it is smaller).
    const bool sizeIt = !isVisible();
    if (m_LayoutId == 2) {
        m_ToolBar->setIconSize(QSize(16, 16));
        m_ToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
        UpdateToolBarButtons(2);
        // On a shown window just the lower limit changes. Going from layout 2 at 640 x 400 to
        // layout 0 grows the window to 880 x 620; going from 1 to 2 leaves it at 880 x 620.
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
        // Needed although layout 0 shows the log too: the layout before this one may have been 2,
        // which hides it.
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

// Gives the toolbar buttons the icons and the width of a layout. It returns 0 for an id above 2;
// InitLayout() has already limited the id and ignores the result.
int TRV_ClientGui::UpdateToolBarButtons(uint32_t layoutId)
{
    if (layoutId > 2) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClientGui::UpdateToolBarButtons: Invalid GUI layout ID - %ld", static_cast<long>(layoutId));
        return 0;
    }
    const char* const* icons = layoutId == 0 ? kLargeIcons : kSmallIcons;
    // Counts the buttons that got an icon, not the toolbar's actions. "Start" takes icon 0, the
    // separator after it takes none, "Server" takes 1, "Network" 2 and, past the next separator,
    // "Connect" 3.
    size_t next = 0;
    for (QAction* action : m_ToolBar->actions()) {
        if (action->isSeparator() || next >= std::size(kLargeIcons))
            continue;
        auto* button = qobject_cast<QToolButton*>(m_ToolBar->widgetForAction(action));
        if (!button)
            continue;
        // The large layout gives its buttons an even minimum width; 0 removes that limit again
        // when a smaller layout follows.
        button->setMinimumWidth(layoutId == 0 ? 56 : 0);
        // The index moves on here alone, so an action skipped above does not use up an icon.
        button->setIcon(QIcon(QString(":/images/%1").arg(icons[next++])));
    }
    return 1;
}

void TRV_ClientGui::SwitchLayout()
{
    // Steps through 0, 1, 2 and back to 0: from layout 2 this passes 3, which InitLayout() turns
    // into 0.
    InitLayout(m_LayoutId + 1);
}

int TRV_ClientGui::ShowCommandMenu(QContextMenuEvent* event)
{
    // The window's own actions: their read-only state follows the mode
    // while the menu is open.
    QMenu menu(this);
    // The menu is built anew for each request and lives on the stack. The actions belong to the
    // window, so they outlast it.
    AddCommandEntries(menu.addMenu(QIcon(":/images/add_16px.png"), "Add New"), &TRV_ClientAddPlaces::Context);
    AddActions(&menu, kContextMenu);
    // Waits until the menu is closed, which keeps the local menu alive while it is open. The
    // result is not needed, because a chosen action calls its slot through its own connection.
    menu.exec(event->globalPos());
    return 1;
}
