/*
 * Runs a synchronization in one of three modes: a preview that collects a scanner's actions as a
 * plan, a reviewed run that carries out such a plan, and a stream run that scans and acts in one
 * pass. Init turns the settings into directory pairs, ThreadFunc picks the procedure, and
 * StopProcess settles status, pair state and logs. Copies go to workers through m_WorkerQueue,
 * while directories and planned deletions are handled on the process thread. ReleaseAction returns
 * records through m_FreeQueue, whose stock limits the work in flight.
 */
#include "sync/TRV_SyncManager.h"

#include <algorithm>
#include <cinttypes>
#include <cstring>
#include <new>

#include "config/TRV_HbkConfigUser.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "engine/TRV_HbkActionCommand.h"
#include "engine/TRV_HbkEngineKit.h"
#include "fs/TRV_BeneathDir.h"
#include "fs/TRV_FileMetaData.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_MountPointsLeft.h"
#include "fs/TRV_Path.h"
#include "fs/TRV_Users.h"
#include "fs/TRV_TreeOverlap.h"
#include "fs/TRV_TreeWalker.h"
#include "fs/TRV_Privileges.h"
#include "fs/TRV_ScannedDir.h"
#include "fs/TRV_TreeDelete.h"
#include "fs/TRV_Xattrs.h"
#include "options/TRV_ProcessOptions.h"
#include "reportstore/TRV_HbkReportManager.h"
#include "rules/TRV_SearchRuleList.h"
#include "scan/TRV_FileScanner.h"
#include "sync/TRV_SyncLogManager.h"
#include "sync/TRV_SyncScanner.h"
#include "sync/TRV_SyncScannerHP.h"
#include "sync/TRV_SyncWorker.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

constexpr uint32_t kOpSync = 10;
constexpr uint32_t kQueueWait = 100;
// At this value the rates are recomputed at most five times a second, however often the loops call
// UpdateRates.
constexpr uint64_t kRateInterval = 200000;  // microseconds
// GetAction holds the preview's scanner back while more actions than this lie unread, so that it
// cannot run far ahead of DoPreviewScan.
constexpr uint32_t kPreviewBackPressure = 62;
// The longest source entry that still fits a TRV_MAX_PATH buffer together with its terminating
// zero.
constexpr uint32_t kMaxSourceToken = TRV_MAX_PATH - 1;

constexpr TRV_HbkPerformanceMode kPerfModes[] = {{0, 0}, {5, 1}, {50, 20}};

// Accepts a name only if joining it to a directory cannot lead out of that directory. "a..b"
// passes; "..", "../b" and an empty or null name do not. File names of action records are tested
// with this before a path to delete is built from them.
bool IsPlainName(const char* name)
{
    return name && *name && !strchr(name, '/') && strcmp(name, ".") != 0 && strcmp(name, "..") != 0 &&
           strlen(name) <= TRV_SYNC_MAX_NAME;
}

// An empty result means that no parent could be determined. Each caller tests for it, and either
// refuses its path or leaves the step out.
std::string ParentOf(const std::string& path)
{
    char parent[TRV_MAX_PATH];
    if (!TRV_GetDirName(path.c_str(), parent, sizeof(parent)))
        return std::string();
    return parent;
}

}  // namespace

TRV_SyncManager::TRV_SyncManager(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile)
    : TRV_HbkProcessManager(config, userConfig, profile),
      m_Operation(userConfig),
      m_Report(config, userConfig, profile),
      m_ProcessLog(userConfig),
      m_PauseEvent(1, 1),
      m_AbortEvent(1, 0),
      m_ReleasedEvent(0, 0),
      m_ActionQueue(TRV_SYNC_QUEUE_CAPACITY),
      m_WorkerQueue(TRV_SYNC_QUEUE_CAPACITY),
      m_FreeQueue(TRV_SYNC_QUEUE_CAPACITY),
      m_SyncDirs("SyncDirs", nullptr)
{
    // Both options are read once, here, so a change made to the user configuration later does not
    // reach this manager. Without a configuration both are off.
    m_AbortOnCritical = userConfig && userConfig->GetAdvancedOption("Abort Operation on Critical Errors") ? 1 : 0;
    m_FollowLinks = userConfig && userConfig->GetAdvancedOption("Process Directory Links and Junctions") ? 1 : 0;
    // Directory times may be written only below a root of the run. The callback looks the root up
    // when it is called, because m_Pairs is still empty here and is filled later by
    // ValidateSyncOperation.
    m_DirTime.SetWriteRoots([this](const std::string& path) { return FindWriteRoot(path); });
    SetObjectValid(IsObjectValid() && m_Report.IsObjectValid() && m_PauseEvent.IsObjectValid() &&
                   m_AbortEvent.IsObjectValid());
}

TRV_SyncManager::~TRV_SyncManager()
{
    // The workers hold a pointer to this manager and m_DirTime was given its report, so both are
    // stopped here, before the members they use are destroyed.
    Unlock(__FILE__);
    StopWorkers();
    m_DirTime.StopAll();
}

const char* TRV_SyncManager::GetProcessModeName(uint32_t mode)
{
    // The stream mode is the highest index of the name table; a larger value gets the fixed text
    // instead of a read past the table's end.
    return mode <= TRV_SYNC_PROCESS_STREAM ? TRV_SYNC_PROCESS_NAMES[mode] : TRV_SYNC_PROCESS_INVALID;
}

// ---- set-up

int TRV_SyncManager::ResetAll(int clearReport)
{
    ResetProcessState();
    m_ErrorFiles = 0;
    m_FailedAttempts = 0;
    m_ConsErrors = 0;
    m_Submitted = 0;
    m_Released = 0;
    m_NextActionId = 0;
    m_ProcessTime = 0;
    m_FilesPerSec = 0.0;
    m_MBPerSec = 0.0;
    m_Progress = 0;
    m_DestSizeOnDisk = 0;
    m_ClusterSize = 0;
    m_SyncFiles = 0;
    m_SyncSpace = 0;
    m_SyncDirs.Clear();
    m_Pairs.clear();
    {
        // Workers read this set through KeepsDirTime when they release an action, so each access
        // to it takes the lock.
        std::lock_guard<std::mutex> lock(m_CreatedLock);
        m_CreatedDirs.clear();
    }
    // The plan of a reviewed run lives in the report. A caller that has loaded it before calling
    // Init has to pass 0 here, or the plan is gone.
    if (clearReport)
        m_Report.ClearAll();
    m_ProcessLog.Clear();
    // The queues hold bare pointers to records that the report allocated. They are popped without
    // being looked at, since ClearAll may have run just above, and a pointer left over from an
    // earlier run must not reach a worker of the next one.
    tagTRV_SYNC_ACTION* item = nullptr;
    while (m_ActionQueue.PopItem(&item, 0)) {
    }
    while (m_WorkerQueue.PopItem(&item, 0)) {
    }
    while (m_FreeQueue.PopItem(&item, 0)) {
    }
    // An abort event left set would end the next run at its first LoopGate, and a stale m_Failed
    // would have StopProcess show it as aborted.
    m_AbortEvent.Reset();
    m_Failed = 0;
    m_RunState.Clear();
    return 1;
}

// The order of the steps matters: ResetAll empties the pairs and counters, ValidateSyncOperation
// fills m_Pairs, and only then can the pair state and the journal of temporaries be found, as
// their file name is built from the command name and the pairs. The first step that fails returns
// 0, and the manager is not to be started then.
int TRV_SyncManager::Init(const TRV_SyncOperation* operation, const char* commandName, int clearReport)
{
    if (!commandName || !*commandName) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SyncManager::Init: command name is not set");
        return 0;
    }
    if (!operation)
        return 0;
    ResetAll(clearReport);
    m_Operation.SetContent(operation);
    m_Operation.SetSourceDir(operation->GetSourceDir());
    m_Operation.SetDestDir(operation->GetDestDir());
    m_Operation.SetCommandName(commandName);
    m_ProcessMode = m_Operation.GetProcessMode();
    if (!ValidateSyncOperation())
        return 0;
    const uint32_t metaData = m_Operation.GetProcessOptions()->GetCopyMetaData();
    // With this set, KeepsDirTime says yes for every directory. Without it only the directories
    // that the run itself created get their times put back.
    m_DirTimes = metaData & TRV_SYNC_META_DIR_TIMES ? 1 : 0;
    TRV_HbkConfigUser* user = GetUserConfig();
    m_MakeSpecial = user && user->GetAdvancedOption("Copy, Sync System Files and Directories") ? 1 : 0;
    SetPerformanceMode(m_Operation.GetProcessOptions()->GetPerfMode());
    if (m_ProcessMode == TRV_SYNC_PROCESS_REVIEWED || m_ProcessMode == TRV_SYNC_PROCESS_STREAM) {
        uint32_t error = 0;
        if (TRV_SyncOperation::IsElevatingCopyMetaData(metaData) && !TRV_EnableBackupPrivileges(&error)) {
            // Owners and ACLs of other users' files need the privileges;
            // without them the copies keep their own.
            char description[TRV_MAX_NAME];
            TRV_GetErrorDescr(error, description, sizeof(description));
            // The run goes on, but the entry counts as an error: StopProcess then ends it as
            // completed with errors and saves only the pair marks, not the full pair state.
            m_ProcessLog.AddError(kOpSync, error, "NA", "Cannot Enable Backup Privileges (%s)", description);
        }
    }
    // Search rules matter where a scanner runs. A reviewed run works from its stored plan and does
    // without them.
    if (m_ProcessMode == TRV_SYNC_PROCESS_PREVIEW || m_ProcessMode == TRV_SYNC_PROCESS_STREAM) {
        if (!m_Operation.GetSearchRules()->Init(GetConfig(), GetUserConfig(), GetProfile(), nullptr))
            return 0;
    }
    if (m_ProcessMode == TRV_SYNC_PROCESS_REVIEWED)
        m_Report.ResetPreviewCounters();
    // The synchronization log of a run that changes files.
    if (m_ProcessMode != TRV_SYNC_PROCESS_PREVIEW && m_Operation.GetSaveSyncLog() &&
        !m_SyncLog.Init(GetUserConfig(), &m_Operation, &m_Report))
        return 0;
    // Both two-way modes keep the pair's record: the accumulating one tells
    // an edit on both sides from one on one side as the other does. The
    // one-way modes that delete keep only the roots they saw (the device of
    // a source that is not mounted differs).
    const uint32_t mode = m_Operation.GetSyncMode();
    m_UseState = mode == TRV_SYNC_MODE_STW || mode == TRV_SYNC_MODE_STA || mode == TRV_SYNC_MODE_SD ||
                         mode == TRV_SYNC_MODE_SUD || mode == TRV_SYNC_MODE_CSD || mode == TRV_SYNC_MODE_CSUD
                     ? 1
                     : 0;
    // Stays 0 until TakePlannedState hands over what the planning scan recorded. StopProcess asks
    // for it before a reviewed run may replace the saved pair state.
    m_PlannedState = 0;
    if (m_UseState && !LoadPairState())
        return 0;
    // Every mode: the temporaries a killed run of the pair left are told
    // from a user's files by what the runs recorded.
    {
        // Without a data directory the journal is loaded with an empty file name. This does not
        // refuse the run, unlike a missing name in LoadPairState.
        const char* data = GetUserConfig() ? GetUserConfig()->GetDataDirectory() : "";
        m_TempJournal.Load(data && *data ? TRV_SyncTempJournal::FileNameOfState(TRV_SyncPairState::BuildFileName(
                                               data, m_Operation.GetCommandName(), m_Pairs))
                                         : std::string());
    }
    return 1;
}

// Both writing procedures call this after the pre-sync command and before any worker or scanner
// starts, so that names a stopped run left half changed are settled before this run touches the
// trees.
void TRV_SyncManager::SettleAsides()
{
    for (const TRV_SyncTempJournal::Settlement& settled : m_TempJournal.SettleLeft())
        SaySettled(settled);
}

