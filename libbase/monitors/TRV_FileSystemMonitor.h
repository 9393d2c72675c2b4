// TRV_FileSystemMonitor: the change notifications of one directory (and,
// when recursive, of every directory below it) through inotify. Each
// notification reaches the owner's callback, on the monitor's own thread,
// as a change of one item: created, deleted, modified, renamed (the old
// name) or renamed to (the new name), with the time it was received and the
// item's full path.
//
// inotify watches single directories, so the monitor adds one watch per
// directory: at the start for the whole tree, and later for each directory
// created or moved into it. Every directory is watched before it is read,
// so that one made in it meanwhile is either read or notified, never
// neither (a tree that changes while the watch starts is watched whole;
// what existed before Start is the owner's to read). A directory created
// with files already in it
// (mkdir -p, an unpacked archive) is read once its watch exists and the
// items found are reported as created, so nothing made before the watch
// existed is missed. A directory renamed within the tree keeps its watches
// under its new path; one moved out of the tree loses them.
//
// The detect flags are those of the saved monitor commands: 0x1 file names
// (create, delete, rename of files), 0x2 directory names (the same for
// directories), 0x4 attributes and 0x100 security (chmod, chown, extended
// attributes: modified), 0x8 size and 0x10 last write (a write: one
// modified change per burst of writes - until the notifications pause, or a
// second - not one per write call), 0x20 last
// access (a read of a file: modified, once until the notifications pause;
// reading a directory is no change), 0x40 creation (creates).
//
// A rename reported by the kernel as two halves joined by a cookie gives a
// renamed change followed by a renamed-to change. A half whose partner lies
// outside the watched tree gives deleted (moved out) or created (moved in).
//
// Limits of the system are reported, never passed over in silence: when
// the kernel's queue of one instance overflows (changes were lost) the tree
// is read again for directories whose watch is missing (once the
// notifications pause, a second later at the latest) and then the notice
// callback hears of the loss - an owner that reads the tree then misses
// nothing: what was made before is there, what comes after is notified.
// When the watch limit (fs.inotify.max_user_watches) or the instance limit
// (fs.inotify.max_user_instances) is reached, a message names the limit,
// its value, the directory left unwatched and how to raise it, and the
// monitor goes on with what it watches (GetUnwatchedDirs counts what it
// could not).
//
// Every change is handed to the callback as soon as it is read (a new
// file's creation as soon as the file is closed, 5 ms after it was read at
// the latest, so that a file written at once is one change). The writes
// that follow a file's creation, or the modified change of a file written
// again, within a tenth of a second of it being handed over are folded into
// one more modified change, handed over once they pause (a tenth of a
// second without one, a second after the first change at the latest), and
// only when the file then differs (size, modification time, inode) from
// what it was when its first change was handed over: a file whose writes
// were all done when it was read is one change, and the last change of a
// file shows what it holds. A file deleted or moved out before its change
// was handed over is handed over with Gone set (nothing is left to read);
// one renamed meanwhile carries its new path in NowAt. A file not found at
// its path as its change is handed over was renamed or deleted by a change
// the reading thread may not have read yet: the hand-over waits until the
// kernel's queue is read to its end and follows the renames queued after
// it, so that a file renamed at once is handed over with its new path, not
// as gone. A creation whose file is gone (deleted, moved out) when it is
// handed over is handed over with Gone set too, and the deletion that
// follows it is no change of its own: a file created and deleted at once is
// one change.
//
// Threads: Start and StopAll belong to the owner's thread. The monitor's
// thread reads the notifications as soon as they come and queues the
// changes; a second thread of the monitor hands them to the callback in
// order, so a slow callback never makes the kernel's queue overflow. The
// notices come from the reading thread; the counters may be read from any
// thread. StopAll returns once every change read was handed over.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "fs/TRV_PseudoFsFilter.h"
#include "threads/TRV_ThreadObj.h"

class TRV_Event;

// Change types.
constexpr uint32_t TRV_FSMON_CREATED = 0;
constexpr uint32_t TRV_FSMON_DELETED = 1;
constexpr uint32_t TRV_FSMON_MODIFIED = 2;
constexpr uint32_t TRV_FSMON_RENAMED = 3;
constexpr uint32_t TRV_FSMON_RENAMED_TO = 4;

