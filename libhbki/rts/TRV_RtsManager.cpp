/*
 * Mirrors a source directory into a destination while the source changes. Init checks both ends
 * and copies the settings, StartProcess marks the run and takes the lock, and DoProcess then
 * loops: changes from m_ChangeQueue pass TakeChange, EvaluateChange and ProcessChange and become
 * actions in m_ActionManager for the workers. Rescan queues the same kind of actions by comparing
 * the two trees, at the start and after lost changes. StopProcess ends the run: it drops what is
 * left, builds the results and writes the logs. Sets reached from several threads are guarded by
 * m_HiddenLock and m_DirLock.
 */
#include "rts/TRV_RtsManager.h"

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <utility>

#include "common/TRV_HbkDateTime.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "fs/TRV_Directory.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_FileTask.h"
#include "fs/TRV_Path.h"
#include "fs/TRV_TreeDelete.h"
#include "fs/TRV_TreeOverlap.h"
#include "logs/TRV_ProcessOp.h"
#include "rts/TRV_RtsLogManager.h"
#include "rts/TRV_RtsWorker.h"
#include "rules/TRV_SearchRuleList.h"
#include "scan/TRV_FileScanner.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

// Milliseconds the main loop waits for a change before it looks again at the stop event, the
// rescan requests and the monitor's failure.
constexpr uint32_t kChangeWait = 100;
// How long a new file waits for the close that ends its first writes.
constexpr std::chrono::milliseconds kSettleTime{200};
// Milliseconds that must pass before DoProcess updates the process time and the change rate again.
constexpr uint64_t kRateInterval = 200;
// Every entry with its details, hidden names, devices, FIFOs and sockets.
constexpr uint32_t kRescanParse =
    TRV_DIR_PARSE_FILES | TRV_DIR_PARSE_DIRS | TRV_DIR_PARSE_DETAILS | TRV_DIR_PARSE_SPECIAL | TRV_DIR_PARSE_HIDDEN;
// Bounds the recursion of RescanDirectory; directories more than this many levels below its
// starting point are not read.
constexpr uint32_t kRescanDepthLimit = 4096;
// Times of two files count as equal within this (100 ns units): file
// systems keep times with different precision.
constexpr uint64_t kTimeSlack = 20000000;

// Callers take 0 as an entry that is not there, which is a normal case: a file can vanish between
// its change and this read. The error code is dropped for that reason.
int ReadProperties(const char* path, tagTRV_FILE_INFO* info)
{
    uint32_t error = 0;
    return TRV_GetFileInfo(path, 0, info, &error);
}

// A link to a directory does not count as a directory, so it is copied or deleted as a single
// entry and the tree behind it is not entered.
int IsDirectory(const tagTRV_FILE_INFO& info)
{
    return (info.Attributes & TRV_FILE_ATTRIBUTE_DIRECTORY) && !(info.Attributes & TRV_FILE_ATTRIBUTE_REPARSE_POINT);
}

// A regular file, a symbolic link or a special file (FIFO, socket,
// device; SkipChange leaves those out without the system-files option):
// what a copy action handles.
int IsCopyable(const tagTRV_FILE_INFO& info)
{
    return (info.Attributes & TRV_FILE_ATTRIBUTE_REPARSE_POINT) || !(info.Attributes & TRV_FILE_ATTRIBUTE_DIRECTORY);
}

// A FIFO, socket or device.
int IsSpecial(uint32_t attributes)
{
    return (attributes & TRV_FILE_ATTRIBUTE_SYSTEM) && !(attributes & TRV_FILE_ATTRIBUTE_REPARSE_POINT);
}

// A temporary of a copy in progress (TRV_SafeCopy's ".name.hbk-tmp-...",
// a worker's link "name.hbk-link-N"): never an item of the destination a
// rescan removes.
int IsCopyTemporary(const char* name)
{
    // The first form needs the leading dot, the second may stand anywhere in the name:
    // ".a.txt.hbk-tmp-1" and "a.txt.hbk-link-3" are temporaries, "a.hbk-tmp-1" is not.
    return (name[0] == '.' && strstr(name, ".hbk-tmp-")) || strstr(name, ".hbk-link-");
}

}  // namespace

TRV_RtsManager::TRV_RtsManager(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile)
    : TRV_HbkProcessManager(config, userConfig, profile),
      m_Operation(userConfig),
      m_Results("Results", nullptr),
      m_ProcessLog(userConfig),
      m_Monitor(config, userConfig, &m_ChangeQueue),
      m_ActionManager(userConfig, this)
{
    SetProcessStatus(TRV_STATUS_IDLE);
    ResetAll();
    SetObjectValid(TRV_HbkProcessManager::IsObjectValid());
}

TRV_RtsManager::~TRV_RtsManager()
{
    // Returns at once when the run was stopped before, so destruction after a normal stop does not
    // write the logs twice.
    StopProcess(1);
    ClearAll();
}

// Brings everything a run gathers back to its start state. It also zeroes the switches taken from
// the operation's flags, so Init calls it first and sets those switches afterwards.
int TRV_RtsManager::ResetAll()
{
    Reset();
    m_ProcessFiles = 0;
    m_ProcessSpace = 0;
    m_ErrorFiles = 0;
    m_ChangeRate = 0;
    m_Unsynced = 0;
    m_RunState.Clear();
    {
        std::lock_guard<std::mutex> lock(m_HiddenLock);
        m_HiddenSeen.clear();
        m_OwnersSeen.clear();
        m_HiddenLeftOut = 0;
    }
    m_LinkNames.Clear();
    {
        std::lock_guard<std::mutex> lock(m_DirLock);
        // Ids are positions in m_DirPaths and start at 0 again after this, so no id of an earlier
        // run may still be in use. DoProcess clears m_DirTime at both of its ends, which drops
        // them there.
        m_DirIds.clear();
        m_DirPaths.clear();
        m_CreatedDirs.clear();
    }
    m_DirTimes = 0;
    m_DestRootMade = 0;
    m_SyncSystemFiles = 0;
    m_SyncHiddenFiles = 0;
    m_Failure.clear();
    SetStatusString("");
    m_ProcessLog.Clear();
    SetProcessStatus(TRV_STATUS_IDLE);
    return 1;
}

// The counters keep the figures of a finished run until the next Init reaches this through
// ResetAll, so status and results can still be read after the stop.
int TRV_RtsManager::Reset()
{
    m_TotalActions = 0;
    m_TotalDirs = 0;
    m_SyncFiles = 0;
    m_SyncSpace = 0;
    m_ProcessTime = 0;
    m_ConsErrors = 0;
    m_ErrorText[0] = 0;
    return 1;
}

int TRV_RtsManager::ClearAll()
{
    // The list, the map of numbers and the waiting count describe the same held-back files and
    // have to be emptied together.
    m_NewFiles.clear();
    m_NewFileNumbers.clear();
    m_NewFilesWaiting = 0;
    m_ChangeQueue.ClearAll();
    m_ActionManager.ClearAll();
    return 1;
}

int TRV_RtsManager::IsRunning() const
{
    const uint32_t status = GetProcessStatus();
    return status == TRV_STATUS_RUNNING || status == 12;
}

