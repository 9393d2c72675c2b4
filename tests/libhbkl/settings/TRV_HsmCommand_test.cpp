/*
 * Tests a single organizing rule: a name, matching rules, an action with its value, and process
 * options of its own. The action type decides much of the behaviour, such as whether the source
 * changes, whether Validate creates a directory and whether the XML uses the long or the short
 * form of the do element. FillHsmCommand supplies a rule with no default values in the checked
 * places, and Stored turns a rule into text for comparison. Export and import are tested
 * separately and then against each other for all eight action types.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "fs/TRV_FileSystem.h"
#include "libhbkl/settings/OperationFills.h"
#include "libhbkl/settings/OperationTestSupport.h"
#include "libhbkl/settings/SettingsTestSupport.h"
#include "settings/TRV_HsmCommand.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"
#include "xml/TRV_XmlExporter.h"

using operation_test::FillHsmCommand;
using operation_test::FieldNames;
using operation_test::SetRules;
using operation_test::Stored;
using settings_test::Body;
using settings_test::Xml;

namespace {

// Exports one rule and returns the resulting text. A refused export yields "<failed>", which
// matches none of the expected fragments, so the caller's own check fails and prints it.
std::string ExportedHsmCommand(const TRV_HsmCommand& command)
{
    TRV_XmlExporter exporter("16.8.24");
    if (!command.ExportXml(1, &exporter))
        return "<failed>";
    return Body(exporter);
}

TEST(HsmCommand, ConstructionDefaults)
{
    TRV_HsmCommand command(nullptr);
    EXPECT_EQ(command.IsObjectValid(), 1u);
    // The value 0xFFFFFFFF marks a rule that has not been given an id. Ids counted from 0 are
    // handed out when a rule is added to an operation's list.
    EXPECT_EQ(command.GetCommandId(), 0xFFFFFFFFu);
    EXPECT_STREQ(command.GetName(), "");
    EXPECT_EQ(command.GetActionType(), TRV_HSM_ACTION_COPY_TO);
    EXPECT_STREQ(command.GetActionValue(), "");
    EXPECT_EQ(command.GetSearchRules()->GetRuleCount(), 0u);
    EXPECT_EQ(command.GetProcessOptions()->GetStreamCount(), 1u);
}

TEST(HsmCommand, ChangesSource)
{
    // The position in this table is the number of the action type, so type 0, copying, expects 0
    // and types 1 and 2, moving and deleting, expect 1. A new action type needs an entry here and
    // a higher loop bound, both here and in the round trip test at the end.
    const int expected[] = {0, 1, 1, 0, 1, 0, 0, 1};
    for (uint32_t type = 0; type < 8; ++type) {
        TRV_HsmCommand command(nullptr);
        command.SetActionType(type);
        EXPECT_EQ(command.ChangesSource(), expected[type]) << type;
    }
}

TEST(HsmCommand, ValidateMakesTheActionDirectory)
{
    TempDir dir;
    std::string file = dir.WriteFile("file.txt", "x");
    // Rows cover a directory that exists, one to be made, several levels at once and the root. The
    // failing rows are a path below a regular file, which cannot be made, a path starting with two
    // slashes, which is reported as not existing, and an empty value.
    struct Case {
        uint32_t Type;
        std::string Value;
        int Result;
        std::string Made;     // a directory that exists afterwards
        const char* Message;  // reported
    } cases[] = {
        {TRV_HSM_ACTION_COPY_TO, dir.Path(), 1, dir.Path(), nullptr},
        {TRV_HSM_ACTION_MOVE_TO, dir / "moved", 1, dir / "moved", nullptr},
        {TRV_HSM_ACTION_MOVE_AND_LINK, dir / "a/b/c/", 1, dir / "a/b/c", nullptr},
        {TRV_HSM_ACTION_COMPRESSED_COPY, dir / "gz", 1, dir / "gz", nullptr},
        {TRV_HSM_ACTION_COMPRESSED_MOVE, dir / "gz2", 1, dir / "gz2", nullptr},
        {TRV_HSM_ACTION_COPY_TO, "/", 1, "/", nullptr},
        {TRV_HSM_ACTION_COPY_TO, file + "/sub", 0, "", "Cannot create organizing action directory - "},
        {TRV_HSM_ACTION_COPY_TO, "//nohost.invalid/share", 0, "",
         "//nohost.invalid/share - action directory does not exist"},
        {TRV_HSM_ACTION_COPY_TO, "", 0, "", " - action directory does not exist"},
        // Actions without a directory are not looked at.
        {TRV_HSM_ACTION_DELETE, "", 1, "", nullptr},
        {TRV_HSM_ACTION_EXECUTE, dir / "not-made", 1, "", nullptr},
        {TRV_HSM_ACTION_COMPRESS, "", 1, "", nullptr},
    };
    // All rows share one temporary directory but each gets its own rule and its own capture, so a
    // message from one row cannot satisfy the check of the next.
    for (const Case& c : cases) {
        TRV_HsmCommand command(nullptr);
        command.SetActionType(c.Type);
        command.SetActionValue(c.Value.c_str());
        ReportCapture capture;
        EXPECT_EQ(command.Validate(), c.Result) << c.Value;
        if (!c.Made.empty()) {
            EXPECT_EQ(TRV_IsDirExists(c.Made.c_str()), 1) << c.Value;
        }
        if (c.Message) {
            EXPECT_TRUE(capture.Contains(c.Message)) << c.Value;
        }
        // The value itself is not rewritten.
        EXPECT_EQ(command.GetActionValue(), c.Value);
    }
    // The execute row names a path inside the temporary directory. Validate returned 1 for it, and
    // this shows that it did so without creating anything there.
    EXPECT_EQ(TRV_IsPathExists((dir / "not-made").c_str()), 0);
}

TEST(HsmCommand, StoredForm)
{
    TRV_HsmCommand command(nullptr);
    FillHsmCommand(&command);
    // Set to a value other than the default so that the check on the read object below can tell
    // whether an id was carried over.
    command.SetCommandId(5);
    TRV_ConfigObj object("Rule", nullptr);
    object.AddField("Stale", 1u, 0);
    ASSERT_EQ(command.Serialize(&object), 1);
    // The list contains no id and no "Stale", so the field that was in the object before has been
    // removed.
    EXPECT_EQ(FieldNames(object),
              (std::vector<std::string>{"Name", "ActionType", "ActionValue", "ProcessOptions", "Rules"}));
    TRV_HsmCommand read(nullptr);
    ASSERT_EQ(read.Deserialize(&object), 1);
    EXPECT_EQ(Stored(read), Stored(command));
    // The id is the list's, not stored.
    EXPECT_EQ(read.GetCommandId(), 0xFFFFFFFFu);
    EXPECT_EQ(command.Serialize(nullptr), 0);
    EXPECT_EQ(read.Deserialize(nullptr), 0);

    // An action value of 4000 characters survives a copy.
    TRV_HsmCommand longValue(nullptr);
    // One slash and 3999 letters make 4000 characters. Comparing the whole string catches a copy
    // that cuts the value short.
    std::string value = "/" + std::string(3999, 'v');
    longValue.SetActionValue(value.c_str());
    TRV_HsmCommand copy(nullptr);
    ASSERT_EQ(copy.SetContent(&longValue), 1);
    EXPECT_EQ(copy.GetActionValue(), value);
    // Copy construction does keep the id, 5 here, unlike the trip through the stored form, which
    // leaves the new rule at 0xFFFFFFFF.
    TRV_HsmCommand constructed(command);
    EXPECT_EQ(Stored(constructed), Stored(command));
    EXPECT_EQ(constructed.GetCommandId(), 5u);

    struct Case {
        const char* Key;
        uint32_t Value;
        // The valid action types run from 0 to 7, so 8 is the first number that must be refused.
        const char* Message;
    } failures[] = {
        {"ActionType", 8, "TRV_HsmCommand::Deserialize: Invalid action type - 8"},
    };
    for (const Case& c : failures) {
        TRV_ConfigObj damaged("Rule", nullptr);
        // A valid new name is placed ahead of the bad action type. If Deserialize applied fields
        // one by one, the rule would be left with the name "Changed", and the comparison with the
        // text taken before would fail.
        damaged.AddField("Name", "Changed", 0);
        damaged.AddField(c.Key, c.Value, 0);
        TRV_HsmCommand target(nullptr);
        FillHsmCommand(&target);
        std::string before = Stored(target);
        ReportCapture capture;
        EXPECT_EQ(target.Deserialize(&damaged), 0);
        EXPECT_TRUE(capture.Contains(c.Message));
        EXPECT_EQ(Stored(target), before);
    }
}

TEST(HsmCommand, XmlImport)
{
    // Import refuses an action without matching rules, so every row needs this block to reach the
    // part it is about.
    const std::string rules = "<rules><extension>tmp</extension></rules>";
    // Mode keywords match in either letter case, as "execute" shows, and blanks around the short
    // form are ignored, as " compress " shows. The first and last rows use the long form, where
    // the keyword is in the attribute and the text is the value.
    struct Case {
        std::string Action;
        uint32_t Type;
        const char* Value;
    } cases[] = {
        {"<action name='A'>" + rules + "<do mode='COPY-TO'>/srv/copies</do></action>", TRV_HSM_ACTION_COPY_TO,
         "/srv/copies"},
        {"<action name='A'>" + rules + "<do mode='execute'>/bin/tag --x</do></action>", TRV_HSM_ACTION_EXECUTE,
         "/bin/tag --x"},
        // The short form: the keyword as the text, no value.
        {"<action name='A'>" + rules + "<do>DELETE</do></action>", TRV_HSM_ACTION_DELETE, ""},
        {"<action name='A'>" + rules + "<do> compress </do></action>", TRV_HSM_ACTION_COMPRESS, ""},
        // A mode not in the table: the text is read as the keyword.
        {"<action name='A'>" + rules + "<do mode='SHRED'>DELETE</do></action>", TRV_HSM_ACTION_DELETE, ""},
        {"<action name='A'>" + rules + "<do mode='COMPRESSED-MOVE'>/gz</do></action>",
         TRV_HSM_ACTION_COMPRESSED_MOVE, "/gz"},
    };
    for (const Case& c : cases) {
        Xml xml(c.Action);
        ASSERT_TRUE(xml.Parsed()) << c.Action;
        TRV_HsmCommand command(nullptr);
        // Starting from a filled rule shows that old content goes away: DELETE must end with an
        // empty value, and the rule logic must change from the filled OR to AND, the default for a
        // rules element without a logic attribute.
        FillHsmCommand(&command);
        ReportCapture capture;
        ASSERT_EQ(command.ImportXml(xml.Root()), 1) << c.Action;
        EXPECT_STREQ(command.GetName(), "A");
        EXPECT_EQ(command.GetActionType(), c.Type) << c.Action;
        EXPECT_STREQ(command.GetActionValue(), c.Value) << c.Action;
        EXPECT_EQ(command.GetSearchRules()->GetRuleCount(), 1u) << c.Action;
        EXPECT_EQ(command.GetSearchRules()->GetRuleLogic(), TRV_RULE_LOGIC_AND) << c.Action;
    }

    // An optional "PROCESS" child gives the rule's process options.
    Xml process("<action name='P'>" + rules +
                "<do>DELETE</do><process><overwrite-mode>SKIP</overwrite-mode></process></action>");
    // The process child is read into the rule's own options, so SKIP is looked up on the rule and
    // not on an operation.
    TRV_HsmCommand command(nullptr);
    ASSERT_EQ(command.ImportXml(process.Root()), 1);
    EXPECT_EQ(command.GetProcessOptions()->GetOverwriteMode(), TRV_OVERWRITE_SKIP);
}

TEST(HsmCommand, FailedXmlImportsLeaveTheRuleUnchanged)
{
    const std::string rules = "<rules><extension>tmp</extension></rules>";
    // The rows follow the parts of an action: name, rules, do element, process options. A name of
    // exactly TRV_MAX_NAME characters is already too long, so the longest allowed is shorter than
    // that constant. The path row has a slash and TRV_MAX_PATH letters, one more than the
    // constant.
    struct Case {
        std::string Action;
        const char* Message;
    } cases[] = {
        {"<action>" + rules + "<do>DELETE</do></action>",
         "TRV_HsmCommand::ImportXml: File organizing action name is missing"},
        {"<action name=''>" + rules + "<do>DELETE</do></action>",
         "TRV_HsmCommand::ImportXml: File organizing action name is missing"},
        {"<action name='" + std::string(TRV_MAX_NAME, 'n') + "'>" + rules + "<do>DELETE</do></action>",
         "File organizing action name is too long"},
        {"<action name='A'><do>DELETE</do></action>", "File matching rules are missing"},
        {"<action name='A'><rules logic='NAND'/><do>DELETE</do></action>", "Unsupported rules logic - NAND"},
        {"<action name='A'>" + rules + "</action>", "File organizing action DO section is missing"},
        // A mode not in the table falls back to the text, which is a path.
        {"<action name='A'>" + rules + "<do mode='COPY'>/srv/copies</do></action>",
         "TRV_HsmCommand::ImportXml: Invalid file organizing action - /srv/copies"},
        {"<action name='A'>" + rules + "<do>DELETE NOW</do></action>",
         "TRV_HsmCommand::ImportXml: Invalid file organizing action - DELETE NOW"},
        {"<action name='A'>" + rules + "<do mode='MOVE-TO'>/" + std::string(TRV_MAX_PATH, 'd') + "</do></action>",
         "File organizing action value is too long"},
        {"<action name='A'>" + rules + "<do>DELETE</do><process><stream-count>x</stream-count></process></action>",
         "x"},
    };
    for (const Case& c : cases) {
        Xml xml(c.Action);
        ASSERT_TRUE(xml.Parsed()) << c.Action;
        // A new rule is filled for each row, so every failure is measured from the same start. In
        // the last row the name, the rules and the action are all valid and only the process
        // options fail, so none of the earlier parts may have been stored by then.
        TRV_HsmCommand command(nullptr);
        FillHsmCommand(&command);
        std::string before = Stored(command);
        ReportCapture capture;
        EXPECT_EQ(command.ImportXml(xml.Root()), 0) << c.Action;
        EXPECT_TRUE(capture.Contains(c.Message)) << c.Action;
        EXPECT_EQ(Stored(command), before) << c.Action;
    }
    TRV_HsmCommand command(nullptr);
    EXPECT_EQ(command.ImportXml(nullptr), 0);
}

TEST(HsmCommand, XmlExportForm)
{
    TRV_HsmCommand command(nullptr);
    FillHsmCommand(&command);
    std::string text = ExportedHsmCommand(command);
    // Searching backwards from position 0 can only match at the very start, so this tests that the
    // text begins with the fragment. The output opens with a line break, which sets it apart from
    // whatever is written before it.
    EXPECT_EQ(text.rfind("\n  <action name='Old &lt;logs&gt;'>\n    <rules logic='OR'>\n", 0), 0u) << text;
    EXPECT_NE(text.find("    </rules>\n"
                        "    <do mode='COMPRESSED-MOVE'>/archive/logs &amp; more</do>\n"
                        "    <process>\n"
                        "      <overwrite-mode>SKIP</overwrite-mode>\n"),
              std::string::npos)
        << text;
    // The run-wide options are left out of a rule's process options.
    for (const char* absent : {"<stream-count>", "<dir-scan-threads>", "<dir-scan-mode>", "<file-delay>",
                               "<block-delay>", "<retry-count>", "<max-pending-task>"})
        EXPECT_EQ(text.find(absent), std::string::npos) << absent;
    // These two options are still written for a rule, so its process element is a shortened one
    // and not an empty one.
    EXPECT_NE(text.find("<retry-time-out>"), std::string::npos);
    EXPECT_NE(text.find("<max-input-list>"), std::string::npos);
    EXPECT_NE(text.find("    </process>\n  </action>\n"), std::string::npos) << text;

    // Only the type is changed here, so the rule still holds the filled path as its value. The
    // short form has neither a mode attribute nor that path, which means export drops the value
    // for these two actions.
    for (uint32_t type : {TRV_HSM_ACTION_DELETE, TRV_HSM_ACTION_COMPRESS}) {
        command.SetActionType(type);
        std::string shortForm = ExportedHsmCommand(command);
        EXPECT_NE(shortForm.find(std::string("    <do>") + (type == TRV_HSM_ACTION_DELETE ? "DELETE" : "COMPRESS") +
                                 "</do>\n"),
                  std::string::npos)
            << shortForm;
    }
    EXPECT_EQ(command.ExportXml(1, nullptr), 0);
}

TEST(HsmCommand, XmlRoundTripOfEveryAction)
{
    for (uint32_t type = 0; type < 8; ++type) {
        TRV_HsmCommand command(nullptr);
        FillHsmCommand(&command);
        command.SetActionType(type);
        // The short form carries no value. Without clearing it here, the value read back would be
        // empty while the original still held the filled path, and the comparison below would
        // fail.
        if (type == TRV_HSM_ACTION_DELETE || type == TRV_HSM_ACTION_COMPRESS)
            command.SetActionValue("");
        // The exported text is one action element and not a whole document. Wrapping it in a root
        // element gives the parser something like the real file, and the action is then fetched as
        // a child.
        Xml xml("<organize>" + ExportedHsmCommand(command) + "</organize>");
        ASSERT_TRUE(xml.Parsed()) << type;
        TRV_XmlElement* action = nullptr;
        ASSERT_EQ(xml.Root()->GetElement("ACTION", &action), 1);
        TRV_HsmCommand read(nullptr);
        ASSERT_EQ(read.ImportXml(action), 1) << type;
        // The number must come back unchanged, which requires the keyword written for a type to be
        // read as that same type, whether it was in the mode attribute or in the text.
        EXPECT_EQ(read.GetActionType(), type);
        EXPECT_STREQ(read.GetActionValue(), command.GetActionValue());
        EXPECT_STREQ(read.GetName(), command.GetName());
        EXPECT_EQ(read.GetSearchRules()->GetRuleCount(), 1u);
        EXPECT_EQ(read.GetProcessOptions()->GetOverwriteMode(), TRV_OVERWRITE_SKIP);
    }
}

}  // namespace
