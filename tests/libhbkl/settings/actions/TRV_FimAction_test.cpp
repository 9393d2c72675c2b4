/*
 * Tests a single TRV_FimAction: its type keywords, its descriptions, its stored form and its XML
 * element. A table of all 13 types ties number, keyword and description together and reads each
 * keyword back to its number. Unknown types are refused on every path tested, and a failed read or
 * import must leave the action's stored text as it was.
 */
#include <gtest/gtest.h>

#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "libhbkl/settings/SettingsTestSupport.h"
#include "settings/actions/TRV_FimAction.h"
#include "support/ReportCapture.h"
#include "xml/TRV_XmlExporter.h"

using settings_test::Body;
using settings_test::Text;
using settings_test::Xml;

namespace {

// Gives one string for the whole action, so the tests can compare every stored field at once.
std::string StoredFimAction(const TRV_FimAction& action)
{
    TRV_ConfigObj object("Action", nullptr);
    action.Serialize(&object);
    return Text(&object);
}

// Builds the text in a local buffer, which is copied into the returned string before it goes away.
// A result of 0 becomes a marker that no real description equals.
std::string DescriptionFimAction(const TRV_FimAction& action)
{
    char buffer[512];
    return action.BuildDescription(buffer, sizeof(buffer)) ? buffer : "<failed>";
}

}  // namespace

TEST(FimAction, ConstructionDefaults)
{
    TRV_FimAction action;
    EXPECT_EQ(action.IsObjectValid(), 1u);
    // An action made on its own has the highest 32-bit value as its id, which keeps it apart from
    // the ids a list gives out, counting from 0.
    EXPECT_EQ(action.GetActionId(), 0xFFFFFFFFu);
    EXPECT_EQ(action.GetActionTrigger(), 1u);
    EXPECT_EQ(action.GetActionType(), TRV_FIM_ACTION_EMAIL_HTML);
    EXPECT_STREQ(action.GetActionValue(), "");
    EXPECT_EQ(action.GetEnable(), 1);
}

TEST(FimAction, KeywordsAndDescriptions)
{
    // Type 11 is the odd one: its description leaves out the value "v", although one is set.
    const struct {
        uint32_t Type;
        const char* Keyword;
        const char* DescriptionFimAction;
    } cases[] = {
        {0, "EMAIL-HTML", "Send HTML Notification To: v"},
        {1, "EMAIL-TEXT", "Send Text Notification To: v"},
        {2, "EVENT-LOG-ERROR", "Send Error to System Event Log: v"},
        {3, "EVENT-LOG-WARNING", "Send Warning to System Event Log: v"},
        {4, "EVENT-LOG-MESSAGE", "Send Message to System Event Log: v"},
        {5, "USER-CMD", "Execute User Command: v"},
        {6, "CUSTOM-CMD", "Execute Custom Command: v"},
        {7, "REPORT-HTML", "Save HTML Report To: v"},
        {8, "REPORT-TEXT", "Save Text Report To: v"},
        {9, "REPORT-CSV", "Save CSV Report To: v"},
        {10, "REPORT-XML", "Save XML Report To: v"},
        {11, "REPORT-SQL", "Save Report to SQL Database"},
        {12, "REPORT-PDF", "Save PDF Report To: v"},
    };
    for (const auto& c : cases) {
        TRV_FimAction action;
        action.SetActionType(c.Type);
        action.SetActionValue("v");
        EXPECT_STREQ(action.GetActionTypeName(), c.Keyword);
        // The name on the left is the helper function; the one on the right is the table's field
        // of the same name.
        EXPECT_EQ(DescriptionFimAction(action), c.DescriptionFimAction);
        EXPECT_EQ(action.Validate(), 1);
        // The keyword reads back as its type.
        Xml xml(std::string("<action type='") + c.Keyword + "'>v</action>");
        TRV_FimAction read;
        // Reading the keyword through ImportXml guards against the table of names and the lookup
        // falling out of step.
        ASSERT_EQ(read.ImportXml(xml.Root()), 1) << c.Keyword;
        EXPECT_EQ(read.GetActionType(), c.Type);
    }
    TRV_FimAction action;
    // The last valid type is 12, so this is the first number past the table. The name lookup
    // answers "INV", while the description and Validate both fail.
    action.SetActionType(13);
    EXPECT_STREQ(action.GetActionTypeName(), "INV");
    ReportCapture capture;
    EXPECT_EQ(DescriptionFimAction(action), "<failed>");
    EXPECT_TRUE(capture.Contains("Invalid action type - 13"));
    EXPECT_EQ(action.Validate(), 0);

    // A description cut to the buffer fails.
    action.SetActionType(TRV_FIM_ACTION_EMAIL_TEXT);
    // The full text would take 42 characters, 27 for the wording and 15 for the address, against a
    // buffer of 10 bytes.
    action.SetActionValue("ops@example.org");
    char small[10];
    EXPECT_EQ(action.BuildDescription(small, sizeof(small)), 0);
}

