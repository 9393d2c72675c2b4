/*
 * Runs the removal actions of a duplicate report as a producer with one consumer. Init copies what
 * the run needs from the report, StartProcess launches the dispatcher thread, and DoListProc
 * passes the enabled entries to the worker through the input queue. The worker hands each entry
 * back through the output queue, where it serves as permission to send the next, so one action at
 * most is outstanding. Counters, events and the locked list of done actions carry the progress to
 * the owner, and StopProcess ends both threads before it turns the counters into results and a
 * final status.
 */
#include "dup/TRV_DupActionProc.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "configobj/TRV_Field.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "dup/TRV_DupActionProcW.h"
#include "engine/TRV_HbkEngineKit.h"
#include "engine/TRV_HbkStatusTable.h"
#include "fs/TRV_Path.h"
#include "settings/TRV_Operation.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

// Limits each wait for the worker's token, so that the dispatcher keeps looking at the stop event
// in between.
constexpr uint32_t kPoll = 100;
constexpr uint64_t kRateInterval = 200000;  // microseconds
constexpr uint32_t kLogItem = 2;
// The delays of the duplicates search's modes.
constexpr TRV_HbkPerformanceMode kPerformanceModes[] = {{0, 0}, {5, 1}, {50, 20}};
constexpr const char* kThreadName = "TRV_DupActionProc::StartProcess";

using StatusRow = TRV_HbkStatusRow<TRV_DupActionProc>;
using Kind = TRV_HbkStatusKind;
// A row's position is the index the GetStatus methods take, so inserting a row shifts those after
// it. The rate row has no integer getter and supplies a double getter instead.
constexpr StatusRow kStatusRows[] = {
    {"Total Files", "file_attr_16px.png", Kind::Count,
     [](TRV_DupActionProc& p) -> uint64_t { return p.GetTotalFiles(); }},
    {"Freed Space", "hard_disk_16px.png", Kind::Size, [](TRV_DupActionProc& p) { return p.GetFreedSpace(); }},
    {"Process Time", "time_16px.png", Kind::Time, [](TRV_DupActionProc& p) { return p.GetProcessTime(); }},
    {"Performance", "ram_disk_16px.png", Kind::Rate, nullptr,
     [](TRV_DupActionProc& p) { return p.GetFilesPerSec(); }},
    {"Errors", "file_action_16px.png", Kind::Count,
     [](TRV_DupActionProc& p) -> uint64_t { return p.GetProcessLog()->GetErrorCount(); }},
};
constexpr TRV_HbkStatusTable<TRV_DupActionProc> kStatusTable {kStatusRows};

// 1 when a component of the path is "." or "..".
int HasDotComponent(const char* path)
{
    // Compares whole components: "/a/../b" gives 1 at "..", while "/a/..b" gives 0 because that
    // component is three characters long. A null or empty path gives 0.
    for (const char* part = path; part && *part;) {
        const char* end = strchr(part, '/');
        const size_t length = end ? static_cast<size_t>(end - part) : strlen(part);
        if ((length == 1 && part[0] == '.') || (length == 2 && part[0] == '.' && part[1] == '.'))
            return 1;
        part = end ? end + 1 : nullptr;
    }
    return 0;
}

// The canonical form of an existing directory; of a file (asFile), that of
// its directory joined with its name, so that a link in the name's place
// stays a link of that directory.
int CanonicalForm(const char* path, int asFile, char* buffer, uint32_t capacity)
{
    uint32_t error = 0;
    if (!asFile)
        return TRV_GetCanonicalPath(path, buffer, capacity, &error);
    char dir[TRV_MAX_PATH];
    char resolved[TRV_MAX_PATH];
    const char* name = TRV_GetFileName(path);
    return name && *name && TRV_GetDirName(path, dir, sizeof(dir)) &&
           TRV_GetCanonicalPath(dir, resolved, sizeof(resolved), &error) &&
           TRV_PathJoin(resolved, name, buffer, capacity);
}

}  // namespace

