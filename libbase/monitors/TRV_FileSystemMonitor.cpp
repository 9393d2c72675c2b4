#include "monitors/TRV_FileSystemMonitor.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/TRV_Reporter.h"
#include "fs/TRV_ReadOnlyGate.h"
#include "text/TRV_Time.h"

namespace {

// Room for many events per read: a busy tree sends thousands at once.
constexpr size_t kReadBuffer = 512 * 1024;
// Milliseconds between two looks at the stop event while nothing happens.
constexpr int kPollInterval = 100;
// Milliseconds a rename's first half waits for its second half.
constexpr int kRenameWait = 2;
// Milliseconds after a file's change (a creation, a write) was handed over
// during which its further writes are folded into one later change.
constexpr int64_t kHoldTime = 1000;
// Milliseconds without a write of the file after which the writes folded
// since its change was handed over give their one change; also how long a
// handed-over file waits for a write before a write is a change of its own.
constexpr int64_t kWriteQuiet = 100;
// Milliseconds a new file's creation waits at most for the file's close
// (a file written and closed at once is then one change with its content).
constexpr int64_t kCloseWait = 5;
// Milliseconds after an overflow of the kernel's queue at most until the
// tree is read again (sooner when the notifications pause).
constexpr int64_t kRescanWait = 1000;
// Milliseconds a change whose file is not where it was waits at most for
// the reading thread to read the kernel's queue to its end (it does at
// once, unless it has stopped).
constexpr int64_t kCatchUpWait = 1000;

int64_t SteadyMilliseconds()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Items reported by the reading of a new directory, remembered until the
// kernel's queue is empty, so that the notification of the same creation
// is not reported again; past this size the memory is dropped.
constexpr size_t kMaxScanned = 100000;

std::string JoinPath(const std::string& dir, const char* name)
{
    if (!dir.empty() && dir.back() == '/')
        return dir + name;
    return dir + "/" + name;
}

bool IsUnder(const std::string& path, const std::string& dir)
{
    return path.size() > dir.size() && path.compare(0, dir.size(), dir) == 0 &&
           (dir.back() == '/' || path[dir.size()] == '/');
}

}  // namespace

TRV_FileSystemMonitor::TRV_FileSystemMonitor(const char* path, uint32_t flags, int recursive, TRV_Event* pauseEvent)
    : m_Root(path ? path : ""), m_Flags(flags), m_Recursive(recursive), m_PauseEvent(pauseEvent)
{
    while (m_Root.size() > 1 && m_Root.back() == '/')
        m_Root.pop_back();
    SetObjectValid(TRV_ThreadObj::IsObjectValid() && !m_Root.empty());
}

TRV_FileSystemMonitor::~TRV_FileSystemMonitor()
{
    StopAll();
}

uint32_t TRV_FileSystemMonitor::BuildEventMask(uint32_t flags)
{
    // Names are always followed: the watches of the tree depend on them.
    uint32_t mask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF |
                    IN_ONLYDIR | IN_EXCL_UNLINK;
    if (flags & (TRV_FSMON_ATTRIBUTES | TRV_FSMON_SECURITY))
        mask |= IN_ATTRIB;
    // A write session ends when the notifications pause (or a second
    // later): IN_CLOSE_WRITE would double the events of every new file.
    if (flags & (TRV_FSMON_SIZE | TRV_FSMON_LAST_WRITE)) {
        mask |= IN_MODIFY;
        // Only the closes that end folded writes are reported.
        if (flags & TRV_FSMON_WRITE_CLOSE)
            mask |= IN_CLOSE_WRITE;
    }
    if (flags & TRV_FSMON_LAST_ACCESS)
        mask |= IN_ACCESS;
    return mask;
}

namespace {
std::atomic<TRV_FileSystemMonitor::InotifyInit> g_InotifyInit{&inotify_init1};
std::atomic<TRV_FileSystemMonitor::InotifyAddWatch> g_InotifyAddWatch{&inotify_add_watch};
}  // namespace

TRV_FileSystemMonitor::InotifyInit TRV_FileSystemMonitor::ReplaceInotifyInit(InotifyInit init)
{
    return g_InotifyInit.exchange(init != nullptr ? init : &inotify_init1);
}

TRV_FileSystemMonitor::InotifyAddWatch TRV_FileSystemMonitor::ReplaceInotifyAddWatch(InotifyAddWatch addWatch)
{
    return g_InotifyAddWatch.exchange(addWatch != nullptr ? addWatch : &inotify_add_watch);
}

int64_t TRV_FileSystemMonitor::ReadInotifyLimit(const char* name)
{
    char path[128];
    snprintf(path, sizeof(path), "/proc/sys/fs/inotify/%s", name);
    FILE* file = fopen(path, "re");
    if (!file)
        return -1;
    long long value = -1;
    if (fscanf(file, "%lld", &value) != 1)
        value = -1;
    fclose(file);
    return value;
}

