#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "rules/kinds/TRV_SearchRuleTime.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "support/ReportCapture.h"
#include "support/RuleKindTestSupport.h"
#include "support/TempDir.h"
#include "text/TRV_Time.h"

namespace {

constexpr uint64_t kSecond = TRV_ABS_TIME_TICKS_PER_SECOND;
constexpr uint64_t kMinute = 60 * kSecond;
constexpr uint64_t kHour = 60 * kMinute;
constexpr uint64_t kDay = 24 * kHour;

std::unique_ptr<TRV_SearchRuleTime> MakeRuleTime(uint32_t type, uint32_t op, uint32_t units, uint32_t time1,
                                             uint32_t time2 = 0)
{
    const char* keyword = type == TRV_RULE_TYPE_ATIME ? "ATIME" : type == TRV_RULE_TYPE_CTIME ? "CTIME" : "MTIME";
    auto rule = std::make_unique<TRV_SearchRuleTime>(type, keyword);
    rule->SetOperator(op);
    rule->SetUnits(units);
    rule->SetTime1(time1);
    rule->SetTime2(time2);
    return rule;
}

}  // namespace

TEST(SearchRuleTime, AgesInEveryUnitAndOperator)
{
    TimeZone zone("EST5");  // UTC-5 all year
    const uint64_t reference = LocalTime(2024, 3, 5, 12, 0, 0);
    struct Case {
        uint64_t FileTime;
        uint32_t Op;
        uint32_t Units;
        uint32_t Time1;
        uint32_t Time2;
        bool Match;
    };
    const Case cases[] = {
        // Days count calendar days: 2024-02-28 is six days before 2024-03-05.
        {LocalTime(2024, 2, 28, 23, 59), TRV_RULE_OP_LT, TRV_TIME_UNITS_DAYS, 7, 0, true},
        {LocalTime(2024, 2, 27, 0, 0), TRV_RULE_OP_LT, TRV_TIME_UNITS_DAYS, 7, 0, false},
        {LocalTime(2024, 2, 27, 0, 0), TRV_RULE_OP_EQ, TRV_TIME_UNITS_DAYS, 7, 0, true},
        {LocalTime(2024, 3, 5, 0, 1), TRV_RULE_OP_EQ, TRV_TIME_UNITS_DAYS, 0, 0, true},
        {LocalTime(2024, 3, 4, 23, 59), TRV_RULE_OP_GE, TRV_TIME_UNITS_DAYS, 1, 0, true},
        {LocalTime(2024, 3, 4, 23, 59), TRV_RULE_OP_GT, TRV_TIME_UNITS_DAYS, 1, 0, false},
        {LocalTime(2024, 3, 4, 23, 59), TRV_RULE_OP_LE, TRV_TIME_UNITS_DAYS, 1, 0, true},
        {LocalTime(2024, 3, 4, 23, 59), TRV_RULE_OP_NE, TRV_TIME_UNITS_DAYS, 1, 0, false},
        {LocalTime(2024, 3, 2), TRV_RULE_OP_IN, TRV_TIME_UNITS_DAYS, 1, 3, true},
        {LocalTime(2024, 3, 1), TRV_RULE_OP_IN, TRV_TIME_UNITS_DAYS, 1, 3, false},
        {LocalTime(2024, 3, 1), TRV_RULE_OP_NI, TRV_TIME_UNITS_DAYS, 1, 3, true},
        {LocalTime(2024, 3, 5), TRV_RULE_OP_NI, TRV_TIME_UNITS_DAYS, 1, 3, true},
        {LocalTime(2024, 3, 3), TRV_RULE_OP_NI, TRV_TIME_UNITS_DAYS, 1, 3, false},
        {LocalTime(2024, 2, 20), TRV_RULE_OP_EQ, TRV_TIME_UNITS_WEEKS, 2, 0, true},
        {LocalTime(2024, 2, 21), TRV_RULE_OP_LT, TRV_TIME_UNITS_WEEKS, 2, 0, true},
        {LocalTime(2024, 1, 5), TRV_RULE_OP_EQ, TRV_TIME_UNITS_MONTHS, 2, 0, true},  // 60 days
        {LocalTime(2022, 3, 5), TRV_RULE_OP_GT, TRV_TIME_UNITS_YEARS, 2, 0, true},   // 731 days
        {LocalTime(2022, 3, 6), TRV_RULE_OP_EQ, TRV_TIME_UNITS_YEARS, 2, 0, true},   // 730 days
        // 90 minutes are 1.5 hours.
        {reference - 90 * kMinute, TRV_RULE_OP_GT, TRV_TIME_UNITS_HOURS, 1, 0, true},
        {reference - 90 * kMinute, TRV_RULE_OP_LT, TRV_TIME_UNITS_HOURS, 2, 0, true},
        {reference - 90 * kMinute, TRV_RULE_OP_EQ, TRV_TIME_UNITS_HOURS, 1, 0, false},
        {reference - 90 * kMinute, TRV_RULE_OP_EQ, TRV_TIME_UNITS_MINUTES, 90, 0, true},
        {reference - 90 * kMinute, TRV_RULE_OP_EQ, TRV_TIME_UNITS_SECONDS, 5400, 0, true},
        {reference - 90 * kMinute, TRV_RULE_OP_IN, TRV_TIME_UNITS_SECONDS, 5399, 5400, true},
        // Periods ignore units and amounts; "this week" and the like also take future days.
        {LocalTime(2024, 3, 5, 0, 1), TRV_RULE_OP_TODAY, 9, 0, 0, true},
        {LocalTime(2024, 3, 4, 23, 59), TRV_RULE_OP_TODAY, 0, 0, 0, false},
        {LocalTime(2024, 2, 27, 23, 59), TRV_RULE_OP_WEEK, 0, 0, 0, true},
        {LocalTime(2024, 2, 26, 23, 59), TRV_RULE_OP_WEEK, 0, 0, 0, false},
        {reference + 3 * kDay, TRV_RULE_OP_WEEK, 0, 0, 0, true},
        {LocalTime(2024, 2, 4), TRV_RULE_OP_MONTH, 0, 0, 0, true},   // 30 days
        {LocalTime(2024, 2, 3), TRV_RULE_OP_MONTH, 0, 0, 0, false},  // 31 days
        {LocalTime(2023, 3, 6), TRV_RULE_OP_YEAR, 0, 0, 0, true},    // 365 days
        {LocalTime(2023, 3, 5), TRV_RULE_OP_YEAR, 0, 0, 0, false},   // 366 days
        {reference + 3 * kDay, TRV_RULE_OP_FUTURE, 0, 0, 0, true},
        {LocalTime(2024, 3, 5, 23, 59), TRV_RULE_OP_FUTURE, 0, 0, 0, false},  // later the same day
        {LocalTime(2024, 3, 6, 0, 0), TRV_RULE_OP_FUTURE, 0, 0, 0, true},
    };
    for (const Case& c : cases) {
        for (uint32_t type : {TRV_RULE_TYPE_ATIME, TRV_RULE_TYPE_CTIME, TRV_RULE_TYPE_MTIME}) {
            auto rule = MakeRuleTime(type, c.Op, c.Units, c.Time1, c.Time2);
            rule->SetReferenceTime(reference);
            TRV_FileTask task;
            // Only the rule's own time carries the case; the others are far away.
            const uint64_t other = reference - 1000 * kDay;
            task.SetFileDate(type == TRV_RULE_TYPE_CTIME ? c.FileTime : other,
                             type == TRV_RULE_TYPE_MTIME ? c.FileTime : other,
                             type == TRV_RULE_TYPE_ATIME ? c.FileTime : other);
            tagTRV_SEARCH_RESULT result{};
            ASSERT_EQ(Evaluate(*rule, &task, &result), 1);
            EXPECT_EQ(result.State, c.Match ? TRV_SEARCH_STATE_MATCH : TRV_SEARCH_STATE_NO_MATCH)
                << "type " << type << " op " << c.Op << " units " << c.Units << " time1 " << c.Time1;
        }
    }
}

