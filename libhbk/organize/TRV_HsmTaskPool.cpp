/*
 * Keeps a fixed set of file tasks moving between a scanner and its workers, and does the checks
 * and settings that come before a run. m_Tasks owns the scan tasks, while the queues carry plain
 * pointers to them. After Alloc has wired the scanner, the engine takes tasks with TakeScanned and
 * hands them on with PushWork; IsDone relies on each one coming back to the free queue.
 * PrepareCommands and PrepareScanner are static and work only on what they are given.
 */
#include "organize/TRV_HsmTaskPool.h"

#include <new>

#include "containers/TRV_QueueBatch.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "engine/TRV_HbkEngineKit.h"
#include "fs/TRV_FileSystem.h"
#include "scan/TRV_FileScanner.h"
#include "settings/TRV_HsmCommand.h"
#include "settings/TRV_HsmOperation.h"

namespace {

constexpr const char* kNoCommands = "No file organizing operations defined.";
constexpr const char* kNoInputDir = "The specified input directory (%s) does not exist";

}  // namespace

TRV_HsmTaskPool::TRV_HsmTaskPool() : m_Free(TRV_HSM_POOL_TASKS), m_Scanned(TRV_HSM_POOL_TASKS), m_Work(TRV_HSM_POOL_TASKS)
{
}

TRV_HsmTaskPool::~TRV_HsmTaskPool()
{
    Release();
}

int TRV_HsmTaskPool::Alloc(TRV_FileScanner* scanner)
{
    // Lets a second run start with empty queues and no tasks left from the one before.
    Release();
    // Each queue is set up for the whole set, since all tasks may wait in the same one.
    if (!m_Free.Setup(TRV_HSM_POOL_TASKS) || !m_Scanned.Setup(TRV_HSM_POOL_TASKS) || !m_Work.Setup(TRV_HSM_POOL_TASKS))
        return 0;
    for (uint32_t id = 0; id < TRV_HSM_POOL_TASKS; ++id) {
        auto task = std::unique_ptr<TRV_FileTask>(new (std::nothrow) TRV_FileTask(TRV_FILE_TASK_SCAN));
        if (!task || !task->IsObjectValid()) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot alloc TRV_FileTask");
            Release();
            return 0;
        }
        task->SetId(id);
        // The queue gets the plain pointer while the local owner still holds the task. If the push
        // fails, the task is freed on return and no queue knows it. Moving the owner into m_Tasks
        // does not move the task, so the queued pointer stays valid.
        if (!m_Free.PushItem(task.get())) {
            Release();
            return 0;
        }
        m_Tasks.push_back(std::move(task));
    }
    // Wired only once every task exists, so a failed Alloc leaves the scanner's queues unset by
    // this call.
    if (scanner) {
        scanner->SetInputQueue(&m_Free);
        scanner->SetOutputQueue(&m_Scanned);
    }
    return 1;
}

void TRV_HsmTaskPool::Release()
{
    // The queues hold pointers into m_Tasks, and cancel tasks of their own.
    TRV_FileTask* task = nullptr;
    for (auto* queue : {&m_Scanned, &m_Work, &m_Free}) {
        while (queue->PopItem(&task, 0)) {
            // Only cancel tasks are deleted here; a scan task belongs to m_Tasks and would be
            // freed twice.
            if (task && task->GetTaskType() == TRV_FILE_TASK_CANCEL)
                delete task;
        }
    }
    // Must follow the draining, which reads the type of each queued task.
    m_Tasks.clear();
}

int TRV_HsmTaskPool::PushCancel()
{
    auto* cancel = new (std::nothrow) TRV_FileTask(TRV_FILE_TASK_CANCEL);
    // A cancel task that was not queued still belongs to this method; once queued, it belongs to
    // whoever takes it.
    if (!cancel || !m_Work.PushItem(cancel)) {
        delete cancel;
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create cancel task");
        return 0;
    }
    return 1;
}

uint32_t TRV_HsmTaskPool::TakeScanned(TRV_FileTask** tasks, uint32_t maximum, uint32_t milliseconds)
{
    return TRV_PopItems(&m_Scanned, tasks, maximum, milliseconds);
}

void TRV_HsmTaskPool::PushWork(TRV_FileTask* const* tasks, uint32_t count)
{
    const uint32_t pushed = TRV_PushItems(&m_Work, tasks, count);
    // The first pushed entries are in the work queue, the rest are not: with 10 tasks and 7
    // pushed, indexes 7 to 9 go back. Without this they would be in no queue and IsDone could not
    // reach the full count.
    for (uint32_t i = pushed; i < count; ++i)
        m_Free.PushItem(tasks[i]);
}

