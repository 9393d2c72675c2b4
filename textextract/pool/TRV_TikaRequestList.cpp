#include "pool/TRV_TikaRequestList.h"

#include <cinttypes>
#include <cstdio>

#include "client/TRV_TikaDataClient.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "pool/TRV_TikaClientList.h"
#include "pool/TRV_TikaClientRequest.h"
#include "text/TRV_Time.h"

namespace {

class QueueLock {
public:
    explicit QueueLock(TRV_Mutex& mutex) : m_Mutex(mutex) { m_Held = m_Mutex.Lock(TRV_INFINITE) == 1; }
    ~QueueLock()
    {
        if (m_Held)
            m_Mutex.Unlock();
    }
    QueueLock(const QueueLock&) = delete;
    QueueLock& operator=(const QueueLock&) = delete;

private:
    TRV_Mutex& m_Mutex;
    bool m_Held;
};

}  // namespace

TRV_TikaRequestList::TRV_TikaRequestList(const TRV_TikaRequestList& other)
    : TRV_List<TRV_TikaClientRequest*>(), m_NextRequestId(other.m_NextRequestId)
{
}

TRV_TikaRequestList& TRV_TikaRequestList::operator=(const TRV_TikaRequestList& other)
{
    m_NextRequestId = other.m_NextRequestId;
    return *this;
}

TRV_TikaRequestList::~TRV_TikaRequestList()
{
    QueueLock lock(m_Lock);
    for (Node* node = GetHead(); node;) {
        if (node->m_Item->GetProcessStatus() == TRV_TIKA_REQUEST_ABANDONED)
            node = DropAbandoned(node);
        else
            node = node->m_Next;
    }
}

int TRV_TikaRequestList::AddRequest(TRV_TikaClientRequest* request)
{
    QueueLock lock(m_Lock);
    request->SetRequestId(m_NextRequestId);
    int added = AddItemToTail(request, m_NextRequestId);
    m_NextRequestId++;
    return added;
}

TRV_TikaRequestList::Node* TRV_TikaRequestList::DropAbandoned(Node* node)
{
    Node* next = node->m_Next;
    TRV_TikaClientRequest* request = node->m_Item;
    DeleteListItem(node);
    request->Destroy();
    return next;
}

int TRV_TikaRequestList::TakeClientRequest(TRV_TikaDataClient* client, TRV_TikaClientRequest** request)
{
    QueueLock lock(m_Lock);
    for (Node* node = GetHead(); node;) {
        TRV_TikaClientRequest* candidate = node->m_Item;
        if (candidate->GetProcessStatus() == TRV_TIKA_REQUEST_ABANDONED) {
            node = DropAbandoned(node);
            continue;
        }
        if (candidate->MatchServiceId(client->GetServiceId())) {
            DeleteListItem(node);
            *request = candidate;
            return 1;
        }
        node = node->m_Next;
    }
    return 0;
}

int TRV_TikaRequestList::TakeClientRequest(TRV_TikaClientList* clients, TRV_TikaClientRequest** request,
                                           TRV_TikaDataClient** client)
{
    QueueLock lock(m_Lock);
    for (Node* node = GetHead(); node;) {
        TRV_TikaClientRequest* candidate = node->m_Item;
        if (candidate->GetProcessStatus() == TRV_TIKA_REQUEST_ABANDONED) {
            node = DropAbandoned(node);
            continue;
        }
        if (clients->TakeRequestedClient(candidate, client)) {
            DeleteListItem(node);
            *request = candidate;
            return 1;
        }
        node = node->m_Next;
    }
    return 0;
}

uint32_t TRV_TikaRequestList::GetRequestCount()
{
    QueueLock lock(m_Lock);
    return Count();
}

int TRV_TikaRequestList::GetStatus(TRV_ConfigObj* object)
{
    QueueLock lock(m_Lock);
    for (Node* node = GetHead(); node; node = node->m_Next) {
        TRV_TikaClientRequest* request = node->m_Item;
        char name[16];
        snprintf(name, sizeof(name), "%" PRIu32, request->GetRequestId());
        TRV_ConfigObj* child = object->AddConfigObj(name);
        if (!child) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaRequestList::GetStatus: cannot create request status object");
            return 0;
        }
        char time[64] = {};
        TRV_FormatAbsTime(request->GetAbsTime(), time, sizeof(time));
        child->AddField("Request Id", request->GetRequestId(), 1);
        child->AddField("Process Status", request->GetProcessStatus(), 1);
        child->AddField("Status Code", request->GetStatusCode(), 1);
        child->AddField("File Extension", request->GetFileExt(), 1);
        child->AddField("Pool Name", request->GetPoolName(), 1);
        child->AddField("Request Time", time, 1);
    }
    return 1;
}
