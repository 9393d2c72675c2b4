#include "sync/TRV_SyncWorker.h"

#include <algorithm>
#include <cinttypes>
#include <cstring>
#include <new>

#include "config/TRV_HbkConfigUser.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "digest/TRV_Digest.h"
#include "digest/TRV_Signature.h"
#include "fs/TRV_BeneathDir.h"
#include "fs/TRV_File.h"
#include "fs/TRV_FileMetaData.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_FileTimes.h"
#include "fs/TRV_GZFileEx.h"
#include "fs/TRV_Path.h"
#include "fs/TRV_RawFile.h"
#include "fs/TRV_ReplaceFile.h"
#include "fs/TRV_SafeCopy.h"
#include "fs/TRV_TreeDelete.h"
#include "logs/TRV_ProcessLog.h"
#include "options/TRV_ProcessOptions.h"
#include "settings/TRV_SyncOperation.h"
#include "sync/TRV_DirAffinity.h"
#include "sync/TRV_SyncManager.h"
#include "sync/TRV_SyncReport.h"
#include "threads/TRV_Event.h"
#include "text/TRV_Time.h"

namespace {

constexpr uint32_t kOpSync = 10;  // process-log operation "SYNC"
// A worker with nothing to copy sleeps until an action is queued (the run's
// end queues one that ends each worker); the limit only bounds a wait
// nothing woke. Fifteen workers that woke ten times a second cost as much
// processor time as a few percent of a mirror's deletions.
constexpr uint32_t kIdleWait = 2000;

tagTRV_COPY_ROUTINE_SETUP SyncSetup(const TRV_SyncOperation* operation)
{
    const TRV_ProcessOptions* options = operation->GetProcessOptions();
    return {kOpSync, options->GetCopyMetaData() | TRV_SYNC_META_TIMES, options->GetBlockDelay(),
            operation->GetCopyMode(), operation->GetVerifyMode(), operation->GetBufferSize()};
}

}  // namespace

TRV_SyncWorker::TRV_SyncWorker(TRV_SyncManager* manager, TRV_SyncOperation* operation)
    : TRV_CopyRoutines(manager->GetProcessLog(), SyncSetup(operation)), m_Manager(manager), m_Operation(operation)
{
    SetRunState(manager->GetRunState());
    SetAsideJournal(manager->GetTempJournal());
    SetMakeSpecial(manager->GetMakeSpecial());
    const TRV_HbkConfigUser* user = manager->GetUserConfig();
    m_FollowLinks = user && user->GetAdvancedOption("Process Directory Links and Junctions") ? 1 : 0;
}

TRV_SyncWorker::~TRV_SyncWorker()
{
    Stop();
}

