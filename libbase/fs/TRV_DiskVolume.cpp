#include "fs/TRV_DiskVolume.h"

#include <dirent.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/statvfs.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Errors.h"
#include "fs/TRV_Path.h"
#include "text/TRV_String.h"

namespace {

std::string RealPath(const std::string& path)
{
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) ? std::string(resolved) : std::string();
}

bool ReadFirstChar(const std::string& path, char* c)
{
    FILE* file = fopen(path.c_str(), "re");
    if (!file)
        return false;
    int read = fgetc(file);
    fclose(file);
    if (read == EOF)
        return false;
    *c = static_cast<char>(read);
    return true;
}

// 1 for a removable or USB block device (a partition asks its disk).
bool IsExternal(const std::string& device)
{
    const char* name = TRV_GetFileName(device.c_str());
    std::string block = RealPath(std::string("/sys/class/block/") + (name ? name : ""));
    if (block.empty())
        return false;
    if (block.find("/usb") != std::string::npos)
        return true;
    FILE* partition = fopen((block + "/partition").c_str(), "re");
    if (partition) {
        fclose(partition);
        block = block.substr(0, block.rfind('/'));
    }
    char removable = '0';
    return ReadFirstChar(block + "/removable", &removable) && removable == '1';
}

// "\x20" escapes of udev's label links.
std::string UnescapeLabel(const char* text)
{
    std::string out;
    for (const char* p = text; *p; ++p) {
        unsigned int code = 0;
        if (p[0] == '\\' && p[1] == 'x' && sscanf(p + 2, "%2x", &code) == 1) {
            out.push_back(static_cast<char>(code));
            p += 3;
        } else {
            out.push_back(*p);
        }
    }
    return out;
}

std::string LabelOf(const std::string& device)
{
    DIR* dir = opendir("/dev/disk/by-label");
    if (!dir)
        return std::string();
    std::string label;
    while (struct dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        if (RealPath(std::string("/dev/disk/by-label/") + entry->d_name) == device) {
            label = UnescapeLabel(entry->d_name);
            break;
        }
    }
    closedir(dir);
    return label;
}

// The volume of a mount-table entry; false for pseudo file systems and
// bind mounts. The root file system is always the system disk, whatever is
// mounted there: in a container it is an overlay, in a chroot a bind mount.
bool MakeVolume(const tagTRV_MOUNT_ENTRY& mount, tagTRV_DISK_VOLUME* volume)
{
    memset(volume, 0, sizeof(*volume));
    if (TRV_IsNetworkFsType(mount.FsType.c_str())) {
        volume->Type = TRV_VOLUME_NETWORK;
    } else if (mount.Point == "/") {
        volume->Type = TRV_VOLUME_LOCAL;
        const std::string device = mount.Source.compare(0, 5, "/dev/") == 0 ? RealPath(mount.Source) : std::string();
        if (!device.empty())
            TRV_StrnCpy(volume->Label, LabelOf(device).c_str(), sizeof(volume->Label));
    } else {
        if (mount.Source.compare(0, 5, "/dev/") != 0 || mount.Root != "/" || mount.FsType == "squashfs")
            return false;
        const std::string device = RealPath(mount.Source);
        if (device.empty() || device.compare(0, 9, "/dev/loop") == 0)
            return false;
        volume->Type = IsExternal(device) ? TRV_VOLUME_EXTERNAL : TRV_VOLUME_LOCAL;
        TRV_StrnCpy(volume->Label, LabelOf(device).c_str(), sizeof(volume->Label));
    }
    if (!TRV_StrnCpy(volume->RootPath, mount.Point.c_str(), sizeof(volume->RootPath)))
        return false;
    struct statvfs info {};
    if (statvfs(mount.Point.c_str(), &info) == 0) {
        volume->Status = 1;
        volume->Size = static_cast<uint64_t>(info.f_blocks) * info.f_frsize;
        volume->FreeSize = static_cast<uint64_t>(info.f_bavail) * info.f_frsize;
    }
    return true;
}

}  // namespace

