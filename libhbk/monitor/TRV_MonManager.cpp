/*
 * Runs disk change monitoring: one file system monitor per input directory reports changes, and
 * each is filtered, described and added to the report. Init prepares rules, exclusions and inputs,
 * StartProcess starts the thread, and DoMonitor starts the monitors, keeps the time and stops them
 * again. The monitors' threads add to m_Report under m_Lock, while the counters are atomics that
 * the status methods read without it. Actions follow the order IsActionRequired, ExecuteAction,
 * Reset, the last of which opens a new session. SaveState, ClearState and LoadState move the
 * change list out of and into memory.
 */
#include "monitor/TRV_MonManager.h"

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "config/TRV_HbkConfigUser.h"
#include "core/TRV_Reporter.h"
#include "engine/TRV_StoredFileTask.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_FileTask.h"
#include "fs/TRV_Privileges.h"
#include "fs/TRV_Users.h"
#include "logs/TRV_ProcessOp.h"
#include "monitors/TRV_FileSystemMonitor.h"
#include "rules/TRV_SearchRuleList.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

constexpr const char* kMonitoring = "Monitoring ...";
constexpr const char* kOperationName = "Disk Change Monitoring";
constexpr const char* kDefaultCommand = "Disk Change Monitor";
// Process-log operation of the monitor's notices.
constexpr uint32_t kLogScan = TRV_PROCESS_OP_SCAN;
// Milliseconds of one pass of the timing loop.
constexpr uint32_t kLoopWait = 100;

// The steady clock does not jump when the system time is changed, so differences between two calls
// can be added up as process time.
uint64_t NowMilliseconds()
{
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

// The manager lock: held for one scope.
class LockScope {
public:
    // Wait takes the event and Set hands it back, so the lock is not recursive: a second scope on
    // it in the same thread would wait forever. ClearAll and DropChanges are called under it and
    // therefore take no lock themselves.
    explicit LockScope(TRV_Event* lock) : m_Lock(lock) { m_Lock->Wait(TRV_INFINITE); }
    ~LockScope() { m_Lock->Set(); }
    LockScope(const LockScope&) = delete;
    LockScope& operator=(const LockScope&) = delete;

private:
    TRV_Event* m_Lock;
};

}  // namespace

TRV_MonManager::TRV_MonManager(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params)
    : TRV_HbkProcessManager(config, userConfig, params), m_Operation(userConfig), m_PauseEvent(1, 1),
      m_ActionCtrl(config, userConfig, params), m_Report(config, userConfig, params), m_ProcessLog(userConfig),
      m_Lock(0, 0)
{
    // The lock event is created unset; this first Set makes it free to be taken.
    m_Lock.Set();
    SetObjectValid(TRV_HbkProcessManager::IsObjectValid() && m_PauseEvent.IsObjectValid() &&
                   m_Lock.IsObjectValid() && m_Report.IsObjectValid());
}

TRV_MonManager::~TRV_MonManager()
{
    // The order follows who uses what: the thread goes first, then the monitors, whose callbacks
    // write to the report, then the actions, and the report last.
    Unlock(__FILE__);
    StopWorkers();
    m_ActionCtrl.StopAll();
    m_ActionCtrl.ClearAll();
    ClearAll();
}

const char* TRV_MonManager::GetChangeDescription(const tagTRV_MONITOR_CHANGE* change)
{
    // Indexed by change type, so the texts have to stay in the order of the type values.
    static constexpr const char* kNames[] = {"Added", "Deleted", "Modified", "Renamed From", "Renamed To",
                                             "Added and Deleted"};
    return change && change->ChangeType <= TRV_MON_CREATED_DELETED ? kNames[change->ChangeType]
                                                                  : "Invalid Change Type";
}

// Empties the change list but leaves the counters, which Reset and ResetAll set back themselves.
int TRV_MonManager::ClearAll()
{
    m_Report.ClearAll();
    m_DroppedStopId = TRV_NO_ID;
    return 1;
}

