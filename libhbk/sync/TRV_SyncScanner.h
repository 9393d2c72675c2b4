// TRV_SyncScanner: the thread that compares each synchronization pair's
// source tree with its destination tree and turns the differences into
// actions (TRV_SyncTypes.h) on the manager's action queue: file copies
// either way, directory creations, file deletions and tree deletions, as
// the sync mode asks; after the last pair an end marker (type 0). A stream
// sync's file deletions are not queued: the thread that found the file
// deletes it (TRV_SyncManager::DeleteScannedFile), its directory's
// deletion queued after it; a mirror's tree that only the destination has
// is removed whole by that thread (DeleteTreeAside). This is
// the sequential scanner: one thread walks every pair; the parallel
// scanner (TRV_SyncScannerHP) keeps every comparison here and only hands
// subdirectory pairs to its workers through the virtual
// ProcessDirectories.
//
// Rules that keep data safe: a file the operation's rules do not select is
// neither copied nor deleted, also inside a destination-only tree (its
// directory is then kept); links are never followed into a tree that is
// deleted; a link to a file is kept as a link (copied as one), a link to a
// directory is not followed and is counted as skipped; pseudo file systems
// (proc, sysfs, a tmpfs ...) are never entered. In the
// two-way mode an item found only on the destination side is deleted only
// when the last completed run left it on both sides (TRV_SyncPairState) and
// it was not changed since; otherwise it is copied into the source like a
// new file. An item found only on the source side is copied to the
// destination (a file deleted there is restored). Each side's file is
// compared with the record of the last completed run, never with the
// other side's time: a file changed on both sides since, or made on both
// sides since, or two that differ without a record (a first run), is a
// conflict: both edits are kept (type 9) under names no file holds yet,
// none is overwritten, and no file is replaced by a link; one changed on
// one side only goes to the other side whatever the times say. Two files
// taken for edits on both sides are one version only when their contents
// are the same (one size and time is no proof of it). STA keeps the same
// record and rule and only never deletes. Times are
// compared exactly, within 2 seconds only where an end keeps 2-second
// times (FAT, exFAT).
//
// Threads: the scanner's thread (and the parallel scanner's workers) run
// the comparisons; what they share is the manager's (GetAction, the action
// queue, the report's pool and path hash, the process log, the pair state),
// each guarded there.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/TRV_Types.h"
#include "fs/TRV_ExcludeList.h"
#include "sync/TRV_SyncTypes.h"
#include "threads/TRV_ThreadObj.h"

class TRV_Directory;
class TRV_SyncManager;
class TRV_SyncOperation;
class TRV_SyncPairState;
class TRV_SyncReport;
class TRV_ProcessLog;
struct tagTRV_DIR_ITEM;

class TRV_SyncScanner : public TRV_ThreadObj {
public:
    TRV_SyncScanner(TRV_SyncManager* manager, TRV_SyncOperation* operation, TRV_SyncReport* report);
    ~TRV_SyncScanner() override;

    int Start();
    int StopAll();
    uint32_t GetStatus() const { return m_Status; }
    int IsFailed() const { return m_Failed; }
    uint32_t GetLastError() const { return m_LastError; }
    virtual uint32_t GetMaxPendingScans() { return 0; }

