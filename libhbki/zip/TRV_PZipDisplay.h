// TRV_PZipDisplay: feeds the compression preview results window. One pass
// on its own thread walks the report's entries from the largest saving
// down, keeps (when the filter is on) those that pass it - the rules of the
// categories the user selected, or in owner mode (3) the selected owner
// names - marks each tested entry's FilterMatch, and pushes the kept ones
// into the display queue, summing their file, compressed and saved sizes
// for the window's status line. A pass ends at the end of the list, after
// the maximum display results, or on a stop: StopProcess leaves a pass it
// cut short canceled (17), one that had ended stopped (1).
//
// The entries stay the report's: the queue holds pointers only. Threads:
// the pass writes the queue and the counters; the window's thread takes
// entries from the queue, reads the counters, and starts, stops and clears
// the display. The report must not change while a pass runs.
#pragma once

#include <atomic>
#include <cstdint>

#include "containers/TRV_DataQueue.h"
#include "containers/TRV_List.h"
#include "rules/TRV_SearchRuleList.h"
#include "threads/TRV_ThreadObj.h"

class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_PZipReport;
struct tagTRV_PZIP_FILE;

constexpr uint32_t TRV_PZIP_DISPLAY_QUEUE = 1000000;
constexpr uint32_t TRV_PZIP_DISPLAY_MAX = 100000;
// The owner filter mode (the classifier's owner mode).
constexpr uint32_t TRV_PZIP_DISPLAY_OWNER_MODE = 3;

class TRV_PZipDisplay : public TRV_ThreadObj {
public:
    TRV_PZipDisplay(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params);
    TRV_PZipDisplay(const TRV_PZipDisplay&) = delete;
    TRV_PZipDisplay& operator=(const TRV_PZipDisplay&) = delete;
    ~TRV_PZipDisplay() override;

    // Starts a pass (a display still at 11 is stopped first, its filters
    // cleared). 0 when the filter is on in a rule mode without rules or
    // with rules that do not prepare, or (status 0) when the thread cannot
    // start.
    int StartProcess(TRV_PZipReport* report, int filterActive, uint32_t filterMode);
    // Stops the pass (status 1) and empties the queue and the counters;
    // with clearFilters also the filters. 1.
    int StopProcess(int clearFilters);
    int ClearAll(int clearFilters);
    // "Total %s - Compressed %s - Saved - %s" of what was pushed, or
    // "Compression Preview" when nothing was.
    int BuildStatusString(char* buffer, uint32_t length) const;
    uint32_t ThreadFunc() override;

    TRV_DataQueue<tagTRV_PZIP_FILE*>* GetDisplayQueue() { return &m_Queue; }
    uint32_t GetProcessStatus() const { return m_ProcessStatus.load(); }
    void SetProcessStatus(uint32_t status) { m_ProcessStatus.store(status); }
    uint32_t GetReadyResultCount() const { return m_ReadyResults.load(); }
    uint32_t GetMaxDisplayResult() const { return m_MaxDisplay; }
    void SetMaxDisplayResult(uint32_t count) { m_MaxDisplay = count; }
    uint32_t GetSubmittedFiles() const { return m_SubmittedFiles.load(); }
    uint64_t GetSubmittedDiskSpace() const { return m_SubmittedSpace.load(); }
    uint64_t GetCompressedDiskSpace() const { return m_CompressedSpace.load(); }
    uint64_t GetSavedDiskSpace() const { return m_SavedSpace.load(); }
    int GetFilterActive() const { return m_FilterActive; }
    TRV_SearchRuleList* GetFilter() { return &m_Filter; }
    // One item per owner name (the item's name) to let through.
    TRV_List<uint32_t>* GetUserFilter() { return &m_UserFilter; }

protected:
    int FilterResult(tagTRV_PZIP_FILE* entry);

private:
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Params;
    std::atomic<uint32_t> m_ProcessStatus{10};
    TRV_PZipReport* m_Report = nullptr;
    TRV_DataQueue<tagTRV_PZIP_FILE*> m_Queue;
    std::atomic<int> m_PassDone{0};
    std::atomic<uint32_t> m_ReadyResults{0};
    uint32_t m_MaxDisplay = TRV_PZIP_DISPLAY_MAX;
    std::atomic<uint32_t> m_SubmittedFiles{0};
    std::atomic<uint64_t> m_SubmittedSpace{0};
    std::atomic<uint64_t> m_CompressedSpace{0};
    std::atomic<uint64_t> m_SavedSpace{0};
    int m_FilterActive = 0;
    int32_t m_FilterMode = -1;
    TRV_SearchRuleList m_Filter;
    TRV_List<uint32_t> m_UserFilter;
};
