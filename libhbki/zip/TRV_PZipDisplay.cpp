/*
 * Runs a filter-and-queue pass over a report's entries on a separate thread. StartProcess resets
 * the counters, prepares the rule filter and launches ThreadFunc, which pushes pointers to the
 * kept entries into the queue and adds their sizes to atomic counters that the window can poll.
 * The status stays 11 when a pass ends by itself, so m_PassDone tells a finished pass from an
 * interrupted one. StopProcess joins the thread before it sets the final status and empties the
 * queue.
 */
#include "zip/TRV_PZipDisplay.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "fs/TRV_FileTask.h"
#include "fs/TRV_Path.h"
#include "fs/TRV_Users.h"
#include "text/TRV_String.h"
#include "threads/TRV_Event.h"
#include "zip/TRV_PZipReport.h"

namespace {

// Process status values. ThreadFunc does not write the status, so 11 means started and not yet
// stopped, even after the last entry.
constexpr uint32_t kPZipDisplayIdle = 10;
constexpr uint32_t kPZipDisplayRunning = 11;
constexpr uint32_t kPZipDisplayStopped = 1;
constexpr uint32_t kPZipDisplayFailed = 0;
// The most results one pass pushes.
constexpr uint32_t kPZipDisplayPassMaximum = 1000000;

}  // namespace

TRV_PZipDisplay::TRV_PZipDisplay(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params)
    : m_Config(config), m_UserConfig(userConfig), m_Params(params), m_Queue(TRV_PZIP_DISPLAY_QUEUE)
{
}

TRV_PZipDisplay::~TRV_PZipDisplay()
{
    ClearAll(1);
}

int TRV_PZipDisplay::StartProcess(TRV_PZipReport* report, int filterActive, uint32_t filterMode)
{
    if (m_ProcessStatus.load() == kPZipDisplayRunning)
        StopProcess(1);
    m_Report = report;
    m_ReadyResults.store(0);
    m_SubmittedFiles.store(0);
    m_SubmittedSpace.store(0);
    m_CompressedSpace.store(0);
    m_SavedSpace.store(0);
    m_FilterActive = filterActive;
    m_FilterMode = static_cast<int32_t>(filterMode);
    m_MaxDisplay = kPZipDisplayPassMaximum;
    // Owner mode compares names and needs no rules. Other modes with the filter on need at least
    // one rule and a successful Init, checked before the status turns to running so that a refusal
    // starts no thread.
    if (m_FilterActive && filterMode != TRV_PZIP_DISPLAY_OWNER_MODE &&
        (!m_Filter.GetRuleCount() || !m_Filter.Init(m_Config, m_UserConfig, m_Params, nullptr)))
        return 0;
    // Both are set before the thread starts: a short pass may set m_PassDone at once, and a later
    // reset would make StopProcess report it as canceled.
    m_PassDone.store(0);
    m_ProcessStatus.store(kPZipDisplayRunning);
    uint32_t error = 0;
    if (!Lock("TRV_PZipDisplay::StartProcess", &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_PZipDisplay::StartProcess: cannot start process thread (ERR:%lu)",
                   static_cast<unsigned long>(error));
        m_ProcessStatus.store(kPZipDisplayFailed);
        return 0;
    }
    return 1;
}

int TRV_PZipDisplay::StopProcess(int clearFilters)
{
    if (m_ProcessStatus.load() != kPZipDisplayIdle) {
        // Join first: until the thread has ended it may still set m_PassDone and push entries,
        // which would upset both the status chosen below and the emptied queue.
        Unlock(__FILE__);
        // A pass cut short by the stop is canceled, one that had ended
        // stopped.
        const int running = m_ProcessStatus.load() == kPZipDisplayRunning;
        m_ProcessStatus.store(running && !m_PassDone.load() ? TRV_STATUS_CANCELED : kPZipDisplayStopped);
        ClearAll(clearFilters);
    }
    return 1;
}

int TRV_PZipDisplay::ClearAll(int clearFilters)
{
    // StopProcess calls back into ClearAll, but by then it has replaced status 11, so the
    // recursion ends after one level.
    if (m_ProcessStatus.load() == kPZipDisplayRunning)
        StopProcess(1);
    // A pass that ended by itself still has its thread to join.
    Unlock(__FILE__);
    tagTRV_PZIP_FILE* entry = nullptr;
    while (m_Queue.PopItem(&entry, 0)) {
    }
    m_ReadyResults.store(0);
    m_SubmittedFiles.store(0);
    m_SubmittedSpace.store(0);
    m_CompressedSpace.store(0);
    m_SavedSpace.store(0);
    if (clearFilters) {
        m_FilterActive = 0;
        m_FilterMode = -1;
        m_Filter.ClearAll();
        m_UserFilter.Clear();
    }
    return 1;
}

