/*
 * Sorts the results of a synthetic search report into named categories, each with a file count and
 * a sum of space, and checks both against worked-out figures. AddSearchResults fills the report,
 * then either DoClassify sorts it in one call or StartProcess does so in the background, where the
 * tests wait on GetReadyResultCount before they read. The categories are copied out under their
 * lock and compared as a map, so where the whole map is compared a surplus category fails as
 * surely as a wrong sum. Year limits have to be set before the classification they are meant for.
 */
#include "search/TRV_SearchClassifier.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "libhbk/SearchViewTestSupport.h"
#include "records/TRV_CatReport.h"
#include "text/TRV_Time.h"

namespace {

using Counts = std::map<std::string, std::pair<uint32_t, uint64_t>>;

// Copies name, file count and space of each category into a map sorted by name, so the comparison
// does not depend on the order of the hash. An empty hash gives an empty map, which the cases
// without categories expect.
Counts Categories(TRV_SearchClassifier& classifier)
{
    Counts counts;
    // Held until the return: the count that sizes the vector, the collected pointers and the
    // fields read through them have to belong to one state, while the loop form may still be
    // adding results.
    auto lock = classifier.LockCategories();
    auto* hash = classifier.GetCatHash();
    std::vector<tagTRV_CLS_CATEGORY*> all(hash->GetItemCount());
    TRV_CollectCategories(hash, all.data(), static_cast<uint32_t>(all.size()));
    for (const tagTRV_CLS_CATEGORY* category : all)
        counts[category->Name] = {category->Files, category->Space};
    return counts;
}

// Noon in the middle of the year: a time zone shifts it by hours at most, so the result stays in
// the wanted year whether it is read as local time or UTC.
uint64_t Year(uint16_t year)
{
    tagTRV_DATE date {year, 6, 1, 0};
    tagTRV_TIME noon {12, 0, 0, 0};
    return TRV_MakeAbsTime(&date, &noon);
}

class SearchClassifierTest : public ::testing::Test {
protected:
    // Declared before the classifier, which is built with pointers to its members and is destroyed
    // first.
    SearchViewSetup m_Setup;
    TRV_SearchClassifier m_Classifier{&m_Setup.Product, &m_Setup.User, &m_Setup.Params, nullptr};
};

}  // namespace

// Every edge of every size band, one result each: the first and the last
// size of a band fall into it, the next size into the next band.
TEST_F(SearchClassifierTest, SizeBandEdges)
{
    struct Case {
        uint64_t Size;
        const char* Band;
    };
    // The edges are powers of 1024: 102400 is 100 * 1024 and 10485760 is 10 * 1024 * 1024. The
    // last case is shifted as a 64-bit value, since 1 << 40 does not fit an int.
    const Case cases[] = {
        {0, "Zero-Length Files"},
        {1, "Tiny Files (1 Byte ... 1 KB)"},
        {1023, "Tiny Files (1 Byte ... 1 KB)"},
        {1024, "Small Files (1 KB ... 100 KB)"},
        {102399, "Small Files (1 KB ... 100 KB)"},
        {102400, "Medium-Sized Files (100 KB ... 10 MB)"},
        {10485759, "Medium-Sized Files (100 KB ... 10 MB)"},
        {10485760, "Large Files (10 MB ... 100 MB)"},
        {104857599, "Large Files (10 MB ... 100 MB)"},
        {104857600, "Very Large Files (100 MB ... 1 GB)"},
        {1073741823, "Very Large Files (100 MB ... 1 GB)"},
        {1073741824, "Huge Files (More Than 1 GB)"},
        {1ull << 40, "Huge Files (More Than 1 GB)"},
    };
    for (const Case& c : cases) {
        // A new report for each case; in a shared one the earlier sizes would add to the
        // categories and the total.
        SearchViewSetup setup;
        AddSearchResults(&setup.Report, {{"/srv", "a.bin", c.Size}});
        TRV_SearchClassifier classifier(&setup.Product, &setup.User, &setup.Params, nullptr);
        ASSERT_EQ(classifier.DoClassify(&setup.Report, TRV_CLS_MODE_SIZE, nullptr), 1) << c.Size;
        EXPECT_EQ(Categories(classifier), (Counts {{c.Band, {1, c.Size}}})) << c.Size;
        EXPECT_EQ(classifier.GetTotalSpace(), c.Size);
    }
}