int TRV_GetDiskVolumeList(TRV_List<tagTRV_DISK_VOLUME*>* list, uint32_t* error)
{
    if (!list) {
        if (error)
            *error = TRV_ERR_INVALID_PARAM;
        return 0;
    }
    TRV_ClearVolumeList(list);
    std::vector<tagTRV_MOUNT_ENTRY> mounts = TRV_GetMountEntries();
    if (mounts.empty()) {
        if (error)
            *error = TRV_ERR_NOT_FOUND;
        return 0;
    }
    for (const tagTRV_MOUNT_ENTRY& mount : mounts) {
        tagTRV_DISK_VOLUME volume;
        if (!MakeVolume(mount, &volume) || list->GetListItem(volume.RootPath))
            continue;
        auto* record = new (std::nothrow) tagTRV_DISK_VOLUME(volume);
        if (!record || !list->AddItemToTail(record, record->RootPath)) {
            delete record;
            TRV_ClearVolumeList(list);
            if (error)
                *error = TRV_ERR_NO_MEMORY;
            return 0;
        }
    }
    if (error)
        *error = 0;
    return 1;
}

int TRV_GetDiskVolumeInfo(const char* path, tagTRV_DISK_VOLUME* volume, uint32_t* error)
{
    auto fail = [error](uint32_t code) {
        if (error)
            *error = code;
        return 0;
    };
    char disk[TRV_MAX_PATH];
    if (!path || !volume || !TRV_GetDiskName(path, disk, sizeof(disk), nullptr))
        return fail(TRV_ERR_INVALID_PARAM);
    const std::string point = disk[0] ? disk : "/";
    std::string fsType;
    for (const tagTRV_MOUNT_ENTRY& mount : TRV_GetMountEntries()) {
        if (mount.Point != point)
            continue;
        if (MakeVolume(mount, volume)) {
            if (error)
                *error = 0;
            return 1;
        }
        fsType = mount.FsType;
        break;
    }
    // A file system that is no volume of the list (a tmpfs, a pseudo file
    // system, a bind mount, or a root the mount table does not show) still
    // holds the path: its figures are those statvfs gives for its mount
    // point (the path itself need not exist: a report names directories
    // that may be gone). A "//host/share" path names no local file system.
    if (path[0] != '/' || path[1] == '/')
        return fail(TRV_ERR_NOT_FOUND);
    struct statvfs info {};
    if (statvfs(point.c_str(), &info) != 0)
        return fail(TRV_TranslateOsError(errno));
    memset(volume, 0, sizeof(*volume));
    volume->Type = TRV_IsNetworkFsType(fsType.c_str()) ? TRV_VOLUME_NETWORK : TRV_VOLUME_LOCAL;
    volume->Status = 1;
    volume->Size = static_cast<uint64_t>(info.f_blocks) * info.f_frsize;
    volume->FreeSize = static_cast<uint64_t>(info.f_bavail) * info.f_frsize;
    TRV_StrnCpy(volume->RootPath, point.c_str(), sizeof(volume->RootPath));
    if (error)
        *error = 0;
    return 1;
}

int TRV_ClearVolumeList(TRV_List<tagTRV_DISK_VOLUME*>* list)
{
    if (!list)
        return 0;
    tagTRV_DISK_VOLUME* volume = nullptr;
    while (list->GetHeadItem(&volume)) {
        list->DeleteHeadItem();
        delete volume;
    }
    return list->Clear();
}

// ---------------------------------------------------------------- a volume

TRV_DiskVolume::TRV_DiskVolume()
{
    SetObjectValid(1);
}

TRV_DiskVolume::TRV_DiskVolume(const TRV_DiskVolume& other) : TRV_Object()
{
    *this = other;
    SetObjectValid(1);
}

TRV_DiskVolume& TRV_DiskVolume::operator=(const TRV_DiskVolume& other)
{
    if (this == &other)
        return *this;
    m_Type = other.m_Type;
    m_Status = other.m_Status;
    m_ReadOnly = other.m_ReadOnly;
    m_Compressed = other.m_Compressed;
    memcpy(m_Label, other.m_Label, sizeof(m_Label));
    memcpy(m_Path, other.m_Path, sizeof(m_Path));
    memcpy(m_FileSystem, other.m_FileSystem, sizeof(m_FileSystem));
    memcpy(m_Description, other.m_Description, sizeof(m_Description));
    memcpy(m_RemoteName, other.m_RemoteName, sizeof(m_RemoteName));
    m_SerialNumber = other.m_SerialNumber;
    m_MaxNameLength = other.m_MaxNameLength;
    m_TotalDiskSpace = other.m_TotalDiskSpace;
    m_FreeDiskSpace = other.m_FreeDiskSpace;
    return *this;
}

void TRV_DiskVolume::SetLabel(const char* label)
{
    TRV_StrnCpy(m_Label, label ? label : "", sizeof(m_Label));
}

void TRV_DiskVolume::SetPath(const char* path)
{
    TRV_StrnCpy(m_Path, path ? path : "", sizeof(m_Path));
}

