// The actions after a verification: triggers and switches, every action run
// whatever failed before it, report files only inside the reports
// directory, notifications of at most 100 changes, the system log, commands
// as argument words, the report database, and a mail that reaches a
// loopback SMTP server after a run stopped by its change limit.
#include "integrity/TRV_FimActionCtrl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_SystemLog.h"
#include "integrity/TRV_FimManager.h"
#include "integrity/TRV_FimReport.h"
#include "libhbk/RecordingActionCtrl.h"
#include "reportdb/TRV_SqlManager.h"
#include "settings/TRV_FimOperation.h"
#include "settings/actions/TRV_ActionMail.h"
#include "settings/actions/TRV_ReportAction.h"
#include "support/ReportCapture.h"
#include "support/SmtpTestServer.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

struct FimLogEntry {
    uint32_t EventId;
    uint32_t Level;
    std::string Text;
};
// Global because the log sink is a plain function with no context argument. The fixture's
// constructor empties it, so each test sees its own entries alone.
std::vector<FimLogEntry> g_FimLogEntries;

// Stands in for the system log while the fixture is alive. It returns 1 so that the action that
// logged counts as done.
int RecordFimLogEntry(const char* /*source*/, uint32_t eventId, uint32_t level, const char* text)
{
    g_FimLogEntries.push_back({eventId, level, text});
    return 1;
}

// A host that sends its mail for real.
class FimMailingHost : public RecordingActionCtrl {
public:
    using RecordingActionCtrl::SendNotification;
    // Records the mail through the base class first, then really sends it. The result is that of
    // the real sending, so a refused connection or recipient makes the action fail; the step and
    // error code are dropped.
    int SendNotification(TRV_HbkConfigUser* user, const char* recipients, const char* subject, TRV_StringList* body,
                         uint32_t format) override
    {
        RecordingActionCtrl::SendNotification(user, recipients, subject, body, format);
        uint32_t step = 0;
        uint32_t error = 0;
        return TRV_SendActionMail(user, recipients, subject, body, format, nullptr, 0, &step, &error);
    }
};

// Holds one finished report with 250 changes and an operation with no actions yet. Members are
// built in declaration order, and m_User, m_Operation and m_Report take pointers to the ones
// before them, so reordering the declarations would hand out pointers to objects not yet built.
class FimActionCtrlTest : public ::testing::Test {
protected:
    FimActionCtrlTest()
        : m_Product(23), m_Params("Params", nullptr), m_User(&m_Product, &m_Params), m_Operation(&m_User),
          m_Report(&m_Product, &m_User, &m_Params)
    {
        m_User.SetDataDirectory((m_Dir / "data").c_str());
        fs::create_directories(m_Dir / "data");
        m_Report.SetReportTitle("Nightly check");
        // Date, time and host name are fixed because the database test finds the stored report by
        // them.
        m_Report.SetDate("2026/12/18");
        m_Report.SetTime("01:02:03");
        m_Report.SetHostName("fimhost");
        // 250 is chosen against the numbers in the tests: it reaches a trigger of 250, misses one
        // of 251, and exceeds the 100 changes a notification lists.
        for (uint32_t i = 0; i < 250; ++i)
            m_Report.AddChange(nullptr, TRV_FIM_CHANGE_MISSING, ("/srv/f" + std::to_string(i)).c_str(), 10,
                               "File is Missing");
        m_Report.UpdateResults();
        TRV_SetSystemLogSink(RecordFimLogEntry);
        g_FimLogEntries.clear();
    }
    // The sink is a process-wide setting, so it is taken out again before the next test installs
    // its own.
    ~FimActionCtrlTest() override { TRV_SetSystemLogSink(nullptr); }

    // The defaults give an action that is switched on and due from the first change, so a test
    // spells out the trigger or switch only where it matters.
    TRV_FimAction* Add(uint32_t type, const std::string& value, uint32_t trigger = 1, int enable = 1)
    {
        TRV_FimAction* action = nullptr;
        EXPECT_EQ(m_Operation.GetActionList()->AddAction(&action), 1);
        action->SetActionType(type);
        action->SetActionValue(value.c_str());
        action->SetActionTrigger(trigger);
        action->SetEnable(enable);
        return action;
    }

