/*
 * Checks a single report action: its starting values, the texts it builds for people and mail, its
 * stored form, and how it copies its search rules. StoredReportAction gives the text of all stored
 * values, which the tests use to show that a round trip lost nothing or that a failed read changed
 * nothing. SetRulesReportAction fills the rule list from XML, since rules are stored and copied
 * along with the plain fields. Setters accept out-of-range types and formats here; the errors come
 * later, from BuildDescription or Deserialize.
 */
#include <gtest/gtest.h>

#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "libhbkl/settings/SettingsTestSupport.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "settings/actions/TRV_ReportAction.h"
#include "support/ReportCapture.h"

using settings_test::Text;
using settings_test::Xml;

namespace {

// Turns a failed build into the text "<failed>", so that good and bad cases can both be checked by
// comparing strings. The extra 100 bytes leave room for the wording around a long destination.
std::string DescriptionReportAction(const TRV_ReportAction& action)
{
    char buffer[TRV_MAX_PATH + 100];
    return action.BuildDescription(buffer, sizeof(buffer)) ? buffer : "<failed>";
}

// Works on a temporary object, so the comparison never touches the objects a test reads from or
// writes to.
std::string StoredReportAction(const TRV_ReportAction& action)
{
    TRV_ConfigObj object("ReportAction", nullptr);
    action.Serialize(&object);
    return Text(&object);
}

// Gives the action the rules of a "rules" element.
void SetRulesReportAction(TRV_ReportAction* action, const char* xml)
{
    Xml rules(xml);
    // A failed ASSERT leaves only this helper, not the calling test, which then goes on with the
    // rules the action had.
    ASSERT_TRUE(rules.Parsed());
    TRV_SearchRuleFactory factory(nullptr, 1);
    // Cleared first, so that the action ends up with just the rules of the given XML.
    action->GetSearchRules()->ClearAll();
    ASSERT_EQ(action->GetSearchRules()->ImportXml(rules.Root(), &factory), 1);
}

TEST(ReportAction, ConstructionValues)
{
    TRV_ReportAction action(nullptr);
    EXPECT_EQ(action.IsObjectValid(), 1u);
    EXPECT_EQ(action.GetUserConfig(), nullptr);
    EXPECT_EQ(action.GetActionId(), 0u);
    EXPECT_EQ(action.GetActionType(), TRV_REPORT_ACTION_SAVE);
    EXPECT_EQ(action.GetReportFormat(), TRV_REPORT_FORMAT_HTML);
    EXPECT_EQ(action.GetReportMode(), 1u);
    EXPECT_EQ(action.GetReportLevels(), 1000000u);
    EXPECT_EQ(action.GetItemsPerLevel(), 1000000u);
    EXPECT_STREQ(action.GetReportTitle(), "");
    EXPECT_STREQ(action.GetReportLabel(), "");
    EXPECT_STREQ(action.GetDestination(), "");
    EXPECT_STREQ(action.GetSubject(), "");
    EXPECT_EQ(action.GetRuleCount(), 0u);
    // The same list on every call.
    EXPECT_EQ(action.GetSearchRules(), action.GetSearchRules());
}

TEST(ReportAction, Descriptions)
{
    // Destination and title are both set for each case, so the expected text shows which one is
    // used. Formats 4 and 15 name the title, as in "Save SQL DB Report: Weekly", and the others
    // name the destination.
    struct Case {
        uint32_t Type;
        uint32_t Format;
        const char* Expected;
    } cases[] = {
        {0, 0, "Save HTML Report To: /r/out"},       {0, 1, "Save Text Report To: /r/out"},
        {0, 2, "Save CSV Report To: /r/out"},        {0, 3, "Save Harbrook Report To: /r/out"},
        {0, 4, "Save SQL DB Report: Weekly"},        {0, 5, "Save XML Report To: /r/out"},
        {0, 6, "Save PDF Report To: /r/out"},        {0, 15, "Save Harbrook DB Report: Weekly"},
        {0, 16, "Save Excel Report To: /r/out"},     {1, 0, "Send HTML Report To: /r/out"},
        {1, 6, "Send PDF Report To: /r/out"},        {1, 4, "Send SQL DB Report: Weekly"},
    };
    for (const Case& c : cases) {
        TRV_ReportAction action(nullptr);
        action.SetActionType(c.Type);
        action.SetReportFormat(c.Format);
        action.SetDestination("/r/out");
        action.SetReportTitle("Weekly");
        EXPECT_EQ(DescriptionReportAction(action), c.Expected);
    }

    // Format 7 lies in the gap between the accepted 6 and 15, so a check against the highest
    // format alone would let it through.
    struct Invalid {
        uint32_t Type;
        uint32_t Format;
        const char* Message;
    } invalid[] = {
        {2, 0, "TRV_ReportAction::BuildDescription: invalid action type - 2"},
        {0, 7, "TRV_ReportAction::BuildDescription: invalid report format - 7"},
        {1, 21, "TRV_ReportAction::BuildDescription: invalid report format - 21"},
    };
    for (const Invalid& c : invalid) {
        TRV_ReportAction action(nullptr);
        action.SetActionType(c.Type);
        action.SetReportFormat(c.Format);
        ReportCapture capture;
        EXPECT_EQ(DescriptionReportAction(action), "<failed>");
        EXPECT_TRUE(capture.Contains(c.Message)) << c.Message;
    }
}

TEST(ReportAction, Subject)
{
    TRV_ReportAction action(nullptr);
    char subject[TRV_MAX_NAME];
    ASSERT_EQ(action.BuildSubject("files-01.example", "Harbrook", "Disk Space Analysis Report", subject, sizeof(subject)),
              1);
    // Without a subject of its own the action joins the three arguments with " - " and puts the
    // first one in upper case.
    EXPECT_STREQ(subject, "FILES-01.EXAMPLE - Harbrook - Disk Space Analysis Report");

    action.SetSubject("Weekly space");
    ASSERT_EQ(action.BuildSubject("h", "p", "t", subject, sizeof(subject)), 1);
    // A subject set on the action replaces the whole text; none of the three arguments appears in
    // it.
    EXPECT_STREQ(subject, "Weekly space");

    // A line break would add mail headers.
    for (const char* title : {"a\r\nBcc: x@y", "a\nb"}) {
        // A new action is needed because the one above has its own subject, which would be used in
        // place of the title.
        TRV_ReportAction plain(nullptr);
        ReportCapture capture;
        EXPECT_EQ(plain.BuildSubject("h", "p", title, subject, sizeof(subject)), 0);
        // The buffer still holds "Weekly space" on the first pass, so this shows that a failed
        // build empties it.
        EXPECT_STREQ(subject, "");
        EXPECT_TRUE(capture.Contains("e-mail subject holds a line break"));
    }
    action.SetSubject("x\ny");
    // The action's own subject goes through the same line break check as a built one.
    EXPECT_EQ(action.BuildSubject("h", "p", "t", subject, sizeof(subject)), 0);
}

TEST(ReportAction, StoredFormWithAndWithoutRules)
{
    TRV_ReportAction action(nullptr);
    // The values set here all differ from those of a new action, so a field lost in storing or
    // reading shows up in the comparison further down.
    action.SetActionId(3);
    action.SetActionType(TRV_REPORT_ACTION_SEND);
    action.SetReportFormat(TRV_REPORT_FORMAT_PDF);
    action.SetReportMode(4);
    action.SetReportLevels(3);
    action.SetItemsPerLevel(25);
    action.SetReportTitle("Title");
    action.SetReportLabel("Label");
    action.SetDestination("ops@example.org");
    action.SetSubject("Subject");

    TRV_ConfigObj object("3", nullptr);
    ASSERT_EQ(action.Serialize(&object), 1);
    const char* keys[] = {"ActionId",      "ActionType",  "ReportFormat", "ReportMode",  "ReportLevels",
                          "ItemsPerLevel", "ReportTitle", "ReportLabel",  "Destination", "Subject"};
    uint32_t index = 0;
    for (const TRV_Field* field = object.GetFieldList()->GetHead(); field; field = field->GetNext(), ++index) {
        // Stops the test before an eleventh field would read past the end of the keys array.
        ASSERT_LT(index, 10u);
        EXPECT_STREQ(field->GetName(), keys[index]);
    }
    EXPECT_EQ(index, 10u);  // no "Rules" child without rules

    TRV_ReportAction read(nullptr);
    // Gives the reader a rule beforehand, so the count of 0 after the read proves that the old
    // rule was removed.
    SetRulesReportAction(&read, "<rules><extension>tmp</extension></rules>");
    ASSERT_EQ(read.Deserialize(&object), 1);
    EXPECT_EQ(read.GetRuleCount(), 0u);  // a stored action without rules has none
    EXPECT_EQ(StoredReportAction(read), StoredReportAction(action));

    // "tmp bak" is one extension rule with two values, so together with the name rule the count is
    // 2, not 3.
    SetRulesReportAction(&action, "<rules logic='OR'><extension>tmp bak</extension><name op='BW'>~</name></rules>");
    TRV_ConfigObj withRules("3", nullptr);
    ASSERT_EQ(action.Serialize(&withRules), 1);
    TRV_ConfigObj* rules = withRules.GetConfigObj("Rules");
    ASSERT_NE(rules, nullptr);
    // The rules lie two levels deep: the action's "Rules" child holds the stored rule list, which
    // keeps one field per rule in a "Rules" child of its own.
    ASSERT_NE(rules->GetConfigObj("Rules"), nullptr);
    EXPECT_EQ(rules->GetConfigObj("Rules")->GetFieldCount(), 2u);
    ASSERT_EQ(read.Deserialize(&withRules), 1);
    EXPECT_EQ(read.GetRuleCount(), 2u);
    EXPECT_EQ(read.GetSearchRules()->GetRuleLogic(), TRV_RULE_LOGIC_OR);
    EXPECT_EQ(StoredReportAction(read), StoredReportAction(action));

    // Absent keys keep their values.
    TRV_ConfigObj partial("3", nullptr);
    partial.AddField("ReportMode", 9u, 0);
    ASSERT_EQ(read.Deserialize(&partial), 1);
    EXPECT_EQ(read.GetReportMode(), 9u);
    EXPECT_STREQ(read.GetDestination(), "ops@example.org");
    EXPECT_EQ(read.Deserialize(nullptr), 0);
    EXPECT_EQ(action.Serialize(nullptr), 0);
}

TEST(ReportAction, LongDestinationsSurvive)
{
    // The path has 5 + 4000 + 11 = 4016 bytes, far beyond the 259 that a title keeps, and must
    // come through SetDestination and SetContent uncut.
    const std::string path = "/srv/" + std::string(4000, 'd') + "/report.pdf";
    TRV_ReportAction action(nullptr);
    EXPECT_EQ(action.SetDestination(path.c_str()), 1);
    TRV_ReportAction copy(nullptr);
    ASSERT_EQ(copy.SetContent(&action), 1);
    EXPECT_EQ(copy.GetDestination(), path);
    // A title that is too long returns 0 but is still stored, cut to its first 259 bytes. A caller
    // cannot take 0 to mean that the old title is still there.
    EXPECT_EQ(action.SetReportTitle(std::string(300, 't').c_str()), 0);
    EXPECT_EQ(std::string(action.GetReportTitle()).size(), 259u);
}

TEST(ReportAction, InvalidStoredValuesLeaveTheActionUnchanged)
{
    struct Case {
        const char* Key;
        uint32_t Value;
        const char* Message;
    } cases[] = {
        {"ActionType", 2, "TRV_ReportAction::Deserialize: invalid action type - 2"},
        {"ReportFormat", 8, "TRV_ReportAction::Deserialize: invalid report format - 8"},
        {"ReportFormat", 21, "TRV_ReportAction::Deserialize: invalid report format - 21"},
    };
    for (const Case& c : cases) {
        TRV_ConfigObj object("0", nullptr);
        // The valid title is stored ahead of the bad key. If Deserialize wrote each field as it
        // was read, "Kept" would have become "Changed" before the error was found.
        object.AddField("ReportTitle", "Changed", 0);
        object.AddField(c.Key, c.Value, 0);
        TRV_ReportAction action(nullptr);
        action.SetReportTitle("Kept");
        // With a rule in place the comparison also covers the rule list, which a failed read must
        // not clear.
        SetRulesReportAction(&action, "<rules><extension>tmp</extension></rules>");
        std::string before = StoredReportAction(action);
        ReportCapture capture;
        EXPECT_EQ(action.Deserialize(&object), 0) << c.Message;
        EXPECT_TRUE(capture.Contains(c.Message)) << c.Message;
        EXPECT_EQ(StoredReportAction(action), before) << c.Message;
    }

    // Rules that cannot be read fail the read as well.
    TRV_ConfigObj object("0", nullptr);
    object.AddField("ReportTitle", "Changed", 0);
    object.AddConfigObj("Rules");  // without the rule list's own "Rules"
    TRV_ReportAction action(nullptr);
    std::string before = StoredReportAction(action);
    ReportCapture capture;
    EXPECT_EQ(action.Deserialize(&object), 0);
    EXPECT_TRUE(capture.Contains("Cannot access rule list object"));
    EXPECT_EQ(StoredReportAction(action), before);
}

TEST(ReportAction, CopiesOwnTheirRules)
{
    TRV_ReportAction action(nullptr);
    action.SetDestination("/r");
    SetRulesReportAction(&action, "<rules><extension>log</extension></rules>");

    TRV_ReportAction copy(action);
    EXPECT_EQ(copy.IsObjectValid(), 1u);
    EXPECT_EQ(StoredReportAction(copy), StoredReportAction(action));
    // The copy needs a rule list of its own. With a shared one, clearing the copy's rules would
    // also take the rule away from the original.
    EXPECT_NE(copy.GetSearchRules(), action.GetSearchRules());
    copy.GetSearchRules()->ClearAll();
    EXPECT_EQ(action.GetRuleCount(), 1u);

    TRV_ReportAction assigned(nullptr);
    assigned = action;
    EXPECT_EQ(StoredReportAction(assigned), StoredReportAction(action));
    // The copy's rules were cleared above while assigned still holds one, so the count falls from
    // 1 to 0 only if SetContent replaces the rules instead of adding to them.
    ASSERT_EQ(assigned.SetContent(&copy), 1);
    EXPECT_EQ(assigned.GetRuleCount(), 0u);
    EXPECT_EQ(assigned.SetContent(nullptr), 0);
    // Self-assignment is accepted and reports success.
    EXPECT_EQ(assigned.SetContent(&assigned), 1);
}

}  // namespace
