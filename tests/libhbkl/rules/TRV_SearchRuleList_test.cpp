#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Errors.h"
#include "libhbkl/rules/RuleTestSupport.h"
#include "rules/kinds/TRV_SearchRuleExt.h"
#include "rules/kinds/TRV_SearchRuleName.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "rules/TRV_SearchRuleList.h"
#include "support/ReportCapture.h"
#include "threads/TRV_Event.h"

using namespace rules_test;

namespace {

// A child with a fixed outcome that counts its evaluations and can signal
// an event when evaluated (to stop the list at its next abort test).
class ProbeRule : public TRV_SearchRule {
public:
    enum Outcome { Match, NoMatch, Fail };
    explicit ProbeRule(Outcome outcome, TRV_Event* signal = nullptr)
        : TRV_SearchRule(90, "PROBE"), m_Outcome(outcome), m_Signal(signal)
    {
    }
    int ExportXml(uint32_t, TRV_XmlExporter*) const override { return 1; }
    int DoProcess(TRV_FileTask*, TRV_Event*, uint32_t, tagTRV_SEARCH_RESULT* result) const override
    {
        ++m_Calls;
        if (m_Signal)
            m_Signal->Set();
        result->State = TRV_SEARCH_STATE_NO_MATCH;
        if (m_Outcome == Fail)
            return SetRuleError(result, "probe failed");
        if (m_Outcome == Match)
            result->State = TRV_SEARCH_STATE_MATCH;
        return 1;
    }
    void GetFileInfoFlags(uint32_t* flags) const override { *flags |= m_Flags; }

    mutable std::atomic<int> m_Calls{0};
    uint32_t m_Flags = 0;

private:
    Outcome m_Outcome;
    TRV_Event* m_Signal;
};

// Appends probes to a list, with ids as AddRule would give them.
std::vector<ProbeRule*> AddProbes(TRV_SearchRuleList* list, const std::string& outcomes, TRV_Event* signal = nullptr)
{
    std::vector<ProbeRule*> probes;
    TRV_SearchRuleFactory factory(nullptr, 1);
    for (char c : outcomes) {
        // Make a slot through the list, then swap the probe into it.
        TRV_SearchRule* slot = nullptr;
        EXPECT_EQ(list->AddRule(&factory, TRV_RULE_TYPE_MATCH, &slot, TRV_RULE_APPEND, TRV_RULE_NEXT_ID), 1);
        auto* probe = new ProbeRule(c == 'm' ? ProbeRule::Match : c == 'n' ? ProbeRule::NoMatch : ProbeRule::Fail,
                                    signal);
        auto* node = const_cast<TRV_List<TRV_SearchRule*>*>(list->GetRuleList())->GetListItem(slot->GetRuleId());
        probe->SetRuleId(slot->GetRuleId());
        probe->SetParent(list);
        node->m_Item = probe;
        slot->Destroy();
        probes.push_back(probe);
    }
    return probes;
}

std::string Calls(const std::vector<ProbeRule*>& probes)
{
    std::string calls;
    for (ProbeRule* probe : probes)
        calls += std::to_string(probe->m_Calls.load());
    return calls;
}

Outcome RunList(const TRV_SearchRuleList& list, TRV_Event* abortEvent = nullptr)
{
    auto task = MakeTask("/d/f.txt");
    Outcome outcome{};
    outcome.Result.State = 77;
    outcome.Result.Status = 77;
    outcome.Returned = list.DoProcess(task.get(), abortEvent, 0x18, &outcome.Result);
    return outcome;
}

}  // namespace

TEST(SearchRuleList, TruthTablesAndShortCircuits)
{
    struct Case {
        uint32_t logic;
        const char* children;  // m match, n no match
        bool match;
        const char* calls;     // evaluations of each child
    } cases[] = {
        {TRV_RULE_LOGIC_AND, "", true, ""},
        {TRV_RULE_LOGIC_AND, "m", true, "1"},
        {TRV_RULE_LOGIC_AND, "n", false, "1"},
        {TRV_RULE_LOGIC_AND, "mm", true, "11"},
        {TRV_RULE_LOGIC_AND, "mn", false, "11"},
        {TRV_RULE_LOGIC_AND, "nm", false, "10"},
        {TRV_RULE_LOGIC_AND, "nn", false, "10"},
        {TRV_RULE_LOGIC_OR, "", false, ""},
        {TRV_RULE_LOGIC_OR, "mm", true, "10"},
        {TRV_RULE_LOGIC_OR, "mn", true, "10"},
        {TRV_RULE_LOGIC_OR, "nm", true, "11"},
        {TRV_RULE_LOGIC_OR, "nn", false, "11"},
        {TRV_RULE_LOGIC_XOR, "", false, ""},
        {TRV_RULE_LOGIC_XOR, "m", true, "1"},
        {TRV_RULE_LOGIC_XOR, "mn", true, "11"},
        {TRV_RULE_LOGIC_XOR, "nm", true, "11"},
        {TRV_RULE_LOGIC_XOR, "nn", false, "11"},
        {TRV_RULE_LOGIC_XOR, "mm", false, "11"},
        {TRV_RULE_LOGIC_XOR, "mmm", false, "110"},
        {TRV_RULE_LOGIC_XOR, "nnm", true, "111"},
        {TRV_RULE_LOGIC_NOR, "", true, ""},
        {TRV_RULE_LOGIC_NOR, "nn", true, "11"},
        {TRV_RULE_LOGIC_NOR, "nm", false, "11"},
        {TRV_RULE_LOGIC_NOR, "mn", false, "10"},
        {TRV_RULE_LOGIC_NOR, "mm", false, "10"},
        {TRV_RULE_LOGIC_NOT, "", false, ""},
        {TRV_RULE_LOGIC_NOT, "mn", true, "11"},
        {TRV_RULE_LOGIC_NOT, "nm", true, "11"},
        {TRV_RULE_LOGIC_NOT, "nn", true, "11"},
        {TRV_RULE_LOGIC_NOT, "mm", false, "11"},
        {TRV_RULE_LOGIC_NOT, "m", false, "1"},
        {7, "mn", false, "11"},  // an unknown logic evaluates as AND
        {7, "mm", true, "11"},
    };
    for (const Case& c : cases) {
        TRV_SearchRuleList list;
        list.SetRuleLogic(c.logic);
        auto probes = AddProbes(&list, c.children);
        Outcome outcome = RunList(list);
        EXPECT_EQ(outcome.Returned, 1);
        EXPECT_EQ(outcome.Result.State, c.match ? TRV_SEARCH_STATE_MATCH : TRV_SEARCH_STATE_NO_MATCH)
            << list.GetRuleLogicDescr() << " " << c.children;
        EXPECT_EQ(outcome.Result.Status, TRV_SEARCH_STATUS_DONE);
        EXPECT_EQ(Calls(probes), c.calls) << list.GetRuleLogicDescr() << " " << c.children;
    }
}

