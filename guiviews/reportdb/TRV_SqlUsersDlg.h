// "Disk Space Usage Per User": the per-host window (TRV_SqlHostsDlg) with a
// users list above the hosts list: one chart value per user, what the user
// owns in the newest report with owner data of every input of the selected
// hosts (AnalyzeUsers), for the selected users only. The users' selections,
// display names and chart totals live in the analyzer's lists.
#pragma once

#include "reportdb/TRV_SqlHostsDlg.h"

class TRV_SqlReportUser;

class TRV_SqlUsersDlg : public TRV_SqlHostsDlg {
    Q_OBJECT
public:
    TRV_SqlUsersDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params,
                    TRV_SqlAnalyzer* analyzer);

    int UpdateUserList();
    void BuildChartData() override;
    int SetUserSelection(int selected, int all);
    void UsersContextMenuEvent(QContextMenuEvent* event);

    TRV_SqlTreeView* GetUserList() const { return m_UserList; }

    // Reports made without user names have no users to chart: the chart
    // says so and how to collect them.
    const char* EmptyChartText() const override;
    // What a per-user chart says over reports stored without user names.
    static const char* NoUserNamesText();

public slots:
    void UserClicked(QTreeWidgetItem* item, int column);
    void UserSelected(QTreeWidgetItem* item, int column);
    void SelectUsers();
    void UnselectUsers();
    void SelectAllUsers();
    void UnselectAllUsers();
    void SetUserDisplayName();

protected:
    void UpdateLists() override;
    uint32_t EntryCount(TRV_SqlReportListEx* list) const override;

private:
    TRV_SqlReportUser* FindUser(QTreeWidgetItem* item) const;

    TRV_SqlTreeView* m_UserList;
    TRV_SqlCheckList m_UserChecks;
};
