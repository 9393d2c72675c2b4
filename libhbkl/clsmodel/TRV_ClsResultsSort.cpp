#include "clsmodel/TRV_ClsResultsSort.h"

#include <algorithm>
#include <cinttypes>
#include <cstdlib>
#include <cstring>

#include "clsmodel/TRV_ClsResultsClass.h"
#include "clsmodel/TRV_ClsResultsGroup.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"

namespace {

const char* NameOf(const TRV_ClsResultsClass* cls)
{
    return cls->GetClassName();
}

const char* NameOf(const TRV_ClsResultsGroup* group)
{
    return group->GetGroupName();
}

uint32_t IdOf(const TRV_ClsResultsClass* cls)
{
    return cls->GetClassId();
}

uint32_t IdOf(const TRV_ClsResultsGroup* group)
{
    return group->GetGroupId();
}

template <typename T>
uint64_t KeyOf(const T* object, uint32_t mode, int byFilter)
{
    bool bySize = mode == TRV_CLS_SORT_SIZE_DESC || mode == TRV_CLS_SORT_SIZE_ASC;
    if (bySize)
        return byFilter ? object->GetFilterSpace() : object->GetTotalSize();
    return byFilter ? object->GetFilterFiles() : object->GetFileCount();
}

template <typename T>
int SortList(TRV_List<T*>* list, uint32_t mode, int byFilter, const char* caller)
{
    if (!list)
        return 0;
    uint32_t count = list->Count();
    if (count < 2)
        return 1;
    if (mode > TRV_CLS_SORT_FILES_ASC) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s: invalid sorting mode - %" PRIu32, caller, mode);
        return 0;
    }
    size_t bytes = sizeof(T*) * count;
    auto** objects = static_cast<T**>(malloc(bytes));
    if (!objects) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s: Cannot alloc %ld bytes of memory", caller, static_cast<long>(bytes));
        return 0;
    }
    uint32_t n = 0;
    for (auto* node = list->GetHead(); node; node = node->m_Next)
        objects[n++] = node->m_Item;
    bool ascending = mode == TRV_CLS_SORT_SIZE_ASC || mode == TRV_CLS_SORT_FILES_ASC;
    std::sort(objects, objects + n, [&](const T* a, const T* b) {
        uint64_t ka = KeyOf(a, mode, byFilter);
        uint64_t kb = KeyOf(b, mode, byFilter);
        return ascending ? ka < kb : ka > kb;
    });
    // Re-link the existing items in the new order and give each the id and
    // name of its object: nothing is allocated, so nothing fails half-way.
    uint32_t i = 0;
    for (auto* node = list->GetHead(); node; node = node->m_Next, ++i) {
        node->m_Item = objects[i];
        node->m_Id = IdOf(objects[i]);
        const char* name = NameOf(objects[i]);
        if (name && *name) {
            if (!node->m_Name || strcmp(node->m_Name, name) != 0)
                node->SetName(name);
        } else {
            free(node->m_Name);
            node->m_Name = nullptr;
        }
    }
    free(objects);
    return 1;
}

}  // namespace

int TRV_ClsSortClassList(TRV_List<TRV_ClsResultsClass*>* list, uint32_t mode, int byFilter)
{
    return SortList(list, mode, byFilter, "TRV_ClsSortClassList");
}

int TRV_ClsSortGroupList(TRV_List<TRV_ClsResultsGroup*>* list, uint32_t mode, int byFilter)
{
    return SortList(list, mode, byFilter, "TRV_ClsSortGroupList");
}
