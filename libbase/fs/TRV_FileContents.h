// Whether two files hold the same bytes: what a two-way synchronization
// asks where both sides were changed and size and time alone cannot tell
// one version from two. Plain function; any thread.
#pragma once

#include <cstdint>

// 1 when both regular files hold the same bytes. Each is opened without
// following a link and must be the file a listing saw (device and inode;
// 0 and 0: not checked). 0 when they differ, or when either cannot be read
// or is another file now.
int TRV_IsSameFileContent(const char* first, uint64_t firstDevice, uint64_t firstInode, const char* second,
                          uint64_t secondDevice, uint64_t secondInode);
