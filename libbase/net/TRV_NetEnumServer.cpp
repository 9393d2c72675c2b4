#include "net/TRV_NetEnumServer.h"

#include "configobj/TRV_TextField.h"

TRV_NetEnumServer::TRV_NetEnumServer()
{
    SetObjectValid(1);
}

TRV_NetEnumServer::~TRV_NetEnumServer() = default;

int TRV_NetEnumServer::SetHostName(const char* name)
{
    return TRV_SetTextField(m_HostName, sizeof(m_HostName), name, "TRV_NetEnumServer::SetHostName");
}

int TRV_NetEnumServer::SetProvider(const char* provider)
{
    return TRV_SetTextField(m_Provider, sizeof(m_Provider), provider, "TRV_NetEnumServer::SetProvider");
}

int TRV_NetEnumServer::SetComment(const char* comment)
{
    return TRV_SetTextField(m_Comment, sizeof(m_Comment), comment, "TRV_NetEnumServer::SetComment");
}

int TRV_NetEnumServer::AddShare(TRV_NetEnumShare* share)
{
    if (!share || !share->GetPath()[0] || m_Shares.IsItemValid(share->GetPath()))
        return 0;
    return m_Shares.AddItemToTail(share, share->GetPath());
}

uint32_t TRV_NetEnumServer::GetSelectedShareCount() const
{
    uint32_t count = 0;
    for (auto* node = m_Shares.GetHead(); node; node = node->m_Next)
        count += node->m_Item->IsSelected() ? 1 : 0;
    return count;
}

bool TRV_NetEnumServer::SharesEarlierFileSystem(const TRV_ListItem<TRV_NetEnumShare*>* node, int allShares) const
{
    for (auto* earlier = m_Shares.GetHead(); earlier && earlier != node; earlier = earlier->m_Next) {
        const TRV_NetEnumShare* share = earlier->m_Item;
        if (share->IsAccessible() && (allShares || !share->IsReadOnly()) && share->IsSameFileSystem(node->m_Item))
            return true;
    }
    return false;
}

uint64_t TRV_NetEnumServer::Sum(int allShares, int which) const
{
    uint64_t sum = 0;
    for (auto* node = m_Shares.GetHead(); node; node = node->m_Next) {
        const TRV_NetEnumShare* share = node->m_Item;
        if (!share->IsAccessible() || (!allShares && share->IsReadOnly()) || SharesEarlierFileSystem(node, allShares))
            continue;
        sum += which == 0 ? share->GetTotalDiskSpace()
                          : (which == 1 ? share->GetUsedDiskSpace() : share->GetFreeDiskSpace());
    }
    return sum;
}

uint64_t TRV_NetEnumServer::GetTotalDiskSpace(int allShares) const
{
    return Sum(allShares, 0);
}

uint64_t TRV_NetEnumServer::GetUsedDiskSpace(int allShares) const
{
    return Sum(allShares, 1);
}

uint64_t TRV_NetEnumServer::GetFreeDiskSpace(int allShares) const
{
    return Sum(allShares, 2);
}

double TRV_NetEnumServer::GetFreeSpacePercent() const
{
    uint64_t total = GetTotalDiskSpace(0);
    return total ? static_cast<double>(GetFreeDiskSpace(0)) * 100.0 / static_cast<double>(total) : 0.0;
}

double TRV_NetEnumServer::GetMinFreeSpacePercent() const
{
    double lowest = 100.0;
    for (auto* node = m_Shares.GetHead(); node; node = node->m_Next) {
        const TRV_NetEnumShare* share = node->m_Item;
        if (share->IsAccessible() && !share->IsReadOnly() && share->GetTotalDiskSpace() &&
            share->GetFreeSpacePercent() < lowest)
            lowest = share->GetFreeSpacePercent();
    }
    return lowest;
}

int TRV_NetEnumServer::GetSelectedShares(TRV_List<TRV_NetEnumShare*>* shares) const
{
    if (!shares)
        return 0;
    for (auto* node = m_Shares.GetHead(); node; node = node->m_Next) {
        if (node->m_Item->IsSelected() && node->m_Item->IsAccessible() &&
            !shares->AddItemToTail(node->m_Item, node->m_Item->GetPath()))
            return 0;
    }
    return 1;
}

int TRV_NetEnumServer::GetSelectedShares(TRV_List<unsigned long>* paths) const
{
    if (!paths)
        return 0;
    for (auto* node = m_Shares.GetHead(); node; node = node->m_Next) {
        if (node->m_Item->IsSelected() && node->m_Item->IsAccessible() &&
            !paths->AddItemToTail(0ul, node->m_Item->GetPath()))
            return 0;
    }
    return 1;
}

void TRV_NetEnumServer::SelectAllShares(int selected)
{
    for (auto* node = m_Shares.GetHead(); node; node = node->m_Next)
        node->m_Item->SetSelected(selected);
}
