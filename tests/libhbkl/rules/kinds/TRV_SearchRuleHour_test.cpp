/*
 * Tests the rule that compares the time of day of a file's access, creation or change with one or
 * two reference times. References are given as text, turned into seconds since midnight, and
 * compared with the file's stamp in local time, whatever its date. Each matching test therefore
 * fixes the time zone before it builds a stamp. Init, the XML reader and the configuration reader
 * all parse the references, and they accept some times that the description later calls invalid.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "rules/kinds/TRV_SearchRuleHour.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "support/ReportCapture.h"
#include "support/RuleKindTestSupport.h"
#include "support/TempDir.h"

namespace {

// One class serves three rule types, told apart by number and keyword. A type other than AHOUR or
// CHOUR gets the keyword MHOUR here, so tests with a foreign type construct the rule themselves.
// The times stay unparsed text until Init is called.
std::unique_ptr<TRV_SearchRuleHour> MakeRuleHour(uint32_t type, uint32_t op, const char* time1,
                                             const char* time2 = "")
{
    const char* keyword = type == TRV_RULE_TYPE_AHOUR ? "AHOUR" : type == TRV_RULE_TYPE_CHOUR ? "CHOUR" : "MHOUR";
    auto rule = std::make_unique<TRV_SearchRuleHour>(type, keyword);
    rule->SetOperator(op);
    rule->SetTime1(time1);
    rule->SetTime2(time2);
    return rule;
}

}  // namespace

TEST(SearchRuleHour, ComparesTheLocalTimeOfDay)
{
    // In this notation the sign is reversed: JST-9 lies nine hours ahead of UTC. The zone must be
    // set before the table below, because LocalTime depends on it.
    TimeZone zone("JST-9");
    struct Case {
        uint32_t Op;
        const char* Time1;
        const char* Time2;
        uint64_t FileTime;
        bool Match;
    };
    // A range includes both of its ends: 17:00:00 is inside and 17:00:01 is outside. The EQ case
    // falls at 00:30 local time, which is 15:30 UTC on the day before, so a comparison in UTC
    // would miss it. LT and GT exclude the reference itself, LE and GE include it.
    const Case cases[] = {
        {TRV_RULE_OP_IN, "08:00:00", "17:00:00", LocalTime(2024, 3, 5, 17, 0, 0), true},
        {TRV_RULE_OP_IN, "08:00:00", "17:00:00", LocalTime(2024, 3, 5, 17, 0, 1), false},
        {TRV_RULE_OP_IN, "08:00:00", "17:00:00", LocalTime(2024, 3, 5, 8, 0, 0), true},
        {TRV_RULE_OP_NI, "08:00:00", "17:00:00", LocalTime(2024, 3, 5, 7, 59, 59), true},
        {TRV_RULE_OP_NI, "08:00:00", "17:00:00", LocalTime(2024, 3, 5, 12, 0, 0), false},
        {TRV_RULE_OP_EQ, "00:30:00", "", LocalTime(1999, 1, 1, 0, 30, 0), true},  // 15:30 UTC
        {TRV_RULE_OP_NE, "00:30:00", "", LocalTime(1999, 1, 1, 0, 30, 0), false},
        {TRV_RULE_OP_LT, "12:00:00", "", LocalTime(2024, 3, 5, 11, 59, 59), true},
        {TRV_RULE_OP_LT, "12:00:00", "", LocalTime(2024, 3, 5, 12, 0, 0), false},
        {TRV_RULE_OP_LE, "12:00:00", "", LocalTime(2024, 3, 5, 12, 0, 0), true},
        {TRV_RULE_OP_GT, "12:00:00", "", LocalTime(2024, 3, 5, 12, 0, 0), false},
        {TRV_RULE_OP_GE, "12:00:00", "", LocalTime(2024, 3, 5, 12, 0, 0), true},
    };
    for (const Case& c : cases) {
        for (uint32_t type : {TRV_RULE_TYPE_AHOUR, TRV_RULE_TYPE_CHOUR, TRV_RULE_TYPE_MHOUR}) {
            auto rule = MakeRuleHour(type, c.Op, c.Time1, c.Time2);
            ASSERT_EQ(rule->Init(nullptr, nullptr, nullptr, nullptr), 1);
            TRV_FileTask task;
            // The two stamps the rule should not read are set to 03:33:33. A rule that took the
            // wrong one would, for example, miss the range match at 17:00:00.
            const uint64_t other = LocalTime(2000, 1, 1, 3, 33, 33);
            // The order of the arguments is creation, modification, access.
            task.SetFileDate(type == TRV_RULE_TYPE_CHOUR ? c.FileTime : other,
                             type == TRV_RULE_TYPE_MHOUR ? c.FileTime : other,
                             type == TRV_RULE_TYPE_AHOUR ? c.FileTime : other);
            tagTRV_SEARCH_RESULT result{};
            ASSERT_EQ(Evaluate(*rule, &task, &result), 1);
            EXPECT_EQ(result.State, c.Match ? TRV_SEARCH_STATE_MATCH : TRV_SEARCH_STATE_NO_MATCH)
                << "type " << type << " op " << c.Op << " " << c.Time1;
        }
    }
}

TEST(SearchRuleHour, RealFileAndMatchTexts)
{
    TimeZone zone("UTC0");
    TempDir dir;
    const std::string path = dir.WriteFile("night.txt", "x");
    // Access time comes first, modification time second. Both are set before LoadTask, since the
    // task takes its stamps from the file.
    ASSERT_TRUE(SetFileTimes(path, LocalTime(2024, 1, 2, 3, 4, 5), LocalTime(2024, 1, 2, 23, 59, 59)));
    TRV_FileTask task;
    ASSERT_TRUE(LoadTask(&task, path));

    auto late = MakeRuleHour(TRV_RULE_TYPE_MHOUR, TRV_RULE_OP_GE, "22:00:00");
    ASSERT_EQ(late->Init(nullptr, nullptr, nullptr, nullptr), 1);
    tagTRV_SEARCH_RESULT result{};
    ASSERT_EQ(Evaluate(*late, &task, &result), 1);
    EXPECT_EQ(result.State, TRV_SEARCH_STATE_MATCH);
    // The match text gives the full date and time of the file, though only the time of day was
    // compared. RuleName receives the rule's description.
    EXPECT_STREQ(result.MatchData, "2024/01/02 23:59:59");
    EXPECT_STREQ(result.RuleName, "Files Modified At or After 22:00:00");

    // The same file matches on its access time, which shows that the two stamps are kept apart.
    auto early = MakeRuleHour(TRV_RULE_TYPE_AHOUR, TRV_RULE_OP_EQ, "03:04:05");
    ASSERT_EQ(early->Init(nullptr, nullptr, nullptr, nullptr), 1);
    EXPECT_TRUE(Matches(*early, &task));
}

TEST(SearchRuleHour, InvalidReferencesFailInit)
{
    struct Case {
        uint32_t Op;
        const char* Time1;
        const char* Time2;
        const char* Message;
    };
    // A reference must have exactly eight characters with digits in the right places: "8:00:00"
    // has seven, "08:00:000" has nine, and "08:0a:00" has a letter. An empty reference is reported
    // without the dash and the text. IN and NI check the second time as well.
    const Case cases[] = {
        {TRV_RULE_OP_EQ, "", "", "Invalid reference time string"},
        {TRV_RULE_OP_EQ, "8:00:00", "", "Invalid reference time string - 8:00:00"},
        {TRV_RULE_OP_EQ, "08:00:000", "", "Invalid reference time string - 08:00:000"},
        {TRV_RULE_OP_EQ, "08:0a:00", "", "Invalid reference time string - 08:0a:00"},
        {TRV_RULE_OP_IN, "08:00:00", "", "Invalid reference time string"},
        {TRV_RULE_OP_NI, "08:00:00", "17:00", "Invalid reference time string - 17:00"},
    };
    for (const Case& c : cases) {
        ReportCapture capture;
        auto rule = MakeRuleHour(TRV_RULE_TYPE_CHOUR, c.Op, c.Time1, c.Time2);
        EXPECT_EQ(rule->Init(nullptr, nullptr, nullptr, nullptr), 0) << c.Time1;
        // Exactly one message is allowed, so a failure must not be logged again further up.
        ASSERT_EQ(capture.Messages().size(), 1u) << c.Time1;
        EXPECT_EQ(capture.Messages()[0].Text, c.Message);
    }
    // Dots are accepted as separators too. 08.30.15 gives 28800 + 1800 + 15 = 30615 seconds, and
    // 17:45:59 gives 61200 + 2700 + 59 = 63959.
    auto rule = MakeRuleHour(TRV_RULE_TYPE_CHOUR, TRV_RULE_OP_IN, "08.30.15", "17:45:59");
    ASSERT_EQ(rule->Init(nullptr, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(rule->GetValue1(), 8u * 3600 + 30 * 60 + 15);
    EXPECT_EQ(rule->GetValue2(), 17u * 3600 + 45 * 60 + 59);
    EXPECT_EQ(rule->GetTimeOfDay2()->Minute, 45);
}

TEST(SearchRuleHour, EvaluationErrorsAreOnlyLogged)
{
    TRV_FileTask task;
    tagTRV_SEARCH_RESULT result{};
    {
        ReportCapture capture;
        // A date rule type is passed to the hour class on purpose: construction accepts it, and
        // the evaluation refuses it.
        TRV_SearchRuleHour badType(TRV_RULE_TYPE_MDATE, "MDATE");
        EXPECT_EQ(Evaluate(badType, &task, &result), 0);
        EXPECT_TRUE(capture.Contains("TRV_SearchRuleHour::DoProcess: Unsupported date rule type - 17"));
    }
    {
        ReportCapture capture;
        // TODAY is an operator for dates and has no meaning for a time of day. The rule can be
        // built with it and fails only when it runs.
        auto badOp = MakeRuleHour(TRV_RULE_TYPE_MHOUR, TRV_RULE_OP_TODAY, "10:00:00");
        EXPECT_EQ(Evaluate(*badOp, &task, &result), 0);
        EXPECT_TRUE(capture.Contains("TRV_SearchRuleHour::DoProcess: Unsupported date operator - 14"));
    }
    // The failures show only in the return value and the log: no error text is set. The hash rule
    // differs here, as it puts an error status into the result.
    EXPECT_EQ(result.Status, 10u);
    EXPECT_STREQ(result.ErrorText, "");
}

TEST(SearchRuleHour, Descriptions)
{
    struct Case {
        uint32_t Type;
        uint32_t Op;
        const char* Time1;
        const char* Time2;
        const char* Text;
    };
    // The last three cases have the right shape but impossible values: hour 24, minute 60 and
    // second 60. One bad time replaces the whole range text, even when the other is valid.
    const Case cases[] = {
        {TRV_RULE_TYPE_MHOUR, TRV_RULE_OP_EQ, "09:05:00", "", "Files Modified At 09:05:00"},
        {TRV_RULE_TYPE_AHOUR, TRV_RULE_OP_LT, "09:05:00", "", "Files Last Accessed Before 09:05:00"},
        {TRV_RULE_TYPE_CHOUR, TRV_RULE_OP_GT, "09:05:00", "", "Files Created After 09:05:00"},
        {TRV_RULE_TYPE_CHOUR, TRV_RULE_OP_LE, "09:05:00", "", "Files Created At or Before 09:05:00"},
        {TRV_RULE_TYPE_CHOUR, TRV_RULE_OP_GE, "09:05:00", "", "Files Created At or After 09:05:00"},
        {TRV_RULE_TYPE_MHOUR, TRV_RULE_OP_NE, "09:05:00", "", "Files Modified Not At 09:05:00"},
        {TRV_RULE_TYPE_CHOUR, TRV_RULE_OP_IN, "08:00:00", "17:00:00", "Files Created In Range 08:00:00-17:00:00"},
        {TRV_RULE_TYPE_CHOUR, TRV_RULE_OP_NI, "08:00:00", "17:00:00",
         "Files Created Out Of Range 08:00:00-17:00:00"},
        {TRV_RULE_TYPE_MHOUR, TRV_RULE_OP_EQ, "24:00:00", "", "Files Modified At (Invalid Time)"},
        {TRV_RULE_TYPE_MHOUR, TRV_RULE_OP_IN, "08:00:00", "17:60:00", "Files Modified In Range (Invalid Time)"},
        {TRV_RULE_TYPE_MHOUR, TRV_RULE_OP_LT, "08:00:60", "", "Files Modified Before (Invalid Time)"},
    };
    for (const Case& c : cases) {
        auto rule = MakeRuleHour(c.Type, c.Op, c.Time1, c.Time2);
        // Init must succeed for the impossible times as well, because it checks the form of a
        // reference and not its range.
        ASSERT_EQ(rule->Init(nullptr, nullptr, nullptr, nullptr), 1);
        char text[TRV_SEARCH_TEXT_SIZE];
        ASSERT_EQ(rule->BuildDescription(text, sizeof(text)), 1);
        EXPECT_STREQ(text, c.Text);
    }
    ReportCapture capture;
    char text[TRV_SEARCH_TEXT_SIZE];
    // The helper would give this type the keyword MHOUR, so the rule is constructed directly.
    TRV_SearchRuleHour badType(TRV_RULE_TYPE_MDATE, "MDATE");
    EXPECT_EQ(badType.BuildDescription(text, sizeof(text)), 0);
    EXPECT_TRUE(capture.Contains("TRV_SearchRuleHour::BuildDescription: Unsupported rule type - 17"));
    // Operator 15 is refused before any text is needed from the times, so a valid reference does
    // not help.
    EXPECT_EQ(MakeRuleHour(TRV_RULE_TYPE_MHOUR, 15, "10:00:00")->BuildDescription(text, sizeof(text)), 0);
    EXPECT_TRUE(capture.Contains("TRV_SearchRuleHour::BuildDescription: Unsupported operator type - 15"));
}

TEST(SearchRuleHour, XmlFormsAndRoundTrips)
{
    struct Case {
        uint32_t Type;
        uint32_t Op;
        const char* Time1;
        const char* Time2;
        const char* Line;
    };
    // Here op is written even for EQ, unlike in the extension, hash and EXIF forms. A range puts
    // both times into one text, joined by three dots, and the reader has to split it there.
    const Case cases[] = {
        {TRV_RULE_TYPE_MHOUR, TRV_RULE_OP_EQ, "12:00:00", "", "<mhour op='EQ'>12:00:00</mhour>"},
        {TRV_RULE_TYPE_AHOUR, TRV_RULE_OP_NE, "12:00:00", "", "<ahour op='NE'>12:00:00</ahour>"},
        {TRV_RULE_TYPE_CHOUR, TRV_RULE_OP_LT, "12:00:00", "", "<chour op='LT'>12:00:00</chour>"},
        {TRV_RULE_TYPE_CHOUR, TRV_RULE_OP_GT, "12:00:00", "", "<chour op='GT'>12:00:00</chour>"},
        {TRV_RULE_TYPE_CHOUR, TRV_RULE_OP_LE, "12:00:00", "", "<chour op='LE'>12:00:00</chour>"},
        {TRV_RULE_TYPE_CHOUR, TRV_RULE_OP_GE, "12:00:00", "", "<chour op='GE'>12:00:00</chour>"},
        {TRV_RULE_TYPE_CHOUR, TRV_RULE_OP_IN, "08:00:00", "17:00:00", "<chour op='IN'>08:00:00...17:00:00</chour>"},
        {TRV_RULE_TYPE_MHOUR, TRV_RULE_OP_NI, "08:00:00", "17:00:00", "<mhour op='NI'>08:00:00...17:00:00</mhour>"},
    };
    for (const Case& c : cases) {
        const std::string line = ExportLine(*MakeRuleHour(c.Type, c.Op, c.Time1, c.Time2));
        EXPECT_EQ(line, c.Line);
        // The target starts with empty times, so whatever it holds afterwards came from the line.
        // For a single time the second one must stay empty.
        auto imported = MakeRuleHour(c.Type, TRV_RULE_OP_GT, "");
        ASSERT_EQ(ImportXml(imported.get(), line), 1) << line;
        EXPECT_EQ(imported->GetOperator(), c.Op);
        EXPECT_STREQ(imported->GetTime1(), c.Time1);
        EXPECT_STREQ(imported->GetTime2(), c.Time2);
    }
    // The rule starts with GT, so ending with EQ shows that a missing op resets the operator. The
    // hash type behaves the other way and is kept when its attribute is missing.
    auto rule = MakeRuleHour(TRV_RULE_TYPE_MHOUR, TRV_RULE_OP_GT, "");
    ASSERT_EQ(ImportXml(rule.get(), "<mhour>06:30:00</mhour>"), 1);
    EXPECT_EQ(rule->GetOperator(), TRV_RULE_OP_EQ);
    // The value is there without a call to Init, so the reader parses the time itself: 6 * 3600 +
    // 30 * 60 = 23400.
    EXPECT_EQ(rule->GetValue1(), 6u * 3600 + 30 * 60);

    struct Bad {
        const char* Xml;
        const char* Message;
    };
    // Operator names must be in upper case. NI with a single time is a syntax error because there
    // is nothing to split, while "6:30" passes the syntax and is then refused as a time.
    const Bad bad[] = {
        {"<mhour></mhour>", "Rule MHOUR: rule value is missing."},
        {"<mhour op='ge'>06:30:00</mhour>", "Unsupported operator type - ge"},
        {"<mhour op='NI'>06:30:00</mhour>", "Rule MHOUR: syntax error in the rule value."},
        {"<mhour>6:30</mhour>", "Invalid reference time string - 6:30"},
    };
    for (const Bad& b : bad) {
        ReportCapture capture;
        auto target = MakeRuleHour(TRV_RULE_TYPE_MHOUR, 0, "");
        EXPECT_EQ(ImportXml(target.get(), b.Xml), 0) << b.Xml;
        EXPECT_TRUE(capture.Contains(b.Message)) << b.Xml;
    }
}

TEST(SearchRuleHour, ConfigurationObjectRoundTripFlagsAndFactory)
{
    auto source = MakeRuleHour(TRV_RULE_TYPE_AHOUR, TRV_RULE_OP_NI, "01:02:03", "04:05:06");
    TRV_ConfigObj object("Rule", nullptr);
    ASSERT_EQ(source->Serialize(&object), 1);
    EXPECT_STREQ(object.GetField("Name"), "AHOUR");
    EXPECT_STREQ(object.GetField("Op"), "6");
    EXPECT_STREQ(object.GetField("Time1"), "01:02:03");
    EXPECT_STREQ(object.GetField("Time2"), "04:05:06");
    // The target starts as MHOUR and must come out as AHOUR, so the type is read from the object
    // and not kept from construction.
    auto copy = MakeRuleHour(TRV_RULE_TYPE_MHOUR, 0, "");
    ASSERT_EQ(copy->Deserialize(&object), 1);
    EXPECT_EQ(copy->GetRuleType(), TRV_RULE_TYPE_AHOUR);
    // 01:02:03 is 3600 + 120 + 3 = 3723 seconds. Init is not called here either, so the
    // configuration reader parses both times.
    EXPECT_EQ(copy->GetValue1(), 3723u);
    EXPECT_EQ(copy->GetValue2(), 4u * 3600 + 5 * 60 + 6);

    struct Case {
        const char* Keyword;
        uint32_t Type;
        uint32_t Flag;
    };
    // Each type asks for one piece of file information, with a bit of its own: 0x04 for access,
    // 0x08 for creation, 0x10 for modification.
    const Case cases[] = {{"AHOUR", 30, 0x04}, {"CHOUR", 31, 0x08}, {"MHOUR", 32, 0x10}};
    TRV_SearchRuleFactory factory(nullptr, 1);
    for (const Case& c : cases) {
        std::unique_ptr<TRV_SearchRule> rule(factory.CreateRule(c.Keyword));
        ASSERT_NE(rule, nullptr) << c.Keyword;
        // The static type is only the base class, so the dynamic_cast is what shows that all three
        // keywords lead to the hour class.
        EXPECT_NE(dynamic_cast<TRV_SearchRuleHour*>(rule.get()), nullptr);
        EXPECT_EQ(rule->GetRuleType(), c.Type);
        // Starting from 0 and comparing for equality shows that no further bit is requested.
        uint32_t flags = 0;
        rule->GetFileInfoFlags(&flags);
        EXPECT_EQ(flags, c.Flag);
    }
}
