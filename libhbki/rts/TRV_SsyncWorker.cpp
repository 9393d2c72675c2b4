/*
 * Carries out the actions the scanners queue: copying files and directories to or from the server
 * and deleting them on either side. ThreadFunc takes an action, times it, lets ExecuteSyncAction
 * pick the method for its type, and hands the action back to the engine with the result. In a
 * preview the action is described as text instead of being carried out. Directory copies recurse
 * and use the single-file methods for their files. Counts and errors go to the engine, while each
 * worker has its own connection, which StartProcess opens before the thread starts.
 */
#include "rts/TRV_SsyncWorker.h"

#include <chrono>
#include <cinttypes>
#include <string>
#include <vector>

#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "fs/TRV_BeneathDir.h"
#include "fs/TRV_Directory.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_MountPointsLeft.h"
#include "fs/TRV_Path.h"
#include "fs/TRV_TreeDelete.h"
#include "net/TRV_NetTransport.h"
#include "rts/TRV_SsyncAction.h"
#include "rts/TRV_SsyncLog.h"
#include "rts/TRV_SsyncManager.h"
#include "settings/TRV_SsyncOperation.h"
#include "threads/TRV_Event.h"

namespace {

constexpr uint32_t kWorkerWait = 100;
constexpr uint32_t kTransferBlock = 1024 * 1024;
// Hidden entries are included, as in the scanner's own listing, so a tree copied whole gets the
// same entries as one compared level by level.
constexpr uint32_t kWorkerParse =
    TRV_DIR_PARSE_FILES | TRV_DIR_PARSE_DIRS | TRV_DIR_PARSE_DETAILS | TRV_DIR_PARSE_HIDDEN;

// Adds the slash only when it is missing: "/data" and "x" give "/data/x", and so do "/data/" and
// "x".
std::string JoinWorker(const std::string& directory, const std::string& name)
{
    if (!directory.empty() && directory.back() == '/')
        return directory + name;
    return directory + "/" + name;
}

}  // namespace

TRV_SsyncWorker::TRV_SsyncWorker(TRV_SsyncManager* engine) : m_Engine(engine)
{
    SetObjectValid(TRV_ThreadObj::IsObjectValid());
}

TRV_SsyncWorker::~TRV_SsyncWorker()
{
    StopAll();
}

int TRV_SsyncWorker::StartProcess(uint32_t* error)
{
    if (m_Status == TRV_STATUS_RUNNING) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SsyncWorker::StartProcess: already running");
        *error = TRV_ERR_INVALID;
        return 0;
    }
    if (!m_Engine->ConnectToServer(&m_Transfer, error))
        return 0;
    m_Status = TRV_STATUS_RUNNING;
    if (!Lock("TRV_SsyncWorker::StartProcess", error)) {
        // Leaving the running state keeps StopAll from unlocking after a failed Lock and lets
        // StartProcess be tried again.
        m_Status = 0;
        return 0;
    }
    return 1;
}

int TRV_SsyncWorker::StopAll()
{
    if (m_Status == TRV_STATUS_RUNNING) {
        Unlock(__FILE__);
        m_Transfer.Disconnect();
        m_Status = TRV_STATUS_IDLE;
    }
    return 1;
}

int TRV_SsyncWorker::IsStopped()
{
    return GetStopEvent()->Wait(0) == 1;
}

// An action that has been taken is given back through ReleaseAction whether it succeeded or not,
// and its time and rate are filled in before that, while the worker still holds it. The wait on
// the stop event paces the loop and ends it between actions.
uint32_t TRV_SsyncWorker::ThreadFunc()
{
    for (;;) {
        TRV_SsyncAction* action = nullptr;
        if (m_Engine->GetNextAction(kWorkerWait, &action)) {
            const auto start = std::chrono::steady_clock::now();
            const int ok = ExecuteSyncAction(action);
            action->ProcessTime = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            // The rate is in MiB per second: 10485760 bytes in 2 seconds give 5.0. Both values are
            // checked, as a zero time would divide by zero and an action that moved nothing has no
            // rate.
            if (action->ProcessedSize > 0 && action->ProcessTime > 0)
                action->TransferRate = static_cast<double>(action->ProcessedSize) / 1048576.0 / action->ProcessTime;
            m_Engine->ReleaseAction(action, ok);
        }
        if (GetStopEvent()->Wait(m_Engine->GetFileDelay()) == 1)
            break;
    }
    return 1;
}

