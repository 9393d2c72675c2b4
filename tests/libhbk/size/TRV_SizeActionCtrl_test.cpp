/*
 * Runs the size action controller against a host that records the commands and mails it is given,
 * then checks those records, the status of each result and the files left on disk. SetUp puts one
 * file into the report, AddResult queues pending results and Run executes them. The report keeps
 * its results for the whole test, so the executed status is what stops a result from running again
 * in a later Run. Failures are checked through the return value 0 and the captured messages. Some
 * tests redirect TMPDIR or HOME into a scratch directory, so that generated files can be counted
 * there.
 */
#include "size/TRV_SizeActionCtrl.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "fs/TRV_FileSystem.h"
#include "libhbk/RecordingActionCtrl.h"
#include "libhbk/SizeTestSupport.h"
#include "settings/actions/TRV_ReportAction.h"
#include "settings/actions/TRV_SizeAction.h"
#include "size/TRV_SizeActionResult.h"
#include "size/TRV_SizeReport.h"
#include "libhbkl/ConfigTestSupport.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"

namespace {

// A directory name a user may give on Linux: quotes, a command separator,
// a command substitution and a line break.
// A generated report file name, up to its extension.
constexpr const char* kGeneratedName =
    "Harbrook Disk Space Analysis Report [0-9]{2}-[A-Za-z]{3}-[0-9]{4} [0-9]{6}(_[0-9]+)?\\.";

// The line break matters twice: the command test expects the name unchanged, byte for byte, while
// the mail test expects a blank in its place in the subject.
const std::string kWeirdDir = "/srv/we\"ird'; $(touch x)\nname";

class SizeActionCtrlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TRV_SizeOperation operation(nullptr);
        TRV_FileTask task;
        // This puts f.txt into the oddly named directory, which gives the tree a node for it.
        // ExecuteActions looks up the directory of a result in the tree and fails when it is not
        // there.
        FillFileTask(&task, kWeirdDir, "f.txt", 11, "alice");
        ASSERT_EQ(m_Setup.Report.AddFile(&operation, &task), 1);
        // The setup's own result is not part of these runs.
        m_Setup.Report.GetActionsResultList()->GetHead()->m_Item->SetProcessStatus(TRV_SIZE_RESULT_EXECUTED);
        m_Setup.Report.UpdateResults();
    }

    // Queues one result and returns the entry in the report's list, so that a test can read its
    // status after the run. The tail is the right entry because AddActionResult appends.
    TRV_SizeActionResult* AddResult(uint32_t actionType, const std::string& value, const std::string& directory)
    {
        TRV_SizeAction action;
        action.SetActionType(actionType);
        action.SetActionValue(value.c_str());
        // Type 0, value 1 and units 0 read as "With More Than - 1 Files", the wording that the
        // mail subjects below expect.
        action.SetCondType(0);
        action.SetCondValue(1);
        action.SetCondUnits(0);
        EXPECT_EQ(m_Setup.Report.AddActionResult(&action, directory.c_str()), 1);
        return m_Setup.Report.GetActionsResultList()->GetTail()->m_Item;
    }

    int Run(uint32_t* count = nullptr)
    {
        // The start value is one that no test expects, so a run that fails to write the count
        // shows up in the comparison.
        uint32_t started = 0xFFFF;
        int result = m_Ctrl.ExecuteActions(&m_Setup.Report, &m_Host, &started);
        if (count)
            *count = started;
        return result;
    }

    // The controller takes pointers into m_Setup, so m_Setup has to be declared before it: members
    // are built in this order and destroyed in reverse.
    SizeExportSetup m_Setup;
    TRV_SizeActionCtrl m_Ctrl{&m_Setup.Product, &m_Setup.User, &m_Setup.Params};
    RecordingActionCtrl m_Host;
};

}  // namespace