int TRV_FileSystemMonitor::InUserNamespace()
{
    // The machine's namespace maps every user id to itself in one line; a
    // namespace of its own maps fewer (or none yet).
    FILE* file = fopen("/proc/self/uid_map", "re");
    if (!file)
        return 0;
    unsigned long long inside = 1, outside = 1, count = 0, next = 0;
    const int read = fscanf(file, "%llu %llu %llu", &inside, &outside, &count);
    const int more = read == 3 ? fscanf(file, "%llu", &next) : 0;
    fclose(file);
    const bool machine = read == 3 && inside == 0 && outside == 0 && count == 4294967295ull && more != 1;
    return machine ? 0 : 1;
}

std::string TRV_FileSystemMonitor::DescribeInotifyLimit(const char* what)
{
    const std::string machine = std::string("fs.inotify.max_user_") + what;
    const int64_t machineValue = ReadInotifyLimit((std::string("max_user_") + what).c_str());
    char text[1024];
    if (!InUserNamespace()) {
        snprintf(text, sizeof(text),
                 "the system's limit of inotify %s is reached (%s = %" PRId64
                 "). Raise it as root with 'sysctl %s=<number>' (and in /etc/sysctl.conf to keep it)",
                 what, machine.c_str(), machineValue, machine.c_str());
        return text;
    }
    const std::string own = std::string("user.max_inotify_") + what;
    int64_t ownValue = -1;
    if (FILE* file = fopen(("/proc/sys/user/max_inotify_" + std::string(what)).c_str(), "re")) {
        long long value = -1;
        if (fscanf(file, "%lld", &value) == 1)
            ownValue = value;
        fclose(file);
    }
    snprintf(text, sizeof(text),
             "the limit of inotify %s is reached. This process runs in a user namespace, where the limit is the "
             "smallest of the namespace's own (%s = %" PRId64 ") and those of the namespaces above it, the "
             "machine's among them (%s = %" PRId64 "). Raise the one that is reached where it is set, with "
             "'sysctl %s=<number>' in the namespace or 'sysctl %s=<number>' on the machine",
             what, own.c_str(), ownValue, machine.c_str(), machineValue, own.c_str(), machine.c_str());
    return text;
}

void TRV_FileSystemMonitor::Notice(uint32_t kind, const char* format, ...)
{
    char text[2 * TRV_MAX_PATH];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    TRV_REPORT(kind == TRV_FSMON_NOTICE_WATCH ? TRV_LEVEL_WARNING : TRV_LEVEL_ERROR, "%s", text);
    if (m_Notice)
        m_Notice(kind, text, m_Context);
}

bool TRV_FileSystemMonitor::Wants(bool isDirectory, uint32_t nameFlag) const
{
    return (m_Flags & (isDirectory ? TRV_FSMON_DIR_NAME : nameFlag)) != 0;
}

int TRV_FileSystemMonitor::AddWatch(const std::string& path, uint32_t mask)
{
    const int wd = g_InotifyAddWatch.load()(m_Fd, path.c_str(), mask);
    if (wd < 0) {
        const int error = errno;
        m_Unwatched.fetch_add(1);
        if (error == ENOSPC) {
            if (!m_LimitReported) {
                m_LimitReported = true;
                Notice(TRV_FSMON_NOTICE_LIMIT,
                       "Directory not watched - %s: %s; changes in unwatched directories are not seen.",
                       path.c_str(), DescribeInotifyLimit("watches").c_str());
            }
        } else if (error != ENOENT && error != ENOTDIR) {
            Notice(TRV_FSMON_NOTICE_WATCH, "Cannot watch directory (%s) - %s", strerror(error), path.c_str());
        } else {
            // Gone before its watch was made: nothing is left unwatched.
            m_Unwatched.fetch_sub(1);
        }
        return -1;
    }
    auto found = m_Paths.find(wd);
    if (found != m_Paths.end()) {
        // The same directory under another path (a rename seen late).
        if (found->second != path) {
            m_Watches.erase(found->second);
            found->second = path;
            m_Watches[path] = wd;
        }
        return wd;
    }
    m_Paths.emplace(wd, path);
    m_Watches[path] = wd;
    m_WatchCount.store(static_cast<uint32_t>(m_Paths.size()));
    return wd;
}

void TRV_FileSystemMonitor::RemoveWatch(int wd)
{
    auto found = m_Paths.find(wd);
    if (found == m_Paths.end())
        return;
    auto watch = m_Watches.find(found->second);
    if (watch != m_Watches.end() && watch->second == wd)
        m_Watches.erase(watch);
    m_Paths.erase(found);
    m_WatchCount.store(static_cast<uint32_t>(m_Paths.size()));
}

