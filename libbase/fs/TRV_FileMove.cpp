#include "fs/TRV_FileMove.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "core/TRV_Errors.h"
#include "fs/TRV_FileSystem.h"

namespace {

void SetError(uint32_t* error, uint32_t value)
{
    if (error)
        *error = value;
}

// Closes the descriptor when the scope ends.
class FdCloser {
public:
    explicit FdCloser(int fd) : m_Fd(fd) {}
    ~FdCloser()
    {
        if (m_Fd >= 0)
            close(m_Fd);
    }
    FdCloser(const FdCloser&) = delete;
    FdCloser& operator=(const FdCloser&) = delete;

private:
    int m_Fd;
};

// Copies the whole content from one descriptor to the other: in the kernel
// where it can, else through a buffer. 0 and errno on failure.
int CopyContent(int from, int to, int* osError)
{
    bool kernelCopy = true;
    std::vector<char> buffer;
    for (;;) {
        if (kernelCopy) {
            ssize_t copied = copy_file_range(from, nullptr, to, nullptr, 1 << 30, 0);
            if (copied == 0)
                return 1;
            if (copied > 0)
                continue;
            if (errno == EINTR)
                continue;
            if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) {
                *osError = errno;
                return 0;
            }
            kernelCopy = false;  // nothing was copied by the failed call
            buffer.resize(1 << 16);
        }
        ssize_t got = read(from, buffer.data(), buffer.size());
        if (got == 0)
            return 1;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            *osError = errno;
            return 0;
        }
        for (ssize_t done = 0; done < got;) {
            ssize_t written = write(to, buffer.data() + done, static_cast<size_t>(got - done));
            if (written < 0) {
                if (errno == EINTR)
                    continue;
                *osError = errno;
                return 0;
            }
            done += written;
        }
    }
}

}  // namespace

int TRV_CopyFileNew(const char* path, const char* newPath, uint32_t* error)
{
    if (!path || !*path || !newPath || !*newPath) {
        SetError(error, TRV_ERR_INVALID_PARAM);
        return 0;
    }
    int sourceFd = open(path, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (sourceFd < 0) {
        SetError(error, TRV_TranslateOsError(errno));
        return 0;
    }
    FdCloser sourceGuard(sourceFd);
    struct stat st {};
    if (fstat(sourceFd, &st) != 0) {
        SetError(error, TRV_TranslateOsError(errno));
        return 0;
    }
    if (!S_ISREG(st.st_mode)) {
        SetError(error, TRV_ERR_INVALID_PARAM);
        return 0;
    }
    int targetFd = open(newPath, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, st.st_mode & 0777);
    if (targetFd < 0) {
        SetError(error, errno == EEXIST ? TRV_ERR_ALREADY_EXISTS : TRV_TranslateOsError(errno));
        return 0;
    }
    int osError = 0;
    int ok = CopyContent(sourceFd, targetFd, &osError);
    if (ok && fsync(targetFd) != 0) {
        osError = errno;
        ok = 0;
    }
    if (close(targetFd) != 0 && ok) {
        osError = errno;
        ok = 0;
    }
    if (!ok) {
        unlink(newPath);
        SetError(error, TRV_TranslateOsError(osError));
        return 0;
    }
    SetError(error, TRV_ERR_NONE);
    return 1;
}

int TRV_MoveFile(const char* path, const char* newPath, uint32_t* error)
{
    uint32_t renameError = 0;
    if (TRV_RenameFile(path, newPath, &renameError)) {
        SetError(error, TRV_ERR_NONE);
        return 1;
    }
    if (renameError != TRV_TranslateOsError(EXDEV)) {
        SetError(error, renameError);
        return 0;
    }
    if (!TRV_CopyFileNew(path, newPath, error))
        return 0;
    if (unlink(path) != 0) {
        // The old name must not survive beside the copy: undo the copy.
        int osError = errno;
        unlink(newPath);
        SetError(error, TRV_TranslateOsError(osError));
        return 0;
    }
    SetError(error, TRV_ERR_NONE);
    return 1;
}
