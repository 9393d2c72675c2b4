// Saved commands of the types the server runs as tasks, run from the
// utility's -execute as a user would: a disk benchmark, a disk cleanup scan
// and a real-time sync, each from its command file.
#include "cmdfiles/TRV_HbkCommandRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "cli/CliTestSupport.h"
#include "cli/ProgramRunner.h"
#include "support/Eventually.h"

namespace {

namespace fs = std::filesystem;

class CommandFileProgramTest : public ProgramTest {
protected:
    // The disk cleanup scans the temporary directory: a small one of the
    // test's own, not the machine's, whatever other work has left there.
    CommandFileProgramTest()
    {
        m_Env["HARBROOK_PERF_TEST_TIME"] = "20";
        fs::create_directories(m_Dir / "tmp");
        m_Env["TMPDIR"] = m_Dir / "tmp";
    }
};

TEST_F(CommandFileProgramTest, SavedCommandsOfTheServersTypesRunFromExecute)
{
    const std::string bench = m_Dir / "bench";
    const std::string source = m_Dir / "S";
    const std::string dest = m_Dir / "D";
    fs::create_directories(bench);
    WriteFile(source + "/a.txt", "alpha");
    struct Case {
        const char* What;
        std::string Xml;
        std::string Expected;
        // A run that goes on until stopped: what it must have done first.
        std::function<bool()> Before;
    };
    const Case cases[] = {
        {"benchmark", "<perf name='Bench'>\n  <dir>" + bench + "</dir>\n</perf>\n", "Performance Results:", {}},
        {"disk cleanup scan", "<cleaner name='Clean'>\n</cleaner>\n", "Scanning Successfully Completed", {}},
        {"real-time sync",
         "<rtsync name='Mirror'>\n  <source>" + source + "</source>\n  <dest>" + dest +
             "</dest>\n  <sthreads>1</sthreads>\n</rtsync>\n",
         "Operation Successfully Completed", [&] { return fs::exists(dest + "/a.txt"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const std::string file = m_Dir.WriteFile(std::string(c.What) + ".xml", c.Xml);
        ProgramResult result;
        if (c.Before)
            result = Run({"-execute", file}, "Please Wait, Operation In Progress ...",
                         [&] { EXPECT_TRUE(test_support::Eventually(c.Before)); });
        else
            result = Run({"-execute", file});
        EXPECT_EQ(result.ExitCode, 0) << result.Output;
        EXPECT_TRUE(Has(result.Output, c.Expected)) << result.Output;
        EXPECT_FALSE(Has(result.Output, "No inputs specified")) << result.Output;
    }
    EXPECT_TRUE(fs::is_empty(bench));
}

}  // namespace
