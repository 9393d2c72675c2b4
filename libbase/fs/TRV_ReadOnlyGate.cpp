/*
 * Decides whether a change or a program start is refused while a gate is closed. The
 * TRV_GateRefuses functions pick the gate in force, the thread's own before the process's, build a
 * path and pass it to Refuses. That lets through what the thread's scopes name, the process's own
 * state while a scope holds it, and registered temporaries. Paths are compared as absolute texts
 * by whole components. The scopes save thread-local state and restore it in their destructors, so
 * they must end in reverse order on the thread that made them.
 */
#include "fs/TRV_ReadOnlyGate.h"

#include <fcntl.h>
#include <limits.h>
#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unordered_set>
#include <utility>

#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "fs/TRV_Path.h"

namespace {

// Null means that the process's gate applies to this thread.
thread_local std::shared_ptr<TRV_ReadOnlyGate> t_Gate;
// The process's gate, and the server's own state.
std::mutex g_ProcessLock;
// This pointer and g_OwnState are read and replaced only under g_ProcessLock.
std::shared_ptr<TRV_ReadOnlyGate> g_ProcessGate;
std::vector<std::string> g_OwnState;
// The calling thread's own-state scopes: the exact paths named, and how
// many scopes of the process's own state it holds.
thread_local std::vector<std::string> t_OwnPaths;
// A count, so that scopes can nest; above zero the paths in g_OwnState pass.
thread_local int t_OwnState = 0;
thread_local int t_OwnPrograms = 0;
// The calling thread's last refusal, for its caller's reply.
thread_local std::string t_LastRefusal;
// Set while a refusal is reported: the reporter's own log writes pass.
thread_local bool t_GateReporting = false;

// The process's own temporaries (absolute paths); their count, read
// without the lock by the removals that have none to forget.
constexpr size_t kMostTemporaries = 4096;
std::mutex g_TemporariesLock;
std::unordered_set<std::string> g_Temporaries;
// Stored again under g_TemporariesLock after each change of the set, so it follows the set's size.
std::atomic<size_t> g_TemporaryCount{0};

// With dir "/a/b", "/a/b/c" matches because its character 4 is '/', while "/a/bc" has 'c' there
// and does not. A dir of "/" matches only itself, so HomeOrAbove tests for the root separately.
bool GateUnder(const std::string& path, const std::string& dir)
{
    return path.compare(0, dir.size(), dir) == 0 && (path.size() == dir.size() || path[dir.size()] == '/');
}

bool IsOwnTemporary(const std::string& path)
{
    if (g_TemporaryCount.load() == 0)
        return false;
    std::lock_guard<std::mutex> lock(g_TemporariesLock);
    // A registered directory covers everything below it, so the entries are compared one by one
    // instead of looked up.
    for (const std::string& temporary : g_Temporaries) {
        if (GateUnder(path, temporary))
            return true;
    }
    return false;
}

std::string GateNormal(const std::string& path)
{
    char normal[TRV_MAX_PATH];
    return TRV_NormalizePath(path.c_str(), normal, sizeof(normal), 1) ? std::string(normal) : std::string();
}

// The absolute, normalised form of the path ("" when it cannot be had): a
// relative one from the working directory; "." and ".." components resolved
// lexically.
std::string GateAbsolute(const char* path)
{
    if (!path || !*path)
        return {};
    std::string whole = path;
    if (whole[0] != '/') {
        char cwd[PATH_MAX];
        if (!getcwd(cwd, sizeof(cwd)))
            return {};
        whole = std::string(cwd) + "/" + whole;
    }
    // "/a/./b//../c" collects a and b, drops b at "..", and gives "/a/c". A ".." at the root is
    // ignored. The file system is not asked, so the path need not exist.
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= whole.size()) {
        const size_t end = whole.find('/', start);
        const std::string part = whole.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    std::string result;
    for (const std::string& part : parts)
        result += "/" + part;
    return result.empty() ? "/" : result;
}

// The path of an open descriptor, from the kernel ("" when it has none).
std::string GateFdPath(int fd)
{
    char link[64];
    snprintf(link, sizeof(link), "/proc/self/fd/%d", fd);
    char target[PATH_MAX];
    const ssize_t length = readlink(link, target, sizeof(target) - 1);
    // Pipes and sockets have link texts that do not start with '/', and so count as having no
    // path. readlink writes no terminator, hence the explicit length below.
    if (length <= 0 || target[0] != '/')
        return {};
    return std::string(target, static_cast<size_t>(length));
}

// The path with its real form beside it, when that differs.
void AddWithReal(std::vector<std::string>* list, const std::string& normal)
{
    list->push_back(normal);
    char real[PATH_MAX];
    // realpath fails for a path that does not exist yet; the list then holds only the normalised
    // form.
    if (realpath(normal.c_str(), real) && normal != real)
        list->push_back(real);
}

// The users' home directories (HOME, the caller's and every account's with
// a home under a directory of its own), their real paths too.
std::vector<std::string> HomeDirectories()
{
    std::vector<std::string> homes;
    auto add = [&](const char* home) {
        const std::string normal = GateNormal(GateAbsolute(home));
        if (!normal.empty())
            AddWithReal(&homes, normal);
    };
    if (const char* home = getenv("HOME"))
        add(home);
    // The accounts' homes are read once.
    static std::mutex passwdLock;
    static std::vector<std::string> accounts;
    static bool read = false;
    // The lock covers the one-time read, because getpwent walks a position shared by the process,
    // and also the copying of accounts below.
    std::lock_guard<std::mutex> lock(passwdLock);
    if (!read) {
        read = true;
        // The add helper writes to homes, so the lists trade places during the read: the accounts
        // land in the static list, and the entry from HOME waits in the other until the second
        // swap. HOME itself is looked up on each call.
        std::swap(homes, accounts);
        setpwent();
        while (struct passwd* entry = getpwent()) {
            if (entry->pw_dir && entry->pw_dir[0] == '/' && entry->pw_dir[1])
                add(entry->pw_dir);
        }
        endpwent();
        std::swap(homes, accounts);
    }
    homes.insert(homes.end(), accounts.begin(), accounts.end());
    return homes;
}

// With a home of "/home/u", both "/home" and "/home/u" give true and "/home/u/x" gives false. An
// empty path gives true, so one that could not be formed is not accepted as own state.
bool HomeOrAbove(const std::string& normal, const std::vector<std::string>& homes)
{
    if (normal.empty() || normal == "/")
        return true;
    for (const std::string& home : homes) {
        if (GateUnder(home, normal))
            return true;
    }
    return false;
}

// 1 when a scope of the calling thread covers the path, or it is one of the
// process's temporaries.
bool IsThreadsOwn(const std::string& path)
{
    if (path.empty())
        return false;
    for (const std::string& own : t_OwnPaths) {
        if (GateUnder(path, own))
            return true;
    }
    if (t_OwnState > 0) {
        // The lock ends with this block, before IsOwnTemporary takes g_TemporariesLock; the two
        // are not held together.
        std::lock_guard<std::mutex> lock(g_ProcessLock);
        for (const std::string& own : g_OwnState) {
            if (GateUnder(path, own))
                return true;
        }
    }
    return IsOwnTemporary(path);
}

// The calling thread's gate: its own, else the process's.
std::shared_ptr<TRV_ReadOnlyGate> AppliedGate()
{
    // Returning a shared pointer keeps the gate alive during the caller's check, even when another
    // thread replaces the process's gate meanwhile.
    if (t_Gate)
        return t_Gate;
    std::lock_guard<std::mutex> lock(g_ProcessLock);
    return g_ProcessGate;
}

// Returns 1 for "refused", and sets errno as well, for callers that report like a system call.
// errno is set last so that the translation cannot change it.
int GateRefused(uint32_t* error)
{
    if (error)
        *error = TRV_TranslateOsError(EROFS);
    errno = EROFS;
    return 1;
}

}  // namespace