TEST(SearchRuleList, MatchRequiredEmptiesNeverMatch)
{
    for (uint32_t logic = 0; logic <= 4; ++logic) {
        TRV_SearchRuleList list;
        list.SetRuleLogic(logic);
        list.SetMatchRequired(1);
        Outcome outcome = RunList(list);
        EXPECT_EQ(outcome.Returned, 1);
        EXPECT_EQ(outcome.Result.State, TRV_SEARCH_STATE_NO_MATCH) << logic;
        EXPECT_EQ(outcome.Result.Status, TRV_SEARCH_STATUS_DONE);
    }
}

TEST(SearchRuleList, AbortedEvaluationIsToldFromNoMatch)
{
    struct Case {
        uint32_t logic;
        const char* children;
        const char* calls;
    } cases[] = {
        {TRV_RULE_LOGIC_AND, "mmm", "100"},  // abort test after a child that matched
        {TRV_RULE_LOGIC_OR, "nnn", "100"},   // after a child that did not match
        {TRV_RULE_LOGIC_NOR, "nnn", "100"},
        {TRV_RULE_LOGIC_XOR, "nmn", "100"},
        {TRV_RULE_LOGIC_NOT, "mmm", "100"},
    };
    for (const Case& c : cases) {
        TRV_Event abort(1, 0);
        TRV_SearchRuleList list;
        list.SetRuleLogic(c.logic);
        auto probes = AddProbes(&list, c.children, &abort);  // the first evaluation signals it
        Outcome outcome = RunList(list, &abort);
        EXPECT_EQ(outcome.Returned, 1);
        EXPECT_EQ(outcome.Result.State, TRV_SEARCH_STATE_NO_MATCH);
        EXPECT_EQ(outcome.Result.Status, TRV_ERR_STOPPED) << list.GetRuleLogicDescr();
        EXPECT_EQ(Calls(probes), c.calls) << list.GetRuleLogicDescr();
    }

    // A list that finishes before its next abort test is not stopped.
    TRV_Event abort(1, 0);
    TRV_SearchRuleList list;
    auto probes = AddProbes(&list, "n", &abort);
    Outcome outcome = RunList(list, &abort);
    EXPECT_EQ(outcome.Result.Status, TRV_SEARCH_STATUS_DONE);

    // A stopped nested list stops its parent too.
    TRV_Event nestedAbort(1, 0);
    TRV_SearchRuleList top;
    top.SetRuleLogic(TRV_RULE_LOGIC_OR);
    TRV_SearchRuleList* nested = nullptr;
    ASSERT_EQ(top.AddRuleList(&nested), 1);
    AddProbes(nested, "mm", &nestedAbort);
    auto after = AddProbes(&top, "m");
    outcome = RunList(top, &nestedAbort);
    EXPECT_EQ(outcome.Result.State, TRV_SEARCH_STATE_NO_MATCH);
    EXPECT_EQ(outcome.Result.Status, TRV_ERR_STOPPED);
    EXPECT_EQ(Calls(after), "0");
}

TEST(SearchRuleList, FailingChildStopsTheList)
{
    TRV_SearchRuleList list;
    list.SetRuleLogic(TRV_RULE_LOGIC_OR);
    auto probes = AddProbes(&list, "nfm");
    Outcome outcome = RunList(list);
    EXPECT_EQ(outcome.Returned, 0);
    EXPECT_EQ(outcome.Result.Status, TRV_ERR_INVALID);
    EXPECT_STREQ(outcome.Result.ErrorText, "probe failed");
    EXPECT_EQ(Calls(probes), "110");
}

