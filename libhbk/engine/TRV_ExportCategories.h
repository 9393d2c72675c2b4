// TRV_ExportCategories: the category section that report writers show after
// their summary, gathered once per export. A reporter's category table (a
// 256-bucket TRV_NameHashTable<tagTRV_CLS_CATEGORY*>) is shown only when its
// buckets hold at least one category (HasCategories). Gather copies the
// categories into an array in bucket order, sorts them (TRV_SortCategories
// with the given mode when there is more than one; TRV_EXPORT_CATS_NO_SORT
// keeps bucket order), and lets the reporter's chooser (its FillExpCats)
// pick the ones to show and write the caption. Per category the texts of
// the rows: "%ld File%s" ("s" unless the count is below 2), the formatted
// size and the percent of the reporter's category space. The records stay
// the classifier's; this object only holds pointers. One export, one
// thread. Every report type's writers use it through a reporter adapter
// (TRV_SizeExportCategories for disk space reports, directly for others).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "containers/TRV_List.h"
#include "containers/TRV_NameHashTable.h"
#include "core/TRV_Types.h"
#include "docs/TRV_XlsWorkbook.h"
#include "records/TRV_Categories.h"

constexpr uint32_t TRV_EXPORT_CATS_NO_SORT = 0xFFFFFFFFu;
// The categories a section shows without a filter, at most.
constexpr uint32_t TRV_EXPORT_TOP_CATEGORIES = 10;

class TRV_ExportCategories {
public:
    // (array, count, list, caption buffer, caption length, all): fills the
    // list with the categories to show and writes the caption; 1 or 0.
    using Chooser = std::function<int(tagTRV_CLS_CATEGORY**, uint32_t, TRV_List<tagTRV_CLS_CATEGORY*>*, char*,
                                      uint32_t, int)>;

    TRV_ExportCategories(TRV_NameHashTable<tagTRV_CLS_CATEGORY*>* table, uint64_t categorySpace, Chooser chooser);
    virtual ~TRV_ExportCategories() = default;

    // 1 when the table holds any category.
    static int HasCategories(const TRV_NameHashTable<tagTRV_CLS_CATEGORY*>* table);

    // Gathers and chooses the categories; 0 when the array cannot be made
    // (allocMessage, when not null, is reported at error level) or the
    // chooser fails. With all, every category is chosen (the PDF chart).
    int Gather(uint32_t sortMode, const char* allocMessage, int all = 0);

    // Every category of the table in gathered (sorted) order, and the ones
    // chosen to show.
    const std::vector<tagTRV_CLS_CATEGORY*>& GetAll() const { return m_All; }
    TRV_List<tagTRV_CLS_CATEGORY*>* GetList() { return &m_List; }
    const char* GetCaption() const { return m_Caption; }

    // The chooser of every reporter: fills list with the categories to show
    // (all with showAll; the selected ones when the display filter is
    // active; else at most the first TRV_EXPORT_TOP_CATEGORIES) and writes
    // the caption, when there is a buffer ("12 File Categories", "3
    // Selected File Categories", "Top 10 File Categories", "1 File
    // Category"). 0 without a list, or with a count but no array.
    static int Choose(tagTRV_CLS_CATEGORY** categories, uint32_t count, TRV_List<tagTRV_CLS_CATEGORY*>* list,
                      char* title, uint32_t titleLength, int showAll, int filterActive);

    // The gathered section on a worksheet from *row: the caption, an empty
    // row, the column titles ("Category", filesTitle, "Size", "Size (%)"),
    // one row per chosen category (the last with the last-row formats), an
    // empty row and, from two categories on, a pie chart of seriesColumn
    // (2 files, 3 size; 0 none) three rows below the table. *row ends after the
    // empty row. 0 when the chart cannot be made.
    int WriteXls(TRV_XlsWorkbook* workbook, TRV_XlsWorksheet* worksheet, const char* sheetName,
                 const tagTRV_XLS_REPORT_FORMATS& formats, uint32_t* row, const char* filesTitle,
                 uint16_t seriesColumn);

    static std::string FilesText(const tagTRV_CLS_CATEGORY* category);
    static std::string SpaceText(const tagTRV_CLS_CATEGORY* category);
    // Space / the category space x 100 (0 when either is 0).
    double Percent(const tagTRV_CLS_CATEGORY* category) const;
    std::string PercentText(const tagTRV_CLS_CATEGORY* category) const;

private:
    TRV_NameHashTable<tagTRV_CLS_CATEGORY*>* m_Table;
    uint64_t m_CategorySpace;
    Chooser m_Chooser;
    std::vector<tagTRV_CLS_CATEGORY*> m_All;
    TRV_List<tagTRV_CLS_CATEGORY*> m_List;
    char m_Caption[TRV_MAX_NAME];
};
