/*
 * Builds the sorted array of category pointers from a name hash, or copies it from another object.
 * Both constructors allocate through AllocCatList and mark the object valid as their last step, so
 * a failed allocation leaves an invalid object with a null array and a count of 0.
 */
#include "config/TRV_HbkCategories.h"

#include <cstdlib>
#include <cstring>

#include "core/TRV_Reporter.h"

TRV_HbkCategories::TRV_HbkCategories(uint32_t filterMode, uint32_t sortMode, uint64_t totalSpace,
                                     const TRV_NameHashTable<tagTRV_CLS_CATEGORY*>* categories)
    : m_FilterMode(filterMode), m_SortMode(sortMode), m_TotalSpace(totalSpace), m_SelectedCategories("Categories", nullptr)
{
    uint32_t count = categories ? categories->GetItemCount() : 0;
    if (!AllocCatList(count))
        return;
    if (count > 0)
        categories->FillItemArray(m_CatList, count);
    m_CatCount = count;
    if (m_CatCount > 1)
        TRV_SortCategories(m_CatList, m_CatCount, m_SortMode);
    SetObjectValid(1);
}

TRV_HbkCategories::TRV_HbkCategories(const TRV_HbkCategories& other)
    : TRV_Object(),
      m_FilterMode(other.m_FilterMode),
      m_SortMode(other.m_SortMode),
      m_TotalSpace(other.m_TotalSpace),
      m_SelectedCategories(other.m_SelectedCategories)
{
    if (!other.IsObjectValid() || !AllocCatList(other.m_CatCount))
        return;
    // Only the pointers are copied, already in sorted order, so both objects refer to the same
    // category records.
    if (other.m_CatCount > 0)
        memcpy(m_CatList, other.m_CatList, other.m_CatCount * sizeof(*m_CatList));
    m_CatCount = other.m_CatCount;
    SetObjectValid(1);
}

TRV_HbkCategories::~TRV_HbkCategories()
{
    // For an empty list the pointer is still null, which free accepts.
    free(m_CatList);
}

bool TRV_HbkCategories::AllocCatList(uint32_t count)
{
    // An empty list has no array: there is nothing to point at.
    if (count == 0)
        return true;
    m_CatList = static_cast<tagTRV_CLS_CATEGORY**>(calloc(count, sizeof(*m_CatList)));
    if (!m_CatList) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkCategories::TRV_HbkCategories: Cannot alloc category list");
        return false;
    }
    return true;
}