int TRV_HsmTaskPool::IsDone(uint32_t scannerStatus)
{
    // Empty queues alone do not prove the end, because a task in a worker's hands is in none of
    // them: with one worker busy, at most 63 are free. The scanner's status is needed too, since
    // all tasks are also free before the first file is found.
    return scannerStatus != TRV_STATUS_RUNNING && m_Work.Count() == 0 && m_Scanned.Count() == 0 &&
           m_Free.Count() >= TRV_HSM_POOL_TASKS;
}

int TRV_HsmTaskPool::PrepareCommands(TRV_HsmOperation* operation, TRV_HbkConfig* config, TRV_ConfigObj* profile,
                                     const char* initFailure)
{
    if (operation->GetCommandCount() == 0) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s", kNoCommands);
        return 0;
    }
    // All commands are checked before the first is prepared, so a bad last one stops the run with
    // none initialized. This pass also rules out the null items that the next loop would follow.
    for (auto* node = operation->GetCommandList()->GetHead(); node; node = node->m_Next)
        if (!node->m_Item || !node->m_Item->Validate())
            return 0;
    for (auto* node = operation->GetCommandList()->GetHead(); node; node = node->m_Next) {
        if (!node->m_Item->Init(config, profile)) {
            TRV_REPORT(TRV_LEVEL_ERROR, initFailure, node->m_Item->GetName());
            return 0;
        }
    }
    return 1;
}

int TRV_HsmTaskPool::PrepareScanner(TRV_FileScanner* scanner, TRV_HsmOperation* operation, TRV_HbkConfig* config,
                                    TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
                                    const TRV_List<uint32_t>* inputDirs, const TRV_List<uint32_t>* inputFiles,
                                    uint32_t flags, TRV_List<uint32_t>* inputList, int* hasRules)
{
    const TRV_ProcessOptions* options = operation->GetProcessOptions();
    scanner->SetParams(profile);
    TRV_HbkEngineKit::SetScanOptions(scanner, options, TRV_HBK_SCAN_INPUT_LIST);
    // Organizing moves what it finds: an input that is a link is not
    // followed.
    scanner->SetKeepInputLinks(TRV_SCAN_INPUT_LINKS_LEFT);
    // An action that deletes or moves its files away, or replaces them
    // (COMPRESS: name.gz in the file's place): what a file system mounted
    // below an input shows is left whole, and said.
    int removes = 0;
    // One removing command is enough, as all commands share the same scan: COPY_TO followed by
    // DELETE ends with 1. A node without a command is treated as COPY_TO and does not set the
    // flag.
    for (auto* node = operation->GetCommandList()->GetHead(); node; node = node->m_Next) {
        const uint32_t type = node->m_Item ? node->m_Item->GetActionType() : TRV_HSM_ACTION_COPY_TO;
        removes |= type == TRV_HSM_ACTION_DELETE || type == TRV_HSM_ACTION_COMPRESS ||
                   type == TRV_HSM_ACTION_MOVE_TO || type == TRV_HSM_ACTION_MOVE_AND_LINK ||
                   type == TRV_HSM_ACTION_COMPRESSED_MOVE;
    }
    scanner->SetStopAtMountPoints(removes);
    if (inputDirs) {
        // Every directory is checked before any input is handed to the scanner, and the first
        // missing one ends the set-up. A null name is tested as an empty path.
        for (auto* node = inputDirs->GetHead(); node; node = node->m_Next) {
            const char* path = node->m_Name ? node->m_Name : "";
            if (!TRV_IsDirExists(path)) {
                TRV_REPORT(TRV_LEVEL_ERROR, kNoInputDir, path);
                return 0;
            }
        }
    }
    if (!TRV_HbkEngineKit::SetupInputs(userConfig, scanner, inputDirs, inputFiles, flags,
                                       "No input directories or files specified.", inputList) ||
        !TRV_HbkEngineKit::InitExcludeDirs(profile, scanner, operation->GetExcludeDirs()))
        return 0;
    TRV_SearchRuleList* rules = operation->GetSearchRules();
    // The rules are initialized before they are counted. hasRules is written only when everything
    // succeeded, so it must not be read after a 0.
    if (!rules->Init(config, userConfig, profile, nullptr))
        return 0;
    *hasRules = rules->GetRuleCount() > 0 ? 1 : 0;
    return 1;
}
