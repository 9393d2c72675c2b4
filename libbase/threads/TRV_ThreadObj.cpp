/*
 * Starts, stops and joins the one thread an object owns. Lock makes a thread that enters Run,
 * which calls the subclass's ThreadFunc and turns its end into a status. Unlock, Destroy and the
 * destructor all go through StopAndJoin, which sets the stop event and joins. The ended thread
 * object stays in m_Thread until the next Lock or the destructor deletes it.
 */
#include "threads/TRV_ThreadObj.h"

#include <exception>
#include <new>

#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"

TRV_ThreadObj::TRV_ThreadObj(int needWindowsCom)
    : m_ThreadStatus(TRV_STATUS_IDLE), m_ExitTimeout(TRV_INFINITE), m_NeedWindowsCom(needWindowsCom)
{
    m_StopEvent = new (std::nothrow) TRV_Event(1, 0);
    if (m_StopEvent && !m_StopEvent->IsObjectValid()) {
        m_StopEvent->Destroy();
        m_StopEvent = nullptr;
    }
    if (m_StopEvent)
        SetObjectValid(1);
}

TRV_ThreadObj::~TRV_ThreadObj()
{
    // The thread is joined and deleted before the stop event goes, because the body polls that
    // event until it ends.
    StopAndJoin(__FILE__);
    delete m_Thread.exchange(nullptr);
    if (m_StopEvent)
        m_StopEvent->Destroy();
}

void TRV_ThreadObj::Destroy()
{
    // Joined ahead of the delete, so that the body ends while the subclass's members still exist.
    StopAndJoin(__FILE__);
    delete this;
}

int TRV_ThreadObj::Lock(const char* callerName, uint32_t* error)
{
    const char* caller = callerName ? callerName : "";
    uint32_t result = TRV_ERR_NONE;
    if (!m_StopEvent) {
        result = TRV_ERR_INVALID;
    } else if (TRV_VirtualThread* old = m_Thread.load(); old && old->Wait(0) == TRV_WAIT_TIMEOUT) {
        result = TRV_ERR_INVALID;
        if (m_ReportThreadErrors.load())
            TRV_REPORT(TRV_LEVEL_WARNING, "TRV_ThreadObj::Lock: Thread already running - %s", caller);
    } else {
        delete m_Thread.exchange(nullptr);  // an ended thread: joined here
        // StopAndJoin leaves the event set; without the reset a restarted body would see a stop
        // request at once.
        m_StopEvent->Reset();
        // Set before the thread exists: a short body may end at once, and a later store would
        // overwrite its final status with running.
        m_ThreadStatus.store(TRV_STATUS_RUNNING);
        auto* thread = new (std::nothrow) TRV_VirtualThread([this] { return Run(); });
        if (!thread || !thread->IsObjectValid()) {
            result = thread ? thread->GetError() : TRV_ERR_NO_MEMORY;
            delete thread;
            m_ThreadStatus.store(TRV_STATUS_FAILED);
            if (m_ReportThreadErrors.load())
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ThreadObj::Lock: Cannot create thread - %s (ERR:%u)", caller,
                           result);
        } else {
            m_Thread.store(thread);
        }
    }
    if (error)
        *error = result;
    return result == TRV_ERR_NONE ? 1 : 0;
}

int TRV_ThreadObj::Unlock(const char* sourceFile)
{
    StopAndJoin(sourceFile);
    return 1;
}

void TRV_ThreadObj::StopAndJoin(const char* sourceFile)
{
    if (m_StopEvent)
        m_StopEvent->Set();
    TRV_VirtualThread* thread = m_Thread.load();
    // A thread that stops itself must return here, since joining itself could never end.
    if (!thread || !thread->IsObjectValid() || thread->IsCurrentThread())
        return;
    uint32_t timeout = m_ExitTimeout.load();
    // With an exit time-out of 5000, one warning comes after five seconds and Join then waits
    // without limit; TRV_INFINITE goes straight to Join.
    if (timeout != TRV_INFINITE && thread->Wait(timeout) == TRV_WAIT_TIMEOUT && m_ReportThreadErrors.load())
        TRV_REPORT(TRV_LEVEL_WARNING, "TRV_ThreadObj::Unlock: Thread did not end within %u ms, waiting - %s",
                   timeout, sourceFile ? sourceFile : "");
    thread->Join();
}

uint32_t TRV_ThreadObj::Run()
{
    try {
        uint32_t code = ThreadFunc();
        uint32_t running = TRV_STATUS_RUNNING;  // a code the body set itself stays
        m_ThreadStatus.compare_exchange_strong(running, TRV_STATUS_COMPLETED);
        return code;
    } catch (const std::exception& e) {
        m_ThreadStatus.store(TRV_STATUS_FAILED);
        if (m_ReportThreadErrors.load())
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ThreadObj::ThreadFunc: Thread ended with an exception - %s", e.what());
    } catch (...) {
        m_ThreadStatus.store(TRV_STATUS_FAILED);
        if (m_ReportThreadErrors.load())
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ThreadObj::ThreadFunc: Thread ended with an exception - %s",
                       "unknown");
    }
    // An exception gives exit code 0, which a body may also return; TRV_STATUS_FAILED tells the
    // two apart.
    return 0;
}
