/*
 * Lets the user tick the charts of a summary report and set its title and day count. One static
 * table gives the row order, names, types and icons, and the lookups by flag read the same table.
 * The constructor makes the tree and the buttons but adds no chart rows; those come when the
 * caller runs UpdateDialog with a mask. From then on the ticks in the tree are the record of the
 * choice, gathered into a mask when needed, while the day count and the title live in members.
 * Rebuilding the rows therefore has to carry the current mask over.
 */
#include "summary/TRV_SummaryReportDlg.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cstdio>
#include <cstring>

#include "common/TRV_DialogSize.h"
#include "common/TRV_GuiPrompt.h"
#include "controls/TRV_ToolButton.h"
#include "reportdocs/TRV_HbkReportSummary.h"
#include "status/TRV_StatusLabel.h"
#include "summary/TRV_ChartCheckTree.h"
#include "summary/TRV_SummaryOptionsDlg.h"
#include "text/TRV_String.h"

namespace {

// The charts in the order of the list; a name with %lu takes the days.
struct SummaryChart {
    uint32_t Flag;
    // Either the finished label or a pattern with %lu, which BuildChartName turns into the day
    // count.
    const char* Name;
    const char* Type;
    const char* Icon;
};

const SummaryChart kCharts[] = {
    {TRV_SUMMARY_CHART_EXT_SPACE, "Disk Space Per File Extension", "Pie Chart", ":/images/disk_space_16px.png"},
    {TRV_SUMMARY_CHART_EXT_FILES, "File Count Per File Extension", "Pie Chart", ":/images/disk_space_16px.png"},
    {TRV_SUMMARY_CHART_CATEGORY_SPACE, "Disk Space Per File Category", "Pie Chart", ":/images/plugin_16px.png"},
    {TRV_SUMMARY_CHART_CATEGORY_FILES, "File Count Per File Category", "Pie Chart", ":/images/plugin_16px.png"},
    {TRV_SUMMARY_CHART_CYEAR_SPACE, "Disk Space Per Creation Year", "Pie Chart", ":/images/year_16px.png"},
    {TRV_SUMMARY_CHART_CYEAR_FILES, "File Count Per Creation Year", "Pie Chart", ":/images/year_16px.png"},
    {TRV_SUMMARY_CHART_MYEAR_SPACE, "Disk Space Per Modification Year", "Pie Chart", ":/images/year_16px.png"},
    {TRV_SUMMARY_CHART_MYEAR_FILES, "File Count Per Modification Year", "Pie Chart", ":/images/year_16px.png"},
    {TRV_SUMMARY_CHART_AYEAR_SPACE, "Disk Space Per Last Access Year", "Pie Chart", ":/images/year_16px.png"},
    {TRV_SUMMARY_CHART_AYEAR_FILES, "File Count Per Last Access Year", "Pie Chart", ":/images/year_16px.png"},
    {TRV_SUMMARY_CHART_USER_SPACE, "Disk Space Per User Name", "Pie Chart", ":/images/user_16px.png"},
    {TRV_SUMMARY_CHART_USER_FILES, "File Count Per User Name", "Pie Chart", ":/images/user_16px.png"},
    {TRV_SUMMARY_CHART_ATTR_SPACE, "Disk Space Per File Attribute", "Pie Chart", ":/images/file_attr_16px.png"},
    {TRV_SUMMARY_CHART_ATTR_FILES, "File Count Per File Attribute", "Pie Chart", ":/images/file_attr_16px.png"},
    {TRV_SUMMARY_CHART_SIZE_SPACE, "Disk Space Per File Size", "Pie Chart", ":/images/size_16px.png"},
    {TRV_SUMMARY_CHART_SIZE_FILES, "File Count Per File Size", "Pie Chart", ":/images/size_16px.png"},
    {TRV_SUMMARY_CHART_MDAYS_SPACE, "Last %lu Days Modified Disk Space", "Line Chart", ":/images/time_16px.png"},
    {TRV_SUMMARY_CHART_MDAYS_FILES, "Last %lu Days Modified File Count", "Line Chart", ":/images/time_16px.png"},
    {TRV_SUMMARY_CHART_CDAYS_SPACE, "Last %lu Days Created Disk Space", "Line Chart", ":/images/time_16px.png"},
    {TRV_SUMMARY_CHART_CDAYS_FILES, "Last %lu Days Created File Count", "Line Chart", ":/images/time_16px.png"},
    {TRV_SUMMARY_CHART_ADAYS_SPACE, "Last %lu Days Accessed Disk Space", "Line Chart", ":/images/time_16px.png"},
    {TRV_SUMMARY_CHART_ADAYS_FILES, "Last %lu Days Accessed File Count", "Line Chart", ":/images/time_16px.png"},
};

// Compares the whole value, so a mask that joins several flags finds no row and the callers fall
// back on their default icon, type or name.
const SummaryChart* FindChart(unsigned long flag)
{
    for (const SummaryChart& chart : kCharts) {
        if (chart.Flag == flag)
            return &chart;
    }
    return nullptr;
}

// The place in this array is the index the constructor connects by, so a reordered entry needs its
// connect line changed as well.
const tagTRV_CHOOSER_BUTTON kButtons[5] = {
    {"Select All", 80, ":/images/ok_16px.png", 0},
    {"Unselect All", 74, nullptr, 0},
    {"Options", 60, nullptr, 0},
    {"Save", 60, ":/images/floppy_disk_16px.png", 1},
    {"Cancel", 60, nullptr, 0},
};

}  // namespace

