// The memory-pool interface: containers that hold many small records (report
// rows, names, list nodes) take their memory from a pool and give it back all
// at once. Pools are not copied; each is used by one thread at a time or
// under its owner's lock. The event m_Lock (a lock in the event style: Wait
// acquires, Set releases) is there for pools and owners that need one.
#pragma once

#include <cstdint>

#include "core/TRV_Object.h"
#include "threads/TRV_Event.h"

class TRV_MemPool : public TRV_Object {
public:
    TRV_MemPool();
    ~TRV_MemPool() override;

    TRV_MemPool(const TRV_MemPool&) = delete;
    TRV_MemPool& operator=(const TRV_MemPool&) = delete;

    // Prepares the pool for use (previous buffers are gone); 1 or 0.
    virtual int Init() = 0;
    // Gives all memory back to the heap; buffers handed out are gone.
    virtual int ClearAll() = 0;
    // Forgets every buffer handed out; the pool may keep its memory for reuse.
    virtual int Reset() = 0;
    virtual uint8_t* AllocBuffer(uint32_t length) = 0;
    virtual int ReleaseBuffer(void* buffer) = 0;
    // Bytes handed out since the last Reset or ClearAll.
    virtual uint64_t GetAllocatedLength() = 0;

    // Bytes the pool holds from the heap now.
    uint64_t GetHeldLength() const { return m_HeldLength; }

protected:
    TRV_Event m_Lock;
    uint64_t m_HeldLength = 0;
};
