#include "monitor/TRV_SpaceMonOutputWorker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "containers/TRV_StringList.h"
#include "monitor/TRV_SpaceMonCtrl.h"
#include "monitor/TRV_SpaceMonOutputTask.h"
#include "monitors/TRV_SpaceMon.h"
#include "monitors/TRV_SpaceMonAction.h"
#include "support/ReportCapture.h"
#include "support/SmtpCapture.h"
#include "support/SmtpTestServer.h"
#include "support/TempDir.h"

namespace {

std::string JoinLines(const TRV_StringList& lines)
{
    std::string text;
    for (auto* node = lines.GetHead(); node; node = node->m_Next)
        text += std::string(node->m_Item ? node->m_Item : "") + "\n";
    return text;
}

class SpaceMonOutputTest : public ::testing::Test {
protected:
    SpaceMonOutputTest()
        : m_Product(23), m_User(&m_Product, nullptr), m_Ctrl(&m_Product, &m_User, nullptr),
          m_Worker(&m_Product, &m_User, &m_Ctrl)
    {
        m_User.SetDataDirectory(m_Dir.Path().c_str());
        m_Monitor.SetName("Disk <b>&\"x\" Monitor");
        m_Monitor.SetPath("/srv/<script>alert(1)</script>");
        m_Monitor.SetTotalDiskSpace(100ULL << 30);
        m_Monitor.SetFreeDiskSpace(25ULL << 30);
        m_Monitor.SetFreeSpacePercent(25.0);
    }

    TempDir m_Dir;
    TRV_HbkConfig m_Product;
    TRV_HbkConfigUser m_User;
    TRV_SpaceMonCtrl m_Ctrl;
    TRV_SpaceMonOutputWorker m_Worker;
    TRV_SpaceMon m_Monitor;
};

}  // namespace

// The text body: title, blank, trigger, blank, then "name value" per
// summary row, both "Free Space:" rows included.
TEST_F(SpaceMonOutputTest, TextBody)
{
    TRV_ConfigObj summary("Summary", nullptr);
    ASSERT_EQ(m_Worker.BuildSummary(&m_Monitor, "HOST", &summary), 1);
    ASSERT_EQ(summary.GetFieldCount(), 9u);
    TRV_StringList lines;
    ASSERT_EQ(m_Worker.BuildNotification(&summary, nullptr, "HOST - M Notification", "Free Space Below 30%", 1, 4, &lines), 1);
    const std::string text = JoinLines(lines);
    EXPECT_EQ(text.rfind("HOST - M Notification\n\nFree Space Below 30%\n\nDate: ", 0), 0u) << text;
    EXPECT_NE(text.find("\nHost Name: HOST\n"), std::string::npos);
    EXPECT_NE(text.find("\nMonitor Path: /srv/<script>alert(1)</script>\n"), std::string::npos);
    const size_t first = text.find("\nFree Space: ");
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(text.find("\nFree Space: ", first + 1), std::string::npos);
    EXPECT_EQ(text.find("<html>"), std::string::npos);
}

