#include "delete/TRV_DelWorker.h"

#include <cstring>
#include <string>

#include "containers/TRV_QueueBatch.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "delete/TRV_DelManager.h"
#include "fs/TRV_FileAttributes.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_FileTask.h"
#include "fs/TRV_FileWiper.h"
#include "fs/TRV_MountPointsLeft.h"
#include "fs/TRV_Path.h"
#include "fs/TRV_TreeDelete.h"
#include "fs/TRV_WipeCheck.h"
#include "logs/TRV_ProcessLog.h"
#include "options/TRV_ProcessOptions.h"
#include "rules/TRV_SearchRuleList.h"
#include "settings/TRV_DelOperation.h"
#include "threads/TRV_Event.h"

namespace {

constexpr const char* kDelWorkerThread = "TRV_DelWorker::Start";
// The longest wait for a task between two looks at the stop event (a
// stopping manager wakes its workers at once).
constexpr uint32_t kDelTaskWait = 100;
// Tasks a worker takes from the queue in one step (files of one directory
// mostly, removed one after another relative to it).
constexpr uint32_t kDelWorkerBatch = 16;
constexpr uint32_t kDelProtectionBits =
    TRV_FILE_ATTRIBUTE_READONLY | TRV_FILE_ATTRIBUTE_HIDDEN | TRV_FILE_ATTRIBUTE_SYSTEM;

std::string DelErrorText(uint32_t code)
{
    char text[TRV_MAX_NAME] = {};
    TRV_GetErrorDescr(code, text, sizeof(text));
    return text;
}

}  // namespace

TRV_DelWorker::TRV_DelWorker(TRV_DelManager* manager, TRV_FastDataQueue<TRV_FileTask*>* input,
                             TRV_ConfigObj* profile, TRV_ProcessLog* log, TRV_DelOperation* settings,
                             TRV_Event* pauseEvent)
    : m_Manager(manager),
      m_Input(input),
      m_Profile(profile),
      m_ProcessLog(log),
      m_Settings(settings),
      m_Rules(settings ? settings->GetSearchRules() : nullptr),
      m_PauseEvent(pauseEvent)
{
    SetObjectValid(TRV_ThreadObj::IsObjectValid() && manager && input && settings);
}

TRV_DelWorker::~TRV_DelWorker()
{
    Stop();
}

