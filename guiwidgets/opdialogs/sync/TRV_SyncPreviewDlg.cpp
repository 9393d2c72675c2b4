/*
 * Shows the planned actions of a sync report as checkable rows and writes each check straight into
 * that report. The constructor only builds the widgets; the caller must then call UpdateDialog,
 * which starts the 200 ms timer that drives the rest. Each tick notices the end of a followed
 * task, refreshes the status line and buttons, and adds rows through UpdateSyncView until the
 * action list is used up. Clicks and bulk commands go through SetSelected and then
 * UpdateSyncStatus, which decides whether Sync is enabled. Sync merely accepts the dialog and
 * leaves the run to the caller.
 */
#include "opdialogs/sync/TRV_SyncPreviewDlg.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QSizeGrip>
#include <QTimerEvent>
#include <QVBoxLayout>

#include <cstdio>
#include <memory>
#include <string>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "common/TRV_RowSort.h"
#include "common/TRV_SortTreeItem.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Types.h"
#include "dialogs/TRV_ProgressDlg.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "opdialogs/sync/TRV_SyncOptionsDlg.h"
#include "status/TRV_StatusLabelEx.h"
#include "sync/TRV_SyncManager.h"
#include "sync/TRV_SyncReport.h"
#include "sync/TRV_SyncTypes.h"
#include "sync/export/TRV_SyncExporter.h"
#include "opdialogs/sync/TRV_HbkSyncView.h"
#include "opdialogs/sync/TRV_SyncPropDlg.h"
#include "tasks/TRV_Task.h"
#include "tasks/TRV_TaskManager.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

constexpr const char* kViewStyle =
    "QTreeWidget { selection-color: black; selection-background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, "
    "stop: 0.0 #b0c8d8, stop: 0.06 #dae8f4, stop: 0.87 #dae8f4, stop: 1.0 #b0c8d8); }";
// With the 200 ms timer this makes at most 500 rows a second: a plan of 10000 actions fills the
// view in about 20 seconds, and the event loop runs between the batches.
constexpr int kRowsPerTick = 100;
// Compared with the report's GetProcessStatus in SyncCondition, as the next constant is with the
// manager's in UpdateStatus. Neither is compared with the task's own GetStatus.
constexpr uint32_t kScanAborted = 24;
constexpr uint32_t kManagerCompleted = 1;
// Placeholder of a directory the report's dictionary does not know.
constexpr const char* kUnknownPath = "<unknown directory>";

// The shared test for a task that still counts as running. It sets m_Following, lets DoStopProcess
// call StopTask and makes CloseDialog minimize, so a state added here changes all three.
int IsTaskActive(uint32_t status)
{
    return status == 10 || status == 11 || status == 12;
}

// Gives the code that SetStatusString takes as its first argument. State 10 is active for
// IsTaskActive but has no case here, so it gets the default 3, while 11 and 12 get 4.
unsigned long ColourOfTask(uint32_t status)
{
    switch (status) {
    case 0:
    case 24:
        return 5;
    case 1:
        return 1;
    case 11:
    case 12:
    case 17:
    case 22:
    case 23:
        return 4;
    default:
        return 3;
    }
}

// The sign is tested before the cast: an id of -1 would otherwise be looked up as 4294967295. A
// failed lookup gives the placeholder too, so callers always have text to show.
std::string DirOf(TRV_SyncReport* report, int32_t id)
{
    std::string path;
    if (id < 0 || !report->GetPath(static_cast<uint32_t>(id), &path))
        return kUnknownPath;
    return path;
}

// Joins with exactly one slash: "/data" and "a.txt" give "/data/a.txt", "/" and "a.txt" give
// "/a.txt". A null or empty name gives the directory alone.
std::string FileOf(TRV_SyncReport* report, int32_t id, const char* name)
{
    std::string dir = DirOf(report, id);
    if (!name || !*name)
        return dir;
    if (dir.empty() || dir.back() != '/')
        dir += '/';
    return dir + name;
}

QString SizeText(uint64_t size)
{
    char text[260];
    TRV_FormatSize(size, text, sizeof(text));
    return QString::fromUtf8(text);
}

