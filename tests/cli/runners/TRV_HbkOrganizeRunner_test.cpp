#include "runners/TRV_HbkOrganizeRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/CliTestSupport.h"
#include "cli/ProgramRunner.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

class OrganizeProgramTest : public ProgramTest {};

std::string OrganizeCommand(const std::string& name, const std::string& input, const std::string& body)
{
    return "<organize name='" + name + "'>\n  <inputs mode='SAVED-LIST'><dir>" + input + "</dir></inputs>\n" + body +
           "</organize>\n";
}

}  // namespace

// A saved organizing command runs through -execute: each file goes to the
// first rule that matches, the summary says how it went, exit code 0; a
// rule that fails its files completes with errors (still 0); a command
// whose inputs are missing exits with 1.
TEST_F(OrganizeProgramTest, ExecuteRunsASavedOrganizingCommand)
{
    WriteFile(m_Dir / "tree/docs/a.txt", "text");
    WriteFile(m_Dir / "tree/docs/b.log", "log");
    WriteFile(m_Dir / "tree/keep.dat", "keep");
    const std::string command = m_Dir.WriteFile(
        "organize.xml",
        OrganizeCommand("Tidy Up", m_Dir / "tree",
                        "  <action name='Texts'><rules><extension>txt</extension></rules><do mode='COPY-TO'>" +
                            m_Dir / "archive" +
                            "</do></action>\n"
                            "  <action name='Logs'><rules><extension>log</extension></rules><do>DELETE</do></action>\n"));
    ProgramResult run = Run({"-execute", command});
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    EXPECT_TRUE(Has(run.Output, "Operation Successfully Completed")) << run.Output;
    EXPECT_TRUE(fs::exists(m_Dir / "archive/tree/docs/a.txt")) << run.Output;
    EXPECT_FALSE(fs::exists(m_Dir / "tree/docs/b.log"));
    EXPECT_TRUE(fs::exists(m_Dir / "tree/keep.dat"));

    WriteFile(m_Dir / "tree2/x.bad", "x");
    const std::string failing = m_Dir.WriteFile(
        "failing.xml", OrganizeCommand("Fails", m_Dir / "tree2",
                                       "  <action name='Run'><rules><extension>bad</extension></rules>"
                                       "<do mode='EXECUTE'>/bin/false</do></action>\n"));
    ProgramResult errors = Run({"-execute", failing});
    EXPECT_EQ(errors.ExitCode, 0) << errors.Output;
    EXPECT_TRUE(Has(errors.Output, "Operation Completed With Errors")) << errors.Output;
    EXPECT_TRUE(Has(errors.Output, "Command Failed (exit status 1)")) << errors.Output;

    const std::string missing = m_Dir.WriteFile(
        "missing.xml", OrganizeCommand("Missing", m_Dir / "no such dir",
                                       "  <action name='Logs'><rules><extension>log</extension></rules>"
                                       "<do>DELETE</do></action>\n"));
    ProgramResult none = Run({"-execute", missing});
    EXPECT_EQ(none.ExitCode, 1) << none.Output;
}

// Organizing makes no report: a report option with -execute is a usage
// error (exit code 1) that names the option, and nothing is organized or
// written.
TEST_F(OrganizeProgramTest, ReportOptionsAreRefused)
{
    WriteFile(m_Dir / "tree/b.log", "log");
    const std::string command = m_Dir.WriteFile(
        "organize.xml", OrganizeCommand("Tidy Up", m_Dir / "tree",
                                        "  <action name='Logs'><rules><extension>log</extension></rules>"
                                        "<do>DELETE</do></action>\n"));
    for (const std::string option : {"save_report", "save_csv_report", "save_to_database"}) {
        SCOPED_TRACE(option);
        std::vector<std::string> args = {"-execute", command, "-" + option};
        if (option != "save_to_database")
            args.push_back(m_Dir / "report.out");
        const ProgramResult run = Run(args);
        EXPECT_EQ(run.ExitCode, 1) << run.Output;
        EXPECT_TRUE(Has(run.Output, "The option '-" + option +
                                        "' does not apply to a file organizing command: it makes no report.\n"))
            << run.Output;
        EXPECT_TRUE(fs::exists(m_Dir / "tree/b.log"));
        EXPECT_FALSE(fs::exists(m_Dir / "report.out"));
    }
}