// Detect flags.
constexpr uint32_t TRV_FSMON_FILE_NAME = 0x1;
constexpr uint32_t TRV_FSMON_DIR_NAME = 0x2;
constexpr uint32_t TRV_FSMON_ATTRIBUTES = 0x4;
constexpr uint32_t TRV_FSMON_SIZE = 0x8;
constexpr uint32_t TRV_FSMON_LAST_WRITE = 0x10;
constexpr uint32_t TRV_FSMON_LAST_ACCESS = 0x20;
constexpr uint32_t TRV_FSMON_CREATION = 0x40;
constexpr uint32_t TRV_FSMON_SECURITY = 0x100;
// With SIZE or LAST_WRITE: a file whose writes were folded into an earlier
// change gives one more modified change when it is closed after writing, so
// that an owner copying files sees their final content.
constexpr uint32_t TRV_FSMON_WRITE_CLOSE = 0x10000;

// Kinds of notice.
constexpr uint32_t TRV_FSMON_NOTICE_OVERFLOW = 1;   // the kernel dropped changes
constexpr uint32_t TRV_FSMON_NOTICE_LIMIT = 2;      // a directory is not watched (a system limit)
constexpr uint32_t TRV_FSMON_NOTICE_WATCH = 3;      // a directory cannot be watched (another reason)

// One change as the callback receives it; the path is valid during the call.
struct tagTRV_FSMON_CHANGE {
    uint32_t ChangeType;
    uint64_t ChangeTime;  // 100 ns since 1601 (TRV_GetAbsTime), when received
    const char* Path;     // full path of the item
    uint32_t IsDirectory;
    // 1: the item was deleted or moved out before the change was handed
    // over (nothing is left to read).
    uint32_t Gone;
    // The item's path now when it was renamed before the change was
    // handed over; null otherwise.
    const char* NowAt;
};

// Gives 1 when the change was taken (the monitor ignores the result).
using TRV_FSMON_CALLBACK = int (*)(tagTRV_FSMON_CHANGE* change, void* context);
// A notice of a kind above with its message.
using TRV_FSMON_NOTICE = void (*)(uint32_t kind, const char* message, void* context);

class TRV_FileSystemMonitor : public TRV_ThreadObj {
public:
    // The pause event is kept for the owner (changes are still read while
    // paused, so that the kernel's queue does not overflow; the owner's
    // callback ignores them).
    TRV_FileSystemMonitor(const char* path, uint32_t flags, int recursive, TRV_Event* pauseEvent);
    ~TRV_FileSystemMonitor() override;

    // Watches the tree (every watch exists when Start returns) and starts
    // the thread. 0 (reported) when the directory cannot be watched at all
    // or the thread cannot start.
    int Start(TRV_FSMON_CALLBACK callback, void* context, TRV_FSMON_NOTICE notice = nullptr);
    // Stops the thread and removes every watch. 1.
    int StopAll();
    uint32_t ThreadFunc() override;

    // 10 idle, 11 running, 1 stopped, 0 failed (the watched directory went
    // away, or the notifications cannot be read).
    uint32_t GetProcessStatus() const { return m_Status.load(); }
    const char* GetPath() const { return m_Root.c_str(); }
    uint32_t GetWatchCount() const { return m_WatchCount.load(); }
    // Directories left unwatched because of a system limit or an error.
    uint32_t GetUnwatchedDirs() const { return m_Unwatched.load(); }
    // Queue overflows seen (each one lost changes).
    uint32_t GetOverflows() const { return m_Overflows.load(); }
    // The inotify event mask the detect flags select.
    static uint32_t BuildEventMask(uint32_t flags);

    // The limit's value from /proc/sys/fs/inotify/<name>; -1 when unreadable.
    static int64_t ReadInotifyLimit(const char* name);
    // What a reached limit of inotify "watches" or "instances" is, with its
    // value and how to raise it. In a user namespace the limit that applies
    // is the smallest of the namespace's own (user.max_inotify_<what>) and
    // those above it, the machine's (fs.inotify.max_user_<what>) among
    // them: both values are named.
    static std::string DescribeInotifyLimit(const char* what);
    // 1 when the process runs in a user namespace other than the machine's.
    static int InUserNamespace();

