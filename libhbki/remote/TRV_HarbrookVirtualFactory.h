// How the command server reaches the agents: the server program makes one
// agent per client connection when it connects, finds it by the connection's
// id for every request and releases it when the connection ends; it also
// tells the login mode announced to connecting clients. Called from every
// connection's thread at once: implementations keep their agent list
// consistent under that. Outlives the server that uses it.
#pragma once

#include <cstdint>

#include "core/TRV_Object.h"

class TRV_HarbrookVirtual;
class TRV_NetServerAgent;

class TRV_HarbrookVirtualFactory : public TRV_Object {
public:
    // The new agent of the connection, or null.
    virtual TRV_HarbrookVirtual* CreateAgent(TRV_NetServerAgent* connection) = 0;
    // The agent of that connection id, or null.
    virtual TRV_HarbrookVirtual* GetAgent(uint32_t connectionId) = 0;
    virtual int ReleaseAgent(uint32_t connectionId) = 0;
    virtual uint32_t GetLoginMode() = 0;
    // Not 0 while the server is in read-only mode: the command server then
    // refuses every operation marked TRV_HBK_FLAG_CHANGES.
    virtual int IsReadOnlyMode() { return 0; }
    // Before each operation is served (its protocol flags): the server
    // takes in what other programs changed in what it stores meanwhile, and
    // before a change waits a bounded time for another program's save. 0
    // refuses the operation (the reason reported).
    virtual int BeforeOperation(uint32_t /*flags*/) { return 1; }
};
