#include "runners/TRV_HbkSigScanRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/CliTestSupport.h"
#include "cli/ProgramRunner.h"
#include "options/TRV_ProcessOptions.h"
#include "process/TRV_CpuCount.h"
#include "settings/TRV_SDupOperation.h"
#include "support/TempDir.h"
#include "tool/TRV_HbkTool.h"

namespace {

class SigScanProgramTest : public ProgramTest {};

// The value of a status field line "Name - value" of the run's summary.
std::string FieldOf(const std::string& output, const std::string& name)
{
    const size_t at = output.rfind(name);
    if (at == std::string::npos)
        return "";
    const size_t dash = output.find(" - ", at);
    const size_t end = output.find('\n', dash);
    return dash == std::string::npos ? "" : output.substr(dash + 3, end - dash - 3);
}

}  // namespace

// Every file of a generated tree is hashed, empty ones included, with each
// algorithm the scan offers.
TEST_F(SigScanProgramTest, CountsEveryFileOfATree)
{
    TempDir tmp;
    std::filesystem::create_directories(tmp / "data");
    for (int d = 0; d < 3; ++d) {
        for (int f = 0; f < 7; ++f)
            WriteFile(tmp / ("t/d" + std::to_string(d) + "/f" + std::to_string(f)), std::string(f * 100, 'x'));
    }
    WriteFile(tmp / "t/top", "");
    for (const char* algorithm : {"SHA256", "BLAKE2B", "MD5"}) {
        ProgramResult result =
            Run({"-scan_dups", "-dir", tmp / "t", "-data", tmp / "data", "-signature_type", algorithm});
        EXPECT_EQ(result.ExitCode, 0) << result.Output;
        EXPECT_TRUE(Has(result.Output, "Operation Successfully Completed")) << result.Output;
        EXPECT_EQ(FieldOf(result.Output, "Total Files"), "22") << algorithm << "\n" << result.Output;
    }
}

TEST_F(SigScanProgramTest, DataDirectoryIsRequired)
{
    TempDir tmp;
    WriteFile(tmp / "t/a", "alpha");
    struct Case {
        std::vector<std::string> Args;
        std::string Text;
    };
    const std::vector<Case> cases = {
        {{"-scan_dups", "-dir", tmp / "t"}, "Please, specify a data directory."},
        {{"-scan_dups", "-dir", tmp / "t", "-data", tmp / "none"}, "The specified data directory does not exist."},
        {{"-scan_dups", "-data", tmp / "t"}, "No input directories or files specified."},
    };
    for (const Case& c : cases) {
        ProgramResult result = Run(c.Args);
        EXPECT_EQ(result.ExitCode, 1) << result.Output;
        EXPECT_TRUE(Has(result.Output, c.Text)) << c.Text << "\n" << result.Output;
    }
}

// A file the scan cannot read is an error that names its cause, as the hash
// command's does: here a link whose target is gone.
TEST_F(SigScanProgramTest, AnUnreadableFileSaysWhy)
{
    TempDir tmp;
    std::filesystem::create_directories(tmp / "data");
    WriteFile(tmp / "t/a", "alpha");
    std::filesystem::create_symlink(tmp / "gone", tmp / "t/dangling");
    ProgramResult result = Run({"-scan_dups", "-dir", tmp / "t", "-data", tmp / "data"});
    EXPECT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_TRUE(Has(result.Output, "Operation Completed With Errors")) << result.Output;
    EXPECT_TRUE(Has(result.Output, "File Access Error: the symbolic link's target does not exist " + (tmp / "t/dangling")))
        << result.Output;
}

// The scan hashes on as many workers as the machine has processors, as the
// other engines do, unless -workers says otherwise.
TEST(SigScanSettingsTest, WorkersComeFromTheMachine)
{
    CliEnvironment environment;
    const std::string data = environment.Dir().Path();
    struct Case {
        std::vector<std::string> Args;
        uint32_t Workers;
    } cases[] = {
        {{"-scan_dups", "-dir", data, "-data", data}, std::min(std::max(TRV_GetOnlineCpuCount(), 1u), 64u)},
        {{"-scan_dups", "-dir", data, "-data", data, "-workers", "3"}, 3},
    };
    for (const Case& c : cases) {
        TRV_HbkTool tool;
        ASSERT_EQ(ParseArgs(&tool, c.Args), 1);
        TRV_SDupOperation operation(tool.GetUserConfig());
        ASSERT_EQ(TRV_HbkSigScanRunner(&tool).ParseSettings(&operation), 1);
        EXPECT_EQ(operation.GetProcessOptions()->GetStreamCount(), c.Workers) << c.Args.size();
    }
}
