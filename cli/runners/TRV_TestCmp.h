// TRV_TestCmp: the suite of the hidden "compare_test" command - the
// directory compare engine tested against a source tree and a scratch
// destination. "Analyze Source Dir" lists every item below the source and
// keeps its totals; the rows after it compare against an empty destination
// (one, two and four streams), export the compare report in six formats,
// and compare against a synchronized copy of the source without changes
// and after planned changes to directories, files, file data and extra
// items; each checks the report's counters and every reported change
// against what it did. A run that starts past the analysis still runs the
// analysis first. The destination is accepted as a scratch directory
// (TRV_HbkTestScratch) before it is emptied.
//
// Linux mapping of the planned changes: a creation time cannot be set
// here, so the changes are last-modification times (5) and attributes (7),
// and the attribute added is the read-only one (the hidden one is a name
// starting with "."); creation times are left out of the compare flags,
// since a copy never has its source's creation time.
//
// Created by the command for one run; main thread. The compare manager,
// the directory scout and the reporter work on their own threads and are
// polled.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/TRV_HbkCounters.h"

class TRV_CmpOperation;
class TRV_CmpReport;
class TRV_HbkTool;

class TRV_TestCmp {
public:
    // One row of the test table.
    struct Row {
        const char* Name;
        int (TRV_TestCmp::*Operation)(const Row& row, std::string* result);
        uint32_t Streams;
        uint32_t Format;
    };
    // An expected change: the path and its change type (or object type for
    // the extra items), in the order made.
    using ChangeList = std::vector<std::pair<std::string, uint32_t>>;

    explicit TRV_TestCmp(TRV_HbkTool* tool) : m_Tool(tool) {}

    // Runs the table. 1 when every row passed.
    int ExecuteTests();

    // ---- the rows
    int AnalyzeSourceDir(const Row& row, std::string* result);
    int CompareEmptyDest(const Row& row, std::string* result);
    int SaveReportFile(const Row& row, std::string* result);
    int CompareDirsNCH(const Row& row, std::string* result);
    int CompareDirsDCH(const Row& row, std::string* result);
    int CompareDirsFCH(const Row& row, std::string* result);
    int CompareDirsEXTR(const Row& row, std::string* result);
    int CompareDirsMDF(const Row& row, std::string* result);

    // One compare with the row's name as the command name; the manager's
    // report copied into report. 1/0.
    int DoCompare(const Row& row, TRV_CmpOperation* operation, TRV_CmpReport* report);

    // ---- changes made in the destination: depth first in name order,
    // stopping when count reaches maximum (1 then); 0 at a failure.
    int ModifyDirectories(const std::string& directory, uint32_t maximum, uint32_t changeType, uint32_t* count,
                          ChangeList* list);
    int ModifyFiles(const std::string& directory, uint32_t maximum, uint32_t changeType, uint32_t* count,
                    uint64_t* bytes, ChangeList* list);
    int ModifyData(const std::string& directory, uint32_t maximum, uint32_t changeType, uint32_t* count,
                   uint64_t* bytes, ChangeList* list);
    int AddExtraFiles(const std::string& directory, uint32_t maximum, uint32_t* count, uint64_t* bytes,
                      ChangeList* list);
    int AddExtraDirs(const std::string& directory, uint32_t maximum, uint32_t* count, ChangeList* list);
    // 4 creation date, 5 modification date (both now), 7 the read-only
    // attribute added. 1/0 (logged).
    int ModifyDirectory(const char* path, uint32_t changeType);
    int ModifyFile(const char* path, uint32_t changeType);
    // 8 inverts the first four bytes, 3 adds 1024 bytes; the file's times
    // are restored. *size the size before the change. 1/0 (logged).
    int ModifyData(const char* path, uint32_t changeType, uint64_t* size);
    // A new file of 1024 bytes; *size 1024. 1/0 (logged).
    int AddFile(const char* path, uint64_t* size);

private:
    // The compare settings of a row.
    void SetupOperation(const Row& row, uint32_t compareFlags, TRV_CmpOperation* operation) const;
    // The common checks: the source totals, the processed counters (with
    // processed), the changed counters and the number of changes. 0 with
    // the mismatch in result.
    // The whole tree compared with the default flags into the report,
    // its counters checked against the source's totals and one change per
    // item (processed as CheckCounters takes it).
    int CompareSourceTree(const Row& row, int processed, TRV_CmpReport* report, std::string* result);
    int CheckCounters(const TRV_CmpReport* report, uint32_t dirs, uint32_t files, uint64_t space, uint32_t changes,
                      int processed, std::string* result) const;
    // One compare of the changed destination: the counters (dirs, files,
    // bytes and the listed changes) and the changes, as CheckChanges checks them.
    int CompareChanged(const Row& row, uint32_t flags, uint32_t dirs, uint32_t files, uint64_t bytes,
                       const ChangeList& list, int64_t objectType, int64_t changeType, std::string* result);
    // Every change named in the list, with its object type (fixed, or the
    // listed number when objectType is -1) and change type (fixed, or the
    // listed number when changeType is -1). 0 with the mismatch in result.
    int CheckChanges(const TRV_CmpReport* report, const ChangeList& list, int64_t objectType, int64_t changeType,
                     std::string* result) const;
    // The files below directory (each directory's own by name, then its
    // subdirectories) of at least minSize bytes and not listed yet, each
    // changed by change (path, size, bytes it counts) and listed with the
    // change type, until count reaches maximum (1 then); 0 at a failure.
    using FileChange = std::function<int(const std::string& path, uint64_t size, uint64_t* counted)>;
    int ChangeFiles(const std::string& directory, uint32_t maximum, uint64_t minSize, uint32_t changeType,
                    uint32_t* count, uint64_t* bytes, ChangeList* list, const FileChange& change);
    // Clears the destination and synchronizes the source into it.
    int PrepareDest(uint32_t copyMetaData, std::string* result);
    // "Changed: ..." of a passed compare.
    static std::string ChangedText(const TRV_CmpReport* report);

    TRV_HbkTool* m_Tool;
    std::string m_Source;
    std::string m_Dest;
    uint32_t m_SourceDirs = 0;
    uint32_t m_SourceFiles = 0;
    uint64_t m_SourceSpace = 0;
    tagTRV_HBK_COUNTERS m_Counters{};
    // Every item below the source: its path and whether it is a directory.
    std::map<std::string, int> m_Items;
};
