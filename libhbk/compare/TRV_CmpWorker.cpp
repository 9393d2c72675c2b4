/*
 * Runs one compare thread, from taking a directory pair off the manager's queue to recording its
 * differences in the shared change list. ThreadFunc hands each pair to ProcessAction, which walks
 * the source through ListDirectory and ProcessSourceEntry and then, if the pair asks for extras,
 * the destination through ProcessDestEntry. The source walk has to come first, because it fills
 * the name sets that the destination walk looks up. Subdirectories are not descended into here but
 * go back to the manager as new pairs one level deeper. The int results mean 1 to carry on and 0
 * to give up, while differences found are data and not failures.
 */
#include "compare/TRV_CmpWorker.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "common/TRV_HbkDateTime.h"
#include "common/TRV_HbkProduct.h"
#include "compare/TRV_CmpList.h"
#include "compare/TRV_CmpManager.h"
#include "config/TRV_HbkConfigUser.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "digest/TRV_Digest.h"
#include "digest/TRV_Signature.h"
#include "fs/TRV_Directory.h"
#include "fs/TRV_File.h"
#include "fs/TRV_FileLink.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_FileTask.h"
#include "fs/TRV_Path.h"
#include "fs/TRV_Users.h"
#include "logs/TRV_ProcessLog.h"
#include "rules/TRV_SearchRuleList.h"
#include "scan/TRV_FileScannerW.h"
#include "settings/TRV_CmpOperation.h"
#include "text/TRV_String.h"
#include "threads/TRV_Event.h"

namespace {

constexpr const char* kCmpWorkerThread = "TRV_CmpWorker::Start";
// Handed to GetNextAction as its wait, so that an empty queue still lets the loop come round to
// the pause and stop checks.
constexpr uint32_t kCmpActionWait = 100;
constexpr uint32_t kCmpRecursionDepth = 3;
constexpr uint32_t kCmpRecursionRepeat = 3;
constexpr uint32_t kCmpShortPath = 250;
// Given to TRV_GetFileUser as the size of buffers declared with TRV_MAX_NAME, so it must not grow
// beyond that constant.
constexpr uint32_t kCmpOwnerText = 260;
// Files, subdirectories, their details and names starting with ".".
constexpr uint32_t kCmpParseFlags = TRV_DIR_PARSE_FILES | TRV_DIR_PARSE_DIRS | TRV_DIR_PARSE_DETAILS |
                                    TRV_DIR_PARSE_HIDDEN;
// Searched for anywhere in the path, so directories below one of this name match as well.
constexpr const char* kCmpSystemVolume = "System Volume Information";

// The path of an entry: the directory without a trailing "/", "/", the name.
std::string CmpJoin(const char* directory, const char* name)
{
    // A null directory counts as empty. "/data//" with "a" gives "/data/a", and the root "/" is
    // first stripped to nothing, so that "a" gives "/a" and not "//a".
    std::string path = directory ? directory : "";
    while (path.size() > 0 && path.back() == '/')
        path.pop_back();
    path += '/';
    path += name;
    return path;
}

// Returned as a string by value, so a caller may pass c_str() of the temporary straight into a log
// call: it lives until that full expression ends.
std::string CmpErrorText(uint32_t code)
{
    char text[TRV_MAX_NAME] = {};
    TRV_GetErrorDescr(code, text, sizeof(text));
    return text;
}

}  // namespace

// The initializers run before the validity test in the body, which is why they check manager and
// settings for null themselves. A manager that is passed must already have its compare report,
// since the change list is taken from it here and kept for the worker's life. A null pauseEvent is
// accepted and means no pausing.
TRV_CmpWorker::TRV_CmpWorker(TRV_CmpManager* manager, TRV_CmpOperation* settings, TRV_Event* pauseEvent,
                             TRV_ProcessLog* log)
    : m_CompareFlags(settings ? settings->GetCompareFlags() : 0),
      m_MaxPathLength(TRV_HbkGetMaxNameLength()),
      m_Manager(manager),
      m_Settings(settings),
      m_Changes(manager ? manager->GetCmpReport()->GetChangeList() : nullptr),
      m_ProcessLog(log),
      m_PauseEvent(pauseEvent)
{
    SetObjectValid(TRV_ThreadObj::IsObjectValid() && manager && settings && m_ExcludeList.IsObjectValid());
}

// The thread uses the exclude list, the name sets and the counters, so it has to end here, before
// those members are destroyed.
TRV_CmpWorker::~TRV_CmpWorker()
{
    Stop();
}

