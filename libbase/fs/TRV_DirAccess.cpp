/*
 * Checks the path in order (empty, stat, type, permission) and reports the first failure; stat
 * follows links, so a link to a directory passes.
 */
#include "fs/TRV_DirAccess.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/TRV_Errors.h"

int TRV_IsDirAccessible(const char* path, uint32_t* error)
{
    if (error)
        *error = 0;
    if (!path || !*path) {
        if (error)
            *error = TRV_ERR_INVALID_PARAM;
        return 0;
    }
    struct stat info {};
    if (stat(path, &info) != 0) {
        if (error)
            *error = TRV_TranslateOsError(errno);
        return 0;
    }
    if (!S_ISDIR(info.st_mode)) {
        if (error)
            *error = TRV_TranslateOsError(ENOTDIR);
        return 0;
    }
    // Listing needs read permission and entering needs execute; access tests the real user id.
    if (access(path, R_OK | X_OK) != 0) {
        if (error)
            *error = TRV_TranslateOsError(errno);
        return 0;
    }
    return 1;
}
