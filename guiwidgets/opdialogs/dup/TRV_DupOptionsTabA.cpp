/*
 * Shows the operation's removal actions as tree rows and edits the list itself; the rows hold
 * plain pointers to its actions. FillTab sets m_Operation, which the list commands then use;
 * before it, adding does nothing. Edit, delete and move start from SelectedAction, and successful
 * changes end in RefillView, which rebuilds the rows. The mode box waits for UpdateOperation.
 */
#include "opdialogs/dup/TRV_DupOptionsTabA.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QVBoxLayout>

#include <iterator>
#include <memory>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Types.h"
#include "controls/TRV_DialogRows.h"
#include "opdialogs/dup/TRV_DupActionDlg.h"
#include "opdialogs/dup/TRV_DupActionsView.h"
#include "settings/actions/TRV_DupAction.h"

TRV_DupOptionsTabA::TRV_DupOptionsTabA(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                       TRV_ConfigObj* profile)
    : TRV_DupOptionsTab(parent), m_Config(config), m_UserConfig(userConfig), m_Profile(profile)
{
    m_Layout = new QVBoxLayout(this);
    m_Layout->setContentsMargins(0, 0, 0, 0);
    // The first argument is the parent widget, the second the page that receives the tree's
    // context menu events.
    m_View = new TRV_DupActionsView(this, this);
    TRV_GuiSetupList(m_View, 0);
    m_View->setColumnCount(2);
    m_View->setHeaderLabels(QStringList() << "" << "Duplicate Files Removal Actions");
    m_View->setColumnWidth(0, 22);
    m_View->setColumnWidth(1, 120);
    m_Layout->addWidget(m_View, 1);
    auto* row = new QHBoxLayout();
    m_AddButton = new TRV_ToolButton(this, "Add", 60);
    m_AddButton->SetSmallIcon(":/images/add_16px.png");
    m_EditButton = new TRV_ToolButton(this, "Edit", 60);
    m_DeleteButton = new TRV_ToolButton(this, "Delete", 60);
    m_ModeLabel = new QLabel("Mode:", this);
    m_ModeLabel->setFixedHeight(24);
    m_ModeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_ModeBox = new QComboBox(this);
    m_ModeBox->addItem("Select Actions");
    m_ModeBox->addItem("Execute Actions");
    TRV_FixComboSize(m_ModeBox, 116, 24);
    row->addWidget(m_AddButton);
    row->addWidget(m_EditButton);
    row->addWidget(m_DeleteButton);
    row->addStretch(1);
    row->addWidget(m_ModeLabel);
    row->addWidget(m_ModeBox);
    m_Layout->addLayout(row);
    connect(m_View, &QTreeWidget::itemDoubleClicked, this, &TRV_DupOptionsTabA::ActionClicked);
    connect(m_AddButton, &QToolButton::clicked, this, &TRV_DupOptionsTabA::AddAction);
    connect(m_EditButton, &QToolButton::clicked, this, &TRV_DupOptionsTabA::EditAction);
    connect(m_DeleteButton, &QToolButton::clicked, this, &TRV_DupOptionsTabA::DeleteAction);
    m_View->setFocus();
}

// Maps an action type to its icon by index. The null first entry keeps types and indexes equal and
// is not returned: type 3 gives the file move icon, while 0 and anything from 7 up fall back to
// the ask icon.
const char* TRV_DupOptionsTabA::IconOf(uint32_t actionType)
{
    static constexpr const char* kIcons[] = {nullptr,
                                             ":/images/link_16px.png",
                                             ":/images/file_delete_16px.png",
                                             ":/images/file_move_16px.png",
                                             ":/images/gzip_file_16px.png",
                                             ":/images/gzip_move_16px.png",
                                             ":/images/hard_link_16px.png"};
    if (actionType >= 1 && actionType < std::size(kIcons))
        return kIcons[actionType];
    return ":/images/ask_16px.png";
}

int TRV_DupOptionsTabA::FillTab(TRV_DupOperation* operation)
{
    m_Operation = operation;
    uint32_t mode = operation->GetActionsMode();
    // A mode outside the two entries leaves the box with no selection (-1). UpdateOperation then
    // skips it, so a stored 5 stays 5 unless the user picks an entry.
    m_ModeBox->setCurrentIndex(mode < 2 ? static_cast<int>(mode) : -1);
    return RefillView();
}

int TRV_DupOptionsTabA::UpdateOperation(TRV_DupOperation* operation)
{
    // The operation of the last FillTab wins over the argument, because the list edits went there
    // too; the argument counts only if no operation has been filled in.
    TRV_DupOperation* target = m_Operation ? m_Operation : operation;
    if (target && m_ModeBox->currentIndex() >= 0)
        target->SetActionsMode(static_cast<uint32_t>(m_ModeBox->currentIndex()));
    return 1;
}

