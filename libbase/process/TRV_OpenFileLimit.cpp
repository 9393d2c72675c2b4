/*
 * Lifts the soft descriptor limit as far as an unprivileged process may.
 */
#include "process/TRV_OpenFileLimit.h"

#include <sys/resource.h>

uint64_t TRV_RaiseOpenFileLimit()
{
    struct rlimit limit = {};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 1024;
    if (limit.rlim_cur != limit.rlim_max) {
        // Changing a copy keeps the old soft limit for the return value if setrlimit refuses.
        struct rlimit raised = limit;
        raised.rlim_cur = limit.rlim_max;
        if (setrlimit(RLIMIT_NOFILE, &raised) == 0)
            limit = raised;
    }
    return limit.rlim_cur == RLIM_INFINITY ? UINT64_MAX : static_cast<uint64_t>(limit.rlim_cur);
}
