/*
 * Compares a local tree with its counterpart on the server, directory by directory, and queues the
 * differences as actions without copying or deleting anything itself. ThreadFunc takes a directory
 * from the engine and hands it to DoScan, which queues a whole-tree upload when the destination is
 * missing and otherwise lets SyncDirectory pair the entries. Subdirectories present on both sides
 * return to the engine's scan list. In STW mode VisitTree also walks trees found on one side, to
 * compare them with the last run or to record them for the next.
 */
#include "rts/TRV_SsyncScanner.h"

#include <cinttypes>
#include <cstring>
#include <map>

#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "fs/TRV_Directory.h"
#include "fs/TRV_FileSystem.h"
#include "rts/TRV_SsyncManager.h"
#include "settings/TRV_SsyncOperation.h"
#include "settings/TRV_SyncOperation.h"
#include "threads/TRV_Event.h"

namespace {

constexpr uint32_t kScanWait = 100;
// Files and subdirectories with their details, names starting with "."
// included (a mirror keeps them).
constexpr uint32_t kSsyncParse = TRV_DIR_PARSE_FILES | TRV_DIR_PARSE_DIRS | TRV_DIR_PARSE_DETAILS | TRV_DIR_PARSE_HIDDEN;

// Adds a slash unless the directory already ends in one, so "/" and "etc" give "/etc" rather than
// "//etc", and "/srv" and "a" give "/srv/a". The spelling matters because the joined local path is
// what the engine is asked to record and to look up.
std::string JoinSsync(const std::string& directory, const std::string& name)
{
    if (!directory.empty() && directory.back() == '/')
        return directory + name;
    return directory + "/" + name;
}

}  // namespace

// The engine must not be null, as its operation is read in the initializer list. The sync mode is
// copied once, so a scanner keeps one mode for its lifetime.
TRV_SsyncScanner::TRV_SsyncScanner(TRV_SsyncManager* engine)
    : m_Engine(engine), m_SyncMode(engine->GetSsyncOperation()->GetSyncMode())
{
    SetObjectValid(TRV_ThreadObj::IsObjectValid());
}

TRV_SsyncScanner::~TRV_SsyncScanner()
{
    StopProcess();
}

int TRV_SsyncScanner::StartProcess(uint32_t* error)
{
    if (m_Status == TRV_STATUS_RUNNING) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SsyncScanner::StartProcess: already running");
        *error = TRV_ERR_INVALID;
        return 0;
    }
    if (!m_Engine->ConnectToServer(&m_Transfer, error))
        return 0;
    m_Status = TRV_STATUS_RUNNING;
    if (!Lock("TRV_SsyncScanner::StartProcess", error)) {
        // Leaves the running state again, so StopProcess does not unlock after a failed Lock and
        // StartProcess can be called once more.
        m_Status = 0;
        return 0;
    }
    return 1;
}

// Does nothing unless the scanner is running, so the destructor can repeat a stop that has already
// been made.
int TRV_SsyncScanner::StopProcess()
{
    if (m_Status == TRV_STATUS_RUNNING) {
        Unlock(__FILE__);
        m_Transfer.Disconnect();
        m_Status = TRV_STATUS_COMPLETED;
    }
    return 1;
}

uint32_t TRV_SsyncScanner::ThreadFunc()
{
    for (;;) {
        std::string source;
        uint32_t depth = 0;
        if (m_Engine->GetNextScanDir(kScanWait, &source, &depth)) {
            uint32_t error = 0;
            DoScan(source, depth, &error);
            // Called for a failed scan too, so each directory taken is matched by one completion.
            // Subdirectories found by DoScan are on the scan list by then, before their parent
            // counts as done.
            m_Engine->ScanTaskCompleted();
        }
        // Serves as both the pause between directories and the stop check; a stop is noticed here,
        // after the current directory has been dealt with.
        if (GetStopEvent()->Wait(m_Engine->GetFileDelay()) == 1)
            break;
    }
    return 1;
}