// The category names of the modes over one synthetic report, with the
// directory results, deleted results and the totals each mode keeps.
TEST_F(SearchClassifierTest, ModesOverTheResults)
{
    // 305 characters, while the name in it, four.bin, has 8: the long-name case can then come only
    // from the directory.
    const std::string longDir = "/srv/" + std::string(300, 'd');
    // The four live files add up to 100 + 200 + 300 + 400 = 1000, and 5096 with the directory's
    // 4096. The deleted 500 must not show up in a category or a total.
    AddSearchResults(&m_Setup.Report,
                     {
                         {"/srv/a/x/y", "one.txt", 100, 0, Year(2009), 0x21, "alice", "Text rule"},
                         {"/srv/a", "Two.TxT", 200, 0, Year(2015), 0x03, "bob", "Text rule"},
                         {"/srv/b", "three", 300, 0, Year(2021), 0x20},
                         {"/srv/b", "sub", 4096, TRV_SEARCH_RESULT_DIR, Year(2021), 0x10, "alice"},
                         {longDir, "four.bin", 400, 0, Year(2021), 0x20, "", "Bin rule"},
                         {"/srv/b", "gone.txt", 500, 0, Year(2021), 0x20, "", "", true},
                     });
    m_Setup.Report.SetShowUsers(1);
    struct Case {
        const char* Title;
        uint32_t Mode;
        Counts Expected;
        // Stays 5 in each supported mode, as the directory is counted too; the space is 1000 or
        // 5096 depending on whether the mode adds the directory's size.
        uint32_t TotalFiles;
        uint64_t TotalSpace;
    };
    // In the attribute case one result can enter several categories: 0x21 goes to ARCHIVE and
    // READONLY, 0x03 to READONLY and HIDDEN. The categories therefore add up to 5396, while the
    // total stays at 5096.
    const Case cases[] = {
        {"extension: upper-cased, NOEXT, a directory counted without a category",
         TRV_CLS_MODE_EXTENSION,
         {{"TXT Files", {2, 300}}, {"NOEXT Files", {1, 300}}, {"BIN Files", {1, 400}}},
         5,
         1000},
        {"size: the directory's size is left out", TRV_CLS_MODE_SIZE,
         {{"Tiny Files (1 Byte ... 1 KB)", {4, 1000}}}, 5, 1000},
        {"owner: recorded names, Unknown without one", TRV_CLS_MODE_USER,
         {{"alice", {2, 4196}}, {"bob", {1, 200}}, {"Unknown", {2, 700}}}, 5, 5096},
        {"matching rule name, NA without one", TRV_CLS_MODE_RULE_NAME,
         {{"Text rule", {2, 300}}, {"Bin rule", {1, 400}}, {"NA", {2, 4396}}}, 5, 5096},
        {"attributes: each bit, each result counted once", TRV_CLS_MODE_ATTRIBUTES,
         {{"ARCHIVE", {3, 800}}, {"READONLY", {2, 300}}, {"HIDDEN", {1, 200}}, {"DIRECTORY", {1, 4096}}}, 5,
         5096},
        {"top directory two levels deep; the directory result has none", TRV_CLS_MODE_DIRECTORY,
         {{"/srv/a", {2, 300}}, {"/srv/b", {1, 300}}, {"/srv/" + std::string(300, 'd'), {1, 400}}}, 5, 1000},
        {"modification year", TRV_CLS_MODE_MYEAR,
         {{"Last Modified 2009", {1, 100}}, {"Last Modified 2015", {1, 200}}, {"Last Modified 2021", {3, 4796}}},
         5, 5096},
        {"file-name length: a directory judged by its directory path", TRV_CLS_MODE_LFN,
         {{"Normal File Name", {4, 4696}}, {"Long File Name", {1, 400}}}, 5, 5096},
        {"a mode the search does not classify by", 14, {}, 0, 0},
        {"week days are not a search mode", TRV_CLS_MODE_MWDAY, {}, 0, 0},
    };
    for (const Case& c : cases) {
        // The same classifier runs through the cases, so each call has to drop the categories and
        // totals of the mode before it. A mode it does not classify by still returns 1 and leaves
        // nothing behind.
        ASSERT_EQ(m_Classifier.DoClassify(&m_Setup.Report, c.Mode, nullptr), 1) << c.Title;
        EXPECT_EQ(Categories(m_Classifier), c.Expected) << c.Title;
        EXPECT_EQ(m_Classifier.GetTotalFiles(), c.TotalFiles) << c.Title;
        EXPECT_EQ(m_Classifier.GetTotalSpace(), c.TotalSpace) << c.Title;
        // Counts the results gone through, the deleted one included, hence 6 against a total of 5.
        EXPECT_EQ(m_Classifier.GetReadyResultCount(), c.TotalFiles ? 6u : 0u) << c.Title;
    }
}