int TRV_PZipDisplay::FilterResult(tagTRV_PZIP_FILE* entry)
{
    // Cleared first, so an entry that fails below loses a mark left by an earlier pass.
    entry->FilterMatch = 0;
    if (m_FilterMode == static_cast<int32_t>(TRV_PZIP_DISPLAY_OWNER_MODE)) {
        char owner[TRV_MAX_NAME] = {};
        // A file whose owner cannot be read, or comes back empty, goes under "Unknown", so
        // selecting that name lets it through.
        if (!TRV_GetFileUser(entry->Path, owner, sizeof(owner)) || !owner[0])
            snprintf(owner, sizeof(owner), "Unknown");
        int found = 0;
        for (auto* node = m_UserFilter.GetHead(); node && !found; node = node->m_Next)
            found = node->m_Name && strcmp(node->m_Name, owner) == 0;
        if (!found)
            return 0;
    } else {
        TRV_FileTask task(1);
        task.Reset(TRV_FILE_TASK_SCAN);
        char directory[TRV_MAX_PATH] = {};
        TRV_GetDirName(entry->Path, directory, sizeof(directory));
        task.SetFullName(entry->Path);
        task.SetFileName(TRV_GetFileName(entry->Path));
        task.SetDirName(directory);
        task.SetScanRoot(directory);
        task.SetSize(entry->FileSize);
        // The entry records no separate size on disk, so the rules see the file size for both.
        task.SetSizeOnDisk(entry->FileSize);
        task.SetFileDate(entry->CreationTime, entry->ModificationTime, entry->LastAccessTime);
        task.SetStatus(TRV_FILE_TASK_STATUS_FILLED);
        task.ExtractFileExtension();
        tagTRV_SEARCH_RESULT result{};
        result.State = TRV_SEARCH_STATE_NO_MATCH;
        result.Status = TRV_SEARCH_STATUS_IDLE;
        if (!m_Filter.DoProcess(&task, GetStopEvent(), 0, &result) || result.State != TRV_SEARCH_STATE_MATCH)
            return 0;
    }
    entry->FilterMatch = 1;
    return 1;
}

uint32_t TRV_PZipDisplay::ThreadFunc()
{
    TRV_Event* stop = GetStopEvent();
    for (auto* node = m_Report ? m_Report->GetFiles()->GetHead() : nullptr; node; node = node->m_Next) {
        if (stop && stop->Wait(0) == TRV_WAIT_OBJECT)
            break;
        tagTRV_PZIP_FILE* entry = node->m_Item;
        if (entry->Path[0] && (!m_FilterActive || FilterResult(entry))) {
            if (!m_Queue.PushItem(entry)) {
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_PZipDisplay::ThreadFunc: display queue overflow");
                return 0;
            }
            m_SubmittedFiles.fetch_add(1);
            m_SubmittedSpace.fetch_add(entry->FileSize);
            m_CompressedSpace.fetch_add(entry->CompressedSize);
            m_SavedSpace.fetch_add(entry->SavedSize);
        }
        // The pass is over before its last count shows, so that a window
        // that saw every entry counted stops a finished pass.
        const bool last = !node->m_Next || m_SubmittedFiles.load() >= m_MaxDisplay;
        if (last)
            m_PassDone.store(1);
        // Counts visited entries, including those the filter rejects, while m_SubmittedFiles
        // counts the pushed ones: 5 entries with 2 matches end at 5 and 2.
        m_ReadyResults.fetch_add(1);
        if (last)
            break;
    }
    // An empty report never enters the loop, so its pass is marked finished here.
    if (!m_Report || !m_Report->GetFileCount())
        m_PassDone.store(1);
    return 1;
}

int TRV_PZipDisplay::BuildStatusString(char* buffer, uint32_t length) const
{
    if (!buffer || !length)
        return 0;
    if (!m_SubmittedFiles.load()) {
        TRV_StrnCpy(buffer, "Compression Preview", length);
        return 1;
    }
    char total[TRV_MAX_NAME];
    char compressed[TRV_MAX_NAME];
    char saved[TRV_MAX_NAME];
    // The three sums are read one after another while a pass may still add to them, so they can
    // come from slightly different moments.
    TRV_FormatSize(m_SubmittedSpace.load(), total, sizeof(total));
    TRV_FormatSize(m_CompressedSpace.load(), compressed, sizeof(compressed));
    TRV_FormatSize(m_SavedSpace.load(), saved, sizeof(saved));
    snprintf(buffer, length, "Total %s - Compressed %s - Saved - %s", total, compressed, saved);
    return 1;
}
