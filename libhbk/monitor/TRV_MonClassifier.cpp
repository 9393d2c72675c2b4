#include "monitor/TRV_MonClassifier.h"

#include <cinttypes>
#include <cstdio>

#include "core/TRV_Types.h"
#include "engine/TRV_StoredFileTask.h"
#include "fs/TRV_FileTask.h"
#include "monitor/TRV_MonReport.h"
#include "reports/TRV_HbkPathHash.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"
#include "threads/TRV_Event.h"

namespace {

constexpr uint32_t kIdleWaitMs = 100;

const tagTRV_MONITOR_CHANGE* ChangeOf(const tagTRV_CAT_FILE& file)
{
    return static_cast<const tagTRV_MONITOR_CHANGE*>(file.Item);
}

bool StopRequested(TRV_Event* stop, uint32_t milliseconds)
{
    return stop && stop->Wait(milliseconds) != TRV_WAIT_TIMEOUT;
}

// The report's lock for one scope.
class ReportLockScope {
public:
    explicit ReportLockScope(TRV_Event* lock) : m_Lock(lock)
    {
        if (m_Lock)
            m_Lock->Wait(TRV_INFINITE);
    }
    ~ReportLockScope()
    {
        if (m_Lock)
            m_Lock->Set();
    }
    ReportLockScope(const ReportLockScope&) = delete;
    ReportLockScope& operator=(const ReportLockScope&) = delete;

private:
    TRV_Event* m_Lock;
};

}  // namespace

TRV_MonClassifier::TRV_MonClassifier(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params)
    : TRV_CategoryClassifier("TRV_MonClassifier", config, userConfig, params, nullptr)
{
}

TRV_MonClassifier::~TRV_MonClassifier()
{
    // The walk is this class's: the thread ends before the class does.
    StopProcess();
}

void TRV_MonClassifier::Bind(TRV_MonReport* report, TRV_Event* reportLock)
{
    m_Report = report;
    m_PathHash = report ? report->GetPathHash() : nullptr;
    m_ReportLock = reportLock ? reportLock : (report ? report->GetReady() : nullptr);
    m_NextId = report ? report->GetStartId() : 0;
    m_UpdateId = 0;
}

int TRV_MonClassifier::StartProcess(TRV_MonReport* report, uint32_t mode, TRV_Event* reportLock)
{
    StopProcess();
    ClearAll();
    Bind(report, reportLock);
    m_FollowReport = 1;
    return StartThread(mode, report ? report->GetChangeCount() : 0);
}

int TRV_MonClassifier::DoClassify(TRV_MonReport* report, uint32_t mode)
{
    if (GetProcessStatus() == TRV_STATUS_RUNNING)
        return 0;
    if (!ClearAll())
        return 0;
    Bind(report, nullptr);
    // The caller keeps the report still: no lock for one pass.
    m_ReportLock = nullptr;
    m_FollowReport = 0;
    return RunClassification(mode, report ? report->GetChangeCount() : 0);
}

int TRV_MonClassifier::AcceptsMode(uint32_t mode) const
{
    switch (mode) {
    case TRV_CLS_MODE_EXTENSION:
    case TRV_CLS_MODE_PLUGIN:
    case TRV_CLS_MODE_SIZE:
    case TRV_CLS_MODE_USER:
    case TRV_CLS_MODE_CHANGE_TYPE:
    case TRV_CLS_MODE_ATTRIBUTES:
    case TRV_CLS_MODE_DIRECTORY:
    case TRV_CLS_MODE_MHOUR:
        return 1;
    default:
        return 0;
    }
}

bool TRV_MonClassifier::HasWaitingChanges()
{
    ReportLockScope lock(m_ReportLock);
    return m_NextId < m_Report->GetStopId();
}

