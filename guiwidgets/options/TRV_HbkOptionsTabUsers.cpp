/*
 * Shows the accounts of the user configuration's list as rows and changes that list directly. Each
 * row carries the id of its account, and editing or deleting goes from the selected row to the id
 * and then to the account through GetUser. The buttons, the context menu and a double click all
 * end in the same slots. After a successful change the rows are rebuilt from the list, so the view
 * holds no account data beyond icon, name and id.
 */
#include "options/TRV_HbkOptionsTabUsers.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QVBoxLayout>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "config/TRV_HbkConfigUser.h"
#include "config/TRV_HbkUser.h"
#include "config/TRV_HbkUserList.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Reporter.h"
#include "options/TRV_HbkUserDlg.h"
#include "options/TRV_UsersView.h"

namespace {

// The "View Reports" permission of a server account.
constexpr uint32_t kViewReportsPermission = 1;

}  // namespace

// The user list is fetched once, in the initializer list, so userConfig must not be null and the
// list has to outlive the page. The current user's id is narrowed to 32 bits to compare with the
// ids kept in the rows.
TRV_HbkOptionsTabUsers::TRV_HbkOptionsTabUsers(QWidget* parent, TRV_HbkConfig*, TRV_HbkConfigUser* userConfig,
                                               TRV_ConfigObj*, unsigned long currentUserId)
    : TRV_HbkOptionsTab(parent, userConfig), m_Users(userConfig->GetUserList()),
      m_CurrentUserId(static_cast<uint32_t>(currentUserId)), m_Layout(new QHBoxLayout(this))
{
    m_Layout->setContentsMargins(0, 0, 0, 0);
    m_List = new TRV_UsersView(this, this);
    m_List->setStyleSheet(TRV_GUI_LIST_SELECTION_STYLE);
    TRV_GuiSetupList(m_List, 0);
    m_List->setColumnCount(2);
    m_List->setHeaderLabels({"", "Users"});
    m_List->header()->resizeSection(0, 24);
    m_List->header()->resizeSection(1, 120);
    m_List->setFocus();
    m_Layout->addWidget(m_List, 1);
    auto* column = new QVBoxLayout;
    m_Add = new TRV_ToolButton(this, "Add", 60);
    m_Add->SetSmallIcon(":/images/add_16px.png");
    m_Edit = new TRV_ToolButton(this, "Edit", 60);
    m_Edit->SetSmallIcon(":/images/options_16px.png");
    m_Delete = new TRV_ToolButton(this, "Delete", 60);
    column->addWidget(m_Add);
    column->addWidget(m_Edit);
    column->addWidget(m_Delete);
    column->addStretch(1);
    m_Layout->addLayout(column);
    connect(m_Add, &QToolButton::clicked, this, &TRV_HbkOptionsTabUsers::AddUser);
    connect(m_Edit, &QToolButton::clicked, this, &TRV_HbkOptionsTabUsers::EditUser);
    connect(m_Delete, &QToolButton::clicked, this, &TRV_HbkOptionsTabUsers::DeleteUser);
    connect(m_List, &QTreeWidget::itemDoubleClicked, this, &TRV_HbkOptionsTabUsers::UserClicked);
}

int TRV_HbkOptionsTabUsers::FillTab()
{
    return FillUserList();
}

// Rebuilds the rows in list order. Clearing the view also drops the selection, so after an add,
// edit or delete the user has to pick a row again before Edit or Delete does anything.
int TRV_HbkOptionsTabUsers::FillUserList()
{
    m_List->clear();
    for (auto* node = m_Users->GetHead(); node; node = node->m_Next) {
        auto* item = new QTreeWidgetItem(m_List);
        item->setIcon(0, QIcon(":/images/user_16px.png"));
        item->setText(1, QString::fromUtf8(node->m_Item->GetUserName()));
        // The id, not the name or a pointer, ties the row to its account; EditUser and DeleteUser
        // read it back from this role.
        item->setData(0, Qt::UserRole, node->m_Item->GetUserId());
    }
    return 1;
}

