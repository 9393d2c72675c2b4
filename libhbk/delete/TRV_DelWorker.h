// TRV_DelWorker: one delete thread of a "File Delete" operation
// (TRV_DelManager). It takes scanned file tasks from the manager's worker
// queue a batch at a time, tests each against the operation's rules,
// deletes (or wipes and deletes) a matching file, accounts for every task
// through TRV_DelManager::ReleaseTask and hands the batch back
// (GiveBackTasks), so the run's 64 tasks always come back. A file is
// removed only while it is still the file the scan found (same size),
// relative to its input without following a link on the way, the
// directories of the last file held open (TRV_TreeWalker). A file that
// cannot be overwritten in place is not called
// wiped: it is kept and reported. Waits on the manager's pause event
// between tasks.
//
// Threads: its own; the manager starts and stops it. The queue, the log
// and the counters are the manager's and lock themselves.
#pragma once

#include <cstdint>

#include "containers/TRV_FastDataQueue.h"
#include "fs/TRV_TreeWalker.h"
#include "threads/TRV_ThreadObj.h"

class TRV_ConfigObj;
class TRV_DelManager;
class TRV_DelOperation;
class TRV_Event;
class TRV_FileTask;
class TRV_ProcessLog;
class TRV_SearchRuleList;
struct tagTRV_TREE_FILE_CHECK;

// Process-log operation type of a delete error.
constexpr uint32_t TRV_DEL_LOG_TYPE = 7;
// What a wipe says of a symbolic link to a directory it meets: the link is
// neither followed nor removed.
constexpr const char* TRV_DEL_DIR_LINK_KEPT = "Link To A Directory, Not Followed: Nothing Wiped, Link Kept";

class TRV_DelWorker : public TRV_ThreadObj {
public:
    TRV_DelWorker(TRV_DelManager* manager, TRV_FastDataQueue<TRV_FileTask*>* input, TRV_ConfigObj* profile,
                  TRV_ProcessLog* log, TRV_DelOperation* settings, TRV_Event* pauseEvent);
    ~TRV_DelWorker() override;
    TRV_DelWorker(const TRV_DelWorker&) = delete;
    TRV_DelWorker& operator=(const TRV_DelWorker&) = delete;

    // 0 when it runs already ("TRV_DelWorker::Start: Already running") or
    // the thread cannot start.
    int Start(int number);
    // Ends the thread and waits for it. 1.
    int Stop();
    uint32_t ThreadFunc() override;
    // 1 when the task passes the operation's rules.
    int MatchRules(TRV_FileTask* task);

    int GetStatus() const { return m_Status; }
    int GetNumber() const { return m_Number; }

private:
    // Deletes (or wipes and deletes) the task's file; 1, 0 with the error
    // (logged by the caller), -1 with the error already logged, 2 for a
    // file kept as a mount point (TRV_IsMountPointKept).
    int DeleteTaskFile(TRV_FileTask* task, uint32_t* error);
    // Overwrites the task's regular file, reached as DeleteTaskFile reaches
    // it; 1 also for an entry that has no data to wipe (a link, a pipe ...),
    // 0 with the error (TRV_ERR_ACTION_FAILED: already logged).
    int WipeTaskFile(TRV_FileTask* task, const char* root, const tagTRV_TREE_FILE_CHECK& check, uint32_t* error);

    int m_Status = 10;
    int m_Number = -1;
    TRV_DelManager* m_Manager;
    TRV_FastDataQueue<TRV_FileTask*>* m_Input;
    [[maybe_unused]] TRV_ConfigObj* m_Profile;
    TRV_ProcessLog* m_ProcessLog;
    TRV_DelOperation* m_Settings;
    TRV_SearchRuleList* m_Rules;
    TRV_Event* m_PauseEvent;
    TRV_TreeWalker m_Walker;
};
