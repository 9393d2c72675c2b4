// Overwrites bytes inside an existing file without ever leaving a half
// written file in its place: the file is copied into a temporary file next
// to it (TRV_AtomicFile) with the new bytes at their position, and the copy
// is renamed over the original. The file keeps its size and permission
// bits; a failure at any step leaves the original whole. Plain function;
// any thread (one writer per file).
#pragma once

#include <cstdint>

// Replaces length bytes at position; the range must lie inside the file.
// 1, or 0 with an error number (the file unchanged).
int TRV_PatchFile(const char* path, uint64_t position, const void* bytes, uint32_t length, uint32_t* error);
