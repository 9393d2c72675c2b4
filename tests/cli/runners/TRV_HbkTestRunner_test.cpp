// The XML test runner end to end: a tests file and a setup run the real
// program's saved commands and check the counters they leave.
#include <filesystem>
#include <fstream>
#include <string>

#include "cli/CliTestSupport.h"

namespace {

namespace fs = std::filesystem;

class ExecuteTestsProgramTest : public ProgramTest {
protected:
    // Three files of 10 bytes, an analysis command over them, a setup file
    // with the given PARAMS body and a setups file naming it "main".
    void SetUp() override
    {
        m_Tree = m_Dir / "tree";
        for (int i = 0; i < 3; ++i)
            WriteFile(m_Tree + "/f" + std::to_string(i) + ".dat", std::string(10, 'a' + i));
        m_Command = m_Dir / "analyze.xml";
        WriteFile(m_Command, "<analyze name='T'>\n<inputs mode='SAVED-LIST'>\n<dir>" + m_Tree +
                                 "</dir>\n</inputs>\n</analyze>\n");
        WriteFile(m_Dir / "setups.xml", "<SETUPS>\n<SETUP NAME='main'>" + (m_Dir / "setup.xml") + "</SETUP>\n</SETUPS>\n");
    }

    ProgramResult RunTests(const std::string& tests, const std::string& params = "<COUNT>3</COUNT>")
    {
        WriteFile(m_Dir / "setup.xml", "<PARAMS>\n" + params + "\n</PARAMS>\n");
        WriteFile(m_Dir / "tests.xml", "<TESTS>\n" + tests + "\n</TESTS>\n");
        return Run({"-execute_tests", m_Dir / "tests.xml", "-setups", m_Dir / "setups.xml", "-quiet"});
    }

    std::string Test(const std::string& attributes) const
    {
        return "<TEST " + attributes + ">" + m_Command + "</TEST>";
    }

    std::string m_Tree;
    std::string m_Command;
};

// Counters, a setup variable, a signature check and a skipped test pass;
// the skipped one takes no test number.
TEST_F(ExecuteTestsProgramTest, PassingTestsRunInOrder)
{
    fs::copy_file(m_Tree + "/f0.dat", m_Dir / "copy.dat");
    ProgramResult result = RunTests(Test("ES='main' TF='9'") + "\n" +
                                    Test("TF='$COUNT' TS='30' CFS='" + m_Tree + "/f0.dat' CFD='" +
                                         (m_Dir / "copy.dat") + "' ES='other'"));
    EXPECT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_TRUE(Has(result.Output, std::string(61, '-') + "\n\n000 - main:001 - Executing - " + m_Command + "\n\n"))
        << result.Output;
    EXPECT_FALSE(Has(result.Output, "main:002")) << result.Output;
    EXPECT_TRUE(Has(result.Output, "Test Completed.\n\n")) << result.Output;
}

// Each failure prints its message and ends the command with exit code 1.
TEST_F(ExecuteTestsProgramTest, FailuresEndTheRun)
{
    struct Case {
        std::string Tests;
        std::string Params;
        std::string Text;
    } cases[] = {
        {Test("TF='5'"), "<COUNT>3</COUNT>", "Total Files Error: expected - 5, actual - 3\n"},
        {Test("TS='31'"), "<COUNT>3</COUNT>", "Total Space Error: expected - 31, actual - 30\n"},
        // A typo is refused instead of comparing as 0.
        {Test("TF='five'"), "<COUNT>3</COUNT>", "Invalid value 'five' of test property TF in test - "},
        {Test("UF='$COUNT'"), "<COUNT>x</COUNT>", "Invalid value 'x' of test property UF"},
        {Test("TF='$none'"), "<COUNT>3</COUNT>", "Invalid params variable '$none' in test - " + m_Command + "\n"},
        {Test("XX='1'"), "<COUNT>3</COUNT>", "Unsupported test property - XX\n"},
        {Test("CFS='" + m_Tree + "/f0.dat' CFD='" + m_Tree + "/f1.dat'"), "<COUNT>3</COUNT>",
         "Compare Files Errors: Signatures Mismatch\n"},
        {Test("CFS='" + m_Tree + "/f0.dat'"), "<COUNT>3</COUNT>", "Error accessing CFD field.\n"},
        {"<TEST TF='3'></TEST>", "<COUNT>3</COUNT>", "Command name is missing.\n"},
        {Test("TF='3'"), "<COUNT></COUNT>",
         "Invalid PARAMS field 'COUNT' in setup file - " + (m_Dir / "setup.xml") +
             "Error initializing tests setup - main\n"},
    };
    for (const Case& c : cases) {
        ProgramResult result = RunTests(c.Tests, c.Params);
        EXPECT_EQ(result.ExitCode, 1) << c.Tests << "\n" << result.Output;
        EXPECT_TRUE(Has(result.Output, c.Text)) << c.Tests << "\n" << result.Output;
        EXPECT_FALSE(Has(result.Output, "Test Completed.")) << result.Output;
    }
}

// The runner's own options are checked before anything runs.
TEST_F(ExecuteTestsProgramTest, MissingFilesAreReported)
{
    ProgramResult noSetups = Run({"-execute_tests", m_Dir / "tests.xml", "-quiet"});
    EXPECT_EQ(noSetups.ExitCode, 1);
    EXPECT_TRUE(Has(noSetups.Output, "XML setup file name is missing.\n")) << noSetups.Output;
    ProgramResult noTests = Run({"-execute_tests", m_Dir / "none.xml", "-setups", m_Dir / "setups.xml", "-quiet"});
    EXPECT_EQ(noTests.ExitCode, 1);
    EXPECT_TRUE(Has(noTests.Output, "Error loading XML tests file - " + (m_Dir / "none.xml") + "\n")) << noTests.Output;
    // No passes at all succeed without running anything.
    WriteFile(m_Dir / "tests.xml", "<TESTS>" + Test("TF='5'") + "</TESTS>");
    ProgramResult none = Run({"-execute_tests", m_Dir / "tests.xml", "-setups", m_Dir / "setups.xml",
                              "-iterations", "0", "-quiet"});
    EXPECT_EQ(none.ExitCode, 0) << none.Output;
    EXPECT_FALSE(Has(none.Output, "Executing")) << none.Output;
}

}  // namespace
