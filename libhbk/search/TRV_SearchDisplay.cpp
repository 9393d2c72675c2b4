/*
 * Feeds a results window from a search report through a fixed set of records that circulate
 * between two queues. StartProcess fills the free queue and starts the thread; ThreadFunc then
 * calls ProcessResults in batches, which takes a free record per passing result and pushes it to
 * the output queue. The window's ReleaseResult closes the circle, so a window that holds all the
 * records makes the feeder wait. m_ReadyResults is the position in the report, while the submitted
 * counters cover only what passed. The queues are emptied only once the thread has been joined.
 */
#include "search/TRV_SearchDisplay.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "fs/TRV_FileTask.h"
#include "search/TRV_SearchFilePool.h"
#include "search/TRV_SearchReport.h"
#include "search/TRV_SearchResultTask.h"
#include "text/TRV_String.h"
#include "threads/TRV_Event.h"

namespace {

// Serves both as the pause between looks at a report with nothing new and as the wait for a free
// record, so it bounds how late either wait notices a stop.
constexpr uint32_t kWaitMs = 100;
constexpr uint32_t kOwnerMode = 3;
constexpr uint32_t kRuleNameMode = 15;

void ClearRecord(tagTRV_FILE_FIND_RESULT* record)
{
    record->Name = nullptr;
    record->RuleName = nullptr;
    record->MatchData = nullptr;
}

// Anything but a timeout counts as a stop, so a wait that fails also ends the loop that asked.
bool StopRequested(TRV_Event* stop, uint32_t milliseconds)
{
    return stop && stop->Wait(milliseconds) != TRV_WAIT_TIMEOUT;
}

}  // namespace

TRV_SearchDisplay::TRV_SearchDisplay(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params)
    : m_Config(config),
      m_UserConfig(userConfig),
      m_Params(params),
      m_ProcessStatus(TRV_STATUS_IDLE),
      m_Report(nullptr),
      m_PathHash(nullptr),
      m_UserList(nullptr),
      m_Free(TRV_SEARCH_DISPLAY_QUEUE),
      m_Output(TRV_SEARCH_DISPLAY_QUEUE),
      m_ReadyResults(0),
      m_MaxDisplay(TRV_SEARCH_DISPLAY_MAX),
      m_SubmittedDirs(0),
      m_SubmittedFiles(0),
      m_SubmittedResults(0),
      m_SubmittedSpace(0),
      m_FilterActive(0),
      m_FilterMode(TRV_SEARCH_DISPLAY_NO_MODE),
      m_RuleNameFilter(TRV_SEARCH_DISPLAY_RULE_FILTER, nullptr)
{
}

// Joins the thread before the members it uses are destroyed.
TRV_SearchDisplay::~TRV_SearchDisplay()
{
    ClearAll(1);
}

int TRV_SearchDisplay::StartProcess(TRV_SearchReport* report, int filterActive, uint32_t filterMode,
                                    uint32_t maxDisplay)
{
    // This also clears the filter, which is why filters must be set after a stop and not while a
    // run is still going.
    if (m_ProcessStatus == TRV_STATUS_RUNNING)
        StopProcess(1);
    // Records of an earlier run that still wait in the queues go first.
    DrainQueues();
    m_Report = report;
    m_PathHash = report ? report->GetPathHash() : nullptr;
    m_UserList = report ? report->GetUserList() : nullptr;
    m_ReadyResults = 0;
    m_SubmittedDirs = 0;
    m_SubmittedFiles = 0;
    m_SubmittedResults = 0;
    m_SubmittedSpace = 0;
    m_MaxDisplay = maxDisplay;
    m_FilterActive = filterActive;
    m_FilterMode = filterMode;
    if (!report)
        return 0;
    // The owner and rule name modes compare names only and never use m_RuleFilter, so it is
    // prepared just for the other modes.
    if (filterActive && filterMode != kOwnerMode && filterMode != kRuleNameMode) {
        if (m_RuleFilter.GetRuleCount() == 0 || !m_RuleFilter.Init(m_Config, m_UserConfig, m_Params, nullptr))
            return 0;
    }
    if (!InitInputQueue())
        return 0;
    m_ProcessStatus = TRV_STATUS_RUNNING;
    uint32_t error = 0;
    // Lock starts the thread, which reads the report, filter and limit at once: all of them must
    // be set before this line.
    if (!Lock("TRV_SearchDisplay::StartProcess", &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchDisplay::StartProcess: cannot start process thread (ERR:%lu)",
                   static_cast<unsigned long>(error));
        m_ProcessStatus = TRV_STATUS_FAILED;
        return 0;
    }
    return 1;
}

