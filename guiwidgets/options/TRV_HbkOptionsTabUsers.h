// The "Users" page of the program options dialog: the server's own user
// accounts of the user configuration, added, edited and deleted at once in
// the configuration's user list through the user account dialog (so Cancel
// of the options dialog does not undo them). The account the client is
// logged in with cannot be deleted. Accounts keep only password verifiers;
// the page never shows or logs a password. GUI thread only.
#pragma once

#include <cstdint>

#include "options/TRV_HbkOptionsTab.h"

class QContextMenuEvent;
class QHBoxLayout;
class QMenu;
class QTreeWidgetItem;
class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkUserList;
class TRV_ToolButton;
class TRV_UsersView;

class TRV_HbkOptionsTabUsers : public TRV_HbkOptionsTab {
    Q_OBJECT

public:
    TRV_HbkOptionsTabUsers(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                           TRV_ConfigObj* params, unsigned long currentUserId);

    int FillTab() override;
    int UpdateConfig() override { return 1; }
    int FillUserList();
    int UsersContextMenuEvent(QContextMenuEvent* event);

    TRV_UsersView* GetList() const { return m_List; }
    TRV_ToolButton* GetAddButton() const { return m_Add; }
    TRV_ToolButton* GetEditButton() const { return m_Edit; }
    TRV_ToolButton* GetDeleteButton() const { return m_Delete; }
    QMenu* GetMenu() const { return m_Menu; }

public slots:
    void UserClicked(QTreeWidgetItem* item, int column);
    void AddUser();
    void EditUser();
    void DeleteUser();

private:
    // The account of the current selected row; null (logged when the row's
    // id names none) otherwise.
    QTreeWidgetItem* SelectedRow() const;

    TRV_HbkUserList* m_Users;
    uint32_t m_CurrentUserId;
    QHBoxLayout* m_Layout;
    TRV_UsersView* m_List;
    TRV_ToolButton* m_Add;
    TRV_ToolButton* m_Edit;
    TRV_ToolButton* m_Delete;
    QMenu* m_Menu = nullptr;
};