    // The call that opens the inotify instance of a monitor (inotify_init1
    // unless replaced). The instance limit counts every process of the
    // user, so a test that wants to see it reached replaces the call rather
    // than filling the real limit under its neighbours. Returns the call
    // it replaced.
    using InotifyInit = int (*)(int flags);
    static InotifyInit ReplaceInotifyInit(InotifyInit init);
    // The call that adds a watch (inotify_add_watch unless replaced): a
    // test's way to change the tree at the moment a directory's watch is
    // made. Returns the call it replaced.
    using InotifyAddWatch = int (*)(int fd, const char* path, uint32_t mask);
    static InotifyAddWatch ReplaceInotifyAddWatch(InotifyAddWatch addWatch);

protected:
    // Handles a buffer of inotify events as read.
    void HandleEvents(const char* buffer, size_t length);

private:
    struct Queued {
        uint32_t Type;
        uint64_t Time;
        std::string Path;
        bool IsDirectory;
        uint64_t Sequence;
        // A file's creation or write: its further writes are folded.
        bool Tracked;
        // A new file's creation waits for the file's close until this
        // steady-clock time (milliseconds; 0: it goes).
        int64_t HeldUntil;
        bool Gone;
        std::string NowAt;
    };
    // What a file was when its change was handed over.
    struct FileState {
        uint64_t Inode = 0;
        int64_t Size = 0;
        int64_t ModifiedNs = 0;
        bool operator==(const FileState&) const = default;
    };
    // A file whose change was handed over a moment ago (steady-clock
    // milliseconds).
    struct Handed {
        FileState State;
        // The writes folded since give their change by then at the latest.
        int64_t Until = 0;
        // ... or once they pause until then.
        int64_t QuietUntil = 0;
        bool Written = false;
        bool Created = false;
        // The file was gone when its creation was handed over.
        bool GoneAtRead = false;
    };
    struct Pending {
        bool Valid = false;
        uint32_t Cookie = 0;
        bool IsDirectory = false;
        std::string Path;
        uint64_t Time = 0;
    };

    // Adds a watch for the directory and, when recursive, for each
    // directory below it; with reportItems every item found below the
    // directory is reported as created.
    void WatchTree(const std::string& path, bool reportItems);
    int AddWatch(const std::string& path, uint32_t mask);
    // After an overflow: watches the directories whose creation was lost,
    // then tells the owner (NoticeOverflow), who reads the tree again.
    void RescanAfterOverflow();
    void NoticeOverflow();
    void RemoveWatch(int wd);
    // Removes the watches of the directory and below (moved out).
    void RemoveTree(const std::string& path);
    // Rewrites the paths of the directory and below (renamed within).
    void RenameTree(const std::string& from, const std::string& to);
    // Queues a change for the dispatching thread; a tracked one (a new
    // file's creation, a write) takes the writes that follow (see above).
    // Returns its sequence number (0 when there is no callback).
    uint64_t Report(uint32_t type, const std::string& path, bool isDirectory, uint64_t time, bool tracked = false);
    // A write of the file: folded into its change while that is still
    // queued or was handed over a moment ago (true), else false.
    bool FoldWrite(const std::string& path);
    // The queued changes of a file (a directory: of the files below it)
    // that went away (to empty) or was renamed. True when the file's
    // queued creation is now gone: its deletion is part of that change.
    bool MoveHeld(const std::string& from, const std::string& to, bool isDirectory);
    // The dispatching thread: hands the queued changes to the callback.
    void Dispatch();
    // The file was closed after writing: its queued creation goes.
    void ReleaseCreation(const std::string& path);
    // Hands one change of the batch to the callback (false: folded into an
    // earlier one).
    bool HandOver(const std::deque<Queued>& batch, size_t index);
    // Where a file that is not at its path as its change is handed over is
    // now: the renames queued after the change (from the batch's item next
    // on, then the queue) are followed, again after each read of the
    // reading thread until it has read the kernel's queue to its end. True
    // with the path and what is there; false when a deletion came or the
    // file is not found.
    bool FindMoved(const std::string& path, const std::deque<Queued>& batch, size_t next, std::string* nowAt,
                   FileState* state);
    // The reading thread's look (a poll or a read of the kernel's queue) is
    // handled, what it read queued here; empty: it found the queue empty.
    void NoteQueueRead(uint64_t look, bool empty);
    static bool ReadState(const std::string& path, FileState* state);
    void ForgetHanded(std::unordered_map<std::string, Handed>::iterator found);
    // Under the queue lock: the rewritten files whose further change is
    // due, and forgets the files no write followed. Returns the time the
    // next one is due (0: none).
    int64_t TakeRewritten(int64_t now, std::vector<std::pair<std::string, Handed>>* due);
    void Notice(uint32_t kind, const char* format, ...) __attribute__((format(printf, 3, 4)));
    void FlushPending();
    // Moves the unsettled files of a renamed item (a directory: the files
    // below it) to the new path.
    void RenameUnsettled(const std::string& from, const std::string& to, bool isDirectory);
    bool Wants(bool isDirectory, uint32_t nameFlag) const;
    int ReadEvents();

