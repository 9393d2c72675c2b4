// Which sanitizer a test binary is built under, the same on both compilers
// (g++ says it with __SANITIZE_ADDRESS__ and __SANITIZE_THREAD__, clang++
// through __has_feature).
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define HBK_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HBK_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(__SANITIZE_THREAD__)
#define HBK_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define HBK_THREAD_SANITIZER 1
#endif
#endif