// Days follow the local calendar: a file from 18:00 and a reference of 20:00
// the same local day are "today" also where UTC has already moved on.
TEST(SearchRuleTime, TodayFollowsTheLocalCalendar)
{
    for (const char* zone : {"EST5", "UTC0", "JST-9", "EST5EDT,M3.2.0,M11.1.0"}) {
        TimeZone tz(zone);
        auto today = MakeRuleTime(TRV_RULE_TYPE_MTIME, TRV_RULE_OP_TODAY, 0, 0);
        today->SetReferenceTime(LocalTime(2024, 3, 5, 20, 0));
        TRV_FileTask task;
        task.SetModificationDate(LocalTime(2024, 3, 5, 0, 1));
        EXPECT_TRUE(Matches(*today, &task)) << zone;
        task.SetModificationDate(LocalTime(2024, 3, 5, 18, 0));
        EXPECT_TRUE(Matches(*today, &task)) << zone;
        task.SetModificationDate(LocalTime(2024, 3, 4, 23, 59));
        EXPECT_FALSE(Matches(*today, &task)) << zone;

        // One calendar day across the change to daylight-saving time (2024-03-10).
        auto days = MakeRuleTime(TRV_RULE_TYPE_MTIME, TRV_RULE_OP_EQ, TRV_TIME_UNITS_DAYS, 1);
        days->SetReferenceTime(LocalTime(2024, 3, 11, 0, 30));
        task.SetModificationDate(LocalTime(2024, 3, 10, 0, 0));
        EXPECT_TRUE(Matches(*days, &task)) << zone;
    }
}

