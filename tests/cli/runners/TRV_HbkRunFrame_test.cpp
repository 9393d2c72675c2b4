/*
 * Checks how command-line options, machine size and saved commands turn into the settings an
 * engine runs with, and that the delays among them really slow a run. The first tests work in
 * process: each table row parses its arguments into a fresh tool, lets TRV_HbkRunFrame write into
 * an options object preset with known values, and reads the result back through getters. The last,
 * parameterized test instead starts the real program once per engine and measures wall-clock time.
 * Its cases depend on the input files and folders that the test body creates before it asks a case
 * for its arguments.
 */
#include "runners/TRV_HbkRunFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "cli/CliTestSupport.h"
#include "options/TRV_ProcessOptions.h"
#include "process/TRV_CpuCount.h"
#include "tool/TRV_HbkTool.h"

namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

// The environment is a member, so it exists before a test body builds its first tool and outlives
// the tools and options local to that body.
class HbkRunFrameTest : public ::testing::Test {
protected:
    CliEnvironment m_Env;
};

// Each option's bounds.
TEST_F(HbkRunFrameTest, ParseProcessOptionsAppliesTheBounds)
{
    using Getter = uint32_t (TRV_ProcessOptions::*)() const;
    // Out-of-range values do not all behave alike. "-retry_delay 5000" is cut to the bound 3600,
    // but "-workers 64" gives 1, not 32, and "-scan_threads 33" keeps the preset 2. A new row has
    // to state which of these its option follows.
    struct Case {
        std::vector<std::string> Args;
        // A pointer to member lets one table cover options that end up in different fields; each
        // row names the getter that shows its effect.
        Getter Get;
        uint32_t Expected;
    } cases[] = {
        {{"-workers", "0"}, &TRV_ProcessOptions::GetStreamCount, 1},
        {{"-workers", "64"}, &TRV_ProcessOptions::GetStreamCount, 1},
        {{"-workers", "32"}, &TRV_ProcessOptions::GetStreamCount, 32},
        {{"-threads", "7", "-streams", "5"}, &TRV_ProcessOptions::GetStreamCount, 5},
        {{"-retry_delay", "0"}, &TRV_ProcessOptions::GetRetryTimeOut, 1},
        {{"-retry_delay", "5000"}, &TRV_ProcessOptions::GetRetryTimeOut, 3600},
        {{"-max_pending_task", "10"}, &TRV_ProcessOptions::GetMaxPendingTask, 1000},
        {{"-max_pending_task", "500000"}, &TRV_ProcessOptions::GetMaxPendingTask, 100000},
        {{"-file_delay", "250"}, &TRV_ProcessOptions::GetFileDelay, 100},
        {{"-block_delay", "40"}, &TRV_ProcessOptions::GetBlockDelay, 40},
        {{"-retry_count", "5000"}, &TRV_ProcessOptions::GetRetryCount, 1000},
        {{"-overwrite", "newer"}, &TRV_ProcessOptions::GetOverwriteMode, 3},
        {{"-overwrite", "Rename"}, &TRV_ProcessOptions::GetOverwriteMode, 2},
        {{"-overwrite", "SKIP"}, &TRV_ProcessOptions::GetOverwriteMode, 1},
        {{"-scan_threads", "33"}, &TRV_ProcessOptions::GetDirScanThreads, 2},
        {{"-scanners", "4"}, &TRV_ProcessOptions::GetDirScanThreads, 4},
        {{"-scan_mode", "1"}, &TRV_ProcessOptions::GetDirScanMode, 1},
        {{"-verify", "-copy_all"}, &TRV_ProcessOptions::GetCopyMetaData, 0x80 | 0x2F},
        {{"-copy_attr", "-copy_dtime"}, &TRV_ProcessOptions::GetCopyMetaData, 0x101},
    };
    for (const Case& c : cases) {
        TRV_HbkTool tool;
        ASSERT_EQ(ParseArgs(&tool, c.Args), 1);
        TRV_ProcessOptions options;
        // The preset 2 makes a refused value visible: "-scan_threads 33" must leave it, while
        // "-scanners 4" must replace it.
        options.SetDirScanThreads(2);
        // Starting from no bits, the expected masks hold exactly what the options add. "-verify
        // -copy_all" must give 0x80 | 0x2F, which is 0xAF, and nothing more.
        options.SetCopyMetaData(0);
        EXPECT_EQ(TRV_HbkRunFrame(&tool).ParseProcessOptions(&options), 1) << c.Args[0];
        // The failure message reads Args[1] without a check, so every row needs at least two
        // arguments.
        EXPECT_EQ((options.*c.Get)(), c.Expected) << c.Args[0] << " " << c.Args[1];
    }
}