int TRV_SyncWorker::Start()
{
    if (m_Status == TRV_STATUS_RUNNING) {
        TRV_REPORT(TRV_LEVEL_WARNING, "TRV_SyncWorker::Start: Already running");
        return 0;
    }
    m_Status = TRV_STATUS_RUNNING;
    uint32_t error = 0;
    if (!Lock("TRV_SyncWorker::Start", &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot start sync process thread");
        m_Status = TRV_STATUS_IDLE;
        return 0;
    }
    return 1;
}

int TRV_SyncWorker::Stop()
{
    Unlock(__FILE__);
    if (m_Status == TRV_STATUS_RUNNING)
        m_Status = TRV_STATUS_IDLE;
    return 1;
}

uint32_t TRV_SyncWorker::ThreadFunc()
{
    TRV_SyncReport* report = m_Manager->GetSyncReport();
    TRV_HbkConfigUser* user = m_Manager->GetUserConfig();
    const int abortOnErrors = user && user->GetAdvancedOption("Abort Operation if Too Many Errors") ? 1 : 0;
    TRV_DirAffinity<tagTRV_SYNC_ACTION>* affinity = m_Manager->GetDirAffinity();
    const uint32_t self = static_cast<uint32_t>(m_WorkerIndex);
    tagTRV_SYNC_ACTION* nextLarge = nullptr;
    while (GetStopEvent()->Wait(0) != 1) {
        // The large file that waited for the copy this worker ended; else a
        // file another worker handed over for a directory this one holds;
        // when there is none, it holds none any more and takes from the
        // queue, and with the queue empty a large file that waits.
        tagTRV_SYNC_ACTION* action = nextLarge;
        nextLarge = nullptr;
        int waited = action ? 1 : 0;
        const int handed = !action && affinity && affinity->TakeHanded(self, &action, 1) ? 1 : 0;
        if (!action && (!m_Manager->PopWorkerAction(&action, 0) || !action) && affinity &&
            (action = affinity->TakeLarge(0)) != nullptr)
            waited = 1;
        if (!action && (!m_Manager->PopWorkerAction(&action, kIdleWait) || !action)) {
            m_Manager->GetPauseEvent()->Wait(TRV_INFINITE);
            continue;
        }
        if (action->ActionType == TRV_SYNC_ACTION_CANCEL)
            break;
        const int large = IsLargeCopy(action);
        // A small file for a directory another worker makes entries in goes
        // to that worker; a large file waits while half the workers copy
        // large files, the others going on with the small ones.
        if (affinity && !handed && !waited &&
            (large ? !affinity->StartLarge(action) : !affinity->Claim(self, TargetDirKey(action), action)))
            continue;
        const uint64_t started = TRV_GetTickCountUs();
        if (action->ActionType != TRV_SYNC_ACTION_COPY_TO_DEST && action->ActionType != TRV_SYNC_ACTION_COPY_TO_SRC &&
            action->ActionType != TRV_SYNC_ACTION_KEEP_CONFLICT) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SyncWorker::ThreadFunc: invalid action type - %" PRId32,
                       action->ActionType);
            m_Manager->ReleaseAction(action, 0, 0, 0.0, 0.0);
            return 0;
        }
        std::string sourceDir;
        std::string destDir;
        int ok = 0;
        uint64_t bytes = 0;
        if (!report->GetPath(static_cast<uint32_t>(action->SourceDirId), &sourceDir) ||
            !report->GetPath(static_cast<uint32_t>(action->DestDirId), &destDir) || !action->FileName) {
            // An unknown directory id names no path at all.
            ReportFileError("Cannot Open File", action->FileName ? action->FileName : "", TRV_ERR_INVALID_PARAM, 0);
        } else if (action->ActionType == TRV_SYNC_ACTION_KEEP_CONFLICT) {
            ok = KeepConflict(action, sourceDir, destDir, &bytes);
        } else {
            char from[TRV_MAX_PATH];
            char to[TRV_MAX_PATH];
            const bool toDest = action->ActionType == TRV_SYNC_ACTION_COPY_TO_DEST;
            int joined = TRV_PathJoin(toDest ? sourceDir.c_str() : destDir.c_str(), action->FileName, from,
                                      sizeof(from)) &&
                         TRV_PathJoin(toDest ? destDir.c_str() : sourceDir.c_str(), action->FileName, to, sizeof(to));
            std::string target = to;
            if (toDest && action->Compress == 1)
                target += ".gz";
            if (!joined || target.size() >= TRV_MAX_PATH) {
                ReportFileError("Cannot Create File", target, TRV_ERR_PATH_TOO_LONG, 1);
            } else {
                // A two-way run writes over an edit of neither side: the
                // target must still be what the scan saw (on the source
                // side, a time of 0 is a file the scan did not find).
                // What the scan saw of the target goes with it (FileDevice ...).
                if (IsTwoWay() && toDest)
                    ExpectTarget(action->DestExists == 1, action->DestSize, action->DestTime, action->FileDevice,
                                 action->FileInode, action->FileChangeTime);
                else if (IsTwoWay())
                    ExpectTarget(action->SourceTime != 0, action->SourceSize, action->SourceTime, action->FileDevice,
                                 action->FileInode, action->FileChangeTime);
                ok = DoFileCopy(action, from, target, toDest ? action->SourceSize : action->DestSize, &bytes);
                ClearExpectedTarget();
            }
        }
        double seconds = 0.0;
        double speed = 0.0;
        if (ok && bytes) {
            seconds = static_cast<double>(TRV_GetTickCountUs() - started) / 1000000.0;
            if (seconds > 0.0)
                speed = static_cast<double>(bytes) / 1048576.0 / seconds;
        }
        m_Manager->ReleaseAction(action, ok, bytes, seconds, speed);
        if (affinity && large)
            nextLarge = affinity->TakeLarge(1);
        if (!ok) {
            if (abortOnErrors && user && m_Manager->GetErrorFiles() > user->GetMaxTotalErrors()) {
                m_Manager->AbortRun(TRV_ERR_TOO_MANY_ERRORS);
            } else if (abortOnErrors && user && m_Manager->GetConsErrors() > user->GetMaxConsErrors()) {
                m_Manager->AbortRun(TRV_ERR_TOO_MANY_CONSEC);
            }
            if (m_Manager->GetAbortEvent()->Wait(0) == 1)
                break;
        }
        m_Manager->GetPauseEvent()->Wait(TRV_INFINITE);
    }
    // Nothing is handed over any more. What was is left to the manager's
    // drain of the queue: the records are the report's.
    if (affinity) {
        affinity->Leave(self);
        tagTRV_SYNC_ACTION* left = nullptr;
        while (affinity->TakeHanded(self, &left, 1)) {
        }
    }
    m_Status = TRV_STATUS_COMPLETED;
    return 1;
}

