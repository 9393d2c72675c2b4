/*
 * Charts how much disk space, or how many files, each user owns on the selected hosts. The
 * constructor puts a checkable users list above the inherited hosts list; clicks and menu commands
 * on it go through m_UserChecks, which is given the users' selection flag and a callback that
 * redraws the chart. BuildChartData sums the owner data of the counted reports into the user
 * objects and feeds the totals to the chart. Methods that need the report list look it up again
 * for the current type, so no pointer to it is kept between calls.
 */
#include "reportdb/TRV_SqlUsersDlg.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QMenu>

#include "classify/TRV_ClsReport.h"
#include "dialogs/TRV_WaitDlg.h"
#include "reportdb/TRV_SqlChartWindow.h"
#include "reportdb/TRV_SqlReportFilter.h"
#include "reportdb/TRV_SqlTreeView.h"
#include "reports/TRV_UserList.h"
#include "reportstore/TRV_SqlAnalyzer.h"
#include "reportstore/TRV_SqlReportInput.h"
#include "reportstore/TRV_SqlReportListEx.h"

TRV_SqlUsersDlg::TRV_SqlUsersDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                 TRV_ConfigObj* params, TRV_SqlAnalyzer* analyzer)
    : TRV_SqlHostsDlg(parent, config, userConfig, params, analyzer,
                      {"Disk Space Usage Per User", "User", "Host Display Name",
                       "Please, specify a valid Host display name."})
{
    m_UserList = new TRV_SqlTreeView(this, {{"", 24}, {"Users", 80}}, 1);
    m_UserList->setFixedWidth(m_HostList->width());
    m_UserList->SetMenuHandler([this](QContextMenuEvent* event) { UsersContextMenuEvent(event); });
    connect(m_UserList, &QTreeWidget::itemDoubleClicked, this, &TRV_SqlUsersDlg::UserClicked);
    connect(m_UserList, &QTreeWidget::itemClicked, this, &TRV_SqlUsersDlg::UserSelected);
    // The flag is looked up when it is asked for, not stored, because it belongs to the list of
    // whatever report type is current at that moment. Without a list an empty Flag is returned.
    m_UserChecks.Attach(
        m_UserList,
        [this] {
            TRV_SqlReportListEx* list = TRV_SqlReportFilter::FindListOrReport(m_Analyzer, CurrentType());
            return list ? TRV_SqlReportFilter::UserFlag(list) : TRV_SqlTreeView::Flag();
        },
        [this] { UpdateChartView(1); });
    m_Column->insertWidget(0, m_UserList, 1);
}

uint32_t TRV_SqlUsersDlg::EntryCount(TRV_SqlReportListEx* list) const
{
    return list->GetUsers()->Count();
}

const char* TRV_SqlUsersDlg::EmptyChartText() const
{
    TRV_SqlReportListEx* list = TRV_SqlReportFilter::FindListOrReport(m_Analyzer, CurrentType());
    // Null as soon as the list holds a user, even when the chart is empty because all of them are
    // unchecked: the hint is meant only for reports without user names.
    if (list && list->GetUsers()->Count() > 0)
        return nullptr;
    return NoUserNamesText();
}

const char* TRV_SqlUsersDlg::NoUserNamesText()
{
    return "NO USER NAMES IN THESE REPORTS\n\nUser names are stored only by analyses made with them (they are off "
           "by default). To chart the space per user, check \"Process and Show Files User Names\" in the "
           "command's options (the utility's -show_users) and run it again.";
}

void TRV_SqlUsersDlg::UpdateLists()
{
    UpdateUserList();
    UpdateHostList();
}

int TRV_SqlUsersDlg::UpdateUserList()
{
    TRV_SqlReportListEx* list = TRV_SqlReportFilter::FindListOrReport(m_Analyzer, CurrentType());
    if (!list)
        return 0;
    // Each row carries the node's id in the users list, which FindUser later uses to get from a
    // row back to its user. clear() deletes the old items, so item pointers taken before this call
    // must not be used after it.
    m_UserList->clear();
    for (auto* node = list->GetUsers()->GetHead(); node; node = node->m_Next)
        m_UserList->AddCheckRow(node->m_Id, node->m_Item->GetSelected(), node->m_Item->GetDisplayName());
    return 1;
}

