// Test helpers of the task manager: a scripted engine whose start, end and
// stop the test decides, the configurations a task manager works on (a data
// directory of its own), and waits for task states in bounded steps.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "engine/TRV_HbkProcessManager.h"
#include "logs/TRV_ProcessLog.h"
#include "support/Eventually.h"
#include "support/TempDir.h"
#include "tasks/TRV_Task.h"
#include "tasks/TRV_TaskManager.h"
#include "tasks/TRV_TaskRef.h"

namespace task_test {

// An engine without a thread: StartProcess gives status 11 (or 0 when told
// to fail), the test ends it with Finish, StopProcess ends it as canceled
// or completed. A gate, when closed, holds StartProcess until opened.
class ScriptedEngine : public TRV_HbkProcessManager {
public:
    explicit ScriptedEngine(TRV_HbkConfigUser* user, int finishAtStart = 0)
        : TRV_HbkProcessManager(nullptr, user, nullptr), m_Log(user), m_FinishAtStart(finishAtStart)
    {
        m_Results.AddField("Total Files", static_cast<uint32_t>(7), 1);
        m_Results.AddField("Total Space", "1.5 KB", 1);
    }

    std::atomic<int> StartResult{1};
    std::atomic<int> Starts{0};
    std::atomic<int> Stops{0};
    std::atomic<int> LastCancel{-1};
    std::function<void()> OnStart;

    void Finish(uint32_t status) { SetProcessStatus(status); }
    // Ends with the engine's own final text.
    void Finish(uint32_t status, const char* text)
    {
        FormatStatusString("%s", text);
        SetProcessStatus(status);
    }
    TRV_ProcessLog* Log() { return &m_Log; }

    int StartProcess() override
    {
        if (OnStart)
            OnStart();
        ++Starts;
        if (!StartResult.load()) {
            SetProcessStatus(TRV_STATUS_FAILED);
            return 0;
        }
        SetProcessStatus(m_FinishAtStart ? TRV_STATUS_COMPLETED : TRV_STATUS_RUNNING);
        return 1;
    }
    int StopProcess(int cancel) override
    {
        ++Stops;
        LastCancel = cancel;
        if (cancel)
            SetProcessStatus(TRV_STATUS_CANCELED);
        else if (GetProcessStatus() == TRV_STATUS_RUNNING)
            SetProcessStatus(TRV_STATUS_COMPLETED);
        return 1;
    }
    int ResetAll() override { return 1; }
    int Pause() override { return 1; }
    int Continue() override { return 1; }
    uint32_t GetProgress() override { return 0; }
    int IsProgressReported() override { return 0; }
    int UpdateStatusString() override { return 1; }
    uint32_t GetErrorFiles() override { return 0; }
    uint32_t GetTotalFiles() override { return 7; }
    uint64_t GetTotalSpace() override { return 1536; }
    uint32_t GetProcessFiles() override { return 7; }
    uint64_t GetProcessSpace() override { return 1536; }
    uint64_t GetProcessTime() override { return 0; }
    TRV_ConfigObj* GetResults() override { return &m_Results; }
    TRV_ProcessLog* GetProcessLog() override { return &m_Log; }
    uint32_t ThreadFunc() override { return 1; }

private:
    TRV_ConfigObj m_Results{"Results", nullptr};
    TRV_ProcessLog m_Log;
    int m_FinishAtStart;
};

// A gate a test closes to hold a thread and opens to let it go.
class Gate {
public:
    void Close()
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Open = false;
    }
    void Open()
    {
        {
            std::lock_guard<std::mutex> lock(m_Lock);
            m_Open = true;
        }
        m_Changed.notify_all();
    }
    // Waits until open (at most 10 s); counts the waiters.
    void Pass()
    {
        std::unique_lock<std::mutex> lock(m_Lock);
        ++m_Waiting;
        m_Changed.notify_all();
        m_Changed.wait_for(lock, std::chrono::seconds(10), [&] { return m_Open; });
        --m_Waiting;
    }
    // Waits (at most 10 s) until a thread waits at the gate.
    bool WaitForWaiter()
    {
        std::unique_lock<std::mutex> lock(m_Lock);
        return m_Changed.wait_for(lock, std::chrono::seconds(10), [&] { return m_Waiting > 0; });
    }

private:
    std::mutex m_Lock;
    std::condition_variable m_Changed;
    bool m_Open = true;
    int m_Waiting = 0;
};

// Configurations of a server product with its own data directory and the
// limits a test sets.
struct TaskSetup {
    TempDir Dir;
    TRV_HbkConfig Product{23};
    TRV_ConfigObj Params{"Params", nullptr};
    TRV_HbkConfigUser User{&Product, &Params};

    TaskSetup(uint32_t maxTasks = 100, uint32_t maxActive = 1)
    {
        User.SetDataDirectory(Dir.Path().c_str());
        User.SetMaxTaskCount(maxTasks);
        User.SetMaxActiveTasks(maxActive);
        User.SetCheckFreeMemory(0);
        User.SetMinFreeMemory(100);
    }
};

// Polls the condition for at most the time given (test_support::Eventually).
inline bool WaitUntil(const std::function<bool()>& condition, int milliseconds = test_support::kEventuallyBoundMs)
{
    return test_support::Eventually(condition, milliseconds);
}

// Starts a scripted engine as a task (queued); the task held in *task.
inline int StartScripted(TRV_TaskManager* manager, ScriptedEngine* engine, const char* name, TRV_TaskRef* task,
                         uint32_t type = TRV_TASK_TYPE_ANALYZE, uint32_t startMode = 0)
{
    return manager->StartTask(type, engine, name, startMode, TRV_NO_ID, 0, nullptr, task, TRV_NO_ID);
}

inline bool IsFinal(uint32_t status)
{
    return status == TRV_TASK_STATUS_FAILED || status == TRV_TASK_STATUS_COMPLETED ||
           status == TRV_TASK_STATUS_CANCELED || status == TRV_TASK_STATUS_COMPLETED_WITH_ERRORS ||
           status == TRV_TASK_STATUS_CHANGES_DETECTED || status == TRV_TASK_STATUS_ABORTED;
}

}  // namespace task_test
