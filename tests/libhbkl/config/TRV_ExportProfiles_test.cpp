#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/TRV_ExportProfiles.h"
#include "configobj/TRV_ConfigObj.h"
#include "support/ReportCapture.h"

namespace {

std::vector<uint32_t> Ids(const TRV_ExportProfiles& profiles)
{
    std::vector<uint32_t> ids;
    for (const auto* node = profiles.GetHead(); node; node = node->m_Next) {
        EXPECT_EQ(node->m_Id, node->m_Item->GetProfileId());
        ids.push_back(node->m_Id);
    }
    return ids;
}

}  // namespace

TEST(ExportProfiles, AddProfileGivesIdsAndNamesNodes)
{
    TRV_ExportProfiles profiles;
    TRV_ExportProfile* profile = nullptr;
    ASSERT_EQ(profiles.AddProfile("one", nullptr, &profile), 1);
    ASSERT_EQ(profiles.AddProfile("two", nullptr, nullptr), 1);
    EXPECT_EQ(Ids(profiles), (std::vector<uint32_t>{0, 1}));
    EXPECT_STREQ(profiles.GetItemNameById(1), "two");
    EXPECT_STREQ(profile->GetProfileName(), "one");
    EXPECT_EQ(profiles.IsProfileExists("two"), 1);
    EXPECT_EQ(profiles.IsProfileExists("Two"), 0);
    TRV_ExportProfile* found = nullptr;
    ASSERT_EQ(profiles.GetProfile(0u, &found), 1);
    EXPECT_EQ(found, profile);
    ASSERT_EQ(profiles.GetProfile("one", &found), 1);
    EXPECT_EQ(found, profile);
}

TEST(ExportProfiles, AddProfileWithATakenNameGivesTheExistingProfileUnchanged)
{
    TRV_ExportProfiles profiles;
    TRV_ExportProfile* first = nullptr;
    ASSERT_EQ(profiles.AddProfile("p", nullptr, &first), 1);
    first->SetLevel(2);
    TRV_ExportProfile base;
    base.SetLevel(9);
    base.GetLabels()->AddLabel("B", nullptr);
    TRV_ExportProfile* again = nullptr;
    EXPECT_EQ(profiles.AddProfile("p", &base, &again), 1);
    EXPECT_EQ(again, first);
    EXPECT_EQ(first->GetLevel(), 2u);
    EXPECT_EQ(first->GetLabels()->Count(), 0u);
    EXPECT_EQ(profiles.Count(), 1u);
    EXPECT_EQ(profiles.GetNextProfileId(), 1u);
}

TEST(ExportProfiles, AddProfileFromABaseTakesItsSettingsButOwnIdAndName)
{
    TRV_ExportProfiles profiles;
    profiles.AddProfile("first", nullptr, nullptr);
    TRV_ExportProfile base;
    base.SetProfileId(77);
    base.SetProfileName("base");
    base.SetLevel(3);
    base.SetUnits(2);
    base.SetPrecision(4);
    base.SetShowUnits(0);
    base.SetSortMode(1);
    base.SetSortColumn(5);
    base.SetSortField("Size");
    base.GetLabels()->AddLabel("A", nullptr);
    base.GetLabels()->AddLabel("B", nullptr);

    TRV_ExportProfile* copy = nullptr;
    ASSERT_EQ(profiles.AddProfile("copy", &base, &copy), 1);
    EXPECT_EQ(copy->GetProfileId(), 1u);
    EXPECT_STREQ(copy->GetProfileName(), "copy");
    EXPECT_EQ(copy->GetLevel(), 3u);
    EXPECT_EQ(copy->GetUnits(), 2u);
    EXPECT_EQ(copy->GetPrecision(), 4u);
    EXPECT_EQ(copy->GetShowUnits(), 0);
    EXPECT_EQ(copy->GetSortMode(), 1u);
    EXPECT_EQ(copy->GetSortColumn(), 5u);
    EXPECT_STREQ(copy->GetSortField(), "Size");
    EXPECT_EQ(copy->GetLabels()->Count(), 2u);
    EXPECT_EQ(copy->GetLabels()->GetLabelIndex("B"), 1u);
    EXPECT_EQ(profiles.IsProfileExists("base"), 0);
}

TEST(ExportProfiles, NullNameIsRefusedWithoutUsingAnId)
{
    TRV_ExportProfiles profiles;
    ReportCapture capture;
    EXPECT_EQ(profiles.AddProfile(nullptr, nullptr, nullptr), 0);
    EXPECT_TRUE(capture.Contains("TRV_ExportProfiles::AddProfile: cannot set profile name"));
    EXPECT_EQ(profiles.Count(), 0u);
    EXPECT_EQ(profiles.GetNextProfileId(), 0u);
}