// Expects an empty free queue, which DrainQueues provides. After a failure, the records already
// pushed stay there until the next drain.
int TRV_SearchDisplay::InitInputQueue()
{
    for (uint32_t i = 0; i < TRV_SEARCH_DISPLAY_RECORDS; ++i) {
        auto* record = new (std::nothrow) tagTRV_FILE_FIND_RESULT{};
        if (!record) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchDisplay::InitInputQueue: Cannot alloc %lu bytes of memory",
                       static_cast<unsigned long>(sizeof(tagTRV_FILE_FIND_RESULT)));
            return 0;
        }
        ClearRecord(record);
        if (!m_Free.PushItem(record)) {
            delete record;
            return 0;
        }
    }
    return 1;
}

int TRV_SearchDisplay::StopProcess(int clearFilter)
{
    if (m_ProcessStatus != TRV_STATUS_IDLE) {
        Unlock(__FILE__);
        // Must change before ClearAll, which would call StopProcess again for a status that is
        // still running.
        m_ProcessStatus = TRV_STATUS_COMPLETED;
        ClearAll(clearFilter);
    }
    return 1;
}

// Frees the records but not their texts, which belong to the report. Records the window holds are
// in neither queue and come back later through ReleaseResult.
void TRV_SearchDisplay::DrainQueues()
{
    tagTRV_FILE_FIND_RESULT* record = nullptr;
    while (m_Free.PopItem(&record, 0))
        delete record;
    while (m_Output.PopItem(&record, 0))
        delete record;
}

int TRV_SearchDisplay::ClearAll(int clearFilter)
{
    if (m_ProcessStatus == TRV_STATUS_RUNNING)
        StopProcess(1);
    // A thread that ended by itself is joined before its queues are emptied.
    Unlock(__FILE__);
    DrainQueues();
    m_SubmittedDirs = 0;
    m_SubmittedFiles = 0;
    m_SubmittedResults = 0;
    m_SubmittedSpace = 0;
    m_ReadyResults = 0;
    if (clearFilter) {
        m_FilterActive = 0;
        m_FilterMode = TRV_SEARCH_DISPLAY_NO_MODE;
        m_RuleFilter.ClearAll();
        m_UserFilter.Clear();
        m_RuleNameFilter.Clear();
    }
    return 1;
}

int TRV_SearchDisplay::ReleaseResult(tagTRV_FILE_FIND_RESULT* record)
{
    if (!record)
        return 1;
    // The texts are only borrowed, so a record waiting for reuse keeps no pointer into a report
    // that may be gone by then.
    ClearRecord(record);
    // Records held across a restart can outnumber the queue's room: those
    // are freed rather than dropped.
    if (!m_Free.PushItem(record))
        delete record;
    return 1;
}

uint32_t TRV_SearchDisplay::ThreadFunc()
{
    TRV_Event* stop = GetStopEvent();
    TRV_FileTask task;
    // ClsFilterResult reuses this one task for each result in the rule modes; the pointer is reset
    // before the task leaves the stack.
    m_Task = &task;
    while (m_SubmittedResults < m_MaxDisplay) {
        if (m_ReadyResults < m_Report->GetResultCount())
            ProcessResults(TRV_SEARCH_DISPLAY_BATCH);
        // Counted again because the report may have grown. With 250 results, the batches end at
        // 100, 200 and 250: the first two are followed by no wait, the third by one of 100 ms.
        const bool waiting = m_ReadyResults < m_Report->GetResultCount();
        if (StopRequested(stop, waiting ? 0 : kWaitMs))
            break;
    }
    m_Task = nullptr;
    return 1;
}

int TRV_SearchDisplay::TakeFreeRecord(tagTRV_FILE_FIND_RESULT** record)
{
    TRV_Event* stop = GetStopEvent();
    while (!m_Free.PopItem(record, kWaitMs)) {
        if (StopRequested(stop, 0))
            return 0;
    }
    return 1;
}

