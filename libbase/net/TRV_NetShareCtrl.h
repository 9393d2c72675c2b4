// Connects the network shares marked for automatic connection on a thread
// of its own, one after the other (TRV_ConnectNetworkDrive): each share's
// status goes to connecting, then connected (with its sizes) or back to
// disconnected, its failure reported with the share's name. The list stays
// its owner's: the connector copies what it needs under the owner's lock
// and writes the statuses back under it.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "threads/TRV_ThreadObj.h"

class TRV_NetShareList;

class TRV_NetShareCtrl : public TRV_ThreadObj {
public:
    explicit TRV_NetShareCtrl(std::mutex* listLock);
    ~TRV_NetShareCtrl() override;

    // Starts connecting the list's automatic shares (the caller holds the
    // list's lock); 0 when a run is still going or the thread cannot start.
    // With disconnectFirst, shares already mounted are unmounted first.
    int ConnectNetworkShares(TRV_NetShareList* list, int disconnectFirst);
    // Stops after the share being connected; 1.
    int StopAll();
    uint32_t ThreadFunc() override;

private:
    struct Pending {
        uint32_t ShareId;
        std::string Share;
        std::string MountName;
        std::string User;
        std::string Password;
    };

    std::mutex* m_ListLock;
    TRV_NetShareList* m_List = nullptr;
    std::vector<Pending> m_Pending;
    int m_DisconnectFirst = 0;
};