TEST(FimAction, StoredForm)
{
    TRV_FimAction action;
    action.SetActionId(4);
    action.SetActionTrigger(5);
    action.SetActionType(TRV_FIM_ACTION_CUSTOM_CMD);
    action.SetActionValue("/usr/local/bin/notify --all");
    action.SetEnable(0);
    TRV_ConfigObj object("Action", nullptr);
    // A leftover field shows that Serialize empties the object before writing. Without that, old
    // keys would stay on in an object that is used again.
    object.AddField("Stale", "x", 0);
    ASSERT_EQ(action.Serialize(&object), 1);
    EXPECT_EQ(Text(&object), StoredFimAction(action));
    EXPECT_FALSE(object.IsFieldExists("Stale"));
    for (const char* key : {"ActionId", "EnableAction", "ActionTrigger", "ActionType", "ActionValue"})
        EXPECT_TRUE(object.IsFieldExists(key)) << key;

    TRV_FimAction read;
    ASSERT_EQ(read.Deserialize(&object), 1);
    EXPECT_EQ(StoredFimAction(read), StoredFimAction(action));

    // Absent keys keep their values; a type outside the table changes
    // nothing.
    TRV_ConfigObj partial("Action", nullptr);
    partial.AddField("ActionTrigger", 9u, 0);
    ASSERT_EQ(read.Deserialize(&partial), 1);
    EXPECT_EQ(read.GetActionTrigger(), 9u);
    EXPECT_EQ(read.GetActionType(), TRV_FIM_ACTION_CUSTOM_CMD);
    std::string before = StoredFimAction(read);
    TRV_ConfigObj bad("Action", nullptr);
    // The trigger is valid and comes before the bad type. It must stay at 9, so nothing may be
    // applied until the type has been checked.
    bad.AddField("ActionTrigger", 2u, 0);
    bad.AddField("ActionType", 20u, 0);
    ReportCapture capture;
    EXPECT_EQ(read.Deserialize(&bad), 0);
    EXPECT_TRUE(capture.Contains("TRV_FimAction::Deserialize: Invalid action type - 20"));
    EXPECT_EQ(StoredFimAction(read), before);
    EXPECT_EQ(read.Deserialize(nullptr), 0);
    EXPECT_EQ(action.Serialize(nullptr), 0);
}

