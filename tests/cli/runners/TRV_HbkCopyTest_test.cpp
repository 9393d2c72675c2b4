// The copy and synchronization self-tests end to end: the hidden commands
// run the engines on a small generated tree, and refuse destinations they
// must not empty.
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/CliTestSupport.h"

namespace {

namespace fs = std::filesystem;

class CopySelfTestProgramTest : public ProgramTest {
protected:
    // Two files above the 100-byte modification limit of the copy tests,
    // one of 70,000 bytes (above the synchronization test's 64 KiB), small
    // ones and a hidden one.
    void SetUp() override
    {
        m_Source = m_Dir / "src";
        WriteFile(m_Source + "/a.txt", std::string(300, 'a'));
        WriteFile(m_Source + "/small.txt", "tiny");
        WriteFile(m_Source + "/.hidden", "h");
        WriteFile(m_Source + "/sub/b.bin", std::string(70000, 'b'));
        WriteFile(m_Source + "/sub/deep/c.txt", std::string(50, 'c'));
        // Files of an hour ago: a file the test modifies (at once: no
        // pauses) gets a time the engines tell apart.
        for (const auto& entry : fs::recursive_directory_iterator(m_Source))
            if (entry.is_regular_file())
                fs::last_write_time(entry.path(), fs::file_time_type::clock::now() - std::chrono::hours(1));
        m_Env["HARBROOK_TEST_PAUSE_MS"] = "0";
    }

    std::string m_Source;
};

TEST_F(CopySelfTestProgramTest, CopyTestCopiesIntoEveryDestination)
{
    const std::string first = m_Dir / "d1";
    const std::string second = m_Dir / "d2";
    fs::create_directories(first);
    WriteFile(second + "/.hbk-test-scratch", "");
    WriteFile(second + "/old/left.txt", "left over");
    ProgramResult result =
        Run({"-copy_test", "-source", m_Source, "-dest", first + ";" + second, "-mfs", "100", "-attr"});
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_TRUE(Has(result.Output, "\n0000 ----------------------------- " + m_Source + "\n\n")) << result.Output;
    EXPECT_TRUE(Has(result.Output, second + " - clear destination directory ... OK\n")) << result.Output;
    // Five files into each of the two destinations.
    EXPECT_TRUE(Has(result.Output, "Total: 10 Files, ")) << result.Output;
    EXPECT_TRUE(Has(result.Output, " Perf: ")) << result.Output;
    EXPECT_TRUE(Has(result.Output, first + "/src - comparing source and destination ... OK\n")) << result.Output;
    // Two files above 100 bytes in each destination, counted across both.
    EXPECT_TRUE(Has(result.Output, "Modifying Files ... 2 Files, ")) << result.Output;
    EXPECT_TRUE(Has(result.Output, "Modifying Files ... 4 Files, ")) << result.Output;
    EXPECT_FALSE(fs::exists(second + "/old")) << result.Output;
    // Both stay scratch directories for the next run.
    EXPECT_TRUE(fs::exists(first + "/.hbk-test-scratch"));
    EXPECT_TRUE(fs::exists(second + "/.hbk-test-scratch"));
}

TEST_F(CopySelfTestProgramTest, SyncTestModifiesAndSynchronizesAgain)
{
    const std::string dest = m_Dir / "mirror";
    for (const char* preview : {"", "-preview"}) {
        SCOPED_TRACE(preview);
        std::vector<std::string> args{"-sync_test", "-source", m_Source, "-dest", dest, "-attr", "-dtime"};
        if (*preview)
            args.push_back(preview);
        ProgramResult result = Run(args);
        ASSERT_EQ(result.ExitCode, 0) << result.Output;
        EXPECT_TRUE(Has(result.Output, "Total: 5 Files, ")) << result.Output;
        EXPECT_TRUE(Has(result.Output, "Comparing Source and Destination ... OK\n")) << result.Output;
        EXPECT_TRUE(Has(result.Output, "Modifying Files ... 1 Files, ")) << result.Output;
        EXPECT_TRUE(Has(result.Output, ", Sync: 1, ")) << result.Output;
    }
}

// The "_ex" commands run their test for the copy modes 0, 3, 2 and the
// stream counts 1, 2, 4.
class CopySelfTestGridTest : public CopySelfTestProgramTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(CopySelfTestGridTest, RunsEveryModeAndStreamCount)
{
    ProgramResult result = Run({GetParam(), "-source", m_Source, "-dest", m_Dir / "grid", "-mfs", "100"});
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_TRUE(Has(result.Output, "\n0000 CPM:0 W:1 -----------------------------\n\n")) << result.Output;
    EXPECT_TRUE(Has(result.Output, "\n0000 CPM:2 W:4 -----------------------------\n\n")) << result.Output;
}

// One command: the two share the grid.
INSTANTIATE_TEST_SUITE_P(Commands, CopySelfTestGridTest, ::testing::Values("-sync_test_ex"));

// Destinations the tests must not empty are refused before anything is
// deleted; the reason names the directory.
TEST_F(CopySelfTestProgramTest, UnsafeDestinationsAreRefused)
{
    const std::string full = m_Dir / "full";
    WriteFile(full + "/keep.txt", "keep");
    struct Case {
        const char* Command;
        std::string Dest;
        std::string Message;
        std::string Source = "";
    };
    // One case per command; every reason is covered by the scratch test.
    const Case cases[] = {
        {"-copy_test", "/", "Cannot use / as a test directory: it is the root directory.\n"},
        {"-sync_test_ex", full,
         "Cannot use " + full + " as a test directory: it is not empty and holds no .hbk-test-scratch file.\n"},
        {"-copy_test_ex", m_Source + "/sub", "as a test directory: it lies inside " + m_Source + ".\n"},
        {"-sync_test", m_Source, "as a test directory: it holds " + m_Source + "/sub.\n", m_Source + "/sub"},
        {"-copy_test", (m_Dir / "d") + ";" + (m_Dir / "d"), "Cannot add dest directory - " + (m_Dir / "d") + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Command) + " " + c.Dest);
        ProgramResult result = Run({c.Command, "-source", c.Source.empty() ? m_Source : c.Source, "-dest", c.Dest});
        EXPECT_EQ(result.ExitCode, 1) << result.Output;
        EXPECT_TRUE(Has(result.Output, c.Message)) << result.Output;
        EXPECT_FALSE(Has(result.Output, "Total:")) << result.Output;
    }
    EXPECT_TRUE(fs::exists(full + "/keep.txt"));
    EXPECT_TRUE(fs::exists(m_Source + "/sub/b.bin"));
    EXPECT_FALSE(fs::exists(full + "/.hbk-test-scratch"));
}

// A source that names a text file tests each directory it lists.
TEST_F(CopySelfTestProgramTest, SourceListFileNamesEachDirectory)
{
    WriteFile(m_Dir / "other/x.txt", "x");
    WriteFile(m_Dir / "sources.txt", m_Source + "\n\n" + (m_Dir / "other") + "\n");
    ProgramResult result = Run({"-copy_test", "-source", m_Dir / "sources.txt", "-dest", m_Dir / "out"});
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_TRUE(Has(result.Output, "\n0000 ----------------------------- " + m_Source + "\n")) << result.Output;
    EXPECT_TRUE(Has(result.Output, "\n0000 ----------------------------- " + (m_Dir / "other") + "\n"))
        << result.Output;
    ProgramResult missing = Run({"-copy_test", "-dest", m_Dir / "out"});
    EXPECT_EQ(missing.ExitCode, 1);
    EXPECT_TRUE(Has(missing.Output, "Please, specify a source directory.\n")) << missing.Output;
}

}  // namespace