// Everything the thread reads is prepared before Lock starts it. Clearing the exclude list first
// keeps a second Start from adding to the directories of the previous run.
int TRV_CmpWorker::Start()
{
    if (GetThreadStatus() == TRV_STATUS_RUNNING) {
        TRV_REPORT(TRV_LEVEL_WARNING, "TRV_CmpWorker::Start: Already running");
        return 0;
    }
    m_ExcludeList.ClearAll();
    if (!m_ExcludeList.SetExcludeList(m_Settings->GetExcludeDirs()))
        return 0;
    // Set before the thread exists, and put back to 10 below when it cannot be started.
    m_Status = 11;
    uint32_t error = 0;
    if (!Lock(kCmpWorkerThread, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CmpWorker::Start: Cannot start compare thread (ERR:%lu)",
                   static_cast<unsigned long>(error));
        m_Status = 10;
        return 0;
    }
    return 1;
}

// The status changes before the wait in Unlock, so GetStatus can already give 10 while the thread
// is still finishing its pair.
int TRV_CmpWorker::Stop()
{
    m_Status = 10;
    Unlock(kCmpWorkerThread);
    return 1;
}

uint32_t TRV_CmpWorker::ThreadFunc()
{
    TRV_Event* stop = GetStopEvent();
    for (;;) {
        tagTRV_CMP_ACTION* action = nullptr;
        // Both tests are needed: a call that succeeds without delivering an action falls through
        // to the pause and stop checks.
        if (m_Manager->GetNextAction(&action, kCmpActionWait) && action) {
            if (action->ActionType == TRV_CMP_ACTION_CANCEL) {
                m_Manager->ReleaseAction(action);
                return 1;
            }
            if (action->ActionType != TRV_CMP_ACTION_COMPARE) {
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CmpWorker::ThreadFunc: invalid action type - %lu",
                           static_cast<unsigned long>(action->ActionType));
                // Released all the same: the manager waits for every queued
                // action to come back.
                m_Manager->ReleaseAction(action);
                return 0;
            }
            // The result is ignored on purpose of the loop's flow: a pair that fails does not end
            // the worker, and its action is released just like that of a successful one.
            ProcessAction(action);
            m_Manager->ReleaseAction(action);
        }
        // Comes after the release, so a paused worker holds no action. The wait has no time limit
        // and does not watch the stop event, so a paused worker sees a stop request once the pause
        // event lets it through.
        if (m_PauseEvent)
            m_PauseEvent->Wait(TRV_INFINITE);
        // A wait of 0 just polls the event. Longer waits on it, in WaitFileDelay and between the
        // blocks of a file, make a stop take effect inside a pair too.
        if (stop->Wait(0) == TRV_WAIT_OBJECT)
            return 1;
    }
}

int TRV_CmpWorker::IsRecursiveDir(uint32_t depth, const char* path)
{
    if (depth < kCmpRecursionDepth || !path)
        return 0;
    std::vector<std::string> components;
    std::string current;
    // The loop also handles the terminating null, so a last component without a "/" after it is
    // still collected. Empty components from doubled or trailing slashes are dropped.
    for (const char* p = path;; ++p) {
        if (*p == '/' || !*p) {
            if (!current.empty())
                components.push_back(current.substr(0, TRV_MAX_NAME - 1));
            current.clear();
            if (!*p)
                break;
        } else {
            current += *p;
        }
    }
    if (components.empty())
        return 0;
    // "/x/a/x/b/x" has the components x, a, x, b, x: the last one occurs three times, so at depth
    // 3 the answer is 1. For "/x/x/x/a" it is 0, because the last component a occurs once, however
    // often x repeats.
    const std::string& last = components.back();
    uint32_t count = 0;
    for (const std::string& component : components)
        count += component == last ? 1 : 0;
    return count >= kCmpRecursionRepeat ? 1 : 0;
}

