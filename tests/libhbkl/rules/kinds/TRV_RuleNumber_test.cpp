#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "rules/TRV_SearchRuleFactory.h"
#include "rules/kinds/TRV_RuleNumber.h"
#include "support/ReportCapture.h"
#include "support/RuleKindTestSupport.h"

namespace {

// A rule number that does not fit what the rule keeps, or that is negative,
// is refused with a message, in every kind of rule that reads numbers: it is
// never wrapped into a number that selects other files.
TEST(RuleNumber, EveryKindRefusesNumbersThatDoNotFit)
{
    struct Case {
        const char* Keyword;
        std::string Xml;
        const char* Message;  // nullptr: accepted
    } cases[] = {
        {"DEPTH", "<depth>4294967295</depth>", nullptr},
        {"DEPTH", "<depth>4294967296</depth>", "Rule DEPTH: number out of range - 4294967296"},
        {"DEPTH", "<depth op='IN'>1...4294967296</depth>", "Rule DEPTH: number out of range - 4294967296"},
        {"DEPTH", "<depth>-1</depth>", "Rule DEPTH: invalid number - -1"},
        {"DEPTH", "<depth>3x</depth>", "Rule DEPTH: invalid number - 3x"},
        {"NLENGTH", "<nlength>99999999999</nlength>", "Rule NLENGTH: number out of range - 99999999999"},
        {"PLENGTH", "<plength op='IN'>1...99999999999</plength>", "Rule PLENGTH: number out of range - 99999999999"},
        {"FLENGTH", "<flength op='LT'>-5</flength>", "Rule FLENGTH: invalid number - -5"},
        {"NLENGTH", "<nlength>260</nlength>", nullptr},
        {"MTIME", "<mtime op='LT'>Days(4294967297)</mtime>", "Rule MTIME: number out of range - 4294967297"},
        {"CTIME", "<ctime op='IN'>Hours(1...4294967296)</ctime>", "Rule CTIME: number out of range - 4294967296"},
        {"ATIME", "<atime op='GT'>Days(-1)</atime>", "Rule ATIME: invalid number - -1"},
        {"MTIME", "<mtime op='LT'>Days(4294967295)</mtime>", nullptr},
        {"SIZE", "<size op='GT'>KBytes(18446744073709551616)</size>", "Rule SIZE: number out of range - 18446744073709551616"},
        {"SIZE", "<size op='IN'>Bytes(1...-1)</size>", "Rule SIZE: invalid number - -1"},
        {"SIZE", "<size op='GT'>Bytes(18446744073709551615)</size>", nullptr},
        {"PATTERN", "<pattern pos='-1'>4D 5A</pattern>", "Rule PATTERN: invalid number - -1"},
        {"PATTERN", "<pattern pos='18446744073709551616'>4D 5A</pattern>",
         "Rule PATTERN: number out of range - 18446744073709551616"},
        {"PATTERN", "<pattern pos='18446744073709551615'>4D 5A</pattern>", nullptr},
        {"CMDEX", "<cmdex><commands><command timeout='-1'>cat</command></commands><set name='R'/></cmdex>",
         "Rule CMDEX: invalid number - -1"},
        {"CMDEX", "<cmdex><commands><command timeout='4294967296'>cat</command></commands><set name='R'/></cmdex>",
         "Rule CMDEX: number out of range - 4294967296"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Xml);
        TRV_SearchRuleFactory factory(nullptr, 1);
        std::unique_ptr<TRV_SearchRule> rule(factory.CreateRule(c.Keyword));
        ASSERT_NE(rule, nullptr);
        ReportCapture capture;
        const int ok = ImportXml(rule.get(), c.Xml);
        if (c.Message) {
            EXPECT_EQ(ok, 0);
            EXPECT_TRUE(capture.Contains(c.Message)) << c.Message;
        } else if (std::string(c.Keyword) != "CMDEX") {
            EXPECT_EQ(ok, 1);
        }
    }
}

TEST(RuleNumber, ThirtyTwoBitReader)
{
    uint32_t value = 9;
    EXPECT_EQ(TRV_ReadRuleNumber("DEPTH", "4294967295", &value), 1);
    EXPECT_EQ(value, 4294967295u);
    ReportCapture capture;
    EXPECT_EQ(TRV_ReadRuleNumber("DEPTH", "4294967296", &value), 0);
    EXPECT_EQ(value, 4294967295u);
    EXPECT_TRUE(capture.Contains("Rule DEPTH: number out of range - 4294967296"));
}

}  // namespace
