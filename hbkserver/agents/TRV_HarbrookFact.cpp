#include "agents/TRV_HarbrookFact.h"

#include "remote/TRV_HarbrookProtocol.h"

#include "agents/TRV_HarbrookAgent.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "core/TRV_Reporter.h"
#include "net/TRV_NetServerAgent.h"
#include "threads/TRV_Event.h"

TRV_HarbrookFact::TRV_HarbrookFact(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_HbkLog* serverLog,
                                   TRV_HarbrookCtrl* controller)
    : m_StopEvent(new TRV_Event(1, 0)),
      m_Config(config),
      m_UserConfig(userConfig),
      m_ServerLog(serverLog),
      m_Controller(controller)
{
    SetObjectValid(m_StopEvent->IsObjectValid() ? 1 : 0);
}

TRV_HarbrookFact::~TRV_HarbrookFact()
{
    std::lock_guard<std::mutex> guard(m_AgentsLock);
    m_Agents.clear();
}

TRV_HarbrookVirtual* TRV_HarbrookFact::CreateAgent(TRV_NetServerAgent* connection)
{
    if (!connection)
        return nullptr;
    auto agent = std::make_unique<TRV_HarbrookAgent>(m_Config, m_UserConfig, m_ServerLog, m_StopEvent.get(),
                                                     m_Server, connection, m_Controller);
    if (!agent->IsObjectValid()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create TRV_HarbrookAgent");
        return nullptr;
    }
    agent->SetAgentId(connection->GetId());
    agent->SetLoginGuard(&m_LoginGuard);
    agent->SetSystemLogon(m_LogonService, m_AdminGroup);
    TRV_HarbrookAgent* made = agent.get();
    std::lock_guard<std::mutex> guard(m_AgentsLock);
    m_Agents[connection->GetId()] = std::move(agent);
    return made;
}

TRV_HarbrookVirtual* TRV_HarbrookFact::GetAgent(uint32_t connectionId)
{
    std::lock_guard<std::mutex> guard(m_AgentsLock);
    auto found = m_Agents.find(connectionId);
    if (found == m_Agents.end()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Invalid agent Id - %ld", static_cast<long>(connectionId));
        return nullptr;
    }
    return found->second.get();
}

int TRV_HarbrookFact::ReleaseAgent(uint32_t connectionId)
{
    std::unique_ptr<TRV_HarbrookAgent> agent;
    {
        std::lock_guard<std::mutex> guard(m_AgentsLock);
        auto found = m_Agents.find(connectionId);
        if (found == m_Agents.end()) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Invalid agent Id - %ld", static_cast<long>(connectionId));
            return 0;
        }
        agent = std::move(found->second);
        m_Agents.erase(found);
    }
    agent->ReleaseReportViews();
    return 1;
}

uint32_t TRV_HarbrookFact::GetLoginMode()
{
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    return m_UserConfig->GetEnableOsLogon() ? m_UserConfig->GetServerLogonMode() : 2;
}

int TRV_HarbrookFact::IsReadOnlyMode()
{
    return m_Config && m_Config->GetReadOnlyMode() ? 1 : 0;
}

int TRV_HarbrookFact::BeforeOperation(uint32_t flags)
{
    if (!m_UserConfig)
        return 1;
    m_UserConfig->TakeInFileChanges();
    return (flags & TRV_HBK_FLAG_CHANGES) ? m_UserConfig->WaitForFileLock() : 1;
}

uint32_t TRV_HarbrookFact::GetAgentCount()
{
    std::lock_guard<std::mutex> guard(m_AgentsLock);
    return static_cast<uint32_t>(m_Agents.size());
}
