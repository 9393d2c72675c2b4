// TRV_SyncReport: the report of a synchronization run (type 205). For a
// preview scan it is the product - the planned action list, the path hash
// its directory ids refer to and the counters of what was planned - stored
// as a native report file and loaded back by a preview sync, which carries
// out its selected actions. For the other process modes it holds the run's
// counters and results.
//
// Native report file: the state object "SyncState" (the header with
// "FileType" 205 and "Version" "1.0", then "SyncItems", "SyncDirs",
// "SyncFiles", "SyncSpace", "SyncErrors", "SelectedFiles", "SelectedDirs",
// "SelectedSpace", "ProcessStatus", "ProcessMode"), the path hash
// ("SOH" ... "EOH"), then the number of actions and one line per action:
// id, type, selected, source dir id, dest dir id, compress, dest exists, 0,
// the two sizes, the two times and the name ("*" for none).
//
// Threads: during a scan the scanner threads and the manager allocate
// actions and names and use the path hash at once; AllocAction, CopyName,
// GetPathId and GetPath serialise through the report's lock, and the total
// counters are added under it (AddTotals). Save and Load run when no scan
// runs.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "containers/TRV_MemPool1.h"
#include "reports/TRV_HbkPathHash.h"
#include "reports/TRV_HbkReport.h"
#include "sync/TRV_SyncTypes.h"

class TRV_StringStor;
class TRV_SyncManager;

constexpr const char* TRV_SYNC_REPORT_STATE = "SyncState";
constexpr const char* TRV_SYNC_REPORT_VERSION = "1.0";
constexpr const char* TRV_SYNC_REPORT_TITLE = "File Synchronization Preview";
constexpr const char* TRV_SYNC_REPORT_KIND = "File Synchronization";
// The mark of a planned copy over a destination file newer than its source.
constexpr const char* TRV_SYNC_DESTINATION_NEWER = "Destination Is Newer";

class TRV_SyncReport : public TRV_HbkReport {
public:
    TRV_SyncReport(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile);
    ~TRV_SyncReport() override;
    // The action records live in the report's own pool: not copied.
    TRV_SyncReport(const TRV_SyncReport&) = delete;
    TRV_SyncReport& operator=(const TRV_SyncReport&) = delete;

    // ---- TRV_HbkReport
    int Save(const char* fileName, void* reporter, TRV_ProgressObj* progress, uint32_t* error) override;
    // full 0 reads only the state object.
    int Load(const char* fileName, int full, TRV_ProgressObj* progress, uint32_t* error) override;
    // Format 3 writes the native report file; 0 HTML, 1 text and 2 CSV go
    // through the synchronization exporter (TRV_SyncExporter). A file name
    // that is empty or a directory gets a generated name. 1 when written.
    int Export(const char* fileName, uint32_t format, uint32_t exportMode, uint32_t* error) override;
    // Empties the action list, the pool and the path hash; counters stay.
    int ClearAll() override;
    // The report type, named here alone.
    static constexpr uint32_t kType = TRV_REPORT_TYPE_SYNCHRONIZATION;
    uint32_t GetType() const override { return kType; }
    // Only the ticks come from the edited copy: every action (id, type,
    // name, both directories, both sizes) must match its row.
    int ApplySelection(const TRV_HbkReport& edited) override;

    // Every counter (totals, sync, selected, errors, size on disk) to 0.
    int ResetAllCounters();
    // Totals, sync files and sync space to 0 (a preview about to be carried
    // out keeps its selected counters).
    int ResetPreviewCounters();
    // The results of a run from its manager (stamp, status, rates), then
    // UpdateResults ().
    int UpdateResults(TRV_SyncManager* manager);
    // Rebuilds the "Results" object from the counters.
    int UpdateResults();

    // "Create Destination File" ... by type and DestExists; "Invalid Action
    // Type" for any other type.
    static const char* GetActionDescription(const tagTRV_SYNC_ACTION* action);
    // The bytes an action moves or removes (0 for a directory action).
    static uint64_t GetActionSize(const tagTRV_SYNC_ACTION* action);
    // A mirror's copy over a destination file newer than its source (by
    // more than the time tolerance where its pair keeps 2-second times; the
    // plan and the preview mark it).
    static int IsDestinationNewer(const tagTRV_SYNC_ACTION* action);
    // Of a conflict (type 9): 1 when the source's edit is the one kept under
    // the conflict name: the older one, unless the action names the side
    // (TRV_SYNC_FLAG_CONFLICT_SOURCE, _DEST).
    static int IsSourceConflictCopy(const tagTRV_SYNC_ACTION* action);
    // The name the older edit of a conflict keeps: "name (conflict
    // YYYY-MM-DD HHMMSS).ext" with the older edit's modification time in
    // local time, "name (conflict YYYY-MM-DD HHMMSS N).ext" with a number
    // above 1 (the first free name, as the scan found it). A name that
    // would be longer than a file name may be (limit bytes) has its stem
    // shortened, never inside a UTF-8 sequence, the extension kept; empty
    // when the action is no conflict or no stem of a byte or more fits.
    static std::string GetConflictName(const tagTRV_SYNC_ACTION* action);
    static std::string GetConflictName(const char* name, uint64_t fileTime, uint32_t number = 0,
                                       size_t limit = TRV_SYNC_MAX_NAME);
    // A directory creation follows what is created inside it: it is never
    // ticked or cleared on its own.
    static int IsDirectoryCreation(int32_t actionType);
    // Ticks or clears an action, the selected counters with it (a file's
    // count and bytes, a directory deletion's count); 1 when it changed.
    int SetActionSelected(tagTRV_SYNC_ACTION* action, int selected);

