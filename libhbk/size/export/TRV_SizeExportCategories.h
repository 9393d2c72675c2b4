// TRV_SizeExportCategories: the category section of the size report tree
// layouts - the shared category section (TRV_ExportCategories) over a size
// reporter's category table, category space and FillExpCats (the selected
// categories when the filter is active, else at most the first ten). One
// export, one thread.
#pragma once

#include <cstdint>

#include "engine/TRV_ExportCategories.h"

class TRV_SizeReporter;

constexpr uint32_t TRV_SIZE_CATS_NO_SORT = TRV_EXPORT_CATS_NO_SORT;

class TRV_SizeExportCategories : public TRV_ExportCategories {
public:
    explicit TRV_SizeExportCategories(TRV_SizeReporter* reporter);

    // 1 when the reporter has a category table holding any category.
    static int HasCategories(const TRV_SizeReporter* reporter);
};
