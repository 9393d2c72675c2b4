// TRV_TikaServiceStatus: what the client manager keeps for a service it
// works with: its own copy of the service definition, the control
// connection to the service host while connected (owned) and the data
// clients opened to the service's extraction servers (not owned). Used by
// the client manager's service worker; no lock of its own.
#pragma once

#include <cstdint>

#include "containers/TRV_List.h"
#include "core/TRV_Object.h"
#include "settings/TRV_TikaService.h"

class TRV_TikaDataClient;
class TRV_TikaInterface;

constexpr uint32_t TRV_TIKA_SVC_CONNECT_TIMEOUT = 200;
constexpr uint32_t TRV_TIKA_DATA_CONNECT_TIMEOUT = 1000;

class TRV_TikaServiceStatus : public TRV_Object {
public:
    TRV_TikaServiceStatus();
    // Disconnects; the clients are not deleted here.
    ~TRV_TikaServiceStatus() override;
    TRV_TikaServiceStatus(const TRV_TikaServiceStatus&) = delete;
    TRV_TikaServiceStatus& operator=(const TRV_TikaServiceStatus&) = delete;

    int Init(const TRV_TikaService* service) { return UpdateService(service); }
    // Takes the service's settings (not its status fields); a connection
    // goes on until it is disconnected.
    int UpdateService(const TRV_TikaService* service);
    // Connects to the host's control port: 0 with 100138 when connected
    // already, 100137 when no interface can be made, else the connect's
    // error.
    int DoConnect(uint32_t* error);
    // Asks the host to delete all its servers (whatever it answers), then
    // closes the connection; 1.
    int DoDisconnect();
    int IsConnected() const { return m_Interface ? 1 : 0; }
    TRV_TikaInterface* GetInterface() const { return m_Interface; }

    TRV_TikaService* GetService() { return &m_Service; }
    TRV_List<TRV_TikaDataClient*>* GetClients() { return &m_Clients; }
    int AddClient(TRV_TikaDataClient* client, uint32_t* error);
    int RemoveClient(TRV_TikaDataClient* client);
    int GetClientByPort(uint16_t port, TRV_TikaDataClient** client) const;

    uint32_t GetSvcConnectTimeout() const { return m_SvcConnectTimeout; }
    void SetSvcConnectTimeout(uint32_t milliseconds) { m_SvcConnectTimeout = milliseconds; }
    uint32_t GetTikaConnectTimeout() const { return m_TikaConnectTimeout; }
    void SetTikaConnectTimeout(uint32_t milliseconds) { m_TikaConnectTimeout = milliseconds; }

private:
    TRV_TikaService m_Service;
    TRV_List<TRV_TikaDataClient*> m_Clients;
    TRV_TikaInterface* m_Interface = nullptr;
    uint32_t m_SvcConnectTimeout = TRV_TIKA_SVC_CONNECT_TIMEOUT;
    uint32_t m_TikaConnectTimeout = TRV_TIKA_DATA_CONNECT_TIMEOUT;
};