TRV_SummaryReportDlg::TRV_SummaryReportDlg(QWidget* parent) : QDialog(parent)
{
    // The class gives m_Title no initial value, so the default text goes in before anything can
    // read it.
    TRV_StrnCpy(m_Title, TRV_SUMMARY_DEFAULT_TITLE, sizeof(m_Title));
    setModal(true);
    setWindowTitle("Save Summary Report");
    CreateChartsView();
    // Needs the tree made just before and fills m_Buttons, so the connect calls have to follow it.
    m_Charts->LayOutChooser(this, "Select Summary Report Charts", kButtons, 5, m_Buttons);
    connect(m_Buttons[0], &QToolButton::clicked, this, &TRV_SummaryReportDlg::SelectAll);
    connect(m_Buttons[1], &QToolButton::clicked, this, &TRV_SummaryReportDlg::UnselectAll);
    connect(m_Buttons[2], &QToolButton::clicked, this, &TRV_SummaryReportDlg::OptionsClicked);
    connect(m_Buttons[3], &QToolButton::clicked, this, &TRV_SummaryReportDlg::Accept);
    connect(m_Buttons[4], &QToolButton::clicked, this, &QDialog::reject);
    TRV_DialogSize::Keep(this, "summary-charts", QSize(520, 278));
}

TRV_ToolButton* TRV_SummaryReportDlg::GetButton(const char* text) const
{
    return TRV_ChartCheckTree::FindButton(m_Buttons, kButtons, 5, text);
}

int TRV_SummaryReportDlg::CreateChartsView()
{
    m_Charts = new TRV_ChartCheckTree(this, {"", "", "Chart Name", "Chart Type"}, {24, 24, 230, 100});
    connect(m_Charts, &QTreeWidget::itemDoubleClicked, this, &TRV_SummaryReportDlg::ChartClicked);
    return 1;
}

const char* TRV_SummaryReportDlg::GetChartIcon(unsigned long flag)
{
    const SummaryChart* chart = FindChart(flag);
    return chart ? chart->Icon : ":/images/disk_space_16px.png";
}

const char* TRV_SummaryReportDlg::GetChartType(unsigned long flag)
{
    const SummaryChart* chart = FindChart(flag);
    return chart ? chart->Type : "NA";
}

// The stored name is not used as the format: the prefix is written afresh and the rest is taken
// from behind it. With 30 days "Last %lu Days Modified Disk Space" becomes "Last 30 Days Modified
// Disk Space". A name with %lu must therefore begin with exactly "Last %lu Days ", or the pointer
// lands in the wrong place. An unknown flag gives "NA".
int TRV_SummaryReportDlg::BuildChartName(unsigned long flag, char* buffer, uint32_t size) const
{
    const SummaryChart* chart = FindChart(flag);
    if (!chart)
        snprintf(buffer, size, "NA");
    else if (strstr(chart->Name, "%lu"))
        snprintf(buffer, size, "Last %lu Days %s", static_cast<unsigned long>(m_HistoryDays),
                 chart->Name + strlen("Last %lu Days "));
    else
        snprintf(buffer, size, "%s", chart->Name);
    return 1;
}

// Here checked is the mask of the charts to tick, not a yes or no; the row is ticked when its own
// bit is in it.
int TRV_SummaryReportDlg::AddChart(unsigned long flag, unsigned long checked)
{
    char name[260] = {};
    BuildChartName(flag, name, sizeof(name));
    return m_Charts->AddCheckRow(static_cast<uint32_t>(flag), (flag & checked) != 0, GetChartIcon(flag),
                                 {QString::fromUtf8(name), GetChartType(flag)});
}

// Clearing the tree loses the ticks, so the caller has to gather the mask beforehand.
int TRV_SummaryReportDlg::UpdateChartsView(unsigned long checked)
{
    m_Charts->clear();
    for (const SummaryChart& chart : kCharts)
        AddChart(chart.Flag, checked);
    return 1;
}

int TRV_SummaryReportDlg::UpdateDialog(unsigned long flags)
{
    return UpdateChartsView(flags);
}

uint32_t TRV_SummaryReportDlg::GetSelectedFlags() const
{
    // Without a tick the mask stays 0, which Accept turns down.
    uint32_t flags = 0;
    for (uint32_t flag : m_Charts->CheckedValues())
        flags |= flag;
    return flags;
}

int TRV_SummaryReportDlg::UpdateSelection(int allRows, int check)
{
    return m_Charts->UpdateSelection(allRows, check);
}

void TRV_SummaryReportDlg::ChartClicked(QTreeWidgetItem*, int column)
{
    m_Charts->ToggleCurrent(column);
}

void TRV_SummaryReportDlg::OptionsClicked()
{
    TRV_SummaryOptionsDlg options(this);
    // The dialog starts from the current values, and a cancel returns before they are written
    // back, so both members keep what they had.
    options.FillDialog(m_HistoryDays, m_Title);
    if (options.exec() != QDialog::Accepted)
        return;
    options.GetReportData(&m_HistoryDays, m_Title, sizeof(m_Title));
    // The mask is computed before the call clears the tree, so the ticks survive. The rebuild is
    // needed because the line chart names contain the day count.
    UpdateChartsView(GetSelectedFlags());
}

// Save is connected here and not to QDialog::accept, so that an empty choice keeps the dialog open
// and the user can still tick a chart.
void TRV_SummaryReportDlg::Accept()
{
    if (GetSelectedFlags() == 0) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "Select at least one chart type to export.");
        return;
    }
    accept();
}

// Both number pointers are written without a check and must not be null. The values are handed out
// whether or not the dialog was accepted, so the caller looks at that first.
int TRV_SummaryReportDlg::GetReportData(uint32_t* flags, uint32_t* historyDays, char* title, uint32_t size) const
{
    *flags = GetSelectedFlags();
    TRV_SummaryOptionsDlg::CopyUtf8(title, m_Title, size);
    *historyDays = m_HistoryDays;
    return 1;
}