TRV_ReadOnlyGate::TRV_ReadOnlyGate(std::function<int()> closed, std::string owner, int reportEach)
    : m_Closed(std::move(closed)), m_Owner(std::move(owner)), m_ReportEach(reportEach)
{
}

int TRV_ReadOnlyGate::Refuses(const char* verb, const char* path)
{
    // A gate without a function, or whose function gives 0, is open.
    if (t_GateReporting || !m_Closed || !m_Closed())
        return 0;
    const std::string absolute = GateAbsolute(path);
    const bool run = verb && strcmp(verb, TRV_GATE_RUN) == 0;
    // For a program start only TRV_OwnProgramScope counts; an own path does not excuse it. For
    // other verbs only the path counts.
    if (run ? t_OwnPrograms > 0 : IsThreadsOwn(absolute))
        return 0;
    char text[TRV_MAX_PATH + 256];
    snprintf(text, sizeof(text), TRV_MSG_READ_ONLY_GATE, m_Owner.c_str(), verb ? verb : "change",
             path && *path ? path : "(unnamed)");
    t_LastRefusal = text;
    // The exchange lets exactly one thread be the first. Later refusals are reported at debug
    // level and leave m_Refusal alone, unless m_ReportEach is set. The report runs after m_Lock is
    // released.
    if (!m_Tripped.exchange(1) || m_ReportEach) {
        {
            std::lock_guard<std::mutex> lock(m_Lock);
            m_Refusal = text;
        }
        t_GateReporting = true;
        TRV_REPORT(TRV_LEVEL_ERROR, "%s", text);
        t_GateReporting = false;
    } else {
        t_GateReporting = true;
        TRV_REPORT(TRV_LEVEL_DEBUG, "%s", text);
        t_GateReporting = false;
    }
    return 1;
}