TRV_DupActionProc::TRV_DupActionProc(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile)
    : TRV_HbkProcessManager(config, userConfig, profile),
      m_ProcessLog(userConfig),
      m_Results("Results", nullptr),
      m_PauseEvent(1, 1),
      m_AbortEvent(1, 0),
      m_InputQueue(TRV_DUP_ACTIONS_QUEUE),
      m_OutputQueue(TRV_DUP_ACTIONS_QUEUE)
{
    // The pool is initialized last, and only when the base object, log, events and queues are all
    // valid.
    const int valid = TRV_HbkProcessManager::IsObjectValid() && m_ProcessLog.IsObjectValid() &&
                      m_PauseEvent.IsObjectValid() && m_AbortEvent.IsObjectValid() && m_InputQueue.IsObjectValid() &&
                      m_OutputQueue.IsObjectValid() && m_MemPool.Init();
    SetObjectValid(valid ? 1 : 0);
}

// The pause event is set first because a paused dispatcher waits on it without a time limit. The
// worker pointer has no lock and is also used by the dispatcher, so it is touched only after
// Unlock.
TRV_DupActionProc::~TRV_DupActionProc()
{
    m_PauseEvent.Set();
    Unlock(kThreadName);
    StopWorker();
}

int TRV_DupActionProc::ResetAll()
{
    ResetProcessState();
    for (auto* counter : {&m_Progress, &m_DoneFiles, &m_TotalFiles, &m_ErrorFiles, &m_Submitted, &m_Completed})
        counter->store(0);
    for (auto* counter : {&m_FreedSpace, &m_ProcessTime, &m_TotalSpace})
        counter->store(0);
    m_FilesPerSec.store(0.0);
    {
        std::lock_guard<std::mutex> guard(m_DoneLock);
        m_DoneActions.clear();
    }
    m_SelectedFiles = 0;
    m_SelectedSpace = 0;
    // Action entries, the token and the end marker all live in this pool. The list and both queues
    // are therefore emptied along with it, and no run may be active during a reset.
    m_MemPool.Reset();
    m_PathHash.ClearAll();
    m_ActionList = {};
    m_Roots.clear();
    m_Results.Clear();
    m_ProcessLog.Clear();
    tagTRV_DUP_ACTION* entry = nullptr;
    while (m_InputQueue.PopItem(&entry, 0)) {
    }
    while (m_OutputQueue.PopItem(&entry, 0)) {
    }
    // An abort left over from an earlier run would otherwise break the next one off at its first
    // entry.
    m_AbortEvent.Reset();
    return 1;
}

// Everything is reset even for a null report, so a failed Init leaves no selection of an earlier
// report behind.
int TRV_DupActionProc::Init(TRV_DupReport* report)
{
    ResetAll();
    if (!report)
        return 0;
    m_SelectedFiles = report->GetSelectedFiles();
    m_SelectedSpace = report->GetSelectedSpace();
    TakeInputs(report);
    if (!m_PathHash.SetContent(report->GetPathHash()) || !report->BuildActionList(&m_MemPool, &m_ActionList))
        return 0;
    if (!m_ActionList.Count) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s", TRV_DUP_ACTIONS_NONE);
        return 0;
    }
    return m_InputQueue.Setup(TRV_DUP_ACTIONS_QUEUE) && m_OutputQueue.Setup(TRV_DUP_ACTIONS_QUEUE);
}

void TRV_DupActionProc::TakeInputs(TRV_DupReport* report)
{
    for (auto* node = report->GetInputs()->GetHead(); node; node = node->m_Next) {
        char path[TRV_MAX_PATH];
        char canonical[TRV_MAX_PATH];
        // A skipped input gives no message here; files that lie only in it are later refused by
        // InputRootOf.
        if (!node->m_Name || !TRV_NormalizePath(node->m_Name, path, sizeof(path), 1) || path[0] != '/' ||
            HasDotComponent(path))
            continue;
        const int file = node->m_Item == TRV_INPUT_FILE;
        // An input that no longer exists holds nothing to act on.
        if (!CanonicalForm(path, file, canonical, sizeof(canonical)))
            continue;
        m_Roots.push_back({path, canonical, file});
    }
}

// Both forms must match. With input "/data", the path "/data/a/x" passes the text test, but if
// "/data/a" is a link to "/etc" its canonical form is "/etc/x" and it is refused. A file input
// must match exactly in both. The first matching input wins, and its path is returned as the
// search named it. The worker reads the roots without a lock, so they must not change during a
// run.
std::string TRV_DupActionProc::InputRootOf(const char* path) const
{
    char canonical[TRV_MAX_PATH];
    if (!path || path[0] != '/' || HasDotComponent(path) || !CanonicalForm(path, 1, canonical, sizeof(canonical)))
        return std::string();
    for (const InputRoot& root : m_Roots) {
        if (root.File ? root.Path == path && root.Canonical == canonical
                      : TRV_IsPathInside(path, root.Path.c_str()) && TRV_IsPathInside(canonical, root.Canonical.c_str()))
            return root.Path;
    }
    return std::string();
}

