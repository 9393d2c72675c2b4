/*
 * Keeps writers on one FUSE volume apart: Take finds the path's device, waits until g_Held no
 * longer lists it and inserts it; Release erases it and wakes the waiters.
 */
#include "fs/TRV_VolumeTurn.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>

#include <condition_variable>
#include <mutex>
#include <set>

#include "fs/TRV_FileSystem.h"

namespace {

// The volumes whose turn is held, by device; the waiters wait on one
// condition.
std::mutex g_TurnsLock;
std::condition_variable g_TurnGiven;
std::set<uint64_t> g_Held;

}  // namespace

void TRV_VolumeTurn::Take(int dirFd, const char* path)
{
    // Without this, a second Take on the same device would wait for a turn that only this object
    // can give back.
    Release();
    struct statfs kind {};
    struct stat st {};
    if (dirFd >= 0) {
        if (fstatfs(dirFd, &kind) != 0 || fstat(dirFd, &st) != 0)
            return;
    } else if (!path || statfs(path, &kind) != 0 || stat(path, &st) != 0) {
        return;
    }
    if (static_cast<uint64_t>(static_cast<uint32_t>(kind.f_type)) != TRV_FILE_SYSTEM_FUSE)
        return;
    const uint64_t device = static_cast<uint64_t>(st.st_dev);
    std::unique_lock<std::mutex> lock(g_TurnsLock);
    g_TurnGiven.wait(lock, [&] { return g_Held.count(device) == 0; });
    g_Held.insert(device);
    m_Device = device;
    m_Held = 1;
}

void TRV_VolumeTurn::Release()
{
    if (!m_Held)
        return;
    {
        std::lock_guard<std::mutex> lock(g_TurnsLock);
        g_Held.erase(m_Device);
    }
    m_Held = 0;
    // Waiters for different devices share the condition, so notify_one could wake one whose device
    // is still held and leave the right one asleep.
    g_TurnGiven.notify_all();
}