void TRV_MonManager::GetChangeWindow(uint32_t* startId, uint32_t* stopId) const
{
    *startId = m_Report.GetStartId();
    *stopId = m_DroppedStopId != TRV_NO_ID ? m_DroppedStopId : m_Report.GetStopId();
}

void TRV_MonManager::DropChanges()
{
    // Only the first drop records the stop id. On a second one, such as ClearState after
    // SaveState, the report is already empty and its id could no longer describe the changes of
    // the session.
    if (m_DroppedStopId == TRV_NO_ID)
        m_DroppedStopId = m_Report.GetStopId();
    m_Report.ClearData();
}

// Goes further than Reset: it also forgets the rules and the excluded directories, which Init then
// sets again. It takes no lock, so it must not run while monitors deliver changes.
int TRV_MonManager::ResetAll()
{
    ResetProcessState();
    m_Rules = nullptr;
    m_Paused.store(0);
    m_ProcessTime.store(0);
    m_TotalSize.store(0);
    m_TotalChanges.store(0);
    m_DroppedChanges.store(0);
    m_ChangeRate.store(0.0);
    m_ActionDeferred.store(0);
    m_LimitWarned = 0;
    m_ProcessLog.Clear();
    ClearAll();
    m_ExcludeDirs.ClearAll();
    return 1;
}

// The steps that can be refused come before the actions controller is started, so a bad input,
// rule or exclusion does not leave it running. The session number rises only when everything has
// succeeded.
int TRV_MonManager::Init(TRV_MonOperation* operation, TRV_List<uint32_t>* inputDirs)
{
    if (!operation)
        return 0;
    ResetAll();
    TRV_HbkConfigUser* user = GetUserConfig();
    uint32_t adminScan = 0;
    if (user && user->GetAdvancedOptions()->GetField("Request Admin Scanning Permissions", &adminScan) && adminScan)
        TRV_EnableBackupPrivileges();
    m_Inputs.Clear();
    m_Operation.SetContent(operation);
    m_Operation.SetCommandName(operation->GetCommandName());
    if (inputDirs)
        m_Operation.SetInputs(inputDirs);
    if (user) {
        // The user's rules and exclusions are a fallback, each taken only when the operation has
        // none of its own.
        if (user->GetRules()->GetRuleCount() > 0 && m_Operation.GetRuleCount() == 0)
            m_Operation.GetSearchRules()->SetContent(user, user->GetRules());
        if (user->GetExcludeDirs()->GetFieldCount() > 0 && m_Operation.GetExcludeDirs()->GetFieldCount() == 0)
            m_Operation.GetExcludeDirs()->SetContent(user->GetExcludeDirs());
    }
    m_Rules = m_Operation.GetSearchRules();
    if (!inputDirs || inputDirs->Count() == 0) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Disk Monitor: No input directories specified.");
        return 0;
    }
    for (auto* node = inputDirs->GetHead(); node; node = node->m_Next) {
        // One missing directory refuses the whole start, even when the other inputs exist.
        if (!node->m_Name || !TRV_IsPathExists(node->m_Name)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Disk Monitor: input directory (%s) does not exist.",
                       node->m_Name ? node->m_Name : "");
            return 0;
        }
        m_Inputs.AddItemToTail(node->m_Item, node->m_Name);
    }
    if (!m_Rules->Init(GetConfig(), user, GetProfile(), nullptr) ||
        !m_ExcludeDirs.SetExcludeDirs(m_Operation.GetExcludeDirs()))
        return 0;
    if (m_Operation.GetEnableActions() && !m_ActionCtrl.StartProcess()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_MonManager::Init: cannot start monitor actions controller");
        return 0;
    }
    ++m_SessionId;
    return 1;
}

