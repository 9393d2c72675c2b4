#include "scan/TRV_FileScannerW2.h"

#include <cstring>
#include <new>
#include <string>

#include "core/TRV_Errors.h"
#include "fs/TRV_FileTask.h"
#include "process/TRV_ThreadIo.h"
#include "scan/TRV_FileScanner.h"
#include "scan/TRV_FileScanTask.h"

TRV_FileScannerW2::TRV_FileScannerW2(TRV_FastDataQueue<TRV_FileTask*>* inputQueue,
                                     TRV_FastDataQueue<TRV_FileTask*>* outputQueue, TRV_FileScanner* scanner)
    : TRV_FileScannerW(inputQueue, outputQueue, scanner)
{
    m_Listing.reset(new (std::nothrow) TRV_Directory());
    if (!m_Listing || !m_Listing->IsObjectValid()) {
        SetObjectValid(0);
        return;
    }
    // A wide directory is read in parts by every worker; a directory's
    // completion task must follow all its files, so it keeps one reader.
    if (scanner && scanner->GetDirScanThreads() > 1 && !m_SubmitDirsComp) {
        m_PartNames = scanner->GetPartNames();
        m_Listing->SetSplitAt(m_PartNames ? m_PartNames : TRV_SCAN_WIDE_DIR);
    }
    if (!m_PartNames)
        m_PartNames = TRV_SCAN_PART_NAMES;
}

TRV_FileScannerW2::~TRV_FileScannerW2()
{
    Unlock(__FILE__);
}

int TRV_FileScannerW2::Start()
{
    return DoStart("TRV_FileScannerW2::Start");
}

int TRV_FileScannerW2::Stop()
{
    return DoStop();
}

uint32_t TRV_FileScannerW2::ThreadFunc()
{
    if (!MakeOwnTasks())
        return 0;
    uint32_t flushCode = TRV_ERR_NONE;
    while (GetStopEvent()->Wait(0) != TRV_WAIT_OBJECT) {
        TRV_FileScanTask* task = nullptr;
        // With file tasks held back, a directory is only taken when one is
        // there; else they go out before the wait.
        if (!m_Scanner->GetNextTask(&task, HasHeldTasks() ? 0 : TRV_SCAN_WAIT_STEP)) {
            FlushHeldTasks(&flushCode);
            if (m_Scanner->IsScanDone())
                break;
            continue;
        }
        task->SetStatus(TRV_STATUS_RUNNING);
        SetHoldRoot(task->IsRootTask() ? task : task->GetParent());
        uint32_t code = TRV_ERR_NONE;
        const int ok = ProcessTask(task, &code);
        if (ok)
            code = TRV_ERR_NONE;
        SetHoldRoot(nullptr);
        m_Scanner->ReleaseTask(task, ok, code);  // a sub-task is gone from here on
        if (!ok && code == TRV_ERR_STOP_REQUESTED)
            break;
        if (!ok && code == TRV_ERR_CRITICAL) {
            FlushHeldTasks(&flushCode);
            SetThreadStatus(TRV_STATUS_FAILED);
            return 0;
        }
    }
    FlushHeldTasks(&flushCode);
    return 0;
}

int TRV_FileScannerW2::ProcessTask(TRV_FileScanTask* task, uint32_t* code)
{
    if (task->IsPartTask())
        return ProcessPartTask(task, code);
    if (task->GetPath() && task->GetPath()[0] && !task->GetFileList())
        return ProcessDirectoryTask(task, code);
    if (task->GetFileList() && task->GetFileList()->Count() > 0)
        return ProcessFilesTask(task, 1, code);
    *code = TRV_ERR_INVALID_PARAM;
    return 0;
}

int TRV_FileScannerW2::IsRecursivePath(const char* path, uint32_t repeat)
{
    if (!path)
        return 0;
    size_t end = strlen(path);
    while (end > 0 && path[end - 1] == '/')
        --end;
    size_t start = end;
    while (start > 0 && path[start - 1] != '/')
        --start;
    const size_t nameLength = end - start;
    if (nameLength == 0)
        return 0;
    uint32_t count = 0;
    for (size_t position = 0; position < end;) {
        while (position < end && path[position] == '/')
            ++position;
        size_t next = position;
        while (next < end && path[next] != '/')
            ++next;
        if (next - position == nameLength && memcmp(path + position, path + start, nameLength) == 0)
            ++count;
        position = next;
    }
    return count >= repeat ? 1 : 0;
}

