// The utility's commands over a server's stored reports, through the
// report loader, against two real servers on loopback (127.0.0.1 and ::1,
// the same port): import (once per report), export as native report files
// named inside the target directory, send to the second server (only what
// it lacks), archive and delete of the old reports, and the confirmed
// delete of all, with their texts and exit codes.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "cli/ProgramRunner.h"
#include "config/TRV_HbkUserList.h"
#include "hbkserver/ServerTestSupport.h"
#include "libhbki/reportdocs/ReportDocsTestSupport.h"

namespace {

using namespace server_test;

std::set<std::string> ReportFilesIn(const std::string& dir)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.insert(entry.path().filename().string());
    return names;
}

class HbkServerReportCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Port = FreePort();
        ASSERT_NE(m_Port, 0);
        for (ServerPlaces* places : {&m_First, &m_Second}) {
            places->WriteProductConfig();
            places->EditUserConfig(false, [](TRV_HbkConfigUser* user) {
                TRV_HbkUser* added = nullptr;
                ASSERT_EQ(user->GetUserList()->AddUser("admin", "adm1n-pw", 0x3FFF, &added), 1);
            });
        }
        m_Second.Env["HARBROOK_BIND_ADDRESS"] = "::1";
        // Three reports of two hosts; the second is an older report of the
        // third's data, and its global id is no plain name.
        const std::string in = m_First.Dir().Path() + "/in";
        std::filesystem::create_directories(in);
        struct Fixture {
            const char* File;
            const char* Host;
            const char* Time;
            const char* GlobalId;
            uint64_t AbsTime;
        } fixtures[] = {{"a.qrp", "host1", "10:00:00", "gid-1", 133500000000000000ull},
                        {"b.qrp", "host2", "11:00:00", "../x", 133500000000000000ull},
                        {"c.qrp", "host2", "12:00:00", "", 133600000000000000ull}};
        for (const Fixture& f : fixtures) {
            auto report = MakeSizeReport({{"/srv/a", "one", 100}, {"/srv/a/b", "two", 50}}, {}, f.AbsTime);
            report->SetHostName(f.Host);
            report->SetDate("2026-12-01");
            report->SetTime(f.Time);
            report->SetGlobalId(f.GlobalId);
            report->SetInputSignature(f.Host);
            uint32_t error = 0;
            ASSERT_EQ(report->Save((in + "/" + f.File).c_str(), nullptr, nullptr, &error), 1) << error;
        }
    }

    ProgramResult Harbrook(const std::vector<std::string>& args, const std::string& answer = "")
    {
        std::vector<std::string> all = args;
        all.insert(all.end(), {"-port", std::to_string(m_Port), "-user", "admin"});
        ProgramRun run;
        run.Env = m_First.Env;
        run.Env["HARBROOK_SERVER_PASSWORD"] = "adm1n-pw";
        if (answer.empty()) {
            run.Args = all;
            return RunProgram(HBK_CLI_PROGRAM, run);
        }
        // The one-key answer on standard input.
        run.Args = {"-c", "printf '" + answer + "' | \"$0\" \"$@\"", HBK_CLI_PROGRAM};
        run.Args.insert(run.Args.end(), all.begin(), all.end());
        return RunProgram("/bin/sh", run);
    }

    ServerPlaces m_First;
    ServerPlaces m_Second;
    uint16_t m_Port = 0;
};

}  // namespace

