// The real-time sync as a user runs it: "-rtsync -source S -dest D" keeps D
// a mirror of S until Ctrl-C; the usage errors end with exit code 1.
#include "runners/TRV_HbkRtsRunner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "cli/CliTestSupport.h"
#include "cli/ProgramRunner.h"
#include "support/Eventually.h"
#include "support/ScratchMount.h"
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
    // A refused destination is not made first: nothing appears in the source.
    EXPECT_FALSE(fs::exists(source + "/inside"));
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

// A pseudo file system mounted below the source (a tmpfs) is neither read
// at the start nor watched: nothing of it reaches the mirror.
TEST_F(RtsProgramTest, PseudoFileSystemsBelowTheSourceAreNotMirrored)
{
    const std::string source = m_Dir / "S";
    const std::string dest = m_Dir / "D";
    WriteFile(source + "/before.txt", "there before");
    ScratchMount memory(source + "/memory");
    if (!memory.Mounted())
        GTEST_SKIP() << "cannot mount a tmpfs here: " << strerror(memory.Error());
    WriteFile(source + "/memory/m.txt", "in memory");
    const ProgramResult result =
        Run({"-rtsync", "-source", source, "-dest", dest}, "Please Wait, Operation In Progress ...", [&] {
            EXPECT_TRUE(Eventually([&] { return RtsFileHolds(dest + "/before.txt", "there before"); }));
            WriteFile(source + "/memory/late.txt", "late in memory");
            WriteFile(source + "/after.txt", "made while running");
            EXPECT_TRUE(Eventually([&] { return RtsFileHolds(dest + "/after.txt", "made while running"); }));
        });
    EXPECT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_FALSE(fs::exists(dest + "/memory")) << result.Output;
}

// A destination that appears inside the source during the run (moved
// there) would be copied into itself without end: the run ends by itself
// with an error that says so.
TEST_F(RtsProgramTest, ADestinationThatAppearsInsideTheSourceEndsTheRun)
{
    const std::string source = m_Dir / "S";
    const std::string dest = m_Dir / "D";
    WriteFile(source + "/before.txt", "there before");
    std::thread mover([&] {
        EXPECT_TRUE(Eventually([&] { return RtsFileHolds(dest + "/before.txt", "there before"); }));
        std::error_code error;
        fs::rename(dest, source + "/inside", error);
        EXPECT_FALSE(error) << error.message();
    });
    ProgramRun run;
    run.Args = {"-rtsync", "-source", source, "-dest", dest};
    run.Env = m_Env;
    // Before, the run went on until stopped.
    run.TimeoutSeconds = 20;
    const ProgramResult result = RunProgram(HBK_CLI_PROGRAM, run);
    mover.join();
    EXPECT_EQ(result.ExitCode, 1) << result.Output;
    EXPECT_TRUE(Has(result.Output, "one holds the other")) << result.Output;
    EXPECT_FALSE(fs::exists(source + "/inside/inside")) << result.Output;
}

// Hidden names are left out and the run says so with their count and the
// option that syncs them; -sync_hidden mirrors them.
TEST_F(RtsProgramTest, HiddenNamesAreSaidOrSyncedWithSyncHidden)
{
    for (const bool option : {false, true}) {
        SCOPED_TRACE(option ? "-sync_hidden" : "default");
        const std::string source = m_Dir / (option ? "S2" : "S1");
        const std::string dest = m_Dir / (option ? "D2" : "D1");
        WriteFile(source + "/shown.txt", "shown");
        WriteFile(source + "/.hidden", "hidden");
        std::vector<std::string> args = {"-rtsync", "-source", source, "-dest", dest};
        if (option)
            args.push_back("-sync_hidden");
        const ProgramResult result = Run(args, "Please Wait, Operation In Progress ...", [&] {
            EXPECT_TRUE(Eventually([&] { return RtsFileHolds(dest + "/shown.txt", "shown"); }));
            if (option) {
                EXPECT_TRUE(Eventually([&] { return RtsFileHolds(dest + "/.hidden", "hidden"); }));
            }
        });
        EXPECT_EQ(result.ExitCode, 0) << result.Output;
        EXPECT_EQ(fs::exists(dest + "/.hidden"), option);
        EXPECT_EQ(Has(result.Output, "Hidden Entries Left Out - 1 (names that begin with \".\"; -sync_hidden syncs them)"),
                  !option)
            << result.Output;
    }
}
