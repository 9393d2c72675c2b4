/*
 * Checks a single search action: its defaults and type keywords, its stored and XML forms, and the
 * sentences it builds for descriptions and mail subjects. FillSearchAction gives an action values
 * that differ from the defaults, and StoredSearchAction turns its whole state into text. Together
 * they show whether a read or import replaced, kept or lost a value. Setters take out-of-range
 * numbers, so the tests expect the errors from the calls that later use them: Deserialize,
 * ImportXml, ExportXml and the two text builders.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "libhbkl/settings/SettingsTestSupport.h"
#include "settings/actions/TRV_SearchAction.h"
#include "support/ReportCapture.h"
#include "xml/TRV_XmlExporter.h"

using settings_test::Body;
using settings_test::Text;
using settings_test::Xml;

namespace {

std::string StoredSearchAction(const TRV_SearchAction& action)
{
    TRV_ConfigObj object("Action", nullptr);
    action.Serialize(&object);
    return Text(&object);
}

// The values all differ from those of a new action, so a field that a call leaves alone can be
// told from one set back to its default. The quotes and the ampersand in the command make the XML
// export escape its text.
void FillSearchAction(TRV_SearchAction* action)
{
    action->SetActionId(3);
    action->SetEnable(0);
    action->SetActionOperator(TRV_SEARCH_ACTION_LESS);
    action->SetActionTrigger(25);
    action->SetTriggerMode(TRV_SEARCH_TRIGGER_MBYTES);
    action->SetActionType(TRV_SEARCH_ACTION_CUSTOM_COMMAND);
    action->SetActionValue("/usr/local/bin/notify --all 'x & y'");
}

// Gives "<failed>" for a build that returns 0, so the table of descriptions can list failures
// beside normal texts.
std::string DescriptionSearchAction(const TRV_SearchAction& action)
{
    char buffer[TRV_MAX_PATH];
    return action.BuildDescription(buffer, sizeof(buffer)) ? buffer : "<failed>";
}

TEST(SearchAction, ConstructionDefaultsAndKeywords)
{
    TRV_SearchAction action;
    EXPECT_EQ(action.IsObjectValid(), 1u);
    // A new action has no usable id yet; tests that depend on the id set it themselves.
    EXPECT_EQ(action.GetActionId(), 0xFFFFFFFFu);
    EXPECT_EQ(action.GetActionOperator(), TRV_SEARCH_ACTION_MORE);
    EXPECT_EQ(action.GetActionTrigger(), 100u);
    EXPECT_EQ(action.GetTriggerMode(), TRV_SEARCH_TRIGGER_RESULTS);
    EXPECT_EQ(action.GetActionType(), TRV_SEARCH_ACTION_EMAIL_HTML);
    EXPECT_STREQ(action.GetActionValue(), "");
    // A new action is enabled, whereas one imported from XML without an enable attribute is not.
    EXPECT_EQ(action.GetEnable(), 1);
    EXPECT_EQ(action.Validate(), 1);
    // The position in this array is the type number, so the order matters: "REPORT-PDF" has to
    // stay at 10 and "REPORT-XLS" at 11.
    const char* keywords[] = {"EMAIL-HTML", "EMAIL-TEXT", "REPORT-HTML",    "REPORT-TEXT",
                              "REPORT-CSV", "REPORT-XML", "REPORT-QRP",     "REPORT-SQL",
                              "CUSTOM-COMMAND", "USER-COMMAND", "REPORT-PDF", "REPORT-XLS"};
    for (uint32_t type = 0; type < 12; ++type)
        EXPECT_STREQ(TRV_SearchAction::GetActionTypeName(type), keywords[type]) << type;
    // 12 is the first number past the keywords and gives a fixed text instead of a null pointer.
    EXPECT_STREQ(TRV_SearchAction::GetActionTypeName(12), "INV");
}

TEST(SearchAction, StoredForm)
{
    TRV_SearchAction action;
    FillSearchAction(&action);
    TRV_ConfigObj object("Action", nullptr);
    // Left over from an earlier use of the object. It must be missing from the names below, so
    // Serialize has to clear the object before writing.
    object.AddField("Stale", "x", 0);
    ASSERT_EQ(action.Serialize(&object), 1);
    std::vector<std::string> names;
    for (const TRV_Field* field = object.GetFieldList()->GetHead(); field; field = field->GetNext())
        names.emplace_back(field->GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"ActionId", "EnableAction", "ActionOperator", "ActionTrigger",
                                               "TriggerMode", "ActionType", "ActionValue"}));
    TRV_SearchAction read;
    ASSERT_EQ(read.Deserialize(&object), 1);
    EXPECT_EQ(StoredSearchAction(read), StoredSearchAction(action));
    EXPECT_EQ(action.Serialize(nullptr), 0);
    EXPECT_EQ(read.Deserialize(nullptr), 0);

    // Each value is the first one past its valid range: operators run from 0 to 2, trigger modes
    // from 0 to 4 and types from 0 to 11.
    struct Case {
        const char* Key;
        uint32_t Value;
        const char* Message;
    } cases[] = {
        {"ActionOperator", 3, "TRV_SearchAction::Deserialize: Invalid action operator - 3"},
        {"TriggerMode", 5, "TRV_SearchAction::Deserialize: Invalid action trigger mode - 5"},
        {"ActionType", 12, "TRV_SearchAction::Deserialize: Invalid action type - 12"},
    };
    for (const Case& c : cases) {
        TRV_ConfigObj bad("Action", nullptr);
        // A valid value stored ahead of the bad one, which must not reach the action when the read
        // fails.
        bad.AddField("ActionValue", "changed", 0);
        bad.AddField(c.Key, c.Value, 0);
        std::string before = StoredSearchAction(read);
        ReportCapture capture;
        EXPECT_EQ(read.Deserialize(&bad), 0) << c.Message;
        EXPECT_TRUE(capture.Contains(c.Message)) << c.Message;
        EXPECT_EQ(StoredSearchAction(read), before) << c.Message;
    }
}

TEST(SearchAction, XmlImportDefaultsAndKeywords)
{
    // The numbers are what the getters must return after the import, in the order enable,
    // operator, trigger, mode and type.
    struct Case {
        const char* Xml;
        int32_t Enable;
        uint32_t Operator;
        uint32_t Trigger;
        uint32_t Mode;
        uint32_t Type;
        const char* Value;
    } cases[] = {
        // Without "enable" an imported action is disabled.
        {"<action type='EMAIL-TEXT'>a@b</action>", 0, 0, 100, 0, 1, "a@b"},
        {"<action enable='yes' operator='2' trigger='0' tmode='4' type='REPORT-XLS'>/r.xlsx</action>", 1, 2, 0, 4, 11,
         "/r.xlsx"},
        {"<action type='REPORT-HTML'/>", 0, 0, 100, 0, 2, ""},
        {"<action type='REPORT-TEXT'/>", 0, 0, 100, 0, 3, ""},
        {"<action type='REPORT-CSV'/>", 0, 0, 100, 0, 4, ""},
        {"<action type='REPORT-XML'/>", 0, 0, 100, 0, 5, ""},
        {"<action type='REPORT-QRP'/>", 0, 0, 100, 0, 6, ""},
        {"<action type='REPORT-SQL'/>", 0, 0, 100, 0, 7, ""},
        {"<action type='CUSTOM-COMMAND'>run</action>", 0, 0, 100, 0, 8, "run"},
        {"<action type='USER-COMMAND'>Clean</action>", 0, 0, 100, 0, 9, "Clean"},
        {"<action type='REPORT-PDF'/>", 0, 0, 100, 0, 10, ""},
        {"<action enable='1' type='EMAIL-HTML'/>", 1, 0, 100, 0, 0, ""},
    };
    for (const Case& c : cases) {
        Xml xml(c.Xml);
        ASSERT_TRUE(xml.Parsed()) << c.Xml;
        TRV_SearchAction action;
        // Starting from other values shows that missing attributes are reset and not kept: the
        // trigger goes from 25 back to 100, the operator from 1 to 0 and the mode from 3 to 0.
        FillSearchAction(&action);
        ASSERT_EQ(action.ImportXml(xml.Root()), 1) << c.Xml;
        EXPECT_EQ(action.GetEnable(), c.Enable) << c.Xml;
        EXPECT_EQ(action.GetActionOperator(), c.Operator) << c.Xml;
        EXPECT_EQ(action.GetActionTrigger(), c.Trigger) << c.Xml;
        EXPECT_EQ(action.GetTriggerMode(), c.Mode) << c.Xml;
        EXPECT_EQ(action.GetActionType(), c.Type) << c.Xml;
        EXPECT_STREQ(action.GetActionValue(), c.Value) << c.Xml;
        // The XML form carries no id, so the import has to leave the one the action already has.
        EXPECT_EQ(action.GetActionId(), 3u) << c.Xml;
    }
}

TEST(SearchAction, FailedXmlImportsLeaveTheActionUnchanged)
{
    // One value of this length is enough to pass the limit of 4095 bytes named in the message.
    const std::string longValue(TRV_MAX_PATH, 'v');
    struct Case {
        // A std::string and not a plain pointer, because the last document is put together at run
        // time and must outlive that expression.
        std::string Xml;
        const char* Message;
    } cases[] = {
        {"<action>a@b</action>", "Missing value of TYPE"},
        {"<action type='EMAIL-PDF'/>", "Unknown keyword for TYPE - EMAIL-PDF"},
        {"<action type='EMAIL-HTML' enable='maybe'/>", "TRV_SearchAction::ImportXml: Invalid search action"},
        {"<action type='EMAIL-HTML' trigger='many'/>", "TRV_SearchAction::ImportXml: Invalid search action"},
        {"<action type='EMAIL-HTML' operator='3'/>", "TRV_SearchAction::ImportXml: Invalid action operator - 3"},
        {"<action type='EMAIL-HTML' tmode='5'/>", "TRV_SearchAction::ImportXml: Invalid action trigger mode - 5"},
        {"<action type='EMAIL-HTML'>" + longValue + "</action>", "Action value longer than 4095 bytes"},
    };
    for (const Case& c : cases) {
        Xml xml(c.Xml);
        ASSERT_TRUE(xml.Parsed()) << c.Xml;
        TRV_SearchAction action;
        FillSearchAction(&action);
        // Taken after filling, so the comparison also notices an import that resets fields to
        // defaults before it finds the error.
        std::string before = StoredSearchAction(action);
        ReportCapture capture;
        EXPECT_EQ(action.ImportXml(xml.Root()), 0) << c.Xml;
        EXPECT_TRUE(capture.Contains(c.Message)) << c.Xml;
        EXPECT_EQ(StoredSearchAction(action), before) << c.Xml;
    }
    TRV_SearchAction action;
    EXPECT_EQ(action.ImportXml(nullptr), 0);
}

TEST(SearchAction, XmlExportReadsBack)
{
    TRV_SearchAction action;
    FillSearchAction(&action);
    TRV_XmlExporter exporter("16.8.24");
    ASSERT_EQ(action.ExportXml(2, &exporter), 1);
    // Level 2 gives four spaces of indent. Operator, trigger mode and enable are written as
    // numbers, while the type is written as its keyword.
    EXPECT_EQ(Body(exporter),
              "    <action enable='0' operator='1' trigger='25' tmode='3' type='CUSTOM-COMMAND'>"
              "/usr/local/bin/notify --all &apos;x &amp; y&apos;</action>\n");
    Xml xml(Body(exporter));
    ASSERT_TRUE(xml.Parsed());
    TRV_SearchAction read;
    // The stored form includes the id but the XML does not, so without this line the comparison
    // below would fail on the id alone.
    read.SetActionId(3);
    ASSERT_EQ(read.ImportXml(xml.Root()), 1);
    EXPECT_EQ(StoredSearchAction(read), StoredSearchAction(action));

    // The setter accepts 9, and the export is the call that refuses it.
    action.SetTriggerMode(9);
    ReportCapture capture;
    TRV_XmlExporter failing("16.8.24");
    EXPECT_EQ(action.ExportXml(1, &failing), 0);
    EXPECT_TRUE(capture.Contains("TRV_SearchAction::ExportXml: Invalid action trigger mode - 9"));
    EXPECT_EQ(action.ExportXml(1, nullptr), 0);
}

TEST(SearchAction, Descriptions)
{
    // "Exactly" with trigger 0 is worded as "Zero Results", but "More Than" with 0 keeps its
    // number, as in "More Than 0 MBytes". Type 7 ends without the action value, since its text
    // names no destination. The last three rows each hold one number out of range.
    struct Case {
        uint32_t Operator;
        uint32_t Trigger;
        uint32_t Mode;
        uint32_t Type;
        const char* Expected;
    } cases[] = {
        {0, 100, 0, 0, "If More Than 100 Results, Send HTML Notification To: v"},
        {1, 5, 1, 1, "If Less Than 5 Bytes, Send Text Notification To: v"},
        {2, 7, 2, 2, "If Exactly 7 KBytes, Save HTML Report To: v"},
        {2, 0, 0, 3, "If Zero Results, Save Text Report To: v"},
        {0, 0, 3, 4, "If More Than 0 MBytes, Save CSV Report To: v"},
        {0, 1, 4, 5, "If More Than 1 GBytes, Save XML Report To: v"},
        {0, 1, 0, 6, "If More Than 1 Results, Save Search Report To: v"},
        {0, 1, 0, 7, "If More Than 1 Results, Save Search Report to SQL Database"},
        {0, 1, 0, 8, "If More Than 1 Results, Execute Custom Command: v"},
        {0, 1, 0, 9, "If More Than 1 Results, Execute Harbrook Command: v"},
        {0, 1, 0, 10, "If More Than 1 Results, Save PDF Report To: v"},
        {0, 1, 0, 11, "If More Than 1 Results, Save Excel Report To: v"},
        {0, 1, 5, 0, "<failed>"},
        {3, 1, 0, 0, "<failed>"},
        {0, 1, 0, 12, "<failed>"},
    };
    for (const Case& c : cases) {
        TRV_SearchAction action;
        action.SetActionOperator(c.Operator);
        action.SetActionTrigger(c.Trigger);
        action.SetTriggerMode(c.Mode);
        action.SetActionType(c.Type);
        action.SetActionValue("v");
        // Takes in the messages of the failing rows; their wording is checked after the loop.
        ReportCapture capture;
        EXPECT_EQ(DescriptionSearchAction(action), c.Expected);
    }
    ReportCapture capture;
    TRV_SearchAction action;
    action.SetTriggerMode(5);
    DescriptionSearchAction(action);
    EXPECT_TRUE(capture.Contains("TRV_SearchAction::BuildDescription: Invalid action trigger mode - 5"));
    // Each bad number is put right before the next one is set, so every message comes from a
    // single cause.
    action.SetTriggerMode(0);
    action.SetActionOperator(4);
    DescriptionSearchAction(action);
    EXPECT_TRUE(capture.Contains("TRV_SearchAction::BuildDescription: Invalid action operator - 4"));
    action.SetActionOperator(0);
    action.SetActionType(13);
    DescriptionSearchAction(action);
    EXPECT_TRUE(capture.Contains("TRV_SearchAction::BuildDescription: Invalid action type - 13"));
}

TEST(SearchAction, EmailSubjects)
{
    // Uses the same operator and unit words as the descriptions, placed after the name of the
    // search, including "Zero Results" for exactly 0.
    struct Case {
        uint32_t Operator;
        uint32_t Trigger;
        uint32_t Mode;
        const char* Expected;
    } cases[] = {
        {0, 100, 0, "Harbrook Search Notification: Weekly - There are More Than 100 Results"},
        {1, 3, 3, "Harbrook Search Notification: Weekly - There are Less Than 3 MBytes"},
        {2, 9, 1, "Harbrook Search Notification: Weekly - There are Exactly 9 Bytes"},
        {2, 0, 0, "Harbrook Search Notification: Weekly - There are Zero Results"},
    };
    for (const Case& c : cases) {
        TRV_SearchAction action;
        action.SetActionOperator(c.Operator);
        action.SetActionTrigger(c.Trigger);
        action.SetTriggerMode(c.Mode);
        char buffer[TRV_MAX_NAME];
        ASSERT_EQ(action.BuildEmailSubject("Weekly", buffer, sizeof(buffer)), 1) << c.Expected;
        EXPECT_STREQ(buffer, c.Expected);
    }
    TRV_SearchAction action;
    char buffer[TRV_MAX_NAME];
    // One capture serves the rest of the test; the messages it looks for all differ.
    ReportCapture capture;
    action.SetTriggerMode(7);
    EXPECT_EQ(action.BuildEmailSubject("x", buffer, sizeof(buffer)), 0);
    EXPECT_TRUE(capture.Contains("TRV_SearchAction::BuildEmailSubject: Invalid action trigger mode - 7"));
    // The mode has to be valid again, or the operator error would not be the only one in the
    // action.
    action.SetTriggerMode(0);
    action.SetActionOperator(3);
    EXPECT_EQ(action.BuildEmailSubject("x", buffer, sizeof(buffer)), 0);
    EXPECT_TRUE(capture.Contains("TRV_SearchAction::BuildEmailSubject: Invalid action operator - 3"));
    // A mail header cannot carry a line break.
    action.SetActionOperator(0);
    // The break is in the name passed by the caller, so the check has to cover the arguments as
    // well as the action's own values.
    EXPECT_EQ(action.BuildEmailSubject("x\r\nBcc: all@example.org", buffer, sizeof(buffer)), 0);
    EXPECT_TRUE(capture.Contains("e-mail subject holds a line break"));
    // Twelve bytes hold 11 characters and the terminating null, hence "Harbrook Se". The call
    // returns 0, but the buffer still ends properly and holds the start of the subject.
    EXPECT_EQ(action.BuildEmailSubject("x", buffer, 12), 0);
    EXPECT_STREQ(buffer, "Harbrook Se");
}

}  // namespace
