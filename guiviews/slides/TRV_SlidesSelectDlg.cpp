/*
 * Lets the user tick which disk space charts to show, in a modal dialog. FillDialog turns a list
 * of kind numbers into check rows, with names and icons looked up in a static table. The buttons
 * and double clicks change the ticks, and Accept lets the dialog close only with at least one
 * ticked. GetReportData then writes the ticked kinds back into a list of the caller's.
 */
#include "slides/TRV_SlidesSelectDlg.h"


#include <cstdio>

#include "common/TRV_GuiPrompt.h"
#include "controls/TRV_ToolButton.h"
#include "summary/TRV_ChartCheckTree.h"

namespace {

struct ChartKind {
    uint32_t Kind;
    const char* Name;
    const char* Icon;
};

// Searched by number, so gaps and row order do not matter. The names become part of the captions
// built in AddChart.
constexpr ChartKind kKinds[] = {
    {0, "File Extension", ":/images/disk_space_16px.png"},
    {2, "File Size", ":/images/size_16px.png"},
    {3, "User Name", ":/images/user_16px.png"},
    {4, "Creation Time", ":/images/time_16px.png"},
    {5, "Modification Time", ":/images/time_16px.png"},
    {6, "Last Access Time", ":/images/time_16px.png"},
    {7, "Creation Date", ":/images/date_16px.png"},
    {8, "Modification Date", ":/images/date_16px.png"},
    {9, "Last Access Date", ":/images/date_16px.png"},
    {13, "Custom Rules", ":/images/profile_16px.png"},
    {14, "Change Type", ":/images/perf_16px.png"},
    {16, "File Attribute", ":/images/attr_16px.png"},
    {17, "Top Directory", ":/images/folder_16px.png"},
    {18, "Creation Year", ":/images/year_16px.png"},
    {19, "Modification Year", ":/images/year_16px.png"},
    {20, "Last Access Year", ":/images/year_16px.png"},
    {23, "Change Hour", ":/images/time_16px.png"},
    {25, "User Group", ":/images/user_16px.png"},
    {32, "Change Week Day", ":/images/date_16px.png"},
};

// Every other kind, the file category of the plug-ins (1) among them.
constexpr ChartKind kOtherKind = {1, "File Category", ":/images/plugin_16px.png"};

// Never fails: a number without a row, such as 12, gets the "File Category" entry. The result
// refers to static data, so the name and icon pointers taken from it stay valid.
const ChartKind& FindKind(unsigned long kind)
{
    for (const ChartKind& row : kKinds) {
        if (row.Kind == kind)
            return row;
    }
    return kOtherKind;
}

// The constructor connects the buttons by their index here, so reordering the rows means changing
// the connects too.
const tagTRV_CHOOSER_BUTTON kButtons[4] = {
    {"Select All", 80, ":/images/ok_16px.png", 0},
    {"Unselect All", 74, nullptr, 0},
    {"Show", 60, ":/images/play_16px.png", 1},
    {"Cancel", 60, nullptr, 0},
};

}  // namespace

TRV_SlidesSelectDlg::TRV_SlidesSelectDlg(QWidget* parent) : QDialog(parent)
{
    setModal(true);
    setSizeGripEnabled(true);
    setWindowTitle("Select Charts");
    // Has to come first, because it creates the m_Charts that lays out the dialog in the next
    // step.
    CreateChartsView();
    m_Charts->LayOutChooser(this, "Select Charts To Display", kButtons, 4, m_Buttons);
    connect(m_Buttons[0], &QToolButton::clicked, this, &TRV_SlidesSelectDlg::SelectAll);
    connect(m_Buttons[1], &QToolButton::clicked, this, &TRV_SlidesSelectDlg::UnselectAll);
    connect(m_Buttons[2], &QToolButton::clicked, this, &TRV_SlidesSelectDlg::Accept);
    connect(m_Buttons[3], &QToolButton::clicked, this, &QDialog::reject);
    resize(480, 278);
    setMinimumSize(480, 278);
}

TRV_ToolButton* TRV_SlidesSelectDlg::GetButton(const char* text) const
{
    return TRV_ChartCheckTree::FindButton(m_Buttons, kButtons, 4, text);
}

const char* TRV_SlidesSelectDlg::GetChartIcon(unsigned long kind)
{
    return FindKind(kind).Icon;
}

const char* TRV_SlidesSelectDlg::GetChartName(unsigned long kind)
{
    return FindKind(kind).Name;
}

int TRV_SlidesSelectDlg::CreateChartsView()
{
    m_Charts = new TRV_ChartCheckTree(this, {"", "", "Disk Space Usage Charts"}, {24, 24, 100});
    connect(m_Charts, &QTreeWidget::itemDoubleClicked, this, &TRV_SlidesSelectDlg::ChartClicked);
    return 1;
}

int TRV_SlidesSelectDlg::AddChart(unsigned long kind, int checked)
{
    char caption[260];
    // Kind 2 gives "Show Disk Space Usage Per File Size".
    snprintf(caption, sizeof(caption), "Show Disk Space Usage Per %s", GetChartName(kind));
    return m_Charts->AddCheckRow(static_cast<uint32_t>(kind), checked, GetChartIcon(kind),
                                 {QString::fromUtf8(caption)});
}

int TRV_SlidesSelectDlg::UpdateChartsView(TRV_List<uint32_t>* kinds, int flag)
{
    // Old rows go before the null check, so a null list leaves an empty view and still returns 1.
    m_Charts->clear();
    if (!kinds)
        return 1;
    for (auto* node = kinds->GetHead(); node; node = node->m_Next) {
        const uint32_t kind = node->m_Item;
        // A nonzero flag ticks every row. With flag 0, User Name (3) and User Group (25) start
        // unticked: kinds 0, 3 and 17 come up with 0 and 17 ticked.
        AddChart(kind, flag != 0 || (kind != 3 && kind != 25));
    }
    return 1;
}

int TRV_SlidesSelectDlg::FillDialog(TRV_List<uint32_t>* kinds, int flag)
{
    return UpdateChartsView(kinds, flag);
}

// Replaces the content of the list, which must not be null; GetReportData checks that first.
// Returns 0 with an empty list when nothing is ticked.
int TRV_SlidesSelectDlg::GetSelectedCharts(TRV_List<uint32_t>* kinds)
{
    kinds->Clear();
    int added = 0;
    for (uint32_t kind : m_Charts->CheckedValues()) {
        if (kinds->AddItemToTail(kind))
            added = 1;
    }
    return added;
}

int TRV_SlidesSelectDlg::GetReportData(TRV_List<uint32_t>* kinds)
{
    return kinds && GetSelectedCharts(kinds) ? 1 : 0;
}

unsigned long TRV_SlidesSelectDlg::GetSelectedChartCount() const
{
    return static_cast<unsigned long>(m_Charts->CheckedValues().size());
}

int TRV_SlidesSelectDlg::UpdateSelection(int allRows, int check)
{
    return m_Charts->UpdateSelection(allRows, check);
}

void TRV_SlidesSelectDlg::ChartClicked(QTreeWidgetItem*, int column)
{
    // The clicked item is not used; the tree toggles its current row.
    m_Charts->ToggleCurrent(column);
}

void TRV_SlidesSelectDlg::Accept()
{
    // Returning without accept() keeps the dialog open, so the user can tick a chart and try
    // again.
    if (GetSelectedChartCount() == 0) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "Select at least one chart type.");
        return;
    }
    accept();
}