void TRV_FileSystemMonitor::WatchTree(const std::string& top, bool reportItems)
{
    const uint32_t unwatchedBefore = m_Unwatched.load();
    // Each directory is watched before it is read: whatever is made in it
    // from then on is a notification, whatever was made before is in the
    // listing (both at times: the owner hears of it twice). Read the other
    // way round, a directory made between the reading and the watch would
    // never be watched, nor anything made in it later.
    //
    // Reading a directory is itself a notification where reads are
    // watched (last access): the directories of the walk are watched
    // without reads until the walk is done, so that reading a whole tree
    // does not flood the kernel's queue.
    const uint32_t mask = BuildEventMask(m_Flags);
    const bool quiet = (mask & IN_ACCESS) != 0;
    std::vector<std::string> quieted;
    std::vector<std::string> stack{top};
    bool first = true;
    while (!stack.empty()) {
        std::string dir = std::move(stack.back());
        stack.pop_back();
        const int wd = AddWatch(dir, quiet ? mask & ~static_cast<uint32_t>(IN_ACCESS) : mask);
        if (first) {
            first = false;
            if (wd < 0 && !reportItems && dir == m_Root)
                return;
        }
        if (quiet && wd >= 0)
            quieted.push_back(dir);
        std::vector<std::pair<std::string, bool>> entries;
        const bool list = m_Recursive || (reportItems && dir == top);
        const int fd = list ? open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW) : -1;
        if (DIR* listing = fd >= 0 ? fdopendir(fd) : nullptr) {
            while (dirent* entry = readdir(listing)) {
                const char* name = entry->d_name;
                if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
                    continue;
                bool isDirectory = entry->d_type == DT_DIR;
                if (entry->d_type == DT_UNKNOWN) {
                    struct stat st;
                    isDirectory = fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
                }
                entries.emplace_back(name, isDirectory);
            }
            closedir(listing);
        } else if (fd >= 0) {
            close(fd);
        }
        for (auto& [name, isDirectory] : entries) {
            std::string child = JoinPath(dir, name.c_str());
            if (reportItems && Wants(isDirectory, TRV_FSMON_FILE_NAME | TRV_FSMON_CREATION)) {
                if (m_Scanned.size() >= kMaxScanned)
                    m_Scanned.clear();
                m_Scanned.insert(child);
                const uint64_t now = TRV_GetAbsTime();
                // Its first writes belong to its creation, also when its
                // own creation came before the watch and only they follow.
                const uint64_t sequence = Report(TRV_FSMON_CREATED, child, isDirectory, now, !isDirectory);
                if (!isDirectory && sequence)
                    m_Written[child] = sequence;
            }
            struct stat st;
            if (isDirectory && m_Recursive &&
                !(lstat(child.c_str(), &st) == 0 && m_PseudoFs.IsSkipped(static_cast<uint64_t>(st.st_dev))))
                stack.push_back(std::move(child));
        }
    }
    // The walk is done: reads are watched again.
    for (const std::string& dir : quieted)
        AddWatch(dir, mask);
    const uint32_t missed = m_Unwatched.load() - unwatchedBefore;
    if (missed > 1)
        Notice(TRV_FSMON_NOTICE_LIMIT, "%" PRIu32 " directories below %s are not watched.", missed, top.c_str());
}

void TRV_FileSystemMonitor::RemoveTree(const std::string& path)
{
    std::vector<int> gone;
    for (const auto& [wd, dir] : m_Paths) {
        if (dir == path || IsUnder(dir, path))
            gone.push_back(wd);
    }
    for (int wd : gone) {
        inotify_rm_watch(m_Fd, wd);
        RemoveWatch(wd);
    }
}

void TRV_FileSystemMonitor::RenameTree(const std::string& from, const std::string& to)
{
    std::vector<std::pair<int, std::string>> moved;
    for (const auto& [wd, dir] : m_Paths) {
        if (dir == from || IsUnder(dir, from))
            moved.emplace_back(wd, to + dir.substr(from.size()));
    }
    for (auto& [wd, path] : moved) {
        auto found = m_Paths.find(wd);
        auto watch = m_Watches.find(found->second);
        if (watch != m_Watches.end() && watch->second == wd)
            m_Watches.erase(watch);
        found->second = path;
        m_Watches[path] = wd;
    }
}

uint64_t TRV_FileSystemMonitor::Report(uint32_t type, const std::string& path, bool isDirectory, uint64_t time,
                                       bool tracked)
{
    if (!m_Callback)
        return 0;
    const int64_t held = tracked && type == TRV_FSMON_CREATED ? SteadyMilliseconds() + kCloseWait : 0;
    std::lock_guard<std::mutex> lock(m_QueueLock);
    m_Queue.push_back({type, time, path, isDirectory, ++m_LastSequence, tracked, held, false, std::string()});
    m_QueueReady.notify_one();
    return m_LastSequence;
}

bool TRV_FileSystemMonitor::FoldWrite(const std::string& path)
{
    auto found = m_Written.find(path);
    std::lock_guard<std::mutex> lock(m_QueueLock);
    if (found != m_Written.end()) {
        // The queue holds consecutive sequences from its front on; one
        // below the front was handed over already. A change still queued
        // reads the file when it is handed over, this write included.
        if (!m_Queue.empty() && found->second >= m_Queue.front().Sequence)
            return true;
        m_Written.erase(found);
    }
    auto handed = m_Handed.find(path);
    if (handed == m_Handed.end())
        return false;
    Handed& item = handed->second;
    // Gone when its creation was read: its deletion follows.
    if (item.GoneAtRead)
        return true;
    if (!item.Written) {
        item.Written = true;
        ++m_Rewritten;
    }
    item.QuietUntil = SteadyMilliseconds() + kWriteQuiet;
    m_QueueReady.notify_one();
    return true;
}

