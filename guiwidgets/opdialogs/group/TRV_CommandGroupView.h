// The list of the command group editor: one row per member command (type
// icon, name, type text), the command id under the user role of column 0.
// Its context menu is the editor's. Owned by the editor; GUI thread only.
#pragma once

#include <QTreeWidget>

class QContextMenuEvent;
class TRV_CommandGroupDlg;

class TRV_CommandGroupView : public QTreeWidget {
public:
    TRV_CommandGroupView(QWidget* parent, TRV_CommandGroupDlg* dialog);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    TRV_CommandGroupDlg* m_Dialog;
};
