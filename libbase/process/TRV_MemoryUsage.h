// The memory use of this process, as the crash log, the task logs and the
// server status show it: resident memory (VmRSS) and virtual size (VmSize)
// from /proc/self/status, in bytes. Thread-safe.
#pragma once

#include <cstdint>

// 1 with both figures, 0 (figures 0) when they cannot be read.
int TRV_GetMemoryUsage(uint64_t* resident, uint64_t* virtualSize);
