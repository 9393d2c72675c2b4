#include "fs/TRV_DirectoryTurn.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <utility>

#include "fs/TRV_FileSystem.h"

namespace {

// The directories whose turn is held, by device and inode; the waiters
// wait on one condition.
std::mutex g_TurnsLock;
std::condition_variable g_TurnGiven;
std::map<std::pair<uint64_t, uint64_t>, int> g_Held;

}  // namespace

void TRV_DirectoryTurn::Take(int dirFd, const char* path)
{
    Release();
    struct statfs kind {};
    struct stat st {};
    if (dirFd >= 0) {
        if (fstatfs(dirFd, &kind) != 0 || fstat(dirFd, &st) != 0)
            return;
    } else if (!path || statfs(path, &kind) != 0 || stat(path, &st) != 0) {
        return;
    }
    if (static_cast<uint64_t>(static_cast<uint32_t>(kind.f_type)) != TRV_FILE_SYSTEM_FUSE || !S_ISDIR(st.st_mode))
        return;
    const auto key = std::make_pair(static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino));
    std::unique_lock<std::mutex> lock(g_TurnsLock);
    g_TurnGiven.wait(lock, [&] { return g_Held.count(key) == 0; });
    g_Held.emplace(key, 1);
    m_Device = key.first;
    m_Inode = key.second;
    m_Held = 1;
}

void TRV_DirectoryTurn::Release()
{
    if (!m_Held)
        return;
    {
        std::lock_guard<std::mutex> lock(g_TurnsLock);
        g_Held.erase(std::make_pair(m_Device, m_Inode));
    }
    m_Held = 0;
    g_TurnGiven.notify_all();
}