TEST(SearchRuleList, NestedListsAndResultTexts)
{
    // EXTENSION jpg AND (NAME begins with IMG OR PATH contains /CAMERA)
    TRV_SearchRuleFactory factory(nullptr, 1);
    TRV_SearchRuleList list;
    TRV_SearchRule* rule = nullptr;
    ASSERT_EQ(list.AddRule(&factory, "EXTENSION", &rule), 1);
    static_cast<TRV_SearchRuleExt*>(rule)->SetExtData("jpg");
    static_cast<TRV_SearchRuleExt*>(rule)->ParseExtensions();
    TRV_SearchRuleList* either = nullptr;
    ASSERT_EQ(list.AddRuleList(&either), 1);
    either->SetRuleLogic(TRV_RULE_LOGIC_OR);
    ASSERT_EQ(either->AddRule(&factory, "NAME", &rule), 1);
    static_cast<TRV_SearchRuleName*>(rule)->SetOperator(TRV_RULE_OP_BW);
    static_cast<TRV_SearchRuleName*>(rule)->SetValue("img");
    ASSERT_EQ(either->AddRule(&factory, "PATH", &rule), 1);
    static_cast<TRV_SearchRuleName*>(rule)->SetOperator(TRV_RULE_OP_CS);
    static_cast<TRV_SearchRuleName*>(rule)->SetValue("/camera");
    ASSERT_EQ(list.Init(nullptr, nullptr, nullptr, nullptr), 1);

    EXPECT_TRUE(Matches(list, "/photos/IMG_001.jpg"));
    EXPECT_TRUE(Matches(list, "/media/Camera/001.JPG"));
    EXPECT_FALSE(Matches(list, "/photos/001.jpg"));
    EXPECT_FALSE(Matches(list, "/media/camera/IMG_1.png"));

    auto task = MakeTask("/media/camera/x.jpg");
    Outcome outcome = Evaluate(list, task.get());
    EXPECT_STREQ(outcome.Result.RuleName, "File Path Contains: '/CAMERA'");
    EXPECT_STREQ(outcome.Result.MatchData, "/MEDIA/CAMERA");

    char text[TRV_SEARCH_TEXT_SIZE];
    ASSERT_EQ(list.BuildDescription(text, sizeof(text)), 1);
    EXPECT_STREQ(text, "2 - Nested File Matching Rules");
    TRV_SearchRuleList one;
    AddProbes(&one, "m");
    one.BuildDescription(text, sizeof(text));
    EXPECT_STREQ(text, "1 - Nested File Matching Rule");
    AddProbes(&one, "mm");
    one.BuildDescription(text, sizeof(text));
    EXPECT_STREQ(text, "3 - Nested File Matching Rules");
}

