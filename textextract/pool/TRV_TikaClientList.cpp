#include "pool/TRV_TikaClientList.h"

#include <cinttypes>
#include <cstdio>

#include "client/TRV_TikaDataClient.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "pool/TRV_TikaClientRequest.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

// Holds a list mutex for a scope.
class PoolLock {
public:
    explicit PoolLock(TRV_Mutex& mutex) : m_Mutex(mutex) { m_Held = m_Mutex.Lock(TRV_INFINITE) == 1; }
    ~PoolLock()
    {
        if (m_Held)
            m_Mutex.Unlock();
    }
    PoolLock(const PoolLock&) = delete;
    PoolLock& operator=(const PoolLock&) = delete;

private:
    TRV_Mutex& m_Mutex;
    bool m_Held;
};

}  // namespace

TRV_TikaClientList::TRV_TikaClientList(const TRV_TikaClientList& /*other*/) : TRV_List<TRV_TikaDataClient*>() {}

TRV_TikaClientList& TRV_TikaClientList::operator=(const TRV_TikaClientList& /*other*/)
{
    return *this;
}

int TRV_TikaClientList::AddClient(TRV_TikaDataClient* client, uint32_t* id)
{
    PoolLock lock(m_Lock);
    return AddItemToTail(client, id);
}

int TRV_TikaClientList::AddClient(TRV_TikaDataClient* client, uint32_t id)
{
    PoolLock lock(m_Lock);
    return AddItemToTail(client, id);
}

int TRV_TikaClientList::GetClient(uint32_t id, TRV_TikaDataClient** client)
{
    PoolLock lock(m_Lock);
    return GetItem(id, client);
}

int TRV_TikaClientList::RemoveClient(uint32_t id)
{
    PoolLock lock(m_Lock);
    DeleteItem(id);
    return 1;
}

int TRV_TikaClientList::TakeRequestedClient(TRV_TikaClientRequest* request, TRV_TikaDataClient** client)
{
    PoolLock lock(m_Lock);
    for (Node* node = GetHead(); node; node = node->m_Next) {
        TRV_TikaDataClient* candidate = node->m_Item;
        if (!request->MatchServiceId(candidate->GetServiceId()))
            continue;
        DeleteItem(candidate->GetClientId());
        *client = candidate;
        return 1;
    }
    return 0;
}

uint32_t TRV_TikaClientList::GetNumOfClients()
{
    PoolLock lock(m_Lock);
    return Count();
}

int TRV_TikaClientList::GetStatus(TRV_ConfigObj* object)
{
    PoolLock lock(m_Lock);
    for (Node* node = GetHead(); node; node = node->m_Next) {
        TRV_TikaDataClient* client = node->m_Item;
        char name[16];
        snprintf(name, sizeof(name), "%" PRIu32, client->GetClientId());
        TRV_ConfigObj* child = object->AddConfigObj(name);
        if (!child) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaClientList::GetStatus: cannot add client status object");
            return 0;
        }
        char time[64] = {};
        TRV_FormatAbsTime(client->GetConnectTime(), time, sizeof(time));
        char sent[64] = {};
        char recv[64] = {};
        TRV_FormatSize(client->GetSentData(), sent, sizeof(sent));
        TRV_FormatSize(client->GetRecvData(), recv, sizeof(recv));
        child->AddField("Client Id", client->GetClientId(), 1);
        child->AddField("Host Name", client->GetServerName(), 1);
        child->AddField("Port Number", client->GetPortNumber(), 1);
        child->AddField("Object Valid", client->IsValid() ? "Yes" : "No", 1);
        child->AddField("Connect Time", time, 1);
        child->AddField("Connect Count", client->GetConnectCount(), 1);
        child->AddField("Process Status", client->GetProcessStatus(), 1);
        child->AddField("Status Code", client->GetClientStatusCode(), 1);
        child->AddField("Total Errors", client->GetTotalErrors(), 1);
        child->AddField("Total Files", client->GetTotalFiles(), 1);
        child->AddField("Sent Data", sent, 1);
        child->AddField("Recv Data", recv, 1);
    }
    return 1;
}
