/*
 * Takes TRV_DupOperation through its stored form, its XML form and its copies, and checks that the
 * settings survive each trip. Most tests first call FillDupOperation, so a setting that is reset
 * can be told from one that is kept, and then compare two operations through Stored. Three sets of
 * starting values are kept apart: those of construction, of InitDefaultOptions and of an XML
 * import with missing elements. Failing imports must change nothing, which is checked by taking
 * Stored before and after the call.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "digest/TRV_FileSig.h"
#include "libhbkl/settings/OperationFills.h"
#include "libhbkl/settings/OperationTestSupport.h"
#include "libhbkl/settings/SettingsTestSupport.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "settings/TRV_DupOperation.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"
#include "xml/TRV_XmlFile.h"
#include "xml/TRV_XmlParser.h"

using operation_test::FillDupOperation;
using operation_test::Stored;
using settings_test::ExportCommand;
using settings_test::Xml;

namespace {

// Settings with something other than the defaults in every member.
TEST(DupOperation, ConstructionDefaults)
{
    TRV_DupOperation operation(nullptr);
    EXPECT_EQ(operation.IsObjectValid(), 1u);
    EXPECT_EQ(operation.GetProcessMode(), 0xFFFFFFFFu);
    EXPECT_EQ(operation.GetSignatureType(), TRV_SIG_SHA256);
    // Construction allows 100000 sets, while an XML import without a sets element gives 1000. Both
    // values are pinned by tests here, so changing one must not drag the other along.
    EXPECT_EQ(operation.GetMaxDupFileSet(), 100000u);
    EXPECT_EQ(operation.GetSaveReport(), 0);
    EXPECT_EQ(operation.GetReportFormat(), 0u);
    EXPECT_EQ(operation.GetReportMode(), 1u);
    EXPECT_STREQ(operation.GetReportFile(), "");
    EXPECT_STREQ(operation.GetReportTitle(), "Duplicate Files Report");
    EXPECT_STREQ(operation.GetReportLabel(), "Duplicate Files");
    EXPECT_EQ(operation.GetProcessUserNames(), 0);
    EXPECT_EQ(operation.GetActionCount(), 0u);
    EXPECT_EQ(operation.GetActionsMode(), TRV_DUP_ACTIONS_SELECT);
    EXPECT_EQ(operation.GetCommandId(), 0xFFFFFFFFu);
    EXPECT_EQ(operation.GetExcludeDirs()->GetFieldCount(), 0u);
}

TEST(DupOperation, InitDefaultOptions)
{
    TRV_DupOperation operation(nullptr);
    // Filling comes first: on a new operation most of the checks below would hold even if
    // InitDefaultOptions did nothing.
    FillDupOperation(&operation);
    ASSERT_EQ(operation.InitDefaultOptions(), 1);
    EXPECT_EQ(operation.GetSignatureType(), TRV_SIG_SHA256);
    EXPECT_EQ(operation.GetMaxDupFileSet(), 100000u);
    EXPECT_STREQ(operation.GetReportLabel(), "Duplicate Files");
    EXPECT_EQ(operation.GetProcessUserNames(), 0);
    EXPECT_EQ(operation.GetProcessOptions()->GetStreamCount(), 1u);
    // A newly built operation has one directory scan thread, as the export test shows; the two
    // here come from InitDefaultOptions.
    EXPECT_EQ(operation.GetProcessOptions()->GetDirScanThreads(), 2u);
    // The system directories replace the excluded ones, each once.
    std::vector<std::string> excluded;
    // Excluded directories are kept as fields whose names are the paths. The walk follows list
    // order, so the comparison pins the order as well as the content.
    for (const TRV_Field* field = operation.GetExcludeDirs()->GetFieldList()->GetHead(); field;
         field = field->GetNext())
        excluded.emplace_back(field->GetName());
    EXPECT_EQ(excluded, (std::vector<std::string>{"/proc", "/sys", "/dev"}));
    // The second call runs on a list that already holds the three directories. If they were
    // appended without clearing or checking for duplicates, the count would be 6.
    ASSERT_EQ(operation.InitDefaultOptions(), 1);
    EXPECT_EQ(operation.GetExcludeDirs()->GetFieldCount(), 3u);
    // Left as they were.
    EXPECT_EQ(operation.GetProcessMode(), 3u);
    EXPECT_EQ(operation.GetSaveReport(), 1);
    EXPECT_STREQ(operation.GetReportTitle(), "Dups <weekly>");
    EXPECT_EQ(operation.GetActionCount(), 2u);
    EXPECT_EQ(operation.GetActionsMode(), TRV_DUP_ACTIONS_EXECUTE);
    EXPECT_EQ(operation.GetRuleCount(), 2u);
}

TEST(DupOperation, StoredForm)
{
    TRV_DupOperation operation(nullptr);
    FillDupOperation(&operation);
    TRV_ConfigObj object("CommandData", nullptr);
    ASSERT_EQ(operation.Serialize(&object), 1);
    std::vector<std::string> names;
    for (const TRV_Field* field = object.GetFieldList()->GetHead(); field; field = field->GetNext())
        names.emplace_back(field->GetName());
    // Names and order are both compared. Renaming a key would make files stored earlier lose that
    // setting without an error, because reading leaves a missing key at its default.
    EXPECT_EQ(names, (std::vector<std::string>{"ProcessMode", "SignatureType", "MaxDupFileSet", "SaveReport",
                                               "ReportFormat", "ReportMode", "ReportFile", "ReportTitle",
                                               "ReportLabel", "ProcessUserNames", "CommandId", "CommandName",
                                               "InputsMode", "ProcessOptions", "ExcludeDirs", "Rules",
                                               "ActionList"}));
    // Two levels share one name: the outer ActionList holds the mode and the id counter, the inner
    // one holds the actions keyed by id. The two filled actions take ids 0 and 1, so the next id
    // is 2 and the entry "1" is the second action.
    TRV_ConfigObj* actions = object.GetConfigObj("ActionList");
    ASSERT_NE(actions, nullptr);
    // Modes are stored as numbers; "1" is TRV_DUP_ACTIONS_EXECUTE, the mode set by the fill.
    EXPECT_STREQ(actions->GetField("ActionsMode"), "1");
    EXPECT_STREQ(actions->GetField("NextActionId"), "2");
    ASSERT_NE(actions->GetConfigObj("ActionList")->GetConfigObj("1"), nullptr);

    // Reading into a newly built operation means the filled values can only have come from the
    // config object.
    TRV_DupOperation read(nullptr);
    ASSERT_EQ(read.Deserialize(&object), 1);
    EXPECT_EQ(Stored(read), Stored(operation));

    TempDir dir;
    std::string path = dir / "command.qly";
    uint32_t error = 0;
    // The same object now goes through a file, written and loaded with the same key, to show that
    // the nested lists and the special characters in the texts survive on disk too.
    ASSERT_EQ(object.Save(path.c_str(), "test-key", &error), 1);
    TRV_ConfigObj loaded("CommandData", nullptr);
    ASSERT_EQ(loaded.Load(path.c_str(), "test-key", &error), 1);
    TRV_DupOperation reloaded(nullptr);
    ASSERT_EQ(reloaded.Deserialize(&loaded), 1);
    EXPECT_EQ(Stored(reloaded), Stored(operation));

    // The capture has to exist before the failing call, since it is what the report is looked up
    // in.
    ReportCapture capture;
    EXPECT_EQ(operation.Serialize(nullptr), 0);
    EXPECT_TRUE(capture.Contains("TRV_DupOperation::Serialize: invalid config object."));
    EXPECT_EQ(read.Deserialize(nullptr), 0);
}

TEST(DupOperation, OlderFilesKeepTheDefaultsOfMissingKeys)
{
    // Holds a single key, as a file written before the other settings existed would.
    TRV_ConfigObj object("CommandData", nullptr);
    object.AddField("MaxDupFileSet", 7u, 0);
    TRV_DupOperation read(nullptr);
    ASSERT_EQ(read.Deserialize(&object), 1);
    TRV_DupOperation defaults(nullptr);
    // The expected result is a default operation with just this one setting changed, so any other
    // setting touched by the read would make the two differ.
    defaults.SetMaxDupFileSet(7);
    EXPECT_EQ(Stored(read), Stored(defaults));
}

TEST(DupOperation, XmlImportDefaultsDifferFromConstruction)
{
    // An element without children makes the import fall back for every setting. Starting from a
    // filled operation shows which ones are reset and which are kept.
    Xml xml("<dup name='x'/>");
    TRV_DupOperation operation(nullptr);
    FillDupOperation(&operation);
    ASSERT_EQ(operation.ImportXml(xml.Root()), 1);
    EXPECT_EQ(operation.GetSignatureType(), TRV_SIG_SHA256);
    EXPECT_EQ(operation.GetMaxDupFileSet(), 1000u);
    EXPECT_STREQ(operation.GetReportLabel(), "Duplicate Files");
    EXPECT_EQ(operation.GetProcessUserNames(), 0);
    EXPECT_EQ(operation.GetSaveReport(), 0);
    EXPECT_EQ(operation.GetActionCount(), 0u);
    EXPECT_EQ(operation.GetActionsMode(), TRV_DUP_ACTIONS_SELECT);
    EXPECT_EQ(operation.GetRuleCount(), 0u);
    EXPECT_EQ(operation.GetExcludeDirs()->GetFieldCount(), 0u);
    EXPECT_EQ(operation.GetProcessOptions()->GetStreamCount(), 1u);
    // Without an XML form (or inside the absent report element): kept.
    EXPECT_EQ(operation.GetProcessMode(), 3u);
    EXPECT_EQ(operation.GetReportFormat(), 6u);
    EXPECT_STREQ(operation.GetReportTitle(), "Dups <weekly>");

    // Importing into a new operation lowers its limit from 100000 to 1000, so the import sets its
    // own default rather than keeping what construction gave. The temporary on the last line
    // confirms the starting value.
    TRV_DupOperation fresh(nullptr);
    ASSERT_EQ(fresh.ImportXml(xml.Root()), 1);
    EXPECT_EQ(fresh.GetMaxDupFileSet(), 1000u);
    EXPECT_EQ(TRV_DupOperation(nullptr).GetMaxDupFileSet(), 100000u);
}

TEST(DupOperation, XmlImportOfEachElement)
{
    // Each row sets one element and lists all five results, so an element that disturbs another
    // setting shows up. The columns not concerned hold the import defaults: SHA256 as 0, 1000
    // sets, the standard label and both switches off.
    struct Case {
        std::string Body;
        // The numbers are written out rather than taken from the TRV_SIG constants, which also
        // fixes the values that end up in stored files.
        uint32_t Signature;
        // A negative count is accepted and wraps: -1 is read as 0xFFFFFFFF, that is 4294967295,
        // and does not fail the import.
        uint32_t Sets;
        std::string Label;
        int32_t Users;
        // No element sets this directly; the presence of a report element with a path turns saving
        // on.
        int32_t Save;
    } cases[] = {
        {"<signature>SHA256</signature>", 0, 1000, "Duplicate Files", 0, 0},
        {"<signature>SHA1</signature>", 1, 1000, "Duplicate Files", 0, 0},
        {"<signature>MD5</signature>", 2, 1000, "Duplicate Files", 0, 0},
        {"<signature>BLAKE2S</signature>", 5, 1000, "Duplicate Files", 0, 0},
        {"<signature>BLAKE2B</signature>", 6, 1000, "Duplicate Files", 0, 0},
        {"<signature>SHA512</signature>", 7, 1000, "Duplicate Files", 0, 0},
        {"<sets>55</sets>", 0, 55, "Duplicate Files", 0, 0},
        {"<sets>-1</sets>", 0, 0xFFFFFFFF, "Duplicate Files", 0, 0},
        {"<report-label>L &amp; M</report-label>", 0, 1000, "L & M", 0, 0},
        {"<show-users>yes</show-users>", 0, 1000, "Duplicate Files", 1, 0},
        {"<report format='2'>/r.csv</report>", 0, 1000, "Duplicate Files", 0, 1},
    };
    for (const Case& c : cases) {
        Xml xml("<dup name='x'>" + c.Body + "</dup>");
        ASSERT_TRUE(xml.Parsed()) << c.Body;
        TRV_DupOperation operation(nullptr);
        // A failed ASSERT ends the whole test, not just this row, so the rows after it would not
        // run; the body is printed to tell which one it was.
        ASSERT_EQ(operation.ImportXml(xml.Root()), 1) << c.Body;
        EXPECT_EQ(operation.GetSignatureType(), c.Signature) << c.Body;
        EXPECT_EQ(operation.GetMaxDupFileSet(), c.Sets) << c.Body;
        EXPECT_EQ(operation.GetReportLabel(), c.Label) << c.Body;
        EXPECT_EQ(operation.GetProcessUserNames(), c.Users) << c.Body;
        EXPECT_EQ(operation.GetSaveReport(), c.Save) << c.Body;
    }
    // Format, mode and title come from attributes and the file name from the element's text. All
    // of them differ from the construction defaults, so none can pass by being ignored.
    Xml report("<dup><report format='6' mode='3' title='T'>/srv/r.pdf</report></dup>");
    TRV_DupOperation operation(nullptr);
    ASSERT_EQ(operation.ImportXml(report.Root()), 1);
    EXPECT_EQ(operation.GetReportFormat(), 6u);
    EXPECT_EQ(operation.GetReportMode(), 3u);
    EXPECT_STREQ(operation.GetReportFile(), "/srv/r.pdf");
    EXPECT_STREQ(operation.GetReportTitle(), "T");
}

TEST(DupOperation, FailedXmlImportsLeaveTheSettingsUnchanged)
{
    // With TRV_MAX_NAME characters there is no room left for a terminator, and the import has to
    // refuse the label rather than cut it.
    const std::string longLabel(TRV_MAX_NAME, 'l');
    // The rows starting with a valid sets element fail only in a later one. The fill uses 250
    // sets, so an import that applied values as it went would leave 5 behind. New elements must
    // therefore be read completely before anything is written to the operation.
    struct Case {
        std::string Body;
        const char* Message;
    } cases[] = {
        {"<signature>CRC32</signature>", "TRV_DupOperation::ImportXml: Invalid element - SIGNATURE"},
        {"<signature>SHA-256</signature>", "Unknown keyword for SIGNATURE - SHA-256"},
        {"<sets>many</sets>", "TRV_DupOperation::ImportXml: Invalid element - SETS"},
        {"<report-label>" + longLabel + "</report-label>", "TRV_DupOperation::ImportXml: Invalid element - REPORT-LABEL"},
        {"<show-users>often</show-users>", "TRV_DupOperation::ImportXml: Invalid element - SHOW-USERS"},
        {"<report format='x'>/r</report>", "TRV_XmlImporter::GetReportData: Invalid report element - REPORT"},
        {"<sets>5</sets><exclude><dir/></exclude>", "Excluded directory is empty"},
        {"<sets>5</sets><rules logic='NAND'/>", "Unsupported rules logic - NAND"},
        {"<sets>5</sets><actions mode='SELECT'><action><do>DELETE</do></action></actions>",
         "Duplicates action ORIGINAL section is missing"},
        {"<sets>5</sets><actions><action/></actions>", "Missing value of MODE"},
    };
    for (const Case& c : cases) {
        Xml xml("<dup name='x'>" + c.Body + "</dup>");
        ASSERT_TRUE(xml.Parsed()) << c.Body;
        TRV_DupOperation operation(nullptr);
        FillDupOperation(&operation);
        // Taken after the fill and before the import, so it is the state a failed import must
        // leave.
        std::string before = Stored(operation);
        // One capture for each row, so that a report from an earlier row cannot satisfy the check
        // of a later one.
        ReportCapture capture;
        EXPECT_EQ(operation.ImportXml(xml.Root()), 0) << c.Body;
        EXPECT_TRUE(capture.Contains(c.Message)) << c.Body;
        EXPECT_EQ(Stored(operation), before) << c.Body;
    }
    TRV_DupOperation operation(nullptr);
    EXPECT_EQ(operation.ImportXml(nullptr), 0);
}

TEST(DupOperation, XmlExportForm)
{
    TRV_DupOperation operation(nullptr);
    // The process block is always written, also without metadata flags:
    // without it an import would take the defaults (file times copied).
    operation.GetProcessOptions()->SetCopyMetaData(0);
    // The whole document is compared, so element order, indentation and blank lines are all
    // pinned. Report, show-users, actions, rules and exclude are left out because nothing is set
    // for them.
    EXPECT_EQ(ExportCommand(operation, "dup"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<!-- 16.8.24 -->\n"
              "<dup name='Test'>\n"
              "\n"
              "  <signature>SHA256</signature>\n"
              "  <sets>100000</sets>\n"
              "  <report-label>Duplicate Files</report-label>\n"
              "\n"
              "  <process>\n"
              "    <overwrite-mode>ALWAYS</overwrite-mode>\n"
              "    <stream-count>1</stream-count>\n"
              "    <dir-scan-threads>1</dir-scan-threads>\n"
              "    <dir-scan-mode>0</dir-scan-mode>\n"
              "    <file-delay>0</file-delay>\n"
              "    <block-delay>0</block-delay>\n"
              "    <retry-count>0</retry-count>\n"
              "    <retry-time-out>60</retry-time-out>\n"
              "    <max-pending-task>1000</max-pending-task>\n"
              "    <max-input-list>1000000</max-input-list>\n"
              "    <copy-meta-data>0</copy-meta-data>\n"
              "    <perf-mode>0</perf-mode>\n"
              "    <wipe-mode>0</wipe-mode>\n"
              "    <do-wipe>no</do-wipe>\n"
              "    <do-move>no</do-move>\n"
              "    <compressed-copy>no</compressed-copy>\n"
              "    <abort-on-errors>no</abort-on-errors>\n"
              "    <max-errors>0</max-errors>\n"
              "    <abort-timeout>0</abort-timeout>\n"
              "    <abort-time-units>0</abort-time-units>\n"
              "    <abort-time-value>0</abort-time-value>\n"
              "  </process>\n"
              "\n"
              "</dup>\n");

    // The same operation is filled over its defaults. The title and the report path hold
    // characters that XML reserves, which shows escaping in an attribute (&lt; and &gt;) and in
    // element text (&amp; and &apos;).
    FillDupOperation(&operation);
    std::string document = ExportCommand(operation, "dup");
    const char* expected =
        "  <signature>BLAKE2B</signature>\n"
        "  <sets>250</sets>\n"
        "  <report-label>Weekly Dups</report-label>\n"
        "  <report format='6' mode='2' title='Dups &lt;weekly&gt;'>/srv/reports/dups &amp; &apos;more&apos;.pdf</report>\n"
        "  <show-users>yes</show-users>\n"
        "\n"
        "  <actions mode='EXECUTE'>\n"
        "    <action>\n"
        "      <original mode='MTIME'>NEWEST</original>\n"
        "      <do>HARD-LINK</do>\n"
        "    </action>\n"
        "    <action>\n"
        "      <original mode='DIR'>/srv/masters</original>\n"
        "      <do mode='MOVE-TO'>/srv/dups</do>\n"
        "    </action>\n"
        "  </actions>\n"
        "\n"
        "  <rules logic='OR'>\n";
    // This match ends at the opening rules tag. The next two searches take the closing tag of one
    // block together with the opening tag of the next, which fixes the order as actions, rules,
    // process, exclude.
    EXPECT_NE(document.find(expected), std::string::npos) << document;
    size_t process = document.find("  </rules>\n\n  <process>\n");
    size_t exclude = document.find("  </process>\n\n  <exclude>\n    <dir>/srv/skip</dir>\n  </exclude>\n\n</dup>\n");
    EXPECT_NE(process, std::string::npos) << document;
    EXPECT_NE(exclude, std::string::npos) << document;

    // A performance mode alone brings the process block back.
    TRV_DupOperation perf(nullptr);
    perf.GetProcessOptions()->SetCopyMetaData(0);
    perf.GetProcessOptions()->SetPerfMode(1);
    EXPECT_NE(ExportCommand(perf, "dup").find("<process>"), std::string::npos);

    ReportCapture capture;
    // The setter takes CRC32, but the XML form has no keyword for it, so the error appears only on
    // export. Everything else in the operation was exported a moment ago, so the type, 4 in the
    // report, is the only thing that can fail.
    operation.SetSignatureType(TRV_SIG_CRC32);
    EXPECT_EQ(ExportCommand(operation, "dup"), "<failed>");
    EXPECT_TRUE(capture.Contains("TRV_DupOperation::ExportXml: Invalid signature type - 4"));
    EXPECT_EQ(operation.ExportXml(nullptr), 0);
}

TEST(DupOperation, CopiesOwnTheirLists)
{
    TRV_DupOperation operation(nullptr);
    FillDupOperation(&operation);
    TRV_DupOperation copy(operation);
    EXPECT_EQ(copy.IsObjectValid(), 1u);
    EXPECT_EQ(Stored(copy), Stored(operation));
    // The copy is emptied and the original must keep its two actions and two rules. With shared
    // lists both counts would drop to 0.
    copy.GetActionList()->ClearAll();
    copy.GetSearchRules()->ClearAll();
    EXPECT_EQ(operation.GetActionCount(), 2u);
    EXPECT_EQ(operation.GetRuleCount(), 2u);
    TRV_DupOperation assigned(nullptr);
    assigned = operation;
    EXPECT_EQ(Stored(assigned), Stored(operation));
    EXPECT_EQ(assigned.SetContent(nullptr), 0);
    // Setting an operation from itself must succeed; it needs care because clearing the target
    // first would also clear the source.
    EXPECT_EQ(assigned.SetContent(&assigned), 1);
}

TEST(DupOperation, ImportsAHandWrittenCommand)
{
    // Covers the way from a file on disk through the parser to the operation, where the other
    // import tests use XML text held in memory.
    TRV_XmlParser parser(1, 0);
    TRV_XmlFile file;
    ASSERT_EQ(parser.LoadXmlFile(HBK_TEST_DATA_DIR "/xml/dup_command.xml", &file), 1);
    TRV_XmlElement* root = nullptr;
    ASSERT_EQ(file.GetElement("DUPLICATES", &root), 1);
    TRV_DupOperation operation(nullptr);
    ASSERT_EQ(operation.ImportXml(root), 1);
    EXPECT_EQ(operation.GetSignatureType(), TRV_SIG_SHA1);
    EXPECT_EQ(operation.GetMaxDupFileSet(), 5000u);
    EXPECT_EQ(operation.GetSaveReport(), 1);
    EXPECT_EQ(operation.GetReportFormat(), 2u);
    EXPECT_STREQ(operation.GetReportFile(), "/srv/reports/photo-dups.csv");
    EXPECT_STREQ(operation.GetReportLabel(), "Duplicate Files");
    EXPECT_EQ(operation.GetActionsMode(), TRV_DUP_ACTIONS_EXECUTE);
    ASSERT_EQ(operation.GetActionCount(), 2u);
    TRV_DupAction* action = nullptr;
    ASSERT_EQ(operation.GetActionList()->GetAction(0, &action), 1);
    char description[TRV_MAX_PATH];
    // The description joins the place of the original, the file match and the action, so one
    // string checks all three parts of the imported action.
    ASSERT_EQ(action->BuildDescription(description, sizeof(description)), 1);
    EXPECT_STREQ(description,
                 "Original is located in (/srv/photos/masters), match all files, replace duplicate files with hard "
                 "links");
    // The pointer is reused and refers to the second action from here on.
    ASSERT_EQ(operation.GetActionList()->GetAction(1, &action), 1);
    EXPECT_EQ(action->GetActionType(), TRV_DUP_ACTION_DELETE);
    EXPECT_EQ(action->GetOriginalMode(), TRV_DUP_ORIGINAL_NEWEST);
    EXPECT_TRUE(operation.GetExcludeDirs()->IsFieldExists("/srv/photos/.thumbnails"));

    // Saved as a command's data and read back, nothing changes.
    TRV_ConfigObj commandData("CommandData", nullptr);
    ASSERT_EQ(operation.Serialize(&commandData), 1);
    TRV_DupOperation reloaded(nullptr);
    ASSERT_EQ(reloaded.Deserialize(&commandData), 1);
    EXPECT_EQ(Stored(reloaded), Stored(operation));
}

}  // namespace
