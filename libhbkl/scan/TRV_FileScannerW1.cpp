/*
 * Turns the scanner's root tasks, one after another on the worker's own thread, into file and
 * directory tasks. A root that carries a file list is handled as single files, while a root path
 * is walked recursively. Each depth of the walk has one listing object, reused for every directory
 * met at that depth, and the root's path and file system information are shared by all directories
 * below it. Steps pass 1 up to go on, or 0 with a code that unwinds the walk, and the thread loop
 * then reports the root to the scanner.
 */
#include "scan/TRV_FileScannerW1.h"

#include <cstring>
#include <new>
#include <string>

#include "core/TRV_Errors.h"
#include "fs/TRV_FileTask.h"
#include "scan/TRV_FileScanner.h"
#include "scan/TRV_FileScanTask.h"
#include "text/TRV_String.h"

TRV_FileScannerW1::TRV_FileScannerW1(TRV_FastDataQueue<TRV_FileTask*>* inputQueue,
                                     TRV_FastDataQueue<TRV_FileTask*>* outputQueue, TRV_FileScanner* scanner)
    : TRV_FileScannerW(inputQueue, outputQueue, scanner)
{
}

TRV_FileScannerW1::~TRV_FileScannerW1()
{
    Unlock(__FILE__);
}

int TRV_FileScannerW1::Start()
{
    return DoStart("TRV_FileScannerW1::Start");
}

int TRV_FileScannerW1::Stop()
{
    return DoStop();
}

uint32_t TRV_FileScannerW1::ThreadFunc()
{
    if (!MakeOwnTasks())
        return 0;
    TRV_FileScanTask* task = nullptr;
    while (m_Scanner->GetNextScanTask(&task)) {
        task->SetStatus(TRV_STATUS_RUNNING);
        uint32_t code = TRV_ERR_NONE;
        int ok = ProcessTask(task, &code);
        if (ok)
            code = TRV_ERR_NONE;
        // The root's files are all out before it is reported finished.
        uint32_t flushCode = TRV_ERR_NONE;
        // Held tasks are flushed after a failed root too, but a flush error replaces the result
        // only when the root had succeeded, so the first failure's code is the one reported.
        if (!FlushHeldTasks(&flushCode) && ok) {
            ok = 0;
            code = flushCode;
        }
        m_Scanner->FinishScanTask(task, ok, code);
        // A stop and a critical error end the loop; with any other code only this root has failed
        // and the next one is taken.
        if (!ok && code == TRV_ERR_STOP_REQUESTED)
            break;
        if (!ok && code == TRV_ERR_CRITICAL) {
            SetThreadStatus(TRV_STATUS_FAILED);
            return 0;
        }
    }
    return 0;
}

int TRV_FileScannerW1::ProcessTask(TRV_FileScanTask* task, uint32_t* code)
{
    // A path is walked only when the task has no list at all: a path with an empty list matches
    // neither branch and fails as an invalid parameter.
    if (task->GetPath() && task->GetPath()[0] && !task->GetFileList())
        return ProcessDirectoryTask(task, code);
    if (task->GetFileList() && task->GetFileList()->Count() > 0)
        return ProcessFilesTask(task, 0, code);
    *code = TRV_ERR_INVALID_PARAM;
    return 0;
}

int TRV_FileScannerW1::ProcessDirectoryTask(TRV_FileScanTask* task, uint32_t* code)
{
    const char* root = task->GetPath();
    // Cleared for each root so that information read for an earlier one is not attached to this
    // root's directories.
    m_RootFileSystem = nullptr;
    if (m_Scanner->GetUpdateSizeOnDisk()) {
        uint32_t error = 0;
        if (!TRV_GetFileSystemInfo(root, &m_FileSystemInfo, &error)) {
            m_Scanner->AddErrorDir();
            return HandleScanError(root, error, code);
        }
        m_RootFileSystem = &m_FileSystemInfo;
    }
    // Times that cannot be read stay 0 (unknown) rather than made up.
    tagTRV_FILE_INFO info{};
    if (!TRV_GetFileInfo(root, TRV_FILE_INFO_FOLLOW_LINKS, &info, nullptr))
        info = tagTRV_FILE_INFO{};
    // The length must stay below the limit: with a limit of 1000, a root of 999 bytes passes and
    // one of 1000 is refused.
    if (strlen(root) >= m_PathLimit) {
        m_Scanner->AddErrorDir();
        return HandleScanError(root, TRV_ERR_DIR_TOO_LONG, code);
    }
    TRV_StrnCpy(m_ScanRoot, root, sizeof(m_ScanRoot));
    return WalkDirectory(root, info.Attributes, info.FileDate, 0, 0, 0, 0, code);
}

