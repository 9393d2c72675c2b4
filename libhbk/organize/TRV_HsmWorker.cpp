/*
 * Moves file tasks from the queue the workers share to the action runner, and from there back to
 * the engine. ThreadFunc loops over TakeBatch, which pops up to eight tasks and pushes back those
 * beyond its byte limit, and ProcessTask, which finds the command, runs it and releases the task.
 * The run event is waited on after each processed task, so a pause takes hold between two files,
 * not inside one. A cancel task or the stop event ends the loop; tasks not begun return to the
 * queue, and the runner is ended before the status becomes done.
 */
#include "organize/TRV_HsmWorker.h"

#include "containers/TRV_QueueBatch.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "organize/TRV_HsmEngine.h"
#include "organize/TRV_HsmLog.h"
#include "settings/TRV_HsmCommand.h"
#include "settings/TRV_HsmOperation.h"
#include "text/TRV_Time.h"
#include "threads/TRV_Event.h"

namespace {

constexpr uint32_t kQueueWait = 100;
constexpr const char* kThreadName = "TRV_HsmWorker::Start";
// Files a worker takes at once: at most this many, and no more once they
// hold a large file's worth of bytes, so that the files of one directory,
// which the scanner lists together, stay with one worker (no two workers
// creating and renaming in one directory at a time) and large files still
// spread over the workers.
constexpr uint32_t kBatchFiles = 8;
constexpr uint64_t kBatchBytes = TRV_HSM_SMALL_FILE;

// Runs inside the constructor's initialiser list, before the constructor body has checked its
// arguments, so a null engine must be tolerated here.
tagTRV_HSM_ACTION_CONTEXT WorkerContext(TRV_HsmWorker* worker, TRV_HsmEngine* engine, TRV_ProcessLog* log)
{
    tagTRV_HSM_ACTION_CONTEXT context;
    context.StopEvent = worker->GetStopEvent();
    context.DestTable = engine ? engine->GetDestTable() : nullptr;
    context.ProcessLog = log;
    context.XattrsNotSet = engine ? engine->GetXattrsNotSet() : nullptr;
    context.ClassName = "TRV_HsmWorker";
    // The callback keeps the bare engine pointer, so the engine has to outlive the runner that
    // holds this context.
    if (engine)
        context.SettleRemoval = [engine](const tagTRV_HSM_SOURCE& source, const TRV_HsmCommand* command,
                                         const std::string& destination) {
            engine->SettleRemoval(source, command, destination);
        };
    return context;
}

}  // namespace

TRV_HsmWorker::TRV_HsmWorker(TRV_HsmEngine* engine, TRV_FastDataQueue<TRV_FileTask*>* processQueue,
                             TRV_ProcessLog* processLog, TRV_Event* runEvent, TRV_HsmOperation* operation)
    : m_Engine(engine),
      m_ProcessQueue(processQueue),
      m_ProcessLog(processLog),
      m_RunEvent(runEvent),
      m_Operation(operation),
      m_HsmLog(engine ? engine->GetHsmLog() : nullptr),
      m_Runner(WorkerContext(this, engine, processLog))
{
    // The process log is not part of the check: a worker without one is still valid.
    SetObjectValid(TRV_ThreadObj::IsObjectValid() && engine && processQueue && runEvent && operation &&
                           m_Runner.IsValid()
                       ? 1
                       : 0);
}

TRV_HsmWorker::~TRV_HsmWorker()
{
    // The thread uses m_Runner and the other members, so it has to end before they are destroyed;
    // the base destructor would come too late.
    Stop();
}

int TRV_HsmWorker::Start()
{
    if (GetThreadStatus() == TRV_STATUS_RUNNING) {
        TRV_REPORT(TRV_LEVEL_WARNING, "TRV_HsmWorker::Start: Already running");
        return 0;
    }
    // Set before the thread starts: a short run may store TRV_HSM_WORKER_DONE before Lock returns,
    // and a later store here would hide it.
    m_Status.store(TRV_HSM_WORKER_RUNNING);
    uint32_t error = 0;
    if (!Lock(kThreadName, &error)) {
        m_Status.store(TRV_HSM_WORKER_IDLE);
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot start file scanning thread");
        return 0;
    }
    return 1;
}

int TRV_HsmWorker::Stop()
{
    // A worker that has already ended keeps its done status.
    if (m_Status.load() == TRV_HSM_WORKER_RUNNING)
        m_Status.store(TRV_HSM_WORKER_IDLE);
    Unlock(__FILE__);
    return 1;
}