TEST(SearchRuleTime, RealFilesAgainstTheTimeOfInit)
{
    TimeZone zone("UTC0");
    TempDir dir;
    const std::string path = dir.WriteFile("report.txt", "x");
    const uint64_t now = TRV_GetAbsTime();
    ASSERT_TRUE(SetFileTimes(path, now - 10 * kDay, now - 2 * kHour));
    TRV_FileTask task;
    ASSERT_TRUE(LoadTask(&task, path));

    auto modified = MakeRuleTime(TRV_RULE_TYPE_MTIME, TRV_RULE_OP_IN, TRV_TIME_UNITS_MINUTES, 119, 121);
    ASSERT_EQ(modified->Init(nullptr, nullptr, nullptr, nullptr), 1);
    EXPECT_GE(modified->GetReferenceTime(), now);
    EXPECT_LT(modified->GetReferenceTime(), now + 60 * kSecond);
    EXPECT_TRUE(Matches(*modified, &task));

    auto accessed = MakeRuleTime(TRV_RULE_TYPE_ATIME, TRV_RULE_OP_EQ, TRV_TIME_UNITS_DAYS, 10);
    accessed->Init(nullptr, nullptr, nullptr, nullptr);
    EXPECT_TRUE(Matches(*accessed, &task));

    // The file was just made: created at most a day ago, whether the file
    // system records a birth time or the modification time stands in for it.
    auto created = MakeRuleTime(TRV_RULE_TYPE_CTIME, TRV_RULE_OP_LE, TRV_TIME_UNITS_DAYS, 1);
    created->Init(nullptr, nullptr, nullptr, nullptr);
    EXPECT_TRUE(Matches(*created, &task));
}

