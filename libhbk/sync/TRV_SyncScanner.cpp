#include "sync/TRV_SyncScanner.h"

#include <algorithm>
#include <atomic>
#include <cinttypes>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "config/TRV_HbkConfigUser.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "engine/TRV_StoredFileTask.h"
#include "fs/TRV_AsideRecord.h"
#include "fs/TRV_AtomicFile.h"
#include "fs/TRV_CompressedFile.h"
#include "fs/TRV_Directory.h"
#include "fs/TRV_FileContents.h"
#include "fs/TRV_FileLink.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_FileTask.h"
#include "fs/TRV_Path.h"
#include "fs/TRV_TreeDelete.h"
#include "fs/TRV_TreeWalker.h"
#include "logs/TRV_CrashLog.h"
#include "logs/TRV_ProcessLog.h"
#include "process/TRV_ProcessId.h"
#include "process/TRV_TestStop.h"
#include "rules/TRV_SearchRuleList.h"
#include "settings/TRV_SyncOperation.h"
#include "sync/TRV_CopyRoutines.h"
#include "sync/TRV_SyncManager.h"
#include "engine/TRV_SyncPairState.h"
#include "sync/TRV_SyncReport.h"
#include "text/TRV_Time.h"
#include "threads/TRV_Event.h"

namespace {

constexpr uint32_t kOpScan = 11;  // process-log operation "SCAN"
constexpr uint64_t kTicksPerSecond = 10000000;
// How a pair left as it is because a side looks emptied is let go on.
constexpr const char* kGoOnWithEmptied =
    "-sync_allow_emptied, or the command's \"Go On With An Emptied Side\", goes on";
// The highest number of a conflict copy's name.
constexpr uint32_t kMaxConflictNumber = 999999;

thread_local TRV_Event* t_StopEvent = nullptr;

std::atomic<int (*)(const char*)> g_CoarseTimesForTest{nullptr};

// Listings reused by nesting level on each thread: a listing stays alive
// while the subdirectories it names are compared.
struct ListingStack {
    std::vector<std::unique_ptr<TRV_Directory>> Items;
    size_t Used = 0;
};
thread_local ListingStack t_Listings;

// The walker of a stream sync's file deletions on each scanning thread:
// the directories of its last deletion stay open for the next one until
// the thread's scan ends (TRV_SyncScanner::EndThreadDeletions).
thread_local TRV_TreeWalker t_Deleter;

class ListingLease {
public:
    ListingLease()
    {
        if (t_Listings.Used == t_Listings.Items.size())
            t_Listings.Items.push_back(std::make_unique<TRV_Directory>());
        m_Listing = t_Listings.Items[t_Listings.Used++].get();
    }
    ~ListingLease() { --t_Listings.Used; }
    ListingLease(const ListingLease&) = delete;
    ListingLease& operator=(const ListingLease&) = delete;
    TRV_Directory* Get() const { return m_Listing; }

private:
    TRV_Directory* m_Listing;
};

using NameMap = std::unordered_map<std::string_view, const tagTRV_DIR_ITEM*>;

void MapNames(const tagTRV_DIR_LIST* list, NameMap* names)
{
    names->reserve(list->Count);
    for (const tagTRV_DIR_ITEM* item = list->First; item; item = item->Next)
        names->emplace(std::string_view(item->Name, item->NameLength), item);
}

const tagTRV_DIR_ITEM* FindName(const NameMap& names, std::string_view name)
{
    auto it = names.find(name);
    return it == names.end() ? nullptr : it->second;
}

std::string Join(const std::string& directory, const char* name)
{
    std::string path = directory;
    if (path.empty() || path.back() != '/')
        path.push_back('/');
    path += name;
    return path;
}

uint64_t WholeSeconds(uint64_t a, uint64_t b)
{
    return (a > b ? a - b : b - a) / kTicksPerSecond;
}

}  // namespace

TRV_SyncScanner::TRV_SyncScanner(TRV_SyncManager* manager, TRV_SyncOperation* operation, TRV_SyncReport* report)
    : m_Manager(manager),
      m_Operation(operation),
      m_Report(report),
      m_ProcessLog(manager->GetProcessLog()),
      m_State(manager->GetPairState()),
      m_SyncMode(operation->GetSyncMode()),
      m_CopyMode(operation->GetCopyMode()),
      m_FileDelay(operation->GetProcessOptions()->GetFileDelay()),
      m_Recursive(operation->GetRecursive() ? 1 : 0),
      m_HasRules(operation->GetRuleCount() ? 1 : 0),
      m_AllowEmptied(operation->GetAllowEmptied() ? 1 : 0),
      m_CoarseTimes(manager->GetPairs().size(), 0)
{
    TRV_HbkConfigUser* user = manager->GetUserConfig();
    m_AbortOnCritical = user && user->GetAdvancedOption("Abort Operation on Critical Errors") ? 1 : 0;
    m_FollowLinks = user && user->GetAdvancedOption("Process Directory Links and Junctions") ? 1 : 0;
    m_CrashLog = user && user->GetAdvancedOption("Enable Crash Log File") ? 1 : 0;
    m_ParseFlags = TRV_DIR_PARSE_FILES | TRV_DIR_PARSE_DIRS | TRV_DIR_PARSE_DETAILS | TRV_DIR_PARSE_HIDDEN;
    // FIFOs, sockets and devices are always listed: the workers make them
    // with the user's option "Copy, Sync System Files and Directories",
    // else leave them out and count them, never without a word. Links to
    // directories are synchronized as links unless they are followed.
    m_ParseFlags |= TRV_DIR_PARSE_SPECIAL;
    if (!m_FollowLinks)
        m_ParseFlags |= TRV_DIR_PARSE_DIR_LINKS_AS_FILES;
}

TRV_SyncScanner::~TRV_SyncScanner()
{
    StopAll();
}