// Decides which rows the delete commands of the Select menu touch; a deletion kind left out here
// is passed over by them.
int IsDeletion(int32_t kind)
{
    return kind == TRV_SYNC_ACTION_DELETE_SRC_FILE || kind == TRV_SYNC_ACTION_DELETE_DEST_FILE ||
           kind == TRV_SYNC_ACTION_DELETE_DEST_DIR;
}

// Column 0 of a row carries the raw action pointer that UpdateSyncView stored, so the report's
// actions must outlive the rows. Null for a null item or one without that data.
tagTRV_SYNC_ACTION* ActionOf(const QTreeWidgetItem* item)
{
    return item ? static_cast<tagTRV_SYNC_ACTION*>(item->data(0, Qt::UserRole).value<void*>()) : nullptr;
}

// The entries of the "Save" menu, in its order.
const TRV_ReportSaveRow<TRV_SyncPreviewDlg> kSyncSaveRows[] = {
    {TRV_REPORT_FORMAT_HTML, &TRV_SyncPreviewDlg::ExportHtmlReport, "Save HTML Report"},
    {TRV_REPORT_FORMAT_TEXT, &TRV_SyncPreviewDlg::ExportTextReport, "Save Text Report"},
    {TRV_REPORT_FORMAT_CSV, &TRV_SyncPreviewDlg::ExportCsvReport, "Save Excel CSV Report"},
};

}  // namespace

// The report must not be null, while the task and the task manager may be. A nonzero mode passes
// no parent to the base, which makes this a window of its own instead of a dialog over its caller.
TRV_SyncPreviewDlg::TRV_SyncPreviewDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                       TRV_ConfigObj* profile, TRV_TaskManager* taskManager, TRV_Task* task,
                                       TRV_SyncReport* report, int mode)
    : TRV_ReportWindow(mode ? nullptr : parent, Qt::WindowFlags(), config, userConfig, profile, report),
      m_Config(config), m_UserConfig(userConfig), m_Profile(profile),
      m_TaskManager(taskManager), m_Task(task), m_Report(report), m_Mode(mode)
{
    // The first branch replaces all window flags, since an independent window needs its own
    // minimize and close buttons. The second adds only a maximize button to the flags a dialog
    // already has.
    if (mode)
        setWindowFlags(Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                       Qt::WindowCloseButtonHint);
    else
        setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    setModal(true);
    setSizeGripEnabled(true);
    // The task's command name comes first, then the report's title, and the scanning text only
    // when both are empty.
    std::string title = task ? task->GetCommandName() : std::string();
    if (title.empty() && report->GetReportTitle() && *report->GetReportTitle())
        title = report->GetReportTitle();
    setWindowTitle(title.empty() ? QString("Scanning ...") : QString::fromUtf8(title.c_str()));

    m_Layout = new QVBoxLayout(this);
    m_Status = new TRV_StatusLabelEx(this);
    m_Status->setFixedHeight(48);
    m_Layout->addWidget(m_Status);
    CreateSyncView();
    m_Layout->addWidget(m_View, 1);
    m_Layout->addWidget(TRV_GuiNewLine(this, 14));

    m_ButtonRow = new QHBoxLayout();
    m_SaveButton = NewSaveButton(this, kSyncSaveRows);
    m_SelectButton = new TRV_ToolButton(this, "Select", 66);
    m_SelectButton->SetSmallIcon(":/images/select_16px.png");
    m_SelectButton->setPopupMode(QToolButton::InstantPopup);
    QMenu* select = new QMenu(m_SelectButton);
    select->addAction(QIcon(":/images/ok_16px.png"), "Select All Actions", this,
                      &TRV_SyncPreviewDlg::SelectAllActions);
    select->addAction("Unselect All Actions", this, &TRV_SyncPreviewDlg::UnselectAllActions);
    select->addSeparator();
    select->addAction(QIcon(":/images/action_16px.png"), "Select All Delete Actions", this,
                      &TRV_SyncPreviewDlg::SelectAllDeleteActions);
    select->addAction("Unselect All Delete Actions", this, &TRV_SyncPreviewDlg::UnselectAllDeleteActions);
    m_SelectButton->setMenu(select);
    m_OptionsButton = new TRV_ToolButton(this, "Options", 74);
    m_OptionsButton->SetSmallIcon(":/images/options_16px.png");
    m_Totals = new QLabel("Status", this);
    m_Totals->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    m_Totals->setAlignment(Qt::AlignCenter);
    m_Totals->setAutoFillBackground(true);
    QPalette palette = m_Totals->palette();
    palette.setBrush(QPalette::Window, QColor("#FFFFFF"));
    m_Totals->setPalette(palette);
    m_Totals->setFixedHeight(24);
    m_SyncButton = new TRV_ToolButton(this, "Sync", 60);
    m_SyncButton->SetSmallIcon(":/images/sync_16px.png");
    m_StopButton = new TRV_ToolButton(this, "Stop", 60);
    m_StopButton->SetSmallIcon(":/images/stop_16px.png");
    m_CloseButton = new TRV_ToolButton(this, mode ? "Close" : "Hide", 60);
    // Nothing can be pressed but Close until UpdateDialog has looked at the task and the report.
    // The Close button stays out of this list so that the window can always be left.
    for (TRV_ToolButton* button : {m_SaveButton, m_SelectButton, m_OptionsButton, m_SyncButton, m_StopButton})
        button->setEnabled(false);
    m_ButtonRow->addWidget(m_SaveButton);
    m_ButtonRow->addWidget(m_SelectButton);
    m_ButtonRow->addWidget(m_OptionsButton);
    m_ButtonRow->addWidget(m_Totals, 1);
    m_ButtonRow->addWidget(m_SyncButton);
    m_ButtonRow->addWidget(m_StopButton);
    m_ButtonRow->addWidget(m_CloseButton);
    m_Layout->addLayout(m_ButtonRow);
    connect(m_OptionsButton, &QToolButton::clicked, this, &TRV_SyncPreviewDlg::AdvancedOptions);
    connect(m_SyncButton, &QToolButton::clicked, this, &TRV_SyncPreviewDlg::Sync);
    connect(m_StopButton, &QToolButton::clicked, this, &TRV_SyncPreviewDlg::StopProcess);
    connect(m_CloseButton, &QToolButton::clicked, this, &TRV_SyncPreviewDlg::CloseDialog);
    resize(720, 410);
    setMinimumSize(720, 410);
}

