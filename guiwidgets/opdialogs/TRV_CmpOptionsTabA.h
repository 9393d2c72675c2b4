// The Actions page of the directory compare options: the operation's actions,
// each with its enabled check box, added, edited, deleted, enabled and
// disabled in place - every command changes the operation's action list at
// once, so UpdateOperation has nothing left to write. Works on the
// operation given to the constructor (not owned). GUI thread only.
#pragma once

#include "opdialogs/TRV_CmpActionDlg.h"
#include "opdialogs/TRV_CmpOptionsTab.h"
#include "opdialogs/TRV_ChangeActionsPage.h"
#include "settings/actions/TRV_CmpActionList.h"

class QContextMenuEvent;
class QMenu;
class QTreeWidgetItem;
class TRV_CmpActionsView;

class TRV_CmpOptionsTabA : public TRV_CmpOptionsTab {
    Q_OBJECT

public:
    using Page = TRV_ChangeActionsPage<TRV_CmpAction, TRV_CmpActionList, TRV_CmpActionDlg>;

    TRV_CmpOptionsTabA(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
                       TRV_CmpOperation* operation);

    // Shows the actions of the constructor's operation. 1.
    int FillTab(TRV_CmpOperation* operation) override;
    // 1: the commands have changed the list already.
    int UpdateOperation(TRV_CmpOperation* operation) override;

    int UpdateActionList();
    int ActionsContextMenuEvent(QContextMenuEvent* event);
    int SetActionsEnabled(int enable, int selectedOnly);
    // The context menu (the caller owns it).
    QMenu* BuildActionMenu();

    static constexpr const char* kHeader = "Compare Directories Actions";

    TRV_CmpActionsView* GetView() const { return m_View; }
    const Page* GetPage() const { return &m_Page; }

public slots:
    void ActionClicked(QTreeWidgetItem* item, int column);
    void ActionSelected(QTreeWidgetItem* item, int column);
    void AddAction();
    void EditAction();
    void DeleteAction();
    void EnableActions();
    void DisableActions();
    void EnableAllActions();
    void DisableAllActions();

private:
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Profile;
    TRV_CmpOperation* m_Operation;
    TRV_CmpActionsView* m_View;
    Page m_Page;
};
