// Watches the calls of a connection whose reply keeps its caller waiting:
// the transport tells it, on the waiting thread, how long the reply has
// been awaited, every 50 ms, and that the wait ended. Answering 0 abandons
// the call: the transport closes the connection and the call fails with
// ECANCELED (the caller connects again). Not owned by the transport.
#pragma once

#include <cstdint>

class TRV_NetWaitWatcher {
public:
    virtual ~TRV_NetWaitWatcher() = default;
    // Milliseconds waited so far; 1 to go on waiting, 0 to abandon the call.
    virtual int Waiting(uint32_t waited) = 0;
    // After every wait that was told, whatever its end.
    virtual void WaitEnded() = 0;
};
