/*
 * Merges the newest disk space report of each counted input into one directory table and can write
 * that table to a text file. FillDialog loads the host check list and runs BuildDirList, and later
 * changes lead back there: a toggled host, a new maximum or a changed input or label selection
 * alters the state and then rebuilds the whole table. The selections are read from the analyzer's
 * report list on every build, while m_DirList holds the merged result that the view displays and
 * the export saves.
 */
#include "reportdb/TRV_SqlDirsDlg.h"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Reporter.h"
#include "dialogs/TRV_WaitDlg.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "reportdb/TRV_SqlReportFilter.h"
#include "reportdb/TRV_SqlTreeView.h"
#include "reports/TRV_ReportKinds.h"
#include "reportstore/TRV_SqlAnalyzer.h"
#include "reportstore/TRV_SqlReportInput.h"
#include "reportstore/TRV_SqlReportListEx.h"
#include "size/TRV_SizeReport.h"
#include "threads/TRV_Event.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

// The one report type this window looks up, so the host list, the filters and the build work on
// the same report list.
constexpr uint32_t kSpaceReports = TRV_REPORT_TYPE_DISK_SPACE;
// Each value gives both the label and the item data of an entry in the maximum box. The box starts
// with the first one, which is also the largest for which BuildDirList shows no wait window.
constexpr uint32_t kMaxCounts[] = {100, 500, 1000, 5000, 10000};

}  // namespace

// Builds and connects the widgets but reads no report data, so the views stay empty until
// FillDialog runs. The widgets end up as children of the dialog and are deleted with it; the
// analyzer is only borrowed.
TRV_SqlDirsDlg::TRV_SqlDirsDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                               TRV_SqlAnalyzer* analyzer)
    : QDialog(parent), m_Config(config), m_UserConfig(userConfig), m_Analyzer(analyzer)
{
    setModal(true);
    setSizeGripEnabled(true);
    setWindowTitle("Top Directories by Disk Space Usage");
    m_Layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout();
    // Other code relies on this column order by index: BuildDirList puts the icon in column 0 and
    // texts in columns 1 to 5, and resizeEvent stretches column 3. Moving a column means changing
    // all of them.
    m_DirView = new TRV_SqlTreeView(
        this, {{"", 24}, {"Host Name", 80}, {"User Name", 80}, {"Directory", 280}, {"Disk Space", 80}, {"File Count", 80}},
        0);
    top->addWidget(m_DirView, 1);
    m_HostsView = new TRV_SqlTreeView(this, {{"", 24}, {"Hosts", 80}}, 1);
    m_HostsView->setFixedWidth(136);
    m_HostsView->SetMenuHandler([this](QContextMenuEvent* event) { ContextMenuEvent(event); });
    connect(m_HostsView, &QTreeWidget::itemDoubleClicked, this, &TRV_SqlDirsDlg::HostClicked);
    connect(m_HostsView, &QTreeWidget::itemClicked, this, &TRV_SqlDirsDlg::HostSelected);
    top->addWidget(m_HostsView);
    m_Layout->addLayout(top, 1);
    m_Layout->addWidget(TRV_GuiNewLine(this, 10));
    auto* row = new QHBoxLayout();
    m_MaxCount = new QComboBox(this);
    m_MaxCount->setFixedHeight(24);
    m_MaxCount->setMinimumWidth(160);
    m_MaxCount->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    for (uint32_t count : kMaxCounts)
        m_MaxCount->addItem(QString::asprintf("Show Top %u Directories", count), count);
    // Connected after the entries are added, because the first entry moves the index of an empty
    // box from -1 to 0 and would start a build from inside the constructor.
    connect(m_MaxCount, &QComboBox::currentIndexChanged, this, &TRV_SqlDirsDlg::MaxDirCountChanged);
    row->addWidget(m_MaxCount);
    m_InputsLine = TRV_SqlReportFilter::AddFilterLine(this, row, "All Disks and Directories", "Select Disks and Directories", &m_InputsButton);
    m_LabelsLine = TRV_SqlReportFilter::AddFilterLine(this, row, "All Report Labels", "Select Report Labels", &m_LabelsButton);
    m_Export = new TRV_ToolButton(this, "Export", 70);
    m_Export->SetSmallIcon(":/images/floppy_disk_16px.png");
    m_Close = new TRV_ToolButton(this, "Close", 60);
    row->addWidget(m_Export);
    row->addWidget(m_Close);
    m_Layout->addLayout(row);
    connect(m_InputsButton, &QToolButton::clicked, this, &TRV_SqlDirsDlg::SelectInputs);
    connect(m_LabelsButton, &QToolButton::clicked, this, &TRV_SqlDirsDlg::SelectLabels);
    connect(m_Export, &QToolButton::clicked, this, &TRV_SqlDirsDlg::ExportReport);
    connect(m_Close, &QToolButton::clicked, this, &QDialog::accept);
    setMinimumSize(800, 382);
    resize(800, 382);
}

