// TRV_DupView: the set list of the duplicates window, a flat tree view over
// the window's set model whose context menu is the window's. Owned by the
// window's splitter; GUI thread only.
#pragma once

#include <QTreeView>

class TRV_HbkDupDlg;

class TRV_DupView : public QTreeView {
    Q_OBJECT
public:
    TRV_DupView(QWidget* parent, TRV_HbkDupDlg* window);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    // End reaches the last row, also of the rows not fetched yet.
    void keyPressEvent(QKeyEvent* event) override;

private:
    TRV_HbkDupDlg* m_Window;
};
