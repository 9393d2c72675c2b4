/*
 * Checks the settings object of a classify run: its construction values, the partial reset by
 * InitDefaultOptions, the stored config form, XML import and export, and copying. Most tests first
 * run FillClsOperation so that values differ from the defaults, then do one operation and compare
 * whole objects through the text that Stored returns. Import and export are tested apart and then
 * against each other, where values that XML does not carry are evened out before the comparison.
 * Calls that fail return 0, and a failed import must leave the object exactly as it was.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "libhbkl/settings/OperationFills.h"
#include "libhbkl/settings/OperationTestSupport.h"
#include "libhbkl/settings/SettingsTestSupport.h"
#include "settings/TRV_ClsOperation.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"

using operation_test::FillClsOperation;
using operation_test::FieldNames;
using operation_test::SavedCommand;
using operation_test::SetRules;
using operation_test::Stored;
using settings_test::ExportCommand;
using settings_test::Xml;

namespace {

// Settings with something other than the defaults in every member.
TEST(ClsOperation, ConstructionDefaults)
{
    TRV_ClsOperation operation(nullptr);
    EXPECT_EQ(operation.IsObjectValid(), 1u);
    EXPECT_EQ(operation.GetProcessMode(), TRV_CLS_PROCESS_CLASSIFY);
    EXPECT_STREQ(operation.GetPluginName(), "");
    EXPECT_STREQ(operation.GetActionValue(), "");
    EXPECT_EQ(operation.GetSortingMode(), 0u);
    EXPECT_EQ(operation.GetDscMode(), 0u);
    // Both limits start at one million. The same number is expected after InitDefaultOptions,
    // after an XML import without the elements, and in the plain export, so a changed default has
    // to be changed in all of these places.
    EXPECT_EQ(operation.GetReportLevels(), 1000000u);
    EXPECT_EQ(operation.GetFilesPerClass(), 1000000u);
    EXPECT_EQ(operation.GetSaveReport(), 0);
    EXPECT_EQ(operation.GetReportFormat(), 0u);
    EXPECT_EQ(operation.GetReportMode(), 0u);
    EXPECT_STREQ(operation.GetReportFile(), "");
    // Title and label have text even though no report is saved yet. An empty report element in XML
    // relies on this title: it switches saving on and brings no title of its own.
    EXPECT_STREQ(operation.GetReportTitle(), "File Classification Report");
    EXPECT_STREQ(operation.GetReportLabel(), "File Classification");
    EXPECT_EQ(operation.GetProcessUserNames(), 0);
    // The id starts at the largest 32-bit value and not at 0, so a command with id 0 can be told
    // from settings that were never given an id.
    EXPECT_EQ(operation.GetCommandId(), 0xFFFFFFFFu);
}

TEST(ClsOperation, ProcessModeNames)
{
    // Mode 6 is a gap between EXECUTE (5) and COMPRESS (7). It gets the fallback name CLASSIFY, as
    // does 99, so the name alone cannot show whether a mode was valid. The round trip test leaves
    // out 6 for this reason: its name belongs to mode 0.
    const std::pair<uint32_t, const char*> names[] = {
        {0, "CLASSIFY"}, {1, "LINK"},     {2, "COPY"},     {3, "MOVE"},       {4, "MOVE-AND-LINK"},
        {5, "EXECUTE"},  {7, "COMPRESS"}, {6, "CLASSIFY"}, {99, "CLASSIFY"},
    };
    for (const auto& [mode, name] : names)
        EXPECT_STREQ(TRV_ClsOperation::GetProcessModeName(mode), name) << mode;
}

// InitDefaultOptions is a partial reset. Sorting, limits, label, user names, process options and
// excluded directories go back to defaults, while the choices that say what the command does stay.
// The object is filled first, so a default seen afterwards was put there by the reset and is not
// left over from construction.
TEST(ClsOperation, InitDefaultOptions)
{
    TRV_ClsOperation operation(nullptr);
    FillClsOperation(&operation);
    ASSERT_EQ(operation.InitDefaultOptions(), 1);
    EXPECT_EQ(operation.GetSortingMode(), 0u);
    EXPECT_EQ(operation.GetDscMode(), 0u);
    EXPECT_EQ(operation.GetReportLevels(), 1000000u);
    EXPECT_EQ(operation.GetFilesPerClass(), 1000000u);
    EXPECT_STREQ(operation.GetReportLabel(), "File Classification");
    EXPECT_EQ(operation.GetProcessUserNames(), 0);
    // The reset gives two streams, whereas an XML import without a process block gives one. The
    // two sets of defaults are separate and must not be merged.
    EXPECT_EQ(operation.GetProcessOptions()->GetStreamCount(), 2u);
    EXPECT_EQ(operation.GetProcessOptions()->GetDirScanThreads(), 2u);
    // The two filters are treated differently: the excluded directories are emptied here, but the
    // search rule survives, as the rule count of 1 at the end shows.
    EXPECT_EQ(operation.GetExcludeDirs()->GetFieldCount(), 0u);
    // Left as they were.
    EXPECT_EQ(operation.GetProcessMode(), TRV_CLS_PROCESS_MOVE_AND_LINK);
    EXPECT_STREQ(operation.GetPluginName(), "Programs & <Tools>");
    EXPECT_EQ(operation.GetSaveReport(), 1);
    EXPECT_STREQ(operation.GetReportTitle(), "Weekly \"Classes\"");
    EXPECT_EQ(operation.GetRuleCount(), 1u);
}

// The stored form is checked in memory first and then through a file. Comparing Stored texts
// covers every stored field at once, so a field that is written but not read back shows up without
// a check of its own.
TEST(ClsOperation, StoredForm)
{
    TRV_ClsOperation operation(nullptr);
    FillClsOperation(&operation);
    TRV_ConfigObj object("CommandData", nullptr);
    // A field that does not belong to the settings is put in beforehand. It is missing from the
    // expected names, so Serialize must empty the object before writing and not just add to it.
    object.AddField("Stale", "x", 0);
    ASSERT_EQ(operation.Serialize(&object), 1);
    // Comparing vectors checks the order as well as the names. Here the classify fields come first
    // and CommandId to Rules follow; the compare and copy settings store those shared fields at
    // the front. Renaming a field would make files already saved lose its value, because a missing
    // key is not an error.
    EXPECT_EQ(FieldNames(object),
              (std::vector<std::string>{"ProcessMode", "PluginName", "ActionValue", "SortingMode", "DscMode",
                                        "ReportLevels", "FilesPerClass", "SaveReport", "ReportFormat", "ReportMode",
                                        "ReportFile", "ReportTitle", "ReportLabel", "ProcessUserNames", "CommandId",
                                        "CommandName", "InputsMode", "ProcessOptions", "ExcludeDirs", "Rules"}));
    TRV_ClsOperation read(nullptr);
    ASSERT_EQ(read.Deserialize(&object), 1);
    EXPECT_EQ(Stored(read), Stored(operation));
    EXPECT_EQ(operation.Serialize(nullptr), 0);
    EXPECT_EQ(read.Deserialize(nullptr), 0);

    // Through a saved file.
    TempDir dir;
    std::string path = dir / "cls.qly";
    uint32_t error = 0;
    ASSERT_EQ(object.Save(path.c_str(), "k", &error), 1);
    // Loading goes into a new object with the same key argument, so nothing can carry over in
    // memory from the object that was saved. The filled values contain ampersands, angle brackets
    // and quotes, which have to survive the file as well.
    TRV_ConfigObj loaded("CommandData", nullptr);
    ASSERT_EQ(loaded.Load(path.c_str(), "k", &error), 1);
    TRV_ClsOperation reloaded(nullptr);
    ASSERT_EQ(reloaded.Deserialize(&loaded), 1);
    EXPECT_EQ(Stored(reloaded), Stored(operation));
}

// A missing key is no error: Deserialize returns 1 and the member keeps what it held. Since the
// reading object is new, that means the construction value. The expected object gets the one
// stored name and nothing else, so the comparison covers all the other stored members.
TEST(ClsOperation, OlderFilesKeepTheDefaultsOfMissingKeys)
{
    TRV_ConfigObj object("CommandData", nullptr);
    object.AddField("PluginName", "Size-Based Classification Plugin", 0);
    TRV_ClsOperation read(nullptr);
    ASSERT_EQ(read.Deserialize(&object), 1);
    TRV_ClsOperation expected(nullptr);
    expected.SetPluginName("Size-Based Classification Plugin");
    EXPECT_EQ(Stored(read), Stored(expected));
}

TEST(ClsOperation, XmlImportDefaultsDifferFromConstruction)
{
    Xml xml("<classify><plugin>Default File Classification Plugin</plugin></classify>");
    TRV_ClsOperation operation(nullptr);
    // Filling first makes the import prove that it resets what the document does not mention. On a
    // new object, most of the checks below would pass even if the import left the members alone.
    FillClsOperation(&operation);
    ASSERT_EQ(operation.ImportXml(xml.Root()), 1);
    EXPECT_STREQ(operation.GetPluginName(), "Default File Classification Plugin");
    EXPECT_STREQ(operation.GetReportLabel(), "File Classification");
    EXPECT_EQ(operation.GetReportLevels(), 1000000u);
    EXPECT_EQ(operation.GetFilesPerClass(), 1000000u);
    EXPECT_EQ(operation.GetProcessUserNames(), 0);
    EXPECT_EQ(operation.GetSaveReport(), 0);
    EXPECT_EQ(operation.GetProcessMode(), TRV_CLS_PROCESS_CLASSIFY);
    EXPECT_STREQ(operation.GetActionValue(), "");
    EXPECT_EQ(operation.GetRuleCount(), 0u);
    EXPECT_EQ(operation.GetExcludeDirs()->GetFieldCount(), 0u);
    // One stream is the import default, against two after InitDefaultOptions.
    EXPECT_EQ(operation.GetProcessOptions()->GetStreamCount(), 1u);
    // Without an XML form: kept.
    EXPECT_EQ(operation.GetSortingMode(), 2u);
    // These values come from FillClsOperation. XML has no element for them, so an import cannot
    // reset them without losing something the document could not express.
    EXPECT_EQ(operation.GetDscMode(), 1u);
    EXPECT_EQ(operation.GetCommandId(), 4u);
    // The report values themselves stay when no report is saved.
    EXPECT_EQ(operation.GetReportFormat(), 6u);
    // Saving is switched off by the missing report element, yet format 6 and the filled title
    // remain. Code that reads them has to look at GetSaveReport first.
    EXPECT_STREQ(operation.GetReportTitle(), "Weekly \"Classes\"");
}

// Each row adds one element to a minimal document and reads the result back as text. Numbers are
// taken as unsigned 32-bit, so -1 becomes 4294967295. The words YES and copy show that letter case
// does not matter for flags and action types. A bare report element still switches saving on, with
// the default title.
TEST(ClsOperation, XmlImportOfEachElement)
{
    using Check = std::function<std::string(const TRV_ClsOperation&)>;
    // Wraps a C string so that the lambda returns std::string, as Check requires.
    auto text = [](const char* value) { return std::string(value); };
    struct Case {
        std::string Body;
        // Turns the imported settings into text, so rows that look at different members can share
        // one comparison.
        Check Read;
        std::string Expected;
    } cases[] = {
        {"<report-label>L &amp; M</report-label>", [&](const auto& o) { return text(o.GetReportLabel()); }, "L & M"},
        {"<report-levels>3</report-levels>", [](const auto& o) { return std::to_string(o.GetReportLevels()); }, "3"},
        {"<files-per-class>-1</files-per-class>", [](const auto& o) { return std::to_string(o.GetFilesPerClass()); },
         "4294967295"},
        {"<show-users>YES</show-users>", [](const auto& o) { return std::to_string(o.GetProcessUserNames()); }, "1"},
        {"<report format='2' mode='1' title='T'>/r.csv</report>",
         [](const auto& o) {
             // Joins the flag, format, mode, file and title. The row 1,2,1,/r.csv,T shows that the
             // element text becomes the report file while the attributes give the rest.
             return std::to_string(o.GetSaveReport()) + "," + std::to_string(o.GetReportFormat()) + "," +
                    std::to_string(o.GetReportMode()) + "," + o.GetReportFile() + "," + o.GetReportTitle();
         },
         "1,2,1,/r.csv,T"},
        {"<report/>", [](const auto& o) { return std::to_string(o.GetSaveReport()) + o.GetReportTitle(); },
         "1File Classification Report"},
        {"<action type='copy'>/srv/copies</action>",
         [](const auto& o) { return std::to_string(o.GetProcessMode()) + "," + o.GetActionValue(); }, "2,/srv/copies"},
        {"<action type='EXECUTE'>/usr/bin/tag --all</action>",
         [](const auto& o) { return std::to_string(o.GetProcessMode()) + "," + o.GetActionValue(); },
         "5,/usr/bin/tag --all"},
        // Written by the export for mode 7, so it reads back.
        {"<action type='COMPRESS'></action>",
         [](const auto& o) { return std::to_string(o.GetProcessMode()) + "," + o.GetActionValue(); }, "7,"},
        {"<action type='CLASSIFY'>/x</action>",
         [](const auto& o) { return std::to_string(o.GetProcessMode()) + "," + o.GetActionValue(); }, "0,/x"},
        {"<process><stream-count>4</stream-count></process>",
         [](const auto& o) { return std::to_string(o.GetProcessOptions()->GetStreamCount()); }, "4"},
        {"<exclude><dir>/sys</dir></exclude>",
         [](const auto& o) { return std::to_string(o.GetExcludeDirs()->IsFieldExists("/sys")); }, "1"},
        {"<rules logic='OR'><name op='BW'>backup</name></rules>",
         [](const auto& o) { return std::to_string(o.GetRuleCount()); }, "1"},
    };
    for (const Case& c : cases) {
        // The plug-in element is in every document because the import refuses one without it.
        Xml xml("<classify><plugin>P</plugin>" + c.Body + "</classify>");
        ASSERT_TRUE(xml.Parsed()) << c.Body;
        // A new object for each row keeps the effect of one element from reaching the next.
        TRV_ClsOperation operation(nullptr);
        ReportCapture capture;
        ASSERT_EQ(operation.ImportXml(xml.Root()), 1) << c.Body;
        EXPECT_EQ(c.Read(operation), c.Expected) << c.Body;
    }
}

// Settings with no plug-in chosen (a new command's defaults) write an empty
// "plugin" element; it reads back as no plug-in, an absent one is refused.
TEST(ClsOperation, EmptyPluginElementReadsBackAsNoPlugin)
{
    TRV_ClsOperation defaults(nullptr);
    ASSERT_STREQ(defaults.GetPluginName(), "");
    Xml xml("<classify><plugin></plugin></classify>");
    // The filled object starts with a plug-in name, so the empty result must come from the
    // element.
    TRV_ClsOperation operation(nullptr);
    FillClsOperation(&operation);
    ASSERT_EQ(operation.ImportXml(xml.Root()), 1);
    EXPECT_STREQ(operation.GetPluginName(), "");
}

// All or nothing: a document with one bad element changes no stored value, not even those that its
// good elements name. Apart from the first two rows, each body starts with a valid plug-in, so the
// element after it is what makes the import fail. The first row has a valid label but no plug-in.
TEST(ClsOperation, FailedXmlImportsLeaveTheSettingsUnchanged)
{
    const std::string plugin = "<plugin>P</plugin>";
    struct Case {
        // Text of exactly TRV_MAX_NAME characters is already refused for the plug-in, so the
        // longest accepted name is shorter than that. The action path is a slash followed by
        // TRV_MAX_PATH characters. Over-long values are refused here, not cut.
        std::string Body;
        // Only a part of the report has to match. Some rows therefore give just the offending
        // value, such as fast.
        const char* Message;
    } cases[] = {
        {"<report-label>New</report-label>", "TRV_ClsOperation::ImportXml: Classification plug-in is missing"},
        {"<plugin>" + std::string(TRV_MAX_NAME, 'p') + "</plugin>", "Invalid element - PLUGIN"},
        {plugin + "<report-levels>many</report-levels>", "Invalid element - REPORT-LEVELS"},
        {plugin + "<files-per-class>1.5</files-per-class>", "Invalid element - FILES-PER-CLASS"},
        {plugin + "<show-users>maybe</show-users>", "Invalid element - SHOW-USERS"},
        {plugin + "<report format='pdf'>/r</report>", "Invalid report element - REPORT"},
        {plugin + "<report format='9'>/r</report>", "TRV_ClsOperation::ImportXml: Invalid report format - 9"},
        {plugin + "<action type='SORT'>/x</action>",
         "TRV_ClsOperation::ImportXml: Invalid classification action type - SORT"},
        {plugin + "<action>/x</action>", "TRV_ClsOperation::ImportXml: Invalid classification action type - "},
        {plugin + "<action type='COPY'>/" + std::string(TRV_MAX_PATH, 'd') + "</action>", "Invalid element - ACTION"},
        {plugin + "<rules logic='NAND'/>", "Unsupported rules logic - NAND"},
        {plugin + "<exclude><dir/></exclude>", "Excluded directory is empty"},
        {plugin + "<process><perf-mode>fast</perf-mode></process>", "fast"},
    };
    for (const Case& c : cases) {
        Xml xml("<classify>" + c.Body + "</classify>");
        ASSERT_TRUE(xml.Parsed()) << c.Body;
        TRV_ClsOperation operation(nullptr);
        FillClsOperation(&operation);
        // The snapshot is taken before the import. In most rows the plug-in P is valid, so an
        // import that stored values while reading would replace the filled name and differ here.
        std::string before = Stored(operation);
        ReportCapture capture;
        EXPECT_EQ(operation.ImportXml(xml.Root()), 0) << c.Body;
        EXPECT_TRUE(capture.Contains(c.Message)) << c.Body;
        EXPECT_EQ(Stored(operation), before) << c.Body;
    }
    TRV_ClsOperation operation(nullptr);
    EXPECT_EQ(operation.ImportXml(nullptr), 0);
}

TEST(ClsOperation, XmlExportForm)
{
    TRV_ClsOperation operation(nullptr);
    operation.SetPluginName("Extension-Based Classification Plugin");
    // Zero is not the metadata default, so leaving the process block out would make the exported
    // command copy file times after an import.
    operation.GetProcessOptions()->SetCopyMetaData(0);
    std::string plain = ExportCommand(operation, "classify");
    EXPECT_NE(plain.find("  <plugin>Extension-Based Classification Plugin</plugin>\n"
                         "  <report-label>File Classification</report-label>\n"
                         "  <report-levels>1000000</report-levels>\n"
                         "  <files-per-class>1000000</files-per-class>\n\n  <process>\n"),
              std::string::npos)
        << plain;
    // Only classifying: no action. The process options are always written:
    // without them an import would take the defaults (file times copied).
    EXPECT_NE(plain.find("    <copy-meta-data>0</copy-meta-data>\n"), std::string::npos) << plain;
    // The blank in "<report " matters: without it the search would hit report-label and
    // report-levels, which are always written.
    for (const char* absent : {"<action", "<report ", "<show-users>", "<rules", "<exclude>"})
        EXPECT_EQ(plain.find(absent), std::string::npos) << absent;

    // As with a stream count above 1, a performance mode or a metadata flag.
    for (auto change : std::vector<std::function<void(TRV_ProcessOptions*)>>{
             [](TRV_ProcessOptions* p) { p->SetStreamCount(2); }, [](TRV_ProcessOptions* p) { p->SetPerfMode(1); },
             [](TRV_ProcessOptions* p) { p->SetCopyMetaData(TRV_COPY_META_OWNER); }}) {
        TRV_ClsOperation changed(nullptr);
        // Each round starts from metadata 0 and then applies one change. The third change
        // overwrites that 0 with the owner flag.
        changed.GetProcessOptions()->SetCopyMetaData(0);
        change(changed.GetProcessOptions());
        EXPECT_NE(ExportCommand(changed, "classify").find("\n\n  <process>\n"), std::string::npos);
    }

    FillClsOperation(&operation);
    std::string document = ExportCommand(operation, "classify");
    // The exact text fixes order, indentation and escaping. Quotes are escaped too: &quot; in the
    // title attribute and &apos; in the action path.
    const char* expected =
        "  <plugin>Programs &amp; &lt;Tools&gt;</plugin>\n"
        "  <report-label>Weekly</report-label>\n"
        "  <report-levels>4</report-levels>\n"
        "  <files-per-class>25</files-per-class>\n"
        "  <report format='6' mode='2' title='Weekly &quot;Classes&quot;'>/srv/reports/cls.pdf</report>\n"
        "  <show-users>yes</show-users>\n"
        "  <action type='MOVE-AND-LINK'>/srv/sorted/a &apos;b&apos;</action>\n"
        "\n"
        "  <rules logic='OR'>\n";
    EXPECT_NE(document.find(expected), std::string::npos) << document;
    // Searching for a closing tag together with the next opening tag proves that the blocks are
    // neighbours. The order here is rules, process, exclude; the copy export writes process before
    // rules, and the compare export starts with exclude.
    size_t rules = document.find("  </rules>\n\n  <process>\n");
    size_t exclude = document.find("  </process>\n\n  <exclude>\n    <dir>/proc</dir>\n  </exclude>\n");
    EXPECT_NE(rules, std::string::npos) << document;
    EXPECT_NE(exclude, std::string::npos) << document;
    EXPECT_EQ(operation.ExportXml(nullptr), 0);
}

TEST(ClsOperation, XmlRoundTrip)
{
    for (uint32_t mode : {0u, 1u, 2u, 3u, 4u, 5u, 7u}) {
        TRV_ClsOperation operation(nullptr);
        FillClsOperation(&operation);
        operation.SetProcessMode(mode);
        // Mode 0 writes no action element, so an action value would be lost on the way and the
        // comparison would fail. It is cleared before the export.
        if (mode == TRV_CLS_PROCESS_CLASSIFY)
            operation.SetActionValue("");
        SavedCommand saved(ExportCommand(operation, "classify"), "CLASSIFY");
        EXPECT_TRUE(saved.WellFormed()) << mode;
        ASSERT_NE(saved.Root(), nullptr) << mode;
        TRV_ClsOperation read(nullptr);
        ASSERT_EQ(read.ImportXml(saved.Root()), 1) << mode;
        // What has no XML form keeps its construction value.
        TRV_ClsOperation expected(operation);
        // The remaining differences are evened out by hand: both modes go back to 0, and the
        // command id and name are taken from the object just read. This test therefore says
        // nothing about those four values.
        expected.SetSortingMode(0);
        expected.SetDscMode(0);
        expected.SetCommandId(read.GetCommandId());
        expected.SetCommandName(read.GetCommandName());
        EXPECT_EQ(Stored(read), Stored(expected)) << mode;
    }
}

TEST(ClsOperation, CopiesOwnTheirLists)
{
    TRV_ClsOperation operation(nullptr);
    FillClsOperation(&operation);
    TRV_List<uint32_t> inputs;
    uint32_t id = 0;
    // An input is added because the copies treat inputs differently: the copy constructor takes
    // them along, SetContent does not.
    inputs.AddItemToTail(0u, "/Data", &id);
    operation.SetInputs(&inputs);

    TRV_ClsOperation copy(operation);
    EXPECT_EQ(copy.IsObjectValid(), 1u);
    EXPECT_EQ(Stored(copy), Stored(operation));
    EXPECT_STREQ(copy.GetInputs()->GetHead()->m_Name, "/Data");
    // With a shared rule list, clearing the copy would bring the original down to 0 rules as well.
    copy.GetSearchRules()->ClearAll();
    EXPECT_EQ(operation.GetRuleCount(), 1u);

    TRV_ClsOperation assigned(nullptr);
    assigned = operation;
    EXPECT_EQ(Stored(assigned), Stored(operation));
    TRV_ClsOperation content(nullptr);
    ASSERT_EQ(content.SetContent(&operation), 1);
    EXPECT_EQ(Stored(content), Stored(operation));
    // The Stored texts are equal although one object has an input and the other has none. The
    // inputs are thus not part of the stored text and need this check of their own.
    EXPECT_EQ(content.GetInputs()->Count(), 0u);
    EXPECT_EQ(content.SetContent(nullptr), 0);
}

}  // namespace
