// The scratch directories of the self-tests: which directories a test may
// empty, the marker left behind, and the clearing that never follows a link.
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/CliTestSupport.h"
#include "runners/TRV_HbkTestScratch.h"

namespace {

namespace fs = std::filesystem;

struct ScratchCase {
    const char* Name;
    const char* Path;          // below the test directory; "/" and "~" as such
    const char* Other;         // the other directory of the test, or null
    int MayBeMissing;
    const char* Reason;        // the refusal's reason, or null when accepted
};

class TestScratchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(m_Env.Dir() / "empty");
        fs::create_directories(m_Env.Dir() / "src/inner");
        WriteFile(m_Env.Dir() / "full/data.txt", "x");
        WriteFile(m_Env.Dir() / "marked/data.txt", "x");
        WriteFile(m_Env.Dir() / "marked/.hbk-test-scratch", "");
        WriteFile(m_Env.Dir() / "file.txt", "x");
        fs::create_directory_symlink(m_Env.Dir() / "src", m_Env.Dir() / "srclink");
    }

    std::string PathOf(const char* name) const
    {
        if (std::string(name) == "/")
            return "/";
        if (std::string(name) == "~")
            return m_Env.Dir().Path();
        return m_Env.Dir() / name;
    }

    CliEnvironment m_Env;  // HOME is the test directory
};

TEST_F(TestScratchTest, AcceptsOnlySafeDirectories)
{
    const ScratchCase cases[] = {
        {"root", "/", nullptr, 0, "it is the root directory"},
        {"home", "~", nullptr, 0, "it is the home directory"},
        {"file", "file.txt", nullptr, 0, "it is not a directory"},
        {"missing", "nothing", nullptr, 0, "it does not exist"},
        {"missing allowed", "nothing", nullptr, 1, nullptr},
        {"unmarked", "full", nullptr, 0, "it is not empty and holds no .hbk-test-scratch file"},
        {"empty", "empty", nullptr, 0, nullptr},
        {"marked", "marked", nullptr, 0, nullptr},
        {"same as other", "empty", "empty", 0, "it is also "},
        {"inside other", "src/inner", "src", 0, "it lies inside "},
        {"inside other by link", "srclink/inner", "src", 0, "it lies inside "},
        {"holds other", "src", "src/inner", 0, "it holds "},
    };
    for (const ScratchCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<std::string> others;
        if (c.Other)
            others.push_back(PathOf(c.Other));
        const std::string path = PathOf(c.Path);
        testing::internal::CaptureStdout();
        int accepted = 0;
        {
            TRV_HbkTestScratch scratch;
            accepted = scratch.Accept(path.c_str(), others, c.MayBeMissing);
        }
        const std::string output = testing::internal::GetCapturedStdout();
        if (!c.Reason) {
            EXPECT_EQ(accepted, 1) << output;
            EXPECT_TRUE(output.empty()) << output;
            continue;
        }
        EXPECT_EQ(accepted, 0);
        EXPECT_TRUE(Has(output, "Cannot use " + path + " as a test directory: " + c.Reason)) << output;
    }
    // An accepted directory that exists gets the marker; a refused one and
    // a missing one do not.
    EXPECT_TRUE(fs::exists(m_Env.Dir() / "empty/.hbk-test-scratch"));
    EXPECT_FALSE(fs::exists(m_Env.Dir() / "full/.hbk-test-scratch"));
    EXPECT_FALSE(fs::exists(m_Env.Dir() / "nothing"));
    EXPECT_TRUE(fs::exists(m_Env.Dir() / "full/data.txt"));
}

// Clearing removes links as links (their targets stay), hidden entries, and
// the entries of directories a test made read-only.
TEST_F(TestScratchTest, ClearDirectoryNeverFollowsLinks)
{
    const std::string dest = m_Env.Dir() / "dest";
    WriteFile(dest + "/sub/deep/a.txt", "a");
    WriteFile(dest + "/.hidden", "h");
    fs::create_directory_symlink(m_Env.Dir() / "full", dest + "/dirlink");
    fs::create_directory_symlink(m_Env.Dir() / "full", dest + "/sub/dirlink");
    fs::create_symlink(m_Env.Dir() / "file.txt", dest + "/filelink");
    chmod((dest + "/sub/deep").c_str(), 0555);
    chmod((dest + "/sub").c_str(), 0555);
    TRV_HbkTool tool;
    EXPECT_EQ(tool.ClearDirectory(dest.c_str(), "*"), 1);
    EXPECT_TRUE(fs::is_empty(dest));
    EXPECT_TRUE(fs::exists(m_Env.Dir() / "full/data.txt"));
    EXPECT_TRUE(fs::exists(m_Env.Dir() / "file.txt"));
}

}  // namespace
