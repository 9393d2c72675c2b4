// The platform mutex: owned by one thread at a time, which may lock it again
// (each Lock needs its Unlock); waited for with a time-out on a steady clock.
// A thread that finds it held watches it for a moment (a few pause rounds),
// then sleeps until the owner gives it back.
// Created by TRV_CreateMutex and deleted by its creator, normally a TRV_Mutex.
#pragma once

#include <atomic>
#include <cstdint>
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
    // 0 free, 1 held, 2 held with threads (maybe) asleep on it: taking a
    // free mutex and giving back one that no one waits for are one atomic
    // operation each; only a contended hand-off sleeps and wakes (futex).
    std::atomic<uint32_t> m_State{0};
    // Written by the owner only; read by other threads just to learn that
    // they are not the owner.
    std::atomic<std::thread::id> m_Owner{};
    uint32_t m_Depth = 0;  // levels of ownership, owner only
};

// A new mutex, or null when it cannot be made. The caller deletes it.
TRV_VirtualMutex* TRV_CreateMutex();
