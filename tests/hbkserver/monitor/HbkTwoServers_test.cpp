// Two real servers on loopback and the utility: a disk space analysis run
// on the first with "harbrook -server_execute ... -wait" saves its CSV
// report, the report is uploaded to the second server once that one runs
// (it was down when the report was stored) and the second lists it; the
// first server's space monitor mails a real SMTP server; names that are
// neither saved commands nor files fail with exit code 1.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "cli/ProgramRunner.h"
#include "config/TRV_HbkUserList.h"
#include "hbkserver/ServerTestSupport.h"
#include "monitors/TRV_SpaceMon.h"
#include "monitors/TRV_SpaceMonAction.h"
#include "monitors/TRV_SpaceMonList.h"
#include "support/SmtpCapture.h"

namespace {

using namespace server_test;

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

ProgramResult Harbrook(const ServerPlaces& places, std::vector<std::string> args, uint16_t port, const char* user,
                       const char* password, const std::string& caFile)
{
    args.insert(args.end(), {"-port", std::to_string(port), "-user", user});
    ProgramRun run;
    run.Args = args;
    run.Env = places.Env;
    run.Env["HARBROOK_SERVER_PASSWORD"] = password;
    run.Env["HARBROOK_TLS_CA_FILE"] = caFile;
    return RunProgram(HBK_CLI_PROGRAM, run);
}

}  // namespace

