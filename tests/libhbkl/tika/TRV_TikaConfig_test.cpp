/*
 * Saves a root directory through one TRV_TikaConfig, reads it back through another and checks that
 * unusable input is refused. HARBROOK_CONF_DIR is set before Init, which takes the directory of
 * the configuration file from it.
 */
#include "tika/TRV_TikaConfig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/TRV_Errors.h"
#include "libhbkl/ConfigTestSupport.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"

TEST(TikaConfig, SavesTheRootDirectoryBesideTheProductConfiguration)
{
    TempDir dir;
    ScopedEnv conf("HARBROOK_CONF_DIR", dir.Path().c_str());
    TRV_TikaConfig config;
    ASSERT_EQ(config.Init(), 1);
    EXPECT_EQ(std::string(config.GetConfigFileName()), std::string(dir / "textsvchost.qly"));
    ASSERT_EQ(config.SetRootDir("/opt/harbrook"), 1);
    uint32_t error = 0;
    ASSERT_EQ(config.SaveConfig(&error), 1) << error;

    // A second object starts without the path, so the value checked below can come only from the
    // saved file.
    TRV_TikaConfig loaded;
    ASSERT_EQ(loaded.Init(), 1);
    ASSERT_EQ(loaded.LoadConfig(&error), 1) << error;
    EXPECT_STREQ(loaded.GetRootDir(), "/opt/harbrook");

    // A path that does not fit is refused and the field kept.
    EXPECT_EQ(loaded.SetRootDir(std::string(TRV_MAX_PATH, 'a').c_str()), 0);
    EXPECT_STREQ(loaded.GetRootDir(), "/opt/harbrook");

    // A damaged file is refused.
    dir.WriteFile("textsvchost.qly", "not a configuration");
    ReportCapture capture;
    EXPECT_EQ(loaded.LoadConfig(&error), 0);
    EXPECT_EQ(error, TRV_ERR_INVALID_FILE);
}

TEST(TikaConfig, InitFailsWithoutTheConfigurationDirectory)
{
    TempDir dir;
    // The directory is named but not created, and that alone makes Init return 0.
    ScopedEnv conf("HARBROOK_CONF_DIR", (dir / "missing").c_str());
    TRV_TikaConfig config;
    EXPECT_EQ(config.Init(), 0);
}