// Looked up anew on each call instead of being kept in a member. BuildDirList and SetHostSelection
// take null as no data and return early.
TRV_SqlReportListEx* TRV_SqlDirsDlg::List() const
{
    return TRV_SqlReportFilter::FindList(m_Analyzer, kSpaceReports);
}

// Returns 1 even when there is no report list or the build was cancelled; the window then opens
// with an empty table.
int TRV_SqlDirsDlg::FillDialog()
{
    FillHostsView();
    BuildDirList();
    m_Close->setFocus(Qt::OtherFocusReason);
    return 1;
}

// Each row carries the host's id from the list, which leads back from a row to its host. The view
// is cleared before the lookup, so without a list it ends up empty.
int TRV_SqlDirsDlg::FillHostsView()
{
    m_HostsView->clear();
    TRV_SqlReportListEx* list = TRV_SqlReportFilter::FindListOrReport(m_Analyzer, kSpaceReports);
    if (!list)
        return 0;
    for (auto* node = list->GetHosts()->GetHead(); node; node = node->m_Next)
        m_HostsView->AddCheckRow(node->m_Id, node->m_Item->GetSelected(), node->m_Item->GetDisplayName());
    return 1;
}

// Works in three stages: collect the reports that pass the filters, merge them into m_DirList,
// then turn m_DirList into rows. Returns 0 with list and view empty when there is no report list
// or the user cancels. If no report passes the filters, the result is still 1.
int TRV_SqlDirsDlg::BuildDirList()
{
    m_DirList.ClearAll();
    m_DirView->clear();
    m_LastBuildWaited = 0;
    TRV_SqlReportListEx* list = List();
    if (!list)
        return 0;
    // Collected before the merge so that the number of reports is known for the progress
    // percentage. The pointers come from the report list and are not freed here.
    std::vector<TRV_SizeReport*> reports;
    for (auto* hostNode = list->GetHosts()->GetHead(); hostNode; hostNode = hostNode->m_Next) {
        if (!hostNode->m_Item->GetSelected())
            continue;
        for (auto* inputNode = hostNode->m_Item->GetInputList()->GetHead(); inputNode; inputNode = inputNode->m_Next) {
            TRV_SqlReportInput* input = inputNode->m_Item;
            if (!TRV_SqlReportFilter::IsInputCounted(list, input))
                continue;
            // The head is the input's newest report, and no other is considered. If its label is
            // filtered out, the input adds nothing; an older report with a selected label does not
            // take its place.
            auto* newest = input->GetReports()->GetHead();
            if (!newest || !TRV_SqlReportFilter::IsLabelCounted(list, newest->m_Item))
                continue;
            TRV_SizeReport* report = nullptr;
            if (list->GetSizeReports()->GetItem(newest->m_Item->GetReportId(), &report))
                reports.push_back(report);
        }
    }
    // A long build shows the wait box; its Cancel ends the build with the
    // list empty.
    TRV_Event cancel(1, 0);
    // Polls without blocking. On a cancel it also removes rows already made, so a build stopped
    // halfway leaves neither rows nor data.
    auto cancelled = [&] {
        if (cancel.Wait(0) != TRV_WAIT_OBJECT)
            return false;
        m_DirList.ClearAll();
        m_DirView->clear();
        return true;
    };
    // Declared after cancel, whose address it is given, so that it is destroyed first. While it is
    // null, the code below skips both progress and cancel checks.
    std::unique_ptr<TRV_WaitDlg> wait;
    // Depends on the chosen maximum, not on the number of reports: 100 builds without the window,
    // 500 and more show it.
    if (m_DirList.GetMaxDirCount() > 100) {
        wait = std::make_unique<TRV_WaitDlg>(this, "Operation in Progress, Please Wait ...", 13, 1, &cancel);
        m_LastBuildWaited = 1;
        wait->SetStatusString(4, "Building Directory List ...");
        wait->show();
    }
    for (size_t i = 0; i < reports.size(); ++i) {
        m_DirList.ProcessReport(reports[i]);
        if (wait) {
            // With three reports the bar goes to 33, 66 and 100. processEvents then lets the
            // window repaint and take a click on Cancel, which cancelled() sees right after.
            wait->SetProgress(static_cast<unsigned long>((i + 1) * 100 / reports.size()));
            QApplication::processEvents();
            if (cancelled())
                return 0;
        }
    }
    if (wait) {
        wait->SetStatusString(4, "Updating Directory View ...");
        QApplication::processEvents();
        if (cancelled())
            return 0;
    }
    const uint32_t total = m_DirList.Count();
    uint32_t done = 0;
    // Walks from tail to head and appends each item to the view, so rows are added in the reverse
    // of the list order.
    for (auto* node = m_DirList.GetTail(); node; node = node->m_Prev) {
        const tagTRV_SQL_DIR* dir = node->m_Item;
        auto* item = new QTreeWidgetItem(m_DirView);
        item->setIcon(0, QIcon(":/images/folder_16px.png"));
        item->setText(1, QString::fromUtf8(dir->HostName ? dir->HostName : ""));
        item->setText(2, dir->UserName ? QString::fromUtf8(dir->UserName) : QString("NA"));
        item->setText(3, QString::fromUtf8(dir->Path ? dir->Path : ""));
        char text[TRV_MAX_NAME] = "";
        TRV_FormatSize(dir->Size, text, sizeof(text));
        item->setText(4, text);
        TRV_FormatCount(dir->Files, text, sizeof(text));
        item->setText(5, text);
        // Progress and Cancel are served once per 100 rows to keep the event loop from running for
        // every row. With 500 rows the bar moves to 20, 40, 60, 80 and 100.
        if (wait && ++done % 100 == 0) {
            wait->SetProgress(done * 100 / total);
            QApplication::processEvents();
            if (cancelled())
                return 0;
        }
    }
    return 1;
}

