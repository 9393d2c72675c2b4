// The number of files this process may hold open (RLIMIT_NOFILE), raised to
// what the system lets it have: a server that holds tens of thousands of
// connections needs that many descriptors. Thread-safe.
#pragma once

#include <cstdint>

// Raises the soft limit to the hard limit (once; later calls find it
// raised) and returns the soft limit then in force; when it cannot be
// read, 1024.
uint64_t TRV_RaiseOpenFileLimit();