void TRV_DiskVolume::SetFileSystem(const char* fileSystem)
{
    TRV_StrnCpy(m_FileSystem, fileSystem ? fileSystem : "", sizeof(m_FileSystem));
}

void TRV_DiskVolume::SetDescription(const char* description)
{
    TRV_StrnCpy(m_Description, description ? description : "", sizeof(m_Description));
}

void TRV_DiskVolume::SetRemoteName(const char* remoteName)
{
    TRV_StrnCpy(m_RemoteName, remoteName ? remoteName : "", sizeof(m_RemoteName));
}

int TRV_DiskVolume::SetContent(const tagTRV_DISK_VOLUME* record)
{
    if (!record)
        return 0;
    m_Type = record->Type;
    m_Status = record->Status;
    m_Compressed = 0;
    SetLabel(record->Label);
    SetPath(record->RootPath);
    m_TotalDiskSpace = record->Size;
    m_FreeDiskSpace = record->FreeSize;
    SetDescription(record->Type == TRV_VOLUME_NETWORK    ? "Network Drive"
                   : record->Type == TRV_VOLUME_EXTERNAL ? "Removable Disk"
                                                         : "Local Disk");
    SetFileSystem("");
    SetRemoteName("");
    for (const tagTRV_MOUNT_ENTRY& mount : TRV_GetMountEntries()) {
        if (mount.Point != record->RootPath)
            continue;
        SetFileSystem(mount.FsType.c_str());
        if (record->Type == TRV_VOLUME_NETWORK)
            SetRemoteName(mount.Source.c_str());
    }
    struct statvfs info {};
    if (statvfs(record->RootPath, &info) == 0) {
        m_ReadOnly = (info.f_flag & ST_RDONLY) ? 1 : 0;
        m_MaxNameLength = static_cast<uint32_t>(info.f_namemax);
        m_SerialNumber = static_cast<uint32_t>(info.f_fsid);
    } else {
        m_ReadOnly = 0;
        m_MaxNameLength = 0;
        m_SerialNumber = 0;
    }
    return 1;
}

int TRV_DiskVolume::Serialize(TRV_ConfigObj* object) const
{
    return object && object->AddField("Type", m_Type, 1) && object->AddField("Status", m_Status, 1) &&
                   object->AddField("ReadOnly", static_cast<int32_t>(m_ReadOnly), 1) &&
                   object->AddField("Compressed", static_cast<int32_t>(m_Compressed), 1) &&
                   object->AddField("Label", m_Label, 1) && object->AddField("Path", m_Path, 1) &&
                   object->AddField("FileSystem", m_FileSystem, 1) &&
                   object->AddField("Description", m_Description, 1) &&
                   object->AddField("RemoteName", m_RemoteName, 1) &&
                   object->AddField("SerialNumber", m_SerialNumber, 1) &&
                   object->AddField("MaxNameLength", m_MaxNameLength, 1) &&
                   object->AddField("TotalDiskSpace", m_TotalDiskSpace, 1) &&
                   object->AddField("FreeDiskSpace", m_FreeDiskSpace, 1)
               ? 1
               : 0;
}

int TRV_DiskVolume::Deserialize(const TRV_ConfigObj* object)
{
    TRV_DiskVolume read;
    int32_t readOnly = 0;
    int32_t compressed = 0;
    if (!object || !object->GetField("Type", &read.m_Type) || !object->GetField("Status", &read.m_Status) ||
        !object->GetField("ReadOnly", &readOnly) || !object->GetField("Compressed", &compressed) ||
        !object->GetField("Label", read.m_Label, sizeof(read.m_Label)) ||
        !object->GetField("Path", read.m_Path, sizeof(read.m_Path)) ||
        !object->GetField("FileSystem", read.m_FileSystem, sizeof(read.m_FileSystem)) ||
        !object->GetField("Description", read.m_Description, sizeof(read.m_Description)) ||
        !object->GetField("RemoteName", read.m_RemoteName, sizeof(read.m_RemoteName)) ||
        !object->GetField("SerialNumber", &read.m_SerialNumber) ||
        !object->GetField("MaxNameLength", &read.m_MaxNameLength) ||
        !object->GetField("TotalDiskSpace", &read.m_TotalDiskSpace) ||
        !object->GetField("FreeDiskSpace", &read.m_FreeDiskSpace))
        return 0;
    read.m_ReadOnly = readOnly;
    read.m_Compressed = compressed;
    *this = read;
    return 1;
}
