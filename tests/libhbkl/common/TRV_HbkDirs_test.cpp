#include <gtest/gtest.h>

#include <string>

#include "common/TRV_HbkDirs.h"
#include "core/TRV_Types.h"
#include "libhbkl/ConfigTestSupport.h"

using HbkDirsTest = ConfigPlacesTest;

TEST_F(HbkDirsTest, EnvironmentNamesThePlaces)
{
    char buffer[TRV_MAX_PATH];
    ASSERT_EQ(TRV_HbkGetDataDir(buffer, sizeof(buffer)), 1);
    EXPECT_EQ(std::string(buffer), m_DataDir);
    ASSERT_EQ(TRV_HbkGetConfDir(buffer, sizeof(buffer)), 1);
    EXPECT_EQ(std::string(buffer), m_ConfDir);
    ASSERT_EQ(TRV_HbkGetStateDir(buffer, sizeof(buffer)), 1);
    EXPECT_EQ(std::string(buffer), m_StateDir);

    ScopedEnv trailing("HARBROOK_DATA_DIR", (m_DataDir + "//").c_str());
    ASSERT_EQ(TRV_HbkGetDataDir(buffer, sizeof(buffer)), 1);
    EXPECT_EQ(std::string(buffer), m_DataDir);
    ScopedEnv state("HARBROOK_STATE_DIR", "");
    ASSERT_EQ(TRV_HbkGetStateDir(buffer, sizeof(buffer)), 1);
    EXPECT_STREQ(buffer, "/var/lib/harbrook");
    EXPECT_EQ(TRV_HbkGetStateDir(buffer, 5), 0);
    EXPECT_STREQ(buffer, "");
}

TEST_F(HbkDirsTest, WithoutTheEnvironmentAnExistingDirectoryIsFound)
{
    ScopedEnv data("HARBROOK_DATA_DIR", nullptr);
    ScopedEnv conf("HARBROOK_CONF_DIR", nullptr);
    char buffer[TRV_MAX_PATH];
    ASSERT_EQ(TRV_HbkGetDataDir(buffer, sizeof(buffer)), 1);
    EXPECT_EQ(buffer[0], '/');
    EXPECT_TRUE(std::filesystem::is_directory(buffer)) << buffer;
    // A build-tree run finds the repository's data directory.
    if (!std::filesystem::exists("/usr/share/harbrook")) {
        EXPECT_EQ(std::filesystem::canonical(buffer),
                  std::filesystem::canonical(std::string(HBK_TEST_DATA_DIR) + "/../../data"));
    }
    ASSERT_EQ(TRV_HbkGetConfDir(buffer, sizeof(buffer)), 1);
    EXPECT_TRUE(std::filesystem::is_directory(buffer)) << buffer;
}

TEST(HbkDirs, SafeNamesAreSinglePathComponents)
{
    const struct {
        const char* Name;
        int Safe;
    } cases[] = {
        {"harbrook", 1}, {"Size-Based Classification Plugin", 1}, {"a.b", 1}, {"...", 1},
        {".hidden", 1},  {"", 0},  {".", 0},  {"..", 0},  {"a/b", 0},
        {"/abs", 0},     {"a\\b", 0}, {"new\nline", 0}, {"del\x7f", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TRV_HbkIsSafeName(c.Name), c.Safe) << c.Name;
    EXPECT_EQ(TRV_HbkIsSafeName(nullptr), 0);
}

TEST(HbkDirs, SafePathStaysDirectlyUnderItsDirectory)
{
    char buffer[TRV_MAX_PATH];
    ASSERT_EQ(TRV_HbkBuildSafePath("/data/users/", "alice", buffer, sizeof(buffer)), 1);
    EXPECT_STREQ(buffer, "/data/users/alice");
    ASSERT_EQ(TRV_HbkBuildSafePath("/data/./x/../users", "bob.qly", buffer, sizeof(buffer)), 1);
    EXPECT_STREQ(buffer, "/data/users/bob.qly");
    ASSERT_EQ(TRV_HbkBuildSafePath("/", "top", buffer, sizeof(buffer)), 1);
    EXPECT_STREQ(buffer, "/top");
    for (const char* name : {"..", "../etc", "a/b", "", "."}) {
        EXPECT_EQ(TRV_HbkBuildSafePath("/data/users", name, buffer, sizeof(buffer)), 0) << name;
        EXPECT_STREQ(buffer, "") << name;
    }
    EXPECT_EQ(TRV_HbkBuildSafePath("relative", "a", buffer, sizeof(buffer)), 0);
    EXPECT_EQ(TRV_HbkBuildSafePath("/data", "name", buffer, 8), 0);
}
