// The service protocol's server: a command server of the eight service
// commands, each forwarded to the calling connection's object from the
// hosting program's factory. It listens on the loopback address unless the
// settings name another, and answers only "GetVersionInfo" and "GetStatus"
// to a connection that has not proved itself: every other command needs a
// logged-in connection or a client certificate signed by the settings' client
// CA (mutual TLS). Handlers run on the connections' threads; the table is
// read-only once the constructor returns. The factory is not owned.
#pragma once

#include <cstdint>

#include "net/TRV_NetServer.h"

class TRV_HbkServiceVirtual;
class TRV_HbkServiceVirtualFactory;

class TRV_HbkServiceServer : public TRV_NetServer<TRV_HbkServiceServer> {
public:
    TRV_HbkServiceServer(TRV_HbkServiceVirtualFactory* factory, uint16_t port, uint32_t* error);
    TRV_HbkServiceServer(TRV_HbkServiceVirtualFactory* factory, uint16_t port, const TRV_NetSettings& settings,
                         uint32_t* error);
    ~TRV_HbkServiceServer() override;

    uint32_t GetLoginMode();
    int ConnectEvent(TRV_NetServerAgent* connection) override;
    int DisconnectEvent(TRV_NetServerAgent* connection) override;

    int IsCommandSupported(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int ExecuteSpecialCommand(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int GetVersionInfo(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int GetDebugLog(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int GetStatus(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int StopServer(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int Suspend(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);
    int GetSmartReportObj(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply);

private:
    static TRV_NetSettings LoopbackByDefault(TRV_NetSettings settings);
    template <typename... A>
    int Serve(uint32_t operation, int open, TRV_NetServerAgent* connection, TRV_NetMessage* request,
              TRV_NetMessage* reply, int (TRV_HbkServiceVirtual::*call)(A...));

    TRV_HbkServiceVirtualFactory* m_Factory = nullptr;
};
