/*
 * Turns a table of classification categories into two ranked lists of named numbers and shortens
 * such a list to a limit. Fold relies on the order Fill leaves: it cuts from the tail, so only a
 * list sorted largest first loses its smallest items. A successful Fold does not change what Sum
 * returns.
 */
#include "engine/TRV_ExportValueList.h"

#include <new>
#include <vector>

#include "core/TRV_Reporter.h"

// Both lists are emptied first, so a null or empty table gives two empty lists and success.
int TRV_ExportValueList::Fill(TRV_NameHashTable<tagTRV_CLS_CATEGORY*>* categories, TRV_List<uint64_t>* spaceList,
                              TRV_List<uint64_t>* filesList, const char* allocMessage)
{
    spaceList->Clear();
    filesList->Clear();
    const uint32_t count = categories ? categories->GetItemCount() : 0;
    if (!count)
        return 1;
    std::vector<tagTRV_CLS_CATEGORY*> array;
    try {
        array.resize(count);
    } catch (const std::bad_alloc&) {
        if (allocMessage)
            TRV_REPORT(TRV_LEVEL_ERROR, "%s", allocMessage);
        return 0;
    }
    if (!categories->FillItemArray(array.data(), count))
        return 0;
    if (count > 1)
        TRV_SortCategories(array.data(), count, TRV_CAT_SORT_SPACE);
    for (tagTRV_CLS_CATEGORY* category : array) {
        if (!spaceList->AddItemToTail(category->Space, category->Name))
            return 0;
    }
    if (count > 1)
        TRV_SortCategories(array.data(), count, TRV_CAT_SORT_FILES);
    for (tagTRV_CLS_CATEGORY* category : array) {
        if (!filesList->AddItemToTail(static_cast<uint64_t>(category->Files), category->Name))
            return 0;
    }
    return 1;
}

int TRV_ExportValueList::Fold(TRV_List<uint64_t>* list, uint32_t limit, const char* failMessage)
{
    if (limit == 0 || list->Count() <= limit)
        return 1;
    uint64_t other = 0;
    // Limit 3 on 50, 30, 12, 5, 3 stops at two items and ends as 50, 30, Other 20. Limit 0 has
    // returned above, so limit - 1 cannot wrap.
    while (list->Count() > limit - 1) {
        auto* tail = list->GetTail();
        other += tail->m_Item;
        list->DeleteListItem(tail);
    }
    if (other && !list->AddItemToTail(other, TRV_EXPORT_OTHER_CATEGORY)) {
        if (failMessage)
            TRV_REPORT(TRV_LEVEL_ERROR, "%s", failMessage);
        return 0;
    }
    return 1;
}

uint64_t TRV_ExportValueList::Sum(const TRV_List<uint64_t>* list)
{
    uint64_t sum = 0;
    for (auto* node = list ? list->GetHead() : nullptr; node; node = node->m_Next)
        sum += node->m_Item;
    return sum;
}
