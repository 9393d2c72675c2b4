// The size, free space and read-only state of the file system that holds a
// path, read with statvfs under a time limit. A network mount whose server
// is gone can block statvfs for minutes; the call then runs on a helper
// thread of its own and the caller gets TRV_ERR_VOLUME_TIMEOUT once the
// limit has passed. The helper ends by itself when the call finally
// returns. At most TRV_VOLUME_SPACE_MAX_HUNG calls may hang at a time;
// beyond that further calls fail at once with the same error, so a dead
// mount read again and again ties up a bounded number of threads.
// Thread-safe.
#pragma once

#include <cstdint>

struct tagTRV_VOLUME_SPACE {
    uint64_t TotalBytes;  // f_blocks * f_frsize
    uint64_t FreeBytes;   // f_bavail * f_frsize: free for unprivileged users
    int32_t ReadOnly;     // mounted read-only (ST_RDONLY)
};

constexpr uint32_t TRV_VOLUME_SPACE_MAX_HUNG = 16;
// The error of a volume that did not answer in time (a hung mount).
constexpr uint32_t TRV_ERR_VOLUME_TIMEOUT = 100198;

// 1 with the figures; 0 with the error (the OS error translated, or
// TRV_ERR_VOLUME_TIMEOUT) and the figures zeroed.
int TRV_GetVolumeSpace(const char* path, uint32_t timeoutMs, tagTRV_VOLUME_SPACE* space, uint32_t* error);
// Calls started and not yet returned (tests).
uint32_t TRV_GetVolumeSpaceHungCalls();
