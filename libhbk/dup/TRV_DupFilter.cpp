/*
 * Runs one marking pass over a duplicate report, either on the object's own thread or directly in
 * the caller's. Both entries clear the old counters, bind the report and rules, and share Filter,
 * which does the walk and updates the progress and match totals. Only the threaded path turns the
 * outcome into a process status.
 */
#include "dup/TRV_DupFilter.h"

#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "dup/TRV_DupFile.h"
#include "engine/TRV_StoredFileTask.h"
#include "dup/TRV_DupReport.h"
#include "dup/TRV_DupSet.h"
#include "fs/TRV_FileTask.h"
#include "rules/TRV_SearchRule.h"
#include "threads/TRV_Event.h"

TRV_DupFilter::TRV_DupFilter(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params)
    : m_Config(config), m_UserConfig(userConfig), m_Params(params), m_ProcessStatus(TRV_STATUS_IDLE), m_Progress(0)
{
}

TRV_DupFilter::~TRV_DupFilter()
{
    ClearAll();
}

// A finished or failed pass also goes through Unlock, because its status is no longer idle. Idle
// is written after Unlock, over whatever final status the pass left.
int TRV_DupFilter::StopProcess()
{
    if (m_ProcessStatus != TRV_STATUS_IDLE) {
        Unlock(__FILE__);
        m_ProcessStatus = TRV_STATUS_IDLE;
    }
    return 1;
}

int TRV_DupFilter::ClearAll()
{
    StopProcess();
    m_ProcessStatus = TRV_STATUS_IDLE;
    m_Progress = 0;
    m_MatchedSets = 0;
    m_MaxMatchedSpace = 0;
    return 1;
}

void TRV_DupFilter::Bind(TRV_DupReport* report, TRV_SearchRuleList* rules)
{
    m_Report = report;
    m_PathHash = report ? report->GetPathHash() : nullptr;
    m_UserList = report ? report->GetUserList() : nullptr;
    m_RuleList = rules;
    m_Progress = 0;
}

int TRV_DupFilter::SetFilter(TRV_DupReport* report, TRV_SearchRuleList* rules)
{
    ClearAll();
    Bind(report, rules);
    // Set before the thread starts: written afterwards, it could overwrite the final status of a
    // pass that ended quickly.
    m_ProcessStatus = TRV_STATUS_RUNNING;
    uint32_t error = 0;
    if (!Lock("TRV_DupFilter::SetFilter", &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_DupFilter::SetFilter: cannot start process thread (ERR:%u)", error);
        m_ProcessStatus = TRV_STATUS_FAILED;
        return 0;
    }
    return 1;
}

int TRV_DupFilter::DoFilter(TRV_DupReport* report, TRV_SearchRuleList* rules)
{
    if (m_ProcessStatus == TRV_STATUS_RUNNING)
        return 0;
    ClearAll();
    // A stop request of an earlier run must not end this one.
    if (TRV_Event* stop = GetStopEvent())
        stop->Reset();
    Bind(report, rules);
    if (!Filter())
        return 0;
    m_Progress = 100;
    return 1;
}

uint32_t TRV_DupFilter::ThreadFunc()
{
    if (Filter()) {
        m_Progress = 100;
        m_ProcessStatus = TRV_STATUS_COMPLETED;
    } else {
        m_Progress = 0;
        TRV_Event* stop = GetStopEvent();
        // Filter returns 0 for a stop and for an error alike, so the stop event decides which is
        // reported. An error that coincides with a stop request counts as canceled.
        m_ProcessStatus = stop && stop->Wait(0) == TRV_WAIT_OBJECT ? TRV_STATUS_CANCELED : TRV_STATUS_FAILED;
    }
    return 1;
}

int TRV_DupFilter::Filter()
{
    if (!m_Report || !m_RuleList)
        return 0;
    TRV_FileTask task;
    uint32_t total = m_Report->GetSetCount();
    uint32_t done = 0;
    for (auto* setNode = m_Report->GetSetList()->GetHead(); setNode; setNode = setNode->m_Next) {
        TRV_DupSet* set = setNode->m_Item;
        set->SetFiltered(0);
        // Files after a match are not examined; a mark of an earlier pass
        // must not stay on them.
        for (auto* node = set->GetFileList()->GetHead(); node; node = node->m_Next)
            node->m_Item->SetFiltered(0);
        for (auto* node = set->GetFileList()->GetHead(); node; node = node->m_Next) {
            TRV_DupFile* file = node->m_Item;
            tagTRV_SEARCH_RESULT result {};
            int matched = 0;
            // One file whose task cannot be built, or whose rules cannot be evaluated, ends the
            // whole pass; marks already set on earlier sets stay.
            if (!TRV_StoredFileTask::Fill(&task, m_PathHash, m_UserList, file->GetPathId(), file->GetStoredFile()) ||
                !TRV_StoredFileTask::Match(m_RuleList, &task, GetStopEvent(), &result, &matched))
                return 0;
            if (!matched)
                continue;
            file->SetFiltered(1);
            set->SetFiltered(1);
            ++m_MatchedSets;
            if (set->GetDiskSpace() > m_MaxMatchedSpace)
                m_MaxMatchedSpace = set->GetDiskSpace();
            // One match settles the set, so it is counted once in the matched sets however many of
            // its files would match.
            break;
        }
        ++done;
        // The division rounds down: 3 of 8 sets give 37. The 64-bit product keeps the
        // multiplication by 100 from wrapping on large counts. An empty report never gets here, so
        // its total of 0 is not divided by.
        m_Progress = static_cast<uint32_t>(static_cast<uint64_t>(done) * 100u / total);
        TRV_Event* stop = GetStopEvent();
        // Polled once per set, so a stop waits for the current set to finish. A stop seen after
        // the last set still makes the pass return 0.
        if (!stop || stop->Wait(0) != TRV_WAIT_TIMEOUT)
            return 0;
    }
    return 1;
}
