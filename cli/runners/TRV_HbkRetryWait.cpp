/*
 * Paces repeated tries against one deadline, set when the object is made, with waits that grow and
 * vary.
 */
#include "runners/TRV_HbkRetryWait.h"

#include <algorithm>
#include <cstdlib>

#include "text/TRV_Time.h"

namespace {

constexpr uint32_t kRetrySeconds = 30;
constexpr uint32_t kFirstWaitMs = 250;
constexpr uint32_t kLongestWaitMs = 4000;

}  // namespace

TRV_HbkRetryWait::TRV_HbkRetryWait() : m_RetryUntilMs(0), m_WaitMs(kFirstWaitMs)
{
    uint32_t seconds = kRetrySeconds;
    if (const char* retry = getenv("HARBROOK_CONNECT_RETRY_SECONDS"); retry && *retry)
        seconds = static_cast<uint32_t>(strtoul(retry, nullptr, 10));
    m_RetryUntilMs = TRV_GetTickCountUs() / 1000 + static_cast<uint64_t>(seconds) * 1000;
}

int TRV_HbkRetryWait::WaitToRetry()
{
    const uint64_t now = TRV_GetTickCountUs() / 1000;
    if (now + m_WaitMs > m_RetryUntilMs)
        return 0;
    // Half the wait is fixed and half is chance: 250 gives 125 to 250 ms, so the sleep stays
    // within the time checked above.
    TRV_Sleep(m_WaitMs / 2 + static_cast<uint32_t>(TRV_GetTickCountUs() % (m_WaitMs / 2 + 1)));
    m_WaitMs = std::min(m_WaitMs * 2, kLongestWaitMs);
    return 1;
}