// Prepares one run: old state is dropped, the settings are copied, and both ends are resolved and
// compared before anything is watched. The destination directory may be created here, so the
// checks that can refuse it without touching the disk come before that step.
int TRV_RtsManager::Init(const TRV_RtsOperation* operation, const char* commandName)
{
    if (IsRunning()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_RtsManager::Init: already running");
        return 0;
    }
    ResetAll();
    ClearAll();
    if (!operation || !m_Operation.SetContent(operation)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_RtsManager::Init: cannot copy RTS operation");
        SetProcessStatus(TRV_STATUS_FAILED);
        return 0;
    }
    m_Operation.SetCommandName(commandName ? commandName : "");
    const uint32_t flags = m_Operation.GetCopyMetaData();
    m_SyncSystemFiles = (flags & TRV_RTS_FLAG_SYSTEM_FILES) ? 1 : 0;
    m_SyncHiddenFiles = (flags & TRV_RTS_FLAG_HIDDEN_FILES) ? 1 : 0;
    m_DirTimes = (flags & TRV_RTS_FLAG_DIR_TIMES) ? 1 : 0;
    m_ActionManager.SetDebugLevel(0);
    // Without a worker no action would ever run.
    if (m_Operation.GetSyncThreads() == 0) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_RtsManager::Init: the number of sync threads (SyncThreads) must be at least 1");
        SetProcessStatus(TRV_STATUS_FAILED);
        return 0;
    }
    char source[TRV_MAX_PATH] = {};
    char dest[TRV_MAX_PATH] = {};
    uint32_t error = 0;
    // An end reached through a link is refused, whatever its spelling: the
    // run would mirror, or write into, a tree it was not given.
    for (const char* end : {m_Operation.GetSourceDir(), m_Operation.GetDestDir()}) {
        std::string link;
        if (TRV_EndsInSymbolicLink(end, &link)) {
            TRV_REPORT(TRV_LEVEL_ERROR, TRV_MSG_SCAN_INPUT_LINK, link.c_str());
            SetProcessStatus(TRV_STATUS_FAILED);
            return 0;
        }
    }
    if (!m_Operation.GetSourceDir()[0] || !TRV_GetCanonicalPath(m_Operation.GetSourceDir(), source, sizeof(source),
                                                                &error) || !TRV_IsDirExists(source)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "The specified source directory (%s) does not exist", m_Operation.GetSourceDir());
        SetProcessStatus(TRV_STATUS_FAILED);
        return 0;
    }
    if (!m_Operation.GetDestDir()[0]) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Destination directory is missing.");
        SetProcessStatus(TRV_STATUS_FAILED);
        return 0;
    }
    // A destination that would lie in the source (or hold it) is refused
    // before it is made: nothing is left in the source.
    const std::string planned = TRV_GetCanonicalPathOfNew(m_Operation.GetDestDir());
    // An empty planned path leaves the decision to the second overlap check, which runs once the
    // destination exists and can be resolved.
    if (!planned.empty() && TRV_IsTreeOverlap(source, m_Operation.GetDestDir())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "The source and destination directories are the same or one holds the other - %s, %s", source,
                   planned.c_str());
        SetProcessStatus(TRV_STATUS_FAILED);
        return 0;
    }
    // Remembered for DoProcess: a root made by this run is treated like any directory the run
    // creates and takes its source's times.
    m_DestRootMade = TRV_IsDirExists(m_Operation.GetDestDir()) ? 0 : 1;
    if (m_DestRootMade && !TRV_CreateDirectory(m_Operation.GetDestDir(), &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create the destination directory (ERR:%" PRIu32 ") - %s", error,
                   m_Operation.GetDestDir());
        SetProcessStatus(TRV_STATUS_FAILED);
        return 0;
    }
    if (!TRV_GetCanonicalPath(m_Operation.GetDestDir(), dest, sizeof(dest), &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot read the destination directory (ERR:%" PRIu32 ") - %s", error,
                   m_Operation.GetDestDir());
        SetProcessStatus(TRV_STATUS_FAILED);
        return 0;
    }
    tagTRV_FILE_INFO destInfo{};
    // Repeated on the resolved paths now that both directories exist. The device and inode read
    // here identify the destination later, in IsDestInSource, whatever path leads to it.
    if (TRV_IsTreeOverlap(source, dest) || !TRV_GetFileInfo(dest, 0, &destInfo, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "The source and destination directories are the same or one holds the other - %s, %s", source,
                   dest);
        SetProcessStatus(TRV_STATUS_FAILED);
        return 0;
    }
    // Each end still the directory its path named once resolved: an end
    // exchanged for a link meanwhile would have been resolved to the
    // directory behind the link.
    for (const auto& [given, resolved] : {std::pair<const char*, const char*>{m_Operation.GetSourceDir(), source},
                                          {m_Operation.GetDestDir(), dest}}) {
        tagTRV_FILE_INFO named{};
        tagTRV_FILE_INFO reached{};
        // Device and inode together identify one directory, so the given and the resolved path
        // must agree in both.
        if (TRV_EndsInSymbolicLink(given, nullptr) || !TRV_GetFileInfo(given, 0, &named, &error) ||
            !TRV_GetFileInfo(resolved, 0, &reached, &error) || named.Device != reached.Device ||
            named.Inode != reached.Inode) {
            char description[TRV_MAX_NAME];
            TRV_GetErrorDescr(TRV_ERR_DIR_CHANGED, description, sizeof(description));
            TRV_REPORT(TRV_LEVEL_ERROR, "%s - %s", description, given);
            SetProcessStatus(TRV_STATUS_FAILED);
            return 0;
        }
    }
    m_SourceRoot = source;
    m_DestRoot = dest;
    m_DestDevice = destInfo.Device;
    m_DestInode = destInfo.Inode;
    m_DestInSource.clear();
    m_PseudoFs.Init();
    m_PseudoFs.AddInput(source);
    // From here on the copied settings hold the resolved paths, so the monitor, which is started
    // with them, and m_SourceRoot and m_DestRoot share one spelling. BuildDestName and DirWritten
    // cut paths by length and depend on that.
    m_Operation.SetSourceDir(source);
    m_Operation.SetDestDir(dest);
    if (m_Operation.GetSaveSyncLog() && !m_SyncLog.Init(GetUserConfig(), &m_Operation)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_RtsManager::Init: cannot init sync actions log");
        return 0;
    }
    // Without rules EvaluateChange accepts each change, so there is nothing to prepare.
    if (m_Operation.GetRuleCount() &&
        !m_Operation.GetSearchRules()->Init(GetConfig(), GetUserConfig(), GetProfile(), nullptr)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_RtsManager::Init: cannot init file matching rules");
        return 0;
    }
    return 1;
}

// Marks the run as started before taking the lock, and takes the mark back when the lock fails, so
// that StopProcess finds nothing to finish for a run that did not begin.
int TRV_RtsManager::StartProcess()
{
    if (IsRunning()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_RtsManager::StartProcess: already running");
        return 0;
    }
    SetProcessStatus(TRV_STATUS_RUNNING);
    m_Started = 1;
    uint32_t error = 0;
    if (!Lock("TRV_RtsManager::StartProcess", &error)) {
        m_Started = 0;
        SetProcessStatus(TRV_STATUS_FAILED);
        return 0;
    }
    return 1;
}

// Sets the first end status from the result of DoProcess. StopProcess may still turn COMPLETED
// into COMPLETED_WITH_ERRORS.
uint32_t TRV_RtsManager::ThreadFunc()
{
    const int result = DoProcess();
    SetProcessStatus(result ? TRV_STATUS_COMPLETED : TRV_STATUS_FAILED);
    return result ? 1 : 0;
}

