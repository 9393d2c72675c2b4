/*
 * Checks which remote calls a TRV_HbkServiceServer lets through, depending on the certificate the
 * client presented. ServiceFactory keeps one ServiceObject per connection id, and these objects
 * share the factory's Stops counter, so the test can tell a call that reached the service from one
 * that was turned away before it. The test connects three times, with no certificate, a foreign
 * one and an accepted one, and runs the same calls each time. Version and status have to work in
 * each case, the other calls just in the last.
 */
#include "remote/TRV_HbkServiceServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "net/TRV_NetServerAgent.h"
#include "remote/TRV_HbkServiceClient.h"
#include "remote/TRV_HbkServiceVirtual.h"
#include "remote/TRV_HbkServiceVirtualFactory.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"

namespace {

class ServiceObject : public TRV_HbkServiceVirtual {
public:
    explicit ServiceObject(std::atomic<int>* stops) : m_Stops(stops) { SetObjectValid(1); }
    int IsLocalInterface() override { return 1; }
    int IsCommandSupported(const char*, uint32_t* status) override { return *status = 0, 1; }
    int ExecuteSpecialCommand(const char* command, const char* params, char* result) override
    {
        // Echoes both texts, so Ping with x gives "Ping(x)", which shows that command and
        // parameter arrived in the right order.
        snprintf(result, 260, "%s(%s)", command, params);
        return 1;
    }
    int GetVersionInfo(char* version) override { return snprintf(version, 260, "16.8.24"), 1; }
    int GetDebugLog(uint32_t count, TRV_ConfigObj** log) override
    {
        *log = new TRV_ConfigObj("Log", nullptr);
        (*log)->AddField("Count", count, 1);
        return 1;
    }
    int GetStatus(uint32_t* status) override { return *status = 1, 1; }
    // Counts the call and stops nothing, because the test goes on using the same connection and
    // server afterwards.
    int StopServer() override { return ++*m_Stops, 1; }
    int Suspend() override { return ++*m_Stops, 1; }
    int GetSmartReportObj(TRV_ConfigObj** report) override
    {
        *report = new TRV_ConfigObj("Report", nullptr);
        return 1;
    }

private:
    std::atomic<int>* m_Stops;
};

class ServiceFactory : public TRV_HbkServiceVirtualFactory {
public:
    TRV_HbkServiceVirtual* CreateObject(TRV_NetServerAgent* connection) override
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        auto& object = m_Objects[connection->GetId()];
        object.reset(new ServiceObject(&Stops));
        return object.get();
    }
    TRV_HbkServiceVirtual* GetObject(uint32_t id) override
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        auto found = m_Objects.find(id);
        return found == m_Objects.end() ? nullptr : found->second.get();
    }
    int ReleaseObject(uint32_t id) override
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        return m_Objects.erase(id) ? 1 : 0;
    }
    uint32_t GetLoginMode() override { return 2; }

    // Atomic, so that a service object may count on a server thread while the test reads the
    // value.
    std::atomic<int> Stops{0};

private:
    std::mutex m_Lock;
    std::map<uint32_t, std::unique_ptr<ServiceObject>> m_Objects;
};

}  // namespace

TEST(HbkServiceServer, OnlyVersionAndStatusAnswerAClientThatHasNotProvedItself)
{
    TempDir dir, clientDir, foreignDir;
    TRV_NetSettings server;
    server.CertificateFile = dir / "server.crt";
    server.KeyFile = dir / "server.key";
    // The client's own certificate serves as the CA file, which is why the pair from foreignDir
    // proves nothing to this server.
    server.ClientCaFile = clientDir / "server.crt";
    uint32_t error = 0;
    TRV_NetSettings clientIdentity, foreignIdentity;
    clientIdentity.CertificateFile = clientDir / "server.crt";
    clientIdentity.KeyFile = clientDir / "server.key";
    foreignIdentity.CertificateFile = foreignDir / "server.crt";
    foreignIdentity.KeyFile = foreignDir / "server.key";
    ASSERT_TRUE(clientIdentity.EnsureServerCredentials(&error));
    ASSERT_TRUE(foreignIdentity.EnsureServerCredentials(&error));

    ServiceFactory factory;
    TRV_HbkServiceServer service(&factory, 0, server, &error);
    ASSERT_TRUE(service.IsObjectValid()) << error;
    EXPECT_EQ(service.GetSettings().BindAddress, "127.0.0.1");

    struct Case {
        const char* What;
        std::string Certificate;
        std::string Key;
        bool Proved;
    } cases[] = {
        {"no certificate", "", "", false},
        {"a certificate of another CA", foreignIdentity.CertificateFile, foreignIdentity.KeyFile, false},
        {"a certificate the client CA signed", clientIdentity.CertificateFile, clientIdentity.KeyFile, true},
    };
    for (const Case& c : cases) {
        TRV_NetSettings settings;
        settings.CaFile = dir / "server.crt";
        settings.ClientCertificateFile = c.Certificate;
        settings.ClientKeyFile = c.Key;
        TRV_HbkServiceClient client(settings);
        // Connecting has to succeed even without a proof: the refusal comes per call, not at the
        // handshake.
        ASSERT_TRUE(client.Connect("127.0.0.1", service.GetPort(), 3000, &error)) << c.What;
        char text[260] = {};
        uint32_t status = 0;
        EXPECT_TRUE(client.GetVersionInfo(text)) << c.What;
        EXPECT_STREQ(text, "16.8.24");
        EXPECT_TRUE(client.GetStatus(&status)) << c.What;
        EXPECT_EQ(status, 1u);

        ReportCapture capture;
        // The counter runs on across the cases, so the check uses the difference: 2 when
        // StopServer and Suspend both arrived, 0 when neither did.
        int before = factory.Stops.load();
        EXPECT_EQ(client.StopServer() == 1, c.Proved) << c.What;
        EXPECT_EQ(client.Suspend() == 1, c.Proved) << c.What;
        EXPECT_EQ(factory.Stops.load() - before, c.Proved ? 2 : 0) << c.What;
        // On success this overwrites the version text in the buffer, which the last check of the
        // loop relies on.
        EXPECT_EQ(client.ExecuteSpecialCommand("Ping", "x", text) == 1, c.Proved) << c.What;
        // Null beforehand, so a refused call that leaves it alone skips the block below.
        TRV_ConfigObj* object = nullptr;
        EXPECT_EQ(client.GetDebugLog(5, &object) == 1, c.Proved) << c.What;
        if (object) {
            uint32_t count = 0;
            EXPECT_TRUE(object->GetField("Count", &count));
            EXPECT_EQ(count, 5u);
            // ServiceObject named its object "Log", yet another name arrives, so the client must
            // not expect the service's own name.
            EXPECT_STREQ(object->GetName(), "DebugLogObj");
            // The object now belongs to the caller, who has to delete it.
            delete object;
        }
        if (c.Proved) {
            EXPECT_STREQ(text, "Ping(x)");
        } else {
            EXPECT_TRUE(capture.Contains("\"StopServer\" refused before login")) << c.What;
        }
    }
}
