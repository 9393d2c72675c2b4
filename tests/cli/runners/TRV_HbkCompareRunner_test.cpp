#include "runners/TRV_HbkCompareRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cli/CliTestSupport.h"
#include "cli/ProgramRunner.h"
#include "support/TempDir.h"

namespace {

class CompareProgramTest : public ProgramTest {};

}  // namespace

// Differences are printed as the change list; an unknown flag, a missing
// destination and an end that is no directory are errors.
TEST_F(CompareProgramTest, PrintsChangesAndRefusesBadArguments)
{
    TempDir tmp;
    WriteFile(tmp / "s/a.txt", "alpha");
    WriteFile(tmp / "s/b.txt", "beta");
    WriteFile(tmp / "d/b.txt", "betA");
    std::filesystem::last_write_time(tmp / "d/b.txt", std::filesystem::last_write_time(tmp / "s/b.txt"));
    ProgramResult result =
        Run({"-compare", "-source", tmp / "s", "-dest", tmp / "d", "-flags", "DIRS FEXT SIZE DATA"});
    EXPECT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_TRUE(Has(result.Output, "2 - changes detected:")) << result.Output;
    EXPECT_TRUE(Has(result.Output, "000000 File Missing - Destination File Does Not Exist - " + (tmp / "d/a.txt"))) << result.Output;
    EXPECT_TRUE(Has(result.Output, " File Contents - File Contents is Different - " + (tmp / "d/b.txt"))) << result.Output;

    ProgramResult quiet = Run({"-compare", "-source", tmp / "s", "-dest", tmp / "d", "-no_results", "-save_csv_report",
                               tmp / "r.csv"});
    EXPECT_EQ(quiet.ExitCode, 0) << quiet.Output;
    EXPECT_FALSE(Has(quiet.Output, "changes detected")) << quiet.Output;
    EXPECT_TRUE(std::filesystem::exists(tmp / "r.csv"));

    ProgramResult flag = Run({"-compare", "-source", tmp / "s", "-dest", tmp / "d", "-flags", "SIZE BOGUS"});
    EXPECT_EQ(flag.ExitCode, 1);
    EXPECT_TRUE(Has(flag.Output, "Invalid compare flag - BOGUS")) << flag.Output;
    ProgramResult missing = Run({"-compare", "-source", tmp / "s"});
    EXPECT_EQ(missing.ExitCode, 1);
    EXPECT_TRUE(Has(missing.Output, "Destination directory is missing.")) << missing.Output;

    // An end that is a file, or a source that is not there, compares
    // nothing: refused, never a list of everything missing below a file.
    const struct {
        std::string Source;
        std::string Dest;
        std::string Text;
    } ends[] = {
        {tmp / "s/a.txt", tmp / "d", "The specified source is not a directory - " + (tmp / "s/a.txt")},
        {tmp / "s", tmp / "d/b.txt", "The specified destination is not a directory - " + (tmp / "d/b.txt")},
        {tmp / "none", tmp / "d", "The specified source directory does not exist - " + (tmp / "none")},
    };
    for (const auto& end : ends) {
        ProgramResult refused = Run({"-compare", "-source", end.Source, "-dest", end.Dest});
        EXPECT_EQ(refused.ExitCode, 1) << refused.Output;
        EXPECT_TRUE(Has(refused.Output, end.Text)) << refused.Output;
        EXPECT_FALSE(Has(refused.Output, "changes detected")) << refused.Output;
    }
}

// A tree that repeats a name (src/d/d/d/d) is no directory loop: the whole
// tree is compared and a change at its bottom found, without an error.
TEST_F(CompareProgramTest, ComparesTreesThatRepeatANameToTheirBottom)
{
    TempDir tmp;
    WriteFile(tmp / "s/d/d/d/d/d/leaf.txt", "alpha");
    WriteFile(tmp / "d/d/d/d/d/d/leaf.txt", "alphA");
    ProgramResult result = Run({"-compare", "-source", tmp / "s", "-dest", tmp / "d", "-flags", "DIRS FEXT DATA RDIRS"});
    EXPECT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_TRUE(Has(result.Output, "Status             - Operation Successfully Completed")) << result.Output;
    EXPECT_FALSE(Has(result.Output, "Recursive directory link")) << result.Output;
    EXPECT_TRUE(Has(result.Output, "File Contents is Different - " + (tmp / "d/d/d/d/d/d/leaf.txt"))) << result.Output;
}