// The analysis runners' thread options: 0 counts as 1, a larger value as
// the bound (32 scanners, 64 workers as their help says); "streams" only
// where the runner has workers.
TEST_F(HbkRunFrameTest, ScanOptionsOfTheAnalysisRunnersAreBounded)
{
    struct Case {
        std::vector<std::string> Args;
        // Passed as the second argument of ParseScanOptions. With 0, both "-streams 40" and
        // "-workers 40" are ignored and the worker count stays at the preset 7. With 1, "-streams"
        // wins over "-workers": 40 and 3 give 3.
        int Streams;
        uint32_t Scanners;
        uint32_t Workers;
    } cases[] = {
        {{"-scanners", "0", "-streams", "0"}, 1, 1, 1},
        {{"-scanners", "33", "-streams", "65"}, 1, 32, 64},
        {{"-scanners", "5", "-streams", "40"}, 1, 5, 40},
        {{"-scanners", "5", "-streams", "40"}, 0, 5, 7},
        {{"-workers", "40"}, 1, 2, 40},
        {{"-workers", "40"}, 0, 2, 7},
        {{"-workers", "40", "-streams", "3"}, 1, 2, 3},
    };
    for (const Case& c : cases) {
        TRV_HbkTool tool;
        ASSERT_EQ(ParseArgs(&tool, c.Args), 1);
        TRV_ProcessOptions options;
        options.SetDirScanThreads(2);
        // 7 appears in no row as an option value, so a result of 7 can only mean that the worker
        // count was left alone.
        options.SetStreamCount(7);
        TRV_HbkRunFrame(&tool).ParseScanOptions(&options, c.Streams);
        EXPECT_EQ(options.GetDirScanThreads(), c.Scanners) << c.Args[0] << " " << c.Args[1];
        // The modulo keeps the index inside short rows: four arguments name the third one,
        // "-streams", and two arguments wrap round to the first, "-workers".
        EXPECT_EQ(options.GetStreamCount(), c.Workers) << c.Args[2 % c.Args.size()];
    }
}

// The scan mode of the analysis runners: 0 or 1, any other value leaves it.
TEST_F(HbkRunFrameTest, ScanModeOfTheAnalysisRunners)
{
    // Only the first element spells out std::pair; it fixes the element type from which the other
    // braces are built.
    for (const auto& [value, expected] : {std::pair{"0", 0u}, {"1", 1u}, {"2", 1u}}) {
        TRV_HbkTool tool;
        ASSERT_EQ(ParseArgs(&tool, {"-scan_mode", value}), 1);
        TRV_ProcessOptions options;
        // Starting at 1 lets "0" show a real change, and "2" show that an unknown mode neither
        // resets the value nor is stored.
        options.SetDirScanMode(1);
        TRV_HbkRunFrame(&tool).ParseScanOptions(&options, 0);
        EXPECT_EQ(options.GetDirScanMode(), expected) << value;
    }
}

// A new analysis takes one scanner and one worker per processor, within
// the bounds of the options, and the high performance scan mode.
TEST_F(HbkRunFrameTest, MachineDefaultsFollowTheProcessorCount)
{
    struct Case {
        uint32_t Processors;
        uint32_t Scanners;
        uint32_t Workers;
    } cases[] = {{0, 1, 1}, {1, 1, 1}, {8, 8, 8}, {48, 32, 48}, {200, 32, 64}};
    // The two bounds apply separately: 48 processors give 32 scanners but still 48 workers, and
    // 200 give 32 and 64. A count of 0 still yields one of each.
    for (const Case& c : cases) {
        TRV_ProcessOptions options;
        TRV_HbkRunFrame::ApplyMachineDefaults(&options, c.Processors);
        EXPECT_EQ(options.GetDirScanThreads(), c.Scanners) << c.Processors;
        EXPECT_EQ(options.GetStreamCount(), c.Workers) << c.Processors;
        EXPECT_EQ(options.GetDirScanMode(), 1u) << c.Processors;
    }
    TRV_ProcessOptions options;
    TRV_HbkRunFrame::ApplyMachineDefaults(&options);
    // Without a count the function asks the machine itself, so the expected value is computed from
    // the same source and holds on a machine of any size.
    EXPECT_EQ(options.GetDirScanThreads(), std::min(TRV_GetOnlineCpuCount(), 32u));
    EXPECT_GE(options.GetDirScanThreads(), 1u);
}

