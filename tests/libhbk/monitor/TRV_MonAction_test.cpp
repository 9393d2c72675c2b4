/*
 * Runs the actions that follow a monitoring report: saving it, starting commands, mailing it and
 * writing it to a database table. The settings in m_Operation choose the actions, and a recording
 * host takes the commands and mails, so a test can look at what would have gone out. Some tests
 * call Execute for the whole chain, others call a single step through a subclass that makes it
 * public. Two go further, to a local SMTP server and to real database servers.
 */
#include "monitor/TRV_MonAction.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "libhbk/MonTestSupport.h"
#include "libhbk/RecordingActionCtrl.h"
#include "reportdb/TRV_SqlManager.h"
#include "settings/TRV_MonOperation.h"
#include "settings/actions/TRV_ActionMail.h"
#include "settings/actions/TRV_ReportAction.h"
#include "support/ReportCapture.h"
#include "libhbkl/ReportTestSupport.h"
#include "support/SmtpTestServer.h"
#include "support/SqlTestSupport.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// An action whose steps a test calls one by one.
class StepMonAction : public TRV_MonAction {
public:
    using TRV_MonAction::ExportToDatabaseTable;
    using TRV_MonAction::SendEmailReport;
    using TRV_MonAction::TRV_MonAction;
};

// Holds what an action works on. Actions get the addresses of m_Host, m_Operation and m_Report in
// Init, so these have to outlive them.
class MonActionTest : public ::testing::Test {
protected:
    MonActionTest() : m_Operation(&m_Config.User), m_Report(&m_Config.Product, &m_Config.User, &m_Config.Params) {}

    void SetUp() override
    {
        m_Operation.SetCommandName("watch docs");
        // Adds the changes f0.txt to f5.txt; the tests below count on the six and on their names.
        FillMonReport(&m_Report, 6);
        m_Report.SetTotalChanges(6);
        m_Report.UpdateResults();
    }

    std::unique_ptr<StepMonAction> MakeAction()
    {
        auto action = std::make_unique<StepMonAction>(&m_Config.Product, &m_Config.User, &m_Config.Params);
        // EXPECT and not ASSERT, because the function returns a value. The steps can be called
        // only after Init has handed over the host, the settings and the report.
        EXPECT_EQ(action->Init(&m_Host, &m_Operation, &m_Report), 1);
        return action;
    }

    // Turns the ODBC switch on as well as naming the source, since a table export is refused while
    // the switch is off.
    void UseDatabase(const std::string& connect)
    {
        m_Config.User.SetEnableOdbc(1);
        m_Config.User.SetOdbcDataSource(connect.c_str());
    }

    MonTestConfig m_Config;
    TempDir m_Dir;
    TRV_MonOperation m_Operation;
    TRV_MonReport m_Report;
    RecordingActionCtrl m_Host;
};

TEST_F(MonActionTest, SavesTheReportFileThenRunsTheCommands)
{
    const std::string file = m_Dir / "changes.qrp";
    m_Operation.SetSaveReport(1);
    m_Operation.SetReportType(TRV_REPORT_FORMAT_NATIVE);
    m_Operation.SetReportFile(file.c_str());
    m_Operation.SetExecuteUserCommand(1);
    m_Operation.SetUserCommandName("Weekly Backup");
    m_Operation.SetExecuteCustomCommand(1);
    // The quotes hold one argument together. The command must reach the host as three arguments,
    // with the semicolon and $(x) as plain text that no shell has expanded.
    m_Operation.SetCustomCommandName("/usr/local/bin/notify --dir '/srv/a b;$(x)'");
    // The temporary action lives until the end of this statement, so Execute has to be finished
    // with the file and the host by then.
    ASSERT_EQ(MakeAction()->Execute(), 1);
    TRV_MonReport loaded(&m_Config.Product, &m_Config.User, &m_Config.Params);
    uint32_t error = 0;
    ASSERT_EQ(loaded.Load(file.c_str(), 1, nullptr, &error), 1);
    // Compares the changes read back from the file with those of the report in memory.
    EXPECT_EQ(MonChangesOf(&loaded), MonChangesOf(&m_Report));
    ASSERT_EQ(m_Host.UserCommands.size(), 1u);
    EXPECT_EQ(m_Host.UserCommands[0].Name, "Weekly Backup");
    EXPECT_EQ(m_Host.UserCommands[0].StartMode, 1u);
    ASSERT_EQ(m_Host.CustomCommands.size(), 1u);
    EXPECT_EQ(m_Host.CustomCommands[0],
              (std::vector<std::string>{"/usr/local/bin/notify", "--dir", "/srv/a b;$(x)"}));
}