int TRV_SsyncWorker::ExecuteSyncAction(TRV_SsyncAction* action)
{
    if (m_Engine->IsPreview()) {
        // A preview changes nothing: the action is listed.
        const char* word = TRV_SsyncLog::GetActionWord(action->ActionType, action->ReplacesFile);
        if (!word) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SsyncWorker::ExecuteSyncAction: invalid sync action type - %" PRIu32,
                       action->ActionType);
            return 0;
        }
        // Selects the path named first, which is the side the action starts from: the source for
        // uploads and source deletions, the destination for downloads and destination deletions.
        // An upload of /a/f to /b/f reads as the word, then "/a/f --> /b/f", while a deletion ends
        // after its one path.
        const int local = action->ActionType == TRV_SSYNC_UPLOAD_DIR || action->ActionType == TRV_SSYNC_UPLOAD_FILE ||
                          action->ActionType == TRV_SSYNC_DELETE_SOURCE_DIR ||
                          action->ActionType == TRV_SSYNC_DELETE_SOURCE_FILE;
        std::string line = std::string(word) + ": " + (local ? action->SourceName : action->DestName);
        if (action->ActionType == TRV_SSYNC_UPLOAD_FILE || action->ActionType == TRV_SSYNC_UPLOAD_DIR)
            line += " --> " + action->DestName;
        else if (action->ActionType == TRV_SSYNC_DOWNLOAD_FILE || action->ActionType == TRV_SSYNC_DOWNLOAD_DIR)
            line += " --> " + action->SourceName;
        m_Engine->AddPreview(line);
        return 1;
    }
    uint64_t bytes = 0;
    int ok = 0;
    switch (action->ActionType) {
    case TRV_SSYNC_UPLOAD_DIR:
        ok = DoUploadDirectory(action->ActionId, action->SourceName, action->DestName, &bytes);
        break;
    case TRV_SSYNC_DOWNLOAD_DIR:
        ok = DoDownloadDirectory(action->ActionId, action->SourceName, action->DestName, &bytes);
        break;
    case TRV_SSYNC_UPLOAD_FILE:
        ok = DoUploadFile(action->SourceName, action->DestName, action->FileSize);
        // The size is set without looking at ok because ProcessedSize is set to 0 after the switch
        // when the action failed.
        bytes = action->FileSize;
        break;
    case TRV_SSYNC_DOWNLOAD_FILE:
        ok = DoDownloadFile(action->SourceName, action->DestName, action->FileSize);
        bytes = action->FileSize;
        break;
    case TRV_SSYNC_DELETE_SOURCE_DIR:
        ok = DoDeleteSourceDir(action->SourceName, &bytes);
        break;
    case TRV_SSYNC_DELETE_DEST_DIR:
        ok = DoDeleteDestDir(action->DestName, &bytes);
        break;
    case TRV_SSYNC_DELETE_SOURCE_FILE:
        ok = DoDeleteSourceFile(action->SourceName, action->FileSize);
        bytes = action->FileSize;
        break;
    case TRV_SSYNC_DELETE_DEST_FILE:
        ok = DoDeleteDestFile(action->DestName);
        // Counted here because DoDeleteDestFile is not given the size; the other file methods call
        // AddSyncFiles themselves.
        if (ok)
            m_Engine->AddSyncFiles(1, action->FileSize);
        bytes = action->FileSize;
        break;
    default:
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SsyncWorker::ExecuteSyncAction: invalid sync action type - %" PRIu32, action->ActionType);
        return 0;
    }
    // A directory copy that fails part-way reports 0 here, though the files it finished have
    // already been counted through AddSyncFiles.
    action->ProcessedSize = ok ? bytes : 0;
    return ok;
}