// On a failure the workers already started stay in m_Workers, and DoProcess stops them through
// StopWorkers. The one that failed is not in the list and is destroyed on return.
int TRV_RtsManager::StartWorkers()
{
    for (uint32_t i = 0; i < m_Operation.GetSyncThreads(); ++i) {
        auto worker = std::make_unique<TRV_RtsWorker>(GetConfig(), GetUserConfig(), this);
        if (!worker->IsObjectValid()) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_RtsManager::StartWorkers: Cannot create sync worker - %" PRIu32, i);
            return 0;
        }
        worker->SetWorkerId(i);
        if (!worker->StartProcess()) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_RtsManager::StartWorkers: Cannot start sync worker - %" PRIu32, i);
            return 0;
        }
        m_Workers.push_back(std::move(worker));
    }
    return 1;
}

void TRV_RtsManager::StopWorkers()
{
    // The stop events first, then one wake-up for every waiting worker.
    for (auto& worker : m_Workers)
        worker->GetStopEvent()->Set();
    m_ActionManager.WakeAll();
    // A worker is destroyed once its own StopAll has returned. As all stop events are set by then,
    // the workers finish side by side and the loop waits about as long as the slowest one needs.
    while (!m_Workers.empty()) {
        m_Workers.front()->StopAll();
        m_Workers.pop_front();
    }
}

// Returns 1 after a requested stop, and 0 when a part could not be started, the destination turned
// up inside the source or the watch failed. Those who handle actions start before the monitor, so
// the first change finds workers ready.
int TRV_RtsManager::DoProcess()
{
    using Clock = std::chrono::steady_clock;
    Clock::time_point counter = Clock::now();
    // Answers m_DestRoot for a path in the destination tree and an empty string for one outside
    // it.
    m_DirTime.SetWriteRoots([this](const std::string& path) {
        return TRV_IsPathInTree(m_DestRoot.c_str(), path.c_str()) ? m_DestRoot : std::string();
    });
    // The chain ends at the first part that does not start. The branch then stops the actions, the
    // workers and the directory times in the same order as the normal end of the run.
    if (!m_DirTime.StartProcess([this](uint32_t id, std::string* path) { return DirPath(id, path); }) ||
        !StartWorkers() || !m_ActionManager.StartProcess() || !m_Monitor.StartProcess(&m_Operation)) {
        m_Failure = m_Monitor.GetFailure();
        m_ActionManager.StopAll();
        StopWorkers();
        m_DirTime.StopAll();
        m_DirTime.ClearAll();
        return 0;
    }
    // A destination the run made takes its source's times once filled.
    if (m_DestRootMade)
        DirCreated(m_DestRoot);
    // What changed while no run watched (and what an earlier stop left
    // unsynced) is found by reading the tree once the watch is in place.
    Rescan(0);
    int result = 1;
    while (GetStopEvent()->Wait(0) != 1) {
        TRV_RtsChange* change = nullptr;
        // With new files held back the wait is 200 / 4 = 50 ms, so that on an idle loop a file is
        // released soon after its settle time and not up to 100 ms later.
        const uint32_t wait = m_NewFiles.empty() ? kChangeWait : static_cast<uint32_t>(kSettleTime.count() / 4);
        if (m_ChangeQueue.GetNextChange(wait, &change)) {
            TakeChange(change);
            // The change must not be used after this. TakeChange has copied the names it keeps by
            // then.
            m_ChangeQueue.ReleaseChange(change);
        }
        ReleaseNewFiles(0);
        if (m_Monitor.TakeRescanRequests()) {
            // The kernel dropped changes: the tree is read again, and what
            // the destination holds beyond the source goes too.
            TRV_REPORT(TRV_LEVEL_WARNING, "Changes of the source directory were lost; reading the whole tree again - %s",
                       m_SourceRoot.c_str());
            Rescan(1);
        }
        // Looked at after the change and the rescan, because both can set it through
        // IsDestInSource.
        if (!m_DestInSource.empty()) {
            m_Failure = "The destination directory appeared inside the source directory";
            AddProcessError("The source and destination directories are the same or one holds the other",
                            m_DestInSource.c_str(), TRV_ERR_CRITICAL, 0);
            result = 0;
            break;
        }
        const std::string failure = m_Monitor.GetFailure();
        if (!failure.empty()) {
            m_Failure = failure;
            AddProcessError("The source directory is no longer watched completely", m_SourceRoot.c_str(),
                            TRV_ERR_CRITICAL, 0);
            result = 0;
            break;
        }
        const uint64_t elapsed =
            static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - counter).count());
        if (elapsed >= kRateInterval) {
            counter = Clock::now();
            // Adds the time really measured, not the fixed interval, as one pass through the loop
            // can take much longer, for example with a rescan of a large tree.
            m_ProcessTime.fetch_add(elapsed);
            const uint32_t changes = m_Monitor.GetTotalChanges();
            const uint64_t time = m_ProcessTime.load();
            // Changes per minute over the whole run, not over the last interval: 90 changes in
            // 180,000 ms are 90 / 3 = 30. With no changes or no time yet the rate is 0, which also
            // avoids a division by zero.
            m_ChangeRate = changes && time ? changes / (static_cast<double>(time) / 60000.0) : 0.0;
        }
    }
    // The monitor stops before the rest, so that the held-back files can be turned into actions
    // without new changes joining them. Changes still in the queue are no longer taken;
    // StopProcess clears them.
    m_Monitor.StopAll();
    // New files still held back are actions not carried out: the stop
    // logs them with the others.
    ReleaseNewFiles(1);
    m_ActionManager.StopAll();
    StopWorkers();
    // The directories written into last get their times now.
    m_DirTime.StopAll();
    // This has to follow StopWorkers: a file written into a directory after its times were set
    // would move its modification time again.
    m_DirTime.FlushAll();
    m_DirTime.ClearAll();
    return result;
}

// Decides what happens to one change. A new file is not copied at once, as its first writes may
// still be going on: it is held in m_NewFiles until its close (MODIFIED) or the end of
// kSettleTime, which gives one copy instead of two. Other changes go straight on to AddSyncAction.
void TRV_RtsManager::TakeChange(const TRV_RtsChange* change)
{
    if (change->ChangeType == TRV_RTS_CHANGE_MODIFIED) {
        // The close after a new file's first writes: its one copy follows.
        if (m_NewFileNumbers.erase(change->FullName))
            m_NewFilesWaiting = static_cast<uint32_t>(m_NewFileNumbers.size());
    } else if (change->ChangeType != TRV_RTS_CHANGE_ADDED) {
        // A rename or deletion may concern a file held back (or the
        // directory it is in): what came before it goes first.
        ReleaseNewFiles(1);
    }
    tagTRV_FILE_INFO info{};
    if ((change->ChangeType == TRV_RTS_CHANGE_ADDED || change->ChangeType == TRV_RTS_CHANGE_RENAMED_TO) &&
        ReadProperties(change->FullName.c_str(), &info) && IsDirectory(info) &&
        IsDestInSource(change->FullName, info.Device, info.Inode, 1))
        return;
    tagTRV_RTS_ACTION_DATA data;
    if (!EvaluateChange(change) || !ProcessChange(change, &data))
        return;
    // A symbolic link has no writes to wait for and is queued at once, as are directories.
    if (change->ChangeType == TRV_RTS_CHANGE_ADDED && data.ActionType == TRV_RTS_ACTION_COPY_FILE &&
        ReadProperties(change->FullName.c_str(), &info) && !(info.Attributes & TRV_FILE_ATTRIBUTE_REPARSE_POINT)) {
        tagNEW_FILE file;
        file.Path = change->FullName;
        file.RootLength = change->RootLength;
        file.Since = std::chrono::steady_clock::now();
        // The number tells entries of one path apart. Two ADDED changes for the same path leave
        // entries 7 and 8 in m_NewFiles while the map holds 8, so ReleaseNewFiles drops entry 7
        // and copies for entry 8.
        file.Number = ++m_NewFileCount;
        m_NewFileNumbers[file.Path] = file.Number;
        m_NewFiles.push_back(std::move(file));
        m_NewFilesWaiting = static_cast<uint32_t>(m_NewFileNumbers.size());
        return;
    }
    AddSyncAction(&data);
}

