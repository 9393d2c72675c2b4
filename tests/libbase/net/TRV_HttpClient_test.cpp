// The HTTPS client against a test server on 127.0.0.1: requests one after
// the other on one client (a package and then its signature), the next one
// started the moment the last one is ready.
#include "net/TRV_HttpClient.h"

#include <gtest/gtest.h>

#include <string>

#include "net/TRV_NetSettings.h"
#include "support/TempDir.h"
#include "support/UpdateTestServer.h"

namespace {

class HttpClientTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_Dir = new TempDir();
        TRV_NetSettings credentials;
        credentials.CertificateFile = *s_Dir / "server.crt";
        credentials.KeyFile = *s_Dir / "server.key";
        uint32_t error = 0;
        ASSERT_EQ(credentials.EnsureServerCredentials(&error), 1) << error;
        s_Server = new UpdateTestServer();
        tagTRV_HTTP_SETTINGS settings;
        settings.CertificateFile = credentials.CertificateFile;
        settings.KeyFile = credentials.KeyFile;
        ASSERT_EQ(s_Server->StartProcess(0, settings, &error), 1) << error;
        s_Server->Route("/first", 200, "one");
        s_Server->Route("/second", 200, "two");
    }
    static void TearDownTestSuite()
    {
        delete s_Server;
        delete s_Dir;
    }

    static TempDir* s_Dir;
    static UpdateTestServer* s_Server;
};

TempDir* HttpClientTest::s_Dir = nullptr;
UpdateTestServer* HttpClientTest::s_Server = nullptr;

// The request is ready while its thread is still winding down (the
// transfer's handle is released after the ready event): the next request
// started at once is not refused as "still running".
TEST_F(HttpClientTest, TheNextRequestStartsAsSoonAsTheLastIsReady)
{
    ASSERT_NE(s_Server, nullptr);
    TRV_HttpClient client("1.0");
    ASSERT_EQ(client.StartProcess(1), 1);
    client.SetCaFile((*s_Dir / "server.crt").c_str());
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        for (const char* path : {"/first", "/second"}) {
            ASSERT_EQ(client.DownloadResource("127.0.0.1", s_Server->GetPort(), path), 1) << path;
            TRV_HttpClientRequest* request = nullptr;
            ASSERT_EQ(client.GetRequest(&request), 1);
            ASSERT_EQ(request->GetReadyEvent()->Wait(20000), 1u) << path;
            EXPECT_EQ(request->GetStatus(), 1u) << path;
            EXPECT_EQ(request->GetHttpStatus(), 200u) << path;
            EXPECT_EQ(request->GetBody(), std::string(path) == "/first" ? "one" : "two");
        }
    }
}

// A request still running refuses the next one; a stop ends it.
TEST_F(HttpClientTest, ARunningRequestRefusesTheNext)
{
    ASSERT_NE(s_Server, nullptr);
    s_Server->Route("/slow", 200, "late");
    TRV_HttpClient client("1.0");
    ASSERT_EQ(client.StartProcess(1), 1);
    client.SetCaFile((*s_Dir / "server.crt").c_str());
    ASSERT_EQ(client.DownloadResource("127.0.0.1", s_Server->GetPort(), "/slow"), 1);
    ASSERT_TRUE(s_Server->WaitForSlow());
    EXPECT_EQ(client.DownloadResource("127.0.0.1", s_Server->GetPort(), "/first"), 0);
    s_Server->Release();
    TRV_HttpClientRequest* request = nullptr;
    ASSERT_EQ(client.GetRequest(&request), 1);
    ASSERT_EQ(request->GetReadyEvent()->Wait(20000), 1u);
    EXPECT_EQ(request->GetBody(), "late");
    EXPECT_EQ(client.DownloadResource("127.0.0.1", s_Server->GetPort(), "/first"), 1);
    ASSERT_EQ(client.GetRequest(&request), 1);
    ASSERT_EQ(request->GetReadyEvent()->Wait(20000), 1u);
    EXPECT_EQ(request->GetBody(), "one");
}

}  // namespace