// Decides for a failed directory or over-long path whether the walk goes on (1) or ends (0), and
// whether the problem is logged. The path is passed separately because it may belong to a single
// entry and not to the pair being processed.
int TRV_CmpWorker::HandleDirError(const char* path, uint32_t code, uint32_t* error)
{
    switch (code) {
    case TRV_ERR_ACCESS_DENIED:
        // A denied directory is logged and passed over, except for the system volume directory,
        // which is passed over without a log entry.
        if (!strstr(path, kCmpSystemVolume))
            m_ProcessLog->AddError(TRV_CMP_LOG_SCAN, code, path, "Cannot Parse Directory (%s)",
                                   CmpErrorText(code).c_str());
        return 1;
    // The directory is not there, for instance because it was removed after its pair was queued,
    // so there is nothing to compare and nothing to log.
    case TRV_ERR_NOT_FOUND:
        return 1;
    case TRV_ERR_CRITICAL:
    case TRV_ERR_STOP_REQUESTED:
        *error = code;
        return 0;
    case TRV_ERR_RECURSIVE_DIR:
    case TRV_ERR_RECURSIVE_LINK: {
        m_LastDirError = code;
        // The path of a loop repeats its own components and can become very long, so a shortened
        // form goes into the log.
        char shortPath[TRV_MAX_PATH] = {};
        TRV_BuildShortName(path, kCmpShortPath, shortPath, sizeof(shortPath));
        m_ProcessLog->AddError(TRV_CMP_LOG_SCAN, code, shortPath, "Cannot Parse Directory (%s)",
                               CmpErrorText(code).c_str());
        *error = TRV_ERR_CRITICAL;
        return 0;
    }
    default:
        // Codes without a case of their own, such as the too-long errors, end up here. The 1 lets
        // ListDirectory move on to the next entry after logging this one.
        m_LastDirError = code;
        m_ProcessLog->AddError(TRV_CMP_LOG_SCAN, code, path, "Cannot Parse Directory (%s)",
                               CmpErrorText(code).c_str());
        *error = TRV_ERR_CRITICAL;
        return 1;
    }
}

// Waiting on the stop event doubles as the delay between entries: a stop request cuts the delay
// short, and with a delay of 0 this is a plain stop check.
int TRV_CmpWorker::WaitFileDelay(uint32_t* error)
{
    const uint32_t delay = m_Settings->GetProcessOptions()->GetFileDelay();
    if (GetStopEvent()->Wait(delay) == TRV_WAIT_OBJECT) {
        *error = TRV_ERR_STOP_REQUESTED;
        return 0;
    }
    return 1;
}

int TRV_CmpWorker::DateText(uint64_t absTime, char* buffer, uint32_t size) const
{
    // Without a user configuration the dates are written in format 0.
    TRV_HbkConfigUser* user = m_Manager->GetUserConfig();
    return TRV_HbkBuildDateTimeString(absTime, user ? user->GetReportsDateFormat() : 0, buffer, size);
}

// Builds the file task from the directory listing's data and runs the search rules on it. Despite
// the parameter's name, ProcessDestEntry passes destination paths as well. A 0 can mean that the
// rules were interrupted by the stop event and not that the file failed them, so both callers
// check that event after a 0.
int TRV_CmpWorker::IsFileIncluded(const tagTRV_DIR_ITEM* item, const char* sourcePath)
{
    TRV_FileTask task;
    char directory[TRV_MAX_PATH] = {};
    TRV_GetDirName(sourcePath, directory, sizeof(directory));
    task.SetFullName(sourcePath);
    task.SetFileName(item->Name);
    task.SetDirName(directory);
    task.ExtractFileExtension();
    task.SetSize(item->Size);
    task.SetAttributes(item->Attributes);
    task.SetFileDate(item->CreationDate, item->ModificationDate, item->LastAccessDate);
    tagTRV_SEARCH_RESULT result{};
    // Preset to no match, so a file is included only if the rules explicitly report a match.
    result.State = TRV_SEARCH_STATE_NO_MATCH;
    result.Status = TRV_SEARCH_STATUS_IDLE;
    return m_Settings->GetSearchRules()->DoProcess(&task, GetStopEvent(), 0, &result) &&
           result.State == TRV_SEARCH_STATE_MATCH;
}

