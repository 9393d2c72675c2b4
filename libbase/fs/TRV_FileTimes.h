// Setting a file's access and modification times (absolute times, 100 ns
// units since 1601) without following a link at the path. The creation
// time cannot be set on Linux and is not asked for. A plain function; any
// thread.
#pragma once

#include <cstdint>

// 1, or 0 with the error number.
int TRV_SetFileTimes(const char* path, uint64_t lastAccess, uint64_t modification, uint32_t* error = nullptr);
