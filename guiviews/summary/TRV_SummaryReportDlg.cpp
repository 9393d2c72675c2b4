#include "summary/TRV_SummaryReportDlg.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cstdio>
#include <cstring>

#include "common/TRV_GuiPrompt.h"
#include "controls/TRV_ToolButton.h"
#include "reportdocs/TRV_HbkReportSummary.h"
#include "results/TRV_ResultDlgFrame.h"
#include "status/TRV_StatusLabel.h"
#include "summary/TRV_SummaryOptionsDlg.h"
#include "text/TRV_String.h"

namespace {

// The charts in the order of the list; a name with %lu takes the days.
struct SummaryChart {
    uint32_t Flag;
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

const SummaryChart* FindChart(unsigned long flag)
{
    for (const SummaryChart& chart : kCharts) {
        if (chart.Flag == flag)
            return &chart;
    }
    return nullptr;
}

const char* const kButtonTexts[5] = {"Select All", "Unselect All", "Options", "Save", "Cancel"};

}  // namespace

TRV_SummaryReportDlg::TRV_SummaryReportDlg(QWidget* parent) : QDialog(parent)
{
    TRV_StrnCpy(m_Title, TRV_SUMMARY_DEFAULT_TITLE, sizeof(m_Title));
    setModal(true);
    setWindowTitle("Save Summary Report");
    auto* layout = new QVBoxLayout(this);
    m_Status = new TRV_StatusLabel(this, 13);
    m_Status->setFixedHeight(48);
    m_Status->SetStatusString(3, "Select Summary Report Charts");
    layout->addWidget(m_Status);
    CreateChartsView();
    layout->addWidget(m_Charts, 1);

    auto* line = new QFrame(this);
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    line->setFixedHeight(10);
    layout->addWidget(line);

    auto* buttons = new QHBoxLayout();
    const unsigned long widths[5] = {80, 74, 60, 60, 60};
    for (int i = 0; i < 5; ++i) {
        m_Buttons[i] = new TRV_ToolButton(this, kButtonTexts[i], widths[i]);
        if (i == 3)
            buttons->addStretch(1);
        buttons->addWidget(m_Buttons[i]);
    }
    m_Buttons[0]->SetSmallIcon(":/images/ok_16px.png");
    m_Buttons[3]->SetSmallIcon(":/images/floppy_disk_16px.png");
    connect(m_Buttons[0], &QToolButton::clicked, this, &TRV_SummaryReportDlg::SelectAll);
    connect(m_Buttons[1], &QToolButton::clicked, this, &TRV_SummaryReportDlg::UnselectAll);
    connect(m_Buttons[2], &QToolButton::clicked, this, &TRV_SummaryReportDlg::OptionsClicked);
    connect(m_Buttons[3], &QToolButton::clicked, this, &TRV_SummaryReportDlg::Accept);
    connect(m_Buttons[4], &QToolButton::clicked, this, &QDialog::reject);
    layout->addLayout(buttons);
    m_Buttons[4]->setFocus();
    setFixedSize(520, 278);
}

TRV_ToolButton* TRV_SummaryReportDlg::GetButton(const char* text) const
{
    for (int i = 0; i < 5; ++i) {
        if (strcmp(kButtonTexts[i], text) == 0)
            return m_Buttons[i];
    }
    return nullptr;
}

int TRV_SummaryReportDlg::CreateChartsView()
{
    m_Charts = new QTreeWidget(this);
    m_Charts->setColumnCount(4);
    m_Charts->setHeaderLabels({"", "", "Chart Name", "Chart Type"});
    const int widths[4] = {24, 24, 230, 100};
    for (int i = 0; i < 4; ++i)
        m_Charts->header()->resizeSection(i, widths[i]);
    m_Charts->header()->setSectionsMovable(false);
    m_Charts->setIconSize(QSize(16, 16));
    m_Charts->setUniformRowHeights(true);
    m_Charts->setRootIsDecorated(false);
    m_Charts->setSortingEnabled(false);
    m_Charts->setItemsExpandable(false);
    m_Charts->setAllColumnsShowFocus(true);
    m_Charts->setStyleSheet(TRV_ResultDlgFrame::ViewStyleSheet());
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

int TRV_SummaryReportDlg::AddChart(unsigned long flag, unsigned long checked)
{
    char name[260] = {};
    BuildChartName(flag, name, sizeof(name));
    auto* item = new QTreeWidgetItem(m_Charts);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, (flag & checked) ? Qt::Checked : Qt::Unchecked);
    item->setData(0, Qt::UserRole, static_cast<uint32_t>(flag));
    item->setIcon(1, QIcon(GetChartIcon(flag)));
    item->setText(2, QString::fromUtf8(name));
    item->setText(3, GetChartType(flag));
    return 1;
}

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
    uint32_t flags = 0;
    for (int i = 0; i < m_Charts->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_Charts->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked)
            flags |= item->data(0, Qt::UserRole).toUInt();
    }
    return flags;
}

int TRV_SummaryReportDlg::UpdateSelection(int allRows, int check)
{
    for (int i = 0; i < m_Charts->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_Charts->topLevelItem(i);
        if (allRows || item->isSelected())
            item->setCheckState(0, check ? Qt::Checked : Qt::Unchecked);
    }
    return 1;
}

void TRV_SummaryReportDlg::ChartClicked(QTreeWidgetItem*, int column)
{
    QTreeWidgetItem* current = m_Charts->currentItem();
    if (column == 0 || !current || !current->isSelected())
        return;
    current->setCheckState(0, current->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

void TRV_SummaryReportDlg::OptionsClicked()
{
    TRV_SummaryOptionsDlg options(this);
    options.FillDialog(m_HistoryDays, m_Title);
    if (options.exec() != QDialog::Accepted)
        return;
    options.GetReportData(&m_HistoryDays, m_Title, sizeof(m_Title));
    UpdateChartsView(GetSelectedFlags());
}

void TRV_SummaryReportDlg::Accept()
{
    if (GetSelectedFlags() == 0) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "Select at least one chart type to export.");
        return;
    }
    accept();
}

int TRV_SummaryReportDlg::GetReportData(uint32_t* flags, uint32_t* historyDays, char* title, uint32_t size) const
{
    *flags = GetSelectedFlags();
    TRV_SummaryOptionsDlg::CopyUtf8(title, m_Title, size);
    *historyDays = m_HistoryDays;
    return 1;
}
