// TRV_DupExportFrame: what every duplicate report writer shares - which
// sets are written and in what order, the "Top " caption rule, the file
// that stands for a set, the full path of a file (one separator between
// directory and name in every format), the owner names, the UTF-8 header
// option, the category section and progress.
// One writer builds one frame over its reporter and report for one export,
// on the reporter's thread.
//
// Sets: total = the reporter's GetFilteredSets when its filter is active,
// else the number of sets in the report's list; shown = the smaller of a
// limit (GetMaxSet, or a format's own) and the total; the caption begins
// with "Top " only when shown is smaller than the total. ForEachSet visits
// the list in order, hands only the sets that pass the filter (all of them
// with the filter off) to the visitor, stops after limit sets were written,
// and reports progress after each visited set (skipped sets count) as
// visited / progress total x 100, truncated and never above 100; the
// progress total is the smaller of GetMaxSet and the number of sets.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/TRV_ExportCategories.h"

class TRV_DupFile;
class TRV_DupReport;
class TRV_DupReporter;
class TRV_DupSet;

// A visitor's answer: the set was written and the walk ends after it.
constexpr int TRV_DUP_VISIT_STOP = 2;

class TRV_DupExportFrame {
public:
    TRV_DupExportFrame(TRV_DupReporter* reporter, TRV_DupReport* report);

    uint32_t GetTotal() const;
    uint32_t GetMaxSet() const;
    // The smaller of the limit and the total.
    uint32_t GetShown(uint32_t limit) const;
    // The count of sets a list shows: "Top 2 of 5" when a limit cut it,
    // else the count alone.
    static std::string SetCount(uint32_t shown, uint32_t total)
    {
        return shown < total ? "Top " + std::to_string(shown) + " of " + std::to_string(total)
                             : std::to_string(shown);
    }

    // (set, visiting number from 0 over every set of the list, sets written
    // before this one): 1 go on, 0 failure (the walk ends with 0),
    // TRV_DUP_VISIT_STOP written and the walk ends with 1.
    using Visitor = std::function<int(TRV_DupSet* set, uint32_t visited, uint32_t written)>;
    // 1 when the walk ended at the limit, at a stop or at the list's end.
    int ForEachSet(uint32_t limit, const Visitor& visitor, int reportProgress = 1);

    // The set's original file, or its first file when it has none.
    static TRV_DupFile* StandsFor(const TRV_DupSet* set);
    // A set's figures as the report's summary counts them: its duplicates
    // are its files but one (the original), their space the file size
    // times that number. The set's own "Files" and "Disk Space" count every
    // file of the set, the original too.
    static uint32_t Duplicates(const TRV_DupSet* set);
    static uint64_t DuplicateSpace(const TRV_DupSet* set);
    // The directory of the file's path id and its name joined by one
    // separator (TRV_HbkPathHash::BuildFullName); the name alone when the
    // directory is unknown.
    std::string FullName(const TRV_DupFile* file) const;
    // The owner's name of a user id, or null (id 0 or not in the list).
    const char* OwnerName(uint32_t userId) const;

    // The user's "Add UTF-8 Header to Text and CSV Reports" option.
    int UseUtf8Header() const;

    // The reporter's category section (null without categories).
    int HasCategories() const;
    std::unique_ptr<TRV_ExportCategories> NewCategories() const;

    // Progress of visited sets against the progress total.
    void ReportProgress(uint32_t visited) const;

private:
    TRV_DupReporter* m_Reporter;
    TRV_DupReport* m_Report;
    uint32_t m_ProgressTotal;
};
