#include "sync/TRV_CopyWorker.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <functional>
#include <new>
#include <string_view>

#include "config/TRV_HbkConfigUser.h"
#include "containers/TRV_QueueBatch.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_BeneathDir.h"
#include "fs/TRV_FileAppend.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "options/TRV_ProcessOptions.h"
#include "process/TRV_ProcessId.h"
#include "settings/TRV_CopyOperation.h"
#include "sync/TRV_CopyManager.h"
#include "sync/TRV_CopyTask.h"
#include "sync/TRV_DirAffinity.h"
#include "sync/TRV_SyncTypes.h"
#include "text/TRV_Time.h"
#include "threads/TRV_Event.h"

namespace {

constexpr uint32_t kWorkerOpCopy = 5;  // process-log operation "COPY"
constexpr uint32_t kWorkerQueueWait = 100;
// At most this many copy tasks, and of this many bytes together, are taken
// in one hand-off (a larger file alone).
constexpr uint32_t kWorkerBatch = 8;
constexpr uint64_t kWorkerBatchBytes = 1u << 20;
constexpr long kMaxUnique = 999999;

tagTRV_COPY_ROUTINE_SETUP CopySetup(TRV_CopyManager* manager)
{
    const TRV_CopyOperation* operation = manager->GetCopyOperation();
    const TRV_ProcessOptions* options = operation->GetProcessOptions();
    return {kWorkerOpCopy,
            options->GetCopyMetaData(),
            options->GetBlockDelay(),
            operation->GetCopyMode(),
            operation->GetVerifyMode(),
            operation->GetBufferSize()};
}

std::string ParentOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return std::string();
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

}  // namespace

TRV_CopyWorker::TRV_CopyWorker(TRV_CopyManager* manager)
    : TRV_CopyRoutines(manager->GetProcessLog(), CopySetup(manager)),
      m_Manager(manager),
      m_Operation(manager->GetCopyOperation()),
      m_Options(manager->GetCopyOperation()->GetProcessOptions())
{
    SetRunState(manager->GetRunState());
    SetMakeSpecial(manager->GetMakeSpecial());
    const TRV_HbkConfigUser* user = manager->GetUserConfig();
    m_FollowLinks = user && user->GetAdvancedOption("Process Directory Links and Junctions") ? 1 : 0;
}

TRV_CopyWorker::~TRV_CopyWorker()
{
    Stop();
}

void TRV_CopyWorker::SetWorkerIndex(int index, const std::string& runTag)
{
    m_WorkerIndex = index;
    // Two inputs may hold files of one name for one target, two runs may
    // copy to one target: each worker of each run writes temporaries of its
    // own.
    SetTempTag(runTag + "-" + std::to_string(index));
}