// A classification shares the processors: a quarter (rounded up) to the
// workers and the rest to the scanners, one of each at least, within the
// bounds.
TEST_F(HbkRunFrameTest, SharedMachineDefaultsSplitTheProcessors)
{
    // For 15 processors a quarter is 3.75, rounded up to 4 workers, which leaves 11 scanners. For
    // 200 the workers get 50 and the remaining 150 are cut to 32 scanners; the surplus does not go
    // back to the workers. With 1 processor the rest is 0 and is raised to 1.
    struct Case {
        uint32_t Processors;
        uint32_t Scanners;
        uint32_t Workers;
    } cases[] = {{0, 1, 1}, {1, 1, 1}, {2, 1, 1}, {4, 3, 1}, {15, 11, 4}, {6, 4, 2}, {16, 12, 4}, {200, 32, 50}};
    for (const Case& c : cases) {
        TRV_ProcessOptions options;
        TRV_HbkRunFrame::ApplySharedMachineDefaults(&options, c.Processors);
        EXPECT_EQ(options.GetDirScanThreads(), c.Scanners) << c.Processors;
        EXPECT_EQ(options.GetStreamCount(), c.Workers) << c.Processors;
        EXPECT_EQ(options.GetDirScanMode(), 1u) << c.Processors;
    }
}

TEST_F(HbkRunFrameTest, AnInvalidOverwriteModeFailsWithTheModes)
{
    const std::string modes =
        "Specify one of the following modes:\n\n"
        "ALWAYS - always overwrite existing files.\n"
        "SKIP - always skip existing files.\n"
        "NEW - overwrite if the source file is newer.\n"
        "RENAME - generate a unique file file.\n";
    struct Case {
        std::vector<std::string> Args;
        std::string First;
    } cases[] = {{{"-overwrite", "foo"}, "Invalid file overwrite mode - 'foo'\n\n"},
                 {{"-overwrite"}, "Invalid file overwrite mode.\n\n"}};
    for (const Case& c : cases) {
        TRV_HbkTool tool;
        // Parsing accepts "-overwrite" even with no value; the refusal comes only from
        // ParseProcessOptions, which then leaves the quoted name out of its first line.
        ASSERT_EQ(ParseArgs(&tool, c.Args), 1);
        TRV_ProcessOptions options;
        CaptureStdout();
        EXPECT_EQ(TRV_HbkRunFrame(&tool).ParseProcessOptions(&options), 0);
        EXPECT_EQ(GetCapturedStdout(), c.First + modes);
    }
}

// A saved command whose settings cannot be read is named in the message,
// with its type; one that can is read without a word.
TEST_F(HbkRunFrameTest, LoadCommandSaysWhichCommandCannotBeRead)
{
    // LoadCommand accepts this local type, which has no base class, so all it needs from an
    // operation is a Deserialize that takes the command's data.
    struct Operation {
        int Readable;
        TRV_ConfigObj* Read = nullptr;
        int Deserialize(TRV_ConfigObj* data)
        {
            // Remembers the pointer so the test can check that the command's own data object was
            // handed over, on failure as well as on success.
            Read = data;
            return Readable;
        }
    };
    TRV_Command command(nullptr);
    ASSERT_EQ(command.SetName("Nightly"), 1);
    for (const int readable : {0, 1}) {
        Operation operation{readable};
        CaptureStdout();
        EXPECT_EQ(TRV_HbkRunFrame::LoadCommand(&operation, &command, "real-time sync"), readable);
        EXPECT_EQ(GetCapturedStdout(), readable ? "" : "Error loading real-time sync command - Nightly\n");
        EXPECT_EQ(operation.Read, command.GetData());
    }
}

// The delays of the command line and of a saved command reach every
// engine that has them: 5 files with a pause of 100 ms after each file (or
// each block, one copy worker) take at least half a second, whatever the
// engine's performance mode (full speed) says. Only a lower bound: a busy
// machine takes longer still.
struct DelayCase {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* Name;
    // A function, because the paths exist only once the fixture has its directory. It may also
    // write files there, as the saved copy and the block comparison do.
    std::function<std::vector<std::string>(const TempDir&)> Args;
};

class EngineDelayTest : public ProgramTestOf<::testing::TestWithParam<DelayCase>> {};

TEST_P(EngineDelayTest, TheDelayTakesEffect)
{
    namespace fs = std::filesystem;
    // The move and block comparison cases spell out the same five files, f0 to f4, so a change
    // here must be made there too.
    constexpr int kFiles = 5;
    fs::create_directories(m_Dir / "in");
    // Each file differs in size and content, from 100 times "a" in f0 to 104 times "e" in f4.
    for (int i = 0; i < kFiles; ++i)
        m_Dir.WriteFile("in/f" + std::to_string(i) + ".txt", std::string(100 + i, 'a' + i));
    for (const char* made : {"mirror", "out", "data"})
        fs::create_directories(m_Dir / made);
    std::vector<std::string> args = GetParam().Args(m_Dir);
    // The saved case carries the path of its XML file as an extra last argument. It is imported
    // first and then dropped, leaving "-execute Slow" as the command to time.
    if (args.front() == "-execute") {
        ProgramResult imported = Run({"-import_command", "-xml", args.back()});
        ASSERT_EQ(imported.ExitCode, 0) << imported.Output;
        args.pop_back();
    }
    args.push_back("-quiet");
    // The clock starts after the import, so that only the delayed run counts, and a steady clock
    // is not moved by changes to the system time.
    const auto start = std::chrono::steady_clock::now();
    const ProgramResult result = Run(args);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_GE(elapsed, std::chrono::milliseconds(kFiles * 100)) << result.Output;
}

