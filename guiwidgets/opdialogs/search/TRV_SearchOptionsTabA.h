// The Actions page of the file search options: the search's result actions,
// each with its enabled check box, added, edited, deleted, enabled and
// disabled in place (every change is in the operation's list at once).
// The operation and configurations are borrowed. GUI thread only.
#pragma once

#include "opdialogs/TRV_ChangeActionsPage.h"
#include "opdialogs/search/TRV_SearchActionDlg.h"
#include "opdialogs/search/TRV_SearchOptionsTab.h"
#include "settings/actions/TRV_SearchActionList.h"

class QContextMenuEvent;
class QMenu;
class QTreeWidgetItem;
class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_SearchAction;
class TRV_SearchActionsView;
class TRV_ToolButton;

class TRV_SearchOptionsTabA : public TRV_SearchOptionsTab {
    Q_OBJECT

public:
    using Page = TRV_ChangeActionsPage<TRV_SearchAction, TRV_SearchActionList, TRV_SearchActionDlg>;

    TRV_SearchOptionsTabA(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                          TRV_ConfigObj* profile, TRV_SearchOperation* operation);

    int FillTab(TRV_SearchOperation* operation) override;
    int UpdateOperation(TRV_SearchOperation* operation) override;

    int UpdateActionsView();
    int ContextMenuEvent(QContextMenuEvent* event);
    // The context menu (the caller owns it).
    QMenu* BuildActionMenu(QWidget* parent);
    // Sets the enabled flag of the selected (or all) actions.
    int SetActionsState(int enabled, int selectedOnly);

    TRV_SearchActionsView* GetView() const { return m_View; }
    TRV_ToolButton* GetAddButton() const { return m_Page.GetAddButton(); }
    TRV_ToolButton* GetEnableAllButton() const { return m_Page.GetEnableAllButton(); }
    TRV_ToolButton* GetDisableAllButton() const { return m_Page.GetDisableAllButton(); }

public slots:
    void ActionClicked(QTreeWidgetItem* item, int column);
    void ActionSelected(QTreeWidgetItem* item, int column);
    void AddAction();
    void EditAction();
    void DeleteAction();
    void EnableActions();
    void DisableActions();
    void EnableAll();
    void DisableAll();

private:
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_SearchOperation* m_Operation;
    TRV_ConfigObj* m_Profile;
    TRV_SearchActionsView* m_View;
    Page m_Page;
};