    // ---- shared during a run (thread-safe)
    // A zeroed record from the pool (type -1), or null when the pool is
    // exhausted.
    tagTRV_SYNC_ACTION* AllocAction();
    // A copy of the name in the pool, or null (reported with its length).
    char* CopyName(const char* name, const char* where);
    uint32_t GetPathId(const char* path);
    // The path of an id; 0 for an unknown id (never a made-up path).
    int GetPath(uint32_t id, std::string* path);
    // One more total file of the size; the totals read under the lock.
    void AddTotals(uint64_t size);
    void GetTotals(uint32_t* files, uint64_t* space);
    // Appends a record to the action list (preview scan).
    void AppendAction(tagTRV_SYNC_ACTION* action);

    // ---- counters
    tagTRV_SYNC_LIST* GetActionList() { return &m_ActionList; }
    TRV_MemPool* GetMemPool() { return &m_MemPool; }
    TRV_HbkPathHash* GetPathHash() { return &m_PathHash; }
    // The run's end status; the report header holds the same, under the
    // same key, so that a stored report reads back with it whichever of the
    // two a reader finds.
    uint32_t GetProcessStatus() const { return m_ProcessStatusCode; }
    void SetProcessStatus(uint32_t status)
    {
        m_ProcessStatusCode = status;
        TRV_HbkReport::SetProcessStatus(status);
    }
    uint32_t GetProcessMode() const { return m_ProcessMode; }
    void SetProcessMode(uint32_t mode) { m_ProcessMode = mode; }
    uint32_t GetSyncFiles() const { return m_SyncFiles; }
    uint64_t GetSyncSpace() const { return m_SyncSpace; }
    uint32_t GetSyncItems() const { return m_SyncItems.load(); }
    uint32_t GetSyncDirs() const { return m_SyncDirs; }
    uint32_t GetSyncErrors() const { return m_SyncErrors; }
    uint32_t GetSelectedFiles() const { return m_SelectedFiles; }
    uint32_t GetSelectedDirs() const { return m_SelectedDirs; }
    uint64_t GetSelectedSpace() const { return m_SelectedSpace; }
    uint64_t GetSizeOnDisk() const { return m_SizeOnDisk; }

    void AddSyncFile(uint64_t size) { ++m_SyncItems; ++m_SyncFiles; m_SyncSpace += size; }
    void AddSyncDir() { ++m_SyncItems; ++m_SyncDirs; ++m_SelectedDirs; }
    void AddSyncItems() { ++m_SyncItems; }
    void AddSyncFiles() { ++m_SyncFiles; }
    void AddSyncSpace(uint64_t bytes) { m_SyncSpace += bytes; }
    void AddSelectedFile(uint64_t size) { ++m_SelectedFiles; m_SelectedSpace += size; }
    void AddSelectedFiles() { ++m_SelectedFiles; }
    void AddSelectedDirs() { ++m_SelectedDirs; }
    void AddSelectedSpace(uint64_t bytes) { m_SelectedSpace += bytes; }
    void DelSelectedFiles() { --m_SelectedFiles; }
    void DelSelectedDirs() { --m_SelectedDirs; }
    void DelSelectedSpace(uint64_t bytes) { m_SelectedSpace -= bytes; }
    void SetSyncCounters(uint32_t files, uint64_t space) { m_SyncFiles = files; m_SyncSpace = space; }
    // Files changed on both sides whose two edits were kept (planned, in a
    // preview scan).
    void AddConflict() { m_Conflicts.fetch_add(1, std::memory_order_relaxed); }
    uint32_t GetConflicts() const { return m_Conflicts.load(); }
    // Links to directories the scan did not follow (any scanning thread).
    void AddSkippedLink() { m_SkippedLinks.fetch_add(1, std::memory_order_relaxed); }
    uint32_t GetSkippedLinks() const { return m_SkippedLinks.load(); }

private:
    int WriteFile(TRV_StringStor* store);
    int ReadFile(TRV_StringStor* store, int full, const char* fileName);
    int ReadActions(TRV_StringStor* store);

    std::mutex m_Lock;
    uint32_t m_ProcessStatusCode;
    uint32_t m_ProcessMode;
    uint64_t m_SyncSpace;
    uint32_t m_SyncFiles;
    uint32_t m_SyncDirs;
    // Items carried out: the scanning threads' deletions count here too.
    std::atomic<uint32_t> m_SyncItems{0};
    uint32_t m_SyncErrors;
    uint64_t m_SelectedSpace;
    uint32_t m_SelectedFiles;
    uint32_t m_SelectedDirs;
    uint64_t m_SizeOnDisk;
    std::atomic<uint32_t> m_SkippedLinks{0};
    std::atomic<uint32_t> m_Conflicts{0};
    tagTRV_SYNC_LIST m_ActionList;
    TRV_MemPool1 m_MemPool;
    TRV_HbkPathHash m_PathHash;
};
