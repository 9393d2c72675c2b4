// The platform's command server: listens on a TCP port (TLS by default, see
// TRV_NetSettings), serves every connection on its own TRV_NetServerAgent
// thread and hands each request to DoCommand with a reply named "ERR", sent
// back once DoCommand returns. A subclass supplies DoCommand, the connection
// events and the login mode. Connections are accepted from the start, but
// served only once the subclass called OpenForConnections at the end of its
// construction, so that no request reaches a half-built server. StopAll (the
// subclass's destructor calls it) ends the listener and every connection and
// returns when no handler runs any more. It listens on each address of the
// settings' list, and bounds the connections that have not logged in (in
// number, in all and per address, and in time: TRV_NetSettings).
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "net/TRV_NetSettings.h"
#include "threads/TRV_Event.h"
#include "threads/TRV_ThreadObj.h"

class TRV_NetMessage;
class TRV_NetServerAgent;
struct ssl_ctx_st;

class TRV_VirtualCmdServer : public TRV_ThreadObj {
public:
    // With the process's transport settings (TRV_NetSettings::GetDefaults).
    TRV_VirtualCmdServer(const char* version, uint16_t port, uint32_t* error);
    // Port 0 takes a free port (GetPort tells which).
    TRV_VirtualCmdServer(const char* version, uint16_t port, const TRV_NetSettings& settings, uint32_t* error);
    ~TRV_VirtualCmdServer() override;

    virtual int DoCommand(TRV_NetServerAgent* agent, TRV_NetMessage* request, TRV_NetMessage* reply) = 0;
    virtual int ConnectEvent(TRV_NetServerAgent* agent) = 0;
    virtual int DisconnectEvent(TRV_NetServerAgent* agent) = 0;
    virtual uint32_t GetServerLoginMode() = 0;
    // Checks an uploaded file (at its temporary path) before it replaces the
    // file at its final path; the default accepts it.
    virtual int ValidateUpload(const char* temporaryPath, const char* finalPath);

    void StopAll();
    uint32_t GetAgentCount() const;
    uint16_t GetPort() const { return m_Port; }
    const char* GetVersion() const { return m_Version.c_str(); }
    uint64_t GetServerStartTime() const { return m_StartTime; }
    const TRV_NetSettings& GetSettings() const { return m_Settings; }
    // The reports directory opened for the transport's file operations
    // (-1 when none is configured).
    int GetReportsDirFd() const { return m_ReportsDirFd; }

    uint32_t ThreadFunc() override;

    // Called by agents: blocks until the server serves connections; 0 when
    // the server stops first.
    int WaitUntilOpen();

protected:
    void OpenForConnections();

private:
    void ReapAgents(int all);
    // 1 when a new connection from the address stays within the bounds of
    // connections that have not logged in.
    int HasLoginRoom(const std::string& address);

    std::string m_Version;
    TRV_NetSettings m_Settings;
    std::shared_ptr<ssl_ctx_st> m_Context;
    std::vector<int> m_ListenFds;
    int m_Refusing = 0;
    int m_ReportsDirFd = -1;
    uint16_t m_Port = 0;
    uint64_t m_StartTime = 0;
    uint32_t m_NextId = 1;
    mutable std::mutex m_AgentsLock;
    std::vector<TRV_NetServerAgent*> m_Agents;
    TRV_Event m_Open{1, 0};
    TRV_Event m_Closing{1, 0};
};