int TRV_SsyncWorker::DoUploadFile(const std::string& local, const std::string& remote, uint64_t size)
{
    TRV_NetTransport* transport = m_Transfer.GetTransport();
    if (!transport) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SsyncWorker::DoUploadFile: sync worker is not connected");
        return 0;
    }
    uint32_t error = 0;
    if (!transport->UploadFileEx(local.c_str(), remote.c_str(), kTransferBlock, 0, &error, GetStopEvent(), nullptr,
                                 nullptr)) {
        m_Engine->AddProcessError("Cannot Upload File", local.c_str(), error);
        return 0;
    }
    m_Engine->AddSyncFiles(1, size);
    return 1;
}

int TRV_SsyncWorker::DoDownloadFile(const std::string& local, const std::string& remote, uint64_t size)
{
    TRV_NetTransport* transport = m_Transfer.GetTransport();
    if (!transport) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SsyncWorker::DoDownloadFile: sync worker is not connected");
        return 0;
    }
    uint32_t error = 0;
    // Checked before anything local is opened or created; a refusal is reported against the remote
    // path as access denied.
    if (!m_Engine->IsLocalPathSafe(local)) {
        m_Engine->AddProcessError("Cannot Download File", remote.c_str(), TRV_ERR_ACCESS_DENIED);
        return 0;
    }
    // Written through its directory opened below the local root, never
    // through a link (one standing where a directory belongs is replaced
    // by it): a link planted in the local tree is no way out of it.
    const size_t slash = local.rfind('/');
    TRV_BeneathDir directory;
    // Splits the path at the last slash: "/srv/a/f" gives the directory "/srv/a" and the name "f".
    // For "/f" the slash is at 0 and the part before it would be empty, so "/" is used instead. A
    // path without a slash is refused, with TRV_ERR_INVALID_PARAM because error is still 0.
    if (slash == std::string::npos ||
        !directory.Open(m_Engine->GetSourceRoot(), slash == 0 ? std::string("/") : local.substr(0, slash), 1,
                        &error)) {
        m_Engine->AddProcessError("Cannot Download File", local.c_str(), error ? error : TRV_ERR_INVALID_PARAM);
        return 0;
    }
    // The target path is made from the opened directory, so that object has to stay in scope until
    // DownloadFile returns.
    const std::string target = directory.EntryPath(local.substr(slash + 1));
    if (!transport->DownloadFile(remote.c_str(), target.c_str(), kTransferBlock, 0, &error, GetStopEvent(), nullptr,
                                 nullptr)) {
        m_Engine->AddProcessError("Cannot Download File", remote.c_str(), error);
        return 0;
    }
    m_Engine->AddSyncFiles(1, size);
    return 1;
}

// Creates the remote directory first, then sends the files of this level, then recurses into the
// subdirectories. The first failure gives 0 and passes up through all levels, ending the whole
// action. A stop between items gives 1 instead, with *bytes holding what was sent so far. *bytes
// is added to, so the caller has to start it at 0.
int TRV_SsyncWorker::DoUploadDirectory(uint32_t actionId, const std::string& local, const std::string& remote,
                                       uint64_t* bytes)
{
    TRV_NetTransport* transport = m_Transfer.GetTransport();
    if (!transport) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SsyncWorker::DoUploadDirectory: sync worker is not connected");
        return 0;
    }
    uint32_t error = 0;
    int created = 0;
    if (!m_Transfer.CreateRemoteDirectory(remote, &created, &error)) {
        m_Engine->AddProcessError("Cannot Create Dest Directory", remote.c_str(), error);
        return 0;
    }
    if (created)
        m_Engine->AddSyncDirs(1);
    TRV_Directory listing;
    if (!listing.Parse(local.c_str(), "*", kWorkerParse, 0, 0, &error)) {
        m_Engine->AddProcessError("Cannot Parse Source Directory", local.c_str(), error);
        return 0;
    }
    // Stays null when the operation saves no log. Entries made here carry the id of the queued
    // action, tying each file to the directory action it belongs to.
    TRV_SsyncLog* log = m_Engine->GetSsyncOperation()->GetSaveSyncLog() ? m_Engine->GetSyncLog() : nullptr;
    for (const tagTRV_DIR_ITEM* item = listing.GetFileList()->First; item; item = item->Next) {
        if (item->LinkFlag || (item->Attributes & TRV_FILE_ATTRIBUTE_SYSTEM) ||
            !m_Engine->EvaluateFile(local, item->Name, item->Size, item->ModificationDate, item->Attributes))
            continue;
        // The scanner counted this whole tree as one directory, so its files and subdirectories
        // join the totals as they are found here.
        m_Engine->AddTotalFiles(1, item->Size);
        const std::string from = JoinWorker(local, item->Name);
        const std::string to = JoinWorker(remote, item->Name);
        if (!DoUploadFile(from, to, item->Size))
            return 0;
        if (log)
            log->AddAction(actionId, TRV_SSYNC_UPLOAD_FILE, 0, item->Size, 0.0, 0.0, from, to, "READY");
        *bytes += item->Size;
        if (GetStopEvent()->Wait(m_Engine->GetFileDelay()) == 1)
            return 1;
    }
    for (const tagTRV_DIR_ITEM* item = listing.GetDirList()->First; item; item = item->Next) {
        if (item->LinkFlag || m_Engine->IsPseudoFs(item->Device))
            continue;
        const std::string from = JoinWorker(local, item->Name);
        const std::string to = JoinWorker(remote, item->Name);
        if (m_Engine->IsDirExcluded(from, to))
            continue;
        m_Engine->AddTotalDirs(1);
        // Starts at 0 for each child, so the log entry shows that subtree alone before it is added
        // to the parent's sum.
        uint64_t subtree = 0;
        if (!DoUploadDirectory(actionId, from, to, &subtree))
            return 0;
        if (log)
            log->AddAction(actionId, TRV_SSYNC_UPLOAD_DIR, 0, subtree, 0.0, 0.0, from, to, "READY");
        *bytes += subtree;
        // A stopped child also returns 1, so the event is asked again here; otherwise the loop
        // would go on to the next subdirectory.
        if (IsStopped())
            return 1;
    }
    return 1;
}

