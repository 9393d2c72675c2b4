// TRV_CopyWorker: one of the copy manager's threads. Each takes copy tasks
// from the manager's process queue, builds the destination path, applies
// the overwrite mode (ALWAYS replaces, SKIP and IF-NEWER leave an existing
// target, GEN-NAME gives the copy the first free "name_copy(N).ext"), moves
// the file by a rename where the move has one destination on the same file
// system, or copies it with the shared copy routines (TRV_CopyRoutines:
// the copy mode's routine - in the active mode a large file goes through
// the kernel's copy, unbuffered only when "Disable Buffering For Large
// Files" asks for it - or a ZIP archive for compressed copies;
// verification, metadata, a temporary renamed into place only when
// complete), retries a failed copy, and hands the task back to the manager
// (ReleaseTask) with its outcome; a small file for a directory another
// worker makes entries in goes to that worker instead (TRV_DirAffinity).
// A move's copies are always verified. A
// failure (a unique name that cannot be found included) fails the task,
// never the worker.
//
// Threads: the worker's own; the manager's counters and lists are guarded
// there.
#pragma once

#include <cstdint>
#include <string>

#include "fs/TRV_TreeWalker.h"
#include "sync/TRV_CopyRoutines.h"

class TRV_CopyManager;
class TRV_CopyOperation;
class TRV_CopyTask;
class TRV_ProcessOptions;

class TRV_CopyWorker : public TRV_CopyRoutines {
public:
    explicit TRV_CopyWorker(TRV_CopyManager* manager);
    ~TRV_CopyWorker() override;

    int GetWorkerIndex() const { return m_WorkerIndex; }
    // The index and the run's tag (TRV_CopyRoutines::NewRunTag) name the
    // worker's temporaries.
    void SetWorkerIndex(int index, const std::string& runTag);
    uint32_t GetStatus() const { return m_Status; }

    int Start();
    int Stop();
    uint32_t ThreadFunc() override;

    // One task: destination, overwrite mode, rename or copy; the outcome is
    // left in the task.
    void ProcessTask(TRV_CopyTask* task);
    // The copy with its retries (targetExists: dest was there when the task
    // began); 1 with the bytes, 2 for a special file left out (logged and
    // counted), or 0 (the task holds the error).
    int DoFileCopy(TRV_CopyTask* task, const std::string& dest, int targetExists, uint64_t* bytes, uint32_t* error);
    // "message (description)" of the error, the object, the code and
    // whether the destination's side failed, into the task.
    static void SetTaskError(TRV_CopyTask* task, const char* message, const char* object, uint32_t error,
                             int critical);
    // 1 when both files can be read and the source was modified later.
    static int IsSourceNewer(const char* source, const char* dest);
    // The first "dir/name_copy(N).ext" (or "dir/name_copy(N)") that does
    // not exist, N from 1; "" when none below 999999 is free.
    static std::string BuildUniqueFileName(const std::string& dest);
    // The directory a task's copy makes its entry in, as a key of the run's
    // directory affinity.
    static uint64_t DirKey(const TRV_CopyTask* task);

protected:
    void AddCopiedBytes(uint64_t bytes) override;
    void ReportFileError(const char* message, const std::string& path, uint32_t error, int critical) override;

private:
    // The single-destination move by a rename, the source reached from its
    // input through m_Source; 1 when the file has its new name, -1 when
    // the source's directory is not the one the scan saw (the task failed).
    int MoveByRename(TRV_CopyTask* task, const std::string& dest, int replace, int unique);

    TRV_CopyManager* m_Manager;
    TRV_CopyOperation* m_Operation;
    TRV_ProcessOptions* m_Options;
    TRV_CopyTask* m_Current = nullptr;
    int m_WorkerIndex = -1;
    int m_FollowLinks = 0;  // "Process Directory Links and Junctions"
    uint32_t m_Status = TRV_STATUS_IDLE;
    TRV_TreeWalker m_Source;
};