TRV_SyncPreviewDlg::~TRV_SyncPreviewDlg()
{
    StopTimer();
}

// Called from the constructor before the view goes into the layout. The seven columns match the
// seven texts of RowTexts by position, and UpdateSyncView uses the same numbers for its icons and
// tool tips.
int TRV_SyncPreviewDlg::CreateSyncView()
{
    m_View = new TRV_HbkSyncView(this, this);
    m_View->setColumnCount(7);
    m_View->setHeaderLabels(QStringList() << "" << "Operation" << "File Size" << "Source" << "" << "Destination"
                                          << "Note");
    const int widths[] = {24, 96, 72, 240, 24, 180, 140};
    for (int column = 0; column < 7; ++column)
        m_View->setColumnWidth(column, widths[column]);
    // The mark of a copy over a newer destination file shows whole.
    m_View->setColumnWidth(6, TRV_GuiColumnWidth(m_View, widths[6], {TRV_SYNC_DESTINATION_NEWER}) + 20);
    // The longest operation names whole in this system's font.
    m_View->setColumnWidth(1, TRV_GuiColumnWidth(m_View, widths[1], {"Create Directory", "Delete Directory", "Keep Both Files"}));
    // And the widest sizes ("1000 Bytes" was cut at 72 pixels).
    m_View->setColumnWidth(2, TRV_GuiColumnWidth(m_View, widths[2], {"1000 Bytes", "1023.99 KB", "1023.99 GB"}));
    m_View->header()->setSectionsMovable(false);
    // Columns 3 and 5 hold the source and destination paths, the longest texts of a row.
    TRV_GuiStretchPathColumns(m_View, {3, 5});
    m_View->setRootIsDecorated(false);
    m_View->setUniformRowHeights(true);
    TRV_RowSort::EnableOn(m_View);
    m_View->setItemsExpandable(false);
    m_View->setAllColumnsShowFocus(true);
    m_View->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_View->setStyleSheet(kViewStyle);
    connect(m_View, &QTreeWidget::itemClicked, this, &TRV_SyncPreviewDlg::ActionClicked);
    connect(m_View, &QTreeWidget::itemDoubleClicked, this, &TRV_SyncPreviewDlg::ActionDoubleClicked);
    return 1;
}

