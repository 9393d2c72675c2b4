#include "process/TRV_CpuCount.h"

#include <unistd.h>

uint32_t TRV_GetOnlineCpuCount()
{
    const long count = sysconf(_SC_NPROCESSORS_ONLN);
    return count > 0 ? static_cast<uint32_t>(count) : 1;
}
