/*
 * Lists the file organizing actions held by a report, often while a scan task is still adding
 * them, and lets the user tick the ones to run. UpdateDialog starts a 200 ms timer; each tick
 * follows the task's state, refreshes the status line and buttons, and appends the next batch of
 * rows. Each row carries a pointer to its action, and ticks are written back to the report, which
 * keeps the selected totals. Changes wait until the scan is no longer watched. Organize only
 * accepts the dialog, so running the actions is left to whoever opened it.
 */
#include "organize/TRV_HsmPreviewDlg.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTimerEvent>
#include <QTreeWidgetItem>

#include "charts/TRV_ChartFrame.h"
#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "common/TRV_HbkDescrTables.h"
#include "common/TRV_RowSort.h"
#include "common/TRV_SortTreeItem.h"
#include "controls/TRV_ToolButton.h"
#include "dialogs/TRV_ProgressDlg.h"
#include "engine/TRV_HbkProcessManager.h"
#include "fs/TRV_Path.h"
#include "organize/TRV_HbkHsmView.h"
#include "organize/TRV_HsmPreviewScan.h"
#include "organize/TRV_HsmReport.h"
#include "organize/export/TRV_HsmExporter.h"
#include "settings/TRV_HsmOperation.h"
#include "opdialogs/organize/TRV_HsmOptionsDlg.h"
#include "status/TRV_StatusLabel.h"
#include "tasks/TRV_Task.h"
#include "tasks/TRV_TaskManager.h"
#include "text/TRV_String.h"

namespace {

// Task states the window follows (idle, running, paused) and those that
// make it busy (those and pending).
bool IsFollowed(uint32_t status)
{
    return status == 10 || status == 11 || status == 12;
}

bool IsBusy(uint32_t status)
{
    return IsFollowed(status) || status == 14;
}

// Gives the colour number for the status line while the task's manager supplies the text. A status
// without a case gets 3.
unsigned long TaskColour(uint32_t status)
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

QString SizeOf(uint64_t bytes)
{
    char text[260] = {};
    TRV_FormatSize(bytes, text, sizeof(text));
    return QString::fromUtf8(text);
}

}  // namespace

// The Save button and ExportFormat read the same rows, so a format added here is known to both.
// The array size must agree with the declaration in the class.
const TRV_ReportSaveRow<TRV_HsmPreviewDlg> TRV_HsmPreviewDlg::kSaveRows[3] = {
    {TRV_REPORT_FORMAT_HTML, &TRV_HsmPreviewDlg::ExportHtmlReport, "Save HTML Report"},
    {TRV_REPORT_FORMAT_TEXT, &TRV_HsmPreviewDlg::ExportTextReport, "Save Text Report"},
    {TRV_REPORT_FORMAT_CSV, &TRV_HsmPreviewDlg::ExportCsvReport, "Save CSV Report"},
};