int TRV_MonManager::StartProcess()
{
    // The monitors are given this same event, so a pause left from an earlier run has to be lifted
    // before they start.
    m_PauseEvent.Set();
    m_Paused.store(0);
    SetStatusString(kMonitoring);
    if (!StartProcessThread("TRV_MonManager::StartProcess", kOperationName)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_MonManager::StartProcess: Cannot start process thread");
        return 0;
    }
    return 1;
}

uint32_t TRV_MonManager::ThreadFunc()
{
    // The 1 or 0 of DoMonitor goes to SetThreadResult first, and the status read after it becomes
    // the thread's exit value.
    SetThreadResult(DoMonitor());
    return GetProcessStatus();
}

int TRV_MonManager::Callback(tagTRV_FSMON_CHANGE* change, void* context)
{
    // The context is the manager that StartWorkers passed to Start, so the manager has to outlive
    // its monitors.
    return static_cast<TRV_MonManager*>(context)->MonitorCallback(change);
}

void TRV_MonManager::NoticeCallback(uint32_t kind, const char* message, void* context)
{
    auto* manager = static_cast<TRV_MonManager*>(context);
    // The message is an argument of "%s", so a percent sign in a path is not read as a format.
    manager->m_ProcessLog.AddError(kLogScan, kind == TRV_FSMON_NOTICE_OVERFLOW ? TRV_ERR_GENERIC : TRV_ERR_ACCESS_DENIED,
                                   "", "%s", message);
}

// Starts one monitor per input directory. A return of 0 can leave earlier monitors running in
// m_Monitors; DoMonitor then calls StopWorkers to end them.
int TRV_MonManager::StartWorkers()
{
    for (auto* node = m_Inputs.GetHead(); node; node = node->m_Next) {
        auto monitor = std::make_unique<TRV_FileSystemMonitor>(node->m_Name, m_Operation.GetFlags(),
                                                               m_Operation.GetRecursive(), &m_PauseEvent);
        if (!monitor->IsObjectValid())
            return 0;
        // A directory a system limit keeps from being watched is reported
        // (process log, status line); the others are watched.
        if (!monitor->Start(&Callback, this, &NoticeCallback) && monitor->GetUnwatchedDirs() == 0)
            return 0;
        std::lock_guard<std::mutex> lock(m_MonitorsLock);
        m_Monitors.push_back(std::move(monitor));
    }
    std::lock_guard<std::mutex> lock(m_MonitorsLock);
    // One running monitor is enough. When a limit held back each of them, there is nothing to wait
    // for and the start fails.
    for (const auto& monitor : m_Monitors) {
        if (monitor->GetProcessStatus() == TRV_STATUS_RUNNING)
            return 1;
    }
    return 0;
}

void TRV_MonManager::StopWorkers()
{
    std::vector<std::unique_ptr<TRV_FileSystemMonitor>> monitors;
    {
        // The list is emptied under the lock but the monitors are stopped outside it, so status
        // calls are not held up while threads end. A second call finds an empty list and keeps the
        // stored count.
        std::lock_guard<std::mutex> lock(m_MonitorsLock);
        monitors.swap(m_Monitors);
    }
    uint32_t unwatched = 0;
    for (auto& monitor : monitors) {
        monitor->StopAll();
        unwatched += monitor->GetUnwatchedDirs();
    }
    // The final status still says what was not watched.
    if (!monitors.empty())
        m_StoppedUnwatched.store(unwatched);
}

int TRV_MonManager::VerifyWorkersStatus(uint32_t status)
{
    std::lock_guard<std::mutex> lock(m_MonitorsLock);
    for (const auto& monitor : m_Monitors) {
        // A monitor that never started (a system limit) is reported, not a
        // failure of the run.
        if (monitor->GetWatchCount() == 0 && monitor->GetUnwatchedDirs() > 0 &&
            monitor->GetProcessStatus() == TRV_STATUS_FAILED)
            continue;
        if (monitor->GetProcessStatus() != status)
            return 0;
    }
    return 1;
}