bool TRV_FileSystemMonitor::MoveHeld(const std::string& from, const std::string& to, bool isDirectory)
{
    if (m_Written.empty())
        return false;
    std::vector<std::pair<std::string, uint64_t>> moved;
    for (auto it = m_Written.begin(); it != m_Written.end();) {
        if (it->first == from || (isDirectory && IsUnder(it->first, from))) {
            moved.emplace_back(to.empty() ? std::string() : to + it->first.substr(from.size()), it->second);
            it = m_Written.erase(it);
        } else {
            ++it;
        }
    }
    if (moved.empty())
        return false;
    bool createdGone = false;
    std::lock_guard<std::mutex> lock(m_QueueLock);
    for (auto& [path, sequence] : moved) {
        if (m_Queue.empty() || sequence < m_Queue.front().Sequence)
            continue;
        Queued& item = m_Queue[sequence - m_Queue.front().Sequence];
        if (path.empty()) {
            // Nothing is left to read: no write can follow.
            item.Gone = true;
            item.HeldUntil = 0;
            item.NowAt.clear();
            if (item.Type == TRV_FSMON_CREATED && item.Path == from)
                createdGone = true;
        } else {
            item.NowAt = path;
            m_Written[path] = sequence;
        }
    }
    m_QueueReady.notify_one();
    return createdGone;
}

void TRV_FileSystemMonitor::ReleaseCreation(const std::string& path)
{
    auto found = m_Written.find(path);
    if (found == m_Written.end())
        return;
    std::lock_guard<std::mutex> lock(m_QueueLock);
    if (m_Queue.empty() || found->second < m_Queue.front().Sequence)
        return;
    Queued& item = m_Queue[found->second - m_Queue.front().Sequence];
    if (item.HeldUntil) {
        item.HeldUntil = 0;
        m_QueueReady.notify_one();
    }
}

bool TRV_FileSystemMonitor::ReadState(const std::string& path, FileState* state)
{
    struct stat st;
    if (lstat(path.c_str(), &st) != 0)
        return false;
    state->Inode = static_cast<uint64_t>(st.st_ino);
    state->Size = static_cast<int64_t>(st.st_size);
    state->ModifiedNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return true;
}

bool TRV_FileSystemMonitor::HandOver(const std::deque<Queued>& batch, size_t index)
{
    const Queued& item = batch[index];
    const std::string& path = item.NowAt.empty() ? item.Path : item.NowAt;
    std::string nowAt = item.NowAt;
    bool gone = item.Gone;
    if (!item.IsDirectory) {
        std::lock_guard<std::mutex> lock(m_QueueLock);
        if (item.Type == TRV_FSMON_DELETED || item.Type == TRV_FSMON_RENAMED) {
            auto handed = m_Handed.find(item.Path);
            if (handed != m_Handed.end()) {
                // A creation that found its file gone already said it was
                // deleted: its deletion is no change of its own.
                const bool folded = item.Type == TRV_FSMON_DELETED && handed->second.GoneAtRead;
                ForgetHanded(handed);
                if (folded)
                    return false;
            }
        }
    }
    if (item.Tracked && !gone && !item.IsDirectory) {
        // What the file holds as it is handed over: the writes that follow
        // give one more change only if they change it.
        FileState state;
        // Not where it was: renamed or deleted since its change was read,
        // and the reading thread may not have read that yet.
        const bool read = ReadState(path, &state) || FindMoved(path, batch, index + 1, &nowAt, &state);
        gone = !read;
        std::lock_guard<std::mutex> lock(m_QueueLock);
        auto found = m_Handed.find(path);
        if (found != m_Handed.end()) {
            if (read && nowAt != path && !nowAt.empty()) {
                // Its writes come under its new name.
                auto there = m_Handed.find(nowAt);
                if (there != m_Handed.end())
                    ForgetHanded(there);
                auto node = m_Handed.extract(path);
                node.key() = nowAt;
                node.mapped().State = state;
                m_HandedOrder.emplace_back(nowAt, node.mapped().Until);
                m_Handed.insert(std::move(node));
            } else if (read)
                found->second.State = state;
            else if (found->second.Created)
                found->second.GoneAtRead = true;
            else
                ForgetHanded(found);
        }
    }
    tagTRV_FSMON_CHANGE change{item.Type,
                               item.Time,
                               item.Path.c_str(),
                               item.IsDirectory ? 1u : 0u,
                               gone ? 1u : 0u,
                               nowAt.empty() ? nullptr : nowAt.c_str()};
    m_Callback(&change, m_Context);
    return true;
}

