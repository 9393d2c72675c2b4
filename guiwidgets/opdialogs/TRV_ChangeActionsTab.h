// The Actions page of an options dialog whose operation keeps change actions
// (directory compare, integrity monitoring): the operation's actions, each
// with its enabled check box, added, edited, deleted, enabled and disabled in
// place - every command changes the operation's action list at once, so
// UpdateOperation has nothing left to write. One template over the dialog's
// page base (Tab), the action, its list, its dialog and the view the
// concrete page makes; the concrete page names these and its header. Works on
// the operation given to the constructor (not owned). GUI thread only.
#pragma once

#include <QToolButton>

#include "opdialogs/TRV_ChangeActionsPage.h"

class QContextMenuEvent;
class QMenu;
class QTreeWidgetItem;
class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;

template <class Tab, class Action, class List, class Dialog, class View>
class TRV_ChangeActionsTab : public Tab {
public:
    using Operation = typename Tab::Operation;
    using Page = TRV_ChangeActionsPage<Action, List, Dialog>;

    // Shows the actions of the constructor's operation. 1.
    int FillTab(Operation*) override { return UpdateActionList(); }
    // 1: the commands have changed the list already.
    int UpdateOperation(Operation*) override { return 1; }

    int UpdateActionList() { return m_Page.Rebuild(); }
    int ActionsContextMenuEvent(QContextMenuEvent* event) { return m_Page.ContextMenu(this, event); }
    int SetActionsEnabled(int enable, int selectedOnly) { return m_Page.SetEnabled(enable, selectedOnly); }
    // The context menu (the caller owns it).
    QMenu* BuildActionMenu() { return m_Page.BuildMenu(this); }

    View* GetView() const { return m_View; }
    const Page* GetPage() const { return &m_Page; }

    void ActionClicked(QTreeWidgetItem*, int) { EditAction(); }
    void ActionSelected(QTreeWidgetItem* item, int column) { m_Page.Clicked(item, column); }
    void AddAction() { m_Page.Add(); }
    void EditAction() { m_Page.Edit(); }
    void DeleteAction() { m_Page.Delete(); }
    void EnableActions() { SetActionsEnabled(1, 1); }
    void DisableActions() { SetActionsEnabled(0, 1); }
    void EnableAllActions() { SetActionsEnabled(1, 0); }
    void DisableAllActions() { SetActionsEnabled(0, 0); }

protected:
    TRV_ChangeActionsTab(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                         TRV_ConfigObj* profile, Operation* operation)
        : Tab(parent), m_Page(config, userConfig, profile, operation->GetActionList())
    {
    }

    // Lays the page out over the view (made by the concrete page, whose
    // context menu it hands back) under the header.
    void Build(View* view, const char* header)
    {
        m_View = view;
        m_Page.Build(this, m_View, header);
        QObject::connect(m_Page.GetEnableAllButton(), &QToolButton::clicked, this,
                         &TRV_ChangeActionsTab::EnableAllActions);
        QObject::connect(m_Page.GetDisableAllButton(), &QToolButton::clicked, this,
                         &TRV_ChangeActionsTab::DisableAllActions);
    }

private:
    View* m_View = nullptr;
    Page m_Page;
};
