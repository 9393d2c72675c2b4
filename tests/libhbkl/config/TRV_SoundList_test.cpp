/*
 * Checks TRV_SoundList, a list of sounds found by their type number. Init fills it with four
 * defaults whose files lie in the sounds directory under a given root; AddSound, which Init's
 * callers cannot reach directly, is opened by a derived class so that refusals can be tested. The
 * remaining tests store, load and copy lists, with Types and SoundListChildNames giving the order
 * of the entries.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "config/TRV_SoundList.h"
#include "configobj/TRV_ConfigObj.h"
#include "support/ReportCapture.h"

namespace {

// Opens the protected add for the tests.
class SoundList : public TRV_SoundList {
public:
    using TRV_SoundList::AddSound;
};

// Each node repeats the type of its sound as its id and carries no name, so a sound can be found
// by type only.
std::vector<uint32_t> Types(const TRV_SoundList& list)
{
    std::vector<uint32_t> types;
    for (const auto* node = list.GetHead(); node; node = node->m_Next) {
        EXPECT_EQ(node->m_Id, node->m_Item->GetType());
        EXPECT_EQ(node->m_Name, nullptr);
        types.push_back(node->m_Id);
    }
    return types;
}

// Names are used without a null check, so this is for objects whose fields are all named.
std::vector<std::string> SoundListChildNames(const TRV_ConfigObj& object)
{
    std::vector<std::string> names;
    for (const TRV_Field* field = object.GetFieldList()->GetHead(); field; field = field->GetNext())
        names.push_back(field->GetName());
    return names;
}

// The child name and the type are separate arguments so that a test can make them disagree.
void AddStoredSound(TRV_ConfigObj& parent, const char* childName, uint32_t type, const char* description)
{
    TRV_ConfigObj* child = parent.AddConfigObj(childName);
    child->AddField("Type", type, 0);
    child->AddField("Enabled", 1, 0);
    child->AddField("FileName", "/s.wav", 0);
    child->AddField("Description", description, 0);
}

}  // namespace

TEST(SoundList, InitGivesTheFourDefaultSoundsUnderTheRootDirectory)
{
    struct Case {
        uint32_t type;
        const char* description;
        const char* fileName;
        int32_t enabled;
    } cases[] = {
        {0, "Operation Started", "/usr/share/harbrook/sounds/operation_started.wav", 0},
        {1, "Operation Completed", "/usr/share/harbrook/sounds/operation_completed.wav", 0},
        {2, "Operation Completed With Errors", "/usr/share/harbrook/sounds/operation_completed_with_errors.wav", 0},
        {3, "Operation Failed", "/usr/share/harbrook/sounds/operation_failed.wav", 1},
    };
    // A trailing slash and a doubled slash must give the same file names as the plain root, so the
    // path is normalised and not merely joined.
    for (const char* root : {"/usr/share/harbrook", "/usr/share/harbrook/", "/usr//share/harbrook"}) {
        TRV_SoundList list;
        ASSERT_EQ(list.Init(root), 1) << root;
        EXPECT_EQ(Types(list), (std::vector<uint32_t>{0, 1, 2, 3}));
        for (const Case& c : cases) {
            TRV_Sound* sound = nullptr;
            ASSERT_EQ(list.GetSound(c.type, &sound), 1);
            EXPECT_STREQ(sound->GetDescription(), c.description);
            EXPECT_STREQ(sound->GetFileName(), c.fileName) << root;
            EXPECT_EQ(sound->IsEnabled(), c.enabled);
        }
    }
}

TEST(SoundList, InitStartsAfreshAndGetSoundMissesUnknownTypes)
{
    TRV_SoundList list;
    ASSERT_EQ(list.Init("/r"), 1);
    // The second Init has to empty the list first; otherwise the four types would already be taken
    // and their files would still lie under /r.
    ASSERT_EQ(list.Init("/other"), 1);
    EXPECT_EQ(list.Count(), 4u);
    TRV_Sound* sound = nullptr;
    ASSERT_EQ(list.GetSound(3, &sound), 1);
    EXPECT_STREQ(sound->GetFileName(), "/other/sounds/operation_failed.wav");
    EXPECT_EQ(list.GetSound(4, &sound), 0);
}

TEST(SoundList, DuplicateTypeIsRefused)
{
    SoundList list;
    ASSERT_EQ(list.Init("/r"), 1);
    ReportCapture capture;
    // Type 1 already comes from Init. The list refuses the newcomer and keeps the first sound,
    // since a lookup by type can return just one.
    EXPECT_EQ(list.AddSound("/r", 1, 1, "again", "again.wav"), 0);
    EXPECT_TRUE(capture.Contains("TRV_SoundList::AddSound: duplicate sound type - 1"));
    EXPECT_EQ(capture.Messages()[0].Level, 5u);
    EXPECT_EQ(list.Count(), 4u);
}

TEST(SoundList, SoundPathThatDoesNotFitIsRefused)
{
    SoundList list;
    // The root has 4086 characters, and /sounds/file.wav adds 16, so the full path would be 4102
    // characters long.
    std::string root = "/" + std::string(4085, 'r');
    ReportCapture capture;
    EXPECT_EQ(list.AddSound(root.c_str(), 0, 0, "d", "file.wav"), 0);
    EXPECT_TRUE(capture.Contains("TRV_SoundList::AddSound: path too long, refused (ERR:100114)"));
    EXPECT_EQ(list.Count(), 0u);
}

TEST(SoundList, StoredFormReplacesTheObjectWithOneChildPerSound)
{
    SoundList list;
    list.AddSound("/r", 3, 1, "Operation Failed", "f.wav");
    list.AddSound("/r", 0, 0, "Operation Started", "s.wav");
    TRV_ConfigObj object("SoundList", nullptr);
    // Must disappear: this Serialize clears the object first, unlike the one of the user list,
    // which keeps foreign fields.
    object.AddField("Stale", "x", 0);
    ASSERT_EQ(list.Serialize(&object), 1);
    // Children are named by the type in decimal and follow the order of adding, so 3 comes before
    // 0.
    EXPECT_EQ(SoundListChildNames(object), (std::vector<std::string>{"3", "0"}));
    EXPECT_STREQ(object.GetConfigObj("0")->GetField("FileName"), "/r/sounds/s.wav");
    EXPECT_EQ(list.Serialize(nullptr), 0);
}

TEST(SoundList, LoadKeepsTheStoredOrderAndReadsTypesFromTheKeys)
{
    TRV_ConfigObj object("SoundList", nullptr);
    AddStoredSound(object, "3", 3, "failed");
    AddStoredSound(object, "7", 0, "started");  // the child name is not read
    TRV_SoundList list;
    // Gives the list four sounds beforehand, so the two left after the load show that it replaces
    // them.
    list.Init("/r");
    ASSERT_EQ(list.Deserialize(&object), 1);
    EXPECT_EQ(Types(list), (std::vector<uint32_t>{3, 0}));
    TRV_Sound* sound = nullptr;
    ASSERT_EQ(list.GetSound(0, &sound), 1);
    EXPECT_STREQ(sound->GetDescription(), "started");
    // GetSound hands out the list's own sound and not a copy.
    EXPECT_EQ(sound, list.GetTail()->m_Item);
    EXPECT_EQ(list.Deserialize(nullptr), 0);
    // A null object fails, but only after the list was emptied: the two loaded sounds are gone.
    EXPECT_EQ(list.Count(), 0u);
}

TEST(SoundList, SetContentsAndCloneCopyEverySound)
{
    TRV_SoundList list;
    ASSERT_EQ(list.Init("/data"), 1);
    TRV_Sound* started = nullptr;
    list.GetSound(0, &started);
    // Changes the sound inside the list. The default for this type is 0, so a copy that shows 1
    // took its values from the list and not from the defaults.
    started->SetEnabled(1);

    std::unique_ptr<TRV_SoundList> clone(list.Clone());
    ASSERT_NE(clone, nullptr);
    TRV_SoundList other;
    ASSERT_EQ(other.SetContents(&list), 1);
    EXPECT_EQ(other.SetContents(nullptr), 0);
    for (const TRV_SoundList* copy : {clone.get(), &other}) {
        EXPECT_EQ(Types(*copy), (std::vector<uint32_t>{0, 1, 2, 3}));
        TRV_Sound* sound = nullptr;
        ASSERT_EQ(copy->GetSound(0, &sound), 1);
        // The copies hold sounds of their own, so later changes to the source do not reach them.
        EXPECT_NE(sound, started);
        EXPECT_EQ(sound->IsEnabled(), 1);
        EXPECT_STREQ(sound->GetFileName(), "/data/sounds/operation_started.wav");
        EXPECT_STREQ(sound->GetDescription(), "Operation Started");
    }
}