// Says how one record of a stopped run was settled. Only an entry that could not be put back is an
// error and counts in m_ErrorFiles; one put back or kept beside its name is a warning, and a
// finished one just adds to the count of temporaries removed.
void TRV_SyncManager::SaySettled(const TRV_SyncTempJournal::Settlement& settled)
{
    const tagTRV_ASIDE& aside = settled.Aside;
    // The root directory becomes an empty string, so that the joins below give "/name" and not
    // "//name".
    const std::string dir = aside.Directory == "/" ? std::string() : aside.Directory;
    const bool tree = aside.Kind == TRV_ASIDE_TREE;
    switch (settled.Outcome) {
    case TRV_ASIDE_FINISHED:
        // A deletion or replacement a stopped run left half done: what it
        // set aside goes as a temporary of a killed run.
        m_RunState.AddTempRemoved();
        break;
    case TRV_ASIDE_PUT_BACK:
        TRV_REPORT(TRV_LEVEL_WARNING, "%s put back under its name by a stopped run's record - %s",
                   tree ? "Directory" : "File", (dir + "/" + aside.Name).c_str());
        break;
    case TRV_ASIDE_CONFLICT:
        TRV_REPORT(TRV_LEVEL_WARNING, "%s of a stopped run kept beside its name - %s",
                   tree ? "Directory" : "File", (dir + "/" + settled.Under).c_str());
        break;
    case TRV_ASIDE_LEFT: {
        char description[TRV_MAX_NAME];
        TRV_GetErrorDescr(settled.Error, description, sizeof(description));
        m_ProcessLog.AddError(kOpSync, settled.Error, (dir + "/" + aside.Aside).c_str(),
                              tree ? "Cannot Put Back Directory (%s)" : "Cannot Put Back File (%s)", description);
        ++m_ErrorFiles;
        break;
    }
    default:
        break;
    }
}

// Returns 0 only when no file name for the state can be built. A state that cannot be read, or
// that belongs to other directories, gives a warning and the run goes on without its help.
int TRV_SyncManager::LoadPairState()
{
    TRV_HbkConfigUser* user = GetUserConfig();
    const std::string file = TRV_SyncPairState::BuildFileName(user ? user->GetDataDirectory() : "",
                                                              m_Operation.GetCommandName(), m_Pairs);
    if (file.empty()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s", TRV_MSG_SYNC_STATE_NO_DATA_DIR);
        return 0;
    }
    if (!m_PairState.Load(file, m_Pairs))
        TRV_REPORT(TRV_LEVEL_WARNING, "Cannot read the two-way synchronization state - %s", file.c_str());
    else if (m_PairState.IsForeign())
        TRV_REPORT(TRV_LEVEL_WARNING,
                   "The synchronization state found is not the record of these directories: a first run - %s",
                   file.c_str());
    return 1;
}

// Copies by value what the scan saw of each action's directories and file, in list order. Id and
// type go along because TakePlannedSeen uses them to recognize the action, and the result stays
// usable after the report has been cleared.
std::vector<TRV_SyncManager::PlannedSeen> TRV_SyncManager::GetPlannedSeen()
{
    std::vector<PlannedSeen> seen;
    for (const tagTRV_SYNC_ACTION* action = m_Report.GetActionList()->Head; action; action = action->Next)
        seen.push_back({action->ActionId, action->ActionType,
                        tagTRV_SYNC_SEEN{action->SourceDirDevice, action->SourceDirInode, action->DestDirDevice,
                                         action->DestDirInode, action->FileDevice, action->FileInode,
                                         action->FileChangeTime}});
    return seen;
}

void TRV_SyncManager::TakePlannedSeen(const std::vector<PlannedSeen>& seen)
{
    // The same list in the same order: a plan that is another stops it.
    auto planned = seen.begin();
    for (tagTRV_SYNC_ACTION* action = m_Report.GetActionList()->Head; action && planned != seen.end();
         action = action->Next, ++planned) {
        // With recorded ids 0, 1, 2 and a list of 0, 1, 5 the first two actions take their values,
        // and the third and those after it keep what they hold. Identities put on the wrong action
        // would make the later checks compare against another file.
        if (action->ActionId != planned->ActionId || action->ActionType != planned->ActionType)
            break;
        action->SourceDirDevice = planned->Seen.FromDevice;
        action->SourceDirInode = planned->Seen.FromInode;
        action->DestDirDevice = planned->Seen.ToDevice;
        action->DestDirInode = planned->Seen.ToInode;
        action->FileDevice = planned->Seen.FileDevice;
        action->FileInode = planned->Seen.FileInode;
        action->FileChangeTime = planned->Seen.FileChangeTime;
    }
}

// Both managers must have been through Init, which sets m_UseState. Init also sets m_PlannedState
// back to 0, so a call made before this manager's Init has no effect on the run.
void TRV_SyncManager::TakePlannedState(TRV_SyncManager* planner)
{
    if (!m_UseState || !planner || !planner->m_UseState)
        return;
    m_PairState.TakeRecorded(&planner->m_PairState);
    m_PlannedState = 1;
}

// One deselected action is enough to make the plan partial, and a state saved after a partial plan
// would record sides as matching that were not brought together. Cancel records are end marks, not
// work, and are skipped. An empty plan counts as whole.
int TRV_SyncManager::IsWholePlan()
{
    for (const tagTRV_SYNC_ACTION* action = m_Report.GetActionList()->Head; action; action = action->Next) {
        if (action->ActionType != TRV_SYNC_ACTION_CANCEL && action->Selected != 1)
            return 0;
    }
    return 1;
}

// m_UseState alone is not enough, since the one-way modes that delete set it too. NoteWritten and
// NoteChanged rely on this test to leave the record of those modes alone.
bool TRV_SyncManager::IsTwoWayMode() const
{
    return m_UseState && (m_Operation.GetSyncMode() == TRV_SYNC_MODE_STW ||
                          m_Operation.GetSyncMode() == TRV_SYNC_MODE_STA);
}

// The fallback of StopProcess for a completed run that may not replace the whole state, such as a
// preview or a run with errors. A failure is reported but leaves the run's status as it is, which
// has been set by then.
void TRV_SyncManager::SavePairMarks()
{
    uint32_t error = 0;
    if (!m_PairState.SaveMarks(&error)) {
        char description[TRV_MAX_NAME];
        TRV_GetErrorDescr(error, description, sizeof(description));
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot save the two-way synchronization state (%s)", description);
    }
}

void TRV_SyncManager::SavePairState()
{
    uint32_t error = 0;
    if (!m_PairState.Save(&error)) {
        char description[TRV_MAX_NAME];
        TRV_GetErrorDescr(error, description, sizeof(description));
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot save the two-way synchronization state (%s)", description);
    }
}

// A path that cannot be resolved is refused like a real overlap, since nothing can then be said
// about how the two trees lie. In a mirror mode, nested trees would have the run copy or delete
// its own output.
int TRV_SyncManager::CheckOverlap(const std::string& source, const std::string& dest)
{
    // By identity: a bind mount or a second path of a tree is that tree.
    if (TRV_GetCanonicalPathOfNew(source.c_str()).empty() || TRV_GetCanonicalPathOfNew(dest.c_str()).empty() ||
        TRV_IsTreeOverlap(source.c_str(), dest.c_str())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Source and destination directories are the same or nested - %s, %s",
                   source.c_str(), dest.c_str());
        return 0;
    }
    return 1;
}

// A root that was already there returns 1 without entering m_NewDestRoots, so KeepNewDestRootTimes
// leaves it out.
int TRV_SyncManager::CreateDestination(const std::string& dest)
{
    if (TRV_IsDirExists(dest.c_str()))
        return 1;
    uint32_t error = 0;
    if (!TRV_CreateDirectory(dest.c_str(), &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create destination directory (ERR:%" PRIu32 ") - %s", error,
                   dest.c_str());
        return 0;
    }
    m_NewDestRoots.push_back(dest);
    return 1;
}

// Called right after m_DirTime.StartProcess and before the workers start, so that ReleaseAction
// already finds the new roots in m_CreatedDirs when the first file is done.
void TRV_SyncManager::KeepNewDestRootTimes()
{
    // A destination the run made takes its source's times once filled,
    // as every directory the run creates below it does.
    for (const auto& pair : m_Pairs) {
        // With several sources the directory above the pairs' destinations may be new as well. It
        // is no pair's destination and has no single source to take times from, so it is not among
        // the roots looked at here.
        if (std::find(m_NewDestRoots.begin(), m_NewDestRoots.end(), pair.second) == m_NewDestRoots.end())
            continue;
        const uint32_t destId = m_Report.GetPathId(pair.second.c_str());
        {
            std::lock_guard<std::mutex> lock(m_CreatedLock);
            m_CreatedDirs.insert(destId);
        }
        m_DirTime.SyncDirsTime(m_Report.GetPathId(pair.first.c_str()), destId);
    }
}

namespace {

// An end that is there but cannot be listed is refused before anything is
// written, as an input that cannot be read is.
int CheckReadable(const char* what, const char* path)
{
    uint32_t error = 0;
    // A missing directory passes: whether it may be missing is for the caller to decide. A
    // destination may still be created, and a source has been tested for existence before.
    if (!TRV_IsDirExists(path) || TRV_CheckDirReadable(path, &error))
        return 1;
    char description[TRV_MAX_NAME];
    TRV_GetErrorDescr(error, description, sizeof(description));
    TRV_REPORT(TRV_LEVEL_ERROR, "Cannot read %s directory - %s: %s", what, path, description);
    return 0;
}

}  // namespace

// The pair enters m_Pairs only after m_SyncDirs has taken it, so both hold the same pairs in the
// same order.
int TRV_SyncManager::AddSyncPair(const std::string& source, const std::string& dest)
{
    if (!m_SyncDirs.AddField(source.c_str(), dest.c_str(), 0)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SyncManager::ValidateSyncOperation: cannot add sync pair");
        return 0;
    }
    m_Pairs.emplace_back(source, dest);
    return 1;
}