// Lists one side of the pair and passes each entry to that side's handler. A failure of the
// listing itself and one reported by a handler both arrive in listError and are judged together at
// the end.
int TRV_CmpWorker::ListDirectory(const tagTRV_CMP_ACTION* action, int source, uint32_t* error)
{
    const char* path = source ? action->SourceDir : action->DestDir;
    TRV_Directory listing;
    uint32_t listError = 0;
    int ok = listing.Parse(path, "*", kCmpParseFlags, action->Depth, 0, &listError);
    if (ok) {
        listing.Sort();
        // Pass 0 handles the files and pass 1 the subdirectories. The pass number also serves as
        // the handlers' isDir argument, so the two must stay in step.
        for (int pass = 0; ok && pass < 2; ++pass) {
            const tagTRV_DIR_LIST* list = pass == 0 ? listing.GetFileList() : listing.GetDirList();
            for (const tagTRV_DIR_ITEM* item = list->First; ok && item; item = item->Next) {
                ok = source ? ProcessSourceEntry(action, item, pass, &listError)
                            : ProcessDestEntry(action, item, pass, &listError);
            }
        }
        if (ok)
            return 1;
    }
    // With TRV_CMP_DAERRS a denied access is a result of the compare: it becomes a change in the
    // report and not a log entry, and the 1 lets the pair continue.
    if (m_CompareFlags & TRV_CMP_DAERRS && listError == TRV_ERR_ACCESS_DENIED) {
        if (!m_Changes->AddChange(m_Settings, TRV_CMP_CHANGE_ACCESS, TRV_CMP_OBJECT_DIR, path,
                                  source ? "Cannot Access Source Directory" : "Cannot Access Destination Directory")) {
            *error = TRV_ERR_NO_MEMORY;
            return 0;
        }
        ++m_Counters.Changes;
        ++m_Counters.ChangedDirs;
        return 1;
    }
    return HandleDirError(path, listError, error);
}

int TRV_CmpWorker::ProcessAction(const tagTRV_CMP_ACTION* action)
{
    // Counters and name sets belong to a single pair. Names left from the previous pair would hide
    // extra entries of the same name in this one.
    m_Counters = Counters();
    m_SourceDirs.clear();
    m_SourceFiles.clear();
    uint32_t error = 0;
    // The limit itself is already too long: with a limit of 4096, a path of 4095 characters passes
    // and one of 4096 does not.
    if (strlen(action->SourceDir) >= m_MaxPathLength) {
        HandleDirError(action->SourceDir, TRV_ERR_DIR_TOO_LONG, &error);
        return 0;
    }
    if (strlen(action->DestDir) >= m_MaxPathLength) {
        HandleDirError(action->DestDir, TRV_ERR_DIR_TOO_LONG, &error);
        return 0;
    }
    // A repeated name only raises the suspicion of a loop (real trees repeat
    // names too): the directory is given up only when it is one of the
    // directories above it.
    if (m_CompareFlags & TRV_CMP_RDIRS && IsRecursiveDir(action->Depth, action->SourceDir) &&
        TRV_FileScannerW::IsLinkLoop(action->SourceDir)) {
        HandleDirError(action->SourceDir, TRV_ERR_RECURSIVE_LINK, &error);
        return 0;
    }
    // The source goes first because it records the names that the destination walk checks against.
    // In the other order each destination entry that is tested would look like an extra one.
    if (!ListDirectory(action, 1, &error))
        return 0;
    if (action->CheckExtras && !ListDirectory(action, 0, &error))
        return 0;
    // The worker counts privately and hands its totals over in one call per pair, after the walks
    // have returned 1, instead of going to the shared manager for every entry.
    const Counters& c = m_Counters;
    m_Manager->AddCounters(c.SourceDirs, c.SourceFiles, c.SourceSpace, c.ProcessedDirs, c.ProcessedFiles,
                           c.ProcessedSpace, c.Changes, c.ChangedDirs, c.ChangedFiles, c.ChangedSpace);
    return 1;
}

