// TRV_HsmTaskPool: the file tasks of a scanning organizing run (the
// organizing engine and the preview scan) and the three queues they
// circulate through: the free pool (the scanner's input), the scanned queue
// (the scanner's output) and the work queue the workers take from. Exactly
// 64 tasks are made per run and none during it; cancel tasks told to the
// workers are made apart and deleted by whoever takes them. Also the set-up
// both runs share: the commands checked and prepared, the scanner given the
// inputs, the excluded directories and the run's thread counts. Owned by
// its engine; the queues are thread-safe, Alloc and Release run when no
// other thread uses the pool.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "containers/TRV_FastDataQueue.h"
#include "containers/TRV_List.h"
#include "fs/TRV_FileTask.h"

class TRV_ConfigObj;
class TRV_FileScanner;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_HsmOperation;

constexpr uint32_t TRV_HSM_POOL_TASKS = 64;

class TRV_HsmTaskPool {
public:
    TRV_HsmTaskPool();
    ~TRV_HsmTaskPool();
    TRV_HsmTaskPool(const TRV_HsmTaskPool&) = delete;
    TRV_HsmTaskPool& operator=(const TRV_HsmTaskPool&) = delete;

    // The 64 tasks (ids 0 to 63) into the free pool, the scanner's queues
    // set. 0 ("Cannot alloc TRV_FileTask") when one cannot be made.
    int Alloc(TRV_FileScanner* scanner);
    // Every queue drained and the tasks freed.
    void Release();
    // One cancel task into the work queue; 0 ("Cannot create cancel task").
    int PushCancel();
    // Waits up to the time-out for a scanned task, then takes the ones
    // queued behind it too (at most maximum) in one step; the count.
    uint32_t TakeScanned(TRV_FileTask** tasks, uint32_t maximum, uint32_t milliseconds);
    // Queues the tasks for the workers in one step, waking as many sleeping
    // workers as there are tasks (a task that does not fit goes back to the
    // free pool).
    void PushWork(TRV_FileTask* const* tasks, uint32_t count);
    // The scan is over and every task is back in the free pool.
    int IsDone(uint32_t scannerStatus);

    TRV_FastDataQueue<TRV_FileTask*>* Free() { return &m_Free; }
    TRV_FastDataQueue<TRV_FileTask*>* Scanned() { return &m_Scanned; }
    TRV_FastDataQueue<TRV_FileTask*>* Work() { return &m_Work; }

    // ---- the set-up of a run
    // No rule: "No file organizing operations defined."; every rule
    // validated (its action directory made), then prepared (initFailure,
    // a format with the rule's name, when that fails). 1 or 0.
    static int PrepareCommands(TRV_HsmOperation* operation, TRV_HbkConfig* config, TRV_ConfigObj* profile,
                               const char* initFailure);
    // The scanner's threads and input list, the inputs (a missing input
    // directory: "The specified input directory (%s) does not exist"), the
    // excluded directories and the operation's own rules prepared. 1 or 0;
    // hasRules: the operation has rules of its own.
    static int PrepareScanner(TRV_FileScanner* scanner, TRV_HsmOperation* operation, TRV_HbkConfig* config,
                              TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
                              const TRV_List<uint32_t>* inputDirs, const TRV_List<uint32_t>* inputFiles,
                              uint32_t flags, TRV_List<uint32_t>* inputList, int* hasRules);

private:
    TRV_FastDataQueue<TRV_FileTask*> m_Free;
    TRV_FastDataQueue<TRV_FileTask*> m_Scanned;
    TRV_FastDataQueue<TRV_FileTask*> m_Work;
    std::vector<std::unique_ptr<TRV_FileTask>> m_Tasks;
};
