/*
 * Shows the file changes of a disk monitor, live from a task or from a finished report, as a list
 * beside a panel of categories. Two engines read the same report: m_Display queues the changes for
 * the list, and m_Classifier sorts them into categories. A GUI timer tick drains the queue,
 * redraws the categories and follows the task's status. The task's event callback stops the
 * engines and sets flags, and the tick does the widget work later. m_EngineLock guards starting
 * and stopping the engines, so it must not be held across a message box or a call that locks it
 * again.
 */
#include "monitor/TRV_MonProcessDlg.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QToolButton>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "catmodels/TRV_MonClsModel.h"
#include "catpanel/TRV_ClsCategoryView.h"
#include "catpanel/TRV_ClsSidePanel.h"
#include "changelists/TRV_ChangeListExport.h"
#include "monitor/TRV_MonView.h"
#include "charts/TRV_ChartDlg.h"
#include "charts/TRV_LineChartDlg.h"
#include "common/TRV_GuiPrompt.h"
#include "config/TRV_HbkConfigUser.h"
#include "core/TRV_Reporter.h"
#include "dialogs/TRV_ReportJobRun.h"
#include "engine/TRV_CategoryRuleBuilder.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "monitor/TRV_MonActionCtrl.h"
#include "monitor/TRV_MonManager.h"
#include "monitor/TRV_MonReport.h"
#include "monitor/export/TRV_MonExportFrame.h"
#include "monitor/export/TRV_MonReporter.h"
#include "records/TRV_LineChart.h"
#include "reportdb/TRV_SqlManager.h"
#include "results/TRV_FileVerbs.h"
#include "results/TRV_UserTableWriter.h"
#include "rules/TRV_SearchRuleList.h"
#include "monitor/TRV_MonSaveReportDlg.h"
#include "settings/TRV_MonOperation.h"
#include "settings/actions/TRV_ReportAction.h"
#include "status/TRV_StatusLabel.h"
#include "tasks/TRV_Task.h"
#include "tasks/TRV_TaskManager.h"
#include "text/TRV_String.h"
#include "threads/TRV_Event.h"
#include "threads/TRV_EventLock.h"

namespace {

const TRV_ResultSaveTexts kSaveTexts = {"No data to save a report.", "Disk Change Monitoring Report"};

const tagTRV_RESULT_FRAME kMonFrame = {
    "TRV_MonProcessDlg", 680, 460, 50, "", "Disk Change Monitoring Report Details", 0, 400,
};

// The categorize modes in the selector's order, with their entries and the
// label of their charts.
struct MonMode {
    uint32_t Mode;
    const char* Entry;
    const char* ChartLabel;
};

constexpr MonMode kMonModes[] = {
    {0, "Categorize By Extension", "Extension"},   {14, "Categorize By Change Type", "Change Type"},
    {23, "Categorize By Change Hour", "Change Hour"}, {16, "Categorize By Attributes", "Attribute"},
    {3, "Categorize By User Name", "User Name"},   {2, "Categorize By File Size", "File Size"},
    {1, "Categorize By File Type", "Category"},    {17, "Categorize By Directory", "Directory"},
};

// Runs parallel to kMonModes and to the mode icons: position 2 is mode 23, "Categorize By Change
// Hour" and the clock icon. A new mode has to go into the same place in each table, and the counts
// of 8 have to follow.
const uint32_t kModeNumbers[] = {0, 14, 23, 16, 3, 2, 1, 17};
const char* const kModeEntries[] = {kMonModes[0].Entry, kMonModes[1].Entry, kMonModes[2].Entry, kMonModes[3].Entry,
                                    kMonModes[4].Entry, kMonModes[5].Entry, kMonModes[6].Entry, kMonModes[7].Entry};

const char* ChartLabel(uint32_t mode)
{
    for (const MonMode& row : kMonModes) {
        if (row.Mode == mode)
            return row.ChartLabel;
    }
    // A mode outside the table gets the same label as categorizing by file type.
    return "Category";
}

// The constructor works on a copy of this, because the number of modes and their icons depend on
// the window's look.
const tagTRV_CLS_PANEL kMonPanel = {
    kModeNumbers, 8, 116, {22, 280, 108, 116}, "Disk Change Categories", "Save Disk Change Categories",
    "CSV Files (*.csv)", nullptr, 0, "", "", "", "", "",
};

struct ToolButtonRow {
    const char* Text;
    const char* Icon;
    void (TRV_MonProcessDlg::*Slot)();
    int SeparatorAfter;
};

// The toolbar; the last button reads "Hide" or "Close" by mode.
const ToolButtonRow kToolButtons[9] = {
    {"Continue", ":/images/play.png", &TRV_MonProcessDlg::ContinueMonitor, 0},
    {"Pause", ":/images/pause.png", &TRV_MonProcessDlg::PauseMonitor, 0},
    {"Stop", ":/images/stop.png", &TRV_MonProcessDlg::StopMonitor, 1},
    {"Reset", ":/images/reset.png", &TRV_MonProcessDlg::ResetMonitor, 1},
    {"Charts", ":/images/chart_32px.png", &TRV_MonProcessDlg::ClsViewCharts, 0},
    {"Rate", ":/images/history_32px.png", &TRV_MonProcessDlg::ViewChangeRate, 0},
    {"Save", ":/images/floppy_disk.png", &TRV_MonProcessDlg::SaveReport, 0},
    {"Export", ":/images/database_32px.png", &TRV_MonProcessDlg::ExportChangesToDatabase, 1},
    {"Close", ":/images/close.png", &TRV_MonProcessDlg::CloseDialog, 0},
};
// Indexes into both kToolButtons and m_Buttons, so the order here must match the rows of the
// toolbar table.
enum { kContinue, kPause, kStop, kReset, kCharts, kRate, kSave, kExport, kClose };

// The status bar of the window over a stored report or a local task.
const tagTRV_MON_STATUS_LABEL kLocalLabels[4] = {
    {100, "Changes:"}, {190, "Rate:"}, {160, "Actions:"}, {0, ""},
};

const char* const kLocalModeIcons[8] = {
    ":/images/filter_all_16px.png", ":/images/perf_16px.png", ":/images/time_16px.png",
    ":/images/file_attr_16px.png",  ":/images/user_16px.png", ":/images/size_16px.png",
    ":/images/plugin_16px.png",     ":/images/folder_16px.png",
};

const tagTRV_MON_WINDOW kLocalWindow = {&kMonFrame, "Continue", 0, 8, kLocalModeIcons, kLocalLabels, 4};

// The task statuses the status bar tells.
struct StatusRow {
    uint32_t Status;
    const char* Icon;
    const char* Text;
};

constexpr StatusRow kStatusRows[] = {
    {0, ":/images/error_16px.png", "Operation Failed"},
    {24, ":/images/error_16px.png", "Operation Failed"},
    {1, ":/images/ready_16px.png", "Operation Successfully Completed"},
    {10, ":/images/idle_16px.png", "Pending, Press 'Continue' To Resume ..."},
    {11, ":/images/ready_16px.png", "Disk Monitor is Active ..."},
    {12, ":/images/warning_16px.png", "Paused, Press 'Continue' To Resume ..."},
    {17, ":/images/warning_16px.png", "Operation Canceled"},
    {22, ":/images/warning_16px.png", "Operation Completed With Errors"},
    {23, ":/images/warning_16px.png", "Operation Completed With Errors"},
};
// Used for a status that has no row above, and left out of the table because its Status of 0 would
// clash with the failed row.
constexpr StatusRow kOtherStatus = {0, ":/images/idle_16px.png", "Disk Monitor"};

// The windows whose task event callback may still run: the callback looks
// its window up here, holding the lock while it runs, so that a window
// being destroyed waits for a callback already under way.
std::mutex& LiveWindowsLock()
{
    // A function-local static is built on first use, and C++ makes that construction thread-safe,
    // so the first callback and the first window may meet here.
    static std::mutex lock;
    return lock;
}

std::set<void*>& LiveWindows()
{
    static std::set<void*> windows;
    return windows;
}

// The change type of a change-type category (the classifier's names).
int ChangeTypeOf(const std::string& name, int* second)
{
    *second = -1;
    if (name == "Created Files")
        return 0;
    if (name == "Deleted Files")
        return 1;
    if (name == "Modified Files")
        return 2;
    // One category covers two change types, 3 and 4. The second goes out through the extra
    // parameter, which stays -1 for the other names.
    if (name == "Renamed Files") {
        *second = 4;
        return 3;
    }
    return -1;
}

}  // namespace

