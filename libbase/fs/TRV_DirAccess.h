// Whether this computer can open a directory for reading: the test a
// stored report's inputs pass before its window shows their files. Plain
// function; thread-safe.
#pragma once

#include <cstdint>

// 1 when the path is a directory that can be listed and entered; 0 with
// the error (the product's number of the system's reason: 100113 missing,
// 100109 no permission, 20 not a directory ...).
int TRV_IsDirAccessible(const char* path, uint32_t* error);
