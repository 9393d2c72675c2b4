/*
 * Checks a single size change (its texts, percentage, level and icon) and the list that stores
 * changes by id. A change is given a type, two values and a name, then a percentage, either worked
 * out from the first totals of a change report or set directly, and the texts or the icon are read
 * from it. The list test takes four changes through a deletion, a configuration object and a
 * second list to see which ids survive.
 */
#include "reportdocs/TRV_SizeChange.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "reportdocs/TRV_SizeChangeList.h"
#include "reportdocs/TRV_SizeChangeReport.h"
#include "size/TRV_SizeReport.h"

namespace {

// Value1 and Value2 are before and after for types 0 to 4. For new and deleted items the change
// shown is Value1 alone, so {5, 200, 3} reads "+200 Bytes". Equal values take the wording of a
// decrease, with a blank in place of the percentage's sign (7 and 7: "-0 Bytes", " 0.00 %").
// Growth from 0 counts as 100 %.
struct ChangeTextCase {
    uint32_t Type;
    uint64_t Value1;
    uint64_t Value2;
    const char* Name;
    const char* Description;
    const char* Change;
    const char* Percent;
};

// First report: 2000 bytes in 40 files. The totals and the new and deleted
// entries are shares of it; a directory's or a file's change is its own,
// against what it held before.
const ChangeTextCase kChangeTexts[] = {
    {0, 1000, 1500, nullptr, "Total disk space increased", "+500 Bytes", "+25.00 %"},
    {1, 40, 30, nullptr, "Total file count decreased", "-10 Files", "-25.00 %"},
    {2, 500, 400, "/d", "Directory disk space decreased: /d", "-100 Bytes", "-20.00 %"},
    {3, 4, 6, "/d", "Directory file count increased: /d", "+2 Files", "+50.00 %"},
    {4, 7, 7, "/d/f", "File size decreased: /d/f", "-0 Bytes", " 0.00 %"},
    {4, 500, 250500, "/d/g", "File size increased: /d/g", "+244.14 KB", "+50000.00 %"},
    {2, 0, 300, "/e", "Directory disk space increased: /e", "+300 Bytes", "+100.00 %"},
    {5, 200, 3, "/n", "New directory: /n", "+200 Bytes", "+10.00 %"},
    {6, 100, 1, "/n/f", "New file: /n/f", "+100 Bytes", "+5.00 %"},
    {7, 400, 2, "/o", "Directory deleted: /o", "-400 Bytes", "-20.00 %"},
    {8, 20, 1, "/o/f", "File deleted: /o/f", "-20 Bytes", "-1.00 %"},
    {9, 1, 2, "/x", "Invalid change type (9)", "Invalid change type (9)", "+0.00 %"},
};

class ChangeBase : public ::testing::Test {
protected:
    ChangeBase() : m_Report(nullptr, nullptr, nullptr) {}

    // A change report whose first report held the given totals.
    TRV_SizeChangeReport* WithFirstTotals(uint64_t space, uint64_t files)
    {
        // The same totals serve as both reports, since the percentages are taken from the first.
        // The object is destroyed on return, so callers rely on UpdateResults having taken the
        // numbers over.
        auto first = MakeTotals(space, files);
        m_Report.UpdateResults(first.get(), first.get());
        return &m_Report;
    }
    static std::unique_ptr<TRV_SizeReport> MakeTotals(uint64_t space, uint64_t files)
    {
        auto report = std::make_unique<TRV_SizeReport>(nullptr, nullptr, nullptr);
        report->SetTotalSpace(space);
        // The count is narrowed to 32 bits; a larger one would wrap.
        report->SetTotalFiles(static_cast<uint32_t>(files));
        return report;
    }

    TRV_SizeChangeReport m_Report;
};

}  // namespace

TEST_F(ChangeBase, TextsOfEveryTypeAndPercentOfTheFirstReport)
{
    TRV_SizeChangeReport* report = WithFirstTotals(2000, 40);
    for (const ChangeTextCase& c : kChangeTexts) {
        SCOPED_TRACE(c.Description);
        TRV_SizeChange change;
        change.SetChangeType(c.Type);
        change.SetValue1(c.Value1);
        change.SetValue2(c.Value2);
        change.SetName(c.Name);
        // Type and values come first, as the percentage is worked out from them: 1000 to 1500 is
        // 25 % of the report's 2000 bytes, but 500 to 400 in a directory is 20 % of its own 500.
        change.SetChangePercent(report);
        const tagTRV_SIZE_CHANGE_TEXTS texts = change.BuildTexts();
        EXPECT_EQ(texts.Description, c.Description);
        EXPECT_EQ(texts.Change, c.Change);
        if (c.Type < 9) {
            EXPECT_EQ(texts.Percent, c.Percent);
        }
    }
}