int TRV_SsyncScanner::DoScan(const std::string& source, uint32_t depth, uint32_t* error)
{
    if (m_SyncMode > TRV_SSYNC_MODE_MAX) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SsyncScanner::SyncSourceFiles: unsupported sync mode - %" PRIu32, m_SyncMode);
        *error = TRV_ERR_INVALID;
        return 0;
    }
    const std::string dest = m_Engine->BuildDestName(source);
    // A source directory gone since it was listed: nothing to do (the
    // other side's copy is never deleted on a guess).
    if (!TRV_IsDirExists(source.c_str()))
        return 1;
    TRV_NetTransport* transport = m_Transfer.GetTransport();
    if (!transport) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SsyncScanner::IsDestPathExists: sync scanner is not connected");
        *error = TRV_ERR_INVALID;
        return 0;
    }
    uint32_t code = 0;
    // A result of 0 can mean a missing directory or a failed query, and the code tells them apart:
    // 0, ENOENT and TRV_ERR_NOT_FOUND mean missing. Any other code has to end the scan here, or a
    // lost connection would look like an absent destination and queue an upload of the whole tree.
    if (!transport->IsDirectoryExists(dest.c_str(), &code)) {
        if (code && code != ENOENT && code != TRV_ERR_NOT_FOUND) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SsyncScanner::IsDestPathExists: cannot communicate with Harbrook Server (ERR:%" PRIu32
                          ")",
                       code);
            m_Engine->AddProcessError("Cannot Parse Destination Directory", dest.c_str(), code);
            *error = code;
            return 0;
        }
        // The whole tree is one action.
        m_Engine->AddTotalDirs(1);
        if (!m_Engine->Enqueue(TRV_SSYNC_UPLOAD_DIR, source, dest, 0, 0, error))
            return 0;
        if (m_SyncMode == TRV_SYNC_MODE_STW)
            RecordTree(source, dest, 0, depth);
        return 1;
    }
    return SyncDirectory(source, dest, depth, error);
}

