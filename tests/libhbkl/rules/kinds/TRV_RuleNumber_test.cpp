/*
 * Feeds rules with numbers, operators and units at and beyond their limits, and checks that what
 * does not fit is refused with a message that names the rule and the value. Rules are made by
 * keyword through the factory, then filled from XML or from a stored configuration object. The
 * stored-form test first proves that a good rule survives both forms, then damages one field and
 * expects the read to fail. The last test calls the 32-bit reader directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "configobj/TRV_ConfigObj.h"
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
    // The rows sit on both sides of a limit. A depth of 4294967295 is accepted and 4294967296
    // refused, as it would wrap to 0 in 32 bits; Days(4294967297) would likewise become 1 day.
    // Sizes and pattern positions hold 64 bits, so their limit is 18446744073709551615. In ranges
    // the upper number is checked too. Negative numbers and trailing letters count as invalid, not
    // as out of range.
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
        // Created just before the import, so that what it holds comes from this row's XML.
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

// The stored form takes only the operators and units the XML form takes, so
// that every rule read from either exports to a form that reads back.
TEST(RuleNumber, StoredOperatorsAndUnitsAreCheckedLikeTheXmlForm)
{
    // Xml is a valid rule to start from; Field is the stored key whose value is then replaced by
    // Bad. The value 4294967295 fits in 32 bits, so it must be refused as an operator and not as a
    // number. Units are checked for TODAY as well, although its XML names no unit.
    struct Case {
        const char* Keyword;
        const char* Xml;
        const char* Field;
        const char* Bad;
        const char* Message;
    } cases[] = {
        {"DEPTH", "<depth op='GT'>3</depth>", "Op", "9", "Rule DEPTH: unsupported operator - 9"},
        {"NLENGTH", "<nlength op='LT'>20</nlength>", "Op", "4294967295", "Rule NLENGTH: unsupported operator - 4294967295"},
        {"SIZE", "<size op='GT'>KBytes(5)</size>", "Op", "12", "Rule SIZE: unsupported operator - 12"},
        {"SIZE", "<size op='GT'>KBytes(5)</size>", "Units", "4", "Rule SIZE: invalid units - 4"},
        {"MTIME", "<mtime op='LT'>Days(7)</mtime>", "Op", "19", "Rule MTIME: unsupported operator - 19"},
        {"MTIME", "<mtime op='LT'>Days(7)</mtime>", "Units", "7", "Rule MTIME: invalid units - 7"},
        {"MTIME", "<mtime>TODAY</mtime>", "Units", "99", "Rule MTIME: invalid units - 99"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Xml) + " " + c.Field + "=" + c.Bad);
        TRV_SearchRuleFactory factory(nullptr, 1);
        std::unique_ptr<TRV_SearchRule> rule(factory.CreateRule(c.Keyword));
        ASSERT_EQ(ImportXml(rule.get(), c.Xml), 1);
        TRV_ConfigObj stored("Rule", nullptr);
        ASSERT_EQ(rule->Serialize(&stored), 1);

        // As stored, it reads back and exports to XML that reads back.
        std::unique_ptr<TRV_SearchRule> copy(factory.CreateRule(c.Keyword));
        ASSERT_EQ(copy->Deserialize(&stored), 1);
        // Rules are compared by their exported lines, which shows that nothing the XML form
        // carries was lost in storage.
        EXPECT_EQ(ExportLine(*copy), ExportLine(*rule));
        std::unique_ptr<TRV_SearchRule> again(factory.CreateRule(c.Keyword));
        EXPECT_EQ(ImportXml(again.get(), ExportLine(*copy)), 1);

        // The good value is removed first, so that the object holds just the bad one under this
        // key and the read cannot pick up the old one.
        stored.DeleteField(c.Field);
        ASSERT_EQ(stored.AddField(c.Field, c.Bad, 1), 1);
        // A fresh rule, so that no value from the earlier successful reads can hide the failure.
        std::unique_ptr<TRV_SearchRule> damaged(factory.CreateRule(c.Keyword));
        ReportCapture capture;
        EXPECT_EQ(damaged->Deserialize(&stored), 0);
        EXPECT_TRUE(capture.Contains(c.Message)) << c.Message;
    }
}

TEST(RuleNumber, ThirtyTwoBitReader)
{
    // A start value that differs from the expected result, so the first check proves that the
    // reader wrote to it.
    uint32_t value = 9;
    EXPECT_EQ(TRV_ReadRuleNumber("DEPTH", "4294967295", &value), 1);
    EXPECT_EQ(value, 4294967295u);
    ReportCapture capture;
    EXPECT_EQ(TRV_ReadRuleNumber("DEPTH", "4294967296", &value), 0);
    // The refused read leaves the output alone: it still holds the number from the successful
    // call, neither 0 nor a wrapped value.
    EXPECT_EQ(value, 4294967295u);
    EXPECT_TRUE(capture.Contains("Rule DEPTH: number out of range - 4294967296"));
}

}  // namespace
