// TRV_SizeTopRows: the top of a disk space report as its window and its web
// pages show it. A report of several inputs (its level roots,
// TRV_SizeReport::GetLevelRoots over its whole tree) shows the inputs
// themselves as its top rows, each named by its full path with its own
// totals, in the report's sorting order: the directories above them hold
// only part of what is in them and are never shown. Up from an input leads
// back to these rows. A report of one input (or of none known) has no such
// rows and opens as it always did.
//
// Borrows the report's tree: the rows point into it, and an input taken out
// of the tree must be forgotten first (Forget). Not thread-safe.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TRV_SizeReport;
class TRV_SizeTree;
struct tagTRV_SIZE_LIST_ITEM;

class TRV_SizeTopRows {
public:
    TRV_SizeTopRows() = default;
    explicit TRV_SizeTopRows(TRV_SizeReport* report);

    // Several inputs: the top of the report is their list.
    // Decided when made: rows forgotten later leave the list a list.
    bool HasRows() const { return m_List; }
    // The report's level roots: the inputs, or the one node a report
    // without rows counts from.
    const std::vector<TRV_SizeTree*>& GetInputs() const { return m_Inputs; }
    // The inputs' items (each in its parent directory's list), sorted as
    // TRV_SizeTree::SortItems sorts (mode 0 size descending, 1 files
    // descending, 2 size ascending, 3 files ascending; filtered: by the
    // filter's figures). Empty without rows.
    std::vector<tagTRV_SIZE_LIST_ITEM*> GetRows(uint32_t mode, int filtered) const;
    // 1 when the node is one of the top rows' inputs: up from it leads back
    // to the rows.
    bool IsRow(const TRV_SizeTree* node) const;
    // The rows' totals (the filter's figures when filtered).
    uint64_t GetTotalSpace(int filtered) const;
    uint32_t GetTotalFiles(int filtered) const;
    // The rows' inputs by their full paths, in the report's order of its
    // inputs.
    std::vector<std::string> GetInputPaths() const;
    // Before the input's node leaves the tree.
    void Forget(const TRV_SizeTree* node);

    // The node's full path, as a top row names its input.
    static std::string FullPath(const TRV_SizeTree* node);

private:
    std::vector<TRV_SizeTree*> m_Inputs;
    std::vector<tagTRV_SIZE_LIST_ITEM*> m_Items;
    bool m_List = false;
};
