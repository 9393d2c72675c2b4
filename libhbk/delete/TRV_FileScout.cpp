/*
 * Measures how many files, and how much space, lie below a set of input directories, handling them
 * as tasks without changing the files. A fixed pool of tasks circulates: the file scanner takes
 * empty ones from the free queue and puts filled ones in the output queue, and DoProcess adds up
 * their sizes and gives them back. Init has to prepare inputs, queues and pool before StartProcess
 * starts the thread; StopProcess ends it and settles the final status. The totals are atomic, so
 * status calls can read them during a run.
 */
#include "delete/TRV_FileScout.h"

#include <cinttypes>
#include <cstdio>
#include <vector>

#include "containers/TRV_QueueBatch.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_FileTask.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"
#include "process/TRV_CpuCount.h"

namespace {

constexpr const char* kScoutThread = "TRV_FileScout::StartProcess";
constexpr const char* kScoutRunning = "Scanning In Progress, Please Wait ...";
// The longest wait for a scanned file between two looks at the scanner's
// end (the scanner's last step wakes no one).
constexpr uint32_t kScoutWait = 10;
constexpr uint64_t kScoutRateInterval = 200;
// The order must match the cases in GetStatusValue, where index 0 is the file count and 3 the
// rate.
constexpr const char* kScoutRowNames[] = {"Total Files", "Total Space", "Process Time", "Performance"};

}  // namespace

TRV_FileScout::TRV_FileScout(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile)
    : TRV_HbkProcessManager(config, userConfig, profile),
      m_PauseEvent(1, 1),
      m_FreeQueue(TRV_FILE_SCOUT_TASKS),
      m_OutputQueue(TRV_FILE_SCOUT_TASKS),
      m_ProcessLog(userConfig),
      m_FileScanner(userConfig, &m_ProcessLog)
{
    if (!m_PauseEvent.IsObjectValid())
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create TRV_VirtualEvent");
    SetStatusString("Idle");
    SetObjectValid(TRV_HbkProcessManager::IsObjectValid() && m_PauseEvent.IsObjectValid() &&
                   m_FreeQueue.IsObjectValid() && m_OutputQueue.IsObjectValid() && m_FileScanner.IsObjectValid());
}

// The pause event is opened first because a paused thread waits on it without a time limit and
// could not see the stop. The tasks are released last, once neither the thread nor the scanner can
// use them.
TRV_FileScout::~TRV_FileScout()
{
    m_PauseEvent.Set();
    Unlock(kScoutThread);
    m_FileScanner.StopAll();
    ClearAll();
}

int TRV_FileScout::ResetAll()
{
    ResetProcessState();
    // Left set, this flag would make StopProcess report the next run as canceled too.
    m_Canceled.store(0);
    m_TotalFiles.store(0);
    m_TotalSpace.store(0);
    m_ProcessTime.store(0);
    m_FilesPerSec.store(0.0);
    m_ProcessLog.Clear();
    return ClearAll();
}

int TRV_FileScout::ClearAll()
{
    m_TaskPool.Clear({&m_FreeQueue, &m_OutputQueue});
    return 1;
}

