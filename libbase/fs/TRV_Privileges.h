// Process privileges for scanning. "Backup privileges" here mean the
// capability to read and search every directory (CAP_DAC_READ_SEARCH). The
// process only ever uses a capability it already holds: a capability in its
// permitted set is made effective, and nothing is ever gained. Thread-safe
// (capabilities are per thread on Linux: the call acts on the calling thread
// and on threads it creates afterwards).
#pragma once

#include <cstdint>

// 1 when the calling thread's effective set holds CAP_DAC_READ_SEARCH (it
// held it already, or it was raised from the permitted set); 0 with EPERM
// when the process does not hold it, or the system's error when the sets
// cannot be read or written.
int TRV_EnableBackupPrivileges(uint32_t* error = nullptr);