// Builds the window with no rows and no timer; it stays still until UpdateDialog is called. The
// title is the task's command name, else the report's title when it is not empty, else a scanning
// text. A detached window also gets a minimize button, which CloseDialog relies on.
TRV_HsmPreviewDlg::TRV_HsmPreviewDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                     TRV_ConfigObj* params, TRV_TaskManager* taskManager, TRV_Task* task,
                                     TRV_HsmReport* report, int detached)
    : TRV_ReportWindow(parent,
                       detached ? Qt::Dialog | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint
                                : Qt::Dialog | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint,
                       config, userConfig, params, report),
      m_Task(task),
      m_TaskManager(taskManager),
      m_Report(report),
      m_Config(config),
      m_UserConfig(userConfig),
      m_Params(params),
      m_Detached(detached)
{
    setModal(true);
    setSizeGripEnabled(true);
    const char* title = report ? report->GetReportTitle() : nullptr;
    if (task)
        setWindowTitle(QString::fromStdString(task->GetCommandName()));
    else if (title && *title)
        setWindowTitle(QString::fromUtf8(title));
    else
        setWindowTitle("Scanning ...");

    m_Layout = new QBoxLayout(QBoxLayout::TopToBottom, this);
    m_Status = new TRV_StatusLabel(this, 13);
    m_Status->setFixedHeight(48);
    m_Layout->addWidget(m_Status, 1);
    CreateHsmView();
    m_Layout->addWidget(m_View, 1);
    m_Separator = new QFrame(this);
    m_Separator->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    m_Separator->setFixedHeight(14);
    m_Layout->addWidget(m_Separator);

    m_Buttons = new QBoxLayout(QBoxLayout::LeftToRight);
    m_Save = NewSaveButton(this, kSaveRows);
    m_Select = new TRV_ToolButton(this, "Select", 66);
    m_Select->SetSmallIcon(":/images/select_16px.png");
    auto* selectMenu = new QMenu(this);
    selectMenu->addAction("Select All Actions", this, &TRV_HsmPreviewDlg::SelectAllActions);
    selectMenu->addAction("Unselect All Actions", this, &TRV_HsmPreviewDlg::UnselectAllActions);
    selectMenu->addSeparator();
    selectMenu->addAction("Select All Delete Actions", this, &TRV_HsmPreviewDlg::SelectAllDeleteActions);
    selectMenu->addAction("Unselect All Delete Actions", this, &TRV_HsmPreviewDlg::UnselectAllDeleteActions);
    m_Select->setMenu(selectMenu);
    m_Select->setPopupMode(QToolButton::InstantPopup);
    m_Options = new TRV_ToolButton(this, "Options", 74);
    m_Options->SetSmallIcon(":/images/options_16px.png");
    m_Totals = new QLabel("Status", this);
    m_Totals->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    m_Totals->setAlignment(Qt::AlignCenter);
    m_Totals->setAutoFillBackground(true);
    m_Totals->setStyleSheet("QLabel { background-color: #FFFFFF; }");
    m_Totals->setFixedHeight(24);
    m_Execute = new TRV_ToolButton(this, "Execute", 78);
    m_Execute->SetSmallIcon(":/images/play_16px.png");
    m_Stop = new TRV_ToolButton(this, "Stop", 60);
    m_Stop->SetSmallIcon(":/images/stop.png");
    m_Close = new TRV_ToolButton(this, detached ? "Close" : "Hide", 60);
    m_Buttons->addWidget(m_Save);
    m_Buttons->addWidget(m_Select);
    m_Buttons->addWidget(m_Options);
    m_Buttons->addWidget(m_Totals, 1);
    m_Buttons->addWidget(m_Execute);
    m_Buttons->addWidget(m_Stop);
    m_Buttons->addWidget(m_Close);
    m_Layout->addLayout(m_Buttons);
    // All start disabled: Stop is enabled by UpdateDialog once a scan is followed, the others by
    // UpdateStatus once there is something to act on.
    for (TRV_ToolButton* button : {m_Save, m_Select, m_Options, m_Execute, m_Stop})
        button->setEnabled(false);
    connect(m_Options, &QToolButton::clicked, this, &TRV_HsmPreviewDlg::AdvancedOptions);
    connect(m_Execute, &QToolButton::clicked, this, &TRV_HsmPreviewDlg::Organize);
    connect(m_Stop, &QToolButton::clicked, this, &TRV_HsmPreviewDlg::StopProcess);
    connect(m_Close, &QToolButton::clicked, this, &TRV_HsmPreviewDlg::CloseDialog);

    resize(620, 329);
    setMinimumSize(620, 329);
}

TRV_HsmPreviewDlg::~TRV_HsmPreviewDlg()
{
    StopTimer();
}

// Besides hiding the button this makes CanExecute return 0, so later status refreshes do not
// enable it again.
void TRV_HsmPreviewDlg::SetExecuteOffered(int offered)
{
    m_ExecuteOffered = offered ? 1 : 0;
    m_Execute->setVisible(m_ExecuteOffered != 0);
}

