/*
 * Fills a ready-client list with three clients of two services, takes one out through a request,
 * and checks what is left by lookup, count and status record. The list works on plain pointers
 * while the vector keeps ownership, so a taken client is still freed by the vector.
 */
#include "pool/TRV_TikaClientList.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "client/TRV_TikaDataClient.h"
#include "configobj/TRV_ConfigObj.h"
#include "pool/TRV_TikaClientRequest.h"

namespace {

std::unique_ptr<TRV_TikaDataClient> MakePoolClient(uint32_t clientId, uint32_t serviceId)
{
    // The client is never asked to connect; the ids set below are what the list matches on.
    auto client = std::make_unique<TRV_TikaDataClient>(nullptr, "127.0.0.1", 9998);
    client->SetClientId(clientId);
    client->SetServiceId(serviceId);
    return client;
}

}  // namespace

TEST(TikaClientList, TakesTheFirstClientOfACandidateService)
{
    std::vector<std::unique_ptr<TRV_TikaDataClient>> clients;
    clients.push_back(MakePoolClient(1, 1));
    clients.push_back(MakePoolClient(2, 2));
    clients.push_back(MakePoolClient(3, 2));
    TRV_TikaClientList list;
    for (auto& c : clients)
        list.AddClient(c.get(), c->GetClientId());

    // A request that names no candidate service gets no client, and the list stays at three.
    TRV_TikaClientRequest none("pdf", "Default");
    TRV_TikaDataClient* taken = nullptr;
    EXPECT_EQ(list.TakeRequestedClient(&none, &taken), 0);
    EXPECT_EQ(list.GetNumOfClients(), 3u);

    TRV_TikaClientRequest request("pdf", "Default");
    // Clients 2 and 3 both belong to service 2; client 2 was added first and is the one taken.
    request.GetServiceList()->AddItemToTail(2u);
    ASSERT_EQ(list.TakeRequestedClient(&request, &taken), 1);
    EXPECT_EQ(taken, clients[1].get());
    TRV_TikaDataClient* left = nullptr;
    EXPECT_EQ(list.GetClient(1, &left), 1);
    EXPECT_EQ(list.GetClient(3, &left), 1);
    EXPECT_EQ(list.GetClient(2, &left), 0);

    // Removing an id that is not listed still returns 1 and leaves the two clients in place.
    EXPECT_EQ(list.RemoveClient(77), 1);
    EXPECT_EQ(list.GetNumOfClients(), 2u);

    TRV_ConfigObj status;
    ASSERT_EQ(list.GetStatus(&status), 1);
    // The status record holds an object per client, named by the client id.
    TRV_ConfigObj* first = status.GetConfigObj("1");
    ASSERT_NE(first, nullptr);
    char text[64] = {};
    ASSERT_EQ(first->GetField("Host Name", text, sizeof(text)), 1);
    EXPECT_STREQ(text, "127.0.0.1");
    ASSERT_EQ(first->GetField("Object Valid", text, sizeof(text)), 1);
    EXPECT_STREQ(text, "Yes");
}
