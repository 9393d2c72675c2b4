// The platform thread: one std::thread running a body once, with a wait on
// its end that takes a time-out. Never detached: Join, or the destructor,
// waits for the body to return. Owned by a TRV_ThreadObj.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

#include "core/TRV_Object.h"
#include "core/TRV_Types.h"

class TRV_VirtualThread : public TRV_Object {
public:
    // Starts the thread; valid when it started, else GetError gives the
    // product error number of the failure.
    explicit TRV_VirtualThread(std::function<uint32_t()> body);
    ~TRV_VirtualThread() override;

    TRV_VirtualThread(const TRV_VirtualThread&) = delete;
    TRV_VirtualThread& operator=(const TRV_VirtualThread&) = delete;

    // 1 when the body has returned within the time, 15 when the time ran out
    // (TRV_INFINITE: no limit), 0 when the thread never started.
    uint32_t Wait(uint32_t milliseconds);
    // Waits for the end and joins; 0 from the thread itself or when it never
    // started.
    int Join();
    bool IsCurrentThread() const;
    uint32_t GetExitCode();
    uint32_t GetError() const { return m_Error; }

private:
    void Run();

    std::mutex m_Lock;
    std::condition_variable m_EndedSignal;
    bool m_Ended = false;
    uint32_t m_ExitCode = 0;
    uint32_t m_Error = 0;
    std::function<uint32_t()> m_Body;
    std::thread m_Thread;  // last: started once everything above is built
};
