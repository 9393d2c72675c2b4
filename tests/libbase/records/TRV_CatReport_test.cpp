/*
 * Checks the report that keeps category records by name in a hash, with a list in creation order
 * on request, running totals and a classification mode. GetCategory finds or makes a record, and
 * the tests then look at the records through the returned pointer, the list and a collected array.
 * Init comes before the first category and again after ClearAll, and an allocator is set before
 * Init.
 */
#include "records/TRV_CatReport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// The names are copied, so the result does not depend on the records staying alive.
std::vector<std::string> ListNames(TRV_CatReport& report)
{
    std::vector<std::string> names;
    for (auto* node = report.GetCatList()->GetHead(); node; node = node->m_Next)
        names.push_back(node->m_Item->Name);
    return names;
}

}  // namespace

// A name is made once and found again; letter case and a shared bucket
// keep names apart.
TEST(CatReport, CategoriesAreMadeOnceByExactName)
{
    TRV_CatReport report;
    ASSERT_EQ(report.Init(), 1);
    tagTRV_CLS_CATEGORY* first = nullptr;
    int isNew = 0;
    ASSERT_EQ(report.GetCategory("TXT Files", &first, &isNew), 1);
    EXPECT_EQ(isNew, 1);
    EXPECT_EQ(first->Files, 0u);
    first->Files = 3;
    tagTRV_CLS_CATEGORY* again = nullptr;
    ASSERT_EQ(report.GetCategory("TXT Files", &again, &isNew), 1);
    EXPECT_EQ(isNew, 0);
    EXPECT_EQ(again, first);
    tagTRV_CLS_CATEGORY* other = nullptr;
    // The flag that tells a new record from a found one may be left out.
    ASSERT_EQ(report.GetCategory("txt Files", &other), 1);
    EXPECT_NE(other, first);
    // "ab" and "ba" share a bucket.
    tagTRV_CLS_CATEGORY* ab = nullptr;
    tagTRV_CLS_CATEGORY* ba = nullptr;
    ASSERT_EQ(report.GetCategory("ab", &ab), 1);
    ASSERT_EQ(report.GetCategory("ba", &ba), 1);
    EXPECT_NE(ab, ba);
    // Four names were made; asking again for "TXT Files" added nothing.
    EXPECT_EQ(report.GetCatCount(), 4u);
    EXPECT_EQ(report.GetCatHash()->GetItemCount(), 4u);

    // The array is sized from the count, so it has one place for each category.
    std::vector<tagTRV_CLS_CATEGORY*> all(report.GetCatCount());
    ASSERT_EQ(report.FillItemList(all.data(), static_cast<uint32_t>(all.size())), 1);
    std::set<std::string> names;
    for (auto* category : all)
        names.insert(category->Name);
    // A set is compared because the array follows the buckets, not the order of creation.
    EXPECT_EQ(names, (std::set<std::string>{"TXT Files", "txt Files", "ab", "ba"}));
    EXPECT_EQ(report.GetCategory(nullptr, &other), 0);
}

// The list keeps creation order only while the flag is set; ClearAll drops
// the categories and totals, Init makes the report ready again.
TEST(CatReport, ListOrderTotalsAndClearing)
{
    TRV_CatReport report;
    ASSERT_EQ(report.Init(), 1);
    tagTRV_CLS_CATEGORY* category = nullptr;
    // Made while the flag is still off, so this category is in the hash but missing from the list
    // below.
    report.GetCategory("before", &category);
    report.SetFillCatList(1);
    for (const char* name : {"Sun", "Mon", "Tue"})
        report.GetCategory(name, &category);
    // Finding an existing category adds no second node to the list.
    report.GetCategory("Sun", &category);
    EXPECT_EQ(ListNames(report), (std::vector<std::string>{"Sun", "Mon", "Tue"}));
    report.AddTotals(10);
    report.AddTotals(5);
    // Each AddTotals call counts one file and adds its size: 10 and 5 give 2 files and 15 bytes.
    EXPECT_EQ(report.GetTotalFiles(), 2u);
    EXPECT_EQ(report.GetTotalSpace(), 15u);

    report.SetClsMode(31);
    ASSERT_EQ(report.ClearAll(), 1);
    ASSERT_EQ(report.Init(), 1);
    EXPECT_EQ(report.GetCatCount(), 0u);
    EXPECT_EQ(report.GetCatHash()->GetItemCount(), 0u);
    EXPECT_TRUE(ListNames(report).empty());
    EXPECT_EQ(report.GetTotalFiles(), 0u);
    // The mode and the list flag are settings and survive ClearAll and Init, unlike the categories
    // and totals.
    EXPECT_EQ(report.GetClsMode(), 31u);
    EXPECT_EQ(report.GetFillCatList(), 1);
    int isNew = 0;
    ASSERT_EQ(report.GetCategory("Sun", &category, &isNew), 1);
    EXPECT_EQ(isNew, 1);
}

