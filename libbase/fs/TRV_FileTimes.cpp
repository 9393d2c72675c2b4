#include "fs/TRV_FileTimes.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "core/TRV_Errors.h"
#include "fs/TRV_FileSystem.h"
#include "text/TRV_Time.h"
#include "fs/TRV_ReadOnlyGate.h"

int TRV_SetFileTimes(const char* path, uint64_t lastAccess, uint64_t modification, uint32_t* error)
{
    if (TRV_GateRefuses(TRV_GATE_METADATA, path, error))
        return 0;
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

namespace {

// The access and modification times of the information, to the nanosecond.
void TimesOf(const tagTRV_FILE_INFO& info, struct timespec times[2])
{
    const uint64_t dates[2] = {info.FileDate.LastAccessDate, info.FileDate.ModificationDate};
    const uint32_t exact[2] = {info.AccessNsec, info.ModificationNsec};
    for (int i = 0; i < 2; ++i) {
        int64_t seconds = 0;
        uint32_t nanoseconds = 0;
        TRV_AbsTimeToUnixTime(dates[i], &seconds, &nanoseconds);
        times[i].tv_sec = static_cast<time_t>(seconds);
        // The exact nanoseconds where they belong to the same 100 ns.
        times[i].tv_nsec = static_cast<long>(exact[i] / 100 == nanoseconds / 100 ? exact[i] : nanoseconds);
    }
}

int TimesSet(int result, uint32_t* error)
{
    if (result != 0) {
        if (error)
            *error = TRV_TranslateOsError(errno);
        return 0;
    }
    if (error)
        *error = TRV_ERR_NONE;
    return 1;
}

}  // namespace

int TRV_SetFileTimesOf(const char* path, const tagTRV_FILE_INFO& info, uint32_t* error)
{
    if (TRV_GateRefuses(TRV_GATE_METADATA, path, error))
        return 0;
    if (!path) {
        if (error)
            *error = TRV_ERR_INVALID_PARAM;
        return 0;
    }
    struct timespec times[2] = {};
    TimesOf(info, times);
    return TimesSet(utimensat(AT_FDCWD, path, times, AT_SYMLINK_NOFOLLOW), error);
}

int TRV_SetFileTimesOfFd(int descriptor, const tagTRV_FILE_INFO& info, uint32_t* error)
{
    if (TRV_GateRefusesFd(TRV_GATE_METADATA, descriptor, error))
        return 0;
    struct timespec times[2] = {};
    TimesOf(info, times);
    return TimesSet(futimens(descriptor, times), error);
}
