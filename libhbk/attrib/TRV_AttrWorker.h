// TRV_AttrWorker: one worker thread of the attribute change engine. It
// takes file and directory tasks from the manager's worker queue, changes
// their attribute bits and dates as the manager's settings say, logs a
// failed change in the manager's process log and hands every task back to
// the manager (ReleaseTask). A CANCEL task (type 0) ends it; it waits on the
// manager's pause event between tasks. Owned by the manager, which stops
// and joins it.
#pragma once

#include <atomic>
#include <cstdint>

#include "containers/TRV_FastDataQueue.h"
#include "fs/TRV_TreeWalker.h"
#include "threads/TRV_ThreadObj.h"

class TRV_AttrManager;
class TRV_AttrOperation;
class TRV_Event;
class TRV_FileTask;
class TRV_ProcessLog;

class TRV_AttrWorker : public TRV_ThreadObj {
public:
    TRV_AttrWorker(TRV_AttrManager* manager, TRV_FastDataQueue<TRV_FileTask*>* queue, TRV_ProcessLog* log,
                   const TRV_AttrOperation* operation, TRV_Event* pauseEvent);
    TRV_AttrWorker(const TRV_AttrWorker&) = delete;
    TRV_AttrWorker& operator=(const TRV_AttrWorker&) = delete;
    // A running worker is stopped first.
    ~TRV_AttrWorker() override;

    // Starts the thread as worker number index (status 11). 0 when it runs
    // already ("TRV_AttrWorker::Start: Already running") or cannot start.
    int Start(uint32_t index);
    // Stops and joins the thread (status 10).
    int Stop();
    uint32_t ThreadFunc() override;

    uint32_t GetStatus() const { return m_Status.load(); }
    int32_t GetIndex() const { return m_Index; }

    // One task as the settings say; 1 when every change asked for was made.
    int ProcessFile(TRV_FileTask* task);
    int ProcessDirectory(TRV_FileTask* task);

private:
    // The attribute bits, then the dates, of one file or directory.
    // The entry (a directory's own with directory set) reached through the
    // worker's walker: never through a link, only in the directory the scan
    // saw.
    int ProcessEntry(TRV_FileTask* task, const char* path, int directory, const char* attributesText,
                     const char* datesText);
    int SetAttributes(TRV_FileTask* task, const char* path, int directory, const char* failText);
    int SetDates(TRV_FileTask* task, const char* path, int directory, const char* failText);

    TRV_AttrManager* m_Manager;
    TRV_FastDataQueue<TRV_FileTask*>* m_Queue;
    TRV_ProcessLog* m_ProcessLog;
    const TRV_AttrOperation* m_Operation;
    TRV_Event* m_PauseEvent;
    int32_t m_Index;
    std::atomic<uint32_t> m_Status;
    TRV_TreeWalker m_Walker;
};
