/*
 * Pins down the settings of a disk space analysis command: their defaults, stored form, XML form
 * and copying. Defaults come from three places that do not agree, namely the constructor,
 * InitDefaultOptions and an XML import, so a change to one must not be carried over to the others
 * unchecked. Whole objects are compared by the text that Stored returns, usually after
 * FillSizeOperation has moved the settings away from their defaults. The inputs are not part of
 * the stored fields and are checked separately.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "libhbkl/settings/OperationFills.h"
#include "libhbkl/settings/OperationTestSupport.h"
#include "libhbkl/settings/SettingsTestSupport.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "settings/TRV_SizeOperation.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"
#include "xml/TRV_XmlFile.h"
#include "xml/TRV_XmlParser.h"

using operation_test::FillSizeOperation;
using operation_test::Stored;
using settings_test::ExportCommand;
using settings_test::Xml;

namespace {

// Settings with something other than the defaults in every member.
TEST(SizeOperation, ConstructionDefaults)
{
    TRV_SizeOperation operation(nullptr);
    EXPECT_EQ(operation.IsObjectValid(), 1u);
    EXPECT_EQ(operation.GetProcessUserNames(), 0);
    EXPECT_EQ(operation.GetDscMode(), TRV_DSC_FILE_SIZE);
    EXPECT_EQ(operation.GetSortingMode(), TRV_SORT_SPACE_DESCENDING);
    EXPECT_EQ(operation.GetReportHistory(), 10u);
    EXPECT_EQ(operation.GetReportLevels(), 1000000u);
    EXPECT_EQ(operation.GetItemsPerLevel(), 1000000u);
    EXPECT_STREQ(operation.GetReportTitle(), "Disk Space Analysis Report");
    EXPECT_STREQ(operation.GetReportLabel(), "Disk Space Analysis");
    EXPECT_EQ(operation.GetReportActions()->Count(), 0u);
    EXPECT_EQ(operation.GetActionList()->Count(), 0u);
    EXPECT_EQ(operation.GetActionList()->GetActionsMode(), TRV_SIZE_ACTIONS_PREVIEW);
    // A new operation has all 32 bits of its command id set, so 0 is not the value to test for
    // when asking whether an id was given.
    EXPECT_EQ(operation.GetCommandId(), 0xFFFFFFFFu);
    EXPECT_EQ(operation.GetRuleCount(), 0u);
    EXPECT_EQ(operation.GetProcessOptions()->GetStreamCount(), 1u);
    EXPECT_EQ(operation.GetProcessOptions()->GetDirScanThreads(), 1u);
}

// InitDefaultOptions resets only part of the settings. Code that needs every default must
// construct a new operation, because the report title, history, analysis actions, rules and
// command id survive this call.
TEST(SizeOperation, InitDefaultOptions)
{
    TRV_SizeOperation operation(nullptr);
    FillSizeOperation(&operation);
    ASSERT_EQ(operation.InitDefaultOptions(), 1);
    EXPECT_EQ(operation.GetProcessUserNames(), 0);
    EXPECT_EQ(operation.GetDscMode(), TRV_DSC_FILE_SIZE);
    EXPECT_EQ(operation.GetSortingMode(), TRV_SORT_SPACE_DESCENDING);
    EXPECT_EQ(operation.GetReportLevels(), 1000000u);
    EXPECT_EQ(operation.GetItemsPerLevel(), 1000000u);
    EXPECT_STREQ(operation.GetReportLabel(), "Disk Space Analysis");
    EXPECT_EQ(operation.GetReportActions()->Count(), 0u);
    EXPECT_EQ(operation.GetExcludeDirs()->GetFieldCount(), 0u);
    EXPECT_EQ(operation.GetProcessOptions()->GetStreamCount(), 1u);
    // This gives two scan threads, where construction and a bare XML import both give one.
    EXPECT_EQ(operation.GetProcessOptions()->GetDirScanThreads(), 2u);
    // Left as they were.
    EXPECT_STREQ(operation.GetReportTitle(), "Space <Weekly> & 'More'");
    EXPECT_EQ(operation.GetReportHistory(), 30u);
    EXPECT_EQ(operation.GetActionList()->Count(), 1u);
    EXPECT_EQ(operation.GetRuleCount(), 2u);
    EXPECT_EQ(operation.GetCommandId(), 9u);
}

// Checks the layout of the stored form by name and order, then that reading it back restores the
// same settings.
TEST(SizeOperation, StoredForm)
{
    TRV_SizeOperation operation(nullptr);
    FillSizeOperation(&operation);
    TRV_ConfigObj object("CommandData", nullptr);
    ASSERT_EQ(operation.Serialize(&object), 1);
    std::vector<std::string> names;
    for (const TRV_Field* field = object.GetFieldList()->GetHead(); field; field = field->GetNext())
        names.emplace_back(field->GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"SortingMode", "DscMode", "ReportTitle", "ReportLabel", "ReportHistory",
                                               "ReportLevels", "ItemsPerLevel", "ProcessUserNames", "CommandId",
                                               "CommandName", "InputsMode", "ProcessOptions", "ExcludeDirs", "Rules",
                                               "ActionList", "ReportActions"}));
    // The analysis actions are nested twice: the outer "ActionList" object holds the mode as a
    // field beside an inner "ActionList", whose entries are named by index from "0". The mode
    // reads as "1" here, for the same filled settings that export as EXECUTE.
    TRV_ConfigObj* actions = object.GetConfigObj("ActionList");
    // This has to be an ASSERT, since the pointer is used in the next line and a null one would
    // end the whole test run.
    ASSERT_NE(actions, nullptr);
    EXPECT_STREQ(actions->GetField("ActionsMode"), "1");
    ASSERT_NE(actions->GetConfigObj("ActionList"), nullptr);
    ASSERT_NE(actions->GetConfigObj("ActionList")->GetConfigObj("0"), nullptr);
    ASSERT_NE(object.GetConfigObj("ReportActions")->GetConfigObj("0"), nullptr);

    TRV_SizeOperation read(nullptr);
    ASSERT_EQ(read.Deserialize(&object), 1);
    EXPECT_EQ(Stored(read), Stored(operation));

    ReportCapture capture;
    EXPECT_EQ(operation.Serialize(nullptr), 0);
    EXPECT_TRUE(capture.Contains("TRV_SizeOperation::Serialize: invalid config object."));
    EXPECT_EQ(read.Deserialize(nullptr), 0);
}

// Saves and loads with the same key, reading into new objects, so only what went through the file
// can make the settings equal.
TEST(SizeOperation, SavedFileRoundTrip)
{
    TRV_SizeOperation operation(nullptr);
    FillSizeOperation(&operation);
    TRV_ConfigObj object("CommandData", nullptr);
    ASSERT_EQ(operation.Serialize(&object), 1);
    TempDir dir;
    std::string path = dir / "command.qly";
    uint32_t error = 0;
    ASSERT_EQ(object.Save(path.c_str(), "test-key", &error), 1);
    TRV_ConfigObj loaded("CommandData", nullptr);
    ASSERT_EQ(loaded.Load(path.c_str(), "test-key", &error), 1);
    TRV_SizeOperation read(nullptr);
    ASSERT_EQ(read.Deserialize(&loaded), 1);
    EXPECT_EQ(Stored(read), Stored(operation));
}

// A stored form holding a single key must be readable, with everything else left at the
// construction values.
TEST(SizeOperation, OlderFilesKeepTheDefaultsOfMissingKeys)
{
    TRV_ConfigObj object("CommandData", nullptr);
    object.AddField("ReportLevels", 3u, 0);
    TRV_SizeOperation read(nullptr);
    ASSERT_EQ(read.Deserialize(&object), 1);
    EXPECT_EQ(read.GetReportLevels(), 3u);
    // The expected settings are a new operation with just the one value changed. Comparing the
    // whole stored text this way also covers fields added later, without listing each default.
    TRV_SizeOperation defaults(nullptr);
    defaults.SetReportLevels(3);
    EXPECT_EQ(Stored(read), Stored(defaults));
}

// An import without elements resets the settings, but the title becomes "Disk Space Analysis",
// while the constructor gives "Disk Space Analysis Report".
TEST(SizeOperation, XmlImportDefaultsDifferFromConstruction)
{
    Xml xml("<size name='x'/>");
    TRV_SizeOperation operation(nullptr);
    // Filling first shows that the import actively resets values and empties lists, the process
    // options and report actions among them.
    FillSizeOperation(&operation);
    ASSERT_EQ(operation.ImportXml(xml.Root()), 1);
    EXPECT_STREQ(operation.GetReportTitle(), "Disk Space Analysis");
    EXPECT_STREQ(operation.GetReportLabel(), "Disk Space Analysis");
    EXPECT_EQ(operation.GetReportLevels(), 1000000u);
    EXPECT_EQ(operation.GetItemsPerLevel(), 1000000u);
    EXPECT_EQ(operation.GetProcessUserNames(), 0);
    EXPECT_EQ(operation.GetActionList()->Count(), 0u);
    EXPECT_EQ(operation.GetActionList()->GetActionsMode(), TRV_SIZE_ACTIONS_PREVIEW);
    EXPECT_EQ(operation.GetRuleCount(), 0u);
    EXPECT_EQ(operation.GetExcludeDirs()->GetFieldCount(), 0u);
    EXPECT_EQ(operation.GetProcessOptions()->GetStreamCount(), 1u);
    EXPECT_EQ(operation.GetProcessOptions()->GetDirScanThreads(), 1u);
    // Missing elements give the construction values.
    EXPECT_EQ(operation.GetSortingMode(), TRV_SORT_SPACE_DESCENDING);
    EXPECT_EQ(operation.GetDscMode(), TRV_DSC_FILE_SIZE);
    EXPECT_EQ(operation.GetReportHistory(), 10u);
    EXPECT_EQ(operation.GetReportActions()->Count(), 0u);
    // Without an XML form: kept.
    EXPECT_EQ(operation.GetCommandId(), 9u);

    // The same import on a new operation changes the title too, so importing an empty element is
    // not the same as doing nothing.
    TRV_SizeOperation fresh(nullptr);
    ASSERT_EQ(fresh.ImportXml(xml.Root()), 1);
    TRV_SizeOperation constructed(nullptr);
    EXPECT_STRNE(fresh.GetReportTitle(), constructed.GetReportTitle());
}

// Each expected text is a key and a value, and the key selects the getter to read. The value -1
// for the report levels is accepted and becomes 4294967295 in the unsigned 32-bit field.
// Show-users takes yes and no in either case, and also 1.
TEST(SizeOperation, XmlImportOfEachElement)
{
    struct Case {
        std::string Body;
        std::string Check;  // what the imported settings hold
    } cases[] = {
        {"<report-title>Title &amp; More</report-title>", "title=Title & More"},
        {"<report-label>Label</report-label>", "label=Label"},
        {"<report-levels>7</report-levels>", "levels=7"},
        {"<report-levels>-1</report-levels>", "levels=4294967295"},
        {"<items-per-level>0</items-per-level>", "items=0"},
        {"<show-users>yes</show-users>", "users=1"},
        {"<show-users>NO</show-users>", "users=0"},
        {"<show-users>1</show-users>", "users=1"},
    };
    for (const Case& c : cases) {
        Xml xml("<size name='x'>" + c.Body + "</size>");
        ASSERT_TRUE(xml.Parsed()) << c.Body;
        TRV_SizeOperation operation(nullptr);
        ASSERT_EQ(operation.ImportXml(xml.Root()), 1) << c.Body;
        std::string check;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. The last branch takes whatever is left as "users", so a new key needs a branch of
        // its own before it.
        if (c.Check.rfind("title=", 0) == 0)
            check = std::string("title=") + operation.GetReportTitle();
        else if (c.Check.rfind("label=", 0) == 0)
            check = std::string("label=") + operation.GetReportLabel();
        else if (c.Check.rfind("levels=", 0) == 0)
            check = "levels=" + std::to_string(operation.GetReportLevels());
        else if (c.Check.rfind("items=", 0) == 0)
            check = "items=" + std::to_string(operation.GetItemsPerLevel());
        else
            check = "users=" + std::to_string(operation.GetProcessUserNames());
        EXPECT_EQ(check, c.Check) << c.Body;
    }
}

// A failed import must leave the settings as they were, even when the error lies deep inside, as
// with bad rules within a report action. Several cases put a valid title in front, which would
// show if it were applied before the failure.
TEST(SizeOperation, FailedXmlImportsLeaveTheSettingsUnchanged)
{
    // A text of exactly TRV_MAX_NAME characters is already too long, and it is refused, not cut to
    // fit.
    const std::string longTitle(TRV_MAX_NAME, 't');
    // Body is a std::string because the first two are put together at run time. A plain pointer
    // into such a temporary would be left dangling once the table is built.
    struct Case {
        std::string Body;
        const char* Message;
    } cases[] = {
        {"<report-title>" + longTitle + "</report-title>", "TRV_SizeOperation::ImportXml: Invalid element - REPORT-TITLE"},
        {"<report-label>" + longTitle + "</report-label>", "TRV_SizeOperation::ImportXml: Invalid element - REPORT-LABEL"},
        {"<report-levels>ten</report-levels>", "TRV_SizeOperation::ImportXml: Invalid element - REPORT-LEVELS"},
        {"<items-per-level>1e6</items-per-level>", "TRV_SizeOperation::ImportXml: Invalid element - ITEMS-PER-LEVEL"},
        {"<show-users>maybe</show-users>", "TRV_SizeOperation::ImportXml: Invalid element - SHOW-USERS"},
        {"<report-title>New</report-title><exclude><dir/></exclude>", "Excluded directory is empty"},
        {"<report-title>New</report-title><rules logic='NAND'/>", "Unsupported rules logic - NAND"},
        {"<report-title>New</report-title><process><perf-mode>fast</perf-mode></process>", "fast"},
        {"<report-title>New</report-title><actions mode='EXECUTE'><act/></actions>",
         "Invalid element 'ACT' in alnalysis action list"},
        {"<report-title>New</report-title><actions><action/></actions>", "Missing value of MODE"},
        {"<report-title>New</report-title><actions mode='PREVIEW'><action/></actions>", "Analysis condition is missing"},
        {"<sorting-mode>4</sorting-mode>", "TRV_SizeOperation::ImportXml: Invalid element - SORTING-MODE"},
        {"<dsc-mode>2</dsc-mode>", "TRV_SizeOperation::ImportXml: Invalid element - DSC-MODE"},
        {"<report-history>many</report-history>", "TRV_SizeOperation::ImportXml: Invalid element - REPORT-HISTORY"},
        {"<report-actions><action/></report-actions>",
         "TRV_ReportActionList::ImportXml: invalid element in the report actions - ACTION"},
        {"<report-actions><report-action><report-format>9</report-format></report-action></report-actions>",
         "TRV_ReportAction::ImportXml: invalid report format - 9"},
        {"<report-actions><report-action><action-type>2</action-type></report-action></report-actions>",
         "TRV_ReportAction::ImportXml: invalid action type - 2"},
        {"<report-actions><report-action><rules logic='NAND'/></report-action></report-actions>",
         "Unsupported rules logic - NAND"},
    };
    // Sorting mode 4 and dsc mode 2 are numbers but out of range, and they share the message for
    // unreadable values. Messages are matched as literal parts of the report, so rewording one in
    // the implementation means changing the table as well.
    for (const Case& c : cases) {
        Xml xml("<size name='x'>" + c.Body + "</size>");
        ASSERT_TRUE(xml.Parsed()) << c.Body;
        TRV_SizeOperation operation(nullptr);
        // The settings differ from the defaults before each attempt, so a failure that resets them
        // is caught as well as one that applies half the import.
        FillSizeOperation(&operation);
        std::string before = Stored(operation);
        ReportCapture capture;
        EXPECT_EQ(operation.ImportXml(xml.Root()), 0) << c.Body;
        EXPECT_TRUE(capture.Contains(c.Message)) << c.Body;
        EXPECT_EQ(Stored(operation), before) << c.Body;
    }
    TRV_SizeOperation operation(nullptr);
    EXPECT_EQ(operation.ImportXml(nullptr), 0);
}

// Covers the document for new settings, then for filled ones, and last an export that has to fail.
TEST(SizeOperation, XmlExportForm)
{
    TRV_SizeOperation operation(nullptr);
    std::string plain = ExportCommand(operation);
    // The process options come first; no empty blocks.
    size_t process = plain.find("  <process>\n");
    // The text runs on to the closing tag, so nothing may follow the report history when the lists
    // are empty and user names are off.
    size_t title = plain.find("  <report-title>Disk Space Analysis Report</report-title>\n"
                              "  <report-label>Disk Space Analysis</report-label>\n"
                              "  <report-levels>1000000</report-levels>\n"
                              "  <items-per-level>1000000</items-per-level>\n"
                              "  <sorting-mode>0</sorting-mode>\n"
                              "  <dsc-mode>0</dsc-mode>\n"
                              "  <report-history>10</report-history>\n\n</size>\n");
    // Both positions must be checked before they are compared. A missing title block would give
    // npos, the largest size_t, and the process block would then seem to come before it.
    ASSERT_NE(process, std::string::npos) << plain;
    ASSERT_NE(title, std::string::npos) << plain;
    EXPECT_LT(process, title);
    // The block names are given without the closing bracket, so that a form with attributes, such
    // as <actions mode=...>, is found too.
    for (const char* absent : {"<show-users>", "<actions", "<report-actions", "<rules", "<exclude"})
        EXPECT_EQ(plain.find(absent), std::string::npos) << absent;

    FillSizeOperation(&operation);
    std::string document = ExportCommand(operation);
    // Apostrophes are escaped in element text as well as brackets and ampersands. The expected
    // text stops inside the first report action, so the rest of that block is not fixed here.
    const char* expected =
        "  <report-title>Space &lt;Weekly&gt; &amp; &apos;More&apos;</report-title>\n"
        "  <report-label>Weekly</report-label>\n"
        "  <report-levels>5</report-levels>\n"
        "  <items-per-level>40</items-per-level>\n"
        "  <sorting-mode>3</sorting-mode>\n"
        "  <dsc-mode>1</dsc-mode>\n"
        "  <report-history>30</report-history>\n"
        "  <show-users>yes</show-users>\n"
        "\n"
        "  <actions mode='EXECUTE'>\n"
        "    <action>\n"
        "      <for mode='DIR' op='GT' value='1000' units='MBYTES'>/srv/a b</for>\n"
        "      <do mode='SEND-CSV'>ops@example.org</do>\n"
        "    </action>\n"
        "  </actions>\n"
        "\n"
        "  <report-actions>\n"
        "    <report-action>\n"
        "      <action-type>0</action-type>\n"
        "      <report-format>6</report-format>\n";
    EXPECT_NE(document.find(expected), std::string::npos) << document;
    EXPECT_NE(document.find("  </rules>\n\n  <exclude>\n    <dir>/proc</dir>\n  </exclude>\n\n</size>\n"),
              std::string::npos)
        << document;

    // The items per level are written as the signed 32-bit word.
    operation.SetItemsPerLevel(0xFFFFFFFF);
    // 0xFFFFFFFF is written as -1 because both have the same 32 bits. On import, -1 in
    // report-levels likewise turns back into 4294967295.
    EXPECT_NE(ExportCommand(operation).find("<items-per-level>-1</items-per-level>"), std::string::npos);

    // An action that cannot be written back stops the export.
    TRV_SizeAction* action = nullptr;
    // GetAction returns the list's own action and not a copy, so changing its units here alters
    // what the next export tries to write.
    operation.GetActionList()->GetAction(0, &action);
    action->SetCondUnits(11);
    ReportCapture capture;
    // ExportCommand returns the text "<failed>" when the export does not succeed. One action whose
    // units cannot be expressed is enough to fail the whole command, not just that entry.
    EXPECT_EQ(ExportCommand(operation), "<failed>");
    EXPECT_EQ(operation.ExportXml(nullptr), 0);
}

TEST(SizeOperation, XmlRoundTrip)
{
    TRV_SizeOperation operation(nullptr);
    FillSizeOperation(&operation);
    std::string document = ExportCommand(operation);
    TempDir dir;
    std::string path = dir.WriteFile("size.xml", document);
    // The xmllint tool gives a second opinion on whether the document is well formed, apart from
    // the project's own parser. It has to be installed: without it the shell returns a nonzero
    // status and the check fails.
    EXPECT_EQ(std::system(("xmllint --noout " + path + " 2>/dev/null").c_str()), 0);

    TRV_XmlParser parser(1, 0);
    TRV_XmlFile file;
    ASSERT_EQ(parser.LoadXmlFile(path.c_str(), &file), 1);
    TRV_XmlElement* root = nullptr;
    // The element is written as <size> but looked up in upper case, the form the import messages
    // use too.
    ASSERT_EQ(file.GetElement("SIZE", &root), 1);
    // A saved command imports into new settings; what has no XML form (the
    // command's own id and name) keeps its construction value there.
    TRV_SizeOperation read(nullptr);
    ASSERT_EQ(read.ImportXml(root), 1);
    // The expected settings are a copy of the original that takes its id and name from the
    // imported object. Those two are thereby left out of the comparison, and every other stored
    // field must match.
    TRV_SizeOperation expected(operation);
    expected.SetCommandId(read.GetCommandId());
    expected.SetCommandName(read.GetCommandName());
    EXPECT_EQ(Stored(read), Stored(expected));
}

// Reads a command from a document that ExportXml did not write. HBK_TEST_DATA_DIR must be a string
// literal, since it is joined to the path at compile time.
TEST(SizeOperation, ImportsAHandWrittenCommand)
{
    TRV_XmlParser parser(1, 0);
    TRV_XmlFile file;
    ASSERT_EQ(parser.LoadXmlFile(HBK_TEST_DATA_DIR "/xml/size_command.xml", &file), 1);
    TRV_XmlElement* root = nullptr;
    // The root here is ANALYZE where the round trip uses SIZE, so ImportXml accepts the element it
    // is given under either name.
    ASSERT_EQ(file.GetElement("ANALYZE", &root), 1);
    TRV_SizeOperation operation(nullptr);
    ASSERT_EQ(operation.ImportXml(root), 1);
    EXPECT_STREQ(operation.GetReportTitle(), "Home & Shared Space");
    EXPECT_STREQ(operation.GetReportLabel(), "Disk Space Analysis");
    EXPECT_EQ(operation.GetProcessUserNames(), 1);
    EXPECT_EQ(operation.GetItemsPerLevel(), 50u);
    EXPECT_EQ(operation.GetReportLevels(), 1000000u);
    EXPECT_EQ(operation.GetProcessOptions()->GetStreamCount(), 2u);
    EXPECT_EQ(operation.GetProcessOptions()->GetDirScanThreads(), 8u);
    EXPECT_EQ(operation.GetActionList()->GetActionsMode(), TRV_SIZE_ACTIONS_EXECUTE);
    ASSERT_EQ(operation.GetActionList()->Count(), 2u);
    TRV_SizeAction* action = nullptr;
    ASSERT_EQ(operation.GetActionList()->GetAction(0, &action), 1);
    EXPECT_STREQ(action->GetCondDir(), "/home");
    EXPECT_EQ(action->GetCondValue(), 20u);
    // The same pointer is reused and now refers to the second action, so the checks from here on
    // no longer concern the one for 20 units.
    ASSERT_EQ(operation.GetActionList()->GetAction(1, &action), 1);
    EXPECT_STREQ(action->GetActionValue(), "/usr/local/bin/clean-tmp --older 30");
    char description[TRV_MAX_PATH];
    // The description names the kind of action but leaves out the command line itself, which is
    // available only through GetActionValue.
    ASSERT_EQ(action->BuildDescription(description, sizeof(description)), 1);
    EXPECT_STREQ(description, "For Directory '/home' - With Less Than - 10 % Of Free Space - Execute Custom Command");
    EXPECT_EQ(operation.GetRuleCount(), 2u);
    EXPECT_EQ(operation.GetSearchRules()->GetRuleLogic(), TRV_RULE_LOGIC_OR);
    EXPECT_EQ(operation.GetExcludeDirs()->GetFieldCount(), 2u);
    EXPECT_TRUE(operation.GetExcludeDirs()->IsFieldExists("/home/.snapshots"));

    // Saved as a command's data and read back, nothing changes.
    TRV_ConfigObj commandData("CommandData", nullptr);
    // Settings that came from XML are also taken through the stored form, so the two formats are
    // checked against each other on realistic values.
    ASSERT_EQ(operation.Serialize(&commandData), 1);
    TRV_SizeOperation reloaded(nullptr);
    ASSERT_EQ(reloaded.Deserialize(&commandData), 1);
    EXPECT_EQ(Stored(reloaded), Stored(operation));
}

// Copying can be done by constructor, by assignment or by SetContent, and the three do not carry
// over the same things.
TEST(SizeOperation, CopiesOwnTheirLists)
{
    TRV_SizeOperation operation(nullptr);
    FillSizeOperation(&operation);
    TRV_List<uint32_t> inputs;
    uint32_t id = 0;
    inputs.AddItemToTail(0u, "/data", &id);
    // The operation is given inputs because FillSizeOperation alone would not show whether they
    // are copied.
    operation.SetInputs(&inputs);

    TRV_SizeOperation copy(operation);
    EXPECT_EQ(copy.IsObjectValid(), 1u);
    EXPECT_EQ(Stored(copy), Stored(operation));
    // The stored fields include the inputs mode but not the inputs, so equal Stored texts say
    // nothing about them and the count needs its own check.
    EXPECT_EQ(copy.GetInputs()->Count(), 1u);
    // Clearing all three lists of the copy must not touch the original, which keeps one analysis
    // action, two report actions and two rules.
    copy.GetActionList()->ClearAll();
    copy.GetReportActions()->ClearAll();
    copy.GetSearchRules()->ClearAll();
    EXPECT_EQ(operation.GetActionList()->Count(), 1u);
    EXPECT_EQ(operation.GetReportActions()->Count(), 2u);
    EXPECT_EQ(operation.GetRuleCount(), 2u);

    TRV_SizeOperation assigned(nullptr);
    assigned = operation;
    EXPECT_EQ(Stored(assigned), Stored(operation));
    EXPECT_EQ(assigned.GetInputs()->Count(), 1u);

    TRV_SizeOperation content(nullptr);
    // SetContent takes over the stored settings but not the inputs: the count stays 0, where the
    // copy constructor and assignment give 1.
    ASSERT_EQ(content.SetContent(&operation), 1);
    EXPECT_EQ(Stored(content), Stored(operation));
    EXPECT_EQ(content.GetInputs()->Count(), 0u);
    EXPECT_EQ(content.SetContent(nullptr), 0);
    // Setting an operation's content from itself must succeed. An implementation that clears its
    // lists before copying has to handle this case first.
    EXPECT_EQ(content.SetContent(&content), 1);
}

}  // namespace
