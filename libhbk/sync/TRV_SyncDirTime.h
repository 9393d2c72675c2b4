// TRV_SyncDirTime: the directory time restorer of a synchronization run.
// Writing, renaming or creating an entry in a destination directory changes
// that directory's times; the manager reports every such change here with
// the pair (source directory, destination directory) as path ids, and the
// restorer's thread copies the source directory's access and modification
// times onto the destination directory once it has been left alone for
// half a second (at most 101 directories a pass, a pass every 100 ms). A
// path id is the run's report's, or what the run's own PathOf resolves. At
// the end of the run FlushAll sets the times of the directories still
// waiting. The creation time cannot be set here and is left as it is.
// With the run's tree roots known (SetWriteRoots) a destination directory
// is reached from its tree's root without following a link and its times
// are set through what was opened, so that a link planted inside the tree
// never takes them elsewhere.
//
// Threads: the manager's thread and the workers call SyncDirsTime; the
// restorer's own thread runs the passes; a lock guards the lists, and file
// times are set outside it. FlushAll and ClearAll run after StopAll.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <unordered_map>

#include "threads/TRV_ThreadObj.h"

class TRV_SyncReport;

struct tagTRV_SYNC_DT_DIR {
    uint32_t SourceDirId;
    uint32_t DestDirId;
    uint64_t LastTouch;
};

class TRV_SyncDirTime : public TRV_ThreadObj {
public:
    TRV_SyncDirTime();
    ~TRV_SyncDirTime() override;
    TRV_SyncDirTime(const TRV_SyncDirTime&) = delete;
    TRV_SyncDirTime& operator=(const TRV_SyncDirTime&) = delete;

    // The root of the tree that holds a directory ("" when none holds it:
    // its times are then left alone).
    using WriteRoot = std::function<std::string(const std::string& path)>;
    void SetWriteRoots(WriteRoot root) { m_WriteRoot = std::move(root); }
    // The path of an id: 1, or 0 for an id it does not know.
    using PathOf = std::function<int(uint32_t id, std::string* path)>;
    // Starts the thread for a run whose paths are the report's. 0 when
    // already running or the thread cannot start.
    int StartProcess(TRV_SyncReport* report);
    // The same for a run whose ids pathOf resolves.
    int StartProcess(PathOf pathOf);
    // The destination directory changed now. 0 when not running.
    int SyncDirsTime(uint32_t sourceDirId, uint32_t destDirId);
    // Stops the thread; 1 when it was running.
    int StopAll();
    // Sets the times of every pending directory now (records kept).
    int FlushAll();
    // Forgets every record.
    int ClearAll();
    // One pass: the directories quiet for more than half a second.
    int ProcessPendingDirectories();
    // Copies the times of one directory onto another: 1, or 0 with the
    // error number.
    static int DoSyncDirTime(const char* source, const char* dest, uint32_t* error);

    uint32_t GetProcessStatus() const { return m_Status; }
    uint32_t GetMaxPendingDir() const { return m_MaxPending; }
    uint32_t GetSyncOpCounter() const { return m_Restored; }

    uint32_t ThreadFunc() override;

private:
    int DoSyncDirTime(std::list<tagTRV_SYNC_DT_DIR>& list);

    PathOf m_PathOf;
    WriteRoot m_WriteRoot;
    std::mutex m_Lock;
    std::list<tagTRV_SYNC_DT_DIR> m_Pending;  // newest first
    // The pending record of each destination directory id: a run that
    // writes many files into many directories finds a directory's record
    // at once instead of walking the list.
    std::unordered_map<uint32_t, std::list<tagTRV_SYNC_DT_DIR>::iterator> m_Index;
    uint32_t m_Status = 0;
    uint32_t m_MaxPending = 0;
    uint32_t m_Restored = 0;
};
