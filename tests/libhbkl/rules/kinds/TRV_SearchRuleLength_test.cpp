/*
 * Checks a search rule that measures part of a file's path in characters and compares the count
 * with one or two limits. NLENGTH measures the name, PLENGTH the directory, FLENGTH the whole path
 * and EXTLENGTH the extension. Rules get their operator and limits through setters, from XML or
 * from a configuration object, and are then evaluated against a task made from a path. Failures
 * surface in two ways: evaluation puts a status and text into its result, while descriptions and
 * XML imports return 0 and report a message that ReportCapture picks up.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Errors.h"
#include "libhbkl/rules/RuleTestSupport.h"
#include "rules/kinds/TRV_SearchRuleLength.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "support/ReportCapture.h"

using namespace rules_test;

namespace {

// The caller owns the rule. The cast is unchecked and the pointer is used at once, so keyword must
// be one for which the factory creates a length rule. The default for length2 equals the rule's
// own default, 1024.
std::unique_ptr<TRV_SearchRuleLength> MakeRuleLength(const char* keyword, uint32_t op, uint32_t length1,
                                               uint32_t length2 = 1024)
{
    TRV_SearchRuleFactory factory(nullptr, 1);
    std::unique_ptr<TRV_SearchRuleLength> rule(static_cast<TRV_SearchRuleLength*>(factory.CreateRule(keyword)));
    rule->SetOperator(op);
    rule->SetLength1(length1);
    rule->SetLength2(length2);
    return rule;
}

}  // namespace

TEST(SearchRuleLength, DefaultsAndMeasuredTexts)
{
    TRV_SearchRuleLength rule(TRV_RULE_TYPE_NLENGTH, "NLENGTH");
    EXPECT_EQ(rule.GetOperator(), TRV_RULE_OP_EQ);
    EXPECT_EQ(rule.GetLength1(), 255u);
    EXPECT_EQ(rule.GetLength2(), 1024u);

    // Rows for operators with a single limit pass 0 as length2, so a comparison that wrongly
    // looked at the second limit would show up. Both ends of a range belong to it: IN 5 to 5
    // accepts "abcde", and NI 3 to 5 rejects the three-character "abc".
    struct Case {
        const char* keyword;
        uint32_t op;
        uint32_t length1;
        uint32_t length2;
        const char* path;
        bool match;
    } cases[] = {
        {"NLENGTH", TRV_RULE_OP_EQ, 5, 0, "/dir/a.txt", true},       // "a.txt"
        {"NLENGTH", TRV_RULE_OP_IN, 5, 5, "/dir/abcde", true},
        {"NLENGTH", TRV_RULE_OP_IN, 5, 5, "/dir/abcdef", false},
        {"NLENGTH", TRV_RULE_OP_EQ, 4, 0, "/d/caf\xc3\xa9", true},   // characters, not bytes
        {"NLENGTH", TRV_RULE_OP_LT, 5, 0, "/d/abcd", true},
        {"NLENGTH", TRV_RULE_OP_LT, 5, 0, "/d/abcde", false},
        {"NLENGTH", TRV_RULE_OP_GT, 5, 0, "/d/abcdef", true},
        {"NLENGTH", TRV_RULE_OP_GT, 5, 0, "/d/abcde", false},
        {"NLENGTH", TRV_RULE_OP_LE, 5, 0, "/d/abcde", true},
        {"NLENGTH", TRV_RULE_OP_LE, 5, 0, "/d/abcdef", false},
        {"NLENGTH", TRV_RULE_OP_GE, 5, 0, "/d/abcde", true},
        {"NLENGTH", TRV_RULE_OP_GE, 5, 0, "/d/abcd", false},
        {"NLENGTH", TRV_RULE_OP_NI, 3, 5, "/d/ab", true},
        {"NLENGTH", TRV_RULE_OP_NI, 3, 5, "/d/abcdef", true},
        {"NLENGTH", TRV_RULE_OP_NI, 3, 5, "/d/abc", false},
        {"NLENGTH", TRV_RULE_OP_NE, 3, 0, "/d/abcd", true},
        {"NLENGTH", TRV_RULE_OP_NE, 3, 0, "/d/abc", false},
        {"PLENGTH", TRV_RULE_OP_EQ, 8, 0, "/abc/def/file", true},    // "/abc/def"
        {"FLENGTH", TRV_RULE_OP_EQ, 13, 0, "/abc/def/file", true},
        {"EXTLENGTH", TRV_RULE_OP_EQ, 0, 0, "/d/Makefile", true},
        {"EXTLENGTH", TRV_RULE_OP_EQ, 2, 0, "/d/a.tar.gz", true},
        {"EXTLENGTH", TRV_RULE_OP_EQ, 0, 0, "/d/.profile", true},
    };
    // The extension rows fix where an extension starts: "a.tar.gz" counts only "gz", so 2, and the
    // leading dot of ".profile" starts none, so 0. The directory is measured without its closing
    // slash, which makes "/abc/def" 8 characters.
    for (const Case& c : cases) {
        auto length = MakeRuleLength(c.keyword, c.op, c.length1, c.length2);
        EXPECT_EQ(Matches(*length, c.path), c.match) << c.keyword << " op " << c.op << " on " << c.path;
    }
}

TEST(SearchRuleLength, WritesNoResultTexts)
{
    // The name has three characters and the limit is 1, so the rule does match. Asserting the
    // match first matters, because empty texts after a miss would prove nothing.
    auto rule = MakeRuleLength("NLENGTH", TRV_RULE_OP_GT, 1);
    auto task = MakeTask("/d/abc");
    Outcome outcome = Evaluate(*rule, task.get(), 0x18);
    EXPECT_EQ(outcome.Result.State, TRV_SEARCH_STATE_MATCH);
    EXPECT_STREQ(outcome.Result.RuleName, "");
    EXPECT_STREQ(outcome.Result.MatchData, "");
}

TEST(SearchRuleLength, EvaluationErrors)
{
    // The constructor takes an unknown type without complaint; the error appears only on
    // evaluation, as a return of 0 with the status and text in the result.
    TRV_SearchRuleLength badType(99, "NLENGTH");
    auto task = MakeTask("/d/abc");
    Outcome outcome = Evaluate(badType, task.get());
    EXPECT_EQ(outcome.Returned, 0);
    EXPECT_EQ(outcome.Result.Status, TRV_ERR_INVALID);
    EXPECT_STREQ(outcome.Result.ErrorText, "Invalid search rule type - 99");

    // The setter does not refuse an operator that makes no sense for lengths. Evaluation does, and
    // names it by its number, so this text changes if the operator constants are renumbered.
    auto badOp = MakeRuleLength("NLENGTH", TRV_RULE_OP_CS, 1);
    outcome = Evaluate(*badOp, task.get());
    EXPECT_EQ(outcome.Returned, 0);
    EXPECT_EQ(outcome.Result.Status, TRV_ERR_INVALID);
    EXPECT_STREQ(outcome.Result.ErrorText, "Invalid search rule operator - 10");
}

TEST(SearchRuleLength, Descriptions)
{
    // A description joins the measured part, the operator's words and the limit or limits. The
    // word "Characters" stays plural even for 1, and length2 shows up only for the two range
    // operators.
    struct Case {
        const char* keyword;
        uint32_t op;
        uint32_t length1;
        uint32_t length2;
        const char* text;
    } cases[] = {
        {"NLENGTH", TRV_RULE_OP_EQ, 5, 0, "Name Length Equals 5 Characters"},
        {"PLENGTH", TRV_RULE_OP_GT, 100, 0, "Path Length More Than 100 Characters"},
        {"FLENGTH", TRV_RULE_OP_IN, 10, 20, "Full Name Length In Range 10 To 20 Characters"},
        {"EXTLENGTH", TRV_RULE_OP_NI, 1, 3, "Extension Length Out Of Range 1 To 3 Characters"},
        {"NLENGTH", TRV_RULE_OP_LT, 1, 0, "Name Length Less Than 1 Characters"},
        {"NLENGTH", TRV_RULE_OP_LE, 1, 0, "Name Length Less or Equal 1 Characters"},
        {"NLENGTH", TRV_RULE_OP_GE, 1, 0, "Name Length More or Equal 1 Characters"},
        {"NLENGTH", TRV_RULE_OP_NE, 1, 0, "Name Length Not Equal 1 Characters"},
    };
    char text[TRV_SEARCH_TEXT_SIZE];
    for (const Case& c : cases) {
        auto rule = MakeRuleLength(c.keyword, c.op, c.length1, c.length2);
        // The buffer is shared by the rows, so a failed call has to end the test here; otherwise
        // the next line could compare text left by an earlier row.
        ASSERT_EQ(rule->BuildDescription(text, sizeof(text)), 1);
        EXPECT_STREQ(text, c.text);
    }
    // The capture is set up before the failing calls so that it can see their messages, and it
    // serves both of them.
    ReportCapture capture;
    auto badOp = MakeRuleLength("NLENGTH", TRV_RULE_OP_REGEX, 1);
    EXPECT_EQ(badOp->BuildDescription(text, sizeof(text)), 0);
    EXPECT_TRUE(capture.Contains("TRV_SearchRuleLength::BuildDescription: Unsupported operator type - 19"));
    TRV_SearchRuleLength badType(99, "NLENGTH");
    EXPECT_EQ(badType.BuildDescription(text, sizeof(text)), 0);
    EXPECT_TRUE(capture.Contains("Unsupported rule type - 99"));
}

TEST(SearchRuleLength, XmlAndConfigurationRoundTrips)
{
    // A value with a single number sets Length1 and leaves Length2 at 1024. Ranges are read with
    // one dot or three between the numbers but written back with three, so "5.10" comes out as
    // "5...10".
    struct Case {
        const char* xml;
        const char* exported;
        uint32_t length1;
        uint32_t length2;
    } cases[] = {
        {"<nlength>20</nlength>", "<nlength>20</nlength>", 20, 1024},
        {"<plength op='NE'>7</plength>", "<plength op='NE'>7</plength>", 7, 1024},
        {"<flength op='LT'>260</flength>", "<flength op='LT'>260</flength>", 260, 1024},
        {"<extlength op='GT'>4</extlength>", "<extlength op='GT'>4</extlength>", 4, 1024},  // Length2 kept
        {"<nlength op='LE'>3</nlength>", "<nlength op='LE'>3</nlength>", 3, 1024},
        {"<nlength op='GE'>3</nlength>", "<nlength op='GE'>3</nlength>", 3, 1024},
        {"<nlength op='IN'>5...10</nlength>", "<nlength op='IN'>5...10</nlength>", 5, 10},
        {"<nlength op='NI'>5.10</nlength>", "<nlength op='NI'>5...10</nlength>", 5, 10},
    };
    TRV_SearchRuleFactory factory(nullptr, 1);
    for (const Case& c : cases) {
        Xml xml(c.xml);
        ASSERT_TRUE(xml.Parsed()) << c.xml;
        // The element's name serves as the factory keyword, and its lower case is accepted.
        std::unique_ptr<TRV_SearchRule> rule(factory.CreateRule(xml.Root()->GetName()));
        ASSERT_EQ(rule->Deserialize(xml.Root()), 1) << c.xml;
        auto* length = static_cast<TRV_SearchRuleLength*>(rule.get());
        EXPECT_EQ(length->GetLength1(), c.length1) << c.xml;
        EXPECT_EQ(length->GetLength2(), c.length2) << c.xml;
        EXPECT_EQ(ExportLines(*rule), c.exported);

        // Reading the exported text must give the same text again, so the written form is stable
        // after one pass, even where it differs from the input.
        Xml again(ExportLines(*rule));
        std::unique_ptr<TRV_SearchRule> copy(factory.CreateRule(again.Root()->GetName()));
        ASSERT_EQ(copy->Deserialize(again.Root()), 1);
        EXPECT_EQ(ExportLines(*copy), c.exported);

        // The configuration object carries more than the XML does. For the GT row the XML holds
        // only the 4, yet Length2 must come back as 1024, hence the separate check of that limit.
        TRV_ConfigObj object("Rule", nullptr);
        ASSERT_EQ(rule->Serialize(&object), 1);
        std::unique_ptr<TRV_SearchRule> read(factory.CreateRule(rule->GetRuleName()));
        ASSERT_EQ(read->Deserialize(&object), 1);
        EXPECT_EQ(ExportLines(*read), c.exported);
        EXPECT_EQ(static_cast<TRV_SearchRuleLength*>(read.get())->GetLength2(), c.length2);
    }

    // EQ is left out of the object, so a reader has to take a missing "Op" as EQ, the rule's
    // default. Length2 is stored even though EQ is a single-limit operator.
    auto rule = MakeRuleLength("NLENGTH", TRV_RULE_OP_EQ, 9, 12);
    TRV_ConfigObj object("Rule", nullptr);
    ASSERT_EQ(rule->Serialize(&object), 1);
    EXPECT_EQ(object.GetField("Op"), nullptr);
    EXPECT_STREQ(object.GetField("Length1"), "9");
    EXPECT_STREQ(object.GetField("Length2"), "12");
}

TEST(SearchRuleLength, XmlImportErrors)
{
    // Operator names are case-sensitive, so "gt" is refused although "GT" works. CS is an operator
    // elsewhere but not for lengths. IN needs two numbers, and dots without any number are a
    // syntax error, not a zero.
    struct Case {
        const char* xml;
        const char* message;
    } cases[] = {
        {"<nlength op='GT'></nlength>", "Rule NLENGTH: rule value is missing."},
        {"<nlength op='gt'>1</nlength>", "Unsupported operator type - gt"},
        {"<nlength op='CS'>1</nlength>", "Unsupported operator type - CS"},
        {"<nlength op='IN'>5</nlength>", "Rule NLENGTH: syntax error in the rule value."},
        {"<nlength>...</nlength>", "Rule NLENGTH: syntax error in the rule value."},
    };
    TRV_SearchRuleFactory factory(nullptr, 1);
    for (const Case& c : cases) {
        // Each row gets its own capture, so a message reported for an earlier row cannot satisfy
        // this one. Two rows expect the same text.
        ReportCapture capture;
        Xml xml(c.xml);
        ASSERT_TRUE(xml.Parsed()) << c.xml;
        std::unique_ptr<TRV_SearchRule> rule(factory.CreateRule("NLENGTH"));
        EXPECT_EQ(rule->Deserialize(xml.Root()), 0) << c.xml;
        EXPECT_TRUE(capture.Contains(c.message)) << c.message;
    }
}
