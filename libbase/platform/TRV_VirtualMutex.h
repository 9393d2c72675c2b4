// The platform mutex: owned by one thread at a time, which may lock it again
// (each Lock needs its Unlock); waited for with a time-out on a steady clock.
// Created by TRV_CreateMutex and deleted by its creator, normally a TRV_Mutex.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "core/TRV_Object.h"
#include "core/TRV_Types.h"

class TRV_VirtualMutex : public TRV_Object {
public:
    TRV_VirtualMutex();
    ~TRV_VirtualMutex() override;

    TRV_VirtualMutex(const TRV_VirtualMutex&) = delete;
    TRV_VirtualMutex& operator=(const TRV_VirtualMutex&) = delete;

    // 1 when the calling thread owns the mutex within the time, 15 when the
    // time ran out; TRV_INFINITE waits without limit.
    virtual uint32_t Lock(uint32_t milliseconds);
    // Gives one level of ownership back; 0 when the calling thread does not
    // own the mutex.
    virtual int Unlock();

private:
    std::mutex m_Lock;
    std::condition_variable m_Released;
    // Changed only under m_Lock; atomic so that a thread may watch them
    // without the lock for a moment before it sleeps.
    std::atomic<std::thread::id> m_Owner{};
    std::atomic<uint32_t> m_Depth{0};
    uint32_t m_Waiters = 0;  // threads asleep in Lock
};

// A new mutex, or null when it cannot be made. The caller deletes it.
TRV_VirtualMutex* TRV_CreateMutex();
