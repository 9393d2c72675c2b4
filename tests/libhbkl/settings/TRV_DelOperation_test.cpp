/*
 * Checks how the delete operation's settings start out, are reset, get stored in a config object,
 * and are read from and written to XML. Most tests fill an operation with FillDelOperation, pass
 * it through one of these paths and compare the Stored text of the result with that of an expected
 * object, so one comparison covers whatever Stored records. Failing calls return 0 and successful
 * ones 1. Where a message matters, a ReportCapture is created before the call that should report
 * it. The tests share no objects and can run in any order.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "libhbkl/settings/OperationFills.h"
#include "libhbkl/settings/OperationTestSupport.h"
#include "libhbkl/settings/SettingsTestSupport.h"
#include "logs/TRV_LogManager.h"
#include "settings/TRV_DelOperation.h"
#include "support/ReportCapture.h"

using operation_test::FillDelOperation;
using operation_test::FieldNames;
using operation_test::SavedCommand;
using operation_test::SetRules;
using operation_test::Stored;
using settings_test::ExportCommand;
using settings_test::Xml;

namespace {

TEST(DelOperation, ConstructionDefaultsAndInitDefaultOptions)
{
    TRV_DelOperation operation(nullptr);
    EXPECT_EQ(operation.IsObjectValid(), 1u);
    EXPECT_EQ(operation.GetDeleteEmptyDirs(), 0);
    EXPECT_EQ(operation.GetDeleteInputsFiles(), 0);
    EXPECT_EQ(operation.GetSaveResultsSignature(), 0);
    EXPECT_EQ(operation.GetSaveLog(), 0);
    EXPECT_EQ(operation.GetLogFormat(), TRV_LOG_FORMAT_TEXT);
    EXPECT_EQ(operation.GetLogMode(), 0u);
    EXPECT_EQ(operation.GetLogHistory(), 10u);
    EXPECT_STREQ(operation.GetLogDirectory(), "");
    // A sum of 0 stands for both flags being off; the getters yield 0 or 1 in these tests, so
    // neither can cancel the other.
    EXPECT_EQ(operation.GetSendErrorNotifications() + operation.GetSendStatusNotifications(), 0);

    FillDelOperation(&operation);
    // The operation is filled first, so a 0 or a 10 read afterwards comes from the reset and not
    // from construction. The reset covers the process options, the delete flags and the log
    // settings, but not the notifications or the rules.
    ASSERT_EQ(operation.InitDefaultOptions(), 1);
    EXPECT_EQ(operation.GetProcessOptions()->GetStreamCount(), 1u);
    EXPECT_EQ(operation.GetProcessOptions()->GetDirScanThreads(), 1u);
    EXPECT_EQ(operation.GetProcessOptions()->GetShowProgress(), 0u);
    EXPECT_EQ(operation.GetDeleteEmptyDirs() + operation.GetDeleteInputsFiles() +
                  operation.GetSaveResultsSignature() + operation.GetSaveLog(),
              0);
    EXPECT_EQ(operation.GetLogFormat(), TRV_LOG_FORMAT_TEXT);
    EXPECT_EQ(operation.GetLogMode(), 0u);
    EXPECT_EQ(operation.GetLogHistory(), 10u);
    EXPECT_STREQ(operation.GetLogDirectory(), "");
    // The notifications stay.
    EXPECT_EQ(operation.GetSendErrorNotifications(), 1);
    EXPECT_STREQ(operation.GetErrorNotificationsAddress(), "ops@example.org");
    EXPECT_STREQ(operation.GetStatusNotificationsAddress(), "boss@example.org");
    // The one rule added by the fill survives the reset, just as the notifications do.
    EXPECT_EQ(operation.GetRuleCount(), 1u);
}

TEST(DelOperation, StoredForm)
{
    TRV_DelOperation operation(nullptr);
    FillDelOperation(&operation);
    TRV_ConfigObj object("CommandData", nullptr);
    ASSERT_EQ(operation.Serialize(&object), 1);
    // Vector equality compares order and count as well as names, so adding, renaming or moving a
    // stored field fails here until this list is changed with it.
    EXPECT_EQ(FieldNames(object),
              (std::vector<std::string>{"CommandId", "CommandName", "InputsMode", "ProcessOptions", "ExcludeDirs",
                                        "Rules", "DeleteEmptyDirs", "DeleteInputsFiles", "SaveResultsSignature",
                                        "SaveLog", "LogFormat", "LogMode", "LogHistory", "LogDirectory",
                                        "SendErrorNotifications", "ErrorNotificationsAddress", "ErrorNotifications",
                                        "SendStatusNotifications", "StatusNotificationsAddress",
                                        "StatusNotifications"}));
    // The target starts with defaults, so a field that Serialize or Deserialize skipped would keep
    // its default and differ from the filled original.
    TRV_DelOperation read(nullptr);
    ASSERT_EQ(read.Deserialize(&object), 1);
    EXPECT_EQ(Stored(read), Stored(operation));

    ReportCapture capture;
    EXPECT_EQ(operation.Serialize(nullptr), 0);
    EXPECT_TRUE(capture.Contains("TRV_DelOperation::Serialize: invalid config object."));
    EXPECT_EQ(read.Deserialize(nullptr), 0);

    // Missing keys keep what the settings hold.
    TRV_ConfigObj older("CommandData", nullptr);
    // Only one key is present. LogHistory must move from its default 10 to 3 while the rest stays
    // as constructed, which is the state that expected is given by its single setter call.
    older.AddField("LogHistory", 3u, 0);
    TRV_DelOperation fresh(nullptr);
    ASSERT_EQ(fresh.Deserialize(&older), 1);
    TRV_DelOperation expected(nullptr);
    expected.SetLogHistory(3);
    EXPECT_EQ(Stored(fresh), Stored(expected));
}

TEST(DelOperation, XmlImport)
{
    // Absent elements: the values a new command starts from.
    Xml empty("<delete/>");
    TRV_DelOperation operation(nullptr);
    // Importing into a filled object shows that absent elements really reset values: the
    // notifications, rules and excluded directories from the fill must all be gone afterwards.
    // Only the command name outlives the import, hence the name set on expected.
    FillDelOperation(&operation);
    ASSERT_EQ(operation.ImportXml(empty.Root()), 1);
    TRV_DelOperation expected(nullptr);
    expected.SetCommandName("Cleanup");
    EXPECT_EQ(Stored(operation), Stored(expected));

    // The three spellings yes, 1 and TRUE must each switch a flag on. Format 2 reads back as CSV
    // and mode 1 as hourly.
    Xml xml("<delete><delete-empty-dirs>yes</delete-empty-dirs><delete-inputs-files>1</delete-inputs-files>"
            "<save-results-signature>TRUE</save-results-signature><save-log>yes</save-log>"
            "<log-format>2</log-format><log-mode>1</log-mode><log-history>5</log-history>"
            "<log-dir>/var/log/del</log-dir>"
            "<status-notifications>me@example.org</status-notifications>"
            "<process><stream-count>2</stream-count></process></delete>");
    ASSERT_EQ(operation.ImportXml(xml.Root()), 1);
    EXPECT_EQ(operation.GetDeleteEmptyDirs(), 1);
    EXPECT_EQ(operation.GetDeleteInputsFiles(), 1);
    EXPECT_EQ(operation.GetSaveResultsSignature(), 1);
    EXPECT_EQ(operation.GetSaveLog(), 1);
    EXPECT_EQ(operation.GetLogFormat(), TRV_LOG_FORMAT_CSV);
    EXPECT_EQ(operation.GetLogMode(), TRV_LOG_MODE_HOURLY);
    EXPECT_EQ(operation.GetLogHistory(), 5u);
    EXPECT_STREQ(operation.GetLogDirectory(), "/var/log/del");
    EXPECT_EQ(operation.GetSendErrorNotifications(), 0);
    // No element carries this flag: the presence of a status address turns it on, and the missing
    // error address leaves the other flag at 0.
    EXPECT_EQ(operation.GetSendStatusNotifications(), 1);
    EXPECT_STREQ(operation.GetStatusNotificationsAddress(), "me@example.org");
    EXPECT_EQ(operation.GetProcessOptions()->GetStreamCount(), 2u);
}

TEST(DelOperation, FailedXmlImportsLeaveTheSettingsUnchanged)
{
    // Body is a std::string because the LOG-DIR case is built at run time: a slash plus
    // TRV_MAX_PATH letters gives a path of TRV_MAX_PATH + 1 characters. Numeric options fail in
    // two ways with different messages: text such as csv is an invalid element, while a number out
    // of range such as 5 is an invalid log format.
    struct Case {
        std::string Body;
        const char* Message;
    } cases[] = {
        {"<delete-empty-dirs>maybe</delete-empty-dirs>",
         "TRV_DelOperation::ImportXml: Invalid element - DELETE-EMPTY-DIRS"},
        {"<delete-inputs-files>2</delete-inputs-files>",
         "TRV_DelOperation::ImportXml: Invalid element - DELETE-INPUTS-FILES"},
        {"<save-results-signature>?</save-results-signature>",
         "TRV_DelOperation::ImportXml: Invalid element - SAVE-RESULTS-SIGNATURE"},
        {"<save-log>y</save-log>", "TRV_DelOperation::ImportXml: Invalid element - SAVE-LOG"},
        {"<log-format>csv</log-format>", "TRV_DelOperation::ImportXml: Invalid element - LOG-FORMAT"},
        {"<log-format>5</log-format>", "TRV_DelOperation::ImportXml: Invalid log format - 5"},
        {"<log-mode>7</log-mode>", "TRV_DelOperation::ImportXml: Invalid log mode - 7"},
        {"<log-mode>daily</log-mode>", "TRV_DelOperation::ImportXml: Invalid element - LOG-MODE"},
        {"<log-history>-</log-history>", "TRV_DelOperation::ImportXml: Invalid element - LOG-HISTORY"},
        {"<log-dir>/" + std::string(TRV_MAX_PATH, 'l') + "</log-dir>",
         "TRV_DelOperation::ImportXml: Invalid element - LOG-DIR"},
        {"<error-notifications-options><format>pdf</format></error-notifications-options>",
         "Invalid e-mail options element - ERROR-NOTIFICATIONS-OPTIONS"},
        {"<rules logic='NAND'/>", "Unsupported rules logic - NAND"},
        {"<exclude><dir/></exclude>", "Excluded directory is empty"},
        {"<process><retry-count>x</retry-count></process>", "x"},
    };
    for (const Case& c : cases) {
        Xml xml("<delete>" + c.Body + "</delete>");
        // Separates malformed test XML from XML that parses but is refused. ASSERT_TRUE leaves the
        // whole test, so later cases do not run after a failure here.
        ASSERT_TRUE(xml.Parsed()) << c.Body;
        TRV_DelOperation operation(nullptr);
        FillDelOperation(&operation);
        // The snapshot comes from a filled object, so an import that reset or half applied the
        // settings before failing would show up as a difference.
        std::string before = Stored(operation);
        // A new capture for each case keeps a message reported by an earlier case from satisfying
        // this one.
        ReportCapture capture;
        EXPECT_EQ(operation.ImportXml(xml.Root()), 0) << c.Body;
        EXPECT_TRUE(capture.Contains(c.Message)) << c.Body;
        EXPECT_EQ(Stored(operation), before) << c.Body;
    }
    TRV_DelOperation operation(nullptr);
    EXPECT_EQ(operation.ImportXml(nullptr), 0);
}

TEST(DelOperation, XmlExportForm)
{
    TRV_DelOperation operation(nullptr);
    std::string plain = ExportCommand(operation, "delete");
    const char* expectedPlain =
        "<delete name='Test'>\n"
        "\n"
        "  <delete-empty-dirs>no</delete-empty-dirs>\n"
        "  <delete-inputs-files>no</delete-inputs-files>\n"
        "  <save-results-signature>no</save-results-signature>\n"
        "  <save-log>no</save-log>\n"
        "  <log-format>1</log-format>\n"
        "  <log-mode>0</log-mode>\n"
        "  <log-history>10</log-history>\n"
        "  <log-dir></log-dir>\n"
        "  <process>\n";
    // The text is searched for as one continuous block, which fixes element order, indentation and
    // line breaks together. An empty log directory is still written as an empty element.
    EXPECT_NE(plain.find(expectedPlain), std::string::npos) << plain;
    // Optional parts are left out altogether when unset. The rules entry has no closing bracket
    // because the exported tag carries a logic attribute.
    for (const char* absent : {"notifications", "<rules", "<exclude>"})
        EXPECT_EQ(plain.find(absent), std::string::npos) << absent;

    FillDelOperation(&operation);
    std::string document = ExportCommand(operation, "delete");
    const char* expected =
        "  <delete-empty-dirs>yes</delete-empty-dirs>\n"
        "  <delete-inputs-files>yes</delete-inputs-files>\n"
        "  <save-results-signature>yes</save-results-signature>\n"
        "  <save-log>yes</save-log>\n"
        "  <log-format>4</log-format>\n"
        "  <log-mode>3</log-mode>\n"
        "  <log-history>24</log-history>\n"
        "  <log-dir>hbk_delete</log-dir>\n"
        "  <error-notifications>ops@example.org</error-notifications>\n"
        "  <error-notifications-options>\n";
    EXPECT_NE(document.find(expected), std::string::npos) << document;
    // The ampersand in the subject must be escaped, or the exported document could not be parsed
    // again.
    EXPECT_NE(document.find("  <status-notifications>boss@example.org</status-notifications>\n"
                            "  <status-notifications-options>\n"
                            "    <subject>Cleanup &amp; more</subject>\n"),
              std::string::npos)
        << document;
    // These pieces pin the neighbours: the process block directly follows the status options, then
    // comes a blank line and the rules.
    EXPECT_NE(document.find("  </status-notifications-options>\n  <process>\n"), std::string::npos) << document;
    EXPECT_NE(document.find("  </process>\n\n  <rules logic='AND'>\n"), std::string::npos) << document;
    EXPECT_NE(document.find("\n\n  <exclude>\n    <dir>/home</dir>\n  </exclude>\n"), std::string::npos) << document;
    EXPECT_EQ(operation.ExportXml(nullptr), 0);
}

TEST(DelOperation, XmlRoundTripAndCopies)
{
    TRV_DelOperation operation(nullptr);
    FillDelOperation(&operation);
    SavedCommand saved(ExportCommand(operation, "delete"), "DELETE");
    EXPECT_TRUE(saved.WellFormed());
    // Stops the test before a null root reaches ImportXml, which would only return 0 and hide the
    // real cause.
    ASSERT_NE(saved.Root(), nullptr);
    TRV_DelOperation read(nullptr);
    ASSERT_EQ(read.ImportXml(saved.Root()), 1);
    // Copy construction is tested along the way, since expected starts as a copy of the original.
    // Its name is then taken from the imported object, which leaves the name out of the
    // comparison.
    TRV_DelOperation expected(operation);
    expected.SetCommandName(read.GetCommandName());
    EXPECT_EQ(Stored(read), Stored(expected));

    TRV_DelOperation assigned(nullptr);
    // Assignment to an existing object is a separate statement on purpose: joined with the
    // declaration it would call the copy constructor instead.
    assigned = operation;
    EXPECT_EQ(Stored(assigned), Stored(operation));
    TRV_DelOperation content(nullptr);
    ASSERT_EQ(content.SetContent(&operation), 1);
    EXPECT_EQ(Stored(content), Stored(operation));
}

}  // namespace
