// TRV_SizeFilter: marks which files of a finished disk space analysis match
// a rule list, on its own thread, so that result views show only matching
// files and the classifier and exporters count only them. It writes each
// entry's match flag and each directory's filtered counters
// (FilterFileCount, FilterItems, FilterFiles, FilterSpace) into the tree,
// and the report's FilterFiles and FilterSpace when the pass completes. It
// reads only what the report stored. The report, node and rule list are
// borrowed; callers leave the tree alone while the filter runs and poll
// GetProcessStatus/GetProgress.
//
// Status: 10 idle, 11 running, 1 completed, 0 failed, 17 canceled (a stop
// during the pass: the directories finished keep their marks, the report's
// totals stay 0).
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/TRV_ViewClassifier.h"
#include "size/TRV_SizeTree.h"
#include "threads/TRV_ThreadObj.h"

class TRV_ConfigObj;
class TRV_FileTask;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_SearchRuleList;
class TRV_SizeReport;
class TRV_UserList;

class TRV_SizeFilter : public TRV_ThreadObj, public TRV_ViewClassifier {
public:
    TRV_SizeFilter(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params);
    // Copies every field; the copy is idle and has no thread.
    TRV_SizeFilter(const TRV_SizeFilter& other);
    TRV_SizeFilter& operator=(const TRV_SizeFilter& other);
    ~TRV_SizeFilter() override;

    // Same as ClearAll. 1.
    int Init() { return ClearAll(); }
    // Stops a running pass; status 10, counters 0. 1.
    int ClearAll();
    // Stops a running pass (status 10). 1.
    int StopProcess();
    // Filters the node of the report with the rule list on a new thread.
    // 0 when the thread cannot start.
    int SetFilter(TRV_SizeReport* report, TRV_SizeTree* node, TRV_SearchRuleList* rules);

    uint32_t ThreadFunc() override;
    void Destroy() override { TRV_ThreadObj::Destroy(); }

    uint32_t GetProcessStatus() override { return m_ProcessStatus; }
    uint32_t GetProgress() override { return m_Progress; }
    uint32_t GetTotalFiles() const { return m_TotalFiles; }
    uint32_t GetProcessedFiles() const { return m_ProcessedFiles; }
    uint64_t GetProcessedSpace() const { return m_ProcessedSpace; }
    uint32_t GetMatchedFiles() const { return m_MatchedFiles; }
    uint64_t GetMatchedSpace() const { return m_MatchedSpace; }
    TRV_HbkConfig* GetConfig() const { return m_Config; }
    TRV_HbkConfigUser* GetUserConfig() const { return m_UserConfig; }
    TRV_ConfigObj* GetParams() const { return m_Params; }

protected:
    int DoFilter();
    int FilterSizeTree(TRV_SizeTree* node);
    int FilterFile(TRV_SizeTree* node, tagTRV_SIZE_LIST_ITEM* item);

private:
    void CopyFields(const TRV_SizeFilter& other);

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Params;
    std::atomic<uint32_t> m_ProcessStatus;
    TRV_SizeReport* m_Report;
    TRV_SizeTree* m_Node;
    TRV_UserList* m_UserList;
    uint32_t m_TotalFiles;
    std::atomic<uint32_t> m_Progress;
    uint32_t m_ProcessedFiles;
    uint64_t m_ProcessedSpace;
    uint32_t m_MatchedFiles;
    uint64_t m_MatchedSpace;
    TRV_SearchRuleList* m_RuleList;
    TRV_FileTask* m_Task;  // the thread's file task
};
