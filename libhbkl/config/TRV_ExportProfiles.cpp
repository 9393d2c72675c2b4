#include "config/TRV_ExportProfiles.h"

#include <cinttypes>
#include <cstdio>
#include <new>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"

TRV_ExportProfiles::TRV_ExportProfiles() : m_NextProfileId(0)
{
    SetObjectValid(1);
}

TRV_ExportProfiles::~TRV_ExportProfiles()
{
    ClearAll();
}

int TRV_ExportProfiles::ClearAll()
{
    while (Node* node = GetHead()) {
        TRV_ExportProfile* profile = node->m_Item;
        DeleteListItem(node);
        delete profile;
    }
    m_NextProfileId = 0;
    return 1;
}

int TRV_ExportProfiles::AddProfile(const char* profileName, const TRV_ExportProfile* base,
                                   TRV_ExportProfile** profile)
{
    TRV_ExportProfile* found = nullptr;
    if (GetItem(profileName, &found)) {
        if (profile)
            *profile = found;
        return 1;
    }
    TRV_ExportProfile* added = new (std::nothrow) TRV_ExportProfile();
    if (!added || !added->IsObjectValid()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ExportProfiles::AddProfile: cannot create profile");
        delete added;
        return 0;
    }
    if (base && !added->SetContent(base)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ExportProfiles::AddProfile: cannot copy base profile data");
        delete added;
        return 0;
    }
    added->SetProfileId(m_NextProfileId);
    added->SetProfileName(profileName);
    if (!AddItemToTail(added, m_NextProfileId)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ExportProfiles::AddProfile: cannot add profile");
        delete added;
        return 0;
    }
    // An empty name leaves the node unnamed; a failure takes the profile
    // out again, so that no half-added profile keeps the next id.
    Node* node = GetTail();
    if (!profileName || (*profileName && !node->SetName(profileName))) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ExportProfiles::AddProfile: cannot set profile name");
        DeleteListItem(node);
        delete added;
        return 0;
    }
    ++m_NextProfileId;
    if (profile)
        *profile = added;
    return 1;
}

int TRV_ExportProfiles::SetProfile(const char* profileName, TRV_ExportProfile* content)
{
    TRV_ExportProfile* target = nullptr;
    if (!GetItem(profileName, &target)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ExportProfiles::SetProfile: invalid profile name - %s",
                   profileName ? profileName : "");
        return 0;
    }
    if (!content)
        return 0;
    content->SetProfileId(target->GetProfileId());
    content->SetProfileName(profileName);
    return target->SetContent(content);
}

int TRV_ExportProfiles::DeleteProfile(uint32_t profileId)
{
    Node* node = GetListItem(profileId);
    if (!node) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ExportProfiles::DeleteProfile: invalid profile ID - %" PRIu32, profileId);
        return 0;
    }
    TRV_ExportProfile* profile = node->m_Item;
    DeleteListItem(node);
    delete profile;
    return 1;
}

int TRV_ExportProfiles::Serialize(TRV_ConfigObj* object) const
{
    if (!object) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ExportProfiles::Serialize: invalid config object");
        return 0;
    }
    for (const Node* node = GetHead(); node; node = node->m_Next) {
        char name[16];
        snprintf(name, sizeof(name), "%" PRIu32, node->m_Item->GetProfileId());
        TRV_ConfigObj* child = object->AddConfigObj(name);
        if (!child) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ExportProfiles::Serialize: cannot create profile config object");
            return 0;
        }
        if (!node->m_Item->Serialize(child))
            return 0;
    }
    return 1;
}

int TRV_ExportProfiles::Deserialize(const TRV_ConfigObj* object)
{
    ClearAll();
    if (!object) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ExportProfiles::Deserialize: invalid config object");
        return 0;
    }
    for (const TRV_Field* field = object->GetFieldList()->GetHead(); field; field = field->GetNext()) {
        if (!field->IsConfigObj())
            continue;
        TRV_ExportProfile* profile = new (std::nothrow) TRV_ExportProfile();
        if (!profile || !profile->IsObjectValid()) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ExportProfiles::Deserialize: cannot create profile object");
            delete profile;
            return 0;
        }
        if (!profile->Deserialize(static_cast<const TRV_ConfigObj*>(field))) {
            delete profile;
            return 0;
        }
        const char* name = profile->GetProfileName();
        int added = *name ? AddItemToTail(profile, name, profile->GetProfileId())
                          : AddItemToTail(profile, profile->GetProfileId());
        if (!added) {
            delete profile;
            return 0;
        }
        uint32_t next = profile->GetProfileId() + 1;
        if (m_NextProfileId < next)
            m_NextProfileId = next;
    }
    return 1;
}

int TRV_ExportProfiles::SetContent(const TRV_ExportProfiles* other)
{
    if (!other)
        return 0;
    if (other == this)
        return 1;
    TRV_ConfigObj copy("Profiles", nullptr);
    if (!copy.IsObjectValid() || !other->Serialize(&copy))
        return 0;
    return Deserialize(&copy);
}
