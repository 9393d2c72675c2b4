// Byte-pattern search in memory blocks: the search routines of the content
// rules (command output, keyword patterns). Plain functions on caller
// buffers; thread-safe. Blocks may hold any bytes, zeros included.
#pragma once

#include <cstddef>
#include <cstdint>

// Finds the first occurrence of pattern (patternLength bytes) in
// buffer[0, length): 1 with its offset in *position, 0 when there is none
// (an empty pattern or one longer than the buffer is never found).
int TRV_FindPattern(const char* buffer, size_t length, const char* pattern, size_t patternLength,
                    size_t* position);

// The same ignoring the case of ASCII letters: a letter of the pattern
// matches either case in the buffer; every other byte must be equal.
int TRV_FindPatternNC(const char* buffer, size_t length, const char* pattern, size_t patternLength,
                      size_t* position);
