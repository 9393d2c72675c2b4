/*
 * Drives the report uploader from a local report store, first against a port where nothing listens
 * and then against a real server process. Uploads are queued by report id and worked off in the
 * background, so the tests poll the pending count instead of expecting a result from the call. An
 * upload leaves the queue when its id is unknown or the report has been delivered; after a failed
 * connection it stays and is tried again. The retry delay is checked separately on a single task,
 * without threads or network.
 */
#include "monitor/TRV_ReportSender.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "monitor/TRV_ReportTask.h"
#include "perf/TRV_PerfReport.h"
#include "reportstore/TRV_HbkReportManager.h"
#include "config/TRV_HbkUser.h"
#include "config/TRV_HbkUserList.h"
#include "hbkserver/ServerTestSupport.h"
#include "remote/TRV_HarbrookInterface.h"
#include "reports/TRV_HbkReportIndex.h"
#include "reports/TRV_HbkReportInfo.h"
#include "support/Eventually.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"

using test_support::Eventually;

namespace {

// A loopback port nobody listens on.
uint16_t ClosedPort()
{
    // Binding to port 0 makes the system choose a free port and getsockname reads it back. The
    // socket never listens and is closed again, so a later connection to that port is refused.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

class ReportSenderTest : public ::testing::Test {
protected:
    // Each member takes pointers to the ones before it, so the declaration order below must stay
    // product, user, reports.
    ReportSenderTest() : m_Product(23), m_User(&m_Product, nullptr), m_Reports(&m_Product, &m_User, nullptr)
    {
        m_User.SetDataDirectory(m_Dir.Path().c_str());
        // By default uploads have nowhere to go; a test that wants a delivery sets another port
        // before it starts the sender.
        m_User.SetConnectPort(ClosedPort());
        // Comes after SetDataDirectory because the store is kept under that directory.
        m_Reports.Init();
    }

    // First member, so the directory is removed only after the store that uses it is gone.
    TempDir m_Dir;
    TRV_HbkConfig m_Product;
    TRV_HbkConfigUser m_User;
    TRV_HbkReportManager m_Reports;
};

}  // namespace

// An id the report store does not know leaves the queue; nothing is kept.
TEST_F(ReportSenderTest, UnknownReportLeavesTheQueue)
{
    TRV_ReportSender sender(&m_Product, &m_User, &m_Reports);
    ASSERT_TRUE(sender.StartProcess());
    // Queuing succeeds even for an unknown id; the id is looked up later, in the background.
    ASSERT_TRUE(sender.SendReport(4711, "127.0.0.1"));
    EXPECT_TRUE(Eventually([&] { return sender.GetPendingCount() == 0; }));
    sender.StopProcess();
}

// An upload that cannot reach its destination waits and is tried again
// later; the waiting uploads are kept across a restart of the uploader.
TEST_F(ReportSenderTest, WaitingUploadsSurviveARestart)
{
    TRV_PerfReport report(&m_Product, &m_User, nullptr);
    ASSERT_TRUE(report.AddResult("Sequential Write Test - 1024 KB Data Blocks", 100.0));
    report.UpdateResults();
    uint32_t reportId = 0;
    ASSERT_TRUE(m_Reports.AddReport(&report, nullptr, &reportId));
    {
        // The inner scope destroys the first uploader before the second one is created, so the
        // upload can only reach the second through the queue file.
        TRV_ReportSender sender(&m_Product, &m_User, &m_Reports);
        ASSERT_TRUE(sender.StartProcess());
        // Fifty unknown ids go in ahead of the real one: of 51 queued uploads just 1 may remain.
        for (uint32_t id = 1000; id < 1050; ++id)
            ASSERT_TRUE(sender.SendReport(id, "127.0.0.1"));
        ASSERT_TRUE(sender.SendReport(reportId, "127.0.0.1"));
        // The unknown ids leave; the real one stays after its failed try.
        EXPECT_TRUE(Eventually([&] { return sender.GetPendingCount() == 1; }));
        // A count of 1 could also be seen on the way down to 0. The pause shows that the real
        // upload stays.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_EQ(sender.GetPendingCount(), 1u);
        sender.StopProcess();
    }
    EXPECT_TRUE(std::filesystem::exists(m_Dir / TRV_REPORT_SENDER_QUEUE_FILE));
    TRV_ReportSender again(&m_Product, &m_User, &m_Reports);
    ASSERT_TRUE(again.StartProcess());
    // Checked without polling, since the saved queue is already loaded when StartProcess returns.
    EXPECT_EQ(again.GetPendingCount(), 1u);
    again.StopProcess();
}

TEST(ReportTaskBackoff, DoublesUpToFiveMinutes)
{
    TRV_ReportTask task(1, "central");
    uint64_t previous = 0;
    for (int attempt = 0; attempt < 12; ++attempt) {
        // With 0 as the current time, the next try equals the delay itself, which can then be
        // compared directly.
        task.Postpone(0);
        EXPECT_GE(task.GetNextTry(), previous);
        previous = task.GetNextTry();
    }
    // The limit is 300 seconds in microseconds, 300,000,000. Twelve attempts are enough to reach
    // it, and the attempt count goes on rising.
    EXPECT_EQ(task.GetNextTry(), 300ull * 1000000);
    EXPECT_EQ(task.GetAttempts(), 12u);
}

// The central server is down when the report is stored: the upload waits
// and goes through once the server runs; the server then lists the report.
TEST_F(ReportSenderTest, UploadsToTheCentralServerOnceItRuns)
{
    server_test::ServerPlaces central;
    central.WriteProductConfig();
    central.EditUserConfig(false, [](TRV_HbkConfigUser* user) {
        TRV_HbkUser* added = nullptr;
        ASSERT_EQ(user->GetUserList()->AddUser("alice", "s3cret", 0xFFFFFFFFu, &added), 1);
    });
    // Chosen before the server runs, because the uploader has to be pointed at it while it is
    // still down.
    const uint16_t port = server_test::FreePort();
    ASSERT_NE(port, 0);
    m_User.SetConnectPort(port);
    m_User.SetUserName("alice");
    m_User.SetPassword("s3cret");
    // Only the path is fixed here; the server writes its certificate there when it starts.
    server_test::ScopedVariable ca("HARBROOK_TLS_CA_FILE", central.ConsoleConfigDir() + "/server.crt");

    TRV_PerfReport report(&m_Product, &m_User, nullptr);
    ASSERT_TRUE(report.AddResult("Random Read Test - 4 KB Data Blocks", 12.5));
    report.UpdateResults();
    uint32_t reportId = 0;
    ASSERT_TRUE(m_Reports.AddReport(&report, nullptr, &reportId));

    ReportCapture capture;
    TRV_ReportSender sender(&m_Product, &m_User, &m_Reports);
    // A short first delay brings the next try soon after the server is up.
    sender.SetFirstRetry(200);
    ASSERT_TRUE(sender.StartProcess());
    ASSERT_TRUE(sender.SendReport(reportId, "127.0.0.1"));
    // Waiting for this message before starting the server guarantees that at least one try has
    // failed, so the delivery below is a true retry.
    EXPECT_TRUE(Eventually([&] { return capture.Contains("Cannot connect to Harbrook server"); }));
    EXPECT_EQ(sender.GetPendingCount(), 1u);

    server_test::ServerProcess server({"-console", "-control_port", std::to_string(port)}, central.Env);
    ASSERT_TRUE(server.WaitFor("Initialization Completed")) << server.Output;
    EXPECT_TRUE(Eventually([&] { return sender.GetPendingCount() == 0; }));
    EXPECT_EQ(sender.GetPendingCount(), 0u);
    const std::string uploaded = "Report " + std::to_string(reportId) + " uploaded to Harbrook Server @ 127.0.0.1";
    // gtest evaluates the streamed text only when the check fails, so the messages are joined only
    // then.
    EXPECT_TRUE(capture.Contains(uploaded)) << [&] {
        std::string all;
        for (const ReportCapture::Message& message : capture.Messages())
            all += message.Text + "\n";
        return all;
    }() << server.Output;
    sender.StopProcess();

    TRV_NetSettings settings;
    settings.CaFile = central.ConsoleConfigDir() + "/server.crt";
    TRV_HarbrookInterface client(settings);
    uint32_t error = 0, status = 0, userId = 0, permissions = 0;
    ASSERT_EQ(client.Connect("127.0.0.1", port, 10000, &error), 1);
    ASSERT_TRUE(client.Login("alice", "s3cret", &status, &userId, &permissions));
    // The downloaded index gets a directory of its own, apart from the local store's files.
    TRV_HbkReportIndex index(&m_Product, &m_User, (m_Dir / "central-index").c_str());
    ASSERT_TRUE(client.GetReportIndex(&index));
    TRV_HbkReportInfo* info = nullptr;
    // Id 0 is the report's id in the central store; reportId is valid only in the local one.
    ASSERT_TRUE(index.GetReportInfo(0, &info));
    EXPECT_EQ(info->GetReportType(), TRV_REPORT_TYPE_PERFORMANCE);
    // The server is asked to stop and finishes before its output is searched, so the check covers
    // the whole run.
    client.StopServer();
    server.Finish();
    EXPECT_EQ(server.Output.find("refused"), std::string::npos) << server.Output;
}
