/*
 * Walks the directory tree for a report writer and feeds it one entry at a time. Run first totals
 * the entries below all level roots, then hands each root to WalkDirectory, which keeps open
 * directories as frames on a stack and moves each frame through its steps. Results pass upward as
 * ints: 1 goes on, and any other value leaves all loops at once, so directories still on the stack
 * then get no EndDirectory call. Run does not reset the processed and opened counters, so an
 * object is meant for one Run.
 */
#include "size/export/TRV_SizeExportWalk.h"

#include <string>
#include <vector>

#include "size/export/TRV_SizeReporter.h"
#include "size/TRV_SizeReport.h"
#include "threads/TRV_Event.h"

// The three optional hooks answer 1 by default, so a writer overrides just those it needs;
// ExportEntry has no default.
int TRV_SizeExportWalk::Visitor::BeginDirectory(TRV_SizeTree*, const tagTRV_SIZE_LIST_ITEM*, uint32_t, const char*)
{
    return 1;
}

int TRV_SizeExportWalk::Visitor::EndDirectory(TRV_SizeTree*, const tagTRV_SIZE_LIST_ITEM*, uint32_t, const char*)
{
    return 1;
}

int TRV_SizeExportWalk::Visitor::EntriesCut(TRV_SizeTree*, const char*, uint32_t, uint32_t, uint32_t)
{
    return 1;
}

// Without a reporter nothing is filtered and both limits are TRV_INFINITE. The limits are copied
// here, so SetLimits can replace them without touching the reporter.
TRV_SizeExportWalk::TRV_SizeExportWalk(TRV_SizeReporter* reporter, TRV_SizeReport* report, Visitor* visitor,
                                       uint32_t countRule, int subdirsFirst)
    : m_Reporter(reporter),
      m_Report(report),
      m_Visitor(visitor),
      m_CountRule(countRule),
      m_SubdirsFirst(subdirsFirst),
      m_FilterActive(reporter ? reporter->IsFilterActive() : 0),
      m_Opened(0),
      m_ExportLevels(reporter ? reporter->GetExportLevels() : TRV_INFINITE),
      m_FilesPerDir(reporter ? reporter->GetFilesPerDir() : TRV_INFINITE),
      m_Root(TRV_SizeExportEntry::GetExportRoot(report)),
      m_TotalEntries(0),
      m_ProcessedEntries(0)
{
}

uint32_t TRV_SizeExportWalk::CountEntries(const TRV_SizeTree* root)
{
    if (!root)
        return 0;
    // The root's own entries, then what lies below each directory entry: 3 entries, one of them
    // with a subtree whose CalcTotalItems is 5, give 8.
    uint32_t total = root->GetItemCount();
    for (const tagTRV_SIZE_LIST_ITEM* item = root->GetItemList(); item; item = item->Next) {
        if (item->SubTree)
            total += item->SubTree->CalcTotalItems();
    }
    return total;
}

void TRV_SizeExportWalk::StepProgress()
{
    ++m_ProcessedEntries;
    if (!m_Reporter || !m_TotalEntries)
        return;
    // The cast drops the fraction, so 1 of 3 reports 33. Entries left out by the level or
    // per-directory limit are in the total but are not stepped, so a limited export can end below
    // 100.
    double share = static_cast<double>(m_ProcessedEntries) / static_cast<double>(m_TotalEntries) * 100.0;
    m_Reporter->SetProgress(static_cast<uint32_t>(share));
}

std::string TRV_SizeExportWalk::GetLevelRootsText(TRV_SizeReport* report)
{
    std::vector<TRV_SizeTree*> roots;
    if (report)
        report->GetLevelRoots(TRV_SizeExportEntry::GetExportRoot(report), &roots);
    std::string text;
    for (TRV_SizeTree* root : roots) {
        std::string path = TRV_SizeExportEntry::GetFullPath(root);
        // Skipped before the separator is added, so an unnamed root leaves no stray ", ".
        if (path.empty())
            continue;
        if (!text.empty())
            text += ", ";
        text += path;
    }
    return text;
}

int TRV_SizeExportWalk::Run()
{
    if (!m_Root || !m_Visitor)
        return 0;
    std::vector<TRV_SizeTree*> roots;
    if (m_Report)
        m_Report->GetLevelRoots(m_Root, &roots);
    else
        roots.push_back(m_Root);
    // The total must cover all roots before the first row, because StepProgress divides by it.
    m_TotalEntries = 0;
    for (TRV_SizeTree* root : roots)
        m_TotalEntries += CountEntries(root);
    for (TRV_SizeTree* root : roots) {
        int result = WalkDirectory(root, nullptr, 0);
        if (result != 1)
            return result ? 1 : 0;  // TRV_SIZE_WALK_END ends the whole walk with success
    }
    return 1;
}

