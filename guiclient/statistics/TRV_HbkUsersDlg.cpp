/*
 * Puts a check list of file owners above the hosts list of the per-host window and charts one
 * value per owner. Rows are built from the users held by m_View and carry the user id, so clicks,
 * ticks and renames find their record again through FindUserById. m_UserChecks handles clicks, the
 * menu and bulk ticking, and is given a callback that redraws the chart. The list must exist
 * before m_UserChecks is attached to it.
 */
#include "statistics/TRV_HbkUsersDlg.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QVBoxLayout>

#include "reportdb/TRV_SqlChartWindow.h"
#include "reportdb/TRV_SqlUsersDlg.h"
#include "reportstore/TRV_HbkReportUser.h"

TRV_HbkUsersDlg::TRV_HbkUsersDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                 TRV_HarbrookInterface* server, TRV_ConfigObj* reports)
    : TRV_HbkHostsDlg(parent, config, userConfig, server, reports,
                      {"TRV_HbkUsersDlg", TRV_REPORT_VIEW_USERS, "Number of Files Per User", "User",
                       "Please, specify a valid Host display name.", "Harbrook Users Report",
                       "Harbrook users report saved."})
{
    // The base constructor has already run here, so m_HostList can lend its width and m_Column can
    // take the new list at position 0, above what it already holds.
    m_UserList = new TRV_SqlTreeView(this, {{"", 24}, {"Users", 80}}, 1);
    m_UserList->setFixedWidth(m_HostList->width());
    m_UserList->SetMenuHandler([this](QContextMenuEvent* event) { UsersContextMenuEvent(event); });
    connect(m_UserList, &QTreeWidget::itemDoubleClicked, this, &TRV_HbkUsersDlg::UserClicked);
    connect(m_UserList, &QTreeWidget::itemClicked, this, &TRV_HbkUsersDlg::UserSelected);
    m_UserChecks.Attach(m_UserList, [this] { return RecordFlag([this](uint32_t id) { return FindUserById(id); }); },
                        [this] { UpdateChart(1); });
    m_Column->insertWidget(0, m_UserList, 1);
}

void TRV_HbkUsersDlg::UpdateLists()
{
    UpdateUsersView();
    UpdateHostsView();
}

int TRV_HbkUsersDlg::UpdateUsersView()
{
    m_UserList->clear();
    // Each tick is taken from the record and not from the old row, so refilling the list, as after
    // a rename, keeps the selection.
    for (auto* node = m_View.GetUsers()->GetHead(); node; node = node->m_Next)
        m_UserList->AddCheckRow(node->m_Item->GetUserId(), node->m_Item->GetSelected() ? 1 : 0,
                                node->m_Item->GetDisplayName());
    return 1;
}

void TRV_HbkUsersDlg::BuildChart()
{
    const int files = SetChartTexts();
    m_View.ComputeUserSelection();
    for (auto* node = m_View.GetUsers()->GetHead(); node; node = node->m_Next) {
        const TRV_HbkReportUser* user = node->m_Item;
        // The text setup also tells which measure is charted: nonzero means file counts, 0 means
        // space. An owner whose amount is 0 gets no value, and a value that cannot be added ends
        // the build before the chart data is calculated.
        const uint64_t amount = files ? user->GetSelectedFiles() : user->GetSelectedSpace();
        if (amount && !m_Chart.AddValue(user->GetDisplayName(), amount, 0))
            return;
    }
    m_Chart.CalcChartData(TRV_CHART_ALL_VALUES, 1);
}

int TRV_HbkUsersDlg::WriteReport(const char* path)
{
    return m_View.SaveUsersReport(m_Config, path);
}

const char* TRV_HbkUsersDlg::EmptyChartText() const
{
    return m_View.GetUsers()->Count() > 0 ? nullptr : TRV_SqlUsersDlg::NoUserNamesText();
}

TRV_HbkReportUser* TRV_HbkUsersDlg::FindUserById(uint32_t id)
{
    for (auto* node = m_View.GetUsers()->GetHead(); node; node = node->m_Next) {
        if (node->m_Item->GetUserId() == id)
            return node->m_Item;
    }
    return nullptr;
}

void TRV_HbkUsersDlg::UserClicked(QTreeWidgetItem*, int)
{
    m_UserChecks.DoubleClicked();
}

void TRV_HbkUsersDlg::UserSelected(QTreeWidgetItem* item, int column)
{
    m_UserChecks.Clicked(item, column);
}

int TRV_HbkUsersDlg::SetUsersSelection(int value, int all)
{
    // value is the tick to set; all is 0 for the highlighted rows and 1 for the whole list, so (0,
    // 1) unticks everyone.
    return m_UserChecks.SetSelection(value, all);
}

void TRV_HbkUsersDlg::SelectUsers()
{
    SetUsersSelection(1, 0);
}

void TRV_HbkUsersDlg::UnselectUsers()
{
    SetUsersSelection(0, 0);
}

void TRV_HbkUsersDlg::SelectAllUsers()
{
    SetUsersSelection(1, 1);
}

void TRV_HbkUsersDlg::UnselectAllUsers()
{
    SetUsersSelection(0, 1);
}

void TRV_HbkUsersDlg::UsersContextMenuEvent(QContextMenuEvent* event)
{
    m_UserChecks.ContextMenu(this, event, "Users", [this] { SetUserDisplayName(); });
}

void TRV_HbkUsersDlg::SetUserDisplayName()
{
    QTreeWidgetItem* item = m_UserList->SelectedCurrent();
    TRV_HbkReportUser* user = item ? FindUserById(TRV_SqlTreeView::RowId(item)) : nullptr;
    if (!user)
        return;
    char name[260] = "";
    if (!AskDisplayName("Enter User Display Name", "User Display Name", "Please, specify a valid user display name.",
                        user->GetDisplayName(), name, sizeof(name)))
        return;
    user->SetDisplayName(name);
    // Both the rows and the chart values carry the display name, so both are renewed after a
    // rename.
    UpdateUsersView();
    UpdateChart(1);
}
