// TRV_HarbrookFact: the agent factory the controller hands to the command
// server. It makes one agent (TRV_HarbrookAgent) per client connection when
// the connection opens, finds it for every request, deletes it when the
// connection closes, and tells the command server the login mode. It owns
// the server's stop event: an agent sets it when a client stops the server,
// and the controller's main loop ends when it is set.
//
// One factory per server run, made by the controller's start-up and deleted
// by its shut-down; it owns its agents, not the objects it points to.
// CreateAgent, GetAgent and ReleaseAgent run on the connections' threads:
// the agent list is guarded by one lock.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "agents/TRV_HbkLoginGuard.h"
#include "platform/TRV_LogonUser.h"
#include "remote/TRV_HarbrookVirtualFactory.h"

class TRV_Event;
class TRV_HarbrookAgent;
class TRV_HarbrookCtrl;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_HbkLog;
class TRV_VirtualCmdServer;

class TRV_HarbrookFact : public TRV_HarbrookVirtualFactory {
public:
    // Valid once the stop event was made.
    TRV_HarbrookFact(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_HbkLog* serverLog,
                     TRV_HarbrookCtrl* controller);
    ~TRV_HarbrookFact() override;
    TRV_HarbrookFact(const TRV_HarbrookFact&) = delete;
    TRV_HarbrookFact& operator=(const TRV_HarbrookFact&) = delete;

    TRV_HarbrookVirtual* CreateAgent(TRV_NetServerAgent* connection) override;
    TRV_HarbrookVirtual* GetAgent(uint32_t connectionId) override;
    // Deletes the agent of the connection; 0 ("Invalid agent Id - %ld")
    // when there is none.
    int ReleaseAgent(uint32_t connectionId) override;
    int DeleteAgent(uint32_t connectionId) { return ReleaseAgent(connectionId); }
    // The user configuration's "ServerLogonMode" when "EnableOsLogon" is
    // set, else 2.
    uint32_t GetLoginMode() override;
    // The product configuration's "ReadOnlyMode".
    int IsReadOnlyMode() override;
    // Takes in the other programs' changes of the command list
    // (TRV_HbkConfigUser::TakeInFileChanges); before a change, waits for
    // another program's save of the configuration, holding nothing, for
    // the bound the server set (refused with the holder's pid after it).
    int BeforeOperation(uint32_t flags) override;

    TRV_Event* GetStopEvent() const { return m_StopEvent.get(); }
    void SetCmdServer(TRV_VirtualCmdServer* server) { m_Server = server; }
    uint32_t GetAgentCount();
    // The brake on failed logins that every agent of the server shares.
    TRV_HbkLoginGuard* GetLoginGuard() { return &m_LoginGuard; }
    // The operating-system logon of login mode 1 (PAM service) and the group
    // whose members get every permission; before the first connection.
    void SetSystemLogon(const TRV_LogonService& service, const std::string& adminGroup)
    {
        m_LogonService = service;
        m_AdminGroup = adminGroup;
    }

private:
    std::unique_ptr<TRV_Event> m_StopEvent;
    TRV_VirtualCmdServer* m_Server = nullptr;
    std::mutex m_AgentsLock;
    std::map<uint32_t, std::unique_ptr<TRV_HarbrookAgent>> m_Agents;
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_HbkLog* m_ServerLog;
    TRV_HarbrookCtrl* m_Controller;
    TRV_HbkLoginGuard m_LoginGuard;
    TRV_LogonService m_LogonService;
    std::string m_AdminGroup;
};
