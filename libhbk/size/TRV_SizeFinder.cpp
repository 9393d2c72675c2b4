/*
 * Evaluates a search operation's rules on the files stored in a size report's tree and puts the
 * matches into a search report. StartSearch keeps the borrowed pointers, publishes the running
 * status and starts the thread; there ThreadFunc calls DoSearch, which walks the chosen nodes with
 * SearchSizeTree and hands their files to SearchFile. The walk ends with a return value and an
 * error code, which ThreadFunc turns into the final status. Status and progress are atomics,
 * because the polling thread reads them while the search thread writes.
 */
#include "size/TRV_SizeFinder.h"

#include <algorithm>
#include <vector>

#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "fs/TRV_FileTask.h"
#include "reports/TRV_UserList.h"
#include "rules/TRV_SearchRule.h"
#include "search/TRV_SearchReport.h"
#include "settings/TRV_SearchOperation.h"
#include "engine/TRV_StoredFileTask.h"
#include "size/TRV_SizeReport.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"
#include "threads/TRV_Event.h"

namespace {

// The walk's own code for a stop request; ThreadFunc compares with it to tell canceled from
// failed.
constexpr uint32_t kStopped = 100120;
constexpr const char* kIdle = "Idle";
constexpr const char* kRunning = "Search in Progress, Please Wait ...";
constexpr const char* kCompleted = "Search Operation Completed";
constexpr const char* kCanceled = "Operation Canceled";
constexpr const char* kFailed = "Search Operation Failed";
constexpr const char* kCannotStart = "Cannot Start Search Operation";

}  // namespace

TRV_SizeFinder::TRV_SizeFinder(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params)
    : m_Config(config),
      m_UserConfig(userConfig),
      m_Params(params),
      m_StatusString(),
      m_ProcessStatus(TRV_STATUS_IDLE),
      m_ErrorCode(0),
      m_Report(nullptr),
      m_Nodes(nullptr),
      m_UserList(nullptr),
      m_Operation(nullptr),
      m_SearchReport(nullptr),
      m_Progress(0),
      m_ProcessedFiles(0),
      m_TotalFiles(0),
      m_TotalSpace(0),
      m_ElapsedMs(0),
      m_FilesPerSec(0),
      m_Task(nullptr)
{
    TRV_StrnCpy(m_StatusString, kIdle, sizeof(m_StatusString));
}

TRV_SizeFinder::~TRV_SizeFinder()
{
    StopAll();
}

// The text is written before the atomic status, so a caller that sees the new status also finds
// its text.
void TRV_SizeFinder::SetStatus(uint32_t status, const char* text)
{
    TRV_StrnCpy(m_StatusString, text, sizeof(m_StatusString));
    m_ProcessStatus = status;
}

int TRV_SizeFinder::StopAll()
{
    // A search that has ended by itself still has a status other than idle, so Unlock runs for it
    // too before the next start.
    if (m_ProcessStatus != TRV_STATUS_IDLE) {
        Unlock(__FILE__);
        m_ProcessStatus = TRV_STATUS_IDLE;
    }
    return 1;
}

int TRV_SizeFinder::ClearAll()
{
    StopAll();
    m_ProcessStatus = TRV_STATUS_IDLE;
    m_ErrorCode = 0;
    m_Progress = 0;
    m_ProcessedFiles = 0;
    m_TotalFiles = 0;
    m_TotalSpace = 0;
    m_ElapsedMs = 0;
    m_FilesPerSec = 0;
    return 1;
}

int TRV_SizeFinder::StartSearch(TRV_SizeReport* report, TRV_List<TRV_SizeTree*>* nodes,
                                TRV_SearchOperation* operation, TRV_SearchReport* searchReport)
{
    StopAll();
    ClearAll();
    if (!report || !nodes || !operation || !searchReport)
        return 0;
    m_Report = report;
    m_UserList = report->GetUserList();
    m_Nodes = nodes;
    m_Operation = operation;
    m_SearchReport = searchReport;
    TRV_UserInfo* unknown = nullptr;
    if (!searchReport->GetUserList()->AddUser(TRV_HBK_UNKNOWN_OWNER, &unknown) ||
        !operation->Init(m_Config, m_Params, nullptr))
        return 0;
    m_TotalFiles = report->GetTotalFiles();
    m_TotalSpace = report->GetTotalSpace();
    // Running is set before the thread starts: set afterwards, it could overwrite the final status
    // of a search that ended at once.
    SetStatus(TRV_STATUS_RUNNING, kRunning);
    // The thread's start reports into a variable of its own: a search that
    // ends at once sets m_ErrorCode itself, which must not be overwritten.
    uint32_t startError = 0;
    if (!Lock("TRV_SizeFinder::StartSearch", &startError)) {
        m_ErrorCode = startError;
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeFinder::StartSearch: cannot start process thread (ERR:%lu)",
                   static_cast<unsigned long>(m_ErrorCode));
        SetStatus(TRV_STATUS_FAILED, kCannotStart);
        return 0;
    }
    return 1;
}

