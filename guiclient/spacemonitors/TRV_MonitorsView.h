// The monitor list of the disk space monitors window: its right click opens
// the window's context menu. Owned by its window; GUI thread only.
#pragma once

#include <QTreeWidget>

class TRV_ClientMonitorsDlg;

class TRV_MonitorsView : public QTreeWidget {
public:
    TRV_MonitorsView(QWidget* parent, TRV_ClientMonitorsDlg* dialog);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    TRV_ClientMonitorsDlg* m_Dialog;
};
