// TRV_SizeActionsView: the list of the disk space actions preview; it hands
// its context menu to its dialog. Owned by the dialog; GUI thread only.
#pragma once

#include <QTreeWidget>

class TRV_SizeActionsPreviewDlg;

class TRV_SizeActionsView : public QTreeWidget {
public:
    TRV_SizeActionsView(QWidget* parent, TRV_SizeActionsPreviewDlg* dialog);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    TRV_SizeActionsPreviewDlg* m_Dialog;
};
