// The compare self-test end to end: "compare_test" runs its table of rows on
// a small tree and a scratch destination.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/CliTestSupport.h"

namespace {

namespace fs = std::filesystem;

class CompareSelfTestProgramTest : public ProgramTest {
protected:
    // The rows change at most 10 items per step and fail a step that finds
    // nothing left to change: 12 directories (one nested) and 13 files of
    // 10 to 21 bytes (206 in all) give each row two steps.
    void SetUp() override
    {
        m_Source = m_Dir / "src";
        m_Dest = m_Dir / "dest";
        WriteFile(m_Source + "/a.txt", std::string(20, 'a'));
        for (int i = 0; i < 12; ++i) {
            const std::string dir = (i == 11 ? "d10/d" : "d") + std::string(i < 10 ? "0" : "") + std::to_string(i);
            WriteFile(m_Source + "/" + dir + "/f.txt", std::string(10 + i, static_cast<char>('b' + i)));
        }
        fs::create_directories(m_Dest);
        m_Env["HARBROOK_TEST_PAUSE_MS"] = "0";
    }

    ProgramResult RunCompareTest(const std::vector<std::string>& extra = {})
    {
        std::vector<std::string> args{"-compare_test", "-source", m_Source, "-dest", m_Dest};
        args.insert(args.end(), extra.begin(), extra.end());
        return Run(args);
    }

    static std::string Row(const std::string& name, const std::string& outcome)
    {
        return name + std::string(30 - name.size(), ' ') + " ... " + outcome;
    }

    std::string m_Source;
    std::string m_Dest;
};

TEST_F(CompareSelfTestProgramTest, EveryRowPasses)
{
    ProgramResult result = RunCompareTest();
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_TRUE(Has(result.Output, "0000 --------------------------------\n\n")) << result.Output;
    EXPECT_TRUE(Has(result.Output, Row("Analyze Source Dir", "Ok. (Total: 12 Dirs, 13 Files, "))) << result.Output;
    EXPECT_TRUE(Has(result.Output, ", Items 25)\n")) << result.Output;
    EXPECT_TRUE(Has(result.Output, Row("Compare Empty Dest x4", "Ok. (Changed: 12 Dirs, 13 Files, ")))
        << result.Output;
    EXPECT_TRUE(Has(result.Output, Row("Compare Dirs NCH 1", "Ok. (Changed: 0 Dirs, 0 Files, "))) << result.Output;
    EXPECT_TRUE(Has(result.Output, Row("Compare Dirs DCH 1", "Ok. (Changed: 12 Dirs, 0 Files, "))) << result.Output;
    EXPECT_TRUE(Has(result.Output, Row("Compare Dirs FCH 1", "Ok. (Changed: 0 Dirs, 13 Files, "))) << result.Output;
    EXPECT_TRUE(Has(result.Output, Row("Compare Dirs EXTRA", "Ok. (Changed: 10 Dirs, 10 Files, "))) << result.Output;
    EXPECT_TRUE(Has(result.Output, Row("Compare Dirs MDF 1", "Ok. (Changed: 0 Dirs, 13 Files, "))) << result.Output;
    // The reports went to the home directory; the native one with its copy.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(m_Dir / "home"))
        names.push_back(entry.path().filename().string());
    for (const char* ext : {".html", ".txt", ".csv", ".pdf", ".xml", ".qrp", "_copy.qrp"})
        EXPECT_EQ(std::count_if(names.begin(), names.end(),
                                [&](const std::string& name) {
                                    return name.rfind("Harbrook Compare Report ", 0) == 0 &&
                                           name.size() > strlen(ext) &&
                                           name.compare(name.size() - strlen(ext), strlen(ext), ext) == 0;
                                }),
                  std::string(ext) == ".qrp" ? 2 : 1)
            << ext;
    EXPECT_TRUE(fs::exists(m_Dest + "/.hbk-test-scratch"));
}

// A run that starts past the analysis analyses first; "start" past the
// table runs no row.
TEST_F(CompareSelfTestProgramTest, StartRowsKeepTheAnalysis)
{
    ProgramResult result = RunCompareTest({"-start", "10"});
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_TRUE(Has(result.Output, Row("Analyze Source Dir", "Ok."))) << result.Output;
    EXPECT_FALSE(Has(result.Output, "Compare Empty Dest")) << result.Output;
    EXPECT_TRUE(Has(result.Output, Row("Compare Dirs MDF 1", "Ok."))) << result.Output;

    ProgramResult none = RunCompareTest({"-start", "15"});
    EXPECT_EQ(none.ExitCode, 0) << none.Output;
    EXPECT_FALSE(Has(none.Output, " ... ")) << none.Output;
}

// A tree without subdirectories has no directory to change.
TEST_F(CompareSelfTestProgramTest, FlatTreeFailsTheDirectoryChanges)
{
    fs::remove_all(m_Source);
    WriteFile(m_Source + "/only.txt", "only file");
    ProgramResult result = RunCompareTest({"-start", "11"});
    EXPECT_EQ(result.ExitCode, 1) << result.Output;
    EXPECT_TRUE(Has(result.Output, Row("Compare Dirs DCH 1", "Error. (Cannot modify dirs timestamps in - " + m_Dest +
                                                                  ")\n")))
        << result.Output;
}

TEST_F(CompareSelfTestProgramTest, BadDirectoriesAreRefused)
{
    WriteFile(m_Dir / "full/keep.txt", "keep");
    fs::create_directories(m_Dir / "empty");
    struct Case {
        std::string Source;
        std::string Dest;
        std::string Message;
    };
    const Case cases[] = {
        {m_Dir / "empty", m_Dest, "The source directory is empty.\n"},
        {m_Source, m_Dir / "none", "Dest directory does not exist - " + (m_Dir / "none") + "\n"},
        {m_Source, m_Dir / "full",
         "Cannot use " + (m_Dir / "full") + " as a test directory: it is not empty and holds no .hbk-test-scratch file.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Message);
        std::vector<std::string> args{"-compare_test", "-dest", c.Dest};
        if (!c.Source.empty())
            args.insert(args.end(), {"-source", c.Source});
        ProgramResult result = Run(args);
        EXPECT_EQ(result.ExitCode, 1) << result.Output;
        EXPECT_TRUE(Has(result.Output, c.Message)) << result.Output;
    }
    EXPECT_TRUE(fs::exists(m_Dir / "full/keep.txt"));
}

}  // namespace
