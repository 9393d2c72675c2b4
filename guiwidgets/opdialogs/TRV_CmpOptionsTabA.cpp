/*
 * Forwards the page's commands to m_Page, which gets the operation's action list at construction.
 * The operations passed to FillTab and UpdateOperation are therefore ignored. Enabling and
 * disabling, for the selected rows or for all, meet in SetActionsEnabled; the other commands go
 * straight to m_Page.
 */
#include "opdialogs/TRV_CmpOptionsTabA.h"

#include "opdialogs/TRV_CmpActionsView.h"

// The operation must not be null: its action list is taken in the initializer list, before the
// body runs.
TRV_CmpOptionsTabA::TRV_CmpOptionsTabA(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                       TRV_ConfigObj* profile, TRV_CmpOperation* operation)
    : TRV_CmpOptionsTab(parent),
      m_Config(config),
      m_UserConfig(userConfig),
      m_Profile(profile),
      m_Operation(operation),
      m_View(new TRV_CmpActionsView(this, this)),
      m_Page(config, userConfig, profile, operation->GetActionList())
{
    // Build comes first; only then are the two buttons fetched from m_Page and connected.
    m_Page.Build(this, m_View, kHeader);
    connect(m_Page.GetEnableAllButton(), &QToolButton::clicked, this, &TRV_CmpOptionsTabA::EnableAllActions);
    connect(m_Page.GetDisableAllButton(), &QToolButton::clicked, this, &TRV_CmpOptionsTabA::DisableAllActions);
}

int TRV_CmpOptionsTabA::FillTab(TRV_CmpOperation*)
{
    return UpdateActionList();
}

int TRV_CmpOptionsTabA::UpdateOperation(TRV_CmpOperation*)
{
    return 1;
}

int TRV_CmpOptionsTabA::UpdateActionList()
{
    return m_Page.Rebuild();
}

int TRV_CmpOptionsTabA::ActionsContextMenuEvent(QContextMenuEvent* event)
{
    return m_Page.ContextMenu(this, event);
}

QMenu* TRV_CmpOptionsTabA::BuildActionMenu()
{
    return m_Page.BuildMenu(this);
}

int TRV_CmpOptionsTabA::SetActionsEnabled(int enable, int selectedOnly)
{
    return m_Page.SetEnabled(enable, selectedOnly);
}

// The item is ignored, since Edit takes no row.
void TRV_CmpOptionsTabA::ActionClicked(QTreeWidgetItem*, int)
{
    EditAction();
}

void TRV_CmpOptionsTabA::ActionSelected(QTreeWidgetItem* item, int column)
{
    m_Page.Clicked(item, column);
}

void TRV_CmpOptionsTabA::AddAction()
{
    m_Page.Add();
}

void TRV_CmpOptionsTabA::EditAction()
{
    m_Page.Edit();
}

void TRV_CmpOptionsTabA::DeleteAction()
{
    m_Page.Delete();
}

void TRV_CmpOptionsTabA::EnableActions()
{
    SetActionsEnabled(1, 1);
}

// The pair (0, 1) disables the selected rows only; DisableAllActions passes (0, 0) to reach the
// whole list.
void TRV_CmpOptionsTabA::DisableActions()
{
    SetActionsEnabled(0, 1);
}

void TRV_CmpOptionsTabA::EnableAllActions()
{
    SetActionsEnabled(1, 0);
}

void TRV_CmpOptionsTabA::DisableAllActions()
{
    SetActionsEnabled(0, 0);
}
