#include "rts/TRV_RtsWorker.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "fs/TRV_AtomicFile.h"
#include "fs/TRV_BeneathDir.h"
#include "fs/TRV_FileLink.h"
#include "fs/TRV_FileMetaData.h"
#include "fs/TRV_MountPointsLeft.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "fs/TRV_RawFile.h"
#include "fs/TRV_SafeCopy.h"
#include "fs/TRV_SparseBlockWriter.h"
#include "options/TRV_ProcessOptions.h"
#include "fs/TRV_FileAttributes.h"
#include "fs/TRV_Xattrs.h"
#include "fs/TRV_TreeDelete.h"
#include "fs/TRV_Users.h"
#include "rts/TRV_RtsAction.h"
#include "rts/TRV_RtsActionManager.h"
#include "rts/TRV_RtsManager.h"
#include "settings/TRV_RtsOperation.h"
#include "threads/TRV_Event.h"

namespace {

// Metadata is always copied at least as the permission bits and times.
constexpr uint32_t kMetaDataAlways = 0x4;

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

int IsGone(uint32_t code)
{
    return code == ENOENT || code == TRV_ERR_NOT_FOUND;
}

// Removes what this process's earlier attempts at the target left behind:
// a temporary whose removal failed while the destination was unwritable.
// Only one action at a time works on a destination path, so none of them
// is in use.
void RemoveOwnTemporaries(const char* target)
{
    TRV_AtomicFile::RemoveOwnTemps(target);
}

int IsLink(const char* path)
{
    tagTRV_FILE_INFO info{};
    uint32_t error = 0;
    return TRV_GetFileInfo(path, 0, &info, &error) && (info.Attributes & TRV_FILE_ATTRIBUTE_REPARSE_POINT);
}

// The directory part of a path ("" when it has none).
std::string DirOf(const std::string& path)
{
    char directory[TRV_MAX_PATH] = {};
    return TRV_GetDirName(path.c_str(), directory, sizeof(directory)) ? std::string(directory) : std::string();
}

}  // namespace

TRV_RtsWorker::TRV_RtsWorker(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_RtsManager* engine)
    : m_Config(config),
      m_UserConfig(userConfig),
      m_Engine(engine),
      m_Operation(engine->GetRtsOperation()),
      m_ActionManager(engine->GetActionManager())
{
    const uint32_t flags = m_Operation->GetCopyMetaData();
    m_VerifyFiles = (flags & TRV_RTS_FLAG_VERIFY) ? 1 : 0;
    m_BitLevelSync = (flags & TRV_RTS_FLAG_BIT_LEVEL) ? 1 : 0;
    m_MetaDataFlags = flags | kMetaDataAlways;
    if (m_BitLevelSync) {
        m_SourceBlock.resize(TRV_RTS_BLOCK_SIZE);
        m_DestBlock.resize(TRV_RTS_BLOCK_SIZE);
    }
    SetObjectValid(TRV_ThreadObj::IsObjectValid());
}

TRV_RtsWorker::~TRV_RtsWorker()
{
    StopAll();
}

int TRV_RtsWorker::StartProcess()
{
    if (m_Status == TRV_STATUS_RUNNING) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_RtsWorker::StartProcess: already running");
        return 0;
    }
    m_Status = TRV_STATUS_RUNNING;
    uint32_t error = 0;
    if (!Lock("TRV_RtsWorker::StartProcess", &error)) {
        m_Status = 0;
        return 0;
    }
    return 1;
}

int TRV_RtsWorker::StopAll()
{
    if (m_Status == TRV_STATUS_RUNNING) {
        Unlock(__FILE__);
        m_Status = TRV_STATUS_IDLE;
    }
    return 1;
}