int TRV_CmpWorker::ProcessSourceEntry(const tagTRV_CMP_ACTION* action, const tagTRV_DIR_ITEM* item, int isDir,
                                      uint32_t* error)
{
    const std::string sourcePath = CmpJoin(action->SourceDir, item->Name);
    const std::string destPath = CmpJoin(action->DestDir, item->Name);
    if (!isDir) {
        // The source totals take in each file listed, including those that are filtered out or too
        // long. The processed totals below count just the files that reach CompareFile.
        ++m_Counters.SourceFiles;
        m_Counters.SourceSpace += item->Size;
        if (sourcePath.size() >= m_MaxPathLength)
            return HandleDirError(sourcePath.c_str(), TRV_ERR_PATH_TOO_LONG, error);
        // Without rules every file is included, so building a task for the file is skipped
        // altogether.
        if (m_Settings->GetSearchRules()->GetRuleCount() && !IsFileIncluded(item, sourcePath.c_str())) {
            if (GetStopEvent()->Wait(0) == TRV_WAIT_OBJECT) {
                *error = TRV_ERR_STOP_REQUESTED;
                return 0;
            }
            return 1;
        }
        if (destPath.size() >= m_MaxPathLength)
            return HandleDirError(destPath.c_str(), TRV_ERR_PATH_TOO_LONG, error);
        ++m_Counters.ProcessedFiles;
        m_Counters.ProcessedSpace += item->Size;
        if (!CompareFile(item, sourcePath.c_str(), destPath.c_str(), error))
            return 0;
        if (m_CompareFlags & TRV_CMP_FEXT)
            m_SourceFiles.insert(item->Name);
        return WaitFileDelay(error);
    }
    // A linked directory is not followed, which also keeps links from leading the walk in circles.
    // Directories on a device that the pseudo file system filter skips are left out in the same
    // way.
    if (!m_Settings->IsRecursive() || item->LinkFlag || m_Manager->GetPseudoFsFilter().IsSkipped(item->Device))
        return WaitFileDelay(error);
    ++m_Counters.SourceDirs;
    if (sourcePath.size() >= m_MaxPathLength)
        return HandleDirError(sourcePath.c_str(), TRV_ERR_DIR_TOO_LONG, error);
    if (destPath.size() >= m_MaxPathLength)
        return HandleDirError(destPath.c_str(), TRV_ERR_DIR_TOO_LONG, error);
    if (m_ExcludeList.IsDirExcluded(sourcePath.c_str())) {
        // Skipped on purpose, not missing: its twin is no extra directory.
        if (m_CompareFlags & TRV_CMP_DEXT)
            m_SourceDirs.insert(item->Name);
        return WaitFileDelay(error);
    }
    ++m_Counters.ProcessedDirs;
    uint32_t dirError = 0;
    // A 0 covers both a missing destination and a real failure, and dirError tells them apart. The
    // two codes tested next mean that the destination is missing, which does not end the walk.
    const int exists = CompareDir(item, sourcePath.c_str(), destPath.c_str(), &dirError);
    if (!exists && dirError != TRV_ERR_NO_DEST_DISK && dirError != TRV_ERR_NOT_FOUND) {
        *error = dirError;
        return 0;
    }
    // A missing destination directory has no entries that could be extra, so its listing is not
    // requested. The pair is queued even so, and each source file compared below it is then
    // reported as missing.
    const int checkExtras = (m_CompareFlags & TRV_CMP_DEXT) && exists ? 1 : 0;
    if (!m_Manager->CompareDirectories(sourcePath.c_str(), destPath.c_str(), action->Depth + 1, checkExtras, error))
        return 0;
    if (m_CompareFlags & TRV_CMP_DEXT)
        m_SourceDirs.insert(item->Name);
    return WaitFileDelay(error);
}

// Looks for entries that the source lacks. It relies on the name sets of the same pair's source
// walk and compares no contents or dates, since entries present on both sides were handled there.
int TRV_CmpWorker::ProcessDestEntry(const tagTRV_CMP_ACTION* action, const tagTRV_DIR_ITEM* item, int isDir,
                                    uint32_t* error)
{
    const std::string destPath = CmpJoin(action->DestDir, item->Name);
    if (!isDir) {
        if (m_Settings->GetSearchRules()->GetRuleCount() && !IsFileIncluded(item, destPath.c_str())) {
            if (GetStopEvent()->Wait(0) == TRV_WAIT_OBJECT) {
                *error = TRV_ERR_STOP_REQUESTED;
                return 0;
            }
            return 1;
        }
        if (m_CompareFlags & TRV_CMP_FEXT && !m_SourceFiles.count(item->Name)) {
            if (!m_Changes->AddChange(m_Settings, TRV_CMP_CHANGE_EXTRA, TRV_CMP_OBJECT_FILE, destPath.c_str(),
                                      "Extra File in Destination Directory")) {
                *error = TRV_ERR_NO_MEMORY;
                return 0;
            }
            ++m_Counters.Changes;
            ++m_Counters.ChangedFiles;
            m_Counters.ChangedSpace += item->Size;
        }
        return 1;
    }
    // The same test as on the source side, so a destination link or a directory on a skipped
    // device is not reported as extra.
    if (!m_Settings->IsRecursive() || item->LinkFlag || m_Manager->GetPseudoFsFilter().IsSkipped(item->Device))
        return 1;
    if (m_CompareFlags & TRV_CMP_DEXT && !m_SourceDirs.count(item->Name)) {
        if (!m_Changes->AddChange(m_Settings, TRV_CMP_CHANGE_EXTRA, TRV_CMP_OBJECT_DIR, destPath.c_str(),
                                  "Extra Subdirectory in Destination Directory")) {
            *error = TRV_ERR_NO_MEMORY;
            return 0;
        }
        ++m_Counters.Changes;
        ++m_Counters.ChangedDirs;
    }
    return 1;
}

