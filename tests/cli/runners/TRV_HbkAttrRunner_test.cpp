#include "runners/TRV_HbkAttrRunner.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "cli/CliTestSupport.h"
#include "cli/ProgramRunner.h"
#include "support/TempDir.h"

namespace {

class AttrProgramTest : public ProgramTest {};

mode_t ModeOf(const std::string& path)
{
    struct stat info {};
    stat(path.c_str(), &info);
    return info.st_mode;
}

}  // namespace

// READONLY maps to the write permissions: set takes every write bit away,
// reset gives the owner write permission back; a directory is left alone
// in the default files-only mode.
TEST_F(AttrProgramTest, ReadOnlyChangeShowsInTheModeBits)
{
    TempDir tmp;
    const std::string file = tmp / "t/a.txt";
    const std::string nested = tmp / "t/sub/b.txt";
    WriteFile(file, "alpha");
    WriteFile(nested, "beta");
    chmod(file.c_str(), 0664);
    const mode_t dirMode = ModeOf(tmp / "t/sub");

    ProgramResult set = Run({"-attributes", "-dir", tmp / "t", "-set", "READONLY"});
    EXPECT_EQ(set.ExitCode, 0) << set.Output;
    EXPECT_EQ(ModeOf(file) & 0222, 0u);
    EXPECT_EQ(ModeOf(nested) & 0222, 0u);
    EXPECT_EQ(ModeOf(tmp / "t/sub"), dirMode);
    EXPECT_TRUE(Has(set.Output, "Operation Successfully Completed")) << set.Output;

    ProgramResult reset = Run({"-attributes", "-dir", tmp / "t", "-reset", "READONLY"});
    EXPECT_EQ(reset.ExitCode, 0) << reset.Output;
    EXPECT_NE(ModeOf(file) & S_IWUSR, 0u);
}

// A refusal is one message, exit code 1, and no file touched: an attribute
// this file system cannot keep is refused once for the run (not once per
// file), and a run with nothing to change is no success.
TEST_F(AttrProgramTest, RefusalsExitWithOne)
{
    TempDir tmp;
    WriteFile(tmp / "t/a.txt", "alpha");
    WriteFile(tmp / "t/b.txt", "beta");
    chmod((tmp / "t/a.txt").c_str(), 0644);
    struct Case {
        std::vector<std::string> Args;
        std::vector<std::string> Texts;
    };
    const std::vector<Case> cases = {
        {{"-attributes", "-dir", tmp / "t", "-set", "ARCHIVE"},
         {"-set ARCHIVE: only READONLY can be changed on this system.\n"}},
        {{"-attributes", "-dir", tmp / "t", "-set", "READONLY HIDDEN SYSTEM"},
         {"-set SYSTEM HIDDEN: only READONLY can be changed on this system.\n"}},
        {{"-attributes", "-dir", tmp / "t", "-reset", "HIDDEN"},
         {"-reset HIDDEN: only READONLY can be changed on this system.\n"}},
        {{"-attributes", "-dir", tmp / "t"},
         {"Please, specify the attributes to switch on (-set) or off (-reset).\n"}},
        {{"-attributes", "-dir", tmp / "t", "-set", "bogus"},
         {"Cannot parse set file attributes string.", "Invalid file attribute - bogus"}},
        {{"-attributes", "-dir", tmp / "t", "-reset", "READONLY nope"},
         {"Cannot parse reset file attributes string.", "Invalid file attribute - nope"}},
        {{"-attributes", "-dir", tmp / "missing", "-set", "READONLY"},
         {"Input directory does not exist - " + (tmp / "missing")}},
    };
    for (const Case& c : cases) {
        ProgramResult result = Run(c.Args);
        EXPECT_EQ(result.ExitCode, 1) << result.Output;
        for (const std::string& text : c.Texts)
            EXPECT_TRUE(Has(result.Output, text)) << text << "\n" << result.Output;
        EXPECT_FALSE(Has(result.Output, "Cannot Set File Attributes")) << result.Output;
        EXPECT_FALSE(Has(result.Output, "Successfully Completed")) << result.Output;
        EXPECT_EQ(ModeOf(tmp / "t/a.txt") & 0777, 0644u);
    }
}
