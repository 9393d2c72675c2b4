#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/TRV_ExportProfile.h"
#include "configobj/TRV_ConfigObj.h"

namespace {

struct Settings {
    uint32_t id;
    const char* name;
    uint32_t level;
    uint32_t units;
    uint32_t precision;
    int32_t showUnits;
    uint32_t sortMode;
    uint32_t sortColumn;
    const char* sortField;
};

void Apply(TRV_ExportProfile& profile, const Settings& s)
{
    profile.SetProfileId(s.id);
    profile.SetProfileName(s.name);
    profile.SetLevel(s.level);
    profile.SetUnits(s.units);
    profile.SetPrecision(s.precision);
    profile.SetShowUnits(s.showUnits);
    profile.SetSortMode(s.sortMode);
    profile.SetSortColumn(s.sortColumn);
    profile.SetSortField(s.sortField);
}

void ExpectSettings(const TRV_ExportProfile& profile, const Settings& s)
{
    EXPECT_EQ(profile.GetProfileId(), s.id);
    EXPECT_STREQ(profile.GetProfileName(), s.name);
    EXPECT_EQ(profile.GetLevel(), s.level);
    EXPECT_EQ(profile.GetUnits(), s.units);
    EXPECT_EQ(profile.GetPrecision(), s.precision);
    EXPECT_EQ(profile.GetShowUnits(), s.showUnits);
    EXPECT_EQ(profile.GetSortMode(), s.sortMode);
    EXPECT_EQ(profile.GetSortColumn(), s.sortColumn);
    EXPECT_STREQ(profile.GetSortField(), s.sortField);
}

constexpr Settings DEFAULTS = {0, "", 0, 0, 0, 1, 0xFFFFFFFF, 0xFFFFFFFF, ""};

std::vector<std::string> LabelNames(const TRV_ExportProfile& profile)
{
    std::vector<std::string> names;
    for (const auto* node = profile.GetLabels()->GetHead(); node; node = node->m_Next)
        names.push_back(node->m_Item->GetLabelName());
    return names;
}

}  // namespace

TEST(ExportProfile, NewProfileHasTheDefaults)
{
    TRV_ExportProfile profile;
    EXPECT_EQ(profile.IsObjectValid(), 1u);
    ExpectSettings(profile, DEFAULTS);
    EXPECT_EQ(profile.GetLabels()->Count(), 0u);
}

TEST(ExportProfile, RoundTripsEveryKeyAndTheLabels)
{
    Settings cases[] = {
        DEFAULTS,
        {3, "Monthly", 2, 3, 2, 0, 1, 4, "Size"},
        {0xFFFFFFFE, "ünï", 0xFFFFFFFF, 7, 10, -1, 0, 0, "Name"},
    };
    for (const Settings& c : cases) {
        TRV_ExportProfile profile;
        Apply(profile, c);
        TRV_ExportLabel* label = nullptr;
        profile.GetLabels()->AddLabel("L1", &label);
        label->SetSelected(0);
        profile.GetLabels()->AddLabel("L2", nullptr);

        TRV_ConfigObj object("P", nullptr);
        ASSERT_EQ(profile.Serialize(&object), 1);
        std::vector<std::string> keys;
        for (const TRV_Field* f = object.GetFieldList()->GetHead(); f; f = f->GetNext())
            keys.push_back(f->GetName());
        EXPECT_EQ(keys, (std::vector<std::string>{"ProfileId", "ProfileName", "Level", "Units", "Precision",
                                                  "ShowUnits", "SortMode", "SortColumn", "SortField", "Labels"}));

        TRV_ExportProfile loaded;
        loaded.GetLabels()->AddLabel("stale", nullptr);
        ASSERT_EQ(loaded.Deserialize(&object), 1);
        ExpectSettings(loaded, c);
        EXPECT_EQ(LabelNames(loaded), (std::vector<std::string>{"L1", "L2"}));
        ASSERT_EQ(loaded.GetLabels()->GetLabel("L1", &label), 1);
        EXPECT_EQ(label->IsSelected(), 0);
    }
}

TEST(ExportProfile, StoredProfileWithoutLabelsKeepsTheLabelsItHad)
{
    TRV_ConfigObj object("P", nullptr);
    object.AddField("Level", 5u, 0);
    object.AddField("SortField", std::string(300, 's').c_str(), 0);
    TRV_ExportProfile profile;
    profile.SetProfileName("kept");
    profile.GetLabels()->AddLabel("mine", nullptr);
    ASSERT_EQ(profile.Deserialize(&object), 1);
    EXPECT_EQ(profile.GetLevel(), 5u);
    EXPECT_STREQ(profile.GetProfileName(), "kept");
    EXPECT_EQ(std::string(profile.GetSortField()), std::string(259, 's'));
    EXPECT_EQ(LabelNames(profile), (std::vector<std::string>{"mine"}));
    EXPECT_EQ(profile.Serialize(nullptr), 0);
    EXPECT_EQ(profile.Deserialize(nullptr), 0);
}

TEST(ExportProfile, SetContentCopiesEverything)
{
    TRV_ExportProfile source;
    Settings settings = {4, "Src", 1, 2, 3, 0, 1, 2, "Files"};
    Apply(source, settings);
    source.GetLabels()->AddLabel("A", nullptr);

    TRV_ExportProfile target;
    target.GetLabels()->AddLabel("old", nullptr);
    ASSERT_EQ(target.SetContent(&source), 1);
    ExpectSettings(target, settings);
    EXPECT_EQ(LabelNames(target), (std::vector<std::string>{"A"}));
    EXPECT_NE(target.GetLabels()->GetHead()->m_Item, source.GetLabels()->GetHead()->m_Item);
    EXPECT_EQ(target.SetContent(nullptr), 0);
    EXPECT_EQ(target.SetContent(&target), 1);
}