TEST_F(HbkServerReportCommands, ImportExportSendArchiveAndDelete)
{
    ServerProcess first({"-console", "-control_port", std::to_string(m_Port)}, m_First.Env);
    ASSERT_TRUE(first.WaitFor("Initialization Completed")) << first.Output;
    // One certificate for both servers, so that the utility trusts both.
    std::filesystem::copy_file(m_First.ConsoleConfigDir() + "/server.crt", m_Second.ConsoleConfigDir() + "/server.crt");
    std::filesystem::copy_file(m_First.ConsoleConfigDir() + "/server.key", m_Second.ConsoleConfigDir() + "/server.key");
    ServerProcess second({"-console", "-control_port", std::to_string(m_Port)}, m_Second.Env);
    ASSERT_TRUE(second.WaitFor("Initialization Completed")) << second.Output;

    const std::string base = m_First.Dir().Path();
    const std::string out = base + "/out";
    const std::string archive = base + "/archive";
    std::filesystem::create_directories(out);
    std::filesystem::create_directories(archive);
    struct Step {
        std::vector<std::string> Args;
        int ExitCode;
        std::vector<std::string> Texts;
        std::string Answer = "";
    } steps[] = {
        {{"-server_import_reports", "-reports_dir", base + "/in"}, 0,
         {"Importing 3 Harbrook Reports:\n\n", "Operation Successfully Completed",
          "3 Reports Imported, 0 Reports Skipped\n"}},
        {{"-server_import_reports", "-reports_dir", base + "/in"}, 0, {"0 Reports Imported, 3 Reports Skipped\n"}},
        // A report that is not there is not deleted.
        {{"-server_delete_report", "-id", "99"}, 1, {"Cannot delete report - 99\n"}},
        {{"-server_show_reports"}, 0, {"3 Harbrook Reports:"}},
        {{"-server_import_reports", "-reports_dir", out}, 0, {"No reports to import.\n"}},
        {{"-server_export_reports", "-reports_dir", out}, 0,
         {"Exporting 3 Harbrook Reports:\n\n", "Operation Successfully Completed"}},
        {{"-server_export_reports", "-reports_dir", base + "/none"}, 1,
         {"The specified reports directory does not exist.\n"}},
        {{"-server_send_reports"}, 1, {"Please, specify a destination host name.\n"}},
        {{"-server_send_reports", "-dest_host", "::1"}, 0,
         {"Sending 3 Harbrook Reports:\n\n", "3 Reports Submitted, 0 Reports Skipped\n"}},
        {{"-server_send_reports", "-dest_host", "::1"}, 0, {"0 Reports Submitted, 3 Reports Skipped\n"}},
        {{"-server_show_reports", "-host", "::1"}, 0, {"3 Harbrook Reports:"}},
        {{"-server_archive_old_reports", "-reports_dir", archive}, 0, {"Operation Successfully Completed        \n"}},
        {{"-server_archive_old_reports", "-reports_dir", archive}, 0, {"No old reports to archive.\n"}},
        {{"-server_delete_old_reports"}, 0, {"No reports to delete.\n"}},
        {{"-server_delete_old_reports", "-host", "::1"}, 0, {"Operation Successfully Completed"}},
        {{"-server_show_reports", "-host", "::1"}, 0, {"2 Harbrook Reports:"}},
        {{"-server_delete_reports"}, 1, {"Press Y to confirm ... ", "\n\nOperation Aborted.\n"}, "n"},
        {{"-server_show_reports"}, 0, {"2 Harbrook Reports:"}},
        {{"-server_delete_reports"}, 0, {"Deleting 2 Harbrook Reports:\n\n", "Operation Successfully Completed"}, "Y"},
        {{"-server_show_reports"}, 0, {"No reports to display."}},
        {{"-server_delete_reports"}, 0, {"No reports to delete.\n"}, "y"},
        {{"-server_archive_reports", "-reports_dir", archive}, 0, {"No reports to archive.\n"}},
    };
    bool probed = false;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.Args[0] + (step.Args.size() > 1 ? " " + step.Args.back() : ""));
        ProgramResult result = Harbrook(step.Args, step.Answer);
        EXPECT_EQ(result.ExitCode, step.ExitCode) << result.Output;
        for (const std::string& text : step.Texts)
            EXPECT_NE(result.Output.find(text), std::string::npos) << text << "\n---\n" << result.Output;
        if (step.ExitCode) {
            EXPECT_EQ(result.Output.find("deleted."), std::string::npos) << result.Output;
        }
        if (!probed) {
            // The two servers share a port on 127.0.0.1 and ::1; where the
            // first one also answers on ::1 (both addresses taken by one
            // listener), there is no second server to send to.
            probed = true;
            const ProgramResult other = Harbrook({"-server_show_reports", "-host", "::1"});
            if (other.Output.find("3 Harbrook Reports:") != std::string::npos)
                GTEST_SKIP() << "::1 reaches the first server on this machine";
        }
        if (step.Args[0] == "-server_export_reports" && step.ExitCode == 0) {
            // Named by the plain global id, else by the id: nothing
            // outside the directory.
            const std::set<std::string> files = ReportFilesIn(out);
            EXPECT_EQ(files.size(), 3u);
            EXPECT_EQ(files.count("harbrook_report_gid-1.qrp"), 1u);
            for (const std::string& name : files)
                EXPECT_TRUE(std::regex_match(name, std::regex("harbrook_report_(gid-1|[0-9]{6})\\.qrp"))) << name;
            EXPECT_FALSE(std::filesystem::exists(base + "/x"));
        }
    }
    // The older report of host2, archived once.
    const std::set<std::string> archived = ReportFilesIn(archive);
    ASSERT_EQ(archived.size(), 1u);
    EXPECT_TRUE(std::regex_match(*archived.begin(), std::regex("harbrook_report_[0-9]{6}\\.qrp"))) << *archived.begin();
}