// Compares one level in four passes: source directories, destination-only directories, source
// files, destination-only files. A type of 0 means the mode asks for no action. A failed Enqueue
// or AddScanDir ends the passes at once with 0; actions queued before it are not taken back.
int TRV_SsyncScanner::SyncDirectory(const std::string& source, const std::string& dest, uint32_t depth,
                                    uint32_t* error)
{
    TRV_Directory local;
    uint32_t code = 0;
    if (!local.Parse(source.c_str(), "*", kSsyncParse, 0, 0, &code)) {
        *error = code;
        return m_Engine->HandleParseError("Cannot Parse Source Directory", source.c_str(), code);
    }
    std::vector<tagTRV_NET_DIR_ENTRY> remote;
    TRV_NetTransport* transport = m_Transfer.GetTransport();
    // Both listings must succeed before pairing starts: an empty list from a failed read would
    // make the entries on the other side look new or deleted.
    if (!transport || !transport->ListDirectory(dest.c_str(), &remote, &code)) {
        if (!transport)
            code = TRV_ERR_INVALID;
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SsyncScanner::ParseDestDir: cannot communicate with Harbrook Server (ERR:%" PRIu32 ")",
                   code);
        *error = code;
        return m_Engine->HandleParseError("Cannot Parse Destination Directory", dest.c_str(), code);
    }
    // The maps point into remote, which therefore must not grow or be reordered while they are in
    // use. Entries of types other than 0 and 1 go into neither map.
    std::map<std::string, const tagTRV_NET_DIR_ENTRY*> remoteFiles;
    std::map<std::string, const tagTRV_NET_DIR_ENTRY*> remoteDirs;
    for (const tagTRV_NET_DIR_ENTRY& entry : remote) {
        if (entry.Type == 0)
            remoteFiles[entry.Name] = &entry;
        else if (entry.Type == 1)
            remoteDirs[entry.Name] = &entry;
    }
    const uint32_t mode = m_SyncMode;
    // STW and STA both copy newer files back to the source. They differ in that STA never queues a
    // deletion, while STW uses the record of the last run to tell a deleted item from a new one.
    const int twoWay = mode == TRV_SYNC_MODE_STW || mode == TRV_SYNC_MODE_STA;

    // Subdirectories of the source.
    for (const tagTRV_DIR_ITEM* item = local.GetDirList()->First; item; item = item->Next) {
        if (item->LinkFlag || m_Engine->IsPseudoFs(item->Device))
            continue;
        const std::string from = JoinSsync(source, item->Name);
        const std::string to = JoinSsync(dest, item->Name);
        if (m_Engine->IsDirExcluded(from, to))
            continue;
        if (remoteDirs.count(item->Name)) {
            m_Engine->RecordBoth(from, 1);
            if (!m_Engine->AddScanDir(from, depth + 1)) {
                *error = TRV_ERR_NO_MEMORY;
                return 0;
            }
            continue;
        }
        m_Engine->AddTotalDirs(1);
        // Two-way: gone from the destination since the last completed run
        // saw it there, so it goes on this side too, unless something in it
        // changed here since (an edit is copied back, never deleted).
        const int deleted = mode == TRV_SYNC_MODE_STW && m_Engine->WasOnBothSides(from, 1) &&
                            IsTreeUnchanged(from, to, 0, depth + 1);
        if (!m_Engine->Enqueue(deleted ? TRV_SSYNC_DELETE_SOURCE_DIR : TRV_SSYNC_UPLOAD_DIR, from, to, 0, 0, error))
            return 0;
        if (mode == TRV_SYNC_MODE_STW && !deleted)
            RecordTree(from, to, 0, depth + 1);
    }
    // Subdirectories found only on the destination.
    for (const auto& [name, entry] : remoteDirs) {
        if (local.IsDirExists(name.c_str()))
            continue;
        const std::string from = JoinSsync(source, name);
        const std::string to = JoinSsync(dest, name);
        if (m_Engine->IsDirExcluded(from, to))
            continue;
        // SD and SUD delete what the source lacks and STA fetches it. STW deletes only a tree that
        // was on both sides and has not changed on the destination since; with one new or edited
        // file in it, the whole directory is downloaded instead.
        uint32_t type = 0;
        if (mode == TRV_SYNC_MODE_SD || mode == TRV_SYNC_MODE_SUD)
            type = TRV_SSYNC_DELETE_DEST_DIR;
        else if (mode == TRV_SYNC_MODE_STA)
            type = TRV_SSYNC_DOWNLOAD_DIR;
        else if (mode == TRV_SYNC_MODE_STW)
            type = m_Engine->WasOnBothSides(from, 1) && IsTreeUnchanged(from, to, 1, depth + 1)
                       ? TRV_SSYNC_DELETE_DEST_DIR
                       : TRV_SSYNC_DOWNLOAD_DIR;
        if (type && !m_Engine->Enqueue(type, from, to, 0, 0, error))
            return 0;
        if (mode == TRV_SYNC_MODE_STW && type == TRV_SSYNC_DOWNLOAD_DIR)
            RecordTree(from, to, 1, depth + 1);
    }
    // Files of the source.
    for (const tagTRV_DIR_ITEM* item = local.GetFileList()->First; item; item = item->Next) {
        // Links and special files do not travel over the transport.
        if (item->LinkFlag || (item->Attributes & TRV_FILE_ATTRIBUTE_SYSTEM))
            continue;
        if (!m_Engine->EvaluateFile(source, item->Name, item->Size, item->ModificationDate, item->Attributes))
            continue;
        m_Engine->AddTotalFiles(1, item->Size);
        const std::string from = JoinSsync(source, item->Name);
        const std::string to = JoinSsync(dest, item->Name);
        auto found = remoteFiles.find(item->Name);
        if (found == remoteFiles.end()) {
            // In STW a file missing from the destination was either deleted there or is new or
            // edited here. If the last run recorded 10 bytes at time 500 and the file still has
            // both, it is deleted here as well; with time 600 it is uploaded.
            const int deleted =
                mode == TRV_SYNC_MODE_STW && m_Engine->IsUnchangedSinceLastRun(from, item->Size, item->ModificationDate);
            if (!m_Engine->Enqueue(deleted ? TRV_SSYNC_DELETE_SOURCE_FILE : TRV_SSYNC_UPLOAD_FILE, from, to,
                                   item->Size, 0, error))
                return 0;
            if (!deleted)
                m_Engine->RecordBothFile(from, item->Size, item->ModificationDate);
            continue;
        }
        const uint64_t s = item->ModificationDate;
        const uint64_t d = found->second->ModificationTime;
        m_Engine->RecordBoth(from, 0);
        if (s == d) {
            m_Engine->RecordBothFile(from, item->Size, s);
            continue;
        }
        uint32_t type = 0;
        uint64_t size = item->Size;
        // With s = 100 and d = 200, SD still uploads because the source wins regardless of age,
        // STW and STA download the newer copy, and SUD leaves type at 0 and queues nothing. With s
        // = 200 and d = 100 all of them upload.
        if (mode == TRV_SYNC_MODE_SD || s > d) {
            type = TRV_SSYNC_UPLOAD_FILE;
        } else if (twoWay) {
            type = TRV_SSYNC_DOWNLOAD_FILE;
            size = found->second->Size;
        }
        if (type && !m_Engine->Enqueue(type, from, to, size, 1, error))
            return 0;
        // Uploads and downloads keep the file's time.
        m_Engine->RecordBothFile(from, size, type == TRV_SSYNC_DOWNLOAD_FILE ? d : s);
    }
    // Files found only on the destination.
    for (const auto& [name, entry] : remoteFiles) {
        if (local.IsFileExists(name.c_str()))
            continue;
        if (!m_Engine->EvaluateFile(dest, name.c_str(), entry->Size, entry->ModificationTime, 0))
            continue;
        const std::string from = JoinSsync(source, name);
        const std::string to = JoinSsync(dest, name);
        uint32_t type = 0;
        if (mode == TRV_SYNC_MODE_SD || mode == TRV_SYNC_MODE_SUD)
            type = TRV_SSYNC_DELETE_DEST_FILE;
        else if (mode == TRV_SYNC_MODE_STA)
            type = TRV_SSYNC_DOWNLOAD_FILE;
        else if (mode == TRV_SYNC_MODE_STW)
            type = m_Engine->IsUnchangedSinceLastRun(from, entry->Size, entry->ModificationTime)
                       ? TRV_SSYNC_DELETE_DEST_FILE
                       : TRV_SSYNC_DOWNLOAD_FILE;
        if (type && !m_Engine->Enqueue(type, from, to, entry->Size, 0, error))
            return 0;
        if (type == TRV_SSYNC_DOWNLOAD_FILE)
            m_Engine->RecordBothFile(from, entry->Size, entry->ModificationTime);
    }
    return 1;
}

