// The number of processors online, for the thread counts an operation
// takes by default. Thread-safe.
#pragma once

#include <cstdint>

// At least 1, also when the count cannot be read.
uint32_t TRV_GetOnlineCpuCount();
