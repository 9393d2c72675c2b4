// What the calling thread has read from storage itself: the blocks the
// kernel fetched for it (a directory's blocks, inodes, file data), not what
// the page cache already held. A rise between two calls says that the work
// in between waited for the disk. Thread-safe (each thread sees its own).
#pragma once

#include <cstdint>

// Blocks of 512 bytes since the thread started; 0 when it cannot be read.
uint64_t TRV_GetThreadDiskReads();
