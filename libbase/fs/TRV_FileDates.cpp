#include "fs/TRV_FileDates.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

#include "core/TRV_Errors.h"
#include "text/TRV_Time.h"

int TRV_SetFileModificationDate(const char* path, uint64_t modification, uint32_t* error)
{
    int64_t seconds = 0;
    uint32_t nanoseconds = 0;
    if (!path || !*path || !TRV_AbsTimeToUnixTime(modification, &seconds, &nanoseconds)) {
        if (error)
            *error = TRV_ERR_INVALID_PARAM;
        return 0;
    }
    timespec times[2] = {};
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = static_cast<time_t>(seconds);
    times[1].tv_nsec = static_cast<long>(nanoseconds);
    if (utimensat(AT_FDCWD, path, times, 0) != 0) {
        if (error)
            *error = TRV_TranslateOsError(errno);
        return 0;
    }
    if (error)
        *error = TRV_ERR_NONE;
    return 1;
}