// Creates the missing levels up to the depth, each with the level above as its parent; null when
// one cannot be made. The vector holds owning pointers, so a listing in use higher up the
// recursion stays where it is when the vector grows.
TRV_Directory* TRV_FileScannerW1::GetListing(uint32_t depth)
{
    while (m_Listings.size() <= depth) {
        TRV_Directory* parent = m_Listings.empty() ? nullptr : m_Listings.back().get();
        std::unique_ptr<TRV_Directory> listing(new (std::nothrow) TRV_Directory(parent));
        if (!listing || !listing->IsObjectValid())
            return nullptr;
        m_Listings.push_back(std::move(listing));
    }
    return m_Listings[depth].get();
}

int TRV_FileScannerW1::WalkDirectory(const char* path, uint32_t attributes, const tagTRV_FILE_DATE& date,
                                     uint32_t depth, int readOwn, uint64_t device, uint64_t inode, uint32_t* code)
{
    const bool root = depth == 0;
    m_Scanner->AddTotalDir();
    if (!WaitFileDelay(code))
        return 0;
    AddCrashLogLine(path);
    TRV_Directory* listing = GetListing(depth);
    TRV_Directory* parent = root ? nullptr : GetListing(depth - 1);
    if (!listing) {
        m_Scanner->AddErrorDir();
        const int verdict = HandleScanError(path, TRV_ERR_NO_MEMORY, code);
        if (root && verdict)
            *code = TRV_ERR_NO_MEMORY;
        return root ? 0 : verdict;
    }
    listing->SetAttributes(attributes);
    listing->SetDate(date);
    uint32_t error = 0;
    listing->SetExpectedIdentity(device, inode);
    if (!listing->Parse(path, "*", ListingFlags(), depth, readOwn ? 1 : 0, &error)) {
        // The root's task fails with the listing's code (unless the handler
        // ends it otherwise); a subdirectory is the handler's to decide.
        const int verdict = HandleDirError(path, error, code);
        // The root reports failure even where the handler says to go on, as with a path not found;
        // a subdirectory passes the verdict up and its siblings are still walked.
        if (root && verdict)
            *code = error;
        return root ? 0 : verdict;
    }
    // Entries whose information could not be read are missing from the
    // listing: the directory counts as an error, the rest is scanned.
    if (listing->GetUnreadEntries() > 0 && !HandleDirError(path, listing->GetUnreadError(), code))
        return 0;
    if (m_DetectRecursion && listing->GetDirList()->Count > 0) {
        if (!listing->CalcSignature())
            return HandleScanError(path, TRV_ERR_GENERIC, code);
        // The parent's signature is already there: it lists at least this subdirectory, so its own
        // call computed it before descending. A match returns before any task is made for this
        // directory.
        if (parent && parent->MatchSignature(listing->GetSignature())) {
            m_Scanner->AddExcludedDir();
            return HandleScanError(path, TRV_ERR_RECURSIVE_LINK, code);
        }
    }
    ScanDir dir;
    InitScanDir(&dir, listing->GetFullPath(), listing->GetAttributes(), listing->GetDate(), m_ScanRoot,
                m_RootFileSystem);
    dir.Device = listing->GetDevice();
    dir.Inode = listing->GetInode();
    if (m_SubmitDirs && !ProduceDirTask(dir, TRV_FILE_TASK_DIR_ENTER, code))
        return 0;
    std::string childPath;
    // Subdirectories are walked completely before this directory's own files go out, so their
    // tasks lie between its enter and leave tasks. Children use deeper listings, which leaves this
    // list intact during the loop.
    for (const tagTRV_DIR_ITEM* item = listing->GetDirList()->First; item; item = item->Next) {
        int verdict = 1;
        if (!PrepareSubDir(dir, item, &childPath, &verdict, code)) {
            if (!verdict)
                return 0;
            continue;
        }
        const tagTRV_FILE_DATE childDate = {item->CreationDate, item->ModificationDate, item->LastAccessDate};
        // A followed link is reached through it: what it leads to is not
        // the entry listed.
        if (!WalkDirectory(childPath.c_str(), item->Attributes, childDate, depth + 1, item->LinkFlag ? 1 : 0,
                           item->LinkFlag ? 0 : item->Device, item->LinkFlag ? 0 : item->Inode, code))
            return 0;
    }
    if (!ProduceFileTasks(dir, *listing, code))
        return 0;
    if (m_SubmitDirsComp && !ProduceDirTask(dir, TRV_FILE_TASK_DIR_LEAVE, code))
        return 0;
    return 1;
}
