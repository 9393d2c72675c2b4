// Supplied by the program that hosts a TRV_HbkServiceServer: one object per
// connection, made when it connects, found by connection id for each request
// and released when it ends, and the login mode announced to clients. Called
// from every connection's thread at once; outlives the server.
#pragma once

#include <cstdint>

#include "core/TRV_Object.h"

class TRV_HbkServiceVirtual;
class TRV_NetServerAgent;

class TRV_HbkServiceVirtualFactory : public TRV_Object {
public:
    virtual TRV_HbkServiceVirtual* CreateObject(TRV_NetServerAgent* connection) = 0;
    virtual TRV_HbkServiceVirtual* GetObject(uint32_t connectionId) = 0;
    virtual int ReleaseObject(uint32_t connectionId) = 0;
    virtual uint32_t GetLoginMode() = 0;
};
