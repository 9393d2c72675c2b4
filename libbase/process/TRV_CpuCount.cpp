#include "process/TRV_CpuCount.h"

#include <sched.h>
#include <unistd.h>

uint32_t TRV_GetOnlineCpuCount()
{
    // The processors this process may run on (taskset, a container's CPU
    // set): more threads than those only wait for one another.
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0) {
        const int count = CPU_COUNT(&allowed);
        if (count > 0)
            return static_cast<uint32_t>(count);
    }
    const long count = sysconf(_SC_NPROCESSORS_ONLN);
    return count > 0 ? static_cast<uint32_t>(count) : 1;
}