uint32_t TRV_RtsWorker::ThreadFunc()
{
    const uint32_t timeout = m_Operation->GetActionTimeout() ? m_Operation->GetActionTimeout() : 100;
    while (GetStopEvent()->Wait(0) != 1) {
        TRV_RtsAction* action = nullptr;
        if (!m_ActionManager->GetNextAction(&action, timeout))
            continue;
        int postpone = 0;
        uint32_t error = 0;
        const int done = ExecuteSyncAction(action, &postpone, &error);
        if (done || !postpone) {
            action->ActionStatus = done ? TRV_STATUS_COMPLETED : TRV_STATUS_FAILED;
            m_ActionManager->ReleaseAction(action);
            continue;
        }
        if (action->RetryCount >= m_Operation->GetMaxRetryCount()) {
            // The retries are used up: a failure like any other, logged.
            m_Engine->AddProcessError("Cannot Synchronize File (retries exhausted)",
                                      action->DestName.c_str(), error, 0);
            action->ActionStatus = TRV_STATUS_FAILED;
            m_ActionManager->ReleaseAction(action);
            continue;
        }
        if (!m_ActionManager->PostponeAction(action, error)) {
            // A newer action for the same destination supersedes this one:
            // that one brings the destination up to date (or fails and is
            // logged itself), so this one is dropped, not failed.
            m_ActionManager->ReleaseAction(action);
            continue;
        }
        m_Engine->ActionPostponed(action);
    }
    return 1;
}

int TRV_RtsWorker::IsTransient(uint32_t code)
{
    switch (code) {
    case EBUSY:
    case ETXTBSY:
    case EAGAIN:
    case EACCES:
    case EPERM:
    case EROFS:
    case TRV_ERR_ACCESS_DENIED:
    case TRV_ERR_RETRY_LATER:
    case TRV_ERR_VERIFY_DIFFERENT:
    case TRV_ERR_INVALID_FILE:
        return 1;
    default:
        return 0;
    }
}

int TRV_RtsWorker::Retry(uint32_t code, int* postpone, uint32_t* error)
{
    *postpone = 1;
    *error = code;
    return 0;
}