TRV_MonProcessDlg::TRV_MonProcessDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                     TRV_ConfigObj* params, TRV_TaskManager* taskManager, TRV_Task* task,
                                     TRV_MonReport* report, int stopOnClose)
    : TRV_MonProcessDlg(parent, config, userConfig, params, taskManager, task, report, nullptr, stopOnClose,
                        kLocalWindow)
{
}

// For a report the window owns: there is no task, so nothing is hooked and the task buttons stay
// disabled. The report travels in the unique_ptr while the plain report pointer is null.
TRV_MonProcessDlg::TRV_MonProcessDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                     TRV_ConfigObj* params, std::unique_ptr<TRV_MonReport> report,
                                     const tagTRV_MON_WINDOW& look)
    : TRV_MonProcessDlg(parent, config, userConfig, params, nullptr, nullptr, nullptr, std::move(report), 0, look)
{
}

// The base class is initialized first, so it can still read owned before the move empties it.
// m_Report then has to take its pointer from m_OwnedReport, which must therefore be declared ahead
// of it in the class.
TRV_MonProcessDlg::TRV_MonProcessDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                     TRV_ConfigObj* params, TRV_TaskManager* taskManager, TRV_Task* task,
                                     TRV_MonReport* report, std::unique_ptr<TRV_MonReport> owned, int stopOnClose,
                                     const tagTRV_MON_WINDOW& look)
    : TRV_ResultDlgFrame(parent, config, userConfig, params, nullptr, report ? report : owned.get(), 0, *look.Frame),
      m_TaskManager(taskManager),
      m_Task(task),
      m_OwnedReport(std::move(owned)),
      m_Report(report ? report : m_OwnedReport.get()),
      m_StopOnClose(stopOnClose),
      m_Display(config, userConfig, params),
      m_Classifier(config, userConfig, params)
{
    // The cast gives null when the task is run by another kind of manager. Later code therefore
    // tests m_Manager on its own and does not infer it from m_Task.
    if (m_Task)
        m_Manager = dynamic_cast<TRV_MonManager*>(m_Task->GetProcessManager());
    if (m_Manager) {
        m_Operation = m_Manager->GetMonOperation();
        // The lock under which the monitor's report is read. It is handed to both engines, and
        // stays null for a window without a manager.
        m_ReportLock = m_Manager->GetReady();
    }
    {
        std::lock_guard<std::mutex> lock(LiveWindowsLock());
        LiveWindows().insert(this);
    }

    if (m_Task) {
        // The title falls back in steps: the task's command name, then its type description, then
        // a fixed text.
        std::string title = m_Task->GetCommandName();
        if (title.empty())
            title = m_Task->GetTaskTypeDescription() ? m_Task->GetTaskTypeDescription() : "";
        if (title.empty())
            title = "Monitoring ...";
        setWindowTitle(QString::fromUtf8(title.c_str()));
    } else {
        setWindowTitle(QString::fromUtf8(m_Report ? m_Report->GetReportTitle() : ""));
    }

    for (int i = 0; i < 9; ++i) {
        const ToolButtonRow& row = kToolButtons[i];
        const char* text = i == kContinue ? look.ResumeText : row.Text;
        const char* icon = row.Icon;
        // With a task behind it, leaving the window need not end the monitoring, so the button
        // offers to hide it.
        if (i == kClose && (m_Task || look.AlwaysHide)) {
            text = "Hide";
            icon = ":/images/hide.png";
        }
        m_Buttons[i] = AddToolBarButton(text, icon, 60);
        connect(m_Buttons[i], &QToolButton::clicked, this, row.Slot);
        // Charts and Close are the two buttons that UpdateControlButtons does not touch, so they
        // are enabled here for good. The others wait for the task's status and the change count.
        m_Buttons[i]->setEnabled(i == kCharts || i == kClose);
        if (row.SeparatorAfter)
            AddToolBarSeparator();
    }

    CreateMonView();
    tagTRV_CLS_PANEL panel = kMonPanel;
    // A look may offer fewer modes, which keeps the first ones of the tables, but not more than
    // the tables hold.
    panel.ModeCount = std::min<uint32_t>(look.ModeCount, panel.ModeCount);
    panel.ModeIcons = look.ModeIcons;
    m_Panel = new TRV_ClsSidePanel(this, this, &m_Classifier, panel);
    m_Panel->SetPanelLook(TRV_CLS_PANEL_HOST_PROGRESS | TRV_CLS_PANEL_WINDOW_KEYS);
    const int widths[5] = {22, 280, 108, 116, 80};
    m_Panel->SetColumnWidths(widths, 5);
    m_Panel->SetModeEntries(kModeEntries);
    QFrame* strip = m_Panel->CreateClsPanel();
    // The longest entry ("Categorize By Change Type") is shown whole.
    QComboBox* modes = m_Panel->GetModeBox();
    modes->setFixedWidth(std::max(modes->width(), modes->sizeHint().width()));
    TRV_ClsCategoryView* categories = m_Panel->CreateClsView();
    categories->setStyleSheet(ViewStyleSheet());
    // The panel's own menu, double click and mode change are this window's.
    disconnect(categories, &QAbstractItemView::doubleClicked, m_Panel, nullptr);
    connect(categories, &QAbstractItemView::doubleClicked, this, &TRV_MonProcessDlg::ClsItemClicked);
    disconnect(m_Panel->GetModeBox(), &QComboBox::currentIndexChanged, m_Panel, nullptr);
    connect(m_Panel->GetModeBox(), &QComboBox::currentIndexChanged, this, &TRV_MonProcessDlg::ClsModeChanged);
    disconnect(m_Panel->GetClearButton(), &QToolButton::clicked, m_Panel, nullptr);
    connect(m_Panel->GetClearButton(), &QToolButton::clicked, this, &TRV_MonProcessDlg::ClsClearFilters);
    m_Panel->SetContextMenuHandler([this](QContextMenuEvent* event) { return ContextMenuEventCls(event); });
    SetSplitterViews(m_List, strip, categories);

    for (int i = 0; i < look.LabelCount; ++i)
        m_StatusLabels.push_back(AddStatusLabel(look.Labels[i].Width, look.Labels[i].Text));
    // Compares the address of the table, not its contents. UpdateStatusBar below writes through
    // these four pointers, so it belongs to this layout; labels of another table are reached by
    // index through GetStatusBarLabel.
    if (look.Labels == kLocalLabels) {
        m_Changes = m_StatusLabels[0];
        m_Rate = m_StatusLabels[1];
        m_Actions = m_StatusLabels[2];
        m_StatusText = m_StatusLabels[3];
    }
}

