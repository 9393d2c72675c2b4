// One local disk known to the user configuration: a mounted file system
// (its root is "/" or a mount point), its kind, label and the space seen
// when it was last read. The user configuration's TRV_DiskList owns these
// records. Copied field by field.
#pragma once

#include <cstdint>

#include "core/TRV_Object.h"
#include "core/TRV_Types.h"

class TRV_ConfigObj;

// DiskType
constexpr uint32_t TRV_DISK_LOCAL = 1;
constexpr uint32_t TRV_DISK_EXTERNAL = 3;
constexpr uint32_t TRV_DISK_NETWORK = 4;

class TRV_Disk : public TRV_Object {
public:
    TRV_Disk();
    TRV_Disk(const TRV_Disk&) = default;
    TRV_Disk& operator=(const TRV_Disk&) = default;
    ~TRV_Disk() override;

    uint32_t GetDiskId() const { return m_DiskId; }
    void SetDiskId(uint32_t id) { m_DiskId = id; }
    uint32_t GetDiskType() const { return m_DiskType; }
    void SetDiskType(uint32_t type) { m_DiskType = type; }
    // 1 when the disk was mounted and readable when last seen.
    uint32_t GetStatus() const { return m_Status; }
    void SetStatus(uint32_t status) { m_Status = status; }
    // "/" or the mount point; a path that does not fit is refused.
    const char* GetRootPath() const { return m_RootPath; }
    int SetRootPath(const char* path);
    const char* GetLabel() const { return m_Label; }
    int SetLabel(const char* label);
    uint64_t GetTotalDiskSpace() const { return m_TotalDiskSpace; }
    void SetTotalDiskSpace(uint64_t bytes) { m_TotalDiskSpace = bytes; }
    uint64_t GetFreeDiskSpace() const { return m_FreeDiskSpace; }
    void SetFreeDiskSpace(uint64_t bytes) { m_FreeDiskSpace = bytes; }

    // Keys "DiskId", "DiskType", "Status", "RootPath", "Label",
    // "TotalDiskSpace", "FreeDiskSpace"; Deserialize leaves fields of missing
    // keys.
    int Serialize(TRV_ConfigObj* object) const;
    int Deserialize(const TRV_ConfigObj* object);

private:
    uint32_t m_DiskId = 0;
    uint32_t m_DiskType = TRV_DISK_LOCAL;
    uint32_t m_Status = 0;
    char m_RootPath[TRV_MAX_PATH] = {};
    char m_Label[TRV_MAX_NAME] = {};
    uint64_t m_TotalDiskSpace = 0;
    uint64_t m_FreeDiskSpace = 0;
};