int TRV_RtsWorker::ExecuteSyncAction(TRV_RtsAction* action, int* postpone, uint32_t* error)
{
    uint32_t code = 0;
    switch (action->ActionType) {
    case TRV_RTS_ACTION_COPY_FILE: {
        // Read through its directory, reached from the source's root
        // without following a link: a directory of the source exchanged for
        // a link to one elsewhere is no way out of the source.
        TRV_BeneathDir held;
        if (!held.Open(m_Engine->GetSourceWalkRoot(), DirOf(action->SourceName), 0, &code)) {
            if (IsGone(code))
                return 1;
            if (code == TRV_ERR_LINK_IN_PATH)
                code = TRV_ERR_DIR_CHANGED;
            m_Engine->AddProcessError("Cannot Open File", action->SourceName.c_str(), code, 0);
            return 0;
        }
        m_Read = held.EntryPath(TRV_GetFileName(action->SourceName.c_str()));
        int done = 0;
        if (IsLink(m_Read.c_str()))
            done = DoCopyLink(action, postpone, error);
        else if (IsSpecialFile(m_Read.c_str()))
            done = DoCopySpecial(action, postpone, error);
        else if (!TRV_IsFileExists(m_Read.c_str()))
            done = -1;
        else
            done = DoCopyRegular(action, postpone, error);
        m_Read.clear();
        if (done < 0)
            return 1;
        if (done)
            m_Engine->DirWritten(DirOf(action->DestName));
        return done;
    }
    case TRV_RTS_ACTION_RENAME_FILE:
    case TRV_RTS_ACTION_RENAME_DIR: {
        const int isFile = action->ActionType == TRV_RTS_ACTION_RENAME_FILE;
        if (!TRV_IsPathExists(action->SourceName.c_str()) ||
            (isFile && TRV_IsDirExists(action->SourceName.c_str())))
            return 1;
        const char* message = isFile ? "Cannot Rename File" : "Cannot Rename Directory";
        TRV_BeneathDir from;
        TRV_BeneathDir to;
        if (!OpenDestDirectory(DirOf(action->SourceName), 0, message, action->SourceName, &from, postpone, error) ||
            !ValidateDestDirectory(action->DestName, &to, postpone, error))
            return 0;
        if (!TRV_RenameOver(from.EntryPath(TRV_GetFileName(action->SourceName.c_str())).c_str(),
                            to.EntryPath(TRV_GetFileName(action->DestName.c_str())).c_str(), &code)) {
            m_Engine->AddProcessError(message, action->SourceName.c_str(), code, 0);
            return 0;
        }
        m_Engine->DirWritten(DirOf(action->SourceName));
        m_Engine->DirWritten(DirOf(action->DestName));
        if (isFile)
            m_Engine->AddFiles(1);
        else
            m_Engine->AddDirs(1);
        return 1;
    }
    case TRV_RTS_ACTION_DELETE_FILE:
        if (!TRV_IsPathExists(action->DestName.c_str()) ||
            (TRV_IsDirExists(action->DestName.c_str()) && !IsLink(action->DestName.c_str())))
            return 1;
        // Never below a mount point of the destination (a bind mount, a
        // tmpfs), nor a file bind-mounted there: what it shows is kept, and
        // the run says so.
        if (!TRV_DeleteInTree(m_Engine->GetDestWalkRoot().c_str(), action->DestName.c_str(), 0, &code,
                              m_Engine->GetDestRoot().c_str()) &&
            TRV_IsPathExists(action->DestName.c_str())) {
            if (TRV_IsMountPointKept(code)) {
                m_Engine->GetRunState()->GetMountPointsLeft()->AddRefused(m_Engine->GetDestRoot(),
                                                                          action->DestName);
                return 1;
            }
            m_Engine->AddProcessError("Cannot Delete File", action->DestName.c_str(), code, 0);
            return 0;
        }
        m_Engine->DirWritten(DirOf(action->DestName));
        m_Engine->AddFiles(1);
        return 1;
    case TRV_RTS_ACTION_CREATE_DIR: {
        // A source directory gone meanwhile (renamed or removed before its
        // action ran) is not made: its new name has an action of its own.
        if (!action->SourceName.empty() && !TRV_IsPathExists(action->SourceName.c_str()))
            return 1;
        // Made below the destination's root, a link in its place (or on
        // the way) replaced by a directory; a file (or FIFO, socket,
        // device) in its place goes first, removed within the tree: a
        // mirror converges. (A link on the way is replaced below.)
        tagTRV_FILE_INFO there{};
        if (TRV_GetFileInfo(action->DestName.c_str(), 0, &there, &code) &&
            !(there.Attributes & (TRV_FILE_ATTRIBUTE_DIRECTORY | TRV_FILE_ATTRIBUTE_REPARSE_POINT)) &&
            !TRV_DeleteInTree(m_Engine->GetDestWalkRoot().c_str(), action->DestName.c_str(), 0, &code,
                              m_Engine->GetDestRoot().c_str()) &&
            code != TRV_ERR_LINK_IN_PATH && !IsGone(code)) {
            if (TRV_IsMountPointKept(code)) {
                m_Engine->GetRunState()->GetMountPointsLeft()->AddRefused(m_Engine->GetDestRoot(),
                                                                          action->DestName);
                return 1;
            }
            m_Engine->AddProcessError("Cannot Delete File", action->DestName.c_str(), code, 0);
            return 0;
        }
        TRV_BeneathDir made;
        if (!OpenDestDirectory(action->DestName, 1, "Cannot Create Directory", action->DestName, &made, postpone,
                               error))
            return 0;
        // The source's permission bits (a private directory stays private)
        // and extended attributes; its owner and ACL when asked for, as a
        // file's.
        // They are read through the source directory as reached from the
        // source's root without following a link: one exchanged for a link
        // to a directory elsewhere lends the copy nothing of that one.
        TRV_BeneathDir from;
        if (!action->SourceName.empty() &&
            !from.Open(m_Engine->GetSourceWalkRoot(), action->SourceName, 0, &code) && !IsGone(code))
            m_Engine->AddProcessError("Cannot Copy Directory Meta Data", action->DestName.c_str(),
                                      code == TRV_ERR_LINK_IN_PATH ? TRV_ERR_DIR_CHANGED : code, 0);
        if (from.IsOpen()) {
            const std::string source = from.EntryPath(".");
            const std::string path = made.EntryPath(".");
            constexpr uint32_t kAsked = TRV_COPY_META_OWNER | TRV_COPY_META_DACL | TRV_COPY_META_SACL;
            const uint32_t flags = TRV_COPY_META_ATTRIBUTES | (m_MetaDataFlags & kAsked);
            if (!TRV_CopyFileMetaData(source.c_str(), path.c_str(), flags | TRV_COPY_META_MODE_IF_KEPT, &code))
                m_Engine->AddProcessError("Cannot Copy Directory Meta Data", action->DestName.c_str(), code, 0);
            else if (TRV_IsModeNotKeptError(code))
                m_Engine->GetRunState()->AddModeNotKept();  // FAT, exFAT: the rest kept
            CopyXattrs(source.c_str(), path.c_str());
            NoteOwner(source.c_str(), path.c_str(), action->DestName);
        }
        m_Engine->AddDirs(1);
        return 1;
    }
    case TRV_RTS_ACTION_DELETE_DIR:
        if (!TRV_IsPathExists(action->DestName.c_str()))
            return 1;
        // Gone meanwhile (another action removed the tree above it) is done.
        if (!m_Engine->DeleteDestTree(action->DestName.c_str(), &code) && TRV_IsPathExists(action->DestName.c_str())) {
            m_Engine->AddProcessError("Cannot Delete Directory", action->DestName.c_str(), code, 0);
            return 0;
        }
        m_Engine->DirWritten(DirOf(action->DestName));
        m_Engine->AddDirs(1);
        return 1;
    default:
        return 1;
    }
}