uint32_t TRV_MonManager::GetUnwatchedDirs() const
{
    std::lock_guard<std::mutex> lock(m_MonitorsLock);
    // StopWorkers empties the list, so the count it saved answers from then on.
    if (m_Monitors.empty())
        return m_StoppedUnwatched.load();
    uint32_t count = 0;
    for (const auto& monitor : m_Monitors)
        count += monitor->GetUnwatchedDirs();
    return count;
}

uint32_t TRV_MonManager::GetOverflows() const
{
    std::lock_guard<std::mutex> lock(m_MonitorsLock);
    uint32_t count = 0;
    for (const auto& monitor : m_Monitors)
        count += monitor->GetOverflows();
    return count;
}

void TRV_MonManager::UpdateRate()
{
    // Process time is in milliseconds and the rate in changes per minute: 30 changes in 120000 ms
    // are 30 / 2 = 15. A time of 0 gives a rate of 0 instead of a division by zero.
    const uint64_t time = m_ProcessTime.load();
    const double rate = time ? static_cast<double>(m_TotalChanges.load()) / (static_cast<double>(time) / 60000.0)
                             : 0.0;
    m_ChangeRate.store(rate);
    m_Report.SetChangeRate(rate);
}

void TRV_MonManager::RestoreProcessTime(uint64_t milliseconds)
{
    m_ProcessTime.store(milliseconds);
    UpdateRate();
}

// Runs until the stop event is set, which gives 1, or until a monitor leaves the running state,
// which gives 0.
int TRV_MonManager::DoMonitor()
{
    uint64_t last = NowMilliseconds();
    m_StoppedUnwatched.store(0);
    if (!StartWorkers()) {
        // The monitors said why (a system limit, a directory that cannot be
        // watched).
        TRV_REPORT(TRV_LEVEL_ERROR, "Disk Monitor: no input directory could be watched.");
        StopWorkers();
        return 0;
    }
    m_Watching.store(1);
    int result = 1;
    TRV_Event* stop = GetStopEvent();
    // The stop event doubles as the timer: a timeout means one more pass, and a stop is noticed
    // without waiting out the interval.
    while (stop->Wait(kLoopWait) == TRV_WAIT_TIMEOUT) {
        const uint64_t now = NowMilliseconds();
        // Time is added once at least 100 ms have gone by. A shorter pass leaves last as it is and
        // loses nothing: 99 ms followed by 100 ms are added together as 199.
        if (now - last > kLoopWait - 1) {
            if (!m_Paused.load())
                m_ProcessTime.fetch_add(now - last);
            last = now;
            UpdateRate();
        }
        if (m_Paused.load()) {
            // Blocks until Continue or StopProcess releases the event; the monitors' status is not
            // checked meanwhile.
            m_PauseEvent.Wait(TRV_INFINITE);
            // Time spent paused does not count.
            last = NowMilliseconds();
        }
        if (!VerifyWorkersStatus(TRV_STATUS_RUNNING)) {
            result = 0;
            break;
        }
    }
    {
        // Changing the flag under m_ChangeLock keeps WaitForChange from missing the notice between
        // its test and its wait.
        std::lock_guard<std::mutex> lock(m_ChangeLock);
        m_Watching.store(0);
    }
    m_ChangeCounted.notify_all();
    StopWorkers();
    // Taken after StopWorkers, so the rest of the last pass and the time spent stopping are
    // counted too.
    const uint64_t now = NowMilliseconds();
    if (!m_Paused.load())
        m_ProcessTime.fetch_add(now - last);
    // With a time of 0 the rate would be 0 even if changes were counted, so a very short run
    // counts as 1 ms.
    if (m_ProcessTime.load() == 0)
        m_ProcessTime.store(1);
    if (m_TotalChanges.load())
        UpdateRate();
    else {
        m_ChangeRate.store(0.0);
        m_Report.SetChangeRate(0.0);
    }
    return result;
}