int TRV_HsmPreviewDlg::CreateHsmView()
{
    m_View = new TRV_HbkHsmView(this, this);
    m_View->setColumnCount(4);
    m_View->setHeaderLabels({"", "", "Operation", "File Name"});
    const int widths[] = {24, 24, 180, 180};
    for (int column = 0; column < 4; ++column)
        m_View->header()->resizeSection(column, widths[column]);
    m_View->setRootIsDecorated(false);
    m_View->setUniformRowHeights(true);
    // Sorting can put rows in another order than the report's list, so a row's action is found
    // through its stored pointer and not through its index.
    TRV_RowSort::EnableOn(m_View);
    m_View->setItemsExpandable(false);
    m_View->setAllColumnsShowFocus(true);
    m_View->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_View->header()->setSectionsMovable(false);
    // The operation names its destination directory: both share the width,
    // cut in the middle, whole in their tool tips.
    TRV_GuiStretchPathColumns(m_View, {2, 3});
    connect(m_View, &QTreeWidget::itemClicked, this, &TRV_HsmPreviewDlg::ActionClicked);
    connect(m_View, &QTreeWidget::itemDoubleClicked, this, &TRV_HsmPreviewDlg::ActionDoubleClicked);
    return 1;
}

// Wider than m_Watching, because it also counts status 14: such a task makes the window busy
// although its scan is not being followed. Without a task the result is 0.
int TRV_HsmPreviewDlg::IsActive() const
{
    return m_Task && IsBusy(m_Task->GetStatus()) ? 1 : 0;
}

// The common test for enabling Execute. Unticking the last selected file brings it to 0. It does
// not look at the task, so callers that may run during a scan add the IsActive test themselves.
int TRV_HsmPreviewDlg::CanExecute() const
{
    return m_ExecuteOffered && m_Report->GetSelectedFiles() > 0 && m_Report->GetProcessStatus() != 24 ? 1 : 0;
}

// To be called once after construction, since each call starts a timer and m_TimerId remembers
// only the latest.
int TRV_HsmPreviewDlg::UpdateDialog()
{
    if (m_Task) {
        m_Task->SetVisible(1);
        m_Watching = IsFollowed(m_Task->GetStatus()) ? 1 : 0;
    }
    if (m_Watching) {
        m_Execute->setEnabled(false);
        m_Stop->setEnabled(true);
    } else {
        m_Execute->setEnabled(CanExecute());
        m_Stop->setEnabled(false);
    }
    UpdateStatus();
    m_TimerId = startTimer(200);
    return 1;
}

// Can be called repeatedly: the id becomes -1, so the destructor does nothing more after a close,
// and timerEvent ignores a tick that still arrives.
void TRV_HsmPreviewDlg::StopTimer()
{
    if (m_TimerId > 0)
        killTimer(m_TimerId);
    m_TimerId = -1;
}

void TRV_HsmPreviewDlg::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_TimerId)
        return;
    // The scan has left the followed states since the last tick. DoStopProcess then finds nothing
    // to ask about or stop and only resets the flag and the buttons.
    if (m_Watching && m_Task && !IsFollowed(m_Task->GetStatus())) {
        m_Watching = 0;
        DoStopProcess(0);
    }
    UpdateStatus();
    // Rows are added in portions so that a long list does not block the window. Ticks go on after
    // the scan has ended until m_Listed reaches the count.
    if (m_Listed < m_Report->GetActionList()->Count)
        UpdateHsmView(kRowsPerTick);
}

// Joins directory and file name with exactly one added slash when it is missing: "/data/a" and
// "/data/a/" with "b.txt" both give "/data/a/b.txt". An unknown directory gives "/b.txt".
QString TRV_HsmPreviewDlg::ActionPath(const tagTRV_HSM_PREVIEW_ACTION* action) const
{
    const char* directory = m_Report->GetPathHash()->GetPath(action->PathId);
    QString path = QString::fromUtf8(directory ? directory : "");
    if (!path.endsWith('/'))
        path += '/';
    return path + QString::fromUtf8(action->FileName ? action->FileName : "");
}