bool TRV_FileSystemMonitor::FindMoved(const std::string& path, const std::deque<Queued>& batch, size_t next,
                                      std::string* nowAt, FileState* state)
{
    // What took the file away was done before it was looked for: its change
    // is queued here by now, or comes with the reading thread's next reads,
    // at the latest by the time a look at the kernel's queue begun after now
    // finds it empty. The changes are looked through again after each read.
    const uint64_t after = m_Looks.load();
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kCatchUpWait);
    std::unique_lock<std::mutex> lock(m_QueueLock);
    for (;;) {
        const bool complete = m_EmptyAt > after || m_ReaderDone;
        const uint64_t reads = m_ReadsHandled;
        // The changes after this one, in order: the batch being handed
        // over, then the queue. A rename of the file (or of a directory
        // above it) gives its new path; a deletion (or a move out) leaves
        // it gone.
        const size_t fromBatch = batch.size() > next ? batch.size() - next : 0;
        const size_t total = fromBatch + m_Queue.size();
        auto change = [&](size_t i) -> const Queued& {
            return i < fromBatch ? batch[next + i] : m_Queue[i - fromBatch];
        };
        std::string at = path;
        for (size_t i = 0; i < total; ++i) {
            const Queued& later = change(i);
            if (later.Path != at && !IsUnder(at, later.Path))
                continue;
            if (later.Type == TRV_FSMON_DELETED)
                return false;
            if (later.Type == TRV_FSMON_RENAMED && i + 1 < total && change(i + 1).Type == TRV_FSMON_RENAMED_TO) {
                at = change(i + 1).Path + at.substr(later.Path.size());
                ++i;
            }
        }
        if (at != path) {
            lock.unlock();
            if (ReadState(at, state)) {
                *nowAt = at;
                return true;
            }
            // Renamed again, by a change still to be read.
            lock.lock();
        }
        if (complete)
            return false;
        ++m_CatchUps;
        const bool read = m_QueueReady.wait_until(
            lock, until, [&] { return m_ReadsHandled != reads || m_EmptyAt > after || m_ReaderDone; });
        --m_CatchUps;
        if (!read)
            return false;
    }
}

void TRV_FileSystemMonitor::NoteQueueRead(uint64_t look, bool empty)
{
    std::lock_guard<std::mutex> lock(m_QueueLock);
    ++m_ReadsHandled;
    if (empty)
        m_EmptyAt = look;
    if (m_CatchUps)
        m_QueueReady.notify_all();
}

void TRV_FileSystemMonitor::ForgetHanded(std::unordered_map<std::string, Handed>::iterator found)
{
    if (found->second.Written)
        --m_Rewritten;
    m_Handed.erase(found);
}

int64_t TRV_FileSystemMonitor::TakeRewritten(int64_t now, std::vector<std::pair<std::string, Handed>>* due)
{
    // Files no write followed within the quiet time, and those whose
    // creation found them gone, are forgotten in the order they came.
    while (!m_HandedOrder.empty()) {
        auto& [path, until] = m_HandedOrder.front();
        auto found = m_Handed.find(path);
        if (found == m_Handed.end() || found->second.Until != until) {
            m_HandedOrder.pop_front();
            continue;
        }
        const Handed& item = found->second;
        const int64_t expires = item.GoneAtRead ? item.Until : item.Until - kHoldTime + kWriteQuiet;
        if (item.Written || (now < expires && !m_ReaderDone))
            break;
        m_Handed.erase(found);
        m_HandedOrder.pop_front();
    }
    int64_t next = m_HandedOrder.empty() ? 0 : now + kWriteQuiet;
    if (m_Rewritten == 0)
        return next;
    for (auto it = m_Handed.begin(); it != m_Handed.end();) {
        const Handed& item = it->second;
        if (!item.Written) {
            ++it;
            continue;
        }
        const int64_t when = item.QuietUntil < item.Until ? item.QuietUntil : item.Until;
        if (m_ReaderDone || now >= when) {
            due->emplace_back(it->first, item);
            --m_Rewritten;
            it = m_Handed.erase(it);
        } else {
            if (next == 0 || when < next)
                next = when;
            ++it;
        }
    }
    return next;
}

void TRV_FileSystemMonitor::Dispatch()
{
    std::deque<Queued> batch;
    std::vector<std::pair<std::string, Handed>> rewritten;
    std::unique_lock<std::mutex> lock(m_QueueLock);
    for (;;) {
        // Every change as soon as it is read, in order; a new file's
        // creation until the file is closed, a moment at most.
        {
            const int64_t now = SteadyMilliseconds();
            while (!m_Queue.empty() && (m_Queue.front().HeldUntil <= now || m_ReaderDone)) {
                batch.push_back(std::move(m_Queue.front()));
                m_Queue.pop_front();
            }
        }
        if (!batch.empty()) {
            // The files about to be handed over take the writes read from
            // now on.
            const int64_t now = SteadyMilliseconds();
            for (const Queued& item : batch) {
                if (!item.Tracked || item.Gone || item.IsDirectory)
                    continue;
                const std::string& path = item.NowAt.empty() ? item.Path : item.NowAt;
                auto found = m_Handed.find(path);
                if (found != m_Handed.end())
                    ForgetHanded(found);
                Handed handed;
                handed.Until = now + kHoldTime;
                handed.QuietUntil = now + kWriteQuiet;
                handed.Created = item.Type == TRV_FSMON_CREATED;
                m_Handed.emplace(path, handed);
                m_HandedOrder.emplace_back(path, handed.Until);
            }
            lock.unlock();
            for (size_t i = 0; i < batch.size(); ++i)
                HandOver(batch, i);
            batch.clear();
            lock.lock();
            continue;
        }
        const int64_t now = SteadyMilliseconds();
        const int64_t next = TakeRewritten(now, &rewritten);
        if (!rewritten.empty()) {
            lock.unlock();
            // A file written after its change was handed over: one more
            // change once its writes pause, if they changed it.
            for (auto& [path, handed] : rewritten) {
                FileState state;
                if (!ReadState(path, &state) || state == handed.State)
                    continue;
                tagTRV_FSMON_CHANGE change{TRV_FSMON_MODIFIED, TRV_GetAbsTime(), path.c_str(), 0u, 0u, nullptr};
                m_Callback(&change, m_Context);
            }
            rewritten.clear();
            lock.lock();
            continue;
        }
        if (m_ReaderDone && m_Queue.empty() && m_Handed.empty())
            return;
        int64_t due = next;
        if (!m_Queue.empty() && (due == 0 || m_Queue.front().HeldUntil < due))
            due = m_Queue.front().HeldUntil;
        if (due == 0)
            m_QueueReady.wait(lock);
        else
            m_QueueReady.wait_for(lock, std::chrono::milliseconds(due > now ? due - now : 1));
    }
}

