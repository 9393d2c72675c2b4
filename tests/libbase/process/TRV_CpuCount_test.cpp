#include "process/TRV_CpuCount.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <thread>

// The count is that of the processors the caller may run on: a thread kept
// to one processor (as taskset -c 0 keeps a program) counts one; without
// such a limit it counts every processor online.
TEST(CpuCountTest, CountsTheProcessorsTheCallerMayUse)
{
    cpu_set_t all;
    CPU_ZERO(&all);
    ASSERT_EQ(sched_getaffinity(0, sizeof(all), &all), 0);
    EXPECT_EQ(TRV_GetOnlineCpuCount(), static_cast<uint32_t>(CPU_COUNT(&all)));
    int first = 0;
    while (!CPU_ISSET(first, &all))
        ++first;
    std::thread pinned([&] {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(first, &one);
        ASSERT_EQ(sched_setaffinity(0, sizeof(one), &one), 0);
        EXPECT_EQ(TRV_GetOnlineCpuCount(), 1u);
    });
    pinned.join();
    EXPECT_GE(TRV_GetOnlineCpuCount(), 1u);
}
