/*
 * Checks the rule that selects files by their attribute bits, first on made-up bit sets, then on
 * real files whose attributes are derived from the file system. An operator and a mask make up the
 * rule; they are set directly, read from XML or restored from a configuration object, and the
 * tests confirm that the forms agree. Matching also reports the names of the attributes that were
 * found.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "fs/TRV_FileAttributes.h"
#include "rules/kinds/TRV_SearchRuleAttr.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "support/ReportCapture.h"
#include "support/RuleKindTestSupport.h"
#include "support/TempDir.h"

namespace {

// Also used with values that differ from the expected ones, to give a rule a state that a later
// import or Deserialize has to overwrite.
std::unique_ptr<TRV_SearchRuleAttr> MakeRuleAttr(uint32_t op, uint32_t mask)
{
    auto rule = std::make_unique<TRV_SearchRuleAttr>();
    rule->SetOperator(op);
    rule->SetMask(mask);
    return rule;
}

constexpr uint32_t kHidden = TRV_FILE_ATTRIBUTE_HIDDEN;
constexpr uint32_t kSystem = TRV_FILE_ATTRIBUTE_SYSTEM;
constexpr uint32_t kReadOnly = TRV_FILE_ATTRIBUTE_READONLY;

// The bits stand in the same order as the names in kAllNames. A bit added here needs its name
// added there at the same place, or the export comparison fails.
constexpr uint32_t kAllNamed = 0x20 | 0x800 | 0x4000 | 0x2 | 0x80 | 0x1000 | 0x1 | 0x400 | 0x200 | 0x4 | 0x100;
// Alphabetical, not by bit value. Exports and descriptions use this order however the mask was put
// together, so SYSTEM | HIDDEN is written as "HIDDEN SYSTEM".
constexpr const char* kAllNames =
    "ARCHIVE COMPRESSED ENCRYPTED HIDDEN NORMAL OFFLINE READONLY REPARSE-POINT SPARSE-FILE SYSTEM TEMPORARY";

}  // namespace

TEST(SearchRuleAttr, WithEveryOrNoneOfTheChosenBits)
{
    struct Case {
        uint32_t Op;
        uint32_t Mask;
        uint32_t Attributes;
        bool Match;
    };
    // EQ needs all bits of the mask and NE needs none of them, so one is not the opposite of the
    // other: with a mask of HIDDEN and SYSTEM, a file that is just HIDDEN matches neither. Further
    // bits such as READONLY do not disturb EQ.
    const Case cases[] = {
        {TRV_RULE_OP_EQ, kHidden | kSystem, kHidden | kSystem, true},
        {TRV_RULE_OP_EQ, kHidden | kSystem, kHidden | kSystem | kReadOnly, true},
        {TRV_RULE_OP_EQ, kHidden | kSystem, kHidden, false},
        {TRV_RULE_OP_NE, kHidden | kSystem, kReadOnly, true},
        {TRV_RULE_OP_NE, kHidden | kSystem, kHidden, false},
        {TRV_RULE_OP_NE, kHidden | kSystem, kHidden | kSystem, false},
        {TRV_RULE_OP_EQ, 0, kHidden, true},  // an empty choice matches everything
        {TRV_RULE_OP_NE, 0, kHidden, true},
        {TRV_RULE_OP_EQ, 0, 0, true},
    };
    for (const Case& c : cases) {
        TRV_FileTask task;
        task.SetAttributes(c.Attributes);
        EXPECT_EQ(Matches(*MakeRuleAttr(c.Op, c.Mask), &task), c.Match)
            << "op " << c.Op << " mask " << c.Mask << " attributes " << c.Attributes;
    }
}

TEST(SearchRuleAttr, RealFiles)
{
    TempDir dir;
    const std::string plain = dir.WriteFile("plain.txt", "x");
    const std::string readOnly = dir.WriteFile("locked.txt", "x");
    // Without any write permission the file counts as READONLY; the plain file, left writable,
    // must not.
    ASSERT_EQ(chmod(readOnly.c_str(), 0444), 0);
    // A leading dot in the name is what makes a file HIDDEN here.
    const std::string hidden = dir.WriteFile(".profile", "x");
    const std::string link = dir / "link";
    // The link leads to the plain file, so REPARSE-POINT is found only if the attributes are those
    // of the link and not of its target.
    ASSERT_EQ(symlink(plain.c_str(), link.c_str()), 0);
    const std::string fifo = dir / "pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string sparse = dir.WriteFile("sparse.img", "");
    // Growing the file to 1 MiB without writing leaves a hole on file systems that support it. The
    // file then takes less space than its size says, and it no longer counts as NORMAL.
    ASSERT_EQ(truncate(sparse.c_str(), 1 << 20), 0);

    struct Case {
        std::string Path;
        const char* Value;  // rule XML value, operator EQ
        bool Match;
        const char* MatchData;
    };
    // The lower-case "hidden" is accepted as a value, but the match data gives the name in upper
    // case. A file that does not match leaves the match data empty.
    const Case cases[] = {
        {plain, "NORMAL", true, "NORMAL"},
        {plain, "READONLY", false, ""},
        {readOnly, "READONLY", true, "READONLY"},
        {hidden, "hidden", true, "HIDDEN"},
        {link, "REPARSE-POINT", true, "REPARSE-POINT"},
        {fifo, "SYSTEM", true, "SYSTEM"},
        {sparse, "SPARSE-FILE", true, "SPARSE-FILE"},
        {sparse, "NORMAL", false, ""},
    };
    for (const Case& c : cases) {
        TRV_FileTask task;
        ASSERT_TRUE(LoadTask(&task, c.Path)) << c.Path;
        TRV_SearchRuleAttr rule;
        ASSERT_EQ(ImportXml(&rule, std::string("<attr>") + c.Value + "</attr>"), 1);
        tagTRV_SEARCH_RESULT result{};
        ASSERT_EQ(Evaluate(rule, &task, &result), 1);
        EXPECT_EQ(result.State, c.Match ? TRV_SEARCH_STATE_MATCH : TRV_SEARCH_STATE_NO_MATCH)
            << c.Path << " " << c.Value;
        EXPECT_STREQ(result.MatchData, c.MatchData) << c.Path;
    }
}

TEST(SearchRuleAttr, DescriptionsAndXml)
{
    const std::string all = kAllNames;
    struct Case {
        uint32_t Op;
        uint32_t Mask;
        std::string Text;
        std::string Line;
    };
    const Case cases[] = {
        {TRV_RULE_OP_EQ, kSystem | kHidden, "With Attributes: HIDDEN SYSTEM", "<attr>HIDDEN SYSTEM</attr>"},
        {TRV_RULE_OP_NE, kReadOnly | 0x20, "Without Attributes: ARCHIVE READONLY",
         "<attr op='NE'>ARCHIVE READONLY</attr>"},
        {TRV_RULE_OP_EQ, kAllNamed, "With Attributes: " + all, "<attr>" + all + "</attr>"},
        // Bits without a name (DIRECTORY) are not written.
        {TRV_RULE_OP_EQ, TRV_FILE_ATTRIBUTE_DIRECTORY, "With Attributes: ", "<attr></attr>"},
    };
    for (const Case& c : cases) {
        auto rule = MakeRuleAttr(c.Op, c.Mask);
        char text[TRV_SEARCH_TEXT_SIZE];
        ASSERT_EQ(rule->BuildDescription(text, sizeof(text)), 1);
        EXPECT_EQ(text, c.Text);
        const std::string line = ExportLine(*rule);
        EXPECT_EQ(line, c.Line);
        // The DIRECTORY row exports an empty value, which the import refuses as missing, so that
        // line cannot be read back.
        if (c.Mask & kAllNamed) {
            // Starts with the other operator and a different mask. The lines for EQ carry no op
            // attribute, so the import must set EQ itself and replace the mask, not add to it.
            auto imported = MakeRuleAttr(TRV_RULE_OP_NE, kSystem);
            ASSERT_EQ(ImportXml(imported.get(), line), 1) << line;
            EXPECT_EQ(imported->GetOperator(), c.Op);
            EXPECT_EQ(imported->GetMask(), c.Mask);
        }
    }

    struct Bad {
        const char* Xml;
        const char* Message;
    };
    // One unknown name refuses the whole value, even next to a good one. Operators, unlike
    // attribute names, are case-sensitive: "ne" is refused where "NE" is accepted.
    const Bad bad[] = {
        {"<attr></attr>", "Rule ATTR: rule value is missing."},
        {"<attr>HIDDEN DIRECTORY</attr>", "Unsupported file attribute - DIRECTORY"},
        {"<attr op='GT'>HIDDEN</attr>", "Unsupported operator type - GT"},
        {"<attr op='ne'>HIDDEN</attr>", "Unsupported operator type - ne"},
    };
    for (const Bad& b : bad) {
        ReportCapture capture;
        TRV_SearchRuleAttr rule;
        EXPECT_EQ(ImportXml(&rule, b.Xml), 0) << b.Xml;
        EXPECT_TRUE(capture.Contains(b.Message)) << b.Xml;
    }
}

TEST(SearchRuleAttr, ConfigurationObjectRoundTripFlagsAndFactory)
{
    TRV_ConfigObj object("Rule", nullptr);
    ASSERT_EQ(MakeRuleAttr(TRV_RULE_OP_EQ, kHidden | kReadOnly)->Serialize(&object), 1);
    EXPECT_STREQ(object.GetField("Name"), "ATTR");
    EXPECT_STREQ(object.GetField("RuleType"), "11");
    // HIDDEN is 0x2 and READONLY 0x1, stored together as the decimal number 3.
    EXPECT_STREQ(object.GetField("Mask"), "3");
    EXPECT_STREQ(object.GetField("Operator"), "0");
    // Differs from the stored rule in both operator and mask, so the values checked below can only
    // come from the object.
    auto copy = MakeRuleAttr(TRV_RULE_OP_NE, 0);
    ASSERT_EQ(copy->Deserialize(&object), 1);
    EXPECT_EQ(copy->GetOperator(), TRV_RULE_OP_EQ);
    EXPECT_EQ(copy->GetMask(), kHidden | kReadOnly);

    // One bit is set beforehand to show that the rule adds its own 0x02 and keeps what others
    // asked for: 0x01 becomes 0x03.
    uint32_t flags = 0x01;
    copy->GetFileInfoFlags(&flags);
    EXPECT_EQ(flags, 0x03u);

    TRV_SearchRuleFactory factory(nullptr, 1);
    std::unique_ptr<TRV_SearchRule> rule(factory.CreateRule("ATTR"));
    ASSERT_NE(rule, nullptr);
    EXPECT_NE(dynamic_cast<TRV_SearchRuleAttr*>(rule.get()), nullptr);
    EXPECT_EQ(rule->GetRuleType(), 11u);
    // The number stored as RuleType must lead to the same kind of rule as the name does.
    std::unique_ptr<TRV_SearchRule> byType(factory.CreateRule(11u));
    ASSERT_NE(byType, nullptr);
    EXPECT_STREQ(byType->GetRuleName(), "ATTR");
}
