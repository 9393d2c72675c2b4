/*
 * Walks two size trees in step, using an explicit stack of directory pairs, and files each
 * difference in a change report. Compare stores its arguments in members and starts the thread;
 * ThreadFunc runs the public DoCompare, which records the totals, collects the nodes above the
 * inputs and passes both roots to the protected DoCompare for the walk. ChangeItemIndex matches
 * children by name and tells the walk when the search for new items can be skipped. The counters
 * and m_AboveInputs belong to the object, so it serves one comparison at a time.
 */
#include "reportdocs/TRV_SizeChangeManager.h"

#include <cinttypes>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/TRV_Reporter.h"
#include "reportdocs/TRV_SizeChangeReport.h"
#include "size/TRV_SizeReport.h"
#include "size/TRV_SizeTree.h"
#include "text/TRV_String.h"
#include "threads/TRV_Event.h"

namespace {

constexpr uint32_t kStatusIdle = 10;
constexpr uint32_t kStatusRunning = 11;
constexpr uint32_t kStatusCompleted = 1;
constexpr uint32_t kStatusFailed = 0;
constexpr uint32_t kStatusCanceled = 17;

const char* const kRunningText = "Operation In Progress, Please Wait ...";

// Directories with more items than this find names through a hash.
constexpr uint32_t kHashFrom = 16;

// The items of one directory node by name: the first item of each name.
// Two reports of one tree usually list a directory's items in the same
// order, so a lookup first tries the item after the last one found; only a
// miss builds the hash of the names (or, for a few items, searches them).
class ChangeItemIndex {
public:
    // The index only points into the node's item list, and its hash keys are views of the item
    // names, so the tree must outlive it and stay unchanged. A null name counts as an empty one
    // throughout.
    explicit ChangeItemIndex(const TRV_SizeTree* node) : m_Node(node), m_Cursor(node->GetItemList()) {}

    tagTRV_SIZE_LIST_ITEM* Find(const char* name)
    {
        // A miss leaves the cursor in place, so an item missing on this side does not break the
        // run. With items a, b here, the lookups a, x, b find a and b through the cursor and only
        // x needs the search below.
        if (m_Cursor && strcmp(m_Cursor->Name ? m_Cursor->Name : "", name ? name : "") == 0) {
            tagTRV_SIZE_LIST_ITEM* found = m_Cursor;
            m_Cursor = found->Next;
            ++m_InOrder;
            return found;
        }
        const std::string_view key(name ? name : "");
        tagTRV_SIZE_LIST_ITEM* found = nullptr;
        // A directory of 16 items is searched from its head, one of 17 goes through the hash. Both
        // ways give the first item of a repeated name.
        if (m_Node->GetItemCount() > kHashFrom) {
            found = Hashed(key);
        } else {
            for (tagTRV_SIZE_LIST_ITEM* item = m_Node->GetItemList(); item && !found; item = item->Next)
                if (key == std::string_view(item->Name ? item->Name : ""))
                    found = item;
        }
        // The cursor continues behind the item found, so a block that merely moved is matched in
        // order again after one search. The flag stays set for good, because items may have been
        // jumped over and the count alone no longer proves that all were seen.
        if (found) {
            m_Cursor = found->Next;
            m_OutOfOrder = 1;
        }
        return found;
    }
    // 1 when the lookups found every item, each once, in the node's order.
    int FoundAllInOrder() const { return !m_OutOfOrder && m_InOrder == m_Node->GetItemCount() ? 1 : 0; }

private:
    tagTRV_SIZE_LIST_ITEM* Hashed(std::string_view key)
    {
        // An empty map means it is not built yet: Find comes here only for nodes with more than 16
        // items, so a built map has entries. emplace ignores a name already present, which keeps
        // the first item.
        if (m_Items.empty()) {
            m_Items.reserve(m_Node->GetItemCount());
            for (tagTRV_SIZE_LIST_ITEM* item = m_Node->GetItemList(); item; item = item->Next)
                m_Items.emplace(std::string_view(item->Name ? item->Name : ""), item);
        }
        auto found = m_Items.find(key);
        return found == m_Items.end() ? nullptr : found->second;
    }

