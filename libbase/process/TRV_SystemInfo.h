// The operating system the program runs on, as the about pages show it.
// Free functions, any thread.
#pragma once

#include <cstdint>

// "<system name> (<64|32>-Bit)" from uname ("Linux (64-Bit)"); 0 when the
// buffer is too short (it then holds what fits).
int TRV_GetOsDescription(char* buffer, uint32_t capacity);