int TRV_DelWorker::Start(int number)
{
    if (GetThreadStatus() == TRV_STATUS_RUNNING) {
        TRV_REPORT(TRV_LEVEL_WARNING, "TRV_DelWorker::Start: Already running");
        return 0;
    }
    m_Number = number;
    m_Status = 11;
    uint32_t error = 0;
    if (!Lock(kDelWorkerThread, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot start file scanning thread");
        m_Status = 10;
        return 0;
    }
    return 1;
}

int TRV_DelWorker::Stop()
{
    if (GetThreadStatus() == TRV_STATUS_RUNNING)
        m_Status = 10;
    Unlock(kDelWorkerThread);
    return 1;
}

int TRV_DelWorker::MatchRules(TRV_FileTask* task)
{
    tagTRV_SEARCH_RESULT result{};
    result.State = TRV_SEARCH_STATE_NO_MATCH;
    result.Status = TRV_SEARCH_STATUS_IDLE;
    return m_Rules->DoProcess(task, GetStopEvent(), 0, &result) && result.State == TRV_SEARCH_STATE_MATCH;
}

int TRV_DelWorker::DeleteTaskFile(TRV_FileTask* task, uint32_t* error)
{
    const char* path = task->GetFullName();
    const TRV_ProcessOptions* options = m_Settings->GetProcessOptions();
    // Reached relative to its input without following a link on the way,
    // in the directory the scan listed it from, and only while it is still
    // the file the scan found; the directories of the last file stay open
    // for the next one. An input file's own directory stands for the
    // input.
    const tagTRV_TREE_FILE_CHECK check = task->GetTreeCheck();
    const std::string rootPath = TRV_TreeWalker::RootOf(task->GetScanRoot(), path, 0);
    if (rootPath.empty()) {
        // A name with no directory to reach it from is not removed by name:
        // the inputs are absolute paths by the time they are scanned.
        *error = TRV_ERR_INVALID_PARAM;
        return 0;
    }
    const char* root = rootPath.c_str();
    if (options->GetDoWipe() && !WipeTaskFile(task, root, check, error))
        return *error == TRV_ERR_ACTION_FAILED ? -1 : TRV_IsMountPointKept(*error) ? 2 : 0;
    if (m_Walker.RemoveScanned(root, path, &check, error))
        return 1;
    return TRV_IsMountPointKept(*error) ? 2 : 0;
}

int TRV_DelWorker::WipeTaskFile(TRV_FileTask* task, const char* root, const tagTRV_TREE_FILE_CHECK& check,
                                uint32_t* error)
{
    const char* path = task->GetFullName();
    if (task->GetAttributes() & kDelProtectionBits)
        m_Walker.SetAttributesScanned(root, path, &check, 0, task->GetAttributes() & ~kDelProtectionBits, nullptr);
    // Only a regular file has data of its own to overwrite: a symbolic link
    // (never its target), a pipe, socket or device node is removed as the
    // entry it is, as rm removes it. A file whose blocks a write does not
    // reach in place is not wiped by overwriting it: it is kept and
    // reported rather than called wiped. So is a file with another hard
    // link: its data is that other name's too, and overwriting it would
    // destroy a file the run does not delete.
    TRV_FileWiper wiper(m_Settings->GetProcessOptions(), GetStopEvent());
    std::string reason;
    const int wiped = wiper.WipeScanned(
        &m_Walker, root, path, &check, [this](const char* file) { return m_Manager->GetWipeVolume(file); }, &reason,
        error);
    if (wiped)
        return 1;
    if (*error == TRV_ERR_ACTION_FAILED)
        m_ProcessLog->AddError(TRV_DEL_LOG_TYPE, TRV_ERR_ACTION_FAILED, path,
                               "Cannot Wipe File In Place (%s), File Not Deleted", reason.c_str());
    else if (*error == TRV_ERR_LINK_IN_PATH) {
        m_ProcessLog->AddError(TRV_DEL_LOG_TYPE, TRV_ERR_ACTION_FAILED, path, "%s", TRV_DEL_DIR_LINK_KEPT);
        *error = TRV_ERR_ACTION_FAILED;
    }
    return 0;
}

uint32_t TRV_DelWorker::ThreadFunc()
{
    TRV_Event* stop = GetStopEvent();
    while (stop->Wait(0) != TRV_WAIT_OBJECT) {
        TRV_FileTask* batch[kDelWorkerBatch];
        TRV_FileTask* done[kDelWorkerBatch];
        uint32_t doneCount = 0;
        const uint32_t taken = TRV_PopItems(m_Input, batch, kDelWorkerBatch, kDelTaskWait);
        for (uint32_t i = 0; i < taken; ++i) {
            TRV_FileTask* task = batch[i];
            if (!task)
                continue;
            if (i > 0 && stop->Wait(0) == TRV_WAIT_OBJECT) {
                // Stopped: the tasks not looked at go back untouched.
                TRV_PushItems(m_Input, batch + i, taken - i);
                break;
            }
            const int matched = !m_Rules || !m_Rules->GetRuleCount() || MatchRules(task) ? 1 : 0;
            int succeeded = 1;
            if (matched) {
                uint32_t error = 0;
                const int result = DeleteTaskFile(task, &error);
                if (result == 2) {
                    // A file mounted here from elsewhere, or below a mount
                    // point: kept whole and said, as a mounted directory is.
                    succeeded = -1;
                    m_Manager->GetFileScanner()->GetMountPointsLeft()->AddRefused(
                        TRV_TreeWalker::RootOf(task->GetScanRoot(), task->GetFullName(), 0), task->GetFullName());
                } else if (result <= 0) {
                    succeeded = 0;
                    task->SetStatus(TRV_FILE_TASK_STATUS_FAILED);
                    task->SetStatusCode(error);
                    if (result == 0)
                        m_ProcessLog->AddError(TRV_DEL_LOG_TYPE, error, task->GetFullName(),
                                               "Cannot Delete File (%s)", DelErrorText(error).c_str());
                }
            }
            m_Manager->ReleaseTask(task, matched, succeeded, &m_Walker, 0);
            done[doneCount++] = task;
            if (m_PauseEvent)
                m_PauseEvent->Wait(TRV_INFINITE);
        }
        m_Manager->GiveBackTasks(done, doneCount);
        if (m_PauseEvent)
            m_PauseEvent->Wait(TRV_INFINITE);
    }
    m_Status = 1;
    return 1;
}
