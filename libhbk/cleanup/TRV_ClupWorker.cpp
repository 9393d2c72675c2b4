/*
 * Works through the manager's task list once on its own thread, either scanning tasks or deleting
 * the files of the selected ones. Start marks the worker running before it launches the thread;
 * ThreadFunc picks the pass from the manager's process mode and leaves the outcome in the atomic
 * status. Totals, errors and refused mount points go to the manager, while the done counters stay
 * here to be read from other threads. The stop event is looked at between tasks and between files,
 * the pause event after a file.
 */
#include "cleanup/TRV_ClupWorker.h"

#include <cinttypes>
#include <cstring>
#include <string>

#include "cleanup/TRV_ClupManager.h"
#include "cleanup/TRV_ClupTaskDir.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_MountPointsLeft.h"
#include "fs/TRV_Path.h"
#include "fs/TRV_TreeDelete.h"
#include "threads/TRV_Event.h"

namespace {

// These share m_Status with TRV_STATUS_COMPLETED and TRV_STATUS_FAILED, so the values have to stay
// distinct from those.
constexpr uint32_t kWorkerIdle = 10;
constexpr uint32_t kWorkerRunning = 11;
constexpr uint32_t kScanTaskWait = 200;
constexpr uint32_t kCleanupTaskWait = 100;
// The category whose files are the trash: each removed entry also loses
// its "info/<name>.trashinfo" record.
constexpr const char* kTrashCategory = "Deleted Files";

std::string Normalized(const char* path)
{
    char buffer[TRV_MAX_PATH];
    TRV_NormalizePath(path, buffer, sizeof(buffer), 1);
    return buffer;
}

}  // namespace

TRV_ClupWorker::TRV_ClupWorker(TRV_ClupManager* manager)
    : m_Manager(manager), m_Status(kWorkerIdle), m_TasksDone(0), m_FilesDone(0)
{
}

TRV_ClupWorker::~TRV_ClupWorker()
{
    Unlock(__FILE__);
}

int TRV_ClupWorker::Start()
{
    if (m_Status.load() == kWorkerRunning) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClupWorker::Start: already running");
        return 0;
    }
    // Stored before the thread exists: a short pass could otherwise write its final status first
    // and have it overwritten with running.
    m_Status.store(kWorkerRunning);
    uint32_t error = 0;
    if (!Lock("TRV_ClupWorker::Start", &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClupWorker::Start: cannot start process thread");
        m_Status.store(TRV_STATUS_FAILED);
        return 0;
    }
    return 1;
}

int TRV_ClupWorker::Stop()
{
    // Only idle is refused. A pass that has completed or failed still goes through Stop, which
    // brings the status back to idle.
    if (m_Status.load() == kWorkerIdle) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClupWorker::Stop: the cleanup worker is not running");
        return 0;
    }
    Unlock(__FILE__);
    m_Status.store(kWorkerIdle);
    return 1;
}

uint32_t TRV_ClupWorker::ThreadFunc()
{
    const uint32_t mode = m_Manager->GetProcessMode();
    int result = 0;
    if (mode == TRV_CLUP_MODE_SCAN) {
        result = DoScan();
    } else if (mode == TRV_CLUP_MODE_CLEANUP) {
        result = DoCleanup();
    } else {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClupWorker::ThreadFunc: unsupported process mode - %ld",
                   static_cast<long>(mode));
    }
    // An unsupported mode leaves result at 0 and ends as failed. A pass cut short by the stop
    // event returns 1 and so ends as completed.
    m_Status.store(result ? TRV_STATUS_COMPLETED : TRV_STATUS_FAILED);
    return result ? 1 : 0;
}

int TRV_ClupWorker::DoScan()
{
    TRV_Event* stop = GetStopEvent();
    for (auto* node = m_Manager->GetTaskList()->GetHead(); node; node = node->m_Next) {
        if (stop->Wait(kScanTaskWait) == TRV_WAIT_OBJECT)
            break;
        node->m_Item->Scan(m_Manager);
        m_TasksDone.fetch_add(1);
    }
    return 1;
}

int TRV_ClupWorker::DoCleanup()
{
    TRV_Event* stop = GetStopEvent();
    for (auto* node = m_Manager->GetTaskList()->GetHead(); node; node = node->m_Next) {
        if (stop->Wait(kCleanupTaskWait) == TRV_WAIT_OBJECT)
            break;
        // A task that is not selected is still counted, so the counter reaches the length of the
        // list when the pass runs to its end.
        if (node->m_Item->GetSelected())
            DeleteFiles(node->m_Item);
        m_TasksDone.fetch_add(1);
    }
    return 1;
}

void TRV_ClupWorker::DeleteFiles(TRV_ClupTask* task)
{
    auto* folderTask = dynamic_cast<TRV_ClupTaskDir*>(task);
    if (!folderTask)
        return;
    TRV_Event* stop = GetStopEvent();
    const std::string root = Normalized(folderTask->GetDirectory());
    const bool trash = strcmp(task->GetName(), kTrashCategory) == 0;
    // With a root of /t/files this gives /t, so the records are looked for in /t/info.
    const std::string trashRoot = trash ? Normalized((root + "/..").c_str()) : std::string();
    for (const tagTRV_CLUP_FILE& file : task->GetFiles()) {
        if (stop->Wait(0) == TRV_WAIT_OBJECT)
            return;
        char path[TRV_MAX_PATH] = {};
        uint32_t error = 0;
        int deleted = 0;
        if (task->GetPathHash()->BuildFullName(file.PathId, file.FileName.c_str(), path, sizeof(path))) {
            const std::string full = Normalized(path);
            // Only the file the scan saw, reached from the category's folder
            // without following a link: a folder swapped for a link since,
            // or a file replaced, is left alone.
            const tagTRV_TREE_FILE_CHECK check = {file.Device, file.Inode, file.Size, 0, 0};
            deleted = TRV_DeleteScannedInTree(root.c_str(), full.c_str(), &check, &error);
        } else {
            error = TRV_ERR_PATH_TOO_LONG;
        }
        if (deleted) {
            m_Manager->AddTotals(1, file.Size);
            const char* directory = task->GetPathHash()->GetPath(file.PathId);
            // Only an entry directly in the root has a record: /t/files/a.txt takes
            // /t/info/a.txt.trashinfo with it, /t/files/d/b.txt takes none. The result is not
            // looked at, so the file counts as deleted even if its record stays.
            if (trash && directory && Normalized(directory) == root) {
                const std::string info = trashRoot + "/info/" + file.FileName + ".trashinfo";
                uint32_t infoError = 0;
                TRV_DeleteInTree(trashRoot.c_str(), info.c_str(), 0, &infoError);
            }
        } else if (TRV_IsMountPointKept(error)) {
            // Mounted there since the scan (a file bind-mounted over it, a
            // mount on its way): kept, and said.
            m_Manager->GetMountPointsLeft()->AddRefused(root, Normalized(path));
        } else {
            char description[TRV_MAX_NAME];
            TRV_GetErrorDescr(error, description, sizeof(description));
            m_Manager->GetProcessLog()->AddError(TRV_CLUP_LOG_DELETE, error, path, "Delete Error (%s)", description);
            m_Manager->AddErrorFile();
        }
        m_FilesDone.fetch_add(1);
        // A pause takes hold after the file in hand. The stop event is not seen during this wait,
        // so stopping a paused run also needs the pause event set.
        m_Manager->GetPauseEvent()->Wait(TRV_INFINITE);
    }
}