// A year range open on either side admits the years on its open side.
TEST_F(SearchClassifierTest, HalfOpenYearRanges)
{
    AddSearchResults(&m_Setup.Report, {{"/srv", "a", 1, 0, Year(2009)}, {"/srv", "b", 1, 0, Year(2021)}});
    struct Case {
        uint32_t Min;
        uint32_t Max;
        Counts Expected;
    };
    // With results from 2009 and 2021, a lower limit of 2010 leaves the later one, an upper limit
    // of 2010 the earlier one, and 2010 to 2020 neither.
    const Case cases[] = {
        {2010, TRV_CLS_NO_YEAR, {{"Last Modified 2021", {1, 1}}}},
        {TRV_CLS_NO_YEAR, 2010, {{"Last Modified 2009", {1, 1}}}},
        {2010, 2020, {}},
    };
    for (const Case& c : cases) {
        m_Classifier.SetMinYear(c.Min);
        m_Classifier.SetMaxYear(c.Max);
        ASSERT_EQ(m_Classifier.DoClassify(&m_Setup.Report, TRV_CLS_MODE_MYEAR, nullptr), 1);
        EXPECT_EQ(Categories(m_Classifier), c.Expected) << c.Min << "-" << c.Max;
        // Results outside the range still count in the totals.
        EXPECT_EQ(m_Classifier.GetTotalFiles(), 2u);
    }
}

// The loop form follows the report as results arrive and keeps its
// categories after the stop; the full form ends by itself.
TEST_F(SearchClassifierTest, LoopFormFollowsTheReport)
{
    AddSearchResults(&m_Setup.Report, ManyResults(2500));
    ASSERT_EQ(m_Classifier.StartProcess(&m_Setup.Report, TRV_CLS_MODE_EXTENSION, 0, 1), 1);
    EXPECT_EQ(m_Classifier.GetFilterFlag(), 1);
    // Waits in short steps, because the loop form does not end by itself and an endless Wait would
    // not return.
    while (m_Classifier.GetReadyResultCount() < 2500)
        m_Classifier.Wait(10);
    // Still running with the whole report classified: it waits for further results.
    EXPECT_EQ(m_Classifier.GetProcessStatus(), TRV_STATUS_RUNNING);
    EXPECT_GE(m_Classifier.GetUpdateId(), 3u);
    EXPECT_EQ(Categories(m_Classifier), (Counts {{"TXT Files", {2500, 2500ull * 2499 / 2}}}));

    // Added while the classifier is running, without a restart; the count has to reach 2501 before
    // the new category is read.
    AddSearchResults(&m_Setup.Report, {{"/srv", "late.pdf", 7}});
    while (m_Classifier.GetReadyResultCount() < 2501)
        m_Classifier.Wait(10);
    // A missing category would be created here as {0, 0}, so the comparison fails rather than
    // throws.
    EXPECT_EQ(Categories(m_Classifier)["PDF Files"], (std::pair<uint32_t, uint64_t> {1, 7}));
    EXPECT_EQ(m_Classifier.StopProcess(), 1);
    EXPECT_EQ(m_Classifier.GetProcessStatus(), TRV_STATUS_IDLE);
    EXPECT_EQ(Categories(m_Classifier).size(), 2u);

    // Starts the stopped classifier again on the same report, now in the form that ends after the
    // 2501 results present.
    ASSERT_EQ(m_Classifier.StartProcess(&m_Setup.Report, TRV_CLS_MODE_SIZE, 1, 0), 1);
    m_Classifier.Wait(TRV_INFINITE);
    EXPECT_EQ(m_Classifier.GetProcessStatus(), TRV_STATUS_COMPLETED);
    EXPECT_EQ(m_Classifier.GetProgress(), 100u);
    EXPECT_EQ(m_Classifier.GetTotalFiles(), 2501u);
}