void TRV_FileSystemMonitor::FlushPending()
{
    if (!m_Pending.Valid)
        return;
    // Moved out of the watched tree: deleted here.
    m_Pending.Valid = false;
    if (m_Pending.IsDirectory)
        RemoveTree(m_Pending.Path);
    // A file moved out before its creation was handed over is that one
    // change, created and gone.
    const bool folded = MoveHeld(m_Pending.Path, std::string(), m_Pending.IsDirectory);
    RenameUnsettled(m_Pending.Path, std::string(), m_Pending.IsDirectory);
    if (!folded && Wants(m_Pending.IsDirectory, TRV_FSMON_FILE_NAME))
        Report(TRV_FSMON_DELETED, m_Pending.Path, m_Pending.IsDirectory, m_Pending.Time);
}

void TRV_FileSystemMonitor::RenameUnsettled(const std::string& from, const std::string& to, bool isDirectory)
{
    if (m_Unsettled.empty())
        return;
    if (!isDirectory) {
        if (m_Unsettled.erase(from) && !to.empty())
            m_Unsettled.insert(to);
        return;
    }
    std::vector<std::string> moved;
    for (auto it = m_Unsettled.begin(); it != m_Unsettled.end();) {
        if (IsUnder(*it, from)) {
            if (!to.empty())
                moved.push_back(to + it->substr(from.size()));
            it = m_Unsettled.erase(it);
        } else {
            ++it;
        }
    }
    m_Unsettled.insert(moved.begin(), moved.end());
}