// Builds m_Pairs from the operation's directories. A single source is paired with the destination
// itself; from a list separated by ';' each source gets a directory of its own below it.
// "/a/x;/b/y" with "/d" gives "/a/x" to "/d/x" and "/b/y" to "/d/y". The tests of sources, links
// and overlaps come before the first directory is created, so a refused operation leaves nothing
// behind.
int TRV_SyncManager::ValidateSyncOperation()
{
    m_SyncDirs.Clear();
    m_Pairs.clear();
    m_NewDestRoots.clear();
    char dest[TRV_MAX_PATH];
    TRV_NormalizePath(m_Operation.GetDestDir(), dest, sizeof(dest), 1);
    if (!*dest) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Destination directory is invalid - %s", m_Operation.GetDestDir());
        return 0;
    }
    // A source or destination given as a link stays that link: neither
    // walked nor written through (an empty walk of a link would delete
    // everything in the destination; a link as the destination would take
    // the run to the tree it points at).
    std::string link;
    if (TRV_EndsInSymbolicLink(dest, &link)) {
        TRV_REPORT(TRV_LEVEL_ERROR, TRV_MSG_SCAN_INPUT_LINK, link.c_str());
        return 0;
    }
    // A disk root has no parent to test and must be there itself. Any other destination may be
    // missing as long as its parent exists, so a mistyped path does not grow a new branch of
    // directories.
    if (TRV_IsDiskRoot(dest)) {
        if (!TRV_IsDirExists(dest)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Destination directory does not exist - %s", dest);
            return 0;
        }
    } else {
        const std::string parent = ParentOf(dest);
        if (parent.empty()) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Destination directory is invalid - %s", dest);
            return 0;
        }
        if (!TRV_IsDirExists(parent.c_str())) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Destination directory parent does not exist - %s", dest);
            return 0;
        }
    }
    if (!CheckReadable("destination", dest))
        return 0;
    const char* sources = m_Operation.GetSourceDir();
    // The ';' alone decides which way is taken: "/a/x" with destination "/d" is synchronized into
    // "/d" itself, while "/a/x;" is a list of one and goes into "/d/x".
    if (!strchr(sources, ';')) {
        char source[TRV_MAX_PATH];
        TRV_NormalizePath(sources, source, sizeof(source), 1);
        if (*source && TRV_EndsInSymbolicLink(source, &link)) {
            TRV_REPORT(TRV_LEVEL_ERROR, TRV_MSG_SCAN_INPUT_LINK, link.c_str());
            return 0;
        }
        if (!*source || !TRV_IsDirExists(source)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Source directory does not exist - %s", sources);
            return 0;
        }
        if (!CheckReadable("source", source))
            return 0;
        if (!CheckOverlap(source, dest) || !CreateDestination(dest) || !AddSyncPair(source, dest))
            return 0;
    } else {
        // Every source first, so that nothing is created for a list that
        // is refused.
        std::vector<std::pair<std::string, std::string>> pairs;
        const char* p = sources;
        while (*p) {
            const char* end = strchr(p, ';');
            const size_t length = end ? static_cast<size_t>(end - p) : strlen(p);
            std::string token(p, length);
            // The position moves past the ';' before the entry is looked at, so the continue for
            // an empty entry cannot repeat it. "a;;b" gives two sources, and a ';' at the end adds
            // none.
            p = end ? end + 1 : p + length;
            // Blanks are cut at the two ends only: "/a/my files ; /b" gives "/a/my files" and
            // "/b".
            while (!token.empty() && token.front() == ' ')
                token.erase(token.begin());
            while (!token.empty() && token.back() == ' ')
                token.pop_back();
            if (token.empty())
                continue;
            if (token.size() > kMaxSourceToken) {
                TRV_REPORT(TRV_LEVEL_ERROR, "Invalid source directory - %s", token.c_str());
                return 0;
            }
            char source[TRV_MAX_PATH];
            TRV_NormalizePath(token.c_str(), source, sizeof(source), 1);
            if (*source && TRV_EndsInSymbolicLink(source, &link)) {
                TRV_REPORT(TRV_LEVEL_ERROR, TRV_MSG_SCAN_INPUT_LINK, link.c_str());
                return 0;
            }
            if (!*source || !TRV_IsDirExists(source)) {
                TRV_REPORT(TRV_LEVEL_ERROR, "Source directory does not exist - %s", token.c_str());
                return 0;
            }
            if (!CheckReadable("source", source))
                return 0;
            // Normalized paths are compared, so two spellings that normalize to the same path
            // count as one source given twice.
            for (const auto& pair : pairs) {
                if (pair.first == source) {
                    TRV_REPORT(TRV_LEVEL_ERROR, "Duplicate source directory - %s", source);
                    return 0;
                }
            }
            std::string target;
            char host[TRV_MAX_NAME];
            char share[TRV_MAX_PATH];
            // "/" has no last component to name its directory after and gets a fixed name. The
            // root of a network mount is named by host and share, and everything else by its last
            // component.
            if (strcmp(source, "/") == 0) {
                target = std::string(dest) + "/Disk_ROOT";
            } else if (TRV_IsDiskRoot(source) && TRV_GetNetworkLocation(source, host, sizeof(host), share,
                                                                        sizeof(share)) && *host) {
                // The last component of the share: "//host/data" and
                // "host:/export/data" both give "data".
                const char* shareName = strrchr(share, '/');
                // When nothing follows the last slash, or there is no slash at all, the whole
                // share text is used. Host "nas" with share "/export/data" gives "Share_nas_data".
                shareName = shareName && shareName[1] ? shareName + 1 : share;
                target = std::string(dest) + "/Share_" + host + "_" + shareName;
            } else {
                const char* name = TRV_GetFileName(source);
                if (!name || !*name) {
                    TRV_REPORT(TRV_LEVEL_ERROR, "Invalid source directory - %s", source);
                    return 0;
                }
                target = std::string(dest) + "/" + name;
            }
            char normal[TRV_MAX_PATH];
            TRV_NormalizePath(target.c_str(), normal, sizeof(normal), 1);
            if (TRV_EndsInSymbolicLink(normal, &link)) {
                TRV_REPORT(TRV_LEVEL_ERROR, TRV_MSG_SCAN_INPUT_LINK, link.c_str());
                return 0;
            }
            // Different sources can end in the same name: "/a/data" and "/b/data" would both go to
            // "data" below the destination and overwrite or delete each other's files there.
            for (const auto& pair : pairs) {
                if (pair.second == normal) {
                    TRV_REPORT(TRV_LEVEL_ERROR, "Duplicate destination directory - %s", normal);
                    return 0;
                }
            }
            pairs.emplace_back(source, normal);
        }
        // Each source is tested against the common destination and not just against its own
        // directory below it. With destination "/d" a source "/d/x" is refused, because it could
        // otherwise meet what another pair writes.
        for (const auto& pair : pairs) {
            if (!CheckOverlap(pair.first, dest))
                return 0;
        }
        if (!CreateDestination(dest))
            return 0;
        for (const auto& pair : pairs) {
            if (!CreateDestination(pair.second) || !AddSyncPair(pair.first, pair.second))
                return 0;
        }
    }
    // The block size is a help, not a condition: if it cannot be read, m_ClusterSize keeps the 0
    // from ResetAll and CalcFileSizeOnDisk returns plain file sizes.
    tagTRV_FILE_SYSTEM_INFO info{};
    uint32_t error = 0;
    if (TRV_GetFileSystemInfo(dest, &info, &error))
        m_ClusterSize = info.BlockSize;
    return 1;
}

// m_PerformanceMode changes only once the kit has accepted the mode, so a refused one leaves the
// former value standing.
int TRV_SyncManager::SetPerformanceMode(uint32_t mode)
{
    if (!TRV_HbkEngineKit::ApplyPerformanceMode(kPerfModes, mode, "TRV_SyncManager", m_Operation.GetProcessOptions(),
                                                nullptr))
        return 0;
    m_PerformanceMode = mode;
    return 1;
}

// Depends on the process mode that Init has set. The report is emptied in each mode; a stream run,
// which has no stored plan, then returns 1 with nothing loaded.
int TRV_SyncManager::LoadState(TRV_HbkReportManager* reportManager, uint32_t reportId)
{
    ClearState();
    if (m_ProcessMode != TRV_SYNC_PROCESS_PREVIEW && m_ProcessMode != TRV_SYNC_PROCESS_REVIEWED)
        return 1;
    if (!reportManager || !reportManager->LoadReport(reportId, &m_Report, nullptr)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SyncManager::LoadState: cannot load sync preview state");
        return 0;
    }
    return 1;
}

// Only a preview has a plan to store. If storing fails, the function returns before ClearState and
// the plan stays in memory; after a success, or in another mode, the report is emptied.
int TRV_SyncManager::SaveState(TRV_HbkReportManager* reportManager, uint32_t* error)
{
    if (m_ProcessMode == TRV_SYNC_PROCESS_PREVIEW) {
        uint32_t reportId = 0;
        if (!reportManager || !reportManager->AddReport(&m_Report, nullptr, &reportId)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SyncManager::SaveState: cannot save sync preview state");
            if (error)
                *error = TRV_ERR_INVALID;
            return 0;
        }
    }
    ClearState();
    return 1;
}

int TRV_SyncManager::SaveState(const char* path)
{
    return SaveReportState(m_Report, path);
}

int TRV_SyncManager::LoadState(const char* path)
{
    if (m_ProcessMode != TRV_SYNC_PROCESS_PREVIEW && m_ProcessMode != TRV_SYNC_PROCESS_REVIEWED)
        return ClearState();
    if (!LoadReportState(m_Report, path))
        return 0;
    // Init makes the same reset, but it may have run before this plan was loaded.
    if (m_ProcessMode == TRV_SYNC_PROCESS_REVIEWED)
        m_Report.ResetPreviewCounters();
    return 1;
}

int TRV_SyncManager::ClearState()
{
    return m_Report.ClearAll();
}

// ---- status

uint32_t TRV_SyncManager::GetTotalFiles()
{
    uint32_t files = 0;
    uint64_t space = 0;
    m_Report.GetTotals(&files, &space);
    return files;
}

uint64_t TRV_SyncManager::GetTotalSpace()
{
    uint32_t files = 0;
    uint64_t space = 0;
    m_Report.GetTotals(&files, &space);
    return space;
}

// A preview counts planned files in the report. The other modes count finished ones in atomic
// members, which other threads can read while the run is going on.
uint32_t TRV_SyncManager::GetSyncFiles()
{
    return m_ProcessMode == TRV_SYNC_PROCESS_PREVIEW ? m_Report.GetSyncFiles() : m_SyncFiles.load();
}

uint64_t TRV_SyncManager::GetSyncSpace()
{
    return m_ProcessMode == TRV_SYNC_PROCESS_PREVIEW ? m_Report.GetSyncSpace() : m_SyncSpace.load();
}

int TRV_SyncManager::UpdateCounters(tagTRV_HBK_COUNTERS* counters)
{
    if (!counters)
        return 0;
    TRV_HbkClearCounters(counters);
    counters->TotalFiles = GetTotalFiles();
    counters->TotalSpace = GetTotalSpace();
    counters->SyncFiles = GetSyncFiles();
    counters->SyncSpace = GetSyncSpace();
    counters->SelectedFiles = m_Report.GetSelectedFiles();
    counters->SelectedSpace = m_Report.GetSelectedSpace();
    counters->ErrorFiles = GetErrorFiles();
    return 1;
}

int TRV_SyncManager::UpdateStatusString()
{
    char size[TRV_MAX_NAME];
    TRV_FormatSize(GetSyncSpace(), size, sizeof(size));
    char text[TRV_HBK_STATUS_TEXT];
    int used = snprintf(text, sizeof(text), "Total Files: %" PRId32 ", Synchronized: %" PRId32 ", %s, Perf: %.2f Files/sec",
                        static_cast<int32_t>(GetTotalFiles()), static_cast<int32_t>(GetSyncFiles()), size,
                        m_FilesPerSec);
    // snprintf returns the length the text would have needed, so a value at or past the buffer
    // size means that the first part was cut and nothing may be appended. Speeds below 0.1 are
    // left out, as they could show as 0.0.
    if (m_MBPerSec >= 0.1 && used > 0 && static_cast<size_t>(used) < sizeof(text))
        snprintf(text + used, sizeof(text) - static_cast<size_t>(used), ", %.1f MB/Sec", m_MBPerSec);
    SetStatusString(text);
    return 1;
}

int TRV_SyncManager::BuildProgressString(char* buffer, uint32_t size)
{
    if (!buffer || !size)
        return 0;
    char space[TRV_MAX_NAME];
    TRV_FormatSize(GetSyncSpace(), space, sizeof(space));
    const uint32_t files = GetSyncFiles();
    snprintf(buffer, size, "%s: %" PRId32 " File%s, %s",
             m_ProcessMode == TRV_SYNC_PROCESS_PREVIEW ? "Total" : "Synchronized", static_cast<int32_t>(files),
             files == 1 ? "" : "s", space);
    return 1;
}

int TRV_SyncManager::GetStatusInfo(uint32_t index, char* name, char* value)
{
    // An index from 0 to 5 stands for the same item here, in GetStatusValue and in GetStatusIcon,
    // so a new item has to be added in all three and the bound of 6 raised. Name and value must
    // each have room for TRV_HBK_STATUS_TEXT characters.
    static constexpr const char* kNames[] = {"Total Files", "Sync Files", "Sync Space",
                                             "Process Time", "Performance", "Errors"};
    if (index >= 6 || !name || !value)
        return 0;
    TRV_StrnCpy(name, kNames[index], TRV_HBK_STATUS_TEXT);
    TRV_StrnCpy(value, "0", TRV_HBK_STATUS_TEXT);
    return 1;
}

int TRV_SyncManager::GetStatusValue(uint32_t index, char* buffer, uint32_t size)
{
    if (!buffer || !size)
        return 0;
    switch (index) {
    case 0:
        snprintf(buffer, size, "%" PRIu32, GetTotalFiles());
        return 1;
    case 1:
        snprintf(buffer, size, "%" PRIu32, GetSyncFiles());
        return 1;
    case 2:
        TRV_FormatSize(GetSyncSpace(), buffer, size);
        return 1;
    case 3:
        TRV_FormatTime(GetProcessTime(), buffer, size);
        return 1;
    case 4:
        if (m_MBPerSec >= 0.1)
            snprintf(buffer, size, "%.0f Files/Sec, %.1f MB/Sec", m_FilesPerSec, m_MBPerSec);
        else
            snprintf(buffer, size, "%.0f Files/Sec", m_FilesPerSec);
        return 1;
    // Shows the number of entries in the error log and not m_ErrorFiles. The two can differ: a
    // directory that cannot be created is logged but does not raise m_ErrorFiles.
    case 5:
        snprintf(buffer, size, "%" PRIu32, m_ProcessLog.GetErrorCount());
        return 1;
    default:
        return 0;
    }
}

