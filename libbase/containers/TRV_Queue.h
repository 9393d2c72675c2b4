// A first-in first-out queue on a TRV_List: pushes go to the head, pops take
// the tail. Owns its nodes, never its items. Takes no lock: TRV_DataQueue
// pairs it with a mutex and a semaphore for use between threads.
#pragma once

#include "containers/TRV_List.h"

template <typename T>
class TRV_Queue : public TRV_List<T> {
public:
    TRV_Queue() : TRV_List<T>(0) {}
    ~TRV_Queue() override = default;

    // 1, or 0 when no node can be allocated (the item stays the caller's).
    virtual int PushItem(T item) { return this->AddItemToHead(item); }

    // The oldest item; 0 and the out-argument untouched when empty.
    virtual int PopItem(T* item)
    {
        if (!this->GetTailItem(item))
            return 0;
        return this->DeleteTailItem();
    }
};
