// Waiting in a test for what another thread or process brings about: the
// one poll loop of the tests (the GUI tests' WaitUntil is this loop with the
// Qt event loop run between looks). The bound is generous (a loaded two-core
// machine), so it only limits a test that fails: one that passes waits as
// long as the condition takes and no longer. Where the code under test has
// an event to wait on, wait on it instead.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace test_support {

// The default bound of a wait, in milliseconds.
constexpr int kEventuallyBoundMs = 20000;

// What a wait does between two looks at the condition, for at most the
// milliseconds given: sleep by default; a GUI test runs its event loop.
using PollPause = std::function<void(int milliseconds)>;

// Polls the condition (first at once, then every pollMs milliseconds) until
// it holds or the bound has passed; true when it held. The condition is
// looked at once more after the bound, so a slow last step still counts.
inline bool Eventually(const std::function<bool()>& condition, int boundMs = kEventuallyBoundMs, int pollMs = 5,
                       const PollPause& pause = {})
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return condition();
        if (pause)
            pause(pollMs);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(pollMs));
    }
    return true;
}

}  // namespace test_support
