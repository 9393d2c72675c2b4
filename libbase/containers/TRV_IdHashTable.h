// Items found by a 32-bit id: 1024 bucket lists chosen by the id modulo 1024,
// each list made on first use. Equal ids are all kept and the one added first
// is found. Owns its bucket lists, never its items. Takes no lock; owners
// guard it.
#pragma once

#include <cstdint>
#include <new>

#include "containers/TRV_List.h"
#include "core/TRV_Object.h"

template <typename T>
class TRV_IdHashTable : public TRV_Object {
public:
    static constexpr uint32_t TRV_BUCKETS = 1024;

    TRV_IdHashTable() { SetObjectValid(1); }
    ~TRV_IdHashTable() override { Clear(); }

    TRV_IdHashTable(const TRV_IdHashTable&) = delete;
    TRV_IdHashTable& operator=(const TRV_IdHashTable&) = delete;

    static uint32_t GetBucketIndex(uint32_t id) { return id % TRV_BUCKETS; }

    // 0 when the bucket list or the node cannot be made.
    int AddItem(T item, uint32_t id)
    {
        uint32_t index = GetBucketIndex(id);
        if (!m_Buckets[index]) {
            m_Buckets[index] = new (std::nothrow) TRV_List<T>(0);
            if (!m_Buckets[index])
                return 0;
            ++m_BucketCount;
        }
        return m_Buckets[index]->AddItemToTail(item, id);
    }

    int GetItem(uint32_t id, T* item) const
    {
        TRV_List<T>* bucket = m_Buckets[GetBucketIndex(id)];
        return bucket ? bucket->GetItem(id, item) : 0;
    }

    // Writes every item into the array, bucket 0 first, each bucket in list
    // order. The array must have room for GetItemCount() items.
    int FillItemArray(T* items) const { return FillItemArray(items, UINT32_MAX); }

    // As above, bounded: 0 and nothing written when the items exceed capacity.
    int FillItemArray(T* items, uint32_t capacity) const
    {
        if (!items || GetItemCount() > capacity)
            return 0;
        for (TRV_List<T>* bucket : m_Buckets) {
            for (TRV_ListItem<T>* node = bucket ? bucket->GetHead() : nullptr; node; node = node->m_Next)
                *items++ = node->m_Item;
        }
        return 1;
    }

    uint32_t GetItemCount() const
    {
        uint32_t count = 0;
        for (TRV_List<T>* bucket : m_Buckets)
            count += bucket ? bucket->Count() : 0;
        return count;
    }

    uint32_t GetBucketCount() const { return m_BucketCount; }

    TRV_List<T>* GetBucket(uint32_t index) const { return index < TRV_BUCKETS ? m_Buckets[index] : nullptr; }

    // Deletes every bucket list (never the items) and clears its slot.
    void Clear()
    {
        for (TRV_List<T>*& bucket : m_Buckets) {
            if (bucket)
                bucket->Destroy();
            bucket = nullptr;
        }
    }

private:
    TRV_List<T>* m_Buckets[TRV_BUCKETS] = {};
    uint32_t m_BucketCount = 0;
};
