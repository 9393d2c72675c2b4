/*
 * Runs checks, connects and disconnects of network drives on up to four threads that share one job
 * list. Queue marks the drive as busy and appends a job; each worker loops over TakeJob and
 * RunJob, which writes the outcome into the drive and then counts the job as done. Jobs stay in
 * the list after they ran, so its size is the total that progress is measured against, until
 * StartProcess empties it. The lock guards the list and its counters, not the drives: a drive is
 * kept to one job at a time by its busy status.
 */
#include "net/TRV_NetDiskManager.h"

#include <sys/statvfs.h>

#include <algorithm>
#include <string>

#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_Path.h"
#include "net/TRV_NetDisk.h"
#include "net/TRV_NetDiskList.h"
#include "net/TRV_NetworkDrive.h"
#include "text/TRV_Time.h"
#include "threads/TRV_ThreadObj.h"

namespace {

constexpr uint32_t kConnected = 28;
constexpr uint32_t kDisconnected = 29;

class DiskWorker : public TRV_ThreadObj {
public:
    explicit DiskWorker(TRV_NetDiskManager* manager) : m_Manager(manager) {}
    // Clearing the worker list relies on this to end the thread. It belongs in this destructor,
    // while ThreadFunc's override and m_Manager still exist.
    ~DiskWorker() override { Unlock(__FILE__); }
    DiskWorker(const DiskWorker&) = delete;
    DiskWorker& operator=(const DiskWorker&) = delete;

    uint32_t ThreadFunc() override
    {
        // A stop is looked for only between jobs: a running mount or unmount is finished first,
        // and jobs not yet taken are left.
        while (GetStopEvent()->Wait(0) != TRV_WAIT_OBJECT && !m_Manager->IsStopRequested()) {
            TRV_NetDiskManager::Job job;
            if (m_Manager->TakeJob(&job))
                m_Manager->RunJob(job);
            else
                GetStopEvent()->Wait(50);
        }
        return 0;
    }

private:
    TRV_NetDiskManager* m_Manager;
};

// The mount point where the share is mounted here, empty when it is not.
std::string MountOf(const char* shareName)
{
    std::string share;
    // Both names are normalized before they are compared, so different spellings of one share can
    // match. A name that cannot be normalized counts as not mounted.
    if (!TRV_NormalizeShareName(shareName, &share))
        return std::string();
    for (const tagTRV_MOUNT_ENTRY& entry : TRV_GetMountEntries()) {
        std::string source;
        if (TRV_IsNetworkFsType(entry.FsType.c_str()) && TRV_NormalizeShareName(entry.Source.c_str(), &source) &&
            source == share)
            return entry.Point;
    }
    return std::string();
}

void ReadSpace(TRV_NetDisk* disk, const std::string& point)
{
    struct statvfs space {};
    if (statvfs(point.c_str(), &space) == 0) {
        // The block counts are in units of f_frsize; f_bsize stands in when that is 0. For example
        // 262144 blocks of 4096 bytes make 1 GiB. When statvfs fails the drive keeps its earlier
        // figures.
        const uint64_t unit = space.f_frsize ? space.f_frsize : space.f_bsize;
        disk->SetTotalDiskSpace(static_cast<uint64_t>(space.f_blocks) * unit);
        disk->SetFreeDiskSpace(static_cast<uint64_t>(space.f_bavail) * unit);
    }
}

}  // namespace

TRV_NetDiskManager::TRV_NetDiskManager()
{
    SetProcessStatus(TRV_STATUS_IDLE);
}

TRV_NetDiskManager::~TRV_NetDiskManager()
{
    // The workers use this object's lock and job list, so they have to be gone before its members
    // are.
    StopAll();
}

int TRV_NetDiskManager::StartProcess(uint32_t workers)
{
    if (!m_Workers.empty())
        return 0;
    // StopAll leaves the flag at 1, and new workers would end at once if it were not cleared
    // before they start.
    m_Stop.store(0);
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        m_Jobs.clear();
        m_Next = m_Done = 0;
        m_Failed = 0;
    }
    SetProgress(0);
    SetProcessStatus(TRV_STATUS_RUNNING);
    SetStatusString("Checking Network Drives ...");
    // 0 becomes 1 and 9 becomes 4.
    const uint32_t count = std::clamp<uint32_t>(workers, 1, 4);
    for (uint32_t i = 0; i < count; ++i) {
        auto worker = std::make_unique<DiskWorker>(this);
        uint32_t error = 0;
        if (!worker->Lock("TRV_NetDiskManager::StartProcess", &error)) {
            // Fewer workers than asked for are enough to go on; only when not even the first one
            // starts does the call fail.
            if (m_Workers.empty()) {
                SetProcessStatus(TRV_STATUS_FAILED);
                return 0;
            }
            break;
        }
        m_Workers.push_back(std::move(worker));
    }
    return 1;
}

