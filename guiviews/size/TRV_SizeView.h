// The size view of the disk space window: a flat QTreeView over the
// window's TRV_SizeViewModel (no root decoration, uniform rows, extended
// selection, sorting by a heading click) that hands its context menu to the window. Owned
// by the window; GUI thread only.
#pragma once

#include <QTreeView>

class TRV_HbkSizeDlg;

class TRV_SizeView : public QTreeView {
public:
    TRV_SizeView(QWidget* parent, TRV_HbkSizeDlg* window);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    // End reaches the last row, also of the rows not fetched yet.
    void keyPressEvent(QKeyEvent* event) override;

private:
    TRV_HbkSizeDlg* m_Window;
};
