// The state of a network search for servers and their shares, as its
// callers see it: progress, mode and process status (11 while running; 1
// completed, 17 canceled, anything else an error), the status text, the
// free-space levels at which a share shows as an error or a warning, the
// report level of its messages, the counters, the servers found (owned,
// listed under their host names) and the message log. The search itself
// (EnumNetwork, EnumServers, EnumShares, StartProcess and its workers, the
// share lists) belongs to the network discovery, which builds on this
// record. The mutex guards the server list between the search's workers and
// its readers. Not copied by value.
#pragma once

#include <atomic>
#include <cstdint>

#include "containers/TRV_List.h"
#include "core/TRV_Object.h"
#include "core/TRV_Types.h"
#include "net/TRV_NetEnumLog.h"
#include "net/TRV_NetEnumServer.h"
#include "threads/TRV_Mutex.h"

class TRV_NetEnumManager : public TRV_Object {
public:
    // The free-space levels (percent) of the error and warning states.
    TRV_NetEnumManager(uint32_t diskSpaceError, uint32_t diskSpaceWarning);
    TRV_NetEnumManager(const TRV_NetEnumManager&) = delete;
    TRV_NetEnumManager& operator=(const TRV_NetEnumManager&) = delete;
    ~TRV_NetEnumManager() override;

    uint32_t GetProgress() const { return m_Progress.load(); }
    void SetProgress(uint32_t progress) { m_Progress.store(progress); }
    uint32_t GetProcessMode() const { return m_ProcessMode; }
    void SetProcessMode(uint32_t mode) { m_ProcessMode = mode; }
    uint32_t GetProcessStatus() const { return m_ProcessStatus.load(); }
    void SetProcessStatus(uint32_t status) { m_ProcessStatus.store(status); }
    int IsRunning() const { return GetProcessStatus() == TRV_STATUS_RUNNING ? 1 : 0; }
    // The status text is read by pollers while the search rewrites it: the
    // getter copies it under the mutex.
    int GetStatusString(char* buffer, uint32_t capacity);
    int SetStatusString(const char* text);
    uint32_t GetDiskSpaceError() const { return m_DiskSpaceError; }
    void SetDiskSpaceError(uint32_t level) { m_DiskSpaceError = level; }
    uint32_t GetDiskSpaceWarning() const { return m_DiskSpaceWarning; }
    void SetDiskSpaceWarning(uint32_t level) { m_DiskSpaceWarning = level; }
    uint32_t GetErrorReportLevel() const { return m_ErrorReportLevel; }
    void SetErrorReportLevel(uint32_t level) { m_ErrorReportLevel = level; }
    uint32_t GetTotalNetworks() const { return m_TotalNetworks.load(); }
    void SetTotalNetworks(uint32_t count) { m_TotalNetworks.store(count); }
    void AddNetwork() { ++m_TotalNetworks; }
    uint32_t GetTotalShares() const { return m_TotalShares.load(); }
    void SetTotalShares(uint32_t count) { m_TotalShares.store(count); }

    TRV_Mutex* GetLock() { return &m_Lock; }
    TRV_List<TRV_NetEnumServer*>* GetServerList() { return &m_ServerList; }
    uint32_t GetServerCount() const { return m_ServerList.Count(); }
    // The first server of exactly that host name.
    int GetServer(const char* hostName, TRV_NetEnumServer** server) const
    {
        return m_ServerList.GetItem(hostName, server);
    }
    // Takes a found server into the list under its host name (under the
    // lock); 0 for null or a nameless server (it stays the caller's).
    int AddServer(TRV_NetEnumServer* server);
    TRV_NetEnumLog* GetNetEnumLog() { return &m_NetEnumLog; }

    // Forgets the results (servers, counters, log, status text) so that a
    // new search can start; 0 while a search runs.
    int ClearAll();

private:
    std::atomic<uint32_t> m_Progress{0};
    uint32_t m_ProcessMode = 0;
    std::atomic<uint32_t> m_ProcessStatus{TRV_STATUS_IDLE};
    char m_StatusString[TRV_MAX_NAME] = {};
    uint32_t m_DiskSpaceError;
    uint32_t m_DiskSpaceWarning;
    uint32_t m_ErrorReportLevel = TRV_LEVEL_WARNING;
    std::atomic<uint32_t> m_TotalNetworks{0};
    std::atomic<uint32_t> m_TotalShares{0};
    TRV_Mutex m_Lock;
    TRV_List<TRV_NetEnumServer*> m_ServerList;
    TRV_NetEnumLog m_NetEnumLog;
};
