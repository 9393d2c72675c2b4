/*
 * Queues requests for services 5 and 6 and takes them out in two ways: for one given client, and
 * by pairing the queue with a list of ready clients. A request that was taken belongs to the
 * caller, which is why the test deletes those and leaves the abandoned one to the queue.
 */
#include "pool/TRV_TikaRequestList.h"

#include <memory>

#include <gtest/gtest.h>

#include "client/TRV_TikaDataClient.h"
#include "pool/TRV_TikaClientList.h"
#include "pool/TRV_TikaClientRequest.h"

namespace {

TRV_TikaClientRequest* NewQueuedRequest(uint32_t serviceId)
{
    auto* request = new TRV_TikaClientRequest("docx", "Default");
    request->GetServiceList()->AddItemToTail(serviceId);
    return request;
}

}  // namespace

TEST(TikaRequestList, ServesOldestAndDropsAbandoned)
{
    TRV_TikaRequestList queue;
    TRV_TikaClientRequest* abandoned = NewQueuedRequest(5);
    TRV_TikaClientRequest* waiting = NewQueuedRequest(5);
    TRV_TikaClientRequest* other = NewQueuedRequest(6);
    queue.AddRequest(abandoned);
    queue.AddRequest(waiting);
    queue.AddRequest(other);
    EXPECT_EQ(abandoned->GetRequestId(), 0u);
    EXPECT_EQ(other->GetRequestId(), 2u);
    // The oldest request for service 5 is now out of the running, so the next one, id 1, must be
    // served.
    abandoned->SetProcessStatus(TRV_TIKA_REQUEST_ABANDONED);

    TRV_TikaDataClient client(nullptr, "127.0.0.1", 9998);
    client.SetServiceId(5);
    TRV_TikaClientRequest* taken = nullptr;
    ASSERT_EQ(queue.TakeClientRequest(&client, &taken), 1);
    EXPECT_EQ(taken, waiting);
    // Three were queued; one was taken and the abandoned one dropped, which leaves the request for
    // service 6.
    EXPECT_EQ(queue.GetRequestCount(), 1u);
    delete waiting;

    // Ids are not reused.
    TRV_TikaClientRequest* later = NewQueuedRequest(5);
    queue.AddRequest(later);
    EXPECT_EQ(later->GetRequestId(), 3u);

    // With a client list: the oldest request some client serves.
    TRV_TikaDataClient six(nullptr, "127.0.0.1", 9999);
    six.SetServiceId(6);
    six.SetClientId(4);
    TRV_TikaClientList ready;
    ready.AddClient(&six, 4u);
    TRV_TikaDataClient* assigned = nullptr;
    // Request 2 for service 6 is older than request 3 and has a ready client. The pairing removes
    // both the request and its client from their lists.
    ASSERT_EQ(queue.TakeClientRequest(&ready, &taken, &assigned), 1);
    EXPECT_EQ(taken, other);
    EXPECT_EQ(assigned, &six);
    EXPECT_EQ(ready.GetNumOfClients(), 0u);
    delete other;
    // Request 3 is still queued, but no ready client remains to serve it.
    EXPECT_EQ(queue.TakeClientRequest(&ready, &taken, &assigned), 0);
    // Takes request 3 out so that the test can free it.
    queue.TakeClientRequest(&client, &taken);
    delete taken;
}
