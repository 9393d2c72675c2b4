// Category names read back into rules: per classification mode, the rule
// kind, operator and values a name becomes; the names that end a build
// (rules added before stay) and those that are skipped; the custom rule
// categories with "Other Files"; the named copies for an output set; the
// composite list of the batch exports.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/TRV_HbkConfigUser.h"
#include "engine/TRV_CategoryClassifier.h"
#include "engine/TRV_CategoryRuleBuilder.h"
#include "rules/TRV_SearchRuleClock.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "rules/TRV_SearchRuleList.h"
#include "rules/TRV_SearchRuleSet.h"
#include "rules/kinds/TRV_SearchRuleAttr.h"
#include "rules/kinds/TRV_SearchRuleClass.h"
#include "rules/kinds/TRV_SearchRuleExt.h"
#include "rules/kinds/TRV_SearchRuleLength.h"
#include "rules/kinds/TRV_SearchRuleName.h"
#include "rules/kinds/TRV_SearchRuleTime.h"
#include "rules/kinds/TRV_SearchRuleUser.h"

namespace {

// "type op value1 value2" of a rule the builders make.
std::string Describe(const TRV_SearchRule* rule)
{
    // The numeric type comes first, so expected texts such as "6 0 [DAT]" pin the values of the
    // rule type and operator constants as well as the rule.
    const uint32_t type = rule->GetRuleType();
    std::string out = std::to_string(type) + " ";
    switch (type) {
    case TRV_RULE_TYPE_EXTENSION: {
        // The casts in this switch are unchecked: the type number alone decides the class, so a
        // type listed under the wrong case would be read as a foreign object.
        auto* r = static_cast<const TRV_SearchRuleExt*>(rule);
        return out + std::to_string(r->GetOperator()) + " [" + r->GetExtData() + "]";
    }
    case TRV_RULE_TYPE_SIZE: {
        // Zero-filled, so the text is a terminated string even if nothing is written to it.
        char text[512] = {};
        rule->BuildDescription(text, sizeof(text));
        return out + text;
    }
    case TRV_RULE_TYPE_ATIME:
    case TRV_RULE_TYPE_CTIME:
    case TRV_RULE_TYPE_MTIME: {
        auto* r = static_cast<const TRV_SearchRuleTime*>(rule);
        // For example "8 5 2 7 u0" reads as type 8, operator 5, values 2 and 7, units 0.
        return out + std::to_string(r->GetOperator()) + " " + std::to_string(r->GetTime1()) + " " +
               std::to_string(r->GetTime2()) + " u" + std::to_string(r->GetUnits());
    }
    case TRV_RULE_TYPE_ADATE:
    case TRV_RULE_TYPE_CDATE:
    case TRV_RULE_TYPE_MDATE:
    case TRV_RULE_TYPE_AHOUR:
    case TRV_RULE_TYPE_CHOUR:
    case TRV_RULE_TYPE_MHOUR: {
        auto* r = static_cast<const TRV_SearchRuleClock*>(rule);
        // The blank before the second time stays when that time is empty, which is why texts such
        // as "16 0 2016/03/00 " end in a blank.
        return out + std::to_string(r->GetOperator()) + " " + r->GetTime1() + " " + r->GetTime2();
    }
    case TRV_RULE_TYPE_USER: {
        auto* r = static_cast<const TRV_SearchRuleUser*>(rule);
        // Appending a null pointer to a std::string is undefined, so a null value is shown as
        // empty brackets, the same as an empty one.
        return out + "[" + (r->GetValue() ? r->GetValue() : "") + "]";
    }
    case TRV_RULE_TYPE_CATEGORY: {
        auto* r = static_cast<const TRV_SearchRuleClass*>(rule);
        return out + r->GetModuleName() + "|" + r->GetGroupName() + "|" + r->GetDisplayName();
    }
    case TRV_RULE_TYPE_ATTR:
        return out + std::to_string(static_cast<const TRV_SearchRuleAttr*>(rule)->GetMask());
    case TRV_RULE_TYPE_TOPDIR: {
        auto* r = static_cast<const TRV_SearchRuleName*>(rule);
        return out + std::to_string(r->GetOperator()) + " [" + r->GetValue() + "]";
    }
    case TRV_RULE_TYPE_FLENGTH: {
        auto* r = static_cast<const TRV_SearchRuleLength*>(rule);
        return out + std::to_string(r->GetOperator()) + " " + std::to_string(r->GetLength1());
    }
    case TRV_RULE_TYPE_LIST: {
        auto* r = static_cast<const TRV_SearchRuleList*>(rule);
        // A nested list shows its logic and its rule count but not its members; a test that cares
        // about them has to describe the nested list itself.
        return out + "logic " + std::to_string(r->GetRuleLogic()) + " of " + std::to_string(r->GetRuleCount());
    }
    default:
        // The "?" makes a type without a case of its own fail the comparison visibly.
        return out + "?";
    }
}

std::vector<std::string> DescribeAll(const TRV_SearchRuleList& list)
{
    std::vector<std::string> out;
    // The list order is kept, so comparing the result checks the order of the rules too.
    for (auto* node = list.GetRuleList()->GetHead(); node; node = node->m_Next)
        out.push_back(Describe(node->m_Item));
    return out;
}

// The order of the members matters: Custom and Builder take the addresses of members declared
// above them, so those must be constructed earlier and destroyed later. googletest makes a new
// fixture for each test, so no rules carry over.
struct BuilderFixture : ::testing::Test {
    TRV_HbkConfigUser User{nullptr, nullptr};
    TRV_SearchRuleList Filter;
    TRV_SearchRuleSet Custom{&User};
    TRV_CategoryRuleBuilder Builder{&User, &Filter, &Custom};
};

struct NameCase {
    uint32_t Mode;
    const char* Name;
    // The text Describe should give, or null where the name must not become a rule.
    const char* Rule;
};

TEST_F(BuilderFixture, EachCategoryNameBecomesItsRule)
{
    // Size classes exclude their upper bound: 1 KB ends the range at 1023 bytes. Ages are counted
    // in days, with 30 to a month and 365 to a year, so "1 - 3 Months" gives 30 and 90 and "10
    // Years" gives 3650. Dates put 00 for a part the name lacks, as in 2016/03/00. An hour runs to
    // its last second, 23:59:59. User and directory names come out in upper case.
    const NameCase cases[] = {
        {TRV_CLS_MODE_EXTENSION, "DAT Files", "6 0 [DAT]"},
        {TRV_CLS_MODE_EXTENSION, "NOEXT Files", "6 0 []"},
        {TRV_CLS_MODE_PLUGIN, "Documents, Books and Help Files",
         "14 Default File Classification Plugin|Documents, Books and Help Files|Documents, Books and Help Files"},
        {TRV_CLS_MODE_SIZE, "Zero-Length Files", "7 Files With Size Equals 0 Bytes"},
        {TRV_CLS_MODE_SIZE, "Tiny Files (1 Byte ... 1 KB)", "7 Files With Size In Range 1 To 1023 Bytes"},
        {TRV_CLS_MODE_SIZE, "Huge Files (More Than 1 GB)", "7 Files With Size More or Equal 1073741824 Bytes"},
        {TRV_CLS_MODE_USER, "john", "21 [JOHN]"},
        {TRV_CLS_MODE_CTIME, "Created Today", "9 0 0 0 u0"},
        {TRV_CLS_MODE_CTIME, "Created Yesterday", "9 0 1 0 u0"},
        {TRV_CLS_MODE_MTIME, "Last Modified 1 - 3 Months Ago", "10 5 30 90 u0"},
        {TRV_CLS_MODE_ATIME, "Last Accessed 2 - 7 Days Ago", "8 5 2 7 u0"},
        {TRV_CLS_MODE_ATIME, "Last Accessed More Than 10 Years Ago", "8 2 3650 0 u0"},
        {TRV_CLS_MODE_MTIME, "Last Modified in the Future", "10 18 0 0 u0"},
        {TRV_CLS_MODE_CDATE, "Created Mar-2016", "16 0 2016/03/00 "},
        {TRV_CLS_MODE_ADATE, "Last Accessed Dec-1999", "15 0 1999/12/00 "},
        {TRV_CLS_MODE_AYEAR, "Last Accessed 2016", "15 0 2016/00/00 "},
        {TRV_CLS_MODE_CYEAR, "Created 2001", "16 0 2001/00/00 "},
        {TRV_CLS_MODE_MHOUR, "Last Modified From 23:00 To 23:59", "32 5 23:00:00 23:59:59"},
        {TRV_CLS_MODE_CHOUR, "Created From 07:00 To 07:59", "31 5 07:00:00 07:59:59"},
        {TRV_CLS_MODE_ATTRIBUTES, "HIDDEN", "11 2"},
        {TRV_CLS_MODE_ATTRIBUTES, "READONLY", "11 1"},
        {TRV_CLS_MODE_DIRECTORY, "Photos", "27 0 [PHOTOS]"},
        {TRV_CLS_MODE_LFN, "Long File Name", "24 2 260"},
        {TRV_CLS_MODE_LFN, "Normal File Name", "24 3 260"},
    };
    for (const NameCase& c : cases) {
        // All names share the assertions below, so the trace is what tells which one failed.
        SCOPED_TRACE(c.Name);
        // Starts from an empty filter, so that the comparison with a single text sees the rule of
        // this name alone.
        Filter.ClearAll();
        // A name that does not build ends the whole test here, while the two checks after it let
        // the loop go on.
        ASSERT_EQ(Builder.Build(c.Mode, {c.Name}, nullptr), 1);
        EXPECT_EQ(Filter.GetRuleLogic(), TRV_RULE_LOGIC_OR);
        EXPECT_EQ(DescribeAll(Filter), std::vector<std::string>{c.Rule});
    }
}

TEST_F(BuilderFixture, SeveralRowsAreOneRuleEachUnderOr)
{
    ASSERT_EQ(Builder.Build(TRV_CLS_MODE_CTIME, {"Created Today", "Created Yesterday"}, nullptr), 1);
    // Both rules have operator 0 and differ in the day count, 0 for today and 1 for yesterday;
    // they follow the order of the names.
    EXPECT_EQ(DescribeAll(Filter), (std::vector<std::string>{"9 0 0 0 u0", "9 0 1 0 u0"}));
    Filter.ClearAll();
    // No selected row: nothing added, not an error.
    EXPECT_EQ(Builder.Build(TRV_CLS_MODE_EXTENSION, {}, nullptr), 1);
    EXPECT_EQ(Filter.GetRuleCount(), 0u);
}

TEST_F(BuilderFixture, UnreadableNamesEndTheBuildKeepingEarlierRules)
{
    const NameCase cases[] = {
        {TRV_CLS_MODE_EXTENSION, "", nullptr},
        {TRV_CLS_MODE_SIZE, "Enormous Files", nullptr},
        {TRV_CLS_MODE_CTIME, "Created", nullptr},
        {TRV_CLS_MODE_MTIME, "Last Modified Last Week", nullptr},
        {TRV_CLS_MODE_MTIME, "Last Modified 1 - 3 Fortnights Ago", nullptr},
        {TRV_CLS_MODE_MTIME, "Last Modified More Than", nullptr},
        {TRV_CLS_MODE_CDATE, "Created Foo-2016", nullptr},
        {TRV_CLS_MODE_CDATE, "Created Mar-", nullptr},
        {TRV_CLS_MODE_MYEAR, "Last Modified", nullptr},
        {TRV_CLS_MODE_AHOUR, "Last Accessed From", nullptr},
        {TRV_CLS_MODE_AHOUR, "Last Accessed From 99:00 To 99:59", nullptr},
        {TRV_CLS_MODE_CWDAY, "anything", nullptr},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Filter.ClearAll();
        // The size case puts a readable name in front of the bad one, so its failed build must
        // leave one rule behind; the other cases have nothing before the bad name and must leave
        // none.
        const char* first = c.Mode == TRV_CLS_MODE_SIZE ? "Zero-Length Files" : nullptr;
        std::vector<std::string> names;
        if (first)
            names.push_back(first);
        names.push_back(c.Name);
        EXPECT_EQ(Builder.Build(c.Mode, names, nullptr), 0);
        EXPECT_EQ(Filter.GetRuleCount(), first ? 1u : 0u);
    }
}

TEST_F(BuilderFixture, UnknownAttributesAndLengthNamesAreSkipped)
{
    // The unknown name stands first: the mask 4 of "SYSTEM" can only appear if the build went on
    // after it.
    ASSERT_EQ(Builder.Build(TRV_CLS_MODE_ATTRIBUTES, {"SHINY", "SYSTEM"}, nullptr), 1);
    EXPECT_EQ(DescribeAll(Filter), std::vector<std::string>{"11 4"});
    Filter.ClearAll();
    // A result of 1 therefore does not promise that the filter holds a rule.
    ASSERT_EQ(Builder.Build(TRV_CLS_MODE_LFN, {"Middling File Name"}, nullptr), 1);
    EXPECT_EQ(Filter.GetRuleCount(), 0u);
}

TEST_F(BuilderFixture, CustomRuleCategoriesCopyTheirListsAndOtherFilesIsNoneOfThem)
{
    // An empty custom set: "Other Files" adds nothing.
    ASSERT_EQ(Builder.Build(TRV_CLS_MODE_RULES, {"Other Files"}, nullptr), 1);
    EXPECT_EQ(Filter.GetRuleCount(), 0u);

    TRV_SearchRuleFactory factory(&User, 1);
    for (const char* name : {"Pictures", "Music"}) {
        TRV_SearchRuleList* list = nullptr;
        ASSERT_EQ(Custom.AddRuleList(name, &list), 1);
        TRV_SearchRule* rule = nullptr;
        ASSERT_EQ(list->AddRule(&factory, TRV_RULE_TYPE_EXTENSION, &rule, TRV_RULE_APPEND, TRV_RULE_NEXT_ID), 1);
        // Pictures gets JPG and Music gets MP3, so the checks below can tell which list was taken.
        static_cast<TRV_SearchRuleExt*>(rule)->SetExtData(name[0] == 'P' ? "JPG" : "MP3");
        static_cast<TRV_SearchRuleExt*>(rule)->ParseExtensions();
    }
    TRV_SearchRuleSet output(&User);
    // A name no longer in the set (deleted or renamed) adds nothing.
    ASSERT_EQ(Builder.Build(TRV_CLS_MODE_RULES, {"Music", "Videos", "Other Files"}, &output), 1);
    // The first entry is Music with its one rule. The second is "Other Files", a list of logic 3
    // over both custom lists; "Videos" left no entry.
    ASSERT_EQ(DescribeAll(Filter), (std::vector<std::string>{"0 logic 1 of 1", "0 logic 3 of 2"}));
    // Following m_Next without a test relies on the assertion above, which ends the test unless
    // there are two entries.
    auto* nor = static_cast<const TRV_SearchRuleList*>(Filter.GetRuleList()->GetHead()->m_Next->m_Item);
    // Every custom list is in here, Pictures too, although it was not among the selected names.
    EXPECT_EQ(DescribeAll(*nor), (std::vector<std::string>{"0 logic 1 of 1", "0 logic 1 of 1"}));
    auto* music = static_cast<const TRV_SearchRuleList*>(Filter.GetRuleList()->GetHead()->m_Item);
    EXPECT_EQ(DescribeAll(*music), std::vector<std::string>{"6 0 [MP3]"});
    // Two for three names: the unknown "Videos" gets no empty list in the output set either.
    EXPECT_EQ(output.Count(), 2u);
    EXPECT_TRUE(output.IsRuleListExists("Music"));
    EXPECT_TRUE(output.IsRuleListExists("Other Files"));
}

TEST_F(BuilderFixture, OutputSetGetsOneNamedCopyPerCategory)
{
    TRV_SearchRuleSet output(&User);
    ASSERT_EQ(Builder.Build(TRV_CLS_MODE_SIZE, {"Zero-Length Files", "Small Files (1 KB ... 100 KB)"}, &output), 1);
    ASSERT_EQ(output.Count(), 2u);
    // The copy is found under the full category name, including the range in parentheses.
    auto* small = output.GetListItem("Small Files (1 KB ... 100 KB)");
    ASSERT_NE(small, nullptr);
    // 1 KB is 1024 and 100 KB is 102400, which is excluded, hence 102399.
    EXPECT_EQ(DescribeAll(*small->m_Item), std::vector<std::string>{"7 Files With Size In Range 1024 To 102399 Bytes"});
}

TEST_F(BuilderFixture, CompositeRulesAreTheRulesAndTheFilter)
{
    ASSERT_EQ(Builder.Build(TRV_CLS_MODE_EXTENSION, {"DAT Files", "TXT Files"}, nullptr), 1);
    TRV_SearchRuleList rules;
    TRV_SearchRuleFactory factory(&User, 1);
    TRV_SearchRule* rule = nullptr;
    // The size rule gets no values, since only its presence is counted below.
    ASSERT_EQ(rules.AddRule(&factory, TRV_RULE_TYPE_SIZE, &rule, TRV_RULE_APPEND, TRV_RULE_NEXT_ID), 1);
    TRV_SearchRuleList output;
    TRV_SearchRule* stale = nullptr;
    // A rule left in the output beforehand must be gone afterwards: the final comparison has no
    // entry of the user type.
    ASSERT_EQ(output.AddRule(&factory, TRV_RULE_TYPE_USER, &stale, TRV_RULE_APPEND, TRV_RULE_NEXT_ID), 1);
    ASSERT_EQ(TRV_CategoryRuleBuilder::ClsBuildCompositeRules(&User, &output, &rules, &Filter), 1);
    EXPECT_EQ(output.GetRuleLogic(), TRV_RULE_LOGIC_AND);
    // The first entry is the list with the size rule, the second the filter with its two extension
    // rules. Joined by AND, a file has to pass both.
    EXPECT_EQ(DescribeAll(output), (std::vector<std::string>{"0 logic 1 of 1", "0 logic 0 of 2"}));
}

}  // namespace