// Compares by device and inode, so the destination is recognized under any name. With ancestors
// set, a directory that holds the destination counts too; RescanDirectory passes 0, because it
// goes down level by level and meets the destination itself. The first path found is kept for the
// message, and DoProcess ends the run because of it.
int TRV_RtsManager::IsDestInSource(const std::string& path, uint64_t device, uint64_t inode, int ancestors)
{
    // A directory moved or mounted into the source that is (or holds) the
    // destination would be copied into itself without end.
    if ((device == m_DestDevice && inode == m_DestInode) ||
        (ancestors && TRV_IsTreeAncestor(device, inode, m_DestRoot.c_str()))) {
        if (m_DestInSource.empty())
            m_DestInSource = path;
        return 1;
    }
    return 0;
}

// Entries stand in the order they were added, so the loop can end at the first one that is too
// young; all set to 1 releases them whatever their age. The copy is built from a MODIFIED change,
// so ProcessChange reads the size afresh, and a file that is gone by now gives no action.
void TRV_RtsManager::ReleaseNewFiles(int all)
{
    const auto now = std::chrono::steady_clock::now();
    while (!m_NewFiles.empty() && (all || now - m_NewFiles.front().Since >= kSettleTime)) {
        const tagNEW_FILE file = std::move(m_NewFiles.front());
        m_NewFiles.pop_front();
        auto waiting = m_NewFileNumbers.find(file.Path);
        // Copied at its close already, or held back again by a later entry.
        if (waiting == m_NewFileNumbers.end() || waiting->second != file.Number)
            continue;
        m_NewFileNumbers.erase(waiting);
        m_NewFilesWaiting = static_cast<uint32_t>(m_NewFileNumbers.size());
        TRV_RtsChange change;
        change.ChangeType = TRV_RTS_CHANGE_MODIFIED;
        change.FullName = file.Path;
        change.RootLength = file.RootLength;
        tagTRV_RTS_ACTION_DATA data;
        if (EvaluateChange(&change) && ProcessChange(&change, &data))
            AddSyncAction(&data);
    }
}

int TRV_RtsManager::StopProcess(int)
{
    TRV_RtsLogManager logManager(GetConfig(), GetUserConfig());
    // Once per run: a run that ended on its own (a failure) is stopped too.
    if (!m_Started.exchange(0))
        return 1;
    Unlock(__FILE__);
    // What was not carried out before the stop is logged as not
    // synchronized; the next start reads the tree again and completes it.
    m_Unsynced = m_ActionManager.ClearAll();
    m_ChangeQueue.ClearAll();
    if (m_Unsynced) {
        TRV_REPORT(TRV_LEVEL_WARNING, "%" PRIu32 " changes were not synchronized before the stop; the next start completes them",
                   m_Unsynced.load());
    }
    // Attributes that could not be set: one line with their count.
    if (m_RunState.GetXattrsNotSet()) {
        m_RunState.Report(nullptr, &m_ProcessLog, TRV_PROCESS_OP_SYNC);
        m_ErrorFiles.fetch_add(1);
    }
    UpdateResults();
    // A failed run keeps its status; a completed one changes with a single error, including the
    // line for attributes just added above.
    if (GetProcessStatus() == TRV_STATUS_COMPLETED && m_ErrorFiles.load())
        SetProcessStatus(TRV_STATUS_COMPLETED_WITH_ERRORS);
    if (m_Operation.GetSaveSyncLog())
        m_SyncLog.Flush(1);
    if (m_Operation.GetSaveTaskLog())
        logManager.SaveTaskLog(this);
    if (m_ProcessLog.GetErrorCount() && m_Operation.GetSaveErrorLog())
        logManager.SaveErrorLog(this);
    if (!m_Failure.empty())
        SetStatusString(m_Failure.c_str());
    return 1;
}

// Builds the list of figures anew from the counters. It needs m_Unsynced to be final, so
// StopProcess calls it after the actions are cleared. The optional fields appear when their count
// is above zero.
void TRV_RtsManager::UpdateResults()
{
    m_Results.Clear();
    char text[TRV_MAX_NAME];
    char clock[TRV_MAX_NAME];
    TRV_HbkGetNowTexts(1027, text, sizeof(text), clock, sizeof(clock));
    m_Results.AddField("Date", text, 0);
    m_Results.AddField("Time", clock, 0);
    m_Results.AddField("Total Changes", m_Monitor.GetTotalChanges(), 1);
    snprintf(text, sizeof(text), "%.0f CH/Min", m_ChangeRate.load());
    m_Results.AddField("Change Rate", text, 1);
    TRV_FormatTime(m_ProcessTime.load(), text, sizeof(text));
    m_Results.AddField("Process Time", text, 1);
    m_Results.AddField("Sync Files", m_SyncFiles.load(), 1);
    TRV_FormatSize(m_SyncSpace.load(), text, sizeof(text));
    m_Results.AddField("Sync Space", text, 1);
    if (m_Unsynced.load())
        m_Results.AddField("Not Synchronized", m_Unsynced.load(), 1);
    // What the hidden-items setting left out, and how to keep it.
    if (const uint32_t hidden = m_HiddenLeftOut.load()) {
        const std::string said = std::to_string(hidden) + " (names that begin with \".\"; -sync_hidden syncs them)";
        m_Results.AddField("Hidden Entries Left Out", said.c_str(), 1);
    }
    m_RunState.Report(&m_Results, nullptr, TRV_PROCESS_OP_SYNC);
}

// Logs the text with the description of the code in parentheses; a null text or path becomes an
// empty one. Each call also raises m_ErrorFiles, and that count makes StopProcess report a
// completed run as one with errors. The last argument is not read.
int TRV_RtsManager::AddProcessError(const char* text, const char* path, uint32_t code, int)
{
    char description[TRV_MAX_NAME] = {};
    TRV_GetErrorDescr(code, description, sizeof(description));
    m_ProcessLog.AddError(TRV_PROCESS_OP_SYNC, code, path ? path : "", "%s (%s)", text ? text : "", description);
    m_ErrorFiles.fetch_add(1);
    // A full disk is also kept as a text of its own, cut to the size of m_ErrorText, until Reset
    // empties it.
    if (code == TRV_ERR_DISK_FULL)
        TRV_StrnCpy(m_ErrorText, description, sizeof(m_ErrorText));
    return 1;
}

// Takes the final state of an action: it writes the sync log line, records an action the stop left
// unrun as an error, and keeps the count of failures in a row.
void TRV_RtsManager::ActionReleased(TRV_RtsAction* action)
{
    // Superseded by a newer action for the same destination, which is
    // logged and counted in its place.
    if (action->ActionStatus == TRV_STATUS_CANCELED)
        return;
    if (m_Operation.GetSaveSyncLog())
        m_SyncLog.AddAction(action);
    if (action->ActionStatus == TRV_STATUS_IDLE || action->ActionStatus == TRV_STATUS_PENDING) {
        // Left unrun by the stop.
        AddProcessError("Not Synchronized Before the Stop",
                        action->DestName.empty() ? action->SourceName.c_str() : action->DestName.c_str(),
                        TRV_ERR_STOPPED, 0);
    }
    // Two failures followed by a success give 1, 2 and 0. A canceled action has returned above and
    // leaves the count as it is.
    if (action->ActionStatus != TRV_STATUS_FAILED)
        m_ConsErrors = 0;
    else
        m_ConsErrors.fetch_add(1);
}