TRV_MonProcessDlg::~TRV_MonProcessDlg()
{
    // The order matters. The timer and the callback are cut off first, then a running callback is
    // waited for, and only then are the engines stopped, so nothing can start them or flag new
    // work in between.
    StopUpdateTimer();
    HookTask(0);
    {
        // A callback under way ends before the window goes.
        std::lock_guard<std::mutex> lock(LiveWindowsLock());
        LiveWindows().erase(this);
    }
    // Taken after the window-set lock has been released. Both engines read m_Report, so they have
    // to stop before the members go, among them an owned report.
    std::lock_guard<std::mutex> engines(m_EngineLock);
    m_Display.StopProcess(1);
    m_Classifier.StopProcess();
}

QLabel* TRV_MonProcessDlg::GetStatusBarLabel(int index) const
{
    return index >= 0 && index < static_cast<int>(m_StatusLabels.size()) ? m_StatusLabels[static_cast<size_t>(index)]
                                                                         : nullptr;
}

QToolButton* TRV_MonProcessDlg::GetButton(const char* text) const
{
    // Matches the text on the button and not its row, so "Close" finds nothing in a window whose
    // last button reads "Hide".
    for (QToolButton* button : m_Buttons) {
        if (button && button->text() == QString::fromUtf8(text))
            return button;
    }
    return nullptr;
}

const char* TRV_MonProcessDlg::ChangeIcon(uint32_t changeType)
{
    switch (changeType) {
    case 0:
        return ":/images/ready_16px.png";
    case 1:
        return ":/images/error_16px.png";
    // Types 3 and 4 are the two halves of the "Renamed Files" category and share one icon. Type 2
    // takes the default icon, as does any number not listed.
    case 3:
    case 4:
        return ":/images/led_orange_16px.png";
    default:
        return ":/images/warning_16px.png";
    }
}

uint32_t TRV_MonProcessDlg::GetClsMode() const
{
    return m_Panel->GetMode();
}

uint32_t TRV_MonProcessDlg::TaskStatus() const
{
    return m_Task ? m_Task->GetStatus() : TRV_TASK_STATUS_IDLE;
}

int TRV_MonProcessDlg::IsActiveStatus(uint32_t status) const
{
    // A paused task and one that is still idle count as active too, since both can go on to
    // produce changes. Pending is not included, and CloseDialog tests for it separately.
    return status == TRV_TASK_STATUS_IDLE || status == TRV_TASK_STATUS_RUNNING || status == TRV_TASK_STATUS_PAUSED;
}

// ---- the change list

int TRV_MonProcessDlg::CreateMonView()
{
    m_List = new TRV_MonView(this, this);
    // Column 6 holds the full name, which is what the file verbs work on. The selection is read
    // when a verb asks for it, so it need not exist yet.
    m_Verbs = new TRV_FileVerbs(this, [this] { return TRV_FileVerbs::TreeSelection(m_List, 6); }, GetConfig(),
                                GetUserConfig(), GetProfile());
    m_Verbs->Bind("ExportToDatabase", [this] { ExportChangesToDatabase(); });
    m_Verbs->Bind("CopyDetails", [this] { CopyChangeDetailsToClipboard(); });
    m_Verbs->Bind("CopyNames", [this] { CopyChangeListToClipboard(); });
    m_List->setStyleSheet(
        "QTreeWidget { selection-color: black; selection-background-color: qlineargradient(x1: 0, y1: 0, x2: 0, "
        "y2: 1, stop: 0.0 #b0c8d8, stop: 0.06 #dae8f4, stop: 0.87 #dae8f4, stop: 1.0 #b0c8d8); }");
    m_List->setRootIsDecorated(false);
    m_List->setUniformRowHeights(true);
    m_List->setSortingEnabled(false);
    m_List->setItemsExpandable(false);
    m_List->setAllColumnsShowFocus(true);
    m_List->header()->setSectionsMovable(false);
    m_List->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_List->setIconSize(QSize(16, 16));
    connect(m_List, &QTreeWidget::itemDoubleClicked, this, &TRV_MonProcessDlg::ChangeDoubleClicked);
    return InitMonView();
}

int TRV_MonProcessDlg::InitMonView()
{
    m_List->setColumnCount(7);
    m_List->setHeaderLabels({"", "Date", "Time", "Type", "Size", "Owner", "Name"});
    // The date column fits a whole date in the long forms too.
    const int widths[6] = {24, 100, 80, 80, 80, 80};
    // The seventh column, the name, gets no width because it stretches over what is left.
    for (int i = 0; i < 6; ++i)
        m_List->header()->resizeSection(i, widths[i]);
    m_List->header()->setStretchLastSection(true);
    return 1;
}

