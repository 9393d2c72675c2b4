/*
 * Walks the results of a search report by index and sorts each one into a category, handling here
 * the modes that depend on the result's record or on the owner or group of its file. StartProcess
 * and DoClassify both bind a report and reset the cursor before the walk begins. WalkFiles then
 * takes batches through ClassifyResults, which wraps each result in a temporary tagTRV_CAT_FILE
 * whose Item points back at the record. The overrides further down reach rule, owner and directory
 * through that pointer. The cursor m_ReadyResults carries over from batch to batch, so each batch
 * starts where the last one ended.
 */
#include "search/TRV_SearchClassifier.h"

#include <cstring>

#include "core/TRV_Types.h"
#include "fs/TRV_Users.h"
#include "reports/TRV_HbkPathHash.h"
#include "reports/TRV_UserList.h"
#include "search/TRV_SearchFilePool.h"
#include "search/TRV_SearchReport.h"
#include "search/TRV_SearchResultTask.h"
#include "text/TRV_String.h"
#include "threads/TRV_Event.h"

namespace {

constexpr uint32_t kIdleWaitMs = 100;

// Valid only for entries whose Item was set to a result record, as ClassifyResults does.
const tagTRV_FILE_FIND_RESULT* RecordOf(const tagTRV_CAT_FILE& file)
{
    return static_cast<const tagTRV_FILE_FIND_RESULT*>(file.Item);
}

bool IsDirectory(const tagTRV_CAT_FILE& file)
{
    return RecordOf(file)->ResultType == TRV_SEARCH_RESULT_DIR;
}

// 1 when the stop event is set (a missing event never is).
bool StopRequested(TRV_Event* stop, uint32_t milliseconds)
{
    // Every wait result except a timeout counts as a stop, so a failed wait ends the walk too.
    return stop && stop->Wait(milliseconds) != TRV_WAIT_TIMEOUT;
}

}  // namespace

TRV_SearchClassifier::TRV_SearchClassifier(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                           TRV_ConfigObj* params, TRV_SearchRuleSet* customRules)
    : TRV_CategoryClassifier("TRV_SearchClassifier", config, userConfig, params, customRules)
{
}

TRV_SearchClassifier::~TRV_SearchClassifier()
{
    // The walk is this class's: the thread ends before the class does.
    StopProcess();
}

void TRV_SearchClassifier::Bind(TRV_SearchReport* report)
{
    m_Report = report;
    m_PathHash = report ? report->GetPathHash() : nullptr;
    m_UserList = report ? report->GetUserList() : nullptr;
    m_ReadyResults = 0;
    m_UpdateId = 0;
}

int TRV_SearchClassifier::StartProcess(TRV_SearchReport* report, uint32_t mode, int fullRun, int filter)
{
    // The old thread must be gone first, because the next lines clear the categories and replace
    // the report it reads.
    StopProcess();
    ClearAll();
    Bind(report);
    m_FollowReport = fullRun ? 0 : 1;
    m_Filter = filter;
    return StartThread(mode, report ? report->GetResultCount() : 0);
}

int TRV_SearchClassifier::DoClassify(TRV_SearchReport* report, uint32_t mode, TRV_MemPool1* pool)
{
    if (GetProcessStatus() == TRV_STATUS_RUNNING)
        return 0;
    SetCatAllocator(pool);
    if (!ClearAll())
        return 0;
    Bind(report);
    // A value of 1 left by an earlier following run would keep this call in WalkFiles until the
    // stop event.
    m_FollowReport = 0;
    return RunClassification(mode, report ? report->GetResultCount() : 0);
}

int TRV_SearchClassifier::AcceptsMode(uint32_t mode) const
{
    if (mode <= TRV_CLS_MODE_RULES)
        return 1;
    return (mode >= TRV_CLS_MODE_RULE_NAME && mode <= TRV_CLS_MODE_AYEAR) ||
           (mode >= TRV_CLS_MODE_CHOUR && mode <= TRV_CLS_MODE_GROUP_DOMAIN) || mode == TRV_CLS_MODE_LFN;
}

// In a single pass, 2500 results make batches of 1000, 1000 and 500 and raise m_UpdateId by 3. The
// stop event is looked at after each batch, the last included, so a stop at that point still gives
// 0. A following run has no natural end, so there a stop is the normal finish and gives 1.
int TRV_SearchClassifier::WalkFiles()
{
    TRV_Event* stop = GetStopEvent();
    for (;;) {
        if (m_ReadyResults < m_Report->GetResultCount()) {
            {
                // The lock covers one batch and is released before the wait below, which lets
                // readers in between batches.
                std::lock_guard<std::mutex> lock(m_CatLock);
                // A record that cannot be fetched is tried again with the
                // next batch; a single pass gives up on it.
                if (!ClassifyResults(TRV_SEARCH_CLS_BATCH) && !m_FollowReport)
                    return 0;
            }
            ++m_UpdateId;
        } else if (!m_FollowReport) {
            return 1;
        }
        const bool waiting = m_ReadyResults < m_Report->GetResultCount();
        // The thread sleeps only when it follows the report and has caught up; otherwise the event
        // is just polled.
        if (StopRequested(stop, waiting || !m_FollowReport ? 0 : kIdleWaitMs))
            return m_FollowReport ? 1 : 0;
    }
}