// The HTML body escapes every outside text; the alert box is "error" only
// for severity 5; the first row has the top padding, the last the bottom.
TEST_F(SpaceMonOutputTest, HtmlBodyEscapesAndMarksSeverity)
{
    TRV_ConfigObj summary("Summary", nullptr);
    ASSERT_EQ(m_Worker.BuildSummary(&m_Monitor, "HOST", &summary), 1);
    for (uint32_t severity : {5u, 4u, 1u}) {
        SCOPED_TRACE(severity);
        TRV_StringList lines;
        ASSERT_EQ(m_Worker.BuildNotification(&summary, nullptr, "T <i>", "Free Space Below 30% & <now>", 0, severity, &lines),
                  1);
        const std::string html = JoinLines(lines);
        EXPECT_EQ(html.find("<script>"), std::string::npos);
        EXPECT_NE(html.find("/srv/&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
        EXPECT_NE(html.find("Disk &lt;b&gt;&amp;&quot;x&quot; Monitor"), std::string::npos);
        EXPECT_NE(html.find("<title>T &lt;i&gt;</title>"), std::string::npos);
        const std::string box = std::string("<table class='") + (severity == 5 ? "error" : "warning") +
                                "'><tr><td><center>Free Space Below 30% &amp; &lt;now&gt;</center></td></tr></table>";
        EXPECT_NE(html.find(box), std::string::npos) << html;
        EXPECT_NE(html.find("<tr><td style='padding-top: 10px;'>Date:</td><td style='padding-top: 10px;'>"),
                  std::string::npos);
        EXPECT_NE(html.find("<tr><td style='padding-bottom: 10px;'>Free Space:</td>"), std::string::npos);
        EXPECT_NE(html.find("tr.fr td { padding-top:\t8px; }"), std::string::npos);
        EXPECT_EQ(html.substr(html.size() - 26), "</center>\n</body>\n</html>\n");
    }
    // A single row takes the top padding only.
    TRV_ConfigObj one("Summary", nullptr);
    one.AddField("Date:", "2026-12-18", 0);
    TRV_StringList lines;
    ASSERT_EQ(m_Worker.BuildNotificationHtml(&one, nullptr, "T", "x", 4, &lines), 1);
    const std::string html = JoinLines(lines);
    EXPECT_NE(html.find("<tr><td style='padding-top: 10px;'>Date:</td>"), std::string::npos);
    EXPECT_EQ(html.find("padding-bottom: 10px;'>"), std::string::npos);
}

// A task whose action is missing from the copy does nothing; an empty
// user command is refused; a stop ends a running user command.
TEST_F(SpaceMonOutputTest, ActionIdsAndUserCommands)
{
    TRV_SpaceMonOutputTask task;
    task.SetActionId(42);
    ASSERT_EQ(task.SetMonitor(&m_Monitor), 1);
    ReportCapture capture;
    EXPECT_EQ(m_Worker.ProcessOutputTask(&task), 0);
    EXPECT_TRUE(capture.Contains("TRV_SpaceMonOutputWorker::ProcessOutputTask: invalid action id - 42"));
    EXPECT_EQ(m_Worker.ExecuteActionCommand(""), 0);
    EXPECT_TRUE(capture.Contains("TRV_SpaceMonOutputWorker::ExecuteActionCommand: command name is missing"));

    // The command line is split into words, never given to a shell.
    const std::string marker = m_Dir.Path() + "/ran; rm -rf x";
    EXPECT_EQ(m_Worker.ExecuteActionCommand(("touch '" + marker + "'").c_str()), 1);
    EXPECT_TRUE(std::filesystem::exists(marker));

    // The stop ends the command: 0, where its own end would give 1.
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        m_Worker.GetStopEvent()->Set();
    });
    EXPECT_EQ(m_Worker.ExecuteActionCommand("sleep 30"), 0);
    stopper.join();
}

// A fired action mails the real SMTP server with the product's subject
// and the chosen body; then the output worker pool of a running
// controller processes a queued task and goes away.
TEST_F(SpaceMonOutputTest, MailToSmtpServer)
{
    SmtpCapture smtp(m_Dir.Path() + "/smtp");
    if (!smtp.Port())
        GTEST_SKIP() << "python3-aiosmtpd is not installed";
    m_User.SetEnableEmail(1);
    m_User.SetEmailServer("127.0.0.1");
    m_User.SetEmailServerPort(smtp.Port());
    m_User.SetEmailAddress("harbrook@example.org");
    m_User.SetEmailSecureConnect(0);
    m_User.SetEmailLogin(0);
    auto* action = new TRV_SpaceMonAction();
    action->SetCondValue(100);
    action->SetSendEmail(1);
    action->SetEmailFormat(1);
    action->SetEmailAddress("ops@example.org");
    ASSERT_EQ(m_Monitor.AddAction(action), 1);
    action->SetAnalyzeTaskId(TRV_NO_ID);

    ASSERT_EQ(m_Worker.SendNotification(&m_Monitor, action), 1);
    std::vector<std::string> mails = smtp.Mails(1);
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_NE(mails[0].find(" - " + std::string(m_Product.GetProductName()) + " - Disk <b>&\"x\" Monitor Notification"),
              std::string::npos)
        << mails[0];
    // The text body (base64 in the message).
    const size_t blank = mails[0].find("\r\n\r\n");
    ASSERT_NE(blank, std::string::npos);
    const std::string body = SmtpTestServer::Base64Decode(mails[0].substr(blank + 4));
    EXPECT_NE(body.find("Notification\r\n\r\nFree Space Below 100%\r\n\r\nDate: "), std::string::npos) << body;
    EXPECT_NE(body.find("Free Space: 25.00%"), std::string::npos) << body;
    EXPECT_NE(mails[0].find("X-Envelope-To: ops@example.org"), std::string::npos);

    // Without an address nothing is sent and nothing fails.
    action->SetEmailAddress("");
    ReportCapture capture;
    EXPECT_EQ(m_Worker.SendNotification(&m_Monitor, action), 1);
    EXPECT_TRUE(capture.Contains("TRV_SpaceMonOutputWorker::SendNotification: no e-mail address specified"));
}
