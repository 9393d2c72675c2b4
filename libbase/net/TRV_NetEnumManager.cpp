/*
 * Runs a queue of search jobs on worker threads and gathers the servers and shares they find in
 * one owned list. The Enum methods append jobs and StartProcess starts the threads; each thread
 * then loops over TakeJob and RunJob until the queue is empty or a stop is asked, and a job that
 * reads the browse lists may append a job for each host it finds. The last thread to end sets the
 * completed state in WorkerEnded, while StopAll joins the threads and sets the canceled one.
 * Workers touch the queue, the server list and the status text under m_Lock, but call the network
 * without it; progress, counters and the stop flag are atomics.
 */
#include "net/TRV_NetEnumManager.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "configobj/TRV_TextField.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_Path.h"
#include "net/TRV_ShareMounts.h"
#include "net/private/TRV_SmbClient.h"
#include "text/TRV_String.h"
#include "threads/TRV_ThreadObj.h"

namespace {

// Holds the manager's mutex for a scope.
class Locked {
public:
    // The wait can fail, so a caller has to ask Held() before it touches the guarded data.
    explicit Locked(TRV_Mutex* mutex) : m_Mutex(mutex), m_Held(mutex->Lock(TRV_INFINITE) == TRV_WAIT_OBJECT) {}
    ~Locked()
    {
        // Unlocks only what this object locked; a failed wait must not release a mutex held by
        // another thread.
        if (m_Held)
            m_Mutex->Unlock();
    }
    // A copy would unlock the same mutex a second time.
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;
    bool Held() const { return m_Held; }

private:
    TRV_Mutex* m_Mutex;
    bool m_Held;
};

// One worker thread of a search: takes queued searches until none is left
// or a stop is asked.
class Worker : public TRV_ThreadObj {
public:
    explicit Worker(TRV_NetEnumManager* manager) : m_Manager(manager) {}
    // The thread is ended here and not left to the base destructor, because ThreadFunc still uses
    // this object and m_Manager.
    ~Worker() override { Unlock(__FILE__); }
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    uint32_t ThreadFunc() override
    {
        TRV_NetEnumManager::Job job;
        // Wait(0) only polls the stop event. TakeJob stands last so that a stop leaves the next
        // job in the queue instead of taking it without running it.
        while (GetStopEvent()->Wait(0) != TRV_WAIT_OBJECT && !m_Manager->IsStopRequested() && m_Manager->TakeJob(&job))
            m_Manager->RunJob(job);
        // Reached once per thread on either way out of the loop, which is what lets the manager's
        // count of active workers come down to zero.
        m_Manager->WorkerEnded();
        return 0;
    }

private:
    TRV_NetEnumManager* m_Manager;
};

// Frees the servers as well as their list nodes, since the list holds plain pointers. The caller
// makes sure that no worker still uses them.
void DeleteServers(TRV_List<TRV_NetEnumServer*>* list)
{
    TRV_NetEnumServer* server = nullptr;
    while (list->GetHeadItem(&server)) {
        list->DeleteHeadItem();
        delete server;
    }
}

// A host name or address, optionally followed by ":port" (1-65535).
bool IsSearchableHost(const char* host)
{
    if (!host || !*host || strlen(host) >= TRV_MAX_NAME)
        return false;
    std::string text = host;
    size_t colon = text.rfind(':');
    // Splits off a port only at a single colon with text after it: "nas:445" gives "nas" and
    // "445". A text with several colons, such as an IPv6 address, or with a trailing colon goes to
    // the name check whole.
    if (colon != std::string::npos && text.find(':') == colon && colon + 1 < text.size()) {
        std::string port = text.substr(colon + 1);
        // The digit and length tests come before atoi, so it sees at most 99999 and cannot
        // overflow. "nas:0" and "nas:70000" are both refused.
        if (port.find_first_not_of("0123456789") != std::string::npos || port.size() > 5 || std::atoi(port.c_str()) < 1 ||
            std::atoi(port.c_str()) > 65535)
            return false;
        text = text.substr(0, colon);
    }
    return TRV_IsValidHostName(text.c_str()) != 0;
}

// Compares instead of subtracting, so large unsigned sizes cannot wrap into the wrong sign.
template <typename T>
int CompareServers(T a, T b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

}  // namespace

TRV_NetEnumManager::TRV_NetEnumManager(uint32_t diskSpaceError, uint32_t diskSpaceWarning)
    : m_DiskSpaceError(diskSpaceError), m_DiskSpaceWarning(diskSpaceWarning)
{
    // The manager is unusable without its mutex or its log, so its own validity depends on both.
    SetObjectValid(m_Lock.IsObjectValid() && m_NetEnumLog.IsObjectValid() ? 1 : 0);
}

TRV_NetEnumManager::~TRV_NetEnumManager()
{
    // The workers must be joined before the servers go, because ListShares keeps a plain server
    // pointer across its network calls.
    StopAll();
    DeleteServers(&m_ServerList);
}

// Returns 0 and leaves the buffer untouched when the mutex cannot be taken.
int TRV_NetEnumManager::GetStatusString(char* buffer, uint32_t capacity)
{
    if (!buffer || !capacity)
        return 0;
    Locked lock(&m_Lock);
    if (!lock.Held())
        return 0;
    TRV_StrnCpy(buffer, m_StatusString, capacity);
    return 1;
}

// Takes the mutex itself; StartProcess, StopAll and WorkerEnded call it while they do not hold the
// lock.
int TRV_NetEnumManager::SetStatusString(const char* text)
{
    Locked lock(&m_Lock);
    return lock.Held() ? TRV_SetTextField(m_StatusString, sizeof(m_StatusString), text, "TRV_NetEnumManager::SetStatusString")
                       : 0;
}

// On success the manager owns the server and deletes it later. The name is not looked up first, as
// FindOrAddServer does.
int TRV_NetEnumManager::AddServer(TRV_NetEnumServer* server)
{
    if (!server || !server->GetHostName()[0])
        return 0;
    Locked lock(&m_Lock);
    return lock.Held() ? m_ServerList.AddItemToTail(server, server->GetHostName()) : 0;
}

int TRV_NetEnumManager::ClearAll()
{
    if (IsRunning())
        return 0;
    // No search is running here, but threads that have finished their work may still need to be
    // joined.
    StopAll();
    {
        Locked lock(&m_Lock);
        if (!lock.Held())
            return 0;
        DeleteServers(&m_ServerList);
        m_ServerList.Clear();
        m_StatusString[0] = '\0';
        // The queue, m_NextJob and m_JobsDone are reset together: StartProcess subtracts m_NextJob
        // from the queue size, and JobDone sets m_JobsDone against that size.
        m_Jobs.clear();
        m_NextJob = 0;
    }
    m_Progress.store(0);
    m_TotalNetworks.store(0);
    m_TotalShares.store(0);
    m_JobsDone.store(0);
    m_ProcessStatus.store(TRV_STATUS_IDLE);
    return m_NetEnumLog.ClearAll();
}

// Queues a job of kind 0, which later appends a kind 2 job for each host it accepts. Nothing is
// searched before StartProcess.
int TRV_NetEnumManager::EnumNetwork()
{
    if (IsRunning())
        return 0;
    Locked lock(&m_Lock);
    m_Jobs.push_back(Job{0, std::string()});
    return lock.Held() ? 1 : 0;
}

int TRV_NetEnumManager::EnumServers()
{
    if (IsRunning())
        return 0;
    Locked lock(&m_Lock);
    m_Jobs.push_back(Job{1, std::string()});
    return lock.Held() ? 1 : 0;
}

int TRV_NetEnumManager::EnumShares(const char* host)
{
    // A null host also ends here, because IsSearchableHost refuses it before the job's string is
    // built from it.
    if (IsRunning() || !IsSearchableHost(host)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_NetEnumManager::EnumShares: invalid host name - %s", host ? host : "");
        return 0;
    }
    Locked lock(&m_Lock);
    m_Jobs.push_back(Job{2, host});
    return lock.Held() ? 1 : 0;
}

// Runs what is still waiting in the queue. Jobs left over by a canceled search are included: with
// 5 queued and 2 taken before the stop, the next start finds 3 pending.
int TRV_NetEnumManager::StartProcess(uint32_t shareMode, uint32_t workers, const char* statusText)
{
    if (IsRunning() || shareMode > 2)
        return 0;
    // Joins the threads of an earlier search before the stop flag is cleared and m_ShareMode,
    // which is not atomic, is changed; the new workers then only read the mode.
    StopAll();
    m_ShareMode = shareMode;
    m_StopRequested.store(0);
    SetStatusString(statusText ? statusText : "");
    size_t pending = 0;
    {
        Locked lock(&m_Lock);
        pending = m_Jobs.size() - m_NextJob;
    }
    // Without a worker nobody would reach WorkerEnded, so the completed state is set here. The
    // return also keeps the upper bound of the clamp below at 1 or more, as std::clamp requires.
    if (pending == 0) {
        m_Progress.store(100);
        m_ProcessStatus.store(TRV_STATUS_COMPLETED);
        m_NetEnumLog.AddMessage(TRV_LEVEL_INFO, "Network", "Nothing to search");
        return 1;
    }
    // With 3 searches pending, 0 workers become 1 and 8 become 3. A single EnumNetwork job thus
    // gets one worker, which also takes the share jobs it appends.
    size_t count = std::clamp<size_t>(workers, 1, pending);
    m_Progress.store(0);
    m_ProcessStatus.store(TRV_STATUS_RUNNING);
    // The status and the full count are set before the first thread starts; a quick worker could
    // otherwise bring the count to zero while others are still to be started.
    m_ActiveWorkers.store(static_cast<uint32_t>(count));
    for (size_t i = 0; i < count; ++i) {
        auto worker = std::make_unique<Worker>(this);
        uint32_t error = 0;
        if (!worker->Lock("TRV_NetEnumManager::StartProcess", &error)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_NetEnumManager::StartProcess: cannot start worker (ERR:%lu)",
                       static_cast<unsigned long>(error));
            m_ActiveWorkers.fetch_sub(static_cast<uint32_t>(count - i));
            // If not even the first worker starts, no thread will ever set a final state, so the
            // failure is recorded here. Otherwise the search goes on with the workers already
            // running.
            if (i == 0) {
                m_ProcessStatus.store(TRV_STATUS_FAILED);
                return 0;
            }
            break;
        }
        m_Workers.push_back(std::move(worker));
    }
    return 1;
}