int TRV_HbkOptionsTabUsers::UsersContextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    menu.addAction(QIcon(":/images/add_blue_16px.png"), "Add User ...", this, &TRV_HbkOptionsTabUsers::AddUser);
    menu.addSeparator();
    menu.addAction(QIcon(":/images/options_16px.png"), "Edit User ...", this, &TRV_HbkOptionsTabUsers::EditUser);
    menu.addSeparator();
    menu.addAction(QIcon(":/images/close_16px.png"), "Delete User", this, &TRV_HbkOptionsTabUsers::DeleteUser);
    // The menu lives on the stack and exec blocks until it closes, so GetMenu returns it only
    // during that time. The pointer is reset before the menu is destroyed.
    m_Menu = &menu;
    menu.exec(event->globalPos());
    m_Menu = nullptr;
    return 1;
}

// Returns the row itself; finding the account is left to the caller. Qt can keep a current item
// that is not selected, for example after it was deselected with Ctrl, and such a row counts as
// none.
QTreeWidgetItem* TRV_HbkOptionsTabUsers::SelectedRow() const
{
    QTreeWidgetItem* item = m_List->currentItem();
    return item && item->isSelected() ? item : nullptr;
}

// The arguments are not needed: the double click has already made the row current, and EditUser
// finds it through SelectedRow.
void TRV_HbkOptionsTabUsers::UserClicked(QTreeWidgetItem*, int)
{
    EditUser();
}

void TRV_HbkOptionsTabUsers::AddUser()
{
    // A new account starts as a viewer: more is granted by ticking it.
    TRV_HbkUser account;
    account.SetPermissions(kViewReportsPermission);
    TRV_HbkUserDlg dialog(this, 1);
    // Filling from the temporary account creates the permission rows and ticks "View Reports".
    // Without this call the dialog would have no rows, and its Ok would be refused for lack of a
    // permission.
    dialog.FillDialog(&account);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The list makes the account under its next id with a verifier of the
    // typed password (one key derivation); the password itself is not kept.
    TRV_HbkUser* added = nullptr;
    const std::string name = FieldText(dialog.GetUserNameText(), 260);
    const std::string password = FieldText(dialog.GetPasswordText(), 260);
    // The rows are rebuilt only when the list took the account; otherwise the view stays as it
    // was.
    if (m_Users->AddUser(name.c_str(), password.c_str(), dialog.GetPermissions(), &added))
        FillUserList();
}

void TRV_HbkOptionsTabUsers::EditUser()
{
    QTreeWidgetItem* item = SelectedRow();
    if (!item)
        return;
    const uint32_t id = item->data(0, Qt::UserRole).toUInt();
    TRV_HbkUser* account = nullptr;
    // The row may name an id that the list no longer holds, so a failed lookup is reported and
    // nothing is opened.
    if (!m_Users->GetUser(id, &account)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkOptionsTabUsers::EditUser: invalid user id - %lu",
                   static_cast<unsigned long>(id));
        return;
    }
    TRV_HbkUserDlg dialog(this, 0);
    dialog.FillDialog(account);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Reached only after Ok; a cancelled dialog leaves the account untouched. The account is
    // changed in place and keeps its id.
    dialog.UpdateUser(account);
    FillUserList();
}

void TRV_HbkOptionsTabUsers::DeleteUser()
{
    QTreeWidgetItem* item = SelectedRow();
    if (!item)
        return;
    const uint32_t id = item->data(0, Qt::UserRole).toUInt();
    // Tested before the lookup and the question, so the user is never asked to confirm a deletion
    // that will be refused. With current id 3, the row with id 3 ends here and a row with id 4
    // goes on.
    if (id == m_CurrentUserId) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message",
                               "Cannot delete the currently active user account.\nLogin using a different user "
                               "account and try again.");
        return;
    }
    TRV_HbkUser* account = nullptr;
    // The account is looked up only to show its name in the question; the deletion itself goes by
    // id.
    if (!m_Users->GetUser(id, &account)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkOptionsTabUsers::DeleteUser: invalid user id - %lu",
                   static_cast<unsigned long>(id));
        return;
    }
    if (TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Warning",
                               QString("Are you sure you want to delete user - %1")
                                   .arg(QString::fromUtf8(account->GetUserName())),
                               QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // The account pointer must not be used after this call. The rows are rebuilt at once so that
    // none is left with the deleted id.
    m_Users->DeleteUser(id);
    FillUserList();
}