TEST_F(ChangeBase, ZeroBaseGivesZeroExceptNewItemsWhichAreAllNewAndOwnChanges)
{
    // Type 4 still has a base of its own, Value1 = 10, so 10 to 20 gives 100, while the totals
    // have nothing to divide by and give 0.
    TRV_SizeChangeReport* report = WithFirstTotals(0, 0);
    struct {
        uint32_t Type;
        double Percent;
    } cases[] = {{0, 0}, {1, 0}, {4, 100}, {5, 100}, {6, 100}, {7, 0}, {8, 0}};
    for (const auto& c : cases) {
        TRV_SizeChange change;
        change.SetChangeType(c.Type);
        change.SetValue1(10);
        change.SetValue2(20);
        change.SetChangePercent(report);
        EXPECT_EQ(change.GetChangePercent(), c.Percent) << c.Type;
    }
}

TEST_F(ChangeBase, MarkerLevelsAndIconsFollowTheWeight)
{
    // The level is 3 at 4.99 and 4 at 5, still 4 at 19.9 and 5 at 20. New and deleted items get
    // their icon's direction from the type, as their values are equal here: type 5 with 0 and 0
    // gives "rau", type 7 with 9 and 9 gives "yad".
    struct {
        double Percent;
        uint32_t Type;
        uint64_t V1, V2;
        uint32_t Level;
        const char* Icon;
    } cases[] = {
        {0, 4, 1, 2, 3, ":/images/grnc_16px.png"},   {4.99, 2, 1, 2, 3, ":/images/bau_16px.png"},
        {5, 2, 1, 2, 4, ":/images/yau_16px.png"},    {20, 5, 0, 0, 5, ":/images/rau_16px.png"},
        {19.9, 7, 9, 9, 4, ":/images/yad_16px.png"}, {1, 2, 5, 1, 3, ":/images/gad_16px.png"},
        {25, 8, 1, 1, 5, ":/images/rad_16px.png"},
    };
    for (const auto& c : cases) {
        TRV_SizeChange change;
        change.SetChangeType(c.Type);
        change.SetValue1(c.V1);
        change.SetValue2(c.V2);
        // This overload takes the number itself, so no report is needed.
        change.SetChangePercent(c.Percent);
        EXPECT_EQ(change.GetRepStatus(), c.Level) << c.Percent;
        EXPECT_STREQ(change.GetChangePercentIcon(), c.Icon) << c.Percent;
    }
}

TEST(SizeChangeList, KeepsStoredIdsAcrossItsConfigurationFormAndNeverRenumbers)
{
    TRV_SizeChangeList list;
    for (int i = 0; i < 4; ++i) {
        TRV_SizeChange* change = nullptr;
        ASSERT_EQ(list.AddChange(&change), 1);
        change->SetChangeType(6);
        change->SetValue1(100 + i);
        change->SetName(i == 2 ? "" : "/a,b&<c>");
    }
    // Ids start at 0, so this removes the second change. The others keep their ids, and deleting
    // the same id again finds nothing.
    ASSERT_EQ(list.DeleteChange(1), 1);
    EXPECT_EQ(list.DeleteChange(1), 0);
    TRV_ConfigObj object("Changes", nullptr);
    ASSERT_EQ(list.Serialize(&object), 1);

    TRV_SizeChangeList read;
    ASSERT_EQ(read.Deserialize(&object), 1);
    ASSERT_EQ(read.Count(), 3u);
    TRV_SizeChange* change = nullptr;
    // Looked up by id, not by place: with three entries left, id 3 is still the one holding 103.
    ASSERT_EQ(read.GetChange(3, &change), 1);
    EXPECT_EQ(change->GetValue1(), 103u);
    EXPECT_STREQ(change->GetName(), "/a,b&<c>");
    ASSERT_EQ(read.GetChange(2, &change), 1);
    // An empty name comes back as null, which readers of a stored list must allow for.
    EXPECT_EQ(change->GetName(), nullptr);
    EXPECT_EQ(read.GetChange(1, &change), 0);
    ASSERT_EQ(read.AddChange(&change), 1);
    // New ids go on after the highest one read, 3, until ClearAll starts them at 0 again.
    EXPECT_EQ(change->GetChangeId(), 4u);
    read.ClearAll();
    ASSERT_EQ(read.AddChange(&change), 1);
    EXPECT_EQ(change->GetChangeId(), 0u);
}