// With actions on, the list must be able to grow to the trigger count, or IsActionRequired could
// not see it reached. A maximum of 500 and a trigger of 800 give 800, provided the cap is not
// lower; with actions off the limit stays 500.
uint32_t TRV_MonManager::GetListLimit() const
{
    const uint32_t maxChange = m_Operation.GetMaxChange();
    if (!m_Operation.GetEnableActions())
        return maxChange;
    uint32_t trigger = m_Operation.GetTriggerChanges();
    if (trigger > TRV_MON_MAX_LIST_CHANGES)
        trigger = TRV_MON_MAX_LIST_CHANGES;
    return maxChange > trigger ? maxChange : trigger;
}

// Presents the change as a file so that the ordinary search rules can test it. A deleted item
// arrives with a zeroed info, so its size, times and attributes are tested as 0 and its owner as
// the unknown one. A change that cannot be filled in counts as not matching.
int TRV_MonManager::Evaluate(const char* path, const char* directory, const char* name, const char* owner,
                             const tagTRV_FILE_INFO* info)
{
    (void)path;
    TRV_FileTask task;
    TRV_StoredFile file{name,
                        info->Size,
                        info->FileDate.CreationDate,
                        info->FileDate.ModificationDate,
                        info->FileDate.LastAccessDate,
                        info->Attributes,
                        0};
    if (!TRV_StoredFileTask::Fill(&task, nullptr, directory, file))
        return 0;
    task.SetUserName(owner && *owner ? owner : TRV_HBK_UNKNOWN_OWNER);
    tagTRV_SEARCH_RESULT result;
    int matched = 0;
    return TRV_StoredFileTask::Match(m_Rules, &task, GetStopEvent(), &result, &matched) && matched;
}

