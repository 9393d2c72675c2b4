/*
 * Walks stored results on a thread of its own, evaluates the rule list against each file entry and
 * writes marks and counters back into the tree. SetClsFilter fills the plain fields before Lock
 * starts the thread; ThreadFunc then descends through DoFilter and Filter to FilterFile. Counts
 * travel the other way, from class to group to module, each level being zeroed before its parts
 * are added. A 0 from the walk means a stop or a failure, and ThreadFunc turns it into the final
 * status.
 */
#include "classify/TRV_ClsFilter.h"

#include "classify/TRV_ClsReport.h"
#include "clsmodel/TRV_ClsGroupWalk.h"
#include "clsmodel/TRV_ClsResultsClass.h"
#include "clsmodel/TRV_ClsResultsGroup.h"
#include "clsmodel/TRV_ClsResultsModule.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "engine/TRV_StoredFileTask.h"
#include "fs/TRV_FileTask.h"
#include "reports/TRV_HbkFilePool.h"
#include "rules/TRV_SearchRule.h"
#include "threads/TRV_Event.h"

TRV_ClsFilter::TRV_ClsFilter(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile)
    : m_Config(config), m_UserConfig(userConfig), m_Profile(profile)
{
}

TRV_ClsFilter::~TRV_ClsFilter()
{
    // The thread runs this class's ThreadFunc and uses its members, so it has to end here, before
    // the members go.
    ClearAll();
}

int TRV_ClsFilter::StopProcess()
{
    // Any status but idle needs the Unlock, a completed or failed pass included.
    if (m_ProcessStatus.load() != TRV_STATUS_IDLE) {
        Unlock(__FILE__);
        m_ProcessStatus = TRV_STATUS_IDLE;
    }
    return 1;
}

int TRV_ClsFilter::ClearAll()
{
    StopProcess();
    m_ProcessStatus = TRV_STATUS_IDLE;
    m_TotalFiles = 0;
    m_FilesFiltered = 0;
    m_SpaceFiltered = 0;
    m_Progress = 0;
    return 1;
}

int TRV_ClsFilter::SetClsFilter(TRV_ClsReport* report, TRV_ClsResultsGroup* group, TRV_ClsResultsClass* cls,
                                TRV_SearchRuleList* rules)
{
    // The previous pass must have ended before the fields its thread reads are replaced.
    ClearAll();
    if (!report || !rules) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsFilter::SetClsFilter: invalid parameters");
        m_ProcessStatus = TRV_STATUS_FAILED;
        return 0;
    }
    m_UserList = report->GetUserList();
    m_PathHash = report->GetPathHash();
    m_Module = report->GetResultsModule();
    m_Group = group;
    m_Class = cls;
    m_RuleList = rules;
    // Only the divisor for the progress; the scope is chosen in the same order as in Filter.
    m_TotalFiles = cls ? cls->GetFileCount() : (group ? group->GetFileCount() : report->GetTotalFiles());
    // Set before Lock: a short pass may finish before Lock returns, and a later store would
    // overwrite its final status.
    m_ProcessStatus = TRV_STATUS_RUNNING;
    uint32_t error = 0;
    if (!Lock("TRV_ClsFilter::SetClsFilter", &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsFilter::SetClsFilter: Cannot start process thread");
        m_ProcessStatus = TRV_STATUS_FAILED;
        return 0;
    }
    return 1;
}

uint32_t TRV_ClsFilter::ThreadFunc()
{
    if (DoFilter()) {
        m_Progress = 100;
        m_ProcessStatus = TRV_STATUS_COMPLETED;
    } else {
        m_Progress = 0;
        // Filter's 0 does not say why it ended, so the stop event is asked again.
        m_ProcessStatus = IsStopSet() ? TRV_STATUS_CANCELED : TRV_STATUS_FAILED;
    }
    return 1;
}

int TRV_ClsFilter::IsStopSet()
{
    TRV_Event* stop = GetStopEvent();
    // A missing stop event counts as a stop; the zero timeout makes this a poll.
    return !stop || stop->Wait(0) != TRV_WAIT_TIMEOUT;
}