// Runs each test whose flag is set, so one object can yield several changes. The path recorded
// with a change is the destination's, also where the values quoted come from the source.
int TRV_CmpWorker::CompareMetadata(const tagTRV_DIR_ITEM* item, const tagTRV_FILE_INFO& info, uint32_t objectType,
                                   const char* sourcePath, const char* destPath, int* changed)
{
    const bool dir = objectType == TRV_CMP_OBJECT_DIR;
    const char* kind = dir ? "Directory" : "File";
    // Passes kind ahead of the other values, so every format given to this lambda must begin with
    // a %s for "File" or "Directory".
    auto add = [&](uint32_t type, const char* format, const auto&... values) {
        if (!m_Changes->AddChange(m_Settings, type, objectType, destPath, format, kind, values...))
            return 0;
        ++m_Counters.Changes;
        *changed = 1;
        return 1;
    };
    char source[TRV_MAX_NAME] = {};
    char dest[TRV_MAX_NAME] = {};
    // In these chained conditions add runs last, once the flag is set and the values differ. The
    // return 0 is therefore reached when recording fails, not when a difference is found.
    if (m_CompareFlags & TRV_CMP_ATTRS && item->Attributes != info.Attributes &&
        !add(TRV_CMP_CHANGE_ATTRS, "%s Attributes are Different: Source %lu, Destination %lu",
             static_cast<unsigned long>(item->Attributes), static_cast<unsigned long>(info.Attributes)))
        return 0;
    // A creation time the file system does not record is no difference.
    if (m_CompareFlags & (dir ? TRV_CMP_DIRCD : TRV_CMP_CDATE) && item->CreationDate && info.FileDate.CreationDate &&
        item->CreationDate != info.FileDate.CreationDate) {
        DateText(item->CreationDate, source, sizeof(source));
        DateText(info.FileDate.CreationDate, dest, sizeof(dest));
        if (!add(TRV_CMP_CHANGE_CDATE, "%s Creation Date is Different: Source %s, Destination %s", source, dest))
            return 0;
    }
    // Directories and files have separate date flags: with 0x0040 alone the modification dates of
    // files are compared and those of directories are not, which takes 0x0100.
    if (m_CompareFlags & (dir ? TRV_CMP_DIRMD : TRV_CMP_MDATE) &&
        item->ModificationDate != info.FileDate.ModificationDate) {
        DateText(item->ModificationDate, source, sizeof(source));
        DateText(info.FileDate.ModificationDate, dest, sizeof(dest));
        if (!add(TRV_CMP_CHANGE_MDATE, "%s Last Modification Date is Different: Source %s, Destination %s", source,
                 dest))
            return 0;
    }
    // Owners are compared when both can be read; an owner that cannot be determined is no
    // difference. The buffers still hold date texts from above, and are used here only after both
    // calls have succeeded.
    if (m_CompareFlags & TRV_CMP_OWNER && TRV_GetFileUser(sourcePath, source, kCmpOwnerText) &&
        TRV_GetFileUser(destPath, dest, kCmpOwnerText) && strcmp(source, dest) != 0 &&
        !add(TRV_CMP_CHANGE_OWNER, "%s Owner is Different: Source %s, Destination %s", source, dest))
        return 0;
    return 1;
}

// Returns 1 when the destination directory exists, whether or not its metadata differs. On 0 the
// caller has to look at *error to learn why.
int TRV_CmpWorker::CompareDir(const tagTRV_DIR_ITEM* item, const char* sourcePath, const char* destPath,
                              uint32_t* error)
{
    tagTRV_FILE_INFO info{};
    uint32_t infoError = 0;
    if (!TRV_GetFileInfo(destPath, 0, &info, &infoError)) {
        if (m_CompareFlags & TRV_CMP_DIRS &&
            !m_Changes->AddChange(m_Settings, TRV_CMP_CHANGE_MISSING, TRV_CMP_OBJECT_DIR, destPath,
                                  "Destination Directory Does Not Exist")) {
            *error = infoError;
            return 0;
        }
        ++m_Counters.Changes;
        ++m_Counters.ChangedDirs;
        *error = infoError;
        return 0;
    }
    int changed = 0;
    if (!CompareMetadata(item, info, TRV_CMP_OBJECT_DIR, sourcePath, destPath, &changed)) {
        *error = TRV_ERR_NO_MEMORY;
        return 0;
    }
    // Counts the directory once, however many of its properties differ, while Changes went up for
    // each of them.
    if (changed)
        ++m_Counters.ChangedDirs;
    return 1;
}

