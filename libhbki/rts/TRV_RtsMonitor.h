// TRV_RtsMonitor: the watch of a real-time sync's source tree. The kernel's
// change notifications (TRV_FileSystemMonitor: inotify, a watch per
// directory, new directories watched as they appear, the two halves of a
// rename paired) become change records appended to the engine's change
// queue in order; repeated records, paths under "System Volume
// Information" and excluded paths are left out.
//
// What the engine must hear of: an overflow of the kernel's queue (changes
// were lost: the engine reads the whole tree again, GetRescanRequests),
// and a directory left unwatched (a system limit such as
// fs.inotify.max_user_watches, named in the message) or a watch that died:
// the engine then ends the run with that error (GetFailure), because a
// mirror that silently misses parts of the tree is worse than none.
//
// Threads: StartProcess and StopAll from the engine thread; the changes and
// notices arrive on the watch's threads; the counters from any thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "core/TRV_Object.h"
#include "fs/TRV_ExcludeList.h"

class TRV_FileSystemMonitor;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_RtsChangeQueue;
class TRV_RtsOperation;
struct tagTRV_FSMON_CHANGE;

class TRV_RtsMonitor : public TRV_Object {
public:
    TRV_RtsMonitor(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_RtsChangeQueue* changeQueue);
    ~TRV_RtsMonitor() override;
    TRV_RtsMonitor(const TRV_RtsMonitor&) = delete;
    TRV_RtsMonitor& operator=(const TRV_RtsMonitor&) = delete;

    // Watches the operation's source tree; 1 once every directory of it is
    // watched (the status is "Active" from then on), or 0 (reported) when
    // it is missing or cannot be watched.
    int StartProcess(const TRV_RtsOperation* operation);
    int StopAll();
    int ResetAll();

    // 0 "Error", 1 "Ready", 10 "Idle", 11 "Active" ...
    uint32_t GetProcessStatus() const;
    const char* GetStatusString() const;
    const std::string& GetMonitorDirectory() const { return m_MonitorDirectory; }
    uint32_t GetRootLength() const { return static_cast<uint32_t>(m_MonitorDirectory.size()); }
    uint32_t GetTotalChanges() const { return m_TotalChanges.load(); }
    void SetTotalChanges(uint32_t count) { m_TotalChanges.store(count); }
    // Overflows of the kernel's queue not yet answered by a rescan.
    uint32_t GetRescanRequests() const { return m_RescanRequests.load(); }
    uint32_t TakeRescanRequests() { return m_RescanRequests.exchange(0); }
    // The message of a failure that must end the run; "" while none.
    std::string GetFailure() const;

    // 1 when the path is one of the operation's excluded directories or
    // lies below one.
    int IsExcluded(const char* path) const { return m_ExcludeList.IsFilePathExcluded(path); }

    // The engine thread's rename state: the old half of a rename waiting
    // for its new half.
    void SetRenameFrom(uint32_t changeId, const std::string& fullName)
    {
        m_RenameFromChangeId = changeId;
        m_RenameFromFullName = fullName;
    }
    uint32_t GetRenameFromChangeId() const { return m_RenameFromChangeId; }
    const std::string& GetRenameFromFullName() const { return m_RenameFromFullName; }

    // One change as the watch reports it (also a test's way in); 0 when the
    // change type is unknown.
    int DoProcessChange(uint64_t time, uint32_t changeType, const char* fullPath, uint32_t isDirectory);
    // A notice of the watch (overflow, limit, unwatched directory).
    void DoProcessNotice(uint32_t kind, const char* message);

private:
    static int OnChange(tagTRV_FSMON_CHANGE* change, void* context);
    static void OnNotice(uint32_t kind, const char* message, void* context);

    [[maybe_unused]] TRV_HbkConfig* m_Config;
    [[maybe_unused]] TRV_HbkConfigUser* m_UserConfig;
    TRV_RtsChangeQueue* m_ChangeQueue;
    const TRV_RtsOperation* m_Operation = nullptr;
    TRV_ExcludeList m_ExcludeList;
    std::unique_ptr<TRV_FileSystemMonitor> m_Watch;
    std::string m_MonitorDirectory;
    std::atomic<uint32_t> m_Status{10};
    std::atomic<uint32_t> m_TotalChanges{0};
    std::atomic<uint32_t> m_RescanRequests{0};
    mutable std::mutex m_FailureLock;
    std::string m_Failure;
    uint64_t m_LastChangeTime = 0;
    uint32_t m_LastChangeAction = 0xFFFFFFFFu;
    std::string m_LastChangeName;
    uint32_t m_RenameFromChangeId = 0xFFFFFFFFu;
    std::string m_RenameFromFullName;
};
