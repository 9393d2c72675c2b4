// A fixed-capacity ring of items in one heap array, for the high-volume
// paths: nothing is allocated per item and a full ring refuses, it never
// overwrites. Takes no lock; used inside TRV_FastDataQueue, which guards it.
// Owns its array, never its items.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <type_traits>

#include "core/TRV_Object.h"
#include "core/TRV_Reporter.h"

template <typename T>
class TRV_FastDataQueue;

template <typename T>
class TRV_FastQueue : public TRV_Object {
    static_assert(std::is_trivially_copyable_v<T>, "ring items are copied as plain values");

public:
    // Valid once the array of capacity slots was allocated ("MemAlloc error."
    // otherwise: the ring then refuses every push and pop).
    explicit TRV_FastQueue(uint32_t capacity) { Allocate(capacity); }

    ~TRV_FastQueue() override { free(m_Items); }

    TRV_FastQueue(const TRV_FastQueue&) = delete;
    TRV_FastQueue& operator=(const TRV_FastQueue&) = delete;

    uint32_t Count() const { return m_Count; }
    uint32_t GetCapacity() const { return m_Capacity; }

    // Unguarded ring steps: 0 when invalid, full (push) or empty (pop).
    int PushItem(T item)
    {
        if (!IsObjectValid() || m_Count == m_Capacity)
            return 0;
        m_Items[m_WritePos] = item;
        m_WritePos = m_WritePos + 1 == m_Capacity ? 0 : m_WritePos + 1;
        ++m_Count;
        return 1;
    }

    // The item that many places from the front (0: the next one popped),
    // left in place: 0 when the ring holds fewer.
    int PeekItem(uint32_t index, T* item) const
    {
        if (!IsObjectValid() || index >= m_Count)
            return 0;
        const uint32_t at = m_ReadPos + index;
        *item = m_Items[at >= m_Capacity ? at - m_Capacity : at];
        return 1;
    }

    int PopItem(T* item)
    {
        if (!IsObjectValid() || m_Count == 0)
            return 0;
        *item = m_Items[m_ReadPos];
        m_ReadPos = m_ReadPos + 1 == m_Capacity ? 0 : m_ReadPos + 1;
        --m_Count;
        return 1;
    }

private:
    friend class TRV_FastDataQueue<T>;

    // Replaces the array by an empty one of the capacity; items still held
    // are dropped (they stay their owner's).
    int Allocate(uint32_t capacity)
    {
        free(m_Items);
        m_Items = nullptr;
        m_ReadPos = m_WritePos = m_Count = 0;
        m_Capacity = capacity;
        SetObjectValid(0);
        if (capacity > 0) {
            m_Items = static_cast<T*>(calloc(capacity, sizeof(T)));
            if (!m_Items) {
                TRV_REPORT(TRV_LEVEL_ERROR, "MemAlloc error.");
                return 0;
            }
        }
        SetObjectValid(1);
        return 1;
    }

    T* m_Items = nullptr;
    uint32_t m_ReadPos = 0;
    uint32_t m_WritePos = 0;
    uint32_t m_Count = 0;
    uint32_t m_Capacity = 0;
};
