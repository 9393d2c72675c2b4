/*
 * Manages the server's space monitors in a modal window. UpdateMonitorList rebuilds the rows from
 * the full list, and a one-second timer then runs UpdateMonitorsStatus, which refreshes those rows
 * in place by monitor id. Both passes count errors, warnings and enabled monitors and end in
 * SetStatusLine. Commands go to the server first and reread the list afterwards, so the rows show
 * the server's state and not a local guess. The static Run methods need no dialog instance, which
 * lets the side bar use them too.
 */
#include "spacemonitors/TRV_ClientMonitorsDlg.h"

#include <cinttypes>
#include <cstdio>
#include <memory>

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QTimerEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "configobj/TRV_ConfigObj.h"
#include "controls/TRV_ButtonRow.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Reporter.h"
#include "monitors/TRV_SpaceMon.h"
#include "monitors/TRV_SpaceMonList.h"
#include "remote/TRV_HarbrookInterface.h"
#include "spacemonitors/TRV_MonitorsView.h"
#include "spacemonitors/TRV_SpaceMonChartDlg.h"
#include "spacemonitors/TRV_SpaceMonDlg.h"
#include "status/TRV_StatusLabel.h"
#include "text/TRV_String.h"

namespace {

constexpr int kRefreshMs = 1000;

QString SizeText(uint64_t bytes)
{
    char text[64] = "";
    TRV_FormatSize(bytes, text, sizeof(text));
    return QString::fromUtf8(text);
}

// The format must take a %ld and then a %s: a count of 1 gives "1 ... Error", a count of 2 "2 ...
// Errors".
QString Plural(const char* format, uint32_t count)
{
    return QString::asprintf(format, static_cast<long>(count), count == 1 ? "" : "s");
}

// The list's columns of names, paths and status texts, and the widths the
// names and the status texts start from.
constexpr int kNameColumn = 1;
// The row code also addresses these columns by plain number, so moving a column means changing
// SetFigures and both update passes as well.
constexpr int kPathColumn = 2;
constexpr int kStatusColumn = 3;
constexpr int kNameWidth = 100;
constexpr int kStatusWidth = 90;

// The names and the status texts (the monitors' own words) as wide as the
// longest, up to twice their first width.
void FitNamesAndStatus(QTreeWidget* view)
{
    TRV_GuiFitColumn(view, kNameColumn, kNameWidth, 2 * kNameWidth);
    TRV_GuiFitColumn(view, kStatusColumn, kStatusWidth, 2 * kStatusWidth);
}

}  // namespace

// Builds the widgets without asking the server for anything; FillDialog must follow to read the
// list and start the refresh. A dialog without a parent also gets a minimize button.
TRV_ClientMonitorsDlg::TRV_ClientMonitorsDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                             TRV_HarbrookInterface* server)
    : QDialog(parent, parent ? Qt::Dialog | Qt::WindowMaximizeButtonHint : Qt::Dialog | Qt::WindowMinMaxButtonsHint),
      m_Config(config),
      m_UserConfig(userConfig),
      m_Server(server)
{
    setModal(true);
    setSizeGripEnabled(true);
    setWindowTitle("Disk Space Monitors");
    auto* layout = new QVBoxLayout(this);
    m_Status = new TRV_StatusLabel(this, 13);
    m_Status->setFixedHeight(48);
    m_Status->SetStatusString(7, "No Active Disk Space Monitors");
    layout->addWidget(m_Status, 0);
    m_View = new TRV_MonitorsView(this, this);
    m_View->setStyleSheet(TRV_GUI_LIST_SELECTION_STYLE);
    TRV_GuiSetupList(m_View, 1);
    m_View->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_View->setColumnCount(8);
    m_View->setHeaderLabels({"", "Monitor", "Path", "Status", "Total", "Used", "Free", "Free (%)"});
    // Seven widths for eight columns: the last column is given none here.
    const int widths[] = {24, kNameWidth, 100, kStatusWidth, 90, 90, 90};
    for (int i = 0; i < 7; ++i)
        m_View->setColumnWidth(i, widths[i]);
    // The path takes the width the window gives the list.
    TRV_GuiStretchPathColumns(m_View, {kPathColumn});
    connect(m_View, &QTreeWidget::itemDoubleClicked, this, &TRV_ClientMonitorsDlg::ItemDoubleClicked);
    layout->addWidget(m_View, 0);
    layout->addWidget(TRV_GuiNewLine(this, 10), 1);
    auto* buttons = new TRV_ButtonRow(this);
    // Keeps the button in m_Buttons, where GetButton looks it up, and returns it so that it can be
    // connected in the same statement.
    auto add = [&](const char* caption, unsigned long width, const char* icon) {
        m_Buttons.push_back(buttons->Add(caption, width, icon));
        return m_Buttons.back();
    };
    connect(add("Add", 60, ":/images/add_16px.png"), &QToolButton::clicked, this, &TRV_ClientMonitorsDlg::AddMonitor);
    connect(add("Edit", 60, ":/images/options_16px.png"), &QToolButton::clicked, this,
            &TRV_ClientMonitorsDlg::EditMonitor);
    connect(add("Delete", 68, ":/images/close_16px.png"), &QToolButton::clicked, this,
            &TRV_ClientMonitorsDlg::DeleteMonitor);
    buttons->addStretch(1);
    connect(add("Enable All", 68, nullptr), &QToolButton::clicked, this, &TRV_ClientMonitorsDlg::EnableAllMonitors);
    connect(add("Disable All", 68, nullptr), &QToolButton::clicked, this,
            &TRV_ClientMonitorsDlg::DisableAllMonitors);
    buttons->addStretch(1);
    TRV_ToolButton* close = add("Close", 60, nullptr);
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    layout->addLayout(buttons);
    setMinimumSize(720, 380);
    resize(720, 380);
    close->setFocus();
}

