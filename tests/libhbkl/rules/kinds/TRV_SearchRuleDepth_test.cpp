#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "libhbkl/rules/RuleTestSupport.h"
#include "rules/kinds/TRV_SearchRuleDepth.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "support/ReportCapture.h"

using namespace rules_test;

namespace {

std::unique_ptr<TRV_SearchRuleDepth> MakeRuleDepth(uint32_t op, uint32_t value1, uint32_t value2 = 0)
{
    auto rule = std::make_unique<TRV_SearchRuleDepth>(TRV_RULE_TYPE_DEPTH, "DEPTH");
    rule->SetOperator(op);
    rule->SetValue1(value1);
    rule->SetValue2(value2);
    return rule;
}

}  // namespace

TEST(SearchRuleDepth, CountsLevelsBelowTheRoot)
{
    struct Case {
        uint32_t op;
        uint32_t value1;
        uint32_t value2;
        const char* path;
        bool match;
    } cases[] = {
        {TRV_RULE_OP_EQ, 0, 0, "/f.txt", true},            // directly under the root
        {TRV_RULE_OP_EQ, 1, 0, "/a/f.txt", true},
        {TRV_RULE_OP_EQ, 2, 0, "/a/b/f.txt", true},
        {TRV_RULE_OP_EQ, 0, 0, "//server/share/f.txt", true},  // directly in a network share
        {TRV_RULE_OP_EQ, 1, 0, "//server/share/d/f.txt", true},
        {TRV_RULE_OP_LT, 2, 0, "/a/f", true},
        {TRV_RULE_OP_LT, 2, 0, "/a/b/f", false},
        {TRV_RULE_OP_GT, 2, 0, "/a/b/c/f", true},
        {TRV_RULE_OP_GT, 2, 0, "/a/b/f", false},
        {TRV_RULE_OP_LE, 2, 0, "/a/b/f", true},
        {TRV_RULE_OP_LE, 2, 0, "/a/b/c/f", false},
        {TRV_RULE_OP_GE, 2, 0, "/a/b/f", true},
        {TRV_RULE_OP_GE, 2, 0, "/a/f", false},
        {TRV_RULE_OP_IN, 1, 2, "/a/b/f", true},
        {TRV_RULE_OP_IN, 1, 2, "/f", false},
        {TRV_RULE_OP_NI, 1, 2, "/f", true},
        {TRV_RULE_OP_NI, 1, 2, "/a/f", false},
        {TRV_RULE_OP_NE, 1, 0, "/f", true},
        {TRV_RULE_OP_NE, 1, 0, "/a/f", false},
    };
    for (const Case& c : cases) {
        auto rule = MakeRuleDepth(c.op, c.value1, c.value2);
        EXPECT_EQ(Matches(*rule, c.path), c.match) << "op " << c.op << " on " << c.path;
    }
}

TEST(SearchRuleDepth, ResultTextsDescriptionsAndBadOperator)
{
    auto rule = MakeRuleDepth(TRV_RULE_OP_IN, 1, 3);
    auto task = MakeTask("/a/b/f.txt");
    Outcome outcome = Evaluate(*rule, task.get());
    EXPECT_EQ(outcome.Result.State, TRV_SEARCH_STATE_MATCH);
    EXPECT_STREQ(outcome.Result.MatchData, "2 Levels");
    EXPECT_STREQ(outcome.Result.RuleName, "Files With File Name Depth In Range 1 To 3 Levels");

    char text[TRV_SEARCH_TEXT_SIZE];
    auto single = MakeRuleDepth(TRV_RULE_OP_GT, 4);
    ASSERT_EQ(single->BuildDescription(text, sizeof(text)), 1);
    EXPECT_STREQ(text, "Files With File Name Depth More Than 4 Levels");
    auto outside = MakeRuleDepth(TRV_RULE_OP_NI, 0, 1);
    ASSERT_EQ(outside->BuildDescription(text, sizeof(text)), 1);
    EXPECT_STREQ(text, "Files With File Name Depth Out Of Range 0 To 1 Levels");

    ReportCapture capture;
    auto bad = MakeRuleDepth(TRV_RULE_OP_CS, 1);
    outcome = Evaluate(*bad, task.get());
    EXPECT_EQ(outcome.Returned, 0);
    EXPECT_EQ(outcome.Result.Status, 10u);  // only logged: status and texts untouched
    EXPECT_STREQ(outcome.Result.ErrorText, "");
    EXPECT_TRUE(capture.Contains("Unsupported file name length operator - 10"));
    EXPECT_EQ(bad->BuildDescription(text, sizeof(text)), 0);
    EXPECT_TRUE(capture.Contains("TRV_SearchRuleDepth::BuildDescription: Unsupported operator type - 10"));
}