void TRV_FileSystemMonitor::HandleEvents(const char* buffer, size_t length)
{
    size_t offset = 0;
    while (offset + sizeof(inotify_event) <= length) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
        offset += sizeof(inotify_event) + event->len;
        const uint32_t mask = event->mask;
        const uint64_t now = TRV_GetAbsTime();
        if (mask & IN_Q_OVERFLOW) {
            FlushPending();
            m_Written.clear();
            m_Unsettled.clear();
            m_Scanned.clear();
            m_Overflows.fetch_add(1);
            // Read again once the notifications pause (reading the tree
            // while they pour in would only overflow the queue again), or
            // a moment later at the latest; the owner hears of the lost
            // changes only then (RescanAfterOverflow).
            if (!m_RescanPending)
                m_RescanDue = SteadyMilliseconds() + kRescanWait;
            m_RescanPending = true;
            continue;
        }
        if (mask & IN_IGNORED) {
            RemoveWatch(event->wd);
            if (event->wd == m_RootWd)
                m_RootWd = -2;
            continue;
        }
        const bool isDirectory = (mask & IN_ISDIR) != 0;
        auto dir = m_Paths.find(event->wd);
        if (dir == m_Paths.end())
            continue;
        if (mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT)) {
            if (event->wd == m_RootWd)
                m_RootWd = -2;
            continue;
        }
        if (event->len == 0 || event->name[0] == '\0') {
            // The directory itself; its parent's watch reports it by name,
            // except for the top directory.
            if (event->wd == m_RootWd && (mask & IN_ATTRIB)) {
                FlushPending();
                Report(TRV_FSMON_MODIFIED, dir->second, true, now);
            }
            continue;
        }
        std::string path = JoinPath(dir->second, event->name);
        if (mask & IN_MOVED_TO) {
            if (m_Pending.Valid && m_Pending.Cookie == event->cookie) {
                m_Pending.Valid = false;
                if (isDirectory)
                    RenameTree(m_Pending.Path, path);
                MoveHeld(m_Pending.Path, path, isDirectory);
                RenameUnsettled(m_Pending.Path, path, isDirectory);
                if (Wants(isDirectory, TRV_FSMON_FILE_NAME)) {
                    Report(TRV_FSMON_RENAMED, m_Pending.Path, isDirectory, m_Pending.Time);
                    Report(TRV_FSMON_RENAMED_TO, path, isDirectory, now);
                }
                continue;
            }
            FlushPending();
            // Moved in from outside the watched tree: created here.
            if (Wants(isDirectory, TRV_FSMON_FILE_NAME | TRV_FSMON_CREATION))
                Report(TRV_FSMON_CREATED, path, isDirectory, now);
            if (isDirectory && m_Recursive)
                WatchTree(path, false);
            continue;
        }
        FlushPending();
        if (mask & IN_MOVED_FROM) {
            m_Pending.Valid = true;
            m_Pending.Cookie = event->cookie;
            m_Pending.IsDirectory = isDirectory;
            m_Pending.Path = std::move(path);
            m_Pending.Time = now;
            continue;
        }
        if (mask & IN_CREATE) {
            const bool scanned = m_Scanned.erase(path) != 0;
            if (scanned) {
                // Already reported by the reading of its new directory.
            } else if (Wants(isDirectory, TRV_FSMON_FILE_NAME | TRV_FSMON_CREATION)) {
                // Handed over at once; the writes that follow it are folded
                // into one more change.
                const uint64_t sequence = Report(TRV_FSMON_CREATED, path, isDirectory, now, !isDirectory);
                if (!isDirectory && sequence)
                    m_Written[path] = sequence;
            }
            if (isDirectory && m_Recursive) {
                // A directory the reading of its new parent found is watched
                // and was read after its watch came: reading it again would
                // report its items a second time.
                if (!scanned || !m_Watches.count(path))
                    WatchTree(path, true);
            }
            continue;
        }
        if (mask & IN_DELETE) {
            // Deleted before its creation was handed over: one change.
            const bool folded = MoveHeld(path, std::string(), isDirectory);
            m_Unsettled.erase(path);
            if (!folded && Wants(isDirectory, TRV_FSMON_FILE_NAME))
                Report(TRV_FSMON_DELETED, path, isDirectory, now);
            continue;
        }
        if (mask & IN_MODIFY) {
            // Folded into the file's change while that is queued or was
            // handed over a moment ago; else a change of its own.
            if (FoldWrite(path)) {
                if (m_Flags & TRV_FSMON_WRITE_CLOSE)
                    m_Unsettled.insert(path);
            } else {
                m_Unsettled.erase(path);
                const uint64_t sequence = Report(TRV_FSMON_MODIFIED, path, isDirectory, now, !isDirectory);
                if (!isDirectory && sequence)
                    m_Written[path] = sequence;
            }
            continue;
        }
        if (mask & IN_CLOSE_WRITE) {
            ReleaseCreation(path);
            {
                // Closed: a file written since its change was handed over
                // gives its one more change now; one that was not is
                // settled, and a later write is a change of its own.
                std::lock_guard<std::mutex> lock(m_QueueLock);
                auto handed = m_Handed.find(path);
                if (handed != m_Handed.end() && !handed->second.GoneAtRead) {
                    if (!handed->second.Written)
                        ForgetHanded(handed);
                    else
                        handed->second.QuietUntil = SteadyMilliseconds();
                    m_QueueReady.notify_one();
                }
            }
            if (m_Unsettled.erase(path)) {
                {
                    // The close's change shows what the writes left.
                    std::lock_guard<std::mutex> lock(m_QueueLock);
                    auto handed = m_Handed.find(path);
                    if (handed != m_Handed.end())
                        ForgetHanded(handed);
                }
                Report(TRV_FSMON_MODIFIED, path, isDirectory, now);
            }
            continue;
        }
        if (mask & IN_ATTRIB) {
            Report(TRV_FSMON_MODIFIED, path, isDirectory, now);
        } else if ((mask & IN_ACCESS) && !isDirectory) {
            // A read: one change per file until the queue runs empty (a
            // directory listed, this monitor's own reading included, is
            // no change).
            if (m_Accessed.size() >= kMaxScanned)
                m_Accessed.clear();
            if (m_Accessed.insert(path).second)
                Report(TRV_FSMON_MODIFIED, path, isDirectory, now);
        }
    }
}

void TRV_FileSystemMonitor::RescanAfterOverflow()
{
    m_RescanPending = false;
    // The directories whose creation was among the lost notifications are
    // watched first; then the owner, told of the loss, reads the tree and
    // finds what was made before, while what comes after is notified.
    // Told before, it could read such a directory before its watch came
    // and never hear of what was made in it in between.
    WatchTree(m_Root, false);
    NoticeOverflow();
}

void TRV_FileSystemMonitor::NoticeOverflow()
{
    Notice(TRV_FSMON_NOTICE_OVERFLOW,
           "Change notifications of %s overflowed (%" PRIu32
           "): changes were lost; the directories are read again (fs.inotify.max_queued_events = %" PRId64 ").",
           m_Root.c_str(), m_Overflows.load(), ReadInotifyLimit("max_queued_events"));
}

int TRV_FileSystemMonitor::ReadEvents()
{
    for (;;) {
        const uint64_t look = m_Looks.fetch_add(1) + 1;
        const ssize_t got = read(m_Fd, m_Buffer.data(), m_Buffer.size());
        if (got < 0) {
            if (errno == EINTR)
                continue;
            if (errno != EAGAIN)
                return 0;
            if (!m_Pending.Valid) {
                NoteQueueRead(look, true);
                return 1;
            }
            // A rename's first half ends the buffer: give its second half
            // a moment to arrive.
            pollfd wait{m_Fd, POLLIN, 0};
            if (poll(&wait, 1, kRenameWait) > 0)
                continue;
            FlushPending();
            NoteQueueRead(look, true);
            return 1;
        }
        if (got == 0)
            return 1;
        HandleEvents(m_Buffer.data(), static_cast<size_t>(got));
        NoteQueueRead(look, false);
        if (m_RootWd == -2)
            return 1;
    }
}

