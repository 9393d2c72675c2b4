// TRV_ExportProfiles: the user's export profiles in list order, owned by the
// user configuration and stored there under "ExportProfiles"; the server
// hands the list to clients and takes it back as an object of that name.
// Each node holds one profile (owned by the list) with the ProfileId as node
// id and the ProfileName as node name. Not thread-safe: the owner guards it.
//
// Stored form: one child object per profile, in list order, named by its
// ProfileId in decimal.
#pragma once

#include <cstdint>

#include "config/TRV_ExportProfile.h"
#include "containers/TRV_List.h"

class TRV_ConfigObj;

class TRV_ExportProfiles : public TRV_List<TRV_ExportProfile*> {
public:
    TRV_ExportProfiles();
    ~TRV_ExportProfiles() override;

    // Deletes every profile and node; NextProfileId becomes 0. 1.
    int ClearAll();

    // Adds a profile under the next profile id, copied from the base profile
    // when one is given; its id and name are its own, never the base's. When
    // a profile has exactly that name, that profile goes out unchanged and 1
    // is given (callers that must not overwrite test IsProfileExists first).
    int AddProfile(const char* profileName, const TRV_ExportProfile* base, TRV_ExportProfile** profile);
    // Copies the content into the profile of that name. The content's id and
    // name are first set to that profile's (the caller's object changes).
    int SetProfile(const char* profileName, TRV_ExportProfile* content);
    // Deletes the profile with that id.
    int DeleteProfile(uint32_t profileId);

    int GetProfile(uint32_t profileId, TRV_ExportProfile** profile) const { return GetItem(profileId, profile); }
    int GetProfile(const char* profileName, TRV_ExportProfile** profile) const
    {
        return GetItem(profileName, profile);
    }
    int IsProfileExists(const char* profileName) const { return GetListItem(profileName) ? 1 : 0; }

    uint32_t GetNextProfileId() const { return m_NextProfileId; }

    // Appends one child per profile; the object is not cleared first.
    int Serialize(TRV_ConfigObj* object) const;
    // Replaces the profiles with those of the object's children; a failure
    // leaves the profiles read before it.
    int Deserialize(const TRV_ConfigObj* object);
    // Copies another list through a temporary object "Profiles".
    int SetContent(const TRV_ExportProfiles* other);

private:
    uint32_t m_NextProfileId;
};
