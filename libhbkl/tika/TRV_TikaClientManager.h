// TRV_TikaClientManager: what a borrower of text-extraction clients can ask
// of the client manager: its text-extraction settings, a connected client
// for a file type, and giving the client back. The manager of the
// extraction service derives from this interface; it owns its clients and
// serialises their use, so any number of threads may borrow at once.
#pragma once

#include <cstdint>

#include "core/TRV_Object.h"

class TRV_Event;
class TRV_TikaClient;
class TRV_TikaConfigHbk;

// Pool of extraction requests used without a search operation.
constexpr const char* TRV_TIKA_DEFAULT_POOL = "Default";

class TRV_TikaClientManager : public TRV_Object {
public:
    ~TRV_TikaClientManager() override = default;

    // The manager's text-extraction settings.
    virtual TRV_TikaConfigHbk* GetTikaConfig() = 0;
    // Waits (in 100 ms steps) for a connected client of the pool that
    // serves the extension. 1 with a client the caller now holds; 0 with
    // the error: 100185 extraction disabled, 100120 the abort event was
    // signalled, 100138 the manager is not running or its request queue is
    // full, 100137 out of memory.
    virtual int GetClient(const char* extension, const char* poolName, TRV_Event* abortEvent,
                          TRV_TikaClient** client, uint32_t* error) = 0;
    // Gives a borrowed client back with the outcome of its use (success
    // 1, or 0 and the error); the caller no longer holds it. 0 when the
    // manager cannot take it back (reported by the manager).
    virtual int ReleaseClient(TRV_TikaClient* client, int success, uint32_t error) = 0;
};
