// The list of the disks and network shares panel; its context menu is the
// panel's.
#pragma once

#include <QTreeWidget>

class TRV_MultiViewMonitors;

class TRV_MonitorsViewWidget : public QTreeWidget {
public:
    TRV_MonitorsViewWidget(QWidget* parent, TRV_MultiViewMonitors* panel);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    TRV_MultiViewMonitors* m_Panel;
};