int TRV_RtsWorker::DoCopyRegular(TRV_RtsAction* action, int* postpone, uint32_t* error)
{
    // Written through the directory opened below the destination's root:
    // a link planted inside the destination is no way out of it.
    TRV_BeneathDir directory;
    if (!ValidateDestDirectory(action->DestName, &directory, postpone, error))
        return 0;
    const std::string target = directory.EntryPath(TRV_GetFileName(action->DestName.c_str()));
    // A file of several names: its names are brought up to date one at a
    // time, each linked to the copy of the others when that is current.
    tagTRV_FILE_INFO source{};
    uint32_t code = 0;
    std::unique_lock<std::mutex> names;
    std::vector<std::string> others;
    if (TRV_GetFileInfo(m_Read.c_str(), 0, &source, &code) && source.HardLinks > 1) {
        names = std::unique_lock<std::mutex>(m_Engine->GetLinkNames()->FileLock(source.Device, source.Inode));
        m_Engine->GetLinkNames()->Add(source.Device, source.Inode, action->SourceName);
        others = m_Engine->OtherNames(action->SourceName, source);
        if (LinkToCurrentCopy(action, source, others, target))
            return 1;
    }
    const auto start = std::chrono::steady_clock::now();
    uint64_t written = 0;
    // A link at the target is replaced by the copy, never written through.
    const int done = m_BitLevelSync && TRV_IsFileExists(target.c_str()) && !IsLink(target.c_str())
                         ? DoBitLevelCopy(action, target, postpone, error, &written)
                         : DoCopyFile(action, target, postpone, error, &written);
    action->ProcessTime = SecondsSince(start);
    action->TransferRate =
        written > 0 && action->ProcessTime > 0 ? static_cast<double>(written) / 1048576.0 / action->ProcessTime : 0;
    if (done && !others.empty())
        LinkOtherNames(target, others);
    return done;
}

int TRV_RtsWorker::CopyOf(const std::string& sourceName, const tagTRV_FILE_INFO& source, TRV_BeneathDir* directory,
                          std::string* entry, tagTRV_FILE_INFO* copy)
{
    const std::string dest = m_Engine->BuildDestName(sourceName, static_cast<uint32_t>(m_Engine->GetSourceRoot().size()));
    uint32_t code = 0;
    if (!OpenBelowDest(DirOf(dest), 0, directory, &code, nullptr))
        return 0;
    *entry = directory->EntryPath(TRV_GetFileName(dest.c_str()));
    if (!TRV_GetFileInfo(entry->c_str(), 0, copy, &code))
        return 1;
    // Current: a plain file of the source's size and modification time,
    // as the copies leave it.
    return (copy->Attributes & (TRV_FILE_ATTRIBUTE_DIRECTORY | TRV_FILE_ATTRIBUTE_REPARSE_POINT |
                                TRV_FILE_ATTRIBUTE_SYSTEM)) == 0 &&
                   copy->Size == source.Size && copy->FileDate.ModificationDate == source.FileDate.ModificationDate &&
                   copy->ModificationNsec == source.ModificationNsec
               ? 2
               : 1;
}