    const TRV_SizeTree* m_Node;
    tagTRV_SIZE_LIST_ITEM* m_Cursor;
    uint32_t m_InOrder = 0;
    int m_OutOfOrder = 0;
    std::unordered_map<std::string_view, tagTRV_SIZE_LIST_ITEM*> m_Items;
};

// The path of an item of a directory whose path is dir: never a doubled
// separator ("/" + "a" is "/a"); below the root the name alone.
std::string ChildPath(const std::string& dir, const char* name)
{
    std::string path = dir;
    if (!path.empty() && path.back() != '/')
        path += '/';
    path += name ? name : "";
    return path;
}

// One directory pair of the walk and where it stands.
struct tagTRV_CHANGE_FRAME {
    // Next and SecondItems hold the position within the pair, so the walk can leave a frame for a
    // child directory and later resume it where it stopped.
    TRV_SizeTree* First;
    TRV_SizeTree* Second;
    std::string Path;
    tagTRV_SIZE_LIST_ITEM* Next;  // the next item of First to compare
    ChangeItemIndex SecondItems;
    tagTRV_CHANGE_FRAME(TRV_SizeTree* first, TRV_SizeTree* second, std::string path)
        : First(first), Second(second), Path(std::move(path)), Next(first->GetItemList()), SecondItems(second)
    {
    }
};

}  // namespace

TRV_SizeChangeManager::TRV_SizeChangeManager(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                             TRV_ConfigObj* params, TRV_ProgressObj* progressTarget)
    : m_Config(config),
      m_UserConfig(userConfig),
      m_Params(params),
      m_ProgressTarget(progressTarget),
      m_ProcessStatus(kStatusIdle)
{
    TRV_StrnCpy(m_StatusString, "Idle", sizeof(m_StatusString));
}

TRV_SizeChangeManager::~TRV_SizeChangeManager()
{
    // StopAll acts only while a comparison is running. The second Unlock covers a thread that
    // already ended by itself, so that it is joined before the members it used go away.
    StopAll();
    Unlock(__FILE__);
}

void TRV_SizeChangeManager::SetStatusString(const char* text)
{
    TRV_StrnCpy(m_StatusString, text, sizeof(m_StatusString));
}

int TRV_SizeChangeManager::Compare(TRV_SizeReport* first, TRV_SizeReport* second,
                                   TRV_SizeChangeReport* changeReport)
{
    if (m_ProcessStatus == kStatusRunning) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeChangeManager::Compare: already running");
        return 0;
    }
    Unlock(__FILE__);  // joins the thread of an earlier run
    m_FirstReport = first;
    m_SecondReport = second;
    m_ChangeReport = changeReport;
    m_Progress = 0;
    m_TotalDirs = 0;
    m_CurrentDir = 0;
    m_Canceled = 0;
    // Set before the thread starts: a short comparison could finish before Lock returns, and a
    // later assignment would overwrite its final status.
    m_ProcessStatus = kStatusRunning;
    SetStatusString(kRunningText);
    uint32_t error = 0;
    if (!Lock("TRV_SizeChangeManager::Compare", &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeChangeManager::Compare: cannot start process thread (ERR:%" PRIu32 ")",
                   error);
        m_ProcessStatus = kStatusFailed;
        SetStatusString("Error");
        return 0;
    }
    return 1;
}

int TRV_SizeChangeManager::StopAll()
{
    if (m_ProcessStatus == kStatusRunning) {
        m_Canceled = 1;
        Unlock(__FILE__);
    }
    return 1;
}

uint32_t TRV_SizeChangeManager::ThreadFunc()
{
    uint32_t error = 0;
    const int done = DoCompare(m_FirstReport, m_SecondReport, m_ChangeReport, GetStopEvent(), &error);
    // A stopped run also returns 1, so the error code has to be looked at before done alone is
    // taken as completion. Progress keeps its last value here, unlike in the two other cases.
    if (done && error == TRV_SIZE_CHANGE_STOPPED) {
        // Stopped: the change list holds what was found so far.
        m_Canceled = 1;
        m_ProcessStatus = kStatusCanceled;
    } else if (done) {
        m_Progress = 100;
        m_ProcessStatus = kStatusCompleted;
    } else {
        m_Progress = 0;
        m_ProcessStatus = kStatusFailed;
    }
    return 1;
}