// Logs the attempt and leaves the error counters alone, because a postponed action is to be tried
// again and is judged when it is released.
void TRV_RtsManager::ActionPostponed(TRV_RtsAction* action)
{
    if (m_Operation.GetSaveSyncLog())
        m_SyncLog.AddAction(action);
}

// Puts the part of the path below the watched root under the destination root. With root length 9,
// "/data/src/a/b.txt" leaves "/a/b.txt", and under "/backup" it becomes "/backup/a/b.txt". The
// path of the root itself gives the destination root, and the slash is handled apart for a
// destination of "/".
std::string TRV_RtsManager::BuildDestName(const std::string& path, uint32_t rootLength) const
{
    std::string relative = path.size() > rootLength ? path.substr(rootLength) : std::string();
    if (!relative.empty() && relative[0] == '/')
        relative.erase(0, 1);
    std::string dest = m_DestRoot;
    if (dest.size() > 1 && dest.back() == '/')
        dest.pop_back();
    if (relative.empty())
        return dest;
    return dest == "/" ? dest + relative : dest + "/" + relative;
}

// Unlike a hidden entry, a special file left out is recorded as an error, so a run that meets one
// does not end as plainly completed.
void TRV_RtsManager::LeaveOut(const std::string& path)
{
    m_RunState.AddSpecialLeftOut();
    AddProcessError("Special File Left Out (FIFO, Socket or Device)", path.c_str(), TRV_ERR_INVALID_FILE, 0);
}

// Looks for a name that begins with a dot anywhere below the root, so a file inside a hidden
// directory counts as hidden too. With the root "/home/.x/src" (12 characters) the scan starts at
// position 12: "/home/.x/src/a/.git/c" is hidden because of ".git", while the ".x" of the root has
// no say. Starting at 1 or later keeps the look at the previous character inside the string.
int TRV_RtsManager::IsHiddenBelowRoot(const std::string& path, uint32_t rootLength) const
{
    if (m_SyncHiddenFiles)
        return 0;
    for (size_t at = std::max<size_t>(rootLength, 1); at < path.size(); ++at) {
        if (path[at] == '.' && path[at - 1] == '/')
            return 1;
    }
    return 0;
}

void TRV_RtsManager::LeaveOutHidden(const std::string& path)
{
    // The set stops growing at 100,000 names to bound its memory, and the count stays at that
    // number even when more names come.
    std::lock_guard<std::mutex> lock(m_HiddenLock);
    // A name made again and again (an editor's swap file) is one entry.
    if (m_HiddenSeen.size() < 100000 && m_HiddenSeen.insert(path).second)
        m_HiddenLeftOut.fetch_add(1);
}

void TRV_RtsManager::OwnerNotKept(const std::string& dest)
{
    // The same limit of 100,000 holds here, and m_HiddenLock guards this second set as well.
    std::lock_guard<std::mutex> lock(m_HiddenLock);
    // A file copied again at each edit is one entry.
    if (m_OwnersSeen.size() < 100000 && m_OwnersSeen.insert(dest).second)
        m_RunState.AddOwnerNotKept();
}

// Judges an entry by its attributes alone, so an ordinary file inside a hidden directory passes
// here; IsHiddenBelowRoot catches that case by the path. A symbolic link is not treated as
// special, even with the system attribute set.
int TRV_RtsManager::SkipChange(uint32_t attributes) const
{
    return ((attributes & TRV_FILE_ATTRIBUTE_SYSTEM) && !(attributes & TRV_FILE_ATTRIBUTE_REPARSE_POINT) &&
            !m_SyncSystemFiles) ||
           ((attributes & TRV_FILE_ATTRIBUTE_HIDDEN) && !m_SyncHiddenFiles);
}

// Asks the search rules whether the changed path takes part in the sync. The rules work on a file
// task, so one is filled from the path and, where the entry still exists, from its properties.
int TRV_RtsManager::EvaluateChange(const TRV_RtsChange* change)
{
    if (!m_Operation.GetRuleCount())
        return 1;
    TRV_FileTask task;
    task.SetTaskType(1);
    task.SetFullName(change->FullName.c_str());
    task.SetFileName(TRV_GetFileName(change->FullName.c_str()));
    char directory[TRV_MAX_PATH] = {};
    TRV_GetDirName(change->FullName.c_str(), directory, sizeof(directory));
    task.SetDirName(directory);
    task.SetFileExt(TRV_GetExtension(change->FullName.c_str()));
    // A removed path or the old name of a rename has nothing left to read, so for these the rules
    // have the names to go by, without size, date or attributes.
    if (change->ChangeType != TRV_RTS_CHANGE_REMOVED && change->ChangeType != TRV_RTS_CHANGE_RENAMED) {
        tagTRV_FILE_INFO info{};
        if (ReadProperties(change->FullName.c_str(), &info)) {
            task.SetSize(info.Size);
            task.SetFileDate(info.FileDate);
            task.SetAttributes(info.Attributes);
        }
    }
    tagTRV_SEARCH_RESULT result{};
    result.State = TRV_SEARCH_STATE_NO_MATCH;
    result.Status = TRV_SEARCH_STATUS_IDLE;
    // Both must hold. The state starts as no match, so a rule check that fails leaves the change
    // out.
    return m_Operation.GetSearchRules()->DoProcess(&task, GetStopEvent(), 0, &result) &&
           result.State == TRV_SEARCH_STATE_MATCH;
}

