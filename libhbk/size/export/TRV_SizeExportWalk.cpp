#include "size/export/TRV_SizeExportWalk.h"

#include "size/export/TRV_SizeReporter.h"
#include "size/TRV_SizeReport.h"
#include "threads/TRV_Event.h"

int TRV_SizeExportWalk::Visitor::BeginDirectory(TRV_SizeTree*, const tagTRV_SIZE_LIST_ITEM*, uint32_t, const char*)
{
    return 1;
}

int TRV_SizeExportWalk::Visitor::EndDirectory(TRV_SizeTree*, const tagTRV_SIZE_LIST_ITEM*, uint32_t, const char*)
{
    return 1;
}

TRV_SizeExportWalk::TRV_SizeExportWalk(TRV_SizeReporter* reporter, TRV_SizeReport* report, Visitor* visitor,
                                       uint32_t countRule, int subdirsFirst)
    : m_Reporter(reporter),
      m_Report(report),
      m_Visitor(visitor),
      m_CountRule(countRule),
      m_SubdirsFirst(subdirsFirst),
      m_FilterActive(reporter ? reporter->IsFilterActive() : 0),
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
    double share = static_cast<double>(m_ProcessedEntries) / static_cast<double>(m_TotalEntries) * 100.0;
    m_Reporter->SetProgress(static_cast<uint32_t>(share));
}

int TRV_SizeExportWalk::Run()
{
    if (!m_Root || !m_Visitor)
        return 0;
    m_TotalEntries = CountEntries(m_Root);
    return WalkDirectory(m_Root, nullptr, 0) ? 1 : 0;
}

int TRV_SizeExportWalk::WalkSubdirectories(TRV_SizeTree* node, uint32_t depth)
{
    for (const tagTRV_SIZE_LIST_ITEM* item = node->GetItemList(); item; item = item->Next) {
        if (!item->SubTree || !TRV_SizeExportEntry::GetDirFiles(item->SubTree, m_FilterActive))
            continue;
        int result = WalkDirectory(item->SubTree, item, depth + 1);
        if (result != 1)
            return result;
    }
    return 1;
}

// 1 go on, 0 failed, TRV_SIZE_WALK_END stop with success.
int TRV_SizeExportWalk::WalkDirectory(TRV_SizeTree* node, const tagTRV_SIZE_LIST_ITEM* parentItem, uint32_t depth)
{
    if (depth >= m_ExportLevels)
        return 1;
    node->SortItems(m_Report ? m_Report->GetSortingMode() : 0, m_FilterActive);
    std::string path = TRV_SizeExportEntry::GetFullPath(node);
    int result = m_Visitor->BeginDirectory(node, parentItem, depth, path.c_str());
    if (result != 1)
        return result;
    if (m_SubdirsFirst) {
        result = WalkSubdirectories(node, depth);
        if (result != 1)
            return result;
    }
    uint32_t count = 0;
    for (const tagTRV_SIZE_LIST_ITEM* item = node->GetItemList(); item; item = item->Next) {
        StepProgress();
        tagTRV_SIZE_EXPORT_ENTRY entry {};
        TRV_SizeExportEntry::Fill(node, item, m_FilterActive, &entry);
        if (entry.Files) {
            result = m_Visitor->ExportEntry(entry, path.c_str(), depth);
            if (result != 1)
                return result;
        }
        if (m_CountRule == TRV_SIZE_WALK_COUNT_EXAMINED ||
            (entry.Files && (m_CountRule == TRV_SIZE_WALK_COUNT_EXPORTED || !entry.IsDir)))
            ++count;
        if (count >= m_FilesPerDir)
            break;
    }
    if (!m_SubdirsFirst) {
        result = WalkSubdirectories(node, depth);
        if (result != 1)
            return result;
    }
    result = m_Visitor->EndDirectory(node, parentItem, depth, path.c_str());
    if (result == 1 && StopRequested())
        return 0;
    return result;
}

int TRV_SizeExportWalk::StopRequested() const
{
    TRV_Event* stop = m_Reporter ? m_Reporter->GetStopEvent() : nullptr;
    return stop && stop->Wait(0) == 1 ? 1 : 0;
}