int TRV_FileSystemMonitor::Start(TRV_FSMON_CALLBACK callback, void* context, TRV_FSMON_NOTICE notice)
{
    if (!IsObjectValid() || m_Status.load() == TRV_STATUS_RUNNING)
        return 0;
    m_Callback = callback;
    m_Context = context;
    m_Notice = notice;
    m_Fd = g_InotifyInit.load()(IN_NONBLOCK | IN_CLOEXEC);
    if (m_Fd < 0) {
        const int error = errno;
        m_Unwatched.store(1);
        if (error == EMFILE)
            Notice(TRV_FSMON_NOTICE_LIMIT, "Directory not watched - %s: %s, or stop other programs that watch files.",
                   m_Root.c_str(), DescribeInotifyLimit("instances").c_str());
        else
            Notice(TRV_FSMON_NOTICE_WATCH, "Cannot watch directory (%s) - %s", strerror(error), m_Root.c_str());
        m_Status.store(TRV_STATUS_FAILED);
        return 0;
    }
    m_Buffer.resize(kReadBuffer);
    m_Unwatched.store(0);
    m_LimitReported = false;
    m_PseudoFs.Init();
    m_PseudoFs.AddInput(m_Root.c_str());
    WatchTree(m_Root, false);
    auto root = m_Watches.find(m_Root);
    if (root == m_Watches.end()) {
        close(m_Fd);
        m_Fd = -1;
        m_Paths.clear();
        m_Watches.clear();
        m_Status.store(TRV_STATUS_FAILED);
        return 0;
    }
    m_RootWd = root->second;
    m_Status.store(TRV_STATUS_RUNNING);
    m_ReaderDone = false;
    // The dispatcher runs the monitor's callbacks under the read-only gate
    // of the thread that started it, as TRV_VirtualThread's threads do.
    m_Dispatcher = std::thread([this, gate = TRV_GetThreadGate()] {
        TRV_ThreadGateScope held(gate);
        Dispatch();
    });
    uint32_t error = 0;
    if (!Lock("TRV_FileSystemMonitor::Start", &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_FileSystemMonitor::Start: Cannot start process thread (ERR:%" PRIu32 ")",
                   error);
        StopAll();
        m_Status.store(TRV_STATUS_FAILED);
        return 0;
    }
    return 1;
}

int TRV_FileSystemMonitor::StopAll()
{
    Unlock(__FILE__);
    // Every change read is handed to the callback before the stop ends.
    {
        std::lock_guard<std::mutex> lock(m_QueueLock);
        m_ReaderDone = true;
        m_QueueReady.notify_all();
    }
    if (m_Dispatcher.joinable())
        m_Dispatcher.join();
    if (m_Fd >= 0) {
        close(m_Fd);
        m_Fd = -1;
    }
    m_Paths.clear();
    m_Watches.clear();
    m_Written.clear();
    m_Handed.clear();
    m_HandedOrder.clear();
    m_Rewritten = 0;
    m_Unsettled.clear();
    m_Scanned.clear();
    m_Accessed.clear();
    m_Pending.Valid = false;
    m_RescanPending = false;
    m_WatchCount.store(0);
    if (m_Status.load() == TRV_STATUS_RUNNING)
        m_Status.store(TRV_STATUS_COMPLETED);
    return 1;
}

uint32_t TRV_FileSystemMonitor::ThreadFunc()
{
    TRV_Event* stop = GetStopEvent();
    while (stop->Wait(0) != 1) {
        pollfd ready{m_Fd, POLLIN, 0};
        const uint64_t look = m_Looks.fetch_add(1) + 1;
        const int result = poll(&ready, 1, kPollInterval);
        if (result < 0) {
            if (errno == EINTR)
                continue;
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_FileSystemMonitor: cannot read change notifications (%s) - %s",
                       strerror(errno), m_Root.c_str());
            m_Status.store(TRV_STATUS_FAILED);
            return 0;
        }
        if (result == 0) {
            // The queue is empty: every creation found by reading a new
            // directory has had its notification, and the first writes of
            // new files are done.
            FlushPending();
            m_Scanned.clear();
            m_Accessed.clear();
            m_Written.clear();
            if (m_RescanPending)
                RescanAfterOverflow();
            NoteQueueRead(look, true);
            continue;
        }
        const int read = ReadEvents();
        if (m_RescanPending && SteadyMilliseconds() >= m_RescanDue)
            RescanAfterOverflow();
        if (!read) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_FileSystemMonitor: cannot read change notifications (%s) - %s",
                       strerror(errno), m_Root.c_str());
            m_Status.store(TRV_STATUS_FAILED);
            return 0;
        }
        if (m_RootWd == -2) {
            FlushPending();
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_FileSystemMonitor: the watched directory is gone - %s", m_Root.c_str());
            m_Status.store(TRV_STATUS_FAILED);
            return 0;
        }
    }
    // What the kernel queued before the stop is still reported, and so is
    // a loss of changes that no rescan answered.
    ReadEvents();
    FlushPending();
    if (m_RescanPending) {
        m_RescanPending = false;
        NoticeOverflow();
    }
    return 1;
}
