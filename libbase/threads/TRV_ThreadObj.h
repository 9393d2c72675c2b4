// The thread object: base of every class that works on its own thread
// (scan workers, engines, reporters, servers). A subclass supplies ThreadFunc;
// its owner starts the thread with Lock and stops it with Unlock, which sets
// the stop event and returns once the thread has ended. The body polls the
// stop event (Wait(0) gives 1 once a stop is requested).
//
// Threads never detach. Destroy stops and joins the thread before deleting;
// a subclass whose ThreadFunc uses its own members calls Unlock in its
// destructor too, since the base destructor runs after those members are
// gone. An object must not be destroyed from its own thread.
//
// Lock, Unlock and Destroy belong to the owner's thread; the status, the
// stop event and Wait may be used from any thread.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/TRV_Object.h"
#include "platform/TRV_VirtualThread.h"
#include "threads/TRV_Event.h"

class TRV_ThreadObj : public TRV_Object {
public:
    // needWindowsCom: kept for NeedWindowsCOM (there is no COM here).
    explicit TRV_ThreadObj(int needWindowsCom = 0);
    ~TRV_ThreadObj() override;

    TRV_ThreadObj(const TRV_ThreadObj&) = delete;
    TRV_ThreadObj& operator=(const TRV_ThreadObj&) = delete;

    void Destroy() override;

    // Starts a thread running ThreadFunc. 0 with an error number when the
    // object is invalid, a thread is still running, or the thread cannot be
    // made (reported under the caller name when thread errors are reported).
    virtual int Lock(const char* callerName, uint32_t* error);
    // Sets the stop event and waits until the thread has ended (a warning
    // after the exit time-out, then it goes on waiting); 1. From the thread
    // itself it only sets the stop event.
    virtual int Unlock(const char* sourceFile);
    // The thread's body; its result is the thread's exit code.
    virtual uint32_t ThreadFunc() = 0;

    TRV_Event* GetStopEvent() const { return m_StopEvent; }

    // 10 idle, 11 running, 1 ended, 0 failed (could not start, or the body
    // ended with an exception). Subclasses may set their own codes.
    uint32_t GetThreadStatus() const { return m_ThreadStatus.load(); }
    void SetThreadStatus(uint32_t status) { m_ThreadStatus.store(status); }

    // Milliseconds Unlock waits before warning (TRV_INFINITE: no warning).
    uint32_t GetExitTimeout() const { return m_ExitTimeout.load(); }
    void SetExitTimeout(uint32_t milliseconds) { m_ExitTimeout.store(milliseconds); }

    int32_t GetReportThreadErrors() const { return m_ReportThreadErrors.load(); }
    void SetReportThreadErrors(int32_t report) { m_ReportThreadErrors.store(report); }

    int32_t NeedWindowsCOM() const { return m_NeedWindowsCom; }

    // 1 when the thread has ended, 15 when the time ran out, 0 when no thread
    // was ever made.
    uint32_t Wait(uint32_t milliseconds)
    {
        TRV_VirtualThread* thread = m_Thread.load();
        return thread && thread->IsObjectValid() ? thread->Wait(milliseconds) : 0;
    }

private:
    uint32_t Run();
    void StopAndJoin(const char* sourceFile);

    std::atomic<TRV_VirtualThread*> m_Thread{nullptr};
    TRV_Event* m_StopEvent = nullptr;
    std::atomic<uint32_t> m_ThreadStatus;
    std::atomic<uint32_t> m_ExitTimeout;
    std::atomic<int32_t> m_ReportThreadErrors{1};
    const int32_t m_NeedWindowsCom;
};
