/*
 * Drives TRV_DupAction through its defaults, stored form, copies, descriptions, validation and XML
 * form. Most tests start from FillDupAction, so a value that a read should have replaced or kept
 * shows up. Whole actions are compared by serializing each into a fresh config object and
 * comparing the resulting text. Failing reads follow one pattern: take the stored text before the
 * call, expect 0 and a reported message, then expect the same text afterwards.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "libhbkl/settings/SettingsTestSupport.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "settings/actions/TRV_DupAction.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"
#include "xml/TRV_XmlExporter.h"

using settings_test::Body;
using settings_test::Text;
using settings_test::Xml;

namespace {

// Turns the action into text by way of a new config object, so one string comparison covers every
// field that Serialize writes, nested rules included. The result of Serialize is not looked at
// here; StoredFormAndCopies asserts it separately.
std::string StoredDupAction(const TRV_DupAction& action)
{
    TRV_ConfigObj object("Command", nullptr);
    action.Serialize(&object);
    return Text(&object);
}

// Replaces the action's rules with those parsed from xml. The ASSERT macros return from this
// helper only: the calling test is marked as failed but runs on.
void SetRulesDupAction(TRV_DupAction* action, const char* xml)
{
    Xml rules(xml);
    ASSERT_TRUE(rules.Parsed());
    TRV_SearchRuleFactory factory(nullptr, 1);
    // Emptying the set first means the import starts from no rules, whatever the action held
    // before.
    action->GetSelectRules()->ClearAll();
    ASSERT_EQ(action->GetSelectRules()->ImportXml(rules.Root(), &factory), 1);
}

// An action with something other than the defaults in every member.
void FillDupAction(TRV_DupAction* action)
{
    // The XML form carries no id, so the import tests look for this 4 to prove that ImportXml
    // leaves the id alone.
    action->SetActionId(4);
    action->SetOriginalMode(TRV_DUP_ORIGINAL_LOCATION);
    // The ampersand and the quotes are there for the export test, where they must come out as
    // &amp; and &apos;.
    action->SetOriginalLocation("/srv/masters & 'co'");
    action->SetSelectMode(TRV_DUP_SELECT_ANY);
    action->SetActionType(TRV_DUP_ACTION_MOVE_TO);
    action->SetActionValue("/srv/dups");
    SetRulesDupAction(action, "<rules logic='OR'><extension>jpg</extension><extension>png</extension></rules>");
}

// Exports at indent level 1, which puts two spaces before the action element. The failure marker
// can't be mistaken for a good export, since that begins with those spaces.
std::string ExportedDupAction(const TRV_DupAction& action)
{
    TRV_XmlExporter exporter("16.8.24");
    if (!action.ExportXml(1, &exporter))
        return "<failed>";
    return Body(exporter);
}

TEST(DupAction, ConstructionDefaultsAndNames)
{
    TRV_DupAction action(nullptr);
    EXPECT_EQ(action.IsObjectValid(), 1u);
    EXPECT_EQ(action.GetActionId(), 0u);
    EXPECT_EQ(action.GetOriginalMode(), TRV_DUP_ORIGINAL_OLDEST);
    EXPECT_STREQ(action.GetOriginalLocation(), "");
    EXPECT_EQ(action.GetSelectRules()->GetRuleCount(), 0u);
    EXPECT_EQ(action.GetSelectMode(), TRV_DUP_SELECT_ALL);
    EXPECT_EQ(action.GetActionType(), TRV_DUP_ACTION_SHORTCUT);
    EXPECT_STREQ(action.GetActionValue(), "");

    // Valid types run from 1 to 6. The rows for 0 and 7 sit just outside both ends and must give
    // "INV" rather than read beyond the names.
    struct Case {
        uint32_t Type;
        const char* Keyword;
    } types[] = {{0, "INV"},       {1, "SHORTCUT"},  {2, "DELETE"},    {3, "MOVE-TO"},
                 {4, "GZIP"},      {5, "GZIP-MOVE"}, {6, "HARD-LINK"}, {7, "INV"}};
    for (const Case& c : types)
        EXPECT_STREQ(TRV_DupAction::GetActionTypeName(c.Type), c.Keyword) << c.Type;

    // Modes 0 and 1 share the name "MTIME" and differ only in the value, while mode 2 gives the
    // stored location as its value. Mode 3 is the first one out of range.
    struct ModeCase {
        uint32_t Mode;
        const char* Name;
        const char* Value;
    } modes[] = {{0, "MTIME", "OLDEST"}, {1, "MTIME", "NEWEST"}, {2, "DIR", "/srv/m"}, {3, "INV", "INV"}};
    // Set once for all four modes, which shows that a location left in the action does not leak
    // into the value of modes 0, 1 or 3.
    action.SetOriginalLocation("/srv/m");
    for (const ModeCase& c : modes) {
        action.SetOriginalMode(c.Mode);
        EXPECT_STREQ(action.GetOriginalModeName(), c.Name) << c.Mode;
        EXPECT_STREQ(action.GetOriginalModeValue(), c.Value) << c.Mode;
    }
}

TEST(DupAction, StoredFormAndCopies)
{
    TRV_DupAction action(nullptr);
    FillDupAction(&action);
    TRV_ConfigObj object("Command", nullptr);
    ASSERT_EQ(action.Serialize(&object), 1);
    std::vector<std::string> names;
    // Walks the fields in list order, so the comparison below pins their order as well as their
    // names. The nested "SelectRules" object appears in the same list, last.
    for (const TRV_Field* field = object.GetFieldList()->GetHead(); field; field = field->GetNext())
        names.emplace_back(field->GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"ActionId", "OriginalMode", "OriginalLocation", "SelectMode",
                                               "ActionType", "ActionValue", "SelectRules"}));

    TRV_DupAction read(nullptr);
    ASSERT_EQ(read.Deserialize(&object), 1);
    EXPECT_EQ(StoredDupAction(read), StoredDupAction(action));
    EXPECT_EQ(read.GetSelectRules()->GetRuleCount(), 2u);

    // A destination longer than a name survives the stored form whole.
    const std::string deep = "/srv/" + std::string(600, 'd');
    // The value is 605 characters long: 5 for "/srv/" and 600 more. It must come back uncut.
    action.SetActionValue(deep.c_str());
    TRV_ConfigObj longer("Command", nullptr);
    ASSERT_EQ(action.Serialize(&longer), 1);
    ASSERT_EQ(read.Deserialize(&longer), 1);
    EXPECT_EQ(read.GetActionValue(), deep);

    // Without "SelectRules" the action has none.
    TRV_ConfigObj bare("Command", nullptr);
    // Here read still holds two rules and the long destination from the step before. A missing
    // "SelectRules" empties the rules, whereas a missing "ActionValue" changes nothing.
    bare.AddField("ActionType", 2u, 0);
    ASSERT_EQ(read.Deserialize(&bare), 1);
    EXPECT_EQ(read.GetSelectRules()->GetRuleCount(), 0u);
    EXPECT_EQ(read.GetActionType(), TRV_DUP_ACTION_DELETE);
    EXPECT_EQ(read.GetActionValue(), deep);  // absent keys keep their values

    TRV_DupAction copy(action);
    EXPECT_EQ(StoredDupAction(copy), StoredDupAction(action));
    // Clearing the copy must leave the two rules of the source in place, so the copy constructor
    // may not share the rule set between the two objects.
    copy.ClearAll();
    EXPECT_EQ(action.GetSelectRules()->GetRuleCount(), 2u);
    // Clone hands back a heap object that the caller owns, hence the delete after the comparison.
    TRV_DupAction* clone = action.Clone();
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(StoredDupAction(*clone), StoredDupAction(action));
    delete clone;
    TRV_DupAction assigned(nullptr);
    assigned = action;
    EXPECT_EQ(StoredDupAction(assigned), StoredDupAction(action));
    // Null arguments are refused with 0 and no crash, for SetContent, Serialize and Deserialize
    // alike.
    EXPECT_EQ(assigned.SetContent(nullptr), 0);
    EXPECT_EQ(action.Serialize(nullptr), 0);
    EXPECT_EQ(read.Deserialize(nullptr), 0);
}

TEST(DupAction, FailedReadsLeaveTheActionUnchanged)
{
    // Each value lies just outside its range: original modes are 0 to 2, select modes 0 and 1,
    // action types 1 to 6. The message must name the offending number.
    struct Case {
        const char* Key;
        uint32_t Value;
        const char* Message;
    } cases[] = {
        {"OriginalMode", 3, "TRV_DupAction::Deserialize: Invalid original mode - 3"},
        {"SelectMode", 2, "TRV_DupAction::Deserialize: Invalid select mode - 2"},
        {"ActionType", 0, "TRV_DupAction::Deserialize: Invalid action type - 0"},
        {"ActionType", 7, "TRV_DupAction::Deserialize: Invalid action type - 7"},
    };
    for (const Case& c : cases) {
        TRV_ConfigObj object("Command", nullptr);
        // A valid change stored beside the bad field. If Deserialize applied fields while still
        // reading, "/changed" would replace "/srv/dups" even though the call fails, and the
        // comparison with before would catch it.
        object.AddField("ActionValue", "/changed", 0);
        object.AddField(c.Key, c.Value, 0);
        TRV_DupAction action(nullptr);
        FillDupAction(&action);
        std::string before = StoredDupAction(action);
        ReportCapture capture;
        EXPECT_EQ(action.Deserialize(&object), 0) << c.Message;
        EXPECT_TRUE(capture.Contains(c.Message)) << c.Message;
        EXPECT_EQ(StoredDupAction(action), before) << c.Message;
    }
    // Rules that cannot be read.
    TRV_ConfigObj object("Command", nullptr);
    // A rules object with nothing but a "Logic" field makes the rule set's own read fail. That
    // failure has to reach the action's result, and the two filled rules must survive it.
    object.AddConfigObj("SelectRules")->AddField("Logic", 1u, 0);
    TRV_DupAction action(nullptr);
    FillDupAction(&action);
    std::string before = StoredDupAction(action);
    ReportCapture capture;
    EXPECT_EQ(action.Deserialize(&object), 0);
    EXPECT_EQ(StoredDupAction(action), before);
}

TEST(DupAction, Descriptions)
{
    // The "match any file" or "match all files" part appears only when there are rules: the second
    // row has none and goes straight from the original to the action. The last row has mode 9 and
    // type 9, both unknown, and yields an empty text that still counts as success.
    struct Case {
        uint32_t Mode;
        bool Rules;
        uint32_t SelectMode;
        uint32_t Type;
        const char* Value;
        const char* Expected;
    } cases[] = {
        {1, true, 1, 6, "", "Original is the newest file, match any file, replace duplicate files with hard links"},
        {0, false, 0, 1, "", "Original is the oldest file, replace duplicate files with shortcuts"},
        {0, true, 0, 2, "", "Original is the oldest file, match all files, delete duplicate files"},
        {2, false, 0, 3, "/srv/d", "Original is located in (/srv/m), move all duplicate files to (/srv/d)"},
        {1, false, 0, 4, "", "Original is the newest file, compress duplicate files"},
        {1, false, 0, 5, "/z", "Original is the newest file, compress and move all duplicate files to (/z)"},
        {9, false, 0, 9, "", ""},
    };
    for (const Case& c : cases) {
        TRV_DupAction action(nullptr);
        action.SetOriginalMode(c.Mode);
        // Given to every row, but only the row with mode 2 may show it in its text.
        action.SetOriginalLocation("/srv/m");
        // One rule is enough to bring in the match part, as the text tells that rules exist and
        // how they combine, not what they are.
        if (c.Rules)
            SetRulesDupAction(&action, "<rules><extension>tmp</extension></rules>");
        action.SetSelectMode(c.SelectMode);
        action.SetActionType(c.Type);
        action.SetActionValue(c.Value);
        char buffer[TRV_MAX_PATH];
        EXPECT_EQ(action.BuildDescription(buffer, sizeof(buffer)), 1) << c.Expected;
        EXPECT_STREQ(buffer, c.Expected);
    }
    // Long paths are shortened to a name's length.
    TRV_DupAction action(nullptr);
    action.SetOriginalMode(TRV_DUP_ORIGINAL_LOCATION);
    // This location has 1005 characters, yet the finished sentence must stay under 400.
    action.SetOriginalLocation(("/srv/" + std::string(1000, 'x')).c_str());
    char buffer[TRV_MAX_PATH];
    ASSERT_EQ(action.BuildDescription(buffer, sizeof(buffer)), 1);
    EXPECT_LT(strlen(buffer), 400u);
    // Ten bytes hold nine characters and the terminator, which is exactly "Original ". The call
    // reports failure but still leaves a terminated string behind.
    EXPECT_EQ(action.BuildDescription(buffer, 10), 0);
    EXPECT_STREQ(buffer, "Original ");
}

TEST(DupAction, Validate)
{
    TempDir dir;
    // The rows below need one directory that is already there; the other destinations under dir
    // must not exist yet.
    std::filesystem::create_directories(dir / "exists");
    // Message is null for rows that must pass. Only mode 2 needs a location, and only types 3 and
    // 5 need a destination; type 4 passes with an empty one.
    struct Case {
        uint32_t Mode;
        std::string Location;
        uint32_t Type;
        std::string Value;
        int Result;
        const char* Message;
    } cases[] = {
        {0, "", 1, "", 1, nullptr},
        {2, "", 1, "", 0, "Original file location is empty"},
        {2, "/srv/m", 2, "", 1, nullptr},
        {0, "", 3, "", 0, "Destination directory is empty"},
        // Compress-and-move is checked like a move.
        {0, "", 5, "", 0, "Destination directory is empty"},
        {0, "", 3, dir / "exists", 1, nullptr},
        {0, "", 3, dir / "new/deeper", 1, nullptr},
        {0, "", 5, dir / "gz", 1, nullptr},
        {0, "", 3, "//nohost.invalid/share", 0, "Duplicates Action: //nohost.invalid/share - directory does not exist"},
        {0, "", 3, dir / "exists/file/sub", 0, "Duplicates Action: Cannot create directory - "},
        {0, "", 4, "", 1, nullptr},
    };
    {
        // Puts a regular file where a directory would be needed, so "exists/file/sub" can't be
        // created. The stream is a temporary that closes at the end of the statement, so the file
        // is complete before the loop runs.
        std::ofstream(dir / "exists/file") << "x";
    }
    for (const Case& c : cases) {
        TRV_DupAction action(nullptr);
        action.SetOriginalMode(c.Mode);
        action.SetOriginalLocation(c.Location.c_str());
        action.SetActionType(c.Type);
        action.SetActionValue(c.Value.c_str());
        ReportCapture capture;
        // The message is looked for before Init is called, so it can only come from Validate.
        EXPECT_EQ(action.Validate(), c.Result) << c.Value;
        if (c.Message) {
            EXPECT_TRUE(capture.Contains(c.Message)) << c.Message;
        }
        // Init must agree with Validate on every row, even with null for both arguments. It runs
        // second, so for passing rows the destination has already been through Validate.
        EXPECT_EQ(action.Init(nullptr, nullptr), c.Result) << c.Value;
    }
    // Neither directory existed before the loop. "new/deeper" also needed its parent, so a
    // destination is created with all its missing levels.
    EXPECT_TRUE(std::filesystem::is_directory(dir / "new/deeper"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "gz"));
}

TEST(DupAction, XmlImportOfEachForm)
{
    // Body is the inside of an action element. The do element has two forms: the keyword as its
    // text when there is no value, or the keyword in the mode attribute and the value as text. A
    // location is tidied on the way in: "/srv//masters/" becomes "/srv/masters".
    struct Case {
        const char* Body;
        uint32_t Mode;
        const char* Location;
        uint32_t Type;
        const char* Value;
        uint32_t Rules;
    } cases[] = {
        {"<original mode='MTIME'>OLDEST</original><do>DELETE</do>", 0, "", 2, "", 0},
        {"<original mode='MTIME'>NEWEST</original><do>SHORTCUT</do>", 1, "", 1, "", 0},
        {"<original mode='DIR'>/srv//masters/</original><do>HARD-LINK</do>", 2, "/srv/masters", 6, "", 0},
        {"<original mode='MTIME'>OLDEST</original><do mode='MOVE-TO'>/srv/d</do>", 0, "", 3, "/srv/d", 0},
        {"<original mode='MTIME'>OLDEST</original><do mode='GZIP-MOVE'>/z</do>", 0, "", 5, "/z", 0},
        {"<original mode='MTIME'>OLDEST</original><do mode='GZIP'></do>", 0, "", 4, "", 0},
        {"<rules logic='OR'><extension>a</extension><extension>b</extension></rules>"
         "<original mode='MTIME'>OLDEST</original><do>DELETE</do>",
         0, "", 2, "", 2},
    };
    for (const Case& c : cases) {
        Xml xml(std::string("<action>") + c.Body + "</action>");
        ASSERT_TRUE(xml.Parsed()) << c.Body;
        TRV_DupAction action(nullptr);
        // Starting from a filled action shows what an import resets. A row with no rules must end
        // with 0 of them, not the 2 from before, and an MTIME row must lose the old location.
        FillDupAction(&action);
        ASSERT_EQ(action.ImportXml(xml.Root()), 1) << c.Body;
        EXPECT_EQ(action.GetOriginalMode(), c.Mode) << c.Body;
        EXPECT_STREQ(action.GetOriginalLocation(), c.Location) << c.Body;
        EXPECT_EQ(action.GetActionType(), c.Type) << c.Body;
        EXPECT_STREQ(action.GetActionValue(), c.Value) << c.Body;
        EXPECT_EQ(action.GetSelectRules()->GetRuleCount(), c.Rules) << c.Body;
        // FillDupAction set this to ANY, and the import puts it back to ALL. Even the row with
        // logic='OR' ends so, because that logic belongs to the rule set and not to the select
        // mode.
        EXPECT_EQ(action.GetSelectMode(), TRV_DUP_SELECT_ALL) << c.Body;
        EXPECT_EQ(action.GetActionId(), 4u) << c.Body;  // the list numbers actions
    }
}

TEST(DupAction, FailedXmlImportsLeaveTheActionUnchanged)
{
    // Keywords are matched with their case, so 'mtime' is refused. In the rows with a bad or
    // absent do element the original section is valid, and in the last row the fault lies in the
    // rules and is reported in their own words.
    struct Case {
        const char* Body;
        const char* Message;
    } cases[] = {
        {"<do>DELETE</do>", "Duplicates action ORIGINAL section is missing"},
        {"<original>OLDEST</original><do>DELETE</do>", "Duplicates action ORIGINAL mode is missing"},
        {"<original mode='MTIME'></original><do>DELETE</do>", "Duplicates action ORIGINAL value is missing"},
        {"<original mode='MTIME'>OLDST</original><do>DELETE</do>", "Duplicates action ORIGINAL value is invalid - OLDST"},
        {"<original mode='mtime'>OLDEST</original><do>DELETE</do>", "Duplicates action ORIGINAL mode is invalid - mtime"},
        {"<original mode='MTIME'>OLDEST</original>", "Duplicates action DO section is missing"},
        {"<original mode='MTIME'>OLDEST</original><do>ERASE</do>", "Duplicates action DO mode is invalid - ERASE"},
        {"<original mode='MTIME'>OLDEST</original><do mode='COPY-TO'>/x</do>",
         "Duplicates action DO mode is invalid - COPY-TO"},
        {"<rules logic='NAND'/><original mode='MTIME'>OLDEST</original><do>DELETE</do>",
         "Unsupported rules logic - NAND"},
    };
    for (const Case& c : cases) {
        Xml xml(std::string("<action>") + c.Body + "</action>");
        ASSERT_TRUE(xml.Parsed()) << c.Body;
        TRV_DupAction action(nullptr);
        FillDupAction(&action);
        // The filled action uses DIR and a location. Had a valid MTIME section been applied before
        // the do element failed, this text would no longer match.
        std::string before = StoredDupAction(action);
        ReportCapture capture;
        EXPECT_EQ(action.ImportXml(xml.Root()), 0) << c.Body;
        EXPECT_TRUE(capture.Contains(c.Message)) << c.Body;
        EXPECT_EQ(StoredDupAction(action), before) << c.Body;
    }
    TRV_DupAction action(nullptr);
    EXPECT_EQ(action.ImportXml(nullptr), 0);
}

TEST(DupAction, XmlExportFormsReadBack)
{
    TRV_DupAction action(nullptr);
    // Everything else keeps its default, so the export has no rules element at all.
    action.SetActionType(TRV_DUP_ACTION_DELETE);
    // Without a value the keyword is the element's text.
    EXPECT_EQ(ExportedDupAction(action),
              "  <action>\n"
              "    <original mode='MTIME'>OLDEST</original>\n"
              "    <do>DELETE</do>\n"
              "  </action>\n");

    // The expected text below shows three more things: a blank line comes before the rules,
    // extensions are written in upper case, and the select mode ANY leaves no trace in the XML.
    FillDupAction(&action);
    EXPECT_EQ(ExportedDupAction(action),
              "  <action>\n"
              "\n"
              "    <rules logic='OR'>\n"
              "      <extension>JPG</extension>\n"
              "      <extension>PNG</extension>\n"
              "    </rules>\n"
              "    <original mode='DIR'>/srv/masters &amp; &apos;co&apos;</original>\n"
              "    <do mode='MOVE-TO'>/srv/dups</do>\n"
              "  </action>\n");

    // Three modes by six types give 18 round trips, each still carrying the two rules from
    // FillDupAction.
    for (uint32_t mode : {TRV_DUP_ORIGINAL_OLDEST, TRV_DUP_ORIGINAL_NEWEST, TRV_DUP_ORIGINAL_LOCATION}) {
        for (uint32_t type = TRV_DUP_ACTION_SHORTCUT; type <= TRV_DUP_ACTION_HARD_LINK; ++type) {
            action.SetOriginalMode(mode);
            // Only the location of mode 2 has an XML form.
            action.SetOriginalLocation(mode == TRV_DUP_ORIGINAL_LOCATION ? "/srv/masters & 'co'" : "");
            action.SetActionType(type);
            // Odd types 1, 3 and 5 get a value, which covers both that need a destination and also
            // SHORTCUT, which does not. Even types 2, 4 and 6 are written without one, so both
            // forms of the do element are read back.
            action.SetActionValue(type % 2 ? "/srv/dups" : "");
            // The XML does not hold the select mode and an import sets it to ALL. With ANY left
            // over from FillDupAction the stored forms would differ.
            action.SetSelectMode(TRV_DUP_SELECT_ALL);
            Xml xml(ExportedDupAction(action));
            ASSERT_TRUE(xml.Parsed());
            TRV_DupAction read(nullptr);
            // The id is not exported either, so the reader is given the same 4 by hand before the
            // stored forms are compared.
            read.SetActionId(4);
            ASSERT_EQ(read.ImportXml(xml.Root()), 1);
            EXPECT_EQ(StoredDupAction(read), StoredDupAction(action)) << mode << " " << type;
        }
    }

    ReportCapture capture;
    // Only the type is bad here, so the failure and its message come from the type check alone.
    action.SetActionType(9);
    EXPECT_EQ(ExportedDupAction(action), "<failed>");
    EXPECT_TRUE(capture.Contains("TRV_DupAction::ExportXml: Invalid action type - 9"));
    EXPECT_EQ(action.ExportXml(1, nullptr), 0);
}

}  // namespace
