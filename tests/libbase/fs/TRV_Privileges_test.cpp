#include "fs/TRV_Privileges.h"

#include <gtest/gtest.h>

#include <linux/capability.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// The process's permitted capability set, from /proc/self/status.
uint64_t PermittedCapabilities()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("CapPrm:", 0) == 0)
            return std::strtoull(line.c_str() + 7, nullptr, 16);
    }
    return 0;
}

// The capability is made effective exactly when the process holds it, and
// never gained otherwise.
TEST(TRV_Privileges, BackupPrivilegesOnlyWhenHeld)
{
    const bool held = (PermittedCapabilities() >> CAP_DAC_READ_SEARCH) & 1;
    uint32_t error = 0;
    EXPECT_EQ(TRV_EnableBackupPrivileges(&error), held ? 1 : 0);
    if (!held) {
        EXPECT_EQ(error, static_cast<uint32_t>(EPERM));
    }
    EXPECT_EQ((PermittedCapabilities() >> CAP_DAC_READ_SEARCH) & 1, held ? 1u : 0u);
    // A second call finds it effective already.
    EXPECT_EQ(TRV_EnableBackupPrivileges(nullptr), held ? 1 : 0);
}

}  // namespace