std::string TRV_ReadOnlyGate::GetRefusal() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Refusal;
}

void TRV_GateOwnTemporary(const char* path)
{
    const std::string absolute = GateAbsolute(path);
    if (absolute.empty() || absolute == "/")
        return;
    std::lock_guard<std::mutex> lock(g_TemporariesLock);
    // The limit bounds the scan in IsOwnTemporary. The entry that makes room is the first in the
    // set's own order, not the oldest.
    if (g_Temporaries.size() >= kMostTemporaries)
        g_Temporaries.erase(g_Temporaries.begin());
    g_Temporaries.insert(absolute);
    g_TemporaryCount.store(g_Temporaries.size());
}

void TRV_GateForgetTemporary(const char* path)
{
    if (g_TemporaryCount.load() == 0)
        return;
    // A relative path is resolved from the working directory at this call, so it finds its entry
    // only if it gives the same absolute text as at registration.
    const std::string absolute = GateAbsolute(path);
    std::lock_guard<std::mutex> lock(g_TemporariesLock);
    g_Temporaries.erase(absolute);
    g_TemporaryCount.store(g_Temporaries.size());
}

std::string TRV_GateTakeRefusal()
{
    std::string taken;
    // The swap empties the stored text, so a second call gives "" until the thread is refused
    // again.
    taken.swap(t_LastRefusal);
    return taken;
}

std::shared_ptr<TRV_ReadOnlyGate> TRV_GetThreadGate()
{
    return t_Gate;
}

void TRV_SetProcessGate(std::shared_ptr<TRV_ReadOnlyGate> gate)
{
    std::lock_guard<std::mutex> lock(g_ProcessLock);
    g_ProcessGate = std::move(gate);
}

std::shared_ptr<TRV_ReadOnlyGate> TRV_GetProcessGate()
{
    std::lock_guard<std::mutex> lock(g_ProcessLock);
    return g_ProcessGate;
}

// Looks at the process's gate only; a gate of the calling thread does not count here.
int TRV_ProcessIsReadOnly()
{
    const std::shared_ptr<TRV_ReadOnlyGate> gate = TRV_GetProcessGate();
    return gate && gate->IsClosed() ? 1 : 0;
}

// Tells that a gate is in force, whether open or closed.
int TRV_GateApplies()
{
    return AppliedGate() ? 1 : 0;
}

int TRV_IsHomeOrAbove(const char* path)
{
    return HomeOrAbove(GateNormal(GateAbsolute(path)), HomeDirectories()) ? 1 : 0;
}

std::vector<std::string> TRV_SetOwnState(const std::vector<std::string>& paths)
{
    // The homes are gathered before g_ProcessLock is taken, so reading the accounts does not hold
    // up other threads' gate checks.
    const std::vector<std::string> homes = HomeDirectories();
    std::vector<std::string> kept;
    for (const std::string& path : paths) {
        const std::string normal = GateNormal(GateAbsolute(path.c_str()));
        if (HomeOrAbove(normal, homes))
            continue;
        AddWithReal(&kept, normal);
    }
    std::lock_guard<std::mutex> lock(g_ProcessLock);
    g_OwnState = kept;
    return kept;
}

