// TRV_SearchFilter: marks which results of a file search report pass a
// filter - a rule list evaluated again on the stored records, or (mode 15)
// a set of matching-rule names, one field per name of the selection object
// ("NA" stands for results without one). It writes every record's Selected
// flag (1 selected; 0 for the rest, deleted and unnamed records included)
// and counts the selected results and their bytes; exports with the
// reporter's filter option keep only selected results. It reads only what
// the report stored; directory results are judged as directories.
//
// SetFilter runs the pass on the filter's own thread (poll GetProcessStatus
// and GetProgress: 10 idle, 11 running, 1 completed, 0 failed, 17 canceled
// by StopProcess, the records not reached keeping their old flag); DoFilter
// runs it in the caller's thread (the web interface) and leaves the status
// 10. The report, rule list and selection object are borrowed; nobody else
// changes the report while a pass runs.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/TRV_ViewClassifier.h"
#include "threads/TRV_ThreadObj.h"

class TRV_ConfigObj;
class TRV_FileTask;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_HbkPathHash;
class TRV_SearchReport;
class TRV_SearchRuleList;
class TRV_UserList;
struct tagTRV_FILE_FIND_RESULT;

// Filter mode that selects by matching-rule name.
constexpr uint32_t TRV_SEARCH_FILTER_RULE_NAME = 15;

class TRV_SearchFilter : public TRV_ThreadObj, public TRV_ViewClassifier {
public:
    TRV_SearchFilter(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params);
    // Copies every field; the copy is idle and has no thread.
    TRV_SearchFilter(const TRV_SearchFilter& other);
    TRV_SearchFilter& operator=(const TRV_SearchFilter& other);
    ~TRV_SearchFilter() override;

    int Init() { return ClearAll(); }
    // Stops a running pass; status 10, progress and counters 0. 1.
    int ClearAll();
    // Stops a running pass (status 10). 1.
    int StopProcess();
    // Starts a pass on a new thread; 0 (reported, status 0) when the thread
    // cannot start.
    int SetFilter(TRV_SearchReport* report, uint32_t mode, TRV_SearchRuleList* rules, TRV_ConfigObj* selection);
    // The same pass in the caller's thread; 1 or 0 (a record that cannot be
    // read).
    int DoFilter(TRV_SearchReport* report, uint32_t mode, TRV_SearchRuleList* rules, TRV_ConfigObj* selection);

    uint32_t ThreadFunc() override;
    void Destroy() override { TRV_ThreadObj::Destroy(); }
    uint32_t GetProcessStatus() override { return m_ProcessStatus; }
    uint32_t GetProgress() override { return m_Progress; }
    uint64_t GetFilteredSpace() const { return m_FilteredSpace; }
    uint32_t GetFilteredResults() const { return m_FilteredResults; }

protected:
    // The pass; 0 when a record cannot be read or a stop ended it.
    int DoFilter();
    int FilterResult(tagTRV_FILE_FIND_RESULT* record);

private:
    void CopyFields(const TRV_SearchFilter& other);
    void Bind(TRV_SearchReport* report, uint32_t mode, TRV_SearchRuleList* rules, TRV_ConfigObj* selection);

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Params;
    std::atomic<uint32_t> m_ProcessStatus;
    TRV_SearchReport* m_Report;
    TRV_HbkPathHash* m_PathHash;
    TRV_UserList* m_UserList;
    std::atomic<uint32_t> m_Progress;
    uint64_t m_FilteredSpace;
    uint32_t m_FilteredResults;
    uint32_t m_Mode;
    TRV_SearchRuleList* m_RuleList;
    TRV_ConfigObj* m_Selection;
    TRV_FileTask* m_Task;  // the pass's file task
};
