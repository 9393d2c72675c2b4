// TRV_TikaInterface: the control-protocol client as its users hold it, with
// the fetch operations that turn returned objects into the host's log and
// server objects (offline copies). One per connection to a service host.
#pragma once

#include <cstdint>

#include "control/TRV_TikaServiceClient.h"

class TRV_TikaLog;
class TRV_TikaServer;
class TRV_TikaServerList;

class TRV_TikaInterface : public TRV_TikaServiceClient {
public:
    using TRV_TikaServiceClient::TRV_TikaServiceClient;
    using TRV_TikaServiceClient::GetDebugLog;
    using TRV_TikaServiceClient::GetServer;
    using TRV_TikaServiceClient::GetServerList;
    using TRV_TikaServiceClient::GetServerLog;
    ~TRV_TikaInterface() override = default;

    // The host's messages after the id, into the log.
    int GetDebugLog(uint32_t lastMessageId, uint32_t count, TRV_TikaLog* log);
    int GetServerList(TRV_TikaServerList* servers);
    int GetServer(uint32_t serverId, TRV_TikaServer* server);
    int GetServerLog(uint32_t serverId, uint32_t lastMessageId, uint32_t count, TRV_TikaLog* log);
};