int TRV_SyncWorker::IsLargeCopy(const tagTRV_SYNC_ACTION* action)
{
    const bool toSource = action->ActionType == TRV_SYNC_ACTION_COPY_TO_SRC;
    return (toSource ? action->DestSize : action->SourceSize) >= TRV_DIR_AFFINITY_MAX_SIZE ? 1 : 0;
}

uint64_t TRV_SyncWorker::TargetDirKey(const tagTRV_SYNC_ACTION* action)
{
    // The copy-to side's directory (a conflict writes into both: its
    // destination's).
    const bool toSource = action->ActionType == TRV_SYNC_ACTION_COPY_TO_SRC;
    return static_cast<uint32_t>(toSource ? action->SourceDirId : action->DestDirId);
}

int TRV_SyncWorker::DoFileCopy(const tagTRV_SYNC_ACTION* action, const std::string& from, const std::string& to,
                               uint64_t size, uint64_t* bytes)
{
    *bytes = 0;
    if (m_CopyMode > TRV_SYNC_COPY_SYSTEM) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SyncWorker::DoFileCopy: invalid file copy mode - %" PRIu32, m_CopyMode);
        return 0;
    }
    // The target's directory is reached below its tree's root without
    // following a link, and written through what was opened: a link on the
    // way, planted before the run or during it, is no way out of the tree.
    const std::string root = m_Manager->FindWriteRoot(to);
    const size_t slash = to.rfind('/');
    if (root.empty() || slash == std::string::npos) {
        ReportFileError("Cannot Create File", to, TRV_ERR_INVALID_PARAM, 1);
        return 0;
    }
    // Held open for the next files of the same directory, as the source's
    // directory is (read by descriptor and name where it can be opened).
    uint32_t error = 0;
    if (!HoldTargetDir(root, slash == 0 ? std::string("/") : to.substr(0, slash), 0, &error)) {
        ReportFileError("Cannot Create File", to, error, 1);
        return 0;
    }
    const std::string target = GetTargetDir()->EntryPath(to.substr(slash + 1));
    // The temporaries this worker makes in the directory are recorded
    // before its first one is (once a run): a later run removes what a
    // killed one left, and nothing else.
    const std::string directory = slash == 0 ? std::string("/") : to.substr(0, slash);
    if (GetTempTag() != m_RecordedTag) {
        m_Recorded.clear();
        m_RecordedTag = GetTempTag();
    }
    if (!m_Recorded.count(directory)) {
        // By its device and inode as well: what the worker leaves there is
        // known wherever the directory is renamed to.
        tagTRV_FILE_INFO held{};
        uint32_t infoError = 0;
        if (!TRV_GetOpenFileInfo(GetTargetDir()->GetFd(), directory.c_str(), &held, &infoError))
            held = {};
        if (!m_Manager->GetTempJournal()->Record(directory, held.Device, held.Inode, GetTempTag(), &error)) {
            SetTargetDir(nullptr);
            ReportFileError("Cannot Create File", to, error, 1);
            return 0;
        }
        try {
            m_Recorded.insert(directory);
        } catch (const std::bad_alloc&) {
            // Recorded again with the next file: the journal writes it once.
        }
    }
    std::string source;
    if (!HoldReadDir(action, from, &source, &error)) {
        SetTargetDir(nullptr);
        ReportFileError("Cannot Open File", from, error, 0);
        return 0;
    }
    // Names of one file are linked within one tree.
    SetLinkGroup(root);
    int result = 1;
    for (uint32_t attempt = 0;; ++attempt) {
        // A link, special file or further name of a file met before are
        // told apart first; a file's content then goes by its routine.
        const int ok = CopyEntry(source, target, [&]() {
            if (action->Compress == 1 && action->ActionType == TRV_SYNC_ACTION_COPY_TO_DEST)
                return CopyFileCompressed(source, target, bytes);
            return CopyByMode(source, target, size, action->DestExists == 1, bytes);
        });
        if (ok) {
            // 2: left out, as a file bind-mounted at the target or a special
            // file is.
            if (IsTwoWay())
                NoteTarget(action, to, ok == 1, size);
            result = ok;
            break;
        }
        m_Manager->NoteFailedCopyAttempt();
        // The old file at the target is left as it was: every routine
        // wrote only its own temporary file, removed by now. A target
        // changed since the scan stays as it is: no retry.
        if (IsTargetChanged() || attempt >= m_Operation->GetRetryCount() ||
            GetStopEvent()->Wait(m_Operation->GetRetryDelay()) == 1) {
            if (IsTwoWay())
                NoteTarget(action, to, 0, size);
            // The directories may be gone: the next file opens them again.
            ReleaseHeldDirs();
            SetSourceWalker(nullptr);
            SetSourceDir(-1, std::string());
            m_Source.Close();
            return 0;
        }
    }
    SetTargetDir(nullptr);
    SetSourceWalker(nullptr);
    SetSourceDir(-1, std::string());
    return result;
}

