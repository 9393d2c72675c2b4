// The GUI client's network disks, in order (the most recently used first
// after MoveDiskToHead); each node carries the disk's DiskId as id and its
// ShareName as name. The list owns its disks. Kept by the user configuration
// (child "NetDisks"); not thread-safe, the owner guards it. Not copied by
// value.
#pragma once

#include <cstdint>

#include "net/TRV_NetDisk.h"
#include "net/TRV_NetLocationList.h"

struct TRV_NetDiskListTraits {
    static uint32_t Id(const TRV_NetDisk* disk) { return disk->GetDiskId(); }
    static void SetId(TRV_NetDisk* disk, uint32_t id) { disk->SetDiskId(id); }
    static constexpr const char* SerializeError = "TRV_NetDiskList::Serialize: Cannot serialize network disk - %s";
    static constexpr const char* CreateError = "TRV_NetDiskList::Deserialize: Cannot create network disk object";
};

class TRV_NetDiskList : public TRV_NetLocationList<TRV_NetDisk, TRV_NetDiskListTraits> {
public:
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
    int AddDisk(TRV_NetDisk* disk) { return AddLocation(disk); }
    int DeleteDisk(uint32_t id) { return DeleteLocation(id); }
    int MoveDiskToHead(uint32_t id) { return MoveItemToHead(id); }
};
