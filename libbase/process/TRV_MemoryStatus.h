// The physical memory of the machine, as the server's low-memory guard and
// its task logs read it: total and available bytes from /proc/meminfo
// (MemTotal, MemAvailable), and the load as the percentage in use.
// Thread-safe.
#pragma once

#include <cstdint>

struct tagTRV_MEMORY_STATUS {
    uint64_t TotalPhys;
    uint64_t AvailPhys;
    uint32_t MemoryLoad;
};

// 1 with the figures, 0 (figures 0) when they cannot be read.
int TRV_GetMemoryStatus(tagTRV_MEMORY_STATUS* status);