// In read-only mode the server refuses to delete a report: each command
// that deletes reports fails with the server's reason and keeps every
// report, the archive too (its copies may stay in the directory).
TEST_F(HbkServerReportCommands, ReadOnlyModeRefusalsOfDeletionsGiveTheServersReason)
{
    ServerProcess first({"-console", "-control_port", std::to_string(m_Port)}, m_First.Env);
    ASSERT_TRUE(first.WaitFor("Initialization Completed")) << first.Output;
    const std::string base = m_First.Dir().Path();
    const std::string archive = base + "/archive";
    std::filesystem::create_directories(archive);
    // An import is refused with the server's reason, the store left empty.
    ASSERT_EQ(Harbrook({"-server_set_read_only_mode", "1"}).ExitCode, 0);
    const ProgramResult refused = Harbrook({"-server_import_reports", "-reports_dir", base + "/in"});
    EXPECT_EQ(refused.ExitCode, 1) << refused.Output;
    EXPECT_NE(refused.Output.find("the server is in read-only mode"), std::string::npos) << refused.Output;
    EXPECT_EQ(refused.Output.find("(Success)"), std::string::npos) << refused.Output;
    EXPECT_NE(Harbrook({"-server_show_reports"}).Output.find("No reports to display."), std::string::npos);
    ASSERT_EQ(Harbrook({"-server_set_read_only_mode", "0"}).ExitCode, 0);
    ASSERT_EQ(Harbrook({"-server_import_reports", "-reports_dir", base + "/in"}).ExitCode, 0);
    ASSERT_EQ(Harbrook({"-server_set_read_only_mode", "1"}).ExitCode, 0);
    struct Step {
        std::vector<std::string> Args;
        std::string Answer = "";
    } steps[] = {
        {{"-server_delete_reports"}, "Y"},
        {{"-server_delete_old_reports"}},
        {{"-server_archive_reports", "-reports_dir", archive}},
        {{"-server_archive_old_reports", "-reports_dir", archive}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.Args[0]);
        const ProgramResult result = Harbrook(step.Args, step.Answer);
        EXPECT_EQ(result.ExitCode, 1) << result.Output;
        EXPECT_NE(result.Output.find("DeleteReport: the server is in read-only mode"), std::string::npos)
            << result.Output;
        EXPECT_NE(Harbrook({"-server_show_reports"}).Output.find("3 Harbrook Reports:"), std::string::npos);
    }
}