const char* TRV_SyncManager::GetStatusIcon(uint32_t index)
{
    static constexpr const char* kIcons[] = {"file_attr_16px.png", "file_sync_16px.png", "hard_disk_16px.png",
                                             "time_16px.png",      "ram_disk_16px.png",  "file_action_16px.png"};
    return index < 6 ? kIcons[index] : TRV_HBK_STATUS_ICON_DEFAULT;
}

// ---- running

int TRV_SyncManager::StartProcess()
{
    if (m_ProcessMode == TRV_SYNC_PROCESS_REVIEWED)
        m_Report.ResetPreviewCounters();
    SetEndedWithWarnings(0);
    // LoopGate waits on this event without a time limit, so one left reset by an earlier pause
    // would hold the new run at its first step.
    m_PauseEvent.Set();
    // One tag for the whole run; StartWorkers adds each worker's index to it, so temporaries of
    // different workers do not share a name.
    m_RunTag = TRV_CopyRoutines::NewRunTag();
    int64_t seconds = 0;
    uint32_t nanoseconds = 0;
    TRV_AbsTimeToUnixTime(TRV_GetAbsTime(), &seconds, &nanoseconds);
    // Nanoseconds in one signed 64-bit number: 2 seconds and 5 nanoseconds become 2000000005.
    m_RunStart = seconds * 1000000000 + nanoseconds;
    const char* running = m_ProcessMode == TRV_SYNC_PROCESS_PREVIEW ? "Scanning" : "Sync";
    // The thread may read the run tag, the start time and the pause event as soon as it runs, so
    // they are set before this call.
    if (!StartProcessThread("TRV_SyncManager::StartProcess", "File Synchronization")) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SyncManager::StartProcess: Cannot start process thread");
        return 0;
    }
    FormatStatusString("%s In Progress, Please Wait ...", running);
    return 1;
}

// The procedure stops at its next LoopGate. The action it is working on is finished first.
int TRV_SyncManager::Pause()
{
    m_PauseEvent.Reset();
    SetStatusString(m_ProcessMode == TRV_SYNC_PROCESS_PREVIEW ? "Scanning Paused ..."
                                                              : TRV_HBK_STATUS_PAUSED);
    return 1;
}

int TRV_SyncManager::Continue()
{
    m_PauseEvent.Set();
    FormatStatusString("%s In Progress, Please Wait ...",
                       m_ProcessMode == TRV_SYNC_PROCESS_PREVIEW ? "Scanning" : "Sync");
    return 1;
}

// Body of the process thread. The procedures return early at several points without closing the
// directories that deletions and metadata copies keep open, so the closing is done here, around
// them.
uint32_t TRV_SyncManager::ThreadFunc()
{
    int result = 0;
    // The deletions of this run start from the roots; what they held open
    // is closed with the run (a destination stays free to unmount).
    m_Deleter.Close();
    m_ScannedSource.Close();
    switch (m_ProcessMode) {
    case TRV_SYNC_PROCESS_PREVIEW:
        result = DoPreviewScan();
        break;
    case TRV_SYNC_PROCESS_REVIEWED:
        result = DoPreviewProc();
        break;
    case TRV_SYNC_PROCESS_STREAM:
        result = DoStreamProc();
        break;
    default:
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SyncManager::ThreadFunc: invalid process mode - %" PRId32,
                   static_cast<int32_t>(m_ProcessMode));
        break;
    }
    m_Deleter.Close();
    m_ScannedSource.Close();
    SetThreadResult(result);
    return result ? 1 : 0;
}

// Cancellation is tested first, then failure, then completion, so a canceled run that had also
// failed is shown as canceled. The counters, results and logs that follow are handled for each of
// these outcomes.
int TRV_SyncManager::StopProcess(int cancel)
{
    SetStopInProgress(1);
    // A paused procedure sits in LoopGate's unlimited wait. Setting the event lets it go on to the
    // test of the stop event.
    m_PauseEvent.Set();
    Unlock(__FILE__);
    const bool scanning = m_ProcessMode == TRV_SYNC_PROCESS_PREVIEW;
    const char* word = scanning ? "Scanning" : "Synchronization";
    if (cancel) {
        SetProcessStatus(TRV_STATUS_CANCELED);
        FormatStatusString("%s Canceled", word);
    } else if (m_Failed) {
        // A code set earlier, by AbortRun, by the scanner's failure or by a failed command, is
        // kept. A failure without one gets the general critical error.
        SetAborted(GetAbortCode() == TRV_HBK_NO_ABORT_CODE ? TRV_ERR_CRITICAL : GetAbortCode());
        char description[TRV_HBK_STATUS_TEXT];
        TRV_GetErrorDescr(GetAbortCode(), description, sizeof(description));
        SetProcessStatus(TRV_STATUS_ABORTED);
        FormatStatusString(TRV_HBK_STATUS_ABORTED_FORMAT, description);
    } else if (GetProcessStatus() == TRV_STATUS_COMPLETED) {
        // Comes before the error count is read, so that whatever it enters in the process log also
        // counts for the status and for the choice between full pair state and marks.
        m_RunState.Report(nullptr, &m_ProcessLog, kOpSync);
        const bool errors = m_ProcessLog.GetErrorCount() > 0;
        // Conflicts turn into a warning only when there are no errors; otherwise the error status
        // already says more.
        SetEndedWithWarnings(!errors && m_Report.GetConflicts() > 0);
        SetProcessStatus(errors ? TRV_STATUS_COMPLETED_WITH_ERRORS : TRV_STATUS_COMPLETED);
        // Conflicts kept both edits: nothing failed, but the user has two
        // files to look at.
        FormatStatusString("%s %s", word,
                           errors                      ? "Completed With Errors"
                           : m_Report.GetConflicts() > 0 ? "Completed With Warnings"
                                                         : "Successfully Completed");
        // The two-way state moves on only after a run that did everything:
        // a stream sync, or a plan carried out whole with the state its
        // scan recorded.
        if (m_UseState && !errors &&
            (m_ProcessMode == TRV_SYNC_PROCESS_STREAM ||
             (m_ProcessMode == TRV_SYNC_PROCESS_REVIEWED && m_PlannedState && IsWholePlan())))
            SavePairState();
        else if (m_UseState)
            SavePairMarks();
    } else {
        FormatStatusString("%s Failed", word);
    }
    // A preview has counted in the report directly. The other modes counted in the manager's own
    // members, which are copied over before the results are built.
    if (m_ProcessMode != TRV_SYNC_PROCESS_PREVIEW)
        m_Report.SetSyncCounters(m_SyncFiles.load(), m_SyncSpace.load());
    m_Report.UpdateResults(this);
    m_RunState.Report(GetResults(), nullptr, kOpSync);
    LogStopOperation();
    if (m_ProcessMode != TRV_SYNC_PROCESS_PREVIEW) {
        // What this run's temporaries were is kept only while they are there
        // (a killed run keeps all of its own). A run that completed without
        // a failed copy made every temporary its target: its directories
        // are not read again (nor their access times changed).
        const int ownCommitted = GetProcessStatus() == TRV_STATUS_COMPLETED && m_ErrorFiles.load() == 0 &&
                                         m_FailedAttempts.load() == 0 && m_ProcessLog.GetErrorCount() == 0
                                     ? 1
                                     : 0;
        m_TempJournal.Compact(ownCommitted);
        TRV_SyncLogManager logs(GetConfig(), GetUserConfig());
        // The synchronization log holds its lines back in blocks, so the last incomplete block
        // reaches the file only through this flush.
        if (m_Operation.GetSaveSyncLog())
            m_SyncLog.Flush(1);
        logs.SaveTaskLog(this);
        if (m_ProcessLog.GetErrorCount() > 0)
            logs.SaveErrorLog(this);
    }
    SetStopInProgress(0);
    return 1;
}

// May be called by several threads at once. The test and the setting share one lock, so the first
// error code stays and a later failure does not replace it. The event is seen at the next LoopGate
// or the next round of Drain.
void TRV_SyncManager::AbortRun(uint32_t errorCode)
{
    {
        std::lock_guard<std::mutex> lock(m_CountersLock);
        if (!IsAborted())
            SetAborted(errorCode);
    }
    m_AbortEvent.Set();
}

// ---- records and queues

int TRV_SyncManager::GetAction(tagTRV_SYNC_ACTION** action, uint32_t timeout)
{
    *action = nullptr;
    // Gives out a blank record to fill. In a preview it is newly allocated and later becomes part
    // of the plan; in a stream run it is a used one from m_FreeQueue, and 0 is returned when none
    // comes free within the timeout. A reviewed run gets 1 and a null record.
    switch (m_ProcessMode) {
    case TRV_SYNC_PROCESS_PREVIEW: {
        tagTRV_SYNC_ACTION* record = m_Report.AllocAction();
        if (!record)
            return 0;
        record->ActionId = m_NextActionId++;
        // The stop event ends the wait as well, because DoPreviewScan no longer empties the queue
        // after a stop and the count would not go down.
        while (m_ActionQueue.Count() > kPreviewBackPressure) {
            if (GetStopEvent()->Wait(10) == 1)
                break;
        }
        *action = record;
        return 1;
    }
    case TRV_SYNC_PROCESS_REVIEWED:
        return 1;
    case TRV_SYNC_PROCESS_STREAM: {
        tagTRV_SYNC_ACTION* record = nullptr;
        if (!m_FreeQueue.PopItem(&record, timeout) || !record)
            return 0;
        // The record still holds the fields of the action it carried before. Cleared, it cannot
        // pass an old flag, identity or size on to the next one.
        memset(record, 0, sizeof(*record));
        record->ActionType = TRV_SYNC_ACTION_FREE;
        record->ActionId = m_NextActionId++;
        *action = record;
        return 1;
    }
    default:
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SyncManager::GetAction: invalid process mode - %" PRId32,
                   static_cast<int32_t>(m_ProcessMode));
        return 0;
    }
}

int TRV_SyncManager::PushScanAction(tagTRV_SYNC_ACTION* action)
{
    return m_ActionQueue.PushItem(action);
}

int TRV_SyncManager::PopWorkerAction(tagTRV_SYNC_ACTION** action, uint32_t timeout)
{
    return m_WorkerQueue.PopItem(action, timeout);
}

// These records are the ones in circulation, so their number limits the work under way. In a
// stream run they carry the actions. In a reviewed run they are mere credits: the worker gets the
// plan's own record, and ReleaseAction puts that one into m_FreeQueue as the next credit.
int TRV_SyncManager::FillOutputQueue(uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i) {
        tagTRV_SYNC_ACTION* record = m_Report.AllocAction();
        if (!record)
            return 0;
        m_FreeQueue.PushItem(record);
    }
    return 1;
}

// Rounds up to whole clusters. With clusters of 4096, 1 byte takes 4096, and 5000 bytes give (5000
// + 4095) / 4096 = 2 clusters, or 8192. An unknown cluster size of 0 returns the plain size, which
// also avoids the division by zero; an empty file takes 0.
uint64_t TRV_SyncManager::CalcFileSizeOnDisk(uint64_t clusterSize, uint64_t size)
{
    if (!clusterSize || !size || clusterSize == size)
        return size;
    if (size < clusterSize)
        return clusterSize;
    return (size + clusterSize - 1) / clusterSize * clusterSize;
}

// ReleaseAction counts a copied file but adds nothing to m_SyncSpace, so the bytes of copies have
// to come in here. Deletions add their own in FinishFileDeletion.
void TRV_SyncManager::AddSyncSpace(uint64_t bytes)
{
    m_SyncSpace += bytes;
}

