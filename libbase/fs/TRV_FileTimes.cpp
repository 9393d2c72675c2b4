#include "fs/TRV_FileTimes.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "core/TRV_Errors.h"
#include "text/TRV_Time.h"

int TRV_SetFileTimes(const char* path, uint64_t lastAccess, uint64_t modification, uint32_t* error)
{
    struct timespec times[2] = {};
    int64_t seconds = 0;
    uint32_t nanoseconds = 0;
    TRV_AbsTimeToUnixTime(lastAccess, &seconds, &nanoseconds);
    times[0].tv_sec = static_cast<time_t>(seconds);
    times[0].tv_nsec = static_cast<long>(nanoseconds);
    TRV_AbsTimeToUnixTime(modification, &seconds, &nanoseconds);
    times[1].tv_sec = static_cast<time_t>(seconds);
    times[1].tv_nsec = static_cast<long>(nanoseconds);
    if (!path || utimensat(AT_FDCWD, path, times, AT_SYMLINK_NOFOLLOW) != 0) {
        if (error)
            *error = path ? TRV_TranslateOsError(errno) : TRV_ERR_INVALID_PARAM;
        return 0;
    }
    if (error)
        *error = TRV_ERR_NONE;
    return 1;
}
