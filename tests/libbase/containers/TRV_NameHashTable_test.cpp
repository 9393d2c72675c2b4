/*
 * Checks a hash table that picks one of 256 buckets from the bytes of a name and keeps a list in
 * each bucket used. The tests fix the bucket arithmetic, the exact-name search inside a shared
 * bucket, the order in which items are copied out, and that the table does not own its items.
 */
#include <gtest/gtest.h>

#include <vector>

#include "containers/TRV_NameHashTable.h"

TEST(TRV_NameHashTable, BucketIsTheByteSumModulo256)
{
    // 97 + 98 + 99 = 294, less 256 gives 38; an empty name adds nothing and lands in bucket 0.
    EXPECT_EQ(TRV_NameHashTable<int>::GetBucketIndex("abc"), 38u);
    EXPECT_EQ(TRV_NameHashTable<int>::GetBucketIndex(""), 0u);
    EXPECT_EQ(TRV_NameHashTable<int>::GetBucketIndex("ab"), TRV_NameHashTable<int>::GetBucketIndex("ba"));
    EXPECT_EQ(TRV_NameHashTable<int>::GetBucketIndex("\xC3\xA9"), 0x6Cu);  // bytes taken unsigned
}

TEST(TRV_NameHashTable, AddAndFindByExactName)
{
    TRV_NameHashTable<uint32_t> table;
    EXPECT_EQ(table.AddItem(1u, nullptr), 0);
    EXPECT_EQ(table.GetBucketCount(), 0u);

    // Both names add up to 97 + 98 = 195, so all three items share one list and only comparing the
    // names tells them apart.
    ASSERT_EQ(table.AddItem(1u, "ab"), 1);
    ASSERT_EQ(table.AddItem(2u, "ba"), 1);
    ASSERT_EQ(table.AddItem(3u, "ab"), 1);  // duplicate name kept
    EXPECT_EQ(table.GetBucketCount(), 1u);
    EXPECT_EQ(table.GetBucket(195)->Count(), 3u);
    EXPECT_EQ(table.GetItemCount(), 3u);

    uint32_t item = 0;
    ASSERT_EQ(table.GetItem("ab", &item), 1);
    EXPECT_EQ(item, 1u);
    ASSERT_EQ(table.GetItem("ba", &item), 1);
    EXPECT_EQ(item, 2u);
    // A failed search has to leave the caller's variable alone, so 77 must survive the three
    // misses.
    item = 77;
    EXPECT_EQ(table.GetItem("AB", &item), 0);
    EXPECT_EQ(table.GetItem("zz", &item), 0);  // bucket without a list
    EXPECT_EQ(table.GetItem(nullptr, &item), 0);
    EXPECT_EQ(item, 77u);

    TRV_ListItem<uint32_t>* node = table.GetListItem("ba");
    ASSERT_NE(node, nullptr);
    EXPECT_STREQ(node->m_Name, "ba");
    EXPECT_EQ(node->m_Id, TRV_NO_ID);
}

TEST(TRV_NameHashTable, FillItemArrayWalksBucketsInOrder)
{
    TRV_NameHashTable<uint32_t> table;
    table.AddItem(200u, "dd");        // bucket 200
    table.AddItem(201u, "dd");        // bucket 200, after the first
    table.AddItem(3u, "\x01\x02");    // bucket 3
    ASSERT_EQ(table.GetItemCount(), 3u);
    std::vector<uint32_t> items(3);
    ASSERT_EQ(table.FillItemArray(items.data()), 1);
    EXPECT_EQ(items, (std::vector<uint32_t>{3, 200, 201}));

    // Room for two of the three items: the call refuses before it writes, so no partial copy is
    // left.
    std::vector<uint32_t> small(2, 9);
    EXPECT_EQ(table.FillItemArray(small.data(), 2), 0);
    EXPECT_EQ(small, (std::vector<uint32_t>{9, 9}));
}

TEST(TRV_NameHashTable, ClearingOrDestroyingDeletesNoItem)
{
    struct Tracked {
        int* Deleted;
        ~Tracked() { ++*Deleted; }
    };
    int deleted = 0;
    // The counter is read while a and b are still in scope, so a count above zero would mean a
    // delete by the table.
    Tracked a{&deleted}, b{&deleted};
    auto* table = new TRV_NameHashTable<Tracked*>();
    table->AddItem(&a, "a");
    table->AddItem(&b, "b");
    table->Clear();
    EXPECT_EQ(table->GetItemCount(), 0u);
    EXPECT_EQ(table->GetBucket(97), nullptr);
    EXPECT_EQ(table->GetBucketCount(), 2u);  // counts lists made since construction
    table->AddItem(&a, "a");
    table->Destroy();
    EXPECT_EQ(deleted, 0);
}