int TRV_SizeChangeManager::DoCompare(TRV_SizeReport* first, TRV_SizeReport* second,
                                     TRV_SizeChangeReport* changeReport, TRV_Event* stopEvent, uint32_t* error)
{
    if (error)
        *error = 0;
    if (!first || !second || !changeReport) {
        if (error)
            *error = 100138;
        return 0;
    }
    // Must come first, because the directory total below is read from the change report, which
    // takes it from the first report here.
    changeReport->UpdateResults(first, second);
    m_TotalDirs = changeReport->GetTotalDirs1();
    // Without a stored total the directories are counted from the tree. Two top-level subtrees
    // whose CalcTotalDirs gives 3 and 0 make (1 + 3) + (1 + 0) = 5; the root itself is not
    // counted.
    if (m_TotalDirs == 0) {
        for (const tagTRV_SIZE_LIST_ITEM* item = first->GetSizeTree()->GetItemList(); item; item = item->Next)
            if (item->SubTree)
                m_TotalDirs += 1 + item->SubTree->CalcTotalDirs();
    }
    if (changeReport->IsOptionSet(TRV_SIZE_CHANGE_FLAG_SPACE) && first->GetTotalSpace() != second->GetTotalSpace())
        changeReport->AddChange(TRV_SIZE_CHANGE_TOTAL_SPACE, nullptr, first->GetTotalSpace(),
                                second->GetTotalSpace());
    if (changeReport->IsOptionSet(TRV_SIZE_CHANGE_FLAG_FILES) && first->GetTotalFiles() != second->GetTotalFiles())
        changeReport->AddChange(TRV_SIZE_CHANGE_TOTAL_FILES, nullptr, first->GetTotalFiles(),
                                second->GetTotalFiles());
    m_AboveInputs.clear();
    std::vector<TRV_SizeTree*> inputs;
    first->GetLevelRoots(first->GetSizeTree(), &inputs);
    for (const TRV_SizeTree* input : inputs)
        for (const TRV_SizeTree* node = input->GetParentTree(); node; node = node->GetParentTree())
            m_AboveInputs.insert(node);
    uint32_t walkError = 0;
    const int walked = DoCompare(first->GetSizeTree(), second->GetSizeTree(), changeReport, stopEvent, &walkError);
    m_AboveInputs.clear();
    // A stop counts as success for the caller, with walkError telling it apart from a full run.
    if (walked || walkError == TRV_SIZE_CHANGE_STOPPED) {
        if (error)
            *error = walkError;
        return 1;
    }
    if (error)
        *error = walkError;
    return 0;
}

void TRV_SizeChangeManager::DirectoryDone()
{
    ++m_CurrentDir;
    // The product is made in 64 bits, as 32 bits would overflow from 42,949,673 directories on.
    // The cap is needed because the root pair is counted as done even where the total leaves it
    // out: 6 pairs of 5 give 120, shown as 100.
    const uint32_t progress =
        m_TotalDirs ? static_cast<uint32_t>(static_cast<uint64_t>(m_CurrentDir) * 100 / m_TotalDirs) : 0;
    m_Progress = progress > 100 ? 100 : progress;
    if (m_ProgressTarget)
        m_ProgressTarget->SetProgress(m_Progress);
}

