#include "runners/TRV_HbkDeleteRunner.h"

#include <gtest/gtest.h>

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
