// The running program's own process id, for names that tell the files of
// concurrent runs apart. Thread-safe.
#pragma once

#include <cstdint>

int32_t TRV_GetCurrentProcessId();