// Must be called without m_Lock held, since the workers being joined may need it to finish their
// job. A network call under way is not cut short by the flag; the join waits for it.
int TRV_NetEnumManager::StopAll()
{
    m_StopRequested.store(1);
    // Destroying a worker stops and joins its thread.
    m_Workers.clear();
    // Looked at only after the join, so a search whose last worker completed before the stop keeps
    // its completed state.
    if (m_ProcessStatus.load() == TRV_STATUS_RUNNING) {
        m_ProcessStatus.store(TRV_STATUS_CANCELED);
        SetStatusString("Network Search Canceled");
        m_NetEnumLog.AddMessage(TRV_LEVEL_WARNING, "Network", "The network search was canceled");
    }
    return 1;
}

uint32_t TRV_NetEnumManager::GetRepStatus() const
{
    switch (m_ProcessStatus.load()) {
    case TRV_STATUS_RUNNING:
    case TRV_STATUS_CANCELED:
        return 4;
    case TRV_STATUS_COMPLETED:
        // A finished search that logged errors, such as a host whose shares could not be listed,
        // is shown like a running or canceled one.
        return m_NetEnumLog.GetErrorCount() ? 4 : 1;
    case TRV_STATUS_IDLE:
        return 7;
    default:
        return 5;
    }
}