// Needs no dialog, only the report to resolve directory ids. For a kind without a case it returns
// false and leaves both outputs untouched, so the caller must test the result before using them.
bool TRV_SyncPreviewDlg::RowTexts(TRV_SyncReport* report, const tagTRV_SYNC_ACTION* action, QStringList* texts,
                                  const char** arrowIcon)
{
    QString operation;
    QString size = "---";
    QString source = "---";
    QString dest;
    QString note;
    switch (action->ActionType) {
    case TRV_SYNC_ACTION_COPY_TO_DEST:
    case TRV_SYNC_ACTION_COPY_TO_SRC: {
        // Compression is tested first: a compressed copy over an existing destination reads
        // "Compress File", not "Update File".
        operation = action->Compress ? "Compress File" : action->DestExists ? "Update File" : "Copy New File";
        // The size is that of the side being read, so a copy back to the source shows the
        // destination's size.
        size = SizeText(action->ActionType == TRV_SYNC_ACTION_COPY_TO_DEST ? action->SourceSize : action->DestSize);
        source = QString::fromStdString(FileOf(report, action->SourceDirId, action->FileName));
        dest = QString::fromStdString(FileOf(report, action->DestDirId, action->FileName));
        // Only the shown destination gets the suffix; the action's FileName stays as it is.
        if (action->Compress)
            dest += ".gz";
        *arrowIcon = action->ActionType == TRV_SYNC_ACTION_COPY_TO_DEST ? ":/images/gar_16px.png"
                                                                         : ":/images/gal_16px.png";
        // A mirror overwrites a newer destination file too: seen before
        // the run.
        if (TRV_SyncReport::IsDestinationNewer(action))
            note = TRV_SYNC_DESTINATION_NEWER;
        break;
    }
    case TRV_SYNC_ACTION_KEEP_CONFLICT:
        // Both edits stay: the older one under its conflict name.
        operation = "Keep Both Files";
        size = SizeText(TRV_SyncReport::GetActionSize(action));
        source = QString::fromStdString(FileOf(report, action->SourceDirId, action->FileName));
        dest = QString::fromStdString(FileOf(report, action->DestDirId, action->FileName));
        note = "Conflict, Older Kept As: " + QString::fromStdString(TRV_SyncReport::GetConflictName(action));
        *arrowIcon = ":/images/sync_16px.png";
        break;
    case TRV_SYNC_ACTION_CREATE_SRC_DIR:
    case TRV_SYNC_ACTION_CREATE_DEST_DIR:
        operation = "Create Directory";
        // A directory action has no file name to add, so its paths come from DirOf, and the size
        // column keeps its dashes.
        source = QString::fromStdString(DirOf(report, action->SourceDirId));
        dest = QString::fromStdString(DirOf(report, action->DestDirId));
        *arrowIcon = action->ActionType == TRV_SYNC_ACTION_CREATE_DEST_DIR ? ":/images/gar_16px.png"
                                                                            : ":/images/gal_16px.png";
        break;
    case TRV_SYNC_ACTION_DELETE_DEST_FILE:
        operation = "Delete File";
        size = SizeText(action->DestSize);
        dest = QString::fromStdString(FileOf(report, action->DestDirId, action->FileName));
        *arrowIcon = ":/images/file_delete_16px.png";
        break;
    case TRV_SYNC_ACTION_DELETE_DEST_DIR:
        operation = "Delete Directory";
        dest = QString::fromStdString(DirOf(report, action->DestDirId));
        *arrowIcon = ":/images/file_delete_16px.png";
        break;
    default:
        return false;
    }
    *texts = QStringList() << "" << operation << size << source << "" << dest << note;
    return true;
}