TRV_ClientMonitorsDlg::~TRV_ClientMonitorsDlg()
{
    // The id is still -1 if FillDialog was never called.
    if (m_TimerId != -1)
        killTimer(m_TimerId);
}

// Matches the whole visible caption, so renaming a button changes the text callers must ask for.
// Returns null when no button has it.
TRV_ToolButton* TRV_ClientMonitorsDlg::GetButton(const char* caption) const
{
    for (TRV_ToolButton* button : m_Buttons) {
        if (button->text() == QString::fromUtf8(caption))
            return button;
    }
    return nullptr;
}

// Codes 1, 4 and 5 have icons of their own; any other number, known or not, shows the idle one.
// The side-bar list uses this mapping as well.
const char* TRV_ClientMonitorsDlg::StatusIcon(uint32_t repStatus)
{
    switch (repStatus) {
    case 1:
        return ":/images/ready_16px.png";
    case 4:
        return ":/images/warning_16px.png";
    case 5:
        return ":/images/error_16px.png";
    default:
        return ":/images/idle_16px.png";
    }
}

// Returns the result of the first read, while the timer is started either way. A second call reads
// the list again but does not start a second timer.
int TRV_ClientMonitorsDlg::FillDialog()
{
    const int filled = UpdateMonitorList();
    // The refresh runs also after a failed first read: it reads the whole
    // list again until that succeeds, so that the window does not stay
    // empty for good.
    if (m_TimerId == -1)
        m_TimerId = startTimer(kRefreshMs);
    return filled;
}

// Writes the four size columns together, so a row never mixes new figures with old ones. Without
// current figures they all become dashes; without a percentage just the last one does.
void TRV_ClientMonitorsDlg::SetFigures(QTreeWidgetItem* item, int current, uint64_t total, uint64_t free,
                                       int withPercent, double percent)
{
    if (!current) {
        for (int column = 4; column <= 7; ++column)
            item->setText(column, "--");
        return;
    }
    item->setText(4, SizeText(total));
    // The sizes are unsigned, so a free value above the total would wrap to a huge number. Total
    // 100 and free 40 give 60 used; free 120 gives 0.
    item->setText(5, SizeText(total >= free ? total - free : 0));
    item->setText(6, SizeText(free));
    item->setText(7, withPercent ? QString::asprintf("%.1f %c", percent, '%') : QString("--"));
}