// Builds one row that belongs to no list yet; the caller takes it over. On failure the out pointer
// stays null.
int TRV_MonProcessDlg::AddChangeItem(const tagTRV_MONITOR_CHANGE* change, QTreeWidgetItem** item)
{
    *item = nullptr;
    if (!change)
        return 0;
    char path[TRV_MAX_PATH] = {};
    // Without a full name the row shows the bare file name, or nothing if that is missing too, so
    // the change is still listed.
    if (!m_Report->BuildFullName(change, path, sizeof(path)))
        TRV_StrnCpy(path, change->Name ? change->Name : "", sizeof(path));
    const uint32_t dateFormat = GetUserConfig() ? GetUserConfig()->GetReportsDateFormat() : 0;
    auto* row = new QTreeWidgetItem();
    row->setIcon(0, QIcon(ChangeIcon(change->ChangeType)));
    row->setText(1, QString::fromStdString(TRV_MonExportFrame::DateText(change, dateFormat)));
    row->setText(2, QString::fromStdString(TRV_MonExportFrame::TimeText(change)));
    row->setText(3, QString::fromUtf8(TRV_MonReport::GetChangeDescription(change)));
    row->setText(4, QString::fromStdString(TRV_MonExportFrame::SizeText(change, "---")));
    row->setText(5, QString::fromUtf8(TRV_MonExportFrame::OwnerText(change, "---")));
    row->setText(6, QString::fromUtf8(path));
    *item = row;
    return 1;
}

int TRV_MonProcessDlg::UpdateMonView(unsigned long count)
{
    TRV_DataQueue<tagTRV_MONITOR_CHANGE*>* queue = m_Display.GetOutputQueue();
    QList<QTreeWidgetItem*> items;
    {
        // The path dictionary grows under the report's lock.
        TRV_EventLock report(m_ReportLock ? m_ReportLock : m_Report->GetReady());
        // Takes at most count changes per call, which bounds the work of one timer tick. The rest
        // stays queued for the next tick, and an empty queue ends the loop early.
        for (unsigned long i = 0; i < count; ++i) {
            tagTRV_MONITOR_CHANGE* change = nullptr;
            if (!queue->PopItem(&change, 0) || !change)
                break;
            QTreeWidgetItem* item = nullptr;
            if (AddChangeItem(change, &item) && item)
                items.append(item);
            // The row holds its own copies of the texts, so the change goes back to the display
            // whether or not a row was made.
            m_Display.ReleaseChange(change);
        }
    }
    // Added in one call after the report lock is released, so the list's own work does not hold up
    // whoever writes the report.
    if (!items.isEmpty())
        m_List->addTopLevelItems(items);
    // Without actions the monitor keeps a limited number of changes, and the list follows by
    // dropping its oldest rows from the top. With a limit of 1000 and 1020 rows, the first 20 go.
    // The limit is capped because Qt counts rows in a signed int.
    if (m_Operation && !m_Operation->GetEnableActions()) {
        const int limit = static_cast<int>(std::min<uint32_t>(m_Operation->GetMaxChange(), 0x7FFFFFFF));
        while (m_List->topLevelItemCount() > limit)
            delete m_List->takeTopLevelItem(0);
    }
    if (!items.isEmpty() && m_List->topLevelItemCount())
        m_List->scrollToItem(m_List->topLevelItem(m_List->topLevelItemCount() - 1));
    // Progress is the last handled id against the end of the id range. With start id 100, 50
    // changes and a last stop id of 75, it is 75 * 100 / 150 = 50. The 64-bit sums keep large ids
    // from overflowing, and an empty range gives 0.
    const uint64_t total = static_cast<uint64_t>(m_Report->GetStartId()) + m_Report->GetChangeCount();
    const int progress = total ? static_cast<int>(static_cast<uint64_t>(m_Display.GetLastStopId()) * 100 / total) : 0;
    QProgressBar* bar = m_Panel->GetProgressBar();
    if (progress >= 1 && progress <= 99)
        bar->setStyleSheet(BusyStyleSheet());
    else
        bar->setStyleSheet(IdleStyleSheet());
    bar->setValue(std::clamp(progress, 0, 100));
    return 1;
}

// ---- status bar and buttons

int TRV_MonProcessDlg::UpdateStatusBar()
{
    m_Changes->setText(QString::asprintf("Changes: %ld", static_cast<long>(m_Report->GetChangeCount())));
    m_Rate->setText(QString::asprintf("Change Rate: %.0f CH/Min", m_Report->GetChangeRate()));
    if (m_Manager) {
        TRV_MonActionCtrl* actions = m_Manager->GetMonActionCtrl();
        m_Actions->setText(QString::asprintf("Actions: %lu-%lu-%lu",
                                             static_cast<unsigned long>(actions->GetSubmittedActions()),
                                             static_cast<unsigned long>(actions->GetCompletedActions()),
                                             static_cast<unsigned long>(actions->GetPendingActions())));
    }
    if (!m_Task) {
        GetStatusIcon()->setPixmap(QPixmap(":/images/idle_16px.png"));
        m_StatusText->setText(QString::fromUtf8(m_Report->GetReportTitle()));
        return 1;
    }
    const int status = static_cast<int>(m_Task->GetStatus());
    // The counters above are rewritten on every call, but the icon and text change only with the
    // status, which spares a pixmap load on each tick.
    if (status == m_LastShownStatus)
        return 1;
    m_LastShownStatus = status;
    const StatusRow* row = &kOtherStatus;
    for (const StatusRow& candidate : kStatusRows) {
        if (static_cast<int>(candidate.Status) == status)
            row = &candidate;
    }
    GetStatusIcon()->setPixmap(QPixmap(row->Icon));
    m_StatusText->setText(row->Text);
    return 1;
}

int TRV_MonProcessDlg::UpdateControlButtons()
{
    const uint32_t status = TaskStatus();
    // Rate, Save and Export need a stopped monitor and at least one change, since they read the
    // report as a whole.
    const int idle = !m_Running && m_Report->GetChangeCount() > 0;
    m_Buttons[kRate]->setEnabled(idle);
    m_Buttons[kSave]->setEnabled(idle);
    m_Buttons[kExport]->setEnabled(idle);
    // Continue and Pause exclude each other by status, while Stop and Reset stay usable in both
    // states.
    m_Buttons[kContinue]->setEnabled(m_Running && m_Task && status == TRV_TASK_STATUS_PAUSED);
    m_Buttons[kPause]->setEnabled(m_Running && m_Task && status == TRV_TASK_STATUS_RUNNING);
    m_Buttons[kStop]->setEnabled(m_Running && m_Task);
    m_Buttons[kReset]->setEnabled(m_Running && m_Task);
    return 1;
}

