// Setting a file's modification time (absolute time, TRV_Time.h); the
// access time stays. Links are followed. Thread-safe.
#pragma once

#include <cstdint>

// 1, or 0 with the error (TRV_Errors.h).
int TRV_SetFileModificationDate(const char* path, uint64_t modification, uint32_t* error = nullptr);

// Sets the dates of a file or directory (absolute times; a null pointer
// leaves that date as it is). Modification and last access are set
// together; links are followed. The creation date cannot be set on this
// platform: asked for, the other dates are still set and the result is 0
// with TRV_ERR_NOT_SUPPORTED. The directory flag is accepted for callers
// that pass it; directories and files are handled alike. 1, or 0 with the
// error.
int TRV_SetFileDates(const char* path, const uint64_t* creation, const uint64_t* modification,
                     const uint64_t* lastAccess, int directory, uint32_t* error = nullptr);
// The same for the entry name relative to the open directory dirFd
// (AT_FDCWD: the working directory), a symbolic link's own times, never
// its target's.
int TRV_SetFileDatesAt(int dirFd, const char* name, const uint64_t* creation, const uint64_t* modification,
                       const uint64_t* lastAccess, uint32_t* error = nullptr);
