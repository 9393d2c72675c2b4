// Test helper: a command server on a loopback port with a handful of test
// commands ("Echo" copies the body back, "Login" marks the connection logged
// in with the given "Permissions", "Hand" hands the connection a "Path",
// read only with "ReadOnly", its uploads taken by a receiver with "Receive"
// 1 (one that keeps a file whose first line is "ticks", see Received) or
// none with "Receive" 0, "Sleep" answers after "Ms" milliseconds with its
// "Token"), and the TLS settings of a fresh key and certificate in a
// temporary directory.
#pragma once

#include <chrono>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

#include "configobj/TRV_ConfigObj.h"
#include "net/TRV_NetMessage.h"
#include "net/TRV_NetServerAgent.h"
#include "net/TRV_NetSettings.h"
#include "net/TRV_VirtualCmdServer.h"
#include "support/TempDir.h"

namespace net_test {

inline TRV_NetSettings ServerSettings(const TempDir& dir)
{
    TRV_NetSettings settings;
    settings.CertificateFile = dir / "server.crt";
    settings.KeyFile = dir / "server.key";
    settings.BindAddress = "127.0.0.1";
    return settings;
}

// A client that trusts the server's certificate as its CA.
inline TRV_NetSettings ClientSettings(const TempDir& dir)
{
    TRV_NetSettings settings;
    settings.CaFile = dir / "server.crt";
    return settings;
}

class TestServer : public TRV_VirtualCmdServer {
public:
    TestServer(const TRV_NetSettings& settings, uint32_t* error)
        : TRV_VirtualCmdServer("16.8.24", 0, settings, error)
    {
        if (IsObjectValid() && Lock("TestServer", error))
            OpenForConnections();
    }
    ~TestServer() override { StopAll(); }

    int DoCommand(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply) override
    {
        std::string name = request->GetCommandName();
        if (name == "Echo") {
            reply->GetData()->SetContent(request->GetData());
        } else if (name == "Login") {
            uint32_t permissions = 0;
            request->GetField("Permissions", &permissions);
            agent->SetLoggedIn(1, permissions);
        } else if (name == "Hand") {
            const char* path = request->GetData()->GetField("Path");
            uint32_t readOnly = 0;
            request->GetField("ReadOnly", &readOnly);
            agent->AddTransferName(path, readOnly ? 0 : 1);
            uint32_t receive = 2;
            request->GetField("Receive", &receive);
            if (receive == 1)
                agent->SetUploadReceiver(path, [this](const char* temporaryPath) { return Receive(temporaryPath); });
            else if (receive == 0)
                agent->SetUploadReceiver(path, TRV_NetServerAgent::UploadReceiver());
        } else if (name == "Sleep") {
            uint32_t ms = 0, token = 0;
            request->GetField("Ms", &ms);
            request->GetField("Token", &token);
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            reply->AddField("Token", token);
        } else {
            return 0;
        }
        reply->SetCommandName("OK");
        return 1;
    }
    int ConnectEvent(TRV_NetServerAgent*) override { return 1; }
    int DisconnectEvent(TRV_NetServerAgent*) override { return 1; }
    uint32_t GetServerLoginMode() override { return 2; }
    int ValidateUpload(const char* temporaryPath, const char*) override
    {
        std::ifstream in(temporaryPath);
        std::string first;
        std::getline(in, first);
        return first == "valid";
    }

    // What the receiver took, in order, and how often it was called.
    std::string Received()
    {
        std::lock_guard<std::mutex> guard(m_ReceivedLock);
        return m_Received;
    }
    int ReceiverCalls()
    {
        std::lock_guard<std::mutex> guard(m_ReceivedLock);
        return m_ReceiverCalls;
    }

private:
    int Receive(const char* temporaryPath)
    {
        std::ifstream in(temporaryPath);
        std::stringstream text;
        text << in.rdbuf();
        std::lock_guard<std::mutex> guard(m_ReceivedLock);
        ++m_ReceiverCalls;
        if (text.str().rfind("ticks\n", 0) != 0)
            return 0;
        m_Received += text.str();
        return 1;
    }

    std::mutex m_ReceivedLock;
    std::string m_Received;
    int m_ReceiverCalls = 0;
};

}  // namespace net_test
