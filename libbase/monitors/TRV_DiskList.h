// The user configuration's local disks (child "DiskList"), in order; each
// node carries the disk's DiskId as id and its RootPath as name. The list
// owns its disks. Not thread-safe: the owner guards it. Not copied by value.
#pragma once

#include <cstdint>

#include "containers/TRV_List.h"
#include "monitors/TRV_Disk.h"

class TRV_ConfigObj;

class TRV_DiskList : public TRV_List<TRV_Disk*> {
public:
    TRV_DiskList();
    ~TRV_DiskList() override;

    // First exact RootPath match, or the disk with that id.
    int GetDisk(const char* rootPath, TRV_Disk** disk) const { return GetItem(rootPath, disk); }
    int GetDisk(uint32_t id, TRV_Disk** disk) const { return GetItem(id, disk); }
    int IsDiskExists(const char* rootPath) const { return IsItemValid(rootPath); }

    // Takes the disk into the list under the next id (written to its
    // DiskId); 0 for null (it stays the caller's).
    int AddDisk(TRV_Disk* disk);
    int DeleteDisk(uint32_t id);
    int ClearAll();

    // One child per disk, named by its id, in list order.
    int Serialize(TRV_ConfigObj* object) const;
    // Replaces the list with the object's disks, in stored order.
    int Deserialize(const TRV_ConfigObj* object);
};