// Turns one change into the action that brings the destination in line, and returns 0 when there
// is nothing to queue. The state of the trees at this moment decides, not the state when the
// change was noted: a file added and already gone again gives no action.
int TRV_RtsManager::ProcessChange(const TRV_RtsChange* change, tagTRV_RTS_ACTION_DATA* data)
{
    tagTRV_FILE_INFO info{};
    switch (change->ChangeType) {
    case TRV_RTS_CHANGE_ADDED:
    case TRV_RTS_CHANGE_MODIFIED:
        if (!ReadProperties(change->FullName.c_str(), &info))
            return 0;
        if (IsHiddenBelowRoot(change->FullName, change->RootLength)) {
            // Said for the hidden entry itself, not for each file made in it.
            if ((info.Attributes & TRV_FILE_ATTRIBUTE_HIDDEN) && change->ChangeType == TRV_RTS_CHANGE_ADDED)
                LeaveOutHidden(change->FullName);
            return 0;
        }
        // SkipChange below drops the entry without a word, so it is reported here first, at ADDED
        // and not again at each later write.
        if (IsSpecial(info.Attributes) && !m_SyncSystemFiles && change->ChangeType == TRV_RTS_CHANGE_ADDED &&
            !((info.Attributes & TRV_FILE_ATTRIBUTE_HIDDEN) && !m_SyncHiddenFiles))
            LeaveOut(change->FullName);
        if (SkipChange(info.Attributes))
            return 0;
        if (IsDirectory(info)) {
            if (change->ChangeType == TRV_RTS_CHANGE_MODIFIED)
                return 0;
            data->ActionType = TRV_RTS_ACTION_CREATE_DIR;
            data->SourceName = change->FullName;
            data->DestName = BuildDestName(change->FullName, change->RootLength);
            return 1;
        }
        if (!IsCopyable(info))
            return 0;
        data->ActionType = TRV_RTS_ACTION_COPY_FILE;
        data->SourceName = change->FullName;
        data->DestName = BuildDestName(change->FullName, change->RootLength);
        data->FileSize = info.Size;
        return 1;
    case TRV_RTS_CHANGE_REMOVED: {
        // The source entry is gone, so the copy in the destination tells whether a file or a whole
        // directory has to go. Without a copy there is nothing to delete.
        const std::string dest = BuildDestName(change->FullName, change->RootLength);
        if (IsHiddenBelowRoot(change->FullName, change->RootLength) || !ReadProperties(dest.c_str(), &info) ||
            SkipChange(info.Attributes))
            return 0;
        data->DestName = dest;
        if (IsDirectory(info)) {
            data->ActionType = TRV_RTS_ACTION_DELETE_DIR;
        } else {
            data->ActionType = TRV_RTS_ACTION_DELETE_FILE;
            data->FileSize = info.Size;
        }
        return 1;
    }
    case TRV_RTS_CHANGE_RENAMED:
        // The first half of a rename gives no action; its id and name wait in the monitor for the
        // second half.
        m_Monitor.SetRenameFrom(change->ChangeId, change->FullName);
        return 0;
    case TRV_RTS_CHANGE_RENAMED_TO: {
        // The two halves belong together when their ids follow each other: an old name with id 41
        // pairs with a new name with id 42. With any other distance the stored name is that of a
        // different rename and must not be used.
        if (m_Monitor.GetRenameFromChangeId() != change->ChangeId - 1 ||
            !ReadProperties(change->FullName.c_str(), &info))
            return 0;
        // Where the old name lies in the destination. Both names are cut with the same root
        // length, so they must be below the same root.
        const std::string from = BuildDestName(m_Monitor.GetRenameFromFullName(), change->RootLength);
        if (IsHiddenBelowRoot(change->FullName, change->RootLength)) {
            // Renamed to a hidden name: left out from now on, so the copy
            // of its old name goes, as the source no longer has it.
            if (info.Attributes & TRV_FILE_ATTRIBUTE_HIDDEN)
                LeaveOutHidden(change->FullName);
            tagTRV_FILE_INFO old{};
            // A rename from one hidden name to another, or of an entry that was not copied, leaves
            // nothing in the destination to remove.
            if (IsHiddenBelowRoot(m_Monitor.GetRenameFromFullName(), change->RootLength) ||
                !ReadProperties(from.c_str(), &old))
                return 0;
            data->DestName = from;
            data->ActionType = IsDirectory(old) ? TRV_RTS_ACTION_DELETE_DIR : TRV_RTS_ACTION_DELETE_FILE;
            data->FileSize = IsDirectory(old) ? 0 : old.Size;
            return 1;
        }
        if (SkipChange(info.Attributes))
            return 0;
        // In a rename action SourceName is the old path inside the destination, not a path of the
        // source. Where the case turns into a copy or a new directory below, it is set to the
        // source path instead.
        data->SourceName = from;
        data->DestName = BuildDestName(change->FullName, change->RootLength);
        if (IsDirectory(info)) {
            data->ActionType = TRV_RTS_ACTION_RENAME_DIR;
            // The old name never reached the destination (a hidden or
            // excluded name): the directory is made and what it holds is
            // read as at the start.
            if (!TRV_IsPathExists(from.c_str())) {
                data->ActionType = TRV_RTS_ACTION_CREATE_DIR;
                data->SourceName = change->FullName;
                RescanDirectory(change->FullName, data->DestName, 0, 0);
            }
        } else {
            data->ActionType = TRV_RTS_ACTION_RENAME_FILE;
            // The path in the source goes along as well, since SourceName is taken by the old name
            // in the destination.
            data->NewSourceName = change->FullName;
            data->FileSize = info.Size;
            // The old name never reached the destination (an editor's
            // temporary file saved over the real one): the new name is
            // copied instead.
            if (!TRV_IsPathExists(from.c_str())) {
                data->ActionType = TRV_RTS_ACTION_COPY_FILE;
                data->SourceName = change->FullName;
                data->NewSourceName.clear();
            }
        }
        return 1;
    }
    default:
        return 0;
    }
}

// Queues an action and counts it once it is accepted; changes and rescans both come through here,
// so m_TotalActions covers the two.
int TRV_RtsManager::AddSyncAction(const tagTRV_RTS_ACTION_DATA* data)
{
    if (!m_ActionManager.AddAction(data))
        return 0;
    m_TotalActions.fetch_add(1);
    return 1;
}

// Compares the whole source with the destination and queues the differences. With deletions 0, as
// at the start, entries found in the destination alone stay; with 1, after lost changes, they are
// deleted, because their removal from the source may be among the changes that were dropped.
int TRV_RtsManager::Rescan(int deletions)
{
    // The names of files of several names are all known once it is read.
    m_Rescanning = 1;
    RescanDirectory(m_SourceRoot, m_DestRoot, deletions, 0);
    m_Rescanning = 0;
    return 1;
}

// Gives the other hard-linked names of a file. Names already recorded are answered from
// m_LinkNames; otherwise the tree is searched once and the result is recorded, so the next call
// for that file is quick. The search is left out during a rescan, which is gathering the names
// itself, and with search rules, because FindNames does not apply them and could return names the
// rules exclude.
std::vector<std::string> TRV_RtsManager::OtherNames(const std::string& path, const tagTRV_FILE_INFO& info)
{
    std::vector<std::string> others = m_LinkNames.Others(info.Device, info.Inode, path);
    if (!others.empty() || m_Rescanning.load() || m_Operation.GetRuleCount())
        return others;
    others = FindNames(path, info);
    for (const std::string& name : others)
        m_LinkNames.Add(info.Device, info.Inode, name);
    return others;
}

// Walks the source with a list of directories still to read instead of recursion. It ends early
// once the link count is accounted for: a file with 3 links has 2 names besides the given one, so
// after 2 finds no further directory is opened. A stop request ends it too, and a directory that
// cannot be read is passed over, so the list may be incomplete.
std::vector<std::string> TRV_RtsManager::FindNames(const std::string& path, const tagTRV_FILE_INFO& info)
{
    std::vector<std::string> found;
    std::vector<std::string> pending{m_SourceRoot};
    auto child = [](const std::string& parent, const char* name) {
        return parent == "/" ? parent + name : parent + "/" + name;
    };
    while (!pending.empty() && found.size() + 1 < info.HardLinks && GetStopEvent()->Wait(0) != 1) {
        const std::string dir = pending.back();
        pending.pop_back();
        TRV_Directory list;
        uint32_t error = 0;
        if (!list.Parse(dir.c_str(), "*", kRescanParse, 0, 0, &error))
            continue;
        for (const tagTRV_DIR_ITEM* item = list.GetFileList()->First; item; item = item->Next) {
            if (item->Inode != info.Inode || item->Device != info.Device || item->LinkFlag ||
                SkipChange(item->Attributes))
                continue;
            const std::string name = child(dir, item->Name);
            if (name != path)
                found.push_back(name);
        }
        for (const tagTRV_DIR_ITEM* item = list.GetDirList()->First; item; item = item->Next) {
            // Names of one file share its file system.
            if (item->LinkFlag || item->Device != info.Device || SkipChange(item->Attributes))
                continue;
            const std::string name = child(dir, item->Name);
            if (!m_Monitor.IsExcluded(name.c_str()))
                pending.push_back(name);
        }
    }
    return found;
}

