// "Disk Space Usage Per User" of the reports browser: the per-host window
// (TRV_HbkHostsDlg) over a hosts-and-users analysis, with a check list of
// the file owners above the hosts list; the chart holds one value per
// selected owner with files or space on the selected hosts, disks and
// directories and labels (the newest owner list of each input counts).
// Same life and threading as the per-host window.
#pragma once

#include "statistics/TRV_HbkHostsDlg.h"

class TRV_HbkReportUser;

class TRV_HbkUsersDlg : public TRV_HbkHostsDlg {
    Q_OBJECT
public:
    TRV_HbkUsersDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                    TRV_HarbrookInterface* server, TRV_ConfigObj* reports);

    int UpdateUsersView();
    int SetUsersSelection(int value, int all);
    void UsersContextMenuEvent(QContextMenuEvent* event);

    TRV_SqlTreeView* GetUserList() const { return m_UserList; }
    // Reports made without user names have no users to chart: the chart
    // says so and how to collect them.
    const char* EmptyChartText() const override;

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
    void BuildChart() override;
    int WriteReport(const char* path) override;

private:
    TRV_HbkReportUser* FindUserById(uint32_t id);

    TRV_SqlTreeView* m_UserList;
    TRV_SqlCheckList m_UserChecks;
};
