// The user account dialog of the Users page ("Add User" / "Edit User"): the
// name (read-only when editing), the password (masked) and the permission
// rows. It never touches the user list; the page copies the fields into an
// account with UpdateUser. An account's stored verifier is never put into
// the password field: an account with a password shows a masked stand-in,
// and UpdateUser changes the password only when something else was typed.
// Made on the stack for one add or edit; GUI thread only.
#pragma once

#include <QDialog>

#include <cstdint>

class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;
class TRV_HbkUser;
class TRV_ToolButton;

class TRV_HbkUserDlg : public QDialog {
    Q_OBJECT

public:
    TRV_HbkUserDlg(QWidget* parent, int add);

    int FillDialog(const TRV_HbkUser* user);
    // Name (add mode), password (when typed) and permissions into the
    // account; 0 when the account refused the name or password.
    int UpdateUser(TRV_HbkUser* user);
    uint32_t GetPermissions() const;

    QString GetUserNameText() const;
    QString GetPasswordText() const;
    QLineEdit* GetUserNameEdit() const { return m_Name; }
    QLineEdit* GetPasswordEdit() const { return m_Password; }
    QTreeWidget* GetPermissionList() const { return m_List; }
    TRV_ToolButton* GetOkButton() const { return m_Ok; }

public slots:
    void PermissionClicked(QTreeWidgetItem* item, int column);
    void SelectAll();
    void UnselectAll();
    void Accept();

private:
    void SetAllChecks(Qt::CheckState state);

    int m_Add;
    QLineEdit* m_Name;
    QLineEdit* m_Password;
    QTreeWidget* m_List;
    TRV_ToolButton* m_SelectAll;
    TRV_ToolButton* m_UnselectAll;
    TRV_ToolButton* m_Ok;
    TRV_ToolButton* m_Cancel;
    // The stand-in shown for a stored password; empty when none was shown.
    QString m_StandIn;
};