int TRV_FileScannerW2::ProcessDirectoryTask(TRV_FileScanTask* task, uint32_t* code)
{
    const char* path = task->GetPath();
    uint32_t error = 0;
    if (task->IsRootTask() && m_Scanner->GetUpdateSizeOnDisk() && !task->UpdateFileSystemInfo(&error)) {
        m_Scanner->AddErrorDir();
        return HandleScanError(path, error, code);
    }
    if (strlen(path) >= m_PathLimit) {
        m_Scanner->AddErrorDir();
        return HandleScanError(path, TRV_ERR_DIR_TOO_LONG, code);
    }
    m_Scanner->AddTotalDir();
    if (!WaitFileDelay(code))
        return 0;
    AddCrashLogLine(path);
    TRV_Directory& listing = *m_Listing;
    // A subdirectory's own information came with its parent's listing.
    const int readOwn = task->HasDirInfo() ? 0 : 1;
    if (!readOwn) {
        listing.SetAttributes(task->GetDirAttributes());
        listing.SetDate(task->GetDirDate());
    }
    // While threads that wait for the disk may still join, a listing that
    // had to read from the disk (not the cache) calls one in. The thread's
    // count of blocks read is taken once a listing (the one after the last
    // listing stands for the one before this), and no more once this
    // worker's listings came from the cache many times in a row: a tree in
    // the cache pays for no look.
    const bool watchDisk = m_CachedListings < kCachedListingsWatched && m_Scanner->HasDiskWaitRoom();
    if (watchDisk && !m_DiskReadsKnown) {
        m_DiskReads = TRV_GetThreadDiskReads();
        m_DiskReadsKnown = true;
    }
    listing.SetExpectedIdentity(task->GetDirDevice(), task->GetDirInode());
    const int listed = listing.Parse(path, "*", ListingFlags(), task->GetDepth(), readOwn, &error);
    if (watchDisk) {
        const uint64_t reads = TRV_GetThreadDiskReads();
        if (reads > m_DiskReads) {
            m_CachedListings = 0;
            m_Scanner->NoteDiskRead();
        } else {
            ++m_CachedListings;
        }
        m_DiskReads = reads;
    } else {
        m_DiskReadsKnown = false;
    }
    if (!listed)
        return HandleDirError(path, error, code);
    // The names past the first part of a wide directory go to the other
    // workers in parts (queued below, once the directory is known to be
    // scanned); they share one count of the directory as an error.
    std::shared_ptr<TRV_ScanPartShare> share;
    if (listing.GetRestCount() > 0) {
        share = std::make_shared<TRV_ScanPartShare>();
        share->UnreadCounted.store(listing.GetUnreadEntries() > 0 ? 1 : 0);
        share->Device = listing.GetDevice();
        share->Inode = listing.GetInode();
    }
    // Entries whose information could not be read are missing from the
    // listing: the directory counts as an error, the rest is scanned.
    if (listing.GetUnreadEntries() > 0 && !HandleDirError(path, listing.GetUnreadError(), code))
        return 0;
    // Times not read yet (a birth time alone may be 0: unknown).
    if (listing.GetDate().ModificationDate == 0 && !listing.UpdateAttributes(&error))
        return HandleDirError(path, error, code);
    // A name that fills the path only raises the suspicion of a loop (a
    // bind mount of a directory above); real trees repeat names too. The
    // directory is given up only when it is one of the directories above
    // it, and then counted (and logged as a followed link loop is).
    if (m_DetectRecursion && (listing.GetDirList()->Count > 0 || listing.GetRestCount() > 0) &&
        task->GetDepth() >= m_RecursionDepth &&
        IsRecursivePath(path, m_RecursionRepeat) && IsLinkLoop(path)) {
        m_Scanner->AddExcludedDir();
        return HandleScanError(path, TRV_ERR_RECURSIVE_LINK, code);
    }
    ScanDir dir;
    InitScanDir(&dir, listing.GetFullPath(), listing.GetAttributes(), listing.GetDate(), task->GetRootPath(),
                task->GetRootFileSystemInfo());
    dir.Device = listing.GetDevice();
    dir.Inode = listing.GetInode();
    // The entry task goes out before any part is queued: an engine sees a
    // directory before its files.
    if (m_SubmitDirs && !ProduceDirTask(dir, TRV_FILE_TASK_DIR_ENTER, code))
        return 0;
    if (share) {
        if (!QueueParts(task, listing, share, code))
            return 0;
        dir.EndsListing = 0;
    }
    return ProduceEntries(task, dir, listing, code);
}

