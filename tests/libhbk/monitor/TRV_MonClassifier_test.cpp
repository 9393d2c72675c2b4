/*
 * Checks how the classifier sorts monitored changes into named categories with a file count and a
 * byte total. The fixture fills one report with five changes, and the tests read the result
 * through a helper that copies the categories out under the classifier's lock. One test classifies
 * the finished report in a single call per mode. The other lets the classifier follow the report
 * in the background while changes are added and dropped under the report's own lock.
 */
#include "monitor/TRV_MonClassifier.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "libhbk/MonTestSupport.h"
#include "records/TRV_CatReport.h"
#include "text/TRV_Time.h"
#include "support/Eventually.h"

namespace {

using MonCats = std::map<std::string, std::pair<uint32_t, uint64_t>>;

MonCats MonCategoriesOf(TRV_MonClassifier* classifier)
{
    // Held until the copy is returned: the array is sized from the category count and the items
    // are read through pointers, so a category added or changed in between would spoil both.
    auto lock = classifier->LockCategories();
    TRV_CatReport* report = classifier->GetCatReport();
    std::vector<tagTRV_CLS_CATEGORY*> items(report->GetCatCount());
    report->FillItemList(items.data(), static_cast<uint32_t>(items.size()));
    // Keyed by name, so the comparison doesn't depend on category order; a second category with
    // the same name would overwrite the first.
    MonCats categories;
    for (const tagTRV_CLS_CATEGORY* item : items)
        categories[item->Name] = {item->Files, item->Space};
    return categories;
}

uint64_t MonLocalTime(uint16_t hour, uint16_t minute)
{
    tagTRV_DATE date{2026, 6, 15, 0};
    tagTRV_TIME time{hour, minute, 0, 0};
    return TRV_MakeAbsTime(&date, &time);
}

class MonClassifierTest : public ::testing::Test {
protected:
    MonClassifierTest() : m_Report(&m_Config.Product, &m_Config.User, &m_Config.Params) {}

    void SetUp() override
    {
        const uint64_t morning = MonLocalTime(9, 30);
        // 0x21 is expected under both ARCHIVE and READONLY, so the attribute totals count this
        // change twice.
        m_Report.AddChange("/srv/data/a", "a.txt", "alice", TRV_MON_CREATED, 0x21, 100, morning, nullptr);
        // 1023 bytes is the last size below the 1 KB boundary, and s.dat with 1024 is the first
        // above it. The upper-case extension must join a.txt, and the null owner must be listed as
        // Unknown.
        m_Report.AddChange("/srv/data/b", "NOTES.TXT", nullptr, TRV_MON_MODIFIED, 0x20, 1023, morning, nullptr);
        // An unknown size counts as one file and adds no bytes.
        m_Report.AddChange("/srv/data/b", "noext", nullptr, TRV_MON_DELETED, 0, TRV_MON_SIZE_UNKNOWN, morning,
                           nullptr);
        m_Report.AddChange("/srv/x", "r.dat", nullptr, TRV_MON_RENAMED, 0, 0, MonLocalTime(14, 0), nullptr);
        m_Report.AddChange("/srv/x", "s.dat", "alice", TRV_MON_RENAMED_TO, 0, 1024, MonLocalTime(14, 0), nullptr);
    }

