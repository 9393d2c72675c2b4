// TRV_TikaServiceVirtualFactory: supplied by the service host program to its
// control server: one implementation per connection, made when the
// connection starts, found by connection id for each request and deleted
// when the connection ends, and the login mode announced to clients. Called
// from every connection's thread at once; outlives the server.
#pragma once

#include <cstdint>

#include "core/TRV_Object.h"

class TRV_NetServerAgent;
class TRV_TikaServiceVirtual;

class TRV_TikaServiceVirtualFactory : public TRV_Object {
public:
    ~TRV_TikaServiceVirtualFactory() override = default;
    virtual TRV_TikaServiceVirtual* CreateInterface(TRV_NetServerAgent* agent) = 0;
    virtual TRV_TikaServiceVirtual* GetInterface(uint32_t agentId) = 0;
    virtual int DeleteInterface(uint32_t agentId) = 0;
    virtual uint32_t GetLoginMode() = 0;
    // 1 when the connection may issue the command. A host reached only on
    // the loopback address lets every connection in; one reached from
    // other machines asks for a client certificate its client CA signed.
    virtual int IsPeerAllowed(TRV_NetServerAgent* agent, const char* command) = 0;
};