// Runs on the monitors' threads. Exclusion is tested before the disk is read, and m_Lock is taken
// last, so file access and rule matching do not hold up other users of the report. A filtered
// change returns 1 without being counted; 0 means the report could not take the change.
int TRV_MonManager::MonitorCallback(tagTRV_FSMON_CHANGE* change)
{
    if (m_Paused.load() || !change || !change->Path)
        return 1;
    const char* path = change->Path;
    const char* slash = strrchr(path, '/');
    if (!slash)
        return 1;
    // "/srv/a.txt" splits into "/srv" and "a.txt". For "/a.txt" the slash is the first character,
    // and the directory becomes "/" instead of an empty text.
    const std::string directory = slash == path ? std::string("/") : std::string(path, static_cast<size_t>(slash - path));
    const char* name = slash + 1;
    if (m_ExcludeDirs.IsDirExcluded(directory.c_str()))
        return 1;
    tagTRV_FILE_INFO info;
    memset(&info, 0, sizeof(info));
    char owner[TRV_MAX_NAME] = "";
    uint64_t size = 0;
    uint32_t attributes = 0;
    uint32_t type = change->ChangeType;
    // These two types name an item that is no longer at this path, so nothing is read: the size
    // stays 0 and the owner empty.
    if (type != TRV_MON_DELETED && type != TRV_MON_RENAMED) {
        uint32_t error = 0;
        // A file renamed since is read under its new name.
        const char* readPath = change->NowAt && *change->NowAt ? change->NowAt : path;
        if (!change->Gone && TRV_GetFileInfo(readPath, 0, &info, &error)) {
            size = info.Size;
            attributes = info.Attributes;
            if (!TRV_GetUserNameFromId(info.Uid, owner, sizeof(owner)))
                owner[0] = '\0';
        } else {
            // Gone again before it could be read: a new file says so.
            size = TRV_MON_SIZE_UNKNOWN;
            // The rules see a size of 0, while the report gets the marker for an unknown size.
            info.Size = 0;
            if (type == TRV_MON_CREATED && (change->Gone || !TRV_IsPathExists(readPath)))
                type = TRV_MON_CREATED_DELETED;
        }
    }
    if (m_Operation.GetRuleCount() > 0 && m_Rules && !Evaluate(path, directory.c_str(), name, owner, &info))
        return 1;
    LockScope lock(&m_Lock);
    // The status follows each change as it is counted.
    struct Counted {
        TRV_MonManager* Manager;
        // Runs on each return below, after the counters were raised and before the manager lock is
        // given back, since locals are destroyed in reverse order. Taking m_ChangeLock for a
        // moment places the count either before a waiter's test or after its wait has begun, so
        // the notice is not missed.
        ~Counted()
        {
            { std::lock_guard<std::mutex> lock(Manager->m_ChangeLock); }
            Manager->m_ChangeCounted.notify_all();
        }
    } counted{this};
    if (!m_Report.AddChange(directory.c_str(), name, owner, type, attributes, size, change->ChangeTime, nullptr)) {
        // Counted as dropped, never passed over in silence.
        m_TotalChanges.fetch_add(1);
        m_DroppedChanges.fetch_add(1);
        return 0;
    }
    const uint32_t limit = GetListLimit();
    if (m_Report.GetChangeCount() > limit) {
        // The trim follows each add: with a limit of 1000, the 1001st change removes the oldest
        // one. The comparison above keeps the unsigned subtraction from wrapping.
        m_Report.DeleteChanges(m_Report.GetChangeCount() - limit);
        m_DroppedChanges.fetch_add(1);
        if (m_Operation.GetEnableActions() && !m_LimitWarned) {
            // One warning per session is enough; Reset clears the flag.
            m_LimitWarned = 1;
            m_ProcessLog.AddError(kLogScan, TRV_ERR_GENERIC, "",
                                  "Disk Monitor: the change list holds its limit of %" PRIu32
                                  " changes; the oldest changes are dropped until the actions run",
                                  limit);
        }
    }
    // Changes trimmed from the list stay in the total, so it can be larger than the number of
    // changes listed.
    m_TotalChanges.fetch_add(1);
    // The marker for an unknown size is not a byte count and would distort the sum.
    if (size != TRV_MON_SIZE_UNKNOWN)
        m_TotalSize.fetch_add(size);
    return 1;
}

// Waits until the count differs from seen, watching ends or the time is up. It tests for a
// difference, not an increase, because Reset puts the count back to 0. The result only says
// whether watching goes on, so after a timeout the caller has to compare the count itself.
int TRV_MonManager::WaitForChange(uint32_t seen, uint32_t milliseconds)
{
    std::unique_lock<std::mutex> lock(m_ChangeLock);
    m_ChangeCounted.wait_for(lock, std::chrono::milliseconds(milliseconds),
                             [&] { return m_TotalChanges.load() != seen || !m_Watching.load(); });
    return m_Watching.load();
}

// Gives 1 as soon as one of the directories is an input. Names are compared exactly, so "/srv"
// matches neither "/srv/" nor "/srv/www".
int TRV_MonManager::AreDirsMonitored(TRV_List<uint32_t>* directories)
{
    if (!directories)
        return 0;
    for (auto* node = directories->GetHead(); node; node = node->m_Next) {
        for (auto* input = m_Inputs.GetHead(); input; input = input->m_Next) {
            if (node->m_Name && input->m_Name && strcmp(node->m_Name, input->m_Name) == 0)
                return 1;
        }
    }
    return 0;
}