int TRV_SizeExportWalk::ExportEntries(TRV_SizeTree* node, const char* path, uint32_t depth)
{
    uint32_t count = 0;
    uint32_t shown = 0;
    const tagTRV_SIZE_LIST_ITEM* item = node->GetItemList();
    for (; item; item = item->Next) {
        StepProgress();
        tagTRV_SIZE_EXPORT_ENTRY entry {};
        TRV_SizeExportEntry::Fill(node, item, m_FilterActive, &entry);
        if (entry.Files) {
            int result = m_Visitor->ExportEntry(entry, path, depth);
            if (result != 1)
                return result;
            ++shown;
        }
        // Take a directory with files, a file, and an entry whose file count is 0: COUNT_EXAMINED
        // counts 3, COUNT_EXPORTED 2, and COUNT_FILES 1.
        if (m_CountRule == TRV_SIZE_WALK_COUNT_EXAMINED ||
            (entry.Files && (m_CountRule == TRV_SIZE_WALK_COUNT_EXPORTED || !entry.IsDir)))
            ++count;
        if (count >= m_FilesPerDir)
            break;
    }
    // The entries the limit left out, when any of them would have shown.
    uint32_t total = shown;
    // After a break, item is the entry that reached the limit and is already handled, so counting
    // starts at the next one. After a full pass item is null and total stays equal to shown. With
    // 2 rows shown and 3 more entries with files left, EntriesCut gets 2 and 5.
    for (item = item ? item->Next : nullptr; item; item = item->Next) {
        if (TRV_SizeExportEntry::GetFileCount(item, m_FilterActive))
            ++total;
    }
    return total > shown ? m_Visitor->EntriesCut(node, path, depth, shown, total) : 1;
}

// 1 go on, 0 failed, TRV_SIZE_WALK_END stop with success.
int TRV_SizeExportWalk::WalkDirectory(TRV_SizeTree* node, const tagTRV_SIZE_LIST_ITEM* parentItem, uint32_t depth)
{
    // A frame runs SubdirsBefore, Entries, End when subdirectories come first, otherwise Entries,
    // SubdirsAfter, End.
    enum class Step { SubdirsBefore, Entries, SubdirsAfter, End };
    struct Frame {
        TRV_SizeTree* Node;
        const tagTRV_SIZE_LIST_ITEM* ParentItem;
        uint32_t Depth;
        std::string Path;
        Step Next;
        const tagTRV_SIZE_LIST_ITEM* Subdir;  // the next item to look at for subdirectories
    };
    std::vector<Frame> stack;
    // Steps 1 to 3 of a directory; a frame for the rest.
    auto open = [&](TRV_SizeTree* directory, const tagTRV_SIZE_LIST_ITEM* item, uint32_t level) {
        // Too deep counts as success without a frame, so the parent just moves on to its next
        // subdirectory.
        if (level >= m_ExportLevels)
            return 1;
        directory->SortItems(m_Report ? m_Report->GetSortingMode() : 0, m_FilterActive);
        std::string path = TRV_SizeExportEntry::GetFullPath(directory);
        // m_Opened counts over all level roots, so the flag is 1 for one call in the whole walk,
        // not one per root.
        m_Visitor->m_FirstDirectory = m_Opened++ == 0 ? 1 : 0;
        int result = m_Visitor->BeginDirectory(directory, item, level, path.c_str());
        m_Visitor->m_FirstDirectory = 0;
        if (result != 1)
            return result;
        // The item list is read after SortItems, so the frame starts at the head of the sorted
        // list.
        stack.push_back({directory, item, level, std::move(path), m_SubdirsFirst ? Step::SubdirsBefore : Step::Entries,
                         directory->GetItemList()});
        return 1;
    };
    int result = open(node, parentItem, depth);
    while (result == 1 && !stack.empty()) {
        Frame& frame = stack.back();
        switch (frame.Next) {
        case Step::SubdirsBefore:
        case Step::SubdirsAfter: {
            const tagTRV_SIZE_LIST_ITEM* item = frame.Subdir;
            while (item && (!item->SubTree || !TRV_SizeExportEntry::GetDirFiles(item->SubTree, m_FilterActive)))
                item = item->Next;
            if (!item) {
                frame.Next = frame.Next == Step::SubdirsBefore ? Step::Entries : Step::End;
                break;
            }
            // Move on before calling open: it pushes onto the vector, which may reallocate and
            // leave the frame reference dangling. Nothing may use frame after that call.
            frame.Subdir = item->Next;
            result = open(item->SubTree, item, frame.Depth + 1);
            break;
        }
        case Step::Entries:
            // If this returns anything but 1, EndDirectory is not called for this directory; a
            // visitor with something open must close it after Run.
            result = ExportEntries(frame.Node, frame.Path.c_str(), frame.Depth);
            frame.Next = m_SubdirsFirst ? Step::End : Step::SubdirsAfter;
            frame.Subdir = frame.Node->GetItemList();
            break;
        case Step::End:
            result = m_Visitor->EndDirectory(frame.Node, frame.ParentItem, frame.Depth, frame.Path.c_str());
            if (result == 1 && StopRequested())
                result = 0;
            stack.pop_back();
            break;
        }
    }
    return result;
}

int TRV_SizeExportWalk::StopRequested() const
{
    TRV_Event* stop = m_Reporter ? m_Reporter->GetStopEvent() : nullptr;
    return stop && stop->Wait(0) == 1 ? 1 : 0;
}
