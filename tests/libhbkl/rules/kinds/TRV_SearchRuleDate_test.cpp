#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/TRV_Errors.h"
#include "rules/kinds/TRV_SearchRuleDate.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "rules/TRV_SearchRuleList.h"
#include "support/ReportCapture.h"
#include "support/RuleKindTestSupport.h"
#include "support/TempDir.h"

namespace {

std::unique_ptr<TRV_SearchRuleDate> MakeRuleDate(uint32_t type, uint32_t op, const char* time1,
                                             const char* time2 = "")
{
    const char* keyword = type == TRV_RULE_TYPE_ADATE ? "ADATE" : type == TRV_RULE_TYPE_CDATE ? "CDATE" : "MDATE";
    auto rule = std::make_unique<TRV_SearchRuleDate>(type, keyword);
    rule->SetOperator(op);
    rule->SetTime1(time1);
    rule->SetTime2(time2);
    return rule;
}

}  // namespace

TEST(SearchRuleDate, ComparesLocalDatesWholeAndPartial)
{
    TimeZone zone("EST5");
    struct Case {
        uint32_t Op;
        const char* Time1;
        const char* Time2;
        uint64_t FileTime;
        bool Match;
    };
    const Case cases[] = {
        {TRV_RULE_OP_EQ, "2024-03-05", "", LocalTime(2024, 3, 5, 23, 59), true},  // 04:59 UTC the next day
        {TRV_RULE_OP_EQ, "2024-03-05", "", LocalTime(2024, 3, 6, 0, 0), false},
        {TRV_RULE_OP_NE, "2024-03-05", "", LocalTime(2024, 3, 6, 0, 0), true},
        {TRV_RULE_OP_LT, "2024-03-05", "", LocalTime(2024, 3, 4, 23, 59), true},
        {TRV_RULE_OP_LT, "2024-03-05", "", LocalTime(2024, 3, 5, 0, 0), false},
        {TRV_RULE_OP_LE, "2024-03-05", "", LocalTime(2024, 3, 5, 12, 0), true},
        {TRV_RULE_OP_GT, "2024-03-05", "", LocalTime(2024, 3, 5, 12, 0), false},
        {TRV_RULE_OP_GT, "2024-03-05", "", LocalTime(2025, 1, 1), true},
        {TRV_RULE_OP_GE, "2024-03-05", "", LocalTime(2024, 3, 5), true},
        {TRV_RULE_OP_IN, "2024-03-01", "2024-03-31", LocalTime(2024, 3, 31, 23, 59), true},
        {TRV_RULE_OP_IN, "2024-03-01", "2024-03-31", LocalTime(2024, 4, 1), false},
        {TRV_RULE_OP_NI, "2024-03-01", "2024-03-31", LocalTime(2024, 4, 1), true},
        {TRV_RULE_OP_NI, "2024-03-01", "2024-03-31", LocalTime(2024, 3, 1), false},
        // Year alone, month alone, day alone.
        {TRV_RULE_OP_EQ, "2024-00-00", "", LocalTime(2024, 7, 1), true},
        {TRV_RULE_OP_EQ, "2024-00-00", "", LocalTime(2023, 12, 31, 23, 59), false},
        {TRV_RULE_OP_IN, "0000-06-00", "0000-08-00", LocalTime(2019, 6, 1), true},
        {TRV_RULE_OP_IN, "0000-06-00", "0000-08-00", LocalTime(2030, 8, 31), true},
        {TRV_RULE_OP_IN, "0000-06-00", "0000-08-00", LocalTime(2030, 9, 1), false},
        {TRV_RULE_OP_IN, "0000-06-00", "0000-08-00", LocalTime(2030, 5, 31), false},
        {TRV_RULE_OP_EQ, "0000-00-15", "", LocalTime(2021, 2, 15), true},
        {TRV_RULE_OP_EQ, "0000-00-15", "", LocalTime(2021, 2, 16), false},
    };
    for (const Case& c : cases) {
        for (uint32_t type : {TRV_RULE_TYPE_ADATE, TRV_RULE_TYPE_CDATE, TRV_RULE_TYPE_MDATE}) {
            auto rule = MakeRuleDate(type, c.Op, c.Time1, c.Time2);
            ASSERT_EQ(rule->Init(nullptr, nullptr, nullptr, nullptr), 1);
            TRV_FileTask task;
            const uint64_t other = LocalTime(1990, 1, 1);
            task.SetFileDate(type == TRV_RULE_TYPE_CDATE ? c.FileTime : other,
                             type == TRV_RULE_TYPE_MDATE ? c.FileTime : other,
                             type == TRV_RULE_TYPE_ADATE ? c.FileTime : other);
            tagTRV_SEARCH_RESULT result{};
            ASSERT_EQ(Evaluate(*rule, &task, &result), 1);
            EXPECT_EQ(result.State, c.Match ? TRV_SEARCH_STATE_MATCH : TRV_SEARCH_STATE_NO_MATCH)
                << "type " << type << " op " << c.Op << " " << c.Time1 << " " << c.Time2;
        }
    }
}

