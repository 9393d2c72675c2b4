/*
 * Runs one compression thread that pops file tasks from the engine's shared queue, hands each to
 * the derived ProcessTask and returns it through ReleaseTask. Start calls Prepare before the
 * thread exists, so ThreadFunc finds its buffers ready. The stop event is polled between tasks,
 * and the status atomic tells other threads how far the worker has got.
 */
#include "zip/TRV_ZipEngineWorker.h"

#include <cstdio>

#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "fs/TRV_FileTask.h"
#include "threads/TRV_Event.h"
#include "zip/TRV_ZipEngine.h"

namespace {

constexpr uint32_t kWorkerQueueWait = 100;

}  // namespace

TRV_ZipEngineWorker::TRV_ZipEngineWorker(const char* className, TRV_ZipEngine* engine)
    : m_ClassName(className), m_Engine(engine)
{
}

TRV_ZipEngineWorker::~TRV_ZipEngineWorker()
{
    // The derived part is already destroyed here, so a derived worker whose ProcessTask may still
    // be running must be stopped before this point.
    Stop();
}

int TRV_ZipEngineWorker::Start(uint32_t* error)
{
    if (error)
        *error = TRV_ERR_NONE;
    if (m_Status.load() == TRV_ZIP_WORKER_RUNNING) {
        TRV_REPORT(TRV_LEVEL_WARNING, "%s::Start: Already running", m_ClassName);
        if (error)
            *error = TRV_ERR_INVALID;
        return 0;
    }
    if (!Prepare(error))
        return 0;
    // Set before the thread starts; stored afterwards, it could overwrite the DONE of a thread
    // that ended at once.
    m_Status.store(TRV_ZIP_WORKER_RUNNING);
    uint32_t threadError = 0;
    if (!Lock(m_ClassName, &threadError)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s::Start: Cannot start process thread (ERR:%lu)", m_ClassName,
                   static_cast<unsigned long>(threadError));
        m_Status.store(TRV_ZIP_WORKER_IDLE);
        if (error)
            *error = threadError;
        return 0;
    }
    return 1;
}

int TRV_ZipEngineWorker::Stop()
{
    Unlock(__FILE__);
    m_Status.store(TRV_ZIP_WORKER_IDLE);
    return 1;
}

int TRV_ZipEngineWorker::IsStopRequested()
{
    // A zero wait only polls; a missing stop event counts as no stop.
    TRV_Event* stop = GetStopEvent();
    return stop && stop->Wait(0) == TRV_WAIT_OBJECT;
}

uint32_t TRV_ZipEngineWorker::ThreadFunc()
{
    TRV_FastDataQueue<TRV_FileTask*>* queue = m_Engine->GetWorkerQueue();
    TRV_Event* pause = m_Engine->GetPauseEvent();
    while (!IsStopRequested()) {
        TRV_FileTask* task = nullptr;
        if (queue->PopItem(&task, kWorkerQueueWait) && task) {
            uint64_t compressed = 0;
            uint32_t error = 0;
            if (ProcessTask(task, &compressed, &error)) {
                task->SetStatus(TRV_FILE_TASK_STATUS_FILLED);
            } else {
                task->SetStatus(TRV_FILE_TASK_STATUS_FAILED);
                // Once a stop is requested, any failure is recorded as stopped, whatever its code,
                // so ReleaseTask does not count it as an error.
                if (error == TRV_ERR_STOPPED || IsStopRequested()) {
                    task->SetStatusCode(TRV_ERR_STOPPED);
                    m_Engine->ReleaseTask(task, 0);
                    break;
                }
                // Zero leaves the code ProcessTask may have set through SetTaskError.
                if (error)
                    task->SetStatusCode(error);
                compressed = 0;
            }
            m_Engine->ReleaseTask(task, compressed);
        }
        // The task is already released here, so a paused worker holds none.
        pause->Wait(TRV_INFINITE);
    }
    m_Status.store(TRV_ZIP_WORKER_DONE);
    return 1;
}

int TRV_ZipEngineWorker::SetTaskError(TRV_FileTask* task, const char* message, const char* path, uint32_t code)
{
    char description[TRV_MAX_NAME];
    TRV_GetErrorDescr(code, description, sizeof(description));
    char text[TRV_MAX_PATH];
    // Longer text is cut to the buffer; a null message gives " (description)".
    snprintf(text, sizeof(text), "%s (%s)", message ? message : "", description);
    task->SetErrorDescription(text);
    task->SetErrorObjectName(path ? path : "");
    task->SetStatusCode(code);
    task->SetDestError(0);
    return 1;
}