int TRV_MonClassifier::WalkFiles()
{
    if (!m_FollowReport)
        return ClassifyChanges(TRV_INFINITE) || m_Report->GetChangeCount() == 0;
    TRV_Event* stop = GetStopEvent();
    for (;;) {
        const bool waiting = HasWaitingChanges();
        if (waiting) {
            {
                ReportLockScope lock(m_ReportLock);
                std::lock_guard<std::mutex> categories(m_CatLock);
                ClassifyChanges(TRV_MON_CLS_BATCH);
            }
            ++m_UpdateId;
        }
        if (StopRequested(stop, waiting ? 0 : kIdleWaitMs))
            return 1;
    }
}

int TRV_MonClassifier::ClassifyChanges(uint32_t count)
{
    uint32_t id = 0;
    tagTRV_MONITOR_CHANGE* change = nullptr;
    // Dropped changes are passed over: the next id moves up to the oldest.
    if (!m_Report->GetChangeById(m_NextId, &id, &change) || !change) {
        m_NextId = id;
        return 0;
    }
    m_NextId = id;
    for (uint32_t i = 0; i < count && change; ++i, change = change->Next) {
        tagTRV_CAT_FILE file{};
        file.Name = change->Name;
        // An unknown size adds no bytes anywhere.
        file.Size = change->Size == TRV_MON_SIZE_UNKNOWN ? 0 : change->Size;
        file.Attributes = change->Attributes;
        file.CreationTime = change->ChangeTime;
        file.ModificationTime = change->ChangeTime;
        file.LastAccessTime = change->ChangeTime;
        file.Selected = 1;
        file.Item = change;
        // A change that cannot join its category is left out; the batch
        // goes on.
        ClassifyFile(file);
        ++m_NextId;
    }
    return 1;
}

int TRV_MonClassifier::ClassifyOwnMode(const tagTRV_CAT_FILE& file, int* handled)
{
    *handled = 1;
    const tagTRV_MONITOR_CHANGE* change = ChangeOf(file);
    switch (GetClsMode()) {
    case TRV_CLS_MODE_SIZE:
        if (change->Size == TRV_MON_SIZE_UNKNOWN)
            return CountFile(TRV_MON_CLS_UNKNOWN_SIZE, file, 0);
        break;
    case TRV_CLS_MODE_CHANGE_TYPE: {
        static constexpr const char* kNames[] = {"Created Files", "Deleted Files", "Modified Files", "Renamed Files",
                                                 "Renamed Files", "Created Files"};
        return CountFile(change->ChangeType <= TRV_MON_CREATED_DELETED ? kNames[change->ChangeType]
                                                                       : "Unknown Change Type",
                         file, 0);
    }
    case TRV_CLS_MODE_MHOUR: {
        tagTRV_TIME time{};
        if (!TRV_ConvertAbsTime(change->ChangeTime, nullptr, &time))
            return CountFile(nullptr, file, 0);
        char name[TRV_MAX_NAME];
        snprintf(name, sizeof(name), "Changed From %u:00 To %u:59", time.Hour, time.Hour);
        return CountFile(name, file, 0);
    }
    default:
        break;
    }
    *handled = 0;
    return 1;
}

int TRV_MonClassifier::GetFileDir(const tagTRV_CAT_FILE& file, char* buffer, uint32_t size)
{
    const char* path = m_PathHash ? m_PathHash->GetPath(ChangeOf(file)->DirId) : nullptr;
    return path && TRV_StrnCpy(buffer, path, size);
}

const char* TRV_MonClassifier::GetRecordedOwner(const tagTRV_CAT_FILE& file)
{
    const char* owner = ChangeOf(file)->Owner;
    return owner && *owner ? owner : nullptr;
}

int TRV_MonClassifier::FillFileTask(const tagTRV_CAT_FILE& file, TRV_FileTask* task)
{
    const tagTRV_MONITOR_CHANGE* change = ChangeOf(file);
    const TRV_StoredFile stored{change->Name,       file.Size, change->ChangeTime, change->ChangeTime,
                                change->ChangeTime, change->Attributes, 0};
    if (!TRV_StoredFileTask::Fill(task, m_PathHash, nullptr, change->DirId, stored))
        return 0;
    const char* owner = GetRecordedOwner(file);
    task->SetUserName(owner ? owner : TRV_HBK_UNKNOWN_OWNER);
    return 1;
}