TEST_F(SizeActionCtrlTest, WithoutPendingResultsNothingIsAsked)
{
    uint32_t count = 0xFFFF;
    EXPECT_EQ(Run(&count), 1);
    EXPECT_EQ(count, 0u);
    EXPECT_TRUE(m_Host.Mails.empty());
    EXPECT_TRUE(m_Host.UserCommands.empty());
    EXPECT_TRUE(m_Host.CustomCommands.empty());
    EXPECT_EQ(m_Host.Actions, 0);

    ReportCapture capture;
    // A null host is refused with 0 even though no result is pending, so this check does not
    // depend on there being work to do.
    EXPECT_EQ(m_Ctrl.ExecuteActions(&m_Setup.Report, nullptr, &count), 0);
    EXPECT_TRUE(capture.Contains("TRV_SizeActionCtrl::ExecuteActions: action controller is not set"));
}

// The directory reaches the host as one argument, whatever it holds.
TEST_F(SizeActionCtrlTest, CommandsGetTheDirectoryAsOneArgument)
{
    TRV_SizeActionResult* first = AddResult(TRV_SIZE_ACTION_USER_CMD, "Clean Up", kWeirdDir);
    // The value is split into words the way a shell would do it: the quoted part stays one
    // argument without its quotes, and the directory follows as the last argument. Three words
    // after the split thus give four entries.
    AddResult(TRV_SIZE_ACTION_CUSTOM_CMD, "/usr/local/bin/backup.sh --fast 'two words'", kWeirdDir);
    AddResult(TRV_SIZE_ACTION_USER_CMD, "Archive", "/srv/share");
    uint32_t count = 0;
    ASSERT_EQ(Run(&count), 1);
    // Three commands reach the host but the count is 2, so it must not be read as the number of
    // results that ran.
    EXPECT_EQ(count, 2u);
    ASSERT_EQ(m_Host.UserCommands.size(), 2u);
    EXPECT_EQ(m_Host.UserCommands[0].Name, "Clean Up");
    EXPECT_EQ(m_Host.UserCommands[0].Dirs, std::vector<std::string>{kWeirdDir});
    EXPECT_TRUE(m_Host.UserCommands[0].Files.empty());
    EXPECT_EQ(m_Host.UserCommands[0].StartMode, 0u);
    EXPECT_EQ(m_Host.UserCommands[1].Dirs, std::vector<std::string>{"/srv/share"});
    ASSERT_EQ(m_Host.CustomCommands.size(), 1u);
    EXPECT_EQ(m_Host.CustomCommands[0],
              (std::vector<std::string>{"/usr/local/bin/backup.sh", "--fast", "two words", kWeirdDir}));
    EXPECT_EQ(first->GetProcessStatus(), TRV_SIZE_RESULT_EXECUTED);

    // A second run finds nothing pending.
    EXPECT_EQ(Run(&count), 1);
    // The first run marked its results as executed, so this one starts nothing and the host still
    // holds the two user commands from before.
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(m_Host.UserCommands.size(), 2u);
}

