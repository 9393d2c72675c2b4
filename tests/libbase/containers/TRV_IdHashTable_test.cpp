/*
 * Checks a hash table that files items under numeric ids, where ids equal modulo 1024 share a
 * bucket. The cases cover lookup inside a shared bucket, the order in which items are copied out,
 * and that destroying the table leaves the items it points to alone.
 */
#include <gtest/gtest.h>

#include <vector>

#include "containers/TRV_IdHashTable.h"

TEST(TRV_IdHashTable, IdsSharingABucketAreFoundByTheirOwnId)
{
    TRV_IdHashTable<const char*> table;
    ASSERT_EQ(table.AddItem("five", 5u), 1);
    ASSERT_EQ(table.AddItem("1029", 1029u), 1);
    ASSERT_EQ(table.AddItem("again", 5u), 1);  // same id kept, found second
    EXPECT_EQ(table.GetBucketCount(), 1u);
    EXPECT_EQ(table.GetBucket(5)->Count(), 3u);

    const char* item = nullptr;
    ASSERT_EQ(table.GetItem(5u, &item), 1);
    EXPECT_STREQ(item, "five");
    ASSERT_EQ(table.GetItem(1029u, &item), 1);
    EXPECT_STREQ(item, "1029");
    // 2053 is 2 * 1024 + 5, so the search reaches the filled bucket and must still fail on the id.
    // 6 and TRV_NO_ID belong to buckets that were never created.
    EXPECT_EQ(table.GetItem(2053u, &item), 0);
    EXPECT_EQ(table.GetItem(6u, &item), 0);
    EXPECT_EQ(table.GetItem(TRV_NO_ID, &item), 0);
}

TEST(TRV_IdHashTable, FillItemArrayWalksBucketsInOrder)
{
    TRV_IdHashTable<uint32_t> table;
    table.AddItem(1030u, 1030u);        // bucket 6
    table.AddItem(3u, 3u);              // bucket 3
    table.AddItem(TRV_NO_ID, TRV_NO_ID);  // bucket 1023
    table.AddItem(1027u, 1027u);        // bucket 3, after id 3
    EXPECT_EQ(table.GetBucketCount(), 3u);
    std::vector<uint32_t> items(table.GetItemCount());
    ASSERT_EQ(table.FillItemArray(items.data(), static_cast<uint32_t>(items.size())), 1);
    EXPECT_EQ(items, (std::vector<uint32_t>{3, 1027, 1030, TRV_NO_ID}));
    // Three slots are too few for four items, so the call gives 0.
    EXPECT_EQ(table.FillItemArray(items.data(), 3), 0);
}

TEST(TRV_IdHashTable, DestroyingDeletesNoItem)
{
    struct Tracked {
        int* Deleted;
        ~Tracked() { ++*Deleted; }
    };
    int deleted = 0;
    Tracked a{&deleted};
    auto* table = new TRV_IdHashTable<Tracked*>();
    table->AddItem(&a, 1u);
    table->Destroy();
    EXPECT_EQ(deleted, 0);
}
