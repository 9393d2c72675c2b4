// TRV_ClsFilter: marks the file entries of a finished classification report
// that match a rule list - in the whole result tree, one group or one class
// - and counts the marked ("selected") files and their space per class, per
// group and for the results module, so that the result window, the
// top-files list and the preview processor can keep to them. It reads only
// what the report stored (the file task of each entry is rebuilt from the
// record, TRV_StoredFileTask) and runs on its own thread; callers poll
// GetProcessStatus and GetProgress.
//
// Status: 10 idle, 11 running, 1 completed (progress 100), 0 failed, 17
// canceled (a stop: the entries not reached keep their earlier marks, so
// the counters are only those of a completed pass). A file whose rules
// cannot be evaluated (or whose directory the report does not know) is
// left unmarked and the pass goes on. The space counted is the space each
// file counts for in its class. A filter of one class leaves the counters
// of its groups and of the module alone; a filter of a group those of the
// module.
//
// The report and rule list are borrowed; the filter writes marks and
// counters without a lock, so nothing else may use that part of the tree
// (a preview run, a top-files list) while it runs. Not copyable.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/TRV_ViewClassifier.h"
#include "threads/TRV_ThreadObj.h"

class TRV_ClsReport;
class TRV_ClsResultsClass;
class TRV_ClsResultsGroup;
class TRV_ClsResultsModule;
class TRV_ConfigObj;
class TRV_FileTask;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_HbkPathHash;
class TRV_SearchRuleList;
class TRV_UserList;
struct tagTRV_HBK_FILE_EX;

class TRV_ClsFilter : public TRV_ThreadObj, public TRV_ViewClassifier {
public:
    TRV_ClsFilter(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile);
    ~TRV_ClsFilter() override;
    TRV_ClsFilter(const TRV_ClsFilter&) = delete;
    TRV_ClsFilter& operator=(const TRV_ClsFilter&) = delete;

    int Init() { return ClearAll(); }
    // Stops a running pass; status 10, counters and progress 0. 1.
    int ClearAll();
    // Stops a running pass (status 10). 1.
    int StopProcess();
    // Filters the class when one is given, else the group when one is
    // given, else the whole tree, on a new thread. 0 (reported, status 0)
    // for a missing report or rule list, or when the thread cannot start.
    int SetClsFilter(TRV_ClsReport* report, TRV_ClsResultsGroup* group, TRV_ClsResultsClass* cls,
                     TRV_SearchRuleList* rules);

    uint32_t ThreadFunc() override;
    void Destroy() override { TRV_ThreadObj::Destroy(); }
    uint32_t GetProcessStatus() override { return m_ProcessStatus.load(); }
    uint32_t GetProgress() override { return m_Progress.load(); }
    // Files and space looked at so far.
    uint32_t GetTotalFiles() const { return m_FilesFiltered.load(); }
    uint64_t GetTotalSpace() const { return m_SpaceFiltered.load(); }

private:
    int DoFilter();
    int Filter();
    int FilterGroup(TRV_ClsResultsGroup* group);
    int FilterClass(TRV_ClsResultsClass* cls);
    void FilterFile(TRV_ClsResultsClass* cls, tagTRV_HBK_FILE_EX* file);
    int IsStopSet();

    [[maybe_unused]] TRV_HbkConfig* m_Config;
    [[maybe_unused]] TRV_HbkConfigUser* m_UserConfig;
    [[maybe_unused]] TRV_ConfigObj* m_Profile;
    std::atomic<uint32_t> m_ProcessStatus{10};
    TRV_UserList* m_UserList = nullptr;
    TRV_HbkPathHash* m_PathHash = nullptr;
    TRV_ClsResultsModule* m_Module = nullptr;
    TRV_ClsResultsGroup* m_Group = nullptr;
    TRV_ClsResultsClass* m_Class = nullptr;
    uint32_t m_TotalFiles = 0;
    std::atomic<uint32_t> m_Progress{0};
    std::atomic<uint32_t> m_FilesFiltered{0};
    std::atomic<uint64_t> m_SpaceFiltered{0};
    TRV_SearchRuleList* m_RuleList = nullptr;
    // The task of the running pass (rebuilt per file).
    TRV_FileTask* m_Task = nullptr;
};