int TRV_MonManager::IsActionRequired()
{
    if (!GetActionCtrl() || !m_Operation.GetEnableActions())
        return 0;
    uint32_t changes = 0;
    {
        // The monitor's threads add changes under the lock meanwhile.
        LockScope lock(&m_Lock);
        changes = m_Report.GetChangeCount();
    }
    // An empty list triggers nothing, so a time limit that has run out does not start actions
    // without changes.
    if (changes == 0)
        return 0;
    if (changes >= m_Operation.GetTriggerChanges())
        return 1;
    const uint64_t time = m_ProcessTime.load();
    // Early rates swing widely: 5 changes in the first second already read as 300 per minute. The
    // rate therefore counts only after the settle time.
    if (m_Operation.GetTriggerChangeRate() && time > TRV_MON_RATE_SETTLE_TIME) {
        const double value = m_Operation.GetTriggerChangeRateValue();
        // Brought to changes per minute, the unit of m_ChangeRate: 2 per second become 120, and
        // 120 per hour become 2.
        double threshold = value;
        if (m_Operation.GetTriggerChangeRateUnits() == TRV_MON_RATE_PER_SECOND)
            threshold = value * 60.0;
        else if (m_Operation.GetTriggerChangeRateUnits() == TRV_MON_RATE_PER_HOUR)
            threshold = value / 60.0;
        if (threshold <= m_ChangeRate.load())
            return 1;
    }
    if (m_Operation.GetTriggerTimeout()) {
        // Whole units only: 119000 ms are 119 seconds but 1 minute, so a limit of 2 minutes is
        // reached at 120000 ms. A unit that is neither seconds nor minutes is taken as hours.
        uint64_t elapsed = time / 1000;
        if (m_Operation.GetTriggerTimeoutUnits() == TRV_MON_TIME_MINUTES)
            elapsed /= 60;
        else if (m_Operation.GetTriggerTimeoutUnits() != TRV_MON_TIME_SECONDS)
            elapsed /= 3600;
        if (elapsed >= m_Operation.GetTriggerTimeoutValue())
            return 1;
    }
    return 0;
}

int TRV_MonManager::ExecuteAction()
{
    if (!GetActionCtrl())
        return 0;
    // Held until SubmitAction returns, so no change is added between updating the results and
    // handing over the report.
    LockScope lock(&m_Lock);
    m_Report.UpdateResults(this);
    const int result = m_ActionCtrl.SubmitAction(GetActionCtrl(), &m_Operation, &m_Report);
    // A full queue keeps the session: the actions are asked for again at
    // the next poll.
    m_ActionDeferred.store(!result && m_ActionCtrl.GetPendingActions() >= TRV_MON_MAX_PENDING_ACTIONS);
    return result;
}

int TRV_MonManager::Reset()
{
    // The last ExecuteAction set this when its queue was full; clearing the list now would lose
    // changes whose actions were not accepted.
    if (m_ActionDeferred.load()) {
        TRV_REPORT(TRV_LEVEL_WARNING, "%s:  Session kept, the monitor actions wait for room in their queue",
                   m_Operation.GetCommandName()[0] ? m_Operation.GetCommandName() : kDefaultCommand);
        return 0;
    }
    {
        // MonitorCallback counts under the same lock, so a change belongs wholly to the old
        // session or to the new one. The monitors keep running throughout.
        LockScope lock(&m_Lock);
        SetStopped(0);
        m_ProcessLog.Clear();
        m_Paused.store(0);
        m_ProcessTime.store(0);
        m_TotalSize.store(0);
        m_TotalChanges.store(0);
        m_DroppedChanges.store(0);
        m_ChangeRate.store(0.0);
        m_LimitWarned = 0;
        // The excluded directories stay for the next session.
        ClearAll();
        ++m_SessionId;
    }
    TRV_REPORT(TRV_LEVEL_INFO, "%s:  Reset Session (%" PRIu32 ")",
               m_Operation.GetCommandName()[0] ? m_Operation.GetCommandName() : kDefaultCommand, m_SessionId);
    return 1;
}

int TRV_MonManager::Pause()
{
    // From here on MonitorCallback discards changes without counting them, and Continue does not
    // bring them back.
    m_Paused.store(1);
    return PauseRun(&m_PauseEvent);
}

