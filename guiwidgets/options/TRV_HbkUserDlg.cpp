/*
 * Edits the name, password and permissions of one account in widgets of its own. The caller runs
 * FillDialog before exec, since that call creates the permission rows. After Ok, the page either
 * reads the fields through the getters to add an account or lets UpdateUser write them into an
 * existing one. Accept is the gate for Ok: it keeps the dialog open until the name, the password
 * and at least one permission are there.
 */
#include "options/TRV_HbkUserDlg.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "config/TRV_HbkUser.h"
#include "configobj/TRV_PasswordField.h"
#include "common/TRV_HbkSecurityDescr.h"
#include "controls/TRV_ToolButton.h"
#include "options/TRV_HbkOptionsTab.h"

namespace {

// The permission rows in the order the dialog lists them.
constexpr uint32_t kPermissionOrder[] = {128, 256, 512, 1024, 1, 2, 4, 2048, 4096, 8192, 8, 16, 32, 64};

}  // namespace

// The mode is fixed for the life of the dialog: it sets the title, the first focus and whether the
// name can be typed, and UpdateUser later reads it from m_Add.
TRV_HbkUserDlg::TRV_HbkUserDlg(QWidget* parent, int add) : QDialog(parent), m_Add(add)
{
    setModal(true);
    setWindowTitle(add ? "Add User" : "Edit User");
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    m_Name = new QLineEdit(this);
    m_Name->setMaxLength(130);
    m_Name->setReadOnly(!add);
    m_Password = new QLineEdit(this);
    m_Password->setMaxLength(130);
    m_Password->setEchoMode(QLineEdit::Password);
    auto* passwordLabel = new QLabel("Password:", this);
    passwordLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    top->addWidget(new QLabel("User Name:", this));
    top->addWidget(m_Name);
    top->addWidget(passwordLabel);
    top->addWidget(m_Password);
    layout->addLayout(top);
    layout->addWidget(TRV_GuiNewLine(this, 10));
    m_List = new QTreeWidget(this);
    m_List->setStyleSheet(TRV_GUI_LIST_SELECTION_STYLE);
    m_List->setIconSize(QSize(16, 16));
    TRV_GuiSetupList(m_List, 1);
    m_List->setColumnCount(2);
    m_List->setHeaderLabels({"", "Permissions"});
    m_List->header()->resizeSection(0, 24);
    m_List->header()->resizeSection(1, 100);
    layout->addWidget(m_List, 1);
    layout->addWidget(TRV_GuiNewLine(this, 10));
    auto* buttons = new QHBoxLayout;
    m_SelectAll = new TRV_ToolButton(this, "Select All", 80);
    m_SelectAll->SetSmallIcon(":/images/ok_16px.png");
    m_UnselectAll = new TRV_ToolButton(this, "Unselect All", 74);
    m_Ok = new TRV_ToolButton(this, "Ok", 60);
    m_Cancel = new TRV_ToolButton(this, "Cancel", 60);
    buttons->addWidget(m_SelectAll);
    buttons->addWidget(m_UnselectAll);
    buttons->addSpacing(5);
    buttons->addStretch(1);
    buttons->addWidget(m_Ok);
    buttons->addWidget(m_Cancel);
    layout->addLayout(buttons);
    connect(m_List, &QTreeWidget::itemDoubleClicked, this, &TRV_HbkUserDlg::PermissionClicked);
    connect(m_SelectAll, &QToolButton::clicked, this, &TRV_HbkUserDlg::SelectAll);
    connect(m_UnselectAll, &QToolButton::clicked, this, &TRV_HbkUserDlg::UnselectAll);
    connect(m_Ok, &QToolButton::clicked, this, &TRV_HbkUserDlg::Accept);
    connect(m_Cancel, &QToolButton::clicked, this, &QDialog::reject);
    setFixedSize(400, 240);
    // A new user starts with the name; an existing one, whose name is fixed, with the password.
    (add ? m_Name : m_Password)->setFocus();
}

