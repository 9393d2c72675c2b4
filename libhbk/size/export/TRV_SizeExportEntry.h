// TRV_SizeExportEntry: the figures every size report writer shows for one
// entry of a directory, so that all formats agree on them:
// - files: for a directory entry its node's FilterFiles when the file filter
//   is active, else TotalFiles; a file entry counts 1 when the filter is off
//   or the file matched it, else 0. Only entries with files are exported.
// - dirs: the node's TotalDirs for a directory entry, 0 for a file.
// - space: the node's FilterSpace or TotalSpace (same test) for a directory
//   entry; a counted file's size, else 0.
// - percent: space / the containing directory's space (FilterSpace or
//   TotalSpace by the same test) x 100; 0 when either is 0.
// Also: the path of an entry in the flat layouts (the directory's path,
// "/" when it does not end in one, the name), the owner name shown in the
// detailed columns (the one placeholder "NA" of every format when owners
// are hidden or unknown), the dates of the entry rows ("NA" for an unknown
// time) and the export root. Static functions over a report that does
// not change while they run.
#pragma once

#include <cstdint>
#include <string>

#include "fs/TRV_Users.h"
#include "size/TRV_SizeTree.h"

class TRV_SizeReport;

// The owner placeholder of every format.
constexpr const char* TRV_SIZE_OWNER_NA = TRV_UNKNOWN_OWNER_TEXT;
// Date format flags of the CSV entry rows.
constexpr uint32_t TRV_SIZE_EXPORT_DATE_FLAGS = 1027;

// One exported entry with its figures.
struct tagTRV_SIZE_EXPORT_ENTRY {
    const tagTRV_SIZE_LIST_ITEM* Item;
    TRV_SizeTree* Directory;  // the directory holding the entry
    int IsDir;                // Item->SubTree is set
    uint32_t Dirs;
    uint32_t Files;
    uint64_t Space;
    double Percent;
};

class TRV_SizeExportEntry {
public:
    // The files and space of a directory node under the filter flag.
    static uint32_t GetDirFiles(const TRV_SizeTree* node, int filterActive);
    static uint64_t GetDirSpace(const TRV_SizeTree* node, int filterActive);
    // The file count of an entry (its node's files, or 0/1 for a file).
    static uint32_t GetFileCount(const tagTRV_SIZE_LIST_ITEM* item, int filterActive);
    // Fills the figures of an entry of the directory.
    static void Fill(TRV_SizeTree* directory, const tagTRV_SIZE_LIST_ITEM* item, int filterActive,
                     tagTRV_SIZE_EXPORT_ENTRY* entry);
    // part / whole x 100, 0 when either is 0.
    static double Percent(uint64_t part, uint64_t whole);

    // The export root: the report's export tree when set, else its tree.
    static TRV_SizeTree* GetExportRoot(TRV_SizeReport* report);
    // The node's full path (BuildFullNameEx); "" for the root or when it
    // does not fit.
    static std::string GetFullPath(const TRV_SizeTree* node);
    // directory + "/" + name; no separator added when the directory is
    // empty or already ends with "/".
    static std::string BuildEntryPath(const std::string& directory, const char* name);
    // The owner's user name when the report shows owners and the id is
    // known, else the placeholder.
    static const char* GetOwnerName(TRV_SizeReport* report, uint32_t userId, const char* placeholder);
    // An entry time as the dates of the entry rows (format flags).
    static std::string FormatDate(uint64_t absTime, uint32_t formatFlags = TRV_SIZE_EXPORT_DATE_FLAGS);
    // The row that stands for the entries the files-per-directory limit
    // left out of a directory's list, for the formats that have no
    // "N of M entries" line: "… 120 more entries, 5,315 files" (the files
    // of the directory's entries less shownFiles, those of the rows shown).
    static std::string CutNote(const TRV_SizeTree* directory, int filterActive, uint32_t shown, uint32_t total,
                               uint64_t shownFiles);
    // The same text for counts known: entries left out and their files.
    static std::string CutNote(uint64_t more, uint64_t left);
    // TRV_FormatSize and TRV_FormatPercent as strings.
    static std::string FormatSize(uint64_t bytes);
    static std::string FormatPercent(double percent);
};
