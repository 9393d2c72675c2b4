/*
 * Checks how the rule factory turns a keyword or a numeric type into a search rule object, using a
 * hand-written copy of the keyword table as the reference. The table is compared row by row first,
 * then the factory's registration list is walked to show that it follows the rows that have a
 * creator. Later tests create rules from those records by both keys, pass unknown keywords to the
 * factory and to a rule list, and drive registration directly through a subclass. Created rules
 * belong to the caller, so the tests hold them in unique_ptr or call Destroy.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "libhbkl/rules/RuleTestSupport.h"
#include "rules/kinds/TRV_SearchRuleName.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "rules/TRV_SearchRuleList.h"
#include "support/ReportCapture.h"

using namespace rules_test;

namespace {

// Opens the protected registration calls.
class OpenFactory : public TRV_SearchRuleFactory {
public:
    // Uses the same arguments as the plain factories in this suite, so the table is already
    // registered when a test calls Init or RegisterRule on top of it.
    OpenFactory() : TRV_SearchRuleFactory(nullptr, 1) {}
    using TRV_SearchRuleFactory::Init;
    using TRV_SearchRuleFactory::RegisterRule;
};

struct Keyword {
    const char* keyword;
    uint32_t type;
};

// The rule language in registration order.
const Keyword kKeywords[] = {
    {"EXTENSION", 6}, {"NAME", 1},     {"PATH", 2},     {"FULLNAME", 3},  {"DIRNAME", 4},   {"TOPDIR", 27},
    {"NAMEONLY", 5},  {"SIZE", 7},     {"PATTERN", 12}, {"HASH", 41},     {"CATEGORY", 14}, {"TEXT", 13},
    {"CMD", 25},      {"CMDEX", 26},   {"EXIF", 18},    {"ATIME", 8},     {"CTIME", 9},     {"MTIME", 10},
    {"ADATE", 15},    {"CDATE", 16},   {"MDATE", 17},   {"AWDAY", 38},    {"CWDAY", 39},    {"MWDAY", 40},
    {"AHOUR", 30},    {"CHOUR", 31},   {"MHOUR", 32},   {"USER", 21},     {"GROUP", 34},    {"UDOM", 36},
    {"GDOM", 37},     {"ATTR", 11},    {"DACL", 33},    {"NLENGTH", 22},  {"PLENGTH", 23},  {"FLENGTH", 24},
    {"EXTLENGTH", 42}, {"DEPTH", 28},  {"MATCH", 29},   {"PROGRAM", 35},  {"RULES", 0},
};

// Kinds that must be registered: the name, path, extension, length, depth
// and match rules and the nested list.
const std::set<std::string> kBuilt = {"EXTENSION", "NAME",    "PATH",    "FULLNAME",  "DIRNAME", "TOPDIR", "NAMEONLY",
                                      "NLENGTH",   "PLENGTH", "FLENGTH", "EXTLENGTH", "DEPTH",   "MATCH",  "RULES"};

}  // namespace

TEST(SearchRuleFactory, KeywordTableInRegistrationOrder)
{
    uint32_t count = 0;
    const TRV_SearchRuleFactory::KeywordEntry* table = TRV_SearchRuleFactory::GetKeywordTable(&count);
    // Has to be an ASSERT: the loop indexes kKeywords with the table's own count and would read
    // past the end if the lengths differed.
    ASSERT_EQ(count, sizeof(kKeywords) / sizeof(kKeywords[0]));
    for (uint32_t i = 0; i < count; ++i) {
        EXPECT_STREQ(table[i].Keyword, kKeywords[i].keyword) << i;
        EXPECT_EQ(table[i].RuleType, kKeywords[i].type) << i;
        // Rows outside kBuilt may have a creator or not; only a missing creator for a listed kind
        // fails.
        if (kBuilt.count(kKeywords[i].keyword)) {
            EXPECT_NE(table[i].Creator, nullptr) << kKeywords[i].keyword;
        }
    }

    // The registrations follow the table, each keyword and type once.
    TRV_SearchRuleFactory factory(nullptr, 1);
    EXPECT_EQ(factory.IsObjectValid(), 1u);
    std::set<std::string> keywords;
    std::set<uint32_t> types;
    uint32_t row = 0;
    for (auto* node = factory.GetRuleList()->GetHead(); node; node = node->m_Next) {
        // Rows with a null creator have no registration, so they are skipped before each
        // comparison. If only rows 0, 1 and 3 had creators, the third node would be compared with
        // row 3. A surplus node pushes row up to count and stops at the ASSERT below.
        while (row < count && !table[row].Creator)
            ++row;
        ASSERT_LT(row, count);
        EXPECT_STREQ(node->m_Item->RuleName, table[row].Keyword);
        EXPECT_STREQ(node->m_Name, table[row].Keyword);
        EXPECT_EQ(node->m_Item->RuleType, table[row].RuleType);
        // The second member of the insert result is false when the value was already in the set,
        // which is how a repeated keyword or type shows up.
        EXPECT_TRUE(keywords.insert(node->m_Item->RuleName).second);
        EXPECT_TRUE(types.insert(node->m_Item->RuleType).second);
        ++row;
    }
}

TEST(SearchRuleFactory, EveryRegisteredKeywordAndTypeMakesItsRule)
{
    TRV_SearchRuleFactory factory(nullptr, 1);
    for (auto* node = factory.GetRuleList()->GetHead(); node; node = node->m_Next) {
        const tagTRV_SEARCH_RULE_FACTORY* record = node->m_Item;
        // Each record is looked up by both of its keys, and the rule made by one key is checked
        // against the other, so a creator attached to the wrong row is noticed.
        std::unique_ptr<TRV_SearchRule> byName(factory.CreateRule(record->RuleName));
        ASSERT_TRUE(byName) << record->RuleName;
        EXPECT_EQ(byName->GetRuleType(), record->RuleType) << record->RuleName;
        EXPECT_STREQ(byName->GetRuleName(), record->RuleName);
        std::unique_ptr<TRV_SearchRule> byType(factory.CreateRule(record->RuleType));
        ASSERT_TRUE(byType) << record->RuleType;
        EXPECT_STREQ(byType->GetRuleName(), record->RuleName);
    }
}

TEST(SearchRuleFactory, LookupsByKeywordAndType)
{
    TRV_SearchRuleFactory factory(nullptr, 1);
    std::unique_ptr<TRV_SearchRule> list(factory.CreateRule("RULES"));
    ASSERT_TRUE(list);
    EXPECT_STREQ(list->GetRuleName(), "RULES");
    // A list fresh from the factory combines with AND and holds no rules.
    EXPECT_EQ(static_cast<TRV_SearchRuleList*>(list.get())->GetRuleLogic(), TRV_RULE_LOGIC_AND);
    EXPECT_EQ(static_cast<TRV_SearchRuleList*>(list.get())->GetRuleCount(), 0u);
    // Type 0 is a real kind, the nested list, so 0 cannot serve as a "no such type" value. The u
    // suffix matters too: a bare 0 converts equally well to an unsigned number and to a null
    // pointer, which makes the overload ambiguous.
    std::unique_ptr<TRV_SearchRule> byType(factory.CreateRule(0u));
    ASSERT_TRUE(byType);
    EXPECT_STREQ(byType->GetRuleName(), "RULES");

    // Keywords are matched with case, so only the upper-case spelling in the table is found; a
    // null keyword gives a null rule as well.
    EXPECT_EQ(factory.CreateRule("name"), nullptr);
    EXPECT_EQ(factory.CreateRule("Name"), nullptr);
    EXPECT_EQ(factory.CreateRule(static_cast<const char*>(nullptr)), nullptr);
    std::unique_ptr<TRV_SearchRule> name(factory.CreateRule("NAME"));
    EXPECT_EQ(name->GetRuleType(), 1u);
    std::unique_ptr<TRV_SearchRule> nameOnly(factory.CreateRule("NAMEONLY"));
    EXPECT_EQ(nameOnly->GetRuleType(), 5u);
    // 19 and 20 are gaps inside the range of table types, and 43 is one past the highest, 42.
    for (uint32_t type : {19u, 20u, 43u})
        EXPECT_EQ(factory.CreateRule(type), nullptr) << type;
}

TEST(SearchRuleFactory, KeywordsWithoutCreatorAreRefused)
{
    // Rows of kinds this library does not build yet, and a keyword that is
    // no keyword at all, are unknown: a list refuses them by name.
    std::vector<std::string> refused = {"NOSUCH"};
    uint32_t count = 0;
    const TRV_SearchRuleFactory::KeywordEntry* table = TRV_SearchRuleFactory::GetKeywordTable(&count);
    for (uint32_t i = 0; i < count; ++i) {
        if (!table[i].Creator)
            refused.push_back(table[i].Keyword);
    }
    TRV_SearchRuleFactory factory(nullptr, 1);
    TRV_SearchRuleList list;
    for (const std::string& keyword : refused) {
        EXPECT_EQ(factory.IsRuleRegistered(keyword.c_str()), 0) << keyword;
        EXPECT_EQ(factory.CreateRule(keyword.c_str()), nullptr) << keyword;
        ReportCapture capture;
        TRV_SearchRule* rule = nullptr;
        EXPECT_EQ(list.AddRule(&factory, keyword.c_str(), &rule), 0);
        EXPECT_TRUE(capture.Contains("TRV_SearchRuleList::AddRule: Invalid rule name - " + keyword)) << keyword;
    }
    // One list takes all the refused keywords, so a count of zero here shows that none of them
    // left a rule behind.
    EXPECT_EQ(list.GetRuleCount(), 0u);
}

TEST(SearchRuleFactory, RegistrationErrors)
{
    OpenFactory factory;
    // Baseline for the refusals below: a failed registration must not change the number of
    // records.
    const uint32_t before = factory.GetRuleList()->Count();
    {
        ReportCapture capture;
        EXPECT_EQ(factory.RegisterRule("EXTENSION", 6, &TRV_SearchRuleFactory::CreateRuleExt), 0);
        EXPECT_TRUE(capture.Contains("TRV_SearchRuleFactory::RegisterRule: Duplicate rule name - EXTENSION"));
        EXPECT_EQ(factory.RegisterRule("", 6, &TRV_SearchRuleFactory::CreateRuleExt), 0);
        EXPECT_EQ(factory.RegisterRule(nullptr, 6, &TRV_SearchRuleFactory::CreateRuleExt), 0);
        EXPECT_TRUE(capture.Contains("TRV_SearchRuleFactory::RegisterRule: Invalid rule name"));
    }
    EXPECT_EQ(factory.GetRuleList()->Count(), before);
    {
        // Registering the table again stops at its first keyword.
        ReportCapture capture;
        // EXTENSION is the first row and is already registered, so Init fails before it has added
        // anything and the count stays the same.
        EXPECT_EQ(factory.Init(1), 0);
        EXPECT_TRUE(capture.Contains("Unable to register rule - EXTENSION"));
        EXPECT_EQ(factory.GetRuleList()->Count(), before);
    }
    // A keyword differing only in case is another keyword.
    EXPECT_EQ(factory.RegisterRule("Extension", 6, &TRV_SearchRuleFactory::CreateRuleExt), 1);
    // Type 6 now belongs to two records, so the keyword has to be unique but the type does not.
    EXPECT_EQ(factory.GetRuleList()->Count(), before + 1);
    std::unique_ptr<TRV_SearchRule> rule(factory.CreateRule("Extension"));
    ASSERT_TRUE(rule);
    EXPECT_STREQ(rule->GetRuleName(), "EXTENSION");  // the kind sets its own keyword
    // Clearing drops the registrations, after which even a table keyword is unknown.
    EXPECT_EQ(factory.ClearAll(), 1);
    EXPECT_EQ(factory.GetRuleList()->Count(), 0u);
    EXPECT_EQ(factory.CreateRule("NAME"), nullptr);
}

TEST(SearchRuleFactory, RulesOutliveTheFactory)
{
    // A raw pointer declared outside the inner block, because the rule has to survive the
    // factory's destruction at the end of that block.
    TRV_SearchRule* rule = nullptr;
    {
        TRV_SearchRuleFactory factory(nullptr, 1);
        rule = factory.CreateRule("NAME");
    }
    ASSERT_NE(rule, nullptr);
    auto* name = static_cast<TRV_SearchRuleName*>(rule);
    name->SetValue("a.txt");
    // The value is lower case and the file name upper case, so the name rule ignores case unless
    // told otherwise.
    EXPECT_TRUE(Matches(*rule, "/d/A.TXT"));
    rule->Destroy();
}