int TRV_RtsWorker::LinkToCurrentCopy(TRV_RtsAction* action, const tagTRV_FILE_INFO& source,
                                     const std::vector<std::string>& others, const std::string& target)
{
    tagTRV_FILE_INFO now{};
    uint32_t code = 0;
    const int haveTarget = TRV_GetFileInfo(target.c_str(), 0, &now, &code);
    for (const std::string& other : others) {
        TRV_BeneathDir directory;
        std::string entry;
        tagTRV_FILE_INFO copy{};
        if (CopyOf(other, source, &directory, &entry, &copy) != 2)
            continue;
        // Already a name of that copy, or linked to it now. What else of
        // the source changed (its permission bits, owner, attributes) is
        // given to the one file.
        const int same = haveTarget && now.Device == copy.Device && now.Inode == copy.Inode;
        if (!same && !TRV_HardLinkTo(entry.c_str(), target.c_str(), 1, copy.Device, copy.Inode, &code))
            continue;
        if (!TRV_CopyFileMetaData(m_Read.c_str(), target.c_str(), m_MetaDataFlags | TRV_COPY_META_ATTRIBUTES, &code))
            m_Engine->AddProcessError("Cannot Copy File Meta Data", action->SourceName.c_str(), code, 0);
        CopyXattrs(m_Read.c_str(), target.c_str());
        action->FileSize = source.Size;
        if (!same) {
            m_Engine->GetRunState()->AddHardLink();
            m_Engine->AddFiles(1);
        }
        return 1;
    }
    return 0;
}

void TRV_RtsWorker::LinkOtherNames(const std::string& target, const std::vector<std::string>& others)
{
    tagTRV_FILE_INFO made{};
    uint32_t code = 0;
    if (!TRV_GetFileInfo(target.c_str(), 0, &made, &code))
        return;
    for (const std::string& other : others) {
        TRV_BeneathDir directory;
        std::string entry;
        tagTRV_FILE_INFO copy{};
        // A name whose directory the destination lacks yet is linked by
        // its own action.
        if (!CopyOf(other, made, &directory, &entry, &copy))
            continue;
        if (copy.Device == made.Device && copy.Inode == made.Inode)
            continue;
        if (!TRV_HardLinkTo(target.c_str(), entry.c_str(), 1, made.Device, made.Inode, &code)) {
            m_Engine->AddProcessError("Cannot Create Hard Link", directory.ShownPath(entry).c_str(), code, 0);
            continue;
        }
        m_Engine->GetRunState()->AddHardLink();
        m_Engine->AddFiles(1);
        m_Engine->DirWritten(directory.GetPath());
    }
}

int TRV_RtsWorker::OpenDestDirectory(const std::string& dir, int create, const char* message,
                                     const std::string& object, TRV_BeneathDir* directory, int* postpone,
                                     uint32_t* error)
{
    const std::string root = m_Engine->GetDestRoot();
    if (!TRV_IsDirExists(root.c_str())) {
        // The destination itself is gone (unmounted, removed): wait for it.
        return Retry(TRV_ERR_NO_DEST_DISK, postpone, error);
    }
    uint32_t code = 0;
    uint32_t made = 0;
    if (OpenBelowDest(dir, create, directory, &code, &made)) {
        // The directories made on the way take their source's times.
        std::string path = dir;
        for (uint32_t i = 0; i < made && !path.empty(); ++i, path = DirOf(path))
            m_Engine->DirCreated(path);
        return 1;
    }
    if (IsTransient(code))
        return Retry(code, postpone, error);
    m_Engine->AddProcessError(message, object.c_str(), code, 0);
    return 0;
}

int TRV_RtsWorker::OpenBelowDest(const std::string& dir, int create, TRV_BeneathDir* directory, uint32_t* code,
                                 uint32_t* made)
{
    // The root itself is reached from its parent without following a link:
    // a destination exchanged for a link to a directory elsewhere is not
    // written through; only what lies below it is ever made.
    const std::string& root = m_Engine->GetDestRoot();
    const std::string walkRoot = m_Engine->GetDestWalkRoot();
    if (walkRoot == root)
        return directory->Open(root, dir, create, code, made);
    TRV_BeneathDir top;
    if (!top.Open(walkRoot, root, 0, code)) {
        if (*code == TRV_ERR_LINK_IN_PATH)
            *code = TRV_ERR_DIR_CHANGED;
        return 0;
    }
    return directory->OpenFrom(top, dir, create, code, made);
}

