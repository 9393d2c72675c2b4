/*
 * Empties a directory tree and leaves its top directory to the caller. Push opens and lists one
 * directory onto a thread's stack; Work removes its entries, then the directory itself by its name
 * in the one above. When timing shows the caller's thread mostly asleep, Gather brings in partner
 * threads, and subdirectories are passed to idle ones as queued units. A directory stays open
 * until its Pending count of units is back at zero. m_Lock guards queue and counts, m_SinkLock the
 * calls to the sink; no thread holds both. A directory no longer found under its name is given up
 * with what lies below it.
 */
#include "fs/TRV_TreeRemovalCrew.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/TRV_Errors.h"
#include "fs/TRV_BeneathResolver.h"
#include "fs/TRV_ReadOnlyGate.h"
#include "fs/TRV_TreeDelete.h"
#include "fs/TRV_TreeWalker.h"
#include "process/TRV_ProcessId.h"

namespace {

// The threads beside the caller's.
constexpr int kPartners = 2;
// The files a tree's removal times before it tells whether it waits for
// the disk.
constexpr uint32_t kFilesJudged = 32;

// Process-wide: when set, a crew that may gather does so at its first subdirectory without timing
// anything, and waits until its partners are idle.
std::atomic<int> g_GatherAlways{0};

int64_t ClockNs(clockid_t clock)
{
    struct timespec now {};
    clock_gettime(clock, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// The root is the one directory whose text already ends in a slash: "/" and "etc" give "/etc", not
// "//etc".
std::string JoinShown(const std::string& dir, const char* name)
{
    return dir == "/" ? "/" + std::string(name) : dir + "/" + name;
}

}  // namespace

TRV_TreeRemovalCrew::~TRV_TreeRemovalCrew()
{
    {
        // Set under the lock, so that a partner between its test of m_Quit and its wait cannot
        // miss the wake-up. A partner at work sees it only after its unit.
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Quit = true;
    }
    m_Wake.notify_all();
    // In a child made by fork the threads are the parent's: not there.
    if (m_ThreadsPid != static_cast<int>(TRV_GetCurrentProcessId())) {
        // Destroying a std::thread that is still joinable ends the process, and a join here would
        // wait for a thread that does not exist.
        for (std::thread& thread : m_Threads)
            thread.detach();
        return;
    }
    for (std::thread& thread : m_Threads)
        thread.join();
}

// Returns 1 when nothing was kept and the caller may remove the top itself, 0 otherwise. The run's
// state lies in members, so a crew empties one tree at a time. The threads outlive the call and
// serve the next tree.
int TRV_TreeRemovalCrew::Empty(int parentFd, const char* name, const std::string& shown, const struct stat& top,
                               TRV_TreeRemovalSink* sink, bool* stopped, const TRV_TreeWalker* above)
{
    m_Sink = sink;
    m_TopParentFd = parentFd;
    m_TopName = name;
    m_Above = above;
    m_ToldMoved.clear();
    m_Stopped.store(false);
    m_TopKept = true;
    m_Removed = 0;
    m_Judged = false;
    m_Verdict = Verdict();
    // m_Failed is not reset here: once gathering has failed, later trees are emptied by the
    // caller's thread alone.
    m_MayGather = sink->Workers() > 1 && !m_Failed;
    if (m_MayGather)
        m_Start = Now();
    Stack stack;
    if (Push(&stack, parentFd, name, shown, top, nullptr))
        Work(&stack);
    if (m_Gathered)
        Release();
    *stopped = Stopped();
    // No partner can still reach the sink: a unit makes its last call to it before its Done, and
    // the top is not popped while units are pending.
    m_Sink = nullptr;
    m_Above = nullptr;
    m_TopParentFd = -1;
    return m_TopKept ? 0 : 1;
}

// Puts the directory on the stack with its listing read, or returns 0 with no frame added and the
// failure told; the caller then has to mark the holder as kept. A null holder means the directory
// lies in the frame now on top of the stack.
int TRV_TreeRemovalCrew::Push(Stack* stack, int parentFd, const char* name, std::string shown, const struct stat& own,
                              Frame* holder)
{
    const int fd = TRV_BeneathResolver::OpenStep(parentFd, name, O_RDONLY);
    uint32_t openError = 0;
    struct stat opened {};
    DIR* listing = nullptr;
    if (fd < 0) {
        openError = TRV_TreeWalker::OpenError(errno);
    } else if (fstat(fd, &opened) != 0) {
        openError = TRV_TranslateOsError(errno);
    } else if (opened.st_dev != own.st_dev || opened.st_ino != own.st_ino) {
        // The name was looked at before it was opened. Another device or inode means it was
        // exchanged in between, and what it now shows was not approved for removal.
        openError = TRV_ERR_DIR_CHANGED;
    } else if (!(listing = fdopendir(fd))) {
        openError = TRV_TranslateOsError(errno);
    }
    if (!listing) {
        // Only without a listing is the descriptor closed here: after fdopendir succeeds it
        // belongs to the listing, and closedir closes it.
        if (fd >= 0)
            close(fd);
        if (SinkFailed(shown, TRV_TREE_FAILED_LIST, openError) < 0)
            Stop();
        return 0;
    }
    // Taken before emplace_back, while the top of the stack is still the directory above.
    Frame* parent = holder ? holder : stack->empty() ? nullptr : &stack->back();
    Frame& frame = stack->emplace_back();
    frame.Parent = parent;
    frame.Fd = fd;
    frame.Listing = listing;
    frame.Name = name;
    frame.Shown = std::move(shown);
    frame.Own = own;
    frame.Holder = holder;
    // The whole listing, in the order of the entries' inodes: removed in
    // the order their inodes lie on the disk, the file system reads and
    // writes its inode table in step rather than all over it (as GNU rm
    // sorts a large directory). What was read before an error is kept.
    int readError = 0;
    for (;;) {
        // readdir returns null both at the end and on an error; only errno, cleared before each
        // call, tells them apart.
        errno = 0;
        const struct dirent* entry = readdir(listing);
        if (!entry) {
            readError = errno;
            break;
        }
        if (strcmp(entry->d_name, ".") == 0 || strcmp(entry->d_name, "..") == 0)
            continue;
        // An offset rather than a pointer, since Names may move as it grows. Names "a" and "bc"
        // are stored as a, NUL, b, c, NUL, with offsets 0 and 2.
        frame.Entries.push_back({static_cast<uint64_t>(entry->d_ino), frame.Names.size()});
        frame.Names.append(entry->d_name);
        frame.Names.push_back('\0');
    }
    std::sort(frame.Entries.begin(), frame.Entries.end(),
              [](const Entry& a, const Entry& b) { return a.Inode < b.Inode; });
    if (readError) {
        frame.Kept = true;
        if (SinkFailed(frame.Shown, TRV_TREE_FAILED_LIST, TRV_TranslateOsError(readError)) < 0)
            Stop();
    }
    // Entered (or handed over): its way up must still be the tree's.
    GiveUpMoved(stack, &frame);
    return 1;
}

// Looks the directory's name up again in the directory above and compares device and inode. The
// top has no frame above it and is looked up in the caller's parent directory.
bool TRV_TreeRemovalCrew::LiesInHolder(const Frame& frame) const
{
    const int holderFd = frame.Parent ? frame.Parent->Fd : m_TopParentFd;
    const char* name = frame.Parent ? frame.Name.c_str() : m_TopName.c_str();
    return TRV_TreeWalker::LiesAt(holderFd, name, static_cast<uint64_t>(frame.Own.st_dev),
                                  static_cast<uint64_t>(frame.Own.st_ino), 0) != 0;
}

// Returns the innermost directory on the way up that has left its place, or the top when the way
// above it has changed. Parent may lead into another thread's stack; that frame stays while it has
// a unit pending.
TRV_TreeRemovalCrew::Frame* TRV_TreeRemovalCrew::FindMoved(Frame* frame, bool* aboveTop)
{
    *aboveTop = false;
    for (Frame* step = frame; step; step = step->Parent) {
        if (!LiesInHolder(*step))
            return step;
    }
    if (m_Above && !m_Above->HeldInPlace()) {
        *aboveTop = true;
        Frame* top = frame;
        while (top->Parent)
            top = top->Parent;
        return top;
    }
    return nullptr;
}

// Marks the frames as read to the end, so that Work removes nothing more in them and only closes
// them. With A, B, C on the stack and B moved, B and C are given up and A goes on.
int TRV_TreeRemovalCrew::GiveUpMoved(Stack* stack, Frame* frame)
{
    bool aboveTop = false;
    Frame* moved = FindMoved(frame, &aboveTop);
    if (!moved)
        return 0;
    // The frames of this stack inside the moved directory: those from it
    // up, or all when it is below another thread's (or above the top).
    size_t from = 0;
    for (size_t i = 0; i < stack->size(); ++i) {
        if (&(*stack)[i] == moved) {
            from = i;
            break;
        }
    }
    for (size_t i = from; i < stack->size(); ++i) {
        Frame& given = (*stack)[i];
        given.Moved = true;
        given.Kept = true;
        given.Next = given.Entries.size();
    }
    bool tell = false;
    {
        // Several threads may find the same directory moved; the first one tells it. The lock ends
        // before SinkFailed, which takes it again: std::mutex is not recursive.
        std::lock_guard<std::mutex> lock(m_SinkLock);
        if (std::find(m_ToldMoved.begin(), m_ToldMoved.end(), moved) == m_ToldMoved.end()) {
            m_ToldMoved.push_back(moved);
            tell = true;
        }
    }
    if (tell && SinkFailed(moved->Shown, TRV_TREE_FAILED_LIST, TRV_ERR_DIR_CHANGED) < 0)
        Stop();
    return 1;
}

// Runs until the stack is empty. Each turn handles one entry of the top frame or finishes that
// frame, so depth costs open descriptors and heap but no call stack.
void TRV_TreeRemovalCrew::Work(Stack* stack)
{
    const uid_t self = geteuid();
    // Without a gate nothing is refused: no path is made.
    const bool gated = TRV_GateApplies() != 0;
    uint32_t sinceLook = 0;
    while (!stack->empty()) {
        Frame& frame = stack->back();
        // Before each entry its directory's own name is looked at; the whole
        // way up to the walker's root every kRecheckFiles entries.
        if (frame.Next < frame.Entries.size())
            TRV_TreeWalker::TakenUpForTest(frame.Shown, frame.Names.data() + frame.Entries[frame.Next].Name);
        // Counted over all the entries this thread takes up, not for each directory anew.
        const bool wholeWay = ++sinceLook >= kRecheckFiles;
        if (wholeWay)
            sinceLook = 0;
        // After giving up, Next stands at the end, so the next turn closes the frame instead of
        // taking another entry.
        if (!frame.Moved && frame.Next < frame.Entries.size() && (wholeWay || !LiesInHolder(frame)) &&
            GiveUpMoved(stack, &frame))
            continue;
        const bool stopped = Stopped();
        if (stopped || frame.Next == frame.Entries.size()) {
            // A stop also goes through the wait below: partners may still hold pointers to this
            // frame.
            if (stopped)
                frame.Kept = true;
            bool keptBelow = false;
            if (!AwaitHandedOut(stack, &frame, &keptBelow))
                continue;
            const bool kept = frame.Kept || keptBelow;
            // Moved out first, because its name, text and holder are needed after the pop.
            Frame done = std::move(frame);
            stack->pop_back();
            closedir(static_cast<DIR*>(done.Listing));
            // AwaitHandedOut may put a unit above a directory it does not lie in. The unit's
            // Holder, not the frame below it, is then where its name is removed.
            const int holderFd = done.Holder ? done.Holder->Fd : stack->empty() ? -1 : stack->back().Fd;
            const std::string* holderShown =
                done.Holder ? &done.Holder->Shown : stack->empty() ? nullptr : &stack->back().Shown;
            if (holderFd < 0) {
                // The tree's top: the caller's.
                m_TopKept = kept;
                continue;
            }
            bool keptHere = kept;
            // The holder about to be acted in again: still the tree's.
            Frame* holder = done.Holder ? done.Holder : &stack->back();
            if (!kept && GiveUpMoved(stack, holder))
                keptHere = true;
            if (!keptHere) {
                if (unlinkat(holderFd, done.Name.c_str(), AT_REMOVEDIR) != 0) {
                    keptHere = true;
                    if (SinkFailed(done.Shown, TRV_TREE_FAILED_DIR, TRV_TreeWalker::DirRemoveError(errno)) < 0)
                        Stop();
                } else if (SinkRemoved(*holderShown, done.Name.c_str(), done.Own) < 0) {
                    Stop();
                }
            }
            if (done.Holder)
                Done(done.Holder, keptHere);
            else if (keptHere)
                stack->back().Kept = true;
            continue;
        }
        const char* entryName = frame.Names.data() + frame.Entries[frame.Next++].Name;
        struct stat st {};
        int mounted = 0;
        // An entry already gone (ENOENT) is no failure and does not keep the directory.
        if (!TRV_TreeWalker::LookAtEntry(frame.Fd, entryName, &st, &mounted)) {
            if (errno != ENOENT) {
                frame.Kept = true;
                if (SinkFailed(JoinShown(frame.Shown, entryName), TRV_TREE_FAILED_FILE, TRV_TranslateOsError(errno)) <
                    0)
                    Stop();
            }
            continue;
        }
        const bool isDir = S_ISDIR(st.st_mode);
        const int failedKind = isDir ? TRV_TREE_FAILED_DIR : TRV_TREE_FAILED_FILE;
        if (mounted || (isDir && st.st_dev != frame.Own.st_dev)) {
            // What a mount shows is not the tree's.
            frame.Kept = true;
            SinkMountPointKept(JoinShown(frame.Shown, entryName));
            continue;
        }
        // In a sticky directory only entries owned by the effective user are removed, even where
        // the kernel would allow more, as it does for root.
        if ((frame.Own.st_mode & S_ISVTX) && st.st_uid != self) {
            frame.Kept = true;
            if (SinkFailed(JoinShown(frame.Shown, entryName), failedKind, static_cast<uint32_t>(EPERM)) < 0)
                Stop();
            continue;
        }
        uint32_t code = 0;
        if (gated && TRV_GateRefuses(TRV_GATE_REMOVE, JoinShown(frame.Shown, entryName).c_str(), &code)) {
            frame.Kept = true;
            if (SinkFailed(JoinShown(frame.Shown, entryName), failedKind, code) < 0)
                Stop();
            continue;
        }
        // The sink decides: 0 keeps this entry, a negative answer also stops the whole removal.
        const int asked = SinkRemoving(frame.Shown, entryName, st);
        if (asked <= 0) {
            frame.Kept = true;
            if (asked < 0)
                Stop();
            continue;
        }
        if (isDir) {
            std::string shown = JoinShown(frame.Shown, entryName);
            if (HandOut(&frame, entryName, shown, st))
                continue;
            // The frame is the stack's: a deque's push leaves it in place.
            if (!Push(stack, frame.Fd, entryName, std::move(shown), st, nullptr))
                frame.Kept = true;
            continue;
        }
        // The entry may have changed since the look above: ENOENT means another process removed
        // it, EBUSY can mean that something was mounted on it.
        if (unlinkat(frame.Fd, entryName, 0) != 0) {
            const int osError = errno;
            if (osError == ENOENT)
                continue;
            frame.Kept = true;
            if (osError == EBUSY && TRV_IsMountRootAt(frame.Fd, entryName))
                SinkMountPointKept(JoinShown(frame.Shown, entryName));
            else if (SinkFailed(JoinShown(frame.Shown, entryName), TRV_TREE_FAILED_FILE,
                                TRV_TranslateOsError(osError)) < 0)
                Stop();
            continue;
        }
        // The count only serves Waits, which is not asked again for this tree once the crew is
        // gathered.
        if (!m_Gathered)
            ++m_Removed;
        if (SinkRemoved(frame.Shown, entryName, st) < 0)
            Stop();
    }
}

// Returns 1 when no unit of the frame is pending. Otherwise it starts a queued unit, whoever's it
// is, and returns 0; Work goes on with the stack and comes back here later. A waiting thread thus
// also clears the queue.
int TRV_TreeRemovalCrew::AwaitHandedOut(Stack* stack, Frame* frame, bool* kept)
{
    std::unique_lock<std::mutex> lock(m_Lock);
    while (frame->Pending > 0) {
        if (!m_Units.empty()) {
            Unit unit = std::move(m_Units.front());
            m_Units.pop_front();
            lock.unlock();
            Start(stack, std::move(unit));
            return 0;
        }
        m_Idle.fetch_add(1);
        m_Wake.wait(lock);
        m_Idle.fetch_sub(1);
    }
    *kept = frame->KeptBelow;
    return 1;
}

// Returns 1 when the subdirectory was queued, 0 when the caller has to push it on its own stack.
int TRV_TreeRemovalCrew::HandOut(Frame* frame, const char* name, const std::string& shown, const struct stat& own)
{
    if (!m_Gathered) {
        // The caller's thread gathers the crew at its first subdirectory;
        // units are handed on only among those gathered.
        if (!m_MayGather || !Waits())
            return 0;
        if (!Gather()) {
            m_MayGather = false;
            return 0;
        }
    }
    // Read without the lock, as a hint. If the idle thread is gone by now, the unit is not lost:
    // this thread takes from the queue itself before it closes the holder.
    if (m_Idle.load() == 0)
        return 0;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Units.push_back({frame, name, shown, own});
        ++frame->Pending;
    }
    m_Wake.notify_one();
    return 1;
}

// Pending falls once for each unit: here when no frame came of it, otherwise in Work when its
// frame is finished.
void TRV_TreeRemovalCrew::Start(Stack* stack, Unit unit)
{
    if (Stopped() || !Push(stack, unit.Holder->Fd, unit.Name.c_str(), std::move(unit.Shown), unit.Own, unit.Holder))
        Done(unit.Holder, true);
}

void TRV_TreeRemovalCrew::Done(Frame* holder, bool kept)
{
    {
        // KeptBelow is set before Pending falls, under one lock, so the waiter that sees zero also
        // sees the result.
        std::lock_guard<std::mutex> lock(m_Lock);
        if (kept)
            holder->KeptBelow = true;
        --holder->Pending;
    }
    // Whoever waits on the holder, among the others.
    m_Wake.notify_all();
}

void TRV_TreeRemovalCrew::SetGatherAlwaysForTest(int on)
{
    g_GatherAlways.store(on ? 1 : 0);
}

TRV_TreeRemovalCrew::ThreadTimes TRV_TreeRemovalCrew::Now()
{
    ThreadTimes times;
    times.Wall = ClockNs(CLOCK_MONOTONIC);
    // "ran queued slices": the first two in nanoseconds.
    if (FILE* file = fopen("/proc/thread-self/schedstat", "re")) {
        long long ran = 0;
        long long queued = 0;
        if (fscanf(file, "%lld %lld", &ran, &queued) == 2) {
            times.Ran = ran;
            times.Queued = queued;
            times.Known = 1;
        }
        fclose(file);
    }
    // CPU time alone cannot tell waiting for a processor from sleeping, so Queued stays unknown.
    if (!times.Known)
        times.Ran = ClockNs(CLOCK_THREAD_CPUTIME_ID);
    return times;
}

// With wall 100, ran 20 and queued 10, slept is 70, more than 40: gather, and pin since 10 <= 20.
// With queued 30, slept is 50: gather without pinning. Without the queue time, wall itself is
// compared with twice the time run.
TRV_TreeRemovalCrew::Verdict TRV_TreeRemovalCrew::Judge(const ThreadTimes& start, const ThreadTimes& now)
{
    Verdict verdict;
    const int64_t wall = now.Wall - start.Wall;
    const int64_t ran = now.Ran - start.Ran;
    if (!start.Known || !now.Known) {
        verdict.Gather = wall > 2 * ran;
        return verdict;
    }
    const int64_t queued = now.Queued - start.Queued;
    const int64_t slept = wall - ran - queued;
    verdict.Gather = slept > 2 * ran;
    verdict.Pin = verdict.Gather && queued <= ran;
    return verdict;
}

// Judged once for a tree, at the first subdirectory met after 32 removed files; before that the
// answer is 0. Removed directories do not count.
int TRV_TreeRemovalCrew::Waits()
{
    if (g_GatherAlways.load()) {
        m_Verdict.Gather = true;
        m_Verdict.Pin = true;
        return 1;
    }
    if (!m_Judged && m_Removed >= kFilesJudged) {
        m_Verdict = Judge(m_Start, Now());
        m_Judged = true;
    }
    return m_Verdict.Gather ? 1 : 0;
}

// Runs on the caller's thread, the one Release later gives its old mask back to. A failure to pin
// sets m_Failed and leaves the removal to that thread.
int TRV_TreeRemovalCrew::Gather()
{
    // The threads are only this process's: a child made by fork works
    // alone.
    const int pid = static_cast<int>(TRV_GetCurrentProcessId());
    if (!m_Threads.empty() && m_ThreadsPid != pid) {
        m_Failed = true;
        return 0;
    }
    cpu_set_t one;
    CPU_ZERO(&one);
    m_Pinned = false;
    if (m_Verdict.Pin) {
        const int cpu = sched_getcpu();
        if (cpu < 0 || cpu >= CPU_SETSIZE) {
            m_Failed = true;
            return 0;
        }
        if (sched_getaffinity(0, sizeof(m_CallerMask), &m_CallerMask) != 0) {
            m_Failed = true;
            return 0;
        }
        CPU_SET(cpu, &one);
        if (sched_setaffinity(0, sizeof(one), &one) != 0) {
            m_Failed = true;
            return 0;
        }
        m_Pinned = true;
    }
    // Threads started now wait in PartnerMain until m_Gathered is set below.
    if (m_Threads.empty()) {
        try {
            for (int i = 0; i < kPartners; ++i)
                m_Threads.emplace_back([this] { PartnerMain(); });
        } catch (const std::system_error&) {
            // As many as could be started work; none: the caller alone.
        }
        m_ThreadsPid = pid;
    }
    // Partners held for an earlier tree run free again where this one's
    // processor is not held.
    if (m_Pinned) {
        for (std::thread& thread : m_Threads)
            pthread_setaffinity_np(thread.native_handle(), sizeof(one), &one);
    } else {
        cpu_set_t all;
        if (sched_getaffinity(0, sizeof(all), &all) == 0) {
            for (std::thread& thread : m_Threads)
                pthread_setaffinity_np(thread.native_handle(), sizeof(all), &all);
        }
    }
    {
        // Gate and m_Gathered change together under the lock, so a partner that sees the crew
        // gathered also finds this run's gate.
        std::unique_lock<std::mutex> lock(m_Lock);
        m_Gate = TRV_GetThreadGate();
        m_Gathered = true;
        m_Wake.notify_all();
        if (g_GatherAlways.load())
            m_IdleWake.wait(lock, [this] { return m_Idle.load() == static_cast<int>(m_Threads.size()); });
    }
    return 1;
}

// Called when Work has returned, so no unit is left in the queue. The partners go back to waiting
// for the next tree.
void TRV_TreeRemovalCrew::Release()
{
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Gathered = false;
        m_Gate.reset();
    }
    m_Wake.notify_all();
    if (m_Pinned)
        sched_setaffinity(0, sizeof(m_CallerMask), &m_CallerMask);
    m_Pinned = false;
}

