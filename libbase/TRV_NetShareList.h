// The network shares the server connects, in order; each node carries the
// share's ShareId as id and its ShareName as name. The list owns its
// records. Kept by the user configuration (child "NetShares") and used by
// the server's connection code; not thread-safe, the owner guards it. Not
// copied by value.
#pragma once

#include <cstdint>

#include "TRV_List.h"
#include "TRV_NetShareInfo.h"

class TRV_ConfigObj;

class TRV_NetShareList : public TRV_List<TRV_NetShareInfo*> {
public:
    TRV_NetShareList();
    ~TRV_NetShareList() override;

    // First exact (case-sensitive) ShareName match, or the share with that id.
    int GetShare(const char* name, TRV_NetShareInfo** share) const { return GetItem(name, share); }
    int GetShare(uint32_t id, TRV_NetShareInfo** share) const { return GetItem(id, share); }
    int IsShareExists(const char* name) const { return IsItemValid(name); }

    // Takes the share into the list under the next id (written to its
    // ShareId); 0 for null (it stays the caller's).
    int AddShare(TRV_NetShareInfo* share);
    // 0 for an unknown id.
    int DeleteShare(uint32_t id);
    // Shares connected when the server starts.
    uint32_t GetAutoConnectShareCount() const;
    // Unmaps every share (AssignDriveLetter 0, no mount point); 1.
    int RemoveAssignedLetters();
    // Sets every share's Status; 1.
    int SetSharesStatus(uint32_t status);
    int ClearAll();

    // One child per share, named by its id, in list order; with
    // withPasswords 0 the passwords are left out (the "unchanged" marker).
    int Serialize(TRV_ConfigObj* object, int withPasswords = 1) const;
    // Replaces the list with the object's shares, in stored order. A share
    // whose password key holds the "unchanged" marker keeps the password of
    // the share with the same ShareId that the list held before. 0 when a
    // share cannot be read (the shares before it kept).
    int Deserialize(const TRV_ConfigObj* object);
};
