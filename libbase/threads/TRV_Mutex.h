// A mutex of the system (queues, logs, engines): a thin owner of a platform
// TRV_VirtualMutex. Valid only when the platform mutex was made ("Cannot
// create TRV_VirtualMutex" otherwise); an invalid mutex answers 0 to every
// call. The owning thread may lock it again; each Lock needs its Unlock.
#pragma once

#include <cstdint>

#include "core/TRV_Object.h"
#include "core/TRV_Types.h"
#include "platform/TRV_VirtualMutex.h"

class TRV_Mutex : public TRV_Object {
public:
    TRV_Mutex();
    ~TRV_Mutex() override;

    TRV_Mutex(const TRV_Mutex&) = delete;
    TRV_Mutex& operator=(const TRV_Mutex&) = delete;

    // 1 acquired, 15 time-out (TRV_INFINITE: no limit), 0 invalid mutex.
    virtual uint32_t Lock(uint32_t milliseconds);
    // 1, or 0 when the calling thread does not own the mutex.
    virtual int Unlock();

private:
    TRV_VirtualMutex* m_Mutex;
};
