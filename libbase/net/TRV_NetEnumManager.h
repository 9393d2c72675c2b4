// A network search for servers, NAS devices and their shares over SMB
// (libsmbclient): the caller queues what to search (EnumNetwork: the
// workgroup browse lists and the hosts whose shares are mounted here, with
// their shares; EnumServers: the same hosts without shares; EnumShares: the
// shares of one named host), starts worker threads (StartProcess) and
// follows the progress, process status (11 while running; 1 completed, 17
// canceled, anything else an error), status text, counters and message log
// from the GUI thread. StopAll ends the workers; only then are the servers
// (owned, listed under their host names) and their shares read or changed.
// The mutex guards the server list and the queue between the workers and
// the pollers. A network without a browse list gives no servers: the user
// names the hosts. Not copied by value.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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

    // Forgets the results (servers, counters, log, status text, queued
    // searches) so that a new search can start; 0 while a search runs.
    int ClearAll();

    // Queue a search; 0 while a search runs (EnumShares also for a host
    // name that is not a name or address, optionally with ":port").
    int EnumNetwork();
    int EnumServers();
    int EnumShares(const char* host);
    // Starts the queued searches on that many workers (at least one, at
    // most one per queued search): share mode 0 regular shares, 1
    // administrative shares (names ending in '$'), 2 both. Nothing queued
    // completes at once. 0 while running or when a worker cannot start.
    int StartProcess(uint32_t shareMode, uint32_t workers, const char* statusText);
    // Stops the workers (a running search ends canceled) and joins them.
    int StopAll();
    // Status colour of the search: 4 while running or canceled or when it
    // logged errors, 1 completed, 5 failed.
    uint32_t GetRepStatus() const;
    // The counters text: servers, shares and errors found so far.
    int BuildStatusStringEx(char* buffer, uint32_t capacity);

    // Orders the servers: 0/1 host name, 2/3 shares, 4/5 selected shares,
    // 6/7 total, 8/9 used, 10/11 free space, 12/13 free percentage, 14/15
    // comment (even ascending, odd descending). 0 for another code.
    int SortServers(uint32_t code);
    void SelectAllServers(int selected);
    void SelectAllShares(int selected);
    // Selected shares over all servers.
    uint32_t GetSelectedShares() const;
    // Appends every share of every server (pointers to the servers' shares,
    // listed under their paths).
    int FillShareList(TRV_List<TRV_NetEnumShare*>* shares);
    int DeleteServer(const char* hostName);

    // Worker side (the search's threads).
    struct Job {
        int Kind;  // 0 browse lists with shares, 1 browse lists only, 2 one host's shares
        std::string Host;
    };
    int TakeJob(Job* job);
    void RunJob(const Job& job);
    void WorkerEnded();
    int IsStopRequested() const { return m_StopRequested.load(); }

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

    TRV_NetEnumServer* FindOrAddServer(const char* hostName, const char* provider, const char* comment);
    void ListShares(const std::string& host);
    void JobDone();

    std::vector<Job> m_Jobs;
    size_t m_NextJob = 0;
    std::atomic<uint32_t> m_JobsDone{0};
    uint32_t m_ShareMode = 0;
    std::atomic<int> m_StopRequested{0};
    std::atomic<uint32_t> m_ActiveWorkers{0};
    std::vector<std::unique_ptr<TRV_Object>> m_Workers;
};