    // Declared before the report, whose constructor takes pointers into it; members are built in
    // declaration order.
    MonTestConfig m_Config;
    TRV_MonReport m_Report;
};

TEST_F(MonClassifierTest, EachModeSortsTheChanges)
{
    struct Case {
        uint32_t Mode;
        MonCats Expected;
    };
    // Totals follow from SetUp: TXT is 100 + 1023 = 1123 and alice is 100 + 1024 = 1124. Both
    // rename types share one category, and directories a and b are summed under /srv/data.
    const std::vector<Case> cases = {
        {TRV_CLS_MODE_EXTENSION, {{"TXT Files", {2, 1123}}, {"NOEXT Files", {1, 0}}, {"DAT Files", {2, 1024}}}},
        {TRV_CLS_MODE_CHANGE_TYPE,
         {{"Created Files", {1, 100}},
          {"Modified Files", {1, 1023}},
          {"Deleted Files", {1, 0}},
          {"Renamed Files", {2, 1024}}}},
        {TRV_CLS_MODE_SIZE,
         {{"Tiny Files (1 Byte ... 1 KB)", {2, 1123}},
          {"Unknown Size", {1, 0}},
          {"Zero-Length Files", {1, 0}},
          {"Small Files (1 KB ... 100 KB)", {1, 1024}}}},
        {TRV_CLS_MODE_USER, {{"alice", {2, 1124}}, {"Unknown", {3, 1023}}}},
        {TRV_CLS_MODE_MHOUR, {{"Changed From 9:00 To 9:59", {3, 1123}}, {"Changed From 14:00 To 14:59", {2, 1024}}}},
        {TRV_CLS_MODE_ATTRIBUTES, {{"ARCHIVE", {2, 1123}}, {"READONLY", {1, 100}}}},
        {TRV_CLS_MODE_DIRECTORY, {{"/srv/data", {3, 1123}}, {"/srv/x", {2, 1024}}}},
        {TRV_CLS_MODE_LFN, {}},
    };
    for (const Case& c : cases) {
        // A new classifier for each mode keeps counts from one case out of the next.
        TRV_MonClassifier classifier(&m_Config.Product, &m_Config.User, &m_Config.Params);
        classifier.Init();
        ASSERT_EQ(classifier.DoClassify(&m_Report, c.Mode), 1) << c.Mode;
        EXPECT_EQ(MonCategoriesOf(&classifier), c.Expected) << c.Mode;
    }
}

TEST_F(MonClassifierTest, FollowsALiveReportPastDroppedChanges)
{
    TRV_MonClassifier classifier(&m_Config.Product, &m_Config.User, &m_Config.Params);
    classifier.Init();
    ASSERT_EQ(classifier.StartProcess(&m_Report, TRV_CLS_MODE_CHANGE_TYPE), 1);
    // Waits for the background run, then returns the ID actually reached, so a timeout or an
    // overshoot shows up in the comparison. The stop ID is one past the last change handled: IDs 0
    // to 4 give 5.
    auto waitFor = [&](uint32_t id) {
        test_support::Eventually([&] { return classifier.GetLastStopId() >= id; });
        return classifier.GetLastStopId();
    };
    EXPECT_EQ(waitFor(5), 5u);
    // The owner drops and adds changes under the report's lock.
    m_Report.GetReady()->Wait(TRV_INFINITE);
    m_Report.AddChange("/srv", "n1", nullptr, TRV_MON_CREATED, 0, 1, 1, nullptr);
    m_Report.AddChange("/srv", "n2", nullptr, TRV_MON_CREATED, 0, 1, 1, nullptr);
    // n1 has ID 5 and n2 ID 6, so this drops IDs 0 to 5. n3 then gets ID 7, which makes the next
    // stop ID 8.
    m_Report.DeleteChanges(6);
    m_Report.AddChange("/srv", "n3", nullptr, TRV_MON_DELETED, 0, 1, 1, nullptr);
    m_Report.GetReady()->Set();
    EXPECT_EQ(waitFor(8), 8u);
    classifier.StopProcess();
    const MonCats categories = MonCategoriesOf(&classifier);
    // The changes counted before they were dropped stay; n1 was dropped
    // unseen, and nothing is counted twice.
    EXPECT_EQ(categories.at("Renamed Files").first, 2u);
    EXPECT_EQ(categories.at("Deleted Files").first, 2u);
    // a.txt from the first pass plus n2; counting n1 would give 3.
    EXPECT_EQ(categories.at("Created Files").first, 2u);
    EXPECT_GT(classifier.GetUpdateId(), 0u);
}

}  // namespace