// A failing action ends the run: it is not retried, the later ones wait.
TEST_F(SizeActionCtrlTest, AFailureStopsTheRunAndLeavesLaterResultsPending)
{
    struct Case {
        const char* Name;
        uint32_t Type;
        const char* Value;
        std::string Dir;
        bool FailHost;
        // Null means that no message is checked for the row.
        const char* Message;
        // Tells the two kinds of failure apart. A directory missing from the tree leaves its
        // result pending, while a bad command, a refused command or an invalid type leaves it
        // marked as executed.
        uint32_t StatusAfter;
    } cases[] = {
        {"unterminated quote", TRV_SIZE_ACTION_CUSTOM_CMD, "run 'open", "/srv/share", false,
         "TRV_SizeActionCtrl::ExecuteActions: invalid custom command - run 'open", TRV_SIZE_RESULT_EXECUTED},
        {"empty command", TRV_SIZE_ACTION_CUSTOM_CMD, "  ", "/srv/share", false,
         "TRV_SizeActionCtrl::ExecuteActions: invalid custom command", TRV_SIZE_RESULT_EXECUTED},
        {"refused command", TRV_SIZE_ACTION_USER_CMD, "Clean Up", "/srv/share", true, nullptr,
         TRV_SIZE_RESULT_EXECUTED},
        {"type 9", TRV_SIZE_ACTION_REPORT_QRP, "x", "/srv/share", false,
         "TRV_SizeActionCtrl::ExecuteActions: Invalid action type - 9", TRV_SIZE_RESULT_EXECUTED},
        {"type 10", TRV_SIZE_ACTION_REPORT_SQL, "x", "/srv/share", false,
         "TRV_SizeActionCtrl::ExecuteActions: Invalid action type - 10", TRV_SIZE_RESULT_EXECUTED},
        {"directory not in the tree", TRV_SIZE_ACTION_USER_CMD, "Clean Up", "/srv/gone", false,
         "TRV_SizeActionCtrl::ExecuteActions: Cannot access size tree - /srv/gone", TRV_SIZE_RESULT_PENDING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each row gets its own report, host and controller. With a shared report, the later
        // result left pending by one row would run in the next.
        SizeExportSetup setup;
        RecordingActionCtrl host;
        host.FailCommands = c.FailHost;
        TRV_SizeActionCtrl ctrl(&setup.Product, &setup.User, &setup.Params);
        // The setup brings a result of its own. Left pending, it would stand ahead of the failing
        // one in the list and run first.
        setup.Report.GetActionsResultList()->GetHead()->m_Item->SetProcessStatus(TRV_SIZE_RESULT_EXECUTED);
        TRV_SizeAction action;
        action.SetActionType(c.Type);
        action.SetActionValue(c.Value);
        ASSERT_EQ(setup.Report.AddActionResult(&action, c.Dir.c_str()), 1);
        // Taken before the next AddActionResult call, because after that the tail is the later
        // result.
        TRV_SizeActionResult* failing = setup.Report.GetActionsResultList()->GetTail()->m_Item;
        // The second result is a user command on a directory in the tree, so its pending status
        // shows that the run stopped before reaching it.
        action.SetActionType(TRV_SIZE_ACTION_USER_CMD);
        ASSERT_EQ(setup.Report.AddActionResult(&action, "/srv/share"), 1);
        TRV_SizeActionResult* later = setup.Report.GetActionsResultList()->GetTail()->m_Item;

        ReportCapture capture;
        uint32_t count = 0xFFFF;
        EXPECT_EQ(ctrl.ExecuteActions(&setup.Report, &host, &count), 0);
        if (c.Message) {
            EXPECT_TRUE(capture.Contains(c.Message));
        }
        EXPECT_EQ(count, 0u);
        EXPECT_EQ(failing->GetProcessStatus(), c.StatusAfter);
        EXPECT_EQ(later->GetProcessStatus(), TRV_SIZE_RESULT_PENDING);
        // The unterminated quote and the blank command are rejected before the host is asked to
        // run them.
        EXPECT_TRUE(host.CustomCommands.empty());
    }
}

TEST_F(SizeActionCtrlTest, NotificationsMailTheSummaryOfTheDirectory)
{
    // The recipients hold a carriage return and line feed. The mail is expected to carry one blank
    // in place of the pair, so the value stays on a single line and cannot begin a new header.
    AddResult(TRV_SIZE_ACTION_EMAIL_HTML, "admin@example.com\r\nBcc: intruder@example.com", "/srv/share");
    AddResult(TRV_SIZE_ACTION_EMAIL_TEXT, "ops@example.com", kWeirdDir);
    m_Setup.Report.SetReportTitle("Analysis");
    ASSERT_EQ(Run(), 1);
    ASSERT_EQ(m_Host.Mails.size(), 2u);

    const RecordingActionCtrl::Mail& html = m_Host.Mails[0];
    EXPECT_FALSE(html.HasAttachment);
    EXPECT_EQ(html.Recipients, "admin@example.com Bcc: intruder@example.com");
    EXPECT_EQ(html.Subject, "Harbrook Notification: /srv/share - With More Than - 1 Files");
    // Body format 0 goes with the HTML mail and 1 with the plain text mail.
    EXPECT_EQ(html.BodyFormat, 0u);
    ASSERT_FALSE(html.Body.empty());
    EXPECT_EQ(html.Body.front(), "<!DOCTYPE html>");
    EXPECT_EQ(html.Body.back(), "</html>");
    std::string body;
    // The body arrives as separate lines. Joining them lets the search find the caption wherever
    // it stands.
    for (const std::string& line : html.Body)
        body += line + "\n";
    EXPECT_NE(body.find("<div class='caption'>/srv/share</div>"), std::string::npos);

    const RecordingActionCtrl::Mail& text = m_Host.Mails[1];
    EXPECT_EQ(text.BodyFormat, 1u);
    // The directory of this mail contains a line break, which must not reach the subject.
    EXPECT_EQ(text.Subject.find_first_of("\r\n"), std::string::npos);
    EXPECT_EQ(text.Subject, "Harbrook Notification: /srv/we\"ird'; $(touch x) name - With More Than - 1 Files");
    ASSERT_FALSE(text.Body.empty());
    // With position 0, rfind can match at the very start only, which makes this a prefix test. The
    // attachment checks further down use the same form.
    EXPECT_EQ(text.Body.front().rfind("GENERATOR: ", 0), 0u);

    // The report shows all of itself again afterwards.
    EXPECT_EQ(m_Setup.Report.GetExportTree(), nullptr);
    EXPECT_STREQ(m_Setup.Report.GetReportTitle(), "Analysis");
}

TEST_F(SizeActionCtrlTest, ARefusedMailIsReported)
{
    // The refused mail is still marked as executed, so another run would not send it again. The
    // command queued after it stays pending because the failure ends the run.
    TRV_SizeActionResult* mail = AddResult(TRV_SIZE_ACTION_EMAIL_TEXT, "ops@example.com", "/srv/share");
    TRV_SizeActionResult* later = AddResult(TRV_SIZE_ACTION_USER_CMD, "Clean Up", "/srv/share");
    m_Host.FailMail = true;
    ReportCapture capture;
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(capture.Contains("Unable to send e-mail notification to - ops@example.com"));
    EXPECT_TRUE(capture.Contains("Please, open the options dialog and verify e-mail account settings."));
    EXPECT_EQ(mail->GetProcessStatus(), TRV_SIZE_RESULT_EXECUTED);
    EXPECT_EQ(later->GetProcessStatus(), TRV_SIZE_RESULT_PENDING);
}

// The attached report is written privately and removed afterwards, whether
// or not the mail went out.
TEST_F(SizeActionCtrlTest, EmailedReportsAttachAPrivateFileThatIsRemoved)
{
    TempDir temp;
    // Pointing TMPDIR at a directory of the test's own makes leftovers visible: once the mail call
    // is over, the directory must be empty.
    ScopedEnv tmpdir("TMPDIR", temp.Path().c_str());
    struct Case {
        uint32_t Type;
        uint32_t Format;
        const char* Extension;
        uint32_t BodyFormat;
        const char* Starts;
        // Set for the text row, so that the removal of the file is also checked after a refused
        // mail.
        bool Fail;
    } cases[] = {
        {TRV_SIZE_ACTION_SEND_CSV, TRV_REPORT_FORMAT_CSV, "csv", 0, "GENERATOR: ", false},
        {TRV_SIZE_ACTION_SEND_XML, TRV_REPORT_FORMAT_XML, "xml", 0, "<?xml version=\"1.0\"", false},
        {TRV_SIZE_ACTION_SEND_HTML, TRV_REPORT_FORMAT_HTML, "html", 0, "<!DOCTYPE html>", false},
        {TRV_SIZE_ACTION_SEND_TEXT, TRV_REPORT_FORMAT_TEXT, "txt", 1, "GENERATOR: ", true},
        {TRV_SIZE_ACTION_SEND_PDF, TRV_REPORT_FORMAT_PDF, "pdf", 0, "%PDF-", false},
        {TRV_SIZE_ACTION_SEND_XLS, TRV_REPORT_FORMAT_XLSX, "xlsx", 0, "PK", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Extension);
        // The host lives through all rows, so the mails of the previous row have to go before
        // exactly one is expected.
        m_Host.Mails.clear();
        m_Host.FailMail = c.Fail;
        // Each row adds to the same report. Earlier results, the refused one included, are already
        // marked as executed, so a run sends just the mail of its own row.
        AddResult(c.Type, "admin@example.com", "/srv/share");
        ReportCapture capture;
        EXPECT_EQ(Run(), c.Fail ? 0 : 1);
        ASSERT_EQ(m_Host.Mails.size(), 1u);
        const RecordingActionCtrl::Mail& mail = m_Host.Mails[0];
        EXPECT_TRUE(mail.HasAttachment);
        EXPECT_EQ(mail.AttachmentFormat, c.Format);
        EXPECT_EQ(mail.BodyFormat, c.BodyFormat);
        EXPECT_EQ(mail.Subject, "Harbrook Notification: /srv/share - With More Than - 1 Files");
        // The name carries a date and a six-digit group, with an optional number after an
        // underscore, such as 05-Mar-2021 071000_2 before the extension.
        EXPECT_TRUE(std::regex_match(TRV_GetFileName(mail.AttachmentPath.c_str()),
                                     std::regex(std::string(kGeneratedName) + c.Extension)))
            << mail.AttachmentPath;
        EXPECT_EQ(mail.AttachmentPath.rfind(temp.Path() + "/", 0), 0u);
        // Mode 0700 gives access to the owner of the directory and to no other ordinary user. The
        // host has to record the mode and the content during the mail call, because the file is
        // gone by the time these lines run.
        EXPECT_EQ(mail.AttachmentDirMode, 0700u);
        EXPECT_EQ(mail.AttachmentContent.rfind(c.Starts, 0), 0u) << mail.AttachmentContent.substr(0, 80);
        ASSERT_FALSE(mail.Body.empty());
        // For a text body the value is compared with itself, so this line tests the first line of
        // HTML bodies.
        EXPECT_EQ(mail.Body.front(), c.BodyFormat == 1 ? mail.Body.front() : std::string("<!DOCTYPE html>"));
        EXPECT_EQ(TRV_IsPathExists(mail.AttachmentPath.c_str()), 0);
        EXPECT_TRUE(temp.Entries().empty());
        // The attachment's title names the directory; the report keeps its own.
        if (c.Format != TRV_REPORT_FORMAT_PDF && c.Format != TRV_REPORT_FORMAT_XLSX) {
            // PDF and XLSX are left out because the title need not appear there as plain bytes; an
            // XLSX file, for one, is a ZIP package.
            EXPECT_NE(mail.AttachmentContent.find("/srv/share - With More Than - 1 Files"), std::string::npos);
        }
        // The export uses a title of its own for the attachment, so the report's title has to be
        // back in place after every row.
        EXPECT_STREQ(m_Setup.Report.GetReportTitle(), "Disk Space Analysis Report");
    }
}

TEST_F(SizeActionCtrlTest, SavedReportsAreWrittenWhereTheDestinationSays)
{
    TempDir out;
    // A result without a destination is saved in the user's directory, which is found through HOME
    // here. The redirect keeps the generated file inside the scratch directory.
    ScopedEnv home("HOME", (out / "home").c_str());
    ASSERT_EQ(TRV_CreateDirectory((out / "home").c_str()), 1);
    ASSERT_EQ(TRV_CreateDirectory((out / "dir").c_str()), 1);
    const std::string explicitFile = out / "share.csv";
    const std::string shared = out / "both.csv";
    AddResult(TRV_SIZE_ACTION_REPORT_CSV, explicitFile, "/srv/share");
    // These two results name the same file for different directories. Writing both under that name
    // would leave one report on disk, so each is expected under a name with its result id added.
    TRV_SizeActionResult* first = AddResult(TRV_SIZE_ACTION_REPORT_CSV, shared, "/srv/share");
    TRV_SizeActionResult* second = AddResult(TRV_SIZE_ACTION_REPORT_CSV, shared, kWeirdDir);
    AddResult(TRV_SIZE_ACTION_REPORT_CSV, out / "dir", "/srv/other");
    // The empty value stands for no destination.
    AddResult(TRV_SIZE_ACTION_REPORT_CSV, "", "/srv/other");
    ASSERT_EQ(Run(), 1);
    // The host counts one action for each of the five saved reports.
    EXPECT_EQ(m_Host.Actions, 5);

    // An explicit file name is kept when no other result names it.
    std::vector<std::vector<std::string>> rows = ReadCsvRows(explicitFile);
    // The directory may stand in any row, since the export also holds lines that are not directory
    // rows.
    bool found = false;
    for (const auto& row : rows)
        found = found || (!row.empty() && row[0] == "/srv/share");
    EXPECT_TRUE(found) << ReadText(explicitFile);
    // Results sharing one file name each get their own, by result id.
    std::string firstFile = out / ("both_" + std::to_string(first->GetResultId()) + ".csv");
    // The id goes between the name and the extension: a result with id 3 saves to both_3.csv.
    std::string secondFile = out / ("both_" + std::to_string(second->GetResultId()) + ".csv");
    // Once the name is shared, neither result may use it as it stands.
    EXPECT_EQ(TRV_IsFileExists(shared.c_str()), 0);
    EXPECT_NE(ReadText(firstFile).find("/srv/share"), std::string::npos);
    // f.txt was put into the oddly named directory by SetUp, so finding it shows that the second
    // file holds that directory and not the first one.
    EXPECT_NE(ReadText(secondFile).find("f.txt"), std::string::npos);
    // A directory, or no destination (the user's directory): generated names.
    std::regex generated(std::string(kGeneratedName) + "csv");
    for (const std::string& dir : {out / "dir", out / "home"}) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            names.push_back(entry.path().filename().string());
        // Exactly one entry shows that the report went to this directory and that no helper file
        // was left beside it.
        ASSERT_EQ(names.size(), 1u) << dir;
        EXPECT_TRUE(std::regex_match(names[0], generated)) << names[0];
    }
    // A null export tree means that the report is no longer narrowed to the directory of the last
    // export.
    EXPECT_EQ(m_Setup.Report.GetExportTree(), nullptr);
}

// Calls SaveReport directly with a plain result. Both calls must return 0, and the action count of
// 0 shows that the unsupported format is refused before the host counts an action.
TEST_F(SizeActionCtrlTest, SaveReportRefusals)
{
    ReportCapture capture;
    TRV_SizeActionResult result;
    EXPECT_EQ(m_Ctrl.SaveReport(&result, &m_Setup.Report, TRV_REPORT_FORMAT_CSV, 1, "/tmp/x.csv", nullptr), 0);
    EXPECT_TRUE(capture.Contains("TRV_SizeActionCtrl::SaveReport: action controller is not set"));
    EXPECT_EQ(m_Ctrl.SaveReport(&result, &m_Setup.Report, TRV_REPORT_FORMAT_NATIVE, 1, "/tmp/x.qrp", &m_Host), 0);
    EXPECT_TRUE(capture.Contains("TRV_SizeActionCtrl::SaveReport: invalid report format - 3"));
    EXPECT_EQ(m_Host.Actions, 0);
}
