// TRV_TikaStatusList: the client manager's service statuses, keyed by
// service id, owned while listed. Every operation takes the list's mutex;
// a status handed out is used after the lock is released, so only the
// client manager's service worker removes and deletes statuses.
#pragma once

#include <cstdint>
#include <mutex>

#include "containers/TRV_List.h"
#include "manager/TRV_TikaServiceStatus.h"

class TRV_TikaStatusList : public TRV_List<TRV_TikaServiceStatus*> {
public:
    TRV_TikaStatusList() = default;
    // Statuses still listed are not deleted: owners call ClearAll first.
    ~TRV_TikaStatusList() override = default;
    TRV_TikaStatusList(const TRV_TikaStatusList&) = delete;
    TRV_TikaStatusList& operator=(const TRV_TikaStatusList&) = delete;

    // A new status of the service, appended (no check for one listed).
    int AddStatus(const TRV_TikaService* service, TRV_TikaServiceStatus** status);
    int GetStatus(uint32_t serviceId, TRV_TikaServiceStatus** status);
    // Unlinks the status (the caller deletes it); 1 found or not.
    int RemoveStatus(uint32_t serviceId);
    // Deletes every status (each disconnects); 1.
    int ClearAll();
    uint32_t GetStatusCount();

private:
    std::mutex m_Lock;
};
