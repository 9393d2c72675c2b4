/*
 * Sends control commands to a service host and unpacks the replies. Each operation is one chain of
 * steps: Begin prepares the two messages that every call shares, AddField fills the request,
 * Exchange sends it and waits, and GetField, Text or TakeObject reads the results. The first step
 * that fails ends the chain with 0. Field and command names are the contract with the server's
 * handlers and must be changed on both ends together.
 */
#include "control/TRV_TikaServiceClient.h"

#include <arpa/inet.h>

#include <cstdio>
#include <cstring>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Errors.h"
#include "text/TRV_String.h"

TRV_TikaServiceClient::TRV_TikaServiceClient() : TRV_TikaServiceClient(TRV_NetSettings::GetDefaults()) {}

// The settings are stored as given beside the transport, because Connect derives a new transport
// from them for each host; the loopback exception never alters the stored copy.
TRV_TikaServiceClient::TRV_TikaServiceClient(const TRV_NetSettings& settings)
    : m_Settings(settings), m_Transport(settings)
{
    SetObjectValid(1);
}

TRV_TikaServiceClient::~TRV_TikaServiceClient() = default;

int TRV_TikaServiceClient::IsLoopbackHost(const char* hostName)
{
    if (!hostName)
        return 0;
    // TRV_StrCompareNoCase gives nonzero for equal texts, the reverse of the strcmp next to it.
    if (TRV_StrCompareNoCase(hostName, "localhost") || strcmp(hostName, "::1") == 0)
        return 1;
    in_addr address{};
    return inet_pton(AF_INET, hostName, &address) == 1 && (ntohl(address.s_addr) >> 24) == 127 ? 1 : 0;
}

TRV_NetSettings TRV_TikaServiceClient::SettingsForHost(const char* hostName, const TRV_NetSettings& settings)
{
    TRV_NetSettings chosen = settings;
    if (IsLoopbackHost(hostName))
        chosen.TlsEnabled = 0;
    return chosen;
}

int TRV_TikaServiceClient::Connect(const char* hostName, uint16_t port, uint32_t connectTimeout, uint32_t* error)
{
    uint32_t ignored = 0;
    // A local takes the code when the caller passes no error pointer, so the steps below can write
    // without testing.
    uint32_t* code = error ? error : &ignored;
    if (!hostName) {
        *code = TRV_ERR_INVALID_PARAM;
        return 0;
    }
    // The old transport is replaced before the new connection is tried, so it is given up even if
    // the attempt fails. Name and port are set only on success; after a failed second Connect the
    // getters still show the previous host.
    m_Transport = TRV_NetTransport(SettingsForHost(hostName, m_Settings));
    if (!m_Transport.Connect(hostName, port, connectTimeout, code))
        return 0;
    m_Port = port;
    // m_Name has 32 bytes, so a longer host name is cut to 31 characters for display; the
    // connection itself was made with the full hostName.
    snprintf(m_Name, sizeof(m_Name), "%s", hostName);
    snprintf(m_FullName, sizeof(m_FullName), "%s:%u", hostName, static_cast<unsigned>(port));
    return 1;
}

int TRV_TikaServiceClient::Begin(const char* command)
{
    // Naming the reply "ERR" first keeps a leftover "OK" of the previous call from being taken for
    // this one's success.
    return m_Request.Init(command) && m_Reply.Init("ERR");
}

int TRV_TikaServiceClient::Exchange()
{
    if (!m_Transport.SendMessageA(0, &m_Request, &m_LastStatusCode))
        return 0;
    if (!m_Transport.WaitForMessage(m_ReplyTimeout, &m_Reply, &m_LastStatusCode))
        return 0;
    // Any name but "ERR" counts as success, not just "OK".
    return strcmp(m_Reply.GetCommandName(), "ERR") != 0 ? 1 : 0;
}

int TRV_TikaServiceClient::TakeObject(const char* name, TRV_ConfigObj** object)
{
    TRV_ConfigObj* found = nullptr;
    // RemoveField ends the reply's ownership before the pointer is given out; without it both the
    // reply and the caller would free the object. *object is written only on success, and the
    // caller then owns it.
    if (!object || !m_Reply.GetField(name, &found) || !found || !m_Reply.RemoveField(found))
        return 0;
    *object = found;
    return 1;
}

// value must have room for TRV_TIKA_CONTROL_TEXT bytes, since that is the size GetField is told.
int TRV_TikaServiceClient::Text(const char* name, char* value)
{
    return value && m_Reply.GetField(name, value, TRV_TIKA_CONTROL_TEXT);
}

int TRV_TikaServiceClient::GetVersionInfo(char* versionInfo)
{
    return Begin("GetVersionInfo") && Exchange() && Text("VersionInfo", versionInfo);
}

int TRV_TikaServiceClient::GetDebugLog(uint32_t lastMessageId, uint32_t count, TRV_ConfigObj** debugLog)
{
    return Begin("GetDebugLog") && m_Request.AddField("LastMessageId", lastMessageId) &&
           m_Request.AddField("Count", count) && Exchange() && TakeObject("DebugLogObj", debugLog);
}

int TRV_TikaServiceClient::ClearDebugLog()
{
    return Begin("ClearDebugLog") && Exchange();
}

int TRV_TikaServiceClient::GetStatus(uint32_t* status)
{
    return Begin("GetStatus") && Exchange() && status && m_Reply.GetField("Status", status);
}

int TRV_TikaServiceClient::GetStatusObj(TRV_ConfigObj** status)
{
    return Begin("GetStatusObj") && Exchange() && TakeObject("StatusObj", status);
}