int TRV_HbkUserDlg::FillDialog(const TRV_HbkUser* user)
{
    m_Name->setText(QString::fromUtf8(user->GetUserName()));
    m_StandIn.clear();
    // Only the first character is looked at, to learn whether a password is stored at all. If one
    // is, the marker goes into both m_StandIn and the field, so that UpdateUser can later tell an
    // untouched field from a typed one.
    if (user->GetPassword()[0])
        m_StandIn = QString::fromUtf8(TRV_PASSWORD_UNCHANGED_MARKER);
    m_Password->setText(m_StandIn);
    m_List->clear();
    // The table sets both the order of the rows and the set of permissions the dialog knows. A bit
    // without an entry is not shown and cannot come back from GetPermissions, so a new permission
    // needs an entry here.
    for (uint32_t bit : kPermissionOrder) {
        auto* item = new QTreeWidgetItem(m_List);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, (user->GetPermissions() & bit) ? Qt::Checked : Qt::Unchecked);
        item->setText(1, QString("Allow User To %1").arg(QString::fromUtf8(TRV_GetUserPermissionName(bit))));
        // The bit travels with its row, so GetPermissions does not depend on the row order or the
        // label text.
        item->setData(0, Qt::UserRole, bit);
    }
    return 1;
}

// A refused name does not stop the password from being tried, and the permissions are written in
// either case. A result of 0 therefore does not mean that the account is unchanged.
int TRV_HbkUserDlg::UpdateUser(TRV_HbkUser* user)
{
    int ok = 1;
    if (m_Add)
        ok &= user->SetUserName(TRV_HbkOptionsTab::FieldText(m_Name->text(), 260).c_str());
    if (m_StandIn.isEmpty() || m_Password->text() != m_StandIn)
        ok &= user->SetPassword(TRV_HbkOptionsTab::FieldText(m_Password->text(), 260).c_str());
    user->SetPermissions(GetPermissions());
    return ok;
}

// Combines the bits of the ticked rows: with the rows for 1, 4 and 128 ticked the result is 133.
// No tick, or no rows, gives 0.
uint32_t TRV_HbkUserDlg::GetPermissions() const
{
    uint32_t permissions = 0;
    for (int i = 0; i < m_List->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_List->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked)
            permissions |= item->data(0, Qt::UserRole).toUInt();
    }
    return permissions;
}

QString TRV_HbkUserDlg::GetUserNameText() const
{
    return m_Name->text();
}

QString TRV_HbkUserDlg::GetPasswordText() const
{
    return m_Password->text();
}

void TRV_HbkUserDlg::PermissionClicked(QTreeWidgetItem*, int column)
{
    QTreeWidgetItem* item = m_List->currentItem();
    // Column 0 holds the check box, which Qt toggles by itself on a click; toggling it here as
    // well would interfere with that. A double click on the text toggles the row.
    if (column == 0 || !item || !item->isSelected())
        return;
    item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

void TRV_HbkUserDlg::SetAllChecks(Qt::CheckState state)
{
    for (int i = 0; i < m_List->topLevelItemCount(); ++i)
        m_List->topLevelItem(i)->setCheckState(0, state);
}

void TRV_HbkUserDlg::SelectAll()
{
    SetAllChecks(Qt::Checked);
}

void TRV_HbkUserDlg::UnselectAll()
{
    SetAllChecks(Qt::Unchecked);
}

void TRV_HbkUserDlg::Accept()
{
    const char* refusal = nullptr;
    if (m_Name->text().isEmpty())
        refusal = "Please, specify a user name.";
    else if (m_Password->text().isEmpty())
        refusal = "Please, specify a user password.";
    else if (GetPermissions() == 0)
        refusal = "Select at least one user permission.";
    if (refusal) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", refusal);
        return;
    }
    accept();
}
