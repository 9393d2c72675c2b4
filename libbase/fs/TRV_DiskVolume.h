// The machine's volumes, for the default bookmarks of a new user
// configuration and the disk macros of command inputs: every mounted disk
// file system and network mount, read from the mount table. Pseudo file
// systems (proc, sysfs, tmpfs, overlays, squashfs images ...) and bind
// mounts of a directory are left out. A volume is
//   type 1 (local disk)    a block device that is not removable,
//   type 3 (external disk) a removable or USB block device,
//   type 4 (network disk)  a cifs, smb3, nfs, nfs4 or fuse.sshfs mount;
// its root is the mount point, its label the file system's label (from
// /dev/disk/by-label, empty when it has none), its size and free space come
// from statvfs, and its status is 1 when statvfs can read it. Thread-safe;
// the caller owns the list's records (TRV_ClearVolumeList deletes them).
#pragma once

#include <cstdint>

#include "containers/TRV_List.h"
#include "core/TRV_Object.h"
#include "core/TRV_Types.h"

class TRV_ConfigObj;

constexpr uint32_t TRV_VOLUME_LOCAL = 1;
constexpr uint32_t TRV_VOLUME_EXTERNAL = 3;
constexpr uint32_t TRV_VOLUME_NETWORK = 4;

struct tagTRV_DISK_VOLUME {
    uint32_t Type;
    uint32_t Status;  // 1 mounted and readable
    uint64_t Size;    // bytes
    uint64_t FreeSize;
    char Label[TRV_MAX_NAME];
    char RootPath[TRV_MAX_PATH];
};

// Fills the list (emptied first) with the volumes in mount-table order,
// each node named by its root path. 1, or 0 with the error when the mount
// table cannot be read or memory runs out.
int TRV_GetDiskVolumeList(TRV_List<tagTRV_DISK_VOLUME*>* list, uint32_t* error = nullptr);
// The volume that holds the path: that of the deepest mount point above it
// when it is a volume of the list above, else (a tmpfs, a pseudo file
// system, a bind mount, a root the mount table does not show) a local
// volume rooted at that mount point with the size and free space statvfs
// gives for the path. 0 with the error for a relative or "//host/share"
// path (TRV_ERR_NOT_FOUND) and a path statvfs cannot read.
int TRV_GetDiskVolumeInfo(const char* path, tagTRV_DISK_VOLUME* volume, uint32_t* error = nullptr);
// Deletes every record of the list and empties it; 1.
int TRV_ClearVolumeList(TRV_List<tagTRV_DISK_VOLUME*>* list);

// One volume as a client sees it: the record above and what the file
// system tells of itself (read-only, name length, identity, type), with the
// mount's source as the remote name of a network volume. Travels as a
// configuration object (Serialize, Deserialize). Texts are cut to 259
// characters.
class TRV_DiskVolume : public TRV_Object {
public:
    TRV_DiskVolume();
    TRV_DiskVolume(const TRV_DiskVolume& other);
    TRV_DiskVolume& operator=(const TRV_DiskVolume& other);
    ~TRV_DiskVolume() override = default;

    void Destroy() override { delete this; }

    uint32_t GetType() const { return m_Type; }
    void SetType(uint32_t type) { m_Type = type; }
    uint32_t GetStatus() const { return m_Status; }
    void SetStatus(uint32_t status) { m_Status = status; }
    int GetReadOnly() const { return m_ReadOnly; }
    void SetReadOnly(int readOnly) { m_ReadOnly = readOnly; }
    int GetCompressed() const { return m_Compressed; }
    void SetCompressed(int compressed) { m_Compressed = compressed; }
    const char* GetLabel() const { return m_Label; }
    void SetLabel(const char* label);
    const char* GetPath() const { return m_Path; }
    void SetPath(const char* path);
    const char* GetFileSystem() const { return m_FileSystem; }
    void SetFileSystem(const char* fileSystem);
    const char* GetDescription() const { return m_Description; }
    void SetDescription(const char* description);
    const char* GetRemoteName() const { return m_RemoteName; }
    void SetRemoteName(const char* remoteName);
    uint32_t GetSerialNumber() const { return m_SerialNumber; }
    void SetSerialNumber(uint32_t serialNumber) { m_SerialNumber = serialNumber; }
    uint32_t GetMaxNameLength() const { return m_MaxNameLength; }
    void SetMaxNameLength(uint32_t maxNameLength) { m_MaxNameLength = maxNameLength; }
    uint64_t GetTotalDiskSpace() const { return m_TotalDiskSpace; }
    void SetTotalDiskSpace(uint64_t bytes) { m_TotalDiskSpace = bytes; }
    uint64_t GetFreeDiskSpace() const { return m_FreeDiskSpace; }
    void SetFreeDiskSpace(uint64_t bytes) { m_FreeDiskSpace = bytes; }

    // Fills the volume from its record and the mount it stands for.
    int SetContent(const tagTRV_DISK_VOLUME* record);

    int Serialize(TRV_ConfigObj* object) const;
    // 0, the volume unchanged, when a field is missing.
    int Deserialize(const TRV_ConfigObj* object);

private:
    uint32_t m_Type = 0;
    uint32_t m_Status = 0;
    int m_ReadOnly = 0;
    int m_Compressed = 0;
    char m_Label[TRV_MAX_NAME] = {};
    char m_Path[TRV_MAX_NAME] = {};
    char m_FileSystem[TRV_MAX_NAME] = {};
    char m_Description[TRV_MAX_NAME] = {};
    char m_RemoteName[TRV_MAX_NAME] = {};
    uint32_t m_SerialNumber = 0;
    uint32_t m_MaxNameLength = 0;
    uint64_t m_TotalDiskSpace = 0;
    uint64_t m_FreeDiskSpace = 0;
};
