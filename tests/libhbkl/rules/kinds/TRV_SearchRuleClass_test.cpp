#include "rules/kinds/TRV_SearchRuleClass.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "clsmodel/TRV_ClsClass.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Errors.h"
#include "libhbkl/CategoryTestSupport.h"
#include "libhbkl/rules/RuleTestSupport.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "rules/TRV_SearchRuleList.h"
#include "support/ReportCapture.h"
#include "threads/TRV_Event.h"

using cls_test::ClassXml;
using cls_test::GroupXml;
using rules_test::Evaluate;
using rules_test::MakeTask;

namespace {

using Strings = std::vector<std::string>;

// Pictures and texts are plain extension lists (found through the hash);
// "Notes" also looks at the name, so it is evaluated.
const std::string kPluginClass =
    ClassXml("Pictures", "<extension>JPG PNG</extension>") + ClassXml("Texts", "<extension>TXT</extension>") +
    ClassXml("Notes", "<extension>MD</extension><name op='BW'>NOTE</name>", "AND") +
    GroupXml("Media", {}, GroupXml("Stills", {"Pictures"})) + GroupXml("Office", {"Texts", "Notes"}) +
    GroupXml("Unknown Files", {});

class SearchRuleClassTest : public ::testing::Test {
protected:
    void SetUp() override { m_Plugins.Register("P", kPluginClass); }

    // A rule of plug-in P for the group path and class.
    std::unique_ptr<TRV_SearchRuleClass> Rule(const std::string& group, const std::string& cls,
                                              uint32_t op = TRV_RULE_OP_EQ, const std::string& module = "P")
    {
        auto rule = std::make_unique<TRV_SearchRuleClass>();
        rule->SetModuleName(module.c_str());
        rule->SetGroupName(group.c_str());
        rule->SetClassName(cls.c_str());
        rule->SetDisplayName(cls.empty() ? group.c_str() : cls.c_str());
        rule->SetOperator(op);
        return rule;
    }

    int Init(TRV_SearchRuleClass& rule, TRV_ConfigObj* profile = nullptr)
    {
        return rule.Init(m_Plugins.Product(), m_Plugins.User(), profile, nullptr);
    }

    static Strings ClassNames(const TRV_SearchRuleClass& rule)
    {
        Strings names;
        for (auto* node = rule.GetClassList()->GetHead(); node; node = node->m_Next)
            names.push_back(node->m_Item->GetClassName());
        return names;
    }

    category_test::UserPlugins m_Plugins;
};

// The match data of a file, "-" when it does not match, "<failed>" when the
// rule fails.
std::string Outcome(const TRV_SearchRule& rule, const std::string& path, uint32_t type = TRV_FILE_TASK_SCAN,
                    TRV_Event* abortEvent = nullptr)
{
    auto task = MakeTask(path, type);
    tagTRV_SEARCH_RESULT result{};
    result.State = TRV_SEARCH_STATE_NO_MATCH;
    result.Status = TRV_SEARCH_STATUS_IDLE;
    if (!rule.DoProcess(task.get(), abortEvent, 0x18, &result))
        return "<failed>";
    return result.State == TRV_SEARCH_STATE_MATCH ? result.MatchData : "-";
}

}  // namespace

TEST(SearchRuleClass, NewRuleAndFactory)
{
    TRV_SearchRuleFactory factory(nullptr, 1);
    std::unique_ptr<TRV_SearchRule> made(factory.CreateRule("CATEGORY"));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->GetRuleType(), TRV_RULE_TYPE_CATEGORY);
    std::unique_ptr<TRV_SearchRule> byType(factory.CreateRule(TRV_RULE_TYPE_CATEGORY));
    ASSERT_TRUE(byType);
    auto* rule = static_cast<TRV_SearchRuleClass*>(made.get());
    EXPECT_STREQ(rule->GetRuleName(), "CATEGORY");
    EXPECT_EQ(rule->GetOperator(), TRV_RULE_OP_EQ);
    EXPECT_STREQ(rule->GetModuleName(), "");
    EXPECT_STREQ(rule->GetGroupName(), "");
    EXPECT_EQ(rule->GetModule(), nullptr);
    EXPECT_EQ(rule->GetUnknownFilesMode(), 0u);
    uint32_t flags = 0;
    rule->GetFileInfoFlags(&flags);
    EXPECT_EQ(flags, 0u);
}