// A size name that is no size class fails the build, unless the builder is
// told to pass such names over; owner names can fill a name list instead.
TEST_F(BuilderFixture, UnknownSizesAndOwnerNameLists)
{
    EXPECT_EQ(Builder.Build(TRV_CLS_MODE_SIZE, {"Huge Filez"}, nullptr), 0);
    Filter.ClearAll();
    // The switch is set on the builder, not passed to a build, so it holds for the call below.
    Builder.SetSkipUnknownSizes(1);
    ASSERT_EQ(Builder.Build(TRV_CLS_MODE_SIZE, {"Huge Filez", "Zero-Length Files"}, nullptr), 1);
    EXPECT_EQ(Filter.GetRuleCount(), 1u);

    TRV_List<uint32_t> users;
    // An entry already in the list shows that the names replace the content instead of being added
    // to it, as the count is 2 and not 3.
    users.AddItemToTail(1u, "old");
    ASSERT_EQ(TRV_CategoryRuleBuilder::ClsBuildFilterUserNames({"root", "Unknown"}, &users), 1);
    ASSERT_EQ(users.Count(), 2u);
    EXPECT_STREQ(users.GetHead()->m_Name, "root");
    EXPECT_STREQ(users.GetHead()->m_Next->m_Name, "Unknown");
}
