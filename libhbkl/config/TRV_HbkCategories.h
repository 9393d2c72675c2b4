// TRV_HbkCategories: the categories a classifier collected in its name hash,
// as one array sorted for display, with the classification mode it was built
// for, the total space of the classified files and the categories the user
// selected. A report view builds one per classification mode and keeps it
// while the report is open. It owns the array and the "Categories" object,
// never the category records, which stay the classifier's. Used by one
// thread at a time.
#pragma once

#include <cstdint>

#include "configobj/TRV_ConfigObj.h"
#include "containers/TRV_NameHashTable.h"
#include "core/TRV_Object.h"
#include "records/TRV_Categories.h"

class TRV_HbkCategories : public TRV_Object {
public:
    // Collects the categories of the hash (bucket 0 to 255, each bucket in
    // list order; none for a null hash) and sorts them by the sort mode when
    // there are two or more. Valid once the array was made.
    TRV_HbkCategories(uint32_t filterMode, uint32_t sortMode, uint64_t totalSpace,
                      const TRV_NameHashTable<tagTRV_CLS_CATEGORY*>* categories);
    // Its own array of the same pointers and its own "Categories" object.
    TRV_HbkCategories(const TRV_HbkCategories& other);
    TRV_HbkCategories& operator=(const TRV_HbkCategories&) = delete;
    ~TRV_HbkCategories() override;

    uint32_t GetFilterMode() const { return m_FilterMode; }
    uint32_t GetSortMode() const { return m_SortMode; }
    tagTRV_CLS_CATEGORY** GetCatList() const { return m_CatList; }
    uint32_t GetCatCount() const { return m_CatCount; }
    uint64_t GetTotalSpace() const { return m_TotalSpace; }
    TRV_ConfigObj* GetSelectedCategories() { return &m_SelectedCategories; }
    const TRV_ConfigObj* GetSelectedCategories() const { return &m_SelectedCategories; }

private:
    // Allocates the array for count pointers; reported on failure.
    bool AllocCatList(uint32_t count);

    uint32_t m_FilterMode;
    uint32_t m_SortMode;
    tagTRV_CLS_CATEGORY** m_CatList = nullptr;
    uint32_t m_CatCount = 0;
    uint64_t m_TotalSpace;
    TRV_ConfigObj m_SelectedCategories;
};
