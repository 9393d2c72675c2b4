// TRV_TikaServiceClient: the network end of the text-extraction control
// protocol: every operation is one request named after its command and one
// reply, "OK" with the results or "ERR". Connect opens the connection (TLS
// as the transport settings say, except to a loopback host, whose traffic
// never leaves the machine and which the service host serves in plain);
// destroying the client closes it. Not safe for concurrent calls: the
// request and reply messages are reused by every call.
#pragma once

#include <cstdint>

#include "control/TRV_TikaServiceVirtual.h"
#include "net/TRV_NetMessage.h"
#include "net/TRV_NetSettings.h"
#include "net/TRV_NetTransport.h"

constexpr uint32_t TRV_TIKA_REPLY_TIMEOUT = 60000;

class TRV_TikaServiceClient : public TRV_TikaServiceVirtual {
public:
    // With the process's transport settings (TRV_NetSettings::GetDefaults).
    TRV_TikaServiceClient();
    explicit TRV_TikaServiceClient(const TRV_NetSettings& settings);
    ~TRV_TikaServiceClient() override;
    TRV_TikaServiceClient(const TRV_TikaServiceClient&) = delete;
    TRV_TikaServiceClient& operator=(const TRV_TikaServiceClient&) = delete;

    // 0 with the transport's code in *error.
    int Connect(const char* hostName, uint16_t port, uint32_t connectTimeout, uint32_t* error);

    // The settings a connection to the host uses: plain to a loopback
    // host ("localhost", 127.x.x.x, "::1"), the given ones otherwise.
    static TRV_NetSettings SettingsForHost(const char* hostName, const TRV_NetSettings& settings);
    static int IsLoopbackHost(const char* hostName);

    int GetVersionInfo(char* versionInfo) override;
    int GetDebugLog(uint32_t lastMessageId, uint32_t count, TRV_ConfigObj** debugLog) override;
    int ClearDebugLog() override;
    int GetStatus(uint32_t* status) override;
    int GetStatusObj(TRV_ConfigObj** status) override;
    int GetServerInfo(char* serverVersion, char* serverHostName) override;
    int GetServiceStatus(uint32_t* serviceStatus, uint32_t* errorServers, uint32_t* activeServers,
                         uint64_t* memoryUsage, uint64_t* upTime, TRV_ConfigObj** serversStatus) override;
    int GetServiceStatusEx(TRV_ConfigObj** serviceStatus, TRV_ConfigObj** serversStatus) override;
    int StopServer() override;
    int Suspend() override;
    int GetServerList(TRV_ConfigObj** serverList) override;
    int GetServer(uint32_t serverId, TRV_ConfigObj** server) override;
    int GetServerStatusEx(uint32_t serverId, TRV_ConfigObj** status) override;
    int SaveTikaLog(uint32_t status, const char* logDir, uint32_t* statusCode) override;
    int GetServerLog(uint32_t serverId, uint32_t lastMessageId, uint32_t count, TRV_ConfigObj** log) override;
    int ClearServerLog(uint32_t serverId) override;
    int AddServer(const char* fileName, uint16_t portNumber, uint32_t heapSize, const char* javaOptions,
                  uint32_t* serverId, uint32_t* serverStatus, uint32_t* statusCode) override;
    int StartServer(uint32_t serverId, uint32_t* serverStatus, uint32_t* statusCode) override;
    int DeleteServer(uint32_t serverId) override;
    int DeleteAllServers() override;

    const char* GetName() const { return m_Name; }
    const char* GetFullName() const { return m_FullName; }
    uint16_t GetPort() const { return m_Port; }
    uint32_t GetLastStatusCode() const { return m_LastStatusCode; }
    void SetLastStatusCode(uint32_t code) { m_LastStatusCode = code; }
    TRV_NetTransport* GetNetTransport() { return &m_Transport; }
    uint32_t GetReplyTimeout() const { return m_ReplyTimeout; }
    void SetReplyTimeout(uint32_t milliseconds) { m_ReplyTimeout = milliseconds; }

protected:
    // Names the request after the command and the reply "ERR".
    int Begin(const char* command);
    // Sends the request and waits for the reply; 0 on a failure of either
    // or a reply named "ERR".
    int Exchange();
    // Detaches the reply's child object of that name for the caller.
    int TakeObject(const char* name, TRV_ConfigObj** object);
    int Text(const char* name, char* value);

private:
    TRV_NetSettings m_Settings;
    uint32_t m_ReplyTimeout = TRV_TIKA_REPLY_TIMEOUT;
    TRV_NetTransport m_Transport;
    uint32_t m_LastStatusCode = 0;
    TRV_NetMessage m_Request;
    TRV_NetMessage m_Reply;
    char m_Name[32] = {};
    char m_FullName[260] = {};
    uint16_t m_Port = 65535;
};
