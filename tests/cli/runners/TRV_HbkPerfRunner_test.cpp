#include "runners/TRV_HbkPerfRunner.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/CliTestSupport.h"
#include "cli/ProgramRunner.h"
#include "support/ScratchMount.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

class PerfProgramTest : public ProgramTest {
protected:
    PerfProgramTest() { m_Env["HARBROOK_PERF_TEST_TIME"] = "20"; }
};

size_t CountFigures(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

}  // namespace

// The twelve default tests run on the first directory; the test folder and
// its file are gone afterwards, and a second directory is not touched.
TEST_F(PerfProgramTest, RunsTheTwelveTestsAndLeavesNoTestFile)
{
    TempDir tmp;
    fs::create_directories(tmp / "disk");
    fs::create_directories(tmp / "other");
    ProgramResult result = Run({"-perf", "-dir", tmp / "disk", "-dir", tmp / "other"});
    EXPECT_EQ(result.ExitCode, 0) << result.Output;
    ASSERT_TRUE(Has(result.Output, "Performance Results:")) << result.Output;
    const std::string figures = result.Output.substr(result.Output.find("Performance Results:"));
    EXPECT_EQ(CountFigures(figures, " MB/Sec\n"), 12u) << figures;
    EXPECT_TRUE(Has(figures, "Random Read Test - 1 KB Data Blocks")) << figures;
    EXPECT_TRUE(fs::is_empty(tmp / "disk"));
    EXPECT_TRUE(fs::is_empty(tmp / "other"));
}

TEST_F(PerfProgramTest, RefusalsExitWithOne)
{
    ProgramResult none = Run({"-perf"});
    EXPECT_EQ(none.ExitCode, 1) << none.Output;
    EXPECT_TRUE(Has(none.Output, "Please, specify a test directory.")) << none.Output;

    // A folder of the benchmark's name already there (left over, or a link
    // planted by someone else) is never used or removed.
    TempDir tmp;
    fs::create_directories(tmp / "disk/__HARBROOK_PERF_TEST__/keep");
    ProgramResult existing = Run({"-perf", "-dir", tmp / "disk"});
    EXPECT_EQ(existing.ExitCode, 1) << existing.Output;
    EXPECT_TRUE(Has(existing.Output, "Cannot create performance test directory")) << existing.Output;
    EXPECT_TRUE(fs::exists(tmp / "disk/__HARBROOK_PERF_TEST__/keep"));
}

// A run killed before its end leaves its test folder with its test files;
// the next run removes that folder (only the benchmark's own files in it)
// and runs.
TEST_F(PerfProgramTest, AKilledRunsTestFolderGoesWithTheNextRun)
{
    TempDir tmp;
    WriteFile(tmp / "disk/__HARBROOK_PERF_TEST__/0.bin", std::string(65536, 'x'));
    WriteFile(tmp / "disk/mine.txt", "the user's");
    ProgramResult result = Run({"-perf", "-dir", tmp / "disk"});
    EXPECT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_TRUE(Has(result.Output, "Performance Results:")) << result.Output;
    EXPECT_FALSE(fs::exists(tmp / "disk/__HARBROOK_PERF_TEST__"));
    EXPECT_EQ(ReadWholeFile(tmp / "disk/mine.txt"), "the user's");
}

// A file system with less than 800 MiB free is refused before the test
// folder is made (needs the right to mount a small tmpfs).
TEST_F(PerfProgramTest, TooSmallFileSystemIsRefused)
{
    TempDir tmp;
    const std::string mountPoint = tmp / "small";
    fs::create_directories(mountPoint);
    const ScratchMount small(mountPoint, "tmpfs", "size=16m");
    if (!small.Mounted())
        GTEST_SKIP() << "cannot mount a tmpfs here: " << strerror(small.Error());
    ProgramResult result = Run({"-perf", "-dir", mountPoint});
    const bool empty = fs::is_empty(mountPoint);
    EXPECT_EQ(result.ExitCode, 1) << result.Output;
    EXPECT_TRUE(Has(result.Output, "Not enough free disk space to perform the performance test.")) << result.Output;
    EXPECT_TRUE(empty);
}

// The benchmark saves the report files its options ask for, run by -perf
// as by -execute of a saved benchmark (the native report loads back as a
// benchmark report); an option it cannot serve is refused before the tests
// run.
TEST_F(PerfProgramTest, TheBenchmarkSavesItsReports)
{
    TempDir tmp;
    fs::create_directories(tmp / "disk");
    const std::string xml = m_Dir.WriteFile("bench.xml", "<perf name='P7'>\n  <dir>" + (tmp / "disk") +
                                                             "</dir>\n</perf>\n");
    ProgramResult imported = Run({"-import_command", "-xml", xml});
    ASSERT_EQ(imported.ExitCode, 0) << imported.Output;
    const std::vector<std::vector<std::string>> starts = {{"-perf", "-dir", tmp / "disk"}, {"-execute", "P7"}};
    for (const std::vector<std::string>& start : starts) {
        SCOPED_TRACE(start.front());
        fs::remove_all(m_Dir / "r");
        fs::create_directories(m_Dir / "r");
        std::vector<std::string> args = start;
        for (const std::string& option : {"-save_csv_report", "r/r.csv", "-save_xml_report", "r/r.xml",
                                          "-save_html_report", "r/r.html", "-save_text_report", "r/r.txt",
                                          "-save_pdf_report", "r/r.pdf", "-save_report", "r/r.qrp"})
            args.push_back(option[0] == 'r' ? m_Dir / option : option);
        ProgramResult result = Run(args);
        ASSERT_EQ(result.ExitCode, 0) << result.Output;
        EXPECT_TRUE(Has(result.Output, "Benchmark Report Saved To:\n\n" + (m_Dir / "r/r.csv"))) << result.Output;
        EXPECT_TRUE(Has(ReadWholeFile(m_Dir / "r/r.csv"), "\nRandom Read Test - 1 KB Data Blocks,"));
        EXPECT_TRUE(Has(ReadWholeFile(m_Dir / "r/r.xml"), "<name>Random Read Test - 1 KB Data Blocks</name>"));
        EXPECT_TRUE(Has(ReadWholeFile(m_Dir / "r/r.html"), "Random Read Test - 1 KB Data Blocks"));
        EXPECT_TRUE(Has(ReadWholeFile(m_Dir / "r/r.txt"), "Random Read Test - 1 KB Data Blocks"));
        EXPECT_EQ(ReadWholeFile(m_Dir / "r/r.pdf").rfind("%PDF", 0), 0u);
        const std::string native = ReadWholeFile(m_Dir / "r/r.qrp");
        EXPECT_TRUE(Has(native, "PerfState")) << native.substr(0, 200);

        for (const std::string option :
             {"save_xlsx_report", "save_json_report", "save_input_list", "save_to_database"}) {
            SCOPED_TRACE(option);
            args = start;
            args.push_back("-" + option);
            if (option != "save_to_database")
                args.push_back(m_Dir / "r.out");
            const ProgramResult refused = Run(args);
            EXPECT_EQ(refused.ExitCode, 1) << refused.Output;
            // -perf offers only the options it serves; a saved command run
            // takes every operation's, and the benchmark refuses the rest.
            EXPECT_TRUE(Has(refused.Output, start.front() == "-perf"
                                                ? "The command '-perf' has no option '-" + option + "'"
                                                : "The option '-" + option + "' does not apply to a disk benchmark"))
                << refused.Output;
            EXPECT_FALSE(Has(refused.Output, "Performance Results:")) << refused.Output;
            EXPECT_FALSE(fs::exists(m_Dir / "r.out"));
        }
    }
}
