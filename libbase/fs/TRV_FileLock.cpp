#include "fs/TRV_FileLock.h"

#include <cerrno>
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
    flock(m_Fd, LOCK_UN);
    close(m_Fd);
    m_Fd = -1;
}
