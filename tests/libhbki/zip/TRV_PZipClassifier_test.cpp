/*
 * Checks how the entries of a compression report are sorted into named categories and summed. The
 * fixture fills one report with three files of different size, saving and age. Classify runs a
 * pass over it and copies the hash table of categories into a map, which the tests compare whole,
 * so a surplus category fails as well as a missing one.
 */
#include "zip/TRV_PZipClassifier.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>

#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "fs/TRV_FileTask.h"
#include "settings/TRV_PZipOperation.h"
#include "text/TRV_Time.h"
#include "zip/TRV_PZipReport.h"
#include "support/Eventually.h"

namespace {

// A day in ticks of 100 nanoseconds: 86,400 seconds times 10,000,000.
constexpr uint64_t kTicksPerDay = 864000000000ull;

struct CategoryRow {
    uint32_t Files;
    uint64_t Space;
    uint64_t Saved;
    // The std::map comparison behind EXPECT_EQ needs this.
    bool operator==(const CategoryRow& other) const
    {
        return Files == other.Files && Space == other.Space && Saved == other.Saved;
    }
};

class PZipClassifierTest : public ::testing::Test {
protected:
    PZipClassifierTest()
        : m_Product(23), m_Params("Params", nullptr), m_User(&m_Product, &m_Params), m_Operation(&m_User),
          m_Report(&m_Product, &m_User, &m_Params)
    {
        // Must come before the offers, as AddResult takes its limit from the operation.
        m_Operation.SetMaxResults(100);
        const uint64_t now = TRV_GetAbsTime();
        // The saving is the size less the compressed size: 1000, 24 and 0 bytes for the three
        // files.
        Offer("/d/a.Pdf", 1023, 23, now);
        Offer("/d/b.PDF", 1024, 1000, now - 10 * kTicksPerDay);
        Offer("/d/sub/noext", 1073741824, 1073741824, now - 2000 * kTicksPerDay);
        // The report keeps the largest saving first, so the head is a.Pdf with its 1000 bytes; it
        // alone counts in a filtered pass.
        m_Report.GetFiles()->GetHead()->m_Item->FilterMatch = 1;
    }

    void Offer(const char* path, uint64_t size, uint64_t compressed, uint64_t modified)
    {
        TRV_FileTask task;
        task.SetFullName(path);
        task.SetSize(size);
        task.SetFileDate(modified, modified, modified);
        uint32_t error = 0;
        m_Report.AddResult(&m_Operation, &task, compressed, &error);
    }

    // The categories of a pass in the caller's thread.
    std::map<std::string, CategoryRow> Classify(uint32_t mode, int filteredOnly = 0)
    {
        TRV_PZipClassifier classifier(&m_Product, &m_User, &m_Params, nullptr);
        classifier.Init();
        // The filtered pass goes through StartProcess, which may return while the pass still runs,
        // so the table is read only after the status has left running.
        if (filteredOnly) {
            EXPECT_TRUE(classifier.StartProcess(&m_Report, mode, 1));
            test_support::Eventually([&] { return classifier.GetProcessStatus() != TRV_STATUS_RUNNING; });
            EXPECT_EQ(classifier.GetProcessStatus(), TRV_STATUS_COMPLETED);
        } else {
            EXPECT_TRUE(classifier.DoClassify(&m_Report, mode, nullptr, 1));
        }
        std::map<std::string, CategoryRow> rows;
        auto* table = classifier.GetCatHash();
        // A null bucket is skipped. Copying into a std::map makes the result independent of the
        // bucket order.
        for (uint32_t b = 0; b < TRV_NameHashTable<tagTRV_CLS_CATEGORY*>::TRV_BUCKETS; ++b) {
            auto* bucket = table->GetBucket(b);
            for (auto* node = bucket ? bucket->GetHead() : nullptr; node; node = node->m_Next)
                rows[node->m_Item->Name] = {node->m_Item->Files, node->m_Item->Space,
                                            classifier.GetSums(node->m_Item).SavedSize};
        }
        return rows;
    }

    TRV_HbkConfig m_Product;
    TRV_ConfigObj m_Params;
    TRV_HbkConfigUser m_User;
    TRV_PZipOperation m_Operation;
    TRV_PZipReport m_Report;
};

}  // namespace

// The categories of the modes, with files, bytes and saved bytes summed.
TEST_F(PZipClassifierTest, ModesGiveTheirCategories)
{
    using Rows = std::map<std::string, CategoryRow>;
    // The case of the extension does not matter, so Pdf and PDF merge: 1023 + 1024 = 2047 bytes,
    // and 1000 + 24 = 1024 saved.
    EXPECT_EQ(Classify(0), (Rows{{"PDF Files", {2, 2047, 1024}}, {"NOEXT Files", {1, 1073741824, 0}}}));
    // A lower bound belongs to its category: 1023 bytes is still tiny, 1024 is small, and exactly
    // 1 GB is already huge.
    EXPECT_EQ(Classify(2), (Rows{{"Tiny Files (1 Byte ... 1 KB)", {1, 1023, 1000}},
                                 {"Small Files (1 KB ... 100 KB)", {1, 1024, 24}},
                                 {"Huge Files (More Than 1 GB)", {1, 1073741824, 0}}}));
    // 10 days falls in the band of 8 to 14 days, and 2000 days exceeds 5 years, which are about
    // 1826.
    EXPECT_EQ(Classify(5), (Rows{{"Last Modified Today", {1, 1023, 1000}},
                                 {"Last Modified 8 - 14 Days Ago", {1, 1024, 24}},
                                 {"Last Modified More Than 5 Years Ago", {1, 1073741824, 0}}}));
    for (uint32_t mode : {10u, 11u, 12u, 16u, 22u, 23u, 24u})
        EXPECT_TRUE(Classify(mode).empty()) << mode;
    EXPECT_EQ(Classify(0, 1), (Rows{{"PDF Files", {1, 1023, 1000}}}));
    EXPECT_STREQ(TRV_PZipClassifier::GetClsModeDescription(25), "User Group");
    EXPECT_STREQ(TRV_PZipClassifier::GetClsModeDescription(99), "Category");
}

// Owners of files that cannot be read fall into "Unknown"; the chart
// takes saved or total bytes by its flag.
TEST_F(PZipClassifierTest, OwnersAndChart)
{
    EXPECT_EQ(Classify(3), (std::map<std::string, CategoryRow>{{"Unknown", {3, 1073743871, 1024}}}));
    TRV_PZipClassifier classifier(&m_Product, &m_User, &m_Params, nullptr);
    classifier.Init();
    ASSERT_TRUE(classifier.DoClassify(&m_Report, 0, nullptr, 1));
    std::vector<std::pair<std::string, uint64_t>> saved;
    std::vector<std::pair<std::string, uint64_t>> total;
    ASSERT_TRUE(classifier.InitChart(&saved, 0));
    ASSERT_TRUE(classifier.InitChart(&total, 1));
    // Maps free the check from the order of the chart; a missing category would read as 0 and
    // fail.
    std::map<std::string, uint64_t> savedMap(saved.begin(), saved.end());
    std::map<std::string, uint64_t> totalMap(total.begin(), total.end());
    EXPECT_EQ(savedMap["PDF Files"], 1024u);
    EXPECT_EQ(totalMap["PDF Files"], 2047u);
}