int TRV_DupActionProc::IsInsideInputs(const char* path) const
{
    return InputRootOf(path).empty() ? 0 : 1;
}

int TRV_DupActionProc::SetPerformanceMode(uint32_t mode)
{
    if (!TRV_HbkEngineKit::ApplyPerformanceMode(kPerformanceModes, mode, "TRV_DupActionProc", &m_ProcessOptions,
                                                nullptr))
        return 0;
    // Stored only after the mode was accepted, so GetPerformanceMode never returns a rejected one.
    m_PerformanceMode = mode;
    return 1;
}

int TRV_DupActionProc::StartProcess()
{
    m_PauseEvent.Set();
    if (!StartProcessThread(kThreadName, "Duplicate Files Removal")) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_DupActionProc::StartProcess: Cannot start process thread");
        return 0;
    }
    SetStatusString(TRV_DUP_ACTIONS_RUNNING);
    return 1;
}

uint32_t TRV_DupActionProc::ThreadFunc()
{
    const int ok = DoListProc();
    SetThreadResult(ok);
    return ok ? 1 : 0;
}

void TRV_DupActionProc::UpdateRates(uint64_t* mark)
{
    const uint64_t now = TRV_GetTickCountUs();
    // Only whole milliseconds are counted and the mark advances by just those. Of 200700
    // microseconds, 200 ms are added and 700 microseconds stay for the next call, so rounding
    // losses do not pile up.
    const uint64_t elapsed = (now - *mark) / 1000;
    *mark += elapsed * 1000;
    const uint64_t total = m_ProcessTime.load() + elapsed;
    m_ProcessTime.store(total);
    m_FilesPerSec.store(total ? m_TotalFiles.load() / (static_cast<double>(total) / 1000.0) : 0.0);
    // Skipped when no space is selected, which would divide by zero. Freeing 30 MB of 120 MB gives
    // 25, and the value is capped at 100.
    if (m_SelectedSpace) {
        const uint64_t progress = m_FreedSpace.load() * 100 / m_SelectedSpace;
        m_Progress.store(static_cast<uint32_t>(progress > 100 ? 100 : progress));
    }
}

// Does nothing without a worker, so the dispatcher, StopProcess and the destructor can each call
// it.
void TRV_DupActionProc::StopWorker()
{
    if (!m_Worker)
        return;
    m_Worker->Stop();
    m_Worker.reset();
}

