// TRV_MonDisplay: feeds a change-monitor window with the changes of a
// TRV_MonReport, oldest first, while the report keeps growing. Its thread
// walks the report from a starting id, skips the changes a category filter
// rejects, copies each accepted change into one of its 512 display records and
// puts it on the output queue. The window takes records from that queue on
// its own timer, shows them and hands each back with ReleaseChange; a
// window that stops taking records stops the feeder (512 records ahead at
// most) without losing its place.
//
// Filters (filled between StopProcess(1) and StartProcess with the filter
// active): type 3 the owner names of the user filter ("Unknown" for a
// change without owner), type 14 the change-type flags (index = change
// type), any other type the rule filter on the change as a file. The mark
// of the report's own change is set to 1 when it passes, else 0.
//
// Threads: the feeder's thread fills the output queue; the window's thread
// takes from it, releases records and starts and stops the feeder. The
// record pool is shared by both under a lock. Each batch reads the report
// holding its lock (the owning manager's lock, else the report's ready
// event), which the report's owner takes before it drops changes.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "containers/TRV_DataQueue.h"
#include "containers/TRV_List.h"
#include "containers/TRV_MemPool3.h"
#include "monitor/TRV_MonReport.h"
#include "rules/TRV_SearchRuleList.h"
#include "threads/TRV_ThreadObj.h"

class TRV_ConfigObj;
class TRV_Event;
class TRV_HbkConfig;
class TRV_HbkConfigUser;

// Display records that circulate (a window takes up to 500 a tick, so a
// full tick is never held up by the feeder); capacity of the queues.
constexpr uint32_t TRV_MON_DISPLAY_RECORDS = 512;
constexpr uint32_t TRV_MON_DISPLAY_QUEUE = 1024;
// Changes looked at in one pass of the feeder.
constexpr uint32_t TRV_MON_DISPLAY_BATCH = 100;

class TRV_MonDisplay : public TRV_ThreadObj {
public:
    TRV_MonDisplay(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile);
    ~TRV_MonDisplay() override;
    TRV_MonDisplay(const TRV_MonDisplay&) = delete;
    TRV_MonDisplay& operator=(const TRV_MonDisplay&) = delete;

    // Follows the report from its oldest change; reportLock guards it
    // (null: its ready event). 0 when the rule filter is needed and empty
    // or cannot be prepared, or records or the thread cannot be made.
    int StartProcess(TRV_MonReport* report, int filterActive, uint32_t filterType, TRV_Event* reportLock = nullptr);
    // Stops a started feeder (status 1) and empties it; 1.
    int StopProcess(int clearFilter);
    // Stops the feeder, drops every record, and with clearFilter the filter.
    int ClearAll(int clearFilter);
    // Gives back a record taken from the output queue. 1.
    int ReleaseChange(tagTRV_MONITOR_CHANGE* record);
    uint32_t ThreadFunc() override;
    void Destroy() override { TRV_ThreadObj::Destroy(); }

    // One pass over up to count changes from the next id: 1, or 0 when the
    // pass ended early (no change, no free record, memory).
    int ProcessChangesEx(uint32_t count);
    // The same, waiting for a free record before it looks at a change.
    int ProcessChanges(uint32_t count);
    // 1 when the change passes the filter (its mark set to match).
    int ClsFilterChange(tagTRV_MONITOR_CHANGE* change);

    TRV_SearchRuleList* GetClsFilter() { return &m_RuleFilter; }
    int GetClsFilterActive() const { return m_FilterActive; }
    int32_t* GetClsTypeFilter() { return m_TypeFilter; }
    TRV_List<uint32_t>* GetClsUserFilter() { return &m_UserFilter; }
    uint32_t GetLastStopId() const { return m_NextId.load(); }
    TRV_DataQueue<tagTRV_MONITOR_CHANGE*>* GetOutputQueue() { return &m_OutputQueue; }
    uint32_t GetProcessStatus() const { return m_Status.load(); }
    void SetProcessStatus(uint32_t status) { m_Status.store(status); }
    uint32_t GetSubmittedChanges() const { return m_Submitted.load(); }

protected:
    int CopyChange(const tagTRV_MONITOR_CHANGE* source, tagTRV_MONITOR_CHANGE* record);
    int InitInputQueue();

private:
    char* CopyText(const char* text);
    void ReleaseText(char* text);
    void DrainQueues();

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Profile;
    std::atomic<uint32_t> m_Status{TRV_STATUS_IDLE};
    std::mutex m_PoolLock;
    TRV_MemPool3 m_Pool;
    TRV_MonReport* m_Report = nullptr;
    const TRV_HbkPathHash* m_PathHash = nullptr;
    TRV_Event* m_ReportLock = nullptr;
    TRV_DataQueue<tagTRV_MONITOR_CHANGE*> m_FreeQueue;
    TRV_DataQueue<tagTRV_MONITOR_CHANGE*> m_OutputQueue;
    std::atomic<uint32_t> m_NextId{0};
    std::atomic<uint32_t> m_Submitted{0};
    int m_FilterActive = 0;
    uint32_t m_FilterType = TRV_INFINITE;
    TRV_SearchRuleList m_RuleFilter;
    int32_t m_TypeFilter[5] = {};
    TRV_List<uint32_t> m_UserFilter;
    // The feeder's wait for a free record (its own thread: 0, under the
    // report's lock), and whether its last pass ran out of records.
    uint32_t m_RecordWait = 100;
    bool m_Starved = false;
};
