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
//
// The slots of connections that have not logged in are shared out as they
// fill: up to half of them (at least 10) every connection gets one; beyond
// that a new connection from an address that already holds one is refused
// at random, from 30 in 100 rising to every one when all are held. A
// connection from an address that holds none gets one: when all are held,
// the waiting connection that kept no pace for longest (nothing from its
// client for 3 s, no request of it being answered) is closed for it, and
// told why when it had its greeting; when every one keeps pace (a burst of
// users connecting at once), it gets a slot beyond them, up to four times
// the bound in all. An address whose connections end without a login
// (handshake or login time running out, closed for a newer one) or that
// passes its own bound earns a penalty, doubled with each offence (2 s up
// to 10 min); while the slots are that full, its new connections are
// refused. An address a client logged in from before (TCP proves it) has a
// place of its own: its connections wait in slots of their own, as many
// again, bounded only by the bound per address; no penalty holds them back
// and none is closed for a newer connection, so that connections of
// strangers, from however many addresses, cannot keep the server's own
// users out. A refused client is told why in a greeting named "ERR" whose
// "Message" says it, after its TLS handshake; at most 8 refusals are told
// at a time, the rest are closed. The accepting thread itself never waits
// on a client. The lines of connections that end without a login, and of
// those refused, are written once per address and minute, at most ten a
// minute of each kind (TRV_ReportThrottle), so that a flood of them does
// not fill the log.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/TRV_ReportThrottle.h"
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
    // Called by an agent whose connection ended without a login after it
    // held a slot until its handshake or login time ran out.
    void ConnectionTimedOut(const std::string& address);
    // Called by an agent whose client logged in: its address has proved
    // itself.
    void LoggedInFrom(const std::string& address);
    // 1 when a client logged in from the address before.
    int IsProvenAddress(const std::string& address) const;
    // The throttle of the lines of one way a connection ends without a
    // login (keyed by its address), shared by the server's agents; Refused:
    // those refused when they came.
    enum class LoginlessEnd { NoHandshake, ForNewer, NoLogin, Refused, Count };
    TRV_ReportThrottle& GetLoginlessReports(LoginlessEnd end);
    // Tests: the clock (ms) of those lines' minutes.
    void SetReportClock(const std::function<int64_t()>& milliseconds);

protected:
    void OpenForConnections();

private:
    void ReapAgents(int all);
    // 1 when a new connection from the address gets a slot among the
    // connections that have not logged in (the oldest may be closed for
    // it); else 0 and *reason says why, for the client.
    int HasLoginRoom(const std::string& address, std::string* reason);
    // Starts the connection's thread; 0 when it cannot.
    int StartAgent(TRV_NetServerAgent* agent);
    // The address earned a penalty (m_AgentsLock held).
    void PenalizeLocked(const std::string& address, uint64_t nowMs);

    struct Penalty {
        uint32_t Offences = 0;
        uint64_t LastMs = 0;
        uint64_t UntilMs = 0;
    };

    std::string m_Version;
    TRV_NetSettings m_Settings;
    std::shared_ptr<ssl_ctx_st> m_Context;
    std::vector<int> m_ListenFds;
    int m_ReportsDirFd = -1;
    uint16_t m_Port = 0;
    uint64_t m_StartTime = 0;
    uint32_t m_NextId = 1;
    mutable std::mutex m_AgentsLock;
    std::vector<TRV_NetServerAgent*> m_Agents;
    std::map<std::string, Penalty> m_Penalties;
    // The addresses clients logged in from, with the tick (ms) of the last.
    std::map<std::string, uint64_t> m_Proven;
    TRV_ReportThrottle m_LoginlessReports[static_cast<size_t>(LoginlessEnd::Count)];
    TRV_Event m_Open{1, 0};
    TRV_Event m_Closing{1, 0};
};