int TRV_NetDiskManager::Queue(int kind, TRV_NetDisk* disk)
{
    if (m_Workers.empty() || !disk || disk->IsBusy())
        return 0;
    // The drive is marked before the job is in the list: a worker may take the job as soon as it
    // is there, and marking it later could overwrite the result.
    disk->SetStatus(kind == 0 ? TRV_STATUS_PENDING : TRV_STATUS_RUNNING);
    disk->GetProgressObj()->SetProcessStatus(TRV_STATUS_RUNNING);
    disk->GetProgressObj()->SetStatusString(kind == 1   ? "Connecting Network Drive ..."
                                            : kind == 2 ? "Disconnecting Network Drive ..."
                                                        : "Checking Network Drive ...");
    std::lock_guard<std::mutex> guard(m_Lock);
    m_Jobs.push_back(Job{kind, disk});
    // Set under the lock, as RunJob's final status is, so that a worker finishing the previous
    // last job cannot put "completed" over this new job.
    SetProcessStatus(TRV_STATUS_RUNNING);
    return 1;
}

int TRV_NetDiskManager::UpdateDiskList(TRV_NetDiskList* disks)
{
    if (!disks || m_Workers.empty())
        return 0;
    // Busy drives are passed over by Queue without changing the result.
    for (auto* node = disks->GetHead(); node; node = node->m_Next)
        Queue(0, node->m_Item);
    return 1;
}

int TRV_NetDiskManager::ConnectDisk(TRV_NetDisk* disk)
{
    return Queue(1, disk);
}

int TRV_NetDiskManager::DisconnectDisk(TRV_NetDisk* disk)
{
    return Queue(2, disk);
}

int TRV_NetDiskManager::TakeJob(Job* job)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    // Taking a job only moves m_Next on; the entry is copied out because a later push_back may
    // move the list's storage.
    if (m_Next >= m_Jobs.size())
        return 0;
    *job = m_Jobs[m_Next++];
    return 1;
}

int TRV_NetDiskManager::CheckDisk(TRV_NetDisk* disk)
{
    const std::string point = MountOf(disk->GetShareName());
    // Not being mounted is a valid answer, not a failure; the space figures read earlier stay.
    if (point.empty()) {
        disk->SetStatus(kDisconnected);
        disk->SetStatusString("Disconnected");
        return 1;
    }
    disk->SetStatus(kConnected);
    disk->SetStatusString("Connected");
    ReadSpace(disk, point);
    return 1;
}

void TRV_NetDiskManager::RunJob(const Job& job)
{
    TRV_NetDisk* disk = job.Disk;
    int ok = 1;
    uint32_t error = 0;
    if (job.Kind == 0) {
        CheckDisk(disk);
    } else if (job.Kind == 1) {
        ok = TRV_ConnectNetworkDrive(disk->GetAssignDriveLetter() ? disk->GetDriveLetter() : "", disk->GetShareName(),
                                     disk->GetUseCustomLogin() ? disk->GetUserName() : "",
                                     disk->GetUseCustomLogin() ? disk->GetPassword() : "", &error);
        if (ok) {
            // The mount table, not the connect's own result, decides the status shown, and the
            // space is read along with it.
            CheckDisk(disk);
            disk->SetLastConnectTime(TRV_GetAbsTime());
        } else {
            disk->SetStatus(TRV_STATUS_FAILED);
            disk->SetStatusCode(error);
            disk->SetStatusString("Cannot Connect");
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_NetDiskManager: Cannot connect network drive (ERR:%lu) - %s",
                       static_cast<unsigned long>(error), disk->GetShareName());
        }
    } else {
        const std::string point = MountOf(disk->GetShareName());
        // The mount point is preferred; the share name is passed only when no mount was found.
        ok = TRV_DisconnectNetworkDrive(point.empty() ? disk->GetShareName() : point.c_str(), 0, &error);
        if (ok) {
            disk->SetStatus(kDisconnected);
            disk->SetStatusString("Disconnected");
        } else {
            // Queue had set the status to 11, so it is read anew: a drive still mounted shows as
            // connected again, and the failure shows in its progress object.
            CheckDisk(disk);
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_NetDiskManager: Cannot disconnect network drive (ERR:%lu) - %s",
                       static_cast<unsigned long>(error), disk->GetShareName());
        }
    }
    disk->GetProgressObj()->SetStatusString(ok ? "Completed" : "Failed");
    disk->GetProgressObj()->SetProgress(100);
    disk->GetProgressObj()->SetProcessStatus(ok ? TRV_STATUS_COMPLETED : TRV_STATUS_FAILED);
    // Counted only after the drive's own result is written, so when the manager reads completed
    // every counted drive has its final state. With 3 jobs the progress goes 33, 66, 100. One
    // failure marks the whole run until the next StartProcess.
    std::lock_guard<std::mutex> guard(m_Lock);
    ++m_Done;
    m_Failed = m_Failed || !ok;
    SetProgress(static_cast<uint32_t>(m_Done * 100 / std::max<size_t>(1, m_Jobs.size())));
    if (m_Done == m_Jobs.size()) {
        SetStatusString(m_Failed ? "Completed With Errors" : "Completed");
        SetProcessStatus(m_Failed ? TRV_STATUS_COMPLETED_WITH_ERRORS : TRV_STATUS_COMPLETED);
    }
}

int TRV_NetDiskManager::StopAll()
{
    // The flag goes up before the workers are destroyed one by one, so that all of them wind down
    // meanwhile.
    m_Stop.store(1);
    m_Workers.clear();
    // Looked at after the workers ended, since the last job may have completed the run in the
    // meantime.
    if (GetProcessStatus() == TRV_STATUS_RUNNING)
        SetProcessStatus(TRV_STATUS_CANCELED);
    return 1;
}