int TRV_SyncWorker::HoldReadDir(const tagTRV_SYNC_ACTION* action, const std::string& from, std::string* source,
                                uint32_t* error)
{
    *source = from;
    const size_t slash = from.rfind('/');
    if (slash == std::string::npos) {
        *error = TRV_ERR_INVALID_PARAM;
        return 0;
    }
    // The side read: the source's for a copy to the destination, the
    // destination's for one back (a conflict's steps say which).
    const bool fromSource = action->ActionType == TRV_SYNC_ACTION_COPY_TO_DEST;
    const uint64_t device = fromSource ? action->SourceDirDevice : action->DestDirDevice;
    const uint64_t inode = fromSource ? action->SourceDirInode : action->DestDirInode;
    const std::string root = m_Manager->FindWriteRoot(from);
    if (!m_FollowLinks && !root.empty()) {
        // Reached from its end without following a link, and the directory
        // the scan listed the file from: a directory exchanged since (for a
        // link to one the run was never given) is not read.
        const tagTRV_TREE_FILE_CHECK check{0, 0, 0, device, inode};
        if (!m_Source.OpenParent(root.c_str(), from.c_str(), &check, error))
            return 0;
        const std::string held = m_Source.EntryPath(from.c_str() + slash + 1);
        if (!held.empty()) {
            *source = held;
            SetSourceWalker(&m_Source);
            SetSourceDir(m_Source.GetDirFd(), held.substr(0, held.rfind('/') + 1));
        }
        return 1;
    }
    // Links to directories followed: the directory is reached by its path,
    // and must still be the one its listing read.
    return HoldSourceDir(slash == 0 ? std::string("/") : from.substr(0, slash), error, device, inode);
}

