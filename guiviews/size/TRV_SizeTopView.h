// The list of the top directories and top files windows: a flat
// QTreeWidget that hands its context menu to its window. Owned by the
// window; GUI thread only.
#pragma once

#include <QTreeWidget>

class TRV_SizeTopDlg;

class TRV_SizeTopView : public QTreeWidget {
public:
    TRV_SizeTopView(QWidget* parent, TRV_SizeTopDlg* window) : QTreeWidget(parent), m_Window(window) {}

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    TRV_SizeTopDlg* m_Window;
};
