/*
 * Checks the rule that matches every task, first evaluated directly and then carried through its
 * XML and configuration object forms. The second test gets its rule from the factory by the name
 * of the parsed element, so it also depends on the factory knowing that name.
 */
#include <gtest/gtest.h>

#include <memory>

#include "configobj/TRV_ConfigObj.h"
#include "libhbkl/rules/RuleTestSupport.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "rules/TRV_SearchRuleMatch.h"

using namespace rules_test;

TEST(SearchRuleMatch, MatchesEverythingWithItsTexts)
{
    TRV_SearchRuleMatch rule;
    EXPECT_EQ(rule.GetRuleType(), 29u);
    EXPECT_STREQ(rule.GetRuleName(), "MATCH");
    for (uint32_t type : {TRV_FILE_TASK_SCAN, TRV_FILE_TASK_DIR_ENTER}) {
        auto task = MakeTask("/d/anything", type);
        Outcome outcome = Evaluate(rule, task.get());
        EXPECT_EQ(outcome.Returned, 1);
        EXPECT_EQ(outcome.Result.State, TRV_SEARCH_STATE_MATCH);
        EXPECT_STREQ(outcome.Result.RuleName, "Match All");
        EXPECT_STREQ(outcome.Result.MatchData, "Match All");
    }
    char text[TRV_SEARCH_TEXT_SIZE];
    ASSERT_EQ(rule.BuildDescription(text, sizeof(text)), 1);
    EXPECT_STREQ(text, "Match All Files");
    uint32_t flags = 0;
    // The flags go in as zero and must come out as zero, because this rule can answer without
    // asking for any file information.
    rule.GetFileInfoFlags(&flags);
    EXPECT_EQ(flags, 0u);
}

TEST(SearchRuleMatch, XmlAndConfigurationRoundTrips)
{
    TRV_SearchRuleFactory factory(nullptr, 1);
    Xml xml("<match></match>");
    ASSERT_TRUE(xml.Parsed());
    std::unique_ptr<TRV_SearchRule> rule(factory.CreateRule(xml.Root()->GetName()));
    ASSERT_TRUE(rule);
    EXPECT_EQ(rule->Deserialize(xml.Root()), 1);
    EXPECT_EQ(ExportLines(*rule), "<match></match>");

    TRV_ConfigObj object("Rule", nullptr);
    ASSERT_EQ(rule->Serialize(&object), 1);
    EXPECT_STREQ(object.GetField("Name"), "MATCH");
    EXPECT_STREQ(object.GetField("RuleType"), "29");
    // Two fields are the whole form: the rule stores its name and type and nothing of its own.
    EXPECT_EQ(object.GetFieldCount(), 2u);
    TRV_SearchRuleMatch read;
    EXPECT_EQ(read.Deserialize(&object), 1);
}
