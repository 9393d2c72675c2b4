#include "manager/TRV_TikaStatusList.h"

#include <cinttypes>
#include <memory>
#include <new>

#include "core/TRV_Reporter.h"

int TRV_TikaStatusList::AddStatus(const TRV_TikaService* service, TRV_TikaServiceStatus** status)
{
    auto made = std::unique_ptr<TRV_TikaServiceStatus>(new (std::nothrow) TRV_TikaServiceStatus());
    if (!made) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaStatusList::DoConnectService: cannot create status for service - %" PRIu32,
                   service->GetServiceId());
        return 0;
    }
    if (!made->Init(service)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaStatusList::DoConnectService: cannot init status for service - %" PRIu32,
                   service->GetServiceId());
        return 0;
    }
    std::lock_guard<std::mutex> lock(m_Lock);
    if (!AddItemToTail(made.get(), service->GetServiceId()))
        return 0;
    *status = made.release();
    return 1;
}

int TRV_TikaStatusList::GetStatus(uint32_t serviceId, TRV_TikaServiceStatus** status)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return GetItem(serviceId, status);
}

int TRV_TikaStatusList::RemoveStatus(uint32_t serviceId)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    DeleteItem(serviceId);
    return 1;
}

int TRV_TikaStatusList::ClearAll()
{
    for (;;) {
        TRV_TikaServiceStatus* status = nullptr;
        {
            std::lock_guard<std::mutex> lock(m_Lock);
            if (!GetHeadItem(&status))
                break;
            DeleteHeadItem();
        }
        delete status;
    }
    return 1;
}

uint32_t TRV_TikaStatusList::GetStatusCount()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return Count();
}
