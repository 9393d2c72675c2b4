// The action list of the synchronization preview: a tree of the planned
// actions that hands its context menu requests to the preview dialog. Owned
// by the dialog; GUI thread only.
#pragma once

#include <QTreeWidget>

class TRV_SyncPreviewDlg;

class TRV_HbkSyncView : public QTreeWidget {
public:
    TRV_HbkSyncView(QWidget* parent, TRV_SyncPreviewDlg* dialog);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    TRV_SyncPreviewDlg* m_Dialog;
};
