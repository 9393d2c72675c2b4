// "Select Access Mode and Permissions To Search": the values of a
// file-permission rule (permission list, access mode, match mode, user mode,
// user name). The caller passes its values in, runs the dialog and reads them
// back on OK; Cancel leaves them untouched. GUI thread only.
#pragma once

#include <QDialog>

#include <cstdint>

#include "containers/TRV_List.h"

class QComboBox;
class QLineEdit;
class QMenu;
class QTreeWidgetItem;
class TRV_DaclPermissionsView;
class TRV_ToolButton;

class TRV_SearchRuleDaclDlg : public QDialog {
    Q_OBJECT

public:
    explicit TRV_SearchRuleDaclDlg(QWidget* parent);

    // Adds the permission rows (checked when the number is an item id of the
    // list) and shows the modes and the name. 1.
    int FillDialog(TRV_List<unsigned long>* permissions, unsigned long accessMode, unsigned long matchMode,
                   unsigned long userMode, const char* userName);
    // The checked permissions, the three modes and the name (UTF-8, bounded
    // by size and terminated). 1.
    int GetData(TRV_List<unsigned long>* permissions, unsigned long* accessMode, unsigned long* matchMode,
                unsigned long* userMode, char* userName, unsigned long size);
    // Empties the list, then appends the checked rows in row order. 1.
    int GetPermissions(TRV_List<unsigned long>* permissions);
    // Appends one row; checked when the number is an item id of the list.
    void AddPermission(unsigned long permission, TRV_List<unsigned long>* permissions);
    // Checks or unchecks every row or only the selected rows. 1.
    int CheckPermissions(bool selectedOnly, bool check);

    // Builds and runs the permission view's context menu.
    void OpenPermissionMenu(const QPoint& globalPos);

    TRV_DaclPermissionsView* GetPermissionsView() const { return m_View; }
    QComboBox* GetAccessModeBox() const { return m_AccessMode; }
    QComboBox* GetMatchBox() const { return m_Match; }
    QComboBox* GetUserModeBox() const { return m_UserMode; }
    QLineEdit* GetUserNameEdit() const { return m_UserName; }

public slots:
    void PermissionClicked(QTreeWidgetItem* item, int column);
    void UserModeChanged(int index);
    void Accept();
    void SelectPermissions();
    void SelectAll();
    void UnselectPermissions();
    void UnselectAll();

private:
    TRV_DaclPermissionsView* m_View = nullptr;
    QComboBox* m_AccessMode = nullptr;
    QComboBox* m_Match = nullptr;
    QComboBox* m_UserMode = nullptr;
    QLineEdit* m_UserName = nullptr;
    TRV_ToolButton* m_Ok = nullptr;
    TRV_ToolButton* m_Cancel = nullptr;
};
