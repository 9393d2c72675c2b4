// TRV_TikaServiceVirtual: the operations of the text-extraction control
// protocol, one per command, in the order of the protocol's command table.
// The network client implements them as one request and one reply each; the
// service host implements them on its own servers. Every operation returns
// 1 on success and 0 on failure. Text results are buffers of 260 bytes;
// object results are new objects the caller deletes.
#pragma once

#include <cstdint>

#include "core/TRV_Object.h"

class TRV_ConfigObj;

constexpr uint32_t TRV_TIKA_CONTROL_TEXT = 260;
constexpr const char* TRV_TIKA_CONTROL_VERSION = "16.8.24";

class TRV_TikaServiceVirtual : public TRV_Object {
public:
    ~TRV_TikaServiceVirtual() override = default;
    virtual int IsLocalInterface() { return 0; }

    virtual int GetVersionInfo(char* versionInfo) = 0;
    virtual int GetDebugLog(uint32_t lastMessageId, uint32_t count, TRV_ConfigObj** debugLog) = 0;
    virtual int ClearDebugLog() = 0;
    virtual int GetStatus(uint32_t* status) = 0;
    virtual int GetStatusObj(TRV_ConfigObj** status) = 0;
    virtual int GetServerInfo(char* serverVersion, char* serverHostName) = 0;
    virtual int GetServiceStatus(uint32_t* serviceStatus, uint32_t* errorServers, uint32_t* activeServers,
                                 uint64_t* memoryUsage, uint64_t* upTime, TRV_ConfigObj** serversStatus) = 0;
    virtual int GetServiceStatusEx(TRV_ConfigObj** serviceStatus, TRV_ConfigObj** serversStatus) = 0;
    virtual int StopServer() = 0;
    virtual int Suspend() = 0;
    virtual int GetServerList(TRV_ConfigObj** serverList) = 0;
    virtual int GetServer(uint32_t serverId, TRV_ConfigObj** server) = 0;
    virtual int GetServerStatusEx(uint32_t serverId, TRV_ConfigObj** status) = 0;
    virtual int SaveTikaLog(uint32_t status, const char* logDir, uint32_t* statusCode) = 0;
    virtual int GetServerLog(uint32_t serverId, uint32_t lastMessageId, uint32_t count, TRV_ConfigObj** log) = 0;
    virtual int ClearServerLog(uint32_t serverId) = 0;
    virtual int AddServer(const char* fileName, uint16_t portNumber, uint32_t heapSize, const char* javaOptions,
                          uint32_t* serverId, uint32_t* serverStatus, uint32_t* statusCode) = 0;
    virtual int StartServer(uint32_t serverId, uint32_t* serverStatus, uint32_t* statusCode) = 0;
    virtual int DeleteServer(uint32_t serverId) = 0;
    virtual int DeleteAllServers() = 0;
};
