/*
 * Keeps one pending record per changed destination directory and copies the source directory's
 * times onto it once its changes have ceased. SyncDirsTime adds or refreshes a record, the thread
 * started by StartProcess takes quiet records out in passes, and both the passes and FlushAll end
 * in DoSyncDirTime, which resolves the ids and sets the times. The list and its index change
 * together under m_Lock. At the end of a run StopAll comes first, then FlushAll; ClearAll drops
 * whatever still waits.
 */
#include "sync/TRV_SyncDirTime.h"

#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "fs/TRV_BeneathDir.h"
#include "fs/TRV_Path.h"
#include "fs/TRV_FileMetaData.h"
#include "sync/TRV_SyncReport.h"
#include "sync/TRV_SyncTypes.h"
#include "text/TRV_Time.h"
#include "threads/TRV_Event.h"

#include <utility>

namespace {

constexpr uint64_t kQuietTime = 5000000;  // half a second in 100 ns units
constexpr uint32_t kMaxPerPass = 100;     // a pass stops once more are taken
constexpr uint32_t kPassInterval = 100;

}  // namespace

TRV_SyncDirTime::TRV_SyncDirTime() = default;

TRV_SyncDirTime::~TRV_SyncDirTime()
{
    if (m_Status == TRV_STATUS_RUNNING)
        StopAll();
    ClearAll();
}

int TRV_SyncDirTime::StartProcess(TRV_SyncReport* report)
{
    if (!report)
        return StartProcess(PathOf());
    // The lambda holds the bare pointer, so the report must outlive the passes and the final
    // FlushAll.
    return StartProcess([report](uint32_t id, std::string* path) { return report->GetPath(id, path) ? 1 : 0; });
}

int TRV_SyncDirTime::StartProcess(PathOf pathOf)
{
    if (m_Status == TRV_STATUS_RUNNING) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SyncDirTime::StartProcess: already running");
        return 0;
    }
    ClearAll();
    m_MaxPending = 0;
    m_Restored = 0;
    m_PathOf = std::move(pathOf);
    // The resolver and the counters are set before Lock starts the thread; a failed start puts the
    // status back to 0, and SyncDirsTime then refuses records.
    m_Status = TRV_STATUS_RUNNING;
    uint32_t error = 0;
    if (!Lock("TRV_SyncDirTime::StartProcess", &error)) {
        m_Status = 0;
        return 0;
    }
    return 1;
}

int TRV_SyncDirTime::SyncDirsTime(uint32_t sourceDirId, uint32_t destDirId)
{
    if (m_Status != TRV_STATUS_RUNNING)
        return 0;
    const uint64_t now = TRV_GetAbsTime();
    std::lock_guard<std::mutex> lock(m_Lock);
    auto found = m_Index.find(destDirId);
    if (found != m_Index.end()) {
        // A repeated change renews only the time. The record keeps its place and its first source
        // id, so the list is not sorted by LastTouch and a pass cannot stop at the first recent
        // record.
        found->second->LastTouch = now;
        return 1;
    }
    m_Pending.push_front({sourceDirId, destDirId, now});
    m_Index.emplace(destDirId, m_Pending.begin());
    if (m_Pending.size() > m_MaxPending)
        m_MaxPending = static_cast<uint32_t>(m_Pending.size());
    return 1;
}

int TRV_SyncDirTime::StopAll()
{
    if (m_Status != TRV_STATUS_RUNNING)
        return 0;
    Unlock(__FILE__);
    m_Status = TRV_STATUS_COMPLETED;
    return 1;
}

int TRV_SyncDirTime::FlushAll()
{
    std::list<tagTRV_SYNC_DT_DIR> all;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        all = m_Pending;
    }
    return DoSyncDirTime(all);
}

int TRV_SyncDirTime::ClearAll()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Pending.clear();
    // The index holds iterators into m_Pending, so both are emptied under the same lock.
    m_Index.clear();
    return 1;
}

int TRV_SyncDirTime::ProcessPendingDirectories()
{
    const uint64_t now = TRV_GetAbsTime();
    std::list<tagTRV_SYNC_DT_DIR> quiet;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        uint32_t taken = 0;
        for (auto it = m_Pending.begin(); it != m_Pending.end() && taken <= kMaxPerPass;) {
            if (now - it->LastTouch > kQuietTime) {
                // The successor is read before the splice: afterwards the iterator belongs to
                // quiet, and stepping from it would leave m_Pending.
                auto next = std::next(it);
                m_Index.erase(it->DestDirId);
                quiet.splice(quiet.end(), m_Pending, it);
                ++taken;
                it = next;
            } else {
                ++it;
            }
        }
    }
    return DoSyncDirTime(quiet);
}

int TRV_SyncDirTime::DoSyncDirTime(std::list<tagTRV_SYNC_DT_DIR>& list)
{
    for (const tagTRV_SYNC_DT_DIR& dir : list) {
        std::string source;
        std::string dest;
        // A record whose ids do not resolve is skipped and not counted in m_Restored; the function
        // still returns 1.
        if (!m_PathOf || !m_PathOf(dir.SourceDirId, &source) || !m_PathOf(dir.DestDirId, &dest))
            continue;
        uint32_t error = 0;
        if (!m_WriteRoot) {
            if (DoSyncDirTime(source.c_str(), dest.c_str(), &error))
                ++m_Restored;
            continue;
        }
        // Reached from the root's parent: a root exchanged for a link since
        // the run began gets no times set through it.
        const std::string root = m_WriteRoot(dest);
        TRV_BeneathDir directory;
        if (!root.empty() && directory.Open(TRV_GetWalkRoot(root), dest, 0, &error) &&
            DoSyncDirTime(source.c_str(), directory.EntryPath(".").c_str(), &error))
            ++m_Restored;
    }
    return 1;
}

int TRV_SyncDirTime::DoSyncDirTime(const char* source, const char* dest, uint32_t* error)
{
    return TRV_CopyFileMetaData(source, dest, TRV_SYNC_META_TIMES, error);
}

uint32_t TRV_SyncDirTime::ThreadFunc()
{
    // A result of 1 ends the loop without a last pass; records still pending are left to FlushAll.
    while (GetStopEvent()->Wait(kPassInterval) != 1)
        ProcessPendingDirectories();
    return 1;
}
