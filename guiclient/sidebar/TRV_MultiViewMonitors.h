// The disks and network shares panel of the side bar: the server's disk
// space monitors, one row per monitored disk, share or directory with its
// total and free space and its state; its menu moves and deletes monitors on
// the server (the effect comes back with a later poll).
#pragma once

#include <cstdint>

#include <QObject>

#include "sidebar/TRV_MultiViewTool.h"

class QContextMenuEvent;
class QTreeWidgetItem;
class TRV_MonitorsViewWidget;

class TRV_MultiViewMonitors : public TRV_MultiViewTool {
    Q_OBJECT

public:
    explicit TRV_MultiViewMonitors(TRV_MultiView* view);
    int InitView() override;
    int ResetView() override;
    int UpdateViewEx(TRV_ConfigObj* serverStatus, TRV_ConfigObj* monitorsStatus) override;
    virtual int ClearView();
    int FillMonitorList(TRV_ConfigObj* monitors);
    int UpdateMonitorList(TRV_ConfigObj* monitors);
    int UpdateMonitorItem(QTreeWidgetItem* item, TRV_ConfigObj* monitor, int newRow);
    int ShowMonitorsMenu(QContextMenuEvent* event);

    TRV_MonitorsViewWidget* GetList() const { return m_List; }
    uint32_t GetLastStatusId() const { return m_LastStatusId; }

    static const char* StatusIcon(uint32_t repStatus);

public slots:
    // The chart of the selected monitor.
    void MonitorClicked(QTreeWidgetItem* item, int column);
    // The monitor editor: a new monitor, or the selected one; sent to the
    // server when accepted.
    void AddMonitor();
    void ViewMonitor();
    void EditMonitor();
    void MoveMonitorUp();
    void MoveMonitorDown();
    void DeleteMonitor();
    void DeleteAllMonitors();

private:
    // The selected row's monitor id; 0 without a current, selected row.
    int SelectedMonitor(uint32_t* id) const;

    uint32_t m_LastStatusId = 0xFFFFFFFFu;
    TRV_MonitorsViewWidget* m_List;
};