int TRV_RtsWorker::ValidateDestDirectory(const std::string& path, TRV_BeneathDir* directory, int* postpone,
                                         uint32_t* error)
{
    const std::string parent = DirOf(path);
    if (parent.empty()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_RtsWorker::ValidateDestDirectory: cannot get dir name for - %s", path.c_str());
        return 0;
    }
    return OpenDestDirectory(parent, 1, "Cannot Create Destination Directory", parent, directory, postpone, error);
}

int TRV_RtsWorker::DoCopyFile(TRV_RtsAction* action, const std::string& target, int* postpone, uint32_t* error,
                              uint64_t* written)
{
    const char* source = m_Read.c_str();
    const char* shown = action->SourceName.c_str();
    const char* dest = action->DestName.c_str();
    TRV_SafeCopy copy;
    uint32_t code = 0;
    // A directory's stale temporaries are looked for once per worker, not
    // at every copy into it.
    char directory[TRV_MAX_PATH] = {};
    TRV_GetDirName(dest, directory, sizeof(directory));
    const int seen = m_CleanedDirs.count(directory) != 0;
    copy.SetRemoveStaleTemps(seen ? 0 : 1);
    if (!copy.Create(target.c_str(), &code)) {
        if (code == ENOSPC)
            code = TRV_ERR_DISK_FULL;
        if (IsTransient(code) || IsGone(code))
            return Retry(code, postpone, error);
        m_Engine->AddProcessError("Cannot Create File", dest, code, 0);
        return 0;
    }
    if (!seen) {
        if (m_CleanedDirs.size() > 4096)
            m_CleanedDirs.clear();
        m_CleanedDirs.insert(directory);
    }
    TRV_Event* stop = GetStopEvent();
    if (!copy.CopyFrom(source, &code, [stop](uint64_t) { return stop->Wait(0) == 1 ? 0 : 1; }, written)) {
        if (IsGone(code))
            return 1;  // the source went away meanwhile
        if (code == TRV_ERR_STOPPED)
            return Retry(code, postpone, error);
        if (IsTransient(code) || code == ENOSPC)
            return Retry(code == ENOSPC ? TRV_ERR_DISK_FULL : code, postpone, error);
        m_Engine->AddProcessError("Error Reading File", shown, code, 0);
        return 0;
    }
    // A source that changed or shrank while it was read fails this copy
    // (nothing cut short reaches the destination) and is tried again.
    // A new file is renamed without its own flush (the source stays, so a
    // crash of the machine loses nothing that the next start's reading of
    // the tree does not restore); a replacement is flushed first.
    const uint32_t flags =
        TRV_SAFE_COPY_REPLACE | TRV_SAFE_COPY_NO_SYNC | (m_VerifyFiles ? TRV_SAFE_COPY_VERIFY : 0);
    // The owner before the extended attributes, as cp -a: a chown clears
    // security.capability. Both through the descriptor the copy was made
    // with, before it gets its name (the commit then gives the permission
    // bits and the times the same way): nothing is set by the name.
    uint32_t metaCode = 0;
    const int metaFailed = (m_MetaDataFlags & ~kMetaDataAlways & 0x2A) &&
                           !TRV_CopyFileMetaDataTo(source, copy.GetTempFd(), m_MetaDataFlags, &metaCode);
    CopyXattrsTo(source, copy.GetTempFd());
    if (!copy.Commit(nullptr, flags, &code)) {
        if (IsGone(code) && !TRV_IsFileExists(source))
            return 1;
        if (IsTransient(code) || code == ENOSPC)
            return Retry(code == ENOSPC ? TRV_ERR_DISK_FULL : code, postpone, error);
        m_Engine->AddProcessError(m_VerifyFiles ? "Cannot Verify Destination File" : "Error Writing File", dest, code,
                                  0);
        return 0;
    }
    if (action->Postponed)
        RemoveOwnTemporaries(target.c_str());
    NoteOwner(source, target.c_str(), action->DestName);
    if (metaFailed) {
        m_Engine->AddProcessError("Cannot Copy File Meta Data", shown, metaCode, 0);
        return 0;
    }
    action->FileSize = copy.GetSourceSize();
    m_Engine->AddFiles(1, copy.GetSourceSize());
    return 1;
}