int TRV_TikaServiceClient::GetServerInfo(char* serverVersion, char* serverHostName)
{
    return Begin("GetServerInfo") && Exchange() && Text("ServerVersion", serverVersion) &&
           Text("ServerHostName", serverHostName);
}

// The plain values are written one by one before the object is taken, so a 0 can leave some
// outputs already changed. Use them only after a 1.
int TRV_TikaServiceClient::GetServiceStatus(uint32_t* serviceStatus, uint32_t* errorServers,
                                            uint32_t* activeServers, uint64_t* memoryUsage, uint64_t* upTime,
                                            TRV_ConfigObj** serversStatus)
{
    return Begin("GetServiceStatus") && Exchange() && serviceStatus && errorServers && activeServers &&
           memoryUsage && upTime && m_Reply.GetField("ServiceStatus", serviceStatus) &&
           m_Reply.GetField("ErrorServers", errorServers) && m_Reply.GetField("ActiveServers", activeServers) &&
           m_Reply.GetField("MemoryUsage", memoryUsage) && m_Reply.GetField("UpTime", upTime) &&
           TakeObject("ServersStatusObj", serversStatus);
}

int TRV_TikaServiceClient::GetServiceStatusEx(TRV_ConfigObj** serviceStatus, TRV_ConfigObj** serversStatus)
{
    if (!Begin("GetServiceStatusEx") || !Exchange() || !serviceStatus || !serversStatus)
        return 0;
    // Both objects or neither.
    TRV_ConfigObj* found = nullptr;
    if (!m_Reply.GetField("ServiceStatusObj", &found) || !m_Reply.GetField("ServersStatusObj", &found))
        return 0;
    // GetField above only looks. Detaching waits until both are known to be there, because a
    // caller that gets 0 would not expect to free the first.
    return TakeObject("ServiceStatusObj", serviceStatus) && TakeObject("ServersStatusObj", serversStatus);
}

int TRV_TikaServiceClient::StopServer()
{
    return Begin("StopServer") && Exchange();
}

int TRV_TikaServiceClient::Suspend()
{
    return Begin("Suspend") && Exchange();
}

int TRV_TikaServiceClient::GetServerList(TRV_ConfigObj** serverList)
{
    return Begin("GetServerList") && Exchange() && TakeObject("ServerListObj", serverList);
}

int TRV_TikaServiceClient::GetServer(uint32_t serverId, TRV_ConfigObj** server)
{
    return Begin("GetServer") && m_Request.AddField("ServerId", serverId) && Exchange() &&
           TakeObject("ServerObj", server);
}

int TRV_TikaServiceClient::GetServerStatusEx(uint32_t serverId, TRV_ConfigObj** status)
{
    return Begin("GetServerStatusEx") && m_Request.AddField("ServerId", serverId) && Exchange() &&
           TakeObject("StatusObj", status);
}

int TRV_TikaServiceClient::SaveTikaLog(uint32_t status, const char* logDir, uint32_t* statusCode)
{
    // A null logDir travels as an empty text, because the server's handler fails a request that
    // has no LogDir field.
    return Begin("SaveTikaLog") && m_Request.AddField("Status", status) &&
           m_Request.AddField("LogDir", logDir ? logDir : "") && Exchange() && statusCode &&
           m_Reply.GetField("StatusCode", statusCode);
}

int TRV_TikaServiceClient::GetServerLog(uint32_t serverId, uint32_t lastMessageId, uint32_t count,
                                        TRV_ConfigObj** log)
{
    return Begin("GetServerLog") && m_Request.AddField("ServerId", serverId) &&
           m_Request.AddField("LastMessageId", lastMessageId) && m_Request.AddField("Count", count) && Exchange() &&
           TakeObject("LogObj", log);
}

int TRV_TikaServiceClient::ClearServerLog(uint32_t serverId)
{
    return Begin("ClearServerLog") && m_Request.AddField("ServerId", serverId) && Exchange();
}

int TRV_TikaServiceClient::AddServer(const char* fileName, uint16_t portNumber, uint32_t heapSize,
                                     const char* javaOptions, uint32_t* serverId, uint32_t* serverStatus,
                                     uint32_t* statusCode)
{
    // The port goes through the message's data object as a uint16_t, and the server's handler
    // reads it back the same way. The result pointers are tested only after the exchange, so a 0
    // does not prove that the host added nothing.
    return Begin("AddServer") && m_Request.AddField("FileName", fileName ? fileName : "") &&
           m_Request.GetData()->AddField("PortNumber", portNumber, 0) && m_Request.AddField("HeapSize", heapSize) &&
           m_Request.AddField("JavaOptions", javaOptions ? javaOptions : "") && Exchange() && serverId &&
           serverStatus && statusCode && m_Reply.GetField("ServerId", serverId) &&
           m_Reply.GetField("ServerStatus", serverStatus) && m_Reply.GetField("StatusCode", statusCode);
}

int TRV_TikaServiceClient::StartServer(uint32_t serverId, uint32_t* serverStatus, uint32_t* statusCode)
{
    return Begin("StartServer") && m_Request.AddField("ServerId", serverId) && Exchange() && serverStatus &&
           statusCode && m_Reply.GetField("ServerStatus", serverStatus) && m_Reply.GetField("StatusCode", statusCode);
}

int TRV_TikaServiceClient::DeleteServer(uint32_t serverId)
{
    return Begin("DeleteServer") && m_Request.AddField("ServerId", serverId) && Exchange();
}

int TRV_TikaServiceClient::DeleteAllServers()
{
    return Begin("DeleteAllServers") && Exchange();
}
