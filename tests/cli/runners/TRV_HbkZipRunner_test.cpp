#include "runners/TRV_HbkZipRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/CliTestSupport.h"
#include "cli/ProgramRunner.h"
#include "support/ExportTestSupport.h"
#include "support/TempDir.h"

namespace {

class ZipProgramTest : public ProgramTest {};

}  // namespace

// "-compress" writes the archive the destination names, one per extension
// with -dest_mode 3, and moves with -move; exit code 0.
TEST_F(ZipProgramTest, CompressesIntoArchives)
{
    TempDir tmp;
    WriteFile(tmp / "in/a.txt", std::string(2000, 'a'));
    WriteFile(tmp / "in/sub/b.log", "bee");
    std::filesystem::create_directories(tmp / "out");
    ProgramResult result = Run({"-compress", "-dir", tmp / "in", "-dest", tmp / "out/all.zip"});
    EXPECT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_TRUE(Has(result.Output, "Operation Successfully Completed")) << result.Output;
    EXPECT_EQ(RunTool({"unzip", "-Z1", tmp / "out/all.zip"}).size(), std::string("in/a.txt\nin/sub/b.log\n").size());

    result = Run({"-compress", "-dir", tmp / "in", "-dest", tmp / "out/ext.zip", "-dest_mode", "3", "-move"});
    EXPECT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_EQ(RunTool({"unzip", "-Z1", tmp / "out/ext (TXT).zip"}), "in/a.txt\n");
    EXPECT_EQ(RunTool({"unzip", "-Z1", tmp / "out/ext (LOG).zip"}), "in/sub/b.log\n");
    EXPECT_FALSE(std::filesystem::exists(tmp / "in/a.txt"));
}

// Usage errors end with exit code 1 and write nothing.
TEST_F(ZipProgramTest, UsageErrors)
{
    TempDir tmp;
    WriteFile(tmp / "in/a.txt", "alpha");
    struct Case {
        std::vector<std::string> Args;
        std::string Text;
    };
    const std::vector<Case> cases = {
        {{"-compress", "-dir", tmp / "in"}, "Please, specify a destination file or directory."},
        {{"-compress", "-dir", tmp / "in", "-dest", tmp / "none/x.zip"},
         "The specified destination directory does not exist - " + tmp / "none"},
        // A name ending in "/" names a directory: no archive named "none".
        {{"-compress", "-dir", tmp / "in", "-dest", tmp / "none/"},
         "The specified destination directory does not exist - " + tmp / "none"},
        {{"-compress", "-dest", tmp / "x.zip"}, "No input directories or files specified."},
        {{"-compress", "-dir", tmp / "in", "-dest", tmp / "x.zip", "-dest_mode", "7"}, "The option '-dest_mode' takes one of 0, 1, 2, 3, 4, not '7'."},
        {{"-compress", "-dir", tmp / "in", "-dest", tmp / "x.zip", "-bogus"}, "bogus"},
    };
    for (const Case& c : cases) {
        ProgramResult result = Run(c.Args);
        EXPECT_EQ(result.ExitCode, 1) << result.Output;
        EXPECT_TRUE(Has(result.Output, c.Text)) << c.Text << "\n" << result.Output;
    }
    EXPECT_FALSE(std::filesystem::exists(tmp / "x.zip"));
    EXPECT_FALSE(std::filesystem::exists(tmp / "none"));
}

// An input without a file to compress writes no archive: not an empty one, not one over a file already at
// the destination, not one named in a destination directory. It says so,
// with exit code 1 and a status that says the run failed.
TEST_F(ZipProgramTest, NoFilesToCompressWritesNoArchive)
{
    TempDir tmp;
    std::filesystem::create_directories(tmp / "empty");
    WriteFile(tmp / "old.zip", "an older archive");
    std::filesystem::create_directories(tmp / "out");
    struct Case {
        const char* What;
        std::vector<std::string> Args;
    };
    const Case cases[] = {
        {"new archive", {"-dir", tmp / "empty", "-dest", tmp / "new.zip"}},
        {"over an archive", {"-dir", tmp / "empty", "-dest", tmp / "old.zip"}},
        {"into a directory", {"-dir", tmp / "empty", "-dest", tmp / "out/"}},
        {"one per extension", {"-dir", tmp / "empty", "-dest", tmp / "out/ext.zip", "-dest_mode", "3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        std::vector<std::string> args = {"-compress"};
        args.insert(args.end(), c.Args.begin(), c.Args.end());
        const ProgramResult result = Run(args);
        EXPECT_EQ(result.ExitCode, 1) << result.Output;
        EXPECT_TRUE(Has(result.Output, "No files to compress\n")) << result.Output;
        // One verdict, the exit code's.
        EXPECT_TRUE(Has(result.Output, "Status             - Operation Failed\n")) << result.Output;
        EXPECT_FALSE(Has(result.Output, "Successfully Completed")) << result.Output;
        EXPECT_FALSE(std::filesystem::exists(tmp / "new.zip"));
        EXPECT_EQ(ReadWholeFile(tmp / "old.zip"), "an older archive");
        EXPECT_TRUE(std::filesystem::is_empty(tmp / "out")) << result.Output;
    }
}