// error must point to a variable, as the public overload's walkError does; it is written on a stop
// or a failed add. A return of 0 with error untouched means a null argument.
int TRV_SizeChangeManager::DoCompare(TRV_SizeTree* first, TRV_SizeTree* second, TRV_SizeChangeReport* report,
                                     TRV_Event* stopEvent, uint32_t* error)
{
    if (!first || !second || !report)
        return 0;
    const uint32_t flags = report->GetChangeFlags();
    const uint32_t limit = report->GetMaxChanges();
    int failed = 0;
    int limitReached = 0;
    // Adds a change; 1 to go on, 0 when the walk ends: the change could not
    // be added (failed), or the list reached the report's limit, which ends
    // the whole comparison with success.
    auto add = [&](uint32_t type, const std::string& name, uint64_t value1, uint64_t value2) {
        if (!report->AddChange(type, name.c_str(), value1, value2)) {
            failed = 1;
            return 0;
        }
        // Tested after the change is in, so the change that reaches the limit is kept. The totals
        // added before the walk count too: starting from an empty list with a limit of 3, two
        // totals leave room for one change here.
        if (report->GetChangeCount() >= limit) {
            limitReached = 1;
            return 0;
        }
        return 1;
    };

    // The pairs being walked, the innermost last: each frame goes on with
    // its next item once the pair pushed above it is done.
    std::vector<tagTRV_CHANGE_FRAME> stack;
    std::string rootPath;
    {
        uint32_t length = 0;
        char buffer[TRV_MAX_PATH];
        if (first->BuildFullNameEx(buffer, sizeof(buffer), &length))
            rootPath = buffer;
    }
    if (stopEvent && stopEvent->Wait(0) == TRV_WAIT_OBJECT) {
        *error = TRV_SIZE_CHANGE_STOPPED;
        return 0;
    }
    stack.emplace_back(first, second, rootPath);
    while (!stack.empty()) {
        tagTRV_CHANGE_FRAME& frame = stack.back();
        int descended = 0;
        while (!descended && frame.Next) {
            tagTRV_SIZE_LIST_ITEM* a = frame.Next;
            // Moved on before the item is handled, so that the frame resumes with the following
            // item after a descent.
            frame.Next = a->Next;
            tagTRV_SIZE_LIST_ITEM* b = frame.SecondItems.Find(a->Name);
            // The path is made only for a change or a pair walked into.
            std::string path;
            auto named = [&]() -> const std::string& {
                if (path.empty())
                    path = ChildPath(frame.Path, a->Name);
                return path;
            };
            if (a->SubTree) {
                if (b && b->SubTree) {
                    TRV_SizeTree* da = a->SubTree;
                    TRV_SizeTree* db = b->SubTree;
                    const bool above = m_AboveInputs.count(da) != 0;
                    // The add call stands last in the condition, so it runs only for a wanted and
                    // real difference; its 0 then ends the loop, and failed or limitReached says
                    // why.
                    if ((flags & TRV_SIZE_CHANGE_FLAG_SPACE) && !above && da->GetTotalSpace() != db->GetTotalSpace() &&
                        !add(TRV_SIZE_CHANGE_DIR_SPACE, named(), da->GetTotalSpace(), db->GetTotalSpace()))
                        break;
                    if ((flags & TRV_SIZE_CHANGE_FLAG_FILES) && !above && da->GetTotalFiles() != db->GetTotalFiles() &&
                        !add(TRV_SIZE_CHANGE_DIR_FILES, named(), da->GetTotalFiles(), db->GetTotalFiles()))
                        break;
                    // The stop event is polled once per directory pair, not per file, so a stop
                    // takes effect at the next descent.
                    if (stopEvent && stopEvent->Wait(0) == TRV_WAIT_OBJECT) {
                        *error = TRV_SIZE_CHANGE_STOPPED;
                        return 0;
                    }
                    // Growing the vector may move the frames and leave the frame reference
                    // dangling. The path argument is a local string, not part of a frame, so it
                    // survives the move.
                    stack.emplace_back(da, db, named());  // frame is not used after this
                    descended = 1;
                } else if ((flags & TRV_SIZE_CHANGE_FLAG_DELETED_DIRS) &&
                           !add(TRV_SIZE_CHANGE_DELETED_DIR, named(), a->SubTree->GetTotalSpace(),
                                a->SubTree->GetTotalFiles())) {
                    break;
                }
            } else if (b && !b->SubTree) {
                if ((flags & TRV_SIZE_CHANGE_FLAG_FILE_SIZE) && a->Size != b->Size &&
                    !add(TRV_SIZE_CHANGE_FILE_SIZE, named(), a->Size, b->Size))
                    break;
            } else if ((flags & TRV_SIZE_CHANGE_FLAG_DELETED_FILES) &&
                       !add(TRV_SIZE_CHANGE_DELETED_FILE, named(), a->Size, 1)) {
                break;
            }
        }
        if (failed) {
            *error = TRV_SIZE_CHANGE_ADD_FAILED;
            return 0;
        }
        if (limitReached)
            return 1;
        if (descended)
            continue;
        // Every item of the first node is done: the second node's new items.
        // Every item of the second node found by name: nothing is new.
        const int allFound = frame.SecondItems.FoundAllInOrder();
        // The second pass repeats the matching with the sides swapped, and only the presence of
        // the name matters. It is skipped when the first pass already met each item of the second
        // node in order.
        if (!allFound && (flags & (TRV_SIZE_CHANGE_FLAG_NEW_DIRS | TRV_SIZE_CHANGE_FLAG_NEW_FILES))) {
            ChangeItemIndex firstItems(frame.First);
            for (tagTRV_SIZE_LIST_ITEM* b = frame.Second->GetItemList(); b; b = b->Next) {
                if (firstItems.Find(b->Name))
                    continue;
                if (b->SubTree) {
                    if ((flags & TRV_SIZE_CHANGE_FLAG_NEW_DIRS) &&
                        !add(TRV_SIZE_CHANGE_NEW_DIR, ChildPath(frame.Path, b->Name), b->SubTree->GetTotalSpace(),
                             b->SubTree->GetTotalFiles()))
                        break;
                } else if ((flags & TRV_SIZE_CHANGE_FLAG_NEW_FILES) &&
                           !add(TRV_SIZE_CHANGE_NEW_FILE, ChildPath(frame.Path, b->Name), b->Size, 1)) {
                    break;
                }
            }
            if (failed) {
                *error = TRV_SIZE_CHANGE_ADD_FAILED;
                return 0;
            }
            if (limitReached)
                return 1;
        }
        // Reached only when both passes are through, so children are counted before their parent,
        // and a pair cut short by a stop, a failure or the limit is not counted.
        DirectoryDone();
        stack.pop_back();
    }
    return 1;
}
