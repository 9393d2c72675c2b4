/*
 * Checks how a report display hands out category sets. The fixture fills one size report with four
 * files, and the tests request categories under different filter and sort modes, then compare
 * names, totals and returned pointers. Equal pointers show that a request was answered from the
 * cache, different ones that a new set was made. A request names a report, or a classifier with a
 * callback that runs it; the filter mode is set on the display beforehand, while the sort mode
 * travels with the request.
 */
#include "reportstore/TRV_HbkReportDisplay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "engine/TRV_CategoryClassifier.h"
#include "libhbk/SizeTestSupport.h"
#include "libhbk/dup/DupClassifyTestSupport.h"
#include "settings/TRV_SizeOperation.h"
#include "size/TRV_SizeClassifier.h"
#include "size/TRV_SizeReport.h"

namespace {

std::vector<std::string> Names(const TRV_HbkCategories* set)
{
    std::vector<std::string> names;
    for (uint32_t i = 0; i < set->GetCatCount(); ++i)
        names.push_back(set->GetCatList()[i]->Name);
    return names;
}

class ReportDisplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TRV_SizeOperation operation(nullptr);
        TRV_FileTask task;
        m_Report.GetUserList()->AddUser("Unknown", nullptr);
        // Many small text files, one large image: the image leads by space,
        // the texts by files.
        for (int i = 0; i < 3; ++i) {
            // The three texts take 3 x 10 = 30 bytes against 5000000 for the image, so the two
            // sort orders give opposite lists.
            FillFileTask(&task, "/data", "t" + std::to_string(i) + ".txt", 10);
            ASSERT_EQ(m_Report.AddFile(&operation, &task), 1);
        }
        FillFileTask(&task, "/data", "big.iso", 5000000);
        ASSERT_EQ(m_Report.AddFile(&operation, &task), 1);
    }

    TRV_HbkConfig m_Product{23};
    TRV_ConfigObj m_Params{"Params", nullptr};
    TRV_HbkConfigUser m_User{&m_Product, &m_Params};
    TRV_SizeReport m_Report{&m_Product, &m_User, &m_Params};
};

}  // namespace

// One set per filter mode and sort mode, made once; its records outlive
// the classifier that made them.
TEST_F(ReportDisplayTest, CategorySetsAreCachedPerMode)
{
    TRV_HbkReportDisplay display(&m_Product, &m_User, &m_Params, nullptr, 7);
    ASSERT_EQ(display.InitMemPool(), 1);
    display.SetFilterMode(TRV_CLS_MODE_EXTENSION);
    TRV_HbkCategories* bySpace = nullptr;
    ASSERT_EQ(display.GetCategories(&m_Report, TRV_CAT_SORT_SPACE, &bySpace), 1);
    EXPECT_EQ(Names(bySpace), (std::vector<std::string>{"ISO Files", "TXT Files"}));
    // 3 x 10 + 5000000 = 5000030, so the total covers the files of both categories.
    EXPECT_EQ(bySpace->GetTotalSpace(), 5000030u);
    EXPECT_EQ(bySpace->GetFilterMode(), TRV_CLS_MODE_EXTENSION);

    TRV_HbkCategories* again = nullptr;
    ASSERT_EQ(display.GetCategories(&m_Report, TRV_CAT_SORT_SPACE, &again), 1);
    EXPECT_EQ(again, bySpace);
    EXPECT_EQ(display.GetCategoryCache()->Count(), 1u);

    // Another order is the order asked for.
    TRV_HbkCategories* byFiles = nullptr;
    ASSERT_EQ(display.GetCategories(&m_Report, TRV_CAT_SORT_FILES, &byFiles), 1);
    EXPECT_NE(byFiles, bySpace);
    EXPECT_EQ(Names(byFiles), (std::vector<std::string>{"TXT Files", "ISO Files"}));

    display.SetFilterMode(TRV_CLS_MODE_SIZE);
    TRV_HbkCategories* bySize = nullptr;
    ASSERT_EQ(display.GetCategories(&m_Report, TRV_CAT_SORT_FILES, &bySize), 1);
    // The 10-byte texts fall in the first range and the 5000000-byte image in the 100 KB to 10 MB
    // range; three files against one put the small range first.
    EXPECT_EQ(Names(bySize),
              (std::vector<std::string>{"Tiny Files (1 Byte ... 1 KB)", "Medium-Sized Files (100 KB ... 10 MB)"}));
    EXPECT_EQ(bySize->GetCatList()[0]->Files, 3u);

    display.SetFilterMode(TRV_CLS_MODE_EXTENSION);
    ASSERT_EQ(display.GetCategories(&m_Report, TRV_CAT_SORT_SPACE, &again), 1);
    EXPECT_EQ(again, bySpace);
    // The three sets are extension by space, extension by files and size by files. Going back to
    // the first pair of modes adds none.
    EXPECT_EQ(display.GetCategoryCache()->Count(), 3u);
    // The ISO record is read again after two more classifications, so a later run must not reuse
    // the records of an earlier set.
    EXPECT_EQ(bySpace->GetCatList()[0]->Files, 1u);

    bySpace->GetSelectedCategories()->AddField("ISO Files", 1, 0);
    EXPECT_EQ(display.ClearSelectedCategories(), 1);
}

