#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>
#include <string>

#include "core/TRV_Errors.h"
#include "rules/kinds/TRV_SearchRuleSize.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "support/ReportCapture.h"
#include "support/RuleKindTestSupport.h"
#include "support/TempDir.h"

namespace {

std::unique_ptr<TRV_SearchRuleSize> MakeRuleSize(uint32_t op, uint32_t units, uint64_t size1,
                                             uint64_t size2 = 0)
{
    auto rule = std::make_unique<TRV_SearchRuleSize>();
    rule->SetOperator(op);
    rule->SetUnits(units);
    rule->SetSize1(size1);
    rule->SetSize2(size2);
    return rule;
}

// A real file of the given size (sparse: no data is written).
std::string MakeFile(const TempDir& dir, uint64_t size)
{
    std::string path = dir.WriteFile("f" + std::to_string(size), "");
    EXPECT_EQ(truncate(path.c_str(), static_cast<off_t>(size)), 0);
    return path;
}

}  // namespace

TEST(SearchRuleSize, ComparesSizesOfRealFilesInEveryUnitAndOperator)
{
    struct Case {
        uint64_t FileSize;
        uint32_t Op;
        uint32_t Units;
        uint64_t Size1;
        uint64_t Size2;
        bool Match;
    };
    const Case cases[] = {
        {1536, TRV_RULE_OP_GT, TRV_SIZE_UNITS_KBYTES, 1, 0, true},  // 1.5 KB
        {1536, TRV_RULE_OP_LT, TRV_SIZE_UNITS_KBYTES, 2, 0, true},
        {1536, TRV_RULE_OP_EQ, TRV_SIZE_UNITS_KBYTES, 1, 0, false},
        {1536, TRV_RULE_OP_EQ, TRV_SIZE_UNITS_KBYTES, 2, 0, false},
        {1048576, TRV_RULE_OP_EQ, TRV_SIZE_UNITS_MBYTES, 1, 0, true},
        {1048576, TRV_RULE_OP_IN, TRV_SIZE_UNITS_MBYTES, 1, 1, true},
        {1048577, TRV_RULE_OP_IN, TRV_SIZE_UNITS_MBYTES, 1, 1, false},
        {9, TRV_RULE_OP_NI, TRV_SIZE_UNITS_BYTES, 10, 20, true},
        {21, TRV_RULE_OP_NI, TRV_SIZE_UNITS_BYTES, 10, 20, true},
        {10, TRV_RULE_OP_NI, TRV_SIZE_UNITS_BYTES, 10, 20, false},
        {20, TRV_RULE_OP_NI, TRV_SIZE_UNITS_BYTES, 10, 20, false},
        {10, TRV_RULE_OP_IN, TRV_SIZE_UNITS_BYTES, 10, 20, true},
        {20, TRV_RULE_OP_IN, TRV_SIZE_UNITS_BYTES, 10, 20, true},
        {100, TRV_RULE_OP_LE, TRV_SIZE_UNITS_BYTES, 100, 0, true},
        {101, TRV_RULE_OP_LE, TRV_SIZE_UNITS_BYTES, 100, 0, false},
        {100, TRV_RULE_OP_GE, TRV_SIZE_UNITS_BYTES, 101, 0, false},
        {101, TRV_RULE_OP_GE, TRV_SIZE_UNITS_BYTES, 101, 0, true},
        {100, TRV_RULE_OP_NE, TRV_SIZE_UNITS_BYTES, 100, 0, false},
        {99, TRV_RULE_OP_NE, TRV_SIZE_UNITS_BYTES, 100, 0, true},
        {0, TRV_RULE_OP_EQ, TRV_SIZE_UNITS_BYTES, 0, 0, true},
    };
    TempDir dir;
    for (const Case& c : cases) {
        TRV_FileTask task;
        ASSERT_TRUE(LoadTask(&task, MakeFile(dir, c.FileSize)));
        ASSERT_EQ(task.GetSize(), c.FileSize);
        auto rule = MakeRuleSize(c.Op, c.Units, c.Size1, c.Size2);
        tagTRV_SEARCH_RESULT result{};
        EXPECT_EQ(Evaluate(*rule, &task, &result), 1);
        EXPECT_EQ(result.State, c.Match ? TRV_SEARCH_STATE_MATCH : TRV_SEARCH_STATE_NO_MATCH)
            << c.FileSize << " op " << c.Op << " units " << c.Units;
        EXPECT_EQ(result.Status, 10u);
    }
}

