/*
 * Appends a block to a regular file through a descriptor opened for that one call, and renames a
 * file over another after checking what stands at the new name.
 */
#include "fs/TRV_FileAppend.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "core/TRV_Errors.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_ReadOnlyGate.h"
#include "fs/TRV_ReplaceFile.h"

int TRV_AppendToFile(const char* path, const void* data, size_t length, uint32_t* error)
{
    const int fd = TRV_OpenRegularFile(path, O_WRONLY | O_CREAT | O_APPEND, 0644, TRV_OPEN_NO_FOLLOW, error);
    if (fd < 0)
        return 0;
    int osError = 0;
    const int written = TRV_WriteFdAll(fd, data, length, &osError);
    // close can report a late write error; it counts only when writing succeeded, so that an
    // earlier error is kept.
    if (close(fd) != 0 && written && !osError)
        osError = errno;
    if (!written || osError) {
        if (error)
            *error = TRV_TranslateOsError(osError ? osError : EIO);
        return 0;
    }
    return 1;
}

int TRV_RenameFileOver(const char* path, const char* newPath, uint32_t* error)
{
    if (!path || !*path || !newPath || !*newPath) {
        if (error)
            *error = TRV_ERR_INVALID_PARAM;
        return 0;
    }
    if (TRV_GateRefuses(TRV_GATE_RENAME, path, error) || TRV_GateRefuses(TRV_GATE_RENAME, newPath, error))
        return 0;
    // Never over a directory, device, pipe or socket; a link is replaced as
    // a link.
    struct stat target{};
    // lstat looks at a link itself, not its target. When nothing has the new name it fails, and
    // the rename goes ahead.
    if (lstat(newPath, &target) == 0 && !S_ISLNK(target.st_mode) && !TRV_CheckReplaceTarget(newPath, error))
        return 0;
    if (rename(path, newPath) != 0) {
        if (error)
            *error = TRV_TranslateOsError(errno);
        return 0;
    }
    return 1;
}

uint32_t TRV_CrossDeviceError()
{
    // Translated the same way as a failed rename, so callers can compare the two numbers.
    return TRV_TranslateOsError(EXDEV);
}
