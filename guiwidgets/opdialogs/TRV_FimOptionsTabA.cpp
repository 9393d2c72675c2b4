/*
 * Connects one options tab to m_Page, the object that builds the controls, refills the list and
 * carries out the edits. The slots and menu requests end in a call on m_Page, the four enabling
 * slots by way of SetActionsEnabled. The page gets the action list of the operation once, at
 * construction, so later calls need no operation.
 */
#include "opdialogs/TRV_FimOptionsTabA.h"

#include "opdialogs/TRV_FimActionsView.h"

TRV_FimOptionsTabA::TRV_FimOptionsTabA(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                       TRV_ConfigObj* profile, TRV_FimOperation* operation)
    : TRV_FimOptionsTab(parent),
      m_Config(config),
      m_UserConfig(userConfig),
      m_Profile(profile),
      m_Operation(operation),
      m_View(new TRV_FimActionsView(this, this)),
      m_Page(config, userConfig, profile, operation->GetActionList())
{
    m_Page.Build(this, m_View, kHeader);
    connect(m_Page.GetEnableAllButton(), &QToolButton::clicked, this, &TRV_FimOptionsTabA::EnableAllActions);
    connect(m_Page.GetDisableAllButton(), &QToolButton::clicked, this, &TRV_FimOptionsTabA::DisableAllActions);
}

// The argument is ignored: the page stays bound to the constructor's operation, and passing
// another one here does not switch the list.
int TRV_FimOptionsTabA::FillTab(TRV_FimOperation*)
{
    return UpdateActionList();
}

// Copies nothing, because the page was given the operation's own action list.
int TRV_FimOptionsTabA::UpdateOperation(TRV_FimOperation*)
{
    return 1;
}

int TRV_FimOptionsTabA::UpdateActionList()
{
    return m_Page.Rebuild();
}

int TRV_FimOptionsTabA::ActionsContextMenuEvent(QContextMenuEvent* event)
{
    return m_Page.ContextMenu(this, event);
}

QMenu* TRV_FimOptionsTabA::BuildActionMenu()
{
    return m_Page.BuildMenu(this);
}

// The slots for chosen rows pass selectedOnly as 1, those for the whole list pass 0.
int TRV_FimOptionsTabA::SetActionsEnabled(int enable, int selectedOnly)
{
    return m_Page.SetEnabled(enable, selectedOnly);
}

void TRV_FimOptionsTabA::ActionClicked(QTreeWidgetItem*, int)
{
    EditAction();
}

void TRV_FimOptionsTabA::ActionSelected(QTreeWidgetItem* item, int column)
{
    m_Page.Clicked(item, column);
}

void TRV_FimOptionsTabA::AddAction()
{
    m_Page.Add();
}

void TRV_FimOptionsTabA::EditAction()
{
    m_Page.Edit();
}

void TRV_FimOptionsTabA::DeleteAction()
{
    m_Page.Delete();
}

void TRV_FimOptionsTabA::EnableActions()
{
    SetActionsEnabled(1, 1);
}

void TRV_FimOptionsTabA::DisableActions()
{
    SetActionsEnabled(0, 1);
}

void TRV_FimOptionsTabA::EnableAllActions()
{
    SetActionsEnabled(1, 0);
}

void TRV_FimOptionsTabA::DisableAllActions()
{
    SetActionsEnabled(0, 0);
}