TEST(SearchRuleDate, RealFileTimes)
{
    TimeZone zone("UTC0");
    TempDir dir;
    const std::string path = dir.WriteFile("old.log", "x");
    ASSERT_TRUE(SetFileTimes(path, LocalTime(2021, 6, 30, 10), LocalTime(2019, 12, 24, 18)));
    TRV_FileTask task;
    ASSERT_TRUE(LoadTask(&task, path));

    auto modified = MakeRuleDate(TRV_RULE_TYPE_MDATE, TRV_RULE_OP_EQ, "2019-12-24");
    ASSERT_EQ(modified->Init(nullptr, nullptr, nullptr, nullptr), 1);
    tagTRV_SEARCH_RESULT result{};
    ASSERT_EQ(Evaluate(*modified, &task, &result), 1);
    EXPECT_EQ(result.State, TRV_SEARCH_STATE_MATCH);
    EXPECT_STREQ(result.MatchData, "2019/12/24 18:00:00");
    EXPECT_STREQ(result.RuleName, "Files Modified On 24-Dec-2019");

    auto accessed = MakeRuleDate(TRV_RULE_TYPE_ADATE, TRV_RULE_OP_EQ, "0000-06-00");
    ASSERT_EQ(accessed->Init(nullptr, nullptr, nullptr, nullptr), 1);
    EXPECT_TRUE(Matches(*accessed, &task));
    auto notAccessed = MakeRuleDate(TRV_RULE_TYPE_ADATE, TRV_RULE_OP_EQ, "2019-12-24");
    ASSERT_EQ(notAccessed->Init(nullptr, nullptr, nullptr, nullptr), 1);
    EXPECT_FALSE(Matches(*notAccessed, &task));
}