    std::string m_Root;
    uint32_t m_Flags;
    int m_Recursive;
    TRV_Event* m_PauseEvent;
    int m_Fd = -1;
    TRV_FSMON_CALLBACK m_Callback = nullptr;
    TRV_FSMON_NOTICE m_Notice = nullptr;
    void* m_Context = nullptr;
    std::atomic<uint32_t> m_Status{TRV_STATUS_IDLE};
    std::atomic<uint32_t> m_WatchCount{0};
    std::atomic<uint32_t> m_Unwatched{0};
    std::atomic<uint32_t> m_Overflows{0};
    int m_RootWd = -1;
    // Pseudo file systems below the root (/proc, a tmpfs ...): not watched.
    TRV_PseudoFsFilter m_PseudoFs;
    bool m_LimitReported = false;
    std::unordered_map<int, std::string> m_Paths;  // watch -> directory path
    std::unordered_map<std::string, int> m_Watches;  // directory path -> watch
    // Files whose change (a creation, a write) may still be queued: the
    // sequence of that change, which their writes fold into while it is
    // (emptied when the notifications pause).
    std::unordered_map<std::string, uint64_t> m_Written;
    // Files whose writes were folded into an earlier change and which are
    // still open for writing (with TRV_FSMON_WRITE_CLOSE): their close gives
    // a modified change. Kept while the queue pauses; the close ends them.
    std::unordered_set<std::string> m_Unsettled;
    // Items reported by the reading of a new directory whose own creation
    // notification may still be queued.
    std::unordered_set<std::string> m_Scanned;
    // Files read since the queue was last empty (one modified change each).
    std::unordered_set<std::string> m_Accessed;
    Pending m_Pending;
    bool m_RescanPending = false;
    // Steady-clock milliseconds when a pending rescan is due at the latest.
    int64_t m_RescanDue = 0;
    std::vector<char> m_Buffer;
    // Changes read and not yet handed to the callback: the reading thread
    // empties the kernel's queue at once, the dispatching thread calls the
    // callback (which may examine each item) at its own pace.
    std::mutex m_QueueLock;
    std::condition_variable m_QueueReady;
    std::deque<Queued> m_Queue;
    uint64_t m_LastSequence = 0;
    // Files whose change was handed over a moment ago (under the queue
    // lock), in the order they were handed over, and how many of them were
    // written since.
    std::unordered_map<std::string, Handed> m_Handed;
    std::deque<std::pair<std::string, int64_t>> m_HandedOrder;
    size_t m_Rewritten = 0;
    // The reading thread's looks at the kernel's queue, numbered; under the
    // queue lock, the last that found it empty, the reads handled, and how
    // many hand-overs wait for more of them.
    std::atomic<uint64_t> m_Looks{0};
    uint64_t m_EmptyAt = 0;
    uint64_t m_ReadsHandled = 0;
    int m_CatchUps = 0;
    bool m_ReaderDone = true;
    std::thread m_Dispatcher;
};