void TRV_SqlUsersDlg::BuildChartData()
{
    m_Chart.ClearAll();
    TRV_SqlReportListEx* list = TRV_SqlReportFilter::FindListOrReport(m_Analyzer, CurrentType());
    if (!list)
        return;
    auto* users = list->GetUsers();
    // Totals are added up in the user objects, so they must start at zero; otherwise each redraw
    // would add to the previous one.
    for (auto* node = users->GetHead(); node; node = node->m_Next) {
        node->m_Item->SetSelectedFiles(0);
        node->m_Item->SetSelectedSpace(0);
    }
    SetChartTexts();
    const int category = IsCategoryCounted();
    std::unique_ptr<TRV_WaitDlg> wait;
    if (category) {
        wait = std::make_unique<TRV_WaitDlg>(this, "Please Wait ...", 12, 0, nullptr);
        wait->SetStatusString(4, "Please Wait, Updating Chart View ...");
        wait->show();
    }
    // Adds one report's owners to the totals, matched by user name. Owners that are not in the
    // list or are unchecked are skipped, so their totals stay 0. A selected user with 10 files in
    // one input and 5 in another ends with 15.
    auto add = [users](const TRV_UserList* owners) {
        for (auto* entry = owners->GetHead(); entry; entry = entry->m_Next) {
            TRV_SqlReportUser* user = nullptr;
            if (!users->GetItem(entry->m_Item->GetUserName(), &user) || !user->GetSelected())
                continue;
            user->SetSelectedFiles(user->GetSelectedFiles() + entry->m_Item->GetTotalFiles());
            user->SetSelectedSpace(user->GetSelectedSpace() + entry->m_Item->GetTotalSpace());
        }
    };
    for (auto* hostNode = list->GetHosts()->GetHead(); hostNode; hostNode = hostNode->m_Next) {
        if (!hostNode->m_Item->GetSelected())
            continue;
        for (auto* inputNode = hostNode->m_Item->GetInputList()->GetHead(); inputNode; inputNode = inputNode->m_Next) {
            TRV_SqlReportInput* input = inputNode->m_Item;
            if (!TRV_SqlReportFilter::IsInputCounted(list, input))
                continue;
            // Only the first owner list of an input is used. If its report is not found or its
            // label is not counted, the input adds nothing; no other list is tried in its place.
            auto* owners = input->GetUsers()->GetHead();
            if (!owners)
                continue;
            TRV_SqlReportInfo* report = nullptr;
            if (!input->GetReports()->GetItem(owners->m_Item->GetReportId(), &report) ||
                !TRV_SqlReportFilter::IsLabelCounted(list, report))
                continue;
            if (!category) {
                add(owners->m_Item);
                continue;
            }
            // With a category, only the part of these owners' data that falls into it is added,
            // taken from the stored classification results. The plugin name and the results module
            // are read only after a successful Load, so the order of the tests matters; when one
            // fails, the input adds nothing.
            TRV_UserList inCategory;
            TRV_ClsReport cls(m_Config, m_UserConfig, m_Params);
            if (cls.Load(m_Analyzer->GetSqlManager(), nullptr, report->GetReportId(), 1) &&
                strcmp(cls.GetPluginName(), m_CategoryPlugin) == 0 &&
                cls.GetResultsModule()->GetUsers(m_CategoryGroup, m_CategoryClass, owners->m_Item, &inCategory))
                add(&inCategory);
        }
    }
    wait.reset();
    // Index 1 of the mode box charts files, any other index charts space. Zero amounts are left
    // out below, so unchecked users take no place in the chart.
    const int files = m_ChartMode->currentIndex() == 1;
    for (auto* node = users->GetHead(); node; node = node->m_Next) {
        const TRV_SqlReportUser* user = node->m_Item;
        const uint64_t amount = files ? user->GetSelectedFiles() : user->GetSelectedSpace();
        if (amount && !m_Chart.AddValue(user->GetDisplayName(), amount, 0))
            return;
    }
    m_Chart.CalcChartData(TRV_CHART_ALL_VALUES, 1);
}

TRV_SqlReportUser* TRV_SqlUsersDlg::FindUser(QTreeWidgetItem* item) const
{
    TRV_SqlReportListEx* list = TRV_SqlReportFilter::FindListOrReport(m_Analyzer, CurrentType());
    TRV_SqlReportUser* user = nullptr;
    if (!list || !item || !list->GetUsers()->GetItem(TRV_SqlTreeView::RowId(item), &user))
        return nullptr;
    return user;
}

void TRV_SqlUsersDlg::UserClicked(QTreeWidgetItem*, int)
{
    m_UserChecks.DoubleClicked();
}

void TRV_SqlUsersDlg::UserSelected(QTreeWidgetItem* item, int column)
{
    m_UserChecks.Clicked(item, column);
}

// The four slots below map to this pair: selected is the new check state, and all picks every user
// instead of the selected rows, so (0, 1) unchecks everyone.
int TRV_SqlUsersDlg::SetUserSelection(int selected, int all)
{
    return m_UserChecks.SetSelection(selected, all);
}

void TRV_SqlUsersDlg::SelectUsers()
{
    SetUserSelection(1, 0);
}

void TRV_SqlUsersDlg::UnselectUsers()
{
    SetUserSelection(0, 0);
}

void TRV_SqlUsersDlg::SelectAllUsers()
{
    SetUserSelection(1, 1);
}

void TRV_SqlUsersDlg::UnselectAllUsers()
{
    SetUserSelection(0, 1);
}

void TRV_SqlUsersDlg::UsersContextMenuEvent(QContextMenuEvent* event)
{
    m_UserChecks.ContextMenu(this, event, "Users", [this] { SetUserDisplayName(); });
}

void TRV_SqlUsersDlg::SetUserDisplayName()
{
    TRV_SqlReportUser* user = FindUser(m_UserList->SelectedCurrent());
    if (!user)
        return;
    char name[TRV_MAX_NAME] = "";
    if (!AskDisplayName("Enter User Display Name", "User Display Name", "Please, specify a valid user display name.",
                        user->GetDisplayName(), name, sizeof(name)))
        return;
    // The name is kept in the analyzer's user object. Both the rows and the chart values show it,
    // so both are refreshed.
    user->SetDisplayName(name);
    UpdateUserList();
    UpdateChartView(1);
}
