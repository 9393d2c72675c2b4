#include "settings/TRV_TikaConfigUser.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Errors.h"
#include "libhbkl/ConfigTestSupport.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"
#include "tika/TRV_TikaConfig.h"

// A user's files live under the user's configuration directory; the
// defaults are written at the first start and read back, and a file of
// another version is written again when it is read.
TEST(TikaConfigUser, InitWritesDefaultsAndRewritesOtherVersions)
{
    TempDir dir;
    ScopedEnv xdg("XDG_CONFIG_HOME", dir.Path().c_str());
    TRV_TikaConfig config;
    config.SetRootDir((dir / "root").c_str());
    TRV_TikaConfigUser user(&config, nullptr);
    ASSERT_EQ(user.Init(), 1);
    // The service account (and root) keeps its files under the root
    // directory, any other user under its configuration directory.
    const std::string base = geteuid() == 0 ? dir / "root/config" : dir / "Harbrook/tika-service";
    EXPECT_EQ(std::string(user.GetConfigFileName()), base + "/tika_service.qly");
    EXPECT_EQ(std::string(user.GetDataDirectory()), base + "/data");
    EXPECT_TRUE(std::filesystem::is_directory(base + "/data"));
    EXPECT_TRUE(std::filesystem::exists(user.GetConfigFileName()));

    uint32_t error = 0;
    user.SetControlPort(9600);
    user.SetSaveTikaLog(1);
    user.SetTikaLogDir((base + "/data/logs").c_str());
    ASSERT_EQ(user.SaveConfig(&error), 1) << error;
    TRV_TikaConfigUser loaded(&config, nullptr);
    loaded.SetConfigFileName(user.GetConfigFileName());
    ASSERT_EQ(loaded.LoadConfig(&error), 1) << error;
    EXPECT_EQ(loaded.GetControlPort(), 9600);
    EXPECT_EQ(loaded.GetSaveTikaLog(), 1);
    EXPECT_STREQ(loaded.GetTikaBindAddress(), "127.0.0.1");
    EXPECT_STREQ(loaded.GetVersion(), "16.8.24");

    // Written by another version: read, then written again as this one.
    TRV_ConfigObj old(TRV_TIKA_USER_CONFIG_ROOT, nullptr);
    ASSERT_EQ(old.AddField("FileType", 9001u, 1), 1);
    ASSERT_EQ(old.AddField("Version", "16.7.1", 1), 1);
    ASSERT_EQ(old.AddField("ControlPort", uint16_t(9600), 1), 1);
    ASSERT_EQ(old.Save(user.GetConfigFileName(), nullptr, &error), 1);
    ASSERT_EQ(loaded.LoadConfig(&error), 1) << error;
    TRV_ConfigObj check(TRV_TIKA_USER_CONFIG_ROOT, nullptr);
    ASSERT_EQ(check.Load(user.GetConfigFileName(), nullptr, &error), 1);
    EXPECT_STREQ(check.GetField("Version"), "16.8.24");

    // A copy is independent and has the same settings.
    std::unique_ptr<TRV_TikaConfigUser> copy(loaded.Clone());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetControlPort(), 9600);
    EXPECT_EQ(copy->GetConfig(), &config);
}

// Each file is read only as its own type.
TEST(TikaConfigUser, FilesOfTheOtherTypeAreRefused)
{
    TempDir dir;
    ReportCapture capture;
    TRV_TikaConfigUser user(nullptr, nullptr);
    uint32_t error = 0;
    EXPECT_EQ(user.LoadConfig(&error), 0);
    EXPECT_EQ(error, TRV_ERR_INVALID);

    TRV_TikaConfig host;
    ASSERT_EQ(host.SetConfigFileName((dir / "textsvchost.qly").c_str()), 1);
    host.SetRootDir("/opt/harbrook");
    host.SetControlPort(9700);
    ASSERT_EQ(host.SaveConfig(&error), 1) << error;
    TRV_TikaConfig read;
    read.SetConfigFileName(host.GetConfigFileName());
    ASSERT_EQ(read.LoadConfig(&error), 1) << error;
    EXPECT_EQ(read.GetControlPort(), 9700);
    EXPECT_STREQ(read.GetSavedProductVersion(), "16.8.24");

    // The user file where the host's is expected, and the other way round.
    user.SetConfigFileName((dir / "tika_service.qly").c_str());
    ASSERT_EQ(user.SaveConfig(&error), 1) << error;
    read.SetConfigFileName(user.GetConfigFileName());
    EXPECT_EQ(read.LoadConfig(&error), 0);
    EXPECT_EQ(error, TRV_ERR_INVALID_FILE);
    EXPECT_TRUE(capture.Contains("TRV_TikaConfig::Deserialize: the config file type mismatch, expected 9000, actual 9001"));
    user.SetConfigFileName(host.GetConfigFileName());
    EXPECT_EQ(user.LoadConfig(&error), 0);
    EXPECT_EQ(error, TRV_ERR_INVALID);
    EXPECT_TRUE(capture.Contains("TRV_TikaConfigUser::Deserialize: the config file type mismatch, expected 9001, actual 9000"));
}