// Appends up to maxRows actions that are not listed yet, continuing behind m_Cursor, the last
// action listed. Items are collected first and added in one call.
int TRV_HsmPreviewDlg::UpdateHsmView(unsigned long maxRows)
{
    const tagTRV_HSM_PREVIEW_LIST* list = m_Report->GetActionList();
    // The count is read once: the scan links an action before it counts
    // it, so every action up to the count is whole.
    const uint32_t count = list->Count;
    // With 1200 counted, 1000 listed and maxRows 500 this gives 200. The comparison comes first
    // because the unsigned difference would wrap if the count were below m_Listed.
    unsigned long rows = count > m_Listed ? std::min<unsigned long>(maxRows, count - m_Listed) : 0;
    // A null cursor means nothing is listed yet, so the walk starts at the head.
    tagTRV_HSM_PREVIEW_ACTION* action = m_Cursor ? m_Cursor->Next : list->Head;
    QList<QTreeWidgetItem*> items;
    while (rows && action) {
        auto* item = new TRV_SortTreeItem();
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, action->Selected == 1 ? Qt::Checked : Qt::Unchecked);
        item->setIcon(1, QIcon(QString::fromUtf8(TRV_GetHsmActionIcon(action->ActionType))));
        char description[260] = {};
        TRV_BuildHsmActionDescr(action->ActionType, action->ActionValue, description, sizeof(description));
        item->setText(2, QString::fromUtf8(description));
        item->setToolTip(2, item->text(2));
        item->setText(3, ActionPath(action));
        item->setToolTip(3, item->text(3));
        // The report owns the action, so it must outlive the rows and must not move or free its
        // actions while they are shown.
        item->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(action)));
        items.append(item);
        ++m_Listed;
        m_Cursor = action;
        --rows;
        // Next is followed only while rows remain. Behind the last counted action the scan may be
        // linking a new one at this moment, so that link is left for the next call.
        if (rows)
            action = action->Next;
    }
    if (!items.isEmpty())
        TRV_RowSort::AddItems(m_View, items);
    return 1;
}

// Runs on each tick and after a stop. The manager's own text is shown until its status becomes 1;
// from then on, or without a task, the line tells what is selected in the report.
int TRV_HsmPreviewDlg::UpdateStatus()
{
    const int active = IsActive();
    TRV_HbkProcessManager* manager = m_Task ? m_Task->GetProcessManager() : nullptr;
    if (manager && manager->GetProcessStatus() != 1) {
        char status[1040] = {};
        manager->GetStatusString(status, sizeof(status));
        m_Status->SetStatusString(TaskColour(m_Task->GetStatus()), status);
    } else {
        UpdateHsmStatus(1);
    }
    const uint32_t files = m_Report->GetTotalFiles();
    // One file gives "1 File, " and zero or two give "0 Files, " or "2 Files, ", followed by the
    // formatted size.
    m_Totals->setText(QString::asprintf("%lu File%s, ", static_cast<unsigned long>(files), files == 1 ? "" : "s") +
                      SizeOf(m_Report->GetTotalSpace()));
    // Saving and selecting need a scan that is over and at least one file to organize.
    const bool reviewing = !active && m_Report->GetProcessFiles() != 0;
    m_Save->setEnabled(reviewing);
    m_Select->setEnabled(reviewing);
    // The options are the scan's own: without a scan task there is
    // nothing to edit.
    m_Options->setEnabled(reviewing && ScanOperation() != nullptr);
    m_Execute->setEnabled(!active && CanExecute());
    m_Close->setText(active ? "Hide" : "Close");
    return 1;
}

// Called directly after a tick changes, so the line and the Execute button follow at once and do
// not wait for the timer. With setExecute 0 the button is left alone.
int TRV_HsmPreviewDlg::UpdateHsmStatus(int setExecute)
{
    if (m_Report->GetProcessFiles() == 0) {
        m_Status->SetStatusString(3, "No Files to Organize");
    } else if (m_Report->GetSelectedFiles() > 0) {
        // The temporary byte array behind constData() lives until the end of this statement, so
        // the text is valid for the duration of the call.
        m_Status->SetStatusStringEx(4, "%ld Files, %s - Selected For File Organizing",
                                    static_cast<long>(m_Report->GetSelectedFiles()),
                                    SizeOf(m_Report->GetSelectedSpace()).toUtf8().constData());
    } else {
        m_Status->SetStatusString(3, "No Files Selected for Organizing");
    }
    if (setExecute)
        m_Execute->setEnabled(!IsActive() && CanExecute());
    return 1;
}