TEST(SearchRuleTime, MatchTextsAndDescriptions)
{
    TimeZone zone("EST5");
    auto rule = MakeRuleTime(TRV_RULE_TYPE_MTIME, TRV_RULE_OP_LT, TRV_TIME_UNITS_DAYS, 7);
    rule->SetReferenceTime(LocalTime(2024, 3, 5, 12, 0));
    TRV_FileTask task;
    task.SetModificationDate(LocalTime(2024, 3, 4, 9, 5, 7));
    tagTRV_SEARCH_RESULT result{};
    ASSERT_EQ(Evaluate(*rule, &task, &result), 1);
    ASSERT_EQ(result.State, TRV_SEARCH_STATE_MATCH);
    EXPECT_STREQ(result.MatchData, "2024/03/04 09:05:07");
    EXPECT_STREQ(result.RuleName, "Files Modified Less Than 7 Days Ago");

    struct Case {
        uint32_t Type;
        uint32_t Op;
        uint32_t Units;
        uint32_t Time1;
        uint32_t Time2;
        const char* Text;
    };
    const Case cases[] = {
        {TRV_RULE_TYPE_ATIME, TRV_RULE_OP_EQ, TRV_TIME_UNITS_WEEKS, 1, 0, "Files Accessed Equals 1 Week Ago"},
        {TRV_RULE_TYPE_CTIME, TRV_RULE_OP_GT, TRV_TIME_UNITS_MONTHS, 2, 0, "Files Created More Than 2 Months Ago"},
        {TRV_RULE_TYPE_MTIME, TRV_RULE_OP_LE, TRV_TIME_UNITS_YEARS, 0, 0, "Files Modified Less or Equal 0 Years Ago"},
        {TRV_RULE_TYPE_MTIME, TRV_RULE_OP_GE, TRV_TIME_UNITS_HOURS, 3, 0, "Files Modified More or Equal 3 Hours Ago"},
        {TRV_RULE_TYPE_MTIME, TRV_RULE_OP_NE, TRV_TIME_UNITS_MINUTES, 1, 0, "Files Modified Not Equal 1 Minute Ago"},
        {TRV_RULE_TYPE_CTIME, TRV_RULE_OP_IN, TRV_TIME_UNITS_HOURS, 1, 2, "Files Created In Range 1 To 2 Hours"},
        {TRV_RULE_TYPE_CTIME, TRV_RULE_OP_NI, TRV_TIME_UNITS_SECONDS, 1, 2, "Files Created Out Of Range 1 To 2 Seconds"},
        {TRV_RULE_TYPE_MTIME, TRV_RULE_OP_EQ, 9, 4, 0, "Files Modified Equals 4 INVs Ago"},
        {TRV_RULE_TYPE_MTIME, TRV_RULE_OP_TODAY, 0, 0, 0, "Files Modified Today "},
        {TRV_RULE_TYPE_ATIME, TRV_RULE_OP_WEEK, 0, 0, 0, "Files Accessed During This Week "},
        {TRV_RULE_TYPE_ATIME, TRV_RULE_OP_MONTH, 0, 0, 0, "Files Accessed During This Month "},
        {TRV_RULE_TYPE_ATIME, TRV_RULE_OP_YEAR, 0, 0, 0, "Files Accessed During This Year "},
        {TRV_RULE_TYPE_MTIME, TRV_RULE_OP_FUTURE, 0, 0, 0, "Files Modified in the Future "},
    };
    for (const Case& c : cases) {
        char text[TRV_SEARCH_TEXT_SIZE];
        ASSERT_EQ(MakeRuleTime(c.Type, c.Op, c.Units, c.Time1, c.Time2)->BuildDescription(text, sizeof(text)), 1);
        EXPECT_STREQ(text, c.Text);
    }
}

TEST(SearchRuleTime, ErrorsAreLoggedAndLeaveTheResultAlone)
{
    struct Case {
        uint32_t Type;
        uint32_t Op;
        uint32_t Units;
        const char* Message;
    };
    const Case cases[] = {
        {TRV_RULE_TYPE_MTIME, TRV_RULE_OP_EQ, 7, "TRV_SearchRuleTime::DoProcess: unsupported time units - 7"},
        {TRV_RULE_TYPE_MTIME, TRV_RULE_OP_REGEX, 0, "TRV_SearchRuleTime::DoProcess: unsupported time operator - 19"},
        {TRV_RULE_TYPE_ADATE, TRV_RULE_OP_EQ, 0, "TRV_SearchRuleTime::DoProcess: unsupported time rule type - 15"},
    };
    for (const Case& c : cases) {
        ReportCapture capture;
        TRV_SearchRuleTime rule(c.Type, "MTIME");
        rule.SetOperator(c.Op);
        rule.SetUnits(c.Units);
        TRV_FileTask task;
        tagTRV_SEARCH_RESULT result{};
        EXPECT_EQ(Evaluate(rule, &task, &result), 0);
        EXPECT_EQ(result.Status, 10u);
        EXPECT_STREQ(result.ErrorText, "");
        EXPECT_TRUE(capture.Contains(c.Message)) << c.Message;
    }

    ReportCapture capture;
    char text[TRV_SEARCH_TEXT_SIZE];
    TRV_SearchRuleTime badType(TRV_RULE_TYPE_ADATE, "ADATE");
    EXPECT_EQ(badType.BuildDescription(text, sizeof(text)), 0);
    EXPECT_TRUE(capture.Contains("TRV_SearchRuleTime::BuildDescription: Unsupported rule type - 15"));
    auto badOp = MakeRuleTime(TRV_RULE_TYPE_MTIME, TRV_RULE_OP_REGEX, 0, 0);
    EXPECT_EQ(badOp->BuildDescription(text, sizeof(text)), 0);
    EXPECT_TRUE(capture.Contains("TRV_SearchRuleTime::BuildDescription: Unsupported operator type - 19"));
}