// Follows the order of DoUploadDirectory with the direction turned: to is now the local path and
// from the remote one. The local path still goes first to DoDownloadFile, IsDirExcluded and the
// log.
int TRV_SsyncWorker::DoDownloadDirectory(uint32_t actionId, const std::string& local, const std::string& remote,
                                         uint64_t* bytes)
{
    TRV_NetTransport* transport = m_Transfer.GetTransport();
    if (!transport) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SsyncWorker::DoDownloadDirectory: sync worker is not connected");
        return 0;
    }
    uint32_t error = 0;
    if (!m_Engine->IsLocalPathSafe(local)) {
        m_Engine->AddProcessError("Cannot Create Source Directory", local.c_str(), TRV_ERR_ACCESS_DENIED);
        return 0;
    }
    {
        // Made below the local root, a link on the way or in its place
        // replaced by a directory.
        TRV_BeneathDir made;
        uint32_t madeCount = 0;
        // The block ends before the recursion, so the opened directory is released and not held
        // once per level. When madeCount stays 0 nothing had to be made, and no directory is added
        // to the synchronized count.
        if (!made.Open(m_Engine->GetSourceRoot(), local, 1, &error, &madeCount)) {
            m_Engine->AddProcessError("Cannot Create Source Directory", local.c_str(), error);
            return 0;
        }
        if (madeCount)
            m_Engine->AddSyncDirs(1);
    }
    std::vector<tagTRV_NET_DIR_ENTRY> entries;
    if (!transport->ListDirectory(remote.c_str(), &entries, &error)) {
        m_Engine->AddProcessError("Cannot Parse Dest Directory", remote.c_str(), error);
        return 0;
    }
    TRV_SsyncLog* log = m_Engine->GetSsyncOperation()->GetSaveSyncLog() ? m_Engine->GetSyncLog() : nullptr;
    for (const tagTRV_NET_DIR_ENTRY& entry : entries) {
        if (entry.Type != 0 ||
            !m_Engine->EvaluateFile(remote, entry.Name.c_str(), entry.Size, entry.ModificationTime, 0))
            continue;
        m_Engine->AddTotalFiles(1, entry.Size);
        const std::string to = JoinWorker(local, entry.Name);
        const std::string from = JoinWorker(remote, entry.Name);
        if (!DoDownloadFile(to, from, entry.Size))
            return 0;
        if (log)
            log->AddAction(actionId, TRV_SSYNC_DOWNLOAD_FILE, 0, entry.Size, 0.0, 0.0, to, from, "READY");
        *bytes += entry.Size;
        if (GetStopEvent()->Wait(m_Engine->GetFileDelay()) == 1)
            return 1;
    }
    for (const tagTRV_NET_DIR_ENTRY& entry : entries) {
        if (entry.Type != 1)
            continue;
        const std::string to = JoinWorker(local, entry.Name);
        const std::string from = JoinWorker(remote, entry.Name);
        if (m_Engine->IsDirExcluded(to, from))
            continue;
        m_Engine->AddTotalDirs(1);
        uint64_t subtree = 0;
        if (!DoDownloadDirectory(actionId, to, from, &subtree))
            return 0;
        if (log)
            log->AddAction(actionId, TRV_SSYNC_DOWNLOAD_DIR, 0, subtree, 0.0, 0.0, to, from, "READY");
        *bytes += subtree;
        if (IsStopped())
            return 1;
    }
    return 1;
}