// Adds the next batch of rows and can be called again while the list grows. With 250 actions and a
// count of 100, three calls handle 100, 100 and 50.
int TRV_SyncPreviewDlg::UpdateSyncView(unsigned long count)
{
    const uint32_t total = m_Report->GetActionList()->Count;
    // Guards the unsigned subtraction: a count below the number already handled gives 0 instead of
    // wrapping to a huge value.
    uint32_t toAdd = total > m_ActionsHandled ? total - m_ActionsHandled : 0;
    if (toAdd > count)
        toAdd = static_cast<uint32_t>(count);
    // The last handled action is kept, not the next one, because at the end of the list there is
    // no next one yet. When the list grows, its Next leads to the new actions.
    tagTRV_SYNC_ACTION* action = m_LastAction ? m_LastAction->Next : m_Report->GetActionList()->Head;
    for (uint32_t i = 0; i < toAdd && action; ++i, action = action->Next) {
        // Moved on before RowTexts can refuse the action. An action without a row still counts as
        // handled; otherwise the timer would come back to it at every tick.
        m_LastAction = action;
        ++m_ActionsHandled;
        QStringList texts;
        const char* arrow = nullptr;
        if (!RowTexts(m_Report, action, &texts, &arrow))
            continue;
        auto* item = new TRV_SortTreeItem(m_View, texts);
        item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(action)));
        item->setIcon(4, QIcon(arrow));
        // Directory creations get a folder icon and no check box, so the user cannot switch them
        // off. SetSelected, ActionClicked and SetRows skip the same kinds.
        if (TRV_SyncReport::IsDirectoryCreation(action->ActionType)) {
            item->setIcon(0, QIcon(":/images/folder_sp_16px.png"));
        } else {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            // The box starts from the flag in the report, so choices made before this row existed
            // are shown as they are.
            item->setCheckState(0, action->Selected == 1 ? Qt::Checked : Qt::Unchecked);
        }
        item->setToolTip(3, texts[3]);
        item->setToolTip(5, texts[5]);
        if (!texts[6].isEmpty()) {
            item->setIcon(6, QIcon(":/images/warning_16px.png"));
            item->setToolTip(6, texts[6]);
        }
    }
    return 1;
}

// Sync needs at least one selected file or directory and a scan that was not aborted, since an
// aborted one may hold only part of the plan.
int TRV_SyncPreviewDlg::SyncCondition() const
{
    return (m_Report->GetSelectedFiles() > 0 || m_Report->GetSelectedDirs() > 0) &&
           m_Report->GetProcessStatus() != kScanAborted;
}

// Must be called once after construction, as no rows appear without the timer it starts. A further
// call re-reads the task but starts no second timer, because m_TimerId is then no longer -1.
int TRV_SyncPreviewDlg::UpdateDialog()
{
    if (m_Task)
        m_Task->SetVisible(1);
    m_Following = m_Task && IsTaskActive(m_Task->GetStatus()) ? 1 : 0;
    if (m_Following) {
        m_SyncButton->setEnabled(false);
        m_StopButton->setEnabled(true);
    } else {
        m_SyncButton->setEnabled(SyncCondition() != 0);
        m_StopButton->setEnabled(false);
    }
    UpdateStatus();
    if (m_TimerId == -1)
        m_TimerId = startTimer(200);
    return 1;
}