TEST(SearchRuleDepth, XmlAndConfigurationRoundTrips)
{
    struct Case {
        const char* xml;
        const char* exported;
        uint32_t value1;
        uint32_t value2;
    } cases[] = {
        {"<depth>3</depth>", "<depth>3</depth>", 3, 0},
        {"<depth op='NE'>1</depth>", "<depth op='NE'>1</depth>", 1, 0},
        {"<depth op='LT'>2</depth>", "<depth op='LT'>2</depth>", 2, 0},
        {"<depth op='GT'>2</depth>", "<depth op='GT'>2</depth>", 2, 0},
        {"<depth op='LE'>2</depth>", "<depth op='LE'>2</depth>", 2, 0},
        {"<depth op='GE'>2</depth>", "<depth op='GE'>2</depth>", 2, 0},
        {"<depth op='IN'>1...4</depth>", "<depth op='IN'>1...4</depth>", 1, 4},
        {"<depth op='NI'>1 4</depth>", "<depth op='NI'>1...4</depth>", 1, 4},
    };
    TRV_SearchRuleFactory factory(nullptr, 1);
    for (const Case& c : cases) {
        Xml xml(c.xml);
        ASSERT_TRUE(xml.Parsed()) << c.xml;
        std::unique_ptr<TRV_SearchRule> rule(factory.CreateRule(xml.Root()->GetName()));
        auto* depth = static_cast<TRV_SearchRuleDepth*>(rule.get());
        depth->SetValue2(9);  // a single value resets Value2 to 0
        ASSERT_EQ(rule->Deserialize(xml.Root()), 1) << c.xml;
        EXPECT_EQ(depth->GetValue1(), c.value1);
        EXPECT_EQ(depth->GetValue2(), c.value2);
        EXPECT_EQ(ExportLines(*rule), c.exported);

        Xml again(ExportLines(*rule));
        TRV_SearchRuleDepth copy(TRV_RULE_TYPE_DEPTH, "DEPTH");
        ASSERT_EQ(copy.Deserialize(again.Root()), 1);
        EXPECT_EQ(ExportLines(copy), c.exported);

        TRV_ConfigObj object("Rule", nullptr);
        ASSERT_EQ(rule->Serialize(&object), 1);
        EXPECT_STREQ(object.GetField("Name"), "DEPTH");
        EXPECT_STREQ(object.GetField("RuleType"), "28");
        TRV_SearchRuleDepth read(TRV_RULE_TYPE_DEPTH, "DEPTH");
        ASSERT_EQ(read.Deserialize(&object), 1);
        EXPECT_EQ(ExportLines(read), c.exported);
        EXPECT_EQ(read.GetValue2(), c.value2);
    }
}

TEST(SearchRuleDepth, XmlImportErrors)
{
    struct Case {
        const char* xml;
        const char* message;
    } cases[] = {
        {"<depth></depth>", "Rule DEPTH: rule value is missing."},
        {"<depth op='Eq'>1</depth>", "Unsupported operator type - Eq"},
        {"<depth op='BW'>1</depth>", "Unsupported operator type - BW"},
        {"<depth op='NI'>2</depth>", "Rule DEPTH: syntax error in the rule value."},
        {"<depth> . </depth>", "Rule DEPTH: syntax error in the rule value."},
    };
    for (const Case& c : cases) {
        ReportCapture capture;
        Xml xml(c.xml);
        ASSERT_TRUE(xml.Parsed()) << c.xml;
        TRV_SearchRuleDepth rule(TRV_RULE_TYPE_DEPTH, "DEPTH");
        EXPECT_EQ(rule.Deserialize(xml.Root()), 0) << c.xml;
        EXPECT_TRUE(capture.Contains(c.message)) << c.message;
    }
}