int TRV_NetEnumManager::BuildStatusStringEx(char* buffer, uint32_t capacity)
{
    if (!buffer || !capacity)
        return 0;
    uint32_t servers = 0;
    {
        // The lock covers only the server count; the share total is atomic.
        Locked lock(&m_Lock);
        servers = m_ServerList.Count();
    }
    snprintf(buffer, capacity, "Servers: %lu, Shares: %lu, Errors: %lu", static_cast<unsigned long>(servers),
             static_cast<unsigned long>(m_TotalShares.load()), static_cast<unsigned long>(m_NetEnumLog.GetErrorCount()));
    return 1;
}

// Hands out each job once by moving m_NextJob forward; taken jobs stay in the vector for the
// progress total. The job is copied because RunJob may append to the vector and move its elements.
int TRV_NetEnumManager::TakeJob(Job* job)
{
    Locked lock(&m_Lock);
    if (!lock.Held() || m_NextJob >= m_Jobs.size())
        return 0;
    *job = m_Jobs[m_NextJob++];
    return 1;
}

void TRV_NetEnumManager::JobDone()
{
    uint32_t done = ++m_JobsDone;
    size_t total = 0;
    {
        Locked lock(&m_Lock);
        total = m_Jobs.size();
    }
    // The total grows while browse jobs append hosts, so progress can fall or rise slowly. One
    // EnumNetwork job that queues 4 hosts ends as 1 of 5, which gives 20.
    m_Progress.store(total ? static_cast<uint32_t>(std::min<size_t>(100, done * 100 / total)) : 100);
}

