/*
 * Checks a single compare action on its own: defaults, keyword and description per type, the
 * stored form, and XML import and export. FillCmpAction gives an action a known state and
 * StoredCmpAction turns any action into text, so whole objects can be compared in one step. The
 * failure cases rest on that pair: fill, take the text, run the refused read, and expect the same
 * text again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "libhbkl/settings/SettingsTestSupport.h"
#include "settings/actions/TRV_CmpAction.h"
#include "support/ReportCapture.h"
#include "xml/TRV_XmlExporter.h"

using settings_test::Body;
using settings_test::Text;
using settings_test::Xml;

namespace {

// Compares by what Serialize writes, so a member that is not stored would not show up as a
// difference here.
std::string StoredCmpAction(const TRV_CmpAction& action)
{
    TRV_ConfigObj object("Action", nullptr);
    action.Serialize(&object);
    return Text(&object);
}

// Each value differs from what construction gives: id 2, disabled, trigger 40 instead of 1,
// another type and a non-empty text. A read that skips or resets a setting therefore becomes
// visible. The quotes in the command are there for the XML export, which has to escape them.
void FillCmpAction(TRV_CmpAction* action)
{
    action->SetActionId(2);
    action->SetEnable(0);
    action->SetActionTrigger(40);
    action->SetActionType(TRV_CMP_ACTION_CUSTOM_CMD);
    action->SetActionValue("/usr/bin/rsync -a 'a b' c");
}

TEST(CmpAction, ConstructionDefaultsKeywordsAndDescriptions)
{
    TRV_CmpAction action;
    EXPECT_EQ(action.IsObjectValid(), 1u);
    // The id before SetActionId is the highest 32-bit value, so it cannot be mistaken for a first
    // id of 0.
    EXPECT_EQ(action.GetActionId(), 0xFFFFFFFFu);
    EXPECT_EQ(action.GetActionTrigger(), 1u);
    EXPECT_EQ(action.GetActionType(), TRV_CMP_ACTION_EMAIL_HTML);
    EXPECT_STREQ(action.GetActionValue(), "");
    EXPECT_EQ(action.GetEnable(), 1);
    EXPECT_EQ(action.Validate(), 1);

    struct Case {
        uint32_t Type;
        const char* Keyword;
        const char* Description;
    } cases[] = {
        {0, "EMAIL-HTML", "Send HTML Notification To: v"},
        {1, "EMAIL-TEXT", "Send Text Notification To: v"},
        {2, "USER-CMD", "Execute User Command: v"},
        {3, "CUSTOM-CMD", "Execute Custom Command: v"},
        {4, "REPORT-HTML", "Save HTML Report To: v"},
        {5, "REPORT-TEXT", "Save Text Report To: v"},
        {6, "REPORT-CSV", "Save CSV Report To: v"},
        {7, "REPORT-XML", "Save XML Report To: v"},
        {8, "REPORT-SQL", "Save Report to SQL Database"},
        {9, "REPORT-PDF", "Save PDF Report To: v"},
    };
    // One action is reused for the whole table, with type and value set anew in each round. The
    // SQL row expects a description without the v, as that type does not show its value.
    for (const Case& c : cases) {
        action.SetActionType(c.Type);
        action.SetActionValue("v");
        EXPECT_STREQ(action.GetActionTypeName(), c.Keyword) << c.Type;
        char buffer[TRV_MAX_NAME];
        ASSERT_EQ(action.BuildDescription(buffer, sizeof(buffer)), 1) << c.Type;
        EXPECT_STREQ(buffer, c.Description);
    }
    // 10 is the first number past the table, and the setter takes it without complaint. The two
    // readers then differ: the name falls back to INV, while BuildDescription fails and reports.
    action.SetActionType(10);
    EXPECT_STREQ(action.GetActionTypeName(), "INV");
    char buffer[TRV_MAX_NAME];
    ReportCapture capture;
    EXPECT_EQ(action.BuildDescription(buffer, sizeof(buffer)), 0);
    EXPECT_TRUE(capture.Contains("Invalid action type - 10"));
    // The buffer had no initial contents, so the empty text must have been written by the failing
    // call itself. Callers may print it after a failure.
    EXPECT_STREQ(buffer, "");
}

TEST(CmpAction, StoredForm)
{
    TRV_CmpAction action;
    FillCmpAction(&action);
    TRV_ConfigObj object("Action", nullptr);
    // This field is missing from the names expected below, which shows that Serialize empties the
    // object before writing to it.
    object.AddField("Stale", 1u, 0);
    ASSERT_EQ(action.Serialize(&object), 1);
    std::vector<std::string> names;
    for (const TRV_Field* field = object.GetFieldList()->GetHead(); field; field = field->GetNext())
        names.emplace_back(field->GetName());
    EXPECT_EQ(names,
              (std::vector<std::string>{"ActionId", "EnableAction", "ActionTrigger", "ActionType", "ActionValue"}));
    TRV_CmpAction read;
    ASSERT_EQ(read.Deserialize(&object), 1);
    EXPECT_EQ(StoredCmpAction(read), StoredCmpAction(action));

    // The value is fine and only the type is bad. Had Deserialize assigned the value before
    // checking the type, the text changed would remain in the action and the comparison below
    // would fail.
    TRV_ConfigObj bad("Action", nullptr);
    bad.AddField("ActionValue", "changed", 0);
    bad.AddField("ActionType", 10u, 0);
    ReportCapture capture;
    EXPECT_EQ(read.Deserialize(&bad), 0);
    EXPECT_TRUE(capture.Contains("TRV_CmpAction::Deserialize: Invalid action type - 10"));
    EXPECT_EQ(StoredCmpAction(read), StoredCmpAction(action));
    EXPECT_EQ(read.Deserialize(nullptr), 0);
    EXPECT_EQ(action.Serialize(nullptr), 0);
}

TEST(CmpAction, XmlImport)
{
    // The member called Xml hides the helper class of that name only inside the struct. The loop
    // below is outside it, so there Xml means the helper again.
    struct Case {
        const char* Xml;
        int32_t Enable;
        uint32_t Trigger;
        uint32_t Type;
        const char* Value;
    } cases[] = {
        // Without "enable" disabled, without "trigger" one change.
        {"<action type='EMAIL-HTML'>a@b</action>", 0, 1, 0, "a@b"},
        {"<action enable='yes' trigger='12' type='REPORT-SQL'/>", 1, 12, 8, ""},
        {"<action type='EMAIL-TEXT'/>", 0, 1, 1, ""},
        {"<action type='USER-CMD'>Backup</action>", 0, 1, 2, "Backup"},
        {"<action type='CUSTOM-CMD'>run</action>", 0, 1, 3, "run"},
        {"<action type='REPORT-HTML'/>", 0, 1, 4, ""},
        {"<action type='REPORT-TEXT'/>", 0, 1, 5, ""},
        {"<action type='REPORT-CSV'/>", 0, 1, 6, ""},
        {"<action type='REPORT-XML'/>", 0, 1, 7, ""},
        {"<action type='REPORT-PDF'/>", 0, 1, 9, ""},
    };
    for (const Case& c : cases) {
        Xml xml(c.Xml);
        ASSERT_TRUE(xml.Parsed()) << c.Xml;
        TRV_CmpAction action;
        // Starting from trigger 40 and a command text, the rows without a trigger or body show
        // that import puts in 1 and an empty value and keeps nothing from before.
        FillCmpAction(&action);
        ASSERT_EQ(action.ImportXml(xml.Root()), 1) << c.Xml;
        EXPECT_EQ(action.GetEnable(), c.Enable) << c.Xml;
        EXPECT_EQ(action.GetActionTrigger(), c.Trigger) << c.Xml;
        EXPECT_EQ(action.GetActionType(), c.Type) << c.Xml;
        EXPECT_STREQ(action.GetActionValue(), c.Value) << c.Xml;
    }

    // TRV_MAX_PATH characters must be more than the 4095 bytes named in the expected message. If
    // that limit or the constant moves, the message in the last row has to move with it.
    const std::string longValue(TRV_MAX_PATH, 'v');
    struct Bad {
        std::string Xml;
        const char* Message;
    } failures[] = {
        {"<action>x</action>", "Missing value of TYPE"},
        {"<action type='REPORT-XLS'/>", "Unknown keyword for TYPE - REPORT-XLS"},
        {"<action type='EMAIL-HTML' trigger='1k'/>", "TRV_CmpAction::ImportXml: Invalid compare action"},
        {"<action type='EMAIL-HTML' enable='perhaps'/>", "TRV_CmpAction::ImportXml: Invalid compare action"},
        {"<action type='EMAIL-HTML'>" + longValue + "</action>", "Action value longer than 4095 bytes"},
    };
    for (const Bad& c : failures) {
        Xml xml(c.Xml);
        ASSERT_TRUE(xml.Parsed()) << c.Xml;
        TRV_CmpAction action;
        FillCmpAction(&action);
        // Taken after the fill and before the import, so it holds the state that a refused
        // document must leave alone.
        std::string before = StoredCmpAction(action);
        ReportCapture capture;
        EXPECT_EQ(action.ImportXml(xml.Root()), 0) << c.Xml;
        EXPECT_TRUE(capture.Contains(c.Message)) << c.Xml;
        EXPECT_EQ(StoredCmpAction(action), before) << c.Xml;
    }
    TRV_CmpAction action;
    EXPECT_EQ(action.ImportXml(nullptr), 0);
}

TEST(CmpAction, XmlExportReadsBack)
{
    TRV_CmpAction action;
    FillCmpAction(&action);
    TRV_XmlExporter exporter("16.8.24");
    ASSERT_EQ(action.ExportXml(2, &exporter), 1);
    // Level 2 gives four spaces of indent, and the apostrophes in the command come out as
    // entities. The action id is not part of the element.
    EXPECT_EQ(Body(exporter),
              "    <action enable='0' trigger='40' type='CUSTOM-CMD'>/usr/bin/rsync -a &apos;a b&apos; c</action>\n");
    Xml xml(Body(exporter));
    ASSERT_TRUE(xml.Parsed());
    TRV_CmpAction read;
    // The id does not travel in the XML, yet StoredCmpAction includes it. Without setting it by
    // hand the comparison would fail on ActionId alone.
    read.SetActionId(2);
    ASSERT_EQ(read.ImportXml(xml.Root()), 1);
    EXPECT_EQ(StoredCmpAction(read), StoredCmpAction(action));

    // Export has no fallback keyword such as INV: an unknown type makes the call fail, so no
    // document is made that import would refuse.
    action.SetActionType(11);
    ReportCapture capture;
    TRV_XmlExporter failing("16.8.24");
    EXPECT_EQ(action.ExportXml(1, &failing), 0);
    EXPECT_TRUE(capture.Contains("TRV_CmpAction::ExportXml: Invalid action type - 11"));
}

}  // namespace