TEST(SearchRuleSize, GigabytesAndSizesBeyondDoublePrecision)
{
    TRV_FileTask task;
    task.SetSize(3ull << 30);
    EXPECT_TRUE(Matches(*MakeRuleSize(TRV_RULE_OP_EQ, TRV_SIZE_UNITS_GBYTES, 3), &task));
    EXPECT_FALSE(Matches(*MakeRuleSize(TRV_RULE_OP_GT, TRV_SIZE_UNITS_GBYTES, 3), &task));
    // 2^53 + 1 bytes differs from 2^53 although a double cannot tell them apart.
    task.SetSize((1ull << 53) + 1);
    EXPECT_FALSE(Matches(*MakeRuleSize(TRV_RULE_OP_EQ, TRV_SIZE_UNITS_BYTES, 1ull << 53), &task));
    EXPECT_TRUE(Matches(*MakeRuleSize(TRV_RULE_OP_GT, TRV_SIZE_UNITS_BYTES, 1ull << 53), &task));
}

TEST(SearchRuleSize, MatchTextsFollowTheSearchFlags)
{
    TRV_FileTask task;
    auto rule = MakeRuleSize(TRV_RULE_OP_GE, TRV_SIZE_UNITS_BYTES, 0);
    tagTRV_SEARCH_RESULT result{};

    task.SetSize(1023);
    ASSERT_EQ(Evaluate(*rule, &task, &result), 1);
    EXPECT_STREQ(result.MatchData, "1023 Bytes");
    EXPECT_STREQ(result.RuleName, "Files With Size More or Equal 0 Bytes");

    task.SetSize(1024);
    ASSERT_EQ(Evaluate(*rule, &task, &result), 1);
    EXPECT_STREQ(result.MatchData, "1.00 KB (1024 Bytes)");

    ASSERT_EQ(Evaluate(*rule, &task, &result, 0), 1);
    EXPECT_EQ(result.State, TRV_SEARCH_STATE_MATCH);
    EXPECT_STREQ(result.MatchData, "");
    EXPECT_STREQ(result.RuleName, "");

    // No match leaves the texts alone.
    auto small = MakeRuleSize(TRV_RULE_OP_LT, TRV_SIZE_UNITS_BYTES, 10);
    ASSERT_EQ(Evaluate(*small, &task, &result), 1);
    EXPECT_EQ(result.State, TRV_SEARCH_STATE_NO_MATCH);
    EXPECT_STREQ(result.RuleName, "");
}

TEST(SearchRuleSize, Descriptions)
{
    struct Case {
        uint32_t Op;
        uint32_t Units;
        uint64_t Size1;
        uint64_t Size2;
        const char* Text;
    };
    const Case cases[] = {
        {TRV_RULE_OP_EQ, 0, 5, 0, "Files With Size Equals 5 Bytes"},
        {TRV_RULE_OP_LT, 1, 5, 0, "Files With Size Less Than 5 KBytes"},
        {TRV_RULE_OP_GT, 2, 100, 0, "Files With Size More Than 100 MBytes"},
        {TRV_RULE_OP_LE, 3, 1, 0, "Files With Size Less or Equal 1 GBytes"},
        {TRV_RULE_OP_GE, 0, 1, 0, "Files With Size More or Equal 1 Bytes"},
        {TRV_RULE_OP_IN, 1, 1, 2, "Files With Size In Range 1 To 2 KBytes"},
        {TRV_RULE_OP_NI, 0, 10, 20, "Files With Size Out Of Range 10 To 20 Bytes"},
        {TRV_RULE_OP_NE, 4, 7, 0, "Files With Size Not Equal 7 inv"},
    };
    for (const Case& c : cases) {
        char text[TRV_SEARCH_TEXT_SIZE];
        ASSERT_EQ(MakeRuleSize(c.Op, c.Units, c.Size1, c.Size2)->BuildDescription(text, sizeof(text)), 1);
        EXPECT_STREQ(text, c.Text);
    }
}

