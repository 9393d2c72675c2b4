/*
 * Builds, stores and copies the list of event sounds. Sounds enter either from the built-in table
 * through AddSound or from a configuration object through Deserialize, and both use the sound's
 * type as node id, which is what GetSound searches by. The list owns the sounds but its nodes hold
 * bare pointers, so they are deleted here by hand. Copying a list is a save into a temporary
 * object followed by a load from it.
 */
#include "config/TRV_SoundList.h"

#include <cinttypes>
#include <cstdio>
#include <new>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_Path.h"

namespace {

constexpr const char* SOUNDS_DIR = "sounds";

struct DefaultSound {
    uint32_t Type;
    const char* Description;
    const char* FileName;
    int32_t Enabled;
};

// Only the failure sound starts enabled. The types must differ, since AddSound refuses a repeat
// and Init stops there.
constexpr DefaultSound DEFAULT_SOUNDS[] = {
    {TRV_SOUND_OPERATION_STARTED, "Operation Started", "operation_started.wav", 0},
    {TRV_SOUND_OPERATION_COMPLETED, "Operation Completed", "operation_completed.wav", 0},
    {TRV_SOUND_OPERATION_COMPLETED_WITH_ERRORS, "Operation Completed With Errors",
     "operation_completed_with_errors.wav", 0},
    {TRV_SOUND_OPERATION_FAILED, "Operation Failed", "operation_failed.wav", 1},
};

}  // namespace

TRV_SoundList::TRV_SoundList()
{
    SetObjectValid(1);
}

TRV_SoundList::~TRV_SoundList()
{
    ClearAll();
}

int TRV_SoundList::Init(const char* rootDir)
{
    ClearAll();
    for (const DefaultSound& sound : DEFAULT_SOUNDS) {
        if (!AddSound(rootDir, sound.Type, sound.Enabled, sound.Description, sound.FileName))
            return 0;
    }
    return 1;
}

int TRV_SoundList::ClearAll()
{
    // Takes the head until none is left. DeleteListItem removes only the node, so the sound's
    // pointer is saved first and deleted separately.
    while (Node* node = GetHead()) {
        TRV_Sound* sound = node->m_Item;
        DeleteListItem(node);
        delete sound;
    }
    return 1;
}

int TRV_SoundList::AddSound(const char* rootDir, uint32_t type, int32_t enabled, const char* description,
                            const char* fileName)
{
    if (GetListItem(type)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SoundList::AddSound: duplicate sound type - %" PRIu32, type);
        return 0;
    }
    char directory[TRV_MAX_PATH];
    char joined[TRV_MAX_PATH];
    char path[TRV_MAX_PATH];
    // Each step feeds the next: root "/opt/app" and "operation_failed.wav" give
    // "/opt/app/sounds/operation_failed.wav".
    if (!TRV_PathJoin(rootDir ? rootDir : "", SOUNDS_DIR, directory, sizeof(directory)) ||
        !TRV_PathJoin(directory, fileName, joined, sizeof(joined)) ||
        !TRV_NormalizePath(joined, path, sizeof(path), 0)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SoundList::AddSound: path too long, refused (ERR:%" PRIu32 ") - %s",
                   TRV_ERR_PATH_TOO_LONG, fileName ? fileName : "");
        return 0;
    }
    TRV_Sound* sound = new (std::nothrow) TRV_Sound();
    if (!sound || !sound->IsObjectValid()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SoundList::AddSound: Cannot create sound object");
        delete sound;
        return 0;
    }
    sound->SetType(type);
    sound->SetEnabled(enabled);
    sound->SetDescription(description);
    // The path comes from a buffer as large as the sound's own, so it cannot be refused for its
    // length.
    sound->SetFileName(path);
    if (!AddItemToTail(sound, type)) {
        delete sound;
        return 0;
    }
    return 1;
}

int TRV_SoundList::Serialize(TRV_ConfigObj* object) const
{
    if (!object)
        return 0;
    // Emptied first so that children of an earlier save do not survive beside the new ones.
    object->Clear();
    for (const Node* node = GetHead(); node; node = node->m_Next) {
        char name[16];
        snprintf(name, sizeof(name), "%" PRIu32, node->m_Item->GetType());
        TRV_ConfigObj* child = new (std::nothrow) TRV_ConfigObj(name, object);
        if (!child || !child->IsObjectValid()) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create sound config object");
            delete child;
            return 0;
        }
        // A successful AddField hands the child to the object; until then it must be deleted here.
        if (!node->m_Item->Serialize(child) || !object->AddField(child)) {
            delete child;
            return 0;
        }
    }
    return 1;
}

int TRV_SoundList::Deserialize(const TRV_ConfigObj* object)
{
    // Cleared before the null check, so a null object also leaves the list empty.
    ClearAll();
    if (!object)
        return 0;
    for (const TRV_Field* field = object->GetFieldList()->GetHead(); field; field = field->GetNext()) {
        if (!field->IsConfigObj())
            continue;
        TRV_Sound* sound = new (std::nothrow) TRV_Sound();
        if (!sound || !sound->IsObjectValid()) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create sound object");
            delete sound;
            return 0;
        }
        // The cast relies on the IsConfigObj test above. A child without "Type" keeps the
        // constructor's TRV_SOUND_OPERATION_FAILED and is listed under it.
        if (!sound->Deserialize(static_cast<const TRV_ConfigObj*>(field)) ||
            !AddItemToTail(sound, sound->GetType())) {
            delete sound;
            return 0;
        }
    }
    return 1;
}

int TRV_SoundList::SetContents(const TRV_SoundList* other)
{
    if (!other)
        return 0;
    if (other == this)
        return 1;
    TRV_ConfigObj copy("SoundList", nullptr);
    // Saving comes before this list is touched, so a failure here keeps the old sounds.
    if (!copy.IsObjectValid() || !other->Serialize(&copy))
        return 0;
    return Deserialize(&copy);
}

TRV_SoundList* TRV_SoundList::Clone() const
{
    TRV_SoundList* list = new (std::nothrow) TRV_SoundList();
    if (!list || !list->IsObjectValid()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SoundList::Clone: cannot create sound list object");
        delete list;
        return nullptr;
    }
    if (!list->SetContents(this)) {
        delete list;
        return nullptr;
    }
    return list;
}
