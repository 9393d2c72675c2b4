/*
 * Applies a rule list to a size tree and writes the outcome into the tree itself: a Match mark on
 * each item and four filter figures on each directory. SetFilter binds the inputs and starts the
 * thread; ThreadFunc runs DoFilter, which walks the tree with FilterSizeTree and tests single
 * files with FilterFile. The grand totals reach the report only after a complete walk. Callers
 * follow the run through the status and progress, and the tree must not be read as a finished
 * result before the status is completed.
 */
#include "size/TRV_SizeFilter.h"

#include <new>
#include <vector>

#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "fs/TRV_FileTask.h"
#include "rules/TRV_SearchRule.h"
#include "engine/TRV_StoredFileTask.h"
#include "size/TRV_SizeReport.h"
#include "threads/TRV_Event.h"

TRV_SizeFilter::TRV_SizeFilter(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params)
    : m_Config(config),
      m_UserConfig(userConfig),
      m_Params(params),
      m_ProcessStatus(TRV_STATUS_IDLE),
      m_Report(nullptr),
      m_Node(nullptr),
      m_UserList(nullptr),
      m_TotalFiles(0),
      m_Progress(0),
      m_ProcessedFiles(0),
      m_ProcessedSpace(0),
      m_MatchedFiles(0),
      m_MatchedSpace(0),
      m_RuleList(nullptr),
      m_Task(nullptr)
{
}

// The task pointer is not copied: it points to a local variable of the other object's DoFilter and
// is valid only during that call.
TRV_SizeFilter::TRV_SizeFilter(const TRV_SizeFilter& other) : TRV_ThreadObj(other.NeedWindowsCOM()), m_Task(nullptr)
{
    CopyFields(other);
}

TRV_SizeFilter& TRV_SizeFilter::operator=(const TRV_SizeFilter& other)
{
    if (this != &other) {
        // The own thread must end first, since it reads and writes the fields that CopyFields
        // replaces.
        StopProcess();
        CopyFields(other);
    }
    return *this;
}

void TRV_SizeFilter::CopyFields(const TRV_SizeFilter& other)
{
    m_Config = other.m_Config;
    m_UserConfig = other.m_UserConfig;
    m_Params = other.m_Params;
    uint32_t status = other.m_ProcessStatus.load();
    // The copy has no thread of its own, so a running status would never change; it starts as
    // idle. A final status is taken over.
    m_ProcessStatus = status == TRV_STATUS_RUNNING ? TRV_STATUS_IDLE : status;
    m_Report = other.m_Report;
    m_Node = other.m_Node;
    m_UserList = other.m_UserList;
    m_TotalFiles = other.m_TotalFiles;
    m_Progress = other.m_Progress.load();
    m_ProcessedFiles = other.m_ProcessedFiles;
    m_ProcessedSpace = other.m_ProcessedSpace;
    m_MatchedFiles = other.m_MatchedFiles;
    m_MatchedSpace = other.m_MatchedSpace;
    m_RuleList = other.m_RuleList;
}

TRV_SizeFilter::~TRV_SizeFilter()
{
    StopProcess();
}

int TRV_SizeFilter::StopProcess()
{
    // A completed, failed or canceled run also gets here, so its thread is released before the
    // next start. The status is set after Unlock, which overwrites a final status that ThreadFunc
    // stored in the meantime.
    if (m_ProcessStatus != TRV_STATUS_IDLE) {
        Unlock(__FILE__);
        m_ProcessStatus = TRV_STATUS_IDLE;
    }
    return 1;
}

// Resets the counters of this object only. The marks and figures in the tree, the totals in the
// report and the bound pointers stay.
int TRV_SizeFilter::ClearAll()
{
    StopProcess();
    m_ProcessStatus = TRV_STATUS_IDLE;
    m_TotalFiles = 0;
    m_Progress = 0;
    m_ProcessedFiles = 0;
    m_ProcessedSpace = 0;
    m_MatchedFiles = 0;
    m_MatchedSpace = 0;
    return 1;
}

