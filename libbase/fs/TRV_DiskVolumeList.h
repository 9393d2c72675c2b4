// The machine's volumes as clients see them (TRV_DiskVolume records, owned
// by the list): filled from the mount table (Update), carried as a
// configuration object "DiskList" with one child "Volume" per volume.
#pragma once

#include <cstdint>

#include "containers/TRV_List.h"
#include "fs/TRV_DiskVolume.h"

class TRV_ConfigObj;

class TRV_DiskVolumeList : public TRV_List<TRV_DiskVolume*> {
public:
    TRV_DiskVolumeList() = default;
    ~TRV_DiskVolumeList() override;

    // Replaces the list with the machine's volumes (TRV_GetDiskVolumeList's
    // order); 1, or 0 with the error number in *error (the list empty).
    int Update(uint32_t* error = nullptr);
    // The volume of that root path; 0 when none.
    int GetDiskVolume(const char* path, TRV_DiskVolume** volume) const { return GetItem(path, volume); }
    // "%lu Volumes, Total Space %s, Free Space %s" (one volume: "Volume").
    int BuildStatusString(char* buffer, uint32_t capacity) const;
    int ClearAll();

    int Serialize(TRV_ConfigObj* object) const;
    // Replaces the list with the object's volumes; 0 (the list empty) when
    // one cannot be read.
    int Deserialize(const TRV_ConfigObj* object);

private:
    int AddVolume(TRV_DiskVolume* volume);
};
