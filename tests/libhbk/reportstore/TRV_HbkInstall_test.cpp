#include "reportstore/TRV_HbkInstall.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "common/TRV_HbkProduct.h"
#include "config/TRV_HbkConfig.h"
#include "core/TRV_Errors.h"
#include "fs/TRV_Users.h"
#include "libhbk/ServiceTestSupport.h"
#include "libhbkl/ConfigTestSupport.h"
#include "support/CommandOutput.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"
#include "tika/TRV_TikaConfig.h"

namespace {

// An installation directory (with a blank in its name) holding the three
// programs, and a product configuration directory of its own.
class InstallTest : public ServiceTest {
protected:
    InstallTest() : m_Install(m_Dir / "opt/Har brook"), m_Conf("HARBROOK_CONF_DIR", (m_Dir / "etc").c_str()) {}

    void SetUp() override
    {
        ServiceTest::SetUp();
        std::filesystem::create_directories(m_Dir / "etc");
        std::filesystem::create_directories(m_Install + "/bin");
        for (const char* program : {"hbkserver", "hbkagent", "textsvchost"}) {
            const std::string path = m_Dir.WriteFile("opt/Har brook/bin/" + std::string(program), "#!/bin/sh\n");
            chmod(path.c_str(), 0755);
        }
    }

    // The product configuration the installer ships: the product type only.
    void ShipConfig(uint32_t productType)
    {
        TRV_HbkConfig config(productType);
        uint32_t error = 0;
        ASSERT_EQ(config.Init("harbrook"), 1);
        ASSERT_EQ(config.SaveConfig(&error), 1) << error;
    }

    // systemd-analyze verify on a unit written by the installation.
    void ExpectVerified(const std::string& unit)
    {
        const std::string path = m_Dir / ("units/" + unit + ".service");
        ASSERT_TRUE(std::filesystem::exists(path)) << unit;
        const std::string output = CommandOutput("systemd-analyze verify '" + path + "' 2>&1; echo \"rc=$?\"");
        EXPECT_NE(output.find("rc=0"), std::string::npos) << output;
        EXPECT_EQ(output.find(path), std::string::npos) << output;
    }

    std::string m_Install;
    ScopedEnv m_Conf;
};

}  // namespace

TEST(HbkInstall, CommandLinesAreQuotedAbsolutePaths)
{
    EXPECT_EQ(TRV_HbkInstallCommandLine("/opt/Har brook", "hbkserver"), "\"/opt/Har brook/bin/hbkserver\"");
    EXPECT_EQ(TRV_HbkInstallCommandLine("/opt/a\"b\\c$d", "hbkagent"), "\"/opt/a\\\"b\\\\c$$d/bin/hbkagent\"");
    EXPECT_EQ(TRV_HbkInstallCommandLine("opt/harbrook", "hbkserver"), "");
    EXPECT_EQ(TRV_HbkInstallCommandLine("", "hbkserver"), "");
}

