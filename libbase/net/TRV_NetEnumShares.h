// A list of shares found by a network search, listed under their paths.
// As a server's own list (TRV_NetEnumServer) it owns its shares and deletes
// them; the browsing windows' copies (TRV_NetEnumManager::FillShareList)
// only point to the servers' shares. GUI thread or the search's worker that
// fills the server, never both at once.
#pragma once

#include <cstdint>

#include "containers/TRV_List.h"
#include "net/TRV_NetEnumShare.h"

class TRV_NetEnumShares : public TRV_List<TRV_NetEnumShare*> {
public:
    explicit TRV_NetEnumShares(int ownsShares = 0);
    ~TRV_NetEnumShares() override;
    TRV_NetEnumShares(const TRV_NetEnumShares&) = delete;
    TRV_NetEnumShares& operator=(const TRV_NetEnumShares&) = delete;

    // Empties the list (deleting the shares when it owns them).
    int ClearAll();
    // Orders the list: 0/1 path, 6/7 total, 8/9 used, 10/11 free, 12/13 free
    // percentage, 14/15 comment (even ascending, odd descending); ties keep
    // path order. 0 for another code.
    int SortShares(uint32_t code);

private:
    int m_OwnsShares;
};