TEST(SearchRuleTime, XmlFormsAndRoundTrips)
{
    struct Case {
        uint32_t Type;
        uint32_t Op;
        uint32_t Units;
        uint32_t Time1;
        uint32_t Time2;
        const char* Line;
    };
    const Case cases[] = {
        {TRV_RULE_TYPE_MTIME, TRV_RULE_OP_LT, TRV_TIME_UNITS_DAYS, 7, 0, "<mtime op='LT'>Days(7)</mtime>"},
        {TRV_RULE_TYPE_MTIME, TRV_RULE_OP_EQ, TRV_TIME_UNITS_DAYS, 0, 0, "<mtime op='EQ'>Days(0)</mtime>"},
        {TRV_RULE_TYPE_ATIME, TRV_RULE_OP_NE, TRV_TIME_UNITS_WEEKS, 2, 0, "<atime op='NE'>Weeks(2)</atime>"},
        {TRV_RULE_TYPE_CTIME, TRV_RULE_OP_GT, TRV_TIME_UNITS_MONTHS, 3, 0, "<ctime op='GT'>Months(3)</ctime>"},
        {TRV_RULE_TYPE_CTIME, TRV_RULE_OP_LE, TRV_TIME_UNITS_YEARS, 4, 0, "<ctime op='LE'>Years(4)</ctime>"},
        {TRV_RULE_TYPE_MTIME, TRV_RULE_OP_GE, TRV_TIME_UNITS_MINUTES, 5, 0, "<mtime op='GE'>Minutes(5)</mtime>"},
        {TRV_RULE_TYPE_CTIME, TRV_RULE_OP_IN, TRV_TIME_UNITS_HOURS, 1, 2, "<ctime op='IN'>Hours(1...2)</ctime>"},
        {TRV_RULE_TYPE_ATIME, TRV_RULE_OP_NI, TRV_TIME_UNITS_SECONDS, 9, 99, "<atime op='NI'>Seconds(9...99)</atime>"},
        {TRV_RULE_TYPE_MTIME, TRV_RULE_OP_TODAY, 0, 0, 0, "<mtime>TODAY</mtime>"},
        {TRV_RULE_TYPE_ATIME, TRV_RULE_OP_WEEK, 0, 0, 0, "<atime>WEEK</atime>"},
        {TRV_RULE_TYPE_ATIME, TRV_RULE_OP_MONTH, 0, 0, 0, "<atime>MONTH</atime>"},
        {TRV_RULE_TYPE_CTIME, TRV_RULE_OP_YEAR, 0, 0, 0, "<ctime>YEAR</ctime>"},
        {TRV_RULE_TYPE_MTIME, TRV_RULE_OP_FUTURE, 0, 0, 0, "<mtime>FUTURE</mtime>"},
    };
    for (const Case& c : cases) {
        auto rule = MakeRuleTime(c.Type, c.Op, c.Units, c.Time1, c.Time2);
        const std::string line = ExportLine(*rule);
        EXPECT_EQ(line, c.Line);
        auto imported = MakeRuleTime(c.Type, TRV_RULE_OP_NE, TRV_TIME_UNITS_SECONDS, 0, c.Time2);
        ASSERT_EQ(ImportXml(imported.get(), line), 1) << line;
        EXPECT_EQ(imported->GetOperator(), c.Op) << line;
        EXPECT_EQ(imported->GetUnits(), c.Units) << line;
        EXPECT_EQ(imported->GetTime1(), c.Time1) << line;
        EXPECT_EQ(imported->GetTime2(), c.Time2) << line;
    }

    // Period words and operators are read in any letter case.
    auto rule = MakeRuleTime(TRV_RULE_TYPE_MTIME, 0, 0, 0);
    ASSERT_EQ(ImportXml(rule.get(), "<mtime>today</mtime>"), 1);
    EXPECT_EQ(rule->GetOperator(), TRV_RULE_OP_TODAY);
    ASSERT_EQ(ImportXml(rule.get(), "<mtime op='lt'>days(3)</mtime>"), 1);
    EXPECT_EQ(rule->GetOperator(), TRV_RULE_OP_LT);
    EXPECT_EQ(rule->GetTime1(), 3u);
    // An operator that is no comparison leaves the period word to decide.
    ASSERT_EQ(ImportXml(rule.get(), "<mtime op='CS'>WEEK</mtime>"), 1);
    EXPECT_EQ(rule->GetOperator(), TRV_RULE_OP_WEEK);
}

