/*
 * Carries one file at a time into its archive and reports progress on the way. DoProcess gets the
 * archive from the manager, picks one of three ways to add the file, notes the source of a move
 * and hands the archive back. Once GetZipFile has succeeded, each way out goes through
 * ReleaseZipFile, which closes or drops an archive that belongs to this file alone. Workers share
 * archives under the archive's Ready lock, while AddFileProgress feeds the manager's counters
 * block by block.
 */
#include "zip/TRV_ZipWorker.h"

#include <mutex>
#include <string>

#include "core/TRV_Errors.h"
#include "options/TRV_ProcessOptions.h"
#include "threads/TRV_Event.h"
#include "docs/TRV_ZipFile.h"
#include "fs/TRV_FileAttributes.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_FileTask.h"
#include "fs/TRV_Path.h"
#include "settings/TRV_ZipOperation.h"
#include "zip/TRV_ZipManager.h"

namespace {

// States passed to the progress callback: 10 before the first block, 11 while blocks go through,
// then 1 or 0 as the final result.
constexpr uint32_t kZipProgressStart = 10;
constexpr uint32_t kZipProgressRunning = 11;
constexpr uint32_t kZipProgressDone = 1;
constexpr uint32_t kZipProgressFailed = 0;

// What the archive writer's block callback needs: the engine's counters
// and the progress record of the file; the pause after each block (the
// process options' block delay), cut short by a stop.
struct ProgressData {
    TRV_ZipManager* Manager;
    tagTRV_ZIP_PROGRESS_INFO* Info;
    uint64_t Done;
    uint32_t BlockDelay = 0;
    TRV_Event* Stop = nullptr;
};

int AddFileProgress(uint64_t bytes, void* data)
{
    auto* progress = static_cast<ProgressData*>(data);
    // The pause waits on the stop event instead of sleeping, so a stop ends it early and the 0
    // returned tells the writer to give up.
    if (progress->BlockDelay && progress->Stop && progress->Stop->Wait(progress->BlockDelay) == TRV_WAIT_OBJECT)
        return 0;
    progress->Manager->AddProcessSpace(bytes, 0);
    progress->Done += bytes;
    TRV_ZipProgressFunc callback = progress->Manager->GetProgressCallback();
    // The strict comparison keeps an empty file from dividing by zero and leaves 100 percent to
    // the final call in DoProcess. With 3 MB of 12 MB done the value is 25.
    if (callback && progress->Done < progress->Info->FileSize) {
        progress->Info->State = kZipProgressRunning;
        progress->Info->Percentage = static_cast<uint32_t>(progress->Done * 100 / progress->Info->FileSize);
        callback(progress->Info, progress->Manager->GetProgressUserData());
    }
    return 1;
}

}  // namespace

TRV_ZipWorker::TRV_ZipWorker(TRV_ZipManager* manager, const TRV_ZipOperation* operation)
    : TRV_ZipEngineWorker("TRV_ZipWorker", manager), m_Manager(manager), m_Operation(operation)
{
}

TRV_ZipWorker::~TRV_ZipWorker()
{
    // Stopped here and not left to the base class, because m_Source is destroyed and ProcessTask
    // no longer resolves to this class once this destructor has ended.
    Stop();
}

int TRV_ZipWorker::ProcessTask(TRV_FileTask* task, uint64_t* compressedSize, uint32_t* error)
{
    return DoProcess(task, compressedSize, error);
}

