/*
 * Runs one pass over a report's records in a loop that two entries share: SetFilter starts it on
 * the object's own thread through Lock, and the public DoFilter calls it directly. Both reset the
 * counters and bind the borrowed report first, because the loop works only on the bound members.
 * ThreadFunc turns the outcome of a threaded pass into its final status. Status and progress are
 * atomic, so another thread can poll them while the loop runs.
 */
#include "search/TRV_SearchFilter.h"

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "fs/TRV_FileTask.h"
#include "search/TRV_SearchFilePool.h"
#include "search/TRV_SearchReport.h"
#include "search/TRV_SearchResultTask.h"
#include "threads/TRV_Event.h"

TRV_SearchFilter::TRV_SearchFilter(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params)
    : m_Config(config),
      m_UserConfig(userConfig),
      m_Params(params),
      m_ProcessStatus(TRV_STATUS_IDLE),
      m_Report(nullptr),
      m_PathHash(nullptr),
      m_UserList(nullptr),
      m_Progress(0),
      m_FilteredSpace(0),
      m_FilteredResults(0),
      m_Mode(0),
      m_RuleList(nullptr),
      m_Selection(nullptr),
      m_Task(nullptr)
{
}

// m_Task starts null instead of being copied: in a filter with a pass under way it points at a
// local object of that pass.
TRV_SearchFilter::TRV_SearchFilter(const TRV_SearchFilter& other)
    : TRV_ThreadObj(other.NeedWindowsCOM()), TRV_ViewClassifier(), m_Task(nullptr)
{
    CopyFields(other);
}

TRV_SearchFilter& TRV_SearchFilter::operator=(const TRV_SearchFilter& other)
{
    if (this != &other) {
        // A running pass reads the very fields that CopyFields replaces, so it has to end first.
        StopProcess();
        CopyFields(other);
    }
    return *this;
}

void TRV_SearchFilter::CopyFields(const TRV_SearchFilter& other)
{
    m_Config = other.m_Config;
    m_UserConfig = other.m_UserConfig;
    m_Params = other.m_Params;
    const uint32_t status = other.m_ProcessStatus.load();
    // The copy has no thread that could ever finish the pass, so a running status becomes idle; a
    // final status such as completed is kept.
    m_ProcessStatus = status == TRV_STATUS_RUNNING ? TRV_STATUS_IDLE : status;
    m_Report = other.m_Report;
    m_PathHash = other.m_PathHash;
    m_UserList = other.m_UserList;
    m_Progress = other.m_Progress.load();
    m_FilteredSpace = other.m_FilteredSpace;
    m_FilteredResults = other.m_FilteredResults;
    m_Mode = other.m_Mode;
    m_RuleList = other.m_RuleList;
    m_Selection = other.m_Selection;
}

TRV_SearchFilter::~TRV_SearchFilter()
{
    StopProcess();
}

int TRV_SearchFilter::StopProcess()
{
    // A finished pass also has a status other than idle, so its thread goes through Unlock here as
    // well, not only one still at work.
    if (m_ProcessStatus != TRV_STATUS_IDLE) {
        Unlock(__FILE__);
        m_ProcessStatus = TRV_STATUS_IDLE;
    }
    return 1;
}

int TRV_SearchFilter::ClearAll()
{
    StopProcess();
    m_ProcessStatus = TRV_STATUS_IDLE;
    m_Progress = 0;
    m_FilteredSpace = 0;
    m_FilteredResults = 0;
    return 1;
}

void TRV_SearchFilter::Bind(TRV_SearchReport* report, uint32_t mode, TRV_SearchRuleList* rules,
                            TRV_ConfigObj* selection)
{
    m_Report = report;
    // The ids in the records refer to these two tables of the same report, so they change together
    // with it. A null report leaves both null, and DoFilter then returns 0.
    m_PathHash = report ? report->GetPathHash() : nullptr;
    m_UserList = report ? report->GetUserList() : nullptr;
    m_Mode = mode;
    m_RuleList = rules;
    m_Selection = selection;
    m_Progress = 0;
}