int TRV_FileScannerW2::QueueParts(TRV_FileScanTask* task, const TRV_Directory& listing,
                                  const std::shared_ptr<TRV_ScanPartShare>& share, uint32_t* code)
{
    const std::string& rest = listing.GetRestNames();
    size_t start = 0;
    while (start < rest.size()) {
        size_t end = start;
        for (uint32_t names = 0; names < m_PartNames && end < rest.size(); ++names)
            end = rest.find('\0', end) + 1;
        uint32_t error = 0;
        if (!m_Scanner->AddPartTask(task, rest.substr(start, end - start), end == rest.size() ? 1 : 0, share,
                                    listing.GetAttributes(), listing.GetDate(), &error)) {
            *code = error;
            return 0;
        }
        start = end;
    }
    return 1;
}

int TRV_FileScannerW2::ProcessPartTask(TRV_FileScanTask* task, uint32_t* code)
{
    const char* path = task->GetPath();
    if (!WaitFileDelay(code))
        return 0;
    TRV_Directory& listing = *m_Listing;
    listing.SetAttributes(task->GetDirAttributes());
    listing.SetDate(task->GetDirDate());
    uint32_t error = 0;
    const std::string& names = task->GetPartNames();
    listing.SetExpectedIdentity(task->GetPartShare()->Device, task->GetPartShare()->Inode);
    if (!listing.ParseNames(path, "*", ListingFlags(), task->GetDepth(), names.data(), names.size(),
                            &error)) {
        // The directory went away or became unreadable after its first
        // part: counted once, as an unreadable directory is.
        if (task->GetPartShare()->UnreadCounted.exchange(1))
            return 1;
        return HandleDirError(path, error, code);
    }
    if (listing.GetUnreadEntries() > 0 && !task->GetPartShare()->UnreadCounted.exchange(1) &&
        !HandleDirError(path, listing.GetUnreadError(), code))
        return 0;
    ScanDir dir;
    InitScanDir(&dir, listing.GetFullPath(), listing.GetAttributes(), listing.GetDate(), task->GetRootPath(),
                task->GetRootFileSystemInfo());
    dir.Device = listing.GetDevice();
    dir.Inode = listing.GetInode();
    dir.EndsListing = task->IsLastPart();
    return ProduceEntries(task, dir, listing, code);
}

int TRV_FileScannerW2::ProduceEntries(TRV_FileScanTask* task, const ScanDir& dir, const TRV_Directory& listing,
                                      uint32_t* code)
{
    uint32_t error = 0;
    std::string childPath;
    for (const tagTRV_DIR_ITEM* item = listing.GetDirList()->First; item; item = item->Next) {
        int verdict = 1;
        if (!PrepareSubDir(dir, item, &childPath, &verdict, code)) {
            if (!verdict)
                return 0;
            continue;
        }
        // What the listing read of the entry is the directory's own
        // information unless it is a link (followed: its target's) or the
        // listing read no details.
        const tagTRV_FILE_DATE childDate = {item->CreationDate, item->ModificationDate, item->LastAccessDate};
        const bool known = !item->LinkFlag && (listing.GetParseFlags() & TRV_DIR_PARSE_DETAILS);
        // A link's own entry is not the directory it leads to.
        const uint64_t identity[2] = {item->Device, item->Inode};
        if (!m_Scanner->AddSubTask(task, childPath.c_str(), &error, known ? &childDate : nullptr, item->Attributes,
                                   item->LinkFlag ? nullptr : identity)) {
            *code = error;
            return 0;
        }
    }
    if (!ProduceFileTasks(dir, listing, code))
        return 0;
    if (m_SubmitDirsComp && !ProduceDirTask(dir, TRV_FILE_TASK_DIR_LEAVE, code))
        return 0;
    return 1;
}
