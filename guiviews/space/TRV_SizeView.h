// The size view of the disk space window: a flat QTreeView over the
// window's TRV_SizeViewModel (no root decoration, uniform rows, extended
// selection, no sorting) that hands its context menu to the window. Owned
// by the window; GUI thread only.
#pragma once

#include <QTreeView>

class TRV_HbkSizeDlg;

class TRV_SizeView : public QTreeView {
public:
    TRV_SizeView(QWidget* parent, TRV_HbkSizeDlg* window);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    TRV_HbkSizeDlg* m_Window;
};