TEST(ExportProfiles, SetProfileCopiesIntoTheNamedProfile)
{
    TRV_ExportProfiles profiles;
    profiles.AddProfile("a", nullptr, nullptr);
    TRV_ExportProfile* target = nullptr;
    profiles.AddProfile("b", nullptr, &target);

    TRV_ExportProfile content;
    content.SetProfileId(50);
    content.SetProfileName("other");
    content.SetPrecision(6);
    content.GetLabels()->AddLabel("L", nullptr);

    ReportCapture capture;
    EXPECT_EQ(profiles.SetProfile("zz", &content), 0);
    EXPECT_TRUE(capture.Contains("TRV_ExportProfiles::SetProfile: invalid profile name - zz"));
    EXPECT_EQ(content.GetProfileId(), 50u);

    ASSERT_EQ(profiles.SetProfile("b", &content), 1);
    EXPECT_EQ(content.GetProfileId(), 1u);  // the caller's object is changed
    EXPECT_STREQ(content.GetProfileName(), "b");
    EXPECT_EQ(target->GetProfileId(), 1u);
    EXPECT_STREQ(target->GetProfileName(), "b");
    EXPECT_EQ(target->GetPrecision(), 6u);
    EXPECT_EQ(target->GetLabels()->Count(), 1u);
    EXPECT_EQ(Ids(profiles), (std::vector<uint32_t>{0, 1}));
}

TEST(ExportProfiles, DeleteProfileByIdAndReportUnknownIds)
{
    TRV_ExportProfiles profiles;
    profiles.AddProfile("a", nullptr, nullptr);
    profiles.AddProfile("b", nullptr, nullptr);
    ReportCapture capture;
    EXPECT_EQ(profiles.DeleteProfile(5), 0);
    EXPECT_TRUE(capture.Contains("TRV_ExportProfiles::DeleteProfile: invalid profile ID - 5"));
    EXPECT_EQ(profiles.DeleteProfile(0), 1);
    EXPECT_EQ(Ids(profiles), (std::vector<uint32_t>{1}));
    TRV_ExportProfile* profile = nullptr;
    profiles.AddProfile("c", nullptr, &profile);
    EXPECT_EQ(profile->GetProfileId(), 2u);
    EXPECT_EQ(profiles.ClearAll(), 1);
    EXPECT_EQ(profiles.GetNextProfileId(), 0u);
}

TEST(ExportProfiles, StoredFormRoundTripsAndRaisesTheNextId)
{
    TRV_ExportProfiles source;
    TRV_ExportProfile* profile = nullptr;
    source.AddProfile("zero", nullptr, nullptr);
    source.AddProfile("one", nullptr, &profile);
    profile->SetLevel(4);
    profile->GetLabels()->AddLabel("X", nullptr);
    source.DeleteProfile(0u);
    for (int i = 0; i < 6; ++i)
        source.AddProfile(("p" + std::to_string(i)).c_str(), nullptr, nullptr);
    for (uint32_t id = 2; id < 7; ++id)
        source.DeleteProfile(id);
    EXPECT_EQ(Ids(source), (std::vector<uint32_t>{1, 7}));

    TRV_ConfigObj object("ExportProfiles", nullptr);
    object.AddField("Keep", "me", 0);  // not cleared first
    ASSERT_EQ(source.Serialize(&object), 1);
    std::vector<std::string> children;
    for (const TRV_Field* f = object.GetFieldList()->GetHead(); f; f = f->GetNext())
        children.push_back(f->GetName());
    EXPECT_EQ(children, (std::vector<std::string>{"Keep", "1", "7"}));

    TRV_ExportProfiles loaded;
    loaded.AddProfile("stale", nullptr, nullptr);
    ASSERT_EQ(loaded.Deserialize(&object), 1);
    EXPECT_EQ(Ids(loaded), (std::vector<uint32_t>{1, 7}));
    EXPECT_EQ(loaded.GetNextProfileId(), 8u);
    ASSERT_EQ(loaded.GetProfile("one", &profile), 1);
    EXPECT_EQ(profile->GetLevel(), 4u);
    EXPECT_EQ(profile->GetLabels()->Count(), 1u);
    TRV_ExportProfile* added = nullptr;
    ASSERT_EQ(loaded.AddProfile("new", nullptr, &added), 1);
    EXPECT_EQ(added->GetProfileId(), 8u);

    TRV_ExportProfiles copy;
    ASSERT_EQ(copy.SetContent(&loaded), 1);
    EXPECT_EQ(Ids(copy), (std::vector<uint32_t>{1, 7, 8}));
    EXPECT_EQ(copy.SetContent(nullptr), 0);
}

TEST(ExportProfiles, ProfileWithoutNameLoadsUnnamedAndNullObjectsAreReported)
{
    TRV_ConfigObj object("ExportProfiles", nullptr);
    object.AddConfigObj("3")->AddField("ProfileId", 3u, 0);
    TRV_ExportProfiles profiles;
    ASSERT_EQ(profiles.Deserialize(&object), 1);
    ASSERT_EQ(profiles.Count(), 1u);
    EXPECT_EQ(profiles.GetHead()->m_Name, nullptr);
    EXPECT_EQ(profiles.GetNextProfileId(), 4u);

    ReportCapture capture;
    EXPECT_EQ(profiles.Serialize(nullptr), 0);
    EXPECT_TRUE(capture.Contains("TRV_ExportProfiles::Serialize: invalid config object"));
    EXPECT_EQ(profiles.Deserialize(nullptr), 0);
    EXPECT_TRUE(capture.Contains("TRV_ExportProfiles::Deserialize: invalid config object"));
    EXPECT_EQ(profiles.Count(), 0u);
}
