// A counting semaphore of the system (the data queues count their items with
// one): a thin owner of a platform TRV_VirtualSemaphore. Valid only when the
// platform semaphore was made ("Cannot create TRV_VirtualSemaphore"
// otherwise: a maximum of 0 or an initial count above it); an invalid
// semaphore answers 0 to every call. Release is never refused for reaching
// the maximum.
#pragma once

#include <cstdint>

#include "core/TRV_Object.h"
#include "core/TRV_Types.h"
#include "platform/TRV_VirtualSemaphore.h"

class TRV_Semaphore : public TRV_Object {
public:
    TRV_Semaphore(uint32_t initialCount, uint32_t maximumCount);
    ~TRV_Semaphore() override;

    TRV_Semaphore(const TRV_Semaphore&) = delete;
    TRV_Semaphore& operator=(const TRV_Semaphore&) = delete;

    // 1 a count taken, 15 time-out (TRV_INFINITE: no limit), 0 invalid.
    virtual uint32_t Wait(uint32_t milliseconds);
    virtual int Release();
    // The current count (a snapshot; 0 for an invalid semaphore).
    virtual uint32_t GetCount();
    // Adds count counts at once, for one who added that many items in one
    // step; 0 for an invalid semaphore or a count that cannot grow so much.
    int ReleaseMany(uint32_t count);
    // Takes up to maximum counts that are there now, without waiting (for
    // one who takes that many items in one step); gives how many.
    uint32_t TakeAvailable(uint32_t maximum);
    // Takes up to maximum counts once at least `wanted` are there (or what
    // is there when the time runs out); gives how many. Woken once the
    // count reaches the wanted number, not by every release.
    uint32_t TakeAtLeast(uint32_t wanted, uint32_t maximum, uint32_t milliseconds);

private:
    TRV_VirtualSemaphore* m_Semaphore;
};
