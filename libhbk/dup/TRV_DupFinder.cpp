/*
 * Searches the files recorded in a duplicate report and copies the matches into a search report.
 * StartSearch checks and prepares everything in the caller's thread, then starts ThreadFunc, which
 * times Search and publishes the outcome. Search updates the progress as it goes through atomics,
 * so other threads can poll it. Failures on a single file are skipped, while a failure to store a
 * result ends the run.
 */
#include "dup/TRV_DupFinder.h"

#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "dup/TRV_DupFile.h"
#include "engine/TRV_StoredFileTask.h"
#include "dup/TRV_DupReport.h"
#include "dup/TRV_DupSet.h"
#include "fs/TRV_FileTask.h"
#include "reports/TRV_UserInfo.h"
#include "reports/TRV_UserList.h"
#include "rules/TRV_SearchRule.h"
#include "search/TRV_SearchReport.h"
#include "settings/TRV_SearchOperation.h"
#include "text/TRV_Time.h"
#include "threads/TRV_Event.h"

TRV_DupFinder::TRV_DupFinder(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params)
    : m_Config(config),
      m_UserConfig(userConfig),
      m_Params(params),
      m_StatusString(TRV_DUP_FINDER_IDLE),
      m_ProcessStatus(TRV_STATUS_IDLE)
{
}

TRV_DupFinder::~TRV_DupFinder()
{
    ClearAll();
}

// Also runs Unlock after a search that has already ended, since its status stays completed or
// failed until cleared. The status string is left alone; ClearAll resets it.
int TRV_DupFinder::StopAll()
{
    if (m_ProcessStatus != TRV_STATUS_IDLE) {
        Unlock(__FILE__);
        m_ProcessStatus = TRV_STATUS_IDLE;
    }
    return 1;
}

int TRV_DupFinder::ClearAll()
{
    StopAll();
    m_ProcessStatus = TRV_STATUS_IDLE;
    m_StatusString = TRV_DUP_FINDER_IDLE;
    m_Error = 0;
    m_Progress = 0;
    m_ProcessedFiles = 0;
    m_TotalFiles = 0;
    m_TotalSpace = 0;
    m_SetFiles = 0;
    return 1;
}

int TRV_DupFinder::StartSearch(TRV_DupReport* report, TRV_SearchOperation* operation, TRV_SearchReport* searchReport)
{
    // Comes before the argument check, so even a call with a null argument stops a running search
    // and clears its counters.
    ClearAll();
    if (!report || !operation || !searchReport)
        return 0;
    m_Report = report;
    m_PathHash = report->GetPathHash();
    m_UserList = report->GetUserList();
    m_Operation = operation;
    m_SearchReport = searchReport;
    m_ProcessTime = 0;
    m_FilesPerSec = 0.0;
    TRV_UserInfo* unknown = nullptr;
    if (!searchReport->GetUserList()->AddUser(TRV_HBK_UNKNOWN_OWNER, &unknown))
        return 0;
    if (!operation->Init(m_Config, m_Params, nullptr))
        return 0;
    m_TotalFiles = report->GetTotalFiles();
    m_TotalSpace = report->GetTotalSpace();
    // Adds to the 0 that ClearAll left; without that reset a second search would count the files
    // of both runs.
    for (auto* node = report->GetSetList()->GetHead(); node; node = node->m_Next)
        m_SetFiles += node->m_Item->GetFileCount();
    m_StatusString = TRV_DUP_FINDER_RUNNING;
    // Status and text are set before the thread starts, because the thread writes its own final
    // values and may finish first.
    m_ProcessStatus = TRV_STATUS_RUNNING;
    uint32_t error = 0;
    if (!Lock("TRV_DupFinder::StartSearch", &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_DupFinder::StartSearch: cannot start process thread (ERR:%u)", error);
        m_StatusString = TRV_DUP_FINDER_NOT_STARTED;
        m_ProcessStatus = TRV_STATUS_FAILED;
        return 0;
    }
    return 1;
}

uint32_t TRV_DupFinder::ThreadFunc()
{
    const uint64_t start = TRV_GetTickCountUs();
    const int ok = Search();
    uint64_t elapsed = (TRV_GetTickCountUs() - start) / 1000;
    m_ProcessTime = elapsed;
    // Only the divisor is raised to 1 ms; the stored process time stays 0 for a very short run.
    // For example, 5000 files in 250 ms give 20000 per second.
    if (!elapsed)
        elapsed = 1;
    m_FilesPerSec = m_TotalFiles / (static_cast<double>(elapsed) / 1000.0);
    m_Progress = ok ? 100 : 0;
    m_StatusString = ok ? TRV_DUP_FINDER_DONE : TRV_DUP_FINDER_FAILED;
    // Written last, so a poller that sees the final status also finds the time, rate, progress and
    // text in place.
    m_ProcessStatus = ok ? TRV_STATUS_COMPLETED : TRV_STATUS_FAILED;
    return ok ? 1 : 0;
}

int TRV_DupFinder::Search()
{
    TRV_FileTask task;
    TRV_Event* stop = GetStopEvent();
    uint32_t processed = 0;
    for (auto* setNode = m_Report->GetSetList()->GetHead(); setNode; setNode = setNode->m_Next) {
        for (auto* node = setNode->m_Item->GetFileList()->GetHead(); node; node = node->m_Next) {
            const TRV_DupFile* file = node->m_Item;
            tagTRV_SEARCH_RESULT result {};
            result.State = TRV_SEARCH_STATE_NO_MATCH;
            // The tests run in order and stop at the first failure. A file whose task cannot be
            // built or whose rules fail is treated as no match, and the search goes on.
            if (TRV_StoredFileTask::Fill(&task, m_PathHash, m_UserList, file->GetPathId(), file->GetStoredFile()) &&
                m_Operation->Evaluate(&task, stop, &result) && result.State == TRV_SEARCH_STATE_MATCH) {
                uint32_t error = 0;
                const char* owner = TRV_StoredFileTask::GetOwnerName(m_UserList, file->GetUserId());
                if (!m_SearchReport->AddResult(m_Operation, &task, owner, &result, &error)) {
                    // Kept even when the limit lets the run count as completed, so GetError can
                    // tell a cut-off search from a full one.
                    m_Error = error;
                    // The result limit ends the search with what it found.
                    return error == TRV_ERR_RESULT_LIMIT ? 1 : 0;
                }
            }
            ++processed;
            m_ProcessedFiles = processed;
            // Progress over the files of the sets: the header's total counts
            // every file the search that made the report scanned.
            m_Progress = m_SetFiles ? static_cast<uint32_t>(static_cast<uint64_t>(processed) * 100u / m_SetFiles) : 0;
        }
        // Checked after each set, not each file, so a large set is finished first. A missing event
        // just means the search cannot be stopped here.
        if (stop && stop->Wait(0) == TRV_WAIT_OBJECT) {
            m_Error = TRV_ERR_STOPPED;
            return 1;
        }
    }
    return 1;
}