// Clears the rows before asking the server, so a failed read leaves an empty list and not a stale
// one. The selection goes with the old rows.
int TRV_ClientMonitorsDlg::UpdateMonitorList()
{
    m_View->clear();
    TRV_SpaceMonList list;
    if (!m_Server || !m_Server->GetSpaceMonitorList(&list, 1)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot get disk space monitor list");
        m_Status->SetStatusString(5, "Cannot get disk space monitor list");
        // Makes the next timer tick read the whole list again instead of refreshing rows that do
        // not exist.
        m_ListLoaded = 0;
        return 0;
    }
    m_ListLoaded = 1;
    uint32_t errors = 0, warnings = 0, active = 0;
    for (auto* node = list.GetHead(); node; node = node->m_Next) {
        const TRV_SpaceMon* monitor = node->m_Item;
        auto* item = new QTreeWidgetItem(m_View);
        item->setIcon(0, QIcon(StatusIcon(monitor->GetRepStatus())));
        // The id kept here is what the refresh and the commands use to name the monitor to the
        // server; the visible name plays no part in that.
        item->setData(0, Qt::UserRole, monitor->GetMonitorId());
        item->setText(1, QString::fromUtf8(monitor->GetName()));
        // The report status last drawn, compared by the refresh to see whether the icon must
        // change.
        item->setData(1, Qt::UserRole, monitor->GetRepStatus());
        item->setText(2, QString::fromUtf8(monitor->GetPath()));
        item->setText(3, QString::fromUtf8(monitor->GetStatusString()));
        for (int column : {kNameColumn, kPathColumn, kStatusColumn})
            item->setToolTip(column, item->text(column));
        // The percentage needs an enabled monitor and a total other than 0; otherwise its column
        // shows dashes even when the sizes are current.
        SetFigures(item, monitor->GetStatus() == 1, monitor->GetTotalDiskSpace(), monitor->GetFreeDiskSpace(),
                   monitor->IsEnabled() && monitor->GetTotalDiskSpace() != 0, monitor->GetFreeSpacePercent());
        errors += monitor->GetRepStatus() == 5 ? 1 : 0;
        warnings += monitor->GetRepStatus() == 4 ? 1 : 0;
        active += monitor->IsEnabled() ? 1 : 0;
    }
    // Fitted once after the loop, since the width depends on the longest text of all rows.
    FitNamesAndStatus(m_View);
    return SetStatusLine(errors, warnings, active);
}

// Updates the existing rows in place, which keeps the selection and the current row while the user
// works. It neither adds nor removes rows. If no status arrives it returns 0 and leaves rows and
// status line as they were.
int TRV_ClientMonitorsDlg::UpdateMonitorsStatus()
{
    if (!m_ListLoaded)
        return UpdateMonitorList();
    TRV_ConfigObj* received = nullptr;
    if (!m_Server || !m_Server->GetSpaceMonitorsStatusObj(&received) || !received)
        return 0;
    // The received object belongs to this method from here on and is freed when it returns.
    std::unique_ptr<TRV_ConfigObj> status(received);
    uint32_t errors = 0, warnings = 0, active = 0;
    for (int row = 0; row < m_View->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = m_View->topLevelItem(row);
        char name[32];
        // The status object names its monitors by decimal id, so the row for monitor 12 looks up
        // "12".
        snprintf(name, sizeof(name), "%" PRIu32, item->data(0, Qt::UserRole).toUInt());
        TRV_ConfigObj* monitor = status->GetConfigObj(name);
        // A row the status does not mention keeps its texts and is left out of the three counts.
        if (!monitor)
            continue;
        uint32_t current = 0, repStatus = 0, enabled = 0;
        monitor->GetField("Status", &current);
        monitor->GetField("RepStatus", &repStatus);
        monitor->GetField("Enabled", &enabled);
        const char* text = monitor->GetField("StatusString");
        // Loading the icon is skipped while the report status stays the same, as this runs every
        // second.
        if (repStatus != item->data(1, Qt::UserRole).toUInt()) {
            item->setIcon(0, QIcon(StatusIcon(repStatus)));
            item->setData(1, Qt::UserRole, repStatus);
        }
        // The text follows the server whenever it changes, with or without
        // a new report status.
        const QString shown = QString::fromUtf8(text ? text : "");
        // The columns are fitted again just for a changed text, because an unchanged one cannot
        // alter the widths.
        if (item->text(3) != shown) {
            item->setText(3, shown);
            item->setToolTip(3, shown);
            FitNamesAndStatus(m_View);
        }
        uint64_t total = 0, free = 0;
        double percent = 0;
        monitor->GetField("Total", &total);
        monitor->GetField("Free", &free);
        // The percentage may come under either name; the second is tried when the first cannot be
        // read.
        if (!monitor->GetField("Percent", &percent))
            monitor->GetField("FreeSpacePercent", &percent);
        SetFigures(item, current == 1, total, free, current == 1, percent);
        // Active has one meaning in both passes: the monitor is enabled.
        active += enabled ? 1 : 0;
        errors += repStatus == 5 ? 1 : 0;
        warnings += repStatus == 4 ? 1 : 0;
    }
    return SetStatusLine(errors, warnings, active);
}

