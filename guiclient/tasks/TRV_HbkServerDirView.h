// The list of the server file system window (disks or one directory): a plain tree whose context menu is its
// window's (TRV_HbkServerDlg::DirContextMenuEvent). GUI thread only.
#pragma once

#include <QTreeWidget>

class TRV_HbkServerDlg;

class TRV_HbkServerDirView : public QTreeWidget {
public:
    TRV_HbkServerDirView(QWidget* parent, TRV_HbkServerDlg* dialog);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    TRV_HbkServerDlg* m_Dialog;
};
