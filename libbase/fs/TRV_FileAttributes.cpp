#include "fs/TRV_FileAttributes.h"

#include <sys/stat.h>

#include <cerrno>

#include "core/TRV_Errors.h"

int TRV_SetFileAttributes(const char* path, uint32_t attributes, uint32_t* error)
{
    if (error)
        *error = TRV_ERR_NONE;
    if (!path || !*path) {
        if (error)
            *error = TRV_ERR_INVALID_PARAM;
        return 0;
    }
    struct stat st {};
    if (lstat(path, &st) != 0) {
        if (error)
            *error = TRV_TranslateOsError(errno);
        return 0;
    }
    if (S_ISLNK(st.st_mode))
        return 1;
    mode_t mode = st.st_mode & 07777;
    mode_t wanted = (attributes & TRV_FILE_ATTRIBUTE_READONLY) ? (mode & ~(S_IWUSR | S_IWGRP | S_IWOTH))
                                                                : (mode | S_IWUSR);
    if (wanted != mode && chmod(path, wanted) != 0) {
        if (error)
            *error = TRV_TranslateOsError(errno);
        return 0;
    }
    return 1;
}
