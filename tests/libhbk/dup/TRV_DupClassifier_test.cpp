/*
 * Runs the duplicate-report classifier over small reports built in memory and compares the
 * categories by name, file count and space. A test first fills the fixture's report with sets,
 * since the classifier works from the report's records and the paths need not exist. It then
 * either starts a run on the classifier's own thread and waits for it, or classifies in the
 * calling thread with a lent memory pool. Only after that are the category hash, the totals and
 * the status read. Filters, chosen originals and rule lists are set before the run that is to see
 * them.
 */
#include "dup/TRV_DupClassifier.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "containers/TRV_MemPool1.h"
#include "libhbk/dup/DupClassifyTestSupport.h"
#include "rules/TRV_SearchRuleSet.h"
#include "support/ReportCapture.h"
#include "support/XmlTestSupport.h"
#include "text/TRV_Time.h"

namespace {

using Counts = std::map<std::string, std::pair<uint32_t, uint64_t>>;

// Copies the hash into a map sorted by name, so a comparison does not depend on the hash's order.
// The values are copied and stay usable after the classifier's next run.
Counts Categories(TRV_CategoryClassifier& classifier)
{
    Counts counts;
    auto* hash = classifier.GetCatHash();
    // The array gets its size from the item count before it is filled; an empty hash gives an
    // empty array and an empty map.
    std::vector<tagTRV_CLS_CATEGORY*> all(hash->GetItemCount());
    TRV_CollectCategories(hash, all.data(), static_cast<uint32_t>(all.size()));
    for (const tagTRV_CLS_CATEGORY* category : all)
        counts[category->Name] = {category->Files, category->Space};
    return counts;
}

// Noon in the middle of the year keeps the time inside that year under any time-zone shift, so the
// year categories come out the same on every machine.
uint64_t Year(uint16_t year)
{
    tagTRV_DATE date {year, 6, 1, 0};
    tagTRV_TIME noon {12, 0, 0, 0};
    return TRV_MakeAbsTime(&date, &noon);
}

// Two sets: three text copies of 1,000 bytes, two images of 5 MB.
std::vector<DupSpecSet> TwoSets()
{
    // The records overlap on purpose: a.TXT and b.txt differ in case but share one extension
    // category, and c.txt has no owner and counts as "Unknown". The path /srv/a/x/y falls under
    // /srv/a together with p.jpg, which gives 1,000 + 5,000,000 = 5,001,000 bytes there.
    return {
        {1000,
         {{"/srv/a/x/y", "a.TXT", Year(2019), 0x21, "alice"},
          {"/srv/b", "b.txt", Year(2020), 0x20, "bob"},
          {"/srv/b", "c.txt", Year(2020), 0x22}}},
        {5000000, {{"/srv/a", "p.jpg", Year(2021), 0x20, "alice"}, {"/srv/c", "q.jpg", Year(2021), 0x20, "alice"}}},
    };
}

// Members are built in the order declared: m_User takes the addresses of m_Product and m_Params,
// and m_Report takes all three, so the order must stay.
class DupClassifierTest : public ::testing::Test {
protected:
    // Returns the final status instead of checking it, because some runs are expected to end as
    // canceled.
    uint32_t Run(TRV_DupClassifier& classifier, uint32_t mode, int filteredOnly = 0)
    {
        EXPECT_EQ(classifier.Classify(&m_Report, mode, filteredOnly), 1);
        // Classify only starts the thread. Without the wait the status and the hash could be read
        // while the run is still changing them.
        classifier.Wait(TRV_INFINITE);
        return classifier.GetProcessStatus();
    }

    TRV_HbkConfig m_Product{23};
    TRV_ConfigObj m_Params{"Params", nullptr};
    TRV_HbkConfigUser m_User{&m_Product, &m_Params};
    TRV_DupReport m_Report{&m_Product, &m_User, &m_Params};
};

}  // namespace

