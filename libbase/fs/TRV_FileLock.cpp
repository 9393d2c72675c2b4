/*
 * Takes, waits for and looks up an flock on a companion file of the given path. Both Lock forms
 * first release what the object held, then open the companion and store its descriptor only once
 * the lock is taken, so a non-negative m_Fd means that it is held. WaitUntilFree goes through the
 * bounded form, while HolderOf reads the kernel's lock table and takes no lock.
 */
#include "fs/TRV_FileLock.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <sys/stat.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "core/TRV_Errors.h"

namespace {

void SetLockError(uint32_t* error, uint32_t value)
{
    if (error)
        *error = value;
}

}  // namespace

TRV_FileLock::TRV_FileLock() : m_Fd(-1)
{
    SetObjectValid(1);
}

TRV_FileLock::~TRV_FileLock()
{
    Unlock();
}

std::string TRV_FileLock::LockPathOf(const char* path)
{
    return std::string(path ? path : "") + ".lock";
}

namespace {

// One try of a lock that is not waited for: 1 taken, 0 held by another, -1
// any other failure (errno).
int TryLock(int fd)
{
    for (;;) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0)
            return 1;
        // A signal is no answer about the lock, so the try is repeated at once.
        if (errno == EINTR)
            continue;
        return errno == EWOULDBLOCK ? 0 : -1;
    }
}

constexpr uint32_t kLockStepMs = 20;

void PauseStep()
{
    usleep(kLockStepMs * 1000);
}

}  // namespace

int TRV_FileLock::Lock(const char* path, uint32_t* error, uint32_t waitMs)
{
    Unlock();
    if (!path || !*path) {
        SetLockError(error, TRV_ERR_INVALID_PARAM);
        return 0;
    }
    const std::string lockPath = LockPathOf(path);
    // O_CLOEXEC matters beyond tidiness: an flock lives as long as a descriptor of the same open
    // file does, so a program started by exec could otherwise keep the lock taken.
    const int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        SetLockError(error, TRV_TranslateOsError(errno));
        return 0;
    }
    // Time is counted in pauses, not by a clock. A waitMs of 40 gives tries at 0, 20 and 40 with
    // two pauses between them, and 0 gives a single try.
    for (uint32_t waited = 0;; waited += kLockStepMs) {
        const int taken = TryLock(fd);
        if (taken == 1)
            break;
        if (taken < 0 || waited >= waitMs) {
            const int saved = errno;
            close(fd);
            SetLockError(error, taken < 0 ? TRV_TranslateOsError(saved) : TRV_ERR_RETRY_LATER);
            return 0;
        }
        PauseStep();
    }
    m_Fd = fd;
    SetLockError(error, TRV_ERR_NONE);
    return 1;
}

int TRV_FileLock::WaitUntilFree(const char* path, uint32_t waitMs)
{
    // The probe really takes the lock for a moment, so another program trying without waiting just
    // then finds it held.
    TRV_FileLock probe;
    uint32_t error = 0;
    if (!probe.Lock(path, &error, waitMs))
        return error == TRV_ERR_RETRY_LATER ? 0 : 1;
    probe.Unlock();
    return 1;
}

int32_t TRV_FileLock::HolderOf(const char* path)
{
    struct stat status {};
    if (!path || stat(LockPathOf(path).c_str(), &status) != 0)
        return 0;
    FILE* locks = fopen("/proc/locks", "re");
    if (!locks)
        return 0;
    // "1: FLOCK  ADVISORY  WRITE 18639 fe:00:11011347 0 EOF"
    char line[512];
    int32_t holder = 0;
    while (!holder && fgets(line, sizeof(line), locks)) {
        char kind[32] = {}, device[64] = {};
        long pid = 0;
        unsigned long long inode = 0;
        // On the sample line this stores FLOCK, 18639, fe and 11011347, which makes the four
        // fields required. A waiter's line has "->" before the kind, so its words shift by one,
        // the number fails to parse and the line is skipped.
        if (sscanf(line, "%*[^:]: %31s %*s %*s %ld %63[^:]:%*[^:]:%llu", kind, &pid, device, &inode) == 4 &&
            inode == static_cast<unsigned long long>(status.st_ino))
            holder = static_cast<int32_t>(pid);
    }
    fclose(locks);
    return holder;
}

int TRV_FileLock::Lock(const char* path, uint32_t* error)
{
    Unlock();
    if (!path || !*path) {
        SetLockError(error, TRV_ERR_INVALID_PARAM);
        return 0;
    }
    std::string lockPath = LockPathOf(path);
    int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        SetLockError(error, TRV_TranslateOsError(errno));
        return 0;
    }
    while (flock(fd, LOCK_EX) != 0) {
        if (errno == EINTR)
            continue;
        int saved = errno;
        close(fd);
        SetLockError(error, TRV_TranslateOsError(saved));
        return 0;
    }
    m_Fd = fd;
    SetLockError(error, TRV_ERR_NONE);
    return 1;
}

void TRV_FileLock::Unlock()
{
    if (m_Fd < 0)
        return;
    // The explicit unlock frees the lock even if a forked child still has a copy of the
    // descriptor, which close alone would not do.
    flock(m_Fd, LOCK_UN);
    close(m_Fd);
    m_Fd = -1;
}