int TRV_CopyWorker::Start()
{
    if (m_Status == TRV_STATUS_RUNNING) {
        TRV_REPORT(TRV_LEVEL_WARNING, "TRV_CopyWorker::Start: Already running");
        return 0;
    }
    m_Status = TRV_STATUS_RUNNING;
    uint32_t error = 0;
    if (!Lock("TRV_CopyWorker::Start", &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot start copy worker thread");
        m_Status = TRV_STATUS_IDLE;
        return 0;
    }
    return 1;
}

int TRV_CopyWorker::Stop()
{
    Unlock(__FILE__);
    if (m_Status == TRV_STATUS_RUNNING)
        m_Status = TRV_STATUS_IDLE;
    return 1;
}

uint32_t TRV_CopyWorker::ThreadFunc()
{
    TRV_Event* stop = GetStopEvent();
    const uint32_t self = static_cast<uint32_t>(m_WorkerIndex);
    // The first workers of a run that splits them make its small files,
    // the others copy its large ones.
    auto* queue = m_Manager->GetWorkerQueue(self);
    TRV_DirAffinity<TRV_CopyTask>* affinity = m_Manager->GetDirAffinity();
    TRV_CopyTask* batch[kWorkerBatch];
    while (stop->Wait(0) != 1) {
        // First the files other workers handed over for the directories
        // this one holds; when there are none, it holds none any more and
        // takes from the queue.
        uint32_t kept = affinity ? affinity->TakeHanded(self, batch, kWorkerBatch) : 0;
        const int handed = kept ? 1 : 0;
        if (!handed) {
            const uint32_t taken = TRV_PopItems(queue, batch, kWorkerBatch, kWorkerQueueWait);
            if (!taken) {
                m_Manager->GetPauseEvent()->Wait(TRV_INFINITE);
                continue;
            }
            // Small files go several to a hand-off (one wake-up for them,
            // and the files of one directory mostly to one worker); a large
            // one alone, so that large files spread over the workers. The
            // rest goes back for the others.
            kept = 1;
            uint64_t bytes = batch[0]->GetFileSize();
            while (kept < taken && batch[0]->GetTaskType() != TRV_COPY_TASK_CANCEL &&
                   batch[kept]->GetTaskType() != TRV_COPY_TASK_CANCEL &&
                   bytes + batch[kept]->GetFileSize() <= kWorkerBatchBytes) {
                bytes += batch[kept]->GetFileSize();
                ++kept;
            }
            const uint32_t back = kept < taken ? TRV_PushItems(queue, batch + kept, taken - kept) : 0;
            // What the queue did not take back is done here.
            for (uint32_t i = kept + back; i < taken; ++i)
                batch[kept++] = batch[i];
        }
        int cancel = 0;
        for (uint32_t i = 0; i < kept; ++i) {
            if (cancel || stop->Wait(0) == 1) {
                // Given back to the queue, whose owner drains it.
                if (!queue->PushItem(batch[i]))
                    batch[i]->Destroy();
                continue;
            }
            if (batch[i]->GetTaskType() == TRV_COPY_TASK_CANCEL) {
                batch[i]->Destroy();
                cancel = 1;
                continue;
            }
            // A small file for a directory another worker makes entries in
            // goes to that worker.
            if (affinity && !handed && batch[i]->GetFileSize() < TRV_DIR_AFFINITY_MAX_SIZE &&
                !affinity->Claim(self, DirKey(batch[i]), batch[i]))
                continue;
            ProcessTask(batch[i]);
            m_Manager->ReleaseTask(batch[i]);
        }
        if (cancel)
            break;
        m_Manager->GetPauseEvent()->Wait(TRV_INFINITE);
    }
    if (affinity) {
        // Nothing is handed over any more; what was goes back to the queue.
        affinity->Leave(self);
        while (const uint32_t left = affinity->TakeHanded(self, batch, kWorkerBatch)) {
            for (uint32_t i = 0; i < left; ++i) {
                if (!queue->PushItem(batch[i]))
                    batch[i]->Destroy();
            }
        }
    }
    m_Status = TRV_STATUS_COMPLETED;
    return 1;
}

uint64_t TRV_CopyWorker::DirKey(const TRV_CopyTask* task)
{
    // The source's directory and the destination name the target's.
    const uint64_t source = std::hash<std::string_view>{}(task->GetSourceDirName());
    const uint64_t dest = std::hash<std::string_view>{}(task->GetDestDirectory());
    return source ^ (dest + 0x9e3779b97f4a7c15ull + (source << 6) + (source >> 2));
}

void TRV_CopyWorker::SetTaskError(TRV_CopyTask* task, const char* message, const char* object, uint32_t error,
                                  int critical)
{
    char description[TRV_MAX_NAME];
    TRV_GetErrorDescr(error, description, sizeof(description));
    // The task keeps at most its field's size of it.
    task->SetErrorDescription((std::string(message) + " (" + description + ")").c_str());
    task->SetErrorObjectName(object);
    task->SetStatusCode(error);
    task->SetCriticalError(critical);
    task->SetProcessStatus(TRV_STATUS_FAILED);
}

void TRV_CopyWorker::ReportFileError(const char* message, const std::string& path, uint32_t error, int critical)
{
    if (m_Current)
        SetTaskError(m_Current, message, Shown(path).c_str(), error, critical);
}

void TRV_CopyWorker::AddCopiedBytes(uint64_t bytes)
{
    m_Manager->AddSpace(bytes, bytes);
}

int TRV_CopyWorker::IsSourceNewer(const char* source, const char* dest)
{
    tagTRV_FILE_INFO from{};
    tagTRV_FILE_INFO to{};
    uint32_t error = 0;
    if (!TRV_GetFileInfo(source, 0, &from, &error) || !TRV_GetFileInfo(dest, 0, &to, &error))
        return 0;
    return from.FileDate.ModificationDate > to.FileDate.ModificationDate ? 1 : 0;
}

std::string TRV_CopyWorker::BuildUniqueFileName(const std::string& dest)
{
    const std::string directory = ParentOf(dest);
    const std::string file = TRV_GetFileName(dest.c_str());
    const size_t dot = file.rfind('.');
    const bool hasExtension = dot != std::string::npos && dot > 0 && dot + 1 < file.size();
    const std::string name = hasExtension ? file.substr(0, dot) : file;
    const std::string extension = hasExtension ? file.substr(dot + 1) : std::string();
    for (long n = 1; n < kMaxUnique; ++n) {
        std::string candidate = directory + (directory == "/" ? "" : "/") + name + "_copy(" + std::to_string(n) + ")";
        if (hasExtension)
            candidate += "." + extension;
        if (candidate.size() >= TRV_MAX_PATH)
            return std::string();
        if (!TRV_IsPathExists(candidate.c_str()))
            return candidate;
    }
    return std::string();
}

int TRV_CopyWorker::MoveByRename(TRV_CopyTask* task, const std::string& dest, int replace, int unique)
{
    std::string name = dest;
    for (;;) {
        uint32_t error = 0;
        const char* source = task->GetSourceFileName();
        const int moved = m_Source.RenameScanned(TRV_TreeWalker::RootOf(task->GetScanRoot(), source, 0).c_str(),
                                                 source, &task->GetSourceCheck(), name.c_str(), replace, &error);
        if (!moved && (error == TRV_ERR_DIR_CHANGED || error == TRV_ERR_INVALID_FILE)) {
            SetTaskError(task, "Cannot Move File", source, error, 0);
            return -1;
        }
        if (moved) {
            if (name != dest || unique)
                task->SetDestFileName(Shown(name).c_str());
            return 1;
        }
        // Another name for a unique copy; anything else (another file
        // system among them) falls back to a copy.
        if (!unique || error != TRV_ERR_ALREADY_EXISTS)
            return 0;
        name = BuildUniqueFileName(Shown(dest));
        if (name.empty())
            return 0;
        // In the same directory: reached the same way as dest.
        name = dest.substr(0, dest.rfind('/') + 1) + TRV_GetFileName(name.c_str());
    }
}

void TRV_CopyWorker::ProcessTask(TRV_CopyTask* task)
{
    m_Current = task;
    char built[TRV_MAX_PATH];
    if (!task->BuildDestFileName(m_Operation, built, sizeof(built))) {
        SetTaskError(task, "Cannot Create File", task->GetSourceFileName(), TRV_ERR_INVALID_PARAM, 1);
        m_Current = nullptr;
        return;
    }
    std::string dest = built;
    // The directory task normally made it; a file that comes first makes
    // it itself. Reached below the destination without following a link
    // (one that stands where a directory belongs is replaced by it) and
    // written through what was opened, so that a link planted before the
    // run or during it is no way out of the destination.
    // The directory stays open for the next files of the same directory.
    const std::string parent = ParentOf(dest);
    uint32_t error = 0;
    if (parent.empty() || !HoldTargetDir(task->GetDestDirectory(), parent, 1, &error)) {
        SetTaskError(task, "Cannot Create Directory", parent.c_str(), parent.empty() ? TRV_ERR_INVALID_PARAM : error,
                     1);
        m_Current = nullptr;
        return;
    }
    struct TargetDirScope {
        TRV_CopyWorker* Worker;
        TRV_CopyTask* Task;
        ~TargetDirScope()
        {
            Worker->SetTargetDir(nullptr);
            // A failure may come from a directory that is gone: the next
            // file opens its directories again.
            if (Task->GetProcessStatus() == TRV_STATUS_FAILED)
                Worker->ReleaseHeldDirs();
        }
    } scope{this, task};
    const TRV_BeneathDir& directory = *GetTargetDir();
    // The target's name through the open directory.
    auto through = [&directory](const std::string& path) {
        return directory.EntryPath(TRV_GetFileName(path.c_str()));
    };
    const uint32_t mode = m_Options->GetOverwriteMode();
    // Whether the target is there matters to the modes that keep or rename
    // around it, to a move (which renames over it or not) and to a
    // bit-level update; a copy that replaces it anyway need not look.
    const int looks = mode != TRV_OVERWRITE_ALWAYS || m_Options->GetDoMove() || (m_Flags & TRV_SYNC_META_BIT_LEVEL);
    tagTRV_FILE_INFO there{};
    const int exists =
        looks && TRV_GetFileInfoAt(directory.GetFd(), TRV_GetFileName(dest.c_str()), 0, &there, nullptr);
    if (exists && (mode == TRV_OVERWRITE_SKIP ||
                   (mode == TRV_OVERWRITE_IF_NEWER &&
                    !IsSourceNewer(task->GetSourceFileName(), through(dest).c_str())))) {
        m_Manager->AddSpace(task->GetFileSize(), 0);
        m_Current = nullptr;
        return;  // IDLE
    }
    const int unique = exists && mode == TRV_OVERWRITE_GEN_NAME;
    if (unique) {
        const std::string first = BuildUniqueFileName(dest);
        if (first.empty()) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CopyWorker::ThreadFunc: error generating unique dest file name.");
            SetTaskError(task, "Cannot Create File", dest.c_str(), TRV_ERR_INVALID, 1);
            m_Current = nullptr;
            return;
        }
        dest = first;
        const std::string original = built;
        SetUniqueNames([original](const std::string&) { return BuildUniqueFileName(original); });
    } else {
        SetUniqueNames(nullptr);
    }
    const int zip = m_Options->IsCompressedCopy() && !task->IsCompressedFile();
    const int move = m_Options->GetDoMove() ? 1 : 0;
    const int renamed = move && !zip && m_Manager->GetDestCount() == 1
                            ? MoveByRename(task, through(dest), exists && !unique, unique)
                            : 0;
    if (renamed < 0) {
        m_Current = nullptr;
        return;
    }
    if (renamed) {
        m_Manager->AddSpace(task->GetFileSize(), 0);
        task->SetSourceMoved(1);
        task->SetProcessStatus(TRV_STATUS_COMPLETED);
        m_Current = nullptr;
        return;
    }
    // A move removes its source only after a verified copy.
    ForceVerify(move);
    SetSourcesRemoved(move);
    uint64_t bytes = 0;
    const int copied = DoFileCopy(task, through(dest), exists && !unique, &bytes, &error);
    if (copied == 2) {
        m_Manager->AddSpace(task->GetFileSize(), 0);
    } else if (copied) {
        // The name the copy was given (a move onto a FUSE volume reads it
        // back before its source goes).
        task->SetDestFileName(GetCommittedName().c_str());
        task->SetProcessStatus(TRV_STATUS_COMPLETED);
    }
    m_Current = nullptr;
}

