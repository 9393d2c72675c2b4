// Test helper: a TRV_HarbrookServer on a loopback port over the test agent
// factory that records every request and reply as it was dispatched (names,
// field names and the request's wire form), and a fixture with a connected
// client proxy.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "net/TRV_NetFrame.h"
#include "net/TRV_NetMessage.h"
#include "net/TRV_NetSettings.h"
#include "remote/TRV_HarbrookClient.h"
#include "remote/TRV_HarbrookServer.h"
#include "libhbki/remote/TestAgent.h"
#include "support/TempDir.h"

namespace remote_test {

struct Record {
    std::string Request;
    std::vector<std::string> RequestFields;
    std::string Reply;
    std::vector<std::string> ReplyFields;
    std::string RequestWire;
};

inline std::vector<std::string> FieldNames(const TRV_ConfigObj* body)
{
    std::vector<std::string> names;
    for (uint32_t i = 0; i < body->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        if (body->GetFieldByIndex(i, &field) && field)
            names.push_back(field->GetName() ? field->GetName() : "");
    }
    return names;
}

class RecordingServer : public TRV_HarbrookServer {
public:
    using TRV_HarbrookServer::TRV_HarbrookServer;
    ~RecordingServer() override { StopAll(); }

    int DoCommand(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply) override
    {
        Record record;
        record.Request = request->GetCommandName();
        record.RequestFields = FieldNames(request->GetData());
        TRV_NetEncodeMessage(&record.RequestWire, 0, TRV_NET_FRAME_COMMAND, *request);
        int result = TRV_HarbrookServer::DoCommand(agent, request, reply);
        record.Reply = reply->GetCommandName();
        record.ReplyFields = FieldNames(reply->GetData());
        std::lock_guard<std::mutex> guard(m_Lock);
        m_Records.push_back(record);
        return result;
    }

    std::vector<Record> Records()
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        return m_Records;
    }
    void ClearRecords()
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        m_Records.clear();
    }

private:
    std::mutex m_Lock;
    std::vector<Record> m_Records;
};

class RemoteFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ServerSettings.CertificateFile = Dir / "server.crt";
        ServerSettings.KeyFile = Dir / "server.key";
        ServerSettings.BindAddress = "127.0.0.1";
        ServerSettings.ReportsDirectory = Dir.Path();
        ClientSettings.CaFile = Dir / "server.crt";
    }
    void TearDown() override
    {
        Client.reset();
        Server.reset();
    }

    // Starts the server (when not yet running) and connects the client.
    bool Connect()
    {
        uint32_t error = 0;
        if (!Server) {
            Server.reset(new RecordingServer(&Factory, 0, ServerSettings, &error));
            if (!Server->IsObjectValid())
                return false;
        }
        Client.reset(new TRV_HarbrookClient(ClientSettings));
        return Client->Connect("127.0.0.1", Server->GetPort(), 3000, &error) == 1;
    }

    TempDir Dir;
    TRV_NetSettings ServerSettings;
    TRV_NetSettings ClientSettings;
    TestAgentFactory Factory;
    std::unique_ptr<RecordingServer> Server;
    std::unique_ptr<TRV_HarbrookClient> Client;
};

}  // namespace remote_test
