#include "manager/TRV_TikaServiceStatus.h"

#include <cinttypes>
#include <new>

#include "client/TRV_TikaDataClient.h"
#include "control/TRV_TikaInterface.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"

TRV_TikaServiceStatus::TRV_TikaServiceStatus()
{
    SetObjectValid(1);
}

TRV_TikaServiceStatus::~TRV_TikaServiceStatus()
{
    DoDisconnect();
}

int TRV_TikaServiceStatus::UpdateService(const TRV_TikaService* service)
{
    if (!service || !m_Service.SetContent(service, 0)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaServiceStatus::UpdateService: cannot copy service - %" PRIu32,
                   service ? service->GetServiceId() : 0u);
        return 0;
    }
    return 1;
}

int TRV_TikaServiceStatus::DoConnect(uint32_t* error)
{
    if (m_Interface) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaServiceStatus::DoConnect: already connected");
        *error = TRV_ERR_INVALID;
        return 0;
    }
    auto* made = new (std::nothrow) TRV_TikaInterface();
    if (!made) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaServiceStatus::DoConnect: cannot create Tika service interface");
        *error = TRV_ERR_NO_MEMORY;
        return 0;
    }
    if (!made->Connect(m_Service.GetHostName(), m_Service.GetControlPort(), m_SvcConnectTimeout, error)) {
        delete made;
        return 0;
    }
    m_Interface = made;
    return 1;
}

int TRV_TikaServiceStatus::DoDisconnect()
{
    if (!m_Interface)
        return 1;
    m_Interface->DeleteAllServers();
    delete m_Interface;
    m_Interface = nullptr;
    return 1;
}

int TRV_TikaServiceStatus::AddClient(TRV_TikaDataClient* client, uint32_t* error)
{
    if (!m_Clients.AddItemToTail(client, client->GetClientId())) {
        if (error)
            *error = TRV_ERR_NO_MEMORY;
        return 0;
    }
    return 1;
}

int TRV_TikaServiceStatus::RemoveClient(TRV_TikaDataClient* client)
{
    for (auto* node = m_Clients.GetHead(); node; node = node->m_Next) {
        if (node->m_Item == client) {
            m_Clients.DeleteListItem(node);
            return 1;
        }
    }
    return 0;
}

int TRV_TikaServiceStatus::GetClientByPort(uint16_t port, TRV_TikaDataClient** client) const
{
    for (auto* node = m_Clients.GetHead(); node; node = node->m_Next) {
        if (node->m_Item->GetPortNumber() == port) {
            *client = node->m_Item;
            return 1;
        }
    }
    return 0;
}
