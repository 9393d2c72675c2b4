// The running program's own process id, for names that tell the files of
// concurrent runs apart, and whether the writer a name carries can still be
// at work. Thread-safe.
#pragma once

#include <cstdint>

int32_t TRV_GetCurrentProcessId();

// Whether the process that wrote a file (its id, from the file's name, and
// the file's last status change, in nanoseconds since 1970: the time a
// writer cannot set back) may still be running: 0 when no process has that
// id, or when the process that has it now started after that change (the
// id was given again, as it is in a container whose programs start in the
// same order); 1 otherwise, also when that cannot be told.
// TRV_CHANGE_TIME_UNKNOWN for a file system that keeps no such time: only
// whether a process has that id tells.
constexpr int64_t TRV_CHANGE_TIME_UNKNOWN = INT64_MIN;
int TRV_IsWriterProcessAlive(int32_t pid, int64_t changedNanoseconds);

// When this process started, in nanoseconds since 1970 (read once); 0 when
// that cannot be told.
int64_t TRV_GetCurrentProcessStart();