int TRV_CopyWorker::DoFileCopy(TRV_CopyTask* task, const std::string& dest, int targetExists, uint64_t* bytes,
                               uint32_t* error)
{
    *bytes = 0;
    const int zip = m_Options->IsCompressedCopy() && !task->IsCompressedFile();
    if (!zip && m_CopyMode > TRV_SYNC_COPY_SYSTEM) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CopyWorker::DoFileCopy: invalid file copy mode - %" PRIu32, m_CopyMode);
        SetTaskError(task, "Cannot Copy File", task->GetSourceFileName(), TRV_ERR_INVALID, 0);
        *error = TRV_ERR_INVALID;
        return 0;
    }
    std::string source = task->GetSourceFileName();
    struct SourceScope {
        TRV_CopyRoutines* Routines;
        ~SourceScope()
        {
            Routines->SetSourceWalker(nullptr);
            Routines->SetSourceDir(-1, std::string());
        }
    } scope{this};
    if (m_FollowLinks && !m_Options->GetDoMove()) {
        // Links to directories followed: read by (descriptor, name) from
        // its directory reached by its path, held open for the next files
        // of it, and only while it is the directory the scan listed it
        // from; by its path where that cannot be opened.
        uint32_t held = 0;
        const tagTRV_TREE_FILE_CHECK& check = task->GetSourceCheck();
        if (!HoldSourceDir(ParentOf(source), &held, check.DirDevice, check.DirInode) && held == TRV_ERR_DIR_CHANGED) {
            SetTaskError(task, "Cannot Copy File", source.c_str(), held, 0);
            *error = held;
            return 0;
        }
    } else {
        // Read through the directory the scan listed it from, reached from
        // its input without following a link: a directory exchanged for a
        // link since is not read (and what a move copies is what it
        // removes afterwards).
        uint32_t reached = 0;
        if (!m_Source.OpenParent(TRV_TreeWalker::RootOf(task->GetScanRoot(), source.c_str(), 0).c_str(),
                                 source.c_str(), &task->GetSourceCheck(), &reached)) {
            SetTaskError(task, "Cannot Copy File", source.c_str(), reached, 0);
            *error = reached;
            return 0;
        }
        const std::string held = m_Source.EntryPath(TRV_GetFileName(source.c_str()));
        if (!held.empty()) {
            source = held;
            SetSourceWalker(&m_Source);
            SetSourceDir(m_Source.GetDirFd(), held.substr(0, held.rfind('/') + 1));
        }
    }
    for (uint32_t attempt = 0;; ++attempt) {
        const uint64_t started = TRV_GetTickCountUs();
        task->SetProcessStatus(TRV_STATUS_IDLE);
        // A link, special file or further name of a file met before are
        // told apart first (CopyEntry); a file's content then goes by the
        // routine of its kind.
        SetLinkGroup(task->GetDestDirectory());
        const int ok = CopyEntry(source, dest, [&]() {
            if (zip)
                return CopyFileZip(source, dest, bytes);
            if (m_CopyMode == TRV_SYNC_COPY_ACTIVE && task->GetFileSize() >= GetLargeFileThreshold()) {
                // A large file: unbuffered when asked for; verified, through
                // the cache with the source signed as it is read (one read
                // of each side); otherwise the kernel's copy, blocks shared
                // where the file system can.
                if (m_Flags & TRV_SYNC_META_NO_BUFFERING)
                    return CopyFileUnbuffered(source, dest, bytes);
                if (IsVerifying())
                    return CopyFileBuffered(source, dest, bytes);
                return CopyFileSystem(source, dest, bytes);
            }
            return CopyByMode(source, dest, task->GetFileSize(), targetExists, bytes);
        });
        if (ok == 2)
            return 2;  // left out: the task stays IDLE
        if (ok) {
            const double seconds = static_cast<double>(TRV_GetTickCountUs() - started) / 1000000.0;
            task->SetProcessTime(seconds);
            task->SetPerformance(seconds > 0.0 && task->GetFileSize()
                                     ? static_cast<double>(task->GetFileSize()) / 1048576.0 / seconds
                                     : 0.0);
            return 1;
        }
        // Every routine wrote only its own temporary file, removed by now:
        // the old target (and the source) are as they were.
        if (GetStopEvent()->Wait(0) == 1) {
            SetTaskError(task, "Operation Stopped", Shown(dest).c_str(), TRV_ERR_STOPPED, 0);
            *error = TRV_ERR_STOPPED;
            return 0;
        }
        if (task->GetProcessStatus() != TRV_STATUS_FAILED)
            SetTaskError(task, "Cannot Copy File", Shown(source).c_str(), TRV_ERR_GENERIC, 0);
        *error = task->GetStatusCode();
        if (attempt >= m_Operation->GetRetryCount())
            return 0;
        if (GetStopEvent()->Wait(m_Operation->GetRetryDelay()) == 1) {
            SetTaskError(task, "Operation Stopped", Shown(dest).c_str(), TRV_ERR_STOPPED, 0);
            *error = TRV_ERR_STOPPED;
            return 0;
        }
    }
}
