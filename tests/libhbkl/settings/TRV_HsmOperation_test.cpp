/*
 * Tests the settings of an organizing run: an ordered list of rules plus preview mode, compression
 * level, logs and actions to run before and after. The list hands out ids, refuses duplicate names
 * and looks rules up by name or id, and the first tests pin this down. Later tests send the whole
 * operation through a config object, XML and copies, comparing it with Stored for the settings and
 * with Rules for the list. Both are needed because the stored form does not contain the rules'
 * ids, while Rules shows ids but few of the settings.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "libhbkl/settings/OperationFills.h"
#include "libhbkl/settings/OperationTestSupport.h"
#include "libhbkl/settings/SettingsTestSupport.h"
#include "settings/TRV_HsmOperation.h"
#include "support/ReportCapture.h"

using operation_test::FillHsmOperation;
using operation_test::FieldNames;
using operation_test::SavedCommand;
using operation_test::SetRules;
using operation_test::Stored;
using settings_test::ExportCommand;
using settings_test::Xml;

namespace {

// "name:id:keyword" per rule, in list order.
std::string Rules(const TRV_HsmOperation& operation)
{
    // Each rule gives four parts: its name, the id it holds, the id of its list node and the
    // number of its action type. A first rule that copies gives "Copy:0:0:0;". Printing both ids
    // shows whether the rule and its node agree.
    std::string text;
    for (auto* node = operation.GetCommandList()->GetHead(); node; node = node->m_Next) {
        const TRV_HsmCommand* command = node->m_Item;
        text += std::string(command->GetName()) + ":" + std::to_string(command->GetCommandId()) + ":" +
                std::to_string(node->m_Id) + ":" + std::to_string(command->GetActionType()) + ";";
    }
    return text;
}

// Adds a rule with an action and one matching rule, so that it has content worth comparing. The
// rule returned belongs to the operation's list, and callers here never delete it.
TRV_HsmCommand* AddRule(TRV_HsmOperation* operation, const char* name, uint32_t type, const char* value)
{
    TRV_HsmCommand* command = nullptr;
    // An ASSERT macro cannot be used in a function that returns a value, so a failed add is
    // recorded here and the null check below stops the helper.
    EXPECT_EQ(operation->AddCommand(name, &command), 1) << name;
    if (!command)
        return nullptr;
    command->SetActionType(type);
    command->SetActionValue(value);
    SetRules(command->GetSearchRules(), "<rules><extension>log</extension></rules>");
    return command;
}

TEST(HsmOperation, ConstructionDefaults)
{
    TRV_HsmOperation operation(nullptr);
    EXPECT_EQ(operation.IsObjectValid(), 1u);
    EXPECT_EQ(operation.GetCommandCount(), 0u);
    EXPECT_EQ(operation.GetNextCommandId(), 0u);
    // A new operation starts in preview mode. An XML document without a preview element gives the
    // opposite, as the import test shows.
    EXPECT_EQ(operation.GetProcessMode(), TRV_HSM_PROCESS_PREVIEW);
    EXPECT_EQ(operation.GetCompressionLevel(), 6u);
    // The flags are 0 or 1, so a sum of 0 means that all of them are off.
    EXPECT_EQ(operation.GetSaveTaskLog() + operation.GetSaveProcessLog() + operation.GetSaveErrorLog(), 0);
    EXPECT_EQ(operation.GetExecutePreProcessAction() + operation.GetExecutePostProcessAction(), 0);
    EXPECT_STREQ(operation.GetPreProcessAction(), "");
    EXPECT_STREQ(operation.GetPostProcessAction(), "");
}

TEST(HsmOperation, RuleList)
{
    TRV_HsmOperation operation(nullptr);
    // Ids count up from 0 in the order of adding. Move and Delete alter the source files and the
    // other two do not, hence the change count of 2 out of 4.
    AddRule(&operation, "Copy", TRV_HSM_ACTION_COPY_TO, "/c");
    AddRule(&operation, "Move", TRV_HSM_ACTION_MOVE_TO, "/m");
    AddRule(&operation, "Delete", TRV_HSM_ACTION_DELETE, "");
    AddRule(&operation, "Run", TRV_HSM_ACTION_EXECUTE, "/bin/true");
    EXPECT_EQ(operation.GetCommandCount(), 4u);
    EXPECT_EQ(operation.GetChangeCommandCount(), 2u);
    EXPECT_EQ(Rules(operation), "Copy:0:0:0;Move:1:1:1;Delete:2:2:2;Run:3:3:3;");

    // Names are unique, letter case counting.
    ReportCapture capture;
    TRV_HsmCommand* command = nullptr;
    EXPECT_EQ(operation.AddCommand("Copy", &command), 0);
    EXPECT_TRUE(capture.Contains("Duplicate organize operation name - Copy"));
    EXPECT_EQ(operation.AddCommand("copy", &command), 1);
    // The refused second "Copy" used up no id: the four rules hold 0 to 3 and the next accepted
    // one gets 4.
    EXPECT_EQ(command->GetCommandId(), 4u);
    EXPECT_EQ(operation.AddCommand("", &command), 0);
    EXPECT_EQ(operation.AddCommand(nullptr, &command), 0);
    // An empty name, a null name and one of TRV_MAX_NAME characters are all refused, and like the
    // duplicate they must not advance the counter.
    EXPECT_EQ(operation.AddCommand(std::string(TRV_MAX_NAME, 'n').c_str(), &command), 0);

    EXPECT_EQ(operation.IsCommandExists("Move"), 1);
    EXPECT_EQ(operation.IsCommandExists("move"), 0);
    ASSERT_EQ(operation.GetCommand("Delete", &command), 1);
    EXPECT_EQ(command->GetActionType(), TRV_HSM_ACTION_DELETE);
    // The unsigned literal selects the lookup by id, where the string above selected the lookup by
    // name. The id 9 was never given out, so that lookup returns 0.
    ASSERT_EQ(operation.GetCommand(3u, &command), 1);
    EXPECT_STREQ(command->GetName(), "Run");
    EXPECT_EQ(operation.GetCommand(9u, &command), 0);

    ASSERT_EQ(operation.DeleteCommand("Move"), 1);
    EXPECT_EQ(operation.IsCommandExists("Move"), 0);
    // After the delete the rule can be found neither by name nor by id, and a second delete of the
    // same name fails with a report.
    EXPECT_EQ(operation.GetCommand(1u, &command), 0);
    EXPECT_EQ(operation.DeleteCommand("Move"), 0);
    EXPECT_TRUE(capture.Contains("Invalid operation name - Move"));
    EXPECT_EQ(operation.DeleteCommand(nullptr), 0);
    // Ids are not handed out again.
    ASSERT_EQ(operation.AddCommand("Again", &command), 1);
    // The new rule gets 5 although id 1 has been free since the delete, so an id kept from earlier
    // cannot turn up on a different rule.
    EXPECT_EQ(command->GetCommandId(), 5u);

    // Clearing the list is the exception to that rule: it also sets the counter back, so the next
    // rule starts again at 0.
    ASSERT_EQ(operation.ClearAll(), 1);
    EXPECT_EQ(operation.GetCommandCount(), 0u);
    ASSERT_EQ(operation.AddCommand("First", &command), 1);
    EXPECT_EQ(command->GetCommandId(), 0u);
}

TEST(HsmOperation, StoredForm)
{
    TRV_HsmOperation operation(nullptr);
    FillHsmOperation(&operation);
    TRV_ConfigObj object("CommandData", nullptr);
    ASSERT_EQ(operation.Serialize(&object), 1);
    // The settings shared with other commands come first and the rule list comes last, as a child
    // object of its own.
    EXPECT_EQ(FieldNames(object),
              (std::vector<std::string>{
                  "CommandId", "CommandName", "InputsMode", "ProcessOptions", "ExcludeDirs", "Rules", "ProcessMode",
                  "CompressionLevel", "SaveTaskLog", "TaskLogDirectory", "TaskLog", "SaveProcessLog",
                  "ProcessLogDirectory", "ProcessLog", "SaveProcessErrorLog", "ProcessErrorLogDirectory", "ErrorLog",
                  "ExecutePreProcessAction", "PreProcessAction", "ExecutePostProcessAction", "PostProcessAction",
                  "HsmList"}));
    // Each rule is a child stored under its own name, quotes and blanks included, and the order of
    // the children is the order of the rules.
    EXPECT_EQ(FieldNames(*object.GetConfigObj("HsmList")),
              (std::vector<std::string>{"Archive", "Purge 'old'", "Shrink"}));

    TRV_HsmOperation read(nullptr);
    // A rule already in the target must disappear on reading. If stored rules were added to the
    // existing ones, "Stale" would head the list and push all ids up by one.
    AddRule(&read, "Stale", TRV_HSM_ACTION_DELETE, "");
    ASSERT_EQ(read.Deserialize(&object), 1);
    EXPECT_EQ(Stored(read), Stored(operation));
    EXPECT_EQ(Rules(read), Rules(operation));

    // Rules read back are numbered again from 0 in stored order.
    TRV_HsmOperation gaps(nullptr);
    AddRule(&gaps, "A", TRV_HSM_ACTION_DELETE, "");
    AddRule(&gaps, "B", TRV_HSM_ACTION_DELETE, "");
    AddRule(&gaps, "C", TRV_HSM_ACTION_DELETE, "");
    // Leaves B with id 1 and C with id 2. After SetContent they are 0 and 1 and the next id is 2,
    // so a copy made this way closes the gaps and must not be relied on to keep ids.
    gaps.DeleteCommand("A");
    TRV_HsmOperation renumbered(nullptr);
    ASSERT_EQ(renumbered.SetContent(&gaps), 1);
    EXPECT_EQ(Rules(renumbered), "B:0:0:2;C:1:1:2;");
    EXPECT_EQ(renumbered.GetNextCommandId(), 2u);

    EXPECT_EQ(operation.Serialize(nullptr), 0);
    EXPECT_EQ(read.Deserialize(nullptr), 0);
}

TEST(HsmOperation, XmlImport)
{
    // Absent elements: no preview, level 6, no logs, no commands.
    Xml empty("<organize/>");
    TRV_HsmOperation operation(nullptr);
    // The filled settings must all fall back to what absent elements mean, including the loss of
    // the three filled rules.
    FillHsmOperation(&operation);
    ASSERT_EQ(operation.ImportXml(empty.Root()), 1);
    TRV_HsmOperation expected(nullptr);
    // These two lines are where the result differs from a new operation: a missing preview element
    // means no preview, and import leaves the command id alone, so the filled 21 is still there.
    expected.SetProcessMode(TRV_HSM_PROCESS_NO_PREVIEW);
    expected.SetCommandId(21);
    EXPECT_EQ(Stored(operation), Stored(expected));

    const std::string rules = "<rules><extension>x</extension></rules>";
    // The document is read into the same operation as the empty one. It mixes cases on purpose:
    // one log of three, an execute attribute on just one of the two actions, and an unknown
    // element between the rules, which is skipped without an error or a gap in the ids.
    Xml xml("<organize><preview>yes</preview><compression-level>1</compression-level>"
            "<process-log mode='1'>/var/log/p</process-log>"
            "<pre-process-action execute='yes'>/bin/pre</pre-process-action>"
            "<post-process-action>/bin/post</post-process-action>"
            "<action name='One'>" + rules + "<do mode='COPY-TO'>/c</do></action>"
            "<other/>"
            "<action name='one'>" + rules + "<do>DELETE</do></action>"
            "<action name='Three'>" + rules + "<do mode='EXECUTE'>/bin/x</do></action></organize>");
    ASSERT_TRUE(xml.Parsed());
    ASSERT_EQ(operation.ImportXml(xml.Root()), 1);
    EXPECT_EQ(operation.GetProcessMode(), TRV_HSM_PROCESS_PREVIEW);
    EXPECT_EQ(operation.GetCompressionLevel(), 1u);
    // The presence of a log element is what turns saving on. The task log has no element in this
    // document and stays off.
    EXPECT_EQ(operation.GetSaveProcessLog(), 1);
    EXPECT_STREQ(operation.GetProcessLogDirectory(), "/var/log/p");
    EXPECT_EQ(operation.GetProcessLogOptions()->GetMode(), 1u);
    EXPECT_EQ(operation.GetSaveTaskLog(), 0);
    EXPECT_EQ(operation.GetExecutePreProcessAction(), 1);
    EXPECT_STREQ(operation.GetPreProcessAction(), "/bin/pre");
    // Without an execute attribute the action is not run, yet its command line is still stored.
    EXPECT_EQ(operation.GetExecutePostProcessAction(), 0);
    EXPECT_STREQ(operation.GetPostProcessAction(), "/bin/post");
    // Names differing only in letter case are two rules.
    EXPECT_EQ(Rules(operation), "One:0:0:0;one:1:1:2;Three:2:2:3;");
    TRV_HsmCommand* added = nullptr;
    // Import leaves the counter behind the last rule read, so a rule added later gets 3 and cannot
    // collide with the ids 0 to 2.
    ASSERT_EQ(operation.AddCommand("Four", &added), 1);
    EXPECT_EQ(added->GetCommandId(), 3u);
}

TEST(HsmOperation, FailedXmlImportsLeaveTheSettingsUnchanged)
{
    const std::string rules = "<rules><extension>x</extension></rules>";
    // The compression rows show two kinds of failure: "fast" is not a number and is reported as an
    // invalid element, while 0 and 10 are numbers just outside the range 1 to 9. The duplicate row
    // has a valid first action, so the failure comes only after one rule has been read.
    struct Case {
        std::string Body;
        const char* Message;
    } cases[] = {
        {"<preview>perhaps</preview>", "TRV_HsmOperation::ImportXml: Invalid element - PREVIEW"},
        {"<compression-level>fast</compression-level>",
         "TRV_HsmOperation::ImportXml: Invalid element - COMPRESSION-LEVEL"},
        {"<compression-level>0</compression-level>", "TRV_HsmOperation::ImportXml: Invalid compression level - 0"},
        {"<compression-level>10</compression-level>", "TRV_HsmOperation::ImportXml: Invalid compression level - 10"},
        {"<task-log history='-'>/t</task-log>", "Invalid log element - TASK-LOG"},
        {"<pre-process-action execute='sometimes'>/x</pre-process-action>",
         "TRV_HsmOperation::ImportXml: Invalid element - PRE-PROCESS-ACTION"},
        {"<post-process-action>/" + std::string(TRV_MAX_PATH, 'p') + "</post-process-action>",
         "TRV_HsmOperation::ImportXml: Invalid element - POST-PROCESS-ACTION"},
        {"<rules logic='NAND'/>", "Unsupported rules logic - NAND"},
        {"<exclude><dir/></exclude>", "Excluded directory is empty"},
        {"<action name='A'>" + rules + "<do>DELETE</do></action><action name='A'>" + rules +
             "<do>COMPRESS</do></action>",
         "Duplicate organize action name - A"},
        {"<action name='A'>" + rules + "</action>", "File organizing action DO section is missing"},
    };
    for (const Case& c : cases) {
        Xml xml("<organize>" + c.Body + "</organize>");
        ASSERT_TRUE(xml.Parsed()) << c.Body;
        TRV_HsmOperation operation(nullptr);
        FillHsmOperation(&operation);
        std::string before = Stored(operation);
        // Kept beside the stored text because that text has no rule ids. An import that rebuilt
        // the same rules under other ids would pass the first comparison and fail this one.
        std::string rulesBefore = Rules(operation);
        ReportCapture capture;
        EXPECT_EQ(operation.ImportXml(xml.Root()), 0) << c.Body;
        EXPECT_TRUE(capture.Contains(c.Message)) << c.Body;
        EXPECT_EQ(Stored(operation), before) << c.Body;
        EXPECT_EQ(Rules(operation), rulesBefore) << c.Body;
    }
    TRV_HsmOperation operation(nullptr);
    EXPECT_EQ(operation.ImportXml(nullptr), 0);
}

TEST(HsmOperation, XmlExportForm)
{
    TRV_HsmOperation operation(nullptr);
    std::string plain = ExportCommand(operation, "organize");
    // With logs off, no log element is written at all. The two process actions are written even
    // when empty, with execute='0'.
    const char* expectedPlain =
        "<organize name='Test'>\n"
        "\n"
        "  <preview>yes</preview>\n"
        "  <compression-level>6</compression-level>\n"
        "  <pre-process-action execute='0'></pre-process-action>\n"
        "  <post-process-action execute='0'></post-process-action>\n"
        "\n"
        "  <process>\n";
    EXPECT_NE(plain.find(expectedPlain), std::string::npos) << plain;

    FillHsmOperation(&operation);
    std::string document = ExportCommand(operation, "organize");
    // Here the preview element is missing because the filled operation runs without preview, which
    // import reads back the same way. The error log is written before the process log, while the
    // stored form has them the other way round.
    const char* expected =
        "<organize name='Test'>\n"
        "\n"
        "  <compression-level>9</compression-level>\n"
        "  <task-log mode='0' format='1' history='10'>/var/log/hbk/task</task-log>\n"
        "  <error-log mode='0' format='1' history='10'>/var/log/hbk/errors &amp; more</error-log>\n"
        "  <process-log mode='3' format='1' history='10'>/var/log/hbk/organize</process-log>\n"
        "  <pre-process-action execute='1'>/usr/local/bin/before --all</pre-process-action>\n"
        "  <post-process-action execute='0'>/usr/local/bin/after</post-process-action>\n"
        "\n"
        "  <action name='Archive'>\n";
    EXPECT_NE(document.find(expected), std::string::npos) << document;
    // Quotes in a rule name become &apos; because the attribute itself is enclosed in single
    // quotes. A blank line separates one action from the next.
    EXPECT_NE(document.find("  </action>\n\n  <action name='Purge &apos;old&apos;'>\n"), std::string::npos)
        << document;
    EXPECT_NE(document.find("    <do>DELETE</do>\n"), std::string::npos) << document;
    EXPECT_NE(document.find("    <do mode='COMPRESSED-COPY'>/gz</do>\n"), std::string::npos) << document;
    // The operation's own process options, rules and excluded directories follow the last action,
    // in that order.
    EXPECT_NE(document.find("  </action>\n\n  <process>\n"), std::string::npos) << document;
    EXPECT_NE(document.find("  </process>\n\n  <rules logic='OR'>\n"), std::string::npos) << document;
    EXPECT_NE(document.find("\n\n  <exclude>\n    <dir>/proc</dir>\n  </exclude>\n"), std::string::npos) << document;
    EXPECT_EQ(operation.ExportXml(nullptr), 0);
}

TEST(HsmOperation, XmlRoundTrip)
{
    // Both modes are needed, since one is written as an element and the other is shown by its
    // absence.
    for (uint32_t mode : {TRV_HSM_PROCESS_PREVIEW, TRV_HSM_PROCESS_NO_PREVIEW}) {
        TRV_HsmOperation operation(nullptr);
        FillHsmOperation(&operation);
        operation.SetProcessMode(mode);
        SavedCommand saved(ExportCommand(operation, "organize"), "ORGANIZE");
        EXPECT_TRUE(saved.WellFormed());
        // Stops the test if the ORGANIZE element was not found, before the root is handed to
        // import.
        ASSERT_NE(saved.Root(), nullptr);
        TRV_HsmOperation read(nullptr);
        ASSERT_EQ(read.ImportXml(saved.Root()), 1);
        // The rules' run-wide process options do not travel with them.
        TRV_HsmOperation expected(operation);
        // The XML does not carry the command id, so the expected copy takes over the id of the
        // object that was read. Otherwise the stored texts would differ in that field alone.
        expected.SetCommandId(read.GetCommandId());
        EXPECT_EQ(Stored(read), Stored(expected)) << mode;
        EXPECT_EQ(Rules(read), Rules(operation));
    }
}

TEST(HsmOperation, CopiesOwnTheirRules)
{
    TRV_HsmOperation operation(nullptr);
    FillHsmOperation(&operation);
    TRV_HsmOperation copy(operation);
    EXPECT_EQ(copy.IsObjectValid(), 1u);
    EXPECT_EQ(Stored(copy), Stored(operation));
    // Emptying the copy must not reach the original, whose three rules are counted next.
    copy.ClearAll();
    EXPECT_EQ(operation.GetCommandCount(), 3u);
    TRV_HsmOperation assigned(nullptr);
    // Gives the target a rule of its own, which assignment has to remove. The comparison includes
    // ids, so the assigned rules must also be numbered from 0 and not continue after "Gone".
    AddRule(&assigned, "Gone", TRV_HSM_ACTION_DELETE, "");
    assigned = operation;
    EXPECT_EQ(Rules(assigned), Rules(operation));
    EXPECT_EQ(assigned.SetContent(nullptr), 0);
}

}  // namespace
