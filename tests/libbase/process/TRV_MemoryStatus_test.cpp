/*
 * Checks the system memory figures for sane ranges and against the total in /proc/meminfo, and
 * that a null pointer is refused.
 */
#include "process/TRV_MemoryStatus.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

// The figures agree with /proc/meminfo as the kernel gives it.
TEST(TRV_MemoryStatus, FiguresComeFromMeminfo)
{
    tagTRV_MEMORY_STATUS status{};
    ASSERT_EQ(TRV_GetMemoryStatus(&status), 1);
    EXPECT_GT(status.TotalPhys, 0u);
    EXPECT_LE(status.AvailPhys, status.TotalPhys);
    EXPECT_LE(status.MemoryLoad, 100u);
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    uint64_t kb = 0;
    std::string unit;
    while (meminfo >> key >> kb >> unit) {
        if (key == "MemTotal:") {
            // meminfo counts in units of 1024 bytes and the status in bytes, hence the factor.
            EXPECT_EQ(status.TotalPhys, kb * 1024);
        }
    }
    EXPECT_EQ(TRV_GetMemoryStatus(nullptr), 0);
}