int TRV_SizeFilter::SetFilter(TRV_SizeReport* report, TRV_SizeTree* node, TRV_SearchRuleList* rules)
{
    StopProcess();
    ClearAll();
    m_Report = report;
    m_UserList = report ? report->GetUserList() : nullptr;
    m_Node = node;
    m_RuleList = rules;
    m_TotalFiles = node ? node->GetTotalFiles() : 0;
    // Set before the thread starts: a short run could otherwise finish first and have its final
    // status overwritten with running, leaving a poller waiting forever.
    m_ProcessStatus = TRV_STATUS_RUNNING;
    uint32_t error = 0;
    if (!Lock("TRV_SizeFilter::SetFilter", &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeFilter::SetFilter: Cannot start process thread");
        m_ProcessStatus = TRV_STATUS_FAILED;
        return 0;
    }
    // 1 only means that the thread was started. Null arguments are not refused here; they make
    // DoFilter return 0, and the status then becomes failed.
    return 1;
}

uint32_t TRV_SizeFilter::ThreadFunc()
{
    int result = DoFilter();
    if (result) {
        // Progress is stored before the status, so whoever sees completed also reads 100.
        m_Progress = 100;
        m_ProcessStatus = TRV_STATUS_COMPLETED;
    } else {
        m_Progress = 0;
        TRV_Event* stop = GetStopEvent();
        // DoFilter returns 0 both for a stop request and for missing inputs; the stop event tells
        // canceled from failed.
        m_ProcessStatus = stop && stop->Wait(0) == 1 ? TRV_STATUS_CANCELED : TRV_STATUS_FAILED;
    }
    return 1;
}

int TRV_SizeFilter::DoFilter()
{
    if (!m_Report || !m_Node || !m_RuleList)
        return 0;
    // The report shows zero matches from here until the walk is complete. After a canceled run it
    // stays at zero, although part of the tree already carries new marks.
    m_Report->SetFilterFiles(0);
    m_Report->SetFilterSpace(0);
    TRV_FileTask task;
    // One task serves all files of the walk. It lives on this stack frame, so the pointer is
    // cleared as soon as the walk returns.
    m_Task = &task;
    int result = FilterSizeTree(m_Node);
    m_Task = nullptr;
    if (!result)
        return 0;
    m_Report->SetFilterFiles(m_MatchedFiles);
    m_Report->SetFilterSpace(m_MatchedSpace);
    return 1;
}

int TRV_SizeFilter::FilterSizeTree(TRV_SizeTree* node)
{
    // Depth first on a stack of its own: a directory's figures go to its
    // parent once all its items are done.
    struct Frame {
        TRV_SizeTree* Node;
        tagTRV_SIZE_LIST_ITEM* Item;  // the node's item in its parent
        tagTRV_SIZE_LIST_ITEM* Next;
    };
    std::vector<Frame> stack;
    auto enter = [&](TRV_SizeTree* directory, tagTRV_SIZE_LIST_ITEM* item) {
        // Old figures are cleared on entering a directory, because the walk only adds to them;
        // without this a second filter would pile up on the first.
        directory->SetFilterFileCount(0);
        directory->SetFilterItems(0);
        directory->SetFilterFiles(0);
        directory->SetFilterSpace(0);
        stack.push_back({directory, item, directory->GetItemList()});
    };
    enter(node, nullptr);
    while (!stack.empty()) {
        Frame& frame = stack.back();
        tagTRV_SIZE_LIST_ITEM* item = frame.Next;
        if (item) {
            // Must happen before enter: its push_back may move the vector's storage, after which
            // the frame reference is no longer valid.
            frame.Next = item->Next;
            if (item->SubTree)
                enter(item->SubTree, item);
            else
                FilterFile(frame.Node, item);
            continue;
        }
        // The stop event is looked at once per finished directory, not per file. A missing event
        // ends the walk as well.
        TRV_Event* stop = GetStopEvent();
        if (!stop || stop->Wait(0) != TRV_WAIT_TIMEOUT)
            return 0;
        // A copy, since pop_back destroys the frame that the reference points to.
        const Frame done = frame;
        stack.pop_back();
        // The start node has no item in a parent (Item is null), so there is nothing to mark or
        // add up, and the walk is done.
        if (stack.empty())
            break;
        TRV_SizeTree* parent = stack.back().Node;
        TRV_SizeTree* child = done.Node;
        // A directory matches when at least one file somewhere below it does; its own name and
        // dates are not tested.
        done.Item->Match = child->GetFilterFiles() ? 1 : 0;
        parent->SetFilterFiles(parent->GetFilterFiles() + child->GetFilterFiles());
        parent->SetFilterSpace(parent->GetFilterSpace() + child->GetFilterSpace());
        // A matching directory counts as one item, however many files it holds. Two matching files
        // of 100 and 50 bytes plus a subdirectory with three matches of 300 bytes in all give 3
        // items, 5 files and 450 bytes, while the file count stays 2.
        if (done.Item->Match)
            parent->SetFilterItems(parent->GetFilterItems() + 1);
    }
    return 1;
}

int TRV_SizeFilter::FilterFile(TRV_SizeTree* node, tagTRV_SIZE_LIST_ITEM* item)
{
    int matched = 0;
    tagTRV_SEARCH_RESULT result {};
    // The return value of Match is ignored, so a rule error on one file does not end the walk.
    if (m_Task && node->FillFileTask(m_Task, m_UserList, item))
        TRV_StoredFileTask::Match(m_RuleList, m_Task, GetStopEvent(), &result, &matched);
    // Written for misses too, which removes the mark of an earlier filter.
    item->Match = matched;
    if (matched) {
        // File count covers files directly in this directory, while files and space also receive
        // the sums of subdirectories later in FilterSizeTree.
        node->SetFilterFileCount(node->GetFilterFileCount() + 1);
        node->SetFilterItems(node->GetFilterItems() + 1);
        node->SetFilterFiles(node->GetFilterFiles() + 1);
        node->SetFilterSpace(node->GetFilterSpace() + item->Size);
        ++m_MatchedFiles;
        m_MatchedSpace += item->Size;
    }
    ++m_ProcessedFiles;
    m_ProcessedSpace += item->Size;
    // The check avoids a division by zero. The product is formed in 64 bits, because 50,000,000
    // files times 100 is already beyond 32 bits; 50 of 200 files give 25.
    if (m_TotalFiles)
        m_Progress = static_cast<uint32_t>(static_cast<uint64_t>(m_ProcessedFiles) * 100 / m_TotalFiles);
    return 1;
}
