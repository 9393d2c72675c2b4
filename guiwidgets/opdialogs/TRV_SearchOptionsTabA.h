// The Actions page of the file search options: the search's result actions,
// each with its enabled check box, added, edited, deleted, enabled and
// disabled in place (every change is in the operation's list at once).
// The operation and configurations are borrowed. GUI thread only.
#pragma once

#include "opdialogs/TRV_SearchOptionsTab.h"

class QContextMenuEvent;
class QMenu;
class QTreeWidgetItem;
class QVBoxLayout;
class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_SearchAction;
class TRV_SearchActionsView;
class TRV_ToolButton;

class TRV_SearchOptionsTabA : public TRV_SearchOptionsTab {
    Q_OBJECT

public:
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
    TRV_ToolButton* GetAddButton() const { return m_AddButton; }
    TRV_ToolButton* GetEnableAllButton() const { return m_EnableAllButton; }
    TRV_ToolButton* GetDisableAllButton() const { return m_DisableAllButton; }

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
    TRV_SearchAction* ActionOf(QTreeWidgetItem* item) const;
    TRV_SearchAction* SelectedAction() const;
    int RunActionDialog(TRV_SearchAction* action);

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_SearchOperation* m_Operation;
    TRV_ConfigObj* m_Profile;
    QVBoxLayout* m_Layout;
    TRV_SearchActionsView* m_View;
    TRV_ToolButton* m_AddButton;
    TRV_ToolButton* m_EditButton;
    TRV_ToolButton* m_DeleteButton;
    TRV_ToolButton* m_EnableAllButton;
    TRV_ToolButton* m_DisableAllButton;
};
