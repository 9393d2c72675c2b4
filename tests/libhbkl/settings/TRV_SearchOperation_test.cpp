/*
 * Pins down how the settings of a file search command behave when built, stored, imported,
 * exported, evaluated and copied. Settings travel two ways, through Serialize and Deserialize with
 * a TRV_ConfigObj, and through ImportXml and ExportXml, and the two ways treat absent values
 * differently. Tests about resetting or keeping values begin with FillSearchOperation, so that a
 * wrong reset shows, and whole objects are compared by the text Stored returns. To evaluate tasks,
 * the tests set the rules, call Init, and then call Evaluate. These calls return 1 on success and
 * 0 on failure.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "libhbkl/rules/RuleTestSupport.h"
#include "libhbkl/settings/OperationFills.h"
#include "libhbkl/settings/OperationTestSupport.h"
#include "libhbkl/settings/SettingsTestSupport.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "rules/TRV_SearchRuleList.h"
#include "settings/TRV_SearchOperation.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"
#include "xml/TRV_XmlFile.h"
#include "xml/TRV_XmlParser.h"

using operation_test::FillSearchOperation;
using rules_test::MakeTask;
using operation_test::Stored;
using settings_test::ExportCommand;
using settings_test::Xml;

namespace {

// Replaces the operation's rules with those in the given XML. A failed ASSERT leaves only this
// helper, so the calling test still runs on. The parsed document and the factory are locals that
// end here, while the imported rules stay in the operation for Init and Evaluate.
void SetRulesSearchOperation(TRV_SearchOperation* operation, const char* xml)
{
    Xml rules(xml);
    ASSERT_TRUE(rules.Parsed());
    TRV_SearchRuleFactory factory(nullptr, 1);
    operation->GetSearchRules()->ClearAll();
    ASSERT_EQ(operation->GetSearchRules()->ImportXml(rules.Root(), &factory), 1);
}

// Settings with something other than the defaults in every member.
TEST(SearchOperation, ConstructionDefaults)
{
    // Nothing is filled in before the checks, so the values below come from the constructor alone.
    TRV_SearchOperation operation(nullptr);
    EXPECT_EQ(operation.IsObjectValid(), 1u);
    EXPECT_STREQ(operation.GetName(), "");
    EXPECT_EQ(operation.GetMaxSearchResult(), 100000u);
    EXPECT_EQ(operation.GetMaxDisplayResult(), 100000u);
    EXPECT_EQ(operation.GetSearchMode(), TRV_SEARCH_MODE_ALL);
    EXPECT_EQ(operation.GetSearchFlags(), 1u);
    EXPECT_EQ(operation.GetSearchDataPrefix(), 10u);
    EXPECT_EQ(operation.GetSearchDataSuffix(), 10u);
    EXPECT_EQ(operation.GetSaveReport(), 0);
    EXPECT_EQ(operation.GetReportFormat(), 0u);
    EXPECT_EQ(operation.GetReportMode(), 1u);
    EXPECT_STREQ(operation.GetReportTitle(), "File Search Report");
    EXPECT_STREQ(operation.GetReportLabel(), "File Search");
    EXPECT_STREQ(operation.GetReportFile(), "");
    EXPECT_EQ(operation.GetTikaManager(), nullptr);
    EXPECT_STREQ(operation.GetTikaPoolName(), "Default");
    EXPECT_EQ(operation.GetActionList()->Count(), 0u);
    // A search starts with two directory scan threads, while a newly constructed TRV_SizeOperation
    // starts with one.
    EXPECT_EQ(operation.GetProcessOptions()->GetDirScanThreads(), 2u);
}

// The accessors return the masked bit and not 0 or 1, so callers must test for nonzero. Comparing
// with 1 would fail for the matching rule, whose bit has the value 8.
TEST(SearchOperation, FlagAccessorsGiveTheBits)
{
    TRV_SearchOperation operation(nullptr);
    // 1 + 4 + 16 is 21, which leaves out the bit with value 8, so GetShowMatchingRule gives 0
    // until that bit is added below.
    operation.SetSearchFlags(1 | 4 | 16);  // 21
    EXPECT_NE(operation.GetShowUserNames(), 0u);
    EXPECT_EQ(operation.GetShowMatchingRule(), 0u);
    EXPECT_NE(operation.GetShowMatchingData(), 0u);
    // Adding flags combines them with the present ones: 21 | 8 is 29. If the call replaced the
    // flags, the result would be 8.
    operation.AddSearchFlags(TRV_SEARCH_FLAG_RULE_NAME);
    EXPECT_EQ(operation.GetShowMatchingRule(), 8u);
    EXPECT_EQ(operation.GetSearchFlags(), 29u);
}

// Sends the settings through the stored form twice, once in memory and once by way of a file on
// disk.
TEST(SearchOperation, StoredForm)
{
    TRV_SearchOperation operation(nullptr);
    FillSearchOperation(&operation);
    TRV_ConfigObj object("CommandData", nullptr);
    // This field is put in before Serialize and must be gone from the names afterwards, which
    // shows that Serialize empties the object before it writes.
    object.AddField("Stale", "x", 0);
    ASSERT_EQ(operation.Serialize(&object), 1);
    // The names are collected in list order and compared as a whole, so an added, missing or moved
    // field fails the test. A change to what Serialize writes needs the same change here.
    std::vector<std::string> names;
    for (const TRV_Field* field = object.GetFieldList()->GetHead(); field; field = field->GetNext())
        names.emplace_back(field->GetName());
    EXPECT_EQ(names, (std::vector<std::string>{
                         "Name", "MaxSearchResult", "MaxDisplayResult", "SaveReport", "ReportFormat", "ReportMode",
                         "ReportFile", "ReportTitle", "ReportLabel", "SearchMode", "SearchFlags", "SearchDataPrefix",
                         "SearchDataSuffix", "TikaPoolName", "CommandId", "CommandName", "InputsMode",
                         "ProcessOptions", "ExcludeDirs", "Rules", "ActionList"}));

    TRV_SearchOperation read(nullptr);
    ASSERT_EQ(read.Deserialize(&object), 1);
    EXPECT_EQ(Stored(read), Stored(operation));

    // The second trip loads into a separate object, so nothing left in the first one can make the
    // comparison succeed. Load is given the same key as Save.
    TempDir dir;
    std::string path = dir / "command.qly";
    uint32_t error = 0;
    ASSERT_EQ(object.Save(path.c_str(), "test-key", &error), 1);
    TRV_ConfigObj loaded("CommandData", nullptr);
    ASSERT_EQ(loaded.Load(path.c_str(), "test-key", &error), 1);
    TRV_SearchOperation reloaded(nullptr);
    ASSERT_EQ(reloaded.Deserialize(&loaded), 1);
    EXPECT_EQ(Stored(reloaded), Stored(operation));

    ReportCapture capture;
    EXPECT_EQ(operation.Serialize(nullptr), 0);
    EXPECT_TRUE(capture.Contains("TRV_SearchOperation::Serialize: invalid config object."));
    EXPECT_EQ(read.Deserialize(nullptr), 0);
    EXPECT_TRUE(capture.Contains("TRV_SearchOperation::Deserialize: invalid config object."));
}

// Deserialize treats missing keys in two ways: the exclude and action lists come out empty, while
// a plain value such as the name stays as it was.
TEST(SearchOperation, ReadEmptiesExcludesAndActions)
{
    // A stored form without "ActionList" and "ExcludeDirs" yields none.
    TRV_ConfigObj object("CommandData", nullptr);
    object.AddField("MaxSearchResult", 9u, 0);
    TRV_SearchOperation operation(nullptr);
    // The lists must hold something first, or finding them empty after the read would prove
    // nothing.
    FillSearchOperation(&operation);
    ASSERT_EQ(operation.Deserialize(&object), 1);
    EXPECT_EQ(operation.GetMaxSearchResult(), 9u);
    EXPECT_EQ(operation.GetActionList()->Count(), 0u);
    EXPECT_EQ(operation.GetExcludeDirs()->GetFieldCount(), 0u);
    EXPECT_STREQ(operation.GetName(), "Big logs");  // absent keys keep their values
}

// Importing an element without children puts the defaults back, unlike Deserialize, which keeps a
// value whose key is absent.
TEST(SearchOperation, XmlImportDefaults)
{
    // The name attribute is not taken over as the operation's name: after the import GetName still
    // gives the filled-in "Big logs", not "x".
    Xml xml("<search name='x'/>");
    TRV_SearchOperation operation(nullptr);
    FillSearchOperation(&operation);
    ASSERT_EQ(operation.ImportXml(xml.Root()), 1);
    EXPECT_STREQ(operation.GetReportLabel(), "File Search");
    EXPECT_EQ(operation.GetSearchMode(), 0u);
    EXPECT_EQ(operation.GetSearchFlags(), 1u);
    EXPECT_EQ(operation.GetSearchDataPrefix(), 10u);
    EXPECT_EQ(operation.GetSearchDataSuffix(), 10u);
    EXPECT_EQ(operation.GetMaxSearchResult(), 100000u);
    EXPECT_EQ(operation.GetMaxDisplayResult(), 100000u);
    EXPECT_EQ(operation.GetSaveReport(), 0);
    EXPECT_EQ(operation.GetActionList()->Count(), 0u);
    EXPECT_EQ(operation.GetRuleCount(), 0u);
    EXPECT_EQ(operation.GetExcludeDirs()->GetFieldCount(), 0u);
    // Without an XML form: kept.
    EXPECT_STREQ(operation.GetName(), "Big logs");
    EXPECT_STREQ(operation.GetTikaPoolName(), "Fast");
}

// Each case imports one element alone and reads back what it set. The lambdas capture nothing, so
// they convert to the plain function pointer in Read and the table needs no std::function.
TEST(SearchOperation, XmlImportOfEachElement)
{
    struct Element {
        const char* Body;
        std::string (*Read)(const TRV_SearchOperation&);
        const char* Expected;
    } cases[] = {
        {"<report-label>L</report-label>", [](const TRV_SearchOperation& o) { return std::string(o.GetReportLabel()); },
         "L"},
        {"<search-mode>1</search-mode>", [](const TRV_SearchOperation& o) { return std::to_string(o.GetSearchMode()); },
         "1"},
        {"<search-mode>2</search-mode>", [](const TRV_SearchOperation& o) { return std::to_string(o.GetSearchMode()); },
         "2"},
        {"<search-flags>93</search-flags>",
         [](const TRV_SearchOperation& o) { return std::to_string(o.GetSearchFlags()); }, "93"},
        {"<search-data-prefix>40</search-data-prefix>",
         [](const TRV_SearchOperation& o) { return std::to_string(o.GetSearchDataPrefix()); }, "40"},
        {"<search-data-suffix>0</search-data-suffix>",
         [](const TRV_SearchOperation& o) { return std::to_string(o.GetSearchDataSuffix()); }, "0"},
        {"<max-search-result>7</max-search-result>",
         [](const TRV_SearchOperation& o) { return std::to_string(o.GetMaxSearchResult()); }, "7"},
        {"<max-display-result>8</max-display-result>",
         [](const TRV_SearchOperation& o) { return std::to_string(o.GetMaxDisplayResult()); }, "8"},
        {"<report format='5' mode='2' title='T'>/r.xml</report>",
         [](const TRV_SearchOperation& o) {
             // One report element sets five values. Its presence turns SaveReport to 1, the
             // attributes give format 5, mode 2 and title T, and its text is the file, which
             // together read "1 5 2 T /r.xml".
             return std::to_string(o.GetSaveReport()) + " " + std::to_string(o.GetReportFormat()) + " " +
                    std::to_string(o.GetReportMode()) + " " + o.GetReportTitle() + " " + o.GetReportFile();
         },
         "1 5 2 T /r.xml"},
    };
    for (const Element& c : cases) {
        Xml xml(std::string("<search>") + c.Body + "</search>");
        ASSERT_TRUE(xml.Parsed()) << c.Body;
        // A new operation for each case keeps a value set by one case from satisfying the next.
        TRV_SearchOperation operation(nullptr);
        ASSERT_EQ(operation.ImportXml(xml.Root()), 1) << c.Body;
        EXPECT_EQ(c.Read(operation), c.Expected) << c.Body;
    }
}

// An import either succeeds or changes nothing. The last two cases pair a valid search-flags
// element with a bad block, so there is a good value that the import could have applied before it
// failed.
TEST(SearchOperation, FailedXmlImportsLeaveTheSettingsUnchanged)
{
    // A value that is no whole number, such as 1.5 or "files", is reported as an invalid element.
    // Search mode 3 does parse but lies outside 0 to 2, and it gets a message of its own.
    struct Case {
        const char* Body;
        const char* Message;
    } cases[] = {
        {"<search-mode>3</search-mode>", "TRV_SearchOperation::ImportXml: Invalid search mode - 3"},
        {"<search-mode>files</search-mode>", "TRV_SearchOperation::ImportXml: Invalid element - SEARCH-MODE"},
        {"<search-flags>x</search-flags>", "TRV_SearchOperation::ImportXml: Invalid element - SEARCH-FLAGS"},
        {"<search-data-prefix>-</search-data-prefix>",
         "TRV_SearchOperation::ImportXml: Invalid element - SEARCH-DATA-PREFIX"},
        {"<search-data-suffix>?</search-data-suffix>",
         "TRV_SearchOperation::ImportXml: Invalid element - SEARCH-DATA-SUFFIX"},
        {"<max-search-result>lots</max-search-result>",
         "TRV_SearchOperation::ImportXml: Invalid element - MAX-SEARCH-RESULT"},
        {"<max-display-result>1.5</max-display-result>",
         "TRV_SearchOperation::ImportXml: Invalid element - MAX-DISPLAY-RESULT"},
        {"<report mode='z'/>", "TRV_XmlImporter::GetReportData: Invalid report element - REPORT"},
        {"<search-flags>3</search-flags><exclude><path>/x</path></exclude>", "Invalid element 'PATH' in exclude list"},
        {"<search-flags>3</search-flags><actions><act/></actions>", "Invalid element 'ACT' in search action list"},
    };
    for (const Case& c : cases) {
        Xml xml(std::string("<search>") + c.Body + "</search>");
        ASSERT_TRUE(xml.Parsed()) << c.Body;
        TRV_SearchOperation operation(nullptr);
        // Filled settings are needed here, because with default ones a failed import that reset
        // everything to the defaults would go unnoticed.
        FillSearchOperation(&operation);
        std::string before = Stored(operation);
        // The capture is made anew for each case, so a message reported by an earlier case cannot
        // satisfy the check.
        ReportCapture capture;
        EXPECT_EQ(operation.ImportXml(xml.Root()), 0) << c.Body;
        EXPECT_TRUE(capture.Contains(c.Message)) << c.Body;
        EXPECT_EQ(Stored(operation), before) << c.Body;
    }
    TRV_SearchOperation operation(nullptr);
    EXPECT_EQ(operation.ImportXml(nullptr), 0);
}

// The expected pieces run over several lines on purpose: one find then fixes the order, the
// indentation and the empty lines together, not just the presence of each element.
TEST(SearchOperation, XmlExportForm)
{
    TRV_SearchOperation operation(nullptr);
    std::string plain = ExportCommand(operation, "search");
    // The report label is followed directly by the process block, so no report element is written
    // while SaveReport is 0.
    EXPECT_NE(plain.find("<search name='Test'>\n\n"
                         "  <max-search-result>100000</max-search-result>\n"
                         "  <max-display-result>100000</max-display-result>\n"
                         "  <search-mode>0</search-mode>\n"
                         "  <search-flags>1</search-flags>\n"
                         "  <search-data-prefix>10</search-data-prefix>\n"
                         "  <search-data-suffix>10</search-data-suffix>\n"
                         "  <report-label>File Search</report-label>\n"
                         "  <process>\n"),
              std::string::npos)
        << plain;
    // The closing tag follows the process block at once, so empty rules, excludes and actions
    // leave no empty elements behind.
    EXPECT_NE(plain.find("  </process>\n\n</search>\n"), std::string::npos) << plain;

    // The filled title contains angle brackets, which must come out escaped inside the attribute
    // for the document to stay readable by a parser.
    FillSearchOperation(&operation);
    std::string document = ExportCommand(operation, "search");
    EXPECT_NE(document.find("  <report-label>Logs</report-label>\n"
                            "  <report format='2' mode='0' title='Logs &lt;big&gt;'>/srv/reports/logs.csv</report>\n"
                            "  <process>\n"),
              std::string::npos)
        << document;
    EXPECT_NE(document.find("  </process>\n\n  <rules logic='OR'>\n"), std::string::npos) << document;
    // Rules, excluded directories, then the actions after two empty lines.
    EXPECT_NE(document.find("  </rules>\n\n  <exclude>\n    <dir>/var/cache</dir>\n  </exclude>\n\n\n  <actions>\n"
                            "    <action enable='1' operator='0' trigger='100' tmode='0' type='REPORT-PDF'>"
                            "/srv/reports/logs.pdf</action>\n"
                            "    <action enable='0' operator='2' trigger='0' tmode='0' type='EMAIL-HTML'></action>\n"
                            "  </actions>\n\n</search>\n"),
              std::string::npos)
        << document;
    EXPECT_EQ(operation.ExportXml(nullptr), 0);
}

// The rules are joined by OR: app.log matches by its extension, the directory app has none and can
// match only by name, and notes.txt matches neither. The search mode then decides whether a
// matching file or directory counts.
TEST(SearchOperation, EvaluateHonoursTheSearchMode)
{
    // The tasks must outlive the loop, because the table below holds only raw pointers to them.
    // Without a second argument MakeTask gives a task that counts as a file.
    auto file = MakeTask("/var/log/app.log");
    auto directory = MakeTask("/var/log/app", TRV_FILE_TASK_DIR_ENTER);
    auto other = MakeTask("/var/log/notes.txt");
    struct Case {
        uint32_t Mode;
        TRV_FileTask* Task;
        uint32_t State;
    } cases[] = {
        {TRV_SEARCH_MODE_ALL, file.get(), TRV_SEARCH_STATE_MATCH},
        {TRV_SEARCH_MODE_ALL, directory.get(), TRV_SEARCH_STATE_MATCH},
        {TRV_SEARCH_MODE_ALL, other.get(), TRV_SEARCH_STATE_NO_MATCH},
        {TRV_SEARCH_MODE_DIRS, file.get(), TRV_SEARCH_STATE_NO_MATCH},
        {TRV_SEARCH_MODE_DIRS, directory.get(), TRV_SEARCH_STATE_MATCH},
        {TRV_SEARCH_MODE_FILES, file.get(), TRV_SEARCH_STATE_MATCH},
        {TRV_SEARCH_MODE_FILES, directory.get(), TRV_SEARCH_STATE_NO_MATCH},
    };
    for (const Case& c : cases) {
        TRV_SearchOperation operation(nullptr);
        SetRulesSearchOperation(&operation, "<rules logic='OR'><extension>log</extension><name op='BW'>app</name></rules>");
        operation.SetSearchMode(c.Mode);
        // With these two flags set, a match fills in RuleName and MatchData, which the checks
        // below look for.
        operation.SetSearchFlags(TRV_SEARCH_FLAG_RULE_NAME | TRV_SEARCH_FLAG_MATCH_DATA);
        ASSERT_EQ(operation.Init(nullptr, nullptr, nullptr), 1);
        tagTRV_SEARCH_RESULT result{};
        // The result starts out as a match with an old rule name. Evaluate has to overwrite both,
        // otherwise a caller that reuses one result would see the previous task's answer for a
        // file that does not match.
        snprintf(result.RuleName, sizeof(result.RuleName), "%s", "stale");
        result.State = TRV_SEARCH_STATE_MATCH;
        // The return value tells only whether the evaluation worked. It is 1 for a task that does
        // not match as well, so callers must read State for the answer.
        EXPECT_EQ(operation.Evaluate(c.Task, nullptr, &result), 1);
        EXPECT_EQ(result.State, c.State) << c.Mode << " " << c.Task->GetFullName();
        if (c.State == TRV_SEARCH_STATE_MATCH) {
            EXPECT_STRNE(result.RuleName, "") << c.Mode;
            EXPECT_STRNE(result.MatchData, "") << c.Mode;
        } else {
            EXPECT_STREQ(result.RuleName, "") << c.Mode;
        }
    }
    TRV_SearchOperation operation(nullptr);
    EXPECT_EQ(operation.Evaluate(file.get(), nullptr, nullptr), 0);
}

// Once Init has run, one operation can serve several threads at the same time. They share the
// operation and the two tasks, while each evaluation has its own result.
TEST(SearchOperation, EvaluateFromManyWorkers)
{
    TRV_SearchOperation operation(nullptr);
    SetRulesSearchOperation(&operation, "<rules><extension>log</extension></rules>");
    ASSERT_EQ(operation.Init(nullptr, nullptr, nullptr), 1);
    auto match = MakeTask("/a/b.log");
    auto miss = MakeTask("/a/b.txt");
    std::atomic<int> wrong{0};
    std::vector<std::thread> workers;
    for (int worker = 0; worker < 4; ++worker) {
        workers.emplace_back([&] {
            for (int i = 0; i < 2000; ++i) {
                tagTRV_SEARCH_RESULT result{};
                // Odd rounds take the matching task and even ones the other, 1000 of each per
                // thread. With the outcomes alternating, a state carried over from one call to the
                // next would show as a wrong answer.
                TRV_FileTask* task = i % 2 ? match.get() : miss.get();
                uint32_t expected = i % 2 ? TRV_SEARCH_STATE_MATCH : TRV_SEARCH_STATE_NO_MATCH;
                if (!operation.Evaluate(task, nullptr, &result) || result.State != expected)
                    ++wrong;
            }
        });
    }
    // All threads must be joined before the counter is read, and before the locals they captured
    // by reference go out of scope.
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_EQ(wrong.load(), 0);
}

// The manager is just the address of a local int, so Init, the copy and the destructors may store
// and compare the pointer but must not use or delete what it points to. A copy gets the same
// pointer, not a manager of its own.
TEST(SearchOperation, InitKeepsTheTextExtractionManager)
{
    TRV_SearchOperation operation(nullptr);
    int stand = 0;
    auto* manager = reinterpret_cast<TRV_TikaClientManager*>(&stand);
    ASSERT_EQ(operation.Init(nullptr, nullptr, manager), 1);
    EXPECT_EQ(operation.GetTikaManager(), manager);
    TRV_SearchOperation copy(operation);
    EXPECT_EQ(copy.GetTikaManager(), manager);
    operation.SetTikaManager(nullptr);
    EXPECT_EQ(operation.GetTikaManager(), nullptr);
}

// The totals fit operators 0 and 1 as strict comparisons in opposite directions and 2 as equality.
// Count 0 triggers the action for values below 10 and the one equal to 0, giving 2. Count 10
// triggers only the equality with 10, and 11 only the action for values above 10. The fifth action
// is disabled and never counts.
TEST(SearchOperation, TriggeredActions)
{
    TRV_SearchOperation operation(nullptr);
    struct Spec {
        uint32_t Operator;
        uint32_t Trigger;
        int32_t Enable;
    } specs[] = {{0, 10, 1}, {1, 10, 1}, {2, 10, 1}, {2, 0, 1}, {0, 0, 0}};
    for (const Spec& spec : specs) {
        TRV_SearchAction* action = nullptr;
        // The list creates the action and hands back a pointer to its own entry, so the setters
        // below change what GetTriggeredActions sees.
        operation.GetActionList()->AddAction(&action);
        action->SetActionOperator(spec.Operator);
        action->SetActionTrigger(spec.Trigger);
        action->SetEnable(spec.Enable);
    }
    struct Case {
        uint32_t Count;
        uint32_t Triggered;
    } cases[] = {{0, 2}, {5, 1}, {10, 1}, {11, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(operation.GetTriggeredActions(c.Count), c.Triggered) << c.Count;

    // One enabled action with an unknown operator turns the whole result to 0, although count 11
    // still meets another action's condition. Callers cannot tell this from "nothing triggered"
    // except by the report.
    TRV_SearchAction* bad = nullptr;
    operation.GetActionList()->AddAction(&bad);
    bad->SetActionOperator(5);
    ReportCapture capture;
    EXPECT_EQ(operation.GetTriggeredActions(11), 0u);
    EXPECT_TRUE(capture.Contains("TRV_SearchOperation::GetTriggeredActions: invalid action operator - 5"));
    // Disabled actions are passed over before their operator is looked at, so the total returns to
    // 1.
    bad->SetEnable(0);
    EXPECT_EQ(operation.GetTriggeredActions(11), 1u);
}

TEST(SearchOperation, CopiesOwnTheirLists)
{
    TRV_SearchOperation operation(nullptr);
    FillSearchOperation(&operation);
    TRV_SearchOperation copy(operation);
    EXPECT_EQ(Stored(copy), Stored(operation));
    // Emptying the lists of the copy must leave the original at two actions and two rules. Lists
    // shared between the objects would fail here.
    copy.GetActionList()->ClearAll();
    copy.GetSearchRules()->ClearAll();
    EXPECT_EQ(operation.GetActionList()->Count(), 2u);
    EXPECT_EQ(operation.GetRuleCount(), 2u);
    // Built first and assigned afterwards, so that this goes through the assignment operator and
    // not the copy constructor.
    TRV_SearchOperation assigned(nullptr);
    assigned = operation;
    EXPECT_EQ(Stored(assigned), Stored(operation));
    EXPECT_EQ(assigned.SetContent(nullptr), 0);
}

}  // namespace
