// TRV_MonView: the change list of the change monitor window - a flat tree
// of one row per file-system change whose context menu is the window's.
// Owned by the window's splitter; GUI thread only.
#pragma once

#include <QTreeWidget>

class TRV_MonProcessDlg;

class TRV_MonView : public QTreeWidget {
public:
    TRV_MonView(QWidget* parent, TRV_MonProcessDlg* window);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    TRV_MonProcessDlg* m_Window;
};
