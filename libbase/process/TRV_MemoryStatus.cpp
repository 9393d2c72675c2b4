/*
 * Scans /proc/meminfo for the two totals it needs and turns them into bytes and a percentage. The
 * result is cleared before anything can fail, so a caller that ignores the return value reads
 * zeros.
 */
#include "process/TRV_MemoryStatus.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

int TRV_GetMemoryStatus(tagTRV_MEMORY_STATUS* status)
{
    if (!status)
        return 0;
    *status = {};
    FILE* file = fopen("/proc/meminfo", "re");
    if (!file)
        return 0;
    uint64_t totalKb = 0;
    uint64_t availableKb = 0;
    int found = 0;
    char line[256];
    while (fgets(line, sizeof(line), file) && found < 2) {
        uint64_t value = 0;
        if (sscanf(line, "MemTotal: %" SCNu64, &value) == 1) {
            totalKb = value;
            ++found;
        } else if (sscanf(line, "MemAvailable: %" SCNu64, &value) == 1) {
            availableKb = value;
            ++found;
        }
    }
    fclose(file);
    // The zero test also guards the division below.
    if (found < 2 || !totalKb)
        return 0;
    status->TotalPhys = totalKb * 1024;
    status->AvailPhys = availableKb * 1024;
    // Unsigned subtraction would wrap if available exceeded total, so that case counts as nothing
    // used. With 8000000 kB total and 2000000 available, used is 6000000 and the load 75.
    const uint64_t used = totalKb > availableKb ? totalKb - availableKb : 0;
    status->MemoryLoad = static_cast<uint32_t>(used * 100 / totalKb);
    return 1;
}
