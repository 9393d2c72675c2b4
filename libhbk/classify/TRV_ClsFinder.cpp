/*
 * Evaluates a search operation's rules against the entries of a classification report and passes
 * each match to a search report. StartSearch stores the borrowed objects, prepares the operation
 * and starts the thread; ThreadFunc then runs DoSearch, which descends through groups and classes
 * to SearchFile. A 0 return together with an error code climbs back through every level, and
 * ThreadFunc alone decides whether that code means completed, canceled or failed. What callers
 * poll during the search is held in atomics.
 */
#include "classify/TRV_ClsFinder.h"

#include "classify/TRV_ClsReport.h"
#include "clsmodel/TRV_ClsGroupWalk.h"
#include "clsmodel/TRV_ClsResultsClass.h"
#include "clsmodel/TRV_ClsResultsGroup.h"
#include "clsmodel/TRV_ClsResultsModule.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "engine/TRV_StoredFileTask.h"
#include "fs/TRV_FileTask.h"
#include "reports/TRV_HbkFilePool.h"
#include "reports/TRV_UserList.h"
#include "rules/TRV_SearchRule.h"
#include "search/TRV_SearchReport.h"
#include "settings/TRV_SearchOperation.h"
#include "text/TRV_Time.h"
#include "threads/TRV_Event.h"

namespace {

// The texts are literals that live as long as the program, so m_StatusText can switch between them
// as a bare atomic pointer and a polling caller's pointer stays valid.
constexpr const char* kIdle = "Idle";
constexpr const char* kRunning = "Search in Progress, Please Wait ...";
constexpr const char* kCannotStart = "Cannot Start Search Operation";
constexpr const char* kCompleted = "Search Operation Completed";
constexpr const char* kCanceled = "Search Operation Canceled";
constexpr const char* kFailed = "Search Operation Failed";

}  // namespace

TRV_ClsFinder::TRV_ClsFinder(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile)
    : m_Config(config), m_UserConfig(userConfig), m_Profile(profile), m_StatusText(kIdle)
{
}

TRV_ClsFinder::~TRV_ClsFinder()
{
    // Ends the thread while the members it works with still exist.
    ClearAll();
}

int TRV_ClsFinder::StopAll()
{
    // A search that ended by itself still needs the Unlock, so the test is for idle and not for
    // running.
    if (m_ProcessStatus.load() != TRV_STATUS_IDLE) {
        Unlock(__FILE__);
        m_ProcessStatus = TRV_STATUS_IDLE;
    }
    return 1;
}

int TRV_ClsFinder::ClearAll()
{
    StopAll();
    m_ProcessStatus = TRV_STATUS_IDLE;
    m_StatusText = kIdle;
    m_StatusCode = 0;
    m_ReportFiles = 0;
    m_ReportSpace = 0;
    m_FilesSearched = 0;
    m_ProcessTime = 0;
    m_Progress = 0;
    m_FilesPerSec = 0.0;
    return 1;
}

int TRV_ClsFinder::StartSearch(TRV_ClsReport* report, TRV_List<TRV_ClsResultsGroup*>* groups,
                               TRV_List<TRV_ClsResultsClass*>* classes, TRV_SearchOperation* operation,
                               TRV_SearchReport* results)
{
    StopAll();
    ClearAll();
    // Shared by every early exit, so that a refused start leaves status and text in agreement,
    // also after they were already set to running.
    auto fail = [this]() {
        m_ProcessStatus = TRV_STATUS_FAILED;
        m_StatusText = kCannotStart;
        return 0;
    };
    if (!report || !operation || !results) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsFinder::StartSearch: invalid parameters");
        return fail();
    }
    m_Report = report;
    m_PathHash = report->GetPathHash();
    m_Groups = groups;
    m_Classes = classes;
    m_UserList = report->GetUserList();
    m_Operation = operation;
    m_Results = results;
    TRV_UserInfo* unknown = nullptr;
    // Both preparations come before the thread starts; a failure here needs no thread to be
    // stopped.
    if (!results->GetUserList()->AddUser(TRV_USER_UNKNOWN, &unknown) ||
        !operation->Init(m_Config, m_Profile, nullptr))
        return fail();
    m_ReportFiles = report->GetTotalFiles();
    m_ReportSpace = report->GetTotalSpace();
    m_StatusText = kRunning;
    // Running is stored before Lock, because the new thread may reach its final status before Lock
    // returns.
    m_ProcessStatus = TRV_STATUS_RUNNING;
    uint32_t error = 0;
    if (!Lock("TRV_ClsFinder::StartSearch", &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsFinder::StartSearch: cannot start process thread (ERR:%lu)",
                   static_cast<unsigned long>(error));
        m_StatusCode = error;
        return fail();
    }
    return 1;
}

int TRV_ClsFinder::IsStopSet()
{
    TRV_Event* stop = GetStopEvent();
    // Polls without waiting; no stop event at all is treated as a stop.
    return !stop || stop->Wait(0) != TRV_WAIT_TIMEOUT;
}

