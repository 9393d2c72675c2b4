// TRV_DupDisplay: feeds the duplicate files window with the duplicate sets
// of a duplicate report. One pass on its own thread walks the report's
// sets in order, keeps (when the filter is on) the sets with at least one
// file that matches the display filter's rules - marking each tested
// file's filtered flag - and pushes the kept sets into the display queue,
// slowing down while 1000 sets wait there. A pass ends after the maximum
// display sets, at the end of the list, or on a stop: a stopped pass ends
// canceled (17), a finished one completed (1).
//
// The sets stay the report's: the queue holds pointers only. Threads: the
// pass writes the queue and the counters; the window's thread takes sets
// from the queue, polls the counters and starts, stops and clears the
// display. The report must not change while a pass runs.
#pragma once

#include <atomic>
#include <cstdint>

#include "containers/TRV_DataQueue.h"
#include "containers/TRV_List.h"
#include "fs/TRV_FileTask.h"
#include "rules/TRV_SearchRuleList.h"
#include "threads/TRV_ThreadObj.h"

class TRV_ConfigObj;
class TRV_DupFile;
class TRV_DupReport;
class TRV_DupSet;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_HbkPathHash;
class TRV_UserList;

constexpr uint32_t TRV_DUP_DISPLAY_QUEUE = 1000000;
constexpr uint32_t TRV_DUP_DISPLAY_MAX = 100000;
// Sets waiting in the queue from which the pass slows down, and its pause.
constexpr uint32_t TRV_DUP_DISPLAY_THROTTLE = 1000;
constexpr uint32_t TRV_DUP_DISPLAY_THROTTLE_WAIT = 100;

class TRV_DupDisplay : public TRV_ThreadObj {
public:
    TRV_DupDisplay(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params);
    TRV_DupDisplay(const TRV_DupDisplay&) = delete;
    TRV_DupDisplay& operator=(const TRV_DupDisplay&) = delete;
    ~TRV_DupDisplay() override;

    // Starts a pass over the report (a running one is stopped first, its
    // filter cleared). 0 (status 0) when the filter is on but its rules do
    // not prepare, or the thread cannot start.
    int StartProcess(TRV_DupReport* report, int filterActive, uint32_t filterMode, uint32_t maxDisplaySets);
    // Stops the pass and empties the queue and the counters; with
    // clearFilter also the filter. 1.
    int StopProcess(int clearFilter);
    int ClearAll(int clearFilter);
    // The prefix, then "%u Dup Set%s" of the submitted sets. 1.
    int BuildStatusString(const char* prefix, char* buffer, uint32_t length) const;
    uint32_t ThreadFunc() override;

    uint32_t GetProcessStatus() const { return m_ProcessStatus.load(); }
    void SetProcessStatus(uint32_t status) { m_ProcessStatus.store(status); }
    TRV_DataQueue<TRV_DupSet*>* GetDisplayQueue() { return &m_Queue; }
    uint32_t GetReadySetCount() const { return m_ReadySets.load(); }
    uint32_t GetMaxDisplaySets() const { return m_MaxDisplaySets; }
    void SetMaxDisplaySets(uint32_t count) { m_MaxDisplaySets = count; }
    uint32_t GetSubmittedSets() const { return m_SubmittedSets.load(); }
    int GetFilterActive() const { return m_FilterActive; }
    TRV_SearchRuleList* GetFilter() { return &m_Filter; }
    // Owner ids chosen in the window; the pass does not read them.
    TRV_List<unsigned long>* GetUserFilter() { return &m_UserFilter; }
    uint32_t GetFilteredSets() const { return m_FilteredSets.load(); }
    uint64_t GetMaxFilteredSpace() const { return m_MaxFilteredSpace.load(); }

protected:
    // 0 when a queue push failed.
    int ProcessDupSets();
    int FilterSet(TRV_DupSet* set);
    int FilterFile(TRV_DupFile* file);

private:
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Params;
    std::atomic<uint32_t> m_ProcessStatus{10};
    TRV_DupReport* m_Report = nullptr;
    TRV_HbkPathHash* m_PathHash = nullptr;
    TRV_UserList* m_UserList = nullptr;
    TRV_DataQueue<TRV_DupSet*> m_Queue;
    std::atomic<uint32_t> m_ReadySets{0};
    uint32_t m_MaxDisplaySets = TRV_DUP_DISPLAY_MAX;
    std::atomic<uint32_t> m_SubmittedSets{0};
    int m_FilterActive = 0;
    uint32_t m_FilterMode = 0xFFFFFFFF;
    TRV_SearchRuleList m_Filter;
    TRV_List<unsigned long> m_UserFilter;
    std::atomic<uint32_t> m_FilteredSets{0};
    std::atomic<uint64_t> m_MaxFilteredSpace{0};
    TRV_FileTask m_Task;
};
