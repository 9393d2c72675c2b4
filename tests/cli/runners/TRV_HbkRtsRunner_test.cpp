// The real-time sync as a user runs it: "-rtsync -source S -dest D" keeps D
// a mirror of S until Ctrl-C; the usage errors end with exit code 1.
#include "runners/TRV_HbkRtsRunner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "cli/CliTestSupport.h"
#include "cli/ProgramRunner.h"
#include "support/Eventually.h"
#include "support/TempDir.h"

using test_support::Eventually;

namespace {

namespace fs = std::filesystem;

class RtsProgramTest : public ProgramTest {};

// The file is there and holds the text.
bool RtsFileHolds(const std::string& path, const std::string& text)
{
    return fs::exists(path) && ReadWholeFile(path) == text;
}

}  // namespace

TEST_F(RtsProgramTest, UsageErrors)
{
    const std::string source = m_Dir / "S";
    fs::create_directories(source);
    const struct {
        std::vector<std::string> Args;
        const char* Message;
    } cases[] = {
        {{"-rtsync", "-dest", m_Dir / "D"}, "Source directory is missing.\n"},
        {{"-rtsync", "-source", source}, "Destination directory is missing.\n"},
        {{"-rtsync", "-source", source, "-dest", source + "/inside"}, "one holds the other"},
        {{"-rtsync", "-source", m_Dir / "none", "-dest", m_Dir / "D"}, "does not exist"},
    };
    for (const auto& c : cases) {
        const ProgramResult result = Run(c.Args);
        EXPECT_EQ(result.ExitCode, 1) << result.Output;
        EXPECT_TRUE(Has(result.Output, c.Message)) << result.Output;
    }
}

TEST_F(RtsProgramTest, MirrorsUntilCtrlC)
{
    const std::string source = m_Dir / "S";
    const std::string dest = m_Dir / "D";
    WriteFile(source + "/before.txt", "there before");
    const ProgramResult result =
        Run({"-rtsync", "-source", source, "-dest", dest}, "Please Wait, Operation In Progress ...", [&] {
            EXPECT_TRUE(Eventually([&] { return RtsFileHolds(dest + "/before.txt", "there before"); }));
            WriteFile(source + "/sub/new.txt", "made while running");
            EXPECT_TRUE(Eventually([&] { return RtsFileHolds(dest + "/sub/new.txt", "made while running"); }));
        });
    EXPECT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_TRUE(Has(result.Output, "Total Changes")) << result.Output;
    EXPECT_TRUE(Has(result.Output, "Operation Successfully Completed")) << result.Output;
}