TEST(SearchRuleTime, XmlImportErrors)
{
    struct Case {
        const char* Xml;
        const char* Message;
    };
    const Case cases[] = {
        {"<mtime op='LT'></mtime>", "Rule MTIME: rule value is missing."},
        {"<mtime op='LT'>Fortnights(2)</mtime>", "Invalid time units - Fortnights"},
        {"<mtime op='IN'>Days(1)</mtime>", "Rule MTIME: syntax error in the rule value."},
        {"<mtime op='LT'>Days</mtime>", "Rule MTIME: syntax error in the rule value."},
        {"<mtime>Days(3)</mtime>", "Rule MTIME: syntax error in the rule value."},
        {"<mtime>YESTERDAY</mtime>", "Rule MTIME: syntax error in the rule value."},
    };
    for (const Case& c : cases) {
        ReportCapture capture;
        auto rule = MakeRuleTime(TRV_RULE_TYPE_MTIME, 0, 0, 0);
        EXPECT_EQ(ImportXml(rule.get(), c.Xml), 0) << c.Xml;
        EXPECT_TRUE(capture.Contains(c.Message)) << c.Xml;
    }
}

TEST(SearchRuleTime, ConfigurationObjectRoundTrip)
{
    auto source = MakeRuleTime(TRV_RULE_TYPE_ATIME, TRV_RULE_OP_IN, TRV_TIME_UNITS_WEEKS, 2, 5);
    TRV_ConfigObj object("Rule", nullptr);
    ASSERT_EQ(source->Serialize(&object), 1);
    EXPECT_STREQ(object.GetField("Name"), "ATIME");
    EXPECT_STREQ(object.GetField("RuleType"), "8");
    EXPECT_STREQ(object.GetField("Op"), "5");
    EXPECT_STREQ(object.GetField("Time1"), "2");
    EXPECT_STREQ(object.GetField("Time2"), "5");
    EXPECT_STREQ(object.GetField("Units"), "1");
    auto copy = MakeRuleTime(TRV_RULE_TYPE_MTIME, 0, 0, 0);
    ASSERT_EQ(copy->Deserialize(&object), 1);
    EXPECT_STREQ(copy->GetRuleName(), "ATIME");
    EXPECT_EQ(copy->GetRuleType(), TRV_RULE_TYPE_ATIME);
    EXPECT_EQ(copy->GetOperator(), TRV_RULE_OP_IN);
    EXPECT_EQ(copy->GetUnits(), TRV_TIME_UNITS_WEEKS);
    EXPECT_EQ(copy->GetTime1(), 2u);
    EXPECT_EQ(copy->GetTime2(), 5u);

    TRV_ConfigObj eq("Rule", nullptr);
    ASSERT_EQ(MakeRuleTime(TRV_RULE_TYPE_MTIME, TRV_RULE_OP_EQ, 0, 1)->Serialize(&eq), 1);
    EXPECT_EQ(eq.GetField("Op"), nullptr);
}

TEST(SearchRuleTime, FileInfoFlagsAndFactory)
{
    struct Case {
        const char* Keyword;
        uint32_t Type;
        uint32_t Flag;
    };
    const Case cases[] = {{"ATIME", 8, 0x04}, {"CTIME", 9, 0x08}, {"MTIME", 10, 0x10}};
    TRV_SearchRuleFactory factory(nullptr, 1);
    for (const Case& c : cases) {
        std::unique_ptr<TRV_SearchRule> rule(factory.CreateRule(c.Keyword));
        ASSERT_NE(rule, nullptr) << c.Keyword;
        EXPECT_NE(dynamic_cast<TRV_SearchRuleTime*>(rule.get()), nullptr);
        EXPECT_EQ(rule->GetRuleType(), c.Type);
        uint32_t flags = 0x01;
        rule->GetFileInfoFlags(&flags);
        EXPECT_EQ(flags, 0x01u | c.Flag);
        std::unique_ptr<TRV_SearchRule> byType(factory.CreateRule(c.Type));
        ASSERT_NE(byType, nullptr);
        EXPECT_STREQ(byType->GetRuleName(), c.Keyword);
    }
}