TEST_F(MonActionTest, AFailedSaveRunsNothingElse)
{
    m_Operation.SetSaveReport(1);
    m_Operation.SetReportType(TRV_REPORT_FORMAT_NATIVE);
    // The directories do not exist, so the report file cannot be made.
    m_Operation.SetReportFile((m_Dir / "missing/dir/changes.qrp").c_str());
    m_Operation.SetExecuteUserCommand(1);
    m_Operation.SetExecuteCustomCommand(1);
    m_Operation.SetCustomCommandName("/bin/true");
    // Mail and both commands are switched on, so that the empty lists below come from the failed
    // save and not from settings that were off.
    m_Config.User.SetEnableEmail(1);
    m_Operation.SetSendNotification(1);
    m_Operation.SetEmailAddress("ops@example.org");
    EXPECT_EQ(MakeAction()->Execute(), 0);
    EXPECT_TRUE(m_Host.UserCommands.empty());
    EXPECT_TRUE(m_Host.CustomCommands.empty());
    EXPECT_TRUE(m_Host.Mails.empty());
}

TEST_F(MonActionTest, DatabaseActionsFollowTheOdbcSwitch)
{
    m_Operation.SetSaveReport(1);
    m_Operation.SetReportType(TRV_MON_ACTION_DATABASE);
    // Neither case calls UseDatabase. The database type passes without it, while the user table
    // type fails and reports the reason.
    EXPECT_EQ(MakeAction()->Execute(), 1);
    m_Operation.SetReportType(TRV_MON_ACTION_USER_TABLE);
    m_Operation.SetReportFile("changes");
    ReportCapture capture;
    EXPECT_EQ(MakeAction()->Execute(), 0);
    EXPECT_TRUE(capture.Contains("ODBC Interface is disabled."));
}

TEST_F(MonActionTest, AttachmentLivesInAPrivateDirectoryUntilSent)
{
    m_Operation.SetEmailAddress("ops@example.org");
    m_Operation.SetEmailSubject("changes");
    m_Operation.SetEmailFormat(TRV_REPORT_FORMAT_NATIVE);
    // The step is called directly, which is why the test sets neither SetSendNotification nor
    // SetEnableEmail.
    ASSERT_EQ(MakeAction()->SendEmailReport(), 1);
    ASSERT_EQ(m_Host.Mails.size(), 1u);
    const RecordingActionCtrl::Mail& mail = m_Host.Mails[0];
    EXPECT_EQ(mail.Recipients, "ops@example.org");
    // Mode 0700 lets only the owner into the directory while the attachment is there.
    EXPECT_EQ(mail.AttachmentDirMode, 0700u);
    EXPECT_NE(mail.AttachmentPath.find("/disk_monitoring_report_"), std::string::npos);
    // The host read the content during the call, so it can still be checked after the file is
    // gone. f5.txt is the last of the six changes, so the report was written to its end.
    EXPECT_NE(mail.AttachmentContent.find("f5.txt"), std::string::npos);
    EXPECT_FALSE(fs::exists(mail.AttachmentPath));
    // The directory made for the attachment goes as well, not just the file.
    EXPECT_FALSE(fs::exists(fs::path(mail.AttachmentPath).parent_path()));
    ASSERT_GE(mail.Body.size(), 3u);
    EXPECT_EQ(mail.Body[0], "Command: watch docs");
    EXPECT_EQ(mail.Body[2], "Date: " + std::string(m_Report.GetDate()));
    // A failed send removes the attachment too.
    m_Host.FailMail = true;
    EXPECT_EQ(MakeAction()->SendEmailReport(), 0);
    EXPECT_FALSE(fs::exists(m_Host.Mails.back().AttachmentPath));
}

// A host that mails through the user's account, as every host does.
class MailingActionCtrl : public RecordingActionCtrl {
public:
    // Sends for real and records nothing, so the test looks at the server's mails and not at
    // Mails. The step and error codes are dropped; the action sees just the result.
    int SendNotification(TRV_HbkConfigUser* user, const char* recipients, const char* subject, TRV_StringList* body,
                         uint32_t bodyFormat, const char* attachmentPath, uint32_t attachmentFormat) override
    {
        uint32_t step = 0;
        uint32_t error = 0;
        return TRV_SendActionMail(user, recipients, subject, body, bodyFormat, attachmentPath, attachmentFormat,
                                  &step, &error);
    }
};

TEST_F(MonActionTest, MailedReportReachesALocalSmtpServer)
{
    SmtpTestServer server;
    m_Config.User.SetEmailServer("127.0.0.1");
    // The server's own port, so no fixed one has to be free on the machine.
    m_Config.User.SetEmailServerPort(server.Port());
    // Login and secure connection are both off, so the mail goes out over a plain session.
    m_Config.User.SetEmailLogin(0);
    m_Config.User.SetEmailSecureConnect(0);
    m_Config.User.SetEmailAddress("harbrook@example.com");
    m_Config.User.SetEnableEmail(1);
    m_Operation.SetEmailAddress("ops@example.org");
    m_Operation.SetEmailSubject("Changes on the file server");
    m_Operation.SetEmailFormat(TRV_REPORT_FORMAT_NATIVE);
    // Declared before the action, which keeps its address, so it is destroyed after it.
    MailingActionCtrl host;
    StepMonAction action(&m_Config.Product, &m_Config.User, &m_Config.Params);
    ASSERT_EQ(action.Init(&host, &m_Operation, &m_Report), 1);
    ASSERT_EQ(action.SendEmailReport(), 1);
    // Waits for the mail to arrive before its header and data are read.
    const std::vector<SmtpTestServer::Mail> mails = server.WaitForMails(1);
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(SmtpTestServer::Header(mails[0].Data, "Subject"), "Changes on the file server");
    EXPECT_NE(mails[0].Data.find("disk_monitoring_report_"), std::string::npos);
    EXPECT_NE(mails[0].Data.find(".qrp"), std::string::npos);
}

