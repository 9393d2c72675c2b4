// TRV_SyncWorker: a thread that carries out the file copies (action types 1
// and 2) of a synchronization run. Workers take actions from the manager's
// worker queue, copy one file per action with the shared copy routines
// (TRV_CopyRoutines: the routine the copy mode asks for, verification,
// metadata, a temporary renamed over the target only when complete),
// retry failed copies, and hand each action back to the manager
// (ReleaseAction). In a stream sync a small file for a directory another
// worker makes entries in goes to that worker (TRV_DirAffinity). A failure
// goes to the run's process log; a full disk aborts the run.
//
// Threads: the worker's own; everything reached through the manager is
// guarded there.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>

#include "core/TRV_Types.h"
#include "fs/TRV_TreeWalker.h"
#include "sync/TRV_CopyRoutines.h"
#include "sync/TRV_SyncTypes.h"

class TRV_SyncManager;
class TRV_SyncOperation;

// The block of a bit-level update.
constexpr uint32_t TRV_SYNC_BIT_LEVEL_BLOCK = TRV_COPY_BIT_LEVEL_BLOCK;

class TRV_SyncWorker : public TRV_CopyRoutines {
public:
    TRV_SyncWorker(TRV_SyncManager* manager, TRV_SyncOperation* operation);
    ~TRV_SyncWorker() override;

    int GetWorkerIndex() const { return m_WorkerIndex; }
    void SetWorkerIndex(int index) { m_WorkerIndex = index; }
    uint32_t GetStatus() const { return m_Status; }

    int Start();
    int Stop();
    uint32_t ThreadFunc() override;

    // One action with its retries; 1 with the bytes copied, 2 when it was
    // left out (a file bind-mounted at the target, or a special file), or 0.
    int DoFileCopy(const tagTRV_SYNC_ACTION* action, const std::string& from, const std::string& to, uint64_t size,
                   uint64_t* bytes);
    // A conflict (type 9) between the two directories: the older edit is
    // copied beside itself and to the other side under its conflict name,
    // then the newer one over the older one's name, so that the older
    // one's name always holds one of the two edits. 1 with the bytes
    // copied, or 0 at the first copy that fails.
    int KeepConflict(const tagTRV_SYNC_ACTION* action, const std::string& sourceDir, const std::string& destDir,
                     uint64_t* bytes);

    // Holds the directory the action's file is read from as the scan listed
    // it; *source: the name to read it by. 1, or 0 with the error
    // (TRV_ERR_DIR_CHANGED for a directory that is not the scan's).
    int HoldReadDir(const tagTRV_SYNC_ACTION* action, const std::string& from, std::string* source, uint32_t* error);

    // The two-way modes (STW, STA): every copy writes over only what the
    // scan saw at its target.
    bool IsTwoWay() const;
    // Two-way: tells the manager what the copy to target left there
    // (copied 1), or that it found the target changed.
    void NoteTarget(const tagTRV_SYNC_ACTION* action, const std::string& target, int copied, uint64_t size);

    // 1 for a copy of a large file (copied by the worker that takes it).
    static int IsLargeCopy(const tagTRV_SYNC_ACTION* action);
    // The directory a copy makes its entry in, as a key of the run's
    // directory affinity.
    static uint64_t TargetDirKey(const tagTRV_SYNC_ACTION* action);

protected:
    void AddCopiedBytes(uint64_t bytes) override;
    // One process-log entry "message (description)" for the path; a full
    // disk also aborts the run.
    void ReportFileError(const char* message, const std::string& path, uint32_t error, int critical) override;

private:
    TRV_SyncManager* m_Manager;
    TRV_SyncOperation* m_Operation;
    int m_WorkerIndex = -1;
    uint32_t m_Status = TRV_STATUS_IDLE;
    int m_FollowLinks = 0;  // "Process Directory Links and Junctions"
    TRV_TreeWalker m_Source;  // the directory of the sources read
    // The directories this worker recorded in the journal of temporaries
    // (with the tag it had then): its next files there need no record
    // again, nor the journal's lock. A worker serves one run.
    std::unordered_set<std::string> m_Recorded;
    std::string m_RecordedTag;
};
