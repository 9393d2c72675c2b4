#include "runners/TRV_HbkSigScanRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cli/CliTestSupport.h"
#include "cli/ProgramRunner.h"
#include "support/TempDir.h"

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
