/*
 * Feeds the change queue from a file system watch on the source tree. StartProcess checks the
 * operation's source directory, clears the state of the last run and starts the watch, which calls
 * back through OnChange and OnNotice. DoProcessChange drops repeats and excluded paths and queues
 * the rest; DoProcessNotice either asks for a new reading of the tree or keeps a failure text.
 * Lost changes are just counted in m_RescanRequests: no reading is done in the callbacks. The
 * last-change fields have no lock, so changes must be reported one at a time.
 */
#include "rts/TRV_RtsMonitor.h"

#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "monitors/TRV_FileSystemMonitor.h"
#include "rts/TRV_RtsChangeQueue.h"
#include "settings/TRV_RtsOperation.h"

namespace {

// File and directory names, attributes, size, last write, creation and
// security; last access is not watched. A file written in a burst is
// reported again when closed: the copy made at its first change may hold
// only part of it.
constexpr uint32_t kNotifyFilter = TRV_FSMON_FILE_NAME | TRV_FSMON_DIR_NAME | TRV_FSMON_ATTRIBUTES |
                                   TRV_FSMON_SIZE | TRV_FSMON_LAST_WRITE | TRV_FSMON_CREATION | TRV_FSMON_SECURITY |
                                   TRV_FSMON_WRITE_CLOSE;

}  // namespace

TRV_RtsMonitor::TRV_RtsMonitor(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                               TRV_RtsChangeQueue* changeQueue)
    : m_Config(config), m_UserConfig(userConfig), m_ChangeQueue(changeQueue)
{
    ResetAll();
    SetObjectValid(1);
}

TRV_RtsMonitor::~TRV_RtsMonitor()
{
    // The watch holds this object as its callback context, so it must end before the members do.
    StopAll();
}

int TRV_RtsMonitor::ResetAll()
{
    m_Status = TRV_STATUS_IDLE;
    m_TotalChanges = 0;
    m_RescanRequests = 0;
    m_MonitorDirectory.clear();
    m_LastChangeName.clear();
    m_RenameFromFullName.clear();
    m_LastChangeTime = 0;
    // Above the highest type DoProcessChange accepts, so the first change after a reset can't pass
    // for a repeat.
    m_LastChangeAction = 0xFFFFFFFFu;
    m_RenameFromChangeId = 0xFFFFFFFFu;
    std::lock_guard<std::mutex> guard(m_FailureLock);
    m_Failure.clear();
    return 1;
}

int TRV_RtsMonitor::StartProcess(const TRV_RtsOperation* operation)
{
    m_Operation = operation;
    if (!m_ExcludeList.SetExcludeList(operation->GetExcludeDirs())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_RtsMonitor::StartProcess: cannot set exclude directories");
        return 0;
    }
    if (m_Status == TRV_STATUS_RUNNING) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_RtsMonitor::StartProcess: already running");
        return 0;
    }
    const char* source = operation->GetSourceDir();
    if (!source || !source[0]) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_RtsMonitor::StartProcess: monitor directory is missing");
        return 0;
    }
    if (!TRV_IsDirExists(source)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_RtsMonitor::StartProcess: monitor directory (%s) does not exist", source);
        return 0;
    }
    char normal[TRV_MAX_PATH];
    if (!TRV_NormalizePath(source, normal, sizeof(normal), 1))
        return 0;
    // Comes after the checks, so a refused start keeps the status and failure text of the run
    // before, and ahead of Start, whose callbacks may already set these fields.
    ResetAll();
    m_MonitorDirectory = normal;
    m_Watch = std::make_unique<TRV_FileSystemMonitor>(normal, kNotifyFilter, 1, nullptr);
    if (!m_Watch->Start(&TRV_RtsMonitor::OnChange, this, &TRV_RtsMonitor::OnNotice)) {
        m_Status = TRV_STATUS_FAILED;
        m_Watch.reset();
        return 0;
    }
    // "Active" once the whole tree is watched: a change from then on is
    // heard of.
    m_Status = TRV_STATUS_RUNNING;
    return 1;
}

// May be called again: with the watch gone it does nothing.
int TRV_RtsMonitor::StopAll()
{
    if (m_Watch) {
        // The status first: GetProcessStatus looks at the watch only while
        // the status is running.
        uint32_t running = TRV_STATUS_RUNNING;
        // Only a running status becomes completed; a failed start stays failed. A watch that died
        // by itself leaves m_Status at running, so it too reads as completed from here on, and
        // GetFailure then has just the stored text.
        m_Status.compare_exchange_strong(running, TRV_STATUS_COMPLETED);
        m_Watch->StopAll();
        m_Watch.reset();
    }
    return 1;
}