TEST(HbkTwoServers, ExecuteUploadAndSpaceAlert)
{
    ServerPlaces first;
    ServerPlaces central;
    SmtpCapture smtp(first.Dir().Path() + "/smtp");
    if (!smtp.Port())
        GTEST_SKIP() << "python3-aiosmtpd is not installed";
    const uint16_t firstPort = FreePort();
    // The central server starts late: its port stays taken for it meanwhile
    // (no other test's server may answer the uploader there).
    HeldLoopbackPort centralHold;
    const uint16_t centralPort = centralHold.Port();
    ASSERT_NE(firstPort, 0);
    ASSERT_NE(centralPort, 0);
    const std::string data = first.Dir().Path() + "/data";
    std::filesystem::create_directories(data + "/sub");
    std::ofstream(data + "/a & b.txt") << "hello";
    std::ofstream(data + "/sub/<c>.log") << std::string(5000, 'x');

    first.WriteProductConfig();
    first.EditUserConfig(false, [&](TRV_HbkConfigUser* user) {
        TRV_HbkUser* added = nullptr;
        ASSERT_EQ(user->GetUserList()->AddUser("admin", "adm1n-pw", 0x3FFF, &added), 1);
        // Every stored report goes to the central server.
        user->SetSendReports(1);
        user->SetSendReportsServer("127.0.0.1");
        user->SetConnectPort(centralPort);
        user->SetUserName("alice");
        user->SetPassword("s3cret");
        // Mail through the test's SMTP server.
        user->SetEnableEmail(1);
        user->SetEmailServer("127.0.0.1");
        user->SetEmailServerPort(smtp.Port());
        user->SetEmailAddress("harbrook@example.org");
        user->SetEmailSecureConnect(0);
        user->SetEmailLogin(0);
        auto* monitor = new TRV_SpaceMon();
        monitor->SetName("Data Disk");
        monitor->SetPath(data.c_str());
        auto* action = new TRV_SpaceMonAction();
        action->SetCondType(TRV_SPACEMON_COND_BELOW);
        action->SetCondValue(100);
        action->SetCondUnits(TRV_SPACEMON_UNIT_PERCENT);
        action->SetSendEmail(1);
        action->SetEmailFormat(0);
        action->SetEmailAddress("ops@example.org");
        ASSERT_EQ(monitor->AddAction(action), 1);
        ASSERT_EQ(user->GetSpaceMonitors()->AddMonitor(monitor), 1);
    });
    central.WriteProductConfig();
    central.EditUserConfig(false, [](TRV_HbkConfigUser* user) {
        TRV_HbkUser* added = nullptr;
        ASSERT_EQ(user->GetUserList()->AddUser("alice", "s3cret", 0x3FFF, &added), 1);
    });

    // The uploader trusts the certificate this server makes at its start.
    const std::string ca = first.ConsoleConfigDir() + "/server.crt";
    first.Env["HARBROOK_TLS_CA_FILE"] = ca;
    ServerProcess server({"-console", "-control_port", std::to_string(firstPort)}, first.Env);
    ASSERT_TRUE(server.WaitFor("Initialization Completed")) << server.Output;
    // Both servers show the same certificate, so one CA file serves the
    // utility and the uploader.
    std::filesystem::copy_file(ca, central.ConsoleConfigDir() + "/server.crt");
    std::filesystem::copy_file(first.ConsoleConfigDir() + "/server.key", central.ConsoleConfigDir() + "/server.key");

    // The monitor's alert: free space is below 100 percent.
    std::vector<std::string> mails = smtp.Mails(1);
    ASSERT_EQ(mails.size(), 1u) << server.Output;
    EXPECT_NE(mails[0].find(" - Harbrook - Data Disk Notification"), std::string::npos) << mails[0];
    EXPECT_NE(mails[0].find("X-Envelope-To: ops@example.org"), std::string::npos);
    EXPECT_NE(mails[0].find("text/html"), std::string::npos);

    const std::string xml = first.Dir().WriteFile(
        "docs.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<analyze name='Docs'>\n  <inputs mode='SAVED-LIST'>\n"
                    "    <dir>" + data + "</dir>\n  </inputs>\n</analyze>\n");
    ProgramResult imported =
        Harbrook(first, {"-server_import_command", "-xml", xml}, firstPort, "admin", "adm1n-pw", ca);
    ASSERT_EQ(imported.ExitCode, 0) << imported.Output;

    const std::string csv = first.Dir().Path() + "/docs.csv";
    ProgramResult run = Harbrook(first, {"-server_execute", "Docs", "-wait", "-save_csv_report", csv}, firstPort,
                                 "admin", "adm1n-pw", ca);
    EXPECT_EQ(run.ExitCode, 0) << run.Output;
    EXPECT_NE(run.Output.find("Docs - command submitted as task - "), std::string::npos) << run.Output;
    // Away from a terminal the progress is not redrawn with backspaces.
    EXPECT_EQ(run.Output.find('\b'), std::string::npos) << run.Output;
    const std::string report = ReadAll(csv);
    EXPECT_NE(report.find("a & b.txt"), std::string::npos) << run.Output << report;

    // The uploader found the central server down, then delivers once it runs.
    EXPECT_TRUE(server.WaitFor("Cannot connect to Harbrook server", 30)) << server.Output;
    ServerProcess centralServer({"-console", "-control_port", std::to_string(centralPort)}, central.Env);
    ASSERT_TRUE(centralServer.WaitFor("Initialization Completed")) << centralServer.Output;
    centralHold.Release();
    EXPECT_TRUE(server.WaitFor("uploaded to Harbrook Server @ 127.0.0.1", 40)) << server.Output;
    ProgramResult listed = Harbrook(central, {"-server_show_reports"}, centralPort, "alice", "s3cret", ca);
    EXPECT_EQ(listed.ExitCode, 0) << listed.Output;
    EXPECT_NE(listed.Output.find("1 Harbrook Report:"), std::string::npos) << listed.Output;

    // A local command file runs whole; without -wait the command returns
    // once submitted.
    ProgramResult local = Harbrook(first, {"-server_execute", xml}, firstPort, "admin", "adm1n-pw", ca);
    EXPECT_EQ(local.ExitCode, 0) << local.Output;
    EXPECT_NE(local.Output.find(xml + " - command submitted as task - "), std::string::npos) << local.Output;

    ProgramResult unknown = Harbrook(first, {"-server_execute", "Nope"}, firstPort, "admin", "adm1n-pw", ca);
    EXPECT_EQ(unknown.ExitCode, 1) << unknown.Output;
    EXPECT_NE(unknown.Output.find("Invalid user-defined command - Nope\n"), std::string::npos) << unknown.Output;
    ProgramResult missing = Harbrook(first, {"-server_execute"}, firstPort, "admin", "adm1n-pw", ca);
    EXPECT_EQ(missing.ExitCode, 1) << missing.Output;

    // Batches, report deletion and the report analyses: their texts and
    // exit codes.
    struct Step {
        std::vector<std::string> Args;
        int ExitCode;
        std::vector<std::string> Texts;
    } steps[] = {
        {{"-server_batch_execute", "-command", "Docs", "-server", "nohost;other"}, 0,
         {"Searching Network Shares ...\n\n", "No accessible network shares detected.\n"}},
        // An id the server does not hold is no deleted report.
        {{"-server_delete_report", "-id", "999"}, 1, {"Cannot delete report - 999\n"}},
        {{"-server_delete_report", "-id", "x"}, 1, {}},
        {{"-server_analyze_hosts"}, 0,
         {"Hosts Analysis Operation Completed.\n\n", "No hosts analysis results to display.\n"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.Args[0]);
        ProgramResult result = Harbrook(first, step.Args, firstPort, "admin", "adm1n-pw", ca);
        EXPECT_EQ(result.ExitCode, step.ExitCode) << result.Output;
        for (const std::string& text : step.Texts)
            EXPECT_NE(result.Output.find(text), std::string::npos) << text << "\n" << result.Output;
    }
    // No batch command is left behind on the server.
    EXPECT_EQ(server.Output.find("Batch Command ("), std::string::npos) << server.Output;
}
