// TRV_SearchResultRows: which results of a file search report the document
// writers (PDF, XLSX, summary) write and the texts of a result row. The
// walk covers the indexes 0 .. n-1, n the smaller of the result count and
// the writer's limit; it skips results without a name, deleted results and,
// when the filter applies, results whose Selected flag is 0 (skipped
// results still count towards n). The path joins the directory of the
// record's DirId and its name with one separator; the owner is the owner
// list's name for the record's id, null for id 0 (no owner: the search's
// "Unknown" entry) or an id the list lacks. Static functions on a report
// that does not change meanwhile.
#pragma once

#include <cstdint>
#include <string>

class TRV_SearchReport;
struct tagTRV_FILE_FIND_RESULT;

class TRV_SearchResultRows {
public:
    // n: the smaller of the report's result count and the limit.
    static uint32_t GetShown(const TRV_SearchReport* report, uint32_t limit);
    // "%lu - Search Results" when all are shown, else "%lu of %lu - Search
    // Results".
    static std::string ResultsCaption(uint32_t shown, uint32_t total);
    // "First " when the count exceeds the limit, n, "File Search Result",
    // "s" unless n is below 2.
    static std::string SummaryCaption(uint32_t shown, uint32_t total);
    // 1 when the record is written.
    static int IsWritten(const tagTRV_FILE_FIND_RESULT* record, int filter);
    static std::string FullPath(TRV_SearchReport* report, const tagTRV_FILE_FIND_RESULT* record);
    // Date in the date format code, a blank, the time of day.
    static std::string TimeText(uint64_t absTime, uint32_t dateFormat);
    static const char* OwnerName(TRV_SearchReport* report, const tagTRV_FILE_FIND_RESULT* record);
    static std::string SizeText(uint64_t bytes);
};
