// The network shares the server connects, in order; each node carries the
// share's ShareId as id and its ShareName as name. The list owns its
// records. Kept by the user configuration (child "NetShares") and used by
// the server's connection code; not thread-safe, the owner guards it. Not
// copied by value.
#pragma once

#include <cstdint>

#include "net/TRV_NetLocationList.h"
#include "net/TRV_NetShareInfo.h"

struct TRV_NetShareListTraits {
    static uint32_t Id(const TRV_NetShareInfo* share) { return share->GetShareId(); }
    static void SetId(TRV_NetShareInfo* share, uint32_t id) { share->SetShareId(id); }
    static constexpr const char* SerializeError = "TRV_NetShareList::Serialize: Cannot serialize network share - %s";
    static constexpr const char* CreateError = "TRV_NetShareList::Deserialize: Cannot create network share object";
};

class TRV_NetShareList : public TRV_NetLocationList<TRV_NetShareInfo, TRV_NetShareListTraits> {
public:
    // First exact (case-sensitive) ShareName match, or the share with that id.
    int GetShare(const char* name, TRV_NetShareInfo** share) const { return GetItem(name, share); }
    int GetShare(uint32_t id, TRV_NetShareInfo** share) const { return GetItem(id, share); }
    int IsShareExists(const char* name) const { return IsItemValid(name); }

    // Takes the share into the list under the next id (written to its
    // ShareId); 0 for null (it stays the caller's).
    int AddShare(TRV_NetShareInfo* share) { return AddLocation(share); }
    // 0 for an unknown id.
    int DeleteShare(uint32_t id) { return DeleteLocation(id); }
    // Shares connected when the server starts.
    uint32_t GetAutoConnectShareCount() const;
    // Unmaps every share (AssignDriveLetter 0, no mount point); 1.
    int RemoveAssignedLetters();
    // Sets every share's Status; 1.
    int SetSharesStatus(uint32_t status);
};
