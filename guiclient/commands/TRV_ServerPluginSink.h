// The plug-in manager's changes sent to the connected server (its agent's
// plug-in calls), so the server's classifications and the utility on the
// server's configuration see the plug-ins made in the client. The server
// decides (its user's permission to manage the configuration, its
// read-only mode); a refusal is told in words from what the client knows of
// both. The interface and the configuration are borrowed. GUI thread only.
#pragma once

#include <cstdint>
#include <string>

#include "opdialogs/classify/TRV_ClsPluginSink.h"

class TRV_HarbrookInterface;
class TRV_HbkConfig;

class TRV_ServerPluginSink : public TRV_ClsPluginSink {
public:
    TRV_ServerPluginSink(TRV_HarbrookInterface* server, const TRV_HbkConfig* serverConfig, uint32_t permissions);

    int StorePlugin(TRV_ClsModule* module, std::string* reason) override;
    int RemovePlugin(const char* name, std::string* reason) override;

private:
    // 1 when the server lists a plug-in of the name; -1 when it cannot say.
    int IsOnServer(const char* name);
    std::string Refusal(const char* what, const char* name);

    TRV_HarbrookInterface* m_Server;
    const TRV_HbkConfig* m_ServerConfig;
    uint32_t m_Permissions;
};
