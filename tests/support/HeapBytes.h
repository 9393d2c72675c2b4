// Test helper: the bytes the program holds on the heap (under
// AddressSanitizer its allocator's count, its quarantine left out; else the
// allocator's own figures).
#pragma once

#include <malloc.h>

#include <cstddef>

#include "support/Sanitizers.h"

#if defined(HBK_ADDRESS_SANITIZER)
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace test_support {

inline size_t HeapBytesInUse()
{
#if defined(HBK_ADDRESS_SANITIZER)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

}  // namespace test_support