// A worker's last step with an action; ok is 0 for failed, 1 for done and 2 for left out. It has
// to be called once for each submitted action, because Drain waits until m_Released equals
// m_Submitted: a missing call would keep the run waiting until it is stopped or aborted.
int TRV_SyncManager::ReleaseAction(tagTRV_SYNC_ACTION* action, int ok, uint64_t bytes, double seconds, double rate)
{
    LogAction(action, ok, seconds, rate);
    // Every copy is written to a temporary file that is renamed over its
    // target: the directory's times change whether the target existed or
    // not.
    {
        // The copy-to side's directory: DestDirId for type 1, SourceDirId
        // for type 2.
        const bool toSource = action->ActionType == TRV_SYNC_ACTION_COPY_TO_SRC;
        const auto from = static_cast<uint32_t>(toSource ? action->DestDirId : action->SourceDirId);
        const auto to = static_cast<uint32_t>(toSource ? action->SourceDirId : action->DestDirId);
        if (KeepsDirTime(to))
            m_DirTime.SyncDirsTime(from, to);
        // A conflict writes into both sides.
        if (action->ActionType == TRV_SYNC_ACTION_KEEP_CONFLICT && KeepsDirTime(from))
            m_DirTime.SyncDirsTime(to, from);
    }
    if (ok && action->ActionType == TRV_SYNC_ACTION_KEEP_CONFLICT)
        m_Report.AddConflict();
    // A stream sync reuses the record; a preview sync's record belongs to
    // the stored plan and only returns its credit.
    if (m_ProcessMode == TRV_SYNC_PROCESS_STREAM)
        action->ActionType = TRV_SYNC_ACTION_FREE;
    {
        // The counters belong together and change under one lock. m_ConsErrors counts failures in
        // a row, so any release that is not a failure sets it back to 0.
        std::lock_guard<std::mutex> lock(m_CountersLock);
        if (ok == 2) {
            // Left out, not failed: a file bind-mounted at the target,
            // listed among the mount points left, or a special file, said
            // as left out.
            m_ConsErrors = 0;
        } else if (ok) {
            ++m_SyncFiles;
            m_ConsErrors = 0;
            m_DestSizeOnDisk += CalcFileSizeOnDisk(m_ClusterSize, bytes);
        } else {
            ++m_ErrorFiles;
            ++m_ConsErrors;
        }
        ++m_Released;
    }
    // From here on the record can be in the scanner's hands, which clears and refills it.
    // Everything that reads the action has to stay above this line.
    m_FreeQueue.PushItem(action);
    // Signals are sent only while Drain is waiting. One missed just as Drain begins costs no more
    // than a single kQueueWait, since its wait is limited.
    if (m_Draining.load())
        m_ReleasedEvent.Set();
    return 1;
}

// ---- workers and scanner

TRV_SyncScanner* TRV_SyncManager::CreateSyncScanner()
{
    // The caller owns the new scanner. An unknown mode gives null, which both procedures test for
    // before they start it.
    const uint32_t mode = m_Operation.GetProcessOptions()->GetDirScanMode();
    if (mode == 0)
        return new TRV_SyncScanner(this, &m_Operation, &m_Report);
    if (mode == 1)
        return new TRV_SyncScannerHP(this, &m_Operation, &m_Report);
    TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SyncManager::CreateSyncScanner: invalid dir scan mode - %" PRIu32, mode);
    return nullptr;
}

int TRV_SyncManager::StartWorkers()
{
    // A configured count of 0 still gives one worker; with none, the submitted copies would not be
    // released and Drain would not end by itself.
    const uint32_t count = std::max<uint32_t>(1, m_Operation.GetProcessOptions()->GetStreamCount());
    // A stream sync has files enough in flight for a directory to one
    // worker at a time (a reviewed one as many as workers).
    if (count > 1 && m_ProcessMode == TRV_SYNC_PROCESS_STREAM) {
        m_Affinity.reset(new (std::nothrow) TRV_DirAffinity<tagTRV_SYNC_ACTION>(count));
        if (!m_Affinity)
            return 0;
    }
    for (uint32_t i = 0; i < count; ++i) {
        auto worker = std::make_unique<TRV_SyncWorker>(this, &m_Operation);
        worker->SetWorkerIndex(static_cast<int>(i));
        // Temporaries of this run's own: "<name>.<run>-<worker>.hbkftc".
        worker->SetTempTag(m_RunTag + "-" + std::to_string(i));
        // The scan removes what the pair's killed runs recorded, and only
        // that: a user's file named like a temporary stays.
        worker->SetRemoveStaleTemps(0);
        // The worker that failed is not in m_Workers yet and goes with its own pointer, while
        // StopWorkers ends those started before it.
        if (!worker->GetInitState() || !worker->Start()) {
            StopWorkers();
            return 0;
        }
        m_Workers.push_back(std::move(worker));
    }
    return 1;
}

// Queues one cancel record for each worker, waits for them and then drops what is left. With no
// workers it merely empties the queue, so the destructor can call it again after a procedure has
// done so.
int TRV_SyncManager::StopWorkers()
{
    int result = 1;
    for (size_t i = 0; i < m_Workers.size(); ++i) {
        tagTRV_SYNC_ACTION* record = m_Report.AllocAction();
        if (!record) {
            result = 0;
            continue;
        }
        record->ActionType = TRV_SYNC_ACTION_CANCEL;
        m_WorkerQueue.PushItem(record);
    }
    for (auto& worker : m_Workers)
        worker->Stop();
    m_Workers.clear();
    // Released after the last worker has gone, as the workers are the ones it was made for.
    m_Affinity.reset();
    tagTRV_SYNC_ACTION* item = nullptr;
    // No worker is left to take these records. Actions still queued after a stop or an abort are
    // dropped here and not carried out.
    while (m_WorkerQueue.PopItem(&item, 0)) {
    }
    return result;
}

int TRV_SyncManager::ExecuteActionCommand(const char* commandLine, uint32_t* error)
{
    return TRV_HbkExecuteActionCommand(commandLine, GetStopEvent(), error);
}

