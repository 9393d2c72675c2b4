#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

#include "config/TRV_ExportLabels.h"
#include "configobj/TRV_ConfigObj.h"
#include "support/ReportCapture.h"

namespace {

// Stands in for a report record of the report index: only its label is read.
struct ReportRecord {
    std::string Label;
    const char* GetLabel() const { return Label.c_str(); }
};

std::vector<std::string> Names(const TRV_ExportLabels& labels)
{
    std::vector<std::string> names;
    for (const auto* node = labels.GetHead(); node; node = node->m_Next) {
        EXPECT_EQ(node->m_Id, node->m_Item->GetLabelId());
        names.push_back(node->m_Item->GetLabelName());
    }
    return names;
}

}  // namespace

TEST(ExportLabels, AddLabelGivesTheExistingLabelOrAddsOneUnderTheNextId)
{
    TRV_ExportLabels labels;
    TRV_ExportLabel* a = nullptr;
    TRV_ExportLabel* b = nullptr;
    TRV_ExportLabel* again = nullptr;
    ASSERT_EQ(labels.AddLabel("A", &a), 1);
    ASSERT_EQ(labels.AddLabel("B", &b), 1);
    ASSERT_EQ(labels.AddLabel("A", &again), 1);
    EXPECT_EQ(again, a);
    EXPECT_EQ(a->GetLabelId(), 0u);
    EXPECT_EQ(b->GetLabelId(), 1u);
    EXPECT_STREQ(labels.GetItemNameById(1), "B");
    EXPECT_EQ(labels.GetNextLabelId(), 2u);
    ASSERT_EQ(labels.AddLabel("a", nullptr), 1);  // names are case-sensitive
    EXPECT_EQ(labels.Count(), 3u);

    TRV_ExportLabel* found = nullptr;
    ASSERT_EQ(labels.GetLabel(1u, &found), 1);
    EXPECT_EQ(found, b);
    ASSERT_EQ(labels.GetLabel("A", &found), 1);
    EXPECT_EQ(found, a);
    EXPECT_EQ(labels.GetLabel("C", &found), 0);
}

TEST(ExportLabels, LabelWithoutNameIsAddedUnnamedAndANullNameIsRefused)
{
    TRV_ExportLabels labels;
    TRV_ExportLabel* label = nullptr;
    ASSERT_EQ(labels.AddLabel("", &label), 1);
    EXPECT_EQ(labels.GetHead()->m_Name, nullptr);

    ReportCapture capture;
    EXPECT_EQ(labels.AddLabel(nullptr, &label), 0);
    EXPECT_TRUE(capture.Contains("TRV_ExportLabels::AddLabel: cannot set label name"));
    EXPECT_EQ(labels.Count(), 1u);
    EXPECT_EQ(labels.GetNextLabelId(), 1u);
}

TEST(ExportLabels, IndexAndSelectedCount)
{
    TRV_ExportLabels labels;
    TRV_ExportLabel* label = nullptr;
    for (const char* name : {"one", "two", "three"})
        labels.AddLabel(name, &label);
    EXPECT_EQ(labels.GetLabelIndex("three"), 2u);
    EXPECT_EQ(labels.GetLabelIndex("one"), 0u);
    EXPECT_EQ(labels.GetLabelIndex("four"), 0xFFFFFFFFu);
    EXPECT_EQ(labels.GetLabelIndex(nullptr), 0xFFFFFFFFu);
    EXPECT_EQ(labels.GetSelectedLabels(), 3u);
    labels.GetLabel("two", &label);
    label->SetSelected(0);
    EXPECT_EQ(labels.GetSelectedLabels(), 2u);
}

TEST(ExportLabels, InitCountsTheReportsOfEachLabel)
{
    ReportRecord a{"A"}, b{"B"}, a2{"A"};
    TRV_List<ReportRecord*> reports;
    reports.AddItemToTail(&a);
    reports.AddItemToTail(&b);
    reports.AddItemToTail(&a2);

    TRV_ExportLabels labels;
    ASSERT_EQ(labels.Init(&reports), 1);
    EXPECT_EQ(Names(labels), (std::vector<std::string>{"A", "B"}));
    TRV_ExportLabel* label = nullptr;
    labels.GetLabel("A", &label);
    EXPECT_EQ(label->GetReportCount(), 2u);
    EXPECT_EQ(label->IsSelected(), 1);
    labels.GetLabel("B", &label);
    EXPECT_EQ(label->GetReportCount(), 1u);
    EXPECT_EQ(label->IsSelected(), 1);

    // Not cleared first: a second pass adds to the counts.
    ASSERT_EQ(labels.Init(&reports), 1);
    labels.GetLabel("A", &label);
    EXPECT_EQ(label->GetReportCount(), 4u);
    EXPECT_EQ(labels.Init(static_cast<TRV_List<ReportRecord*>*>(nullptr)), 0);
}

TEST(ExportLabels, StoredFormRoundTripsAndRaisesTheNextId)
{
    TRV_ConfigObj object("Labels", nullptr);
    struct Stored {
        uint32_t id;
        const char* name;
        int32_t selected;
    } stored[] = {{4, "x", 0}, {1, "y", 1}, {9, "", 1}};
    for (const Stored& s : stored) {
        TRV_ExportLabel label;
        label.SetLabelId(s.id);
        label.SetLabelName(s.name);
        label.SetSelected(s.selected);
        char name[16];
        snprintf(name, sizeof(name), "%" PRIu32, s.id);
        ASSERT_EQ(label.Serialize(object.AddConfigObj(name)), 1);
    }

    TRV_ExportLabels labels;
    labels.AddLabel("old", nullptr);
    ASSERT_EQ(labels.Deserialize(&object), 1);
    EXPECT_EQ(Names(labels), (std::vector<std::string>{"x", "y", ""}));
    EXPECT_EQ(labels.GetNextLabelId(), 10u);
    EXPECT_EQ(labels.GetTail()->m_Name, nullptr);
    EXPECT_EQ(labels.GetSelectedLabels(), 2u);

    TRV_ConfigObj again("Labels", nullptr);
    again.AddField("Keep", "me", 0);  // not cleared first
    ASSERT_EQ(labels.Serialize(&again), 1);
    std::vector<std::string> children;
    for (const TRV_Field* f = again.GetFieldList()->GetHead(); f; f = f->GetNext())
        children.push_back(f->GetName());
    EXPECT_EQ(children, (std::vector<std::string>{"Keep", "4", "1", "9"}));
    EXPECT_STREQ(again.GetConfigObj("4")->GetField("Selected"), "0");
}

TEST(ExportLabels, ClearAllResetsTheNextIdAndNullObjectsAreReported)
{
    TRV_ExportLabels labels;
    labels.AddLabel("a", nullptr);
    labels.AddLabel("b", nullptr);
    EXPECT_EQ(labels.ClearAll(), 1);
    EXPECT_EQ(labels.GetNextLabelId(), 0u);
    TRV_ExportLabel* label = nullptr;
    labels.AddLabel("c", &label);
    EXPECT_EQ(label->GetLabelId(), 0u);

    ReportCapture capture;
    EXPECT_EQ(labels.Serialize(nullptr), 0);
    EXPECT_TRUE(capture.Contains("TRV_ExportLabels::Serialize: invalid config object"));
    EXPECT_EQ(labels.Deserialize(nullptr), 0);
    EXPECT_TRUE(capture.Contains("TRV_ExportLabels::Deserialize: invalid config object"));
    EXPECT_EQ(labels.Count(), 0u);
}