int TRV_SsyncWorker::DoDeleteDestDir(const std::string& remote, uint64_t* bytes)
{
    TRV_NetTransport* transport = m_Transfer.GetTransport();
    if (!transport) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SsyncWorker::DoDeleteDestDir: sync worker is not connected");
        return 0;
    }
    uint32_t error = 0;
    if (!transport->DeleteDirectory(remote.c_str(), bytes, &error)) {
        m_Engine->AddProcessError("Cannot Delete Dest Directory", remote.c_str(), error);
        return 0;
    }
    m_Engine->AddSyncDirs(1);
    return 1;
}

int TRV_SsyncWorker::DoDeleteDestFile(const std::string& remote)
{
    TRV_NetTransport* transport = m_Transfer.GetTransport();
    if (!transport) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SsyncWorker::DoDeleteDestFile: sync worker is not connected");
        return 0;
    }
    uint32_t error = 0;
    if (!transport->DeleteFileA(remote.c_str(), &error)) {
        m_Engine->AddProcessError("Cannot Delete Dest File", remote.c_str(), error);
        return 0;
    }
    return 1;
}

int TRV_SsyncWorker::DoDeleteSourceFile(const std::string& local, uint64_t size)
{
    // A file already gone is what the action wanted: success, without adding to the synchronized
    // count.
    if (!TRV_IsPathExists(local.c_str()))
        return 1;
    uint32_t error = 0;
    // Walked from the local tree's parent: the tree itself is opened
    // without following a link too. Never below a mount point of the tree,
    // nor a file bind-mounted there: kept, and said.
    if (!TRV_DeleteInTree(TRV_GetWalkRoot(m_Engine->GetSourceRoot()).c_str(), local.c_str(), 0, &error,
                          m_Engine->GetSourceRoot().c_str())) {
        // A refusal because of a mount point is not an error of the action. It is noted for the
        // run and gives 1, skipping AddSyncFiles as the file is still there.
        if (TRV_IsMountPointKept(error)) {
            m_Engine->GetMountPointsLeft()->AddRefused(m_Engine->GetSourceRoot(), local);
            return 1;
        }
        m_Engine->AddProcessError("Cannot Delete File", local.c_str(), error);
        return 0;
    }
    m_Engine->AddSyncFiles(1, size);
    return 1;
}

int TRV_SsyncWorker::DoDeleteSourceDir(const std::string& local, uint64_t* bytes)
{
    if (!TRV_IsPathExists(local.c_str()))
        return 1;
    uint32_t error = 0;
    // A mount point below it stays with all it shows, and the run says so.
    std::vector<std::string> mountPoints;
    const int removed = TRV_DeleteTreeInTree(TRV_GetWalkRoot(m_Engine->GetSourceRoot()).c_str(), local.c_str(),
                                             bytes, &error, &mountPoints, m_Engine->GetSourceRoot().c_str());
    // Done before the result is looked at, so mount points met by a deletion that then failed are
    // noted too.
    for (const std::string& mountPoint : mountPoints)
        m_Engine->GetMountPointsLeft()->Add(mountPoint);
    if (!removed) {
        m_Engine->AddProcessError("Cannot Delete Directory", local.c_str(), error);
        return 0;
    }
    m_Engine->AddSyncDirs(1);
    return 1;
}
