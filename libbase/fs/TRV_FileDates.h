// Setting a file's modification time (absolute time, TRV_Time.h); the
// access time stays. Links are followed. Thread-safe.
#pragma once

#include <cstdint>

// 1, or 0 with the error (TRV_Errors.h).
int TRV_SetFileModificationDate(const char* path, uint64_t modification, uint32_t* error = nullptr);