// A command that is switched off counts as done. One that fails sets m_Failed and the abort code,
// and the procedure returns 0; for the pre-sync command that is before any file or directory has
// been changed by the procedure.
int TRV_SyncManager::RunSyncCommand(int execute, const char* commandLine, const char* when)
{
    if (!execute)
        return 1;
    uint32_t error = 0;
    if (!ExecuteActionCommand(commandLine, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot execute %s-sync action (ERR:%" PRIu32 ") - %s", when, error, commandLine);
        m_Failed = 1;
        SetAborted(error);
        return 0;
    }
    return 1;
}

int TRV_SyncManager::RunPreSyncCommand()
{
    return RunSyncCommand(m_Operation.GetExecutePreSyncAction(), m_Operation.GetPreSyncAction(), "pre");
}

int TRV_SyncManager::RunPostSyncCommand()
{
    return RunSyncCommand(m_Operation.GetExecutePostSyncAction(), m_Operation.GetPostSyncAction(), "post");
}

// ---- the manager's own actions

std::string TRV_SyncManager::FindDestRoot(const std::string& path) const
{
    // An empty result means that the path lies below no destination, and both kinds of deletion
    // then leave it alone.
    for (const auto& pair : m_Pairs) {
        if (TRV_IsPathInTree(pair.second.c_str(), path.c_str()))
            return pair.second;
    }
    return std::string();
}

// Sources are searched as well as destinations, because two-way runs and trees copied back also
// write into the source side. CreateDirectory refuses a path for which this returns nothing.
std::string TRV_SyncManager::FindWriteRoot(const std::string& path) const
{
    const std::string dest = FindDestRoot(path);
    if (!dest.empty())
        return dest;
    for (const auto& pair : m_Pairs) {
        if (TRV_IsPathInTree(pair.first.c_str(), path.c_str()))
            return pair.first;
    }
    return std::string();
}

// Finds the pair, the side and the path below the root. With a pair "/a" to "/d", the path
// "/d/x/f" gives the destination side and "x/f": two characters of root and one slash are cut. For
// the root "/" the slash is the root itself, so nothing more is cut. A root itself gives 0, and
// the outputs are then left untouched.
int TRV_SyncManager::FindPairOf(const std::string& path, uint32_t* pair, int* destSide,
                                std::string* relative) const
{
    for (uint32_t i = 0; i < m_Pairs.size(); ++i) {
        for (int side = 1; side >= 0; --side) {
            const std::string& root = side ? m_Pairs[i].second : m_Pairs[i].first;
            if (path.size() <= root.size() || !TRV_IsPathInTree(root.c_str(), path.c_str()))
                continue;
            *pair = i;
            *destSide = side;
            *relative = path.substr(root.size() + (root == "/" ? 0 : 1));
            return 1;
        }
    }
    return 0;
}

// Records the size, times and inode of a file as the run left it, so that the next two-way run can
// tell this write from an edit made by the user. Other modes, and paths outside the pairs, are
// passed over.
void TRV_SyncManager::NoteWritten(const std::string& path, uint64_t size, const tagTRV_FILE_INFO& info, int coarse)
{
    uint32_t pair = 0;
    int destSide = 0;
    std::string relative;
    if (!IsTwoWayMode() || !FindPairOf(path, &pair, &destSide, &relative))
        return;
    const TRV_SyncPairState::SideSeen seen{info.FileDate.ModificationDate, info.Inode, info.ChangeDate};
    m_PairState.RecordWritten(pair, relative, destSide, size, seen, coarse);
}

// FinishFileDeletion calls this when a file was kept because it changed after the scan, so that
// the pair state knows of the change.
void TRV_SyncManager::NoteChanged(const std::string& path)
{
    uint32_t pair = 0;
    int destSide = 0;
    std::string relative;
    if (IsTwoWayMode() && FindPairOf(path, &pair, &destSide, &relative))
        m_PairState.MarkChanged(pair, relative, destSide);
}

// Tests a planned action against the operation's current pairs. A plan is loaded from a store or a
// file and may have been made for other directories, so its ids must resolve, its file name must
// be plain, and its paths must lie where that type of action may work.
int TRV_SyncManager::IsActionInPairs(const tagTRV_SYNC_ACTION* action)
{
    std::string source;
    std::string dest;
    const int32_t type = action->ActionType;
    if (type == TRV_SYNC_ACTION_CANCEL)
        return 1;
    const bool conflict = type == TRV_SYNC_ACTION_KEEP_CONFLICT;
    if (!conflict && (type < TRV_SYNC_ACTION_COPY_TO_DEST || type > TRV_SYNC_ACTION_DELETE_DEST_DIR))
        return 1;  // refused as unsupported by the procedure itself
    // The sign is tested before the cast, which would turn -1 into 4294967295 and ask the report
    // for that id.
    if (action->DestDirId < 0 || !m_Report.GetPath(static_cast<uint32_t>(action->DestDirId), &dest))
        return 0;
    // This compares a range, so it depends on the numeric order of the action types: those from
    // copying to the destination up to creating a destination directory use both ids. Deletions
    // need the destination id alone.
    const bool needsSource =
        conflict || (type >= TRV_SYNC_ACTION_COPY_TO_DEST && type <= TRV_SYNC_ACTION_CREATE_DEST_DIR);
    if (needsSource && (action->SourceDirId < 0 || !m_Report.GetPath(static_cast<uint32_t>(action->SourceDirId), &source)))
        return 0;
    const bool fileAction = type == TRV_SYNC_ACTION_COPY_TO_DEST || type == TRV_SYNC_ACTION_COPY_TO_SRC ||
                            type == TRV_SYNC_ACTION_DELETE_SRC_FILE || type == TRV_SYNC_ACTION_DELETE_DEST_FILE ||
                            conflict;
    if (fileAction && !IsPlainName(action->FileName))
        return 0;
    if (conflict && TRV_SyncReport::GetConflictName(action).empty())
        return 0;
    // A compressed copy needs room for three more characters, so a name exactly three below the
    // limit just passes and one character more is refused.
    if (fileAction && action->Compress == 1 && strlen(action->FileName) + 3 > TRV_SYNC_MAX_NAME)
        return 0;
    // Both ends must match within the same round. With pairs "/a" to "/d/a" and "/b" to "/d/b", a
    // copy from "/a/x" to "/d/b/x" fits neither pair and is refused.
    for (const auto& pair : m_Pairs) {
        const char* s = pair.first.c_str();
        const char* d = pair.second.c_str();
        switch (type) {
        case TRV_SYNC_ACTION_COPY_TO_DEST:
        case TRV_SYNC_ACTION_CREATE_DEST_DIR:
            // Either way round: a tree copied back names the destination
            // side as the side copied from.
            if ((TRV_IsPathInTree(s, source.c_str()) && TRV_IsPathInTree(d, dest.c_str())) ||
                (TRV_IsPathInTree(d, source.c_str()) && TRV_IsPathInTree(s, dest.c_str())))
                return 1;
            break;
        case TRV_SYNC_ACTION_COPY_TO_SRC:
        case TRV_SYNC_ACTION_CREATE_SRC_DIR:
        case TRV_SYNC_ACTION_KEEP_CONFLICT:
            if (TRV_IsPathInTree(s, source.c_str()) && TRV_IsPathInTree(d, dest.c_str()))
                return 1;
            break;
        case TRV_SYNC_ACTION_DELETE_DEST_FILE:
            if (TRV_IsPathInTree(d, dest.c_str()))
                return 1;
            break;
        case TRV_SYNC_ACTION_DELETE_DEST_DIR:
            // Directories below the destination qualify, the destination root itself does not.
            // DeleteDirectory makes the same distinction when it runs.
            if (TRV_IsPathInTree(d, dest.c_str()) && pair.second != dest)
                return 1;
            break;
        // What is left are types that DoPreviewProc does not carry out. They pass here and are
        // reported there as unsupported.
        default:
            return 1;
        }
    }
    return 0;
}

// Asked by the workers through ReleaseAction and by the process thread, hence the lock around the
// set. m_DirTimes needs none, as Init sets it before the workers exist.
bool TRV_SyncManager::KeepsDirTime(uint32_t destDirId)
{
    if (m_DirTimes)
        return true;
    std::lock_guard<std::mutex> lock(m_CreatedLock);
    return m_CreatedDirs.count(destDirId) != 0;
}

// Making an entry changes the times of the directory that holds it. After "/a/x" was made as
// "/d/x", "/d" is therefore queued to take the times of "/a", provided its times are kept at all.
// Disk roots are left out.
void TRV_SyncManager::AddDirTime(const std::string& from, const std::string& to)
{
    const std::string fromParent = ParentOf(from);
    const std::string toParent = ParentOf(to);
    if (fromParent.empty() || toParent.empty() || TRV_IsDiskRoot(fromParent.c_str()) ||
        TRV_IsDiskRoot(toParent.c_str()))
        return;
    const uint32_t toParentId = m_Report.GetPathId(toParent.c_str());
    if (KeepsDirTime(toParentId))
        m_DirTime.SyncDirsTime(m_Report.GetPathId(fromParent.c_str()), toParentId);
}

// Returns 1 both after a deletion and when there was nothing to delete: a missing entry, a
// directory or a link. Only a deletion that failed gives 0. Links are left in place because making
// the directory replaces them.
int TRV_SyncManager::ReplaceNonDirectory(const std::string& root, const std::string& path, uint32_t* error)
{
    const std::string parent = ParentOf(path);
    TRV_BeneathDir directory;
    // A parent that is missing yet (or a link on the way) is the making's
    // business: it reports what stands in the way.
    if (parent.empty() || !directory.Open(root, parent, 0, error))
        return 1;
    const std::string entry = directory.EntryPath(TRV_GetFileName(path.c_str()));
    tagTRV_FILE_INFO info{};
    if (!TRV_GetFileInfo(entry.c_str(), 0, &info, error) ||
        (info.Attributes & (TRV_FILE_ATTRIBUTE_DIRECTORY | TRV_FILE_ATTRIBUTE_REPARSE_POINT)))
        return 1;
    return TRV_DeleteFile(entry.c_str(), error);
}

// Returns 1 when the link was renamed and also when no link stands there any more; 0 comes with
// the reason in error. Each success adds a conflict, so an otherwise faultless run ends with a
// warning.
int TRV_SyncManager::KeepLinkAside(const std::string& root, const std::string& path, const tagTRV_SYNC_ACTION* action,
                                   uint32_t* error)
{
    const std::string parent = ParentOf(path);
    const std::string name = TRV_GetFileName(path.c_str());
    TRV_BeneathDir directory;
    if (parent.empty() || !directory.Open(root, parent, 0, error))
        return 0;
    // Gone or no link (any more): nothing to keep aside.
    if (!TRV_IsSymbolicLink(directory.EntryPath(name).c_str()))
        return 1;
    // The upper bits of Flags carry the number used in the conflict name. The cast to unsigned
    // comes before the shift, so that a set top bit does not make the number negative.
    const std::string kept = TRV_SyncReport::GetConflictName(
        name.c_str(), action->DestTime, static_cast<uint32_t>(action->Flags) >> TRV_SYNC_FLAG_NUMBER_SHIFT);
    if (kept.empty()) {
        *error = TRV_ERR_PATH_TOO_LONG;
        return 0;
    }
    // Both names are relative to one open directory, so the link stays in that directory even if
    // the path leading to it is exchanged in the meantime.
    if (!TRV_RenameFileAt(directory.GetFd(), name.c_str(), directory.GetFd(), kept.c_str(), error))
        return 0;
    m_Report.AddConflict();
    return 1;
}

// The result says whether the procedure may go on, not whether the directory was made. A logged
// failure returns 1 unless the option to abort on critical errors is set; an unknown path id
// returns 0 either way.
int TRV_SyncManager::CreateDirectory(const tagTRV_SYNC_ACTION* action, int stream, const char* procedure)
{
    std::string sourcePath;
    std::string destPath;
    if (action->SourceDirId < 0 || !m_Report.GetPath(static_cast<uint32_t>(action->SourceDirId), &sourcePath)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SyncManager::%s: invalid source path ID - %" PRIu32, procedure,
                   static_cast<uint32_t>(action->SourceDirId));
        return 0;
    }
    if (action->DestDirId < 0 || !m_Report.GetPath(static_cast<uint32_t>(action->DestDirId), &destPath)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SyncManager::%s: invalid dest path ID - %" PRIu32, procedure,
                   static_cast<uint32_t>(action->DestDirId));
        return 0;
    }
    const bool toDest = action->ActionType == TRV_SYNC_ACTION_CREATE_DEST_DIR;
    const std::string& from = toDest ? sourcePath : destPath;
    const std::string& to = toDest ? destPath : sourcePath;
    uint32_t error = 0;
    // Made below its tree's root without following a link: a link that
    // stands where the directory belongs is replaced by it (as rsync -a
    // does), so that nothing is written through it.
    // The root itself is opened from its parent without following a link.
    const std::string root = FindWriteRoot(to);
    TRV_BeneathDir top;
    TRV_BeneathDir made;
    uint32_t madeCount = 0;
    if (root.empty())
        error = TRV_ERR_INVALID_PARAM;
    // A mirror converges: a file (or FIFO, socket, device) that stands
    // where the source has a directory goes first, removed through its
    // directory's descriptor, as rsync replaces it.
    const uint32_t mode = m_Operation.GetSyncMode();
    // Testing to against root keeps this step away from the pair's root: only an entry below it
    // may be deleted to make room.
    if (!root.empty() && toDest && (mode == TRV_SYNC_MODE_SD || mode == TRV_SYNC_MODE_CSD) && to != root &&
        !ReplaceNonDirectory(root, to, &error)) {
        char description[TRV_MAX_NAME];
        TRV_GetErrorDescr(error, description, sizeof(description));
        m_ProcessLog.AddError(kOpSync, error, to.c_str(), "Cannot Delete File (%s)", description);
        LogAction(action, 0, 0.0, 0.0);
        return m_AbortOnCritical ? 0 : 1;
    }
    // A two-way run keeps the other side's link that stands where the
    // directory belongs under its conflict name (the scan copies it across
    // under that name next).
    if (!root.empty() && (action->Flags & TRV_SYNC_FLAG_KEEP_LINK) && to != root &&
        !KeepLinkAside(root, to, action, &error)) {
        char description[TRV_MAX_NAME];
        TRV_GetErrorDescr(error, description, sizeof(description));
        m_ProcessLog.AddError(kOpSync, error, to.c_str(), "Cannot Keep The Link Under Its Conflict Name (%s)",
                              description);
        LogAction(action, 0, 0.0, 0.0);
        return m_AbortOnCritical ? 0 : 1;
    }
    // The root is opened first and the rest is made from it. madeCount tells how many directories
    // were new; 0 means that the directory was there already. An empty root is tested first, so
    // that the error set for it above is the one logged.
    if (root.empty() || !top.Open(TRV_GetWalkRoot(root), root, 0, &error) ||
        !made.OpenFrom(top, to, 1, &error, &madeCount)) {
        char description[TRV_MAX_NAME];
        TRV_GetErrorDescr(error, description, sizeof(description));
        m_ProcessLog.AddError(kOpSync, error, to.c_str(), "Cannot Create Directory (%s)", description);
        LogAction(action, 0, 0.0, 0.0);
        return m_AbortOnCritical ? 0 : 1;
    }
    // New directories alone get the extended attributes, the owner check and a time entry of their
    // own below. The metadata copy applies to a directory that already existed as well.
    const bool created = madeCount != 0;
    LogAction(action, 1, 0.0, 0.0);
    // Times and attributes are added whatever the options say; owner and access lists come along
    // only if they were chosen. The mask that follows drops the remaining copy options.
    const uint32_t flags = m_Operation.GetProcessOptions()->GetCopyMetaData() | TRV_SYNC_META_TIMES |
                           TRV_SYNC_META_DIRECTORY | TRV_SYNC_META_ATTRIBUTES;
    const uint32_t metaFlags = flags & (TRV_SYNC_META_ATTRIBUTES | TRV_SYNC_META_OWNER | TRV_SYNC_META_TIMES |
                                        TRV_SYNC_META_DACL | TRV_SYNC_META_SACL);
    // The directory's own details are read through it, held open as the
    // workers reach the files and still the one the scan listed: one
    // exchanged since for a link to a directory elsewhere lends the copy
    // nothing of that one.
    const std::string fromRoot = FindWriteRoot(from);
    // The identity has to be that of the side read from, so it changes with the direction just as
    // from and to do.
    const uint64_t device = toDest ? action->SourceDirDevice : action->DestDirDevice;
    const uint64_t inode = toDest ? action->SourceDirInode : action->DestDirInode;
    TRV_ScannedDir& original = m_ScannedSource;
    if (!original.Open(fromRoot.empty() ? from : fromRoot, from, device, inode, m_FollowLinks || fromRoot.empty(),
                       &error)) {
        char description[TRV_MAX_NAME];
        TRV_GetErrorDescr(error, description, sizeof(description));
        m_ProcessLog.AddError(kOpSync, error, to.c_str(), "Cannot Copy Directory Meta Data (%s)", description);
        // The directory has been made and logged as done by now. Missing metadata therefore ends
        // only a stream run with the abort option set, while a reviewed run goes on.
        return stream && m_AbortOnCritical ? 0 : 1;
    }
    const std::string& read = original.GetReadPath();
    if (!TRV_CopyFileMetaData(read.c_str(), made.EntryPath(".").c_str(), metaFlags | TRV_COPY_META_MODE_IF_KEPT,
                              &error)) {
        char description[TRV_MAX_NAME];
        TRV_GetErrorDescr(error, description, sizeof(description));
        m_ProcessLog.AddError(kOpSync, error, to.c_str(), "Cannot Copy Directory Meta Data (%s)", description);
        if (stream && m_AbortOnCritical)
            return 0;
    } else if ((metaFlags & TRV_SYNC_META_ATTRIBUTES) && TRV_IsModeNotKeptError(error)) {
        // A file system without permission bits (FAT, exFAT) kept the rest.
        m_RunState.AddModeNotKept();
    }
    uint32_t notSet = 0;
    if (created && TRV_CopyXattrs(read.c_str(), made.EntryPath(".").c_str(), &notSet, &error) && notSet)
        m_RunState.AddXattrsNotSet(notSet);
    // Without the owner option a directory made as root is root's: said
    // when its source belongs to someone else.
    tagTRV_FILE_INFO source{};
    tagTRV_FILE_INFO copy{};
    if (created && !(metaFlags & TRV_SYNC_META_OWNER) && m_RunState.IsSuperUser() &&
        TRV_GetFileInfo(read.c_str(), 0, &source, nullptr) &&
        TRV_GetOpenFileInfo(made.GetFd(), to.c_str(), &copy, nullptr) &&
        (source.Uid != copy.Uid || source.Gid != copy.Gid))
        m_RunState.AddOwnerNotKept();
    if (created) {
        // What the run writes into the new directory changes its times
        // again: they are put back once its contents are written.
        const auto fromId = static_cast<uint32_t>(toDest ? action->SourceDirId : action->DestDirId);
        const auto toId = static_cast<uint32_t>(toDest ? action->DestDirId : action->SourceDirId);
        {
            std::lock_guard<std::mutex> lock(m_CreatedLock);
            // The id has to be in the set before files arrive in the directory, because
            // ReleaseAction asks KeepsDirTime about it after each copy.
            m_CreatedDirs.insert(toId);
        }
        m_DirTime.SyncDirsTime(fromId, toId);
    }
    AddDirTime(from, to);
    return 1;
}