// A failed run caches nothing, and the next request tries again.
TEST_F(ReportDisplayTest, AFailedRunIsNotCached)
{
    TRV_HbkReportDisplay display(&m_Product, &m_User, &m_Params, nullptr, 7);
    // Clearing succeeds on a display that has made no set yet.
    EXPECT_EQ(display.ClearSelectedCategories(), 1);
    display.SetFilterMode(TRV_CLS_MODE_PLUGIN);
    TRV_HbkCategories* set = nullptr;
    {
        // The capture lives just for this block, so it collects the messages of the failing
        // request and not those of the later runs.
        ReportCapture capture;
        EXPECT_EQ(display.GetCategories(&m_Report, TRV_CAT_SORT_SPACE, &set), 0);
        EXPECT_TRUE(capture.Contains("TRV_SizeClassifier::InitModule: Invalid plugin name"));
    }
    EXPECT_EQ(display.GetCategoryCache()->Count(), 0u);

    int runs = 0;
    TRV_SizeClassifier classifier(&m_Product, &m_User, &m_Params, nullptr);
    // The callback receives the base type; the downcast holds because both calls below pass this
    // TRV_SizeClassifier. The counter tells a real classification from a cached answer, which the
    // returned set alone would not.
    auto run = [this, &runs](TRV_CategoryClassifier* c, uint32_t mode) {
        ++runs;
        return static_cast<TRV_SizeClassifier*>(c)->DoClassify(&m_Report, mode, nullptr);
    };
    display.SetFilterMode(TRV_CLS_MODE_ATTRIBUTES);
    ASSERT_EQ(display.GetCategories(&classifier, run, TRV_CAT_SORT_SPACE, &set), 1);
    ASSERT_EQ(display.GetCategories(&classifier, run, TRV_CAT_SORT_SPACE, &set), 1);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(Names(set), (std::vector<std::string>{"ARCHIVE"}));
}

// A duplicate report's category sets, their records in the display's pool.
TEST_F(ReportDisplayTest, DuplicateReportCategories)
{
    TRV_DupReport report(&m_Product, &m_User, &m_Params);
    // Both copies in a set count towards the space, not just the surplus one: 2 x 10 + 2 x 2000 =
    // 4020 below.
    AddDupSets(&report, {{10, {{"/srv", "a.txt"}, {"/srv", "b.txt"}}}, {2000, {{"/srv", "c.iso"}, {"/srv", "d.iso"}}}});
    TRV_HbkReportDisplay display(&m_Product, &m_User, &m_Params, nullptr, 9);
    ASSERT_EQ(display.InitMemPool(), 1);
    display.SetFilterMode(TRV_CLS_MODE_EXTENSION);
    TRV_HbkCategories* set = nullptr;
    ASSERT_EQ(display.GetCategories(&report, TRV_CAT_SORT_SPACE, &set), 1);
    EXPECT_EQ(Names(set), (std::vector<std::string>{"ISO Files", "TXT Files"}));
    EXPECT_EQ(set->GetTotalSpace(), 4020u);
    EXPECT_GT(display.GetMemPool()->GetAllocatedLength(), 0u);
    TRV_HbkCategories* again = nullptr;
    ASSERT_EQ(display.GetCategories(&report, TRV_CAT_SORT_SPACE, &again), 1);
    EXPECT_EQ(again, set);
}
