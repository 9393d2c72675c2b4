// What removes a tree once TRV_TreeWalker::RemoveTreeAside has set it aside
// and checked its top: each directory opened without following a link and
// checked to be the entry looked at, read whole, its entries looked at
// once each (statx, without following them) and removed by name in the
// order of their inodes, a directory once emptied.
//
// On a file system that discards what a removed file held (or reads its
// inode table from the disk), most of a removal's time is spent waiting
// for the disk, one file after another. Where the sink allows it
// (TRV_TreeRemovalSink::Workers) and the caller's thread, over a tree's
// first files, slept (waiting for the disk) more than twice the time it
// ran, two threads of the crew's own work beside the caller's for the rest
// of that tree: a subdirectory met while one of them waits is handed to
// it, and a directory is removed only once every subdirectory handed out
// from it is done. Time spent waiting for a processor is no wait for the
// disk: the kernel counts it apart (/proc/thread-self/schedstat), and a
// tree whose files only queued for a busy processor is removed by the
// caller alone. Where the processor was not wanted by others meanwhile,
// all three are held to the processor the caller runs on while the tree
// goes (and the caller's own processors given back after): side by side
// on one processor one works while another waits for the disk, and the
// file system's structures stay in that processor's caches; on several
// processors the same work costs more processor time than one thread's. A
// processor others queue for is never held: the crew then runs where the
// scheduler puts it. The sink is called by one thread at a time. The
// threads stay for the next tree and end with the crew.
//
// One caller thread at a time.
#pragma once

#include <sched.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdint>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class TRV_ReadOnlyGate;
class TRV_TreeRemovalSink;
class TRV_TreeWalker;

class TRV_TreeRemovalCrew {
public:
    TRV_TreeRemovalCrew() = default;
    ~TRV_TreeRemovalCrew();

    // What a thread's time went to since it started, in nanoseconds: the
    // wall time, the time it ran, and the time it waited on a run queue
    // for a processor (Known 0 where the kernel does not count the last
    // two apart).
    struct ThreadTimes {
        int64_t Wall = 0;
        int64_t Ran = 0;
        int64_t Queued = 0;
        int Known = 0;
    };
    // The calling thread's times now.
    static ThreadTimes Now();
    // What a tree's first files tell, from the caller's times at the tree's
    // start and now: whether the crew gathers (the thread slept more than
    // twice the time it ran; without the kernel's counts, its wall time
    // was more than twice its processor time), and whether its threads
    // are held to the caller's processor (no more queued than ran).
    struct Verdict {
        bool Gather = false;
        bool Pin = false;
    };
    static Verdict Judge(const ThreadTimes& start, const ThreadTimes& now);

    // Tests only: while on, the crew gathers at a tree's first
    // subdirectory, its threads waiting for work by then, whatever the
    // first files took.
    static void SetGatherAlwaysForTest(int on);

    TRV_TreeRemovalCrew(const TRV_TreeRemovalCrew&) = delete;
    TRV_TreeRemovalCrew& operator=(const TRV_TreeRemovalCrew&) = delete;

    // Removes everything the directory name of parentFd holds (top: that
    // directory as it was looked at, shown: its path as the tree had it),
    // each entry told to the sink; the directory itself stays for the
    // caller. 1 when it is empty by now, 0 when anything stays in it
    // (*stopped when the sink ended the removal).
    // above (may be null): the walker that holds parentFd, whose held
    // directories must still lie where they were opened.
    //
    // Before a directory is acted in again it is looked at: before each
    // entry its holder's entry of its name must still name it; as it is
    // entered or handed over, before it is removed and every kRecheckFiles
    // entries, the whole way up, to the tree's top under its aside name
    // and, through above, to the walker's root. One that
    // moved (out of the tree or within it) or was covered by a mount is
    // left with all it holds: the sink is told once (TRV_TREE_FAILED_LIST,
    // TRV_ERR_DIR_CHANGED).
    int Empty(int parentFd, const char* name, const std::string& shown, const struct stat& top,
              TRV_TreeRemovalSink* sink, bool* stopped, const TRV_TreeWalker* above = nullptr);

private:
    struct Entry {
        uint64_t Inode;
        size_t Name;  // where its name starts in the frame's Names
    };

    // A directory being emptied, open while its entries go.
    struct Frame {
        int Fd = -1;
        void* Listing = nullptr;  // the DIR, which owns Fd once made
        std::string Name;         // its name in the directory that holds it
        std::string Shown;        // its path as the tree had it
        struct stat Own {};       // as looked at before it was entered
        bool Kept = false;        // an entry below stays, and the directory with it
        std::string Names;        // its entries' names, each ended by a NUL
        std::vector<Entry> Entries;
        size_t Next = 0;
        // The frame (another thread's) that holds this one when it was
        // handed out; null when the frame below on the same stack holds it,
        // or for the tree's top.
        Frame* Holder = nullptr;
        // The frame whose directory holds this one (the one below on the
        // stack, or Holder); null for the tree's top.
        Frame* Parent = nullptr;
        // Found moved: nothing more is done in it.
        bool Moved = false;
        // Under m_Lock: subdirectories handed out and not done, and whether
        // one of them kept anything.
        int Pending = 0;
        bool KeptBelow = false;
    };