// Runs at every tick. The status line shows the task while its manager has not completed, or when
// a real run ended with warnings; otherwise it shows the user's selection.
int TRV_SyncPreviewDlg::UpdateStatus()
{
    TRV_HbkProcessManager* manager = m_Task ? m_Task->GetProcessManager() : nullptr;
    // A run carried out that kept conflicts says so (its plan's scan does
    // not take the place of the selection's text).
    const auto* sync = dynamic_cast<const TRV_SyncManager*>(manager);
    const bool warned = m_Task && m_Task->HasWarnings() && sync && sync->GetProcessMode() != TRV_SYNC_PROCESS_PREVIEW;
    if (m_Task && manager && (manager->GetProcessStatus() != kManagerCompleted || warned)) {
        const uint32_t status = m_Task->GetStatus();
        // The line is rewritten only when the state changes, not five times a second. The member
        // is a signed 64-bit value starting at -1, which equals no uint32_t status, so the first
        // call always writes.
        if (static_cast<int64_t>(status) != m_ShownTaskStatus) {
            std::string text = manager->GetStatusString();
            snprintf(m_StatusText, sizeof(m_StatusText), "%s", text.c_str());
            m_Status->SetStatusString(warned ? 4 : ColourOfTask(status), m_StatusText);
            m_Status->SetActive(status == 11);
            m_ShownTaskStatus = status;
        }
    } else {
        UpdateSyncStatus(1);
    }
    uint32_t files = 0;
    uint64_t space = 0;
    m_Report->GetTotals(&files, &space);
    char size[260];
    TRV_FormatSize(space, size, sizeof(size));
    char totals[320];
    snprintf(totals, sizeof(totals), "%lu File%s, %s", static_cast<unsigned long>(files), files == 1 ? "" : "s",
             size);
    m_Totals->setText(QString::fromUtf8(totals));
    // Saving and bulk selection wait until the followed task has ended and the report has items.
    // Options also needs a task, because the operation it edits comes from the task's manager.
    const bool ready = !m_Following && m_Report->GetSyncItems() > 0;
    m_SaveButton->setEnabled(ready);
    m_SelectButton->setEnabled(ready);
    m_OptionsButton->setEnabled(ready && m_Task);
    const uint32_t taskStatus = m_Task ? m_Task->GetStatus() : 0;
    // CloseDialog tests the same states before it minimizes the window; change both together or
    // the label no longer fits what the button does.
    m_CloseButton->setText(m_Task && (IsTaskActive(taskStatus) || taskStatus == 14) ? "Hide" : "Close");
    return 1;
}

// Describes the selection, files before directories: directories are named only when no file is
// selected. With nothing to synchronize the code becomes 1, whatever the condition gave.
int TRV_SyncPreviewDlg::UpdateSyncStatus(int setSyncButton)
{
    const int condition = SyncCondition();
    unsigned long code = condition ? 4 : 3;
    if (!m_Report->GetSyncItems()) {
        code = 1;
        snprintf(m_StatusText, sizeof(m_StatusText), "No Files to Synchronize");
    } else if (m_Report->GetSelectedFiles() > 0) {
        char size[260];
        TRV_FormatSize(m_Report->GetSelectedSpace(), size, sizeof(size));
        const uint32_t files = m_Report->GetSelectedFiles();
        snprintf(m_StatusText, sizeof(m_StatusText), "%ld File%s, %s - Selected for Synchronization",
                 static_cast<long>(files), files > 1 ? "s" : "", size);
    } else if (m_Report->GetSelectedDirs() > 0) {
        const uint32_t dirs = m_Report->GetSelectedDirs();
        // The word is split at its ending: 1 gives "1 Directory Selected", 3 gives "3 Directories
        // Selected".
        snprintf(m_StatusText, sizeof(m_StatusText), "%ld Director%s Selected for Synchronization",
                 static_cast<long>(dirs), dirs > 1 ? "ies" : "y");
    } else {
        snprintf(m_StatusText, sizeof(m_StatusText), "No Files Selected for Synchronization");
    }
    m_Status->SetStatusString(code, m_StatusText);
    m_Status->SetActive(0);
    if (setSyncButton)
        m_SyncButton->setEnabled(condition != 0);
    return 1;
}

void TRV_SyncPreviewDlg::timerEvent(QTimerEvent* event)
{
    // Timers other than this dialog's own go to the base class.
    if (event->timerId() != m_TimerId) {
        QDialog::timerEvent(event);
        return;
    }
    // m_Following is nonzero only when UpdateDialog found a task, so m_Task needs no null test
    // here.
    if (m_Following && !IsTaskActive(m_Task->GetStatus())) {
        // Cleared before DoStopProcess, whose UpdateStatus call enables Save, Select and Options
        // only when nothing is followed. It also makes this branch run once.
        m_Following = 0;
        // The task has already left its active states, so no question is asked and the call serves
        // to reset the buttons and the status line.
        DoStopProcess(0);
    }
    UpdateStatus();
    if (m_ActionsHandled < m_Report->GetActionList()->Count)
        UpdateSyncView(kRowsPerTick);
}