int TRV_DupActionProc::DoListProc()
{
    TRV_Event* stop = GetStopEvent();
    // One token: the worker holds at most one entry.
    auto* token = reinterpret_cast<tagTRV_DUP_ACTION*>(m_MemPool.AllocBuffer(sizeof(tagTRV_DUP_ACTION)));
    if (!token)
        return 0;
    *token = {};
    // This first token allows the first entry to be sent; without it the dispatcher would find the
    // output queue empty and submit nothing.
    m_OutputQueue.PushItem(token);
    m_Worker = std::make_unique<TRV_DupActionProcW>(this, &m_InputQueue, 0);
    if (!m_Worker->Start()) {
        StopWorker();
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_DupActionProc::DoListProc: Cannot start process threads");
        return 0;
    }
    uint64_t mark = TRV_GetTickCountUs();
    int aborted = 0;
    for (tagTRV_DUP_ACTION* entry = m_ActionList.Head; entry; entry = entry->Next) {
        // Type 0 must never be submitted as an entry, because the worker takes it as the order to
        // end.
        if (entry->Enabled == 1 && entry->ActionType != 0) {
            while (stop->Wait(0) != TRV_WAIT_OBJECT) {
                tagTRV_DUP_ACTION* free = nullptr;
                // Only the arrival of a token matters, not which entry it is. The submitted count
                // is raised on this thread, so it is final when the drain loop below compares it.
                if (m_OutputQueue.PopItem(&free, kPoll)) {
                    m_InputQueue.PushItem(entry);
                    m_Submitted.fetch_add(1);
                    break;
                }
            }
            m_TotalFiles.fetch_add(1);
        }
        if (TRV_GetTickCountUs() - mark >= kRateInterval)
            UpdateRates(&mark);
        // A pause holds the dispatcher here with no time limit, so whoever stops the run must set
        // this event as well as request the stop.
        m_PauseEvent.Wait(TRV_INFINITE);
        // The delay between actions doubles as the stop check: with a delay of 0 it only tests the
        // event, and a stop cuts a longer delay short.
        if (stop->Wait(m_ProcessOptions.GetFileDelay()) == TRV_WAIT_OBJECT)
            break;
        if (m_AbortEvent.Wait(0) == TRV_WAIT_OBJECT) {
            aborted = 1;
            break;
        }
    }
    // The last entries finish before the worker is told to end.
    while (!aborted && stop->Wait(0) != TRV_WAIT_OBJECT &&
           (m_InputQueue.Count() || m_Completed.load() != m_Submitted.load())) {
        // Needed for the loop to end: the worker may release a failed entry, the dispatcher may
        // send one more, and the worker then quits on the abort. That last entry would stay in the
        // queue for good.
        if (m_AbortEvent.Wait(0) == TRV_WAIT_OBJECT) {
            aborted = 1;
            break;
        }
        if (TRV_GetTickCountUs() - mark >= kRateInterval)
            UpdateRates(&mark);
        stop->Wait(10);
    }
    // The zeroed entry has type 0 and ends the worker's loop. If it cannot be allocated,
    // StopWorker alone ends the thread.
    auto* marker = reinterpret_cast<tagTRV_DUP_ACTION*>(m_MemPool.AllocBuffer(sizeof(tagTRV_DUP_ACTION)));
    if (marker) {
        *marker = {};
        m_InputQueue.PushItem(marker);
    }
    StopWorker();
    // Checked again because the worker sets the abort before it releases the entry, so the counts
    // can match and end the drain loop with the abort still unseen.
    if (m_AbortEvent.Wait(0) == TRV_WAIT_OBJECT)
        aborted = 1;
    UpdateRates(&mark);
    // At least 1 ms is recorded, which keeps the division below valid: 3 files in under a
    // millisecond give 3 / 0.001, or 3000 files per second.
    if (m_ProcessTime.load() == 0)
        m_ProcessTime.store(1);
    const uint32_t files = m_TotalFiles.load();
    m_FilesPerSec.store(files ? files / (static_cast<double>(m_ProcessTime.load()) / 1000.0) : 0.0);
    // A run ended by the stop event does not count as aborted here; StopProcess sets the canceled
    // status from its own argument.
    m_Progress.store(aborted ? 0 : 100);
    return aborted ? 0 : 1;
}

// Called on the worker's thread once an entry is dealt with, whether it succeeded or failed. Every
// entry taken must come back this way, or the dispatcher would wait for a token that never
// arrives.
int TRV_DupActionProc::ReleaseAction(tagTRV_DUP_ACTION* action)
{
    m_Completed.fetch_add(1);
    return m_OutputQueue.PushItem(action);
}

void TRV_DupActionProc::LogFailure(uint32_t code, const char* path, const char* message, int aborting)
{
    m_ProcessLog.AddError(kLogItem, code, path ? path : "", "%s", message);
    if (aborting) {
        // The code is recorded before the event is set, so a thread that sees the event finds the
        // code in place.
        SetAborted(code);
        m_AbortEvent.Set();
    }
}

