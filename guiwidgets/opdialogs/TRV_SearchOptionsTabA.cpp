/*
 * Shows a search operation's actions as checkable rows and edits the operation's own action list
 * straight away. Each row carries a borrowed pointer to its action, so a handler goes from the row
 * to the action, changes it, and then rebuilds the rows if the list or a description may have
 * changed. Enabling and disabling touch only the flag and the check mark, without a rebuild. A row
 * must not outlive its action, which is why a successful delete is followed by a rebuild.
 */
#include "opdialogs/TRV_SearchOptionsTabA.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QMenu>
#include <QVBoxLayout>

#include <memory>

#include "common/TRV_GuiStyle.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Types.h"
#include "opdialogs/TRV_SearchActionDlg.h"
#include "opdialogs/TRV_SearchActionsView.h"
#include "settings/actions/TRV_SearchAction.h"

TRV_SearchOptionsTabA::TRV_SearchOptionsTabA(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                             TRV_ConfigObj* profile, TRV_SearchOperation* operation)
    : TRV_SearchOptionsTab(parent), m_Config(config), m_UserConfig(userConfig), m_Operation(operation),
      m_Profile(profile)
{
    m_Layout = new QVBoxLayout(this);
    m_Layout->setContentsMargins(0, 0, 0, 0);
    // The view starts without rows; they appear when FillTab runs.
    m_View = new TRV_SearchActionsView(this, this);
    TRV_GuiSetupList(m_View, 0);
    m_View->setColumnCount(2);
    m_View->setHeaderLabels(QStringList() << "" << "Action Description");
    m_View->setColumnWidth(0, 22);
    m_View->setColumnWidth(1, 120);
    m_Layout->addWidget(m_View, 1);
    auto* row = new QHBoxLayout();
    m_AddButton = new TRV_ToolButton(this, "Add", 60);
    m_AddButton->SetSmallIcon(":/images/add_16px.png");
    m_EditButton = new TRV_ToolButton(this, "Edit", 60);
    m_DeleteButton = new TRV_ToolButton(this, "Delete", 60);
    m_EnableAllButton = new TRV_ToolButton(this, "Enable All", 70);
    m_DisableAllButton = new TRV_ToolButton(this, "Disable All", 70);
    row->addWidget(m_AddButton);
    row->addWidget(m_EditButton);
    row->addWidget(m_DeleteButton);
    row->addStretch(1);
    row->addWidget(m_EnableAllButton);
    row->addWidget(m_DisableAllButton);
    m_Layout->addLayout(row);
    connect(m_View, &QTreeWidget::itemClicked, this, &TRV_SearchOptionsTabA::ActionSelected);
    connect(m_View, &QTreeWidget::itemDoubleClicked, this, &TRV_SearchOptionsTabA::ActionClicked);
    connect(m_AddButton, &QToolButton::clicked, this, &TRV_SearchOptionsTabA::AddAction);
    connect(m_EditButton, &QToolButton::clicked, this, &TRV_SearchOptionsTabA::EditAction);
    connect(m_DeleteButton, &QToolButton::clicked, this, &TRV_SearchOptionsTabA::DeleteAction);
    connect(m_EnableAllButton, &QToolButton::clicked, this, &TRV_SearchOptionsTabA::EnableAll);
    connect(m_DisableAllButton, &QToolButton::clicked, this, &TRV_SearchOptionsTabA::DisableAll);
}

// The rows come from the operation given to the constructor; the argument is not used.
int TRV_SearchOptionsTabA::FillTab(TRV_SearchOperation*)
{
    return UpdateActionsView();
}

int TRV_SearchOptionsTabA::UpdateOperation(TRV_SearchOperation*)
{
    // Every change is in the action list already.
    return 1;
}

// Rebuilds every row from the action list, in list order. Clearing first discards the old items
// together with the action pointers they hold, and the selection goes with them.
int TRV_SearchOptionsTabA::UpdateActionsView()
{
    m_View->clear();
    for (const auto* node = m_Operation->GetActionList()->GetHead(); node; node = node->m_Next) {
        TRV_SearchAction* action = node->m_Item;
        // Starts as an empty string, so the row text is valid even if nothing is written into it.
        char description[TRV_MAX_PATH] = "";
        action->BuildDescription(description, sizeof(description));
        auto* item = new QTreeWidgetItem(m_View);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, action->GetEnable() ? Qt::Checked : Qt::Unchecked);
        // The row borrows the action. It is stored as void*, and ActionOf must read it back as
        // exactly that type.
        item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(action)));
        item->setText(1, QString::fromUtf8(description));
    }
    return 1;
}

