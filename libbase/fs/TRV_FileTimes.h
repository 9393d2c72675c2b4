// Setting a file's access and modification times (absolute times, 100 ns
// units since 1601) without following a link at the path. The creation
// time cannot be set on Linux and is not asked for. A plain function; any
// thread.
#pragma once

#include <cstdint>

struct tagTRV_FILE_INFO;

// 1, or 0 with the error number.
int TRV_SetFileTimes(const char* path, uint64_t lastAccess, uint64_t modification, uint32_t* error = nullptr);

// The access and modification times of a file's information (as
// TRV_GetFileInfo took them) to the nanosecond, as "cp -a" keeps them; no
// link followed at the path. 1, or 0 with the error number.
int TRV_SetFileTimesOf(const char* path, const tagTRV_FILE_INFO& info, uint32_t* error = nullptr);
// The same for a file held open (futimens).
int TRV_SetFileTimesOfFd(int descriptor, const tagTRV_FILE_INFO& info, uint32_t* error = nullptr);