// Both threads are ended first, so the counters are final when the results are built from them.
// Cancel outranks an abort, and an abort outranks completion; a completed run with error files is
// marked as completed with errors.
int TRV_DupActionProc::StopProcess(int cancel)
{
    SetStopInProgress(1);
    m_PauseEvent.Set();
    Unlock(kThreadName);
    StopWorker();
    char text[TRV_MAX_NAME];
    m_Results.Clear();
    snprintf(text, sizeof(text), "%" PRIu32, GetTotalFiles());
    m_Results.AddField("Total Files", text, 1);
    TRV_FormatSize(GetFreedSpace(), text, sizeof(text));
    m_Results.AddField("Freed Space", text, 1);
    TRV_FormatTime(GetProcessTime(), text, sizeof(text));
    m_Results.AddField("Process Time", text, 1);
    snprintf(text, sizeof(text), "%.2f Files/Sec", m_FilesPerSec.load());
    m_Results.AddField("Performance", text, 1);
    if (cancel) {
        SetProcessStatus(TRV_STATUS_CANCELED);
        SetStatusString(TRV_HBK_STATUS_CANCELED);
    } else if (IsAborted()) {
        char description[TRV_MAX_NAME];
        TRV_GetErrorDescr(GetAbortCode(), description, sizeof(description));
        SetProcessStatus(TRV_STATUS_ABORTED);
        FormatStatusString(TRV_HBK_STATUS_ABORTED_FORMAT, description);
    } else if (GetProcessStatus() == TRV_STATUS_COMPLETED) {
        if (GetErrorFiles()) {
            SetProcessStatus(TRV_STATUS_COMPLETED_WITH_ERRORS);
            SetStatusString(TRV_HBK_STATUS_COMPLETED_WITH_ERRORS);
        } else {
            SetStatusString(TRV_HBK_STATUS_COMPLETED);
        }
    } else {
        SetStatusString("Operation Failed");
    }
    LogStopOperation();
    SetStopInProgress(0);
    return 1;
}

int TRV_DupActionProc::Pause()
{
    return PauseRun(&m_PauseEvent);
}

int TRV_DupActionProc::Continue()
{
    return ContinueRun(&m_PauseEvent, TRV_DUP_ACTIONS_RUNNING);
}

int TRV_DupActionProc::UpdateStatusString()
{
    char space[TRV_MAX_NAME];
    TRV_FormatSize(GetFreedSpace(), space, sizeof(space));
    FormatStatusString("Total Files: %ld, Freed Space: %s, Perf: %.2f Files/sec", static_cast<long>(GetTotalFiles()),
                       space, m_FilesPerSec.load());
    return 1;
}

int TRV_DupActionProc::BuildProgressString(char* buffer, uint32_t size)
{
    if (!buffer || !size)
        return 0;
    const uint32_t files = GetTotalFiles();
    const int written = snprintf(buffer, size, "Freed: %ld File%s, ", static_cast<long>(files), files == 1 ? "" : "s");
    const uint32_t used = written < 0 ? 0 : static_cast<uint32_t>(written);
    // snprintf returns the length it wanted, which can exceed the buffer. "Freed: 3 Files, " needs
    // 16 characters: a buffer of 10 gets no size text, while one of 64 leaves 48 bytes for it.
    if (used < size - 1)
        TRV_FormatSize(GetFreedSpace(), buffer + used, size - used);
    return 1;
}

uint32_t TRV_DupActionProc::GetStatusCount()
{
    return kStatusTable.GetCount();
}

int TRV_DupActionProc::GetStatusInfo(uint32_t index, char* name, char* value)
{
    return kStatusTable.GetInfo(index, name, value);
}

int TRV_DupActionProc::GetStatusValue(uint32_t index, char* buffer, uint32_t size)
{
    return kStatusTable.GetValue(*this, index, buffer, size);
}

const char* TRV_DupActionProc::GetStatusIcon(uint32_t index)
{
    return kStatusTable.GetIcon(index);
}

int TRV_DupActionProc::ShowResults()
{
    // There is no count to go by; the first index without a field ends the list.
    for (uint32_t i = 0;; ++i) {
        TRV_Field* field = nullptr;
        if (!m_Results.GetFieldByIndex(i, &field) || !field)
            break;
        const char* value = field->GetValue();
        if (value && *value)
            printf("%-30s - %s\n", field->GetName(), value);
        else
            printf("%-30s\n", field->GetName());
    }
    fflush(stdout);
    return 1;
}

void TRV_DupActionProc::AddDoneAction(const std::string& path, const std::string& text)
{
    std::lock_guard<std::mutex> guard(m_DoneLock);
    m_DoneActions.push_back(path + " - " + text);
}

std::vector<std::string> TRV_DupActionProc::GetDoneActions()
{
    std::lock_guard<std::mutex> guard(m_DoneLock);
    // Returns a copy made under the lock, so a caller can print or walk it while the worker goes
    // on adding lines.
    return m_DoneActions;
}

int TRV_DupActionProc::ShowDoneActions()
{
    const std::vector<std::string> done = GetDoneActions();
    if (done.empty()) {
        printf("No duplicate files removed.\n");
    } else {
        printf("Removed Duplicate Files:\n\n");
        for (const std::string& line : done)
            printf("%s\n", line.c_str());
    }
    fflush(stdout);
    return 1;
}