// A difference, even a missing destination file, still returns 1. A 0 ends the walk of the
// directory, for example when a change could not be recorded.
int TRV_CmpWorker::CompareFile(const tagTRV_DIR_ITEM* item, const char* sourcePath, const char* destPath,
                               uint32_t* error)
{
    tagTRV_FILE_INFO info{};
    uint32_t infoError = 0;
    if (!TRV_GetFileInfo(destPath, 0, &info, &infoError)) {
        if (!m_Changes->AddChange(m_Settings, TRV_CMP_CHANGE_MISSING, TRV_CMP_OBJECT_FILE, destPath,
                                  "Destination File Does Not Exist")) {
            *error = TRV_ERR_NO_MEMORY;
            return 0;
        }
        ++m_Counters.Changes;
        ++m_Counters.ChangedFiles;
        m_Counters.ChangedSpace += item->Size;
        return 1;
    }
    int changed = 0;
    if (!CompareMetadata(item, info, TRV_CMP_OBJECT_FILE, sourcePath, destPath, &changed)) {
        *error = TRV_ERR_NO_MEMORY;
        return 0;
    }
    // Unlike the lambda in CompareMetadata, this one sets *error itself and does not put a kind in
    // front of the values.
    auto add = [&](uint32_t type, const char* format, const auto&... values) {
        if (!m_Changes->AddChange(m_Settings, type, TRV_CMP_OBJECT_FILE, destPath, format, values...)) {
            *error = TRV_ERR_NO_MEMORY;
            return 0;
        }
        ++m_Counters.Changes;
        changed = 1;
        return 1;
    };
    // The branches run from cheap to expensive, and at most one applies. With flags 0x0408 (size
    // and data), sizes 10 and 12 give one size change and neither file is read. With 0x0400 alone
    // the same pair gets as far as the signatures.
    if (m_CompareFlags & TRV_CMP_SIZE && item->Size != info.Size) {
        if (!add(TRV_CMP_CHANGE_SIZE, "File Size is Different: Source %" PRIu64 ", Destination: %" PRIu64,
                 item->Size, info.Size))
            return 0;
    } else if (m_CompareFlags & TRV_CMP_DATA &&
               (item->LinkFlag || (info.Attributes & TRV_FILE_ATTRIBUTE_REPARSE_POINT))) {
        // A link is compared as a link (as the copy and synchronization
        // keep one): its target text, never what it points at.
        std::string sourceTarget;
        std::string destTarget;
        // A target that cannot be read on either side counts as different, which also covers a
        // link that stands against a regular file.
        const bool same = TRV_ReadSymbolicLink(sourcePath, &sourceTarget) &&
                          TRV_ReadSymbolicLink(destPath, &destTarget) && sourceTarget == destTarget;
        if (!same && !add(TRV_CMP_CHANGE_DATA, "%s", "File Contents is Different"))
            return 0;
    } else if (m_CompareFlags & TRV_CMP_DATA && item->Size > 0) {
        int different = 0;
        if (!CompareContents(sourcePath, destPath, &different, error))
            return 0;
        if (different && !add(TRV_CMP_CHANGE_DATA, "%s", "File Contents is Different"))
            return 0;
    }
    // A file with different attributes and a different size adds 2 to Changes but 1 to
    // ChangedFiles, and its source size is added once.
    if (changed) {
        ++m_Counters.ChangedFiles;
        m_Counters.ChangedSpace += item->Size;
    }
    return 1;
}

