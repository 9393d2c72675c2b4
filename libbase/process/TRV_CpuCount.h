// The number of processors this process may run on (those online, less any
// the process is kept off, as taskset or a container's CPU set does), for
// the thread counts an operation takes by default. Thread-safe.
#pragma once

#include <cstdint>

// At least 1, also when the count cannot be read.
uint32_t TRV_GetOnlineCpuCount();