int TRV_SearchDisplay::ProcessResults(uint32_t count)
{
    if (m_SubmittedResults >= m_MaxDisplay)
        return 1;
    const uint32_t total = m_Report->GetResultCount();
    const uint32_t first = m_ReadyResults;
    // Comparing the remainder avoids overflow in first + count: from 250 of 300 with count 100,
    // last is 300. It relies on first not being beyond total, which ThreadFunc checks before the
    // call.
    const uint32_t last = first + (total - first < count ? total - first : count);
    for (uint32_t index = first; index < last; ++index) {
        tagTRV_FILE_FIND_RESULT* source = nullptr;
        // m_ReadyResults has not moved, so the next round tries the same result again.
        if (!m_Report->GetResult(index, &source) || !source)
            return 0;
        const bool passes = source->Name && source->ResultId != TRV_SEARCH_RESULT_DELETED &&
                            (!m_FilterActive || ClsFilterResult(source));
        if (passes) {
            tagTRV_FILE_FIND_RESULT* record = nullptr;
            // Taken after the filter, so rejected results use no record and the copy carries the
            // Selected flag just set.
            if (!TakeFreeRecord(&record))
                return 0;
            *record = *source;
            if (!m_Output.PushItem(record)) {
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchDisplay::ProcessResults: output queue overflow");
                ReleaseResult(record);
                return 0;
            }
            ++m_SubmittedResults;
            m_SubmittedSpace += record->Size;
            if (record->ResultType == TRV_SEARCH_RESULT_DIR)
                ++m_SubmittedDirs;
            else
                ++m_SubmittedFiles;
        }
        // Moves past rejected results too, but not past one abandoned by a stop or overflow. If 4
        // of 10 results pass, this reaches 10 and m_SubmittedResults 4.
        m_ReadyResults = index + 1;
        if (m_SubmittedResults >= m_MaxDisplay)
            return 1;
    }
    return 1;
}

int TRV_SearchDisplay::ClsFilterResult(tagTRV_FILE_FIND_RESULT* record)
{
    record->Selected = 0;
    int passes = 0;
    if (m_FilterMode == kOwnerMode) {
        const char* owner = TRV_SearchResultTask::GetOwnerName(m_UserList, record->UserId);
        // Names must match exactly, including case; an empty list lets nothing through.
        for (auto* node = m_UserFilter.GetHead(); node && !passes; node = node->m_Next)
            passes = node->m_Name && strcmp(node->m_Name, owner) == 0;
    } else if (m_FilterMode == kRuleNameMode) {
        passes = m_RuleNameFilter.IsFieldExists(TRV_SearchResultTask::GetRuleName(record));
    } else {
        // A record that cannot be turned into a file task does not pass. The stop event is handed
        // on to the matching.
        passes = m_Task && TRV_SearchResultTask::Fill(m_Task, m_PathHash, m_UserList, record) &&
                 TRV_SearchResultTask::Matches(&m_RuleFilter, m_Task, GetStopEvent());
    }
    if (passes)
        record->Selected = 1;
    return passes ? 1 : 0;
}

int TRV_SearchDisplay::BuildStatusString(const char* prefix, char* buffer, uint32_t size) const
{
    if (!buffer || !size)
        return 1;
    std::string text = prefix ? prefix : "";
    // Each counter is read once, so the tests and the printed numbers agree even while the thread
    // is counting.
    const uint32_t dirs = m_SubmittedDirs;
    const uint32_t files = m_SubmittedFiles;
    const uint64_t space = m_SubmittedSpace;
    if (!dirs && !files && !space) {
        text += "NA";
    } else {
        if (dirs)
            text += TRV_FormatString("%lu Dir%s", static_cast<unsigned long>(dirs), dirs == 1 ? "" : "s");
        // Space is shown only together with files: two directories alone give "2 Dirs", whatever
        // their size.
        if (files) {
            text += TRV_FormatString("%s%lu File%s", dirs ? ", " : "", static_cast<unsigned long>(files),
                                     files == 1 ? "" : "s");
            if (space) {
                char sizeText[TRV_MAX_NAME] = {};
                TRV_FormatSize(space, sizeText, sizeof(sizeText));
                text += ", ";
                text += sizeText;
            }
        }
    }
    // The text goes through "%s" because the prefix may contain percent signs.
    snprintf(buffer, size, "%s", text.c_str());
    return 1;
}