TEST(SearchRuleSize, InvalidUnitsAndOperatorAreRuleErrors)
{
    TRV_FileTask task;
    task.SetSize(10);
    tagTRV_SEARCH_RESULT result{};

    auto badUnits = MakeRuleSize(TRV_RULE_OP_EQ, 4, 10);
    EXPECT_EQ(Evaluate(*badUnits, &task, &result), 0);
    EXPECT_EQ(result.Status, TRV_ERR_INVALID);
    EXPECT_STREQ(result.ErrorText, "Invalid size units - 4");
    EXPECT_EQ(result.State, TRV_SEARCH_STATE_NO_MATCH);

    auto badOp = MakeRuleSize(9, TRV_SIZE_UNITS_BYTES, 10);
    EXPECT_EQ(Evaluate(*badOp, &task, &result), 0);
    EXPECT_EQ(result.Status, TRV_ERR_INVALID);
    EXPECT_STREQ(result.ErrorText, "Invalid size operator - 9");

    ReportCapture capture;
    char text[TRV_SEARCH_TEXT_SIZE];
    EXPECT_EQ(badOp->BuildDescription(text, sizeof(text)), 0);
    ASSERT_EQ(capture.Messages().size(), 1u);
    EXPECT_EQ(capture.Messages()[0].Level, TRV_LEVEL_ERROR);
}

TEST(SearchRuleSize, XmlFormsAndRoundTrips)
{
    struct Case {
        uint32_t Op;
        uint32_t Units;
        uint64_t Size1;
        uint64_t Size2;
        const char* Line;
    };
    const Case cases[] = {
        {TRV_RULE_OP_EQ, 0, 10, 0, "<size>Bytes(10)</size>"},
        {TRV_RULE_OP_NE, 1, 3, 0, "<size op='NE'>KBytes(3)</size>"},
        {TRV_RULE_OP_LT, 2, 4, 0, "<size op='LT'>MBytes(4)</size>"},
        {TRV_RULE_OP_GT, 2, 100, 0, "<size op='GT'>MBytes(100)</size>"},
        {TRV_RULE_OP_LE, 3, 5, 0, "<size op='LE'>GBytes(5)</size>"},
        {TRV_RULE_OP_GE, 0, 18446744073709551615ull, 0, "<size op='GE'>Bytes(18446744073709551615)</size>"},
        {TRV_RULE_OP_IN, 1, 1, 2, "<size op='IN'>KBytes(1...2)</size>"},
        {TRV_RULE_OP_NI, 3, 10, 20, "<size op='NI'>GBytes(10...20)</size>"},
    };
    for (const Case& c : cases) {
        auto rule = MakeRuleSize(c.Op, c.Units, c.Size1, c.Size2);
        const std::string line = ExportLine(*rule);
        EXPECT_EQ(line, c.Line);
        TRV_SearchRuleSize imported;
        ASSERT_EQ(ImportXml(&imported, line), 1) << line;
        EXPECT_EQ(imported.GetOperator(), c.Op);
        EXPECT_EQ(imported.GetUnits(), c.Units);
        EXPECT_EQ(imported.GetSize1(), c.Size1);
        EXPECT_EQ(imported.GetSize2(), c.Size2);
    }
    // Units in any letter case; the operator keyword only in upper case.
    TRV_SearchRuleSize rule;
    ASSERT_EQ(ImportXml(&rule, "<size op='GT'>mbytes(7)</size>"), 1);
    EXPECT_EQ(rule.GetUnits(), TRV_SIZE_UNITS_MBYTES);
    EXPECT_EQ(rule.GetSize1(), 7u);
}