// The single place where a check reaches the report: SetActionSelected is called first, then the
// box is brought in line if it differs. It leaves the status line alone; callers refresh it with
// UpdateSyncStatus.
void TRV_SyncPreviewDlg::SetSelected(QTreeWidgetItem* item, int selected)
{
    tagTRV_SYNC_ACTION* action = ActionOf(item);
    if (!action || TRV_SyncReport::IsDirectoryCreation(action->ActionType))
        return;
    m_Report->SetActionSelected(action, selected);
    const Qt::CheckState state = selected ? Qt::Checked : Qt::Unchecked;
    if (item->checkState(0) != state)
        item->setCheckState(0, state);
}

void TRV_SyncPreviewDlg::ActionClicked(QTreeWidgetItem* item, int column)
{
    if (!item || column != 0)
        return;
    tagTRV_SYNC_ACTION* action = ActionOf(item);
    if (!action || TRV_SyncReport::IsDirectoryCreation(action->ActionType))
        return;
    // The view toggles the box before it emits itemClicked, so the state read here is already the
    // new one and must not be inverted.
    SetSelected(item, item->checkState(0) == Qt::Checked ? 1 : 0);
    UpdateSyncStatus(1);
}

void TRV_SyncPreviewDlg::SetRows(Cover cover, int selected)
{
    for (int row = 0; row < m_View->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = m_View->topLevelItem(row);
        // The action is taken from the row itself, because row numbers need not match list
        // positions: some actions have no row.
        tagTRV_SYNC_ACTION* action = ActionOf(item);
        if (!action || TRV_SyncReport::IsDirectoryCreation(action->ActionType))
            continue;
        if (cover == Cover::Deletes && !IsDeletion(action->ActionType))
            continue;
        // Highlighting a row and checking its box are separate things; this cover goes by the
        // highlight and changes the check.
        if (cover == Cover::HighlightedButDirs && !item->isSelected())
            continue;
        SetSelected(item, selected);
    }
    // Once after the loop, not per row, since the text and the Sync button depend only on the
    // final counters.
    UpdateSyncStatus(1);
}

void TRV_SyncPreviewDlg::SelectAllActions() { SetRows(Cover::AllButDirs, 1); }
void TRV_SyncPreviewDlg::UnselectAllActions() { SetRows(Cover::AllButDirs, 0); }
void TRV_SyncPreviewDlg::SelectAllDeleteActions() { SetRows(Cover::Deletes, 1); }
void TRV_SyncPreviewDlg::UnselectAllDeleteActions() { SetRows(Cover::Deletes, 0); }
void TRV_SyncPreviewDlg::SelectActions() { SetRows(Cover::HighlightedButDirs, 1); }
void TRV_SyncPreviewDlg::UnselectActions() { SetRows(Cover::HighlightedButDirs, 0); }

// The current item of an extended selection can be unhighlighted, for instance after a Ctrl+click
// that removes it. That case gives null, so no menu or properties open for a row that does not
// look chosen.
tagTRV_SYNC_ACTION* TRV_SyncPreviewDlg::CurrentAction() const
{
    QTreeWidgetItem* item = m_View->currentItem();
    return item && item->isSelected() ? ActionOf(item) : nullptr;
}

// Returns 1 when the menu was shown and 0 when no highlighted row is current. exec blocks until
// the menu closes, so the menu can live on the stack.
int TRV_SyncPreviewDlg::ContextMenuEvent(QContextMenuEvent* event)
{
    if (!CurrentAction())
        return 0;
    QMenu menu(this);
    menu.addAction(QIcon(":/images/ok_16px.png"), "Select Actions", this, &TRV_SyncPreviewDlg::SelectActions);
    menu.addAction("Unselect Actions", this, &TRV_SyncPreviewDlg::UnselectActions);
    menu.addSeparator();
    menu.addAction(QIcon(":/images/options_16px.png"), "Action Properties ...", this,
                   &TRV_SyncPreviewDlg::ActionProperties);
    menu.exec(event->globalPos());
    return 1;
}

void TRV_SyncPreviewDlg::ActionDoubleClicked(QTreeWidgetItem*, int)
{
    ActionProperties();
}