std::vector<std::string> TRV_GetOwnState()
{
    std::lock_guard<std::mutex> lock(g_ProcessLock);
    return g_OwnState;
}

TRV_OwnStateScope::TRV_OwnStateScope() : m_Outer(t_OwnPaths.size()), m_OuterState(t_OwnState)
{
    ++t_OwnState;
}

TRV_OwnStateScope::TRV_OwnStateScope(const std::vector<std::string>& paths)
    : m_Outer(t_OwnPaths.size()), m_OuterState(t_OwnState)
{
    // An exact file is named; a directory that is or holds a home is not.
    std::vector<std::string> homes;
    for (const std::string& path : paths) {
        const std::string normal = GateNormal(GateAbsolute(path.c_str()));
        if (normal.empty() || normal == "/")
            continue;
        // Looked up at the first path that needs them, so a scope without usable paths does not
        // read the homes.
        if (homes.empty())
            homes = HomeDirectories();
        if (HomeOrAbove(normal, homes))
            continue;
        AddWithReal(&t_OwnPaths, normal);
    }
}

TRV_OwnStateScope::~TRV_OwnStateScope()
{
    // Cutting the list back to its earlier length removes what was added since this scope began
    // and keeps the outer scopes' paths.
    t_OwnPaths.resize(m_Outer);
    t_OwnState = m_OuterState;
}

TRV_NoOwnStateScope::TRV_NoOwnStateScope() : m_OuterPaths(std::move(t_OwnPaths)), m_OuterState(t_OwnState)
{
    // A moved-from vector has no guaranteed content, so it is emptied explicitly. Temporaries and
    // the count of own programs stay in force inside this scope.
    t_OwnPaths.clear();
    t_OwnState = 0;
}

TRV_NoOwnStateScope::~TRV_NoOwnStateScope()
{
    t_OwnPaths = std::move(m_OuterPaths);
    t_OwnState = m_OuterState;
}

TRV_OwnProgramScope::TRV_OwnProgramScope()
{
    ++t_OwnPrograms;
}

TRV_OwnProgramScope::~TRV_OwnProgramScope()
{
    --t_OwnPrograms;
}

TRV_ThreadGateScope::TRV_ThreadGateScope(std::shared_ptr<TRV_ReadOnlyGate> gate) : m_Outer(std::move(t_Gate))
{
    // A null gate does not free the thread from checks: AppliedGate then falls back to the
    // process's gate.
    t_Gate = std::move(gate);
}

TRV_ThreadGateScope::~TRV_ThreadGateScope()
{
    t_Gate = std::move(m_Outer);
}

int TRV_GateRefuses(const char* verb, const char* path, uint32_t* error)
{
    const std::shared_ptr<TRV_ReadOnlyGate> gate = AppliedGate();
    return gate && gate->Refuses(verb, path) ? GateRefused(error) : 0;
}

int TRV_GateRefusesAt(const char* verb, int dirFd, const char* name, uint32_t* error)
{
    const std::shared_ptr<TRV_ReadOnlyGate> gate = AppliedGate();
    if (!gate)
        return 0;
    std::string path = name ? name : "";
    // A descriptor of "/srv/x" with name "f" gives "/srv/x/f", and with an empty name the
    // directory itself. An absolute name ignores the descriptor, as the *at calls do; with
    // AT_FDCWD, Refuses resolves the name from the working directory.
    if (dirFd >= 0 && dirFd != AT_FDCWD && (path.empty() || path[0] != '/')) {
        const std::string dir = GateFdPath(dirFd);
        // A directory the kernel cannot name is no own directory.
        path = dir.empty() ? path : dir + (path.empty() ? "" : "/" + path);
    }
    return gate->Refuses(verb, path.c_str()) ? GateRefused(error) : 0;
}

int TRV_GateRefusesFd(const char* verb, int fd, uint32_t* error)
{
    const std::shared_ptr<TRV_ReadOnlyGate> gate = AppliedGate();
    if (!gate)
        return 0;
    // A descriptor without a path gives "", which is nobody's own, so a closed gate refuses a
    // change through it.
    const std::string path = GateFdPath(fd);
    return gate->Refuses(verb, path.c_str()) ? GateRefused(error) : 0;
}
