/*
 * Moves changes from a monitor report to a window through a fixed set of records that travel in a
 * circle. InitInputQueue puts blank records on the free queue; the feeder thread pops one, fills
 * it with CopyChange and pushes it to the output queue, and the window returns it through
 * ReleaseChange. m_NextId is the place in the report and moves past a change only when it was
 * rejected or delivered. StopProcess or ClearAll has to end the thread before the queues and the
 * pool are emptied.
 */
#include "monitor/TRV_MonDisplay.h"

#include <cstring>

#include "core/TRV_Reporter.h"
#include "engine/TRV_StoredFileTask.h"
#include "fs/TRV_FileTask.h"
#include "monitor/TRV_MonClassifier.h"
#include "reports/TRV_HbkPathHash.h"
#include "rules/TRV_SearchRule.h"
#include "threads/TRV_Event.h"

namespace {

// Milliseconds between looks at a report that has nothing new (or while the
// window holds every record).
constexpr uint32_t kIdleWait = 100;
constexpr const char* kUnknownOwner = "Unknown";

}  // namespace

TRV_MonDisplay::TRV_MonDisplay(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile)
    : m_Config(config), m_UserConfig(userConfig), m_Profile(profile), m_FreeQueue(TRV_MON_DISPLAY_QUEUE),
      m_OutputQueue(TRV_MON_DISPLAY_QUEUE)
{
    // The checks run left to right and stop at the first failure, so the pool is not initialised
    // when the thread base is already invalid.
    SetObjectValid(TRV_ThreadObj::IsObjectValid() && m_Pool.Init() && m_FreeQueue.IsObjectValid() &&
                   m_OutputQueue.IsObjectValid());
}

TRV_MonDisplay::~TRV_MonDisplay()
{
    // The thread uses the queues, the pool and the report, so a running feeder is ended here while
    // those members still exist.
    ClearAll(1);
}

char* TRV_MonDisplay::CopyText(const char* text)
{
    // The terminating zero is counted: "abc" asks for 4 bytes, an empty text for 1.
    const size_t length = strlen(text) + 1;
    char* copy = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_PoolLock);
        copy = reinterpret_cast<char*>(m_Pool.AllocBuffer(static_cast<uint32_t>(length)));
    }
    if (!copy) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_MonDisplay::CopyChange: Cannot alloc %ld bytes of memory",
                   static_cast<long>(length));
        return nullptr;
    }
    memcpy(copy, text, length);
    return copy;
}

// Accepts null, which lets ReleaseChange take a record whose owner or name was not filled.
void TRV_MonDisplay::ReleaseText(char* text)
{
    if (!text)
        return;
    std::lock_guard<std::mutex> lock(m_PoolLock);
    m_Pool.ReleaseBuffer(text);
}

// Allocates the whole set of records in advance, so their number bounds how far the feeder can run
// ahead of the window.
int TRV_MonDisplay::InitInputQueue()
{
    for (uint32_t i = 0; i < TRV_MON_DISPLAY_RECORDS; ++i) {
        tagTRV_MONITOR_CHANGE* record = nullptr;
        {
            std::lock_guard<std::mutex> lock(m_PoolLock);
            record = reinterpret_cast<tagTRV_MONITOR_CHANGE*>(m_Pool.AllocBuffer(sizeof(tagTRV_MONITOR_CHANGE)));
        }
        if (!record) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot alloc %ld bytes of memory",
                       static_cast<long>(sizeof(tagTRV_MONITOR_CHANGE)));
            return 0;
        }
        // Zeroing leaves Owner and Name null, which ReleaseChange needs when ProcessChanges gives
        // back a record it did not fill.
        memset(record, 0, sizeof(*record));
        if (!m_FreeQueue.PushItem(record))
            return 0;
    }
    return 1;
}

