#include "attrib/TRV_AttrWorker.h"

#include <cerrno>

#include "attrib/TRV_AttrManager.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_FileAttributes.h"
#include "fs/TRV_FileDates.h"
#include "fs/TRV_FileTask.h"
#include "fs/TRV_TreeWalker.h"
#include "logs/TRV_ProcessLog.h"
#include "settings/TRV_AttrOperation.h"
#include "text/TRV_Time.h"
#include "threads/TRV_Event.h"

namespace {

constexpr uint32_t kAttrWorkerQueueWait = 100;
constexpr uint32_t kWorkerIdle = 10;
constexpr uint32_t kWorkerRunning = 11;
constexpr uint32_t kWorkerEnded = 1;

uint64_t AbsTimeOf(const tagTRV_DATE_TIME* dateTime)
{
    return TRV_MakeAbsTime(&dateTime->Date, &dateTime->Time);
}

}  // namespace

TRV_AttrWorker::TRV_AttrWorker(TRV_AttrManager* manager, TRV_FastDataQueue<TRV_FileTask*>* queue,
                               TRV_ProcessLog* log, const TRV_AttrOperation* operation, TRV_Event* pauseEvent)
    : m_Manager(manager), m_Queue(queue), m_ProcessLog(log), m_Operation(operation), m_PauseEvent(pauseEvent),
      m_Index(-1), m_Status(kWorkerIdle)
{
}

TRV_AttrWorker::~TRV_AttrWorker()
{
    Unlock(__FILE__);
}

int TRV_AttrWorker::Start(uint32_t index)
{
    if (m_Status.load() == kWorkerRunning) {
        TRV_REPORT(TRV_LEVEL_WARNING, "TRV_AttrWorker::Start: Already running");
        return 0;
    }
    m_Index = static_cast<int32_t>(index);
    m_Status.store(kWorkerRunning);
    uint32_t error = 0;
    if (!Lock("TRV_AttrWorker::Start", &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot start file scanning thread");
        m_Status.store(kWorkerIdle);
        return 0;
    }
    return 1;
}

int TRV_AttrWorker::Stop()
{
    Unlock(__FILE__);
    m_Status.store(kWorkerIdle);
    return 1;
}

uint32_t TRV_AttrWorker::ThreadFunc()
{
    TRV_Event* stop = GetStopEvent();
    while (stop->Wait(0) != TRV_WAIT_OBJECT) {
        TRV_FileTask* task = nullptr;
        if (!m_Queue->PopItem(&task, kAttrWorkerQueueWait) || !task)
            continue;
        int ok = 1;
        switch (task->GetTaskType()) {
        case TRV_FILE_TASK_SCAN:
            ok = ProcessFile(task);
            break;
        case TRV_FILE_TASK_DIR_ENTER:
            ok = ProcessDirectory(task);
            break;
        case TRV_FILE_TASK_CANCEL:
            // The manager's cancel tasks are its own: it destroys them.
            m_Status.store(kWorkerEnded);
            return 1;
        default:
            break;
        }
        task->SetStatus(ok ? TRV_FILE_TASK_STATUS_FILLED : TRV_FILE_TASK_STATUS_FAILED);
        m_Manager->ReleaseTask(task);
        m_PauseEvent->Wait(TRV_INFINITE);
    }
    m_Status.store(kWorkerEnded);
    return 1;
}

int TRV_AttrWorker::ProcessFile(TRV_FileTask* task)
{
    if (m_Operation->GetProcessMode() == TRV_ATTR_PROCESS_DIRS)
        return 1;
    return ProcessEntry(task, task->GetFullName(), 0, "Cannot Set File Attributes (%s)", "Cannot Set File Dates (%s)");
}

int TRV_AttrWorker::ProcessDirectory(TRV_FileTask* task)
{
    if (m_Operation->GetProcessMode() == TRV_ATTR_PROCESS_FILES)
        return 1;
    return ProcessEntry(task, task->GetDirName(), 1, "Cannot Set Dir Attributes (%s)", "Cannot Set Dir Dates (%s)");
}

int TRV_AttrWorker::ProcessEntry(TRV_FileTask* task, const char* path, int directory, const char* attributesText,
                                 const char* datesText)
{
    if ((m_Operation->GetSetAttributes() || m_Operation->GetResetAttributes()) &&
        !SetAttributes(task, path, directory, attributesText))
        return 0;
    if (m_Operation->GetUpdateCreationDate() || m_Operation->GetUpdateModificationDate() ||
        m_Operation->GetUpdateLastAccessDate())
        return SetDates(task, path, directory, datesText);
    return 1;
}

int TRV_AttrWorker::SetAttributes(TRV_FileTask* task, const char* path, int directory, const char* failText)
{
    const uint32_t scanned = task->GetAttributes();
    const uint32_t wanted = (scanned | m_Operation->GetSetAttributes()) & ~m_Operation->GetResetAttributes();
    if (wanted == scanned)
        return 1;
    uint32_t error = 0;
    int ok = 1;
    // Reached from the input without following a link, in the directory
    // the scan saw.
    if ((wanted ^ scanned) & TRV_FILE_ATTRIBUTE_READONLY) {
        const tagTRV_TREE_FILE_CHECK check = task->GetTreeCheck();
        ok = m_Walker.SetAttributesScanned(TRV_TreeWalker::RootOf(task->GetScanRoot(), path, directory).c_str(), path,
                                           &check, directory, wanted, &error);
    }
    // Only the read-only bit maps to this file system (the write
    // permissions); a change of any other bit is refused for the file.
    if (ok && ((wanted ^ scanned) & ~TRV_FILE_ATTRIBUTE_READONLY)) {
        ok = 0;
        error = static_cast<uint32_t>(ENOTSUP);
    }
    if (ok)
        return 1;
    char description[TRV_MAX_NAME];
    TRV_GetErrorDescr(error, description, sizeof(description));
    m_ProcessLog->AddError(TRV_ATTR_LOG_TYPE, error, path, failText, description);
    task->SetStatusCode(error);
    return 0;
}

int TRV_AttrWorker::SetDates(TRV_FileTask* task, const char* path, int directory, const char* failText)
{
    uint64_t creation = 0;
    uint64_t modification = 0;
    uint64_t lastAccess = 0;
    if (m_Operation->GetUpdateCreationDate())
        creation = AbsTimeOf(m_Operation->GetCreationDate());
    if (m_Operation->GetUpdateModificationDate())
        modification = AbsTimeOf(m_Operation->GetModificationDate());
    if (m_Operation->GetUpdateLastAccessDate())
        lastAccess = AbsTimeOf(m_Operation->GetLastAccessDate());
    uint32_t error = 0;
    const tagTRV_TREE_FILE_CHECK check = task->GetTreeCheck();
    if (m_Walker.SetDatesScanned(TRV_TreeWalker::RootOf(task->GetScanRoot(), path, directory).c_str(), path, &check,
                                 directory, m_Operation->GetUpdateCreationDate() ? &creation : nullptr,
                                 m_Operation->GetUpdateModificationDate() ? &modification : nullptr,
                                 m_Operation->GetUpdateLastAccessDate() ? &lastAccess : nullptr, &error))
        return 1;
    char description[TRV_MAX_NAME];
    TRV_GetErrorDescr(error, description, sizeof(description));
    m_ProcessLog->AddError(TRV_ATTR_LOG_TYPE, error, path, failText, description);
    task->SetStatusCode(error);
    return 0;
}
