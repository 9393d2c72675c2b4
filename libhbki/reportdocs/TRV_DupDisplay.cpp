/*
 * Passes the duplicate sets of a report to a display through a queue filled by a worker thread,
 * optionally only those sets with a file that matches a filter. StartProcess joins an earlier
 * thread, stores the settings and starts a new one; ThreadFunc runs ProcessDupSets over the
 * report's list and turns its result into the final status. Status and counters are atomic, so
 * they can be read during a pass. The report must outlive the pass and the use of the queued sets,
 * which are plain pointers into it.
 */
#include "reportdocs/TRV_DupDisplay.h"

#include <cinttypes>
#include <cstdio>

#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "dup/TRV_DupFile.h"
#include "dup/TRV_DupReport.h"
#include "dup/TRV_DupSet.h"
#include "engine/TRV_StoredFileTask.h"
#include "threads/TRV_Event.h"

namespace {

constexpr uint32_t kDupDisplayIdle = 10;
constexpr uint32_t kDupDisplayRunning = 11;
constexpr uint32_t kDupDisplayDone = 1;
constexpr uint32_t kDupDisplayFailed = 0;

}  // namespace

TRV_DupDisplay::TRV_DupDisplay(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params)
    : m_Config(config), m_UserConfig(userConfig), m_Params(params), m_Queue(TRV_DUP_DISPLAY_QUEUE)
{
}

TRV_DupDisplay::~TRV_DupDisplay()
{
    ClearAll(1);
}

int TRV_DupDisplay::StartProcess(TRV_DupReport* report, int filterActive, uint32_t filterMode,
                                 uint32_t maxDisplaySets)
{
    if (m_ProcessStatus.load() == kDupDisplayRunning)
        StopProcess(1);
    // The thread of a pass that ended by itself is joined first.
    Unlock(__FILE__);
    m_Report = report;
    // A null report is accepted: ProcessDupSets then has no list to walk, and a pass that starts
    // ends as done with both counts at 0.
    m_PathHash = report ? report->GetPathHash() : nullptr;
    m_UserList = report ? report->GetUserList() : nullptr;
    m_MaxDisplaySets = maxDisplaySets;
    m_FilterActive = filterActive;
    m_FilterMode = filterMode;
    m_ReadySets.store(0);
    m_SubmittedSets.store(0);
    // Only a filtered pass needs the filter. It is prepared before the thread starts, so a failure
    // can return at once with no thread to stop.
    if (m_FilterActive && !m_Filter.Init(m_Config, m_UserConfig, m_Params, nullptr)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_DupDisplay::StartProcess: cannot initialize the display filter");
        m_ProcessStatus.store(kDupDisplayFailed);
        return 0;
    }
    // Set before Lock, since a short pass may store its final status before Lock returns and must
    // not be overwritten with 11.
    m_ProcessStatus.store(kDupDisplayRunning);
    uint32_t error = 0;
    if (!Lock("TRV_DupDisplay::StartProcess", &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_DupDisplay::StartProcess: cannot start process thread (ERR:%lu)",
                   static_cast<unsigned long>(error));
        m_ProcessStatus.store(kDupDisplayFailed);
        return 0;
    }
    return 1;
}

int TRV_DupDisplay::StopProcess(int clearFilter)
{
    if (m_ProcessStatus.load() != kDupDisplayIdle) {
        // Read before Unlock, because ThreadFunc stores a final status as it ends; afterwards a
        // pass cut short could not be told from one that had finished.
        const int running = m_ProcessStatus.load() == kDupDisplayRunning;
        Unlock(__FILE__);
        // A pass cut short is canceled; one that had ended keeps its status.
        if (running)
            m_ProcessStatus.store(TRV_STATUS_CANCELED);
        // The status is no longer 11 here, so ClearAll does not call back into StopProcess.
        ClearAll(clearFilter);
    }
    return 1;
}

int TRV_DupDisplay::ClearAll(int clearFilter)
{
    if (m_ProcessStatus.load() == kDupDisplayRunning)
        StopProcess(1);
    Unlock(__FILE__);
    TRV_DupSet* set = nullptr;
    // Empties the queue, after the join so that no new set can arrive. The popped pointers are
    // dropped and not deleted, as the sets stay in the report's list.
    while (m_Queue.PopItem(&set, 0)) {
    }
    m_ReadySets.store(0);
    m_SubmittedSets.store(0);
    if (clearFilter) {
        m_FilterActive = 0;
        m_FilterMode = 0xFFFFFFFF;
        m_Filter.ClearAll();
        m_UserFilter.Clear();
    }
    return 1;
}