int TRV_RtsWorker::DoBitLevelCopy(TRV_RtsAction* action, const std::string& target, int* postpone, uint32_t* error,
                                  uint64_t* written)
{
    const char* source = m_Read.c_str();
    const char* shown = action->SourceName.c_str();
    const char* dest = action->DestName.c_str();
    TRV_RawFile in, out, current;
    uint32_t code = 0;
    uint64_t size = 0;
    if (!in.OpenRead(source, 0, &code) || !in.GetSize(&size, &code)) {
        if (IsGone(code))
            return 1;
        if (IsTransient(code))
            return Retry(code, postpone, error);
        m_Engine->AddProcessError("Cannot Open File", shown, code, 0);
        return 0;
    }
    if (!out.OpenWrite(target.c_str(), 0, &code) || !current.OpenRead(target.c_str(), 0, &code)) {
        if (IsTransient(code))
            return Retry(code, postpone, error);
        m_Engine->AddProcessError("Cannot Open File", dest, code, 0);
        return 0;
    }
    // From the first rewritten block on, a failure leaves a destination
    // that is neither the old file nor the new one: reported as damaged.
    int touched = 0;
    auto damaged = [&](const char* text, const char* path) {
        m_Engine->AddProcessError(touched ? "Destination File Damaged (bit-level copy failed)" : text, path, code, 0);
        return 0;
    };
    uint64_t destSize = 0;
    if (!current.GetSize(&destSize, &code))
        return damaged("Cannot Open File", dest);
    if (destSize != size) {
        touched = 1;
        if (!out.Truncate(size, &code))
            return damaged("Cannot Set Dest File Length", dest);
    }
    TRV_SparseBlockWriter writer(&in, &out);
    uint64_t position = 0;
    while (position < size) {
        if (GetStopEvent()->Wait(0) == 1) {
            code = TRV_ERR_STOPPED;
            return damaged("Error Writing File", dest);
        }
        const uint32_t block = static_cast<uint32_t>(std::min<uint64_t>(TRV_RTS_BLOCK_SIZE, size - position));
        uint32_t got = 0, have = 0;
        if (!in.ReadAt(m_SourceBlock.data(), block, position, &got, &code) || got != block) {
            if (!code)
                code = TRV_ERR_INVALID_FILE;  // the source shrank: a short read fails the copy
            return damaged("Error Reading File", shown);
        }
        if (!current.ReadAt(m_DestBlock.data(), block, position, &have, &code))
            return damaged("Error Reading File", dest);
        // Only the source's data is written, its holes punched (holes
        // kept, as a whole copy keeps them).
        const int changed = have != block || memcmp(m_SourceBlock.data(), m_DestBlock.data(), block) != 0;
        touched |= changed;
        if (!writer.Block(m_SourceBlock.data(), block, position, changed, &code))
            return damaged("Error Writing File", dest);
        if (changed)
            *written += block;
        position += block;
    }
    writer.Finish();
    // Held open until its metadata are set through it.
    if (!out.Sync(&code))
        return damaged("Error Writing File", dest);
    current.Close();
    in.Close();
    if (m_VerifyFiles) {
        // The verification of a copy in place: the whole content compared.
        TRV_RawFile a, b;
        uint64_t at = 0;
        while (at < size) {
            const uint32_t block = static_cast<uint32_t>(std::min<uint64_t>(TRV_RTS_BLOCK_SIZE, size - at));
            uint32_t got = 0, have = 0;
            if ((!a.IsOpen() && !a.OpenRead(source, 0, &code)) ||
                (!b.IsOpen() && !b.OpenRead(target.c_str(), 0, &code)) ||
                !a.ReadAt(m_SourceBlock.data(), block, at, &got, &code) ||
                !b.ReadAt(m_DestBlock.data(), block, at, &have, &code) || got != block || have != block ||
                memcmp(m_SourceBlock.data(), m_DestBlock.data(), block) != 0) {
                if (!code)
                    code = TRV_ERR_VERIFY_DIFFERENT;
                m_Engine->AddProcessError("Cannot Verify Destination File", dest, code, 0);
                return 0;
            }
            at += block;
        }
    }
    if (!TRV_CopyFileMetaDataTo(source, out.GetFd(), m_MetaDataFlags, &code)) {
        m_Engine->AddProcessError("Cannot Copy File Meta Data", shown, code, 0);
        return 0;
    }
    CopyXattrsTo(source, out.GetFd());
    if (!out.Close(&code))
        return damaged("Error Writing File", dest);
    action->FileSize = size;
    m_Engine->AddFiles(1, *written);
    return 1;
}

