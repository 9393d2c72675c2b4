// An event of the system (stop, pause, ready and lock events): a thin owner
// of a platform TRV_VirtualEvent. Valid only when the platform event was made
// ("Cannot create TRV_VirtualEvent" otherwise); an invalid event answers 0 to
// every call. Thread-safe through the platform event. As a lock: create it
// auto-reset and not set, Set it once; Wait acquires, Set releases.
#pragma once

#include <cstdint>

#include "core/TRV_Object.h"
#include "core/TRV_Types.h"
#include "platform/TRV_VirtualEvent.h"

class TRV_Event : public TRV_Object {
public:
    TRV_Event(int manualReset, int initiallySet);
    ~TRV_Event() override;

    TRV_Event(const TRV_Event&) = delete;
    TRV_Event& operator=(const TRV_Event&) = delete;

    // 1 signalled, 15 time-out (TRV_INFINITE: no limit), 0 invalid event.
    virtual uint32_t Wait(uint32_t milliseconds);
    virtual int Set();
    // Releases the current waiters and leaves the event not signalled.
    virtual int Pulse();
    virtual int Reset();

private:
    TRV_VirtualEvent* m_Event;
};
