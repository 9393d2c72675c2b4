// TRV_DupFilter: marks the sets of a duplicate report that hold at least one
// file matching a rule list, so that viewers and exporters can show only
// those sets (the batch exporter once per rule list, the web interface in
// its own thread). It reads only what the report stored (the file task of
// each file is rebuilt from the records) and writes each set's filtered
// flag and the filtered flag of its files: a set's files after its first
// match are not examined and left unmarked.
//
// SetFilter runs on the filter's own thread (poll GetProcessStatus and
// GetProgress); DoFilter in the caller's, leaving the status alone. Status:
// 10 idle, 11 running, 1 completed, 0 failed (a rule that cannot be
// evaluated), 17 canceled (a stop between sets: the sets not reached keep
// their previous flags). The report and rule list are borrowed; nothing
// else may change the report meanwhile, and one filter works on a report
// at a time.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/TRV_ViewClassifier.h"
#include "threads/TRV_ThreadObj.h"

class TRV_ConfigObj;
class TRV_DupReport;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_HbkPathHash;
class TRV_SearchRuleList;
class TRV_UserList;

class TRV_DupFilter : public TRV_ThreadObj, public TRV_ViewClassifier {
public:
    TRV_DupFilter(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params);
    TRV_DupFilter(const TRV_DupFilter&) = delete;
    TRV_DupFilter& operator=(const TRV_DupFilter&) = delete;
    ~TRV_DupFilter() override;

    int Init() { return ClearAll(); }
    // Stops a running pass; status 10, progress, matched sets and largest
    // space 0. 1.
    int ClearAll();
    // Stops a running pass (status 10). 1.
    int StopProcess();
    // Filters the report with the rule list on a new thread. 0 (reported,
    // status 0) when the thread cannot start.
    int SetFilter(TRV_DupReport* report, TRV_SearchRuleList* rules);
    // The same in the caller's thread: 1 with progress 100, or 0.
    int DoFilter(TRV_DupReport* report, TRV_SearchRuleList* rules);

    uint32_t ThreadFunc() override;
    void Destroy() override { TRV_ThreadObj::Destroy(); }
    uint32_t GetProcessStatus() override { return m_ProcessStatus; }
    uint32_t GetProgress() override { return m_Progress; }

    uint32_t GetMatchedSets() const { return m_MatchedSets; }
    // The largest disk space of a matched set.
    uint64_t GetMaxMatchedSpace() const { return m_MaxMatchedSpace; }

private:
    void Bind(TRV_DupReport* report, TRV_SearchRuleList* rules);
    // The pass itself; 0 on a rule error or a stop.
    int Filter();

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Params;
    std::atomic<uint32_t> m_ProcessStatus;
    TRV_DupReport* m_Report = nullptr;
    TRV_HbkPathHash* m_PathHash = nullptr;
    TRV_UserList* m_UserList = nullptr;
    std::atomic<uint32_t> m_Progress;
    uint64_t m_MaxMatchedSpace = 0;
    uint32_t m_MatchedSets = 0;
    TRV_SearchRuleList* m_RuleList = nullptr;
};