void TRV_NetEnumManager::WorkerEnded()
{
    // The decrement is atomic, so exactly one worker sees zero and writes the final state.
    if (--m_ActiveWorkers != 0)
        return;
    if (m_StopRequested.load())
        return;  // StopAll sets the canceled state
    m_Progress.store(100);
    char text[TRV_MAX_NAME];
    snprintf(text, sizeof(text), "Network Search Completed: %lu Server%s, %lu Share%s",
             static_cast<unsigned long>(GetServerCount()), GetServerCount() == 1 ? "" : "s",
             static_cast<unsigned long>(m_TotalShares.load()), m_TotalShares.load() == 1 ? "" : "s");
    SetStatusString(text);
    // Set last, so that a poller that sees the completed state also finds the final progress and
    // status text.
    m_ProcessStatus.store(TRV_STATUS_COMPLETED);
}

TRV_NetEnumServer* TRV_NetEnumManager::FindOrAddServer(const char* hostName, const char* provider, const char* comment)
{
    // Search and insertion share one lock, so two workers cannot both add the same host. The
    // returned pointer is used after the lock is gone, which works because ClearAll and
    // DeleteServer refuse while a search runs.
    Locked lock(&m_Lock);
    TRV_NetEnumServer* server = nullptr;
    // A server already listed is returned as it is; the provider and comment passed in are then
    // ignored.
    if (m_ServerList.GetItem(hostName, &server))
        return server;
    auto created = std::make_unique<TRV_NetEnumServer>();
    created->SetHostName(hostName);
    created->SetProvider(provider);
    created->SetComment(comment);
    if (!m_ServerList.AddItemToTail(created.get(), created->GetHostName()))
        return nullptr;
    // Released only once the list has taken the pointer; on a refused insertion the unique_ptr
    // frees the server.
    return created.release();
}