uint32_t TRV_RtsMonitor::GetProcessStatus() const
{
    // A watch that ended on its own (its directory went away, the
    // notifications cannot be read) is an error.
    if (m_Status == TRV_STATUS_RUNNING && m_Watch && m_Watch->GetProcessStatus() == TRV_STATUS_FAILED)
        return TRV_STATUS_FAILED;
    return m_Status;
}

const char* TRV_RtsMonitor::GetStatusString() const
{
    // Asks GetProcessStatus, not m_Status, so that a watch that died shows as well.
    switch (GetProcessStatus()) {
    case 0:
        return "Error";
    case 1:
        return "Ready";
    case 10:
        return "Idle";
    case 11:
        return "Active";
    case 14:
        return "Pending";
    case 17:
        return "Canceled";
    case 24:
        return "Aborted";
    default:
        return "INV";
    }
}

std::string TRV_RtsMonitor::GetFailure() const
{
    // Held across GetProcessStatus, which therefore must not take this lock: the mutex is not
    // recursive.
    std::lock_guard<std::mutex> guard(m_FailureLock);
    if (m_Failure.empty() && GetProcessStatus() == TRV_STATUS_FAILED)
        return "The monitoring of the source directory ended: " + m_MonitorDirectory;
    return m_Failure;
}

int TRV_RtsMonitor::OnChange(tagTRV_FSMON_CHANGE* change, void* context)
{
    // The context is the object StartProcess handed to Start.
    auto* self = static_cast<TRV_RtsMonitor*>(context);
    return self->DoProcessChange(change->ChangeTime, change->ChangeType, change->Path, change->IsDirectory);
}

void TRV_RtsMonitor::OnNotice(uint32_t kind, const char* message, void* context)
{
    static_cast<TRV_RtsMonitor*>(context)->DoProcessNotice(kind, message);
}

void TRV_RtsMonitor::DoProcessNotice(uint32_t kind, const char* message)
{
    if (kind == TRV_FSMON_NOTICE_OVERFLOW) {
        TRV_REPORT(TRV_LEVEL_WARNING, "%s", message ? message : "");
        // An overflow does not fail the monitor, so no failure text is set.
        m_RescanRequests.fetch_add(1);
        return;
    }
    TRV_REPORT(TRV_LEVEL_ERROR, "%s", message ? message : "");
    std::lock_guard<std::mutex> guard(m_FailureLock);
    // The first message is kept, later ones are only logged.
    if (m_Failure.empty())
        m_Failure = message ? message : "A directory of the source tree cannot be watched";
}

int TRV_RtsMonitor::DoProcessChange(uint64_t time, uint32_t changeType, const char* fullPath, uint32_t isDirectory)
{
    if (changeType > static_cast<uint32_t>(TRV_RTS_CHANGE_RENAMED_TO)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_RtsMonitor::DoProcessChange: Unsupported action type - %u", changeType);
        return 0;
    }
    const std::string path = fullPath ? fullPath : "";
    // Compared with the previous change alone, and type, time and path must all match: A, A, B, A
    // at one time queues A, B, A.
    if (changeType == m_LastChangeAction && time == m_LastChangeTime && path == m_LastChangeName)
        return 1;
    // Noted before the exclusion test, so an excluded change also counts as the previous one.
    m_LastChangeAction = changeType;
    m_LastChangeTime = time;
    m_LastChangeName = path;
    // The name is looked for anywhere in the path, so whatever lies below such a directory is
    // dropped too.
    if (path.find("System Volume Information") != std::string::npos || m_ExcludeList.IsFilePathExcluded(path.c_str()))
        return 1;
    TRV_RtsChange* change = nullptr;
    if (!m_ChangeQueue->GetEmptyChange(&change)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_RtsMonitor::DoProcessChange: cannot get empty change object");
        return 1;
    }
    // All fields are set before AddChange, as the engine thread may take the change from then on.
    change->Monitor = this;
    change->ChangeTime = time;
    change->ChangeType = static_cast<int32_t>(changeType);
    change->FullName = path;
    change->IsDirectory = isDirectory;
    change->RootLength = GetRootLength();
    if (m_ChangeQueue->AddChange(change)) {
        m_TotalChanges.fetch_add(1);
    } else {
        // The change is lost like one the kernel dropped: the tree is read
        // again.
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_RtsMonitor::DoProcessChange: cannot add change to the change queue.");
        // A change the queue did not accept still belongs to this method and has to be given back.
        m_ChangeQueue->ReleaseChange(change);
        m_RescanRequests.fetch_add(1);
    }
    return 1;
}
