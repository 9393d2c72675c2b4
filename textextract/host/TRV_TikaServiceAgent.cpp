/*
 * Passes the control operations of one connection on to the service host and returns the host's
 * result unchanged. Only the version text, the plain status figure and the server information are
 * answered here, without asking the host. The agent holds no state besides its host pointer, so
 * what one connection changes is seen by the others, and the locking is left to the host.
 */
#include "host/TRV_TikaServiceAgent.h"


#include <cstdio>

#include "host/TRV_TikaServiceHost.h"

// The host is kept as a plain pointer and must outlive the agent.
TRV_TikaServiceAgent::TRV_TikaServiceAgent(TRV_TikaServiceHost* host) : m_Host(host)
{
    SetObjectValid(1);
}

int TRV_TikaServiceAgent::GetVersionInfo(char* versionInfo)
{
    // The caller's buffer must hold at least TRV_TIKA_CONTROL_TEXT bytes; a longer text is cut and
    // still terminated.
    snprintf(versionInfo, TRV_TIKA_CONTROL_TEXT, "Harbrook Text Extraction Service %s", TRV_TIKA_CONTROL_VERSION);
    return 1;
}

int TRV_TikaServiceAgent::GetDebugLog(uint32_t lastMessageId, uint32_t count, TRV_ConfigObj** debugLog)
{
    return m_Host->GetDebugLog(lastMessageId, count, debugLog);
}

int TRV_TikaServiceAgent::ClearDebugLog()
{
    return m_Host->ClearDebugLog();
}

int TRV_TikaServiceAgent::GetStatus(uint32_t* status)
{
    // The host answers only while it runs.
    *status = 11;
    return 1;
}

int TRV_TikaServiceAgent::GetStatusObj(TRV_ConfigObj** status)
{
    return m_Host->GetStatusObj(status);
}

int TRV_TikaServiceAgent::GetServerInfo(char* serverVersion, char* serverHostName)
{
    snprintf(serverVersion, TRV_TIKA_CONTROL_TEXT, "%s", TRV_TIKA_CONTROL_VERSION);
    // The buffer starts zeroed and gethostname is given one byte less, so the last byte remains a
    // terminator even if a long name is cut without one. A failed call yields an empty host name,
    // and the method still returns 1.
    char host[TRV_TIKA_CONTROL_TEXT] = {};
    if (gethostname(host, sizeof(host) - 1) != 0)
        host[0] = '\0';
    snprintf(serverHostName, TRV_TIKA_CONTROL_TEXT, "%s", host);
    return 1;
}

int TRV_TikaServiceAgent::GetServiceStatus(uint32_t* serviceStatus, uint32_t* errorServers, uint32_t* activeServers,
                                           uint64_t* memoryUsage, uint64_t* upTime, TRV_ConfigObj** serversStatus)
{
    return m_Host->GetServiceStatus(serviceStatus, errorServers, activeServers, memoryUsage, upTime, serversStatus);
}

int TRV_TikaServiceAgent::GetServiceStatusEx(TRV_ConfigObj** serviceStatus, TRV_ConfigObj** serversStatus)
{
    return m_Host->GetServiceStatusEx(serviceStatus, serversStatus);
}

int TRV_TikaServiceAgent::StopServer()
{
    // Only signals the stop, so the reply can come back before the host has ended.
    return m_Host->StopServer();
}

int TRV_TikaServiceAgent::Suspend()
{
    // Ends the processes but keeps the servers listed, so StartServer can start them again by id.
    return m_Host->Suspend();
}

int TRV_TikaServiceAgent::GetServerList(TRV_ConfigObj** serverList)
{
    return m_Host->GetServerList(serverList);
}

int TRV_TikaServiceAgent::GetServer(uint32_t serverId, TRV_ConfigObj** server)
{
    return m_Host->GetServer(serverId, server);
}

int TRV_TikaServiceAgent::GetServerStatusEx(uint32_t serverId, TRV_ConfigObj** status)
{
    return m_Host->GetServerStatusEx(serverId, status);
}

int TRV_TikaServiceAgent::SaveTikaLog(uint32_t status, const char* logDir, uint32_t* statusCode)
{
    return m_Host->SaveTikaLog(status, logDir, statusCode);
}

int TRV_TikaServiceAgent::GetServerLog(uint32_t serverId, uint32_t lastMessageId, uint32_t count,
                                       TRV_ConfigObj** log)
{
    return m_Host->GetServerLog(serverId, lastMessageId, count, log);
}

int TRV_TikaServiceAgent::ClearServerLog(uint32_t serverId)
{
    return m_Host->ClearServerLog(serverId);
}

int TRV_TikaServiceAgent::AddServer(const char* fileName, uint16_t portNumber, uint32_t heapSize,
                                    const char* javaOptions, uint32_t* serverId, uint32_t* serverStatus,
                                    uint32_t* statusCode)
{
    // A result of 1 does not mean that the server runs: a refused JAR file or option also returns
    // 1, with the reason in statusCode.
    return m_Host->AddServer(fileName, portNumber, heapSize, javaOptions, serverId, serverStatus, statusCode);
}

int TRV_TikaServiceAgent::StartServer(uint32_t serverId, uint32_t* serverStatus, uint32_t* statusCode)
{
    return m_Host->StartServer(serverId, serverStatus, statusCode);
}

int TRV_TikaServiceAgent::DeleteServer(uint32_t serverId)
{
    // Returns 0 for an unknown id, whereas StartServer returns 1 and reports it in statusCode.
    return m_Host->DeleteServer(serverId);
}

int TRV_TikaServiceAgent::DeleteAllServers()
{
    return m_Host->DeleteAllServers();
}