    // Each call builds a new controller, so two calls in one test share just the operation, the
    // report and what was stored outside. The result is 1 when no action failed and 0 otherwise;
    // failed receives the number of failures.
    int Execute(TRV_ActionCtrl* host, uint32_t* failed = nullptr)
    {
        TRV_FimActionCtrl actions(&m_Product, &m_User, &m_Params);
        uint32_t started = 0;
        return actions.ExecuteActions(&m_Operation, &m_Report, host, &started, failed);
    }

    // Must name the directory SaveReport picks for an empty value, since the tests look there for
    // the generated files.
    std::string ReportsDir() const { return m_Dir / "data/reports"; }

    // Declared first and so destroyed last, after the objects that were given paths below it.
    TempDir m_Dir;
    TRV_HbkConfig m_Product;
    TRV_ConfigObj m_Params;
    TRV_HbkConfigUser m_User;
    TRV_FimOperation m_Operation;
    TRV_FimReport m_Report;
};

}  // namespace

TEST_F(FimActionCtrlTest, EveryActionRunsAndFailuresAreCounted)
{
    Add(TRV_FIM_ACTION_EVENT_LOG_WARNING, "integrity changed", 251);  // trigger not reached
    Add(TRV_FIM_ACTION_CUSTOM_CMD, "/bin/true one", 1, 0);            // switched off
    Add(TRV_FIM_ACTION_REPORT_TEXT, "/etc/harbrook-report.txt");      // outside the reports directory
    Add(TRV_FIM_ACTION_REPORT_SQL, "");                                // the database interface is off
    Add(TRV_FIM_ACTION_EVENT_LOG_ERROR, "integrity changed");
    // The trigger equals the number of changes, so this also checks that a trigger is reached at
    // its exact value. Quotes group words, but nothing is expanded: $(id) has to arrive as literal
    // text.
    Add(TRV_FIM_ACTION_CUSTOM_CMD, "/usr/bin/logger 'two words' $(id)", 250);
    Add(TRV_FIM_ACTION_USER_CMD, "rebuild index");
    Add(TRV_FIM_ACTION_EMAIL_TEXT, "admin@example.com");
    RecordingActionCtrl host;
    ReportCapture capture;
    uint32_t failed = 0;
    EXPECT_EQ(Execute(&host, &failed), 0);
    // Of eight actions, the two not due or switched off are skipped without counting as failures,
    // the text report and the database report fail, and the other four run.
    EXPECT_EQ(failed, 2u);
    EXPECT_TRUE(capture.Contains("report files are written only inside"));
    EXPECT_FALSE(fs::exists("/etc/harbrook-report.txt"));
    // The actions after the failed ones ran all the same.
    ASSERT_EQ(g_FimLogEntries.size(), 1u);
    EXPECT_EQ(g_FimLogEntries[0].Level, TRV_LEVEL_ERROR);
    // The first factor is the number m_Product was built with, so the expected id is 23 * 200 + 2
    // = 4602.
    EXPECT_EQ(g_FimLogEntries[0].EventId, 23u * 200 + 2);
    EXPECT_EQ(g_FimLogEntries[0].Text, "integrity changed");
    ASSERT_EQ(host.CustomCommands.size(), 1u);
    // The switched-off command is absent, and the quoted part has become one word without its
    // quotes.
    EXPECT_EQ(host.CustomCommands[0], (std::vector<std::string>{"/usr/bin/logger", "two words", "$(id)"}));
    ASSERT_EQ(host.UserCommands.size(), 1u);
    EXPECT_EQ(host.UserCommands[0].Name, "rebuild index");
    ASSERT_EQ(host.Mails.size(), 1u);
    const RecordingActionCtrl::Mail& mail = host.Mails[0];
    EXPECT_EQ(mail.Subject, TRV_FIM_NOTIFICATION_SUBJECT);
    EXPECT_EQ(mail.BodyFormat, TRV_REPORT_FORMAT_TEXT);
    ASSERT_FALSE(mail.Body.empty());
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(mail.Body[0].rfind("GENERATOR: ", 0), 0u);
    uint32_t listed = 0;
    for (const std::string& line : mail.Body)
        listed += line.find(" File is Missing") != std::string::npos ? 1 : 0;
    // The report holds 250 changes, but the body must stop at 100 of them and say so in its
    // heading.
    EXPECT_EQ(listed, TRV_FIM_NOTIFICATION_CHANGES);
    EXPECT_NE(std::find(mail.Body.begin(), mail.Body.end(), "First 100 File System Changes:"), mail.Body.end());
}

