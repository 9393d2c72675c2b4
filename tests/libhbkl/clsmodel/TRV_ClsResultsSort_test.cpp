/*
 * Checks that sorting a list of class or group results puts its items in the expected order and
 * reports a mode it does not know. A fixture builds four classes whose sort keys all differ and
 * lists them by raw pointer; the first test sorts that one list by each mode and filter flag. The
 * second covers a rejected mode, a one-item list and groups, one of them without a name.
 */
#include "clsmodel/TRV_ClsResultsSort.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "clsmodel/TRV_ClsResultsClass.h"
#include "clsmodel/TRV_ClsResultsGroup.h"
#include "support/ReportCapture.h"

namespace {

using Strings = std::vector<std::string>;

// Classes a..d with (files, size, filter files, filter space), listed in
// that order with the item ids a list of references carries (none).
class ClsSortTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const struct {
            const char* Name;
            uint32_t Files;
            uint64_t Size;
            uint32_t FilterFiles;
            uint64_t FilterSpace;
        } rows[] = {{"a", 1, 300, 4, 10}, {"b", 3, 100, 3, 20}, {"c", 2, 200, 2, 40}, {"d", 4, 5000000000ull, 1, 30}};
        uint32_t id = 10;
        for (const auto& r : rows) {
            auto cls = std::make_unique<TRV_ClsResultsClass>();
            cls->SetClassName(r.Name);
            cls->SetClassId(id++);
            cls->SetFileCount(r.Files);
            cls->SetTotalSize(r.Size);
            cls->SetFilterFiles(r.FilterFiles);
            cls->SetFilterSpace(r.FilterSpace);
            m_List.AddItemToTail(cls.get(), r.Name);
            m_Classes.push_back(std::move(cls));
        }
        // An arbitrary value that adding four items would not reach, so a sort that advanced or
        // reset the counter would show.
        m_List.SetNextItemId(42);
    }

    Strings Order() const
    {
        Strings names;
        for (auto* n = m_List.GetHead(); n; n = n->m_Next)
            names.push_back(n->m_Item->GetClassName());
        return names;
    }

    // Owns the classes m_List points to; declared first, so it is destroyed after the list.
    std::vector<std::unique_ptr<TRV_ClsResultsClass>> m_Classes;
    TRV_List<TRV_ClsResultsClass*> m_List;
};

}  // namespace

TEST_F(ClsSortTest, EachModeAndFilterKey)
{
    struct Case {
        uint32_t Mode;
        int ByFilter;
        Strings Expected;
    };
    // Modes 0 and 2 order by size, descending and ascending; 1 and 3 do the same by file count.
    // ByFilter switches to the filter figures: mode 0 then compares spaces 40, 30, 20, 10 and
    // gives c, d, b, a.
    const Case cases[] = {
        {0, 0, {"d", "a", "c", "b"}}, {1, 0, {"d", "b", "c", "a"}}, {2, 0, {"b", "c", "a", "d"}},
        {3, 0, {"a", "c", "b", "d"}}, {0, 1, {"c", "d", "b", "a"}}, {1, 1, {"a", "b", "c", "d"}},
        {2, 1, {"a", "b", "d", "c"}}, {3, 1, {"d", "c", "b", "a"}},
    };
    // Each case sorts the order the previous one left; with no equal keys, the result does not
    // depend on it.
    for (const Case& c : cases) {
        ASSERT_EQ(TRV_ClsSortClassList(&m_List, c.Mode, c.ByFilter), 1);
        EXPECT_EQ(Order(), c.Expected) << c.Mode << " " << c.ByFilter;
        // Items carry their class's id and name; the counter is unchanged.
        for (auto* n = m_List.GetHead(); n; n = n->m_Next) {
            EXPECT_EQ(n->m_Id, n->m_Item->GetClassId());
            EXPECT_STREQ(n->m_Name, n->m_Item->GetClassName());
        }
        EXPECT_EQ(m_List.GetNextItemId(), 42u);
        EXPECT_EQ(m_List.Count(), 4u);
    }
}

TEST_F(ClsSortTest, ShortListsAndUnknownModes)
{
    ReportCapture capture;
    EXPECT_EQ(TRV_ClsSortClassList(&m_List, 4, 0), 0);
    EXPECT_TRUE(capture.Contains("TRV_ClsSortClassList: invalid sorting mode - 4"));
    EXPECT_EQ(Order(), (Strings{"a", "b", "c", "d"}));

    TRV_List<TRV_ClsResultsClass*> one;
    one.AddItemToTail(m_Classes[0].get(), "a", 7u);
    // With one item even mode 9 succeeds, and the item keeps its id 7 instead of taking the class
    // id 10.
    EXPECT_EQ(TRV_ClsSortClassList(&one, 9, 0), 1);
    EXPECT_EQ(one.GetHead()->m_Id, 7u);

    TRV_ClsResultsGroup big(nullptr, nullptr);
    TRV_ClsResultsGroup small(nullptr, nullptr);
    TRV_ClsResultsGroup unnamed(nullptr, nullptr);
    big.SetGroupName("big");
    big.SetGroupId(3);
    big.SetTotalSize(30);
    small.SetGroupName("small");
    small.SetGroupId(1);
    small.SetTotalSize(10);
    unnamed.SetGroupId(2);
    unnamed.SetTotalSize(20);
    TRV_List<TRV_ClsResultsGroup*> groups;
    groups.AddItemToTail(&small, "small", 1u);
    groups.AddItemToTail(&big, "big", 3u);
    groups.AddItemToTail(&unnamed, 2u);
    ASSERT_EQ(TRV_ClsSortGroupList(&groups, 0, 0), 1);
    // Sizes 30, 20, 10 put the unnamed group in the middle, where its null name must survive the
    // sort.
    EXPECT_EQ(groups.GetHead()->m_Item, &big);
    EXPECT_EQ(groups.GetHead()->m_Next->m_Item, &unnamed);
    EXPECT_EQ(groups.GetHead()->m_Next->m_Name, nullptr);
    EXPECT_EQ(groups.GetTail()->m_Id, 1u);
    EXPECT_EQ(TRV_ClsSortGroupList(&groups, 17, 0), 0);
    EXPECT_TRUE(capture.Contains("TRV_ClsSortGroupList: invalid sorting mode - 17"));
}