int TRV_SyncWorker::KeepConflict(const tagTRV_SYNC_ACTION* action, const std::string& sourceDir,
                                 const std::string& destDir, uint64_t* bytes)
{
    *bytes = 0;
    const std::string conflict = TRV_SyncReport::GetConflictName(action);
    const bool sourceOlder = TRV_SyncReport::IsSourceConflictCopy(action) == 1;
    const std::string& olderDir = sourceOlder ? sourceDir : destDir;
    const std::string& newerDir = sourceOlder ? destDir : sourceDir;
    char olderName[TRV_MAX_PATH];
    char olderCopy[TRV_MAX_PATH];
    char newerName[TRV_MAX_PATH];
    char newerCopy[TRV_MAX_PATH];
    if (conflict.empty() || !TRV_PathJoin(olderDir.c_str(), action->FileName, olderName, sizeof(olderName)) ||
        !TRV_PathJoin(olderDir.c_str(), conflict.c_str(), olderCopy, sizeof(olderCopy)) ||
        !TRV_PathJoin(newerDir.c_str(), action->FileName, newerName, sizeof(newerName)) ||
        !TRV_PathJoin(newerDir.c_str(), conflict.c_str(), newerCopy, sizeof(newerCopy))) {
        ReportFileError("Cannot Create File", olderDir + "/" + (conflict.empty() ? action->FileName : conflict),
                        TRV_ERR_PATH_TOO_LONG, 1);
        return 0;
    }
    // The scan chose a name neither side held; one made since is never
    // written over: both edits stay where they are, reported.
    for (const char* copy : {olderCopy, newerCopy}) {
        if (TRV_IsPathExists(copy)) {
            ReportFileError("Cannot Create File", copy, TRV_ERR_ALREADY_EXISTS, 1);
            return 0;
        }
    }
    const uint64_t olderSize = sourceOlder ? action->SourceSize : action->DestSize;
    const uint64_t newerSize = sourceOlder ? action->DestSize : action->SourceSize;
    // Plain copies: new names first, then an update of the older's name.
    tagTRV_SYNC_ACTION step = *action;
    step.ActionType = sourceOlder ? TRV_SYNC_ACTION_COPY_TO_DEST : TRV_SYNC_ACTION_COPY_TO_SRC;
    step.Compress = 0;
    step.DestExists = 0;
    uint64_t copied = 0;
    // Each name is still what the scan saw when it is written: the free
    // names free, the older edit's name that edit.
    struct ExpectScope {
        TRV_CopyRoutines* Routines;
        ~ExpectScope() { Routines->ClearExpectedTarget(); }
    } expectScope{this};
    ExpectTarget(0, 0, 0);
    if (!DoFileCopy(&step, olderName, olderCopy, olderSize, &copied))
        return 0;
    *bytes += copied;
    ExpectTarget(0, 0, 0);
    if (!DoFileCopy(&step, olderName, newerCopy, olderSize, &copied))
        return 0;
    *bytes += copied;
    step.ActionType = sourceOlder ? TRV_SYNC_ACTION_COPY_TO_SRC : TRV_SYNC_ACTION_COPY_TO_DEST;
    step.DestExists = 1;
    ExpectTarget(1, olderSize, sourceOlder ? action->SourceTime : action->DestTime, action->FileDevice,
                 action->FileInode, action->FileChangeTime);
    if (!DoFileCopy(&step, newerName, olderName, newerSize, &copied))
        return 0;
    *bytes += copied;
    return 1;
}

void TRV_SyncWorker::NoteTarget(const tagTRV_SYNC_ACTION* action, const std::string& target, int copied,
                                uint64_t size)
{
    // Looked at once written, by the name the copy took: what the kernel
    // gave it goes into the record, so that an edit of it before the next
    // run is seen by its change time as well.
    tagTRV_FILE_INFO info{};
    if (copied == 1 && GetCommittedName() == target && CommittedInfo(&info, nullptr))
        m_Manager->NoteWritten(target, size, info, (action->Flags & TRV_SYNC_FLAG_COARSE_TIMES) ? 1 : 0);
    else if (!copied && IsTargetChanged())
        m_Manager->NoteChanged(target);
}

bool TRV_SyncWorker::IsTwoWay() const
{
    const uint32_t mode = m_Operation->GetSyncMode();
    return mode == TRV_SYNC_MODE_STW || mode == TRV_SYNC_MODE_STA;
}

void TRV_SyncWorker::AddCopiedBytes(uint64_t bytes)
{
    m_Manager->AddSyncSpace(bytes);
}

void TRV_SyncWorker::ReportFileError(const char* message, const std::string& path, uint32_t error, int /*critical*/)
{
    char description[TRV_MAX_NAME];
    TRV_GetErrorDescr(error, description, sizeof(description));
    m_ProcessLog->AddError(kOpSync, error, Shown(path).c_str(), "%s (%s)", message, description);
    if (error == TRV_ERR_DISK_FULL)
        m_Manager->AbortRun(TRV_ERR_DISK_FULL);
}