TEST_F(FimActionCtrlTest, ReportFilesStayInsideTheReportsDirectory)
{
    TRV_FimActionCtrl actions(&m_Product, &m_User, &m_Params);
    RecordingActionCtrl host;
    // Without a value, and with the reports directory: a generated name.
    ASSERT_EQ(actions.SaveReport(&m_Report, TRV_REPORT_FORMAT_TEXT, "", &host), 1);
    ASSERT_EQ(actions.SaveReport(&m_Report, TRV_REPORT_FORMAT_TEXT, ReportsDir().c_str(), &host), 1);
    uint32_t generated = 0;
    for (const auto& entry : fs::directory_iterator(ReportsDir()))
        generated += entry.path().filename().string().rfind("Harbrook FIM Report ", 0) == 0 ? 1 : 0;
    // The same report is saved twice with the same date and time, so two files also prove that the
    // second generated name did not overwrite the first.
    EXPECT_EQ(generated, 2u);
    // A file named inside it is written as named.
    const std::string named = ReportsDir() + "/nightly.txt";
    ASSERT_EQ(actions.SaveReport(&m_Report, TRV_REPORT_FORMAT_TEXT, named.c_str(), &host), 1);
    std::ifstream in(named);
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first.rfind("GENERATOR: ", 0), 0u);
    // A link out of it and a path climbing out of it are refused.
    fs::create_directories(m_Dir / "outside");
    // Gives the reports directory an entry whose path looks inside while its target lies outside.
    fs::create_directory_symlink(m_Dir / "outside", ReportsDir() + "/out");
    ReportCapture capture;
    // The first two targets begin with the reports directory's own path, so comparing prefixes
    // would let them through: one leaves by the link, the other resolves to data/r.txt. The third
    // is plainly outside.
    for (const std::string& target : {ReportsDir() + "/out/r.txt", ReportsDir() + "/../r.txt", m_Dir / "r.txt"}) {
        SCOPED_TRACE(target);
        EXPECT_EQ(actions.SaveReport(&m_Report, TRV_REPORT_FORMAT_TEXT, target.c_str(), &host), 0);
    }
    // A refusal must come before the file is created, so not even an empty file may be left at any
    // of the three places.
    EXPECT_TRUE(fs::is_empty(m_Dir / "outside"));
    EXPECT_FALSE(fs::exists(m_Dir / "r.txt"));
    EXPECT_FALSE(fs::exists(m_Dir / "data/r.txt"));
    // An empty value was accepted for text above, so it is the native format that is refused here.
    EXPECT_EQ(actions.SaveReport(&m_Report, TRV_REPORT_FORMAT_NATIVE, "", &host), 0);
}

TEST_F(FimActionCtrlTest, DatabaseActionStoresTheReportOnce)
{
    // With the interface switched off the same action counts as failed, as the first test shows.
    m_User.SetEnableOdbc(1);
    m_User.SetOdbcDataSource(("Driver=SQLite3;Database=" + (m_Dir / "reports.db")).c_str());
    Add(TRV_FIM_ACTION_REPORT_SQL, "");
    RecordingActionCtrl host;
    ASSERT_EQ(Execute(&host), 1);
    // The same report again is there already: nothing more is stored.
    ASSERT_EQ(Execute(&host), 1);
    TRV_SqlManager sql(&m_Product, &m_User, &m_Params);
    char error[1024] = {};
    ASSERT_EQ(sql.Connect(m_User.GetOdbcDataSource(), "", "", error, sizeof(error)), 1) << error;
    uint32_t id = 0;
    // Both runs stored under the same type, date, time and host, so this one id stands for either
    // of them.
    ASSERT_EQ(sql.IsReportExists(TRV_REPORT_TYPE_INTEGRITY, m_Report.GetDate(), m_Report.GetTime(),
                                 m_Report.GetHostName(), &id),
              1);
    TRV_FimReport loaded(&m_Product, &m_User, &m_Params);
    ASSERT_EQ(loaded.Load(&sql, nullptr, id), 1);
    // All 250 changes are stored, without the limit of 100 used for mails, and the second run has
    // not doubled them to 500.
    EXPECT_EQ(loaded.GetChangeList()->Count(), 250u);
}