// Reverses the cast made in UpdateActionsView. The item must not be null and must be a row built
// there.
TRV_SearchAction* TRV_SearchOptionsTabA::ActionOf(QTreeWidgetItem* item) const
{
    return static_cast<TRV_SearchAction*>(item->data(0, Qt::UserRole).value<void*>());
}

// Gives one action at most, that of the current row, even when several rows are selected. A row
// can stay current after its selection is cleared, as SetActionsState does, so both are tested;
// otherwise Edit or Delete could act on a row the user no longer sees highlighted.
TRV_SearchAction* TRV_SearchOptionsTabA::SelectedAction() const
{
    QTreeWidgetItem* item = m_View->currentItem();
    return item && item->isSelected() ? ActionOf(item) : nullptr;
}

// Returns 1 only after the dialog was accepted and its values were written to the action. On 0
// UpdateAction has not run, so callers skip the rebuild.
int TRV_SearchOptionsTabA::RunActionDialog(TRV_SearchAction* action)
{
    TRV_SearchActionDlg dialog(this, m_Config, m_UserConfig, action);
    dialog.FillDialog();
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    dialog.UpdateAction();
    return 1;
}

// Toggles the action only for a click in the check box column; a click on the description just
// selects the row.
void TRV_SearchOptionsTabA::ActionSelected(QTreeWidgetItem* item, int column)
{
    if (!item || !item->isSelected() || column != 0)
        return;
    TRV_SearchAction* action = ActionOf(item);
    action->SetEnable(action->GetEnable() ? 0 : 1);
    // The mark is set from the action's flag, not from the box, so both agree whatever the click
    // itself did to the box. A flag of 1 becomes 0 and the row shows unchecked.
    item->setCheckState(0, action->GetEnable() ? Qt::Checked : Qt::Unchecked);
}

void TRV_SearchOptionsTabA::ActionClicked(QTreeWidgetItem*, int)
{
    EditAction();
}

// The action joins the list before the dialog opens, because the dialog needs an action to edit.
// Cancelling takes it out again by its id; no row was built for it, so the view needs no update.
void TRV_SearchOptionsTabA::AddAction()
{
    TRV_SearchAction* action = nullptr;
    if (!m_Operation->GetActionList()->AddAction(&action))
        return;
    if (RunActionDialog(action))
        UpdateActionsView();
    else
        m_Operation->GetActionList()->DeleteAction(action->GetActionId());
}

void TRV_SearchOptionsTabA::EditAction()
{
    if (TRV_SearchAction* action = SelectedAction()) {
        if (RunActionDialog(action))
            UpdateActionsView();
    }
}

void TRV_SearchOptionsTabA::DeleteAction()
{
    if (TRV_SearchAction* action = SelectedAction()) {
        // After a successful delete the row's pointer is stale, and the rebuild removes it before
        // another handler can use it.
        if (m_Operation->GetActionList()->DeleteAction(action->GetActionId()))
            UpdateActionsView();
    }
}

// Writes flag and check mark together for each row it handles. With selectedOnly set, unselected
// rows keep their state.
int TRV_SearchOptionsTabA::SetActionsState(int enabled, int selectedOnly)
{
    for (int i = 0; i < m_View->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_View->topLevelItem(i);
        if (selectedOnly && !item->isSelected())
            continue;
        ActionOf(item)->SetEnable(enabled ? 1 : 0);
        item->setCheckState(0, enabled ? Qt::Checked : Qt::Unchecked);
    }
    // Cleared only after the loop, since the loop reads the selection to choose its rows.
    m_View->clearSelection();
    m_View->clearFocus();
    return 1;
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

// The entries call this page's slots whatever parent is given. Enable and disable here act on the
// selected rows, while the page's buttons act on all.
QMenu* TRV_SearchOptionsTabA::BuildActionMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->addAction(QIcon(":/images/add_16px.png"), "Add Action ...", this, &TRV_SearchOptionsTabA::AddAction);
    menu->addSeparator();
    menu->addAction(QIcon(":/images/options_16px.png"), "Edit Action ...", this, &TRV_SearchOptionsTabA::EditAction);
    menu->addSeparator();
    menu->addAction(QIcon(":/images/select_16px.png"), "Enable Actions", this, &TRV_SearchOptionsTabA::EnableActions);
    menu->addAction("Disable Actions", this, &TRV_SearchOptionsTabA::DisableActions);
    menu->addSeparator();
    menu->addAction(QIcon(":/images/close_16px.png"), "Delete Action", this, &TRV_SearchOptionsTabA::DeleteAction);
    return menu;
}

int TRV_SearchOptionsTabA::ContextMenuEvent(QContextMenuEvent* event)
{
    // Frees the menu when this call ends, so menus do not pile up as children of the page.
    std::unique_ptr<QMenu> menu(BuildActionMenu(this));
    menu->exec(event->globalPos());
    return 1;
}