// ---- start and the timer

int TRV_MonProcessDlg::StartDisplay()
{
    // The filter flag and the mode are read at this moment, so a caller has to settle them first.
    // Each caller holds m_EngineLock.
    return m_Display.StartProcess(m_Report, GetFilterActive(), GetClsMode(), m_ReportLock);
}

int TRV_MonProcessDlg::UpdateDialog()
{
    if (m_Task) {
        m_Task->SetVisible(1);
        // Latched here and cleared in DoStopProcess. The tick compares it with the task's real
        // status to notice that a task has ended by itself.
        m_Running = IsActiveStatus(m_Task->GetStatus());
    }
    UpdateControlButtons();
    UpdateStatusBar();
    // Hooked before the engines start, so a reset of the report during their start is not missed:
    // the callback waits on m_EngineLock and then stops them.
    if (m_Running)
        HookTask(1);
    {
        std::lock_guard<std::mutex> lock(m_EngineLock);
        StopCls();
        StartDisplay();
        if (!StartCls())
            return 0;
    }
    return StartUpdateTimer();
}

void TRV_MonProcessDlg::UpdateTick()
{
    // The task has ended by itself. This clears m_Running and removes the hook without a question,
    // and StopTask is skipped because the status is no longer active. It runs outside
    // m_EngineLock, which PollEngines takes afterwards.
    if (m_Task && m_Running && !IsActiveStatus(m_Task->GetStatus()))
        DoStopProcess(0);
    UpdateStatusBar();
    UpdateControlButtons();
    PollEngines(TRV_MON_VIEW_BATCH);
}

void TRV_MonProcessDlg::PollEngines(uint32_t batch)
{
    std::lock_guard<std::mutex> lock(m_EngineLock);
    // A new session id means the monitor has begun again, so rows from the earlier session leave
    // the list before new ones arrive.
    if (m_Manager && static_cast<int64_t>(m_Manager->GetSessionId()) != m_LastSessionId) {
        m_LastSessionId = m_Manager->GetSessionId();
        m_List->clear();
    }
    if (m_Display.GetOutputQueue()->Count() > 0)
        UpdateMonView(batch);
    // Clearing goes before restarting. If both events came between two ticks, this tick empties
    // the panel and the ready flag stays set, so the next tick starts the engines.
    if (m_ReportCleared) {
        m_ReportCleared = 0;
        StopCls();
    } else if (m_ReportReady) {
        m_ReportReady = 0;
        StartDisplay();
        // m_ClsPolled keeps the panel following the classifier when no monitor is running, as with
        // a stored report or after a stop. Comparing update ids avoids redrawing categories that
        // have not changed.
        StartCls();
    } else if ((m_Running || m_ClsPolled) && m_Classifier.GetUpdateId() != m_LastUpdateId) {
        m_LastUpdateId = m_Classifier.GetUpdateId();
        ClsUpdateView();
    }
}

// ---- the task

int TRV_MonProcessDlg::TaskEventForwarder(uint32_t code, void* context)
{
    // Held until the callback returns, which is what the destructor waits on. The context is
    // looked up by address before it is used, so an event for a destroyed window does nothing. The
    // lock order is this one first, then m_EngineLock.
    std::lock_guard<std::mutex> lock(LiveWindowsLock());
    if (!LiveWindows().count(context))
        return 1;
    return static_cast<TRV_MonProcessDlg*>(context)->TaskEventCallback(code);
}

int TRV_MonProcessDlg::TaskEventCallback(unsigned long event)
{
    std::lock_guard<std::mutex> lock(m_EngineLock);
    if (event == 0) {
        // The report is emptied right after this returns: nothing may read
        // it meanwhile. The categories stay until the timer has emptied the
        // view (StopCls on the GUI thread).
        m_Display.StopProcess(1);
        if (m_Classifier.GetProcessStatus() != 10)
            m_Classifier.StopProcess();
        // Widgets belong to the GUI thread, so the callback leaves a flag for PollEngines. Turning
        // polling off and zeroing the update id make the categories start afresh after the
        // restart.
        m_ReportCleared = 1;
        m_ClsPolled = 0;
        m_LastUpdateId = 0;
    } else if (event == 1) {
        m_ReportReady = 1;
    }
    return 1;
}

void TRV_MonProcessDlg::HookTask(int hook)
{
    if (!m_Task)
        return;
    // Clears the callback only if this window had set one, so a window that was not hooked does
    // not remove someone else's.
    if (hook)
        m_Task->SetEventCallback(&TRV_MonProcessDlg::TaskEventForwarder, this);
    else if (m_Hooked)
        m_Task->SetEventCallback(nullptr, nullptr);
    m_Hooked = hook;
}