// Five changes against a limit of three: the run ends as changes detected,
// and its notification reaches the mail server.
TEST_F(FimActionCtrlTest, LimitedRunStillMailsItsChanges)
{
    const std::string tree = m_Dir / "tree";
    for (int i = 0; i < 6; ++i) {
        fs::create_directories(tree);
        std::ofstream(tree + "/f" + std::to_string(i)) << "content " << i;
    }
    TRV_List<uint32_t> dirs;
    dirs.AddItemToTail(0u, tree.c_str());
    m_Operation.InitDefaultOptions();
    m_Operation.SetCommandName("limited");
    // Runs one update or verification from start to stop. The ASSERT macros return from the lambda
    // alone, which is why it has no result and why a failed first run does not end the test by
    // itself.
    auto run = [&](uint32_t mode, TRV_FimReport* copy) {
        TRV_FimManager manager(&m_Product, &m_User, &m_Params);
        ASSERT_EQ(manager.Init(3, &m_Operation, &dirs, nullptr, 0, mode), 1);
        ASSERT_EQ(manager.StartProcess(), 1);
        ASSERT_EQ(manager.Wait(TRV_INFINITE), TRV_WAIT_OBJECT);
        // The process is stopped before its status and report are read, so the worker has finished
        // with them.
        ASSERT_EQ(manager.StopProcess(0), 1);
        if (mode == TRV_FIM_MODE_VERIFY) {
            EXPECT_EQ(manager.GetProcessStatus(), TRV_FIM_STATUS_CHANGES);
            EXPECT_EQ(manager.GetStatusString(), "Verification Completed, 3 Changes Detected");
            SmtpTestServer server;
            m_User.SetEmailServer("127.0.0.1");
            m_User.SetEmailServerPort(server.Port());
            m_User.SetEmailLogin(0);
            m_User.SetEmailSecureConnect(0);
            m_User.SetEmailAddress("harbrook@example.com");
            m_User.SetEnableEmail(1);
            FimMailingHost host;
            TRV_FimActionCtrl actions(&m_Product, &m_User, &m_Params);
            uint32_t started = 0;
            // The report belongs to the manager, so the actions have to run while the manager is
            // still in scope.
            EXPECT_EQ(actions.ExecuteActions(&m_Operation, manager.GetFimReport(), &host, &started), 1);
            std::vector<SmtpTestServer::Mail> mails = server.WaitForMails(1);
            ASSERT_EQ(mails.size(), 1u);
            EXPECT_EQ(mails[0].To, (std::vector<std::string>{"admin@example.com"}));
            EXPECT_EQ(SmtpTestServer::Header(mails[0].Data, "Subject"), TRV_FIM_NOTIFICATION_SUBJECT);
            // The body starts after the blank line that ends the headers; the 4 steps over its two
            // line breaks.
            const std::string text =
                SmtpTestServer::Base64Decode(mails[0].Data.substr(mails[0].Data.find("\r\n\r\n") + 4));
            EXPECT_NE(text.find("File is Missing"), std::string::npos) << text;
        }
        (void)copy;
    };
    // The baseline is taken with all six files present and before the limit is set. Five files are
    // then removed and f5 stays.
    run(TRV_FIM_MODE_UPDATE, nullptr);
    for (int i = 0; i < 5; ++i)
        fs::remove(tree + "/f" + std::to_string(i));
    m_Operation.SetUseMaxChange(1);
    m_Operation.SetMaxChange(3);
    // The trigger equals the change limit: the run stops at 3 changes, which is just enough to
    // make the mail due.
    Add(TRV_FIM_ACTION_EMAIL_TEXT, "admin@example.com", 3);
    run(TRV_FIM_MODE_VERIFY, nullptr);
}
