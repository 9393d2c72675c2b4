/*
 * Checks the settings of a disk monitor command along the ways they enter and leave an object:
 * construction, the stored config object, the command XML and copying. A test fills an operation
 * with FillMonOperation or leaves it as constructed, sends it along one of these ways and compares
 * what arrives. Stored() gives a comparable form of an operation, so whole objects can be compared
 * at once. Settings without an XML form are carried over by hand before a round trip is compared.
 * Imports follow an all-or-nothing rule: one that returns 0 leaves the earlier settings in place.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "libhbkl/settings/OperationFills.h"
#include "libhbkl/settings/OperationTestSupport.h"
#include "libhbkl/settings/SettingsTestSupport.h"
#include "settings/TRV_MonOperation.h"
#include "support/ReportCapture.h"

using operation_test::FillMonOperation;
using operation_test::FieldNames;
using operation_test::SavedCommand;
using operation_test::SetRules;
using operation_test::Stored;
using settings_test::ExportCommand;
using settings_test::Xml;

namespace {

TEST(MonOperation, ConstructionDefaults)
{
    TRV_MonOperation operation(nullptr);
    EXPECT_EQ(operation.IsObjectValid(), 1u);
    EXPECT_EQ(operation.GetAutoStart(), 0);
    EXPECT_EQ(operation.GetRecursive(), 1);
    EXPECT_EQ(operation.GetMaxChange(), 10000u);
    // 383 is 0x17F, the sum of the eight change kinds that have a detect name; bit 0x80 is not
    // among them.
    EXPECT_EQ(operation.GetFlags(), 383u);
    EXPECT_STREQ(operation.GetReportTitle(), "Disk Change Monitoring Report");
    EXPECT_EQ(operation.GetEnableActions(), 0);
    // The rate and timeout values are preset although both triggers are off, so switching one on
    // starts from 1000 per minute or from 24 hours.
    const tagTRV_MON_TRIGGER_OPTIONS* triggers = operation.GetTriggerOptions();
    EXPECT_EQ(triggers->ActionChangeCount, 1000u);
    EXPECT_EQ(triggers->TriggerChangeRate, 0);
    EXPECT_EQ(triggers->ChangeRateValue, 1000u);
    EXPECT_EQ(triggers->ChangeRateUnits, TRV_MON_RATE_PER_MINUTE);
    EXPECT_EQ(triggers->TriggerTimeout, 0);
    EXPECT_EQ(triggers->TimeoutValue, 24u);
    EXPECT_EQ(triggers->TimeoutUnits, TRV_MON_TIME_HOURS);
    EXPECT_EQ(operation.GetSaveReport(), 0);
    EXPECT_EQ(operation.GetReportType(), 0u);
    EXPECT_STREQ(operation.GetReportFile(), "");
    EXPECT_EQ(operation.GetExecuteUserCommand() + operation.GetExecuteCustomCommand() + operation.GetSendNotification(),
              0);
    EXPECT_STREQ(operation.GetEmailSubject(), "Harbrook Disk Monitor Notification");
    EXPECT_EQ(operation.GetEmailFormat(), 0u);
    // The platform's process options, untouched.
    EXPECT_EQ(operation.GetProcessOptions()->GetStreamCount(), 1u);

    // The dialog edits the triggers in place.
    operation.GetTriggerOptions()->TimeoutValue = 3;
    // The value is read back through a different getter, so GetTriggerOptions must hand out the
    // operation's own structure. If it returned a copy, this would still be 24.
    EXPECT_EQ(operation.GetTriggerTimeoutValue(), 3u);
}

TEST(MonOperation, DetectTexts)
{
    // Names are written in ascending bit order with one space between them: 0x11 is 0x1 plus 0x10
    // and gives "FNAME MTIME". Bits without a name are skipped and are no error, so 0x80, 0x200
    // and 0x2 together give just "DNAME".
    const std::pair<uint32_t, const char*> cases[] = {
        {0x17F, "FNAME DNAME ATTR SIZE MTIME ATIME CTIME SECURITY"},
        {0x11, "FNAME MTIME"},
        {0x100, "SECURITY"},
        {0, ""},
        {0x80 | 0x200 | 0x2, "DNAME"},
    };
    for (const auto& [flags, text] : cases) {
        char buffer[TRV_MAX_NAME];
        // The buffer starts uninitialised, so the test has to stop when the build fails; the
        // comparison below would read undefined characters.
        ASSERT_EQ(TRV_MonOperation::BuildDetectString(flags, buffer, sizeof(buffer)), 1);
        EXPECT_STREQ(buffer, text) << flags;
    }
}

TEST(MonOperation, StoredForm)
{
    TRV_MonOperation operation(nullptr);
    FillMonOperation(&operation);
    TRV_ConfigObj object("CommandData", nullptr);
    ASSERT_EQ(operation.Serialize(&object), 1);
    // The order is checked too: the monitor's own fields come first, then the six written by
    // TRV_Operation, from "CommandId" to "Rules". A field added to Serialize needs its name added
    // here at the same place.
    EXPECT_EQ(FieldNames(object),
              (std::vector<std::string>{
                  "Recursive", "Flags", "AutoStart", "MaxChange", "ReportTitle", "EnableActions", "ActionChangeCount",
                  "TriggerChangeRate", "TriggerChangeRateValue", "TriggerChangeRateUnits", "TriggerTimeout",
                  "TriggerTimeoutValue", "TriggerTimeoutUnits", "SaveReport", "ReportType", "ReportFile",
                  "ExecuteUserCommand", "UserCommandName", "ExecuteCustomCommand", "CustomCommandName",
                  "SendNotification", "EmailAddress", "EmailSubject", "EmailFormat", "CommandId", "CommandName",
                  "InputsMode", "ProcessOptions", "ExcludeDirs", "Rules"}));
    TRV_MonOperation read(nullptr);
    ASSERT_EQ(read.Deserialize(&object), 1);
    EXPECT_EQ(Stored(read), Stored(operation));

    // The capture has to exist before the failing calls, since it is what the messages are looked
    // up in.
    ReportCapture capture;
    EXPECT_EQ(operation.Serialize(nullptr), 0);
    EXPECT_TRUE(capture.Contains("TRV_MonOperation::Serialize: invalid config object."));
    EXPECT_EQ(read.Deserialize(nullptr), 0);
    EXPECT_TRUE(capture.Contains("TRV_MonOperation::Deserialize: invalid config object."));

    // An object with a single field stands for a configuration that lacks the others. Loading it
    // must succeed and leave the absent fields at their construction values, so the result equals
    // a new operation with just MaxChange set to 7.
    TRV_ConfigObj older("CommandData", nullptr);
    older.AddField("MaxChange", 7u, 0);
    TRV_MonOperation fresh(nullptr);
    ASSERT_EQ(fresh.Deserialize(&older), 1);
    TRV_MonOperation expected(nullptr);
    expected.SetMaxChange(7);
    EXPECT_EQ(Stored(fresh), Stored(expected));
}

TEST(MonOperation, XmlImportDefaults)
{
    Xml xml("<monitor><detect>FNAME</detect></monitor>");
    TRV_MonOperation operation(nullptr);
    // Starting from filled settings shows which ones an import resets and which it leaves alone;
    // on a new operation the two would look the same.
    FillMonOperation(&operation);
    operation.GetProcessOptions()->SetStreamCount(5);
    ASSERT_EQ(operation.ImportXml(xml.Root()), 1);
    EXPECT_EQ(operation.GetFlags(), TRV_MON_CHANGE_FILE_NAME);
    // An absent RECURSIVE or AUTO-START goes back to its construction value, here 1 and 0 where
    // the filled operation has 0 and 1. Absent rules and exclusions become empty lists.
    EXPECT_EQ(operation.GetRecursive(), 1);
    EXPECT_EQ(operation.GetAutoStart(), 0);
    EXPECT_EQ(operation.GetRuleCount(), 0u);
    EXPECT_EQ(operation.GetExcludeDirs()->GetFieldCount(), 0u);
    // Without "ACTIONS" the actions stay as they were.
    EXPECT_EQ(operation.GetEnableActions(), 1);
    EXPECT_EQ(operation.GetTriggerChanges(), 250u);
    EXPECT_EQ(operation.GetSendNotification(), 1);
    // No XML form: kept.
    EXPECT_EQ(operation.GetProcessOptions()->GetStreamCount(), 5u);
    EXPECT_EQ(operation.GetProcessOptions()->GetFileDelay(), 20u);
    // 500 and the title below come from FillMonOperation. An import that reset them would leave
    // 10000 and "Disk Change Monitoring Report".
    EXPECT_EQ(operation.GetMaxChange(), 500u);
    EXPECT_STREQ(operation.GetReportTitle(), "Changes <today>");
}

// The detect cases show that names may come out of order, repeat, and be separated by runs of
// blanks and tabs. FNAME is 1 and MTIME 16, giving 17; SECURITY is 256 and CTIME 64, giving 320
// with the second CTIME adding nothing.
TEST(MonOperation, XmlImportOfEachElement)
{
    using Read = std::function<std::string(const TRV_MonOperation&)>;
    auto n = [](uint32_t value) { return std::to_string(value); };
    // ImportXml refuses a monitor element without DETECT, so the cases about other elements put
    // this one in front.
    const std::string detect = "<detect>SIZE</detect>";
    // Value joins the settings a case is about into one string, with numbers run together in
    // reading order. In "152,130" the rate trigger is 1 with value 5 and units 2, and the timeout
    // trigger is 1 with value 3 and units 0.
    struct Case {
        std::string Body;
        Read Value;
        std::string Expected;
    } cases[] = {
        {"<detect>MTIME FNAME</detect>", [&](const auto& o) { return n(o.GetFlags()); }, "17"},
        {"<detect>  SECURITY\tCTIME  CTIME </detect>", [&](const auto& o) { return n(o.GetFlags()); }, "320"},
        {"<detect></detect>", [&](const auto& o) { return n(o.GetFlags()); }, "0"},
        {detect + "<recursive>no</recursive><auto-start>yes</auto-start>",
         [](const auto& o) { return std::to_string(o.GetRecursive()) + std::to_string(o.GetAutoStart()); }, "01"},
        {detect + "<actions/>",
         [&](const auto& o) {
             // An empty ACTIONS element still switches the actions on. Its absent change count
             // becomes 4294967295, not the constructed 1000, while rate and timeout take their
             // construction values: "010001" reads as 0, 1000, 1 and "0242" as 0, 24, 2.
             const tagTRV_MON_TRIGGER_OPTIONS* t = o.GetTriggerOptions();
             return std::to_string(o.GetEnableActions()) + "," + n(t->ActionChangeCount) + "," +
                    std::to_string(t->TriggerChangeRate) + n(t->ChangeRateValue) + n(t->ChangeRateUnits) + "," +
                    std::to_string(t->TriggerTimeout) + n(t->TimeoutValue) + n(t->TimeoutUnits) + "," +
                    std::to_string(o.GetSaveReport() + o.GetExecuteUserCommand() + o.GetExecuteCustomCommand() +
                                   o.GetSendNotification());
         },
         "1,4294967295,010001,0242,0"},
        {detect + "<actions changes='-1' trate='yes' rvalue='5' runits='2' ttime='1' tvalue='3' tunits='0'/>",
         [&](const auto& o) {
             // The count is unsigned, so "-1" sets all 32 bits and reads back as 4294967295. The
             // trigger switches accept "yes" as well as "1".
             const tagTRV_MON_TRIGGER_OPTIONS* t = o.GetTriggerOptions();
             return n(t->ActionChangeCount) + "," + std::to_string(t->TriggerChangeRate) + n(t->ChangeRateValue) +
                    n(t->ChangeRateUnits) + "," + std::to_string(t->TriggerTimeout) + n(t->TimeoutValue) +
                    n(t->TimeoutUnits);
         },
         "4294967295,152,130"},
        {detect + "<actions changes='10'><report format='2'>/r.csv</report></actions>",
         [&](const auto& o) { return std::to_string(o.GetSaveReport()) + n(o.GetReportType()) + o.GetReportFile(); },
         "12/r.csv"},
        {detect + "<actions changes='10'><user-command>Backup</user-command>"
                  "<custom-command>/bin/x -y</custom-command></actions>",
         [](const auto& o) {
             // Both commands can be on together; the presence of an element with text is what sets
             // its switch.
             return std::to_string(o.GetExecuteUserCommand()) + o.GetUserCommandName() + "," +
                    std::to_string(o.GetExecuteCustomCommand()) + o.GetCustomCommandName();
         },
         "1Backup,1/bin/x -y"},
        {detect + "<actions changes='10'><email>a@example.org</email></actions>",
         [&](const auto& o) {
             // Subject and format are optional attributes. Without them the import uses the
             // constructed subject and format 0.
             return std::to_string(o.GetSendNotification()) + o.GetEmailAddress() + "," + o.GetEmailSubject() + "," +
                    n(o.GetEmailFormat());
         },
         "1a@example.org,Harbrook Disk Monitor Notification,0"},
        {detect + "<actions changes='10'><email subject='S &amp; T' format='6'>b@example.org</email></actions>",
         [&](const auto& o) { return std::string(o.GetEmailSubject()) + "," + n(o.GetEmailFormat()); }, "S & T,6"},
        {detect + "<rules logic='OR'><extension>doc</extension></rules><exclude><dir>/x</dir></exclude>",
         [](const auto& o) {
             return std::to_string(o.GetRuleCount()) + std::to_string(o.GetExcludeDirs()->GetFieldCount());
         },
         "11"},
        // A malformed process element is not read at all.
        {detect + "<process><stream-count>x</stream-count></process>",
         [&](const auto& o) { return n(o.GetProcessOptions()->GetStreamCount()); }, "1"},
    };
    for (const Case& c : cases) {
        Xml xml("<monitor>" + c.Body + "</monitor>");
        // Text that is not well-formed XML stops the test here, so a typing error in a case cannot
        // pass for a result of the import.
        ASSERT_TRUE(xml.Parsed()) << c.Body;
        // A new operation for each case keeps settings imported by one case out of the next.
        TRV_MonOperation operation(nullptr);
        ASSERT_EQ(operation.ImportXml(xml.Root()), 1) << c.Body;
        EXPECT_EQ(c.Value(operation), c.Expected) << c.Body;
    }

    // "ACTIONS" without "EMAIL" leaves the notification as it was.
    Xml noMail("<monitor><detect>SIZE</detect><actions changes='1'/></monitor>");
    TRV_MonOperation operation(nullptr);
    // Notification is off in a new operation, so only a filled one can show that the import leaves
    // it on.
    FillMonOperation(&operation);
    ASSERT_EQ(operation.ImportXml(noMail.Root()), 1);
    EXPECT_EQ(operation.GetSendNotification(), 1);
    EXPECT_STREQ(operation.GetEmailAddress(), "ops@example.org");
}

TEST(MonOperation, FailedXmlImportsLeaveTheSettingsUnchanged)
{
    const std::string detect = "<detect>SIZE</detect>";
    // Detect names are case-sensitive and a comma does not separate them. Text of TRV_MAX_NAME
    // characters leaves no room for a terminator and is refused, not cut short. A value that
    // cannot be read gives a message naming its element, while a number outside the accepted set,
    // such as rate units 3 or e-mail format 7, is reported with the number itself.
    struct Case {
        std::string Body;
        const char* Message;
    } cases[] = {
        {"<recursive>no</recursive>", "Disk monitor DETECT section is missing"},
        {"<detect>FNAME mtime</detect>", "Invalid disk monitor detect flag - mtime"},
        {"<detect>FNAME,MTIME</detect>", "Invalid disk monitor detect flag - FNAME,MTIME"},
        {"<detect>" + std::string(TRV_MAX_NAME, 'F') + "</detect>",
         "TRV_MonOperation::ImportXml: Invalid element - DETECT"},
        {detect + "<recursive>sometimes</recursive>", "TRV_MonOperation::ImportXml: Invalid element - RECURSIVE"},
        {detect + "<auto-start>2</auto-start>", "TRV_MonOperation::ImportXml: Invalid element - AUTO-START"},
        {detect + "<rules logic='NAND'/>", "Unsupported rules logic - NAND"},
        {detect + "<exclude><dir/></exclude>", "Excluded directory is empty"},
        {detect + "<actions changes='many'/>", "TRV_MonOperation::ImportXml: Invalid element - ACTIONS"},
        {detect + "<actions trate='maybe'/>", "TRV_MonOperation::ImportXml: Invalid element - ACTIONS"},
        {detect + "<actions runits='3'/>", "TRV_MonOperation::ImportXml: Invalid change rate units - 3"},
        {detect + "<actions tunits='5'/>", "TRV_MonOperation::ImportXml: Invalid timeout units - 5"},
        {detect + "<actions><report format='x'>/r</report></actions>", "Invalid report element - REPORT"},
        {detect + "<actions><report format='8'>/r</report></actions>",
         "TRV_MonOperation::ImportXml: Invalid report type - 8"},
        {detect + "<actions><user-command></user-command></actions>",
         "TRV_MonOperation::ImportXml: USER-COMMAND value is missing"},
        {detect + "<actions><custom-command/></actions>",
         "TRV_MonOperation::ImportXml: CUSTOM-COMMAND value is missing"},
        {detect + "<actions><custom-command>" + std::string(TRV_MAX_NAME, 'c') + "</custom-command></actions>",
         "TRV_MonOperation::ImportXml: Invalid element - CUSTOM-COMMAND"},
        {detect + "<actions><email subject='S'></email></actions>",
         "TRV_MonOperation::ImportXml: EMAIL value is missing"},
        {detect + "<actions><email format='html'>a@b</email></actions>",
         "TRV_MonOperation::ImportXml: Invalid element - EMAIL"},
        {detect + "<actions><email format='7'>a@b</email></actions>",
         "TRV_MonOperation::ImportXml: Invalid e-mail format - 7"},
    };
    for (const Case& c : cases) {
        Xml xml("<monitor>" + c.Body + "</monitor>");
        ASSERT_TRUE(xml.Parsed()) << c.Body;
        TRV_MonOperation operation(nullptr);
        FillMonOperation(&operation);
        // The snapshot is taken after filling and before the import, so the comparison below
        // covers all stored settings, not just the one a case gets wrong.
        std::string before = Stored(operation);
        ReportCapture capture;
        EXPECT_EQ(operation.ImportXml(xml.Root()), 0) << c.Body;
        EXPECT_TRUE(capture.Contains(c.Message)) << c.Body;
        // In the cases that start with a valid DETECT of SIZE, the filled flags must survive as
        // well. New values may therefore be applied only once the whole element has been read
        // without error.
        EXPECT_EQ(Stored(operation), before) << c.Body;
    }
    TRV_MonOperation operation(nullptr);
    EXPECT_EQ(operation.ImportXml(nullptr), 0);
}

TEST(MonOperation, XmlExportForm)
{
    TRV_MonOperation operation(nullptr);
    // With no flags set an empty DETECT is still written, because a monitor element without one
    // could not be imported again.
    operation.SetFlags(0);
    // Triggers set, actions off: no actions element.
    operation.SetTriggerTimeout(1);
    std::string plain = ExportCommand(operation, "monitor");
    EXPECT_NE(plain.find("<monitor name='Test'>\n\n"
                         "  <detect></detect>\n"
                         "  <recursive>yes</recursive>\n"
                         "  <auto-start>no</auto-start>\n"
                         "\n"
                         "</monitor>\n"),
              std::string::npos)
        << plain;
    // The base TRV_Operation export writes a process element even for default options; the
    // monitor's export leaves it out.
    EXPECT_EQ(plain.find("<process>"), std::string::npos);

    FillMonOperation(&operation);
    std::string document = ExportCommand(operation, "monitor");
    // The expected text includes indentation and blank lines, so a change in layout fails the test
    // as well as a change in values.
    const char* expected =
        "  <detect>FNAME MTIME SECURITY</detect>\n"
        "  <recursive>no</recursive>\n"
        "  <auto-start>yes</auto-start>\n"
        "\n"
        "  <rules logic='AND'>\n";
    EXPECT_NE(document.find(expected), std::string::npos) << document;
    // The trigger switches are written as 1, where the elements above use yes and no. Markup
    // characters are escaped in element text and in attribute values alike.
    const char* actions =
        "  <exclude>\n"
        "    <dir>/tmp</dir>\n"
        "  </exclude>\n"
        "\n"
        "  <actions changes='250' trate='1' rvalue='30' runits='0' ttime='1' tvalue='15' tunits='1'>\n"
        "    <report format='5'>/srv/reports/changes &amp; more.xml</report>\n"
        "    <user-command>Weekly &apos;Backup&apos;</user-command>\n"
        "    <custom-command>/usr/local/bin/notify --quiet</custom-command>\n"
        "    <email subject='Disk &lt;changes&gt;' format='1'>ops@example.org</email>\n"
        "  </actions>\n";
    EXPECT_NE(document.find(actions), std::string::npos) << document;
    for (const char* absent : {"<process>", "report-title", "max-change"})
        EXPECT_EQ(document.find(absent), std::string::npos) << absent;

    // All bits of the change count: written signed.
    operation.SetTriggerChanges(0xFFFFFFFF);
    // 0xFFFFFFFF taken as a signed 32-bit number is -1, and ImportXml turns that back into
    // 4294967295.
    EXPECT_NE(ExportCommand(operation, "monitor").find("<actions changes='-1' "), std::string::npos);
    // An action switched on without its text is left out.
    operation.SetUserCommandName("");
    // The import refuses a USER-COMMAND without text, so writing one would produce a command file
    // that cannot be loaded.
    EXPECT_EQ(ExportCommand(operation, "monitor").find("<user-command>"), std::string::npos);
    EXPECT_EQ(operation.ExportXml(nullptr), 0);
}

TEST(MonOperation, XmlRoundTrip)
{
    TRV_MonOperation operation(nullptr);
    FillMonOperation(&operation);
    // The largest count takes the round trip through its written form "-1".
    operation.SetTriggerChanges(0xFFFFFFFF);
    // The element is written in lower case and looked up in upper case.
    SavedCommand saved(ExportCommand(operation, "monitor"), "MONITOR");
    EXPECT_TRUE(saved.WellFormed());
    ASSERT_NE(saved.Root(), nullptr);
    TRV_MonOperation read(nullptr);
    ASSERT_EQ(read.ImportXml(saved.Root()), 1);
    // The report title, the maximum change count and the process options
    // have no XML form.
    TRV_MonOperation expected(operation);
    expected.SetReportTitle(read.GetReportTitle());
    expected.SetMaxChange(read.GetMaxChange());
    // FillMonOperation sets a file delay of 20, while the operation read back still has the 0 it
    // was constructed with.
    expected.GetProcessOptions()->SetFileDelay(0);
    expected.SetCommandId(read.GetCommandId());
    EXPECT_EQ(Stored(read), Stored(expected));

    // Every single change kind, and none.
    for (uint32_t flags : {0u, 0x1u, 0x2u, 0x4u, 0x8u, 0x10u, 0x20u, 0x40u, 0x100u, 0x17Fu}) {
        TRV_MonOperation one(nullptr);
        one.SetFlags(flags);
        Xml xml(ExportCommand(one, "monitor"));
        ASSERT_TRUE(xml.Parsed());
        TRV_MonOperation back(nullptr);
        // All kinds are set beforehand, so an import that added to the old flags instead of
        // replacing them would fail for every value except 0x17F.
        back.SetFlags(0x17F);
        ASSERT_EQ(back.ImportXml(xml.Root()), 1) << flags;
        EXPECT_EQ(back.GetFlags(), flags);
    }
}

TEST(MonOperation, Copies)
{
    TRV_MonOperation operation(nullptr);
    FillMonOperation(&operation);
    TRV_MonOperation copy(operation);
    EXPECT_EQ(copy.IsObjectValid(), 1u);
    EXPECT_EQ(Stored(copy), Stored(operation));
    TRV_MonOperation assigned(nullptr);
    assigned = operation;
    EXPECT_EQ(Stored(assigned), Stored(operation));
    TRV_MonOperation content(nullptr);
    // Copy constructor, assignment and SetContent must agree on the stored settings; a new member
    // has to be carried by all three.
    ASSERT_EQ(content.SetContent(&operation), 1);
    EXPECT_EQ(Stored(content), Stored(operation));
}

}  // namespace

// The action that writes rows into the user's own table ("ReportType" 9,
// the table named by "ReportFile") loads, imports and goes back out as it
// came.
TEST(MonOperation, TheUserTableActionLoadsAndImports)
{
    TRV_MonOperation saved(nullptr);
    saved.SetSaveReport(1);
    // Type 9 is accepted although the import refuses 8, so the valid report types are not one
    // unbroken range and a simple upper limit could not check them.
    saved.SetReportType(9);
    saved.SetReportFile("Mon_Rows");
    TRV_ConfigObj object("CommandData", nullptr);
    ASSERT_EQ(saved.Serialize(&object), 1);
    TRV_MonOperation loaded(nullptr);
    ASSERT_EQ(loaded.Deserialize(&object), 1);
    EXPECT_EQ(loaded.GetReportType(), 9u);
    EXPECT_STREQ(loaded.GetReportFile(), "Mon_Rows");

    Xml xml("<monitor><detect>FNAME</detect><actions changes='5'><report format='9'>Mon_Rows</report></actions>"
            "</monitor>");
    TRV_MonOperation imported(nullptr);
    ASSERT_EQ(imported.ImportXml(xml.Root()), 1);
    EXPECT_EQ(imported.GetReportType(), 9u);
    // The REPORT element alone switches saving on; there is no separate attribute for it.
    EXPECT_EQ(imported.GetSaveReport(), 1);
    EXPECT_STREQ(imported.GetReportFile(), "Mon_Rows");
}
