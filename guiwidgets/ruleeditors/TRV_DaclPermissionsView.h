// The permission list of the permission search dialog: a tree widget whose
// context menu is the dialog's menu of select and unselect entries.
#pragma once

#include <QTreeWidget>

class TRV_SearchRuleDaclDlg;

class TRV_DaclPermissionsView : public QTreeWidget {
public:
    TRV_DaclPermissionsView(TRV_SearchRuleDaclDlg* dialog, QWidget* parent);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    TRV_SearchRuleDaclDlg* m_Dialog;
};
