/*
 * Checks what the rule base class gives to each kind: operator texts, number comparison, default
 * operations, full ids, the stored base fields and the evaluation frame. A small kind defined here
 * overrides only what it must, so the results seen are the base's own. Evaluation enters through
 * the base, which calls the kind's DoProcess and leaves the texts of a match or an error in the
 * result.
 */
#include <gtest/gtest.h>

#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Errors.h"
#include "libhbkl/rules/RuleTestSupport.h"
#include "rules/TRV_SearchRule.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "rules/TRV_SearchRuleList.h"

using namespace rules_test;

namespace {

// A kind that keeps every base operation and matches names starting with
// "m"; it shows the evaluation frame the base gives to kinds.
class PlainRule : public TRV_SearchRule {
public:
    PlainRule() : TRV_SearchRule(77, "PLAIN") {}
    int ExportXml(uint32_t level, TRV_XmlExporter* exporter) const override
    {
        // The value holds an ampersand, an angle bracket and a quote so that the export has
        // something to escape.
        return ExportXmlLine(level, exporter, m_Op, "v&<'");
    }
    int DoProcess(TRV_FileTask* task, TRV_Event*, uint32_t flags, tagTRV_SEARCH_RESULT* result) const override
    {
        // No match is the starting answer, and the branches below only change it for names
        // beginning with "x" or "m".
        result->State = TRV_SEARCH_STATE_NO_MATCH;
        if (task->GetFileName()[0] == 'x')
            return SetRuleError(result, "bad file %s", task->GetFileName());
        if (task->GetFileName()[0] == 'm')
            SetMatch(result, flags, task->GetFileName());
        return 1;
    }
    void GetFileInfoFlags(uint32_t*) const override {}
    // Gives the tests a public way to the number comparison inherited from the base.
    static int Compare(uint32_t op, uint64_t n, uint64_t v1, uint64_t v2) { return CompareNumber(op, n, v1, v2); }
    uint32_t m_Op = TRV_RULE_OP_EQ;
};

}  // namespace

TEST(SearchRule, OperatorTexts)
{
    // Each row gives a code, its display text, its short form and whether it negates. Codes 18 and
    // 22 are gaps inside and just after the known range, and like 0xFFFFFFFF they give empty texts
    // instead of an error. Only 6, 7, 9, 11 and 13 count as negated.
    struct Case {
        uint32_t op;
        const char* display;
        const char* shortForm;
        int negated;
    } cases[] = {
        {0, "Equals", "EQ", 0},
        {1, "Less Than", "LT", 0},
        {2, "Greater Than", "GT", 0},
        {3, "Less or Equal", "LE", 0},
        {4, "Greater or Equal", "GE", 0},
        {5, "In Range", "IN", 0},
        {6, "Not In Range", "NI", 1},
        {7, "Not Equal", "NE", 1},
        {8, "Begins With", "BW", 0},
        {9, "Not Begin With", "NB", 1},
        {10, "Contains", "CS", 0},
        {11, "Not Contain", "NC", 1},
        {12, "Ends With", "EW", 0},
        {13, "Not End With", "NS", 1},
        {14, "Today", "TODAY", 0},
        {15, "During This Week", "WEEK", 0},
        {16, "During This Month", "MONTH", 0},
        {17, "During This Year", "YEAR", 0},
        {18, "", "", 0},
        {19, "RegEx", "REGEX", 0},
        {20, "Wildcard", "WILDCARD", 0},
        {21, "RegEx File", "REGEX_FILE", 0},
        {22, "", "", 0},
        {0xFFFFFFFF, "", "", 0},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(TRV_SearchRule::GetOpDescriptor(c.op), c.display) << c.op;
        EXPECT_STREQ(TRV_SearchRule::GetOpDescriptorEx(c.op), c.shortForm) << c.op;
        EXPECT_EQ(TRV_SearchRule::IsNotOperator(c.op), c.negated) << c.op;
    }
    // A kind passes the operators it supports, and the search looks no further. NE below is a real
    // operator but is not in this list, so it is not found. The spelling must match in case too.
    const uint32_t accepted[] = {TRV_RULE_OP_EQ, TRV_RULE_OP_REGEX_FILE};
    uint32_t op = 99;
    EXPECT_EQ(TRV_SearchRule::FindOperator("REGEX_FILE", accepted, 2, &op), 1);
    EXPECT_EQ(op, TRV_RULE_OP_REGEX_FILE);
    EXPECT_EQ(TRV_SearchRule::FindOperator("regex_file", accepted, 2, &op), 0);
    EXPECT_EQ(TRV_SearchRule::FindOperator("NE", accepted, 2, &op), 0);
    // An empty short form is also what unknown codes give, and it must not be taken for an
    // operator.
    EXPECT_EQ(TRV_SearchRule::FindOperator("", accepted, 2, &op), 0);
}

TEST(SearchRule, NumberComparisons)
{
    // Both ends of a range belong to it, so 5 lies in 5 to 5, and 6 is not outside 5 to 6.
    EXPECT_EQ(PlainRule::Compare(TRV_RULE_OP_IN, 5, 5, 5), 1);
    EXPECT_EQ(PlainRule::Compare(TRV_RULE_OP_NI, 4, 5, 6), 1);
    EXPECT_EQ(PlainRule::Compare(TRV_RULE_OP_NI, 6, 5, 6), 0);
    EXPECT_EQ(PlainRule::Compare(TRV_RULE_OP_GE, 5, 5, 0), 1);
    // An operator that makes no sense for numbers gives -1, which callers must keep apart from 0
    // for "does not hold".
    EXPECT_EQ(PlainRule::Compare(TRV_RULE_OP_CS, 5, 5, 0), -1);
}

