// TRV_SizeExportWalk: the walk of a size tree that every size report writer
// shares, with the writer's rows supplied by a Visitor. It also keeps the
// progress of the export (total and processed entries, reported to the
// reporter's SetProgress). One walk serves one export on the reporter's
// thread; the report and tree must not change meanwhile.
//
// Run() starts at the export root (the report's export tree, else its whole
// tree) and walks from each of its level roots (TRV_SizeReport::
// GetLevelRoots: the report's inputs), in turn: the directories above them
// are not walked - a level root's section is headed by its full path - and
// the levels count from each level root (depth 0). Total entries = the sum
// over the level roots of their entry count plus CalcTotalItems of each of
// their directory entries. Each directory at depth d:
// 1. d >= the reporter's export levels: nothing, success (0xFFFFFFFF: all).
// 2. Its entries are sorted (the report's sorting mode and the filter flag;
//    a failing sort is ignored) and its full path is built.
// 3. Visitor::BeginDirectory(node, its entry in the parent or null for a
//    level root, depth, path); IsFirstDirectory() tells the first call of
//    the walk (where a category block goes).
// 4. With subdirsFirst (the XML tree layout) the subdirectories whose file
//    count is not 0 are walked here, in sorted order.
// 5. Each entry in sorted order: processed + 1 and SetProgress(processed /
//    total x 100, truncated); an entry whose file count is not 0 goes to
//    Visitor::ExportEntry with its figures (TRV_SizeExportEntry). The
//    per-directory count then grows by the count rule:
//      TRV_SIZE_WALK_COUNT_EXPORTED - every exported entry (CSV, XML flat);
//      TRV_SIZE_WALK_COUNT_EXAMINED - every entry examined (HTML, text,
//        PDF, XLSX);
//      TRV_SIZE_WALK_COUNT_FILES - exported file entries (XML tree);
//    and the entries stop once it has reached the reporter's files per
//    directory. When entries with files are left then,
//    Visitor::EntriesCut tells how many of them the directory shows and
//    how many it has (its entries with files).
// 6. Without subdirsFirst the subdirectories whose file count is not 0 are
//    walked now (also those beyond the files-per-directory limit).
// 7. Visitor::EndDirectory with the same arguments as BeginDirectory.
// 8. When the reporter's thread was asked to stop, the walk fails here, so
//    a stopped export ends after the directory it was in.
// A visitor call returning 0 ends the walk with 0 (the first failing write
// ends the export); TRV_SIZE_WALK_END ends it early with success (a format's
// row cap).
#pragma once

#include <cstdint>
#include <string>

#include "size/export/TRV_SizeExportEntry.h"

class TRV_SizeReport;
class TRV_SizeReporter;

constexpr uint32_t TRV_SIZE_WALK_COUNT_EXPORTED = 0;
constexpr uint32_t TRV_SIZE_WALK_COUNT_EXAMINED = 1;
constexpr uint32_t TRV_SIZE_WALK_COUNT_FILES = 2;

// Visitor results besides 0 (fail) and 1 (go on).
constexpr int TRV_SIZE_WALK_END = 2;

class TRV_SizeExportWalk {
public:
    class Visitor {
    public:
        virtual ~Visitor() = default;
        // 1 during the walk's first BeginDirectory call.
        int IsFirstDirectory() const { return m_FirstDirectory; }
        virtual int BeginDirectory(TRV_SizeTree* node, const tagTRV_SIZE_LIST_ITEM* parentItem, uint32_t depth,
                                   const char* path);
        virtual int ExportEntry(const tagTRV_SIZE_EXPORT_ENTRY& entry, const char* directoryPath,
                                uint32_t depth) = 0;
        virtual int EndDirectory(TRV_SizeTree* node, const tagTRV_SIZE_LIST_ITEM* parentItem, uint32_t depth,
                                 const char* path);
        // The files-per-directory limit left entries of the directory out:
        // `shown` of its `total` entries with files went to ExportEntry.
        virtual int EntriesCut(TRV_SizeTree* node, const char* path, uint32_t depth, uint32_t shown, uint32_t total);

    private:
        friend class TRV_SizeExportWalk;
        int m_FirstDirectory = 0;
    };

    TRV_SizeExportWalk(TRV_SizeReporter* reporter, TRV_SizeReport* report, Visitor* visitor,
                       uint32_t countRule, int subdirsFirst = 0);

    // Levels and entries per directory tighter than the reporter's (a
    // format's own caps); call before Run.
    void SetLimits(uint32_t exportLevels, uint32_t filesPerDir)
    {
        m_ExportLevels = exportLevels;
        m_FilesPerDir = filesPerDir;
    }

    // Walks from the export root; 1, or 0 when a visitor call failed.
    int Run();

    TRV_SizeTree* GetRoot() const { return m_Root; }
    // The full paths of the export root's level roots, joined by ", " (the
    // heading of a flat layout); "" for the unnamed root of a tree.
    static std::string GetLevelRootsText(TRV_SizeReport* report);
    // The number of entries below a node (its entries and everything under
    // its directory entries): the progress total of an export from it.
    static uint32_t CountEntries(const TRV_SizeTree* root);
    uint32_t GetTotalEntries() const { return m_TotalEntries; }
    uint32_t GetProcessedEntries() const { return m_ProcessedEntries; }
    // Counts one examined entry and reports the progress.
    void StepProgress();

private:
    // The walk from a node, its directories on a stack of their own (a
    // deep tree costs no thread stack).
    int WalkDirectory(TRV_SizeTree* node, const tagTRV_SIZE_LIST_ITEM* parentItem, uint32_t depth);
    // Steps 5 of one directory: its entries up to the files per directory.
    int ExportEntries(TRV_SizeTree* node, const char* path, uint32_t depth);
    int StopRequested() const;

    TRV_SizeReporter* m_Reporter;
    TRV_SizeReport* m_Report;
    Visitor* m_Visitor;
    uint32_t m_CountRule;
    int m_SubdirsFirst;
    int m_FilterActive;
    int m_Opened;  // directories begun so far
    uint32_t m_ExportLevels;
    uint32_t m_FilesPerDir;
    TRV_SizeTree* m_Root;
    uint32_t m_TotalEntries;
    uint32_t m_ProcessedEntries;
};
