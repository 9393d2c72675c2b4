/*
 * Checks the week-day rule from evaluation through its texts, its XML and configuration forms, to
 * its creation by the factory. Most tests build rules with MakeRuleWDay, hand them a file task
 * through Evaluate, and read state, match text and rule name from the result structure. The match
 * depends on the local day, so the evaluation tests set a time zone before they make any file
 * time. Failures are checked by return value and by the message caught in a ReportCapture, which
 * is set up before the failing call.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "rules/kinds/TRV_SearchRuleWDay.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "support/ReportCapture.h"
#include "support/RuleKindTestSupport.h"
#include "support/TempDir.h"

namespace {

// Only the three week-day types belong here: anything that is neither AWDAY nor CWDAY gets the
// keyword MWDAY, whatever its type number. Operator and mask are passed on unchecked, so a test
// can also ask for an empty mask or an operator other than EQ and NE.
std::unique_ptr<TRV_SearchRuleWDay> MakeRuleWDay(uint32_t type, uint32_t op, uint32_t mask)
{
    const char* keyword = type == TRV_RULE_TYPE_AWDAY ? "AWDAY" : type == TRV_RULE_TYPE_CWDAY ? "CWDAY" : "MWDAY";
    auto rule = std::make_unique<TRV_SearchRuleWDay>(type, keyword);
    rule->SetOperator(op);
    rule->SetDaysMask(mask);
    return rule;
}

// The two bits add up to 65, the text the configuration test expects for DaysMask.
constexpr uint32_t kWeekend = TRV_WDAY_SATURDAY | TRV_WDAY_SUNDAY;

}  // namespace

TEST(SearchRuleWDay, MatchesTheLocalWeekDay)
{
    // EST5 is five hours behind UTC and has no summer time, so 23:30 on Wednesday is 04:30 UTC on
    // Thursday. A rule that took the day in UTC would fail the first two cases.
    TimeZone zone("EST5");
    // 2024-03-06 is a Wednesday; 23:30 in New York is already Thursday in UTC.
    const uint64_t wednesdayNight = LocalTime(2024, 3, 6, 23, 30);
    const uint64_t sunday = LocalTime(2024, 3, 10, 12, 0);
    struct Case {
        uint32_t Op;
        uint32_t Mask;
        uint64_t FileTime;
        bool Match;
        const char* MatchData;  // for the modification kind
    };
    const Case cases[] = {
        {TRV_RULE_OP_EQ, TRV_WDAY_WEDNESDAY, wednesdayNight, true, "Modified On Wednesday"},
        {TRV_RULE_OP_EQ, TRV_WDAY_THURSDAY, wednesdayNight, false, ""},
        {TRV_RULE_OP_NE, TRV_WDAY_WEDNESDAY, wednesdayNight, false, ""},
        {TRV_RULE_OP_NE, kWeekend, wednesdayNight, true, "Modified Not On Wednesday"},
        {TRV_RULE_OP_EQ, kWeekend, sunday, true, "Modified On Sunday"},
        {TRV_RULE_OP_NE, kWeekend, sunday, false, ""},
        {TRV_RULE_OP_EQ, 0, sunday, false, ""},
        {TRV_RULE_OP_NE, 0, sunday, true, "Modified Not On Sunday"},
        {TRV_RULE_OP_IN, TRV_WDAY_MONDAY, sunday, true, "Modified Not On Sunday"},  // any other operator negates
    };
    for (const Case& c : cases) {
        // The day logic must be the same for all three kinds, so each case runs once per kind,
        // with only the date it looks at changed.
        for (uint32_t type : {TRV_RULE_TYPE_AWDAY, TRV_RULE_TYPE_CWDAY, TRV_RULE_TYPE_MWDAY}) {
            auto rule = MakeRuleWDay(type, c.Op, c.Mask);
            TRV_FileTask task;
            const uint64_t other = LocalTime(2024, 3, 5, 12, 0);  // a Tuesday
            // The arguments are the creation, modification and access dates, in this order. Only
            // the date of the rule's own kind gets the case's time, the others a Tuesday: a rule
            // reading the wrong date would miss the Wednesday of the first case.
            task.SetFileDate(type == TRV_RULE_TYPE_CWDAY ? c.FileTime : other,
                             type == TRV_RULE_TYPE_MWDAY ? c.FileTime : other,
                             type == TRV_RULE_TYPE_AWDAY ? c.FileTime : other);
            tagTRV_SEARCH_RESULT result{};
            // The return value tells that the rule could be evaluated, not that it matched: it is
            // 1 for a mismatch too, and the outcome is in State.
            ASSERT_EQ(Evaluate(*rule, &task, &result), 1);
            EXPECT_EQ(result.State, c.Match ? TRV_SEARCH_STATE_MATCH : TRV_SEARCH_STATE_NO_MATCH)
                << "type " << type << " op " << c.Op << " mask " << c.Mask;
            // The expected texts begin with "Modified", so they fit this kind alone. A mismatch
            // must leave the text empty.
            if (type == TRV_RULE_TYPE_MWDAY) {
                EXPECT_STREQ(result.MatchData, c.MatchData);
            }
        }
    }
}

TEST(SearchRuleWDay, RealFileAndKindWords)
{
    TimeZone zone("UTC0");
    TempDir dir;
    const std::string path = dir.WriteFile("weekly.txt", "x");
    // Accessed on a Friday, modified on a Monday.
    ASSERT_TRUE(SetFileTimes(path, LocalTime(2024, 3, 8, 9), LocalTime(2024, 3, 4, 9)));
    TRV_FileTask task;
    ASSERT_TRUE(LoadTask(&task, path));
    tagTRV_SEARCH_RESULT result{};
    // The rule is a temporary destroyed at the end of this statement, while the result is read
    // afterwards, so the texts in the result have to outlive the rule.
    ASSERT_EQ(Evaluate(*MakeRuleWDay(TRV_RULE_TYPE_AWDAY, TRV_RULE_OP_EQ, TRV_WDAY_FRIDAY), &task, &result), 1);
    EXPECT_EQ(result.State, TRV_SEARCH_STATE_MATCH);
    EXPECT_STREQ(result.MatchData, "Last Accessed On Friday");
    EXPECT_STREQ(result.RuleName, "Last Accessed On Week Days: Friday");
    // The same result structure is used again without clearing, so this evaluation has to replace
    // the rule name of the access rule.
    ASSERT_EQ(Evaluate(*MakeRuleWDay(TRV_RULE_TYPE_MWDAY, TRV_RULE_OP_EQ, TRV_WDAY_MONDAY), &task, &result), 1);
    EXPECT_EQ(result.State, TRV_SEARCH_STATE_MATCH);
    EXPECT_STREQ(result.RuleName, "Last Modified On Week Days: Monday");
}

// Days are listed in week order from Sunday to Saturday, so the weekend reads "Sunday Saturday".
// An empty mask is still described with success, and the text then ends in the blank after the
// colon.
TEST(SearchRuleWDay, Descriptions)
{
    struct Case {
        uint32_t Type;
        uint32_t Op;
        uint32_t Mask;
        const char* Text;
    };
    const Case cases[] = {
        {TRV_RULE_TYPE_MWDAY, TRV_RULE_OP_EQ, TRV_WDAY_MONDAY | TRV_WDAY_FRIDAY,
         "Last Modified On Week Days: Monday Friday"},
        {TRV_RULE_TYPE_AWDAY, TRV_RULE_OP_NE, kWeekend, "Last Accessed Not On Week Days: Sunday Saturday"},
        {TRV_RULE_TYPE_CWDAY, TRV_RULE_OP_EQ, 0x7F,
         "Created On Week Days: Sunday Monday Tuesday Wednesday Thursday Friday Saturday"},
        {TRV_RULE_TYPE_CWDAY, TRV_RULE_OP_NE, 0, "Created Not On Week Days: "},
    };
    for (const Case& c : cases) {
        char text[TRV_SEARCH_TEXT_SIZE];
        ASSERT_EQ(MakeRuleWDay(c.Type, c.Op, c.Mask)->BuildDescription(text, sizeof(text)), 1);
        EXPECT_STREQ(text, c.Text);
    }
}

// The constructor takes a type that is no week-day kind; the refusal comes later, separately from
// evaluation and from the description. Both return 0 and log the type number, here 32.
TEST(SearchRuleWDay, UnsupportedTypeIsLogged)
{
    ReportCapture capture;
    TRV_SearchRuleWDay rule(TRV_RULE_TYPE_MHOUR, "MHOUR");
    TRV_FileTask task;
    tagTRV_SEARCH_RESULT result{};
    EXPECT_EQ(Evaluate(rule, &task, &result), 0);
    EXPECT_EQ(result.Status, 10u);
    EXPECT_TRUE(capture.Contains("TRV_SearchRuleWDay::DoProcess: Unsupported rule type - 32"));
    char text[TRV_SEARCH_TEXT_SIZE];
    EXPECT_EQ(rule.BuildDescription(text, sizeof(text)), 0);
    EXPECT_TRUE(capture.Contains("TRV_SearchRuleWDay::BuildDescription: Unsupported rule type - 32"));
}

// EQ is the default and is exported without an op attribute, while NE is written out. Each
// exported line is imported again and must give back the same operator and mask.
TEST(SearchRuleWDay, XmlFormsAndRoundTrips)
{
    struct Case {
        uint32_t Type;
        uint32_t Op;
        uint32_t Mask;
        const char* Line;
    };
    const Case cases[] = {
        {TRV_RULE_TYPE_MWDAY, TRV_RULE_OP_EQ, TRV_WDAY_MONDAY | TRV_WDAY_FRIDAY, "<mwday>Monday Friday</mwday>"},
        {TRV_RULE_TYPE_AWDAY, TRV_RULE_OP_NE, kWeekend, "<awday op='NE'>Sunday Saturday</awday>"},
        {TRV_RULE_TYPE_CWDAY, TRV_RULE_OP_EQ, TRV_WDAY_WEDNESDAY, "<cwday>Wednesday</cwday>"},
        {TRV_RULE_TYPE_CWDAY, TRV_RULE_OP_NE, TRV_WDAY_TUESDAY | TRV_WDAY_THURSDAY,
         "<cwday op='NE'>Tuesday Thursday</cwday>"},
    };
    for (const Case& c : cases) {
        const std::string line = ExportLine(*MakeRuleWDay(c.Type, c.Op, c.Mask));
        EXPECT_EQ(line, c.Line);
        // The target starts with NE and all seven days, so leftovers show: a line without op must
        // set the operator back to EQ, and the days not named must be dropped from the mask.
        auto imported = MakeRuleWDay(c.Type, TRV_RULE_OP_NE, 0x7F);
        ASSERT_EQ(ImportXml(imported.get(), line), 1) << line;
        EXPECT_EQ(imported->GetOperator(), c.Op);
        EXPECT_EQ(imported->GetDaysMask(), c.Mask);
    }
    // An empty op counts as EQ. Day names are read without regard to case, and blanks, even
    // several, or a tab separate them.
    auto rule = MakeRuleWDay(TRV_RULE_TYPE_MWDAY, 0, 0);
    ASSERT_EQ(ImportXml(rule.get(), "<mwday op=''>monday  FRIDAY\tsunday</mwday>"), 1);
    EXPECT_EQ(rule->GetOperator(), TRV_RULE_OP_EQ);
    EXPECT_EQ(rule->GetDaysMask(), TRV_WDAY_MONDAY | TRV_WDAY_FRIDAY | TRV_WDAY_SUNDAY);

    // The operator, unlike the day names, is case-sensitive, and IN is refused here although
    // evaluation accepts it. Abbreviated names are invalid, and one bad name fails the whole
    // import even after a good one.
    struct Bad {
        const char* Xml;
        const char* Message;
    };
    const Bad bad[] = {
        {"<mwday></mwday>", "Rule MWDAY: rule value is missing."},
        {"<mwday op='IN'>Monday</mwday>", "Unsupported operator type - IN"},
        {"<mwday op='ne'>Monday</mwday>", "Unsupported operator type - ne"},
        {"<mwday>Monday Funday</mwday>", "TRV_SearchRuleWDay::ImportXml: Invalid week day - Funday"},
        {"<mwday>Mon</mwday>", "TRV_SearchRuleWDay::ImportXml: Invalid week day - Mon"},
    };
    for (const Bad& b : bad) {
        // A fresh capture for each input keeps a message from an earlier one from passing the
        // check.
        ReportCapture capture;
        auto target = MakeRuleWDay(TRV_RULE_TYPE_MWDAY, 0, 0);
        EXPECT_EQ(ImportXml(target.get(), b.Xml), 0) << b.Xml;
        EXPECT_TRUE(capture.Contains(b.Message)) << b.Xml;
    }
}

TEST(SearchRuleWDay, ConfigurationObjectRoundTripFlagsAndFactory)
{
    TRV_ConfigObj object("Rule", nullptr);
    ASSERT_EQ(MakeRuleWDay(TRV_RULE_TYPE_CWDAY, TRV_RULE_OP_EQ, kWeekend)->Serialize(&object), 1);
    EXPECT_STREQ(object.GetField("Name"), "CWDAY");
    EXPECT_STREQ(object.GetField("RuleType"), "39");
    EXPECT_STREQ(object.GetField("DaysMask"), "65");
    EXPECT_STREQ(object.GetField("Operator"), "0");  // written also for EQ
    // The copy differs from the source in type, operator and mask, so each of the three must come
    // from the object, even the rule type given to the constructor.
    auto copy = MakeRuleWDay(TRV_RULE_TYPE_MWDAY, TRV_RULE_OP_NE, 0);
    ASSERT_EQ(copy->Deserialize(&object), 1);
    EXPECT_EQ(copy->GetRuleType(), TRV_RULE_TYPE_CWDAY);
    EXPECT_EQ(copy->GetOperator(), TRV_RULE_OP_EQ);
    EXPECT_EQ(copy->GetDaysMask(), kWeekend);

    struct Case {
        const char* Keyword;
        uint32_t Type;
        uint32_t Flag;
    };
    // Each kind asks for one piece of file information with a bit of its own: 0x04 for access,
    // 0x08 for creation, 0x10 for modification.
    const Case cases[] = {{"AWDAY", 38, 0x04}, {"CWDAY", 39, 0x08}, {"MWDAY", 40, 0x10}};
    TRV_SearchRuleFactory factory(nullptr, 1);
    for (const Case& c : cases) {
        // The factory returns a raw pointer that the caller owns, so it goes straight into a
        // unique_ptr.
        std::unique_ptr<TRV_SearchRule> rule(factory.CreateRule(c.Keyword));
        ASSERT_NE(rule, nullptr) << c.Keyword;
        EXPECT_NE(dynamic_cast<TRV_SearchRuleWDay*>(rule.get()), nullptr);
        EXPECT_EQ(rule->GetRuleType(), c.Type);
        uint32_t flags = 0;
        rule->GetFileInfoFlags(&flags);
        EXPECT_EQ(flags, c.Flag);
    }
}
