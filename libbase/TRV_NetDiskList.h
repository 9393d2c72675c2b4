// The GUI client's network disks, in order (the most recently used first
// after MoveDiskToHead); each node carries the disk's DiskId as id and its
// ShareName as name. The list owns its disks. Kept by the user configuration
// (child "NetDisks"); not thread-safe, the owner guards it. Not copied by
// value.
#pragma once

#include <cstdint>

#include "TRV_List.h"
#include "TRV_NetDisk.h"

class TRV_ConfigObj;

class TRV_NetDiskList : public TRV_List<TRV_NetDisk*> {
public:
    TRV_NetDiskList();
    ~TRV_NetDiskList() override;

    // First exact (case-sensitive) ShareName match, or the disk with that id.
    int GetDisk(const char* name, TRV_NetDisk** disk) const { return GetItem(name, disk); }
    int GetDisk(uint32_t id, TRV_NetDisk** disk) const { return GetItem(id, disk); }
    int IsDiskExists(const char* name) const { return IsItemValid(name); }
    // The first disk for the share path where the "//host/share" part is
    // compared ignoring letter case (SMB host and share names are), and any
    // path below it byte for byte.
    int GetDiskNoCase(const char* shareName, TRV_NetDisk** disk) const;

    // Takes the disk into the list under the next id (written to its
    // DiskId); 0 for null (it stays the caller's).
    int AddDisk(TRV_NetDisk* disk);
    int DeleteDisk(uint32_t id);
    int MoveDiskToHead(uint32_t id) { return MoveItemToHead(id); }
    int ClearAll();

    // One child per disk, named by its id, in list order.
    int Serialize(TRV_ConfigObj* object, int withPasswords = 1) const;
    // Replaces the list with the object's disks, in stored order; the
    // "unchanged" password marker keeps the password of the disk with the
    // same DiskId held before.
    int Deserialize(const TRV_ConfigObj* object);
};
