// The list of the file organizing commands dialog: one row per organizing
// command (action icon, name, number of rules, action), the command id
// under the user role of column 0. Its context menu is the dialog's.
// Owned by the dialog; GUI thread only.
#pragma once

#include <QTreeWidget>

class QContextMenuEvent;
class TRV_HsmOperationDlg;

class TRV_HsmView : public QTreeWidget {
public:
    TRV_HsmView(QWidget* parent, TRV_HsmOperationDlg* dialog);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    TRV_HsmOperationDlg* m_Dialog;
};
