// TRV_SoundList: the user's event sounds, owned by the user configuration
// and stored there under "SoundList". Each node holds one sound (owned by
// the list) with the sound's Type as node id and no name; types are unique.
// Not thread-safe: the owner guards it.
//
// Stored form: one child object per sound in list order, named by its Type
// in decimal; on load the types in the keys decide, not the child names.
#pragma once

#include <cstdint>

#include "config/TRV_Sound.h"
#include "containers/TRV_List.h"

class TRV_ConfigObj;

class TRV_SoundList : public TRV_List<TRV_Sound*> {
public:
    TRV_SoundList();
    ~TRV_SoundList() override;

    // The default set, one sound per event in type order, whose files lie
    // in the "sounds" directory under the product's root directory (the
    // product configuration's GetRootDir). Clears first; 1 when all four
    // were added, else 0 (the sounds added before stay).
    virtual int Init(const char* rootDir);

    // Deletes every sound and node; 1.
    int ClearAll();

    // The sound of that type; 0 when none.
    int GetSound(uint32_t type, TRV_Sound** sound) const { return GetItem(type, sound); }

    // Clears the object and writes one child per sound; 0 for a null object.
    int Serialize(TRV_ConfigObj* object) const;
    // Replaces the sounds with those of the object's children; a failure
    // leaves the sounds read before it.
    int Deserialize(const TRV_ConfigObj* object);

    // Copies another list through a temporary object "SoundList".
    int SetContents(const TRV_SoundList* other);
    // A new list with this one's sounds; null when it cannot be made.
    TRV_SoundList* Clone() const;

protected:
    // Adds a sound whose file is <rootDir>/sounds/<fileName>; 0 for a type
    // already present or a path that does not fit.
    int AddSound(const char* rootDir, uint32_t type, int32_t enabled, const char* description,
                 const char* fileName);
};
