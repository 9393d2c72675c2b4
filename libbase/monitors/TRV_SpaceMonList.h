// The user's disk space monitors, in order; each node carries the monitor's
// MonitorId as id and its name. The list owns its monitors. The server's
// space-monitor controller and the connection threads share it: they take
// the Ready event as the list's lock (Wait(TRV_INFINITE) acquires, Set
// releases; it is set once the list is built) around every use. The
// monitors-status counter tells pollers that something changed. Not copied
// by value.
#pragma once

#include <cstdint>

#include "containers/TRV_List.h"
#include "monitors/TRV_SpaceMon.h"
#include "threads/TRV_Event.h"

class TRV_ConfigObj;

class TRV_SpaceMonList : public TRV_List<TRV_SpaceMon*> {
public:
    TRV_SpaceMonList();
    ~TRV_SpaceMonList() override;

    uint32_t GetMonitorsStatus() const { return m_MonitorsStatus; }
    void SetMonitorsStatus(uint32_t status) { m_MonitorsStatus = status; }
    void UpdateMonitorsStatus() { ++m_MonitorsStatus; }
    TRV_Event* GetReady() { return &m_Ready; }

    int GetMonitor(uint32_t id, TRV_SpaceMon** monitor) const { return GetItem(id, monitor); }
    int GetMonitor(const char* name, TRV_SpaceMon** monitor) const { return GetItem(name, monitor); }
    int IsMonitorExists(const char* name) const { return IsItemValid(name); }
    // 1 when some monitor, enabled or not, watches exactly this path (paths
    // are compared byte for byte).
    int IsPathMonitored(const char* path) const;

    // Takes the monitor into the list under the next id (written to its
    // MonitorId) and its name; 0 for null (it stays the caller's).
    int AddMonitor(TRV_SpaceMon* monitor);
    // A new monitor read from a serialised one (settings only); 0 and
    // nothing added when it cannot be read.
    int AddMonitor(const TRV_ConfigObj* object, uint32_t* id = nullptr);
    // Deletes the monitor; 0 when there is none.
    int DeleteMonitor(uint32_t id);
    // Replaces the settings and actions of the monitor with that id by the
    // object's (its id and run-time reading stay); 0 for an unknown id or an
    // object that cannot be read (the monitor then unchanged).
    int SetMonitor(uint32_t id, const TRV_ConfigObj* object);
    // Monitors whose Enabled is not 0.
    uint32_t GetActiveMonitorCount() const;
    // The status view: "MonitorsStatus" (the change counter) and one child
    // per monitor, named by its id, holding "MonitorId", "Enabled", "Name",
    // "Path", "Status", "RepStatus", "StatusString", "UpdateTime",
    // "TotalDiskSpace", "FreeDiskSpace", "FreeSpacePercent" and their display
    // texts "TotalDiskSpaceText", "FreeDiskSpaceText",
    // "FreeSpacePercentText" ("--" unless Status is 1).
    int BuildStatusList(TRV_ConfigObj* object) const;
    int ClearAll();

    // One child per monitor, named by its id, in list order.
    int Serialize(TRV_ConfigObj* object, int runTimeData) const;
    // Replaces the list with the object's monitors, in stored order; a
    // monitor without a usable id gets a new one. 0 (the monitors before it
    // kept) when one cannot be read.
    int Deserialize(const TRV_ConfigObj* object, int runTimeData);

private:
    TRV_Event m_Ready;
    uint32_t m_MonitorsStatus = 0;
};
