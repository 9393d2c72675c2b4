#include "net/TRV_NetEnumManager.h"

#include "configobj/TRV_TextField.h"
#include "text/TRV_String.h"

TRV_NetEnumManager::TRV_NetEnumManager(uint32_t diskSpaceError, uint32_t diskSpaceWarning)
    : m_DiskSpaceError(diskSpaceError), m_DiskSpaceWarning(diskSpaceWarning)
{
    SetObjectValid(m_Lock.IsObjectValid() && m_NetEnumLog.IsObjectValid() ? 1 : 0);
}

TRV_NetEnumManager::~TRV_NetEnumManager()
{
    TRV_NetEnumServer* server = nullptr;
    while (m_ServerList.GetHeadItem(&server)) {
        m_ServerList.DeleteHeadItem();
        delete server;
    }
}

int TRV_NetEnumManager::GetStatusString(char* buffer, uint32_t capacity)
{
    if (!buffer || !capacity || m_Lock.Lock(TRV_INFINITE) != TRV_WAIT_OBJECT)
        return 0;
    TRV_StrnCpy(buffer, m_StatusString, capacity);
    m_Lock.Unlock();
    return 1;
}

int TRV_NetEnumManager::SetStatusString(const char* text)
{
    if (m_Lock.Lock(TRV_INFINITE) != TRV_WAIT_OBJECT)
        return 0;
    int result = TRV_SetTextField(m_StatusString, sizeof(m_StatusString), text, "TRV_NetEnumManager::SetStatusString");
    m_Lock.Unlock();
    return result;
}

int TRV_NetEnumManager::AddServer(TRV_NetEnumServer* server)
{
    if (!server || !server->GetHostName()[0] || m_Lock.Lock(TRV_INFINITE) != TRV_WAIT_OBJECT)
        return 0;
    int added = m_ServerList.AddItemToTail(server, server->GetHostName());
    m_Lock.Unlock();
    return added;
}

int TRV_NetEnumManager::ClearAll()
{
    if (IsRunning() || m_Lock.Lock(TRV_INFINITE) != TRV_WAIT_OBJECT)
        return 0;
    TRV_NetEnumServer* server = nullptr;
    while (m_ServerList.GetHeadItem(&server)) {
        m_ServerList.DeleteHeadItem();
        delete server;
    }
    m_ServerList.Clear();
    m_StatusString[0] = '\0';
    m_Lock.Unlock();
    m_Progress.store(0);
    m_TotalNetworks.store(0);
    m_TotalShares.store(0);
    return m_NetEnumLog.ClearAll();
}