int TRV_MonManager::Continue()
{
    // Cleared before the event is released, so the timing loop and the callbacks find the flag off
    // when they go on.
    m_Paused.store(0);
    return ContinueRun(&m_PauseEvent, kMonitoring);
}

int TRV_MonManager::StopProcess(int /*cancel*/)
{
    SetStopInProgress(1);
    m_Paused.store(0);
    // A paused thread waits on this event without a time limit, so it has to be released before
    // Unlock ends the thread.
    m_PauseEvent.Set();
    Unlock(__FILE__);
    {
        // Comes after the thread has ended, because DoMonitor settles the final process time and
        // rate just before it returns. The lock is given back before the actions are stopped.
        LockScope lock(&m_Lock);
        m_Report.UpdateResults(this);
    }
    if (m_Operation.GetEnableActions()) {
        m_ActionCtrl.StopAll();
        m_ActionCtrl.ClearAll();
    }
    SetStatusString(GetProcessStatus() == TRV_STATUS_COMPLETED ? "Operation Completed" : "Operation Failed");
    LogStopOperation();
    SetStopInProgress(0);
    return 1;
}

int TRV_MonManager::UpdateStatusString()
{
    char time[TRV_MAX_NAME];
    TRV_FormatTime(m_ProcessTime.load(), time, sizeof(time));
    const uint32_t unwatched = GetUnwatchedDirs();
    const uint32_t dropped = m_DroppedChanges.load();
    char extra[TRV_MAX_NAME] = "";
    if (unwatched)
        snprintf(extra, sizeof(extra), ", Incomplete: %" PRIu32 " Director%s Not Watched", unwatched,
                 unwatched == 1 ? "y" : "ies");
    if (dropped) {
        // The second part goes behind the first: 2 unwatched directories and 5 drops give ",
        // Incomplete: 2 Directories Not Watched, Dropped: 5".
        const size_t used = strlen(extra);
        snprintf(extra + used, sizeof(extra) - used, ", Dropped: %" PRIu32, dropped);
    }
    FormatStatusString("Changes: %" PRId32 ", Change Rate: %.0f CH/Min, Process Time: %s%s",
                       static_cast<int32_t>(m_TotalChanges.load()), m_ChangeRate.load(), time, extra);
    return 1;
}

int TRV_MonManager::BuildProgressString(char* buffer, uint32_t size)
{
    if (!buffer || !size)
        return 0;
    snprintf(buffer, size, "Changes: %" PRId32, static_cast<int32_t>(m_TotalChanges.load()));
    return 1;
}

int TRV_MonManager::SaveState(const char* path)
{
    LockScope lock(&m_Lock);
    uint32_t error = 0;
    if (!m_Report.Save(path, nullptr, nullptr, &error))
        return 0;
    // Reached only after a successful save, so a failed one keeps the changes in memory.
    DropChanges();
    return 1;
}

int TRV_MonManager::LoadState(const char* path)
{
    LockScope lock(&m_Lock);
    m_Report.ClearData();
    // The recorded stop id belonged to the dropped list; without it GetChangeWindow reads the id
    // from the loaded report again.
    m_DroppedStopId = TRV_NO_ID;
    uint32_t error = 0;
    if (!m_Report.Load(path, 1, nullptr, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Error loading task state from - %s", path ? path : "");
        return 0;
    }
    // The counters are replaced only after a successful load. The change count comes before
    // RestoreProcessTime, which computes the rate from it.
    m_TotalChanges.store(m_Report.GetTotalChanges());
    m_TotalSize.store(m_Report.GetTotalSpace());
    RestoreProcessTime(m_Report.GetProcessTime());
    return 1;
}

// Drops the list without saving it. The counters stay, and so does a stop id that SaveState has
// already recorded.
int TRV_MonManager::ClearState()
{
    LockScope lock(&m_Lock);
    DropChanges();
    return 1;
}
