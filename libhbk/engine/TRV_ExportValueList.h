// TRV_ExportValueList: the category lists of the summary reports of every
// report type. A list is a TRV_List<uint64_t> whose items are named by
// category and valued by bytes or by files. Fill makes the two lists of a
// category table (by space, largest first, and by file count, largest
// first); Fold keeps the limit - 1 largest items and one "Other" item that
// adds up the rest (no "Other" when the rest adds up to 0). Static
// functions; one writer thread.
#pragma once

#include <cstdint>

#include "containers/TRV_List.h"
#include "core/TRV_Types.h"
#include "containers/TRV_NameHashTable.h"
#include "records/TRV_Categories.h"

constexpr const char* TRV_EXPORT_OTHER_CATEGORY = "Other";

// One chart mode of a summary report: the classification mode and the
// title of its category column ("Disk Space Usage Per %s").
struct tagTRV_SUMMARY_REPORT_CHART {
    uint32_t Mode;
    char Title[TRV_MAX_NAME];
};

class TRV_ExportValueList {
public:
    // 0 when the array of categories cannot be made (allocMessage, when not
    // null, is reported at error level) or a list item cannot be added.
    static int Fill(TRV_NameHashTable<tagTRV_CLS_CATEGORY*>* categories, TRV_List<uint64_t>* spaceList,
                    TRV_List<uint64_t>* filesList, const char* allocMessage);
    // Nothing changes with limit 0 or a list of at most limit items. 0 when
    // the "Other" item cannot be added (failMessage is reported).
    static int Fold(TRV_List<uint64_t>* list, uint32_t limit, const char* failMessage);
    // The values of the list added up: the base of its percentages, so that
    // the shares of one table add up to 100 even where a file counts in
    // several categories (attributes) or in none.
    static uint64_t Sum(const TRV_List<uint64_t>* list);
};
