// The absolute, canonical form of a path as the command-line programs take
// their arguments: relative to the current directory, "." and ".."
// resolved, symbolic links of the part that exists resolved. A free
// function; any thread.
#pragma once

#include <cstdint>

// 0 for a null or empty path, or when the result does not fit.
int TRV_GetAbsolutePath(const char* path, char* buffer, uint32_t capacity);