// Shows the most serious group alone: 2 errors and 3 warnings give "2 Disk Space Monitoring
// Errors" with code 5, and the warnings go unmentioned. Enabled monitors are counted in the text
// when there are neither errors nor warnings.
int TRV_ClientMonitorsDlg::SetStatusLine(uint32_t errors, uint32_t warnings, uint32_t active)
{
    QString text;
    uint32_t code = 7;
    if (errors > 0) {
        text = Plural("%ld Disk Space Monitoring Error%s", errors);
        code = 5;
    } else if (warnings > 0) {
        text = Plural("%ld Disk Space Monitoring Warning%s", warnings);
        code = 4;
    } else if (active > 0) {
        text = Plural("%ld Active Disk Space Monitor%s", active);
        code = 3;
    } else {
        text = "No Active Disk Space Monitors";
    }
    // The temporary byte array lives until the call returns, so the pointer is valid for its
    // length.
    m_Status->SetStatusString(code, text.toUtf8().constData());
    return 1;
}

void TRV_ClientMonitorsDlg::timerEvent(QTimerEvent* event)
{
    // Other timers of the window are passed on to the base class, which would otherwise miss them.
    if (event->timerId() == m_TimerId)
        UpdateMonitorsStatus();
    else
        QDialog::timerEvent(event);
}

// The position is in screen coordinates, as QMenu::exec expects. The call returns once the menu
// has closed.
int TRV_ClientMonitorsDlg::ShowContextMenu(const QPoint& position)
{
    QMenu menu(this);
    connect(menu.addAction(QIcon(":/images/add_16px.png"), "Add Disk Space Monitor ..."), &QAction::triggered, this,
            &TRV_ClientMonitorsDlg::AddMonitor);
    menu.addSeparator();
    connect(menu.addAction(QIcon(":/images/chart_16px.png"), "View Disk Space Monitor ..."), &QAction::triggered,
            this, &TRV_ClientMonitorsDlg::ViewMonitor);
    connect(menu.addAction(QIcon(":/images/options_16px.png"), "Edit Disk Space Monitor ..."), &QAction::triggered,
            this, &TRV_ClientMonitorsDlg::EditMonitor);
    menu.addSeparator();
    connect(menu.addAction("Enable Monitor"), &QAction::triggered, this, &TRV_ClientMonitorsDlg::EnableMonitor);
    connect(menu.addAction("Disable Monitor"), &QAction::triggered, this, &TRV_ClientMonitorsDlg::DisableMonitor);
    menu.addSeparator();
    connect(menu.addAction(QIcon(":/images/close_16px.png"), "Delete Monitor"), &QAction::triggered, this,
            &TRV_ClientMonitorsDlg::DeleteMonitor);
    menu.exec(position);
    return 1;
}

// Gives the ids of the selected rows from top to bottom. The result is empty when the current row
// is not itself selected, even if other rows are, so a non-empty result also tells the caller that
// currentItem() is not null.
std::vector<uint32_t> TRV_ClientMonitorsDlg::SelectedIds() const
{
    std::vector<uint32_t> ids;
    QTreeWidgetItem* current = m_View->currentItem();
    if (!current || !current->isSelected())
        return ids;
    for (int row = 0; row < m_View->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = m_View->topLevelItem(row);
        if (item->isSelected())
            ids.push_back(item->data(0, Qt::UserRole).toUInt());
    }
    return ids;
}

void TRV_ClientMonitorsDlg::ItemDoubleClicked(QTreeWidgetItem*, int)
{
    ViewMonitor();
}

// Reads the monitor afresh from the server, so the chart does not depend on what the list shows.
// Returns 0 if the monitor cannot be read or the chart has nothing to draw, and in the second case
// tells the user.
int TRV_ClientMonitorsDlg::RunViewMonitor(QWidget* parent, TRV_HbkConfig* config, TRV_HarbrookInterface* server,
                                          uint32_t monitorId)
{
    // Declared before the chart, which is given its address, so it is destroyed after it.
    TRV_SpaceMon monitor;
    if (!server || !server->GetSpaceMonitor(monitorId, &monitor, 1))
        return 0;
    TRV_SpaceMonChartDlg chart(parent, config, &monitor);
    if (!chart.FillDialog()) {
        TRV_GuiPrompt::Message(parent, QMessageBox::Information, "Message", "No data to display.");
        return 0;
    }
    chart.exec();
    return 1;
}

// Returns 1 when the editor was accepted, its data could be taken over and the server added the
// monitor. Callers reread their list on that result, so a cancelled editor causes no reload.
int TRV_ClientMonitorsDlg::RunAddMonitor(QWidget* parent, TRV_HbkConfig* config, TRV_HarbrookInterface* server)
{
    TRV_SpaceMon monitor;
    TRV_SpaceMonDlg editor(parent, config);
    // The editor starts from the values of a freshly constructed monitor.
    editor.FillDialog(&monitor);
    if (editor.exec() != QDialog::Accepted || !editor.GetData(&monitor))
        return 0;
    return server && server->AddSpaceMonitor(&monitor) ? 1 : 0;
}