TEST_F(InstallTest, EachProductTypeGetsItsServiceAndTheConfigurationPointsAtTheInstallation)
{
    struct Case {
        uint32_t type;
        const char* unit;
        const char* program;
        const char* serviceType;  // the server says when it is ready
    } cases[] = {{20, "harbrook-service", "hbkagent", "Type=simple\n"},
                 {22, "harbrook-service", "hbkagent", "Type=simple\n"},
                 {23, "harbrook", "hbkserver", "Type=notify\nNotifyAccess=main\n"},
                 {24, "harbrook", "hbkserver", "Type=notify\nNotifyAccess=main\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        ShipConfig(c.type);
        uint32_t error = 0;
        ASSERT_EQ(TRV_HbkInstallProduct(m_Install.c_str(), "harbrook", "", "", &error), 1) << error;
        EXPECT_NE(Unit(c.unit).find("ExecStart=\"" + m_Install + "/bin/" + c.program + "\"\n"), std::string::npos)
            << Unit(c.unit);
        EXPECT_NE(Unit(c.unit).find(c.serviceType), std::string::npos) << Unit(c.unit);
        EXPECT_NE(Log().find("enable -- " + std::string(c.unit) + ".service"), std::string::npos);
        EXPECT_NE(Log().find("start --no-block -- " + std::string(c.unit) + ".service"), std::string::npos);
        ExpectVerified(c.unit);

        TRV_HbkConfig saved(TRV_NO_ID);
        ASSERT_EQ(saved.Init("harbrook"), 1);
        ASSERT_EQ(saved.LoadConfig(&error), 1);
        EXPECT_EQ(saved.GetProductType(), c.type);
        EXPECT_STREQ(saved.GetRootDir(), m_Install.c_str());
        EXPECT_EQ(std::string(saved.GetHttpdDir()), m_Install + "/httpd");

        ASSERT_EQ(TRV_HbkUninstallProduct(m_Install.c_str(), "harbrook", &error), 1) << error;
        EXPECT_FALSE(std::filesystem::exists(m_Dir / ("units/" + std::string(c.unit) + ".service")));
        EXPECT_FALSE(std::filesystem::exists(m_Dir / "etc/harbrook.qly"));
        ClearLog();
    }

    // The text-extraction service product installs no product service.
    ShipConfig(25);
    uint32_t error = 0;
    ASSERT_EQ(TRV_HbkInstallProduct(m_Install.c_str(), "harbrook", "", "", &error), 1);
    EXPECT_EQ(Log().find("enable"), std::string::npos);
}

TEST_F(InstallTest, TheTextExtractionServiceHasItsOwnConfigurationAndUnit)
{
    const char* shortName = TRV_HbkGetProductSName(TRV_HBK_PRODUCT_TEXT_SERVICE);
    uint32_t error = 0;
    ASSERT_EQ(TRV_HbkInstallProduct(m_Install.c_str(), shortName, "", "", &error), 1) << error;
    const std::string unit = TRV_HbkServiceUnitName(TRV_HbkGetProductName(TRV_HBK_PRODUCT_TEXT_SERVICE));
    EXPECT_NE(Unit(unit).find("ExecStart=\"" + m_Install + "/bin/textsvchost\"\n"), std::string::npos);
    EXPECT_NE(Log().find("start --no-block -- " + unit + ".service"), std::string::npos);
    ExpectVerified(unit);
    TRV_TikaConfig config;
    ASSERT_EQ(config.Init(), 1);
    ASSERT_EQ(config.LoadConfig(&error), 1) << error;
    EXPECT_STREQ(config.GetRootDir(), m_Install.c_str());
    // The product's configuration is not touched.
    EXPECT_FALSE(std::filesystem::exists(m_Dir / "etc/harbrook.qly"));

    ASSERT_EQ(TRV_HbkUninstallProduct(m_Install.c_str(), shortName, &error), 1) << error;
    EXPECT_FALSE(std::filesystem::exists(m_Dir / ("units/" + unit + ".service")));
}

TEST_F(InstallTest, FailuresStopTheInstallAndRemovalGoesOnButSaysSo)
{
    uint32_t error = 0;
    {
        // No product configuration: nothing is registered.
        ReportCapture capture;
        EXPECT_EQ(TRV_HbkInstallProduct(m_Install.c_str(), "harbrook", "", "", &error), 0);
        EXPECT_NE(error, 0u);
        EXPECT_TRUE(capture.Contains("TRV_HbkInstallProduct: Cannot load product configuration"));
        EXPECT_EQ(Log().find("enable"), std::string::npos);
    }
    ShipConfig(23);
    {
        ReportCapture capture;
        EXPECT_EQ(TRV_HbkInstallProduct("relative/dir", "harbrook", "", "", &error), 0);
        EXPECT_EQ(error, TRV_ERR_INVALID_PARAM);
    }
    // A service that cannot start leaves the saved configuration and the unit.
    Fail("start");
    {
        ReportCapture capture;
        EXPECT_EQ(TRV_HbkInstallProduct(m_Install.c_str(), "harbrook", "", "", &error), 0);
        EXPECT_EQ(error, TRV_ERR_ACTION_FAILED);
    }
    EXPECT_TRUE(std::filesystem::exists(m_Dir / "units/harbrook.service"));
    std::filesystem::remove(m_Dir / "state/fail-start");

    // A running service that refuses to stop stays, and removal says so; the
    // configuration files go all the same.
    m_Dir.WriteFile("state/harbrook.service.active", "active\n");
    m_Dir.WriteFile("etc/harbrook_old.qly", "old");
    Fail("stop");
    {
        ReportCapture capture;
        EXPECT_EQ(TRV_HbkUninstallProduct(m_Install.c_str(), "harbrook", &error), 0);
        EXPECT_EQ(error, TRV_ERR_ACTION_FAILED);
    }
    EXPECT_TRUE(std::filesystem::exists(m_Dir / "units/harbrook.service"));
    EXPECT_FALSE(std::filesystem::exists(m_Dir / "etc/harbrook.qly"));
    EXPECT_FALSE(std::filesystem::exists(m_Dir / "etc/harbrook_old.qly"));

    // Without a product configuration the old file still goes and no service
    // is touched.
    m_Dir.WriteFile("etc/harbrook_old.qly", "old");
    ClearLog();
    EXPECT_EQ(TRV_HbkUninstallProduct(m_Install.c_str(), "harbrook", &error), 1);
    EXPECT_FALSE(std::filesystem::exists(m_Dir / "etc/harbrook_old.qly"));
    EXPECT_EQ(Log().find("disable"), std::string::npos);
}

TEST_F(InstallTest, TheServiceAccountIsMadeWhenUnknownAndOwnsTheServiceDirectories)
{
    // A known account is not created again; as administrator the directories
    // go to a known account other than ours.
    const std::string owner = geteuid() == 0 ? "daemon" : TRV_HbkGetServiceSettings().User;
    uint32_t uid = 0;
    uint32_t gid = 0;
    if (!TRV_GetUserIdsFromName(owner.c_str(), &uid, &gid))
        GTEST_SKIP() << "no account " << owner;
    SetUser(owner);
    ShipConfig(23);
    uint32_t error = 0;
    ASSERT_EQ(TRV_HbkInstallProduct(m_Install.c_str(), "harbrook", "", "", &error), 1) << error;
    EXPECT_EQ(UserAddLog(), "");
    const std::string state = m_Dir / "var/lib/harbrook";
    for (const std::string& path : {m_Dir / "etc", m_Dir / "etc/harbrook.qly", state}) {
        struct stat st {};
        ASSERT_EQ(stat(path.c_str(), &st), 0) << path;
        EXPECT_EQ(st.st_uid, uid) << path;
        EXPECT_EQ(st.st_gid, gid) << path;
    }
    EXPECT_NE(Unit("harbrook").find("ReadWritePaths=-\"" + (m_Dir / "etc") + "\" -\"" + state + "\"\n"),
              std::string::npos)
        << Unit("harbrook");
    ExpectVerified("harbrook");

    // An unknown account is created once, as a system account without login
    // or home, for the product and for the text-extraction service. The
    // stand-in creates nothing, so the install then stops with the account
    // still unknown, before any unit is written.
    const char* unknown = "hbk-test-no-such-account";
    ASSERT_EQ(TRV_GetUserIdsFromName(unknown, nullptr, nullptr, &error), 0);
    SetUser(unknown);
    std::filesystem::remove(m_Dir / "units/harbrook.service");
    ClearLog();
    const std::string expected = "--system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "
                                 "--user-group -- hbk-test-no-such-account\n";
    {
        ReportCapture capture;
        EXPECT_EQ(TRV_HbkInstallProduct(m_Install.c_str(), "harbrook", "", "", &error), 0);
        EXPECT_EQ(error, TRV_ERR_NOT_FOUND);
        EXPECT_TRUE(capture.Contains("Service account unknown after creating it"));
        EXPECT_EQ(UserAddLog(), expected);
        EXPECT_FALSE(std::filesystem::exists(m_Dir / "units/harbrook.service"));
        EXPECT_EQ(Log().find("enable"), std::string::npos);
    }
    {
        ReportCapture capture;
        EXPECT_EQ(TRV_HbkInstallProduct(m_Install.c_str(), TRV_HbkGetProductSName(TRV_HBK_PRODUCT_TEXT_SERVICE), "",
                                        "", &error),
                  0);
        EXPECT_EQ(UserAddLog(), expected + expected);
    }

    // The account program refuses: a clear failure, nothing registered.
    Fail("useradd");
    {
        ReportCapture capture;
        EXPECT_EQ(TRV_HbkInstallProduct(m_Install.c_str(), "harbrook", "", "", &error), 0);
        EXPECT_EQ(error, TRV_ERR_ACTION_FAILED);
        EXPECT_TRUE(capture.Contains("TRV_HbkServiceCreateUser: Cannot create service account (ERR:100101) - "
                                     "hbk-test-no-such-account"));
    }
    EXPECT_FALSE(std::filesystem::exists(m_Dir / "units/harbrook.service"));
    EXPECT_EQ(Log().find("enable"), std::string::npos);
}
