#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/TRV_ExportLabel.h"
#include "configobj/TRV_ConfigObj.h"

TEST(ExportLabel, NewLabelIsSelectedWithoutReports)
{
    TRV_ExportLabel label;
    EXPECT_EQ(label.IsObjectValid(), 1u);
    EXPECT_EQ(label.GetLabelId(), 0u);
    EXPECT_STREQ(label.GetLabelName(), "");
    EXPECT_EQ(label.GetReportCount(), 0u);
    EXPECT_EQ(label.IsSelected(), 1);
    label.AddReport();
    label.AddReport();
    EXPECT_EQ(label.GetReportCount(), 2u);
}

TEST(ExportLabel, RoundTripStoresThreeKeysButNotTheReportCount)
{
    struct Case {
        uint32_t id;
        const char* name;
        int32_t selected;
    } cases[] = {{0, "", 1}, {7, "Finance", 0}, {0xFFFFFFFF, "ünï code", 1}};
    for (const Case& c : cases) {
        TRV_ExportLabel label;
        label.SetLabelId(c.id);
        label.SetLabelName(c.name);
        label.SetSelected(c.selected);
        label.SetReportCount(9);
        TRV_ConfigObj object("L", nullptr);
        ASSERT_EQ(label.Serialize(&object), 1);
        std::vector<std::string> names;
        for (const TRV_Field* f = object.GetFieldList()->GetHead(); f; f = f->GetNext())
            names.push_back(f->GetName());
        EXPECT_EQ(names, (std::vector<std::string>{"LabelId", "LabelName", "Selected"}));

        TRV_ExportLabel loaded;
        loaded.SetReportCount(4);
        ASSERT_EQ(loaded.Deserialize(&object), 1);
        EXPECT_EQ(loaded.GetLabelId(), c.id);
        EXPECT_STREQ(loaded.GetLabelName(), c.name);
        EXPECT_EQ(loaded.IsSelected(), c.selected);
        EXPECT_EQ(loaded.GetReportCount(), 4u);
    }
}

TEST(ExportLabel, MissingKeysLeaveTheirFieldsAndNamesAreCut)
{
    TRV_ExportLabel label;
    label.SetLabelId(3);
    label.SetLabelName("keep");
    label.SetSelected(0);
    TRV_ConfigObj empty("L", nullptr);
    ASSERT_EQ(label.Deserialize(&empty), 1);
    EXPECT_EQ(label.GetLabelId(), 3u);
    EXPECT_STREQ(label.GetLabelName(), "keep");
    EXPECT_EQ(label.IsSelected(), 0);

    TRV_ConfigObj object("L", nullptr);
    object.AddField("LabelName", std::string(300, 'n').c_str(), 0);
    ASSERT_EQ(label.Deserialize(&object), 1);
    EXPECT_EQ(std::string(label.GetLabelName()), std::string(259, 'n'));
    EXPECT_EQ(label.SetLabelName(std::string(260, 'x').c_str()), 0);
    EXPECT_EQ(label.Serialize(nullptr), 0);
    EXPECT_EQ(label.Deserialize(nullptr), 0);

    TRV_ExportLabel copy(label);
    EXPECT_STREQ(copy.GetLabelName(), label.GetLabelName());
    EXPECT_EQ(copy.GetLabelId(), 3u);
}
