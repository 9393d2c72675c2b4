/*
 * Returns the kernel's block-input counter for the calling thread alone.
 */
#include "process/TRV_ThreadIo.h"

#include <sys/resource.h>

uint64_t TRV_GetThreadDiskReads()
{
    struct rusage usage {};
    if (getrusage(RUSAGE_THREAD, &usage) != 0 || usage.ru_inblock < 0)
        return 0;
    return static_cast<uint64_t>(usage.ru_inblock);
}