    // A subdirectory handed to another thread.
    struct Unit {
        Frame* Holder;
        std::string Name;
        std::string Shown;
        struct stat Own;
    };

    using Stack = std::deque<Frame>;

    // How many entries a thread takes up between two looks at where its
    // directory lies.
    static constexpr uint32_t kRecheckFiles = 256;

    // Works the stack until it is empty.
    void Work(Stack* stack);
    // Opens the directory name of the one open as parentFd, checks it is
    // the one looked at (own), reads it and puts it on the stack. 1, or 0
    // when it could not be opened (the sink told).
    int Push(Stack* stack, int parentFd, const char* name, std::string shown, const struct stat& own,
             Frame* holder);
    // Whether the frame's holder's entry of its name still names it.
    bool LiesInHolder(const Frame& frame) const;
    // Whether the frame's directory still lies where it was entered, up to
    // the tree's top and the walker's root: the frame found moved (or,
    // with moved above the top, the top), or null when it lies in place.
    Frame* FindMoved(Frame* frame, bool* aboveTop);
    // The stack's frames in a moved directory (from moved on, or all with
    // the move above them) given up, the sink told once. 1 when one was
    // found moved.
    int GiveUpMoved(Stack* stack, Frame* frame);
    // Starts a unit taken from the queue on the stack: opened, or told as
    // not opened (or given up after a stop) and done.
    void Start(Stack* stack, Unit unit);
    // A unit's top done: the holder told (kept or not), its waiter woken.
    void Done(Frame* holder, bool kept);
    // The frame's handed-out subdirectories done (working on units taken
    // meanwhile): 1 when they are, 0 when a unit was started on the stack
    // instead. kept is told whether one of them kept anything.
    int AwaitHandedOut(Stack* stack, Frame* frame, bool* kept);
    // A subdirectory handed out when a thread of the crew waits: 1 when it
    // was.
    int HandOut(Frame* frame, const char* name, const std::string& shown, const struct stat& own);
    // Whether the tree's first files waited for the disk (the caller's,
    // before the crew gathers): 1 once they did, 0 while they did not or
    // too few are removed yet to tell.
    int Waits();
    // The threads started (once) and, when the verdict pins them, held with
    // the caller to its processor: 1, or 0 when they cannot be had.
    int Gather();
    // The caller's processors given back.
    void Release();
    void PartnerMain();

    // The sink's calls, one thread at a time.
    int SinkRemoving(const std::string& dir, const char* name, const struct stat& entry);
    int SinkRemoved(const std::string& dir, const char* name, const struct stat& entry);
    void SinkMountPointKept(const std::string& path);
    int SinkFailed(const std::string& path, int what, uint32_t error);
    void Stop() { m_Stopped.store(true, std::memory_order_relaxed); }
    bool Stopped() const { return m_Stopped.load(std::memory_order_relaxed); }

    TRV_TreeRemovalSink* m_Sink = nullptr;
    // The tree's top's holder (its aside name in it) and the walker above.
    int m_TopParentFd = -1;
    std::string m_TopName;
    const TRV_TreeWalker* m_Above = nullptr;
    // The moved directories told to the sink, under m_SinkLock.
    std::vector<const Frame*> m_ToldMoved;
    std::mutex m_SinkLock;
    std::atomic<bool> m_Stopped{false};
    bool m_TopKept = true;  // the caller's: whether the tree's top keeps anything
    // The caller's, until the crew gathers: whether it may for this tree
    // (the sink allows it and the processor could be held before), the
    // files removed since the tree's start, and the thread's times when it
    // started; the verdict once given (m_Judged).
    bool m_MayGather = false;
    uint32_t m_Removed = 0;
    ThreadTimes m_Start;
    bool m_Judged = false;
    Verdict m_Verdict;

    std::mutex m_Lock;
    std::condition_variable m_Wake;
    std::condition_variable m_IdleWake;  // tests only: a thread came to wait
    std::deque<Unit> m_Units;
    // Threads waiting for a unit (or for their units to be done), while
    // the crew is gathered.
    std::atomic<int> m_Idle{0};
    bool m_Gathered = false;
    bool m_Quit = false;
    std::shared_ptr<TRV_ReadOnlyGate> m_Gate;
    std::vector<std::thread> m_Threads;
    int m_ThreadsPid = 0;
    // The caller's processors while they are held (m_Pinned).
    cpu_set_t m_CallerMask{};
    bool m_Pinned = false;
    bool m_Failed = false;  // no gathering here (a child made by fork, a processor not held)
};