// Holds the lock except while it works on a unit. Idle is raised before the wait, under the lock,
// so a thread counted there is one that a queued unit can wake.
void TRV_TreeRemovalCrew::PartnerMain()
{
    std::unique_lock<std::mutex> lock(m_Lock);
    while (!m_Quit) {
        if (!m_Gathered) {
            m_Wake.wait(lock);
            continue;
        }
        if (m_Units.empty()) {
            m_Idle.fetch_add(1);
            if (g_GatherAlways.load())
                m_IdleWake.notify_all();
            m_Wake.wait(lock);
            m_Idle.fetch_sub(1);
            continue;
        }
        Unit unit = std::move(m_Units.front());
        m_Units.pop_front();
        // An own reference, as Release may drop m_Gate while this thread is still leaving its
        // scope. The scope has to stand before Work, which asks at its start whether a gate
        // applies.
        std::shared_ptr<TRV_ReadOnlyGate> gate = m_Gate;
        lock.unlock();
        {
            TRV_ThreadGateScope scope(std::move(gate));
            Stack stack;
            Start(&stack, std::move(unit));
            Work(&stack);
        }
        lock.lock();
    }
}

// The four Sink methods let one thread at a time into the sink, so it needs no lock of its own
// against the partners.
int TRV_TreeRemovalCrew::SinkRemoving(const std::string& dir, const char* name, const struct stat& entry)
{
    std::lock_guard<std::mutex> lock(m_SinkLock);
    return m_Sink->Removing(dir, name, entry);
}

int TRV_TreeRemovalCrew::SinkRemoved(const std::string& dir, const char* name, const struct stat& entry)
{
    std::lock_guard<std::mutex> lock(m_SinkLock);
    return m_Sink->Removed(dir, name, entry);
}

void TRV_TreeRemovalCrew::SinkMountPointKept(const std::string& path)
{
    std::lock_guard<std::mutex> lock(m_SinkLock);
    m_Sink->MountPointKept(path);
}

int TRV_TreeRemovalCrew::SinkFailed(const std::string& path, int what, uint32_t error)
{
    std::lock_guard<std::mutex> lock(m_SinkLock);
    return m_Sink->Failed(path, what, error);
}