// The accepted modes name their categories; the others complete with none.
TEST_F(DupClassifierTest, ModesOverTheSetsFiles)
{
    AddDupSets(&m_Report, TwoSets());
    m_Report.SetShowUsers(1);
    struct Case {
        const char* Title;
        uint32_t Mode;
        // Called between Init and the run, so that an option such as the minimum year is in place
        // before the first file is classified.
        std::function<void(TRV_DupClassifier&)> Setup;
        Counts Expected;
    };
    auto none = [](TRV_DupClassifier&) {};
    // The year case drops a.TXT of 2019, which leaves two texts of 2020 with 2,000 bytes and two
    // images of 2021. In the owner case alice has a.TXT and both images: 1,000 + 10,000,000 bytes
    // in three files.
    const Case cases[] = {
        {"extension", TRV_CLS_MODE_EXTENSION, none, {{"TXT Files", {3, 3000}}, {"JPG Files", {2, 10000000}}}},
        {"size", TRV_CLS_MODE_SIZE, none,
         {{"Tiny Files (1 Byte ... 1 KB)", {3, 3000}}, {"Medium-Sized Files (100 KB ... 10 MB)", {2, 10000000}}}},
        {"owner", TRV_CLS_MODE_USER, none, {{"alice", {3, 10001000}}, {"bob", {1, 1000}}, {"Unknown", {1, 1000}}}},
        {"top directory", TRV_CLS_MODE_DIRECTORY, none,
         {{"/srv/a", {2, 5001000}}, {"/srv/b", {2, 2000}}, {"/srv/c", {1, 5000000}}}},
        {"year from 2020", TRV_CLS_MODE_MYEAR, [](TRV_DupClassifier& c) { c.SetMinYear(2020); },
         {{"Last Modified 2020", {2, 2000}}, {"Last Modified 2021", {2, 10000000}}}},
        {"attributes apply to no duplicate report", TRV_CLS_MODE_ATTRIBUTES, none, {}},
        {"week days apply to no duplicate report", TRV_CLS_MODE_CWDAY, none, {}},
        {"file-name length applies to no duplicate report", TRV_CLS_MODE_LFN, none, {}},
        {"a code without a rule", 30, none, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Title);
        // A new classifier per case keeps the minimum year and the categories of one case out of
        // the next.
        TRV_DupClassifier classifier(&m_Product, &m_User, &m_Params, nullptr);
        ASSERT_EQ(classifier.Init(), 1);
        c.Setup(classifier);
        ASSERT_EQ(Run(classifier, c.Mode), TRV_STATUS_COMPLETED);
        EXPECT_EQ(Categories(classifier), c.Expected);
        // Progress reaches 100 even in the modes that give no category.
        EXPECT_EQ(classifier.GetProgress(), 100u);
    }
}

