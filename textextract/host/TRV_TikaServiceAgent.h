// TRV_TikaServiceAgent: the control-protocol operations of one connection
// to the service host: each forwards to the host, which keeps the state all
// connections share. Made and deleted by the host as connections come and
// go; used by its connection's thread only.
#pragma once

#include <cstdint>

#include "control/TRV_TikaServiceVirtual.h"

class TRV_TikaServiceHost;

// Implements the control interface, so protocol code can work with the base type while the calls
// end at the shared host object.
class TRV_TikaServiceAgent : public TRV_TikaServiceVirtual {
public:
    // Takes no ownership of the host, which has to exist for as long as the agent does.
    explicit TRV_TikaServiceAgent(TRV_TikaServiceHost* host);
    ~TRV_TikaServiceAgent() override = default;
    // Not copyable: the host files one agent object under each connection id and hands out its
    // address.
    TRV_TikaServiceAgent(const TRV_TikaServiceAgent&) = delete;
    TRV_TikaServiceAgent& operator=(const TRV_TikaServiceAgent&) = delete;

    // A constant answer: the operations are direct calls on a host object in the same process.
    int IsLocalInterface() override { return 1; }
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
    // A nonzero status turns the daily log files on, zero turns them off. The result of the
    // directory check comes back in statusCode, not in the return value.
    int SaveTikaLog(uint32_t status, const char* logDir, uint32_t* statusCode) override;
    int GetServerLog(uint32_t serverId, uint32_t lastMessageId, uint32_t count, TRV_ConfigObj** log) override;
    int ClearServerLog(uint32_t serverId) override;
    int AddServer(const char* fileName, uint16_t portNumber, uint32_t heapSize, const char* javaOptions,
                  uint32_t* serverId, uint32_t* serverStatus, uint32_t* statusCode) override;
    int StartServer(uint32_t serverId, uint32_t* serverStatus, uint32_t* statusCode) override;
    int DeleteServer(uint32_t serverId) override;
    int DeleteAllServers() override;

private:
    // Set once by the constructor and used without a null check by the forwarding methods.
    TRV_TikaServiceHost* m_Host;
};