int TRV_DupDisplay::BuildStatusString(const char* prefix, char* buffer, uint32_t length) const
{
    if (!buffer || !length)
        return 0;
    // Read once so that number and plural agree even while the thread adds sets: 1 gives "1 Dup
    // Set", 0 and 2 give "Dup Sets".
    const uint32_t sets = m_SubmittedSets.load();
    snprintf(buffer, length, "%s%" PRIu32 " Dup Set%s", prefix ? prefix : "", sets, sets == 1 ? "" : "s");
    return 1;
}

uint32_t TRV_DupDisplay::ThreadFunc()
{
    const int result = ProcessDupSets();
    TRV_Event* stop = GetStopEvent();
    // Failure is tested first, so an overflow counts as failed even when a stop was requested as
    // well. Wait(0) only looks at the event and does not block.
    if (!result)
        m_ProcessStatus.store(kDupDisplayFailed);
    else if (stop && stop->Wait(0) == TRV_WAIT_OBJECT)
        m_ProcessStatus.store(TRV_STATUS_CANCELED);
    else
        m_ProcessStatus.store(kDupDisplayDone);
    return result ? 1 : 0;
}

int TRV_DupDisplay::ProcessDupSets()
{
    TRV_Event* stop = GetStopEvent();
    for (auto* node = m_Report ? m_Report->GetSetList()->GetHead() : nullptr; node; node = node->m_Next) {
        TRV_DupSet* set = node->m_Item;
        // Without an active filter FilterSet is not called, so the files' filtered marks and the
        // filter counters stay untouched.
        if (!m_FilterActive || FilterSet(set)) {
            if (!m_Queue.PushItem(set)) {
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_DupDisplay::ProcessDupSets: display queue overflow");
                return 0;
            }
            m_SubmittedSets.fetch_add(1);
        }
        // Counts the sets examined, while m_SubmittedSets counts those queued: after five sets of
        // which two matched they stand at 5 and 2.
        m_ReadySets.fetch_add(1);
        // The limit applies to queued sets, so a filtered pass with a limit of 3 goes on until
        // three sets have matched or the list ends.
        if (m_SubmittedSets.load() >= m_MaxDisplaySets)
            break;
        // Below the throttle level the wait is 0 and the call merely checks for a stop. From that
        // level on it also pauses, which gives the reader time to take sets before the queue
        // overflows, and a stop still ends the pause early.
        const uint32_t wait = m_Queue.Count() >= TRV_DUP_DISPLAY_THROTTLE ? TRV_DUP_DISPLAY_THROTTLE_WAIT : 0;
        if (stop && stop->Wait(wait) == TRV_WAIT_OBJECT)
            break;
    }
    return 1;
}

int TRV_DupDisplay::FilterSet(TRV_DupSet* set)
{
    // The first matching file decides for the whole set; the files after it are not examined.
    for (auto* node = set->GetFileList()->GetHead(); node; node = node->m_Next) {
        if (FilterFile(node->m_Item)) {
            m_FilteredSets.fetch_add(1);
            // Keeps the largest disk space among the matching sets: 500, 200, then 900 leaves 900.
            if (set->GetDiskSpace() > m_MaxFilteredSpace.load())
                m_MaxFilteredSpace.store(set->GetDiskSpace());
            return 1;
        }
    }
    return 0;
}

int TRV_DupDisplay::FilterFile(TRV_DupFile* file)
{
    // Cleared first so that each early return leaves the file marked as no match, whatever an
    // earlier pass had set.
    file->SetFiltered(0);
    // A file whose directory the report lacks cannot be matched: no match.
    if (!TRV_StoredFileTask::Fill(&m_Task, m_PathHash, m_UserList, file->GetPathId(), file->GetStoredFile()))
        return 0;
    tagTRV_SEARCH_RESULT result{};
    int matched = 0;
    // m_Task is reused for each file, so Fill has to come before Match. A match that fails counts
    // as no match, and the pass goes on with the next file.
    if (!TRV_StoredFileTask::Match(&m_Filter, &m_Task, GetStopEvent(), &result, &matched) || !matched)
        return 0;
    file->SetFiltered(1);
    return 1;
}
