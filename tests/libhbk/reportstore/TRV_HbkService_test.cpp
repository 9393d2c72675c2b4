/*
 * Checks how a service is installed and driven through systemd: a display name becomes a unit
 * name, the unit text is generated, and register, status, start, stop and unregister act on it.
 * The ServiceTest fixture keeps units and state files in a directory of its own and logs the
 * systemctl calls, so tests read Log() to see what was asked and write or remove state files to
 * choose the answers. ClearLog before a call ties the logged lines to that call. Unit text also
 * depends on the environment variables for the configuration and state directories, which some
 * tests set for their own scope.
 */
#include "reportstore/TRV_HbkService.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/TRV_Errors.h"
#include "libhbk/ServiceTestSupport.h"
#include "libhbk/SizeTestSupport.h"
#include "support/CommandOutput.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"

TEST(HbkService, UnitNamesKeepSmallLettersAndDigitsJoinedByDashes)
{
    // Runs of other characters become one dash and none is left at either end, so in the third
    // name the semicolon gives one dash and the space with its hyphen another. Slashes and dots do
    // not get into the unit name.
    EXPECT_EQ(TRV_HbkServiceUnitName("Harbrook Server"), "harbrook-server");
    EXPECT_EQ(TRV_HbkServiceUnitName("  Harbrook  Agent Service! "), "harbrook-agent-service");
    EXPECT_EQ(TRV_HbkServiceUnitName("../x;rm -rf"), "x-rm-rf");
    // A name with no letter or digit yields an empty unit name.
    EXPECT_EQ(TRV_HbkServiceUnitName("!!"), "");
}

TEST(HbkService, TheUnitWrittenPassesSystemdAnalyzeVerify)
{
    TempDir dir;
    // The service may write its configuration and state directories, odd
    // names and a missing one included.
    std::filesystem::create_directories(dir / "conf 100% \"x\"");
    ScopedEnv conf("HARBROOK_CONF_DIR", (dir / "conf 100% \"x\"").c_str());
    ScopedEnv state("HARBROOK_STATE_DIR", (dir / "missing state").c_str());
    const std::string program = dir.WriteFile("hbkserver", "#!/bin/sh\nexit 0\n");
    // systemd-analyze verify complains about a program that is missing or not executable.
    chmod(program.c_str(), 0755);
    uint32_t error = 0;
    const std::string text = TRV_HbkServiceUnitText("Harbrook Server 100%", program.c_str(), 1, &error);
    ASSERT_FALSE(text.empty());
    // systemd expands % specifiers in units, so a literal percent sign is doubled.
    EXPECT_NE(text.find("Description=Harbrook Server 100%%\n"), std::string::npos);
    EXPECT_NE(text.find("ExecStart=" + program + "\n"), std::string::npos);
    EXPECT_NE(text.find("User=harbrook\n"), std::string::npos);
    // The leading dash tells systemd to ignore a path that does not exist, which the missing state
    // directory needs. The quotes keep a path with spaces in one piece; inside them a quote gets a
    // backslash and a percent sign is doubled.
    EXPECT_NE(text.find("ReadWritePaths=-\"" + dir.Path() + "/conf 100%% \\\"x\\\"\" -\"" + dir.Path() +
                        "/missing state\"\n"),
              std::string::npos)
        << text;
    // The verifier takes the unit type from the file name, hence the .service ending.
    const std::string unit = dir.WriteFile("harbrook-server.service", text);
    const std::string output = CommandOutput("systemd-analyze verify '" + unit + "' 2>&1; echo \"rc=$?\"");
    EXPECT_NE(output.find("rc=0"), std::string::npos) << output;
    EXPECT_EQ(output.find(unit), std::string::npos) << output;  // no complaint about the unit

    // Nothing that would break out of its line or the unit goes in.
    for (const char* bad : {"/bin/x\nExecStartPre=/bin/evil", "/bin/x\r", ""}) {
        // Reset so that each round shows its own error code rather than the one left by the round
        // before.
        error = 0;
        EXPECT_TRUE(TRV_HbkServiceUnitText("Harbrook Server", bad, 1, &error).empty());
        EXPECT_EQ(error, TRV_ERR_INVALID_PARAM);
    }
    // The name and the directories end up in the unit too, so a line break in either is refused
    // like one in the command.
    EXPECT_TRUE(TRV_HbkServiceUnitText("Harbrook\nServer", "/bin/x", 1, &error).empty());
    ScopedEnv badState("HARBROOK_STATE_DIR", "/var/lib/x\nExecStartPre=/bin/evil");
    EXPECT_TRUE(TRV_HbkServiceUnitText("Harbrook Server", program.c_str(), 1, &error).empty());
}

