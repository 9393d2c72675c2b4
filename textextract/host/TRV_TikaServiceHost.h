// TRV_TikaServiceHost: the text-extraction service host behind the control
// protocol: the host's extraction servers (one Java process per data port),
// its debug log, and one TRV_TikaServiceAgent per control connection (the
// factory of TRV_TikaServiceServer). Extraction servers start only from JAR
// files under the host's root directory, with Java options that neither
// load agents nor run commands; their daily logs go only below the host's
// data directory. A host whose control port is bound to the loopback
// address serves every connection; one reached from other machines
// serves, beyond "GetVersionInfo", only connections that presented a
// client certificate its client CA signed. Called from every connection's
// thread at once: the server list and the connections are guarded here.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "control/TRV_TikaServiceVirtualFactory.h"
#include "host/TRV_TikaLog.h"
#include "host/TRV_TikaServerList.h"
#include "threads/TRV_Event.h"

class TRV_ConfigObj;
class TRV_TikaConfig;
class TRV_TikaConfigUser;
class TRV_TikaServiceAgent;

// Login modes announced in the greeting.
constexpr uint32_t TRV_TIKA_LOGIN_NONE = 0;
constexpr uint32_t TRV_TIKA_LOGIN_CERTIFICATE = 3;

class TRV_TikaServiceHost : public TRV_TikaServiceVirtualFactory {
public:
    // The settings stay the caller's and outlive the host. loopbackOnly:
    // the control port listens on the loopback address only.
    TRV_TikaServiceHost(TRV_TikaConfig* config, TRV_TikaConfigUser* user, int loopbackOnly);
    ~TRV_TikaServiceHost() override;
    TRV_TikaServiceHost(const TRV_TikaServiceHost&) = delete;
    TRV_TikaServiceHost& operator=(const TRV_TikaServiceHost&) = delete;

    // ---- factory
    TRV_TikaServiceVirtual* CreateInterface(TRV_NetServerAgent* agent) override;
    TRV_TikaServiceVirtual* GetInterface(uint32_t agentId) override;
    int DeleteInterface(uint32_t agentId) override;
    uint32_t GetLoginMode() override;
    int IsPeerAllowed(TRV_NetServerAgent* agent, const char* command) override;

    // ---- the host's operations (every connection's agent forwards here)
    int GetDebugLog(uint32_t lastMessageId, uint32_t count, TRV_ConfigObj** debugLog);
    int ClearDebugLog();
    int GetStatusObj(TRV_ConfigObj** status);
    int GetServiceStatus(uint32_t* serviceStatus, uint32_t* errorServers, uint32_t* activeServers,
                         uint64_t* memoryUsage, uint64_t* upTime, TRV_ConfigObj** serversStatus);
    int GetServiceStatusEx(TRV_ConfigObj** serviceStatus, TRV_ConfigObj** serversStatus);
    // Asks the program to end (the stop event).
    int StopServer();
    // Stops every extraction server's process; they stay listed.
    int Suspend();
    int GetServerList(TRV_ConfigObj** serverList);
    int GetServer(uint32_t serverId, TRV_ConfigObj** server);
    int GetServerStatusEx(uint32_t serverId, TRV_ConfigObj** status);
    int SaveTikaLog(uint32_t status, const char* logDir, uint32_t* statusCode);
    int GetServerLog(uint32_t serverId, uint32_t lastMessageId, uint32_t count, TRV_ConfigObj** log);
    int ClearServerLog(uint32_t serverId);
    int AddServer(const char* fileName, uint16_t portNumber, uint32_t heapSize, const char* javaOptions,
                  uint32_t* serverId, uint32_t* serverStatus, uint32_t* statusCode);
    int StartServer(uint32_t serverId, uint32_t* serverStatus, uint32_t* statusCode);
    int DeleteServer(uint32_t serverId);
    int DeleteAllServers();

    // A message of the program's reporter into the debug log.
    void AddDebugMessage(uint32_t level, const char* text);
    TRV_TikaLog* GetDebugLog() { return &m_DebugLog; }
    TRV_Event* GetStopEvent() { return &m_Stop; }
    // The JAR file a server would run: absolute, or beside the program;
    // 0 with 100113 when there is none, 100138 when it lies outside the
    // root directory.
    int ResolveJarFile(const char* fileName, std::string* path, uint32_t* error) const;
    // 0 for options that load code into the JVM or run commands.
    static int IsSafeJavaOptions(const char* options);

private:
    TRV_TikaConfig* m_Config;
    TRV_TikaConfigUser* m_User;
    int m_LoopbackOnly;
    uint64_t m_StartTime;
    TRV_TikaLog m_DebugLog;
    TRV_Event m_Stop{1, 0};
    std::mutex m_ServersLock;
    TRV_TikaServerList m_Servers;
    std::mutex m_AgentsLock;
    std::map<uint32_t, std::unique_ptr<TRV_TikaServiceAgent>> m_Agents;
};