// Loads the monitor from the server before the editor opens, so editing starts from the stored
// settings and not from the list's texts. The changed copy is sent back under the same id.
int TRV_ClientMonitorsDlg::RunEditMonitor(QWidget* parent, TRV_HbkConfig* config, TRV_HarbrookInterface* server,
                                          uint32_t monitorId)
{
    TRV_SpaceMon monitor;
    if (!server || !server->GetSpaceMonitor(monitorId, &monitor, 0))
        return 0;
    TRV_SpaceMonDlg editor(parent, config);
    editor.FillDialog(&monitor);
    if (editor.exec() != QDialog::Accepted || !editor.GetData(&monitor))
        return 0;
    return server->SetSpaceMonitor(monitorId, &monitor);
}

void TRV_ClientMonitorsDlg::ViewMonitor()
{
    // Takes the current row, not the selection, so with several rows selected one chart opens.
    if (QTreeWidgetItem* item = m_View->currentItem())
        RunViewMonitor(this, m_Config, m_Server, item->data(0, Qt::UserRole).toUInt());
}

void TRV_ClientMonitorsDlg::AddMonitor()
{
    if (RunAddMonitor(this, m_Config, m_Server))
        UpdateMonitorList();
}

void TRV_ClientMonitorsDlg::EditMonitor()
{
    // A non-empty selection guarantees the current row used below. With several rows selected, the
    // current one is edited.
    if (SelectedIds().empty())
        return;
    if (RunEditMonitor(this, m_Config, m_Server, m_View->currentItem()->data(0, Qt::UserRole).toUInt()))
        UpdateMonitorList();
}

// Sends one request per selected monitor and stops at the first that fails. With ids 3, 7 and 9
// and a failure at 7, monitor 3 stays changed, 9 is not asked for, and the list is not reread
// here. The failure text goes to the report with the id added.
int TRV_ClientMonitorsDlg::EnableSelected(uint32_t enable, const char* failure)
{
    const std::vector<uint32_t> ids = SelectedIds();
    if (ids.empty())
        return 0;
    for (uint32_t id : ids) {
        if (!m_Server->EnableSpaceMonitor(id, enable)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "%s - %ld", failure, static_cast<long>(id));
            return 0;
        }
    }
    UpdateMonitorList();
    return 1;
}

void TRV_ClientMonitorsDlg::EnableMonitor()
{
    EnableSelected(1, "TRV_ClientMonitorsDlg::EnableMonitor: Cannot enable disk space monitor");
}

void TRV_ClientMonitorsDlg::DisableMonitor()
{
    EnableSelected(0, "TRV_ClientMonitorsDlg::DisableMonitor: Cannot disable disk space monitor");
}

void TRV_ClientMonitorsDlg::EnableAllMonitors()
{
    // The call needs a place for the count, but the dialog does not use it; the reread list shows
    // the result.
    uint32_t count = 0;
    m_Server->EnableAllSpaceMonitors(1, &count);
    UpdateMonitorList();
}

void TRV_ClientMonitorsDlg::DisableAllMonitors()
{
    uint32_t count = 0;
    m_Server->EnableAllSpaceMonitors(0, &count);
    UpdateMonitorList();
}

void TRV_ClientMonitorsDlg::DeleteMonitor()
{
    // The ids are copied before the question, so the answer applies to the rows selected when it
    // was asked, even though the refresh timer may fire while the prompt is open.
    const std::vector<uint32_t> ids = SelectedIds();
    if (ids.empty())
        return;
    if (TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Warning",
                               "Are you sure you want to delete selected monitors?",
                               QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    for (uint32_t id : ids) {
        // Stops at the first failure, as EnableSelected does: monitors deleted before it stay
        // deleted, and their rows remain until the list is next read in full.
        if (!m_Server->DeleteSpaceMonitor(id)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClientMonitorsDlg::DeleteMonitor: cannot delete disk space monitor - %ld",
                       static_cast<long>(id));
            return;
        }
    }
    UpdateMonitorList();
}

void TRV_ClientMonitorsDlg::DeleteAllMonitors()
{
    m_Server->DeleteAllSpaceMonitors();
    // Read again whatever the server answered, so the rows show the monitors that are really left.
    UpdateMonitorList();
}