// Reverses the cast made in UpdateHsmView. A null item, or one without stored data, gives null,
// which callers must test.
tagTRV_HSM_PREVIEW_ACTION* TRV_HsmPreviewDlg::RowAction(const QTreeWidgetItem* item)
{
    return item ? reinterpret_cast<tagTRV_HSM_PREVIEW_ACTION*>(item->data(0, Qt::UserRole).value<quintptr>())
                : nullptr;
}

// Sets the tick and the report's selection together so that they agree. Returns 0 for a row
// without an action or while the scan is watched, else the report's answer.
int TRV_HsmPreviewDlg::SetActionSelected(QTreeWidgetItem* item, int selected)
{
    tagTRV_HSM_PREVIEW_ACTION* action = RowAction(item);
    if (!action)
        return 0;
    // While the scan still adds actions it moves the same counters: the
    // selection waits until it is done.
    if (m_Watching) {
        // Qt has already flipped the box by the time a click arrives here, so it is set back to
        // what the action says.
        item->setCheckState(0, action->Selected == 1 ? Qt::Checked : Qt::Unchecked);
        return 0;
    }
    item->setCheckState(0, selected ? Qt::Checked : Qt::Unchecked);
    return m_Report->SetActionSelected(action, selected);
}

void TRV_HsmPreviewDlg::ActionClicked(QTreeWidgetItem* item, int column)
{
    if (column != 0 || !item)
        return;
    // Qt toggles the box before it emits itemClicked, so this is the state the user has just
    // chosen.
    const Qt::CheckState state = item->checkState(0);
    if (state == Qt::PartiallyChecked)
        return;
    SetActionSelected(item, state == Qt::Checked);
    UpdateHsmStatus(1);
}

void TRV_HsmPreviewDlg::ActionDoubleClicked(QTreeWidgetItem*, int)
{
    ActionProperties();
}

void TRV_HsmPreviewDlg::ActionProperties()
{
    // The action of the double-clicked row; nothing more is shown.
    QTreeWidgetItem* current = m_View->currentItem();
    if (current && current->isSelected())
        (void)RowAction(current);
}

// Common body of the six select and unselect slots. A row must pass each filter that is set: with
// (0, 1, 1) the rows whose ActionType is 2 are ticked, highlighted or not.
void TRV_HsmPreviewDlg::SetRows(int highlightedOnly, int deleteOnly, int selected)
{
    for (int row = 0; row < m_View->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = m_View->topLevelItem(row);
        if (highlightedOnly && !item->isSelected())
            continue;
        const tagTRV_HSM_PREVIEW_ACTION* action = RowAction(item);
        if (!action || (deleteOnly && action->ActionType != 2))
            continue;
        // Rows already in the wanted state are skipped, so the report is told only of real
        // changes. The status line is refreshed once after the loop, not for each row.
        if ((item->checkState(0) == Qt::Checked) != (selected != 0))
            SetActionSelected(item, selected);
    }
    UpdateHsmStatus(1);
}

// This and the next slot serve the context menu and touch highlighted rows only; the four after
// them go through the whole view.
void TRV_HsmPreviewDlg::SelectActions()
{
    SetRows(1, 0, 1);
}

void TRV_HsmPreviewDlg::UnselectActions()
{
    SetRows(1, 0, 0);
}

void TRV_HsmPreviewDlg::SelectAllActions()
{
    SetRows(0, 0, 1);
}

void TRV_HsmPreviewDlg::UnselectAllActions()
{
    SetRows(0, 0, 0);
}

void TRV_HsmPreviewDlg::SelectAllDeleteActions()
{
    SetRows(0, 1, 1);
}

void TRV_HsmPreviewDlg::UnselectAllDeleteActions()
{
    SetRows(0, 1, 0);
}

// No menu opens unless the current row is selected. The entries then act on every highlighted row,
// as the view allows extended selection.
int TRV_HsmPreviewDlg::ContextMenuEvent(QContextMenuEvent* event)
{
    QTreeWidgetItem* current = m_View->currentItem();
    if (!current || !current->isSelected())
        return 0;
    QMenu menu(this);
    menu.addAction("Select Actions", this, &TRV_HsmPreviewDlg::SelectActions);
    menu.addAction("Unselect Actions", this, &TRV_HsmPreviewDlg::UnselectActions);
    menu.exec(event->globalPos());
    return 1;
}

