#include "fs/TRV_ReadOnlyGate.h"

#include <fcntl.h>
#include <limits.h>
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

thread_local std::shared_ptr<TRV_ReadOnlyGate> t_Gate;
// Set while a refusal is reported: the reporter's own log writes pass.
thread_local bool t_GateReporting = false;

// The process's own temporaries (absolute paths); their count, read
// without the lock by the removals that have none to forget.
constexpr size_t kMostTemporaries = 4096;
std::mutex g_TemporariesLock;
std::unordered_set<std::string> g_Temporaries;
std::atomic<size_t> g_TemporaryCount{0};

bool GateUnder(const std::string& path, const std::string& dir)
{
    return path.compare(0, dir.size(), dir) == 0 && (path.size() == dir.size() || path[dir.size()] == '/');
}

bool IsOwnTemporary(const std::string& path)
{
    if (g_TemporaryCount.load() == 0)
        return false;
    std::lock_guard<std::mutex> lock(g_TemporariesLock);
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
    if (length <= 0 || target[0] != '/')
        return {};
    return std::string(target, static_cast<size_t>(length));
}

int GateRefused(uint32_t* error)
{
    if (error)
        *error = TRV_TranslateOsError(EROFS);
    errno = EROFS;
    return 1;
}

}  // namespace

TRV_ReadOnlyGate::TRV_ReadOnlyGate(std::function<int()> closed, const std::vector<std::string>& ownDirs,
                                   std::string owner)
    : m_Closed(std::move(closed)), m_Owner(std::move(owner))
{
    for (const std::string& dir : ownDirs) {
        const std::string normal = GateNormal(GateAbsolute(dir.c_str()));
        if (normal.empty() || normal == "/")
            continue;
        m_OwnDirs.push_back(normal);
        char real[PATH_MAX];
        if (realpath(normal.c_str(), real) && normal != real)
            m_OwnDirs.push_back(real);
    }
}

int TRV_ReadOnlyGate::IsOwnPath(const std::string& path) const
{
    if (path.empty())
        return 0;
    for (const std::string& dir : m_OwnDirs) {
        if (GateUnder(path, dir))
            return 1;
    }
    return IsOwnTemporary(path) ? 1 : 0;
}

int TRV_ReadOnlyGate::Refuses(const char* verb, const char* path)
{
    if (t_GateReporting || !m_Closed || !m_Closed())
        return 0;
    const std::string absolute = GateAbsolute(path);
    if ((!verb || strcmp(verb, TRV_GATE_RUN) != 0) && IsOwnPath(absolute))
        return 0;
    char text[TRV_MAX_PATH + 256];
    snprintf(text, sizeof(text), TRV_MSG_READ_ONLY_GATE, m_Owner.c_str(), verb ? verb : "change",
             path && *path ? path : "(unnamed)");
    if (!m_Tripped.exchange(1)) {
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
    if (g_Temporaries.size() >= kMostTemporaries)
        g_Temporaries.erase(g_Temporaries.begin());
    g_Temporaries.insert(absolute);
    g_TemporaryCount.store(g_Temporaries.size());
}

void TRV_GateForgetTemporary(const char* path)
{
    if (g_TemporaryCount.load() == 0)
        return;
    const std::string absolute = GateAbsolute(path);
    std::lock_guard<std::mutex> lock(g_TemporariesLock);
    g_Temporaries.erase(absolute);
    g_TemporaryCount.store(g_Temporaries.size());
}

std::shared_ptr<TRV_ReadOnlyGate> TRV_GetThreadGate()
{
    return t_Gate;
}

TRV_ThreadGateScope::TRV_ThreadGateScope(std::shared_ptr<TRV_ReadOnlyGate> gate) : m_Outer(std::move(t_Gate))
{
    t_Gate = std::move(gate);
}

TRV_ThreadGateScope::~TRV_ThreadGateScope()
{
    t_Gate = std::move(m_Outer);
}

int TRV_GateRefuses(const char* verb, const char* path, uint32_t* error)
{
    TRV_ReadOnlyGate* gate = t_Gate.get();
    return gate && gate->Refuses(verb, path) ? GateRefused(error) : 0;
}

int TRV_GateRefusesAt(const char* verb, int dirFd, const char* name, uint32_t* error)
{
    TRV_ReadOnlyGate* gate = t_Gate.get();
    if (!gate)
        return 0;
    std::string path = name ? name : "";
    if (dirFd >= 0 && dirFd != AT_FDCWD && (path.empty() || path[0] != '/')) {
        const std::string dir = GateFdPath(dirFd);
        // A directory the kernel cannot name is no own directory.
        path = dir.empty() ? path : dir + (path.empty() ? "" : "/" + path);
    }
    return gate->Refuses(verb, path.c_str()) ? GateRefused(error) : 0;
}

int TRV_GateRefusesFd(const char* verb, int fd, uint32_t* error)
{
    TRV_ReadOnlyGate* gate = t_Gate.get();
    if (!gate)
        return 0;
    const std::string path = GateFdPath(fd);
    return gate->Refuses(verb, path.c_str()) ? GateRefused(error) : 0;
}
