/*
 * Exercises a sound setting by itself and through a TRV_ConfigObj. Values go in through the
 * setters, are written out as named fields by Serialize and are read into a second object by
 * Deserialize, so both directions have to agree on names and types. The remaining tests cover what
 * happens when fields are absent, the object pointer is null or a text is too long.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/TRV_Sound.h"
#include "configobj/TRV_ConfigObj.h"
#include "support/ReportCapture.h"

namespace {

// Walks the field list from its head, so the result shows the order of the fields as well as their
// names; an extra or renamed field makes the comparison fail.
std::vector<std::string> SoundFieldNames(const TRV_ConfigObj& object)
{
    std::vector<std::string> names;
    for (const TRV_Field* field = object.GetFieldList()->GetHead(); field; field = field->GetNext())
        names.push_back(field->GetName());
    return names;
}

}  // namespace

TEST(Sound, NewSoundIsADisabledFailedOperationSound)
{
    TRV_Sound sound;
    EXPECT_EQ(sound.IsObjectValid(), 1u);
    EXPECT_EQ(sound.GetType(), 3u);
    EXPECT_EQ(sound.IsEnabled(), 0);
    EXPECT_STREQ(sound.GetFileName(), "");
    EXPECT_STREQ(sound.GetDescription(), "");
}

TEST(Sound, RoundTripsThroughAConfigurationObject)
{
    struct Case {
        uint32_t type;
        // The value -1 has to come back as -1, so the flag is kept as given and not reduced to 0
        // or 1.
        int32_t enabled;
        const char* fileName;
        const char* description;
    } cases[] = {
        {3, 0, "", ""},  // the defaults
        {0, 1, "/usr/share/harbrook/sounds/operation_started.wav", "Operation Started"},
        {2, -1, "/a b/ünïcode.wav", "Operation Completed With Errors"},
        {0xFFFFFFFF, 1, "/x.wav", "x"},
    };
    for (const Case& c : cases) {
        TRV_Sound sound;
        sound.SetType(c.type);
        sound.SetEnabled(c.enabled);
        sound.SetFileName(c.fileName);
        sound.SetDescription(c.description);
        TRV_ConfigObj object("S", nullptr);
        ASSERT_EQ(sound.Serialize(&object), 1);
        EXPECT_EQ(SoundFieldNames(object), (std::vector<std::string>{"Type", "Enabled", "FileName", "Description"}));

        TRV_Sound loaded;
        // The target starts with another path. In the first case the stored name is empty, and it
        // must still replace this one: an empty value counts as present, unlike a missing field.
        loaded.SetFileName("/old.wav");
        ASSERT_EQ(loaded.Deserialize(&object), 1);
        EXPECT_EQ(loaded.GetType(), c.type);
        EXPECT_EQ(loaded.IsEnabled(), c.enabled);
        EXPECT_STREQ(loaded.GetFileName(), c.fileName);
        EXPECT_STREQ(loaded.GetDescription(), c.description);
    }
}

TEST(Sound, MissingKeysLeaveTheirFields)
{
    TRV_ConfigObj object("S", nullptr);
    // With just this one field stored, Enabled changes from its default 0 to 1 while the other
    // three keep the values set below.
    object.AddField("Enabled", 1, 0);
    TRV_Sound sound;
    sound.SetType(1);
    sound.SetFileName("/keep.wav");
    sound.SetDescription("keep");
    ASSERT_EQ(sound.Deserialize(&object), 1);
    EXPECT_EQ(sound.GetType(), 1u);
    EXPECT_EQ(sound.IsEnabled(), 1);
    EXPECT_STREQ(sound.GetFileName(), "/keep.wav");
    EXPECT_STREQ(sound.GetDescription(), "keep");
    EXPECT_EQ(sound.Serialize(nullptr), 0);
    EXPECT_EQ(sound.Deserialize(nullptr), 0);
}

TEST(Sound, PathThatDoesNotFitIsRefusedAndDescriptionsAreCut)
{
    // One slash and 4094 letters make 4095 characters, the longest path accepted; one character
    // more is refused as a whole and not shortened.
    std::string longest = "/" + std::string(4094, 'p');
    std::string tooLong = "/" + std::string(4095, 'p');
    TRV_Sound sound;
    EXPECT_EQ(sound.SetFileName(longest.c_str()), 1);
    EXPECT_EQ(std::string(sound.GetFileName()), longest);

    sound.SetFileName("/keep.wav");
    ReportCapture capture;
    EXPECT_EQ(sound.SetFileName(tooLong.c_str()), 0);
    EXPECT_STREQ(sound.GetFileName(), "/keep.wav");
    ASSERT_EQ(capture.Messages().size(), 1u);
    EXPECT_EQ(capture.Messages()[0].Level, 4u);
    EXPECT_TRUE(capture.Contains("TRV_Sound::SetFileName: path too long, refused (ERR:100114)"));

    TRV_ConfigObj object("S", nullptr);
    object.AddField("FileName", tooLong.c_str(), 0);
    object.AddField("Description", std::string(300, 'd').c_str(), 0);
    // The stored path is refused, yet Deserialize still returns 1 and goes on to the description.
    // The old path stays, and the 300 letters are cut to 259.
    ASSERT_EQ(sound.Deserialize(&object), 1);
    EXPECT_STREQ(sound.GetFileName(), "/keep.wav");
    EXPECT_EQ(std::string(sound.GetDescription()), std::string(259, 'd'));
}
