/*
 * Shows a fixed set of server counters, one per row. The constructor creates the rows in table
 * order, and UpdateView later writes the counts by position, so row number and table index must
 * stay equal. Clearing the view empties the count column and keeps the rows.
 */
#include "sidebar/TRV_MultiViewStatus.h"

#include <QHeaderView>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

#include <iterator>

#include "configobj/TRV_ConfigObj.h"
#include "controls/TRV_StatusList.h"

namespace {

// Name is the text the row shows, Field the status field its count is read from.
struct StatusRow {
    const char* Name;
    const char* Icon;
    const char* Field;
};

// A further counter needs just a new entry here, as the constructor and UpdateView both run over
// the table.
constexpr StatusRow kStatusRows[] = {
    {"Commands", ":/images/file_attr_16px.png", "CommandCount"},
    {"Reports", ":/images/file_attr_16px.png", "Reports"},
    {"Jobs", ":/images/file_attr_16px.png", "ActiveJobs"},
    {"Tasks", ":/images/file_attr_16px.png", "TotalTasks"},
    {"Running", ":/images/file_process_16px.png", "RunningTasks"},
    {"Pending", ":/images/file_pending_16px.png", "PendingTasks"},
    {"Completed", ":/images/file_ready_16px.png", "CompletedTasks"},
    {"Failed", ":/images/file_action_16px.png", "ErrorTasks"},
};

constexpr const char* kTreeViewSelectionStyle =
    "QTreeView { selection-color: black; selection-background-color: qlineargradient(x1: 0, y1: 0, x2: 0, "
    "y2: 1, stop: 0.0 #b0c8d8, stop: 0.06 #dae8f4, stop: 0.87 #dae8f4, stop: 1.0 #b0c8d8); }";

}  // namespace

TRV_MultiViewStatus::TRV_MultiViewStatus(TRV_MultiView* view) : TRV_MultiViewTool(view)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_List = new TRV_StatusList(this, 80, 1);
    m_List->setStyleSheet(kTreeViewSelectionStyle);
    m_List->header()->hide();
    layout->addWidget(m_List, 1);
    for (const StatusRow& row : kStatusRows)
        AddStatusItem(row.Icon, row.Name, nullptr);
}

// The tree owns the new row through its parent argument. The item pointer is an optional output
// and may be null.
int TRV_MultiViewStatus::AddStatusItem(const char* icon, const char* name, QTreeWidgetItem** item)
{
    auto* row = new QTreeWidgetItem(m_List);
    row->setIcon(0, QIcon(icon));
    row->setText(1, name);
    if (item)
        *item = row;
    return 1;
}

int TRV_MultiViewStatus::InitView()
{
    return 1;
}

int TRV_MultiViewStatus::ResetView()
{
    return ClearView();
}

int TRV_MultiViewStatus::ClearView()
{
    // Deleting the rows instead would leave UpdateView nothing to write to, since it does not
    // create them.
    for (int i = 0; i < m_List->topLevelItemCount(); ++i)
        m_List->topLevelItem(i)->setText(2, "");
    return 1;
}

int TRV_MultiViewStatus::UpdateView(TRV_ConfigObj* serverStatus)
{
    // The second bound keeps topLevelItem from returning null if the list holds fewer rows than
    // the table.
    for (size_t i = 0; i < std::size(kStatusRows) && static_cast<int>(i) < m_List->topLevelItemCount(); ++i) {
        uint32_t value = 0;
        serverStatus->GetField(kStatusRows[i].Field, &value);
        m_List->topLevelItem(static_cast<int>(i))->setText(2, QString::number(value));
    }
    return 1;
}