uint32_t TRV_ClsFinder::ThreadFunc()
{
    const uint64_t started = TRV_GetTickCountUs();
    TRV_FileTask task;
    m_Task = &task;
    uint32_t error = 0;
    const int searched = DoSearch(&error);
    m_Task = nullptr;
    // Microseconds to milliseconds. The rate below turns them into seconds: 300 files in 1500 ms
    // give 200 per second, and a run under 1 ms gives 0 instead of a division by zero.
    const uint64_t elapsed = (TRV_GetTickCountUs() - started) / 1000;
    m_ProcessTime = elapsed;
    m_FilesPerSec = elapsed ? m_FilesSearched.load() / (static_cast<double>(elapsed) / 1000.0) : 0.0;
    // A search ended by the result limit is completed below but keeps the limit's code here, which
    // tells it from a full pass.
    m_StatusCode = searched ? 0 : error;
    if (searched || error == TRV_ERR_RESULT_LIMIT) {
        m_Progress = 100;
        m_StatusText = kCompleted;
        // The status is stored last in each branch, so a caller that sees a final status also
        // finds the matching progress, text and code.
        m_ProcessStatus = TRV_STATUS_COMPLETED;
    } else if (error == TRV_ERR_STOPPED) {
        m_Progress = 0;
        m_StatusText = kCanceled;
        m_ProcessStatus = TRV_STATUS_CANCELED;
    } else {
        m_Progress = 0;
        m_StatusText = kFailed;
        m_ProcessStatus = TRV_STATUS_FAILED;
    }
    return 1;
}

int TRV_ClsFinder::DoSearch(uint32_t* error)
{
    // Chosen classes win and the groups are then not looked at; an empty list counts the same as
    // none.
    if (m_Classes && m_Classes->Count()) {
        for (auto* node = m_Classes->GetHead(); node; node = node->m_Next) {
            if (node->m_Item && !SearchClass(node->m_Item, error))
                return 0;
        }
        return 1;
    }
    // Without chosen groups the search starts from the module's top groups.
    TRV_List<TRV_ClsResultsGroup*>* groups = m_Groups && m_Groups->Count()
                                                 ? m_Groups
                                                 : m_Report->GetResultsModule()->GetGroupList();
    for (auto* node = groups->GetHead(); node; node = node->m_Next) {
        if (node->m_Item && !SearchGroup(node->m_Item, error))
            return 0;
    }
    return 1;
}

int TRV_ClsFinder::SearchGroup(TRV_ClsResultsGroup* top, uint32_t* error)
{
    for (TRV_ClsResultsGroup* group : TRV_ClsGroupsPostOrder(top)) {
        for (auto* node = group->GetClassList()->GetHead(); node; node = node->m_Next) {
            if (node->m_Item && !SearchClass(node->m_Item, error))
                return 0;
        }
        // Tested per group as well, so that a stop is seen in a group without classes or files.
        if (IsStopSet()) {
            *error = TRV_ERR_STOPPED;
            return 0;
        }
    }
    return 1;
}

int TRV_ClsFinder::SearchClass(TRV_ClsResultsClass* cls, uint32_t* error)
{
    TRV_HbkFilePool* pool = cls->GetFilePool();
    // A class without a file pool is success; a 0 here would end the whole search.
    if (!pool)
        return 1;
    for (auto* node = pool->GetFileList()->GetHead(); node; node = node->m_Next) {
        if (node->m_Item && !SearchFile(node->m_Item, error))
            return 0;
        if (IsStopSet()) {
            *error = TRV_ERR_STOPPED;
            return 0;
        }
    }
    return 1;
}

int TRV_ClsFinder::SearchFile(const tagTRV_HBK_FILE_EX* file, uint32_t* error)
{
    tagTRV_SEARCH_RESULT result{};
    // Match's return value tells whether the rules could be evaluated, matched whether the file
    // fits them; both must hold.
    int matched = 0;
    // A file whose directory the report lacks, or whose rules fail, is
    // not matched.
    if (TRV_StoredFileTask::Fill(m_Task, m_PathHash, m_UserList, file) &&
        TRV_StoredFileTask::Match(m_Operation->GetSearchRules(), m_Task, GetStopEvent(), &result, &matched) &&
        matched) {
        const char* owner = TRV_StoredFileTask::GetOwnerName(m_UserList, file->UserId);
        // A refused result ends the whole search with AddResult's error code; this is how the
        // result limit reaches ThreadFunc. The file at hand is then not counted as searched.
        if (!m_Results->AddResult(m_Operation, m_Task, owner, &result, error))
            return 0;
    }
    const uint32_t done = m_FilesSearched.fetch_add(1) + 1;
    if (m_ReportFiles) {
        // The product is formed in 64 bits; 30 files done of 120 give 25. A report total of 0
        // skips the division, and the cap keeps the value within 100.
        const uint64_t progress = static_cast<uint64_t>(done) * 100u / m_ReportFiles;
        m_Progress = static_cast<uint32_t>(progress > 100 ? 100 : progress);
    }
    return 1;
}