TEST(SearchRuleDate, InvalidReferencesFailInit)
{
    struct Case {
        uint32_t Op;
        const char* Time1;
        const char* Time2;
        const char* Message;
    };
    const Case cases[] = {
        {TRV_RULE_OP_EQ, "", "", "Invalid reference date string"},
        {TRV_RULE_OP_EQ, "2024-03-5", "", "Invalid reference date string - 2024-03-5"},
        {TRV_RULE_OP_EQ, "2024-03-051", "", "Invalid reference date string - 2024-03-051"},
        {TRV_RULE_OP_EQ, "2024-Ma-05", "", "Invalid reference date string - 2024-Ma-05"},
        {TRV_RULE_OP_IN, "2024-03-05", "", "Invalid reference date string"},
        {TRV_RULE_OP_NI, "2024-03-05", "2024/3/6", "Invalid reference date string - 2024/3/6"},
    };
    for (const Case& c : cases) {
        ReportCapture capture;
        auto rule = MakeRuleDate(TRV_RULE_TYPE_MDATE, c.Op, c.Time1, c.Time2);
        EXPECT_EQ(rule->Init(nullptr, nullptr, nullptr, nullptr), 0) << c.Time1;
        ASSERT_EQ(capture.Messages().size(), 1u) << c.Time1;
        EXPECT_EQ(capture.Messages()[0].Text, c.Message);
        EXPECT_EQ(capture.Messages()[0].Level, TRV_LEVEL_ERROR);
    }
    // The characters between the parts are not read; for other operators
    // the second reference is not read either.
    auto rule = MakeRuleDate(TRV_RULE_TYPE_MDATE, TRV_RULE_OP_EQ, "2024/03/05", "bad");
    ASSERT_EQ(rule->Init(nullptr, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(rule->GetValue1(), 20240305u);
    EXPECT_EQ(rule->GetDate1()->Month, 3);
    EXPECT_EQ(rule->GetDate1()->DayOfWeek, 0);

    // A rule list refuses to start with such a rule.
    TRV_SearchRuleFactory factory(nullptr, 1);
    TRV_SearchRuleList list;
    TRV_SearchRule* added = nullptr;
    ASSERT_EQ(list.AddRule(&factory, "MDATE", &added), 1);
    static_cast<TRV_SearchRuleDate*>(added)->SetTime1("2024-03-051");
    ReportCapture capture;
    EXPECT_EQ(list.Init(nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_TRUE(capture.Contains("Invalid reference date string - 2024-03-051"));
    EXPECT_TRUE(capture.Contains("TRV_SearchRuleList::Init: Cannot init rule - MDATE"));
}

TEST(SearchRuleDate, EvaluationErrorsSetTheStatus)
{
    TRV_FileTask task;
    tagTRV_SEARCH_RESULT result{};
    TRV_SearchRuleDate badType(TRV_RULE_TYPE_MTIME, "MTIME");
    badType.SetTime1("2024-03-05");
    EXPECT_EQ(Evaluate(badType, &task, &result), 0);
    EXPECT_EQ(result.Status, TRV_ERR_INVALID);
    EXPECT_STREQ(result.ErrorText, "Unsupported date rule type - 10");

    auto badOp = MakeRuleDate(TRV_RULE_TYPE_MDATE, TRV_RULE_OP_BW, "2024-03-05");
    EXPECT_EQ(Evaluate(*badOp, &task, &result), 0);
    EXPECT_EQ(result.Status, TRV_ERR_INVALID);
    EXPECT_STREQ(result.ErrorText, "Unsupported date rule operator - 8");
    EXPECT_EQ(result.State, TRV_SEARCH_STATE_NO_MATCH);
}

TEST(SearchRuleDate, Descriptions)
{
    struct Case {
        uint32_t Type;
        uint32_t Op;
        const char* Time1;
        const char* Time2;
        const char* Text;
    };
    const Case cases[] = {
        {TRV_RULE_TYPE_MDATE, TRV_RULE_OP_EQ, "2024-03-05", "", "Files Modified On 05-Mar-2024"},
        {TRV_RULE_TYPE_ADATE, TRV_RULE_OP_LT, "2024-01-31", "", "Files Last Accessed Before 31-Jan-2024"},
        {TRV_RULE_TYPE_CDATE, TRV_RULE_OP_GT, "2023-12-01", "", "Files Created After 01-Dec-2023"},
        {TRV_RULE_TYPE_CDATE, TRV_RULE_OP_LE, "2023-12-01", "", "Files Created Before or On 01-Dec-2023"},
        {TRV_RULE_TYPE_CDATE, TRV_RULE_OP_GE, "2023-12-01", "", "Files Created After or On 01-Dec-2023"},
        {TRV_RULE_TYPE_MDATE, TRV_RULE_OP_NE, "2023-12-01", "", "Files Modified Not On 01-Dec-2023"},
        {TRV_RULE_TYPE_CDATE, TRV_RULE_OP_IN, "2024-06-01", "2024-08-31",
         "Files Created In Range 01-Jun-2024 To 31-Aug-2024"},
        {TRV_RULE_TYPE_CDATE, TRV_RULE_OP_NI, "2024-06-01", "2024-08-31",
         "Files Created Out Of Range 01-Jun-2024 To 31-Aug-2024"},
        // Partial dates print the missing month as its number.
        {TRV_RULE_TYPE_MDATE, TRV_RULE_OP_EQ, "2024-00-00", "", "Files Modified On 00-00-2024"},
    };
    for (const Case& c : cases) {
        auto rule = MakeRuleDate(c.Type, c.Op, c.Time1, c.Time2);
        ASSERT_EQ(rule->Init(nullptr, nullptr, nullptr, nullptr), 1);
        char text[TRV_SEARCH_TEXT_SIZE];
        ASSERT_EQ(rule->BuildDescription(text, sizeof(text)), 1);
        EXPECT_STREQ(text, c.Text);
    }

    ReportCapture capture;
    char text[TRV_SEARCH_TEXT_SIZE];
    TRV_SearchRuleDate badType(TRV_RULE_TYPE_MTIME, "MTIME");
    EXPECT_EQ(badType.BuildDescription(text, sizeof(text)), 0);
    EXPECT_TRUE(capture.Contains("TRV_SearchRuleDate::BuildDescription: Unsupported rule type - 10"));
    EXPECT_EQ(MakeRuleDate(TRV_RULE_TYPE_MDATE, 14, "2024-03-05")->BuildDescription(text, sizeof(text)), 0);
    EXPECT_TRUE(capture.Contains("TRV_SearchRuleDate::BuildDescription: Unsupported operator type - 14"));
}

TEST(SearchRuleDate, XmlFormsAndRoundTrips)
{
    struct Case {
        uint32_t Type;
        uint32_t Op;
        const char* Time1;
        const char* Time2;
        const char* Line;
    };
    const Case cases[] = {
        {TRV_RULE_TYPE_MDATE, TRV_RULE_OP_EQ, "2024-03-05", "", "<mdate op='EQ'>2024-03-05</mdate>"},
        {TRV_RULE_TYPE_ADATE, TRV_RULE_OP_NE, "2024-03-05", "", "<adate op='NE'>2024-03-05</adate>"},
        {TRV_RULE_TYPE_CDATE, TRV_RULE_OP_LT, "2024-03-05", "", "<cdate op='LT'>2024-03-05</cdate>"},
        {TRV_RULE_TYPE_CDATE, TRV_RULE_OP_GT, "2024-00-00", "", "<cdate op='GT'>2024-00-00</cdate>"},
        {TRV_RULE_TYPE_CDATE, TRV_RULE_OP_LE, "2024-03-05", "", "<cdate op='LE'>2024-03-05</cdate>"},
        {TRV_RULE_TYPE_CDATE, TRV_RULE_OP_GE, "2024-03-05", "", "<cdate op='GE'>2024-03-05</cdate>"},
        {TRV_RULE_TYPE_CDATE, TRV_RULE_OP_IN, "2024-01-01", "2024-06-30",
         "<cdate op='IN'>2024-01-01...2024-06-30</cdate>"},
        {TRV_RULE_TYPE_MDATE, TRV_RULE_OP_NI, "0000-06-00", "0000-08-00",
         "<mdate op='NI'>0000-06-00...0000-08-00</mdate>"},
    };
    for (const Case& c : cases) {
        auto rule = MakeRuleDate(c.Type, c.Op, c.Time1, c.Time2);
        const std::string line = ExportLine(*rule);
        EXPECT_EQ(line, c.Line);
        auto imported = MakeRuleDate(c.Type, TRV_RULE_OP_NE, "");
        ASSERT_EQ(ImportXml(imported.get(), line), 1) << line;
        EXPECT_EQ(imported->GetOperator(), c.Op);
        EXPECT_STREQ(imported->GetTime1(), c.Time1);
        EXPECT_STREQ(imported->GetTime2(), c.Time2);
        uint32_t value = 0;
        tagTRV_DATE date{};
        ASSERT_EQ(TRV_SearchRuleDate::ParseReference(c.Time1, &date, &value), 1);
        EXPECT_EQ(imported->GetValue1(), value);
    }
    // Without an operator the rule compares for equality.
    auto rule = MakeRuleDate(TRV_RULE_TYPE_MDATE, TRV_RULE_OP_GT, "");
    ASSERT_EQ(ImportXml(rule.get(), "<mdate>2024-03-05</mdate>"), 1);
    EXPECT_EQ(rule->GetOperator(), TRV_RULE_OP_EQ);
    EXPECT_EQ(rule->GetValue1(), 20240305u);
}

TEST(SearchRuleDate, XmlImportErrors)
{
    struct Case {
        const char* Xml;
        const char* Message;
    };
    const Case cases[] = {
        {"<mdate op='EQ'></mdate>", "Rule MDATE: rule value is missing."},
        {"<mdate op='lt'>2024-03-05</mdate>", "Unsupported operator type - lt"},
        {"<mdate op='TODAY'>2024-03-05</mdate>", "Unsupported operator type - TODAY"},
        {"<mdate op='IN'>2024-03-05</mdate>", "Rule MDATE: syntax error in the rule value."},
        {"<mdate op='IN'>2024-03-05...</mdate>", "Rule MDATE: syntax error in the rule value."},
        {"<mdate>2024-03-05-01</mdate>", "Invalid reference date string - 2024-03-05-"},
        {"<mdate>5 March 2024</mdate>", "Invalid reference date string - 5 March 202"},
    };
    for (const Case& c : cases) {
        ReportCapture capture;
        auto rule = MakeRuleDate(TRV_RULE_TYPE_MDATE, 0, "");
        EXPECT_EQ(ImportXml(rule.get(), c.Xml), 0) << c.Xml;
        EXPECT_TRUE(capture.Contains(c.Message)) << c.Xml;
    }
}

TEST(SearchRuleDate, ConfigurationObjectRoundTrip)
{
    auto source = MakeRuleDate(TRV_RULE_TYPE_CDATE, TRV_RULE_OP_IN, "2024-06-01", "2024-08-31");
    TRV_ConfigObj object("Rule", nullptr);
    ASSERT_EQ(source->Serialize(&object), 1);
    EXPECT_STREQ(object.GetField("Name"), "CDATE");
    EXPECT_STREQ(object.GetField("RuleType"), "16");
    EXPECT_STREQ(object.GetField("Op"), "5");
    EXPECT_STREQ(object.GetField("Time1"), "2024-06-01");
    EXPECT_STREQ(object.GetField("Time2"), "2024-08-31");
    auto copy = MakeRuleDate(TRV_RULE_TYPE_MDATE, 0, "");
    ASSERT_EQ(copy->Deserialize(&object), 1);  // parses as it reads
    EXPECT_EQ(copy->GetRuleType(), TRV_RULE_TYPE_CDATE);
    EXPECT_EQ(copy->GetOperator(), TRV_RULE_OP_IN);
    EXPECT_EQ(copy->GetValue1(), 20240601u);
    EXPECT_EQ(copy->GetValue2(), 20240831u);

    TRV_ConfigObj eq("Rule", nullptr);
    ASSERT_EQ(MakeRuleDate(TRV_RULE_TYPE_MDATE, TRV_RULE_OP_EQ, "2024-13-99")->Serialize(&eq), 1);
    EXPECT_EQ(eq.GetField("Op"), nullptr);
    // A stored reference that is no date fails the read.
    TRV_ConfigObj bad("Rule", nullptr);
    ASSERT_EQ(MakeRuleDate(TRV_RULE_TYPE_MDATE, TRV_RULE_OP_EQ, "20240305")->Serialize(&bad), 1);
    ReportCapture capture;
    EXPECT_EQ(copy->Deserialize(&bad), 0);
    EXPECT_TRUE(capture.Contains("Invalid reference date string - 20240305"));
}

TEST(SearchRuleDate, FileInfoFlagsAndFactory)
{
    struct Case {
        const char* Keyword;
        uint32_t Type;
        uint32_t Flag;
    };
    const Case cases[] = {{"ADATE", 15, 0x04}, {"CDATE", 16, 0x08}, {"MDATE", 17, 0x10}};
    TRV_SearchRuleFactory factory(nullptr, 1);
    for (const Case& c : cases) {
        std::unique_ptr<TRV_SearchRule> rule(factory.CreateRule(c.Keyword));
        ASSERT_NE(rule, nullptr) << c.Keyword;
        EXPECT_NE(dynamic_cast<TRV_SearchRuleDate*>(rule.get()), nullptr);
        EXPECT_EQ(rule->GetRuleType(), c.Type);
        uint32_t flags = 0;
        rule->GetFileInfoFlags(&flags);
        EXPECT_EQ(flags, c.Flag);
        std::unique_ptr<TRV_SearchRule> byType(factory.CreateRule(c.Type));
        ASSERT_NE(byType, nullptr);
        EXPECT_STREQ(byType->GetRuleName(), c.Keyword);
    }
}
