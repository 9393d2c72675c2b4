#include "settings/TRV_TikaServiceList.h"

#include <cinttypes>
#include <cstdio>
#include <new>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "text/TRV_String.h"

TRV_TikaServiceList::TRV_TikaServiceList(const TRV_TikaServiceList& other) : TRV_List<TRV_TikaService*>()
{
    *this = other;
}

TRV_TikaServiceList& TRV_TikaServiceList::operator=(const TRV_TikaServiceList& other)
{
    if (this == &other)
        return *this;
    TRV_ConfigObj copy("Services", nullptr);
    if (other.Serialize(&copy, 1))
        Deserialize(&copy, 1);
    else
        ClearAll();
    return *this;
}

TRV_TikaServiceList::~TRV_TikaServiceList()
{
    ClearAll();
}

int TRV_TikaServiceList::ClearAll()
{
    for (Node* node = GetHead(); node; node = node->m_Next)
        node->m_Item->Destroy();
    Clear();
    m_NextServiceId = 0;
    m_ServicesStatusId = 0;
    return 1;
}

int TRV_TikaServiceList::IsServiceExists(const char* hostName) const
{
    if (!hostName)
        return 0;
    for (Node* node = GetHead(); node; node = node->m_Next) {
        if (TRV_StrCompareNoCase(node->m_Item->GetHostName(), hostName))
            return 1;
    }
    return 0;
}

TRV_TikaService* TRV_TikaServiceList::AddService(const char* hostName)
{
    if (IsServiceExists(hostName)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaServiceList::AddService: duplicate service host name - %s", hostName);
        return nullptr;
    }
    TRV_TikaService* service = new (std::nothrow) TRV_TikaService();
    if (!service) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaServiceList::AddService: cannot create server object");
        return nullptr;
    }
    service->SetHostName(hostName);
    service->SetServiceId(m_NextServiceId);
    if (!AddItemToTail(service, service->GetHostName(), m_NextServiceId)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaServiceList::AddService: Cannot add server object");
        delete service;
        return nullptr;
    }
    m_NextServiceId++;
    m_ServicesStatusId++;
    return service;
}

int TRV_TikaServiceList::AddService(TRV_TikaService* service, uint32_t* id, uint32_t* error)
{
    if (IsServiceExists(service->GetHostName())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaServiceList::AddService: duplicate service host name - %s", service->GetHostName());
        return 0;
    }
    service->SetServiceId(m_NextServiceId);
    if (!AddItemToTail(service, service->GetHostName(), m_NextServiceId)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaServiceList::AddService: Cannot add Tika service");
        if (error)
            *error = TRV_ERR_NO_MEMORY;
        return 0;
    }
    if (id)
        *id = m_NextServiceId;
    m_NextServiceId++;
    m_ServicesStatusId++;
    return 1;
}

int TRV_TikaServiceList::DeleteService(uint32_t serviceId)
{
    TRV_TikaService* service = nullptr;
    if (!DeleteItem(serviceId, &service))
        return 0;
    service->Destroy();
    m_ServicesStatusId++;
    return 1;
}

int TRV_TikaServiceList::GetService(const char* hostName, TRV_TikaService** service) const
{
    for (Node* node = GetHead(); node; node = node->m_Next) {
        if (TRV_StrCompareNoCase(node->m_Item->GetHostName(), hostName)) {
            *service = node->m_Item;
            return 1;
        }
    }
    return 0;
}

int TRV_TikaServiceList::GetService(uint32_t serviceId, TRV_TikaService** service) const
{
    return GetItem(serviceId, service);
}

uint32_t TRV_TikaServiceList::GetEnabledServices() const
{
    uint32_t count = 0;
    for (Node* node = GetHead(); node; node = node->m_Next)
        count += node->m_Item->GetEnabled() ? 1 : 0;
    return count;
}

uint32_t TRV_TikaServiceList::GetActiveServers() const
{
    uint32_t count = 0;
    for (Node* node = GetHead(); node; node = node->m_Next)
        count += node->m_Item->GetActiveServers();
    return count;
}

uint32_t TRV_TikaServiceList::GetErrorServers() const
{
    uint32_t count = 0;
    for (Node* node = GetHead(); node; node = node->m_Next)
        count += node->m_Item->GetErrorServers();
    return count;
}

int TRV_TikaServiceList::Serialize(TRV_ConfigObj* object, int withStatus) const
{
    if (!object) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaServiceList::Serialize: no config object");
        return 0;
    }
    object->AddField("ServicesStatusId", m_ServicesStatusId, 1);
    TRV_ConfigObj* list = object->AddConfigObj("Services");
    if (!list) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaServiceList::Serialize: cannot create service list config object");
        return 0;
    }
    for (Node* node = GetHead(); node; node = node->m_Next) {
        char name[16];
        snprintf(name, sizeof(name), "%" PRIu32, node->m_Item->GetServiceId());
        TRV_ConfigObj* child = list->AddConfigObj(name);
        if (!child) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaServiceList::Serialize: cannot create service config object");
            return 0;
        }
        if (!node->m_Item->Serialize(child, withStatus)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaServiceList::Serialize: cannot serialize service - %" PRIu32,
                       node->m_Item->GetServiceId());
            return 0;
        }
    }
    return 1;
}

int TRV_TikaServiceList::Deserialize(const TRV_ConfigObj* object, int withStatus)
{
    ClearAll();
    if (!object) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaServiceList::Deserialize: no config object");
        return 0;
    }
    object->GetField("ServicesStatusId", &m_ServicesStatusId);
    const TRV_ConfigObj* list = object->GetConfigObj("Services");
    if (!list)
        return 1;
    for (uint32_t i = 0; i < list->GetFieldCount(); i++) {
        TRV_Field* field = nullptr;
        if (!list->GetFieldByIndex(i, &field) || !field->IsConfigObj())
            continue;
        TRV_TikaService* service = new (std::nothrow) TRV_TikaService();
        if (!service) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaServiceList::Deserialize: Cannot create service object");
            return 0;
        }
        if (!service->Deserialize(static_cast<const TRV_ConfigObj*>(field), withStatus) ||
            !AddItemToTail(service, service->GetHostName(), service->GetServiceId())) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaServiceList::Deserialize: Cannot deserialize service object");
            delete service;
            return 0;
        }
        if (service->GetServiceId() + 1 > m_NextServiceId)
            m_NextServiceId = service->GetServiceId() + 1;
    }
    return 1;
}

void TRV_TikaServiceList::Show() const
{
    if (Count() == 0) {
        printf("No Tika Services to display.\n");
        return;
    }
    printf("%" PRIu32 " Tika Service%s:\n\n", Count(), Count() == 1 ? "" : "s");
    for (Node* node = GetHead(); node; node = node->m_Next) {
        const TRV_TikaService* s = node->m_Item;
        printf("%" PRIu32 " - %-10s - %-10s - CS:%" PRIu32 " - AS:%" PRIu32 "\n", s->GetServiceId(), s->GetHostName(),
               s->GetStatusString(), s->GetNumOfServers(), s->GetActiveServers());
    }
}
