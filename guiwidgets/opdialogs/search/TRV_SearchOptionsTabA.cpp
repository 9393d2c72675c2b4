/*
 * Connects the Actions page to m_Page, which does the work on the action list of the operation
 * given to the constructor. The slots, the context menu and the fill call are thin forwards to it.
 * Since edits go straight into that list, there is nothing left to store when the dialog closes.
 */
#include "opdialogs/search/TRV_SearchOptionsTabA.h"

#include "opdialogs/search/TRV_SearchActionsView.h"

TRV_SearchOptionsTabA::TRV_SearchOptionsTabA(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                             TRV_ConfigObj* profile, TRV_SearchOperation* operation)
    : TRV_SearchOptionsTab(parent),
      m_Config(config),
      m_UserConfig(userConfig),
      m_Operation(operation),
      m_Profile(profile),
      m_View(new TRV_SearchActionsView(this, this)),
      m_Page(config, userConfig, profile, operation->GetActionList())
{
    // Build comes before the connects because m_Page gets its parent widget and view only here,
    // and the buttons are then taken from it.
    m_Page.Build(this, m_View, "Action Description");
    connect(m_Page.GetEnableAllButton(), &QToolButton::clicked, this, &TRV_SearchOptionsTabA::EnableAll);
    connect(m_Page.GetDisableAllButton(), &QToolButton::clicked, this, &TRV_SearchOptionsTabA::DisableAll);
}

// Ignores its argument and shows the list taken in the constructor, so both must belong to the
// same operation.
int TRV_SearchOptionsTabA::FillTab(TRV_SearchOperation*)
{
    return UpdateActionsView();
}

int TRV_SearchOptionsTabA::UpdateOperation(TRV_SearchOperation*)
{
    // Every change is in the action list already.
    return 1;
}

int TRV_SearchOptionsTabA::UpdateActionsView()
{
    return m_Page.Rebuild();
}

// The four enable and disable slots end here: EnableActions passes 1, 1 for the selected actions,
// DisableAll passes 0, 0 for the whole list.
int TRV_SearchOptionsTabA::SetActionsState(int enabled, int selectedOnly)
{
    return m_Page.SetEnabled(enabled, selectedOnly);
}

void TRV_SearchOptionsTabA::ActionSelected(QTreeWidgetItem* item, int column)
{
    m_Page.Clicked(item, column);
}

// The item is not passed on; m_Page.Edit() finds the action to edit by itself.
void TRV_SearchOptionsTabA::ActionClicked(QTreeWidgetItem*, int)
{
    EditAction();
}

void TRV_SearchOptionsTabA::AddAction()
{
    m_Page.Add();
}

void TRV_SearchOptionsTabA::EditAction()
{
    m_Page.Edit();
}

void TRV_SearchOptionsTabA::DeleteAction()
{
    m_Page.Delete();
}

void TRV_SearchOptionsTabA::EnableActions()
{
    SetActionsState(1, 1);
}

void TRV_SearchOptionsTabA::DisableActions()
{
    SetActionsState(0, 1);
}

void TRV_SearchOptionsTabA::EnableAll()
{
    SetActionsState(1, 0);
}

void TRV_SearchOptionsTabA::DisableAll()
{
    SetActionsState(0, 0);
}

QMenu* TRV_SearchOptionsTabA::BuildActionMenu(QWidget*)
{
    return m_Page.BuildMenu(this);
}

// Reached from the view, which hands its context menu events to this page.
int TRV_SearchOptionsTabA::ContextMenuEvent(QContextMenuEvent* event)
{
    return m_Page.ContextMenu(this, event);
}
