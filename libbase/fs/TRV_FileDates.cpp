/*
 * Sets file times through utimensat after the read-only gate has agreed to a metadata change.
 * Absolute times are converted to seconds and nanoseconds first, and a value that the conversion
 * refuses ends the call before the file is touched. The two functions that take several dates
 * share one helper and differ in the directory the path is relative to and in whether a final link
 * is followed.
 */
#include "fs/TRV_FileDates.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

#include "core/TRV_Errors.h"
#include "text/TRV_Time.h"
#include "fs/TRV_ReadOnlyGate.h"

int TRV_SetFileModificationDate(const char* path, uint64_t modification, uint32_t* error)
{
    if (TRV_GateRefuses(TRV_GATE_METADATA, path, error))
        return 0;
    int64_t seconds = 0;
    uint32_t nanoseconds = 0;
    if (!path || !*path || !TRV_AbsTimeToUnixTime(modification, &seconds, &nanoseconds)) {
        if (error)
            *error = TRV_ERR_INVALID_PARAM;
        return 0;
    }
    timespec times[2] = {};
    // Index 0 is the access time and index 1 the modification time. UTIME_OMIT makes the kernel
    // leave that time alone; a plain zero would set it to 1970.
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

namespace {

int SetDates(int dirFd, const char* path, const uint64_t* creation, const uint64_t* modification,
             const uint64_t* lastAccess, int flags, uint32_t* error)
{
    if (!path || !*path) {
        if (error)
            *error = TRV_ERR_INVALID_PARAM;
        return 0;
    }
    timespec times[2] = {};
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_nsec = UTIME_OMIT;
    const uint64_t* values[2] = {lastAccess, modification};
    // Both values are converted before the one call that applies them, so a bad modification time
    // cannot leave a new access time behind.
    for (int i = 0; i < 2; ++i) {
        if (!values[i])
            continue;
        int64_t seconds = 0;
        uint32_t nanoseconds = 0;
        if (!TRV_AbsTimeToUnixTime(*values[i], &seconds, &nanoseconds)) {
            if (error)
                *error = TRV_ERR_INVALID_PARAM;
            return 0;
        }
        times[i].tv_sec = static_cast<time_t>(seconds);
        times[i].tv_nsec = static_cast<long>(nanoseconds);
    }
    // Skipped when neither time is given: a request for the creation date alone goes straight to
    // the refusal below.
    if ((lastAccess || modification) && utimensat(dirFd, path, times, flags) != 0) {
        if (error)
            *error = TRV_TranslateOsError(errno);
        return 0;
    }
    if (creation) {
        // The birth time of a file is kept by the file system alone.
        if (error)
            *error = static_cast<uint32_t>(ENOTSUP);
        return 0;
    }
    if (error)
        *error = TRV_ERR_NONE;
    return 1;
}

}  // namespace

int TRV_SetFileDates(const char* path, const uint64_t* creation, const uint64_t* modification,
                     const uint64_t* lastAccess, int /*directory*/, uint32_t* error)
{
    if (TRV_GateRefuses(TRV_GATE_METADATA, path, error))
        return 0;
    return SetDates(AT_FDCWD, path, creation, modification, lastAccess, 0, error);
}

int TRV_SetFileDatesAt(int dirFd, const char* name, const uint64_t* creation, const uint64_t* modification,
                       const uint64_t* lastAccess, uint32_t* error)
{
    if (TRV_GateRefusesAt(TRV_GATE_METADATA, dirFd, name, error))
        return 0;
    return SetDates(dirFd, name, creation, modification, lastAccess, AT_SYMLINK_NOFOLLOW, error);
}