// Every path ends in ReleaseTask, and the task is not touched after that call because the engine
// has it then.
void TRV_HsmWorker::ProcessTask(TRV_FileTask* task)
{
    const TRV_HsmCommand* command = TRV_HsmActionRunner::FindCommand(m_Operation, task, GetStopEvent());
    if (!command) {
        // ReleaseTask gets 0 here just as for a failed action; the task status of 1 is what tells
        // a file without work from a failure.
        task->SetStatus(1);
        m_Engine->ReleaseTask(0, task);
        return;
    }
    tagTRV_HSM_SOURCE source;
    source.FullName = task->GetFullName();
    source.DirName = task->GetDirName();
    source.FileName = task->GetFileName();
    source.ScanRoot = task->GetScanRoot();
    source.DirectScan = task->IsDirectScan();
    source.Attributes = task->GetAttributes();
    source.Size = task->GetSize();
    source.Check = task->GetTreeCheck();
    const uint64_t started = TRV_GetTickCountUs();
    tagTRV_HSM_OUTCOME outcome;
    const int done = m_Runner.Run(source, command, &outcome);
    if (m_Operation->GetSaveProcessLog() && m_HsmLog) {
        // The integer division drops what is below a millisecond: 1234567 us becomes 1234 ms and
        // then 1.234 s. An action under 1 ms gives 0 seconds, and the speed then stays 0 instead
        // of dividing by zero.
        const double seconds = static_cast<double>((TRV_GetTickCountUs() - started) / 1000) / 1000.0;
        const double speed =
            source.Size && seconds > 0 ? static_cast<double>(source.Size) / 1048576.0 / seconds : 0.0;
        m_HsmLog->AddAction(m_Engine->GetNextActionId(), command->GetName(), command->GetActionType(),
                            command->GetActionValue(), source.FullName.c_str(), source.Size, seconds, speed,
                            done ? "READY" : "ERROR");
    }
    if (done && outcome.ModeNotKept)
        m_Engine->AddModeNotKept();
    if (done) {
        task->SetStatus(1);
        task->SetDestFileName(outcome.Destination.c_str());
    } else {
        task->SetStatus(0);
        task->SetStatusCode(outcome.StatusCode);
        task->SetErrorDescription(outcome.Description.c_str());
        task->SetErrorObjectName(outcome.ErrorObject.c_str());
        task->SetDestError(outcome.DestError);
        task->SetActionId(command->GetCommandId());
    }
    m_Engine->ReleaseTask(done ? 1 : 0, task);
}

uint32_t TRV_HsmWorker::TakeBatch(TRV_FileTask** batch, uint32_t maximum)
{
    const uint32_t taken = TRV_PopItems(m_ProcessQueue, batch, maximum, kQueueWait);
    // Up to the first large file or cancel task; the rest go back for the
    // other workers.
    uint32_t kept = 0;
    uint64_t bytes = 0;
    // The size is added after the task is kept, so the file that reaches the limit still belongs
    // to this batch. If five tasks were popped and the third reaches it, three are kept and two go
    // back. A null entry or a cancel task is kept too, as the last of the batch.
    while (kept < taken && bytes < kBatchBytes) {
        TRV_FileTask* task = batch[kept++];
        if (!task || task->GetTaskType() == TRV_FILE_TASK_CANCEL)
            break;
        bytes += task->GetSize();
    }
    const uint32_t pushed = kept < taken ? TRV_PushItems(m_ProcessQueue, batch + kept, taken - kept) : 0;
    // With 6 taken, 2 kept and 3 pushed, batch[5] moves to slot 2 and the count becomes 3, so no
    // task is lost when the queue takes back only some.
    for (uint32_t i = kept + pushed; i < taken; ++i)
        batch[kept++] = batch[i];  // not taken back: this worker's after all
    return kept;
}

uint32_t TRV_HsmWorker::ThreadFunc()
{
    TRV_Event* stop = GetStopEvent();
    TRV_FileTask* batch[kBatchFiles] = {};
    int ended = 0;
    while (!ended && stop->Wait(0) != TRV_WAIT_OBJECT) {
        const uint32_t count = TakeBatch(batch, kBatchFiles);
        uint32_t done = 0;
        while (done < count) {
            TRV_FileTask* task = batch[done++];
            if (!task)
                continue;
            if (task->GetTaskType() == TRV_FILE_TASK_CANCEL) {
                // A cancel task belongs to no file, so it is deleted here and not released to the
                // engine, which would count it.
                delete task;
                ended = 1;
                break;
            }
            ProcessTask(task);
            // This wait does not watch the stop event, so whoever stops a paused worker must set
            // the run event as well.
            m_RunEvent->Wait(TRV_INFINITE);
            if (stop->Wait(0) == TRV_WAIT_OBJECT)
                break;
        }
        // What this worker will not do goes back for the others (or for
        // the engine to clear away).
        while (done < count)
            m_ProcessQueue->PushItem(batch[done++]);
    }
    // The runner ends first, so that whoever reads the done status finds its work over.
    m_Runner.End();
    m_Status.store(TRV_HSM_WORKER_DONE);
    return 1;
}