uint32_t TRV_SizeFinder::ThreadFunc()
{
    const uint64_t start = TRV_GetTickCountUs();
    uint32_t error = 0;
    TRV_FileTask task;
    m_Task = &task;
    const int result = DoSearch(&error);
    m_Task = nullptr;
    // 5,000 files in 2,000,000 microseconds give 2000 ms and 5000 / 2.0 = 2500 files per second.
    m_ElapsedMs = (TRV_GetTickCountUs() - start) / 1000;
    // Files looked at per second; a search under a millisecond has no rate.
    m_FilesPerSec = m_ElapsedMs ? static_cast<double>(m_ProcessedFiles) / (static_cast<double>(m_ElapsedMs) / 1000.0)
                                : 0.0;
    // Error code, time and rate are stored before SetStatus, so a caller that has seen a final
    // status reads finished values.
    m_ErrorCode = error;
    // A reached limit ends the walk with result 0 like a failure, but counts as completed, and
    // progress goes to 100 although files may remain unsearched.
    if (result || error == TRV_SEARCH_RESULT_LIMIT) {
        if (error == TRV_SEARCH_RESULT_LIMIT)
            TRV_REPORT(TRV_LEVEL_WARNING, "TRV_SizeFinder: the result limit was reached; the search stopped early");
        m_Progress = 100;
        SetStatus(TRV_STATUS_COMPLETED, kCompleted);
    } else if (error == kStopped) {
        SetStatus(TRV_STATUS_CANCELED, kCanceled);
    } else {
        m_Progress = 0;
        SetStatus(TRV_STATUS_FAILED, kFailed);
    }
    return 1;
}

int TRV_SizeFinder::DoSearch(uint32_t* error)
{
    TRV_Event* stop = GetStopEvent();
    for (auto* node = m_Nodes->GetHead(); node; node = node->m_Next) {
        // An empty list entry is skipped; a node that fails ends the whole search.
        if (node->m_Item && !SearchSizeTree(node->m_Item, error))
            return 0;
        if (stop && stop->Wait(0) != TRV_WAIT_TIMEOUT) {
            *error = kStopped;
            return 0;
        }
    }
    return 1;
}

int TRV_SizeFinder::SearchSizeTree(TRV_SizeTree* node, uint32_t* error)
{
    // Depth first on a stack of its own; a stop is seen after each directory.
    struct Frame {
        TRV_SizeTree* Node;
        tagTRV_SIZE_LIST_ITEM* Next;
    };
    std::vector<Frame> stack;
    stack.push_back({node, node->GetItemList()});
    TRV_Event* stop = GetStopEvent();
    while (!stack.empty()) {
        Frame& frame = stack.back();
        tagTRV_SIZE_LIST_ITEM* item = frame.Next;
        if (item) {
            // The frame moves on before the push: push_back may reallocate the vector, after which
            // the reference is no longer valid.
            frame.Next = item->Next;
            if (item->SubTree) {
                stack.push_back({item->SubTree, item->SubTree->GetItemList()});
            } else if (!SearchFile(frame.Node, item, error)) {
                return 0;
            }
            continue;
        }
        stack.pop_back();
        if (stop && stop->Wait(0) != TRV_WAIT_TIMEOUT) {
            *error = kStopped;
            return 0;
        }
    }
    return 1;
}

int TRV_SizeFinder::SearchFile(TRV_SizeTree* node, tagTRV_SIZE_LIST_ITEM* item, uint32_t* error)
{
    // A file whose task cannot be filled stays unmatched and still counts as processed.
    int matched = 0;
    tagTRV_SEARCH_RESULT result {};
    if (m_Task && node->FillFileTask(m_Task, m_UserList, item))
        TRV_StoredFileTask::Match(m_Operation->GetSearchRules(), m_Task, GetStopEvent(), &result, &matched);
    if (matched) {
        const char* owner = TRV_StoredFileTask::GetOwnerName(m_UserList, item->UserId);
        uint32_t addError = 0;
        // The code of a refused result goes up unchanged, so that ThreadFunc can recognize the
        // result limit. The refused file is not counted as processed.
        if (!m_SearchReport->AddResult(m_Operation, m_Task, owner, &result, &addError)) {
            *error = addError;
            return 0;
        }
    }
    ++m_ProcessedFiles;
    // Without a total the progress stays 0. The product is computed in 64 bits, since 50,000,000
    // files times 100 exceed 32 bits; the cap covers more files than the stored total.
    if (m_TotalFiles)
        m_Progress = static_cast<uint32_t>(
            std::min<uint64_t>(static_cast<uint64_t>(m_ProcessedFiles) * 100 / m_TotalFiles, 100));
    return 1;
}