TEST(SearchRuleList, InitStopsAtTheFirstFailingChild)
{
    TRV_SearchRuleFactory factory(nullptr, 1);
    TRV_SearchRuleList list;
    TRV_SearchRule* rule = nullptr;
    ASSERT_EQ(list.AddRule(&factory, "MATCH", &rule), 1);
    ASSERT_EQ(list.AddRule(&factory, "FULLNAME", &rule), 1);  // no value
    ReportCapture capture;
    EXPECT_EQ(list.Init(nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_TRUE(capture.Contains("File name pattern is empty."));
    EXPECT_TRUE(capture.Contains("TRV_SearchRuleList::Init: Cannot init rule - FULLNAME"));
}

TEST(SearchRuleList, EditingIdsAndPositions)
{
    TRV_SearchRuleFactory factory(nullptr, 1);
    TRV_SearchRuleList list;
    TRV_SearchRule* rule = nullptr;
    ASSERT_EQ(list.AddRule(&factory, "NAME", &rule), 1);
    EXPECT_EQ(rule->GetRuleId(), 0u);
    EXPECT_EQ(rule->GetParent(), &list);
    ASSERT_EQ(list.AddRule(&factory, TRV_RULE_TYPE_DEPTH, &rule, 0, TRV_RULE_NEXT_ID), 1);  // first
    EXPECT_EQ(rule->GetRuleId(), 1u);
    ASSERT_EQ(list.AddRule(&factory, TRV_RULE_TYPE_MATCH, &rule, 2, 50), 1);  // last, own id
    EXPECT_EQ(rule->GetRuleId(), 50u);
    ASSERT_EQ(list.AddRule(&factory, TRV_RULE_TYPE_PATH, &rule, 1, TRV_RULE_NEXT_ID), 1);  // between
    EXPECT_EQ(rule->GetRuleId(), 2u);  // the explicit id left next id alone

    std::string order;
    for (auto* node = list.GetRuleList()->GetHead(); node; node = node->m_Next) {
        order += std::string(node->m_Item->GetRuleName()) + ":" + std::to_string(node->m_Id) + " ";
        EXPECT_EQ(node->m_Id, node->m_Item->GetRuleId());
    }
    EXPECT_EQ(order, "DEPTH:1 PATH:2 NAME:0 MATCH:50 ");

    // A position beyond the count changes nothing.
    EXPECT_EQ(list.AddRule(&factory, TRV_RULE_TYPE_MATCH, &rule, 5, TRV_RULE_NEXT_ID), 0);
    EXPECT_EQ(list.GetRuleCount(), 4u);
    ASSERT_EQ(list.AddRule(&factory, "MATCH", &rule), 1);
    EXPECT_EQ(rule->GetRuleId(), 3u);

    {
        ReportCapture capture;
        EXPECT_EQ(list.AddRule(&factory, "", &rule), 0);
        EXPECT_EQ(list.AddRule(&factory, static_cast<const char*>(nullptr), &rule), 0);
        EXPECT_TRUE(capture.Contains("TRV_SearchRuleList::AddRule: invalid rule name"));
        EXPECT_EQ(list.AddRule(&factory, "NOSUCH", &rule), 0);
        EXPECT_TRUE(capture.Contains("TRV_SearchRuleList::AddRule: Invalid rule name - NOSUCH"));
        EXPECT_EQ(list.AddRule(&factory, 19u, &rule, TRV_RULE_APPEND, TRV_RULE_NEXT_ID), 0);
        EXPECT_TRUE(capture.Contains("TRV_SearchRuleList::AddRule: Cannot create search rule"));
        EXPECT_EQ(list.GetRuleCount(), 5u);
    }

    // Replacing keeps the id and the place.
    ASSERT_EQ(list.ReplaceRule(&factory, 2, TRV_RULE_TYPE_EXTENSION, &rule), 1);
    EXPECT_EQ(rule->GetRuleId(), 2u);
    EXPECT_EQ(rule->GetParent(), &list);
    TRV_SearchRule* found = nullptr;
    ASSERT_EQ(list.GetRule(2, &found), 1);
    EXPECT_EQ(found, rule);
    EXPECT_STREQ(list.GetRuleList()->GetListItemByPos(1)->m_Item->GetRuleName(), "EXTENSION");
    {
        ReportCapture capture;
        EXPECT_EQ(list.ReplaceRule(&factory, 9, TRV_RULE_TYPE_MATCH, &rule), 0);
        EXPECT_TRUE(capture.Contains("TRV_SearchRuleList::ReplaceRule: invalid rule id - 9"));
        EXPECT_EQ(list.ReplaceRule(&factory, 2, 20, &rule), 0);
        EXPECT_TRUE(capture.Contains("TRV_SearchRuleList::ReplaceRule: Cannot create search rule"));
        ASSERT_EQ(list.GetRule(2, &found), 1);
        EXPECT_STREQ(found->GetRuleName(), "EXTENSION");
    }

    EXPECT_EQ(list.DeleteRule(50), 1);
    EXPECT_EQ(list.DeleteRule(50), 0);
    EXPECT_EQ(list.GetRuleCount(), 4u);
    EXPECT_EQ(list.ClearAll(), 1);
    EXPECT_EQ(list.GetRuleCount(), 0u);
    ASSERT_EQ(list.AddRule(&factory, "MATCH", &rule), 1);
    EXPECT_EQ(rule->GetRuleId(), 0u);  // next id back to 0
}

TEST(SearchRuleList, FullIdsAndLookups)
{
    TRV_SearchRuleList top;
    TRV_SearchRuleFactory factory(nullptr, 1);
    TRV_SearchRule* rule = nullptr;
    top.AddRule(&factory, "MATCH", &rule);  // 0
    top.AddRule(&factory, "MATCH", &rule);  // 1
    TRV_SearchRuleList* nested = nullptr;
    ASSERT_EQ(top.AddRuleList(&nested), 1);  // 2
    EXPECT_EQ(nested->GetRuleId(), 2u);
    nested->AddRule(&factory, "NAME", &rule);  // 2/0
    TRV_SearchRule* target = nullptr;
    nested->AddRule(&factory, "PATH", &target);  // 2/1

    char id[64];
    ASSERT_EQ(target->BuildFullId(id, sizeof(id)), 1);
    EXPECT_STREQ(id, "/0/2/1");

    TRV_SearchRule* found = nullptr;
    uint32_t position = 0;
    ASSERT_EQ(top.GetRuleById("/0/2/1", &position, &found), 1);
    EXPECT_EQ(found, target);
    position = 0;
    ASSERT_EQ(top.GetRuleById("/0/2", &position, &found), 1);
    EXPECT_EQ(found, nested);
    position = 0;
    ASSERT_EQ(top.GetRuleById("/0", &position, &found), 1);
    EXPECT_EQ(found, &top);
    position = 0;
    EXPECT_EQ(top.GetRuleById("/0/9", &position, &found), 0);
    position = 0;
    EXPECT_EQ(top.GetRuleById("/0/x", &position, &found), 0);
    ReportCapture capture;
    position = 0;
    EXPECT_EQ(top.GetRuleById("/", &position, &found), 0);
    EXPECT_TRUE(capture.Contains("GetRuleById"));
}

TEST(SearchRuleList, HashableAndFileInfoFlags)
{
    TRV_SearchRuleFactory factory(nullptr, 1);
    TRV_SearchRuleList list;
    EXPECT_EQ(list.IsHashable(), 0);
    TRV_SearchRule* rule = nullptr;
    list.AddRule(&factory, "EXTENSION", &rule);
    EXPECT_EQ(list.IsHashable(), 1);
    static_cast<TRV_SearchRuleExt*>(rule)->SetOperator(TRV_RULE_OP_NE);
    EXPECT_EQ(list.IsHashable(), 0);
    static_cast<TRV_SearchRuleExt*>(rule)->SetOperator(TRV_RULE_OP_EQ);
    list.AddRule(&factory, "MATCH", &rule);
    EXPECT_EQ(list.IsHashable(), 0);

    TRV_SearchRuleList flagged;
    auto probes = AddProbes(&flagged, "mm");
    probes[0]->m_Flags = TRV_RULE_INFO_SIZE;
    probes[1]->m_Flags = TRV_RULE_INFO_MODIFICATION_TIME;
    uint32_t flags = TRV_RULE_INFO_ATTRIBUTES;
    flagged.GetFileInfoFlags(&flags);
    EXPECT_EQ(flags, TRV_RULE_INFO_SIZE | TRV_RULE_INFO_ATTRIBUTES | TRV_RULE_INFO_MODIFICATION_TIME);
}

TEST(SearchRuleList, FileAccessOfKindsAndNestedLists)
{
    // Keywords of the outer list | of a nested list | the access of the whole.
    struct Case {
        std::vector<const char*> Outer;
        std::vector<const char*> Nested;
        uint32_t Access;
    };
    const uint32_t entry = TRV_RULE_ACCESS_ENTRY;
    const uint32_t file = TRV_RULE_ACCESS_ENTRY | TRV_RULE_ACCESS_CONTENT;
    const Case cases[] = {
        {{}, {}, 0},
        {{"NAME", "EXTENSION", "PATH", "DEPTH", "MATCH"}, {"NAMEONLY", "TOPDIR"}, 0},
        {{"NAME"}, {"SIZE"}, entry},
        {{"MDATE", "ATTR"}, {}, entry},
        {{"EXTENSION"}, {"TEXT"}, file},
        {{"PATTERN"}, {}, file},
        {{"HASH", "SIZE"}, {}, file},
        {{"USER"}, {"NAME"}, file},
        {{"CATEGORY"}, {}, file},
    };
    TRV_SearchRuleFactory factory(nullptr, 1);
    for (const Case& c : cases) {
        TRV_SearchRuleList list;
        TRV_SearchRule* rule = nullptr;
        for (const char* keyword : c.Outer)
            ASSERT_EQ(list.AddRule(&factory, keyword, &rule), 1) << keyword;
        if (!c.Nested.empty()) {
            TRV_SearchRuleList* nested = nullptr;
            ASSERT_EQ(list.AddRuleList(&nested), 1);
            for (const char* keyword : c.Nested)
                ASSERT_EQ(nested->AddRule(&factory, keyword, &rule), 1) << keyword;
        }
        EXPECT_EQ(list.GetFileAccess(), c.Access) << (c.Outer.empty() ? "" : c.Outer[0]);
    }
}

TEST(SearchRuleList, ConfigurationObjectForm)
{
    TRV_SearchRuleFactory factory(nullptr, 1);
    TRV_SearchRuleList list;
    list.SetRuleLogic(TRV_RULE_LOGIC_XOR);
    list.SetMatchRequired(1);
    TRV_SearchRule* rule = nullptr;
    ASSERT_EQ(list.AddRule(&factory, TRV_RULE_TYPE_NAME, &rule, TRV_RULE_APPEND, 0), 1);
    static_cast<TRV_SearchRuleName*>(rule)->SetValue("a.txt");
    ASSERT_EQ(list.AddRule(&factory, TRV_RULE_TYPE_MATCH, &rule, TRV_RULE_APPEND, 3), 1);
    ASSERT_EQ(list.AddRule(&factory, TRV_RULE_TYPE_LIST, &rule, TRV_RULE_APPEND, 7), 1);
    auto* nested = static_cast<TRV_SearchRuleList*>(rule);
    nested->SetRuleLogic(TRV_RULE_LOGIC_NOR);
    ASSERT_EQ(nested->AddRule(&factory, "DEPTH", &rule), 1);

    TRV_ConfigObj object("Rules", nullptr);
    ASSERT_EQ(list.Serialize(&object), 1);
    EXPECT_STREQ(object.GetField("RuleType"), "0");
    EXPECT_STREQ(object.GetField("Logic"), "2");
    TRV_ConfigObj* rules = object.GetConfigObj("Rules");
    ASSERT_NE(rules, nullptr);
    ASSERT_EQ(rules->GetFieldCount(), 3u);
    const char* names[] = {"0", "3", "7"};
    for (uint32_t i = 0; i < 3; ++i) {
        TRV_Field* field = nullptr;
        ASSERT_EQ(rules->GetFieldByIndex(i, &field), 1);
        EXPECT_STREQ(field->GetName(), names[i]);
    }
    EXPECT_STREQ(rules->GetConfigObj("0")->GetField("Name"), "NAME");
    EXPECT_STREQ(rules->GetConfigObj("7")->GetField("Logic"), "3");

    TRV_SearchRuleList read;
    read.SetRuleLogic(TRV_RULE_LOGIC_OR);
    ASSERT_EQ(read.Deserialize(&object, &factory), 1);
    EXPECT_EQ(read.GetRuleLogic(), TRV_RULE_LOGIC_XOR);
    EXPECT_EQ(read.GetMatchRequired(), 0);  // not saved
    std::string ids;
    for (auto* node = read.GetRuleList()->GetHead(); node; node = node->m_Next)
        ids += std::to_string(node->m_Item->GetRuleId()) + node->m_Item->GetRuleName() + " ";
    EXPECT_EQ(ids, "0NAME 1MATCH 2RULES ");
    TRV_SearchRule* readNested = nullptr;
    ASSERT_EQ(read.GetRule(2, &readNested), 1);
    EXPECT_EQ(static_cast<TRV_SearchRuleList*>(readNested)->GetRuleLogic(), TRV_RULE_LOGIC_NOR);
    EXPECT_EQ(static_cast<TRV_SearchRuleList*>(readNested)->GetRuleCount(), 1u);
    EXPECT_EQ(readNested->GetParent(), &read);
    EXPECT_EQ(ExportLines(read), ExportLines(list));

    // SetContent copies through the same form; match required stays.
    TRV_SearchRuleList copy;
    copy.SetMatchRequired(1);
    ASSERT_EQ(copy.SetContent(nullptr, &list), 1);
    EXPECT_EQ(copy.GetMatchRequired(), 1);
    EXPECT_EQ(ExportLines(copy), ExportLines(list));
}

TEST(SearchRuleList, ConfigurationObjectReading)
{
    TRV_SearchRuleFactory factory(nullptr, 1);
    // A child without "RuleType" is a rule; "RuleType" 0 is a nested list.
    TRV_ConfigObj object("Rules", nullptr);
    TRV_ConfigObj* rules = object.AddConfigObj("Rules");
    rules->AddConfigObj("5")->AddField("Name", "MATCH", 1);
    TRV_ConfigObj* nested = rules->AddConfigObj("9");
    nested->AddField("RuleType", 0u, 1);
    nested->AddConfigObj("Rules");
    TRV_SearchRuleList list;
    ASSERT_EQ(list.Deserialize(&object, &factory), 1);
    EXPECT_EQ(list.GetRuleLogic(), TRV_RULE_LOGIC_AND);  // absent: unchanged
    ASSERT_EQ(list.GetRuleCount(), 2u);
    EXPECT_STREQ(list.GetRuleList()->GetHead()->m_Item->GetRuleName(), "MATCH");
    EXPECT_STREQ(list.GetRuleList()->GetTail()->m_Item->GetRuleName(), "RULES");

    struct Case {
        const char* what;
        const char* message;
        uint32_t kept;
    } cases[] = {
        {"no rules", "TRV_SearchRuleList::Deserialize: Cannot access rule list object", 0},
        {"no name", "TRV_SearchRuleList::Deserialize: Cannot access rule name", 1},
        {"unknown", "TRV_SearchRuleList::Deserialize: Cannot create rule - NOSUCH", 1},
        {"nested", "TRV_SearchRuleList::Deserialize: Cannot access rule list object", 1},
    };
    for (const Case& c : cases) {
        TRV_ConfigObj bad("Rules", nullptr);
        std::string what = c.what;
        if (what != "no rules") {
            TRV_ConfigObj* badRules = bad.AddConfigObj("Rules");
            badRules->AddConfigObj("0")->AddField("Name", "MATCH", 1);
            TRV_ConfigObj* second = badRules->AddConfigObj("1");
            if (what == "no name")
                second->AddField("RuleType", 29u, 1);
            if (what == "unknown")
                second->AddField("Name", "NOSUCH", 1);
            if (what == "nested")
                second->AddField("RuleType", 0u, 1);  // a nested list without its "Rules"
            badRules->AddConfigObj("2")->AddField("Name", "MATCH", 1);
        }
        ReportCapture capture;
        TRV_SearchRuleList target;
        AddProbes(&target, "mmm");  // cleared first
        EXPECT_EQ(target.Deserialize(&bad, &factory), 0) << c.what;
        EXPECT_TRUE(capture.Contains(c.message)) << c.message;
        EXPECT_EQ(target.GetRuleCount(), c.kept) << c.what;
    }
}

// The kind of a rule comes from its keyword ("Name"): a stored "RuleType"
// that differs would make, say, a size rule read later as an extension rule.
TEST(SearchRuleList, StoredRuleTypeMustMatchTheKeyword)
{
    TRV_SearchRuleFactory factory(nullptr, 1);
    struct Case {
        const char* name;
        const char* storedType;  // null: none stored
        const char* listType;    // null: none stored
        const char* message;     // null: read
    } cases[] = {
        {"SIZE", "7", "0", nullptr},
        {"SIZE", nullptr, nullptr, nullptr},
        {"SIZE", "6", "0", "TRV_SearchRule::Deserialize: rule type 6 does not match rule SIZE (type 7)"},
        {"EXTENSION", "7", "0", "TRV_SearchRule::Deserialize: rule type 7 does not match rule EXTENSION (type 6)"},
        {"SIZE", "seven", "0", "TRV_SearchRule::Deserialize: rule type seven does not match rule SIZE (type 7)"},
        {"SIZE", "7", "6", "TRV_SearchRuleList::Deserialize: rule type 6 does not match a rule list"},
    };
    for (const Case& c : cases) {
        TRV_ConfigObj object("Rules", nullptr);
        if (c.listType)
            object.AddField("RuleType", c.listType, 1);
        TRV_ConfigObj* rule = object.AddConfigObj("Rules")->AddConfigObj("0");
        rule->AddField("Name", c.name, 1);
        if (c.storedType)
            rule->AddField("RuleType", c.storedType, 1);
        rule->AddField("Op", 0u, 1);
        rule->AddField("Size1", 100u, 1);
        ReportCapture capture;
        TRV_SearchRuleList list;
        if (!c.message) {
            ASSERT_EQ(list.Deserialize(&object, &factory), 1) << c.name << " " << c.storedType;
            ASSERT_EQ(list.GetRuleCount(), 1u);
            EXPECT_EQ(list.GetRuleList()->GetHead()->m_Item->GetRuleType(), TRV_RULE_TYPE_SIZE);
            EXPECT_EQ(list.GetRuleType(), TRV_RULE_TYPE_LIST);
            EXPECT_EQ(list.IsHashable(), 0);
            continue;
        }
        EXPECT_EQ(list.Deserialize(&object, &factory), 0) << c.message;
        EXPECT_TRUE(capture.Contains(c.message)) << c.message;
    }
}

TEST(SearchRuleList, RuleXml)
{
    TRV_SearchRuleFactory factory(nullptr, 1);
    Xml xml("<rules logic='or'>"
            "<name op='BW'>img</name>"
            "<rules logic='Not'><extension>jpg png</extension><depth op='GT'>2</depth></rules>"
            "<match/>"
            "</rules>");
    ASSERT_TRUE(xml.Parsed());
    TRV_SearchRuleList list;
    ASSERT_EQ(list.ImportXml(xml.Root(), &factory), 1);
    EXPECT_EQ(list.GetRuleLogic(), TRV_RULE_LOGIC_OR);
    ASSERT_EQ(list.GetRuleCount(), 3u);
    EXPECT_EQ(ExportLines(list),
              "<rules logic='OR'>\n"
              "  <name op='BW'>IMG</name>\n"
              "  <rules logic='NOT'>\n"
              "    <extension>JPG PNG</extension>\n"
              "    <depth op='GT'>2</depth>\n"
              "  </rules>\n"
              "  <match></match>\n"
              "</rules>");

    // Imported children are appended; the logic is read again.
    Xml more("<rules><match/></rules>");
    ASSERT_EQ(list.ImportXml(more.Root(), &factory), 1);
    EXPECT_EQ(list.GetRuleLogic(), TRV_RULE_LOGIC_AND);
    EXPECT_EQ(list.GetRuleCount(), 4u);
    EXPECT_EQ(list.GetRuleList()->GetTail()->m_Item->GetRuleId(), 3u);

    // The exported text reads back to the same list.
    Xml again(ExportLines(list));
    TRV_SearchRuleList copy;
    ASSERT_EQ(copy.ImportXml(again.Root(), &factory), 1);
    EXPECT_EQ(ExportLines(copy), ExportLines(list));

    struct Logic {
        const char* attribute;
        uint32_t logic;
    } logics[] = {{"and", 1}, {"AND", 1}, {"xor", 2}, {"nor", 3}, {"not", 4}, {"Or", 0}};
    for (const Logic& l : logics) {
        Xml one(std::string("<rules logic='") + l.attribute + "'/>");
        TRV_SearchRuleList target;
        target.SetRuleLogic(TRV_RULE_LOGIC_NOR);
        ASSERT_EQ(target.ImportXml(one.Root(), &factory), 1);
        EXPECT_EQ(target.GetRuleLogic(), l.logic) << l.attribute;
    }
}

TEST(SearchRuleList, RuleXmlErrors)
{
    TRV_SearchRuleFactory factory(nullptr, 1);
    struct Case {
        const char* xml;
        const char* message;
        uint32_t kept;
    } cases[] = {
        {"<rules logic='maybe'><match/></rules>", "TRV_SearchRuleList::ImportXml: Unsupported rules logic - maybe", 0},
        {"<rules logic=''><match/></rules>", "TRV_SearchRuleList::ImportXml: Unsupported rules logic - ", 0},
        {"<rules><match/><nosuch>1</nosuch><match/></rules>", "TRV_SearchRuleList::AddRule: Invalid rule name - NOSUCH", 1},
        {"<rules><match/><name op='XX'>a</name></rules>", "Unsupported operator type - XX", 2},
        {"<rules><match/><rules logic='bad'/></rules>", "Unsupported rules logic - bad", 1},
        {"<rules><name_x>a</name_x></rules>", "TRV_SearchRuleList::AddRule: Invalid rule name - NAME_X", 0},
    };
    for (const Case& c : cases) {
        Xml xml(c.xml);
        ASSERT_TRUE(xml.Parsed()) << c.xml;
        ReportCapture capture;
        TRV_SearchRuleList list;
        EXPECT_EQ(list.ImportXml(xml.Root(), &factory), 0) << c.xml;
        EXPECT_TRUE(capture.Contains(c.message)) << c.message;
        EXPECT_EQ(list.GetRuleCount(), c.kept) << c.xml;
    }
}

TEST(SearchRuleList, ManyThreadsGiveTheResultsOfOne)
{
    TRV_SearchRuleFactory factory(nullptr, 1);
    Xml xml("<rules logic='AND'>"
            "<rules logic='OR'>"
            "<rules><extension op='NE'>tmp bak</extension><name op='REGEX'>^[a-m].*[0-9]\\.</name></rules>"
            "<rules logic='XOR'><name op='WILDCARD'>*_7*</name><depth op='IN'>2...3</depth></rules>"
            "<topdir op='EW'>/c</topdir>"
            "</rules>"
            "<rules logic='NOT'><fullname op='CS'>/b/</fullname><nlength op='GT'>11</nlength></rules>"
            "</rules>");
    ASSERT_TRUE(xml.Parsed());
    TRV_SearchRuleList list;
    ASSERT_EQ(list.ImportXml(xml.Root(), &factory), 1);
    ASSERT_EQ(list.Init(nullptr, nullptr, nullptr, nullptr), 1);

    const char* dirs[] = {"/a", "/a/b", "/a/b/c", "/hbk/c/d", "/x/y/z/w", "/b/c"};
    const char* exts[] = {".txt", ".tmp", ".BAK", "", ".jpg"};
    std::vector<std::unique_ptr<TRV_FileTask>> tasks;
    for (int i = 0; i < 600; ++i) {
        std::string name = std::string(1, static_cast<char>('a' + i % 26)) + "file_" + std::to_string(i);
        tasks.push_back(MakeTask(std::string(dirs[i % 6]) + "/" + name + exts[i % 5]));
    }
    std::vector<int> expected;
    tagTRV_SEARCH_RESULT result;
    int matches = 0;
    for (auto& task : tasks) {
        ASSERT_EQ(list.DoProcess(task.get(), nullptr, 0x18, &result), 1);
        expected.push_back(static_cast<int>(result.State));
        matches += result.State == TRV_SEARCH_STATE_MATCH;
    }
    EXPECT_GT(matches, 100) << "the list should tell files apart: " << matches;
    EXPECT_LT(matches, 500) << "the list should tell files apart";

    std::vector<int> mismatches(8, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            TRV_Event abort(1, 0);
            tagTRV_SEARCH_RESULT own;
            for (int round = 0; round < 20; ++round) {
                for (size_t i = 0; i < tasks.size(); ++i) {
                    size_t index = (i + static_cast<size_t>(t) * 75) % tasks.size();
                    if (list.DoProcess(tasks[index].get(), &abort, 0x18, &own) != 1 ||
                        static_cast<int>(own.State) != expected[index] || own.Status != TRV_SEARCH_STATUS_DONE)
                        ++mismatches[t];
                }
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < 8; ++t)
        EXPECT_EQ(mismatches[t], 0) << "thread " << t;
}

// Lists nested in lists: the deepest nesting the readers take reads back in
// both forms, is built and evaluated; one level more is refused with a clear
// error by each way in (the 20,000-level file no longer overflows the
// stack).
TEST(SearchRuleList, NestingIsLimited)
{
    TRV_SearchRuleFactory factory(nullptr, 1);
    auto xmlOf = [](uint32_t levels) {
        std::string text;
        for (uint32_t i = 0; i < levels; ++i)
            text += "<rules logic='or'>";
        text += "<match/>";
        for (uint32_t i = 0; i < levels; ++i)
            text += "</rules>";
        return text;
    };
    Xml deepest(xmlOf(TRV_RULE_LIST_MAX_DEPTH));
    ASSERT_TRUE(deepest.Parsed());
    TRV_SearchRuleList list;
    ASSERT_EQ(list.ImportXml(deepest.Root(), &factory), 1);
    ASSERT_EQ(list.Init(nullptr, nullptr, nullptr, nullptr), 1);
    EXPECT_TRUE(Matches(list, "/any/file"));
    TRV_ConfigObj object("Rules", nullptr);
    ASSERT_EQ(list.Serialize(&object), 1);
    TRV_SearchRuleList copy;
    ASSERT_EQ(copy.Deserialize(&object, &factory), 1);
    EXPECT_EQ(ExportLines(copy), ExportLines(list));

    // The innermost list takes no nested list of its own.
    TRV_SearchRuleList* inner = &list;
    while (inner->GetRuleList()->GetHead()->m_Item->GetRuleType() == TRV_RULE_TYPE_LIST)
        inner = static_cast<TRV_SearchRuleList*>(inner->GetRuleList()->GetHead()->m_Item);
    {
        ReportCapture capture;
        EXPECT_EQ(inner->AddRuleList(nullptr), 0);
        EXPECT_TRUE(capture.Contains("TRV_SearchRuleList::AddRuleList: rule lists nested deeper than 32 levels"));
    }

    for (uint32_t levels : {TRV_RULE_LIST_MAX_DEPTH + 1, 20000u}) {
        SCOPED_TRACE(levels);
        Xml tooDeep(xmlOf(levels));
        if (tooDeep.Parsed()) {
            TRV_SearchRuleList refused;
            ReportCapture capture;
            EXPECT_EQ(refused.ImportXml(tooDeep.Root(), &factory), 0);
            EXPECT_TRUE(capture.Contains("TRV_SearchRuleList::ImportXml: rule lists nested deeper than 32 levels"));
        }
        // The same nesting as configuration objects.
        TRV_ConfigObj top("Rules", nullptr);
        TRV_ConfigObj* level = &top;
        for (uint32_t i = 1; i < levels; ++i) {
            level->AddField("RuleType", TRV_RULE_TYPE_LIST, 0);
            level = level->AddConfigObj("Rules")->AddConfigObj("0");
        }
        level->AddField("RuleType", TRV_RULE_TYPE_LIST, 0);
        level->AddConfigObj("Rules");
        TRV_SearchRuleList refused;
        ReportCapture capture;
        EXPECT_EQ(refused.Deserialize(&top, &factory), 0);
        EXPECT_TRUE(capture.Contains("TRV_SearchRuleList::Deserialize: rule lists nested deeper than 32 levels"));
    }
}
