#include "containers/TRV_List.h"

namespace {

// Byte order of the names; an unnamed node sorts below every named one.
int CompareNames(const void* first, const void* second)
{
    const char* a = static_cast<const tagTRV_LIST_SORT_ITEM*>(first)->Name;
    const char* b = static_cast<const tagTRV_LIST_SORT_ITEM*>(second)->Name;
    if (!a || !b)
        return (a ? 1 : 0) - (b ? 1 : 0);
    return strcmp(a, b);
}

}  // namespace

int TRV_ListSortCallbackA(const void* first, const void* second)
{
    return CompareNames(first, second);
}

int TRV_ListSortCallbackD(const void* first, const void* second)
{
    return CompareNames(second, first);
}
