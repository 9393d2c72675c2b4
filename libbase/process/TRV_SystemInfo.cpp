/*
 * Formats the system name and pointer width into the caller's buffer.
 */
#include "process/TRV_SystemInfo.h"

#include <sys/utsname.h>

#include <cstdio>

int TRV_GetOsDescription(char* buffer, uint32_t capacity)
{
    if (!buffer || capacity == 0)
        return 0;
    struct utsname name;
    const char* system = uname(&name) == 0 ? name.sysname : "Linux";
    const int length = snprintf(buffer, capacity, "%s (%u-Bit)", system, static_cast<unsigned>(sizeof(void*) * 8));
    // snprintf returns the untruncated length without the terminator: "Linux (64-Bit)" is 14, so
    // it needs a capacity of 15.
    return length >= 0 && static_cast<uint32_t>(length) < capacity ? 1 : 0;
}