TRV_SqlReportHost* TRV_SqlDirsDlg::FindHost(QTreeWidgetItem* item) const
{
    TRV_SqlReportListEx* list = List();
    TRV_SqlReportHost* host = nullptr;
    if (!list || !item || !list->GetHosts()->GetItem(TRV_SqlTreeView::RowId(item), &host))
        return nullptr;
    return host;
}

// The change goes through the report list's host flag, because BuildDirList reads GetSelected()
// from the hosts and not the check marks in the view.
void TRV_SqlDirsDlg::ToggleHost(QTreeWidgetItem* item)
{
    if (TRV_SqlTreeView::ToggleRow(item, TRV_SqlReportFilter::HostFlag(List())))
        BuildDirList();
}

// Ignores the signal's item and column and takes the view's selected current row, so a double
// click works in any column.
void TRV_SqlDirsDlg::HostClicked(QTreeWidgetItem*, int)
{
    if (QTreeWidgetItem* item = m_HostsView->SelectedCurrent())
        ToggleHost(item);
}

// A single click toggles only in the narrow column 0, so a click on the name can pick a row for
// the menu commands without changing the table.
void TRV_SqlDirsDlg::HostSelected(QTreeWidgetItem* item, int column)
{
    if (item && item->isSelected() && column == 0)
        ToggleHost(item);
}

// The first argument of SetRows is the opposite of all: 1 limits the change to the selected rows,
// 0 takes the whole list. SelectHosts passes (1, 0), UnselectAllHosts (0, 1). One rebuild follows,
// however many hosts changed.
int TRV_SqlDirsDlg::SetHostSelection(int selected, int all)
{
    TRV_SqlReportListEx* list = List();
    if (!list || !m_HostsView->SetRows(all ? 0 : 1, selected, TRV_SqlReportFilter::HostFlag(list)))
        return 0;
    m_HostsView->clearSelection();
    BuildDirList();
    return 1;
}

