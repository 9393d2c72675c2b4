// The memory use of this process, as the crash log, the task logs and the
// server status show it: resident memory (VmRSS) and virtual size (VmSize)
// from /proc/self/status, in bytes. Thread-safe.
#pragma once

#include <cstdint>

// 1 with both figures, 0 (figures 0) when they cannot be read.
int TRV_GetMemoryUsage(uint64_t* resident, uint64_t* virtualSize);

// Gives the memory that the allocator holds free (in every thread's arena)
// back to the system: after a burst of work the process's resident size
// then comes down to what it still uses. Takes a few milliseconds on a large
// heap; for quiet moments, not for every request. 1 when some was returned.
int TRV_ReleaseFreeMemory();