std::string SavedCopy(const TempDir& dir)
{
    // The name "Slow" must match the one the saved_copy case executes. The delay stands only in
    // this XML, so that run shows a stored delay at work.
    return dir.WriteFile("copy.xml", "<copy name='Slow'>\n  <inputs><dir>" + (dir / "in") +
                                         "</dir></inputs>\n  <dest>" + (dir / "out") +
                                         "</dest>\n  <process>\n    <file-delay>100</file-delay>\n  </process>\n"
                                         "</copy>\n");
}

using Args = std::vector<std::string>;
const DelayCase kDelayCases[] = {
    {"copy",
     [](const TempDir& d) { return Args{"-copy", "-dir", d / "in", "-dest", d / "out", "-file_delay", "100"}; }},
    {"copy_blocks",
     [](const TempDir& d) {
         // One worker makes the pauses follow one another; five workers could each wait 100 ms at
         // the same time and finish well below the 500 ms bound.
         return Args{"-copy", "-dir", d / "in", "-dest", d / "out", "-block_delay", "100", "-workers", "1"};
     }},
    {"saved_copy", [](const TempDir& d) { return Args{"-execute", "Slow", SavedCopy(d)}; }},
    // Files one by one: a move that renames a whole input directory has no
    // file to pause after.
    {"move",
     [](const TempDir& d) {
         return Args{"-move",          "-file",          d / "in/f0.txt", d / "in/f1.txt", d / "in/f2.txt",
                     d / "in/f3.txt",  d / "in/f4.txt",  "-dest",         d / "out",       "-file_delay", "100"};
     }},
    {"sync",
     [](const TempDir& d) { return Args{"-sync", "-source", d / "in", "-dest", d / "mirror", "-file_delay", "100"}; }},
    {"sync_blocks",
     [](const TempDir& d) {
         return Args{"-sync", "-source", d / "in", "-dest", d / "mirror", "-block_delay", "100", "-workers", "1"};
     }},
    {"attributes",
     [](const TempDir& d) { return Args{"-attributes", "-dir", d / "in", "-set", "READONLY", "-file_delay", "100"}; }},
    {"analyze", [](const TempDir& d) { return Args{"-analyze", "-dir", d / "in", "-file_delay", "100"}; }},
    {"duplicates", [](const TempDir& d) { return Args{"-duplicates", "-dir", d / "in", "-file_delay", "100"}; }},
    {"search", [](const TempDir& d) { return Args{"-search", "*.txt", "-dir", d / "in", "-file_delay", "100"}; }},
    {"compare",
     [](const TempDir& d) {
         // The mirror is still empty here, so the pauses have to come from source files that have
         // no counterpart.
         return Args{"-compare", "-source", d / "in", "-dest", d / "mirror", "-file_delay", "100"};
     }},
    {"compress",
     [](const TempDir& d) { return Args{"-compress", "-dir", d / "in", "-dest", d / "out/", "-file_delay", "100"}; }},
    {"compress_blocks",
     [](const TempDir& d) {
         return Args{"-compress", "-dir", d / "in", "-dest", d / "out/", "-block_delay", "100", "-workers", "1"};
     }},
    // The mirror holds the same files: their contents are read and
    // compared, block by block.
    {"compare_blocks",
     [](const TempDir& d) {
         // Repeats the size and letter formula of the input files, so each pair is equal; these
         // writes happen before the clock starts.
         for (int i = 0; i < 5; ++i)
             d.WriteFile("mirror/f" + std::to_string(i) + ".txt", std::string(100 + i, 'a' + i));
         return Args{"-compare", "-source", d / "in", "-dest", d / "mirror", "-flags", "DATA", "-block_delay", "100"};
     }},
    {"scan_dups",
     [](const TempDir& d) { return Args{"-scan_dups", "-dir", d / "in", "-data", d / "data", "-file_delay", "100"}; }},
};

INSTANTIATE_TEST_SUITE_P(Engines, EngineDelayTest, ::testing::ValuesIn(kDelayCases),
                         [](const ::testing::TestParamInfo<DelayCase>& info) { return std::string(info.param.Name); });

}  // namespace