// Stops at the first item that was not on both sides or has changed, and a tree that cannot be
// read gives 0 too, so doubt leads to a copy rather than a deletion. The top directory itself is
// not visited, which is why SyncDirectory asks WasOnBothSides about it first.
int TRV_SsyncScanner::IsTreeUnchanged(const std::string& local, const std::string& remote, int remoteSide,
                                      uint32_t depth)
{
    return VisitTree(local, remote, remoteSide, depth,
                     [this](const std::string& from, int directory, uint64_t size, uint64_t time) {
                         return directory ? m_Engine->WasOnBothSides(from, 1)
                                          : m_Engine->IsUnchangedSinceLastRun(from, size, time);
                     });
}

void TRV_SsyncScanner::RecordTree(const std::string& local, const std::string& remote, int remoteSide,
                                  uint32_t depth)
{
    VisitTree(local, remote, remoteSide, depth,
              [this](const std::string& from, int directory, uint64_t size, uint64_t time) {
                  if (directory)
                      m_Engine->RecordBoth(from, 1);
                  else
                      m_Engine->RecordBothFile(from, size, time);
                  return 1;
              });
}

// Applies the same link, filter and exclusion rules as SyncDirectory, so that what is compared or
// recorded matches what gets synchronized. Directories are collected first and entered after the
// listing has gone out of scope, so a deep recursion keeps just the path pairs of each level.
int TRV_SsyncScanner::VisitTree(
    const std::string& local, const std::string& remote, int remoteSide, uint32_t depth,
    const std::function<int(const std::string& from, int directory, uint64_t size, uint64_t time)>& visit)
{
    // Each level adds at least a slash and one character to a path, so a path of TRV_MAX_PATH
    // characters cannot nest deeper than half that number. The check also bounds the recursion.
    if (depth > TRV_MAX_PATH / 2)
        return 0;
    std::vector<std::pair<std::string, std::string>> dirs;
    if (remoteSide) {
        TRV_NetTransport* transport = m_Transfer.GetTransport();
        std::vector<tagTRV_NET_DIR_ENTRY> entries;
        uint32_t code = 0;
        if (!transport || !transport->ListDirectory(remote.c_str(), &entries, &code))
            return 0;
        for (const tagTRV_NET_DIR_ENTRY& entry : entries) {
            const std::string from = JoinSsync(local, entry.Name);
            const std::string to = JoinSsync(remote, entry.Name);
            if (entry.Type == 1) {
                if (!m_Engine->IsDirExcluded(from, to))
                    dirs.emplace_back(from, to);
            } else if (entry.Type == 0 &&
                       m_Engine->EvaluateFile(remote, entry.Name.c_str(), entry.Size, entry.ModificationTime, 0) &&
                       !visit(from, 0, entry.Size, entry.ModificationTime)) {
                return 0;
            }
        }
    } else {
        TRV_Directory directory;
        uint32_t code = 0;
        if (!directory.Parse(local.c_str(), "*", kSsyncParse, 0, 0, &code))
            return 0;
        for (const tagTRV_DIR_ITEM* item = directory.GetFileList()->First; item; item = item->Next) {
            if (item->LinkFlag || (item->Attributes & TRV_FILE_ATTRIBUTE_SYSTEM))
                continue;
            if (m_Engine->EvaluateFile(local, item->Name, item->Size, item->ModificationDate, item->Attributes) &&
                !visit(JoinSsync(local, item->Name), 0, item->Size, item->ModificationDate))
                return 0;
        }
        for (const tagTRV_DIR_ITEM* item = directory.GetDirList()->First; item; item = item->Next) {
            const std::string from = JoinSsync(local, item->Name);
            const std::string to = JoinSsync(remote, item->Name);
            if (!item->LinkFlag && !m_Engine->IsPseudoFs(item->Device) && !m_Engine->IsDirExcluded(from, to))
                dirs.emplace_back(from, to);
        }
    }
    for (const auto& [from, to] : dirs) {
        // A directory is visited before its contents, with 0 for size and time since the visits do
        // not use them for directories.
        if (!visit(from, 1, 0, 0) || !VisitTree(from, to, remoteSide, depth + 1, visit))
            return 0;
    }
    return 1;
}
