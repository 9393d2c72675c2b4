// TRV_HbkRetryWait: how long the utility tries again when the server is
// busy (it refused the connection, or a start found the task list full):
// HARBROOK_CONNECT_RETRY_SECONDS seconds (30 when unset, 0: no retry) from
// the object's making, the waits between tries doubling from 250 ms to 4 s,
// a little of chance in each so that a crowd refused at once does not come
// back at once. One thread uses an object.
#pragma once

#include <cstdint>

class TRV_HbkRetryWait {
public:
    TRV_HbkRetryWait();
    // Waits before the next try and gives 1 while that try fits in the
    // retry time; 0 (at once) when it does not.
    int WaitToRetry();

private:
    uint64_t m_RetryUntilMs;
    uint32_t m_WaitMs;
};