TEST(SearchRule, BaseOperations)
{
    PlainRule rule;
    EXPECT_EQ(rule.IsObjectValid(), 1u);
    EXPECT_EQ(rule.GetRuleId(), 0u);
    EXPECT_EQ(rule.GetParent(), nullptr);
    char text[TRV_SEARCH_TEXT_SIZE];
    EXPECT_EQ(rule.BuildDescription(text, sizeof(text)), 1);
    EXPECT_STREQ(text, "No description available");
    EXPECT_EQ(rule.BuildRuleDescriptor(text, sizeof(text)), 1);
    EXPECT_EQ(rule.Init(nullptr, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(rule.Init("text"), 1);
    EXPECT_EQ(rule.IsValid(), 1);
    EXPECT_EQ(rule.ClearAll(), 1);
    TRV_SearchRule* found = nullptr;
    uint32_t position = 0;
    // A rule without children answers with itself, whatever the path says.
    EXPECT_EQ(rule.GetRuleById("/1/2", &position, &found), 1);
    EXPECT_EQ(found, &rule);

    testing::internal::CaptureStdout();
    EXPECT_EQ(rule.Show(2), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "          RULE: No description available\n");
}

TEST(SearchRule, FullIds)
{
    PlainRule lone;
    lone.SetRuleId(4);
    char id[64];
    uint32_t length = 0;
    EXPECT_EQ(lone.BuildFullId(id, sizeof(id), &length), 1);
    EXPECT_STREQ(id, "/4");
    EXPECT_EQ(length, 2u);

    TRV_SearchRuleList list;
    auto* child = new PlainRule();
    child->SetRuleId(3);
    child->SetParent(&list);
    // The id is built from the outermost parent inwards. The list has id 0 and the child 3, which
    // gives "/0/3".
    EXPECT_EQ(child->BuildFullId(id, sizeof(id), &length), 1);
    EXPECT_STREQ(id, "/0/3");
    EXPECT_EQ(length, 4u);
    // A short buffer gets as much as fits; the length is the whole id's.
    EXPECT_EQ(child->BuildFullId(id, 3, &length), 0);
    EXPECT_STREQ(id, "/0");
    EXPECT_EQ(length, 4u);
    // The child was given a parent but was not added to the list, so the list does not own it and
    // the test has to free it.
    delete child;
}

TEST(SearchRule, ConfigurationObjectBaseFields)
{
    PlainRule rule;
    TRV_ConfigObj object("Rule", nullptr);
    ASSERT_EQ(rule.Serialize(&object), 1);
    EXPECT_STREQ(object.GetField("Name"), "PLAIN");
    EXPECT_STREQ(object.GetField("RuleType"), "77");

    TRV_ConfigObj longName("Rule", nullptr);
    std::string name(80, 'K');
    longName.AddField("Name", name.c_str(), 1);
    ASSERT_EQ(rule.Deserialize(&longName), 1);
    // The name has room for 63 characters, and a longer one is cut without failing the read.
    EXPECT_EQ(std::string(rule.GetRuleName()), std::string(63, 'K'));
    EXPECT_EQ(rule.GetRuleType(), 77u);  // absent: kept
    // The cast picks the configuration object overload, since a bare null would also fit the one
    // for XML elements.
    EXPECT_EQ(rule.Deserialize(static_cast<TRV_ConfigObj*>(nullptr)), 0);
}

TEST(SearchRule, EvaluationFrameAndXmlLine)
{
    PlainRule rule;
    auto match = MakeTask("/d/match.txt");
    Outcome outcome = Evaluate(rule, match.get(), TRV_SEARCH_FLAG_RULE_NAME | TRV_SEARCH_FLAG_MATCH_DATA);
    EXPECT_EQ(outcome.Result.State, TRV_SEARCH_STATE_MATCH);
    EXPECT_STREQ(outcome.Result.RuleName, "No description available");
    EXPECT_STREQ(outcome.Result.MatchData, "match.txt");
    // Each text has its own flag. Without the one for the rule name that text stays empty, while
    // the match data is still filled in.
    outcome = Evaluate(rule, match.get(), TRV_SEARCH_FLAG_MATCH_DATA);
    EXPECT_STREQ(outcome.Result.RuleName, "");
    EXPECT_STREQ(outcome.Result.MatchData, "match.txt");

    auto bad = MakeTask("/d/x.txt");
    outcome = Evaluate(rule, bad.get());
    EXPECT_EQ(outcome.Returned, 0);
    EXPECT_EQ(outcome.Result.Status, TRV_ERR_INVALID);
    EXPECT_STREQ(outcome.Result.ErrorText, "bad file x.txt");

    // EQ is the default and is left out of the element. Any other operator, such as NC below,
    // appears as an attribute.
    EXPECT_EQ(ExportLines(rule), "<plain>v&amp;&lt;&apos;</plain>");
    rule.m_Op = TRV_RULE_OP_NC;
    EXPECT_EQ(ExportLines(rule), "<plain op='NC'>v&amp;&lt;&apos;</plain>");
}