void TRV_SyncPreviewDlg::ActionProperties()
{
    tagTRV_SYNC_ACTION* action = CurrentAction();
    if (!action)
        return;
    TRV_SyncPropDlg dialog(this, m_Config, m_UserConfig, m_Profile, m_Report, action);
    // The properties open only if FillDialog reports 1 for this action.
    if (dialog.FillDialog() == 1)
        dialog.exec();
}

void TRV_SyncPreviewDlg::AdvancedOptions()
{
    // The cast gives null for a manager of another kind, and the command then does nothing.
    auto* manager = m_Task ? dynamic_cast<TRV_SyncManager*>(m_Task->GetProcessManager()) : nullptr;
    if (!manager)
        return;
    TRV_SyncOperation* operation = manager->GetSyncOperation();
    TRV_SyncOptionsDlg dialog(this, m_Config, m_UserConfig, m_Profile, operation, 2);
    dialog.FillDialog(operation);
    // The operation is written only on acceptance; cancelling leaves it as it was.
    if (dialog.exec() == QDialog::Accepted)
        dialog.UpdateOperation(operation);
}

int TRV_SyncPreviewDlg::ExportFormat(uint32_t format)
{
    const auto* row = FindSaveRow(kSyncSaveRows, format);
    return row ? ExportReport(row->Format, row->Caption, row->Filter(), row->Extension()) : 0;
}

int TRV_SyncPreviewDlg::ExportReport(unsigned long format, const char* caption, const char* filter,
                                     const char* extension)
{
    // The lambda holds the exporter by reference, so it must live until SaveReportAs returns,
    // which this local pointer ensures.
    auto exporter = std::make_unique<TRV_SyncExporter>(m_Config, m_UserConfig, m_Profile);
    return SaveReportAs(exporter.get(), "Harbrook File Sync Report", caption, extension, filter,
                        [&](const char* path) {
                            return exporter->StartExport(m_Report, static_cast<uint32_t>(format), path);
                        });
}

// Returns 0 only when the user answers No, and the task then goes on untouched. The question is
// for states 11 and 12; a task in state 10 is stopped without one.
int TRV_SyncPreviewDlg::DoStopProcess(int ask)
{
    const uint32_t status = m_Task ? m_Task->GetStatus() : 0;
    if (ask && m_Task && (status == 11 || status == 12) &&
        TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Warning", kStopQuestion,
                               QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return 0;
    if (m_Task && m_TaskManager && IsTaskActive(status))
        m_TaskManager->StopTask(m_Task->GetTaskId());
    m_StopButton->setEnabled(false);
    m_SyncButton->setEnabled(SyncCondition() != 0);
    UpdateStatus();
    // Has to follow UpdateStatus, which switches the activity display on again if the task still
    // reports state 11.
    m_Status->SetActive(0);
    return 1;
}

void TRV_SyncPreviewDlg::StopProcess()
{
    DoStopProcess(1);
}

void TRV_SyncPreviewDlg::StopTimer()
{
    if (m_TimerId != -1) {
        killTimer(m_TimerId);
        m_TimerId = -1;
    }
}

// Starts nothing itself: the selection is already in the report, and the caller acts on the
// Accepted result.
void TRV_SyncPreviewDlg::Sync()
{
    StopTimer();
    accept();
}

void TRV_SyncPreviewDlg::CloseDialog()
{
    const uint32_t status = m_Task ? m_Task->GetStatus() : 0;
    // An independent window with an unfinished task is minimized, not closed. The timer is left
    // running so that the window keeps following the task.
    if (m_Mode && m_Task && (IsTaskActive(status) || status == 14)) {
        setWindowState(windowState() | Qt::WindowMinimized);
        return;
    }
    StopTimer();
    reject();
}

void TRV_SyncPreviewDlg::closeEvent(QCloseEvent* event)
{
    // Only an independent window asks before it closes, and a No keeps it open. In mode 0 the
    // window closes without touching the task.
    if (m_Mode && !DoStopProcess(1)) {
        event->ignore();
        return;
    }
    StopTimer();
    event->accept();
}

void TRV_SyncPreviewDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        StopTimer();
        reject();
        return;
    }
    // Keys other than Escape do not reach QDialog's own handling, where Enter would press a
    // default button.
    event->ignore();
}
