/*
 * Checks that a category list built from a name hash is sorted by the chosen key, and that it owns
 * its array but not the records in it. A small helper plays the owner of the records and hands its
 * hash to the list. The tests then read the order back as one line of names, try empty input, and
 * destroy a list while its copy and the records live on.
 */
#include "config/TRV_HbkCategories.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A classifier's categories: records it owns, in its name hash.
class Classified {
public:
    void Add(const char* name, uint32_t files, uint64_t space)
    {
        // The hash keeps bare pointers, so each record gets its own allocation: growing the vector
        // moves the owners and not the records. Name points at the caller's text, which must
        // outlive the record.
        m_Records.push_back(std::make_unique<tagTRV_CLS_CATEGORY>(
            tagTRV_CLS_CATEGORY{const_cast<char*>(name), nullptr, 0, files, space, 0}));
        m_Hash.AddItem(m_Records.back().get(), name);
    }
    const TRV_NameHashTable<tagTRV_CLS_CATEGORY*>* Hash() const { return &m_Hash; }

private:
    std::vector<std::unique_ptr<tagTRV_CLS_CATEGORY>> m_Records;
    TRV_NameHashTable<tagTRV_CLS_CATEGORY*> m_Hash;
};

// Joins the names in array order with single spaces, so an expected order can be written as one
// string such as "ca a b".
std::string Names(const TRV_HbkCategories& list)
{
    std::string text;
    for (uint32_t i = 0; i < list.GetCatCount(); ++i)
        text += std::string(text.empty() ? "" : " ") + list.GetCatList()[i]->Name;
    return text;
}

}  // namespace

TEST(HbkCategories, BuildsASortedArray)
{
    Classified classified;
    // Bucket order: "a" (97), "b" (98), "ca" (196).
    classified.Add("ca", 3, 300);
    classified.Add("b", 7, 100);
    classified.Add("a", 1, 200);
    struct Case {
        uint32_t Sort;
        const char* Order;
    };
    // By space the order is 300, 200, 100, hence "ca a b"; by files it is 7, 3, 1, hence "b ca a".
    // The value 99 matches neither sort, and the bucket order stays.
    const Case cases[] = {{TRV_CAT_SORT_SPACE, "ca a b"}, {TRV_CAT_SORT_FILES, "b ca a"}, {99, "a b ca"}};
    for (const Case& c : cases) {
        TRV_HbkCategories list(5, c.Sort, 123456, classified.Hash());
        ASSERT_EQ(list.IsObjectValid(), 1u);
        EXPECT_EQ(list.GetFilterMode(), 5u);
        EXPECT_EQ(list.GetCatCount(), 3u);
        EXPECT_EQ(Names(list), c.Order) << c.Sort;
        // The total is the one given, not the categories' sum.
        EXPECT_EQ(list.GetTotalSpace(), 123456u);
        EXPECT_STREQ(list.GetSelectedCategories()->GetName(), "Categories");
        EXPECT_EQ(list.GetSelectedCategories()->GetFieldCount(), 0u);
    }
}

TEST(HbkCategories, EmptyAndSingleTables)
{
    TRV_NameHashTable<tagTRV_CLS_CATEGORY*> empty;
    TRV_HbkCategories none(1, TRV_CAT_SORT_SPACE, 0, &empty);
    EXPECT_EQ(none.IsObjectValid(), 1u);
    EXPECT_EQ(none.GetCatCount(), 0u);
    // A null hash counts as an empty one: the list is valid and holds no categories.
    TRV_HbkCategories nothing(1, TRV_CAT_SORT_SPACE, 0, nullptr);
    EXPECT_EQ(nothing.IsObjectValid(), 1u);
    EXPECT_EQ(nothing.GetCatCount(), 0u);

    Classified classified;
    classified.Add("only", 1, 1);
    TRV_HbkCategories one(1, TRV_CAT_SORT_FILES, 1, classified.Hash());
    EXPECT_EQ(one.GetCatCount(), 1u);
    EXPECT_EQ(Names(one), "only");
}

TEST(HbkCategories, CopiesAndDestructionLeaveTheRecords)
{
    Classified classified;
    classified.Add("x", 2, 20);
    classified.Add("y", 1, 10);
    auto list = std::make_unique<TRV_HbkCategories>(3, TRV_CAT_SORT_SPACE, 30, classified.Hash());
    // A field is added to the selection before copying, so that the copy can be shown to carry its
    // own selection object with the same content.
    list->GetSelectedCategories()->AddField("x", "1", 1);
    TRV_HbkCategories copy(*list);
    ASSERT_EQ(copy.IsObjectValid(), 1u);
    EXPECT_NE(copy.GetCatList(), list->GetCatList());
    // The arrays differ but their entries are the same pointers, so a copy is usable only as long
    // as the classifier's records exist.
    EXPECT_EQ(copy.GetCatList()[0], list->GetCatList()[0]);
    EXPECT_EQ(Names(copy), "x y");
    EXPECT_EQ(copy.GetTotalSpace(), 30u);
    EXPECT_EQ(copy.GetFilterMode(), 3u);
    EXPECT_TRUE(copy.GetSelectedCategories()->IsFieldExists("x"));
    EXPECT_NE(copy.GetSelectedCategories(), list->GetSelectedCategories());

    tagTRV_CLS_CATEGORY* first = list->GetCatList()[0];
    // Destroying the source must free its array only; both the record and the copy are read
    // afterwards.
    list.reset();
    // The classifier's records are untouched.
    EXPECT_STREQ(first->Name, "x");
    EXPECT_EQ(first->Files, 2u);
    EXPECT_EQ(Names(copy), "x y");
}