int TRV_ZipWorker::DoProcess(TRV_FileTask* task, uint64_t* compressed, uint32_t* error)
{
    *error = TRV_ERR_NONE;
    *compressed = 0;
    const char* source = task->GetFullName();
    // A FIFO, socket or device has no content to keep: named and counted
    // as left out, never dropped without a word.
    if ((task->GetAttributes() & TRV_FILE_ATTRIBUTE_SYSTEM) && !task->IsLinkFile()) {
        *error = TRV_ERR_INVALID_FILE;
        SetTaskError(task, "Special File Left Out (FIFO, Socket or Device)", source, *error);
        return 0;
    }
    tagTRV_ZIP_ARCHIVE* archive = nullptr;
    // Comes before the disk check, which needs the archive's path to find the right file system.
    if (!m_Manager->GetZipFile(task, &archive, error)) {
        SetTaskError(task, "Cannot Create ZIP File", source, *error);
        return 0;
    }
    const int move = m_Operation->IsMove();
    if (move) {
        char directory[TRV_MAX_PATH];
        tagTRV_FILE_SYSTEM_INFO info{};
        uint32_t code = 0;
        if (!TRV_GetDirName(archive->Path.c_str(), directory, sizeof(directory)) ||
            !TRV_GetFileSystemInfo(directory, &info, &code)) {
            SetTaskError(task, "Cannot Get Disk Free Space", directory, code ? code : TRV_ERR_INVALID);
            *error = code ? code : TRV_ERR_INVALID;
            m_Manager->ReleaseZipFile(archive, task, 0);
            return 0;
        }
        // Compares the uncompressed size, and an exact fit is refused: with 1000 free blocks of
        // 4096 bytes a file of 4096000 bytes fails and one of 4095999 passes.
        if (task->GetSize() >= info.FreeBlocks * info.BlockSize) {
            SetTaskError(task, "Not Enough Disk Free Space", source, TRV_ERR_DISK_FULL);
            *error = TRV_ERR_DISK_FULL;
            m_Manager->ReleaseZipFile(archive, task, 0);
            return 0;
        }
    }
    // A move reads each source through the directory the scan listed it
    // from, reached from its input without following a link: what goes
    // into the archive is what the move removes afterwards.
    std::string reading = source;
    if (move) {
        const tagTRV_TREE_FILE_CHECK check = task->GetTreeCheck();
        if (!m_Source.OpenParent(TRV_TreeWalker::RootOf(task->GetScanRoot(), source, 0).c_str(), source, &check,
                                 error)) {
            SetTaskError(task, "Cannot Compress File", source, *error);
            m_Manager->ReleaseZipFile(archive, task, 0);
            return 0;
        }
        const std::string held = m_Source.EntryPath(TRV_GetFileName(source));
        if (!held.empty())
            reading = held;
    }
    const std::string member = m_Manager->MemberName(task);
    TRV_ZipProgressFunc callback = m_Manager->GetProgressCallback();
    tagTRV_ZIP_PROGRESS_INFO info{source, task->GetSize(), 0, 0, kZipProgressStart, 0, 0};
    if (callback)
        callback(&info, m_Manager->GetProgressUserData());
    ProgressData progress{m_Manager, &info, 0, m_Operation->GetProcessOptions()->GetBlockDelay(), GetStopEvent()};
    uint32_t crc = 0;
    uint64_t size = 0;
    int added = 0;
    // The link branch comes first, so a link does not reach the size test or the block callback
    // below.
    if (task->IsLinkFile()) {
        // A link as a link member, never its target's content.
        tagTRV_ZIP_DEFLATED link;
        added = TRV_ZipFile::ReadLink(source, &link, error);
        if (added) {
            std::lock_guard<std::mutex> lock(archive->Ready);
            added = archive->Zip->AddDeflated(member.c_str(), link, error);
        }
        crc = link.Crc;
        size = link.Size;
        *compressed = link.Data.size();
    } else if (archive->Shared && task->GetSize() <= TRV_ZIP_PARALLEL_LIMIT) {
        tagTRV_ZIP_DEFLATED deflated;
        added = TRV_ZipFile::DeflateFile(reading.c_str(), static_cast<int32_t>(m_Operation->GetZipLevel()), GetStopEvent(),
                                         AddFileProgress, &progress, &deflated, error);
        if (added) {
            std::lock_guard<std::mutex> lock(archive->Ready);
            added = archive->Zip->AddDeflated(member.c_str(), deflated, error);
        }
        crc = deflated.Crc;
        size = deflated.Size;
        *compressed = deflated.Data.size();
    } else {
        // Locked only for a shared archive, and then for the whole compression, so other workers
        // wait to add their members. The lock must end with this branch: Ready is not recursive
        // and is taken again below for Moved.
        std::unique_lock<std::mutex> lock(archive->Ready, std::defer_lock);
        if (archive->Shared)
            lock.lock();
        added = archive->Zip->AddFileEx(reading.c_str(), member.c_str(), GetStopEvent(), AddFileProgress, &progress, &crc,
                                        &size, compressed, error);
    }
    // A stop is passed on through *error alone and not recorded as a failure of the file.
    if (!added && *error != TRV_ERR_STOPPED)
        SetTaskError(task, "Cannot Compress File", source, *error);
    if (callback) {
        info.ErrorCode = added ? 0 : *error;
        info.Percentage = added ? 100 : 0;
        info.State = added ? kZipProgressDone : kZipProgressFailed;
        callback(&info, m_Manager->GetProgressUserData());
    }
    if (added) {
        // The bytes read were counted by AddFileProgress, so only the compressed size is added
        // here.
        m_Manager->AddProcessSpace(0, *compressed);
        if (move) {
            std::lock_guard<std::mutex> lock(archive->Ready);
            // Must happen before ReleaseZipFile, which may close the archive and work through
            // Moved at once. CloseArchive looks the entry up by this member name and compares size
            // and CRC with the values noted here.
            archive->Moved.push_back(
                {source, task->GetScanRoot(), task->GetTreeCheck(), task->GetAttributes(), member, crc, size});
        }
    }
    // For an archive beside its file this also destroys the archive, so nothing may touch it
    // afterwards. A failed close, check or delete makes the result 0 even though the file was
    // added.
    if (!m_Manager->ReleaseZipFile(archive, task, added))
        return 0;
    return added;
}
