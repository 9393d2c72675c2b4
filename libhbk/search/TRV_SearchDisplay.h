// TRV_SearchDisplay: feeds the search results window. Its thread walks the
// results of a search report from where it stopped last, lets through the
// named, not deleted results that pass the window's category filter, copies
// each into one of 256 display records and hands it to the window through
// the output queue. The window pops records without waiting, shows them and
// gives every popped record back with ReleaseResult. Nothing is allocated
// per result and no text is copied: a display record points to the same
// Name, RuleName and MatchData texts as the report's record, valid while
// the report is. The feeder follows the report's result count as it grows
// and stops after the maximum number of displayed results (100000 unless
// StartProcess sets another).
//
// Filters (set between StopProcess(1) and StartProcess with filter active
// 1): mode 3 lets through the owners named in the owner filter (a result
// whose owner the report does not know is "Unknown"), mode 15 the matching
// rule names that the "ClsRuleFilter" object holds as fields ("NA" for no
// rule), any other mode the results the rule filter matches. A passing
// result's Selected flag is set on the report's own record.
//
// Threads: the feeder's thread fills the output queue and takes from the
// free queue; the window's thread pops the output queue and calls
// ReleaseResult, StartProcess, StopProcess and ClearAll. A record released
// while the free queue is full (records the window still held across a
// restart) is freed, never lost.
#pragma once

#include <atomic>
#include <cstdint>

#include "configobj/TRV_ConfigObj.h"
#include "containers/TRV_FastDataQueue.h"
#include "containers/TRV_List.h"
#include "rules/TRV_SearchRuleList.h"
#include "threads/TRV_ThreadObj.h"

class TRV_FileTask;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_HbkPathHash;
class TRV_SearchReport;
class TRV_UserList;
struct tagTRV_FILE_FIND_RESULT;

constexpr uint32_t TRV_SEARCH_DISPLAY_RECORDS = 256;
constexpr uint32_t TRV_SEARCH_DISPLAY_QUEUE = 257;
constexpr uint32_t TRV_SEARCH_DISPLAY_MAX = 100000;
constexpr uint32_t TRV_SEARCH_DISPLAY_BATCH = 100;
constexpr uint32_t TRV_SEARCH_DISPLAY_NO_MODE = 0xFFFFFFFF;
constexpr const char* TRV_SEARCH_DISPLAY_RULE_FILTER = "ClsRuleFilter";

class TRV_SearchDisplay : public TRV_ThreadObj {
public:
    TRV_SearchDisplay(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params);
    TRV_SearchDisplay(const TRV_SearchDisplay&) = delete;
    TRV_SearchDisplay& operator=(const TRV_SearchDisplay&) = delete;
    ~TRV_SearchDisplay() override;

    // Restarts the feeder over the report. 0 when the filter is active in a
    // rule mode without rules or its rules cannot be prepared (the status
    // stays), when the records cannot be made, or (status 0) when the
    // thread cannot start.
    int StartProcess(TRV_SearchReport* report, int filterActive, uint32_t filterMode, uint32_t maxDisplay);
    // Stops the thread (status 1) and clears both queues and the counters;
    // with clearFilter also the filter. 1.
    int StopProcess(int clearFilter);
    int ClearAll(int clearFilter);
    // Gives a popped record back. 1.
    int ReleaseResult(tagTRV_FILE_FIND_RESULT* record);
    // "3 Dirs, 1 File, 2.50 KB" after the prefix, or "NA"; cut to the buffer.
    int BuildStatusString(const char* prefix, char* buffer, uint32_t size) const;

    uint32_t ThreadFunc() override;

    TRV_FastDataQueue<tagTRV_FILE_FIND_RESULT*>* GetOutputQueue() { return &m_Output; }
    uint32_t GetReadyResultCount() const { return m_ReadyResults; }
    uint32_t GetMaxDisplayResult() const { return m_MaxDisplay; }
    void SetMaxDisplayResult(uint32_t count) { m_MaxDisplay = count; }
    uint32_t GetSubmittedDirs() const { return m_SubmittedDirs; }
    uint32_t GetSubmittedFiles() const { return m_SubmittedFiles; }
    uint32_t GetSubmittedResults() const { return m_SubmittedResults; }
    uint64_t GetSubmittedDiskSpace() const { return m_SubmittedSpace; }
    int GetClsFilterActive() const { return m_FilterActive; }
    TRV_SearchRuleList* GetClsFilter() { return &m_RuleFilter; }
    // One item per owner name (the item's name) to let through.
    TRV_List<uint32_t>* GetClsUserFilter() { return &m_UserFilter; }
    TRV_ConfigObj* GetClsRuleFilter() { return &m_RuleNameFilter; }
    uint32_t GetProcessStatus() const { return m_ProcessStatus; }
    void SetProcessStatus(uint32_t status) { m_ProcessStatus = status; }

protected:
    int InitInputQueue();
    // Looks at up to count results; 0 when a record cannot be fetched, the
    // output queue overflows or a stop came while waiting for a record.
    int ProcessResults(uint32_t count);
    int ClsFilterResult(tagTRV_FILE_FIND_RESULT* record);

private:
    void DrainQueues();
    int TakeFreeRecord(tagTRV_FILE_FIND_RESULT** record);

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Params;
    std::atomic<uint32_t> m_ProcessStatus;
    TRV_SearchReport* m_Report;
    TRV_HbkPathHash* m_PathHash;
    TRV_UserList* m_UserList;
    TRV_FastDataQueue<tagTRV_FILE_FIND_RESULT*> m_Free;
    TRV_FastDataQueue<tagTRV_FILE_FIND_RESULT*> m_Output;
    std::atomic<uint32_t> m_ReadyResults;
    uint32_t m_MaxDisplay;
    std::atomic<uint32_t> m_SubmittedDirs;
    std::atomic<uint32_t> m_SubmittedFiles;
    std::atomic<uint32_t> m_SubmittedResults;
    std::atomic<uint64_t> m_SubmittedSpace;
    int m_FilterActive;
    uint32_t m_FilterMode;
    TRV_SearchRuleList m_RuleFilter;
    TRV_List<uint32_t> m_UserFilter;
    TRV_ConfigObj m_RuleNameFilter;
    TRV_FileTask* m_Task = nullptr;  // the thread's file task
};