// List nodes without a name are skipped, and a null list simply adds no inputs. The first missing
// directory ends the call with 0; inputs added before it stay in the scanner until the next Init
// clears them.
int TRV_FileScout::Init(const TRV_List<uint32_t>* inputDirs, uint32_t inputsMode)
{
    ResetAll();
    m_FileScanner.SetParams(GetProfile());
    m_FileScanner.ClearAll();
    m_FileScanner.SetDirScanThreads(TRV_GetOnlineCpuCount());
    for (auto* node = inputDirs ? inputDirs->GetHead() : nullptr; node; node = node->m_Next) {
        if (!node->m_Name)
            continue;
        if (!TRV_IsPathExists(node->m_Name)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "The specified input directory (%s) does not exist", node->m_Name);
            return 0;
        }
        if (!m_FileScanner.AddInputDirectory(node->m_Name, inputsMode, nullptr))
            return 0;
    }
    // The names cross over: the scanner's input is the queue of empty tasks, and its output is
    // what DoProcess consumes.
    m_FileScanner.SetInputQueue(&m_FreeQueue);
    m_FileScanner.SetOutputQueue(&m_OutputQueue);
    if (!m_FreeQueue.Setup(TRV_FILE_SCOUT_TASKS) || !m_OutputQueue.Setup(TRV_FILE_SCOUT_TASKS) ||
        !m_TaskPool.Fill(&m_FreeQueue, TRV_FILE_SCOUT_TASKS, "Cannot alloc TRV_FileTask"))
        return 0;
    // Every task of this session carries its number.
    std::vector<TRV_FileTask*> tasks;
    TRV_FileTask* task = nullptr;
    // The queue is emptied completely before anything is pushed back; popping and pushing in one
    // loop would keep finding tasks and not end.
    while (m_FreeQueue.PopItem(&task, 0))
        if (task)
            tasks.push_back(task);
    for (TRV_FileTask* item : tasks) {
        item->SetSessionId(m_SessionId);
        m_FreeQueue.PushItem(item);
    }
    // The number moves on after the tagging: if it is 3, these tasks carry 3 and those of the next
    // Init carry 4.
    ++m_SessionId;
    return 1;
}

int TRV_FileScout::StartProcess()
{
    // An earlier Pause may have left the event reset, which would block the new thread in its
    // first round.
    m_PauseEvent.Set();
    if (!StartProcessThread(kScoutThread, "File Scout")) {
        SetStatusString("Error Starting Scanning Process");
        return 0;
    }
    SetStatusString(kScoutRunning);
    return 1;
}

uint32_t TRV_FileScout::ThreadFunc()
{
    // The counts are final when DoProcess returns: the status follows at
    // once (a controller waiting on the thread sees the end without delay).
    if (DoProcess()) {
        SetThreadResult(1);
        return 1;
    }
    SetThreadResult(0);
    ClearAll();
    return 0;
}

// Adds whole milliseconds and moves the mark by just that much, so the remainder counts next time.
// With 200,700 microseconds gone, 200 is added, the mark moves by 200,000 and 700 stay for the
// next call.
void TRV_FileScout::AddElapsed(uint64_t* mark)
{
    const uint64_t now = TRV_GetTickCountUs();
    const uint64_t elapsed = (now - *mark) / 1000;
    *mark += elapsed * 1000;
    m_ProcessTime.fetch_add(elapsed);
    m_FilesPerSec.store(CalcFilesPerSec(m_TotalFiles.load(), m_ProcessTime.load()));
}

int TRV_FileScout::DoProcess()
{
    if (!m_FileScanner.StartProcess())
        return 0;
    TRV_Event* stop = GetStopEvent();
    uint64_t mark = TRV_GetTickCountUs();
    // The last condition covers tasks that are in neither queue: the loop goes on until the full
    // number is back in the free queue, even after the scanner has ended.
    while (m_FileScanner.GetProcessStatus() == TRV_STATUS_RUNNING || m_OutputQueue.Count() ||
           m_FreeQueue.Count() < TRV_FILE_SCOUT_TASKS) {
        // Every task queued is taken and given back in one step: one wake of
        // the scanner per batch rather than per file.
        TRV_FileTask* batch[TRV_FILE_SCOUT_TASKS];
        const uint32_t taken = TRV_PopItems(&m_OutputQueue, batch, TRV_FILE_SCOUT_TASKS, kScoutWait);
        if (taken) {
            uint32_t files = 0;
            uint64_t space = 0;
            for (uint32_t i = 0; i < taken; ++i) {
                if (batch[i]) {
                    space += batch[i]->GetSize();
                    // Null entries are squeezed out in place: a, null, b becomes a, b with files
                    // at 2. The write position cannot pass the read position.
                    batch[files++] = batch[i];
                }
            }
            m_TotalFiles.fetch_add(files);
            m_TotalSpace.fetch_add(space);
            // The tasks go back after their sizes were read, since the scanner may refill them at
            // once.
            TRV_PushItems(&m_FreeQueue, batch, files);
        }
        if ((TRV_GetTickCountUs() - mark) / 1000 >= kScoutRateInterval)
            AddElapsed(&mark);
        m_PauseEvent.Wait(TRV_INFINITE);
        // The stop is tested after the pause wait, so a stop during a pause takes effect once the
        // event is set, as StopProcess does.
        if (stop->Wait(0) == TRV_WAIT_OBJECT) {
            m_Canceled.store(1);
            break;
        }
    }
    // A failed scan is recorded as an abort, yet the method still returns 1; 0 means that the
    // scanner did not start.
    if (m_FileScanner.GetProcessStatus() == TRV_STATUS_FAILED)
        SetAborted(m_FileScanner.GetAbortStatusCode());
    AddElapsed(&mark);
    // A scan shorter than one millisecond is counted as 1, and the rate is worked out again over
    // that time.
    if (!m_ProcessTime.load())
        m_ProcessTime.store(1);
    m_FilesPerSec.store(CalcFilesPerSec(m_TotalFiles.load(), m_ProcessTime.load()));
    // Tasks left over are expected after a cancel or an abort, so they are reported for a normal
    // end alone.
    if (!m_Canceled.load() && !IsAborted() && m_OutputQueue.Count())
        TRV_REPORT(TRV_LEVEL_WARNING, "Pending tasks in queues: Output - %ld", static_cast<long>(m_OutputQueue.Count()));
    return 1;
}