TEST_F(ServiceTest, RegisterWritesOurUnitOnceAndEnablesAutomaticStart)
{
    uint32_t error = 0;
    ASSERT_EQ(TRV_HbkServiceRegister("Harbrook Server", "/opt/harbrook/bin/hbkserver", 1, &error), 1) << error;
    EXPECT_NE(Unit().find("ExecStart=/opt/harbrook/bin/hbkserver\n"), std::string::npos);
    struct stat st{};
    ASSERT_EQ(stat((m_Dir / "units/harbrook-server.service").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    EXPECT_NE(Log().find("daemon-reload"), std::string::npos);
    EXPECT_NE(Log().find("enable -- harbrook-server.service"), std::string::npos);

    // Registering again changes nothing.
    ClearLog();
    ASSERT_EQ(TRV_HbkServiceRegister("Harbrook Server", "/opt/harbrook/bin/hbkserver", 1, &error), 1);
    // systemd has to reload after unit files change, so an unchanged unit causes no daemon-reload.
    EXPECT_EQ(Log().find("daemon-reload"), std::string::npos);
    // A different unit of that name is replaced by ours.
    m_Dir.WriteFile("units/harbrook-server.service", "[Service]\nExecStart=/tmp/elsewhere\n");
    ASSERT_EQ(TRV_HbkServiceRegister("Harbrook Server", "/opt/harbrook/bin/hbkserver", 0, &error), 1);
    EXPECT_NE(Unit().find("ExecStart=/opt/harbrook/bin/hbkserver\n"), std::string::npos);
    // The replacement passed 0 for automatic start, which leads to disable instead of enable.
    EXPECT_NE(Log().find("disable -- harbrook-server.service"), std::string::npos);

    // A command line that cannot go into a unit writes nothing.
    ReportCapture capture;
    EXPECT_EQ(TRV_HbkServiceRegister("Harbrook Agent", "/bin/x\nExecStartPre=/bin/evil", 1, &error), 0);
    EXPECT_EQ(error, TRV_ERR_INVALID_PARAM);
    EXPECT_TRUE(capture.Contains("TRV_HbkServiceRegister: Cannot register service (ERR:100119) - Harbrook Agent"));
    EXPECT_FALSE(std::filesystem::exists(m_Dir / "units/harbrook-agent.service"));
}

TEST_F(ServiceTest, StatusStartAndStopFollowTheUnit)
{
    uint32_t error = 0;
    // Starts at 99 so that the 0 expected below must have been written by the failing call.
    uint32_t status = 99;
    {
        ReportCapture capture;
        EXPECT_EQ(TRV_HbkServiceStatus("Harbrook Server", &status, &error), 0);
        EXPECT_EQ(status, 0u);
        EXPECT_EQ(error, TRV_ERR_NOT_FOUND);
        EXPECT_TRUE(capture.Contains("TRV_HbkServiceStatus: Cannot access service (ERR:100113) - Harbrook Server"));
        EXPECT_EQ(TRV_HbkServiceStart("Harbrook Server", &error), 0);
        EXPECT_TRUE(capture.Contains("TRV_HbkServiceStart: Cannot access service (ERR:100113) - Harbrook Server"));
    }
    // Stopping or removing a service that is not registered succeeds, as the wanted state already
    // holds; status and start fail instead.
    EXPECT_EQ(TRV_HbkServiceStop("Harbrook Server", &error), 1);
    EXPECT_EQ(TRV_HbkServiceUnregister("Harbrook Server", &error), 1);

    ASSERT_EQ(TRV_HbkServiceRegister("Harbrook Server", "/opt/harbrook/bin/hbkserver", 1, &error), 1);
    ASSERT_EQ(TRV_HbkServiceStatus("Harbrook Server", &status, &error), 1);
    EXPECT_EQ(status, TRV_SERVICE_STATUS_IDLE);
    ClearLog();
    ASSERT_EQ(TRV_HbkServiceStart("Harbrook Server", &error), 1);
    // With --no-block systemctl returns once the job is queued and does not wait for the service
    // to come up.
    EXPECT_NE(Log().find("start --no-block -- harbrook-server.service"), std::string::npos);
    ASSERT_EQ(TRV_HbkServiceStatus("Harbrook Server", &status, &error), 1);
    EXPECT_EQ(status, TRV_SERVICE_STATUS_RUNNING);
    // A running service is not started again; "reloading" counts as running.
    m_Dir.WriteFile("state/harbrook-server.service.active", "reloading\n");
    ClearLog();
    ASSERT_EQ(TRV_HbkServiceStart("Harbrook Server", &error), 1);
    // Searching for the bare word would also catch a restart.
    EXPECT_EQ(Log().find("start"), std::string::npos);
    ASSERT_EQ(TRV_HbkServiceStop("Harbrook Server", &error), 1);
    EXPECT_NE(Log().find("stop --no-block -- harbrook-server.service"), std::string::npos);
    ASSERT_EQ(TRV_HbkServiceStatus("Harbrook Server", &status, &error), 1);
    EXPECT_EQ(status, TRV_SERVICE_STATUS_IDLE);
}

TEST_F(ServiceTest, RefusalsAreReportedAsFailures)
{
    uint32_t error = 0;
    ASSERT_EQ(TRV_HbkServiceRegister("Harbrook Server", "/opt/harbrook/bin/hbkserver", 1, &error), 1);
    {
        Fail("start");
        ReportCapture capture;
        EXPECT_EQ(TRV_HbkServiceStart("Harbrook Server", &error), 0);
        EXPECT_EQ(error, TRV_ERR_ACTION_FAILED);
        EXPECT_TRUE(capture.Contains("TRV_ServiceStart: Cannot start service (ERR:100101) - Harbrook Server"));
    }
    // A running service that refuses to stop is neither stopped nor removed.
    m_Dir.WriteFile("state/harbrook-server.service.active", "active\n");
    Fail("stop");
    {
        ReportCapture capture;
        EXPECT_EQ(TRV_HbkServiceStop("Harbrook Server", &error), 0);
        EXPECT_TRUE(capture.Contains("TRV_HbkServiceStop: Cannot stop service (ERR:100101) - Harbrook Server"));
        // Removal depends on the stop, so the refused stop keeps the unit file in place.
        EXPECT_EQ(TRV_HbkServiceUnregister("Harbrook Server", &error), 0);
        EXPECT_EQ(error, TRV_ERR_ACTION_FAILED);
        EXPECT_TRUE(std::filesystem::exists(m_Dir / "units/harbrook-server.service"));
    }
    // Removing this marker lets stop work again, undoing the Fail call above.
    std::filesystem::remove(m_Dir / "state/fail-stop");
    ASSERT_EQ(TRV_HbkServiceUnregister("Harbrook Server", &error), 1);
    EXPECT_FALSE(std::filesystem::exists(m_Dir / "units/harbrook-server.service"));
    EXPECT_FALSE(std::filesystem::exists(m_Dir / "state/harbrook-server.service.enabled"));

    // Without a service manager there is nothing to ask.
    tagTRV_SERVICE_SETTINGS settings = TRV_HbkGetServiceSettings();
    // Kept for the second round of the loop below, where systemctl is present but cannot reach
    // systemd.
    const std::string systemctl = settings.Systemctl;
    settings.Systemctl = m_Dir / "no-systemctl";
    TRV_HbkSetServiceSettings(settings);
    ReportCapture capture;
    uint32_t status = 0;
    EXPECT_EQ(TRV_HbkServiceStatus("Harbrook Server", &status, &error), 0);
    // The code is the same as for an unregistered service; the message tells the two apart.
    EXPECT_EQ(error, TRV_ERR_NOT_FOUND);
    EXPECT_TRUE(capture.Contains("TRV_HbkServiceStatus: Cannot connect to the service control manager (ERR:100113)"));
    // Registering writes the unit all the same, for the caller to say where
    // it lies: systemctl missing, or there but without a running systemd
    // (it cannot reach the service manager).
    for (const bool present : {false, true}) {
        settings.Systemctl = present ? systemctl : m_Dir / "no-systemctl";
        TRV_HbkSetServiceSettings(settings);
        if (present)
            m_Dir.WriteFile("state/fail-show-environment", "");
        // Clears the unit of the round before, so the file found afterwards was written by this
        // one. In the first round it is already gone, and remove then just returns false.
        std::filesystem::remove(m_Dir / "units/harbrook-server.service");
        ReportCapture quiet;
        error = 0;
        // The result is 0 although the unit is written, with TRV_ERR_INVALID to tell this from a
        // refused command line, which gives TRV_ERR_INVALID_PARAM. Nothing is reported and nothing
        // enabled, which leaves the message to the caller.
        EXPECT_EQ(TRV_HbkServiceRegister("Harbrook Server", "/opt/harbrook/bin/hbkserver", 1, 1, &error), 0);
        EXPECT_EQ(error, TRV_ERR_INVALID) << present;
        EXPECT_NE(ReadText(m_Dir / "units/harbrook-server.service").find("ExecStart=/opt/harbrook/bin/hbkserver\n"),
                  std::string::npos);
        EXPECT_FALSE(quiet.Contains("TRV_HbkServiceRegister")) << present;
        EXPECT_FALSE(std::filesystem::exists(m_Dir / "state/harbrook-server.service.enabled"));
    }
}

// The unit the package ships is the one the service registration writes
// for the installed program (/usr/bin/hbkserver, the account harbrook,
// /etc/harbrook and /var/lib/harbrook), so that both installations run the
// same service.
TEST(HbkService, ThePackagedUnitIsTheRegisteredOne)
{
    std::ifstream in(std::string(HBK_TEST_DATA_DIR) + "/../../packaging/debian/server/harbrook.service");
    ASSERT_TRUE(in) << "cannot read the packaged unit";
    std::string packaged;
    for (std::string line; std::getline(in, line);) {
        // Comments and blank lines may differ between the two texts; the remaining directives must
        // match in content and order.
        if (!line.empty() && line[0] != '#')
            packaged += line + "\n";
    }
    ScopedEnv conf("HARBROOK_CONF_DIR", "/etc/harbrook");
    ScopedEnv state("HARBROOK_STATE_DIR", "/var/lib/harbrook");
    uint32_t error = 0;
    const std::string text = TRV_HbkServiceUnitText("Harbrook Server", "\"/usr/bin/hbkserver\"", 1, 1, &error);
    ASSERT_FALSE(text.empty()) << error;
    // The registration names the places it was given; the package's are
    // the defaults.
    std::string registered;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line[0] != '#' && line.rfind("Environment=", 0) != 0)
            registered += line + "\n";
    }
    EXPECT_EQ(packaged, registered);
}
