// TRV_TaskData: the reply slot of a command queued in the task manager. The
// caller builds it, hands it with the command (StartBatchCommand,
// StopBatchCommand), waits on it and destroys it after the task manager has
// answered. The manager thread sets Status to 11 when it takes the command
// up, then 1 (handled) or 0 (failed) and sets the Ready event. A command the
// manager drops at shut-down is answered too, with 0, so a waiter never
// hangs on a stopped manager.
//
// Threads: the caller writes the parameters before queueing; afterwards only
// the manager thread writes, and the caller reads after Wait gave 1. Status
// is atomic so that it may be polled.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/TRV_Object.h"
#include "threads/TRV_Event.h"

class TRV_ConfigObj;

class TRV_TaskData : public TRV_Object {
public:
    TRV_TaskData();
    ~TRV_TaskData() override;

    TRV_TaskData(const TRV_TaskData&) = delete;
    TRV_TaskData& operator=(const TRV_TaskData&) = delete;

    // Status 10, every parameter 0 or null, the Ready event not set. 1.
    int Reset();
    // 1 when the task manager has answered, 15 on time-out (TRV_INFINITE:
    // no limit), 0 for an object without its event.
    uint32_t Wait(uint32_t milliseconds);

    uint32_t GetStatus() const { return m_Status.load(); }
    void SetStatus(uint32_t status) { m_Status.store(status); }
    uint32_t GetMode() const { return m_Mode; }
    void SetMode(uint32_t mode) { m_Mode = mode; }
    uint32_t GetStart() const { return m_Start; }
    void SetStart(uint32_t start) { m_Start = start; }
    uint32_t GetCount() const { return m_Count; }
    void SetCount(uint32_t count) { m_Count = count; }
    uint32_t GetTaskId() const { return m_TaskId; }
    void SetTaskId(uint32_t id) { m_TaskId = id; }
    uint32_t GetStartMode() const { return m_StartMode; }
    void SetStartMode(uint32_t mode) { m_StartMode = mode; }
    TRV_ConfigObj* GetInput() const { return m_Input; }
    void SetInput(TRV_ConfigObj* input) { m_Input = input; }
    TRV_ConfigObj* GetOutput() const { return m_Output; }
    void SetOutput(TRV_ConfigObj* output) { m_Output = output; }
    TRV_Event* GetReady() const { return m_Ready; }

private:
    std::atomic<uint32_t> m_Status{10};
    uint32_t m_Mode = 0;
    uint32_t m_Start = 0;
    uint32_t m_Count = 0;
    uint32_t m_TaskId = 0;
    uint32_t m_StartMode = 0;
    TRV_ConfigObj* m_Input = nullptr;
    TRV_ConfigObj* m_Output = nullptr;
    TRV_Event* m_Ready = nullptr;
};
