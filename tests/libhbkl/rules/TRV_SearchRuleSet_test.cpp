/*
 * Checks a collection of rule lists addressed by name: adding, copying, deleting, and the
 * configuration object form. Names are the keys, so a name already in use is refused by the three
 * ways of adding a list: empty, copied from another list, or built around one rule. Lists handed
 * back through the pointer arguments stay inside the set, and the tests go on editing them there
 * before they store or compare the set.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "libhbkl/rules/RuleTestSupport.h"
#include "rules/kinds/TRV_SearchRuleExt.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "rules/TRV_SearchRuleSet.h"
#include "support/ReportCapture.h"

using namespace rules_test;

namespace {

// Joins each list as "name=xml;" in the set's own order, so one string comparison covers names,
// contents and order together.
std::string Names(const TRV_SearchRuleSet& set)
{
    std::string names;
    for (auto* node = set.GetHead(); node; node = node->m_Next)
        names += std::string(node->m_Name) + "=" + ExportLines(*node->m_Item) + ";";
    return names;
}

}  // namespace

TEST(SearchRuleSet, AddsNamedListsOnce)
{
    TRV_SearchRuleSet set(nullptr);
    TRV_SearchRuleList* list = nullptr;
    ASSERT_EQ(set.AddRuleList("Images", &list), 1);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(set.IsRuleListExists("Images"), 1);
    EXPECT_EQ(set.IsRuleListExists("images"), 0);
    ReportCapture capture;
    TRV_SearchRuleList* second = nullptr;
    EXPECT_EQ(set.AddRuleList("Images", &second), 0);
    EXPECT_TRUE(capture.Contains("TRV_SearchRuleSet::AddRuleList: the specified name already exists - Images"));
    // A refused call leaves the caller's pointer as it was, here still null.
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(set.Count(), 1u);
    ASSERT_EQ(set.AddRuleList("images", &second), 1);  // names are case-sensitive
    EXPECT_EQ(set.Count(), 2u);
}

TEST(SearchRuleSet, CopiesOfListsAndRules)
{
    TRV_SearchRuleFactory factory(nullptr, 1);
    TRV_SearchRuleList source;
    source.SetRuleLogic(TRV_RULE_LOGIC_OR);
    TRV_SearchRule* rule = nullptr;
    source.AddRule(&factory, "MATCH", &rule);

    TRV_SearchRuleSet set(nullptr);
    ASSERT_EQ(set.AddRuleList("Copy", &source), 1);
    TRV_SearchRuleList* copy = nullptr;
    ASSERT_EQ(set.GetItem("Copy", &copy), 1);
    // The set holds its own copy, so the source list on the stack can go away without touching the
    // set.
    EXPECT_NE(copy, &source);
    EXPECT_EQ(ExportLines(*copy), ExportLines(source));

    TRV_SearchRuleExt ext;
    ext.SetOperator(TRV_RULE_OP_NE);
    ext.SetExtData("jpg png");
    ext.ParseExtensions();
    ext.SetRuleId(12);
    // This form wraps one rule in a new list of its own. The rule passed in is only a model: the
    // list holds a new rule made through the factory.
    ASSERT_EQ(set.AddRuleList("Pictures", &factory, &ext), 1);
    TRV_SearchRuleList* pictures = nullptr;
    ASSERT_EQ(set.GetItem("Pictures", &pictures), 1);
    ASSERT_EQ(pictures->GetRuleCount(), 1u);
    TRV_SearchRule* made = pictures->GetRuleList()->GetHead()->m_Item;
    // The source's id 12 is not carried over. Ids belong to the list, and the first rule of a new
    // list gets 0.
    EXPECT_EQ(made->GetRuleId(), 0u);
    EXPECT_EQ(made->GetParent(), pictures);
    // The data was set as "jpg png" and comes out in upper case, with the NE operator kept.
    EXPECT_EQ(ExportLines(*made), "<extension op='NE'>JPG PNG</extension>");

    // A name in use fails before anything is made.
    EXPECT_EQ(set.AddRuleList("Pictures", &factory, &ext), 0);
    EXPECT_EQ(set.AddRuleList("Copy", &source), 0);
    EXPECT_EQ(set.Count(), 2u);
}

TEST(SearchRuleSet, DeleteAndClear)
{
    TRV_SearchRuleSet set(nullptr);
    TRV_SearchRuleList* list = nullptr;
    set.AddRuleList("A", &list);
    set.AddRuleList("B", &list);
    {
        ReportCapture capture;
        EXPECT_EQ(set.DeleteRuleList("C"), 0);
        EXPECT_TRUE(capture.Contains("TRV_SearchRuleSet::DeleteRuleList: invalid list name - C"));
        // A null name is refused like an unknown one and removes nothing.
        EXPECT_EQ(set.DeleteRuleList(nullptr), 0);
        EXPECT_EQ(set.Count(), 2u);
    }
    EXPECT_EQ(set.DeleteRuleList("A"), 1);
    EXPECT_EQ(set.IsRuleListExists("A"), 0);
    EXPECT_EQ(set.Count(), 1u);
    EXPECT_EQ(set.ClearAll(), 1);
    EXPECT_EQ(set.Count(), 0u);
}

TEST(SearchRuleSet, ConfigurationObjectFormAndCopies)
{
    TRV_SearchRuleFactory factory(nullptr, 1);
    TRV_SearchRuleSet set(nullptr);
    TRV_SearchRuleList* list = nullptr;
    TRV_SearchRule* rule = nullptr;
    ASSERT_EQ(set.AddRuleList("A", &list), 1);
    list->AddRule(&factory, "EXTENSION", &rule);
    static_cast<TRV_SearchRuleExt*>(rule)->SetExtData("doc");
    static_cast<TRV_SearchRuleExt*>(rule)->ParseExtensions();
    // From here on the pointer refers to list B, so the logic and the MATCH rule below go there
    // and not into A.
    ASSERT_EQ(set.AddRuleList("B", &list), 1);
    list->SetRuleLogic(TRV_RULE_LOGIC_NOR);
    list->AddRule(&factory, "MATCH", &rule);

    TRV_ConfigObj object("Set", nullptr);
    ASSERT_EQ(set.Serialize(&object), 1);
    ASSERT_EQ(object.GetFieldCount(), 2u);
    TRV_Field* field = nullptr;
    object.GetFieldByIndex(0, &field);
    EXPECT_STREQ(field->GetName(), "A");
    object.GetFieldByIndex(1, &field);
    EXPECT_STREQ(field->GetName(), "B");
    // The logic is stored as a number in text form, and NOR is 3.
    EXPECT_STREQ(object.GetConfigObj("B")->GetField("Logic"), "3");
    // The path down is list name, then "Rules", then the rule's number, then the field.
    EXPECT_STREQ(object.GetConfigObj("A")->GetConfigObj("Rules")->GetConfigObj("0")->GetField("ExtData"), "DOC");

    TRV_SearchRuleSet read(nullptr);
    // This list is there to show that reading replaces the content of the set and does not add to
    // it.
    read.AddRuleList("old", &list);
    ASSERT_EQ(read.Deserialize(&object), 1);
    EXPECT_EQ(Names(read), Names(set));
    EXPECT_EQ(read.IsRuleListExists("old"), 0);

    std::unique_ptr<TRV_SearchRuleSet> clone(set.Clone());
    ASSERT_TRUE(clone);
    EXPECT_EQ(Names(*clone), Names(set));

    TRV_SearchRuleSet empty(nullptr);
    // Taking over an empty set is valid and leaves this one empty.
    ASSERT_EQ(read.SetContent(&empty), 1);
    EXPECT_EQ(read.Count(), 0u);
}

TEST(SearchRuleSet, ReadingErrors)
{
    ReportCapture capture;
    TRV_SearchRuleSet set(nullptr);
    EXPECT_EQ(set.Serialize(nullptr), 0);
    EXPECT_TRUE(capture.Contains("TRV_SearchRuleSet::Serialize: invalid search rules set config object"));
    EXPECT_EQ(set.Deserialize(nullptr), 0);
    EXPECT_TRUE(capture.Contains("TRV_SearchRuleSet::Deserialize: invalid search rules set config object"));

    // The lists read before a failing one stay.
    TRV_ConfigObj object("Set", nullptr);
    TRV_ConfigObj* good = object.AddConfigObj("Good");
    good->AddField("RuleType", 0u, 1);
    good->AddConfigObj("Rules");
    // This object has no "Rules" child, which makes its list fail to read. "After" does have one,
    // so a count of 1 below shows that reading stopped at the failure and did not skip past it.
    TRV_ConfigObj* bad = object.AddConfigObj("Bad");
    bad->AddField("RuleType", 0u, 1);
    TRV_ConfigObj* after = object.AddConfigObj("After");
    after->AddConfigObj("Rules");
    EXPECT_EQ(set.Deserialize(&object), 0);
    EXPECT_TRUE(capture.Contains("TRV_SearchRuleList::Deserialize: Cannot access rule list object"));
    EXPECT_EQ(set.Count(), 1u);
    EXPECT_EQ(set.IsRuleListExists("Good"), 1);
}