class MonActionSqlTest : public MonActionTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(MonActionSqlTest, UserTableGetsBoundRowsAndRefusesHostileNames)
{
    ReportDatabase database;
    bool skip = false;
    const std::string connect = database.Create(GetParam(), &skip);
    // Without a connect string there is no database to test on, and the test ends for this server.
    if (connect.empty())
        return;
    UseDatabase(connect);
    // A seventh change with quotes in directory, name and owner. If the values were pasted into
    // the SQL text and not bound, these would break the statement.
    m_Report.AddChange("/data/it's", "quote'd \"name\".txt", "o'neil", TRV_MON_DELETED, 0, 0, 133000000000000000ull,
                       nullptr);
    m_Operation.SetReportFile("Mon_Changes_1");
    {
        ReportCapture capture;
        auto hostile = MakeAction();
        // The name is changed after Init, so the export has to take it from the settings when it
        // is called. Names go into the SQL text itself and cannot be bound, hence the strict
        // check.
        m_Operation.SetReportFile("x; DROP TABLE reports; --");
        EXPECT_EQ(hostile->ExportToDatabaseTable(), 0);
        EXPECT_TRUE(capture.Contains("invalid table name"));
        // A leading digit is refused, and below so is a name of 64 letters.
        m_Operation.SetReportFile("1abc");
        EXPECT_EQ(hostile->ExportToDatabaseTable(), 0);
        m_Operation.SetReportFile(std::string(64, 'a').c_str());
        EXPECT_EQ(hostile->ExportToDatabaseTable(), 0);
    }
    m_Operation.SetReportFile("Mon_Changes_1");
    ASSERT_EQ(MakeAction()->ExportToDatabaseTable(), 1);
    // A second export appends to the table made by the first.
    ASSERT_EQ(MakeAction()->ExportToDatabaseTable(), 1);

    TRV_SqlManager sql(&m_Config.Product, &m_Config.User, &m_Config.Params);
    char error[1024] = "";
    ASSERT_EQ(sql.Connect(connect.c_str(), "", "", error, sizeof(error)), 1) << error;
    uint32_t statement = 0;
    ASSERT_EQ(sql.CreateSqlStatement(&statement), 1);
    // Ordered by id, the rows come in the order they were added: 0 to 6 from the first export, 7
    // to 13 from the second.
    ASSERT_EQ(sql.ExecuteSqlStatement(statement, "SELECT ctype, fsize, owner, fname FROM mon_changes_1 ORDER BY id"),
              1);
    uint32_t type = 0;
    int64_t size = 0;
    char owner[300] = "";
    char name[4200] = "";
    // The variables are bound once and each GetNextRowData fills them anew, so they must stay in
    // scope for the whole loop, and each row is copied into a string before the next.
    sql.BindResultColumn(statement, 1, &type);
    sql.BindResultColumn(statement, 2, &size);
    sql.BindResultColumn(statement, 3, owner, sizeof(owner));
    sql.BindResultColumn(statement, 4, name, sizeof(name));
    std::vector<std::string> rows;
    while (sql.GetNextRowData(statement))
        rows.push_back(std::to_string(type) + "|" + std::to_string(size) + "|" + owner + "|" + name);
    sql.DeleteSqlStatement(statement);
    // Seven changes, exported twice.
    ASSERT_EQ(rows.size(), 14u);
    EXPECT_EQ(rows[0], "0|0|-|/data/dir/f0.txt");
    EXPECT_EQ(rows[1], "1|1|alice|/data/dir/f1.txt");
    EXPECT_EQ(rows[6], "1|0|o'neil|/data/it's/quote'd \"name\".txt");
    // The last row of the second export equals the last of the first, so appending changed nothing
    // in the values.
    EXPECT_EQ(rows[13], rows[6]);
    // The table goes only after the statement that read from it has been deleted.
    sql.DeleteTable("%s", "mon_changes_1");
}

// Each entry of SqlServers becomes a test of its own, whose GetParam tells Create which server to
// use.
INSTANTIATE_TEST_SUITE_P(Servers, MonActionSqlTest, ::testing::ValuesIn(SqlServers()));

}  // namespace
