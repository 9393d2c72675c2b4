/*
 * Finds, when made, the list item that leads to each input of the report, by searching the input's
 * parent directory. Sorting, totals and paths are then answered from those items, which belong to
 * the report's tree and must stay alive as long as the rows are used. Fewer than two inputs, or an
 * input without such an item, leave HasRows false and the list empty.
 */
#include "size/TRV_SizeTopRows.h"

#include <algorithm>

#include "core/TRV_Types.h"
#include "size/TRV_SizeReport.h"
#include "size/TRV_SizeTree.h"

TRV_SizeTopRows::TRV_SizeTopRows(TRV_SizeReport* report)
{
    if (!report)
        return;
    report->GetLevelRoots(report->GetSizeTree(), &m_Inputs);
    if (m_Inputs.size() < 2)
        return;
    for (TRV_SizeTree* input : m_Inputs) {
        TRV_SizeTree* parent = input->GetParentTree();
        tagTRV_SIZE_LIST_ITEM* found = nullptr;
        for (tagTRV_SIZE_LIST_ITEM* item = parent ? parent->GetItemList() : nullptr; item && !found;
             item = item->Next) {
            if (item->SubTree == input)
                found = item;
        }
        // An input that is the tree's root holds every other one: no rows.
        if (!found) {
            m_Items.clear();
            return;
        }
        m_Items.push_back(found);
    }
    // Set last, so that every early return above leaves HasRows false.
    m_List = true;
}

std::vector<tagTRV_SIZE_LIST_ITEM*> TRV_SizeTopRows::GetRows(uint32_t mode, int filtered) const
{
    if (!HasRows())
        return {};
    // A copy is sorted: m_Items keeps the order of the inputs, which GetInputPaths returns. The
    // sort is stable, so inputs with equal keys stay in that order too.
    std::vector<tagTRV_SIZE_LIST_ITEM*> rows = m_Items;
    const bool descending = mode == 0 || mode == 1;
    std::stable_sort(rows.begin(), rows.end(), [&](const tagTRV_SIZE_LIST_ITEM* a, const tagTRV_SIZE_LIST_ITEM* b) {
        const uint64_t x = TRV_SizeTree::SortKey(a, mode, filtered);
        const uint64_t y = TRV_SizeTree::SortKey(b, mode, filtered);
        return descending ? x > y : x < y;
    });
    return rows;
}

bool TRV_SizeTopRows::IsRow(const TRV_SizeTree* node) const
{
    return HasRows() && node &&
           std::any_of(m_Items.begin(), m_Items.end(),
                       [node](const tagTRV_SIZE_LIST_ITEM* item) { return item->SubTree == node; });
}

uint64_t TRV_SizeTopRows::GetTotalSpace(int filtered) const
{
    // Adds up the rows still listed, so an input passed to Forget no longer counts.
    uint64_t total = 0;
    for (const tagTRV_SIZE_LIST_ITEM* item : m_Items)
        total += filtered ? item->SubTree->GetFilterSpace() : item->SubTree->GetTotalSpace();
    return total;
}

uint32_t TRV_SizeTopRows::GetTotalFiles(int filtered) const
{
    uint32_t total = 0;
    for (const tagTRV_SIZE_LIST_ITEM* item : m_Items)
        total += filtered ? item->SubTree->GetFilterFiles() : item->SubTree->GetTotalFiles();
    return total;
}

std::vector<std::string> TRV_SizeTopRows::GetInputPaths() const
{
    std::vector<std::string> paths;
    for (const tagTRV_SIZE_LIST_ITEM* item : m_Items)
        paths.push_back(FullPath(item->SubTree));
    return paths;
}

void TRV_SizeTopRows::Forget(const TRV_SizeTree* node)
{
    m_Items.erase(std::remove_if(m_Items.begin(), m_Items.end(),
                                 [node](const tagTRV_SIZE_LIST_ITEM* item) { return item->SubTree == node; }),
                  m_Items.end());
}

std::string TRV_SizeTopRows::FullPath(const TRV_SizeTree* node)
{
    char path[TRV_MAX_PATH] = {};
    uint32_t length = 0;
    // A null node or a path that cannot be built gives an empty string, so GetInputPaths still
    // returns one entry for each row.
    if (!node || !node->BuildFullNameEx(path, sizeof(path), &length))
        return std::string();
    return path;
}
