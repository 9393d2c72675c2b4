// TRV_TikaServiceServer: the control-protocol server of a text-extraction
// service host: a command server of the protocol's twenty commands, each
// served by the calling connection's implementation from the host's
// factory. A command the factory does not allow the connection (see
// TRV_TikaServiceVirtualFactory::IsPeerAllowed) is refused with "ERR".
// Listens on the loopback address unless the settings name another.
// Handlers run on the connections' threads; the table is read-only once the
// constructor returns. The factory is not owned.
#pragma once

#include <cstdint>

#include "net/TRV_NetServer.h"

class TRV_TikaServiceVirtual;
class TRV_TikaServiceVirtualFactory;

class TRV_TikaServiceServer : public TRV_NetServer<TRV_TikaServiceServer> {
public:
    TRV_TikaServiceServer(TRV_TikaServiceVirtualFactory* factory, uint16_t port, const TRV_NetSettings& settings,
                          uint32_t* error);
    ~TRV_TikaServiceServer() override;

    uint32_t GetLoginMode();
    int ConnectEvent(TRV_NetServerAgent* agent) override;
    int DisconnectEvent(TRV_NetServerAgent* agent) override;

    int GetVersionInfo(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int GetDebugLog(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int ClearDebugLog(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int GetStatus(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int GetStatusObj(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int GetServerInfo(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int GetServiceStatus(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int GetServiceStatusEx(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int StopServer(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int Suspend(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int GetServerList(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int GetServer(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int GetServerStatusEx(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int SaveTikaLog(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int GetServerLog(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int ClearServerLog(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int AddServer(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int StartServer(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int DeleteServer(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int DeleteAllServers(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);

private:
    static TRV_NetSettings LoopbackByDefault(TRV_NetSettings settings);
    // The connection's implementation when the connection may issue the
    // request; null otherwise.
    TRV_TikaServiceVirtual* Target(TRV_NetServerAgent* agent, TRV_NetMessage* request);
    // Appends the object under the reply name (the reply owns it then); a
    // null object or one that cannot be added fails (and is deleted).
    static int PutObject(TRV_NetMessage* reply, const char* name, TRV_ConfigObj* object);
    static int Done(TRV_NetMessage* reply);

    TRV_TikaServiceVirtualFactory* m_Factory = nullptr;
};
