// Items found by name: 256 bucket lists chosen by the 8-bit sum of the name's
// bytes, each list made on first use. Names are matched exactly
// (case-sensitive); equal names are all kept and the one added first is
// found. Owns its bucket lists (nodes and name copies), never its items.
// Takes no lock; owners guard it.
#pragma once

#include <cstdint>
#include <new>

#include "containers/TRV_List.h"
#include "core/TRV_Object.h"

template <typename T>
class TRV_NameHashTable : public TRV_Object {
public:
    static constexpr uint32_t TRV_BUCKETS = 256;

    TRV_NameHashTable() { SetObjectValid(1); }
    ~TRV_NameHashTable() override { Clear(); }

    TRV_NameHashTable(const TRV_NameHashTable&) = delete;
    TRV_NameHashTable& operator=(const TRV_NameHashTable&) = delete;

    // The bucket of a name: the sum of its bytes modulo 256 ("" is bucket 0).
    static uint32_t GetBucketIndex(const char* name)
    {
        uint8_t sum = 0;
        for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p; ++p)
            sum = static_cast<uint8_t>(sum + *p);
        return sum;
    }

    // 0 for a null name or when the bucket list cannot be made.
    int AddItem(T item, const char* name)
    {
        if (!name)
            return 0;
        TRV_List<T>* bucket = UseBucket(GetBucketIndex(name));
        return bucket ? bucket->AddItemToTail(item, name) : 0;
    }

    int GetItem(const char* name, T* item) const
    {
        TRV_ListItem<T>* node = GetListItem(name);
        return node ? (*item = node->m_Item, 1) : 0;
    }

    // The node that holds the name (the first one added), or null.
    TRV_ListItem<T>* GetListItem(const char* name) const
    {
        if (!name)
            return nullptr;
        TRV_List<T>* bucket = m_Buckets[GetBucketIndex(name)];
        return bucket ? bucket->GetListItem(name) : nullptr;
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

    // The number of items (the sum of the bucket lists' counts).
    uint32_t GetItemCount() const
    {
        uint32_t count = 0;
        for (TRV_List<T>* bucket : m_Buckets)
            count += bucket ? bucket->Count() : 0;
        return count;
    }

    // Bucket lists made since construction.
    uint32_t GetBucketCount() const { return m_BucketCount; }

    // The list of a bucket (walk in bucket order), or null when unused.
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
    TRV_List<T>* UseBucket(uint32_t index)
    {
        if (!m_Buckets[index]) {
            m_Buckets[index] = new (std::nothrow) TRV_List<T>(0);
            if (!m_Buckets[index])
                return nullptr;
            ++m_BucketCount;
        }
        return m_Buckets[index];
    }

    TRV_List<T>* m_Buckets[TRV_BUCKETS] = {};
    uint32_t m_BucketCount = 0;
};