TEST(SearchRuleSize, XmlImportErrors)
{
    struct Case {
        const char* Xml;
        const char* Message;
    };
    const Case cases[] = {
        {"<size></size>", "Rule SIZE: rule value is missing."},
        {"<size op='IN'>Bytes(10)</size>", "Rule SIZE: syntax error in the rule value."},
        {"<size op='gt'>Bytes(10)</size>", "Unsupported operator type - gt"},
        {"<size op='CS'>Bytes(10)</size>", "Unsupported operator type - CS"},
        {"<size>TBytes(1)</size>", "Invalid size units - TBytes"},
        {"<size>Bytes</size>", "Rule SIZE: syntax error in the rule value."},
        {"<size>Bytes()</size>", "Rule SIZE: syntax error in the rule value."},
    };
    for (const Case& c : cases) {
        ReportCapture capture;
        TRV_SearchRuleSize rule;
        EXPECT_EQ(ImportXml(&rule, c.Xml), 0) << c.Xml;
        EXPECT_TRUE(capture.Contains(c.Message)) << c.Xml;
    }
}

TEST(SearchRuleSize, ConfigurationObjectRoundTrip)
{
    auto source = MakeRuleSize(TRV_RULE_OP_NI, TRV_SIZE_UNITS_GBYTES, 5, 1ull << 40);
    TRV_ConfigObj object("Rule", nullptr);
    ASSERT_EQ(source->Serialize(&object), 1);
    EXPECT_STREQ(object.GetField("Name"), "SIZE");
    EXPECT_STREQ(object.GetField("RuleType"), "7");
    EXPECT_STREQ(object.GetField("Op"), "6");
    EXPECT_STREQ(object.GetField("Size2"), "1099511627776");
    TRV_SearchRuleSize copy;
    ASSERT_EQ(copy.Deserialize(&object), 1);
    EXPECT_EQ(copy.GetOperator(), TRV_RULE_OP_NI);
    EXPECT_EQ(copy.GetUnits(), TRV_SIZE_UNITS_GBYTES);
    EXPECT_EQ(copy.GetSize1(), 5u);
    EXPECT_EQ(copy.GetSize2(), 1ull << 40);

    // "Op" is left out for EQ; absent fields keep the current values.
    TRV_ConfigObj eq("Rule", nullptr);
    ASSERT_EQ(MakeRuleSize(TRV_RULE_OP_EQ, 1, 2)->Serialize(&eq), 1);
    EXPECT_EQ(eq.GetField("Op"), nullptr);
    eq.DeleteField("Size2");
    ASSERT_EQ(copy.Deserialize(&eq), 1);
    EXPECT_EQ(copy.GetOperator(), TRV_RULE_OP_NI);
    EXPECT_EQ(copy.GetSize1(), 2u);
    EXPECT_EQ(copy.GetSize2(), 1ull << 40);
}

TEST(SearchRuleSize, FileInfoFlagsAndFactory)
{
    uint32_t flags = 0x10;
    TRV_SearchRuleSize().GetFileInfoFlags(&flags);
    EXPECT_EQ(flags, 0x11u);

    TRV_SearchRuleFactory factory(nullptr, 1);
    std::unique_ptr<TRV_SearchRule> byName(factory.CreateRule("SIZE"));
    ASSERT_NE(byName, nullptr);
    EXPECT_NE(dynamic_cast<TRV_SearchRuleSize*>(byName.get()), nullptr);
    EXPECT_EQ(byName->GetRuleType(), 7u);
    EXPECT_STREQ(byName->GetRuleName(), "SIZE");
    std::unique_ptr<TRV_SearchRule> byType(factory.CreateRule(7u));
    ASSERT_NE(byType, nullptr);
    EXPECT_STREQ(byType->GetRuleName(), "SIZE");
}