int TRV_DupOptionsTabA::RefillView()
{
    // Clearing deletes the old items, so item pointers taken earlier and the selection are gone
    // after this call.
    m_View->clear();
    if (!m_Operation)
        return 1;
    for (const auto* node = m_Operation->GetActionList()->GetHead(); node; node = node->m_Next) {
        TRV_DupAction* action = node->m_Item;
        char description[TRV_MAX_NAME] = "";
        action->BuildDescription(description, sizeof(description));
        auto* item = new QTreeWidgetItem(m_View);
        item->setIcon(0, QIcon(IconOf(action->GetActionType())));
        // The row keeps the action's address, not a copy, so the rows must be rebuilt once an
        // action has left the list.
        item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(action)));
        item->setText(1, QString::fromUtf8(description));
    }
    return 1;
}

TRV_DupAction* TRV_DupOptionsTabA::SelectedAction() const
{
    QTreeWidgetItem* item = m_View->currentItem();
    // In Qt the current item need not be selected, so both are tested; a row that is merely
    // current yields null.
    if (!item || !item->isSelected())
        return nullptr;
    return static_cast<TRV_DupAction*>(item->data(0, Qt::UserRole).value<void*>());
}

// Returns 1 only if the dialog was accepted. FillDialog must run before exec, and UpdateAction is
// what stores the fields, so cancelling leaves them as they were.
int TRV_DupOptionsTabA::RunActionDialog(TRV_DupAction* action)
{
    TRV_DupActionDlg dialog(this, m_Config, m_UserConfig, m_Profile, action);
    dialog.FillDialog();
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    dialog.UpdateAction();
    return 1;
}

void TRV_DupOptionsTabA::ActionClicked(QTreeWidgetItem*, int)
{
    EditAction();
}

void TRV_DupOptionsTabA::AddAction()
{
    if (!m_Operation)
        return;
    // The dialog edits an existing action, so a new one is added first and removed again by its id
    // on cancel. The view has not shown it yet, so that path needs no refill.
    TRV_DupAction* action = nullptr;
    if (!m_Operation->GetActionList()->AddAction(&action))
        return;
    if (RunActionDialog(action))
        RefillView();
    else
        m_Operation->GetActionList()->DeleteAction(action->GetActionId());
}

void TRV_DupOptionsTabA::EditAction()
{
    if (TRV_DupAction* action = SelectedAction()) {
        if (RunActionDialog(action))
            RefillView();
    }
}

void TRV_DupOptionsTabA::DeleteAction()
{
    TRV_DupAction* action = SelectedAction();
    if (!action || !m_Operation)
        return;
    if (TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Warning", kDeleteQuestion,
                               QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    if (m_Operation->GetActionList()->DeleteAction(action->GetActionId()))
        RefillView();
}

void TRV_DupOptionsTabA::MoveAction(int up)
{
    TRV_DupAction* action = SelectedAction();
    if (!action || !m_Operation) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", kSelectToMove);
        return;
    }
    // The id is kept because the refill replaces the rows; the loop uses it to find the action at
    // its new place. If the action with id 9 moves from row 2 to row 1, the loop stops at i = 1
    // and selects that row.
    uint32_t id = action->GetActionId();
    if (up)
        m_Operation->GetActionList()->MoveItemUp(id);
    else
        m_Operation->GetActionList()->MoveItemDown(id);
    RefillView();
    m_View->clearSelection();
    m_View->clearFocus();
    for (int i = 0; i < m_View->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_View->topLevelItem(i);
        if (static_cast<TRV_DupAction*>(item->data(0, Qt::UserRole).value<void*>())->GetActionId() == id) {
            item->setSelected(true);
            m_View->setCurrentItem(item);
            m_View->scrollToItem(item);
            m_View->setFocus();
            break;
        }
    }
}

void TRV_DupOptionsTabA::MoveActionUp()
{
    MoveAction(1);
}

void TRV_DupOptionsTabA::MoveActionDown()
{
    MoveAction(0);
}

QMenu* TRV_DupOptionsTabA::BuildActionMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->addAction(QIcon(":/images/options_16px.png"), "Edit Action ...", this, &TRV_DupOptionsTabA::EditAction);
    menu->addSeparator();
    menu->addAction(QIcon(":/images/move_up_16px.png"), "Move Action Up", this, &TRV_DupOptionsTabA::MoveActionUp);
    menu->addAction(QIcon(":/images/move_down_16px.png"), "Move Action Down", this,
                    &TRV_DupOptionsTabA::MoveActionDown);
    menu->addSeparator();
    menu->addAction(QIcon(":/images/close_16px.png"), "Delete Action", this, &TRV_DupOptionsTabA::DeleteAction);
    return menu;
}

int TRV_DupOptionsTabA::ContextMenuEvent(QContextMenuEvent* event)
{
    // The page is the menu's parent, but unique_ptr deletes the menu after exec, so menus do not
    // pile up until the page goes. The slot of a chosen entry has run by the time exec returns.
    std::unique_ptr<QMenu> menu(BuildActionMenu(this));
    menu->exec(event->globalPos());
    return 1;
}