TEST(FimAction, XmlImport)
{
    // A missing enable means 0 here, although a newly built action is enabled. Both 'yes' and '1'
    // turn it on, a trigger of 0 is accepted, and the type keyword is matched without regard to
    // case, as 'user-cmd' shows.
    const struct {
        const char* Element;
        int32_t Enable;
        uint32_t Trigger;
        uint32_t Type;
        const char* Value;
    } cases[] = {
        {"<action type='EMAIL-TEXT'>a@example.org</action>", 0, 1, 1, "a@example.org"},
        {"<action enable='yes' trigger='5' type='user-cmd'>Nightly</action>", 1, 5, 5, "Nightly"},
        {"<action enable='1' trigger='0' type='REPORT-PDF'>/srv/r.pdf</action>", 1, 0, 12, "/srv/r.pdf"},
        {"<action enable='0' type='REPORT-SQL'></action>", 0, 1, 11, ""},
    };
    for (const auto& c : cases) {
        Xml xml(c.Element);
        ASSERT_TRUE(xml.Parsed()) << c.Element;
        TRV_FimAction action;
        ASSERT_EQ(action.ImportXml(xml.Root()), 1) << c.Element;
        EXPECT_EQ(action.GetEnable(), c.Enable) << c.Element;
        EXPECT_EQ(action.GetActionTrigger(), c.Trigger) << c.Element;
        EXPECT_EQ(action.GetActionType(), c.Type) << c.Element;
        EXPECT_STREQ(action.GetActionValue(), c.Value) << c.Element;
    }

    // A string of TRV_MAX_PATH characters leaves no room for a terminator in a buffer of that
    // size. The import must refuse it and not cut it short.
    const std::string longValue(TRV_MAX_PATH, 'v');
    const struct {
        std::string Element;
        const char* Message;
    } failures[] = {
        {"<action enable='1'>x</action>", "TRV_FimAction::ImportXml: Invalid property - TYPE"},
        {"<action type='SEND-PDF'>x</action>", "TRV_FimAction::ImportXml: Invalid property - TYPE"},
        {"<action enable='maybe' type='USER-CMD'>x</action>", "TRV_FimAction::ImportXml: Invalid property - ENABLE"},
        {"<action trigger='many' type='USER-CMD'>x</action>", "TRV_FimAction::ImportXml: Invalid property - TRIGGER"},
        {"<action type='USER-CMD'>" + longValue + "</action>", "Action value longer than 4095 bytes"},
    };
    for (const auto& c : failures) {
        Xml xml(c.Element);
        ASSERT_TRUE(xml.Parsed());
        TRV_FimAction action;
        // Values other than the defaults, so an import that resets or half applies its input
        // before failing shows in the comparison.
        action.SetActionValue("kept");
        action.SetActionTrigger(7);
        std::string before = StoredFimAction(action);
        ReportCapture capture;
        EXPECT_EQ(action.ImportXml(xml.Root()), 0) << c.Message;
        EXPECT_TRUE(capture.Contains(c.Message)) << c.Message;
        EXPECT_EQ(StoredFimAction(action), before) << c.Message;
    }
}

TEST(FimAction, XmlExportAndBack)
{
    TRV_FimAction action;
    action.SetActionTrigger(3);
    action.SetActionType(TRV_FIM_ACTION_EVENT_LOG_WARNING);
    // Angle brackets, an ampersand and quotes all need escaping in the element's text. The read
    // back below then proves that they are turned into the plain characters again.
    action.SetActionValue("Files <changed> & 'moved'");
    TRV_XmlExporter exporter("16.8.24");
    // The level sets the indent at two spaces each, so level 2 gives four.
    ASSERT_EQ(action.ExportXml(2, &exporter), 1);
    std::string text = Body(exporter);
    EXPECT_EQ(text, "    <action enable='1' trigger='3' type='EVENT-LOG-WARNING'>Files &lt;changed&gt; &amp; "
                    "&apos;moved&apos;</action>\n");
    Xml xml(text);
    ASSERT_TRUE(xml.Parsed());
    TRV_FimAction read;
    // The XML has no id, so it is copied across by hand to let the stored forms match.
    read.SetActionId(action.GetActionId());
    ASSERT_EQ(read.ImportXml(xml.Root()), 1);
    EXPECT_EQ(StoredFimAction(read), StoredFimAction(action));

    // "REPORT-SQL" carries no value.
    TRV_FimAction sql;
    sql.SetActionType(TRV_FIM_ACTION_REPORT_SQL);
    sql.SetEnable(0);
    TRV_XmlExporter sqlExporter("16.8.24");
    ASSERT_EQ(sql.ExportXml(1, &sqlExporter), 1);
    // With no value the element is still written as an opening and a closing tag, the form that
    // XmlImport reads to an empty value.
    EXPECT_EQ(Body(sqlExporter), "  <action enable='0' trigger='1' type='REPORT-SQL'></action>\n");

    // A type that could not be read back is not written.
    action.SetActionType(40);
    TRV_XmlExporter badExporter("16.8.24");
    ReportCapture capture;
    EXPECT_EQ(action.ExportXml(1, &badExporter), 0);
    EXPECT_TRUE(capture.Contains("TRV_FimAction::ExportXml: Invalid action type - 40"));
}
