// TRV_FimSignWorker: one signature worker thread of the integrity monitor.
// It takes file tasks from the manager's processing queue, lets the manager
// examine and sign the file (update or verify), and passes the task on to
// the signed queue. Waits on the manager's pause event between tasks; a
// null task only wakes it.
#pragma once

#include <cstdint>

#include "containers/TRV_FastDataQueue.h"
#include "threads/TRV_ThreadObj.h"

class TRV_FimManager;
class TRV_Event;
class TRV_FileTask;

class TRV_FimSignWorker : public TRV_ThreadObj {
public:
    TRV_FimSignWorker(TRV_FimManager* manager, uint32_t number, TRV_FastDataQueue<TRV_FileTask*>* input,
                      TRV_FastDataQueue<TRV_FileTask*>* output, TRV_Event* pauseEvent);
    // Stops and joins the thread.
    ~TRV_FimSignWorker() override;
    TRV_FimSignWorker(const TRV_FimSignWorker&) = delete;
    TRV_FimSignWorker& operator=(const TRV_FimSignWorker&) = delete;

    uint32_t ThreadFunc() override;

private:
    TRV_FimManager* m_Manager;
    uint32_t m_Number;
    TRV_FastDataQueue<TRV_FileTask*>* m_Input;
    TRV_FastDataQueue<TRV_FileTask*>* m_Output;
    TRV_Event* m_PauseEvent;
};
