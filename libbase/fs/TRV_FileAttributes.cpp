/*
 * Maps the READONLY bit to the write permissions of an entry, working through one descriptor so
 * that the entry examined is the entry changed.
 */
#include "fs/TRV_FileAttributes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "core/TRV_Errors.h"
#include "fs/TRV_ReadOnlyGate.h"

int TRV_SetFileAttributes(const char* path, uint32_t attributes, uint32_t* error)
{
    if (TRV_GateRefuses(TRV_GATE_METADATA, path, error))
        return 0;
    return TRV_SetFileAttributesAt(AT_FDCWD, path, attributes, error);
}

int TRV_SetFileAttributesAt(int dirFd, const char* name, uint32_t attributes, uint32_t* error)
{
    if (TRV_GateRefusesAt(TRV_GATE_METADATA, dirFd, name, error))
        return 0;
    auto fail = [error](uint32_t code) {
        if (error)
            *error = code;
        return 0;
    };
    if (error)
        *error = TRV_ERR_NONE;
    if (!name || !*name)
        return fail(TRV_ERR_INVALID_PARAM);
    // O_PATH needs no read permission on the entry, and with O_NOFOLLOW it opens a link itself,
    // which is how the link test below can see one.
    const int fd = openat(dirFd, name, O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return fail(TRV_TranslateOsError(errno));
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        const int osError = errno;
        close(fd);
        return fail(TRV_TranslateOsError(osError));
    }
    if (S_ISLNK(st.st_mode)) {
        close(fd);
        return 1;
    }
    const mode_t mode = st.st_mode & 07777;
    // READONLY turns 0664 into 0444; without it 0444 becomes 0644, as only the owner gets write
    // permission back.
    const mode_t wanted = (attributes & TRV_FILE_ATTRIBUTE_READONLY) ? (mode & ~(S_IWUSR | S_IWGRP | S_IWOTH))
                                                                      : (mode | S_IWUSR);
    int changed = 1;
    if (wanted != mode) {
        // The open entry's own name in /proc reaches that very inode; where
        // /proc is not mounted, the name once more without following it.
        char own[64];
        snprintf(own, sizeof(own), "/proc/self/fd/%d", fd);
        // fchmod does not accept an O_PATH descriptor, hence the way through /proc.
        changed = chmod(own, wanted) == 0 || (errno == ENOENT && fchmodat(dirFd, name, wanted, AT_SYMLINK_NOFOLLOW) == 0);
    }
    // Saved first, because close may change errno.
    const int osError = errno;
    close(fd);
    return changed ? 1 : fail(TRV_TranslateOsError(osError));
}
