// TRV_DupHashWorker: one thread of the duplicates engine's hashing pool. It
// takes file tasks from the engine's process queue, has the engine hash
// them (TRV_DupManager::ProcessTask) and puts them on the output queue. The
// engine owns its workers, starts them for a run and stops and joins them
// before it reads its records; the worker waits on the engine's pause
// event and polls its own stop event every 100 ms.
#pragma once

#include <cstdint>

#include "containers/TRV_FastDataQueue.h"
#include "threads/TRV_ThreadObj.h"

class TRV_DupManager;
class TRV_Event;
class TRV_FileTask;

class TRV_DupHashWorker : public TRV_ThreadObj {
public:
    TRV_DupHashWorker(TRV_DupManager* manager, uint32_t number, TRV_FastDataQueue<TRV_FileTask*>* input,
                      TRV_FastDataQueue<TRV_FileTask*>* output, TRV_Event* pauseEvent);
    // Stops and joins the thread.
    ~TRV_DupHashWorker() override;
    TRV_DupHashWorker(const TRV_DupHashWorker&) = delete;
    TRV_DupHashWorker& operator=(const TRV_DupHashWorker&) = delete;

    uint32_t ThreadFunc() override;
    uint32_t GetNumber() const { return m_Number; }

private:
    TRV_DupManager* m_Manager;
    uint32_t m_Number;
    TRV_FastDataQueue<TRV_FileTask*>* m_Input;
    TRV_FastDataQueue<TRV_FileTask*>* m_Output;
    TRV_Event* m_PauseEvent;
};
