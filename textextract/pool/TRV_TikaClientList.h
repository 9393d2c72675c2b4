// TRV_TikaClientList: a locked list of data clients keyed by client id. The
// client manager keeps one for all its clients and one for the connected
// clients that nobody holds. The list never owns or deletes a client.
#pragma once

#include <cstdint>

#include "containers/TRV_List.h"
#include "threads/TRV_Mutex.h"

class TRV_ConfigObj;
class TRV_TikaClientRequest;
class TRV_TikaDataClient;

class TRV_TikaClientList : public TRV_List<TRV_TikaDataClient*> {
public:
    TRV_TikaClientList() = default;
    // A copy starts empty, with a mutex of its own.
    TRV_TikaClientList(const TRV_TikaClientList& other);
    TRV_TikaClientList& operator=(const TRV_TikaClientList& other);
    ~TRV_TikaClientList() override = default;

    // Appends under the list's next id, given back; 1.
    int AddClient(TRV_TikaDataClient* client, uint32_t* id);
    // Appends under the given id; 1.
    int AddClient(TRV_TikaDataClient* client, uint32_t id);
    int GetClient(uint32_t id, TRV_TikaDataClient** client);
    // Removes the entry (the client lives on); 1 also when there is none.
    int RemoveClient(uint32_t id);
    // Takes out the first client whose service is one of the request's
    // candidates; 0 (list unchanged) when none is.
    int TakeRequestedClient(TRV_TikaClientRequest* request, TRV_TikaDataClient** client);
    uint32_t GetNumOfClients();
    // One child per client, named by its id, with its status fields.
    int GetStatus(TRV_ConfigObj* object);

private:
    TRV_Mutex m_Lock;
};