// A category's value counts the originals among its files (a set's chosen
// original, else its first file): its duplicates are its files less those.
TEST_F(DupClassifierTest, CategoriesCountTheOriginalsAmongTheirFiles)
{
    AddDupSets(&m_Report, TwoSets());
    using Originals = std::map<std::string, uint32_t>;
    const struct {
        const char* Title;
        uint32_t Mode;
        int ChooseOriginal;  // 1: the text set's original is its third file
        Originals Expected;
    } cases[] = {
        {"extension, first files", TRV_CLS_MODE_EXTENSION, 0, {{"TXT Files", 1}, {"JPG Files", 1}}},
        {"top directory, first files", TRV_CLS_MODE_DIRECTORY, 0, {{"/srv/a", 2}, {"/srv/b", 0}, {"/srv/c", 0}}},
        {"top directory, chosen original", TRV_CLS_MODE_DIRECTORY, 1, {{"/srv/a", 1}, {"/srv/b", 1}, {"/srv/c", 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Title);
        TRV_DupSet* texts = m_Report.GetSetList()->GetHead()->m_Item;
        // The report is shared by the cases, so the choice is set in each one; the null pointer
        // takes back an earlier choice.
        texts->SetOriginalFile(c.ChooseOriginal ? texts->GetFileList()->GetHead()->m_Next->m_Next->m_Item : nullptr);
        TRV_DupClassifier classifier(&m_Product, &m_User, &m_Params, nullptr);
        ASSERT_EQ(Run(classifier, c.Mode), TRV_STATUS_COMPLETED);
        auto* hash = classifier.GetCatHash();
        std::vector<tagTRV_CLS_CATEGORY*> all(hash->GetItemCount());
        TRV_CollectCategories(hash, all.data(), static_cast<uint32_t>(all.size()));
        Originals originals;
        for (const tagTRV_CLS_CATEGORY* category : all)
            originals[category->Name] = category->Value;
        // Categories without an original must still be present, with the value 0.
        EXPECT_EQ(originals, c.Expected);
    }
}

// The first file of an extension category is its full path.
TEST_F(DupClassifierTest, FirstFileIsTheFullPath)
{
    AddDupSets(&m_Report, TwoSets());
    TRV_DupClassifier classifier(&m_Product, &m_User, &m_Params, nullptr);
    ASSERT_EQ(Run(classifier, TRV_CLS_MODE_EXTENSION), TRV_STATUS_COMPLETED);
    tagTRV_CLS_CATEGORY* category = nullptr;
    // The lookup has to succeed before IconName is read, as the pointer starts out null.
    ASSERT_EQ(classifier.GetCatHash()->GetItem("JPG Files", &category), 1);
    EXPECT_STREQ(category->IconName, "/srv/a/p.jpg");
}

// Filtered only counts the files the duplicate filter marked; every file is
// still processed.
TEST_F(DupClassifierTest, FilteredOnly)
{
    AddDupSets(&m_Report, TwoSets());
    // Only a.TXT is marked, so one file of 1,000 bytes is counted and no JPG category appears.
    m_Report.GetSetList()->GetHead()->m_Item->GetFileList()->GetHead()->m_Item->SetFiltered(1);
    TRV_DupClassifier classifier(&m_Product, &m_User, &m_Params, nullptr);
    ASSERT_EQ(Run(classifier, TRV_CLS_MODE_EXTENSION, 1), TRV_STATUS_COMPLETED);
    EXPECT_EQ(Categories(classifier), (Counts{{"TXT Files", {1, 1000}}}));
    EXPECT_EQ(classifier.GetTotalFiles(), 5u);
}

// A report without sets: no categories but the days mode's history.
TEST_F(DupClassifierTest, ReportWithoutSets)
{
    TRV_DupClassifier classifier(&m_Product, &m_User, &m_Params, nullptr);
    ASSERT_EQ(Run(classifier, TRV_CLS_MODE_SIZE), TRV_STATUS_COMPLETED);
    EXPECT_EQ(classifier.GetCatCount(), 0u);
    EXPECT_EQ(classifier.GetProgress(), 100u);
    // The same classifier runs again: its 31 categories exist although there was no file to put in
    // them.
    ASSERT_EQ(Run(classifier, TRV_CLS_MODE_MDAYS), TRV_STATUS_COMPLETED);
    EXPECT_EQ(classifier.GetCatCount(), 31u);
}

// Custom rule lists; a stop asked during the third of ten sets ends the run
// after that set as canceled, with three sets' files counted.
TEST_F(DupClassifierTest, CustomRulesAndStop)
{
    std::vector<DupSpecSet> sets;
    for (int i = 0; i < 10; ++i)
        sets.push_back({10, {{"/srv", "s" + std::to_string(i) + ".txt"}, {"/srv", "t" + std::to_string(i) + ".bin"}}});
    AddDupSets(&m_Report, sets);
    TRV_SearchRuleSet set(&m_User);
    TRV_SearchRuleFactory factory(nullptr, 1);
    test_support::ParsedXml doc("<rules logic='or'><extension>txt</extension></rules>");
    ASSERT_TRUE(doc.Parsed());
    TRV_SearchRuleList* texts = nullptr;
    ASSERT_EQ(set.AddRuleList("Texts", &texts), 1);
    ASSERT_EQ(texts->ImportXml(doc.Root(), &factory), 1);
    {
        // The inner scope ends this classifier before its rule set gains a second list. Ten .txt
        // files of 10 bytes match the list, and the ten .bin files match none and go to "Other
        // Files".
        TRV_DupClassifier classifier(&m_Product, &m_User, &m_Params, &set);
        ASSERT_EQ(Run(classifier, TRV_CLS_MODE_RULES), TRV_STATUS_COMPLETED);
        EXPECT_EQ(Categories(classifier), (Counts{{"Texts", {10, 100}}, {"Other Files", {10, 100}}}));
    }
    // The stop list sees only the third set's first file.
    TRV_SearchRuleList* stop = nullptr;
    ASSERT_EQ(set.AddRuleList("Stop", &stop), 1);
    test_support::ParsedXml third("<rules logic='and'><name op='EQ'>s2.txt</name></rules>");
    ASSERT_TRUE(third.Parsed());
    ASSERT_EQ(stop->ImportXml(third.Root(), &factory), 1);
    AddStopRunRule(stop);
    TRV_DupClassifier classifier(&m_Product, &m_User, &m_Params, &set);
    ASSERT_EQ(Run(classifier, TRV_CLS_MODE_RULES), TRV_STATUS_CANCELED);
    // The stop is asked at s2.txt, yet t2.bin of the same set is still processed: three sets of
    // two files make 6, of which s0, s1 and s2 are texts.
    EXPECT_EQ(classifier.GetTotalFiles(), 6u);
    EXPECT_EQ(Categories(classifier)["Texts"].first, 3u);
    EXPECT_EQ(classifier.StopProcess(), 1);
    EXPECT_EQ(classifier.GetProcessStatus(), TRV_STATUS_IDLE);
}

// Records made in a lent pool stay there when the classifier moves on to
// another pool or goes; the pool serves its own run only.
TEST_F(DupClassifierTest, LentPoolsKeepTheirRecords)
{
    AddDupSets(&m_Report, TwoSets());
    TRV_MemPool1 first;
    TRV_MemPool1 second;
    ASSERT_EQ(first.Init(), 1);
    ASSERT_EQ(second.Init(), 1);
    // Declared outside the block so that the record can be read once the classifier is gone.
    tagTRV_CLS_CATEGORY* text = nullptr;
    {
        TRV_DupClassifier classifier(&m_Product, &m_User, &m_Params, nullptr);
        ASSERT_EQ(classifier.DoClassify(&m_Report, TRV_CLS_MODE_EXTENSION, &first), 1);
        ASSERT_EQ(classifier.GetCatHash()->GetItem("TXT Files", &text), 1);
        uint64_t used = first.GetAllocatedLength();
        EXPECT_GT(used, 0u);
        ASSERT_EQ(classifier.DoClassify(&m_Report, TRV_CLS_MODE_SIZE, &second), 1);
        // An unchanged length shows that the second run neither took memory from the first pool
        // nor gave any back.
        EXPECT_EQ(first.GetAllocatedLength(), used);
        EXPECT_GT(second.GetAllocatedLength(), 0u);
        EXPECT_EQ(classifier.GetCatCount(), 2u);
        // DoClassify works in the caller's thread and leaves the process status idle.
        EXPECT_EQ(classifier.GetProcessStatus(), TRV_STATUS_IDLE);
        // A later run on the classifier's thread uses its own pool.
        const uint64_t lent = second.GetAllocatedLength();
        ASSERT_EQ(classifier.Classify(&m_Report, TRV_CLS_MODE_EXTENSION, 0), 1);
        classifier.Wait(TRV_INFINITE);
        EXPECT_EQ(classifier.GetProcessStatus(), TRV_STATUS_COMPLETED);
        EXPECT_EQ(classifier.GetCatCount(), 2u);
        EXPECT_EQ(second.GetAllocatedLength(), lent);
    }
    // The record lives in the first pool, which still exists here, so its name and count remain
    // readable.
    EXPECT_STREQ(text->Name, "TXT Files");
    EXPECT_EQ(text->Files, 3u);

    // The file-type mode without the default plug-in names the classifier.
    ReportCapture capture;
    TRV_DupClassifier classifier(&m_Product, &m_User, &m_Params, nullptr);
    EXPECT_EQ(classifier.DoClassify(&m_Report, TRV_CLS_MODE_PLUGIN, nullptr), 0);
    EXPECT_TRUE(capture.Contains(
        "TRV_DupClassifier::InitModule: Invalid plugin name - Default File Classification Plugin"));
}
