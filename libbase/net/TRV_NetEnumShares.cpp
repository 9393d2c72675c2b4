#include "net/TRV_NetEnumShares.h"

#include <algorithm>
#include <cstring>
#include <vector>

TRV_NetEnumShares::TRV_NetEnumShares(int ownsShares) : m_OwnsShares(ownsShares)
{
}

TRV_NetEnumShares::~TRV_NetEnumShares()
{
    ClearAll();
}

int TRV_NetEnumShares::ClearAll()
{
    TRV_NetEnumShare* share = nullptr;
    while (GetHeadItem(&share)) {
        DeleteHeadItem();
        if (m_OwnsShares)
            delete share;
    }
    return 1;
}

namespace {

template <typename T>
int CompareShares(T a, T b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

// Negative, 0 or positive as first orders before, with or after second in
// ascending order of the code's key; 2 for an unknown key.
int CompareByKey(uint32_t key, const TRV_NetEnumShare* a, const TRV_NetEnumShare* b)
{
    switch (key) {
    case 0: return 0;
    case 6: return CompareShares(a->GetTotalDiskSpace(), b->GetTotalDiskSpace());
    case 8: return CompareShares(a->GetUsedDiskSpace(), b->GetUsedDiskSpace());
    case 10: return CompareShares(a->GetFreeDiskSpace(), b->GetFreeDiskSpace());
    case 12: return CompareShares(a->GetFreeSpacePercent(), b->GetFreeSpacePercent());
    case 14: return strcmp(a->GetComment(), b->GetComment());
    default: return 2;
    }
}

}  // namespace

int TRV_NetEnumShares::SortShares(uint32_t code)
{
    const uint32_t key = code & ~1u;
    if (code > 15 || key == 2 || key == 4)
        return 0;
    const bool descending = (code & 1u) != 0;
    std::vector<std::pair<TRV_NetEnumShare*, std::string>> items;
    for (Node* node = GetHead(); node; node = node->m_Next)
        items.emplace_back(node->m_Item, node->m_Name ? node->m_Name : "");
    std::stable_sort(items.begin(), items.end(), [&](const auto& x, const auto& y) {
        int order = CompareByKey(key, x.first, y.first);
        if (order == 0)
            order = strcmp(x.first->GetPath(), y.first->GetPath());
        return descending ? order > 0 : order < 0;
    });
    while (GetHead())
        DeleteHeadItem();
    for (auto& item : items)
        AddItemToTail(item.first, item.second.c_str());
    return 1;
}
