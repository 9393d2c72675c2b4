#include "process/TRV_ProcessId.h"

#include <pthread.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int64_t kNanoseconds = 1000000000;
// How far a start time read from /proc may be off: it is counted in clock
// ticks (10 ms).
constexpr int64_t kStartSlack = 50000000;

int64_t Nanoseconds(const timespec& t)
{
    return static_cast<int64_t>(t.tv_sec) * kNanoseconds + t.tv_nsec;
}

// The start of the process in nanoseconds since 1970; -1 when unknown.
int64_t ProcessStart(int32_t pid)
{
    char path[64];
    snprintf(path, sizeof(path), "/proc/%d/stat", static_cast<int>(pid));
    FILE* file = fopen(path, "re");
    if (!file)
        return -1;
    char text[1024];
    const size_t length = fread(text, 1, sizeof(text) - 1, file);
    fclose(file);
    text[length] = '\0';
    // The command name in parentheses may hold blanks: fields count from
    // the last ')'. The start time (clock ticks since boot) is field 22,
    // the 20th after it.
    const char* p = strrchr(text, ')');
    if (!p)
        return -1;
    ++p;
    for (int field = 0; field < 19 && *p; ++field) {
        while (*p == ' ')
            ++p;
        while (*p && *p != ' ')
            ++p;
    }
    char* end = nullptr;
    const unsigned long long ticks = strtoull(p, &end, 10);
    const long perSecond = sysconf(_SC_CLK_TCK);
    timespec now {};
    timespec sinceBoot {};
    if (end == p || perSecond <= 0 || clock_gettime(CLOCK_REALTIME, &now) != 0 ||
        clock_gettime(CLOCK_BOOTTIME, &sinceBoot) != 0)
        return -1;
    const int64_t boot = Nanoseconds(now) - Nanoseconds(sinceBoot);
    return boot + static_cast<int64_t>(ticks / static_cast<unsigned long long>(perSecond)) * kNanoseconds +
           static_cast<int64_t>(ticks % static_cast<unsigned long long>(perSecond)) * kNanoseconds / perSecond;
}

}  // namespace

namespace {

// Asked once (and again in a child after a fork): names made per file carry
// it.
std::atomic<int32_t> g_OwnPid{0};

}  // namespace

int32_t TRV_GetCurrentProcessId()
{
    int32_t pid = g_OwnPid.load(std::memory_order_relaxed);
    if (pid == 0) {
        static const int registered = pthread_atfork(nullptr, nullptr, [] { g_OwnPid.store(0); });
        (void)registered;
        pid = static_cast<int32_t>(getpid());
        g_OwnPid.store(pid, std::memory_order_relaxed);
    }
    return pid;
}

int TRV_IsWriterProcessAlive(int32_t pid, int64_t changedNanoseconds)
{
    if (pid <= 0)
        return 0;
    if (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
        return 0;
    if (changedNanoseconds == TRV_CHANGE_TIME_UNKNOWN)
        return 1;
    const int64_t start = ProcessStart(pid);
    return start >= 0 && start > changedNanoseconds + kStartSlack ? 0 : 1;
}

int64_t TRV_GetCurrentProcessStart()
{
    // A child made by fork has its own start: asked again under a new id.
    static std::atomic<int64_t> start{0};
    static std::atomic<pid_t> of{0};
    const pid_t pid = getpid();
    // The start read from /proc is cut to a clock tick and a file's times
    // come from a coarser clock: what a process that ended just before this
    // one wrote can look as written after its start. The start is taken as
    // late as it may be off (a file this process writes meanwhile is its
    // own, which the writer's check keeps).
    if (of.load() != pid) {
        const int64_t read = ProcessStart(static_cast<int32_t>(pid));
        start.store(read > 0 ? read + kStartSlack : 0);
        of.store(pid);
    }
    return start.load();
}