void TRV_NetEnumManager::RunJob(const Job& job)
{
    if (job.Kind == 2) {
        ListShares(job.Host);
        JobDone();
        return;
    }
    // The browse lists, then the hosts whose shares are mounted here.
    std::vector<tagTRV_SMB_ENTRY> found;
    uint32_t error = 0;
    if (TRV_SmbListServers(&found, &error)) {
        AddNetwork();
    } else {
        // Only a warning: the mounted shares below can still supply hosts.
        m_NetEnumLog.AddMessage(TRV_LEVEL_WARNING, "Network",
                                "No workgroup browse list answers on this network (ERR:%lu); add servers by name",
                                static_cast<unsigned long>(error));
    }
    char host[TRV_MAX_NAME];
    for (const tagTRV_MOUNT_ENTRY& entry : TRV_GetMountEntries()) {
        if (!TRV_GetShareMountHost(entry.FsType.c_str(), entry.Source.c_str(), host, sizeof(host)))
            continue;
        bool known = false;
        // Names are compared without case, so "NAS1" from the browse list and "nas1" from a mount
        // count as one host. Hosts added by earlier mounts are in the list too, so several mounts
        // of one server add it once.
        for (const tagTRV_SMB_ENTRY& other : found)
            known = known || TRV_StrCompareNoCase(other.Name.c_str(), host) == 0;
        if (!known)
            found.push_back(tagTRV_SMB_ENTRY{host, "", 0});
    }
    for (const tagTRV_SMB_ENTRY& entry : found) {
        if (IsStopRequested())
            break;
        // Names come from the network and the mount table, so they pass the same test as a name
        // given by the user.
        if (!IsSearchableHost(entry.Name.c_str()))
            continue;
        if (!FindOrAddServer(entry.Name.c_str(), "Microsoft Windows Network", entry.Comment.c_str()))
            continue;
        m_NetEnumLog.AddMessage(TRV_LEVEL_INFO, entry.Name.c_str(), "Network server found");
        if (job.Kind == 0) {
            // The lock is held for the one append only, so other workers can take jobs between
            // hosts.
            Locked lock(&m_Lock);
            m_Jobs.push_back(Job{2, entry.Name});
        }
    }
    // Comes after the appends, so that the new jobs already count in the total and progress does
    // not jump to 100 early.
    JobDone();
}

void TRV_NetEnumManager::ListShares(const std::string& host)
{
    // Entered before the listing, so a host that does not answer still appears as a server without
    // shares.
    TRV_NetEnumServer* server = FindOrAddServer(host.c_str(), "Microsoft Windows Network", "");
    if (!server)
        return;
    std::vector<tagTRV_SMB_ENTRY> shares;
    uint32_t error = 0;
    if (!TRV_SmbListShares(host.c_str(), &shares, &error)) {
        m_NetEnumLog.AddMessage(TRV_LEVEL_ERROR, host.c_str(), "Cannot list the network shares (ERR:%lu) - %s",
                                static_cast<unsigned long>(error), strerror(static_cast<int>(error)));
        return;
    }
    for (const tagTRV_SMB_ENTRY& entry : shares) {
        if (IsStopRequested())
            return;
        const bool administrative = !entry.Name.empty() && entry.Name.back() == '$';
        // With "C$" and "data", mode 0 keeps "data", mode 1 keeps "C$" and mode 2 keeps both.
        if ((m_ShareMode == 0 && administrative) || (m_ShareMode == 1 && !administrative))
            continue;
        auto share = std::make_unique<TRV_NetEnumShare>();
        std::string path = "//" + host + "/" + entry.Name;
        share->SetPath(path.c_str());
        share->SetShareName(entry.Name.c_str());
        share->SetComment(entry.Comment.c_str());
        tagTRV_SMB_SHARE_STATE state;
        uint32_t shareError = 0;
        TRV_SmbShareState(host.c_str(), entry.Name.c_str(), &state, &shareError);
        share->SetAccessible(state.Accessible);
        share->SetReadOnly(state.ReadOnly);
        share->SetDiskSpace(state.Total, state.Free);
        if (state.Accessible)
            m_NetEnumLog.AddMessage(TRV_LEVEL_INFO, path.c_str(), "Network share found");
        else
            m_NetEnumLog.AddMessage(TRV_LEVEL_WARNING, path.c_str(), "The network share is not accessible (ERR:%lu)",
                                    static_cast<unsigned long>(shareError));
        // Taken only after the share's network query, so a slow host does not hold up the pollers
        // or the other workers.
        Locked lock(&m_Lock);
        // The server owns the share once it accepts it. A refused share is freed by the unique_ptr
        // and not counted.
        if (server->AddShare(share.get())) {
            share.release();
            ++m_TotalShares;
        }
    }
}