// The name of each classification mode; codes without one are "Category".
TEST(CatReport, ModeDescriptions)
{
    struct Case {
        uint32_t Mode;
        const char* Name;
    };
    const Case cases[] = {
        {0, "File Extension"},     {1, "File Type"},          {2, "File Size"},         {3, "User"},
        {4, "Creation Time"},      {6, "Last Access Time"},   {8, "Modification Date"}, {12, "Last Access Days"},
        {13, "Category"},          {14, "Change Type"},       {15, "Category"},         {16, "File Attribute"},
        {17, "Directory"},         {18, "Creation Year"},     {21, "Category"},         {23, "Change Hour"},
        {27, "Group Domain"},      {28, "Category"},          {31, "Category"},         {33, "Category"},
        {34, "Host"},              {35, "Share"},             {36, "File Name Length"}, {37, "Category"},
        {0xFFFFFFFF, "Category"},
    };
    // No Init here: the mode and its description need no categories.
    TRV_CatReport report;
    for (const Case& c : cases) {
        report.SetClsMode(c.Mode);
        EXPECT_STREQ(report.GetClsModeDescription(), c.Name) << c.Mode;
    }
}

// Collecting a hash: bucket order, an empty hash copies nothing.
TEST(CatReport, CollectCategories)
{
    TRV_CatReport report;
    ASSERT_EQ(report.Init(), 1);
    tagTRV_CLS_CATEGORY* first = nullptr;
    // With nothing to copy, a null array of length 0 is accepted; a null hash, below, is not.
    EXPECT_EQ(TRV_CollectCategories(report.GetCatHash(), nullptr, 0), 1);
    // "b" (98) lies in a later bucket than "a" (97).
    tagTRV_CLS_CATEGORY* b = nullptr;
    // "b" is made first, so the array can only start with "a" if it follows the buckets.
    ASSERT_EQ(report.GetCategory("b", &b), 1);
    ASSERT_EQ(report.GetCategory("a", &first), 1);
    std::vector<tagTRV_CLS_CATEGORY*> all(2);
    EXPECT_EQ(TRV_CollectCategories(report.GetCatHash(), all.data(), 2), 1);
    EXPECT_EQ(all[0], first);
    EXPECT_EQ(all[1], b);
    EXPECT_EQ(TRV_CollectCategories(nullptr, all.data(), 2), 0);
}

// With an allocator the records live in that pool and outlast ClearAll.
TEST(CatReport, BorrowedAllocatorKeepsTheRecords)
{
    // The pool is declared outside the block so that it outlives the report; the kept pointer
    // leads into it.
    TRV_MemPool1 pool;
    ASSERT_EQ(pool.Init(), 1);
    tagTRV_CLS_CATEGORY* kept = nullptr;
    {
        TRV_CatReport report;
        report.SetAllocator(&pool);
        ASSERT_EQ(report.Init(), 1);
        ASSERT_EQ(report.GetCategory("TXT Files", &kept), 1);
        kept->Files = 3;
        EXPECT_GT(pool.GetAllocatedLength(), 0u);
        ASSERT_EQ(report.ClearAll(), 1);
    }
    // The report is cleared and destroyed by now. The name is still readable, so it too lives in
    // the pool and not in the report.
    EXPECT_STREQ(kept->Name, "TXT Files");
    EXPECT_EQ(kept->Files, 3u);
}