int TRV_SearchClassifier::ClassifyResults(uint32_t count)
{
    const uint32_t total = m_Report->GetResultCount();
    const uint32_t first = m_ReadyResults;
    // Takes the smaller of count and what is left: with 2500 results and the cursor at 2000, last
    // is 2500. The subtraction relies on the cursor not being past total, which WalkFiles checks
    // before the call.
    const uint32_t last = first + (total - first < count ? total - first : count);
    for (uint32_t index = first; index < last; ++index) {
        tagTRV_FILE_FIND_RESULT* record = nullptr;
        if (!m_Report->GetResult(index, &record) || !record)
            return 0;
        if (record->Name && record->ResultId != TRV_SEARCH_RESULT_DELETED) {
            tagTRV_CAT_FILE file {};
            file.Name = record->Name;
            file.Size = record->Size;
            file.Attributes = record->Attributes;
            file.CreationTime = record->CreationTime;
            file.ModificationTime = record->ModificationTime;
            file.LastAccessTime = record->AccessTime;
            file.Selected = 1;
            file.Item = record;
            // A result that cannot join its category is left out; the run
            // goes on.
            ClassifyFile(file);
        }
        // Moves after each result, skipped ones included, so it is a position and not a number of
        // classified results. When a fetch fails, it stays on that record and the earlier ones are
        // not counted twice.
        m_ReadyResults = index + 1;
    }
    return 1;
}

// Returning from inside the switch leaves *handled at 1; a break leads to the 0 below, which marks
// the file as not dealt with here.
int TRV_SearchClassifier::ClassifyOwnMode(const tagTRV_CAT_FILE& file, int* handled)
{
    *handled = 1;
    const uint32_t mode = GetClsMode();
    switch (mode) {
    case TRV_CLS_MODE_EXTENSION:
    case TRV_CLS_MODE_PLUGIN:
    case TRV_CLS_MODE_SIZE:
    case TRV_CLS_MODE_DIRECTORY:
        if (IsDirectory(file)) {
            CountProcessed(0);
            return 1;
        }
        break;
    case TRV_CLS_MODE_RULE_NAME:
        return CountFile(TRV_SearchResultTask::GetRuleName(RecordOf(file)), file, 0);
    case TRV_CLS_MODE_GROUP:
    case TRV_CLS_MODE_USER_DOMAIN:
    case TRV_CLS_MODE_GROUP_DOMAIN:
        return ClassifyByAccount(file, mode);
    case TRV_CLS_MODE_LFN:
        if (IsDirectory(file))
            return ClassifyDirectoryByLfn(file);
        break;
    default:
        break;
    }
    *handled = 0;
    return 1;
}

int TRV_SearchClassifier::ClassifyByAccount(const tagTRV_CAT_FILE& file, uint32_t mode)
{
    char path[TRV_MAX_PATH];
    char name[TRV_MAX_NAME] = "";
    char domain[TRV_MAX_NAME] = "";
    // Stays in force when the path cannot be built, the lookup fails or the name comes back empty.
    const char* category = TRV_SEARCH_UNKNOWN_OWNER;
    if (BuildFullPath(file, path, sizeof(path))) {
        if (mode == TRV_CLS_MODE_GROUP) {
            if (TRV_GetFileGroup(path, name, sizeof(name)) && name[0])
                category = name;
        } else {
            const int found = mode == TRV_CLS_MODE_USER_DOMAIN
                                  ? TRV_GetFileUserEx(path, name, sizeof(name), domain, sizeof(domain))
                                  : TRV_GetFileGroupEx(path, name, sizeof(name), domain, sizeof(domain));
            if (found && domain[0])
                category = domain;
        }
    }
    return CountFile(category, file, 0);
}

int TRV_SearchClassifier::ClassifyDirectoryByLfn(const tagTRV_CAT_FILE& file)
{
    GetCatReport()->AddTotals(file.Size);
    char directory[TRV_MAX_PATH];
    if (!GetFileDir(file, directory, sizeof(directory)))
        return CountFile(nullptr, file, 1);
    // The length is judged with one added, so a directory of exactly TRV_CLS_WINDOWS_MAX_PATH
    // characters already counts as long.
    const size_t length = strlen(directory) + 1;
    return CountFile(length > TRV_CLS_WINDOWS_MAX_PATH ? TRV_CLS_LONG_FILE_NAME : TRV_CLS_NORMAL_FILE_NAME, file, 1);
}

int TRV_SearchClassifier::GetFileDir(const tagTRV_CAT_FILE& file, char* buffer, uint32_t size)
{
    const char* path = m_PathHash ? m_PathHash->GetPath(RecordOf(file)->DirId) : nullptr;
    return path && TRV_StrnCpy(buffer, path, size);
}

const char* TRV_SearchClassifier::GetRecordedOwner(const tagTRV_CAT_FILE& file)
{
    if (!m_Report->GetShowUsers() || !m_UserList)
        return nullptr;
    const char* owner = TRV_SearchResultTask::GetOwnerName(m_UserList, RecordOf(file)->UserId);
    // Compares addresses, not text; the placeholder for an unknown owner is turned into null, the
    // same answer as when users are not shown.
    return owner == TRV_SEARCH_UNKNOWN_OWNER ? nullptr : owner;
}

int TRV_SearchClassifier::FillFileTask(const tagTRV_CAT_FILE& file, TRV_FileTask* task)
{
    return TRV_SearchResultTask::Fill(task, m_PathHash, m_UserList, RecordOf(file));
}