// Gives a path a fixed number, the position where it stands in m_DirPaths: the first path gets 0,
// the second 1, and asking for the first again gives 0. The vector and the map must grow together
// under the lock, and no entry is removed during a run, so an id stays good until ResetAll.
uint32_t TRV_RtsManager::DirId(const std::string& path)
{
    std::lock_guard<std::mutex> lock(m_DirLock);
    const auto found = m_DirIds.find(path);
    if (found != m_DirIds.end())
        return found->second;
    const auto id = static_cast<uint32_t>(m_DirPaths.size());
    m_DirPaths.push_back(path);
    m_DirIds.emplace(path, id);
    return id;
}

// The way back from an id to its path, used by m_DirTime. An id that was not given out returns 0
// and leaves path unchanged.
int TRV_RtsManager::DirPath(uint32_t id, std::string* path)
{
    std::lock_guard<std::mutex> lock(m_DirLock);
    if (id >= m_DirPaths.size())
        return 0;
    *path = m_DirPaths[id];
    return 1;
}

// Notes a directory the run has made and has its times set. The path must be in m_CreatedDirs
// before DirWritten is called, which otherwise ignores it when directory times are not
// synchronized in general.
void TRV_RtsManager::DirCreated(const std::string& dest)
{
    {
        std::lock_guard<std::mutex> lock(m_DirLock);
        m_CreatedDirs.insert(dest);
    }
    DirWritten(dest);
    char parent[TRV_MAX_PATH] = {};
    // A new entry changes the modification time of the directory that holds it, so the parent is
    // due as well. The parent of the root lies outside the destination and is left alone.
    if (dest != m_DestRoot && TRV_GetDirName(dest.c_str(), parent, sizeof(parent)))
        DirWritten(parent);
}

// Asks for the times of a destination directory to be set from its counterpart in the source.
// Without the directory times option this is done for directories the run created itself; those
// that were there before keep the times they get from the writes.
void TRV_RtsManager::DirWritten(const std::string& dir)
{
    if (dir.empty() || !TRV_IsPathInTree(m_DestRoot.c_str(), dir.c_str()))
        return;
    if (!m_DirTimes) {
        std::lock_guard<std::mutex> lock(m_DirLock);
        if (!m_CreatedDirs.count(dir))
            return;
    }
    // The reverse of BuildDestName: with the roots "/data/src" and "/backup", "/backup/a" is cut
    // to "/a" and becomes "/data/src/a". Below a destination root of "/" the cut already leaves
    // "a" without a slash.
    std::string relative = dir.substr(m_DestRoot.size());
    std::string source = m_SourceRoot;
    if (!relative.empty()) {
        if (relative[0] == '/')
            relative.erase(0, 1);
        source = source == "/" ? source + relative : source + "/" + relative;
    }
    m_DirTime.SyncDirsTime(DirId(source), DirId(dir));
}

// Compares one directory with its counterpart and goes down into its subdirectories. Missing or
// differing entries are queued first, and then, with deletions set, what the destination alone
// holds. The device and inode are those the parent's listing showed; both are 0 for the starting
// directory, which skips that check.
void TRV_RtsManager::RescanDirectory(const std::string& source, const std::string& dest, int deletions,
                                     uint32_t depth, uint64_t device, uint64_t inode)
{
    if (depth > kRescanDepthLimit || !m_DestInSource.empty() || GetStopEvent()->Wait(0) == 1)
        return;
    TRV_Directory sourceList;
    TRV_Directory destList;
    uint32_t error = 0;
    // Returning here also keeps the destination untouched: with an unreadable source taken as an
    // empty one, the deletions below would remove all of its copy.
    if (!sourceList.Parse(source.c_str(), "*", kRescanParse, 0, 0, &error)) {
        AddProcessError("Cannot Parse Source Directory", source.c_str(), error, 0);
        return;
    }
    // The directory its parent's listing showed, not one exchanged for it
    // since (a link to a directory elsewhere).
    if ((device || inode) && (sourceList.GetDevice() != device || sourceList.GetInode() != inode)) {
        AddProcessError("Cannot Parse Source Directory", source.c_str(), TRV_ERR_DIR_CHANGED, 0);
        return;
    }
    // A destination directory that is missing or cannot be read is no error. Each source entry
    // then counts as missing, and no deletions are made at this level.
    const int haveDest = destList.Parse(dest.c_str(), "*", kRescanParse, 0, 0, &error);
    auto child = [](const std::string& parent, const char* name) {
        return parent == "/" ? parent + name : parent + "/" + name;
    };
    for (const tagTRV_DIR_ITEM* item = sourceList.GetFileList()->First; item; item = item->Next) {
        const std::string from = child(source, item->Name);
        if ((item->Attributes & TRV_FILE_ATTRIBUTE_HIDDEN) && !m_SyncHiddenFiles)
            LeaveOutHidden(from);
        if (IsSpecial(item->Attributes) && !m_SyncSystemFiles &&
            !((item->Attributes & TRV_FILE_ATTRIBUTE_HIDDEN) && !m_SyncHiddenFiles))
            LeaveOut(from);
        if (SkipChange(item->Attributes))
            continue;
        if (m_Operation.GetRuleCount()) {
            TRV_RtsChange change;
            change.FullName = from;
            // Presented as a modification so that EvaluateChange reads size, date and attributes
            // for the rules.
            change.ChangeType = TRV_RTS_CHANGE_MODIFIED;
            if (!EvaluateChange(&change))
                continue;
        }
        // A file of several names: each name is known before its copy, so
        // that the first copied is linked to the others; a destination
        // that holds them as separate files has them linked.
        const int linked = !item->LinkFlag && !IsSpecial(item->Attributes) && item->HardLinks > 1;
        if (linked)
            m_LinkNames.Add(item->Device, item->Inode, from);
        tagTRV_DIR_ITEM* other = nullptr;
        // The file counts as up to date when size and kind agree and the times lie within
        // kTimeSlack, 20,000,000 units of 100 ns or 2 seconds. A copy 1.5 seconds apart from its
        // source is left alone, one 3 seconds apart is copied again. For symbolic links the time
        // is not compared. The content is not read, so a change that keeps both size and time goes
        // unnoticed here.
        if (haveDest && destList.GetFile(item->Name, &other) && other && other->Size == item->Size &&
            other->LinkFlag == item->LinkFlag && (!linked || other->HardLinks > 1) &&
            (item->LinkFlag || (other->ModificationDate + kTimeSlack >= item->ModificationDate &&
                                item->ModificationDate + kTimeSlack >= other->ModificationDate)))
            continue;
        tagTRV_RTS_ACTION_DATA data;
        data.ActionType = TRV_RTS_ACTION_COPY_FILE;
        data.SourceName = from;
        data.DestName = child(dest, item->Name);
        data.FileSize = item->Size;
        AddSyncAction(&data);
    }
    for (const tagTRV_DIR_ITEM* item = sourceList.GetDirList()->First; item; item = item->Next) {
        if ((item->Attributes & TRV_FILE_ATTRIBUTE_HIDDEN) && !m_SyncHiddenFiles && !m_PseudoFs.IsSkipped(item->Device))
            LeaveOutHidden(child(source, item->Name));
        if (SkipChange(item->Attributes) || m_PseudoFs.IsSkipped(item->Device))
            continue;
        const std::string from = child(source, item->Name);
        // Returns before the destination is entered as part of the source. The path is noted by
        // then, so further calls of RescanDirectory return at their first check.
        if (!item->LinkFlag && IsDestInSource(from, item->Device, item->Inode, 0))
            return;
        const std::string to = child(dest, item->Name);
        // A link to a directory is copied as a link and not entered, which also keeps links that
        // point back up the tree from causing endless recursion.
        if (item->LinkFlag) {
            tagTRV_RTS_ACTION_DATA data;
            data.ActionType = TRV_RTS_ACTION_COPY_FILE;
            data.SourceName = from;
            data.DestName = to;
            AddSyncAction(&data);
            continue;
        }
        if (m_Monitor.IsExcluded(from.c_str()))
            continue;
        // Queued before the directory's contents, which the call below adds.
        if (!haveDest || !destList.IsDirExists(item->Name)) {
            tagTRV_RTS_ACTION_DATA data;
            data.ActionType = TRV_RTS_ACTION_CREATE_DIR;
            data.SourceName = from;
            data.DestName = to;
            AddSyncAction(&data);
        }
        // Hands down the identity seen in this listing, so that the next level can tell when
        // another directory has taken the name in between.
        RescanDirectory(from, to, deletions, depth + 1, item->Device, item->Inode);
    }
    if (!deletions || !haveDest)
        return;
    for (const tagTRV_DIR_ITEM* item = destList.GetFileList()->First; item; item = item->Next) {
        // Entries the settings leave out stay in the destination: with hidden files not
        // synchronized, a ".profile" that exists there alone is not deleted. Temporaries are
        // passed over because a worker may be writing them at this moment.
        if (sourceList.IsFileExists(item->Name) || SkipChange(item->Attributes) || IsCopyTemporary(item->Name))
            continue;
        tagTRV_RTS_ACTION_DATA data;
        data.ActionType = TRV_RTS_ACTION_DELETE_FILE;
        data.DestName = child(dest, item->Name);
        data.FileSize = item->Size;
        AddSyncAction(&data);
    }
    for (const tagTRV_DIR_ITEM* item = destList.GetDirList()->First; item; item = item->Next) {
        if (sourceList.IsDirExists(item->Name) || SkipChange(item->Attributes) || IsCopyTemporary(item->Name))
            continue;
        tagTRV_RTS_ACTION_DATA data;
        // A link to a directory is deleted as a file, the same choice ProcessChange makes through
        // IsDirectory.
        data.ActionType = item->LinkFlag ? TRV_RTS_ACTION_DELETE_FILE : TRV_RTS_ACTION_DELETE_DIR;
        data.DestName = child(dest, item->Name);
        AddSyncAction(&data);
    }
}