// Gives 0 only when the user answers No, which is what closeEvent relies on to keep the window
// open. Without a task there is nothing to stop and the answer is 1. With ask 0 it stops without a
// question.
int TRV_MonProcessDlg::DoStopProcess(int ask)
{
    if (!m_Task || !m_TaskManager)
        return 1;
    const uint32_t status = m_Task->GetStatus();
    if ((status == TRV_TASK_STATUS_RUNNING || status == TRV_TASK_STATUS_PAUSED) && ask) {
        if (TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Warning",
                                   "Monitoring in progress, do you want to stop?",
                                   QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return 0;
    }
    if (IsActiveStatus(status))
        m_TaskManager->StopTask(m_Task->GetTaskId());
    // Clearing this is what lets UpdateControlButtons offer Save, Export and Rate, provided there
    // are changes.
    m_Running = 0;
    HookTask(0);
    UpdateStatusBar();
    UpdateControlButtons();
    return 1;
}

void TRV_MonProcessDlg::StopMonitor()
{
    DoStopProcess(0);
}

void TRV_MonProcessDlg::PauseMonitor()
{
    // The status is checked again because the task may have changed state since the last tick set
    // the buttons.
    if (!m_Task || !m_TaskManager || !m_Running || m_Task->GetStatus() != TRV_TASK_STATUS_RUNNING)
        return;
    m_TaskManager->PauseTask(m_Task->GetTaskId());
    // Switched at once for a prompt response; the next tick sets both buttons again from the
    // task's actual status.
    m_Buttons[kPause]->setEnabled(false);
    m_Buttons[kContinue]->setEnabled(true);
    UpdateStatusBar();
}

void TRV_MonProcessDlg::ContinueMonitor()
{
    if (!m_Task || !m_TaskManager || !m_Running || m_Task->GetStatus() != TRV_TASK_STATUS_PAUSED)
        return;
    m_TaskManager->ContinueTask(m_Task->GetTaskId());
    m_Buttons[kPause]->setEnabled(true);
    m_Buttons[kContinue]->setEnabled(false);
    UpdateStatusBar();
}

void TRV_MonProcessDlg::ResetMonitor()
{
    std::lock_guard<std::mutex> lock(m_EngineLock);
    m_Display.StopProcess(1);
    if (m_Manager)
        m_Manager->Reset();
    m_List->clear();
    // Also turns the filter off, so the display started next shows every change of the emptied
    // report.
    StopCls();
    StartDisplay();
    StartCls();
    UpdateStatusBar();
}

void TRV_MonProcessDlg::CloseDialog()
{
    // The button does not stop the monitor. A window that would stop its task on closing is
    // minimized instead while the task is active or pending; closing it through the window frame
    // goes to closeEvent, which asks first.
    if (m_StopOnClose && m_Task &&
        (IsActiveStatus(m_Task->GetStatus()) || m_Task->GetStatus() == TRV_TASK_STATUS_PENDING)) {
        setWindowState(windowState() | Qt::WindowMinimized);
        return;
    }
    HookTask(0);
    accept();
}

void TRV_MonProcessDlg::closeEvent(QCloseEvent* event)
{
    // A window that does not stop its task closes straight away and the task goes on without it.
    // Otherwise a No to the question ignores the event and leaves everything running and hooked.
    if (!m_StopOnClose || DoStopProcess(1)) {
        HookTask(0);
        event->accept();
        return;
    }
    event->ignore();
}

void TRV_MonProcessDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // Escape works in two steps: the first press stops a running monitor, and the next one
        // closes the window.
        if (m_Running)
            StopMonitor();
        else
            reject();
        return;
    }
    // Enter does not close the window; other keys do nothing here.
    event->accept();
}

// ---- the classification panel

TRV_CategoryRows* TRV_MonProcessDlg::ClsNewCategoryModel(QObject* parent)
{
    return new TRV_MonClsModel(parent, GetPixmapFactory(), &m_Classifier);
}

int TRV_MonProcessDlg::ClsStartClassifier(uint32_t mode)
{
    if (!m_Classifier.StartProcess(m_Report, mode, m_ReportLock))
        return 0;
    // The classifier follows the report: the panel shows no busy look.
    TRV_StatusLabel* label = m_Panel->GetStatusLabel();
    QFont font = label->font();
    font.setBold(false);
    label->setFont(font);
    label->SetStatusString(0, "File Categories");
    return 1;
}

int TRV_MonProcessDlg::StartCls()
{
    // Zeroing the id makes PollEngines draw as soon as the classifier reports an id other than 0.
    m_LastUpdateId = 0;
    if (!m_Panel->Classify())
        return 0;
    m_ClsPolled = 1;
    return 1;
}

// Besides emptying the panel it drops the filter flag. Whoever needs to know whether a filter was
// active has to ask before calling this.
int TRV_MonProcessDlg::StopCls()
{
    m_Panel->ResetCls();
    SetFilterActive(0);
    m_ClsPolled = 0;
    m_LastUpdateId = 0;
    return 1;
}

int TRV_MonProcessDlg::ClsUpdateView()
{
    return m_Panel->ClsUpdateView();
}

void TRV_MonProcessDlg::ClsModeChanged(int)
{
    // Read first, because StopCls sets the flag to 0.
    const int filtered = GetFilterActive();
    {
        // Locked in two separate stretches. ClsFilterRemoved takes m_EngineLock itself, and a
        // std::mutex must not be locked twice by one thread, so the lock is not held while the
        // filters are cleared.
        std::lock_guard<std::mutex> lock(m_EngineLock);
        StopCls();
    }
    if (filtered)
        ClsClearFilters();
    std::lock_guard<std::mutex> lock(m_EngineLock);
    StartCls();
}

void TRV_MonProcessDlg::ClsFilterRemoved()
{
    std::lock_guard<std::mutex> lock(m_EngineLock);
    // The display goes through the report again from a fresh start, so the old rows have to go
    // first or they would appear twice.
    m_Display.StopProcess(1);
    m_List->clear();
    StartDisplay();
}

void TRV_MonProcessDlg::ClsClearFilters()
{
    m_Panel->ClsClearFilters();
}

void TRV_MonProcessDlg::ClsItemClicked(const QModelIndex&)
{
    ClsSetFilters();
}

int TRV_MonProcessDlg::ClsBuildFilters(uint32_t mode)
{
    // The selected names become one of three kinds of filter: a list of users, a set of change
    // type flags, or search rules. They are written straight into the display's own filters, so
    // the display has to be stopped, as ClsSetFilters does.
    const std::vector<std::string> names = m_Panel->SelectedCategoryNames();
    if (mode == TRV_CLS_MODE_USER) {
        TRV_List<uint32_t>* users = m_Display.GetClsUserFilter();
        for (const std::string& name : names) {
            if (!users->AddItemToTail(1, name.c_str()))
                return 0;
        }
        return 1;
    }
    if (mode == TRV_CLS_MODE_CHANGE_TYPE) {
        int32_t* types = m_Display.GetClsTypeFilter();
        for (const std::string& name : names) {
            // "Renamed Files" sets flags 3 and 4, and "Created Files" sets flag 0 alone. A name
            // that is not known gives -1 twice and sets nothing.
            int second = -1;
            const int type = ChangeTypeOf(name, &second);
            if (type >= 0)
                types[type] = 1;
            if (second >= 0)
                types[second] = 1;
        }
        return 1;
    }
    TRV_SearchRuleList* rules = m_Display.GetClsFilter();
    TRV_CategoryRuleBuilder builder(GetUserConfig(), rules, nullptr);
    switch (mode) {
    case 0:
        return builder.ClsBuildFilterExtension(names, nullptr);
    case 1:
        return builder.ClsBuildFilterPlugin(names, nullptr);
    case 2:
        return builder.ClsBuildFilterSize(names, nullptr);
    case 16:
        return builder.ClsBuildFilterAttr(names, nullptr);
    case 17:
        return builder.ClsBuildFilterDirectory(names, nullptr);
    case 23:
        return builder.ClsBuildFilterChangeHour(names, nullptr);
    default:
        // A mode without a rule builder counts as a failure, and ClsSetFilters then goes back to
        // the unfiltered list.
        return 0;
    }
}