    uint32_t ThreadFunc() override;
    // Closes the directories the calling thread's file deletions held open
    // (a scanning thread whose scan ended).
    static void EndThreadDeletions();
    virtual int DoProcess(uint32_t* error);
    // Compares one directory pair (the parallel scanner schedules it).
    virtual int ProcessDirectories(tagTRV_SYNC_CONTEXT* context, uint32_t* error);

protected:
    int ProcessSyncPair(uint32_t pair, const std::string& source, const std::string& dest, uint32_t* error);
    // The comparison of one pair, inline (sequential).
    int CompareDirectories(tagTRV_SYNC_CONTEXT* context, uint32_t* error);
    // The stop event of the thread now running the comparison (the
    // scanner's, or a scan worker's once it called SetThreadStopEvent).
    TRV_Event* GetCurrentStopEvent();

public:
    static void SetThreadStopEvent(TRV_Event* stopEvent);

private:
    int SourceFile(tagTRV_SYNC_CONTEXT* context, const tagTRV_DIR_ITEM* item, const tagTRV_DIR_ITEM* dest,
                   uint32_t* error);
    // dest: the destination's directory of the name (null when none).
    int SourceSubdir(tagTRV_SYNC_CONTEXT* context, const tagTRV_DIR_ITEM* item, const tagTRV_DIR_ITEM* dest,
                     uint64_t device, uint32_t* error);
    int DestFile(tagTRV_SYNC_CONTEXT* context, const tagTRV_DIR_ITEM* item, const TRV_Directory* source,
                 uint32_t* error);
    // A tree only the destination has (a one-way mode that deletes) is
    // deleted here, by the thread that found it: also one that stands where
    // the source has a file, before that file's copy. Threads deleting side
    // by side in one file system cost more processor time than the wall
    // time they save on a disk (ext4, 100,000 files: three threads 0.74 of
    // one thread's wall time at 1.15 times its processor time).
    int DestSubdir(tagTRV_SYNC_CONTEXT* context, const tagTRV_DIR_ITEM* item, const TRV_Directory* source,
                   uint32_t* error);
    // The deletion of a destination-only tree (DeleteDirectoryTree), its
    // error said as a directory's: 0 only when the scan must end.
    int DeleteDestTree(tagTRV_SYNC_CONTEXT* context, uint32_t* error);
    // flags and linkTime: the tree's own directory's creation
    // (TRV_SYNC_FLAG_KEEP_LINK, a kept link's time).
    int CopyDirectoryTree(tagTRV_SYNC_CONTEXT* context, uint32_t* error, int32_t flags = 0, uint64_t linkTime = 0);
    // Two-way: a link on one side where the other has a directory of its
    // name. The link is kept under its conflict name on both sides and the
    // directory goes to both under the name (as a file and a link keep
    // both). linkOnSource: the link is the context's source side's.
    int KeepLinkBesideDirectory(tagTRV_SYNC_CONTEXT* context, const tagTRV_DIR_ITEM* link,
                                const tagTRV_DIR_ITEM* directory, int linkOnSource, uint32_t* error);
    // Deletes a destination-only tree (context: DestPath the tree,
    // SourcePath its source-side counterpart). *kept: something in it stays.
    int DeleteDirectoryTree(tagTRV_SYNC_CONTEXT* context, int* kept, uint32_t* error);
    // A mirror's deletion of a whole destination-only tree at once, set
    // aside first (TRV_TreeWalker::RemoveTreeAside): every file logged and
    // counted as a deletion of the scan's. *taken 0 when the tree cannot be
    // set aside (the caller goes the usual way); otherwise as
    // DeleteDirectoryTree.
    int DeleteTreeAside(tagTRV_SYNC_CONTEXT* context, int* kept, int* taken, uint32_t* error);
    class AsideTreeSink;
    // The two-way copy back of a destination-only item inside a deleted
    // tree needs its source-side directories first.
    int EnsureSourceDir(tagTRV_SYNC_CONTEXT* context, uint32_t* error);
    int HandleDirError(const std::string& path, uint32_t code, uint32_t* error);
    int Emit(int32_t type, const std::string& fromDir, const std::string& toDir, const char* name, int32_t sourceId,
             uint64_t sourceSize, uint64_t destSize, uint64_t sourceTime, uint64_t destTime, int32_t compress,
             int32_t destExists, uint32_t* error, const tagTRV_SYNC_SEEN& seen, int32_t flags = 0);
    // What the action's directories were when listed (fromSource: the
    // action's from-side is the context's source side), and the file.
    static tagTRV_SYNC_SEEN Seen(const tagTRV_SYNC_CONTEXT* context, int fromSource, const tagTRV_DIR_ITEM* file);
    // The listing's entry of the file a copy of both sides' file writes
    // over (the action's type, as planned): the destination's, the
    // source's, or a conflict's older edit; null for none.
    static const tagTRV_DIR_ITEM* Replaced(int32_t type, const tagTRV_SYNC_ACTION* planned,
                                           const tagTRV_DIR_ITEM* source, const tagTRV_DIR_ITEM* dest);
    // The identities a subdirectory's listing must match: the items of
    // its parents' listings (null: that side has none).
    void SetChildSeen(tagTRV_SYNC_CONTEXT* child, const tagTRV_DIR_ITEM* source, const tagTRV_DIR_ITEM* dest) const;
    int IsFileMatching(const std::string& directory, const tagTRV_DIR_ITEM* item);
    // 1 for a temporary of this run, or one a run of the pair recorded
    // before making it (TRV_SyncTempJournal), in the directory.
    int IsTempFile(const std::string& directory, uint64_t dirDevice, uint64_t dirInode, const char* name) const;
    // 1 for a name a run made aside (TRV_ASIDE_PREFIX): this process's, or
    // one recorded in the directory and not settled (a file or a tree).
    int IsAsideName(const std::string& directory, uint64_t dirDevice, uint64_t dirInode, const char* name) const;
    // Removes a recorded temporary in a directory the run writes into (the
    // destination; the source too in two-way modes) when it is stale, and
    // counts it.
    // It is removed only if it is still the file the listing saw, in the
    // directory listed (relative below its side's root; device and inode).
    void RemoveStaleTemp(const std::string& directory, const std::string& relative, uint64_t dirDevice,
                         uint64_t dirInode, const tagTRV_DIR_ITEM* item);
    int WantsCompress(const tagTRV_DIR_ITEM* item) const;
    int StopWait(uint32_t* error);
    // The pause waited out, then 0 (with the error) when stopEvent says
    // stop within the file delay.
    int StopWait(TRV_Event* stopEvent, uint32_t* error);
    // Lists the directory; *device and *inode (0 and 0: not checked) are
    // what its parent's listing saw of it, and receive what was listed. A
    // directory that is another one now fails with TRV_ERR_DIR_CHANGED.
    // A directory below an end that is an end of a pair itself (a mount
    // that shows the other end, made after the run's check) fails with
    // TRV_ERR_RECURSIVE_DIR, said: the run stops there.
    int ListDirectory(const std::string& path, uint32_t depth, TRV_Directory* listing, uint64_t* device,
                      uint64_t* inode, uint32_t* error);
    int IsSkippedDir(const std::string& path, const tagTRV_DIR_ITEM* item, uint64_t parentDevice);
    void Record(const tagTRV_SYNC_CONTEXT* context, const std::string& name, int directory);
    // The file is on both sides with this size and time after the run;
    // sourceSeen and destSeen (null: not seen) are the listing's entries of
    // the context's source and destination side, where the run leaves that
    // side's file as it is: their times, inodes and change times are kept.
    void RecordFile(const tagTRV_SYNC_CONTEXT* context, const std::string& name, uint64_t size, uint64_t time,
                    const tagTRV_DIR_ITEM* sourceSeen = nullptr, const tagTRV_DIR_ITEM* destSeen = nullptr);
    // The two-way choice for a file on both sides (dest: its listing entry,
    // null for a compressed copy): the side changed since the last
    // completed run is copied to the other, both changed (or, without a
    // record, two that differ) is a conflict; -1 for nothing to do.
    int32_t TwoWayChoice(const tagTRV_SYNC_CONTEXT* context, const tagTRV_DIR_ITEM* item,
                         const tagTRV_DIR_ITEM* dest, uint64_t destSize, uint64_t destTime) const;
    // STW and STA: both keep the pair's record and its conflict rule (STA
    // never deletes).
    bool IsTwoWay() const;
    // The modes that delete what the source lacks from the destination.
    bool DeletesDest() const;
    // Says that a name is a file (or link) on one side and a directory on
    // the other, which a two-way run leaves as it is.
    void ReportKindClash(const tagTRV_SYNC_CONTEXT* context, const char* name);
    // Two-way, at a pair's roots: 1 (said) when the pair is left as it is
    // because one side's root is empty while the last completed run left
    // entries there and the other side holds some, or a root is on another
    // device than then, or a side found so since holds only part of what
    // that run left there (a name written back into it); unless
    // -sync_allow_emptied. A one-way mode that deletes: when the source's
    // root is empty, or on another device than at the command's last run,
    // while the destination holds entries.
    int IsPairLeft(const tagTRV_SYNC_CONTEXT* context, const TRV_Directory* source, const TRV_Directory* dest);
    // The first conflict name of the file's (with that time) that neither
    // side holds and no other conflict of this run takes, and its number;
    // "" when there is none.
    std::string FreeConflictName(const tagTRV_SYNC_CONTEXT* context, const char* name, uint64_t time,
                                 uint32_t* number);
    // Says that a conflict's older edit has no name it can be kept under
    // (its path would be too long): both sides stay as they are.
    int ReportConflictNotKept(const tagTRV_SYNC_CONTEXT* context, const char* name, uint32_t* error);
    // 1 when the pair's times are compared within the 2-second window.
    int IsCoarse(const tagTRV_SYNC_CONTEXT* context) const;
    // 1 when a file's size or time differs from the other's (its time
    // exactly, or beyond the window on a file system of 2-second times).
    int Differs(const tagTRV_SYNC_CONTEXT* context, uint64_t size, uint64_t time, uint64_t otherSize,
                uint64_t otherTime) const;
    // 1 when the last completed run left the file on both sides with this
    // size and time (a deletion on the other side may follow), the file
    // being on the context's destination side (destSide) or source side.
    // A side is compared with the time that run saw on it exactly: the
    // 2-second window is for a time that side was given by a copy (which
    // its file system may have rounded), or one of an older record. file
    // (null: not compared) is the listing's entry: its inode and change
    // time must be those that run saw there, where it saw them.
    int UnchangedSinceLastRun(const tagTRV_SYNC_CONTEXT* context, const char* name, uint64_t size, uint64_t time,
                              int destSide, const tagTRV_DIR_ITEM* file) const;
    // UnchangedSinceLastRun for a path below the pair's roots.
    int UnchangedAt(const tagTRV_SYNC_CONTEXT* context, const std::string& relative, uint64_t size, uint64_t time,
                    int destSide, const tagTRV_DIR_ITEM* file) const;
    // 1 when the context's destination-side directory name holds what the
    // last completed run left there and nothing else: each directory
    // recorded, each file (or link) unchanged since.
    int IsTreeAsRecorded(const tagTRV_SYNC_CONTEXT* context, const char* name);
    void RecordDirectory(const tagTRV_SYNC_CONTEXT* context);
    // 1 when both are symbolic links with the same target text.
    static int IsSameLink(const std::string& source, const std::string& dest);
    std::string Relative(const tagTRV_SYNC_CONTEXT* context, const std::string& name) const;
    // The context of a subdirectory of both sides.
    tagTRV_SYNC_CONTEXT Child(tagTRV_SYNC_CONTEXT* context, const char* name) const;

public:
    // Tests only: tells which paths are on a file system that keeps times
    // to 2 seconds, in place of the file system's type (a FAT mount cannot
    // be made everywhere). Null: the type decides.
    static void SetCoarseTimesForTest(int (*coarse)(const char* path));

protected:
    TRV_SyncManager* m_Manager;
    TRV_SyncOperation* m_Operation;
    TRV_SyncReport* m_Report;
    TRV_ProcessLog* m_ProcessLog;
    TRV_SyncPairState* m_State;
    TRV_ExcludeList m_ExcludeList;
    uint32_t m_SyncMode;
    uint32_t m_CopyMode;
    uint32_t m_ParseFlags;
    uint32_t m_FileDelay;
    int m_Recursive;
    int m_HasRules;
    int m_AllowEmptied;
    int m_AbortOnCritical;
    int m_FollowLinks;
    int m_CrashLog;
    // Per pair: 1 when either end keeps 2-second times (set as the pair's
    // scan starts).
    std::vector<int32_t> m_CoarseTimes;
    // The device and inode of every pair's ends, taken at the start.
    std::vector<std::pair<uint64_t, uint64_t>> m_Ends;
    // The conflict names this run planned (paths on both sides).
    std::mutex m_PlannedLock;
    std::unordered_set<std::string> m_PlannedNames;
    std::atomic<int> m_Failed{0};
    std::atomic<uint32_t> m_LastError{0xFFFFFFFFu};
    std::atomic<uint32_t> m_Status{TRV_STATUS_IDLE};
};
