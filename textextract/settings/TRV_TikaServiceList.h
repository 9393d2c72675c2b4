// TRV_TikaServiceList: the configured text-extraction services, each named
// by its host name and keyed by its service id, owned by the list. Host
// names compare without regard to letter case everywhere, so no two
// services share a host. ServicesStatusId changes with every addition and
// deletion, so that a reader can tell the list changed.
#pragma once

#include <cstdint>

#include "containers/TRV_List.h"
#include "settings/TRV_TikaService.h"

class TRV_ConfigObj;

class TRV_TikaServiceList : public TRV_List<TRV_TikaService*> {
public:
    TRV_TikaServiceList() = default;
    // Copies are deep: services of their own.
    TRV_TikaServiceList(const TRV_TikaServiceList& other);
    TRV_TikaServiceList& operator=(const TRV_TikaServiceList& other);
    ~TRV_TikaServiceList() override;

    // A new service with the defaults and this host name; null (reported)
    // for a host already listed.
    TRV_TikaService* AddService(const char* hostName);
    // Adopts the caller's service under the next id. 0 without an error
    // code for a host already listed (the caller keeps the service); 0 with
    // 100137 when it cannot be added.
    int AddService(TRV_TikaService* service, uint32_t* id, uint32_t* error);
    int DeleteService(uint32_t serviceId);
    int IsServiceExists(const char* hostName) const;
    int GetService(const char* hostName, TRV_TikaService** service) const;
    int GetService(uint32_t serviceId, TRV_TikaService** service) const;
    uint32_t GetEnabledServices() const;
    uint32_t GetActiveServers() const;
    uint32_t GetErrorServers() const;
    uint32_t GetNextServiceId() const { return m_NextServiceId; }
    uint32_t GetServicesStatusId() const { return m_ServicesStatusId; }
    void UpdateServicesStatusId() { m_ServicesStatusId++; }

    // "ServicesStatusId" and the child "Services" with one child per
    // service named by its id.
    int Serialize(TRV_ConfigObj* object, int withStatus) const;
    int Deserialize(const TRV_ConfigObj* object, int withStatus);
    int ClearAll();
    // Prints the list to standard output.
    void Show() const;

private:
    uint32_t m_NextServiceId = 0;
    uint32_t m_ServicesStatusId = 0;
};