void TRV_RtsWorker::NoteOwner(const char* source, const char* target, const std::string& dest)
{
    if ((m_MetaDataFlags & TRV_COPY_META_OWNER) || !TRV_IsSuperUser())
        return;
    tagTRV_FILE_INFO from{};
    tagTRV_FILE_INFO to{};
    if (TRV_GetFileInfo(source, 0, &from, nullptr) && TRV_GetFileInfo(target, 0, &to, nullptr) &&
        (from.Uid != to.Uid || from.Gid != to.Gid))
        m_Engine->OwnerNotKept(dest);
}

void TRV_RtsWorker::CopyXattrs(const char* source, const char* target)
{
    uint32_t notSet = 0;
    if (TRV_CopyXattrs(source, target, &notSet, nullptr) && notSet)
        m_Engine->GetRunState()->AddXattrsNotSet(notSet);
}

void TRV_RtsWorker::CopyXattrsTo(const char* source, int target)
{
    uint32_t notSet = 0;
    if (TRV_CopyXattrsTo(source, target, &notSet, nullptr) && notSet)
        m_Engine->GetRunState()->AddXattrsNotSet(notSet);
}

int TRV_RtsWorker::IsSpecialFile(const char* path)
{
    tagTRV_FILE_INFO info{};
    return TRV_GetFileInfo(path, 0, &info, nullptr) && (info.Attributes & TRV_FILE_ATTRIBUTE_SYSTEM) &&
           !(info.Attributes & TRV_FILE_ATTRIBUTE_REPARSE_POINT);
}

int TRV_RtsWorker::DoCopySpecial(TRV_RtsAction* action, int* postpone, uint32_t* error)
{
    const char* source = m_Read.c_str();
    TRV_BeneathDir directory;
    if (!ValidateDestDirectory(action->DestName, &directory, postpone, error))
        return 0;
    // A FIFO, socket or device as what it is, as cp -a makes one.
    uint32_t code = 0;
    const std::string target = directory.EntryPath(TRV_GetFileName(action->DestName.c_str()));
    if (!TRV_CopySpecialTo(source, target.c_str(), 1, &code)) {
        if (IsGone(code))
            return 1;
        m_Engine->AddProcessError("Cannot Create Special File", action->SourceName.c_str(), code, 0);
        return 0;
    }
    m_Engine->AddFiles(1);
    return 1;
}

int TRV_RtsWorker::DoCopyLink(TRV_RtsAction* action, int* postpone, uint32_t* error)
{
    const char* source = m_Read.c_str();
    const char* dest = action->DestName.c_str();
    if (!TRV_IsPathExists(source))
        return 1;
    TRV_BeneathDir directory;
    if (!ValidateDestDirectory(action->DestName, &directory, postpone, error))
        return 0;
    // The link, with its times, is made under a temporary name and renamed
    // over the target, so that the name always holds the old entry or the
    // new link.
    const std::string target = directory.EntryPath(TRV_GetFileName(dest));
    uint32_t code = 0;
    if (!TRV_CopyLinkTo(source, target.c_str(), 1, &code)) {
        if (IsGone(code))
            return 1;
        if (IsTransient(code))
            return Retry(code, postpone, error);
        m_Engine->AddProcessError("Cannot Copy Link File", action->SourceName.c_str(), code, 0);
        return 0;
    }
    m_Engine->AddFiles(1);
    return 1;
}