// The action gets its number here because it is deleted at once and does not pass through the
// action queue. The walker is the caller's own, since it keeps directories open from one deletion
// to the next.
int TRV_SyncManager::DeleteScannedFile(tagTRV_SYNC_ACTION* action, TRV_TreeWalker* walker)
{
    action->ActionId = m_NextActionId++;
    return DeleteFile(action, walker);
}

// Returns 1 whatever the outcome. FinishFileDeletion logs and counts a failure, and one file that
// cannot be deleted does not end the run.
int TRV_SyncManager::DeleteFile(const tagTRV_SYNC_ACTION* action, TRV_TreeWalker* walker)
{
    std::string directory;
    std::string path;
    uint32_t error = TRV_ERR_INVALID_PARAM;
    int ok = 0;
    // An unknown directory id or a name that is no plain file name names
    // nothing to delete.
    if (action->DestDirId >= 0 && m_Report.GetPath(static_cast<uint32_t>(action->DestDirId), &directory) &&
        IsPlainName(action->FileName)) {
        path = directory + (directory == "/" ? "" : "/") + action->FileName;
        const std::string root = FindDestRoot(directory);
        // Only the file the scan listed, in the directory it listed it
        // from, reached from the destination's root without following a
        // link, and only as the scan saw it: a program that rewrote it in
        // place since (same size, new times) keeps its edit, and one
        // writing while it goes cannot lose one (TRV_TreeWalker renames it
        // aside before the last check).
        const tagTRV_TREE_FILE_CHECK check{action->FileDevice, action->FileInode, action->DestSize,
                                           action->DestDirDevice, action->DestDirInode};
        const tagTRV_TREE_FILE_TIMES times{action->DestTime, action->FileChangeTime};
        // The directories of the last deletion stay open for the next one
        // (the walker of the thread that deletes): each directory is walked
        // and checked once.
        // Each name it sets aside is recorded before it is made.
        walker->SetAsideJournal(&m_TempJournal);
        // A directory below no destination has no root. Nothing is removed then, and error still
        // holds the invalid parameter it started with.
        if (!root.empty())
            ok = walker->RemoveScannedUnchanged(root.c_str(), path.c_str(), &check, &times, &error);
        // A changed file whose name was taken since (or whose rename back
        // failed) is said with the name it is under.
        if (!ok && !walker->LeftAside().empty()) {
            char description[TRV_MAX_NAME];
            TRV_GetErrorDescr(error, description, sizeof(description));
            m_ProcessLog.AddError(kOpSync, error, walker->LeftAside().c_str(), "Cannot Put Back File (%s)",
                                  description);
        }
        // Whatever else tells the file is not the scan's: changed since.
        if (!ok && error == TRV_ERR_INVALID_FILE)
            error = TRV_ERR_FILE_CHANGED;
    } else {
        path = action->FileName ? action->FileName : "";
    }
    FinishFileDeletion(action, directory, path, ok, error);
    return 1;
}

// Common end of a file deletion. A success is counted; a file kept because of a mount point is
// listed as such and does not count as an error; anything else goes to the error log and raises
// m_ErrorFiles.
void TRV_SyncManager::FinishFileDeletion(const tagTRV_SYNC_ACTION* action, const std::string& directory,
                                         const std::string& path, int ok, uint32_t error)
{
    LogAction(action, ok, 0.0, 0.0);
    if (ok) {
        m_Report.AddSyncItems();
        std::lock_guard<std::mutex> lock(m_CountersLock);
        ++m_SyncFiles;
        // The preview counts the sizes of files to delete as selected space, so a finished
        // deletion has to add the same size here for the percentage in UpdateRates to come out
        // right.
        m_SyncSpace += action->DestSize;
        return;
    }
    if (TRV_IsMountPointKept(error)) {
        // A file bind-mounted into the destination, or one below a mount
        // point there: what it shows is the mount's, kept and said as a
        // mounted directory is.
        m_RunState.GetMountPointsLeft()->AddRefused(FindDestRoot(directory), path);
        return;
    }
    if (error == TRV_ERR_FILE_CHANGED)
        NoteChanged(path);
    char description[TRV_MAX_NAME];
    TRV_GetErrorDescr(error, description, sizeof(description));
    m_ProcessLog.AddError(kOpSync, error, path.c_str(), "Cannot Delete File (%s)", description);
    ++m_ErrorFiles;
}

// A directory that still has entries stays and is logged as an error, so the actions that empty it
// have to come before this one. The result follows the rule of CreateDirectory: 0 ends the run.
int TRV_SyncManager::DeleteDirectory(const tagTRV_SYNC_ACTION* action, const char* procedure)
{
    std::string path;
    if (action->DestDirId < 0 || !m_Report.GetPath(static_cast<uint32_t>(action->DestDirId), &path)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SyncManager::%s: invalid dest path ID - %" PRIu32, procedure,
                   static_cast<uint32_t>(action->DestDirId));
        return 0;
    }
    // This is the error logged when the path lies below no destination or is the destination root
    // itself, as neither OpenDirectory nor RemoveDirectory is called then.
    uint32_t error = TRV_ERR_INVALID_PARAM;
    const std::string root = FindDestRoot(path);
    // The directory the scan emptied, reached from the destination's root
    // without following a link; removed only while empty.
    if (!root.empty() && root != path &&
        m_Deleter.OpenDirectory(root.c_str(), path.c_str(), action->DestDirDevice, action->DestDirInode, &error) &&
        m_Deleter.RemoveDirectory(root.c_str(), path.c_str(), &error))
        return FinishDirDeletion(action, path, 1, error);
    return FinishDirDeletion(action, path, 0, error);
}

// Logs the outcome and decides whether the run goes on: a failure returns 0 only with the option
// to abort on critical errors. It raises no file counter.
int TRV_SyncManager::FinishDirDeletion(const tagTRV_SYNC_ACTION* action, const std::string& path, int ok,
                                       uint32_t error)
{
    LogAction(action, ok, 0.0, 0.0);
    if (ok)
        return 1;
    char description[TRV_MAX_NAME];
    TRV_GetErrorDescr(error, description, sizeof(description));
    m_ProcessLog.AddError(kOpSync, error, path.c_str(), "Cannot Delete Directory (%s)", description);
    return m_AbortOnCritical ? 0 : 1;
}

// ---- shared pieces of the procedures

void TRV_SyncManager::UpdateRates(uint64_t* mark, int progress, int megabytes)
{
    const uint64_t now = TRV_GetTickCountUs();
    // An early return leaves the mark where it is, so short steps add up until the interval is
    // full and no time is lost.
    if (now - *mark < kRateInterval)
        return;
    // m_ProcessTime is kept in whole milliseconds: an interval of 250,700 microseconds adds 250.
    m_ProcessTime += (now - *mark) / 1000;
    *mark = now;
    const double seconds = static_cast<double>(m_ProcessTime.load()) / 1000.0;
    if (seconds > 0.0) {
        m_FilesPerSec = static_cast<double>(GetTotalFiles()) / seconds;
        if (megabytes)
            m_MBPerSec = static_cast<double>(GetSyncSpace()) / 1048576.0 / seconds;
    }
    if (progress) {
        const uint64_t selected = m_Report.GetSelectedSpace();
        // 30 MB done of 120 MB selected gives 25. The value is capped at 100, since the bytes done
        // can exceed those planned, and a plan without any bytes gives 0 instead of a division by
        // zero.
        m_Progress = selected ? static_cast<uint32_t>(std::min<uint64_t>(GetSyncSpace() * 100 / selected, 100)) : 0;
    }
}

// Adds the last interval, which UpdateRates had not yet counted. At least 1 millisecond is added,
// so the divisions below are defined even for a run that ended at once.
void TRV_SyncManager::FinalRates(uint64_t mark, int megabytes)
{
    m_ProcessTime += std::max<uint64_t>((TRV_GetTickCountUs() - mark) / 1000, 1);
    const double seconds = static_cast<double>(m_ProcessTime.load()) / 1000.0;
    if (GetTotalFiles()) {
        m_FilesPerSec = static_cast<double>(GetTotalFiles()) / seconds;
        m_MBPerSec = megabytes ? static_cast<double>(GetSyncSpace()) / 1048576.0 / seconds : 0.0;
    } else {
        m_FilesPerSec = 0.0;
        m_MBPerSec = 0.0;
    }
}

// Ends each round of the procedures' loops: 1 to go on, 0 to leave. The pause comes first, so a
// stop given during a pause is seen as soon as the pause is lifted. The delay between files is
// spent waiting on the stop event, so a stop also cuts a long delay short.
int TRV_SyncManager::LoopGate(int waitStop, int testAbort)
{
    m_PauseEvent.Wait(TRV_INFINITE);
    const uint32_t delay = waitStop ? m_Operation.GetProcessOptions()->GetFileDelay() : 0;
    if (GetStopEvent()->Wait(delay) == 1)
        return 0;
    // Only the loops with workers ask for this test; in a preview no workers run that could raise
    // the event.
    if (testAbort && m_AbortEvent.Wait(0) == 1) {
        m_Failed = 1;
        return 0;
    }
    return 1;
}

void TRV_SyncManager::Drain(uint64_t* mark, int progress)
{
    // Woken by each action the workers give back (a stop is seen at the
    // next one, or after kQueueWait at the latest): the run ends when its
    // last file is done, not at the next tenth of a second.
    m_Draining.store(1);
    // An empty queue is not enough, as workers may still be copying the last files they took. The
    // run is done when as many actions were released as were submitted.
    while (m_WorkerQueue.Count() || m_Released.load() != m_Submitted) {
        if (m_AbortEvent.Wait(0) == 1) {
            // Leaving the loop early abandons the queued actions, and StopWorkers then drops them.
            m_Failed = 1;
            break;
        }
        UpdateRates(mark, progress, 1);
        m_ReleasedEvent.Wait(kQueueWait);
        if (GetStopEvent()->Wait(0) == 1)
            break;
    }
    m_Draining.store(0);
}

// ---- procedures

