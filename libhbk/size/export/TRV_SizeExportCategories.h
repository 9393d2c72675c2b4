// TRV_SizeExportCategories: the category section of the size report tree
// layouts, gathered once for every writer. The reporter's category table
// (a 256-bucket TRV_NameHashTable<tagTRV_CLS_CATEGORY*>) is shown only when
// its buckets hold at least one category (HasCategories). Gather copies the
// categories into an array in bucket order, sorts them (TRV_SortCategories
// with the given mode when there is more than one; TRV_SIZE_CATS_NO_SORT
// keeps bucket order), and lets the reporter's FillExpCats choose the ones
// to show (the selected ones when the filter is active, else at most the
// first ten) and write the caption. Per category the texts of the rows:
// "%ld File%s" ("s" unless the count is below 2), the formatted size and
// the percent of the reporter's category space. The records stay the
// classifier's; this object only holds pointers. One export, one thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "containers/TRV_List.h"
#include "core/TRV_Types.h"
#include "records/TRV_Categories.h"

class TRV_SizeReporter;

constexpr uint32_t TRV_SIZE_CATS_NO_SORT = 0xFFFFFFFFu;

class TRV_SizeExportCategories {
public:
    explicit TRV_SizeExportCategories(TRV_SizeReporter* reporter);

    // 1 when the reporter has a category table holding any category.
    static int HasCategories(const TRV_SizeReporter* reporter);

    // Gathers and chooses the categories; 0 when the array cannot be made
    // (allocMessage, when not null, is reported at error level) or
    // FillExpCats fails.
    // With all, every category is chosen (the PDF chart).
    int Gather(uint32_t sortMode, const char* allocMessage, int all = 0);

    // Every category of the table in gathered (sorted) order, and the ones
    // chosen to show.
    const std::vector<tagTRV_CLS_CATEGORY*>& GetAll() const { return m_All; }
    TRV_List<tagTRV_CLS_CATEGORY*>* GetList() { return &m_List; }
    const char* GetCaption() const { return m_Caption; }

    static std::string FilesText(const tagTRV_CLS_CATEGORY* category);
    static std::string SpaceText(const tagTRV_CLS_CATEGORY* category);
    // Space / the reporter's category space x 100 (0 when either is 0).
    double Percent(const tagTRV_CLS_CATEGORY* category) const;
    std::string PercentText(const tagTRV_CLS_CATEGORY* category) const;

private:
    TRV_SizeReporter* m_Reporter;
    std::vector<tagTRV_CLS_CATEGORY*> m_All;
    TRV_List<tagTRV_CLS_CATEGORY*> m_List;
    char m_Caption[TRV_MAX_NAME];
};