int TRV_ClsFilter::DoFilter()
{
    // One task on this thread's stack serves every file; m_Task is cleared before it goes out of
    // scope.
    TRV_FileTask task;
    m_Task = &task;
    const int done = Filter();
    m_Task = nullptr;
    return done;
}

int TRV_ClsFilter::Filter()
{
    if (m_Class)
        return FilterClass(m_Class);
    if (m_Group)
        return FilterGroup(m_Group);
    if (!m_Module)
        return 0;
    m_Module->SetFilterFiles(0);
    m_Module->SetFilterSpace(0);
    for (auto* node = m_Module->GetGroupList()->GetHead(); node; node = node->m_Next) {
        TRV_ClsResultsGroup* group = node->m_Item;
        if (!group || !FilterGroup(group))
            return 0;
        m_Module->AddFilterFiles(group->GetFilterFiles());
        m_Module->AddFilterSpace(group->GetFilterSpace());
        if (IsStopSet())
            return 0;
    }
    return 1;
}

int TRV_ClsFilter::FilterGroup(TRV_ClsResultsGroup* top)
{
    // Sub-groups before their group, so each group adds finished sums.
    for (TRV_ClsResultsGroup* group : TRV_ClsGroupsPostOrder(top)) {
        group->SetFilterFiles(0);
        group->SetFilterSpace(0);
        // Only direct sub-groups are added, as their sums already hold what lies below them: a
        // sub-group with 4 marked files and classes with 3 and 2 give 9.
        for (auto* node = group->GetGroupList()->GetHead(); node; node = node->m_Next) {
            group->AddFilterFiles(node->m_Item->GetFilterFiles());
            group->AddFilterSpace(node->m_Item->GetFilterSpace());
        }
        for (auto* node = group->GetClassList()->GetHead(); node; node = node->m_Next) {
            TRV_ClsResultsClass* cls = node->m_Item;
            if (!cls || !FilterClass(cls))
                return 0;
            group->AddFilterFiles(cls->GetFilterFiles());
            group->AddFilterSpace(cls->GetFilterSpace());
            if (IsStopSet())
                return 0;
        }
        if (IsStopSet())
            return 0;
    }
    return 1;
}

int TRV_ClsFilter::FilterClass(TRV_ClsResultsClass* cls)
{
    // Zeroed before the pool test, so a class without a pool ends with 0 and not with an earlier
    // pass's counts.
    cls->SetFilterFiles(0);
    cls->SetFilterSpace(0);
    TRV_HbkFilePool* pool = cls->GetFilePool();
    if (!pool)
        return 1;
    for (auto* node = pool->GetFileList()->GetHead(); node; node = node->m_Next) {
        if (node->m_Item)
            FilterFile(cls, node->m_Item);
        if (IsStopSet())
            return 0;
    }
    return 1;
}

void TRV_ClsFilter::FilterFile(TRV_ClsResultsClass* cls, tagTRV_HBK_FILE_EX* file)
{
    tagTRV_SEARCH_RESULT result{};
    int matched = 0;
    if (TRV_StoredFileTask::Fill(m_Task, m_PathHash, m_UserList, file) &&
        TRV_StoredFileTask::Match(m_RuleList, m_Task, GetStopEvent(), &result, &matched) && matched) {
        cls->AddFilterFiles(1);
        cls->AddFilterSpace(file->CountedSize);
        file->Filter = 1;
    } else {
        file->Filter = 0;
    }
    // Matched or not, the file counts as looked at; this sum takes Size, while the class above
    // takes CountedSize.
    const uint32_t done = m_FilesFiltered.fetch_add(1) + 1;
    m_SpaceFiltered.fetch_add(file->Size);
    if (m_TotalFiles) {
        // Widened first, since done * 100 leaves 32 bits above 42,949,672 files. 150 of 400 files
        // give 37; the cap holds when more entries are walked than the total said.
        const uint64_t progress = static_cast<uint64_t>(done) * 100u / m_TotalFiles;
        m_Progress = static_cast<uint32_t>(progress > 100 ? 100 : progress);
    }
}
