#include "runners/TRV_HbkDeleteRunner.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "cli/CliTestSupport.h"
#include "cli/ProgramRunner.h"
#include "support/TempDir.h"

namespace {

class DeleteProgramTest : public ProgramTest {
protected:
    // The program with its standard input fed from printf (an answer).
    ProgramResult RunAnswering(const std::string& answer, const std::vector<std::string>& args)
    {
        std::string line = "printf '" + answer + "' | '" + std::string(HBK_CLI_PROGRAM) + "'";
        for (const std::string& arg : args)
            line += " '" + arg + "'";
        ProgramRun run;
        run.Args = {"-c", line};
        run.Env = m_Env;
        return RunProgram("/bin/sh", run);
    }
};

}  // namespace

// "n" and the end of the input both answer no; -confirm deletes and saves
// the report asked for.
TEST_F(DeleteProgramTest, AsksAndDeletesOnlyWhenConfirmed)
{
    TempDir tmp;
    WriteFile(tmp / "t/a.txt", "alpha");
    WriteFile(tmp / "t/sub/b.txt", "beta");

    ProgramResult no = RunAnswering("n", {"-delete", "-dir", tmp / "t"});
    EXPECT_EQ(no.ExitCode, 1) << no.Output;
    EXPECT_TRUE(Has(no.Output, "To be deleted:\n  Directory " + (tmp / "t") +
                                   " and all it holds\n\nAre you sure (Y/N)?\n\nOperation Aborted."))
        << no.Output;
    EXPECT_TRUE(std::filesystem::exists(tmp / "t/a.txt"));

    ProgramResult eof = Run({"-delete", "-dir", tmp / "t"});
    EXPECT_EQ(eof.ExitCode, 1) << eof.Output;
    EXPECT_TRUE(Has(eof.Output, "Operation Aborted.")) << eof.Output;
    EXPECT_TRUE(std::filesystem::exists(tmp / "t/a.txt"));

    ProgramResult yes = Run({"-delete", "-dir", tmp / "t", "-confirm", "-save_json_report", tmp / "r.json"});
    EXPECT_EQ(yes.ExitCode, 0) << yes.Output;
    EXPECT_TRUE(Has(yes.Output, "Operation Successfully Completed")) << yes.Output;
    EXPECT_FALSE(std::filesystem::exists(tmp / "t"));
    EXPECT_TRUE(std::filesystem::exists(tmp / "r.json"));

    ProgramResult none = Run({"-delete", "-confirm"});
    EXPECT_EQ(none.ExitCode, 1) << none.Output;
}

// A file the run will not delete (another user's in a sticky directory,
// as in /tmp) stays with its directories, even as root and in a run without
// rules that takes the whole input: the error the run gives is true, and
// the totals count only what went.
TEST_F(DeleteProgramTest, AFileTheRunRefusesStaysWithItsDirectories)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to give a file to another user";
    TempDir tmp;
    const std::string shared = tmp / "t/shared";
    WriteFile(shared + "/mine.txt", "mine");
    WriteFile(shared + "/theirs.txt", "theirs");
    WriteFile(tmp / "t/other/gone.txt", "gone");
    ASSERT_EQ(chown((shared + "/theirs.txt").c_str(), 65534, 65534), 0);
    ASSERT_EQ(chown(shared.c_str(), 65534, 65534), 0);
    ASSERT_EQ(chmod(shared.c_str(), 01777), 0);

    ProgramResult run = Run({"-delete", "-dir", tmp / "t", "-confirm"});
    EXPECT_EQ(run.ExitCode, 0) << run.Output;
    EXPECT_TRUE(Has(run.Output, "Operation Completed With Errors")) << run.Output;
    EXPECT_TRUE(Has(run.Output, "Cannot Delete File (Operation not permitted) " + shared + "/theirs.txt"))
        << run.Output;
    EXPECT_TRUE(Has(run.Output, "Deleted Files      - 2\n")) << run.Output;
    EXPECT_TRUE(std::filesystem::exists(shared + "/theirs.txt"));
    EXPECT_FALSE(std::filesystem::exists(shared + "/mine.txt"));
    EXPECT_FALSE(std::filesystem::exists(tmp / "t/other"));
}