TEST_F(SearchRuleClassTest, InitResolvesTheCategory)
{
    struct Case {
        const char* Name;
        std::string Group;
        std::string Class;
        Strings Classes;
        uint32_t Hashed;
        uint32_t Unknown;
    };
    const Case cases[] = {
        {"subgroup path", "\x04Media\x04Stills", "", {"Pictures"}, 2, 0},
        {"top-level name as presets store it", "Office", "", {"Texts", "Notes"}, 1, 0},
        {"class of a group", "\x04Office", "Notes", {"Notes"}, 0, 0},
        {"class of the plug-in", "", "Texts", {"Texts"}, 1, 0},
        {"unknown files as one name", "Unknown Files", "", {}, 0, 1},
        {"unknown files as one level", "\x04Unknown Files", "", {}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto rule = Rule(c.Group, c.Class);
        ASSERT_EQ(Init(*rule), 1);
        EXPECT_EQ(ClassNames(*rule), c.Classes);
        EXPECT_EQ(rule->GetHashedCount(), c.Hashed);
        EXPECT_EQ(rule->GetUnknownFilesMode(), c.Unknown);
        ASSERT_NE(rule->GetModule(), nullptr);
        // A second Init starts over.
        ASSERT_EQ(Init(*rule), 1);
        EXPECT_EQ(ClassNames(*rule), c.Classes);
        EXPECT_EQ(rule->GetHashedCount(), c.Hashed);
    }
}

TEST_F(SearchRuleClassTest, InitFailures)
{
    struct Case {
        const char* Name;
        std::string Module;
        std::string Group;
        std::string Class;
        const char* Message;
    };
    const Case cases[] = {
        {"plug-in not registered", "Q", "Office", "", "TRV_SearchRuleClass::Init: Invalid plug-in name - Q"},
        {"unknown group", "P", "Nope", "", "Invalid group name - Nope"},
        {"unknown subgroup", "P", "\x04Media\x04Nope", "", "Invalid subgroup name - Nope"},
        {"unknown class", "P", "", "Nope", "Invalid class name - Nope"},
        {"class of another group", "P", "\x04Media", "Texts", "Invalid class name - Texts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto rule = Rule(c.Group, c.Class, TRV_RULE_OP_EQ, c.Module);
        ReportCapture capture;
        EXPECT_EQ(Init(*rule), 0);
        EXPECT_TRUE(capture.Contains(c.Message));
    }

    // Without a user configuration no plug-in is registered.
    auto rule = Rule("Office", "");
    ReportCapture capture;
    EXPECT_EQ(rule->Init(nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_TRUE(capture.Contains("TRV_SearchRuleClass::Init: Invalid plug-in name - P"));

    // A plug-in that cannot be loaded.
    m_Plugins.Register("Broken", "<class name='A'><rules><size op='XX'>1</size></rules></class>");
    auto broken = Rule("", "A", TRV_RULE_OP_EQ, "Broken");
    EXPECT_EQ(Init(*broken), 0);
}

TEST_F(SearchRuleClassTest, APlugInThatNamesItselfFailsInsteadOfLoadingForever)
{
    m_Plugins.Register("Loop", ClassXml("Self", "<category><plugin>Loop</plugin><class>Self</class></category>") +
                                   GroupXml("G", {"Self"}));
    auto rule = Rule("", "Self", TRV_RULE_OP_EQ, "Loop");
    ReportCapture capture;
    EXPECT_EQ(Init(*rule), 0);
    EXPECT_TRUE(capture.Contains("TRV_SearchRuleClass::Init: plug-in refers to itself - Loop"));
}

TEST_F(SearchRuleClassTest, NoClassHashProfileEvaluatesTheClasses)
{
    TRV_ConfigObj profile("Params", nullptr);
    profile.AddField(TRV_CLS_PARAM_NO_CLASS_HASH, "1", 1);
    auto rule = Rule("Office", "");
    ASSERT_EQ(Init(*rule, &profile), 1);
    EXPECT_EQ(rule->GetHashedCount(), 0u);
    EXPECT_EQ(Outcome(*rule, "/d/a.txt"), "Texts");
    EXPECT_EQ(Outcome(*rule, "/d/NOTE1.md"), "Notes");
    EXPECT_EQ(Outcome(*rule, "/d/other.md"), "-");
}

TEST_F(SearchRuleClassTest, MatchesAndMatchData)
{
    struct Case {
        const char* Name;
        std::string Group;
        std::string Class;
        uint32_t Op;
        std::vector<std::pair<std::string, std::string>> Files;  // path, outcome
    };
    const Case cases[] = {
        {"group by hash", "\x04Media\x04Stills", "", TRV_RULE_OP_EQ,
         {{"/d/a.jpg", "Pictures"}, {"/d/b.PNG", "Pictures"}, {"/d/c.txt", "-"}, {"/d/noext", "-"}}},
        {"group with an evaluated class", "Office", "", TRV_RULE_OP_EQ,
         {{"/d/a.txt", "Texts"}, {"/d/NOTE-x.md", "Notes"}, {"/d/x.md", "-"}, {"/d/a.jpg", "-"}}},
        {"not in the category", "Office", "", TRV_RULE_OP_NE,
         {{"/d/a.jpg", "Not Categorized"}, {"/d/x.md", "Not Categorized"}, {"/d/a.txt", "-"}}},
        {"unknown files", "Unknown Files", "", TRV_RULE_OP_EQ,
         {{"/d/a.zzz", ""}, {"/d/x.md", ""}, {"/d/a.jpg", "-"}, {"/d/NOTE.md", "-"}}},
        {"known files", "\x04Unknown Files", "", TRV_RULE_OP_NE, {{"/d/a.jpg", ""}, {"/d/a.zzz", "-"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto rule = Rule(c.Group, c.Class, c.Op);
        ASSERT_EQ(Init(*rule), 1);
        for (const auto& [path, expected] : c.Files)
            EXPECT_EQ(Outcome(*rule, path), expected) << path;
        // Directories never match, under either operator.
        EXPECT_EQ(Outcome(*rule, "/d/sub.jpg", TRV_FILE_TASK_DIR_ENTER), "-");
    }
}

TEST_F(SearchRuleClassTest, DescriptionAndMatchingRuleName)
{
    auto rule = Rule("Office", "");
    rule->SetDisplayName("Office Files");
    char text[TRV_SEARCH_TEXT_SIZE];
    ASSERT_EQ(rule->BuildDescription(text, sizeof(text)), 1);
    EXPECT_STREQ(text, "Categorized As - Office Files");
    rule->SetOperator(TRV_RULE_OP_NE);
    ASSERT_EQ(rule->BuildDescription(text, sizeof(text)), 1);
    EXPECT_STREQ(text, "Not Categorized As - Office Files");

    ASSERT_EQ(Init(*rule), 1);
    auto task = MakeTask("/d/a.jpg");
    auto outcome = Evaluate(*rule, task.get(), 0x08);
    ASSERT_EQ(outcome.Returned, 1);
    EXPECT_EQ(outcome.Result.State, TRV_SEARCH_STATE_MATCH);
    EXPECT_STREQ(outcome.Result.RuleName, "Not Categorized As - Office Files");
    EXPECT_STREQ(outcome.Result.MatchData, "");
}

TEST_F(SearchRuleClassTest, AClassThatFailsOnTheFileFailsTheRule)
{
    // A class that reads the content cannot judge a file it cannot read: the
    // file is neither in the category nor out of it.
    m_Plugins.Register("Content", ClassXml("Secret", "<text>secret</text>") + GroupXml("G", {"Secret"}));
    auto rule = Rule("G", "", TRV_RULE_OP_NE, "Content");
    ASSERT_EQ(Init(*rule), 1);
    auto task = MakeTask(m_Plugins.Dir() / "missing.txt");
    task->SetSize(100);
    auto outcome = Evaluate(*rule, task.get());
    EXPECT_EQ(outcome.Returned, 0);
    EXPECT_EQ(outcome.Result.State, TRV_SEARCH_STATE_NO_MATCH);
    EXPECT_NE(outcome.Result.Status, 0u);
    EXPECT_NE(outcome.Result.Status, TRV_SEARCH_STATUS_IDLE);
    EXPECT_STRNE(outcome.Result.ErrorText, "");
}

TEST_F(SearchRuleClassTest, AStoppedEvaluationIsNoVerdict)
{
    TRV_Event stop(1, 1);
    for (const char* group : {"Office", "Unknown Files"}) {
        SCOPED_TRACE(group);
        auto rule = Rule(group, "", TRV_RULE_OP_NE);
        ASSERT_EQ(Init(*rule), 1);
        auto task = MakeTask("/d/x.md");
        tagTRV_SEARCH_RESULT result{};
        result.State = TRV_SEARCH_STATE_NO_MATCH;
        EXPECT_EQ(rule->DoProcess(task.get(), &stop, 0, &result), 0);
        EXPECT_EQ(result.Status, TRV_ERR_STOPPED);
        EXPECT_EQ(result.State, TRV_SEARCH_STATE_NO_MATCH);
    }
}

TEST_F(SearchRuleClassTest, WithoutInitTheRuleFails)
{
    auto rule = Rule("Office", "");
    auto task = MakeTask("/d/a.txt");
    auto outcome = Evaluate(*rule, task.get());
    EXPECT_EQ(outcome.Returned, 0);
    EXPECT_EQ(outcome.Result.Status, TRV_ERR_INVALID);
}

TEST(SearchRuleClass, XmlImportAndExport)
{
    struct Case {
        const char* Name;
        const char* Xml;
        uint32_t Op;
        const char* Group;
        const char* Class;
        const char* Display;
        const char* Exported;
    };
    const Case cases[] = {
        {"group path", "<category op='NE'><plugin>P</plugin><group>A/B</group></category>", TRV_RULE_OP_NE,
         "\x04" "A\x04" "B", "", "B",
         "<category op='NE'>\n  <plugin>P</plugin>\n  <group>A/B</group>\n  <display>B</display>\n</category>"},
        {"class only", "<category><plugin>P</plugin><class>Texts</class></category>", TRV_RULE_OP_EQ, "", "Texts",
         "Texts", "<category op='EQ'>\n  <plugin>P</plugin>\n  <class>Texts</class>\n  <display>Texts</display>\n</category>"},
        {"all four", "<category op='EQ'><plugin>P</plugin><display>Mine</display><group>G</group><class>C</class></category>",
         TRV_RULE_OP_EQ, "\x04G", "C", "Mine",
         "<category op='EQ'>\n  <plugin>P</plugin>\n  <group>G</group>\n  <class>C</class>\n  <display>Mine</display>\n</category>"},
        {"unknown files", "<category><plugin>P</plugin><group>Unknown Files</group></category>", TRV_RULE_OP_EQ,
         "\x04Unknown Files", "", "Unknown Files",
         "<category op='EQ'>\n  <plugin>P</plugin>\n  <group>Unknown Files</group>\n  <display>Unknown Files</display>\n</category>"},
        {"escaped names", "<category><plugin>P &amp; Q</plugin><group>A&lt;B</group></category>", TRV_RULE_OP_EQ,
         "\x04" "A<B", "", "A<B",
         "<category op='EQ'>\n  <plugin>P &amp; Q</plugin>\n  <group>A&lt;B</group>\n  <display>A&lt;B</display>\n</category>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        rules_test::Xml xml(c.Xml);
        ASSERT_TRUE(xml.Parsed());
        TRV_SearchRuleClass rule;
        ASSERT_EQ(rule.Deserialize(xml.Root()), 1);
        EXPECT_EQ(rule.GetOperator(), c.Op);
        EXPECT_STREQ(rule.GetGroupName(), c.Group);
        EXPECT_STREQ(rule.GetClassName(), c.Class);
        EXPECT_STREQ(rule.GetDisplayName(), c.Display);
        std::string exported = rules_test::ExportLines(rule);
        EXPECT_EQ(exported, c.Exported);

        // What was exported reads back the same.
        rules_test::Xml again(exported);
        ASSERT_TRUE(again.Parsed());
        TRV_SearchRuleClass copy;
        ASSERT_EQ(copy.Deserialize(again.Root()), 1);
        EXPECT_STREQ(copy.GetModuleName(), rule.GetModuleName());
        EXPECT_STREQ(copy.GetGroupName(), rule.GetGroupName());
        EXPECT_STREQ(copy.GetClassName(), rule.GetClassName());
        EXPECT_STREQ(copy.GetDisplayName(), rule.GetDisplayName());
        EXPECT_EQ(copy.GetOperator(), rule.GetOperator());
    }
}

TEST(SearchRuleClass, XmlImportErrors)
{
    struct Case {
        const char* Name;
        const char* Xml;
        Strings Messages;
    };
    const Case cases[] = {
        {"operator", "<category op='LT'><plugin>P</plugin><class>C</class></category>",
         {"Unsupported operator type - LT"}},
        {"lower-case operator", "<category op='ne'><plugin>P</plugin><class>C</class></category>",
         {"Unsupported operator type - ne"}},
        {"neither group nor class", "<category><plugin>P</plugin><display>D</display></category>",
         {"File category group name and class name are missing.", "At least one of them should be specified."}},
        {"only separators", "<category><plugin>P</plugin><group>//</group></category>",
         {"File category group name and class name are missing."}},
        {"no plug-in", "<category><class>C</class></category>", {"Rule CATEGORY: plug-in name is missing."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        rules_test::Xml xml(c.Xml);
        ASSERT_TRUE(xml.Parsed());
        TRV_SearchRuleClass rule;
        ReportCapture capture;
        EXPECT_EQ(rule.Deserialize(xml.Root()), 0);
        for (const std::string& message : c.Messages)
            EXPECT_TRUE(capture.Contains(message)) << message;
    }
}

TEST(SearchRuleClass, ConfigurationObjectRoundTrip)
{
    struct Case {
        uint32_t Op;
        const char* Group;
        const char* Class;
        bool OpWritten;
    };
    const Case cases[] = {
        {TRV_RULE_OP_EQ, "\x04Media\x04Stills", "", false},
        {TRV_RULE_OP_NE, "Office", "Texts", true},
        {TRV_RULE_OP_EQ, "", "Texts", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Group);
        TRV_SearchRuleClass rule;
        rule.SetOperator(c.Op);
        rule.SetModuleName("P");
        rule.SetGroupName(c.Group);
        rule.SetClassName(c.Class);
        rule.SetDisplayName("Shown");
        TRV_ConfigObj object("0", nullptr);
        ASSERT_EQ(rule.Serialize(&object), 1);
        EXPECT_STREQ(object.GetField("Name"), "CATEGORY");
        EXPECT_STREQ(object.GetField("RuleType"), "14");
        EXPECT_EQ(object.IsFieldExists("Op") != 0, c.OpWritten);
        EXPECT_STREQ(object.GetField("GroupName"), c.Group);

        // Through the text form of command files and back.
        std::unique_ptr<TRV_ConfigObj> copy(object.Clone());
        TRV_SearchRuleClass read;
        ASSERT_EQ(read.Deserialize(copy.get()), 1);
        EXPECT_EQ(read.GetOperator(), c.Op);
        EXPECT_STREQ(read.GetModuleName(), "P");
        EXPECT_STREQ(read.GetGroupName(), c.Group);
        EXPECT_STREQ(read.GetClassName(), c.Class);
        EXPECT_STREQ(read.GetDisplayName(), "Shown");
    }
}

TEST_F(SearchRuleClassTest, InARuleListReadFromXml)
{
    TRV_SearchRuleFactory factory(m_Plugins.User(), 1);
    rules_test::Xml xml("<rules logic='AND'><category op='NE'><plugin>P</plugin><group>Office</group></category>"
                        "<extension>MD JPG</extension></rules>");
    ASSERT_TRUE(xml.Parsed());
    TRV_SearchRuleList list;
    ASSERT_EQ(list.ImportXml(xml.Root(), &factory), 1);
    ASSERT_EQ(list.Init(m_Plugins.Product(), m_Plugins.User(), nullptr, nullptr), 1);
    EXPECT_TRUE(rules_test::Matches(list, "/d/a.jpg"));
    EXPECT_TRUE(rules_test::Matches(list, "/d/x.md"));
    EXPECT_FALSE(rules_test::Matches(list, "/d/NOTE.md"));
    EXPECT_FALSE(rules_test::Matches(list, "/d/a.txt"));
}

// What the XML export cannot carry (it leaves an empty plug-in out, and the
// XML reader then finds none) neither reader takes; the stored form takes
// only EQ and NE, like the XML form.
TEST(SearchRuleClass, BothReadersRefuseWhatTheExportCannotCarry)
{
    const char* kNoPlugIn = "Rule CATEGORY: plug-in name is missing.";
    const char* kNoCategory = "File category group name and class name are missing.";
    struct XmlCase {
        const char* Xml;
        const char* Message;
    };
    const XmlCase xmlCases[] = {
        {"<category><plugin></plugin><class>C</class></category>", kNoPlugIn},
        {"<category op='NE'><plugin/><group>A/B</group></category>", kNoPlugIn},
    };
    for (const XmlCase& c : xmlCases) {
        SCOPED_TRACE(c.Xml);
        rules_test::Xml xml(c.Xml);
        ASSERT_TRUE(xml.Parsed());
        TRV_SearchRuleClass rule;
        ReportCapture capture;
        EXPECT_EQ(rule.Deserialize(xml.Root()), 0);
        EXPECT_TRUE(capture.Contains(c.Message));
    }

    struct StoredCase {
        const char* What;
        const char* Op;  // null: no field
        const char* Module;
        const char* Group;
        const char* Class;
        const char* Message;
    };
    const StoredCase storedCases[] = {
        {"empty plug-in", nullptr, "", "\x04" "A", "C", kNoPlugIn},
        {"no plug-in field", nullptr, nullptr, "\x04" "A", "", kNoPlugIn},
        {"neither group nor class", nullptr, "P", "", "", kNoCategory},
        {"comparison operator", "3", "P", "\x04" "A", "", "Rule CATEGORY: unsupported operator - 3"},
        {"operator out of range", "99", "P", "", "C", "Rule CATEGORY: unsupported operator - 99"},
    };
    for (const StoredCase& c : storedCases) {
        SCOPED_TRACE(c.What);
        TRV_ConfigObj object("0", nullptr);
        object.AddField("Name", "CATEGORY", 1);
        object.AddField("RuleType", "14", 1);
        if (c.Op)
            object.AddField("Op", c.Op, 1);
        if (c.Module)
            object.AddField("ModuleName", c.Module, 1);
        object.AddField("GroupName", c.Group, 1);
        object.AddField("ClassName", c.Class, 1);
        object.AddField("DisplayName", "Shown", 1);
        TRV_SearchRuleClass rule;
        ReportCapture capture;
        EXPECT_EQ(rule.Deserialize(&object), 0);
        EXPECT_TRUE(capture.Contains(c.Message));
    }
}

// Whatever the stored reader takes comes back the same through the XML form
// and the stored form again; an empty display name is filled in by both
// readers alike.
TEST(SearchRuleClass, StoredRulesRoundTripThroughXml)
{
    struct Case {
        uint32_t Op;
        const char* Module;
        const char* Group;
        const char* Class;
        const char* Display;
        const char* DisplayRead;
    };
    const Case cases[] = {
        {TRV_RULE_OP_EQ, "P", "\x04Media\x04Stills", "", "Shown", "Shown"},
        {TRV_RULE_OP_NE, "P & Q", "\x04Office", "Texts", "", "Texts"},
        {TRV_RULE_OP_EQ, "P", "", "Texts", "", "Texts"},
        {TRV_RULE_OP_NE, "P", "\x04Media\x04Stills", "", "", "Stills"},
        {TRV_RULE_OP_EQ, "P", "\x04Unknown Files", "", "", "Unknown Files"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Group) + "/" + c.Class);
        TRV_SearchRuleClass rule;
        rule.SetOperator(c.Op);
        rule.SetModuleName(c.Module);
        rule.SetGroupName(c.Group);
        rule.SetClassName(c.Class);
        rule.SetDisplayName(c.Display);
        TRV_ConfigObj object("0", nullptr);
        ASSERT_EQ(rule.Serialize(&object), 1);
        std::unique_ptr<TRV_ConfigObj> copy(object.Clone());
        TRV_SearchRuleClass stored;
        ASSERT_EQ(stored.Deserialize(copy.get()), 1);
        EXPECT_STREQ(stored.GetDisplayName(), c.DisplayRead);

        std::string exported = rules_test::ExportLines(stored);
        rules_test::Xml xml(exported);
        ASSERT_TRUE(xml.Parsed()) << exported;
        TRV_SearchRuleClass imported;
        ASSERT_EQ(imported.Deserialize(xml.Root()), 1) << exported;
        EXPECT_EQ(imported.GetOperator(), c.Op);
        EXPECT_STREQ(imported.GetModuleName(), c.Module);
        EXPECT_STREQ(imported.GetGroupName(), c.Group);
        EXPECT_STREQ(imported.GetClassName(), c.Class);
        EXPECT_STREQ(imported.GetDisplayName(), c.DisplayRead);

        TRV_ConfigObj again("0", nullptr);
        ASSERT_EQ(stored.Serialize(&again), 1);
        TRV_ConfigObj back("0", nullptr);
        ASSERT_EQ(imported.Serialize(&back), 1);
        EXPECT_EQ(back.Compare(&again), 1);
    }
}

// The XML export writes no category that its reader refuses.
TEST(SearchRuleClass, TheXmlExportWritesNoIncompleteCategory)
{
    struct Case {
        const char* Module;
        const char* Group;
        const char* Class;
    };
    const Case cases[] = {{"", "\x04" "A", "C"}, {"P", "", ""}, {"", "", ""}};
    for (const Case& c : cases) {
        TRV_SearchRuleClass rule;
        rule.SetModuleName(c.Module);
        rule.SetGroupName(c.Group);
        rule.SetClassName(c.Class);
        rule.SetDisplayName("Shown");
        ReportCapture capture;
        EXPECT_EQ(rules_test::ExportLines(rule), "<failed>") << c.Module << "/" << c.Class;
        EXPECT_TRUE(capture.Contains("TRV_SearchRuleClass::ExportXml: invalid rule value"));
    }
}
