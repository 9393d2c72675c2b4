// A tree that changes while a run is inside it, for the race trials of the
// engines that reach files through the descriptor walk: a thread that
// exchanges pairs of names (renameat2 RENAME_EXCHANGE) in a loop.
#pragma once

#include <fcntl.h>
#include <stdio.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <utility>
#include <vector>

namespace test_support {

// Exchanges pairs of names, one pair after another, in a loop until
// stopped (with a pause between exchanges, if given: a slower swapper
// leaves each name in place longer); leaves them as they were.
class Swapper {
public:
    explicit Swapper(std::vector<std::pair<std::filesystem::path, std::filesystem::path>> pairs,
                     std::chrono::microseconds pause = std::chrono::microseconds(0))
        : m_Pairs(std::move(pairs)), m_Swaps(m_Pairs.size(), 0)
    {
        m_Thread = std::thread([this, pause] {
            for (size_t i = 0; !m_Stop.load(); i = (i + 1) % m_Pairs.size()) {
                if (renameat2(AT_FDCWD, m_Pairs[i].first.c_str(), AT_FDCWD, m_Pairs[i].second.c_str(),
                              RENAME_EXCHANGE) == 0) {
                    ++m_Swaps[i];
                    m_Running.store(true);
                }
                if (pause.count())
                    std::this_thread::sleep_for(pause);
            }
        });
    }
    ~Swapper() { Stop(); }
    // True once the first exchange was made: a run started after it meets
    // a swapper at work, however late its thread started.
    bool IsRunning() const { return m_Running.load(); }
    // Stops the loop and puts the names back; the number of exchanges.
    long Stop()
    {
        if (m_Thread.joinable()) {
            m_Stop.store(true);
            m_Thread.join();
            for (size_t i = 0; i < m_Pairs.size(); ++i) {
                if (m_Swaps[i] % 2)
                    renameat2(AT_FDCWD, m_Pairs[i].first.c_str(), AT_FDCWD, m_Pairs[i].second.c_str(),
                              RENAME_EXCHANGE);
            }
        }
        long total = 0;
        for (long swaps : m_Swaps)
            total += swaps;
        return total;
    }

private:
    std::vector<std::pair<std::filesystem::path, std::filesystem::path>> m_Pairs;
    std::vector<long> m_Swaps;  // the swapper thread's, read once it ended
    std::atomic<bool> m_Stop{false};
    std::atomic<bool> m_Running{false};
    std::thread m_Thread;
};

}  // namespace test_support
