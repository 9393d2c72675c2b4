// The absolute form of a command-line path: relative names taken from the
// current directory, "." and ".." resolved, the links above the last name
// resolved, and the last name kept even when it is a link (so that an
// input that is a link stays that link).
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/TRV_Types.h"
#include "fs/TRV_AbsolutePath.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

class AbsolutePathTest : public ::testing::Test {
protected:
    AbsolutePathTest() : m_Old(fs::current_path())
    {
        // The temporary directory itself may lie behind a link (/tmp on some
        // systems): the expected paths are in its canonical form.
        m_Root = fs::canonical(m_Dir.Path()).string();
        fs::create_directories(m_Root + "/work/sub");
        fs::create_directories(m_Root + "/elsewhere/inner");
        fs::create_directory_symlink(m_Root + "/elsewhere", m_Root + "/work/LINK");
        fs::create_symlink(m_Root + "/elsewhere/file", m_Root + "/work/FILELINK");
        fs::current_path(m_Root + "/work");
    }
    ~AbsolutePathTest() override { fs::current_path(m_Old); }

    static std::string Absolute(const char* path)
    {
        char buffer[TRV_MAX_PATH];
        return TRV_GetAbsolutePath(path, buffer, sizeof(buffer)) ? std::string(buffer) : std::string("<failed>");
    }

    fs::path m_Old;
    TempDir m_Dir;
    std::string m_Root;
};

TEST_F(AbsolutePathTest, KeepsTheLastNameAndResolvesWhatLiesAbove)
{
    struct Case {
        const char* Input;
        std::string Expected;
    };
    const std::string work = m_Root + "/work";
    const Case cases[] = {
        {"LINK", work + "/LINK"},                       // a link to a directory stays the link
        {"LINK/", work + "/LINK"},                      // also with a trailing slash
        {"./LINK", work + "/LINK"},
        {"FILELINK", work + "/FILELINK"},               // a dangling link too
        {"LINK/inner", m_Root + "/elsewhere/inner"},    // a link above the last name is resolved
        {"sub/../LINK", work + "/LINK"},
        {"LINK/.", work + "/LINK"},                     // however spelled, the link is the last name
        {"LINK/./", work + "/LINK"},
        {"LINK/inner/..", work + "/LINK"},
        {"sub/..", work},
        {".", work},
        {"sub", work + "/sub"},
        {"missing/name", work + "/missing/name"},       // need not exist
        {"/", "/"},
    };
    for (const Case& test : cases)
        EXPECT_EQ(Absolute(test.Input), test.Expected) << test.Input;
}

TEST_F(AbsolutePathTest, RefusesEmptyAndTooLong)
{
    char buffer[8];
    EXPECT_EQ(TRV_GetAbsolutePath("", buffer, sizeof(buffer)), 0);
    EXPECT_EQ(TRV_GetAbsolutePath(nullptr, buffer, sizeof(buffer)), 0);
    EXPECT_EQ(TRV_GetAbsolutePath("a-long-name", buffer, sizeof(buffer)), 0);
}

}  // namespace