int TRV_SearchFilter::SetFilter(TRV_SearchReport* report, uint32_t mode, TRV_SearchRuleList* rules,
                                TRV_ConfigObj* selection)
{
    StopProcess();
    ClearAll();
    Bind(report, mode, rules, selection);
    // Set before the thread starts: a short pass could otherwise store its final status first and
    // have it overwritten with running.
    m_ProcessStatus = TRV_STATUS_RUNNING;
    uint32_t error = 0;
    if (!Lock("TRV_SearchFilter::SetFilter", &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchFilter::SetFilter: cannot start process thread (ERR:%lu)",
                   static_cast<unsigned long>(error));
        m_ProcessStatus = TRV_STATUS_FAILED;
        return 0;
    }
    return 1;
}

int TRV_SearchFilter::DoFilter(TRV_SearchReport* report, uint32_t mode, TRV_SearchRuleList* rules,
                               TRV_ConfigObj* selection)
{
    ClearAll();
    Bind(report, mode, rules, selection);
    // A stop request of an earlier threaded pass must not end this one.
    if (TRV_Event* stop = GetStopEvent())
        stop->Reset();
    if (!DoFilter())
        return 0;
    m_Progress = 100;
    return 1;
}

uint32_t TRV_SearchFilter::ThreadFunc()
{
    if (DoFilter()) {
        // Progress goes first, so whoever sees the completed status also reads 100.
        m_Progress = 100;
        m_ProcessStatus = TRV_STATUS_COMPLETED;
    } else {
        m_Progress = 0;
        TRV_Event* stop = GetStopEvent();
        // DoFilter returns 0 both for a stop and for an unreadable record; the stop event tells
        // the two apart.
        m_ProcessStatus = stop && stop->Wait(0) == TRV_WAIT_OBJECT ? TRV_STATUS_CANCELED : TRV_STATUS_FAILED;
    }
    return 1;
}

int TRV_SearchFilter::DoFilter()
{
    if (!m_Report)
        return 0;
    TRV_FileTask task;
    m_Task = &task;
    TRV_Event* stop = GetStopEvent();
    const uint32_t count = m_Report->GetResultCount();
    int result = 1;
    for (uint32_t index = 0; index < count; ++index) {
        tagTRV_FILE_FIND_RESULT* record = nullptr;
        if (!m_Report->GetResult(index, &record) || !record) {
            result = 0;
            break;
        }
        const bool candidate = record->Name && record->ResultId != TRV_SEARCH_RESULT_DELETED;
        if (candidate && FilterResult(record)) {
            record->Selected = 1;
            ++m_FilteredResults;
            m_FilteredSpace += record->Size;
        } else {
            record->Selected = 0;
        }
        // The product is taken in 64 bits, as index * 100 passes 32 bits above index 42949672.
        // With 4 records the loop reports 0, 25, 50 and 75; the callers set 100 once it succeeds.
        m_Progress = static_cast<uint32_t>(static_cast<uint64_t>(index) * 100u / count);
        if (stop && stop->Wait(0) != TRV_WAIT_TIMEOUT) {
            result = 0;
            break;
        }
    }
    m_Task = nullptr;
    return result;
}

int TRV_SearchFilter::FilterResult(tagTRV_FILE_FIND_RESULT* record)
{
    // Rule-name mode needs just the stored name, so it returns before the file task is filled. The
    // other modes rebuild the file's data in the shared task and evaluate the rule list on it.
    if (m_Mode == TRV_SEARCH_FILTER_RULE_NAME) {
        return m_Selection && m_Selection->IsFieldExists(TRV_SearchResultTask::GetRuleName(record));
    }
    if (!m_Task || !TRV_SearchResultTask::Fill(m_Task, m_PathHash, m_UserList, record))
        return 0;
    return TRV_SearchResultTask::Matches(m_RuleList, m_Task, GetStopEvent());
}
