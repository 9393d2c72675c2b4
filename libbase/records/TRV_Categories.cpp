#include "records/TRV_Categories.h"

#include <algorithm>

void TRV_SortCategories(tagTRV_CLS_CATEGORY** categories, uint32_t count, uint32_t mode)
{
    if (!categories || count < 2)
        return;
    tagTRV_CLS_CATEGORY** end = categories + count;
    switch (mode) {
    case TRV_CAT_SORT_SPACE:
        std::stable_sort(categories, end, [](const tagTRV_CLS_CATEGORY* a, const tagTRV_CLS_CATEGORY* b) {
            return a->Space > b->Space;
        });
        break;
    case TRV_CAT_SORT_FILES:
        std::stable_sort(categories, end, [](const tagTRV_CLS_CATEGORY* a, const tagTRV_CLS_CATEGORY* b) {
            return a->Files > b->Files;
        });
        break;
    default:
        break;
    }
}