// Compares two files by their signature texts. *changed is written when both signatures exist;
// otherwise it keeps the caller's value, so the caller must set it to 0 beforehand.
int TRV_CmpWorker::CompareContents(const char* sourcePath, const char* destPath, int* changed, uint32_t* error)
{
    char sourceSig[TRV_MAX_NAME] = {};
    char destSig[TRV_MAX_NAME] = {};
    struct Side {
        const char* Path;
        char* Signature;
        const char* Message;
    };
    const Side sides[] = {{sourcePath, sourceSig, "Cannot Access Source File"},
                          {destPath, destSig, "Cannot Access Destination File"}};
    // The source is read first, and the first side that fails ends the comparison, so a source
    // that cannot be read spares reading the destination.
    for (const Side& side : sides) {
        uint32_t sigError = 0;
        if (CalcFileSignature(side.Path, side.Signature, TRV_MAX_NAME, &sigError))
            continue;
        // A stop is neither a difference nor an access problem, so nothing is recorded.
        // ProcessSourceEntry checks the stop event again in WaitFileDelay.
        if (sigError == TRV_ERR_STOPPED)
            return 1;
        // The flag decides where an unreadable file shows up: as a change in the report, or as an
        // error in the process log.
        if (m_CompareFlags & TRV_CMP_FAERRS) {
            if (!m_Changes->AddChange(m_Settings, TRV_CMP_CHANGE_ACCESS, TRV_CMP_OBJECT_FILE, side.Path, "%s",
                                      side.Message)) {
                *error = TRV_ERR_NO_MEMORY;
                return 0;
            }
            ++m_Counters.Changes;
        } else {
            char shortPath[TRV_MAX_PATH] = {};
            TRV_BuildShortName(side.Path, kCmpShortPath, shortPath, sizeof(shortPath));
            m_ProcessLog->AddError(TRV_CMP_LOG_COMPARE, sigError, shortPath, "Cannot Access File (%s)",
                                   CmpErrorText(sigError).c_str());
        }
        return 1;
    }
    *changed = strcmp(sourceSig, destSig) != 0 ? 1 : 0;
    return 1;
}

int TRV_CmpWorker::CalcFileSignature(const char* path, char* output, uint32_t outputLength, uint32_t* error)
{
    TRV_Digest digest;
    if (!digest.Init(m_Settings->GetFileCompareMode())) {
        *error = TRV_ERR_INVALID;
        return 0;
    }
    // The nothrow form turns a failed allocation into a null pointer, which is reported through
    // *error instead of an exception leaving the thread. The unique_ptr frees the block on each
    // return path.
    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[TRV_CMP_SIGNATURE_BLOCK]);
    if (!buffer) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CmpWorker::CalcFileSignature: Cannot alloc %lu bytes of memory",
                   static_cast<unsigned long>(TRV_CMP_SIGNATURE_BLOCK));
        *error = TRV_ERR_NO_MEMORY;
        return 0;
    }
    TRV_File file;
    uint64_t size = 0;
    // The size is taken once, before reading, and bounds the loop: data appended to the file later
    // is not part of the signature.
    if (!file.Open(path, TRV_FILE_OPEN_READ, error) || !file.GetFileSize(&size, error))
        return 0;
    // An empty file has a signature too (that of no data): an empty
    // destination against a non-empty source is a content difference.
    uint64_t remaining = size;
    // A file of 600000 bytes is read in blocks of 262144, 262144 and 75712 bytes. A size of 0
    // skips the loop and leaves the digest without data.
    while (remaining > 0) {
        const uint32_t want =
            static_cast<uint32_t>(remaining < TRV_CMP_SIGNATURE_BLOCK ? remaining : TRV_CMP_SIGNATURE_BLOCK);
        uint32_t count = 0;
        if (!file.Read(buffer.get(), want, &count, error))
            return 0;
        // Fewer bytes than the size promised, as when the file shrinks during the read, give an
        // error and not a signature of partial data.
        if (count != want) {
            *error = TRV_ERR_INVALID;
            return 0;
        }
        if (!digest.Update(buffer.get(), count)) {
            *error = TRV_ERR_INVALID;
            return 0;
        }
        remaining -= count;
        // The block delay of the process options after each block read.
        if (GetStopEvent()->Wait(m_Settings->GetProcessOptions()->GetBlockDelay()) == TRV_WAIT_OBJECT) {
            *error = TRV_ERR_STOPPED;
            return 0;
        }
    }
    file.Close();
    uint8_t bytes[TRV_SIG_MAX_LENGTH] = {};
    uint32_t length = 0;
    // The digest is finished once all blocks are in. Its bytes become text because CompareContents
    // compares the results with strcmp.
    if (!digest.Finish(bytes, &length) || !TRV_FormatSignature(bytes, length, output, outputLength)) {
        *error = TRV_ERR_INVALID;
        return 0;
    }
    return 1;
}