// Tests the selection again and leaves the window open when it is empty. The timer stops before
// accept(), so no further tick works on a window that is done.
void TRV_HsmPreviewDlg::Organize()
{
    if (m_Report->GetSelectedFiles() == 0) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "No files selected for file organizing.");
        return;
    }
    StopTimer();
    accept();
}

void TRV_HsmPreviewDlg::StopProcess()
{
    DoStopProcess(1);
}

// Returns 0 only when the user declines to cancel the scan; nothing has changed then. The argument
// is not used, so 0 and 1 behave alike.
int TRV_HsmPreviewDlg::DoStopProcess(int)
{
    const uint32_t status = m_Task ? m_Task->GetStatus() : 0;
    // Only statuses 11 and 12 bring up the question. A task in status 10 is stopped without one,
    // and a task in any other state is not stopped at all.
    if (m_Task && (status == 11 || status == 12) &&
        TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Warning", "Scanning in progress, do you want to cancel?",
                               QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return 0;
    if (m_Task && m_TaskManager && IsFollowed(status))
        m_TaskManager->StopTask(m_Task->GetTaskId());
    m_Watching = 0;
    m_Stop->setEnabled(false);
    m_Execute->setEnabled(CanExecute());
    UpdateStatus();
    return 1;
}

// A detached window with a busy task is minimized and its timer keeps running, so rows go on
// arriving. In the other cases the dialog is rejected, and the task is not stopped here.
void TRV_HsmPreviewDlg::CloseDialog()
{
    if (m_Detached && m_Task && IsBusy(m_Task->GetStatus())) {
        setWindowState(windowState() | Qt::WindowMinimized);
        return;
    }
    StopTimer();
    reject();
}

void TRV_HsmPreviewDlg::closeEvent(QCloseEvent* event)
{
    // A detached window asks before it cancels a running scan, and a No keeps it open. A window
    // that is not detached closes without touching the task.
    if (m_Detached && !DoStopProcess(1)) {
        event->ignore();
        return;
    }
    StopTimer();
    event->accept();
}

// Escape rejects the dialog. Other keys end here because the base class handler is not called, so
// Enter does not press a default button.
void TRV_HsmPreviewDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        StopTimer();
        reject();
    }
}

// Null without a task, without a manager, or when the manager is not a preview scan. UpdateStatus
// uses that to keep Options disabled.
TRV_HsmOperation* TRV_HsmPreviewDlg::ScanOperation() const
{
    auto* scan = m_Task ? dynamic_cast<TRV_HsmPreviewScan*>(m_Task->GetProcessManager()) : nullptr;
    return scan ? scan->GetOperation() : nullptr;
}

void TRV_HsmPreviewDlg::AdvancedOptions()
{
    TRV_HsmOperation* operation = ScanOperation();
    if (!operation)
        return;
    // The dialog is filled from the scan's own operation and written back only when accepted, so a
    // cancel leaves it as it was. The actions already listed are not rebuilt here.
    TRV_HsmOptionsDlg dialog(this, m_Config, m_UserConfig, m_Params, operation, 1);
    dialog.FillDialog(operation);
    if (dialog.exec() == QDialog::Accepted)
        dialog.UpdateOperation(operation);
}

// Looks the format up in kSaveRows and takes caption, filter and extension from the row found. A
// format without a row returns 0 and opens no dialog.
int TRV_HsmPreviewDlg::ExportFormat(uint32_t format)
{
    const auto* row = FindSaveRow(kSaveRows, format);
    return row ? ExportReport(row->Format, row->Caption, row->Filter(), row->Extension()) : 0;
}

int TRV_HsmPreviewDlg::ExportReport(unsigned long format, const char* caption, const char* filter,
                                    const char* extension)
{
    TRV_HsmExporter exporter(m_Config, m_UserConfig);
    // The exporter is a local and the lambda captures by reference, so both are valid only until
    // this call returns. The lambda starts the export once a path is supplied.
    return SaveReportAs(&exporter, "Harbrook File Organize Report", caption, extension, filter,
                        [&](const char* path) {
                            return exporter.StartExport(m_Report, static_cast<uint32_t>(format), path);
                        });
}