int TRV_NetEnumManager::SortServers(uint32_t code)
{
    if (code > 15)
        return 0;
    // The lowest bit is the direction and the rest the key: 7 gives key 6, descending.
    const uint32_t key = code & ~1u;
    const bool descending = (code & 1u) != 0;
    std::vector<TRV_NetEnumServer*> servers;
    for (auto* node = m_ServerList.GetHead(); node; node = node->m_Next)
        servers.push_back(node->m_Item);
    auto compare = [key](const TRV_NetEnumServer* a, const TRV_NetEnumServer* b) {
        switch (key) {
        case 2: return CompareServers(a->GetShareCount(), b->GetShareCount());
        case 4: return CompareServers(a->GetSelectedShareCount(), b->GetSelectedShareCount());
        case 6: return CompareServers(a->GetTotalDiskSpace(1), b->GetTotalDiskSpace(1));
        case 8: return CompareServers(a->GetUsedDiskSpace(1), b->GetUsedDiskSpace(1));
        case 10: return CompareServers(a->GetFreeDiskSpace(1), b->GetFreeDiskSpace(1));
        case 12: return CompareServers(a->GetFreeSpacePercent(), b->GetFreeSpacePercent());
        case 14: return strcmp(a->GetComment(), b->GetComment());
        // Key 0 finds every pair equal here, which leaves the order to the host names below.
        default: return 0;
        }
    };
    std::stable_sort(servers.begin(), servers.end(), [&](const TRV_NetEnumServer* a, const TRV_NetEnumServer* b) {
        int order = compare(a, b);
        if (order == 0)
            order = TRV_StrCompareNoCase(a->GetHostName(), b->GetHostName());
        // Gives names that differ only in case a fixed order, "NAS" before "nas".
        if (order == 0)
            order = strcmp(a->GetHostName(), b->GetHostName());
        // Both directions answer false for equal servers, as std::stable_sort demands; negating
        // the ascending result would break that. Descending order also reverses the host names
        // among equal keys.
        return descending ? order > 0 : order < 0;
    });
    Locked lock(&m_Lock);
    // Removes only the nodes; the servers live on in the vector and are put back in their new
    // order.
    while (m_ServerList.GetHead())
        m_ServerList.DeleteHeadItem();
    for (TRV_NetEnumServer* server : servers)
        m_ServerList.AddItemToTail(server, server->GetHostName());
    return 1;
}

// Walks the list without the mutex, as do the next methods, so the workers must have ended.
void TRV_NetEnumManager::SelectAllServers(int selected)
{
    for (auto* node = m_ServerList.GetHead(); node; node = node->m_Next)
        node->m_Item->SetSelected(selected);
}

void TRV_NetEnumManager::SelectAllShares(int selected)
{
    for (auto* node = m_ServerList.GetHead(); node; node = node->m_Next)
        node->m_Item->SelectAllShares(selected);
}

uint32_t TRV_NetEnumManager::GetSelectedShares() const
{
    uint32_t count = 0;
    for (auto* node = m_ServerList.GetHead(); node; node = node->m_Next)
        count += node->m_Item->GetSelectedShareCount();
    return count;
}

// Adds to whatever the caller's list already holds. The shares still belong to their servers, so
// the list must not outlive them or delete them. On a failure the entries added so far remain.
int TRV_NetEnumManager::FillShareList(TRV_List<TRV_NetEnumShare*>* shares)
{
    if (!shares)
        return 0;
    for (auto* node = m_ServerList.GetHead(); node; node = node->m_Next) {
        for (auto* share = node->m_Item->GetShareList()->GetHead(); share; share = share->m_Next) {
            if (!shares->AddItemToTail(share->m_Item, share->m_Item->GetPath()))
                return 0;
        }
    }
    return 1;
}

int TRV_NetEnumManager::DeleteServer(const char* hostName)
{
    if (!hostName || IsRunning())
        return 0;
    Locked lock(&m_Lock);
    auto* node = m_ServerList.GetListItem(hostName);
    if (!node)
        return 0;
    TRV_NetEnumServer* server = node->m_Item;
    // The node goes first, so the list does not hold a pointer to a deleted server.
    m_ServerList.DeleteListItem(node);
    delete server;
    return 1;
}