void TRV_MonProcessDlg::ShowFilterLook(int active)
{
    // Sets bold type, text and the Clear button together, so the panel cannot show an active
    // filter without a way to remove it.
    TRV_StatusLabel* label = m_Panel->GetStatusLabel();
    QFont font = label->font();
    font.setBold(active != 0);
    label->setFont(font);
    label->SetStatusString(active ? 3 : 0, active ? "File Filter is Active" : "File Categories");
    m_Panel->GetClearButton()->setEnabled(active != 0);
}

void TRV_MonProcessDlg::ClsSetFilters()
{
    const uint32_t mode = GetClsMode();
    if (m_Panel->SelectedCategoryNames().empty()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message",
                               "Select one or more file categories to filter the changes.");
        return;
    }
    int applied = 0;
    {
        // The lock ends with this block, before the warning below. The box's event loop can
        // deliver a timer tick, whose PollEngines would lock the same mutex on this same thread.
        std::lock_guard<std::mutex> lock(m_EngineLock);
        m_Display.StopProcess(1);
        SetFilterActive(0);
        if (ClsBuildFilters(mode)) {
            // Must be set before StartDisplay, which passes the flag on; otherwise the list would
            // refill unfiltered.
            SetFilterActive(1);
            m_List->clear();
            applied = StartDisplay();
        }
        if (applied) {
            m_Panel->ClsFilterSelectCategories();
            ShowFilterLook(1);
        } else {
            // The list does not stay frozen: back to every change.
            m_Display.StopProcess(1);
            SetFilterActive(0);
            m_Panel->ClsFilterUnselectCategories();
            ShowFilterLook(0);
            m_List->clear();
            StartDisplay();
        }
    }
    // Said once the engines run again (the box runs the event loop).
    if (!applied)
        TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Warning",
                               "The file filter of the selected categories cannot be applied.");
}

int TRV_MonProcessDlg::ContextMenuEventCls(QContextMenuEvent* event)
{
    // Until something has been classified there is nothing to chart or filter by, so those entries
    // are shown disabled.
    const int classified = m_Classifier.GetTotalFiles() != 0;
    QMenu menu(this);
    QAction* charts = menu.addAction(QIcon(":/images/chart_16px.png"), "View Charts ...", this,
                                     &TRV_MonProcessDlg::ClsViewCharts);
    charts->setEnabled(classified && m_Buttons[kCharts]->isEnabled());
    menu.addSeparator();
    QAction* apply = menu.addAction(QIcon(":/images/filter_all_16px.png"), "Apply Filters ...", this,
                                    &TRV_MonProcessDlg::ClsSetFilters);
    apply->setEnabled(classified);
    QAction* clear = menu.addAction(QIcon(":/images/clear_16px.png"), "Clear Filters", this,
                                    &TRV_MonProcessDlg::ClsClearFilters);
    clear->setEnabled(m_Display.GetClsFilterActive() != 0);
    menu.exec(event->globalPos());
    return 1;
}

void TRV_MonProcessDlg::ClsViewCharts()
{
    const uint32_t mode = GetClsMode();
    if (m_Classifier.GetTotalFiles() == 0) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "No data to display.");
        return;
    }
    // While the monitor runs, the report's results lag behind, so they are brought up to date
    // under its lock before the charts use them. A stopped or stored report is taken as it is.
    if (m_Running && m_Manager) {
        TRV_EventLock report(m_ReportLock);
        m_Report->UpdateResults(m_Manager);
    }
    const char* label = ChartLabel(mode);
    char countTitle[260];
    char spaceTitle[260];
    snprintf(countTitle, sizeof(countTitle), "Number of Changes Per %s", label);
    snprintf(spaceTitle, sizeof(spaceTitle), "Changed Disk Space Per %s", label);
    TRV_ChartDlg dialog(this, GetConfig(), GetUserConfig());
    {
        // Held while both charts are built from the live category table, so they show the same
        // state. It is released before the dialog runs, so a working classifier is not held up for
        // as long as the dialog stays open.
        auto categories = m_Classifier.LockCategories();
        if (!dialog.AddChart(countTitle, nullptr, m_Report->GetDate(), m_Report->GetTime(), m_Report->GetHostName(),
                             m_Report->GetReportTitle(), m_Classifier.GetCatHash(), label, 1,
                             "Number of Changed Files"))
            return;
        if (!dialog.AddChart(spaceTitle, nullptr, m_Report->GetDate(), m_Report->GetTime(), m_Report->GetHostName(),
                             m_Report->GetReportTitle(), m_Classifier.GetCatHash(), label, 0, "Changed Disk Space"))
            return;
    }
    dialog.FillDialog();
    dialog.exec();
}

// ---- the change list's actions

QTreeWidgetItem* TRV_MonProcessDlg::UsableItem() const
{
    // The current item can be deselected and still be current, so both are checked. Null then
    // tells the copy and export actions that nothing is chosen.
    QTreeWidgetItem* current = m_List->currentItem();
    return current && current->isSelected() ? current : nullptr;
}

int TRV_MonProcessDlg::ContextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    m_Verbs->AddTo(&menu, {{"OpenWith", "Open File With ...", ":/images/advanced_options_16px.png"},
                           "OpenLocation",
                           "-",
                           {"ExportToDatabase", "Export Changes To SQL Database", ":/images/database_16px.png"},
                           {"CopyDetails", "Copy Change Details To Clipboard"},
                           {"CopyNames", "Copy Change List To Clipboard"},
                           "-",
                           "Properties"});
    menu.exec(event->globalPos());
    return 1;
}

void TRV_MonProcessDlg::ChangeDoubleClicked(QTreeWidgetItem*, int)
{
    ItemProperties();
}

void TRV_MonProcessDlg::OpenItemLocation()
{
    m_Verbs->Run("OpenLocation");
}

void TRV_MonProcessDlg::OpenFileWith()
{
    m_Verbs->Run("OpenWith");
}

void TRV_MonProcessDlg::ItemProperties()
{
    m_Verbs->Run("Properties");
}

