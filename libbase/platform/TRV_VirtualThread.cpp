#include "platform/TRV_VirtualThread.h"

#include <chrono>
#include <system_error>

#include "core/TRV_Errors.h"
#include "core/TRV_Types.h"
#include "fs/TRV_ReadOnlyGate.h"

TRV_VirtualThread::TRV_VirtualThread(std::function<uint32_t()> body)
{
    // A thread works under the read-only gate of the thread that made it:
    // an engine's workers are held as the engine is.
    if (std::shared_ptr<TRV_ReadOnlyGate> gate = TRV_GetThreadGate()) {
        m_Body = [gate = std::move(gate), body = std::move(body)] {
            TRV_ThreadGateScope held(gate);
            return body();
        };
    } else {
        m_Body = std::move(body);
    }
    try {
        m_Thread = std::thread(&TRV_VirtualThread::Run, this);
        SetObjectValid(1);
    } catch (const std::system_error& e) {
        m_Error = TRV_TranslateOsError(e.code().value());
    } catch (const std::bad_alloc&) {
        m_Error = TRV_ERR_NO_MEMORY;
    }
}

TRV_VirtualThread::~TRV_VirtualThread()
{
    Join();
}

void TRV_VirtualThread::Run()
{
    uint32_t code = m_Body();
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_ExitCode = code;
        m_Ended = true;
    }
    m_EndedSignal.notify_all();
}

uint32_t TRV_VirtualThread::Wait(uint32_t milliseconds)
{
    if (!IsObjectValid())
        return 0;
    std::unique_lock<std::mutex> lock(m_Lock);
    auto ended = [this] { return m_Ended; };
    if (milliseconds == TRV_INFINITE) {
        m_EndedSignal.wait(lock, ended);
        return TRV_WAIT_OBJECT;
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    return m_EndedSignal.wait_until(lock, deadline, ended) ? TRV_WAIT_OBJECT : TRV_WAIT_TIMEOUT;
}

int TRV_VirtualThread::Join()
{
    if (!m_Thread.joinable() || IsCurrentThread())
        return 0;
    m_Thread.join();
    return 1;
}

bool TRV_VirtualThread::IsCurrentThread() const
{
    return m_Thread.get_id() == std::this_thread::get_id();
}

uint32_t TRV_VirtualThread::GetExitCode()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_ExitCode;
}