int TRV_SyncScanner::Start()
{
    if (m_Status == TRV_STATUS_RUNNING) {
        TRV_REPORT(TRV_LEVEL_WARNING, "TRV_SyncScanner::Start: Already running");
        return 0;
    }
    m_ExcludeList.SetExcludeList(m_Operation->GetExcludeDirs());
    m_Ends.clear();
    for (const auto& pair : m_Manager->GetPairs()) {
        for (const std::string& end : {pair.first, pair.second}) {
            tagTRV_FILE_INFO info{};
            uint32_t infoError = 0;
            if (TRV_GetFileInfo(end.c_str(), TRV_FILE_INFO_FOLLOW_LINKS, &info, &infoError))
                m_Ends.emplace_back(info.Device, info.Inode);
        }
    }
    m_Failed = 0;
    m_Status = TRV_STATUS_RUNNING;
    uint32_t error = 0;
    if (!Lock("TRV_SyncScanner::Start", &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot start sync process thread");
        m_Status = TRV_STATUS_FAILED;
        return 0;
    }
    return 1;
}

int TRV_SyncScanner::StopAll()
{
    Unlock(__FILE__);
    if (m_Status == TRV_STATUS_RUNNING)
        m_Status = TRV_STATUS_IDLE;
    return 1;
}

void TRV_SyncScanner::SetThreadStopEvent(TRV_Event* stopEvent)
{
    t_StopEvent = stopEvent;
}

TRV_Event* TRV_SyncScanner::GetCurrentStopEvent()
{
    return t_StopEvent ? t_StopEvent : GetStopEvent();
}

void TRV_SyncScanner::EndThreadDeletions()
{
    t_Deleter.Close();
}

uint32_t TRV_SyncScanner::ThreadFunc()
{
    t_StopEvent = GetStopEvent();
    uint32_t error = 0;
    const int done = DoProcess(&error);
    EndThreadDeletions();
    if (!done) {
        if (m_LastError == 0xFFFFFFFFu || error == TRV_ERR_STOP_REQUESTED)
            m_LastError = error;
        m_Failed = 1;
        m_Status = TRV_STATUS_FAILED;
        return 0;
    }
    tagTRV_SYNC_ACTION* action = nullptr;
    while (GetStopEvent()->Wait(0) != 1) {
        if (m_Manager->GetAction(&action, 100))
            break;
    }
    if (!action)
        return 0;
    action->ActionType = TRV_SYNC_ACTION_CANCEL;
    if (!m_Manager->PushScanAction(action))
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SyncScanner::DoProcess: output queue push error");
    m_Status = TRV_STATUS_COMPLETED;
    return 1;
}

int TRV_SyncScanner::DoProcess(uint32_t* error)
{
    const auto& pairs = m_Manager->GetPairs();
    for (uint32_t i = 0; i < pairs.size(); ++i) {
        if (GetStopEvent()->Wait(0) == 1)
            return 1;
        if (!ProcessSyncPair(i, pairs[i].first, pairs[i].second, error))
            return 0;
    }
    return 1;
}

int TRV_SyncScanner::ProcessSyncPair(uint32_t pair, const std::string& source, const std::string& dest,
                                     uint32_t* error)
{
    // Where either end keeps times to 2 seconds, times within the window
    // are equal; elsewhere a time is compared exactly (as rsync does).
    if (pair < m_CoarseTimes.size()) {
        auto coarse = [](const std::string& path) {
            if (int (*seam)(const char*) = g_CoarseTimesForTest.load())
                return seam(path.c_str()) != 0;
            tagTRV_FILE_SYSTEM_INFO info{};
            uint32_t infoError = 0;
            return TRV_GetFileSystemInfo(path.c_str(), &info, &infoError) &&
                   (info.Kind == TRV_FILE_SYSTEM_FAT || info.Kind == TRV_FILE_SYSTEM_EXFAT);
        };
        m_CoarseTimes[pair] = coarse(source) || coarse(dest) ? 1 : 0;
    }
    tagTRV_SYNC_CONTEXT root{nullptr, 0, pair, 0, source, dest, "", 0, 0, 0, 0, 0, 0};
    return ProcessDirectories(&root, error);
}

int TRV_SyncScanner::ProcessDirectories(tagTRV_SYNC_CONTEXT* context, uint32_t* error)
{
    return CompareDirectories(context, error);
}

int TRV_SyncScanner::DeleteDestTree(tagTRV_SYNC_CONTEXT* context, uint32_t* error)
{
    int kept = 0;
    uint32_t treeError = 0;
    if (DeleteDirectoryTree(context, &kept, &treeError))
        return 1;
    if (treeError == TRV_ERR_STOP_REQUESTED || treeError == TRV_ERR_NO_MEMORY) {
        *error = treeError;
        return 0;
    }
    return HandleDirError(context->DestPath, treeError, error);
}

// ---- helpers

int TRV_SyncScanner::StopWait(uint32_t* error)
{
    return StopWait(GetCurrentStopEvent(), error);
}

int TRV_SyncScanner::StopWait(TRV_Event* stopEvent, uint32_t* error)
{
    m_Manager->GetPauseEvent()->Wait(TRV_INFINITE);
    if (stopEvent->Wait(m_FileDelay) == 1) {
        *error = TRV_ERR_STOP_REQUESTED;
        return 0;
    }
    return 1;
}

int TRV_SyncScanner::HandleDirError(const std::string& path, uint32_t code, uint32_t* error)
{
    char description[TRV_MAX_NAME];
    switch (code) {
    case TRV_ERR_ACCESS_DENIED:
        if (path.find("System Volume Information") != std::string::npos ||
            strcmp(TRV_GetFileName(path.c_str()), "lost+found") == 0)
            return 1;
        TRV_GetErrorDescr(code, description, sizeof(description));
        m_ProcessLog->AddError(kOpScan, code, path.c_str(), "Cannot Parse Directory (%s)", description);
        return 1;
    case TRV_ERR_NOT_FOUND:
        return 1;
    case TRV_ERR_DIR_CHANGED:
        // Left out, said; the run goes on with the other directories.
        m_LastError = code;
        TRV_GetErrorDescr(code, description, sizeof(description));
        m_ProcessLog->AddError(kOpScan, code, path.c_str(), "Cannot Parse Directory (%s)", description);
        return 1;
    case TRV_ERR_RECURSIVE_DIR:
    case TRV_ERR_RECURSIVE_LINK: {
        m_LastError = code;
        TRV_GetErrorDescr(code, description, sizeof(description));
        // The short form of a long path: its first 247 bytes and "...".
        std::string shortPath(path, 0, std::min<size_t>(path.size(), 250));
        if (path.size() > 250) {
            shortPath.resize(247);
            shortPath.append(3, '.');
        }
        m_ProcessLog->AddError(kOpScan, code, shortPath.c_str(), "Cannot Parse Directory (%s)", description);
        *error = TRV_ERR_CRITICAL;
        return 0;
    }
    case TRV_ERR_CRITICAL:
    case TRV_ERR_STOP_REQUESTED:
        *error = code;
        return 0;
    default:
        m_LastError = code;
        TRV_GetErrorDescr(code, description, sizeof(description));
        m_ProcessLog->AddError(kOpScan, code, path.c_str(), "Cannot Parse Directory (%s)", description);
        *error = TRV_ERR_CRITICAL;
        return m_AbortOnCritical ? 0 : 1;
    }
}

int TRV_SyncScanner::Emit(int32_t type, const std::string& fromDir, const std::string& toDir, const char* name,
                          int32_t sourceId, uint64_t sourceSize, uint64_t destSize, uint64_t sourceTime,
                          uint64_t destTime, int32_t compress, int32_t destExists, uint32_t* error,
                          const tagTRV_SYNC_SEEN& seen, int32_t flags)
{
    // A stream sync's file deletion is carried out here, by the thread
    // that found the file, through this thread's walker: no record goes
    // to the manager's thread and back for each file.
    const bool deleteHere =
        type == TRV_SYNC_ACTION_DELETE_DEST_FILE && m_Manager->GetProcessMode() == TRV_SYNC_PROCESS_STREAM;
    tagTRV_SYNC_ACTION local{};
    std::string localName;
    tagTRV_SYNC_ACTION* action = deleteHere ? &local : nullptr;
    while (!action) {
        if (GetCurrentStopEvent()->Wait(0) == 1 || GetStopEvent()->Wait(0) == 1) {
            *error = TRV_ERR_STOP_REQUESTED;
            return 0;
        }
        m_Manager->GetAction(&action, 100);
    }
    action->ActionType = type;
    action->Selected = 1;
    action->SourceDirId = sourceId == -1 ? -1 : static_cast<int32_t>(m_Report->GetPathId(fromDir.c_str()));
    action->DestDirId = static_cast<int32_t>(m_Report->GetPathId(toDir.c_str()));
    action->Compress = compress;
    action->DestExists = destExists;
    action->SourceSize = sourceSize;
    action->DestSize = destSize;
    action->SourceTime = sourceTime;
    action->DestTime = destTime;
    action->SourceDirDevice = seen.FromDevice;
    action->SourceDirInode = seen.FromInode;
    action->DestDirDevice = seen.ToDevice;
    action->DestDirInode = seen.ToInode;
    action->FileDevice = seen.FileDevice;
    action->FileInode = seen.FileInode;
    action->FileChangeTime = seen.FileChangeTime;
    action->Flags = flags;
    if (deleteHere) {
        if (GetCurrentStopEvent()->Wait(0) == 1 || GetStopEvent()->Wait(0) == 1) {
            *error = TRV_ERR_STOP_REQUESTED;
            return 0;
        }
        localName = name ? name : "";
        action->FileName = localName.data();
        m_Manager->DeleteScannedFile(action, &t_Deleter);
        return 1;
    }
    if (name) {
        action->FileName = m_Report->CopyName(name, "TRV_SyncScanner::SourceDirCallback");
        if (!action->FileName) {
            *error = TRV_ERR_NO_MEMORY;
            return 0;
        }
    }
    if (!m_Manager->PushScanAction(action)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SyncScanner::ProcessDirectories: output queue push error");
        *error = TRV_ERR_NO_MEMORY;
        return 0;
    }
    return 1;
}

int TRV_SyncScanner::IsFileMatching(const std::string& directory, const tagTRV_DIR_ITEM* item)
{
    thread_local std::unique_ptr<TRV_FileTask> task;
    if (!task)
        task = std::make_unique<TRV_FileTask>();
    const TRV_StoredFile file{item->Name,
                              item->Size,
                              item->CreationDate,
                              item->ModificationDate,
                              item->LastAccessDate,
                              item->Attributes,
                              0};
    if (!TRV_StoredFileTask::Fill(task.get(), nullptr, directory.c_str(), file))
        return 0;
    tagTRV_SEARCH_RESULT result{};
    int matched = 0;
    if (!TRV_StoredFileTask::Match(m_Operation->GetSearchRules(), task.get(), GetCurrentStopEvent(), &result,
                                   &matched))
        return 0;
    return matched;
}

int TRV_SyncScanner::IsAsideName(const std::string& directory, uint64_t dirDevice, uint64_t dirInode,
                                 const char* name) const
{
    if (strncmp(name, TRV_ASIDE_PREFIX, strlen(TRV_ASIDE_PREFIX)) != 0)
        return 0;
    const std::string own = TRV_ASIDE_PREFIX + std::to_string(TRV_GetCurrentProcessId()) + "-";
    if (strncmp(name, own.c_str(), own.size()) == 0)
        return 1;
    return m_Manager->GetTempJournal()->IsRecordedIn(directory, dirDevice, dirInode, name);
}

int TRV_SyncScanner::IsTempFile(const std::string& directory, uint64_t dirDevice, uint64_t dirInode,
                                const char* name) const
{
    // A temporary of this run, or one a run of the pair recorded before it
    // made it (in this directory, by its path or by its device and inode
    // wherever it was then), is never a file to synchronize: neither copied
    // nor deleted as one (deleting one while its copy runs would lose the
    // copy). Nor is a name a run made aside and recorded, nor one this
    // process makes aside now. A user's file that only looks like one is
    // synchronized as any other.
    if (IsAsideName(directory, dirDevice, dirInode, name))
        return 1;
    const int32_t writer = TRV_AtomicFile::WriterOfTempName(name);
    if (!writer)
        return 0;
    std::string run;
    if ((TRV_CopyRoutines::ParseTempName(name, nullptr, &run) && run == m_Manager->GetRunTag()) ||
        writer == static_cast<int32_t>(TRV_GetCurrentProcessId()))
        return 1;
    return m_Manager->GetTempJournal()->IsRecordedIn(directory, dirDevice, dirInode, name);
}

void TRV_SyncScanner::RemoveStaleTemp(const std::string& directory, const std::string& relative, uint64_t dirDevice,
                                      uint64_t dirInode, const tagTRV_DIR_ITEM* item)
{
    const char* name = item->Name;
    if (m_Manager->GetProcessMode() != TRV_SYNC_PROCESS_STREAM)
        return;
    // A name a stopped run made aside is settled by its record, never
    // removed as a temporary (it may hold the user's file): here when the
    // settling before the scan did not reach its directory (renamed since).
    TRV_SyncTempJournal::Settlement settled;
    if (m_Manager->GetTempJournal()->SettleFound(directory, dirDevice, dirInode, name, &settled)) {
        m_Manager->SaySettled(settled);
        return;
    }
    // Only a run that changes the destination removes anything; never a
    // temporary of this run, and only one left before this run started by
    // a writer that is gone (the one judgement of every writer's
    // temporaries).
    const int32_t writer = TRV_AtomicFile::WriterOfTempName(name);
    std::string run;
    if (writer == 0 || (TRV_CopyRoutines::ParseTempName(name, nullptr, &run) && run == m_Manager->GetRunTag()))
        return;
    const std::string path = Join(directory, name);
    if (!TRV_AtomicFile::IsStaleTemp(-1, path.c_str(), writer, m_Manager->GetRunStart()))
        return;
    // Only the file the listing saw, in the directory it listed, reached
    // from its side's root without following a link.
    std::string root = directory;
    if (!relative.empty() && root.size() > relative.size() &&
        root.compare(root.size() - relative.size(), relative.size(), relative) == 0)
        root.resize(root.size() - relative.size() - 1);
    const tagTRV_TREE_FILE_CHECK check{item->Device, item->Inode, item->Size, dirDevice, dirInode};
    uint32_t error = 0;
    if (TRV_DeleteScannedInTree(root.c_str(), path.c_str(), &check, &error))
        m_Manager->GetRunState()->AddTempRemoved();
}

int TRV_SyncScanner::WantsCompress(const tagTRV_DIR_ITEM* item) const
{
    return m_SyncMode >= TRV_SYNC_MODE_CSD && m_SyncMode <= TRV_SYNC_MODE_CSAD && !item->LinkFlag &&
                   !TRV_IsCompressedFile(item->Name)
               ? 1
               : 0;
}

int TRV_SyncScanner::ListDirectory(const std::string& path, uint32_t depth, TRV_Directory* listing,
                                   uint64_t* device, uint64_t* inode, uint32_t* error)
{
    uint32_t parseError = 0;
    listing->SetExpectedIdentity(*device, *inode);
    if (!listing->Parse(path.c_str(), "*", m_ParseFlags, depth, 0, &parseError)) {
        *error = parseError ? parseError : TRV_ERR_ACCESS_DENIED;
        return 0;
    }
    // The directory listed must be the one its parent's listing showed: one
    // exchanged since (for a link to a directory elsewhere, or another
    // directory) is not compared, copied from or deleted in.
    if ((*device || *inode) && (listing->GetDevice() != *device || listing->GetInode() != *inode)) {
        listing->ClearAll();
        *error = TRV_ERR_DIR_CHANGED;
        return 0;
    }
    *device = listing->GetDevice();
    *inode = listing->GetInode();
    // Below an end, an end again: the trees meet through a mount that came
    // after the check; nothing more is written.
    if (depth > 0 && std::find(m_Ends.begin(), m_Ends.end(), std::make_pair(*device, *inode)) != m_Ends.end()) {
        listing->ClearAll();
        TRV_REPORT(TRV_LEVEL_ERROR, "Source and destination directories are the same or nested - %s", path.c_str());
        *error = TRV_ERR_RECURSIVE_DIR;
        return 0;
    }
    listing->Sort();
    return 1;
}

const tagTRV_DIR_ITEM* TRV_SyncScanner::Replaced(int32_t type, const tagTRV_SYNC_ACTION* planned,
                                                const tagTRV_DIR_ITEM* source, const tagTRV_DIR_ITEM* dest)
{
    if (type == TRV_SYNC_ACTION_COPY_TO_DEST)
        return dest;
    if (type == TRV_SYNC_ACTION_COPY_TO_SRC)
        return source;
    // A conflict writes the newer edit over the older one's name.
    if (type == TRV_SYNC_ACTION_KEEP_CONFLICT)
        return TRV_SyncReport::IsSourceConflictCopy(planned) == 1 ? source : dest;
    return nullptr;
}

tagTRV_SYNC_SEEN TRV_SyncScanner::Seen(const tagTRV_SYNC_CONTEXT* context, int fromSource,
                                       const tagTRV_DIR_ITEM* file)
{
    tagTRV_SYNC_SEEN seen{};
    seen.FromDevice = fromSource ? context->SourceDevice : context->DestDevice;
    seen.FromInode = fromSource ? context->SourceInode : context->DestInode;
    seen.ToDevice = fromSource ? context->DestDevice : context->SourceDevice;
    seen.ToInode = fromSource ? context->DestInode : context->SourceInode;
    if (file) {
        seen.FileDevice = file->Device;
        seen.FileInode = file->Inode;
        seen.FileChangeTime = file->ChangeDate;
    }
    return seen;
}

void TRV_SyncScanner::SetChildSeen(tagTRV_SYNC_CONTEXT* child, const tagTRV_DIR_ITEM* source,
                                   const tagTRV_DIR_ITEM* dest) const
{
    // A link followed ("Process Directory Links and Junctions") is listed
    // through: its listing tells what it leads to.
    if (source && !source->LinkFlag) {
        child->SourceDevice = source->Device;
        child->SourceInode = source->Inode;
    }
    if (dest && !dest->LinkFlag) {
        child->DestDevice = dest->Device;
        child->DestInode = dest->Inode;
    }
}

int TRV_SyncScanner::IsSkippedDir(const std::string& path, const tagTRV_DIR_ITEM* item, uint64_t parentDevice)
{
    if (item->LinkFlag && !m_FollowLinks) {
        m_Report->AddSkippedLink();
        return 1;
    }
    // A mount point: pseudo file systems are never entered.
    if (item->Device != parentDevice && TRV_IsPseudoFileSystem(path.c_str()))
        return 1;
    if (item->LinkFlag) {
        // Followed: the run says which link it followed, and to where.
        char target[TRV_MAX_PATH] = {};
        uint32_t error = 0;
        if (!TRV_GetCanonicalPath(path.c_str(), target, sizeof(target), &error)) {
            uint32_t ignored = 0;
            HandleDirError(path, error, &ignored);
            return 1;
        }
        m_Manager->GetRunState()->AddFollowedLink(path, target);
    }
    return 0;
}

int TRV_SyncScanner::IsSameLink(const std::string& source, const std::string& dest)
{
    std::string sourceTarget;
    std::string destTarget;
    return TRV_ReadSymbolicLink(source.c_str(), &sourceTarget) && TRV_ReadSymbolicLink(dest.c_str(), &destTarget) &&
                   sourceTarget == destTarget
               ? 1
               : 0;
}

std::string TRV_SyncScanner::Relative(const tagTRV_SYNC_CONTEXT* context, const std::string& name) const
{
    return context->Relative.empty() ? name : context->Relative + "/" + name;
}

void TRV_SyncScanner::Record(const tagTRV_SYNC_CONTEXT* context, const std::string& name, int directory)
{
    if (IsTwoWay() && m_State)
        m_State->Record(context->Pair, Relative(context, name), directory);
}

void TRV_SyncScanner::RecordFile(const tagTRV_SYNC_CONTEXT* context, const std::string& name, uint64_t size,
                                 uint64_t time, const tagTRV_DIR_ITEM* sourceSeen, const tagTRV_DIR_ITEM* destSeen)
{
    if (!IsTwoWay() || !m_State)
        return;
    // A link's own inode and change time are not kept: a listing may give
    // it its target's.
    auto seenOf = [](const tagTRV_DIR_ITEM* file) {
        TRV_SyncPairState::SideSeen seen;
        if (file) {
            seen.Time = file->ModificationDate;
            seen.Inode = file->LinkFlag ? 0 : file->Inode;
            seen.Change = file->LinkFlag ? 0 : file->ChangeDate;
        }
        return seen;
    };
    TRV_SyncPairState::SideSeen source = seenOf(sourceSeen);
    TRV_SyncPairState::SideSeen dest = seenOf(destSeen);
    if (context->Reversed)
        std::swap(source, dest);
    m_State->RecordFile(context->Pair, Relative(context, name), size, time, source, dest);
}

std::string TRV_SyncScanner::FreeConflictName(const tagTRV_SYNC_CONTEXT* context, const char* name, uint64_t time,
                                              uint32_t* number)
{
    // Neither side holds it, and no other conflict of this run took it:
    // two long names may shorten to one conflict name.
    for (uint32_t n = 1; n <= kMaxConflictNumber; ++n) {
        const std::string candidate = TRV_SyncReport::GetConflictName(name, time, n);
        if (candidate.empty())
            return std::string();
        const std::string source = Join(context->SourcePath, candidate.c_str());
        const std::string dest = Join(context->DestPath, candidate.c_str());
        if (TRV_IsPathExists(source.c_str()) || TRV_IsPathExists(dest.c_str()))
            continue;
        std::lock_guard<std::mutex> lock(m_PlannedLock);
        if (!m_PlannedNames.insert(source).second)
            continue;
        m_PlannedNames.insert(dest);
        *number = n;
        return candidate;
    }
    return std::string();
}

int TRV_SyncScanner::ReportConflictNotKept(const tagTRV_SYNC_CONTEXT* context, const char* name, uint32_t* error)
{
    char description[TRV_MAX_NAME];
    TRV_GetErrorDescr(TRV_ERR_PATH_TOO_LONG, description, sizeof(description));
    m_LastError = TRV_ERR_PATH_TOO_LONG;
    m_ProcessLog->AddError(kOpScan, TRV_ERR_PATH_TOO_LONG, Join(context->DestPath, name).c_str(),
                           "Changed On Both Sides, No Name For The Older Edit: Both Left As They Are (%s)",
                           description);
    if (m_AbortOnCritical) {
        *error = TRV_ERR_CRITICAL;
        return 0;
    }
    return 1;
}

int TRV_SyncScanner::IsPairLeft(const tagTRV_SYNC_CONTEXT* context, const TRV_Directory* source,
                                const TRV_Directory* dest)
{
    if (m_AllowEmptied)
        return 0;
    auto isEmpty = [](const TRV_Directory* side) {
        return side->GetFileList()->Count == 0 && side->GetDirList()->Count == 0;
    };
    // Every name the last run left at the roots, as the side holds it now.
    auto holdsAllRecorded = [&](const TRV_Directory* side) {
        std::unordered_set<std::string> names;
        for (const tagTRV_DIR_ITEM* item = side->GetFileList()->First; item; item = item->Next)
            names.insert(item->Name);
        for (const tagTRV_DIR_ITEM* item = side->GetDirList()->First; item; item = item->Next)
            names.insert(std::string(item->Name) + (item->LinkFlag ? "" : "/"));
        for (const std::string& name : m_State->RootEntries(context->Pair)) {
            if (!names.count(name))
                return false;
        }
        return true;
    };
    uint64_t sourceDevice = 0;
    uint64_t destDevice = 0;
    const char* said = nullptr;
    const std::string* where = nullptr;
    const bool devices = m_State->FindRoots(context->Pair, &sourceDevice, &destDevice) != 0;
    // A side on another file system than at the last run, also one on the
    // same device number (another tmpfs, another image on the loop device):
    // its identity (fsid, its root's inode and birth time) differs.
    auto otherFileSystem = [&](int side) {
        std::string last;
        std::string now;
        uint32_t identityError = 0;
        if (!m_State->FindIdentity(context->Pair, side, &last))
            return false;
        return TRV_GetFileSystemIdentity((side ? context->DestPath : context->SourcePath).c_str(), &now,
                                         &identityError) &&
               now != last;
    };
    if (!IsTwoWay()) {
        // A mirror keeps no record of its files: a source that is empty,
        // or on another device than at the command's last run (a disk not
        // mounted), would empty the destination.
        if (isEmpty(dest))
            return 0;
        if ((devices && sourceDevice != source->GetDevice()) || otherFileSystem(0))
            said = "This Side Is On Another File System Than At The Last Run";
        else if (isEmpty(source))
            said = "The Source Is Empty";
        where = &context->SourcePath;
    } else if (devices && (sourceDevice != source->GetDevice() || destDevice != dest->GetDevice())) {
        said = "This Side Is On Another File System Than At The Last Run";
        where = sourceDevice != source->GetDevice() ? &context->SourcePath : &context->DestPath;
    } else if (const int other = otherFileSystem(0) ? 0 : otherFileSystem(1) ? 1 : -1; other >= 0) {
        said = "This Side Is On Another File System Than At The Last Run";
        where = other ? &context->DestPath : &context->SourcePath;
    } else if (m_State->HasRootEntries(context->Pair)) {
        // A root that is empty while the other holds entries (unless the
        // one item the last run left is what went: a deletion of a pair's
        // only file); or a side found so since that holds only part of
        // what the last run left at its root (a name written back into it).
        const bool sourceEmpty = isEmpty(source);
        const bool destEmpty = isEmpty(dest);
        const bool several = m_State->CountEntries(context->Pair) > 1;
        for (int side = 0; side < 2 && !said; ++side) {
            const bool empty = side ? destEmpty && !sourceEmpty : sourceEmpty && !destEmpty;
            if (empty && several) {
                said = "Every Entry Of This Side Is Gone Since The Last Run";
                uint32_t markError = 0;
                m_State->MarkEmptied(context->Pair, side, &markError);
            } else if (m_State->IsMarkedEmptied(context->Pair, side) && !holdsAllRecorded(side ? dest : source)) {
                said = "This Side Was Found Emptied Since The Last Run And Holds Only Part Of It";
            }
            if (said)
                where = side ? &context->DestPath : &context->SourcePath;
        }
    }
    if (!said)
        return 0;
    m_LastError = TRV_ERR_DIR_CHANGED;
    m_ProcessLog->AddError(kOpScan, TRV_ERR_DIR_CHANGED, where->c_str(),
                           "%s: Nothing Synchronized, Nothing Deleted (%s)", said, kGoOnWithEmptied);
    return 1;
}

void TRV_SyncScanner::ReportKindClash(const tagTRV_SYNC_CONTEXT* context, const char* name)
{
    m_ProcessLog->AddError(kOpScan, TRV_ERR_ALREADY_EXISTS, Join(context->DestPath, name).c_str(), "%s",
                           "A File On One Side, A Directory On The Other: Both Left As They Are");
}

bool TRV_SyncScanner::IsTwoWay() const
{
    return m_SyncMode == TRV_SYNC_MODE_STW || m_SyncMode == TRV_SYNC_MODE_STA;
}

bool TRV_SyncScanner::DeletesDest() const
{
    return m_SyncMode == TRV_SYNC_MODE_SD || m_SyncMode == TRV_SYNC_MODE_SUD || m_SyncMode == TRV_SYNC_MODE_CSD ||
           m_SyncMode == TRV_SYNC_MODE_CSUD;
}

void TRV_SyncScanner::SetCoarseTimesForTest(int (*coarse)(const char* path))
{
    g_CoarseTimesForTest.store(coarse);
}

int TRV_SyncScanner::IsCoarse(const tagTRV_SYNC_CONTEXT* context) const
{
    return context->Pair < m_CoarseTimes.size() && m_CoarseTimes[context->Pair] ? 1 : 0;
}

int TRV_SyncScanner::Differs(const tagTRV_SYNC_CONTEXT* context, uint64_t size, uint64_t time, uint64_t otherSize,
                             uint64_t otherTime) const
{
    if (size != otherSize)
        return 1;
    return IsCoarse(context) ? WholeSeconds(time, otherTime) > TRV_SYNC_TIME_SECONDS : time != otherTime;
}

int TRV_SyncScanner::UnchangedSinceLastRun(const tagTRV_SYNC_CONTEXT* context, const char* name, uint64_t size,
                                           uint64_t time, int destSide, const tagTRV_DIR_ITEM* file) const
{
    return UnchangedAt(context, Relative(context, name), size, time, destSide, file);
}

int TRV_SyncScanner::UnchangedAt(const tagTRV_SYNC_CONTEXT* context, const std::string& relative, uint64_t size,
                                 uint64_t time, int destSide, const tagTRV_DIR_ITEM* file) const
{
    uint64_t lastSize = 0;
    uint64_t lastTime = 0;
    int exact = 0;
    TRV_SyncPairState::SideSeen seen;
    if (!m_State ||
        !m_State->FindFileSide(context->Pair, relative, context->Reversed ? !destSide : destSide, &lastSize,
                               &lastTime, &exact, &seen))
        return 0;
    // What only the kernel sets, where the last run saw it there: another
    // file at the name (a new inode), or one written since (a new change
    // time, whatever modification time it was given back).
    if (file && !file->LinkFlag &&
        ((seen.Inode && file->Inode != seen.Inode) || (seen.Change && file->ChangeDate != seen.Change)))
        return 0;
    // The side's own time as the last run saw it there: whatever its file
    // system keeps, an edit gives another (a 2-second step, at the least).
    if (exact)
        return size == lastSize && time == lastTime ? 1 : 0;
    return Differs(context, size, time, lastSize, lastTime) ? 0 : 1;
}

int TRV_SyncScanner::IsTreeAsRecorded(const tagTRV_SYNC_CONTEXT* context, const char* name)
{
    if (!m_State || !m_State->Contains(context->Pair, Relative(context, name), 1))
        return 0;
    // Level by level, with a list of the directories still to look at.
    std::vector<std::pair<std::string, std::string>> pending = {
        {Join(context->DestPath, name), Relative(context, name)}};
    while (!pending.empty()) {
        const auto [path, relative] = pending.back();
        pending.pop_back();
        TRV_Directory listing;
        uint32_t parseError = 0;
        if (!listing.Parse(path.c_str(), "*", m_ParseFlags, context->Depth + 1, 0, &parseError))
            return 0;
        for (const tagTRV_DIR_ITEM* item = listing.GetFileList()->First; item; item = item->Next) {
            if (!UnchangedAt(context, relative + "/" + item->Name, item->Size, item->ModificationDate, 1, item))
                return 0;
        }
        for (const tagTRV_DIR_ITEM* item = listing.GetDirList()->First; item; item = item->Next) {
            const std::string below = relative + "/" + item->Name;
            if (item->LinkFlag || !m_State->Contains(context->Pair, below, 1))
                return 0;
            pending.emplace_back(Join(path, item->Name), below);
        }
    }
    return 1;
}

int32_t TRV_SyncScanner::TwoWayChoice(const tagTRV_SYNC_CONTEXT* context, const tagTRV_DIR_ITEM* item,
                                      const tagTRV_DIR_ITEM* dest, uint64_t destSize, uint64_t destTime) const
{
    // Each side is compared with what the last completed run left on both
    // (never with the other side's time; with the time it saw on that side
    // exactly, UnchangedSinceLastRun): the side changed since goes
    // across, both changed is a conflict. Without a record of the file
    // (a first run, a file made on both sides since, a state of an older
    // kind that holds no sizes and times) two files that differ are a
    // conflict: neither is taken for the other's newer version.
    // Where both sides are taken for edits, one size and time are no proof
    // of one content (cp -p, tar -x, rsync -t and a restore give equal
    // times, a 2-second end times within its window): the contents are
    // compared.
    const bool types = (item->LinkFlag != 0) != (dest && dest->LinkFlag != 0);
    auto same = [&]() {
        return !types && !(item->LinkFlag && dest && dest->LinkFlag) &&
               !Differs(context, item->Size, item->ModificationDate, destSize, destTime) &&
               dest &&
               TRV_IsSameFileContent(Join(context->SourcePath, item->Name).c_str(), item->Device, item->Inode,
                                     Join(context->DestPath, item->Name).c_str(), dest->Device, dest->Inode);
    };
    uint64_t lastSize = 0;
    uint64_t lastTime = 0;
    if (!m_State || !m_State->FindFile(context->Pair, Relative(context, item->Name), &lastSize, &lastTime))
        return same() ? -1 : TRV_SYNC_ACTION_KEEP_CONFLICT;
    const bool sourceChanged =
        !UnchangedSinceLastRun(context, item->Name, item->Size, item->ModificationDate, 0, item);
    const bool destChanged = !UnchangedSinceLastRun(context, item->Name, destSize, destTime, 1, dest);
    if (sourceChanged && destChanged)
        return same() ? -1 : TRV_SYNC_ACTION_KEEP_CONFLICT;
    if (sourceChanged)
        return TRV_SYNC_ACTION_COPY_TO_DEST;
    if (destChanged)
        return TRV_SYNC_ACTION_COPY_TO_SRC;
    return -1;
}

tagTRV_SYNC_CONTEXT TRV_SyncScanner::Child(tagTRV_SYNC_CONTEXT* context, const char* name) const
{
    return tagTRV_SYNC_CONTEXT{context,
                               context->Depth + 1,
                               context->Pair,
                               context->Reversed,
                               Join(context->SourcePath, name),
                               Join(context->DestPath, name),
                               Relative(context, name),
                               0,
                               context->InDeletedTree,
                               0,
                               0,
                               0,
                               0};
}

void TRV_SyncScanner::RecordDirectory(const tagTRV_SYNC_CONTEXT* context)
{
    if (IsTwoWay() && m_State && !context->Relative.empty())
        m_State->Record(context->Pair, context->Relative, 1);
}

// ---- the comparison of one directory pair

int TRV_SyncScanner::CompareDirectories(tagTRV_SYNC_CONTEXT* context, uint32_t* error)
{
    if (context->SourcePath.size() >= TRV_SYNC_MAX_PATH)
        return HandleDirError(context->SourcePath, TRV_ERR_DIR_TOO_LONG, error) || !m_AbortOnCritical;
    if (context->DestPath.size() >= TRV_SYNC_MAX_PATH)
        return HandleDirError(context->DestPath, TRV_ERR_DIR_TOO_LONG, error) || !m_AbortOnCritical;
    // A link that stands where the destination has the directory is not
    // that directory: never listed through, it is replaced by the
    // directory and its copies (as rsync -a replaces it).
    if (TRV_IsDirExists(context->DestPath.c_str()) && !TRV_IsSymbolicLink(context->DestPath.c_str())) {
        ListingLease sourceLease;
        ListingLease destLease;
        TRV_Directory* source = sourceLease.Get();
        TRV_Directory* dest = destLease.Get();
        uint32_t listError = 0;
        if (m_CrashLog)
            m_Manager->GetUserConfig()->GetCrashLog()->AddMessage(0, "%-20s %s", "Process Source Dir:",
                                                                  context->SourcePath.c_str());
        if (!ListDirectory(context->SourcePath, context->Depth, source, &context->SourceDevice,
                           &context->SourceInode, &listError))
            return HandleDirError(context->SourcePath, listError, error);
        if (m_CrashLog)
            m_Manager->GetUserConfig()->GetCrashLog()->AddMessage(0, "%-20s %s", "Process Dest Dir:",
                                                                  context->DestPath.c_str());
        if (!ListDirectory(context->DestPath, context->Depth, dest, &context->DestDevice, &context->DestInode,
                           &listError))
            return HandleDirError(context->DestPath, listError, error);
        // A two-way pair whose side was emptied (an unmounted disk's mount
        // point looks so) or is another file system than at the last run
        // is left as it is: no deletion follows from it.
        if (context->Depth == 0 && context->Relative.empty() && (IsTwoWay() || DeletesDest()) && m_State) {
            if (IsPairLeft(context, source, dest))
                return 1;
            m_State->RecordRoots(context->Pair, source->GetDevice(), dest->GetDevice());
            for (int side = 0; side < 2; ++side) {
                std::string identity;
                uint32_t identityError = 0;
                if (TRV_GetFileSystemIdentity((side ? context->DestPath : context->SourcePath).c_str(), &identity,
                                              &identityError))
                    m_State->RecordIdentity(context->Pair, side, identity);
            }
        }
        tagTRV_FILE_INFO own{};
        uint32_t infoError = 0;
        const uint64_t device =
            TRV_GetFileInfo(context->SourcePath.c_str(), 0, &own, &infoError) ? own.Device : 0;
        NameMap destFiles;
        NameMap destDirs;
        NameMap sourceFiles;
        NameMap sourceDirs;
        MapNames(dest->GetFileList(), &destFiles);
        MapNames(dest->GetDirList(), &destDirs);
        MapNames(source->GetFileList(), &sourceFiles);
        MapNames(source->GetDirList(), &sourceDirs);
        const bool deletes = DeletesDest();
        // A two-way run never takes one side's file for an edit of the
        // other side's directory of the same name, nor the reverse: both
        // stay as they are, said once, until the user renames one. (A link
        // where a directory is to be written is replaced by it, as
        // everywhere.)
        const bool twoWay = IsTwoWay();
        for (const tagTRV_DIR_ITEM* item = source->GetFileList()->First; item; item = item->Next) {
            const std::string_view name(item->Name, item->NameLength);
            const tagTRV_DIR_ITEM* found = FindName(destFiles, name);
            // A link where the other side has a directory: both kept, the
            // link under its conflict name.
            const tagTRV_DIR_ITEM* destDir = twoWay && !found ? FindName(destDirs, name) : nullptr;
            if (destDir && item->LinkFlag && !IsTempFile(context->SourcePath, context->SourceDevice, context->SourceInode, item->Name)) {
                // A directory both sides held, replaced by the link on the
                // source only since: the change goes across (STW), the
                // destination's directory removed first as a deleted one
                // is. Else (also changed there, no record) both are kept.
                if (m_SyncMode == TRV_SYNC_MODE_STW && !m_HasRules && m_State &&
                    !m_State->Contains(context->Pair, Relative(context, item->Name), 0) &&
                    IsTreeAsRecorded(context, item->Name)) {
                    if (!DestSubdir(context, destDir, source, error) || !SourceFile(context, item, nullptr, error))
                        return 0;
                    continue;
                }
                if (!KeepLinkBesideDirectory(context, item, destDir, 1, error))
                    return 0;
                continue;
            }
            if (twoWay && !found && !item->LinkFlag && !IsTempFile(context->SourcePath, context->SourceDevice, context->SourceInode, item->Name) &&
                FindName(destDirs, name) &&
                !m_ExcludeList.IsDirExcluded(Join(context->DestPath, item->Name).c_str())) {
                if (!m_HasRules || IsFileMatching(context->SourcePath, item))
                    ReportKindClash(context, item->Name);
                continue;
            }
            // A directory where the source has a file goes first (its tree
            // removed as the modes that delete remove it), so that the copy
            // takes the name in the same run, as rsync --delete does.
            const tagTRV_DIR_ITEM* inTheWay = found || !deletes ? nullptr : FindName(destDirs, name);
            if (inTheWay && !IsTempFile(context->SourcePath, context->SourceDevice, context->SourceInode, item->Name) && !DestSubdir(context, inTheWay, source, error))
                return 0;
            if (!SourceFile(context, item, found, error))
                return 0;
        }
        RecordDirectory(context);
        for (const tagTRV_DIR_ITEM* item = source->GetDirList()->First; item; item = item->Next) {
            const std::string_view name(item->Name, item->NameLength);
            // A tree a run set aside is its record's, never the user's.
            if (twoWay && IsAsideName(context->SourcePath, context->SourceDevice, context->SourceInode, item->Name))
                continue;
            const tagTRV_DIR_ITEM* destFile = twoWay ? FindName(destFiles, name) : nullptr;
            if (destFile && !destFile->LinkFlag && !IsTempFile(context->DestPath, context->DestDevice, context->DestInode, item->Name) &&
                !m_ExcludeList.IsDirExcluded(Join(context->SourcePath, item->Name).c_str())) {
                ReportKindClash(context, item->Name);
                continue;
            }
            if (destFile && destFile->LinkFlag && !IsTempFile(context->DestPath, context->DestDevice, context->DestInode, item->Name)) {
                if (!KeepLinkBesideDirectory(context, destFile, item, 0, error))
                    return 0;
                continue;
            }
            if (!SourceSubdir(context, item, FindName(destDirs, name), device, error))
                return 0;
        }
        for (const tagTRV_DIR_ITEM* item = dest->GetFileList()->First; item; item = item->Next) {
            std::string_view name(item->Name, item->NameLength);
            // A link that stands where the source has a directory is
            // replaced by that directory, not deleted besides.
            int known = FindName(sourceFiles, name) != nullptr || FindName(sourceDirs, name) != nullptr;
            if (!known && m_SyncMode >= TRV_SYNC_MODE_CSD && m_SyncMode <= TRV_SYNC_MODE_CSAD &&
                name.size() > 3 && name.substr(name.size() - 3) == ".gz")
                known = FindName(sourceFiles, name.substr(0, name.size() - 3)) != nullptr;
            if (known)
                continue;
            if (IsTempFile(context->DestPath, context->DestDevice, context->DestInode, item->Name)) {
                RemoveStaleTemp(context->DestPath, context->Relative, context->DestDevice, context->DestInode, item);
                continue;
            }
            if (!DestFile(context, item, source, error))
                return 0;
        }
        for (const tagTRV_DIR_ITEM* item = dest->GetDirList()->First; item; item = item->Next) {
            const std::string_view name(item->Name, item->NameLength);
            if (FindName(sourceDirs, name) ||
                IsAsideName(context->DestPath, context->DestDevice, context->DestInode, item->Name))
                continue;
            // Removed already, before the source's file of its name, or
            // left with it by a two-way run.
            const tagTRV_DIR_ITEM* sourceFile = FindName(sourceFiles, name);
            if (sourceFile && (deletes || twoWay) && !IsTempFile(context->SourcePath, context->SourceDevice, context->SourceInode, sourceFile->Name))
                continue;
            if (!DestSubdir(context, item, source, error))
                return 0;
        }
    } else {
        uint32_t copyError = 0;
        if (!CopyDirectoryTree(context, &copyError)) {
            if (copyError == TRV_ERR_STOP_REQUESTED) {
                *error = copyError;
                return 0;
            }
            if (!HandleDirError(context->SourcePath, copyError, error))
                return 0;
        }
    }
    return StopWait(error);
}

int TRV_SyncScanner::SourceFile(tagTRV_SYNC_CONTEXT* context, const tagTRV_DIR_ITEM* item,
                                const tagTRV_DIR_ITEM* dest, uint32_t* error)
{
    if (IsTempFile(context->SourcePath, context->SourceDevice, context->SourceInode, item->Name)) {
        // A two-way run writes into the source too; never the source of a
        // one-way mode.
        if (IsTwoWay())
            RemoveStaleTemp(context->SourcePath, context->Relative, context->SourceDevice, context->SourceInode, item);
        return 1;
    }
    if (m_HasRules && !IsFileMatching(context->SourcePath, item)) {
        if (GetCurrentStopEvent()->Wait(0) == 1) {
            *error = TRV_ERR_STOP_REQUESTED;
            return 0;
        }
        return 1;
    }
    const int compress = WantsCompress(item);
    std::string destName = item->Name;
    if (compress)
        destName += ".gz";
    if (context->DestPath.size() + 1 + destName.size() >= TRV_SYNC_MAX_PATH || destName.size() > TRV_SYNC_MAX_NAME) {
        if (!HandleDirError(Join(context->DestPath, destName.c_str()), TRV_ERR_PATH_TOO_LONG, error))
            return 0;
        return 1;
    }
    // The destination copy: the plain name from the listing, the ".gz"
    // name looked up on disk.
    int destExists = 0;
    uint64_t destSize = 0;
    uint64_t destTime = 0;
    if (compress) {
        tagTRV_FILE_INFO info{};
        uint32_t infoError = 0;
        if (TRV_GetFileInfo(Join(context->DestPath, destName.c_str()).c_str(), 0, &info, &infoError) &&
            !(info.Attributes & 0x10)) {
            destExists = 1;
            destSize = info.Size;
            destTime = info.FileDate.ModificationDate;
        }
    } else if (dest) {
        destExists = 1;
        destSize = dest->Size;
        destTime = dest->ModificationDate;
    }
    // A link to a file is kept as a link (copied as one, never as its
    // target's content): a link of the same target at its name is up to
    // date whatever its times.
    if (item->LinkFlag && dest && dest->LinkFlag &&
        IsSameLink(Join(context->SourcePath, item->Name), Join(context->DestPath, dest->Name))) {
        RecordFile(context, item->Name, item->Size, item->ModificationDate, item, dest);
        m_Report->AddTotals(item->Size);
        return StopWait(error);
    }
    int32_t type = -1;
    const int32_t coarse = IsCoarse(context);
    if (!destExists) {
        type = TRV_SYNC_ACTION_COPY_TO_DEST;
    } else if (IsTwoWay()) {
        // Both two-way modes keep the same record and conflict rule; the
        // accumulating one only never deletes.
        type = TwoWayChoice(context, item, dest, destSize, destTime);
    } else {
        // Times are equal within the window only where a file system keeps
        // 2-second times.
        const uint64_t seconds = WholeSeconds(item->ModificationDate, destTime);
        const bool timesDiffer = coarse ? seconds > TRV_SYNC_TIME_SECONDS : item->ModificationDate != destTime;
        const bool sourceNewer = item->ModificationDate > destTime && timesDiffer;
        const bool destNewer = destTime > item->ModificationDate && timesDiffer;
        // The time tolerance is for times only: a size that differs is
        // always a change, as rsync's quick check compares size and time
        // (a file changed within the tolerance of its last copy would
        // otherwise stay stale). A compressed copy has a size of its own.
        const bool sizeDiffers = !compress && item->Size != destSize;
        // Within the 2-second window the times tell nothing: the contents
        // are compared, as the two-way modes compare them (a same-size edit
        // a second or two after the last copy, or another content of the
        // same size, is copied). A compressed copy has contents of its own.
        const bool windowDiffers = coarse && !compress && !timesDiffer && !sizeDiffers && dest &&
                                   !item->LinkFlag && !dest->LinkFlag && item->ModificationDate != destTime &&
                                   !TRV_IsSameFileContent(Join(context->SourcePath, item->Name).c_str(),
                                                          item->Device, item->Inode,
                                                          Join(context->DestPath, dest->Name).c_str(), dest->Device,
                                                          dest->Inode);
        switch (m_SyncMode) {
        case TRV_SYNC_MODE_SD:
        case TRV_SYNC_MODE_CSD:
            // A mirror's entry of the other kind (a link where the source
            // has a file, or the reverse) is replaced whatever its size.
            if (timesDiffer || sizeDiffers || windowDiffers || (dest && !dest->LinkFlag != !item->LinkFlag))
                type = TRV_SYNC_ACTION_COPY_TO_DEST;
            break;
        case TRV_SYNC_MODE_SUD:
        case TRV_SYNC_MODE_SAD:
        case TRV_SYNC_MODE_CSUD:
        case TRV_SYNC_MODE_CSAD:
            if (sourceNewer || (sizeDiffers && !destNewer) || windowDiffers)
                type = TRV_SYNC_ACTION_COPY_TO_DEST;
            break;
        default:
            break;
        }
    }
    // A conflict's older edit and the name it keeps, as the action will
    // tell them: a link never takes a file's name (no file turns into a
    // link), and the name is one that neither side holds yet (an earlier
    // conflict's copy is never written over).
    tagTRV_SYNC_ACTION planned{};
    planned.ActionType = type;
    planned.FileName = const_cast<char*>(item->Name);
    planned.SourceTime = item->ModificationDate;
    planned.DestTime = destTime;
    planned.Flags = coarse ? TRV_SYNC_FLAG_COARSE_TIMES : 0;
    std::string conflictName;
    if (type == TRV_SYNC_ACTION_KEEP_CONFLICT) {
        if (item->LinkFlag && !(dest && dest->LinkFlag))
            planned.Flags |= TRV_SYNC_FLAG_CONFLICT_SOURCE;
        else if (!item->LinkFlag && dest && dest->LinkFlag)
            planned.Flags |= TRV_SYNC_FLAG_CONFLICT_DEST;
        const uint64_t keptTime = TRV_SyncReport::IsSourceConflictCopy(&planned) ? item->ModificationDate : destTime;
        uint32_t number = 0;
        conflictName = FreeConflictName(context, item->Name, keptTime, &number);
        planned.Flags |= static_cast<int32_t>(number << TRV_SYNC_FLAG_NUMBER_SHIFT);
        if (conflictName.empty() || context->SourcePath.size() + 1 + conflictName.size() >= TRV_SYNC_MAX_PATH ||
            context->DestPath.size() + 1 + conflictName.size() >= TRV_SYNC_MAX_PATH)
            // No name for the older edit: both stay as they are, reported
            // as the conflict they are.
            return ReportConflictNotKept(context, item->Name, error);
    }
    if (type != -1 &&
        !Emit(type, context->SourcePath, context->DestPath, item->Name, 0, item->Size, destSize,
              item->ModificationDate, destTime, compress, destExists, error,
              Seen(context, 1, Replaced(type, &planned, item, dest)), planned.Flags))
        return 0;
    // What both sides hold once the action is carried out.
    // Each side's time where the run leaves that side's file as it is; a
    // copy's time is what the other side had (its file system may keep it
    // rounded).
    if (type == TRV_SYNC_ACTION_COPY_TO_SRC) {
        RecordFile(context, item->Name, destSize, destTime, nullptr, dest);
    } else if (type == TRV_SYNC_ACTION_KEEP_CONFLICT) {
        const bool sourceOlder = TRV_SyncReport::IsSourceConflictCopy(&planned) == 1;
        RecordFile(context, item->Name, sourceOlder ? destSize : item->Size,
                   sourceOlder ? destTime : item->ModificationDate, sourceOlder ? nullptr : item,
                   sourceOlder ? dest : nullptr);
        RecordFile(context, conflictName, sourceOlder ? item->Size : destSize,
                   sourceOlder ? item->ModificationDate : destTime);
    } else {
        RecordFile(context, item->Name, item->Size, item->ModificationDate, item, type == -1 ? dest : nullptr);
    }
    m_Report->AddTotals(item->Size);
    return StopWait(error);
}

int TRV_SyncScanner::SourceSubdir(tagTRV_SYNC_CONTEXT* context, const tagTRV_DIR_ITEM* item,
                                  const tagTRV_DIR_ITEM* dest, uint64_t device, uint32_t* error)
{
    if (!m_Recursive)
        return 1;
    tagTRV_SYNC_CONTEXT child = Child(context, item->Name);
    SetChildSeen(&child, item, dest);
    if (IsSkippedDir(child.SourcePath, item, device))
        return 1;
    if (child.SourcePath.size() >= TRV_SYNC_MAX_PATH || child.DestPath.size() >= TRV_SYNC_MAX_PATH)
        return HandleDirError(child.SourcePath.size() >= TRV_SYNC_MAX_PATH ? child.SourcePath : child.DestPath,
                              TRV_ERR_DIR_TOO_LONG, error);
    if (m_ExcludeList.IsDirExcluded(child.SourcePath.c_str()))
        return 1;
    uint32_t childError = 0;
    if (!ProcessDirectories(&child, &childError)) {
        if (childError == TRV_ERR_STOP_REQUESTED || childError == TRV_ERR_CRITICAL || childError == TRV_ERR_NO_MEMORY) {
            *error = childError;
            return 0;
        }
        return HandleDirError(child.SourcePath, childError, error);
    }
    return 1;
}

int TRV_SyncScanner::DestFile(tagTRV_SYNC_CONTEXT* context, const tagTRV_DIR_ITEM* item,
                              const TRV_Directory* /*source*/, uint32_t* error)
{
    if (context->SourcePath.size() + 1 + item->NameLength >= TRV_SYNC_MAX_PATH) {
        if (!HandleDirError(Join(context->SourcePath, item->Name), TRV_ERR_PATH_TOO_LONG, error))
            return 0;
        return 1;
    }
    if (m_HasRules && !IsFileMatching(context->DestPath, item)) {
        if (GetCurrentStopEvent()->Wait(0) == 1) {
            *error = TRV_ERR_STOP_REQUESTED;
            return 0;
        }
        return 1;
    }
    m_Report->AddTotals(item->Size);
    int32_t type = -1;
    switch (m_SyncMode) {
    case TRV_SYNC_MODE_STA:
        type = TRV_SYNC_ACTION_COPY_TO_SRC;
        break;
    case TRV_SYNC_MODE_STW:
        // Deleted on the source since the last completed run: deleted
        // here too; never seen on both sides: new here, copied across.
        // Changed here since (or a record without its size and time): the
        // edit is kept, copied across.
        if (UnchangedSinceLastRun(context, item->Name, item->Size, item->ModificationDate, 1, item))
            type = TRV_SYNC_ACTION_DELETE_DEST_FILE;
        else
            type = TRV_SYNC_ACTION_COPY_TO_SRC;
        break;
    case TRV_SYNC_MODE_SD:
    case TRV_SYNC_MODE_SUD:
    case TRV_SYNC_MODE_CSD:
    case TRV_SYNC_MODE_CSUD:
        type = TRV_SYNC_ACTION_DELETE_DEST_FILE;
        break;
    default:
        break;
    }
    if (type != -1) {
        if (!Emit(type, context->SourcePath, context->DestPath, item->Name, 0, 0, item->Size, 0,
                  item->ModificationDate, 0, 0, error, Seen(context, 1, item)))
            return 0;
        if (type == TRV_SYNC_ACTION_COPY_TO_SRC)
            RecordFile(context, item->Name, item->Size, item->ModificationDate, nullptr, item);
    }
    return StopWait(error);
}

int TRV_SyncScanner::DestSubdir(tagTRV_SYNC_CONTEXT* context, const tagTRV_DIR_ITEM* item,
                                const TRV_Directory* /*source*/, uint32_t* error)
{
    if (!m_Recursive)
        return 1;
    const bool deletes = DeletesDest();
    // A link in the destination that stands where the source has nothing:
    // removed as a link by the modes that delete, never followed into the
    // tree it leads to (also with "Process Directory Links and Junctions").
    if (item->LinkFlag && (!m_FollowLinks || deletes)) {
        if (deletes)
            return Emit(TRV_SYNC_ACTION_DELETE_DEST_FILE, context->SourcePath, context->DestPath, item->Name, 0, 0,
                        item->Size, 0, item->ModificationDate, 0, 0, error, Seen(context, 1, item));
        return 1;
    }
    tagTRV_SYNC_CONTEXT child = Child(context, item->Name);
    SetChildSeen(&child, nullptr, item);
    if (child.SourcePath.size() >= TRV_SYNC_MAX_PATH || child.DestPath.size() >= TRV_SYNC_MAX_PATH)
        return HandleDirError(child.SourcePath.size() >= TRV_SYNC_MAX_PATH ? child.SourcePath : child.DestPath,
                              TRV_ERR_DIR_TOO_LONG, error);
    if (m_ExcludeList.IsDirExcluded(child.DestPath.c_str()))
        return 1;
    uint32_t childError = 0;
    int result = 1;
    switch (m_SyncMode) {
    case TRV_SYNC_MODE_STA: {
        tagTRV_SYNC_CONTEXT back = child;
        back.SourcePath = child.DestPath;
        back.DestPath = child.SourcePath;
        back.Reversed = !context->Reversed;
        std::swap(back.SourceDevice, back.DestDevice);
        std::swap(back.SourceInode, back.DestInode);
        result = CopyDirectoryTree(&back, &childError);
        break;
    }
    case TRV_SYNC_MODE_STW:
        if (m_State && m_State->Contains(context->Pair, child.Relative, 1)) {
            int kept = 0;
            child.InDeletedTree = 1;
            result = DeleteDirectoryTree(&child, &kept, &childError);
        } else {
            tagTRV_SYNC_CONTEXT back = child;
            back.SourcePath = child.DestPath;
            back.DestPath = child.SourcePath;
            back.Reversed = !context->Reversed;
            std::swap(back.SourceDevice, back.DestDevice);
            std::swap(back.SourceInode, back.DestInode);
            result = CopyDirectoryTree(&back, &childError);
        }
        break;
    case TRV_SYNC_MODE_SD:
    case TRV_SYNC_MODE_SUD:
    case TRV_SYNC_MODE_CSD:
    case TRV_SYNC_MODE_CSUD:
        child.InDeletedTree = 1;
        return DeleteDestTree(&child, error) && StopWait(error);
    default:
        break;
    }
    if (!result) {
        if (childError == TRV_ERR_STOP_REQUESTED || childError == TRV_ERR_NO_MEMORY) {
            *error = childError;
            return 0;
        }
        return HandleDirError(child.DestPath, childError, error);
    }
    return StopWait(error);
}

int TRV_SyncScanner::KeepLinkBesideDirectory(tagTRV_SYNC_CONTEXT* context, const tagTRV_DIR_ITEM* link,
                                             const tagTRV_DIR_ITEM* directory, int linkOnSource, uint32_t* error)
{
    const std::string& linkSide = linkOnSource ? context->SourcePath : context->DestPath;
    // Left as they are where the rules leave the link out or the directory
    // is excluded.
    if (m_HasRules && !IsFileMatching(linkSide, link))
        return 1;
    if (m_ExcludeList.IsDirExcluded(Join(context->SourcePath, link->Name).c_str()) ||
        m_ExcludeList.IsDirExcluded(Join(context->DestPath, link->Name).c_str()))
        return 1;
    uint32_t number = 0;
    const std::string kept = FreeConflictName(context, link->Name, link->ModificationDate, &number);
    if (kept.empty() || context->SourcePath.size() + 1 + kept.size() >= TRV_SYNC_MAX_PATH ||
        context->DestPath.size() + 1 + kept.size() >= TRV_SYNC_MAX_PATH)
        return ReportConflictNotKept(context, link->Name, error);
    // The directory, made where the link stood (the link renamed first),
    // and its contents.
    tagTRV_SYNC_CONTEXT child = Child(context, link->Name);
    SetChildSeen(&child, linkOnSource ? nullptr : directory, linkOnSource ? directory : nullptr);
    tagTRV_SYNC_CONTEXT tree = child;
    if (linkOnSource) {
        tree.SourcePath = child.DestPath;
        tree.DestPath = child.SourcePath;
        tree.Reversed = !context->Reversed;
        std::swap(tree.SourceDevice, tree.DestDevice);
        std::swap(tree.SourceInode, tree.DestInode);
    }
    uint32_t treeError = 0;
    const int32_t flags = TRV_SYNC_FLAG_KEEP_LINK | static_cast<int32_t>(number << TRV_SYNC_FLAG_NUMBER_SHIFT);
    if (!CopyDirectoryTree(&tree, &treeError, flags, link->ModificationDate)) {
        if (treeError == TRV_ERR_STOP_REQUESTED || treeError == TRV_ERR_NO_MEMORY) {
            *error = treeError;
            return 0;
        }
        return HandleDirError(tree.SourcePath, treeError, error);
    }
    // Then the link, under its conflict name, to the directory's side.
    if (linkOnSource) {
        if (!Emit(TRV_SYNC_ACTION_COPY_TO_DEST, context->SourcePath, context->DestPath, kept.c_str(), 0, link->Size,
                  0, link->ModificationDate, 0, 0, 0, error, Seen(context, 1, link)))
            return 0;
    } else if (!Emit(TRV_SYNC_ACTION_COPY_TO_SRC, context->SourcePath, context->DestPath, kept.c_str(), 0, 0,
                     link->Size, 0, link->ModificationDate, 0, 0, error, Seen(context, 1, link))) {
        return 0;
    }
    RecordFile(context, kept, link->Size, link->ModificationDate);
    m_Report->AddTotals(link->Size);
    return StopWait(error);
}

int TRV_SyncScanner::CopyDirectoryTree(tagTRV_SYNC_CONTEXT* context, uint32_t* error, int32_t flags,
                                       uint64_t linkTime)
{
    const std::string& from = context->SourcePath;
    const std::string& to = context->DestPath;
    if (from.size() >= TRV_SYNC_MAX_PATH || to.size() >= TRV_SYNC_MAX_PATH)
        return HandleDirError(from.size() >= TRV_SYNC_MAX_PATH ? from : to, TRV_ERR_DIR_TOO_LONG, error);
    if (m_CrashLog)
        m_Manager->GetUserConfig()->GetCrashLog()->AddMessage(0, "%-20s %s", "Copy Directory Tree:", from.c_str());
    if (m_ExcludeList.IsDirExcluded(from.c_str()) || m_ExcludeList.IsDirExcluded(to.c_str()))
        return 1;
    if (!Emit(TRV_SYNC_ACTION_CREATE_DEST_DIR, from, to, nullptr, 0, 0, 0, 0, linkTime, 0, 0, error,
              Seen(context, 1, nullptr), flags))
        return 0;
    RecordDirectory(context);
    ListingLease lease;
    TRV_Directory* listing = lease.Get();
    uint32_t listError = 0;
    if (!ListDirectory(from, context->Depth, listing, &context->SourceDevice, &context->SourceInode, &listError))
        return HandleDirError(from, listError, error);
    tagTRV_FILE_INFO own{};
    uint32_t infoError = 0;
    const uint64_t device = TRV_GetFileInfo(from.c_str(), 0, &own, &infoError) ? own.Device : 0;
    for (const tagTRV_DIR_ITEM* item = listing->GetFileList()->First; item; item = item->Next) {
        if (IsTempFile(from, context->SourceDevice, context->SourceInode, item->Name)) {
            // A tree only one side of a two-way pair has: that side is
            // written too (a killed run's temporary in a directory renamed
            // since is met here).
            if (IsTwoWay())
                RemoveStaleTemp(from, context->Relative, context->SourceDevice, context->SourceInode, item);
            continue;
        }
        if (m_HasRules && !IsFileMatching(from, item))
            continue;
        const int compress = context->Reversed ? 0 : WantsCompress(item);
        const size_t nameLength = item->NameLength + (compress ? 3 : 0);
        if (from.size() + 1 + item->NameLength >= TRV_SYNC_MAX_PATH || to.size() + 1 + nameLength >= TRV_SYNC_MAX_PATH ||
            nameLength > TRV_SYNC_MAX_NAME) {
            if (!HandleDirError(Join(to, item->Name), TRV_ERR_PATH_TOO_LONG, error))
                return 0;
            continue;
        }
        if (!Emit(TRV_SYNC_ACTION_COPY_TO_DEST, from, to, item->Name, 0, item->Size, 0, item->ModificationDate, 0,
                  compress, 0, error, Seen(context, 1, item)))
            return 0;
        RecordFile(context, item->Name, item->Size, item->ModificationDate, item, nullptr);
        m_Report->AddTotals(item->Size);
        if (!StopWait(error))
            return 0;
    }
    for (const tagTRV_DIR_ITEM* item = listing->GetDirList()->First; item; item = item->Next) {
        tagTRV_SYNC_CONTEXT child = Child(context, item->Name);
        SetChildSeen(&child, item, nullptr);
        if (IsSkippedDir(child.SourcePath, item, device))
            continue;
        uint32_t childError = 0;
        if (!CopyDirectoryTree(&child, &childError)) {
            if (childError == TRV_ERR_STOP_REQUESTED || childError == TRV_ERR_NO_MEMORY) {
                *error = childError;
                return 0;
            }
            if (!HandleDirError(child.SourcePath, childError, error))
                return 0;
        }
    }
    return StopWait(error);
}

// What a destination-only tree removed whole comes to: each file and
// directory logged and counted as the scan's deletions are, the checks of
// the usual way (path lengths, excluded directories, a stop, a pause and the
// file delay between files) asked entry by entry.
class TRV_SyncScanner::AsideTreeSink final : public TRV_TreeRemovalSink {
public:
    explicit AsideTreeSink(TRV_SyncScanner* scanner)
        : m_Scanner(scanner), m_StopEvent(scanner->GetCurrentStopEvent())
    {
    }

    uint32_t GetError() const { return m_Error; }

    // With a file delay one file goes after another, as the user set it.
    int Workers() const override { return m_Scanner->m_FileDelay ? 1 : 3; }

    int Removing(const std::string& dir, const char* name, const struct stat& entry) override
    {
        const bool tooLong = dir.size() + 1 + strlen(name) >= TRV_SYNC_MAX_PATH;
        if (!S_ISDIR(entry.st_mode))
            return tooLong ? Refused(Join(dir, name), TRV_ERR_PATH_TOO_LONG) : 1;
        const std::string path = Join(dir, name);
        if (tooLong)
            return Refused(path, TRV_ERR_DIR_TOO_LONG);
        if (m_Scanner->m_ExcludeList.IsDirExcluded(path.c_str()))
            return 0;
        if (m_Scanner->m_CrashLog)
            m_Scanner->m_Manager->GetUserConfig()->GetCrashLog()->AddMessage(0, "%-20s %s", "Delete Directory Tree:",
                                                                               path.c_str());
        return 1;
    }

    int Removed(const std::string& dir, const char* name, const struct stat& entry) override
    {
        if (S_ISDIR(entry.st_mode))
            return FinishDir(Join(dir, name), 1, TRV_ERR_NONE);
        tagTRV_SYNC_ACTION action{};
        const uint64_t size = S_ISREG(entry.st_mode) ? static_cast<uint64_t>(entry.st_size) : 0;
        Describe(&action, dir, name, entry, size);
        // The path is only said of a file that stays.
        m_Scanner->m_Manager->FinishTreeFileDeletion(&action, dir, std::string(), 1, TRV_ERR_NONE);
        m_Scanner->m_Report->AddTotals(size);
        TRV_TestStopAt("crew");
        // The file delay between every two files; without one the pause
        // and the stop are looked at every few files (a millisecond or so
        // of deletions), not each time.
        if (!m_Scanner->m_FileDelay && ++m_SinceLook < kFilesBetweenLooks)
            return 1;
        m_SinceLook = 0;
        // The scanning thread's stop, from whichever thread removes.
        return m_Scanner->StopWait(m_StopEvent, &m_Error) ? 1 : -1;
    }

    void MountPointKept(const std::string& path) override
    {
        m_Scanner->m_Manager->GetRunState()->GetMountPointsLeft()->Add(path);
    }

    int Failed(const std::string& path, int what, uint32_t error) override
    {
        if (what == TRV_TREE_FAILED_LIST)
            return Refused(path, error);
        if (what == TRV_TREE_FAILED_DIR)
            return FinishDir(path, 0, error);
        const size_t slash = path.rfind('/');
        const std::string dir = slash == 0 ? std::string("/") : path.substr(0, slash);
        const std::string fileName = path.substr(slash + 1);
        tagTRV_SYNC_ACTION action{};
        const struct stat none {};
        Describe(&action, dir, fileName.c_str(), none, 0);
        m_Scanner->m_Manager->FinishTreeFileDeletion(&action, dir, path, 0, error);
        return 1;
    }

private:
    // A directory or file the scan cannot take: said as the usual way says
    // it; -1 when the run must end.
    int Refused(const std::string& path, uint32_t code)
    {
        uint32_t error = 0;
        if (!m_Scanner->HandleDirError(path, code, &error)) {
            m_Error = error ? error : TRV_ERR_CRITICAL;
            return -1;
        }
        return 0;
    }

    // A directory removed (ok) or not, logged as the manager's deletions
    // are; -1 when the run must end on it.
    int FinishDir(const std::string& path, int ok, uint32_t error)
    {
        tagTRV_SYNC_ACTION action{};
        action.Selected = 1;
        action.SourceDirId = -1;
        action.ActionType = TRV_SYNC_ACTION_DELETE_DEST_DIR;
        action.DestDirId = static_cast<int32_t>(m_Scanner->m_Report->GetPathId(path.c_str()));
        if (m_Scanner->m_Manager->FinishTreeDirDeletion(&action, path, ok, error))
            return 1;
        m_Error = TRV_ERR_CRITICAL;
        return -1;
    }

    void Describe(tagTRV_SYNC_ACTION* action, const std::string& dir, const char* name, const struct stat& entry,
                  uint64_t size)
    {
        action->Selected = 1;
        action->SourceDirId = -1;
        action->ActionType = TRV_SYNC_ACTION_DELETE_DEST_FILE;
        // The files of a directory come one after another.
        if (dir != m_LastDir) {
            m_LastDir = dir;
            m_LastDirId = static_cast<int32_t>(m_Scanner->m_Report->GetPathId(dir.c_str()));
        }
        action->DestDirId = m_LastDirId;
        // Read only (the log copies what it keeps).
        action->FileName = const_cast<char*>(name);
        action->DestSize = size;
        action->DestTime = entry.st_mtim.tv_sec || entry.st_mtim.tv_nsec
                               ? TRV_UnixTimeToAbsTime(entry.st_mtim.tv_sec,
                                                       static_cast<uint32_t>(entry.st_mtim.tv_nsec))
                               : 0;
        action->FileChangeTime = entry.st_ctim.tv_sec || entry.st_ctim.tv_nsec
                                     ? TRV_UnixTimeToAbsTime(entry.st_ctim.tv_sec,
                                                             static_cast<uint32_t>(entry.st_ctim.tv_nsec))
                                     : 0;
        action->FileDevice = static_cast<uint64_t>(entry.st_dev);
        action->FileInode = static_cast<uint64_t>(entry.st_ino);
    }

    static constexpr uint32_t kFilesBetweenLooks = 32;

    TRV_SyncScanner* m_Scanner;
    TRV_Event* m_StopEvent;
    uint32_t m_Error = 0;
    uint32_t m_SinceLook = 0;
    std::string m_LastDir;
    int32_t m_LastDirId = -1;
};

int TRV_SyncScanner::DeleteTreeAside(tagTRV_SYNC_CONTEXT* context, int* kept, int* taken, uint32_t* error)
{
    const std::string& path = context->DestPath;
    const std::string root = m_Manager->FindDestRoot(path);
    *taken = 0;
    if (root.empty() || root == path)
        return 1;
    AsideTreeSink sink(this);
    uint32_t code = 0;
    // The aside name recorded before it is made.
    t_Deleter.SetAsideJournal(m_Manager->GetTempJournal());
    const int done =
        t_Deleter.RemoveTreeAside(root.c_str(), path.c_str(), context->DestDevice, context->DestInode, &sink, &code);
    if (done == TRV_TREE_ASIDE_NOT_SET)
        return 1;
    *taken = 1;
    *kept = done == TRV_TREE_ASIDE_REMOVED ? 0 : 1;
    if (done == TRV_TREE_ASIDE_STOPPED || sink.GetError()) {
        *error = sink.GetError() ? sink.GetError() : TRV_ERR_STOP_REQUESTED;
        return 0;
    }
    return StopWait(error);
}

int TRV_SyncScanner::EnsureSourceDir(tagTRV_SYNC_CONTEXT* context, uint32_t* error)
{
    if (context->SourceMade || !context->InDeletedTree)
        return 1;
    if (context->Parent && !EnsureSourceDir(context->Parent, error))
        return 0;
    context->SourceMade = 1;
    return Emit(TRV_SYNC_ACTION_CREATE_DEST_DIR, context->DestPath, context->SourcePath, nullptr, 0, 0, 0, 0, 0, 0,
                0, error, Seen(context, 0, nullptr));
}

int TRV_SyncScanner::DeleteDirectoryTree(tagTRV_SYNC_CONTEXT* context, int* kept, uint32_t* error)
{
    const std::string& path = context->DestPath;
    if (path.size() >= TRV_SYNC_MAX_PATH) {
        *kept = 1;
        return HandleDirError(path, TRV_ERR_DIR_TOO_LONG, error);
    }
    if (m_ExcludeList.IsDirExcluded(path.c_str())) {
        *kept = 1;
        return 1;
    }
    // A mount point (another file system, a bind mount) stays with all it
    // shows, as rm --one-file-system leaves it; the run says so.
    if (TRV_IsMountRoot(path.c_str())) {
        *kept = 1;
        m_Manager->GetRunState()->GetMountPointsLeft()->Add(path);
        return 1;
    }
    if (m_CrashLog)
        m_Manager->GetUserConfig()->GetCrashLog()->AddMessage(0, "%-20s %s", "Delete Directory Tree:", path.c_str());
    // A mirror that deletes as it scans takes a tree of no selection's
    // files whole.
    if (m_Manager->GetProcessMode() == TRV_SYNC_PROCESS_STREAM && m_SyncMode != TRV_SYNC_MODE_STW && !m_HasRules) {
        int taken = 0;
        const int done = DeleteTreeAside(context, kept, &taken, error);
        if (taken)
            return done;
    }
    ListingLease lease;
    TRV_Directory* listing = lease.Get();
    uint32_t listError = 0;
    if (!ListDirectory(path, context->Depth, listing, &context->DestDevice, &context->DestInode, &listError)) {
        *kept = 1;
        return HandleDirError(path, listError, error);
    }
    const bool twoWay = m_SyncMode == TRV_SYNC_MODE_STW;
    for (const tagTRV_DIR_ITEM* item = listing->GetFileList()->First; item; item = item->Next) {
        if (path.size() + 1 + item->NameLength >= TRV_SYNC_MAX_PATH) {
            *kept = 1;
            if (!HandleDirError(Join(path, item->Name), TRV_ERR_PATH_TOO_LONG, error))
                return 0;
            continue;
        }
        // A file the rules do not select stays, and its directory with it.
        if (m_HasRules && !IsFileMatching(path, item)) {
            *kept = 1;
            continue;
        }
        if (twoWay && !UnchangedSinceLastRun(context, item->Name, item->Size, item->ModificationDate, 1, item)) {
            // New or changed on the destination since the last run: copied
            // across.
            *kept = 1;
            if (!EnsureSourceDir(context, error) ||
                !Emit(TRV_SYNC_ACTION_COPY_TO_DEST, path, context->SourcePath, item->Name, 0, item->Size, 0,
                      item->ModificationDate, 0, 0, 0, error, Seen(context, 0, item)))
                return 0;
            RecordFile(context, item->Name, item->Size, item->ModificationDate, nullptr, item);
            m_Report->AddTotals(item->Size);
            continue;
        }
        if (!Emit(TRV_SYNC_ACTION_DELETE_DEST_FILE, std::string(), path, item->Name, -1, 0, item->Size, 0,
                  item->ModificationDate, 0, 0, error, Seen(context, 1, item)))
            return 0;
        m_Report->AddTotals(item->Size);
        if (!StopWait(error))
            return 0;
    }
    for (const tagTRV_DIR_ITEM* item = listing->GetDirList()->First; item; item = item->Next) {
        if (item->LinkFlag) {
            // Removed as a link, never followed.
            if (!Emit(TRV_SYNC_ACTION_DELETE_DEST_FILE, std::string(), path, item->Name, -1, 0, 0, 0,
                      item->ModificationDate, 0, 0, error, Seen(context, 1, item)))
                return 0;
            continue;
        }
        tagTRV_SYNC_CONTEXT child = Child(context, item->Name);
        SetChildSeen(&child, nullptr, item);
        child.InDeletedTree = 1;
        int childKept = 0;
        uint32_t childError = 0;
        if (!DeleteDirectoryTree(&child, &childKept, &childError)) {
            if (childError == TRV_ERR_STOP_REQUESTED || childError == TRV_ERR_NO_MEMORY) {
                *error = childError;
                return 0;
            }
            childKept = 1;
            if (!HandleDirError(child.DestPath, childError, error))
                return 0;
        }
        if (childKept)
            *kept = 1;
    }
    if (!*kept && !Emit(TRV_SYNC_ACTION_DELETE_DEST_DIR, std::string(), path, nullptr, -1, 0, 0, 0, 0, 0, 0, error,
                        Seen(context, 1, nullptr)))
        return 0;
    // Kept with an edit copied back into its source side's new directory:
    // on both sides once the run ends.
    if (*kept && context->SourceMade)
        RecordDirectory(context);
    return StopWait(error);
}