int TRV_MonDisplay::StartProcess(TRV_MonReport* report, int filterActive, uint32_t filterType,
                                 TRV_Event* reportLock)
{
    // Stopping with 1 also clears the filters, so a caller that wants a filter has to stop the
    // feeder first and fill the filter after that.
    if (m_Status.load() == TRV_STATUS_RUNNING)
        StopProcess(1);
    if (!report)
        return 0;
    m_Report = report;
    m_PathHash = report->GetPathHash();
    m_ReportLock = reportLock ? reportLock : report->GetReady();
    m_FilterActive = filterActive;
    m_FilterType = filterType;
    {
        // The start id is read under the report's lock like every batch.
        m_ReportLock->Wait(TRV_INFINITE);
        m_NextId = report->GetStartId();
        m_ReportLock->Set();
    }
    // The two simple filter kinds need no preparation. A rule filter without rules, or one that
    // Init refuses, ends the start before a record is allocated.
    if (m_FilterActive && filterType != TRV_CLS_MODE_USER && filterType != TRV_CLS_MODE_CHANGE_TYPE &&
        (m_RuleFilter.GetRuleCount() == 0 || !m_RuleFilter.Init(m_Config, m_UserConfig, m_Profile, nullptr)))
        return 0;
    if (!InitInputQueue())
        return 0;
    m_Status.store(TRV_STATUS_RUNNING);
    uint32_t error = 0;
    // Lock starts the thread, so the report, the filter and the free records have to be in place
    // by now.
    if (!Lock("TRV_MonDisplay::StartProcess", &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_MonDisplay::StartProcess: Cannot start process thread");
        m_Status.store(TRV_STATUS_FAILED);
        return 0;
    }
    return 1;
}

int TRV_MonDisplay::StopProcess(int clearFilter)
{
    if (m_Status.load() == TRV_STATUS_IDLE)
        return 1;
    Unlock(__FILE__);
    // Set before ClearAll, which would otherwise take its running branch and force the filter to
    // be cleared. This way a stop with clearFilter 0 keeps the filter.
    m_Status.store(TRV_STATUS_COMPLETED);
    return ClearAll(clearFilter);
}

// Pops without waiting until each queue is empty. The pointers are simply dropped, since ClearAll
// resets the pool they came from.
void TRV_MonDisplay::DrainQueues()
{
    tagTRV_MONITOR_CHANGE* record = nullptr;
    while (m_FreeQueue.PopItem(&record, 0))
        record = nullptr;
    while (m_OutputQueue.PopItem(&record, 0))
        record = nullptr;
}

int TRV_MonDisplay::ClearAll(int clearFilter)
{
    if (m_Status.load() == TRV_STATUS_RUNNING) {
        Unlock(__FILE__);
        m_Status.store(TRV_STATUS_COMPLETED);
        clearFilter = 1;
    }
    DrainQueues();
    {
        std::lock_guard<std::mutex> lock(m_PoolLock);
        // One reset replaces releasing the records and their texts one by one. Records the window
        // still holds come from the same pool, so it must not use or release them after this.
        m_Pool.Reset();
    }
    m_NextId = 0;
    m_Submitted = 0;
    if (clearFilter) {
        m_FilterActive = 0;
        m_FilterType = TRV_INFINITE;
        m_RuleFilter.ClearAll();
        memset(m_TypeFilter, 0, sizeof(m_TypeFilter));
        m_UserFilter.Clear();
    }
    return 1;
}

int TRV_MonDisplay::ReleaseChange(tagTRV_MONITOR_CHANGE* record)
{
    if (!record)
        return 1;
    ReleaseText(record->Owner);
    ReleaseText(record->Name);
    // Both pointers are null before the record is pushed, because the feeder may pop it at once
    // and fill it again.
    record->Owner = nullptr;
    record->Name = nullptr;
    m_FreeQueue.PushItem(record);
    return 1;
}

int TRV_MonDisplay::CopyChange(const tagTRV_MONITOR_CHANGE* source, tagTRV_MONITOR_CHANGE* record)
{
    record->ChangeType = source->ChangeType;
    record->ChangeTime = source->ChangeTime;
    record->Size = source->Size;
    record->DirId = source->DirId;
    // Both text pointers get a defined value on each way out: a failed name leaves both null, a
    // failed owner leaves the name for the caller's ReleaseChange to free.
    record->Owner = nullptr;
    record->Mark = 0;
    record->Name = CopyText(source->Name);
    if (!record->Name)
        return 0;
    if (source->Owner) {
        record->Owner = CopyText(source->Owner);
        if (!record->Owner)
            return 0;
    }
    return 1;
}

// Writes the mark into the report's own change, so it has to run under the report's lock.
int TRV_MonDisplay::ClsFilterChange(tagTRV_MONITOR_CHANGE* change)
{
    change->Mark = 0;
    int accepted = 0;
    if (m_FilterType == TRV_CLS_MODE_USER) {
        const char* owner = change->Owner && *change->Owner ? change->Owner : kUnknownOwner;
        // Names are compared with letter case, and an empty user filter accepts nothing.
        for (auto* node = m_UserFilter.GetHead(); node && !accepted; node = node->m_Next)
            accepted = node->m_Name && strcmp(node->m_Name, owner) == 0;
    } else if (m_FilterType == TRV_CLS_MODE_CHANGE_TYPE) {
        // A file created and gone again passes as a created one.
        const uint32_t type = change->ChangeType == TRV_MON_CREATED_DELETED ? TRV_MON_CREATED : change->ChangeType;
        // The bound keeps an unexpected type from reading past the 5 flags; such a change is
        // rejected.
        accepted = type < 5 && m_TypeFilter[type] != 0;
    } else {
        TRV_FileTask task;
        // The change carries a single time, which serves as creation, modification and access time
        // for the rules. An unknown size is tested as 0.
        const TRV_StoredFile stored{change->Name,
                                    change->Size == TRV_MON_SIZE_UNKNOWN ? 0 : change->Size,
                                    change->ChangeTime,
                                    change->ChangeTime,
                                    change->ChangeTime,
                                    change->Attributes,
                                    0};
        int matched = 0;
        tagTRV_SEARCH_RESULT result;
        if (TRV_StoredFileTask::Fill(&task, m_PathHash, nullptr, change->DirId, stored)) {
            task.SetUserName(change->Owner && *change->Owner ? change->Owner : kUnknownOwner);
            accepted = TRV_StoredFileTask::Match(&m_RuleFilter, &task, GetStopEvent(), &result, &matched) && matched;
        }
    }
    if (accepted)
        change->Mark = 1;
    return accepted ? 1 : 0;
}

// Follows the Next links for up to count changes. A missing record or a failed copy returns before
// m_NextId is raised, so the next pass begins with the same change. Starting at id 40 with three
// changes, the second of them rejected, ids 40 and 42 are delivered and m_NextId ends at 43.
int TRV_MonDisplay::ProcessChangesEx(uint32_t count)
{
    uint32_t id = 0;
    tagTRV_MONITOR_CHANGE* change = nullptr;
    uint32_t next = m_NextId;
    if (!m_Report->GetChangeById(next, &id, &change) || !change) {
        m_NextId = id;
        return 0;
    }
    m_NextId = id;
    for (uint32_t i = 0; i < count && change; ++i, change = change->Next) {
        if (!m_FilterActive || ClsFilterChange(change)) {
            tagTRV_MONITOR_CHANGE* record = nullptr;
            // A window that holds every record holds the feeder here; the
            // same change is tried again on the next pass. The thread waits
            // for a record outside the report's lock.
            if (!m_FreeQueue.PopItem(&record, m_RecordWait) || !record) {
                m_Starved = true;
                return 0;
            }
            if (!CopyChange(change, record)) {
                ReleaseChange(record);
                return 0;
            }
            m_OutputQueue.PushItem(record);
            ++m_Submitted;
        }
        ++m_NextId;
    }
    return 1;
}

// Takes one record before it looks at the report and carries it along until a change is accepted,
// so rejected changes use up no record.
int TRV_MonDisplay::ProcessChanges(uint32_t count)
{
    tagTRV_MONITOR_CHANGE* record = nullptr;
    if (!m_FreeQueue.PopItem(&record, m_RecordWait) || !record)
        return 0;
    uint32_t id = 0;
    tagTRV_MONITOR_CHANGE* change = nullptr;
    int result = 1;
    if (!m_Report->GetChangeById(m_NextId, &id, &change) || !change) {
        m_NextId = id;
        result = 0;
    } else {
        m_NextId = id;
    }
    for (uint32_t i = 0; result && i < count && change; ++i, change = change->Next) {
        // Only the first record is waited for; running out later ends the pass with the result
        // still 1.
        if (!record && !m_FreeQueue.PopItem(&record, 0))
            break;
        if (!m_FilterActive || ClsFilterChange(change)) {
            if (!CopyChange(change, record)) {
                result = 0;
                break;
            }
            m_OutputQueue.PushItem(record);
            record = nullptr;
            ++m_Submitted;
        }
        ++m_NextId;
    }
    // Covers a pass that accepted nothing as well as a failed copy, whose texts ReleaseChange
    // frees.
    if (record)
        ReleaseChange(record);
    return result;
}

uint32_t TRV_MonDisplay::ThreadFunc()
{
    TRV_Event* stop = GetStopEvent();
    m_RecordWait = 0;
    for (;;) {
        bool waiting = false;
        m_Starved = false;
        {
            m_ReportLock->Wait(TRV_INFINITE);
            if (m_NextId < m_Report->GetStopId())
                ProcessChangesEx(TRV_MON_DISPLAY_BATCH);
            // Read again after the batch: with changes left the next pass starts at once. 250 new
            // changes take passes of 100, 100 and 50, and the idle wait follows the third.
            waiting = m_NextId < m_Report->GetStopId();
            m_ReportLock->Set();
        }
        if (m_Starved) {
            // Out of records: go on as soon as the window hands one back.
            tagTRV_MONITOR_CHANGE* record = nullptr;
            // The record is only a signal here and goes straight back; the next pass pops one
            // again.
            if (m_FreeQueue.PopItem(&record, kIdleWait) && record)
                m_FreeQueue.PushItem(record);
            if (stop->Wait(0) != TRV_WAIT_TIMEOUT)
                return 1;
            continue;
        }
        if (stop->Wait(waiting ? 0 : kIdleWait) != TRV_WAIT_TIMEOUT)
            return 1;
    }
}
