// Runs a piece of a test on a thread with a small stack, so that a walk that
// still recurses by the depth of its data overflows it and the run crashes
// instead of passing by luck on the main thread's 8 MiB.
#pragma once

#include <pthread.h>

#include <functional>

namespace small_stack {

// The stack size the deep-tree tests give their walks: under the
// sanitizers a walk that recursed through 64 levels of groups needs more,
// while one with its own stack fits. (A file loader's read buffer does not
// fit: load and save files on the calling thread.)
constexpr size_t kStackSize = 32 * 1024;

// Runs the function on a joined thread with a stack of that many bytes;
// false when the thread could not be made.
inline bool Run(const std::function<void()>& body, size_t stackSize = kStackSize)
{
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0)
        return false;
    bool ok = pthread_attr_setstacksize(&attr, stackSize) == 0;
    pthread_t thread;
    auto start = [](void* arg) -> void* {
        (*static_cast<const std::function<void()>*>(arg))();
        return nullptr;
    };
    ok = ok && pthread_create(&thread, &attr, start, const_cast<std::function<void()>*>(&body)) == 0;
    pthread_attr_destroy(&attr);
    if (ok)
        pthread_join(thread, nullptr);
    return ok;
}

}  // namespace small_stack
