/*
 * Runs two children one after the other through one process object: a short command whose output
 * is read to the end, and a long sleep that is terminated.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/TRV_Errors.h"
#include "process/TRV_Process.h"

namespace {

// The callback data must be a std::string; returning 1 keeps the read going.
int Append(const char* data, uint32_t length, void* callbackData, void*)
{
    static_cast<std::string*>(callbackData)->append(data, length);
    return 1;
}

}  // namespace

TEST(Process, ForwardsToThePlatformProcess)
{
    TRV_Process process;
    ASSERT_EQ(process.IsObjectValid(), 1u);
    uint32_t error = 1;
    ASSERT_EQ(process.Execute("printf %s 'one two'", nullptr, TRV_PROCESS_FLAG_READ_OUTPUT, &error), 1);
    EXPECT_GT(process.GetProcessId(), 0);
    std::string output;
    uint64_t count = 0;
    ASSERT_EQ(process.ReadOutput(4096, 10, 10000, Append, &output, nullptr, nullptr, &count, &error), 1);
    // The quotes keep both words in one argument, so printf writes 7 bytes, blank included.
    EXPECT_EQ(output, "one two");
    EXPECT_EQ(count, 7u);
    EXPECT_EQ(process.Wait(1000), TRV_WAIT_OBJECT);
    int32_t code = -1;
    EXPECT_EQ(process.GetExitCode(&code), 1);
    EXPECT_EQ(code, 0);

    ASSERT_EQ(process.Execute(std::vector<std::string>{"sleep", "30"}, nullptr, 0, &error), 1);
    EXPECT_EQ(process.IsRunning(), 1);
    EXPECT_EQ(process.Terminate(), 1);
    EXPECT_EQ(process.IsRunning(), 0);
}
