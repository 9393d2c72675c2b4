// TRV_TikaRequestList: the locked queue of requests waiting for a data
// client, oldest first. It owns only the requests whose waiter gave up
// (status 17): it deletes them when it meets them. Its lock may be held
// while a client list's lock is taken, never the other way round.
#pragma once

#include <cstdint>

#include "containers/TRV_List.h"
#include "threads/TRV_Mutex.h"

class TRV_ConfigObj;
class TRV_TikaClientList;
class TRV_TikaClientRequest;
class TRV_TikaDataClient;

class TRV_TikaRequestList : public TRV_List<TRV_TikaClientRequest*> {
public:
    TRV_TikaRequestList() = default;
    TRV_TikaRequestList(const TRV_TikaRequestList& other);
    TRV_TikaRequestList& operator=(const TRV_TikaRequestList& other);
    // Deletes the abandoned requests still queued.
    ~TRV_TikaRequestList() override;

    // Gives the request the next id and appends it; 1.
    int AddRequest(TRV_TikaClientRequest* request);
    // The oldest request the client can serve, taken out of the queue.
    int TakeClientRequest(TRV_TikaDataClient* client, TRV_TikaClientRequest** request);
    // The oldest request that some client of the list can serve, taken out
    // with that client (the list's first such one).
    int TakeClientRequest(TRV_TikaClientList* clients, TRV_TikaClientRequest** request,
                          TRV_TikaDataClient** client);
    uint32_t GetRequestCount();
    int GetStatus(TRV_ConfigObj* object);

private:
    // Deletes the abandoned request of the node; gives the next node.
    Node* DropAbandoned(Node* node);

    uint32_t m_NextRequestId = 0;
    TRV_Mutex m_Lock;
};
