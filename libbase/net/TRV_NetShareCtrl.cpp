/*
 * Runs in two stages. ConnectNetworkShares works on the caller's thread under the list's lock and
 * copies each automatic share into m_Pending; ThreadFunc then works through those copies and goes
 * back to the list only to write a result. The share's id is the link between the two, so no
 * record pointer is held across a slow connect.
 */
#include "net/TRV_NetShareCtrl.h"

#include <sys/statvfs.h>

#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "net/TRV_NetShareList.h"
#include "net/TRV_NetworkDrive.h"

TRV_NetShareCtrl::TRV_NetShareCtrl(std::mutex* listLock) : m_ListLock(listLock) {}

TRV_NetShareCtrl::~TRV_NetShareCtrl()
{
    // Has to run while m_Pending and m_List still exist, because ThreadFunc works on both.
    StopAll();
}

int TRV_NetShareCtrl::ConnectNetworkShares(TRV_NetShareList* list, int disconnectFirst)
{
    if (!list || GetThreadStatus() == 11)
        return 0;
    Unlock(__FILE__);
    m_List = list;
    m_DisconnectFirst = disconnectFirst;
    m_Pending.clear();
    for (auto* node = list->GetHead(); node; node = node->m_Next) {
        TRV_NetShareInfo* share = node->m_Item;
        if (!share || !share->GetAutoConnect())
            continue;
        const bool login = share->GetUseCustomLogin() != 0;
        // An empty mount name stands for a share without an assigned drive letter, and an empty
        // user and password for one without a custom login.
        m_Pending.push_back({share->GetShareId(), share->GetShareName(),
                             share->GetAssignDriveLetter() ? share->GetDriveLetter() : "",
                             login ? share->GetUserName() : "", login ? share->GetPassword() : ""});
        share->SetStatus(TRV_NETSHARE_CONNECTING);
    }
    uint32_t error = 0;
    return Lock("TRV_NetShareCtrl::ConnectNetworkShares", &error);
}

int TRV_NetShareCtrl::StopAll()
{
    Unlock(__FILE__);
    return 1;
}

uint32_t TRV_NetShareCtrl::ThreadFunc()
{
    for (Pending& pending : m_Pending) {
        // Wait(0) only polls, so a stop takes effect between two shares.
        if (GetStopEvent()->Wait(0) == 1)
            break;
        std::string point;
        TRV_GetNetworkDriveMountPoint(pending.MountName.c_str(), pending.Share.c_str(), &point);
        if (m_DisconnectFirst)
            TRV_DisconnectNetworkDrive(point.c_str(), 1, nullptr);
        uint32_t error = 0;
        const int connected = TRV_ConnectNetworkDrive(pending.MountName.c_str(), pending.Share.c_str(),
                                                      pending.User.c_str(), pending.Password.c_str(), &error);
        // The password is not kept longer than the connection needs it.
        pending.Password.assign(pending.Password.size(), '\0');
        struct statvfs space {};
        const bool sized = connected && statvfs(point.c_str(), &space) == 0;
        if (connected)
            TRV_REPORT(TRV_LEVEL_INFO, "Network share connected: %s - %s", pending.Share.c_str(), point.c_str());
        else
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot connect network share (ERR:%lu) - %s", static_cast<unsigned long>(error),
                       pending.Share.c_str());
        // Taken only after the connect and statvfs, so a slow server does not hold up other users
        // of the list.
        std::lock_guard<std::mutex> lock(*m_ListLock);
        TRV_NetShareInfo* share = nullptr;
        // The share may have been deleted during the connect; its result is then dropped.
        if (!m_List->GetShare(pending.ShareId, &share) || !share)
            continue;
        share->SetStatus(connected ? TRV_NETSHARE_CONNECTED : TRV_NETSHARE_DISCONNECTED);
        if (sized) {
            // Block counts are in units of f_frsize: 262144 blocks of 4096 bytes give 1 GiB. The
            // cast makes the product 64 bits wide.
            share->SetTotalDiskSpace(static_cast<uint64_t>(space.f_blocks) * space.f_frsize);
            share->SetFreeDiskSpace(static_cast<uint64_t>(space.f_bavail) * space.f_frsize);
        }
    }
    for (Pending& pending : m_Pending)
        pending.Password.assign(pending.Password.size(), '\0');
    m_Pending.clear();
    return 1;
}