void TRV_MonProcessDlg::CopyToClipboard(int details)
{
    if (!UsableItem()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message",
                               "Select one or more changes to copy to the clipboard.");
        return;
    }
    QString text;
    // Goes over the selected rows in list order. Without details each line is just the full name;
    // with details it is date, time, type, size, owner and name, parted by tabs. Column 0 is
    // skipped because it holds only an icon.
    for (QTreeWidgetItemIterator it(m_List, QTreeWidgetItemIterator::Selected); *it; ++it) {
        if (!details) {
            text += (*it)->text(6) + "\n";
            continue;
        }
        for (int column = 1; column <= 6; ++column)
            text += (*it)->text(column) + (column < 6 ? "\t" : "\n");
    }
    if (text.isEmpty()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Message", "No changes selected to copy to the clipboard.");
        return;
    }
    QApplication::clipboard()->setText(text, QClipboard::Clipboard);
    TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "Selected changes copied to the clipboard.");
}

void TRV_MonProcessDlg::CopyChangeListToClipboard()
{
    CopyToClipboard(0);
}

void TRV_MonProcessDlg::CopyChangeDetailsToClipboard()
{
    CopyToClipboard(1);
}

void TRV_MonProcessDlg::ExportChangesToDatabase()
{
    if (!UsableItem()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Warning",
                               "Select one or more changes to export to SQL database.");
        return;
    }
    // Five table columns take six list columns, because date and time are joined into dt. The
    // order of the names here has to match the Bind numbers 1 to 5 below.
    TRV_UserTableWriter writer(GetConfig(), GetUserConfig(),
                               "dt VARCHAR(32), ctype VARCHAR(32), fsize VARCHAR(32), owner VARCHAR(256), "
                               "name VARCHAR(4096)",
                               "dt, ctype, fsize, owner, name", 5);
    if (!writer.OpenForUser(this))
        return;
    for (QTreeWidgetItemIterator it(m_List, QTreeWidgetItemIterator::Selected); *it; ++it) {
        // Bind gets bare pointers into these byte arrays, so they are named locals that live until
        // AddRow has run. Temporaries would be gone after each Bind.
        const QByteArray when = ((*it)->text(1) + " " + (*it)->text(2)).toUtf8();
        const QByteArray type = (*it)->text(3).toUtf8();
        const QByteArray size = (*it)->text(4).toUtf8();
        const QByteArray owner = (*it)->text(5).toUtf8();
        const QByteArray name = (*it)->text(6).toUtf8();
        writer.Bind(1, when.constData());
        writer.Bind(2, type.constData());
        writer.Bind(3, size.constData());
        writer.Bind(4, owner.constData());
        writer.Bind(5, name.constData());
        if (!writer.AddRow())
            break;
    }
    const unsigned long rows = writer.GetRows();
    if (!writer.Commit()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Critical, "Error", QString::fromUtf8(writer.GetError()));
        return;
    }
    TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message",
                           QString::asprintf("%lu Change%s Exported to SQL Database", rows, TRV_PluralSuffix(rows)));
}

void TRV_MonProcessDlg::SaveReport()
{
    // SaveReport and DoSaveReport both set up the reporter through ConfigureReporter, so a report
    // saved from the dialog and one saved by a direct call take their limits and categories the
    // same way.
    TRV_ResultDlgFrame::SaveReport<TRV_MonReporter, TRV_MonSaveReportDlg>(
        m_Report, m_Report->GetChangeCount() != 0, kSaveTexts,
        [this](TRV_MonReporter& reporter, const tagTRV_HBK_REPORT_OPTIONS& options, uint32_t format) {
            ConfigureReporter(reporter, options, format);
        });
}

int TRV_MonProcessDlg::DoSaveReport(const char* fileName, unsigned long format, unsigned long reportType,
                                    unsigned long maxChanges, int compress)
{
    tagTRV_HBK_REPORT_OPTIONS options{};
    options.MaxItems = static_cast<uint32_t>(maxChanges);
    options.Compress = compress;
    return SaveReportFile<TRV_MonReporter>(
        m_Report, static_cast<uint32_t>(format), static_cast<uint32_t>(reportType), fileName, options, kSaveTexts,
        [this](TRV_MonReporter& reporter, const tagTRV_HBK_REPORT_OPTIONS& chosen, uint32_t chosenFormat) {
            ConfigureReporter(reporter, chosen, chosenFormat);
        });
}

int TRV_MonProcessDlg::DoSaveToDatabase(unsigned long)
{
    tagTRV_HBK_REPORT_OPTIONS options{};
    // The empty callback leaves the reporter as it is, in line with ConfigureReporter, which adds
    // nothing for the database format.
    return StoreReport<TRV_MonReporter>(m_Report, options, kSaveTexts,
                                        [](TRV_MonReporter&, const tagTRV_HBK_REPORT_OPTIONS&, uint32_t) {});
}

void TRV_MonProcessDlg::ConfigureReporter(TRV_MonReporter& reporter, const tagTRV_HBK_REPORT_OPTIONS& options,
                                          uint32_t format)
{
    // A report written to a database gets neither the limit on changes nor the categories.
    if (format == TRV_REPORT_FORMAT_ODBC)
        return;
    reporter.SetMaxChange(options.MaxItems);
    reporter.SetFilteredChanges(m_Display.GetSubmittedChanges());
    // Saving is offered once the monitor has stopped: the classifier has
    // caught up and adds nothing while the reporter reads the categories.
    uint32_t categories = 0;
    {
        auto lock = m_Classifier.LockCategories();
        categories = m_Classifier.GetCatHash()->GetItemCount();
    }
    // With no categories the reporter is left without any category data, rather than being given
    // an empty table with zero totals.
    if (categories > 0) {
        reporter.SetCategories(m_Classifier.GetCatHash());
        reporter.SetCatSpace(m_Classifier.GetTotalSpace());
        reporter.SetCatFiles(m_Classifier.GetTotalFiles());
        reporter.SetCatMode(m_Classifier.GetClsMode());
    }
}

void TRV_MonProcessDlg::ViewChangeRate()
{
    // The Rate button is disabled while the monitor runs, but this is a public slot that can be
    // reached without it, so the state is checked here as well.
    if (m_Running) {
        TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Warning",
                               "The disk change monitor is still active.\nStop the disk change monitor and try again.");
        return;
    }
    // Declared before the dialog that is given its address, so it is destroyed after the dialog.
    TRV_LineChart chart;
    if (!m_Report->BuildChangeRateChart(&chart, "Disk Change Rate"))
        return;
    // A chart that was built but holds no values gets a message, while a failure to build it ends
    // quietly above.
    if (chart.GetValueCount() == 0) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message",
                               "Not enough data to display the disk change rate.");
        return;
    }
    TRV_LineChartDlg dialog(this, GetConfig(), "Disk Change Rate");
    if (!dialog.AddChart(&chart))
        return;
    dialog.FillDialog();
    dialog.exec();
}