// The order matters: open the pause, end the thread, stop the scanner, then release the tasks both
// were using. The cancel flag is read after that, when the thread can no longer set it.
int TRV_FileScout::StopProcess(int cancel)
{
    SetStopInProgress(1);
    m_PauseEvent.Set();
    Unlock(kScoutThread);
    m_FileScanner.StopAll();
    ClearAll();
    SetFinalStatus(cancel || m_Canceled.load());
    LogStopOperation();
    SetStopInProgress(0);
    return 1;
}

// The thread finishes the batch in hand and then blocks. The scanner is not told, but no tasks
// come back to it meanwhile.
int TRV_FileScout::Pause()
{
    m_PauseEvent.Reset();
    SetStatusString(TRV_HBK_STATUS_PAUSED);
    return 1;
}

int TRV_FileScout::Continue()
{
    m_PauseEvent.Set();
    SetStatusString(kScoutRunning);
    return 1;
}

int TRV_FileScout::UpdateStatusString()
{
    char size[TRV_MAX_NAME];
    TRV_FormatSize(m_TotalSpace.load(), size, sizeof(size));
    FormatStatusString("Total: %s, Files: %ld", size, static_cast<long>(m_TotalFiles.load()));
    return 1;
}

// Gives the row's name with "0" as a placeholder; GetStatusValue supplies the real figure. Both
// buffers must hold TRV_HBK_STATUS_TEXT characters. GetStatusCount must not exceed the number of
// names in the table.
int TRV_FileScout::GetStatusInfo(uint32_t index, char* name, char* value)
{
    if (!name || !value)
        return 0;
    if (index >= GetStatusCount()) {
        TRV_StrnCpy(name, "NA", TRV_HBK_STATUS_TEXT);
        TRV_StrnCpy(value, "NA", TRV_HBK_STATUS_TEXT);
        return 0;
    }
    TRV_StrnCpy(name, kScoutRowNames[index], TRV_HBK_STATUS_TEXT);
    TRV_StrnCpy(value, "0", TRV_HBK_STATUS_TEXT);
    return 1;
}

int TRV_FileScout::GetStatusValue(uint32_t index, char* buffer)
{
    if (!buffer)
        return 0;
    switch (index) {
    case 0:
        snprintf(buffer, TRV_HBK_STATUS_TEXT, "%" PRIu32, m_TotalFiles.load());
        return 1;
    case 1:
        TRV_FormatSize(m_TotalSpace.load(), buffer, TRV_HBK_STATUS_TEXT);
        return 1;
    case 2:
        TRV_FormatTime(m_ProcessTime.load(), buffer, TRV_HBK_STATUS_TEXT);
        return 1;
    case 3:
        snprintf(buffer, TRV_HBK_STATUS_TEXT, "%.2f Files/Sec", m_FilesPerSec.load());
        return 1;
    default:
        TRV_StrnCpy(buffer, "NA", TRV_HBK_STATUS_TEXT);
        return 0;
    }
}