int TRV_SyncManager::DoPreviewScan()
{
    std::unique_ptr<TRV_SyncScanner> scanner(CreateSyncScanner());
    if (!scanner || !scanner->Start()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SyncManager::DoPreviewScan: cannot start sync scanner");
        return 0;
    }
    uint64_t mark = TRV_GetTickCountUs();
    int result = 1;
    // The queue is emptied even after the scanner has ended; otherwise the last actions would be
    // missing from the plan.
    while (scanner->GetStatus() == TRV_STATUS_RUNNING || m_ActionQueue.Count()) {
        tagTRV_SYNC_ACTION* action = nullptr;
        if (m_ActionQueue.PopItem(&action, kQueueWait) && action && action->ActionType != TRV_SYNC_ACTION_CANCEL) {
            // The record now belongs to the plan. Cancel records were filtered out above, so the
            // plan holds real actions.
            m_Report.AppendAction(action);
            switch (action->ActionType) {
            case TRV_SYNC_ACTION_COPY_TO_DEST:
            case TRV_SYNC_ACTION_DELETE_SRC_FILE:
                // The size counted is that of the side copied from or deleted: the source's here,
                // the destination's in the next group.
                m_Report.AddSyncFile(action->SourceSize);
                m_Report.AddSelectedFile(action->SourceSize);
                break;
            case TRV_SYNC_ACTION_COPY_TO_SRC:
            case TRV_SYNC_ACTION_DELETE_DEST_FILE:
                m_Report.AddSyncFile(action->DestSize);
                m_Report.AddSelectedFile(action->DestSize);
                break;
            case TRV_SYNC_ACTION_KEEP_CONFLICT:
                m_Report.AddSyncFile(TRV_SyncReport::GetActionSize(action));
                m_Report.AddSelectedFile(TRV_SyncReport::GetActionSize(action));
                m_Report.AddConflict();
                break;
            case TRV_SYNC_ACTION_CREATE_SRC_DIR:
            case TRV_SYNC_ACTION_CREATE_DEST_DIR:
            case TRV_SYNC_ACTION_UNUSED:
            case TRV_SYNC_ACTION_DELETE_DEST_DIR:
                m_Report.AddSyncDir();
                break;
            default:
                TRV_REPORT(TRV_LEVEL_ERROR, "Unsupported sync action type - %" PRId32, action->ActionType);
                result = 0;
                break;
            }
            if (!result)
                break;
        }
        UpdateRates(&mark, 0, 0);
        if (!LoopGate(0, 0))
            break;
    }
    // The return value is not changed. StopProcess tests m_Failed before the completed status, so
    // the preview still ends as aborted.
    if (scanner->IsFailed()) {
        m_Failed = 1;
        SetAborted(scanner->GetLastError());
    }
    FinalRates(mark, 0);
    scanner->StopAll();
    m_MaxPendingScans = scanner->GetMaxPendingScans();
    return result;
}

int TRV_SyncManager::DoPreviewProc()
{
    // A stored plan is carried out only when every action of it lies within
    // the operation's current pairs.
    for (tagTRV_SYNC_ACTION* action = m_Report.GetActionList()->Head; action; action = action->Next) {
        // The whole plan is examined before the pre-sync command and before the first change, so a
        // refused action does not leave a plan half carried out. Deselected actions are not looked
        // at, as they will not run.
        if (action->Selected == 1 && !IsActionInPairs(action)) {
            std::string path;
            m_Report.GetPath(static_cast<uint32_t>(action->DestDirId), &path);
            TRV_REPORT(TRV_LEVEL_ERROR, "Sync action outside the synchronization pairs refused - %s%s%s",
                       path.c_str(), action->FileName ? "/" : "", action->FileName ? action->FileName : "");
            m_ProcessLog.AddError(kOpSync, TRV_ERR_INVALID_PARAM, path.c_str(),
                                  "Sync action outside the synchronization pairs refused (%s)",
                                  TRV_SyncReport::GetActionDescription(action));
            return 0;
        }
    }
    if (!RunPreSyncCommand())
        return 0;
    SettleAsides();
    if (!m_DirTime.StartProcess(&m_Report))
        return 0;
    KeepNewDestRootTimes();
    const uint32_t streams = std::max<uint32_t>(1, m_Operation.GetProcessOptions()->GetStreamCount());
    // One credit for each worker: no more copies are handed out at a time than there are workers
    // to do them.
    if (!FillOutputQueue(streams)) {
        // m_DirTime is already running, so each failure from here on has to stop it before
        // returning.
        m_DirTime.StopAll();
        return 0;
    }
    if (!StartWorkers()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SyncManager::DoPreviewProc: Cannot start sync process threads");
        m_DirTime.StopAll();
        return 0;
    }
    uint64_t mark = TRV_GetTickCountUs();
    int result = 1;
    uint32_t totalFiles = 0;
    uint64_t totalSpace = 0;
    for (tagTRV_SYNC_ACTION* action = m_Report.GetActionList()->Head;
         action && action->ActionType != TRV_SYNC_ACTION_CANCEL; action = action->Next) {
        if (action->Selected == 1) {
            switch (action->ActionType) {
            case TRV_SYNC_ACTION_COPY_TO_DEST:
            case TRV_SYNC_ACTION_COPY_TO_SRC:
            case TRV_SYNC_ACTION_KEEP_CONFLICT: {
                while (GetStopEvent()->Wait(0) != 1) {
                    tagTRV_SYNC_ACTION* credit = nullptr;
                    // The wait is cut into slices of kQueueWait so that a stop is noticed between
                    // them. An action that got no credit before the stop is not submitted, and
                    // LoopGate then ends the loop.
                    if (m_FreeQueue.PopItem(&credit, kQueueWait)) {
                        m_WorkerQueue.PushItem(action);
                        ++m_Submitted;
                        break;
                    }
                }
                m_Report.AddTotals(TRV_SyncReport::GetActionSize(action));
                break;
            }
            case TRV_SYNC_ACTION_CREATE_SRC_DIR:
            case TRV_SYNC_ACTION_CREATE_DEST_DIR:
                // Made on this thread before the loop moves on, so files planned after the
                // directory find it there when a worker opens it.
                if (!CreateDirectory(action, 0, "DoPreviewProc"))
                    result = 0;
                break;
            case TRV_SYNC_ACTION_DELETE_DEST_FILE:
                // The result is not needed, since a failed deletion is logged and the run
                // continues. m_Deleter serves this thread alone and keeps the last directory open
                // for the next file.
                DeleteFile(action, &m_Deleter);
                m_Report.AddTotals(action->DestSize);
                break;
            case TRV_SYNC_ACTION_DELETE_DEST_DIR:
                if (!DeleteDirectory(action, "DoPreviewProc"))
                    result = 0;
                break;
            default:
                TRV_REPORT(TRV_LEVEL_ERROR, "Unsupported sync action type - %" PRId32, action->ActionType);
                result = 0;
                break;
            }
        }
        if (!result)
            break;
        UpdateRates(&mark, 1, 1);
        if (!LoopGate(1, 1))
            break;
    }
    (void)totalFiles;
    (void)totalSpace;
    // Waits for the last copies only if the loop was not ended by an error or a stop. Otherwise
    // the workers are stopped right away.
    if (result && GetStopEvent()->Wait(0) != 1)
        Drain(&mark, 1);
    // The order matters: workers queue directory times as they release files, so they end first.
    // FlushAll then writes the times still outstanding, and no copy of this run follows that could
    // change them again.
    StopWorkers();
    m_DirTime.StopAll();
    m_DirTime.FlushAll();
    m_DirTime.ClearAll();
    // A worker can raise the abort during Drain or while it is being stopped, after the last
    // LoopGate has looked.
    if (m_AbortEvent.Wait(0) == 1)
        m_Failed = 1;
    m_Progress = m_Failed ? 0 : 100;
    FinalRates(mark, 1);
    if (!result)
        return 0;
    if (!RunPostSyncCommand())
        return 0;
    return m_Failed ? 0 : 1;
}

int TRV_SyncManager::DoStreamProc()
{
    // Scans and acts in one pass: the scanner fills m_ActionQueue, and this loop passes copies to
    // the workers and does the rest itself. Each record goes back through m_FreeQueue to GetAction
    // for the next action.
    if (!RunPreSyncCommand())
        return 0;
    SettleAsides();
    if (!m_DirTime.StartProcess(&m_Report))
        return 0;
    KeepNewDestRootTimes();
    const uint32_t streams = std::max<uint32_t>(1, m_Operation.GetProcessOptions()->GetStreamCount());
    // The number of records limits how far the scan may run ahead of the work. Several workers get
    // the full queue capacity, so that each can find files of a directory of its own; a single
    // worker gets 32.
    if (!FillOutputQueue(streams > 1 ? TRV_SYNC_QUEUE_CAPACITY : 32)) {
        m_DirTime.StopAll();
        return 0;
    }
    if (!StartWorkers()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SyncManager::DoStreamProc: Cannot start sync process threads");
        m_DirTime.StopAll();
        return 0;
    }
    std::unique_ptr<TRV_SyncScanner> scanner(CreateSyncScanner());
    if (!scanner || !scanner->Start()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SyncManager::DoStreamProc: cannot start sync scanner");
        // The workers were started before the scanner, so that actions have a taker from the
        // beginning. If the scanner cannot start, they have to be stopped again here.
        StopWorkers();
        m_DirTime.StopAll();
        return 0;
    }
    uint64_t mark = TRV_GetTickCountUs();
    int result = 1;
    bool ended = false;
    // The scanner's cancel record ends the loop. If none arrives, it ends once the scanner has
    // stopped running and the queue is empty.
    while (!ended && (scanner->GetStatus() == TRV_STATUS_RUNNING || m_ActionQueue.Count())) {
        tagTRV_SYNC_ACTION* action = nullptr;
        if (m_ActionQueue.PopItem(&action, kQueueWait) && action) {
            switch (action->ActionType) {
            case TRV_SYNC_ACTION_CANCEL:
                ended = true;
                m_FreeQueue.PushItem(action);
                break;
            case TRV_SYNC_ACTION_COPY_TO_DEST:
            case TRV_SYNC_ACTION_COPY_TO_SRC:
            case TRV_SYNC_ACTION_KEEP_CONFLICT:
                // The record belongs to the worker now and comes back through ReleaseAction.
                // Pushing it to m_FreeQueue here as well would put it into circulation twice.
                m_WorkerQueue.PushItem(action);
                ++m_Submitted;
                break;
            case TRV_SYNC_ACTION_CREATE_SRC_DIR:
            case TRV_SYNC_ACTION_CREATE_DEST_DIR:
                if (!CreateDirectory(action, 1, "DoStreamProc"))
                    result = 0;
                // The action was completed on this thread, so its record goes back at once, after
                // a failure too. Records kept back would leave the scanner fewer and fewer to
                // fill.
                m_FreeQueue.PushItem(action);
                break;
            case TRV_SYNC_ACTION_DELETE_DEST_FILE:
                DeleteFile(action, &m_Deleter);
                m_FreeQueue.PushItem(action);
                break;
            case TRV_SYNC_ACTION_DELETE_DEST_DIR:
                if (!DeleteDirectory(action, "DoStreamProc"))
                    result = 0;
                m_FreeQueue.PushItem(action);
                break;
            default:
                TRV_REPORT(TRV_LEVEL_ERROR, "Unsupported sync action type - %" PRId32, action->ActionType);
                m_FreeQueue.PushItem(action);
                result = 0;
                break;
            }
        }
        if (!result)
            break;
        UpdateRates(&mark, 0, 1);
        if (!LoopGate(1, 1))
            break;
    }
    if (scanner->IsFailed()) {
        m_Failed = 1;
        SetAborted(scanner->GetLastError());
    }
    // After a failed scan nothing is waited for; copies still queued are dropped when the workers
    // stop.
    if (result && !m_Failed && GetStopEvent()->Wait(0) != 1)
        Drain(&mark, 0);
    // The scanner ends before the workers do. It waits for free records, and once the workers are
    // gone nobody would return any.
    scanner->StopAll();
    m_MaxPendingScans = scanner->GetMaxPendingScans();
    scanner.reset();
    StopWorkers();
    m_DirTime.StopAll();
    m_DirTime.FlushAll();
    m_DirTime.ClearAll();
    if (m_AbortEvent.Wait(0) == 1)
        m_Failed = 1;
    FinalRates(mark, 1);
    if (!result)
        return 0;
    // The workers have ended and the directory times are written, so the command meets no copy
    // under way. If it fails, the run counts as failed although its files are done.
    if (!RunPostSyncCommand())
        return 0;
    return m_Failed ? 0 : 1;
}

// A result of 2, left out, is written as "READY" like 1, since only 0 stands for a failure. A
// preview writes no line: Init does not prepare the log for it.
void TRV_SyncManager::LogAction(const tagTRV_SYNC_ACTION* action, int ok, double seconds, double rate)
{
    if (m_ProcessMode != TRV_SYNC_PROCESS_PREVIEW && m_Operation.GetSaveSyncLog())
        m_SyncLog.AddAction(action, seconds, rate, ok ? "READY" : "ERROR");
}