// Deletes a directory tree below the destination root and returns the result of the tree deletion.
// Mount points that were left standing are added to the run state, from which the results are
// reported.
int TRV_RtsManager::DeleteDestTree(const char* path, uint32_t* error)
{
    // A mount point below the directory stays with all it shows, and the
    // run says so.
    std::vector<std::string> mountPoints;
    const int removed =
        TRV_DeleteTreeInTree(GetDestWalkRoot().c_str(), path, nullptr, error, &mountPoints, m_DestRoot.c_str());
    for (const std::string& mountPoint : mountPoints)
        m_RunState.GetMountPointsLeft()->Add(mountPoint);
    return removed;
}


// Adds up each stage a change can be in: 2 queued changes, 1 new file held back, 5 waiting, 2
// running and 0 postponed actions give 10. The held-back files come from a separate counter, so
// the map that the process thread alters need not be read here. The figures are read one after
// another, so the sum is a momentary one.
uint32_t TRV_RtsManager::GetPendingOperations() const
{
    return m_ChangeQueue.GetPendingChanges() + m_NewFilesWaiting.load() + m_ActionManager.GetPendingActions() +
           m_ActionManager.GetRunningActions() + m_ActionManager.GetPostponedActions();
}

int TRV_RtsManager::UpdateStatusString()
{
    char space[TRV_MAX_NAME];
    char time[TRV_MAX_NAME];
    TRV_FormatSize(m_SyncSpace.load(), space, sizeof(space));
    TRV_FormatTime(m_ProcessTime.load(), time, sizeof(time));
    FormatStatusString("Total: %" PRIu32 " Files, %s, Process Time: %s", m_SyncFiles.load(), space, time);
    return 1;
}

// Gives the label of a status line and "0" as its first value; GetStatusValue supplies the current
// one. Both buffers must hold TRV_HBK_STATUS_TEXT characters. The index has the same meaning here,
// in GetStatusValue and in GetStatusIcon, so a new line has to be added at the same place in all
// three, along with the limit of 7.
int TRV_RtsManager::GetStatusInfo(uint32_t index, char* name, char* value)
{
    static constexpr const char* kLabels[] = {"Sync Files",   "Sync Space",   "Pending Files", "Disk Changes",
                                              "Change Rate", "Process Time", "Sync Errors"};
    if (index >= 7 || !name || !value)
        return 0;
    TRV_StrnCpy(name, kLabels[index], TRV_HBK_STATUS_TEXT);
    TRV_StrnCpy(value, "0", TRV_HBK_STATUS_TEXT);
    return 1;
}

// Formats the current value for a line of the status display. Index 2, labeled "Pending Files",
// shows the sum of GetPendingOperations, and index 6 shows the entries of the process log. An
// unknown index writes "NA" and returns 0.
int TRV_RtsManager::GetStatusValue(uint32_t index, char* buffer, uint32_t size)
{
    if (!buffer || !size)
        return 0;
    switch (index) {
    case 0:
        snprintf(buffer, size, "%" PRIu32, m_SyncFiles.load());
        return 1;
    case 1:
        TRV_FormatSize(m_SyncSpace.load(), buffer, size);
        return 1;
    case 2:
        snprintf(buffer, size, "%" PRIu32, GetPendingOperations());
        return 1;
    case 3:
        snprintf(buffer, size, "%" PRIu32, m_Monitor.GetTotalChanges());
        return 1;
    case 4:
        snprintf(buffer, size, "%.0f CH/Min", m_ChangeRate.load());
        return 1;
    case 5:
        TRV_FormatTime(m_ProcessTime.load(), buffer, size);
        return 1;
    case 6:
        snprintf(buffer, size, "%" PRIu32, m_ProcessLog.GetErrorCount());
        return 1;
    default:
        TRV_StrnCpy(buffer, "NA", size);
        return 0;
    }
}

// Follows the order of the labels in GetStatusInfo; an index of 7 or more gets the default icon.
const char* TRV_RtsManager::GetStatusIcon(uint32_t index)
{
    static constexpr const char* kIcons[] = {"file_sync_16px.png", "hard_disk_16px.png", "file_pending_16px.png",
                                             "file_sig_16px.png",  "file_inf_16px.png",  "time_16px.png",
                                             "file_action_16px.png"};
    return index < 7 ? kIcons[index] : TRV_HBK_STATUS_ICON_DEFAULT;
}

// Writes the state as named fields. The chain stops at the first field that cannot be added and
// returns 0, and the fields added before it stay in the object. Unlike the status line, the
// pending and postponed counts are given separately here.
int TRV_RtsManager::GetStatusInfo(TRV_ConfigObj* status)
{
    if (!status)
        return 0;
    return status->AddField("MonitorStatus", m_Monitor.GetStatusString(), 0) &&
           status->AddField("SyncThreads", GetWorkerCount(), 0) &&
           status->AddField("TotalActions", m_TotalActions.load(), 0) &&
           status->AddField("TotalDirs", m_TotalDirs.load(), 0) &&
           status->AddField("TotalFiles", m_SyncFiles.load(), 0) &&
           status->AddField("TotalSpace", m_SyncSpace.load(), 0) &&
           status->AddField("PendingChanges", m_ChangeQueue.GetPendingChanges(), 0) &&
           status->AddField("PendingActions", m_ActionManager.GetPendingActions(), 0) &&
           status->AddField("PostponedActions", m_ActionManager.GetPostponedActions(), 0) &&
           status->AddField("SyncErrors", m_ProcessLog.GetErrorCount(), 0);
}