void TRV_SqlDirsDlg::SelectHosts()
{
    SetHostSelection(1, 0);
}

void TRV_SqlDirsDlg::UnselectHosts()
{
    SetHostSelection(0, 0);
}

void TRV_SqlDirsDlg::SelectAllHosts()
{
    SetHostSelection(1, 1);
}

void TRV_SqlDirsDlg::UnselectAllHosts()
{
    SetHostSelection(0, 1);
}

void TRV_SqlDirsDlg::ContextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    TRV_SqlTreeView::AddCheckEntries(&menu, "Select Hosts", "Unselect Hosts", "Select All Hosts",
                                     "Unselect All Hosts", 1,
                                     [this](int selected, int all) { SetHostSelection(selected, all); });
    menu.exec(event->globalPos());
}

// Takes the number from the entry's data, not from its index. The limit has to be set before the
// rebuild, which reads it.
void TRV_SqlDirsDlg::MaxDirCountChanged(int)
{
    m_DirList.SetMaxDirCount(m_MaxCount->currentData().toUInt());
    BuildDirList();
}

// The table is rebuilt only if the selection returns nonzero; otherwise the rows stay as they are.
// SelectLabels works the same way.
void TRV_SqlDirsDlg::SelectInputs()
{
    TRV_SqlReportListEx* list = TRV_SqlReportFilter::FindListOrReport(m_Analyzer, kSpaceReports);
    if (list && TRV_SqlReportFilter::SelectInputs(this, list, m_InputsLine))
        BuildDirList();
}

void TRV_SqlDirsDlg::SelectLabels()
{
    TRV_SqlReportListEx* list = TRV_SqlReportFilter::FindListOrReport(m_Analyzer, kSpaceReports);
    if (list && TRV_SqlReportFilter::SelectLabels(this, list, m_LabelsLine))
        BuildDirList();
}

// Gives the directory column the width left beside the hosts view (136) and the other five columns
// (344 together), with some to spare. At the minimum width of 800 it gets 264.
void TRV_SqlDirsDlg::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    m_DirView->setColumnWidth(3, width() - 536);
}

// Proposes a file in the user's directory, or on the system disk if that is not available. The
// time is zero-padded without separators, so 9:05:07 gives 090507 and the name holds no colons. If
// the path cannot be joined, the bare name is returned.
std::string TRV_SqlDirsDlg::ProposedFileName()
{
    char folder[TRV_MAX_PATH] = "";
    if (!TRV_GetUserDir(folder, sizeof(folder)))
        TRV_GetSystemDisk(folder, sizeof(folder));
    char date[64] = "";
    TRV_GetDateStringEx("-", date, sizeof(date));
    tagTRV_TIME now{};
    TRV_GetCurrentTime(&now);
    const std::string name = TRV_FormatString("Harbrook Directories Report %s %02u%02u%02u.txt", date,
                                              static_cast<unsigned>(now.Hour), static_cast<unsigned>(now.Minute),
                                              static_cast<unsigned>(now.Second));
    char path[TRV_MAX_PATH] = "";
    if (!TRV_PathJoin(folder, name.c_str(), path, sizeof(path)))
        return name;
    return path;
}

void TRV_SqlDirsDlg::ExportReport()
{
    // Also true after a cancelled build, since that empties m_DirList.
    if (m_DirList.Count() == 0) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "No data to save report.");
        return;
    }
    const QString chosen = TRV_GuiPrompt::Current()->GetSaveFileName(
        this, "Save Report", QString::fromStdString(ProposedFileName()), "*.txt");
    if (chosen.isEmpty())
        return;
    char path[TRV_MAX_PATH] = "";
    // The save runs only if the path could be normalized. Either failure gives the same message,
    // with the path as the user chose it.
    if (!TRV_NormalizePath(chosen.toUtf8().constData(), path, sizeof(path), 1) || !m_DirList.SaveReportText(path))
        TRV_GuiPrompt::Message(this, QMessageBox::Critical, "Error",
                               QString("Cannot save the report - %1").arg(chosen));
}
