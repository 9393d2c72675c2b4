/*
 * Builds a list of the mounted disk volumes and frees it again. The mount table is first read in
 * full, filtered and reduced to one entry per mount point; only then is each volume's type, size
 * and label looked up. The volumes are allocated here and belong to the caller's list, which
 * TRV_ClearVolumeList empties along with them.
 */
#include "TRV_DiskVolumes.h"

#include <dirent.h>
#include <limits.h>
#include <mntent.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/statvfs.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "TRV_Errors.h"
#include "TRV_String.h"

namespace {

void SetError(uint32_t* error, uint32_t value)
{
    if (error)
        *error = value;
}

bool IsNetworkType(const std::string& type)
{
    return type == "cifs" || type == "smb3" || type == "nfs" || type == "nfs4" || type == "fuse.sshfs";
}

// File-system types the kernel marks "nodev" (not backed by a device).
std::set<std::string> PseudoTypes()
{
    std::set<std::string> types;
    std::ifstream in("/proc/filesystems");
    std::string line;
    while (std::getline(in, line)) {
        // A line such as "nodev", a tab and "proc" yields "proc". Types that need a device have no
        // such prefix and are skipped.
        if (line.compare(0, 5, "nodev") != 0)
            continue;
        size_t start = line.find_first_not_of(" \t", 5);
        if (start != std::string::npos)
            types.insert(line.substr(start));
    }
    return types;
}

// Gives an empty string when the path cannot be resolved, which the callers use as "not found".
std::string RealPath(const std::string& path)
{
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) ? std::string(resolved) : std::string();
}

std::string ReadFirstLine(const std::string& path)
{
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// A removable or USB block device (the partition's disk decides).
bool IsExternalDevice(const std::string& device)
{
    // The name starts after the last slash, so "/dev/sdb1" gives "sdb1". With no slash, npos + 1
    // wraps to 0 and the whole text is used.
    std::string name = device.substr(device.rfind('/') + 1);
    std::string sys = RealPath("/sys/class/block/" + name);
    if (sys.empty())
        return false;
    if (sys.find("/usb") != std::string::npos)
        return true;
    // A partition has no "removable" file of its own, so the parent directory, its disk, is tried
    // too: for sdb1 that is sdb. A file that cannot be read gives an empty line, which counts as
    // no.
    return ReadFirstLine(sys + "/removable") == "1" || ReadFirstLine(sys + "/../removable") == "1";
}

// "\x20" escapes of udev's link names.
std::string DecodeLabel(const char* name)
{
    std::string out;
    for (const char* p = name; *p; ++p) {
        // The tests stop at the first mismatch, so a name ending in the middle of an escape is
        // never read past its end. "My\x20Disk" becomes "My Disk"; the 3 added below and the
        // loop's own step skip the four characters.
        if (p[0] == '\\' && p[1] == 'x' && isxdigit(static_cast<unsigned char>(p[2])) &&
            isxdigit(static_cast<unsigned char>(p[3]))) {
            char hex[3] = {p[2], p[3], '\0'};
            out.push_back(static_cast<char>(strtoul(hex, nullptr, 16)));
            p += 3;
        } else {
            out.push_back(*p);
        }
    }
    return out;
}

std::string FindLabel(const std::string& device)
{
    constexpr const char* kByLabel = "/dev/disk/by-label";
    DIR* dir = opendir(kByLabel);
    if (!dir)
        return std::string();
    std::string label;
    while (dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        // Both sides must be resolved paths, because the labels are links to device nodes. The
        // caller passes a device that has already been through RealPath.
        if (RealPath(std::string(kByLabel) + "/" + entry->d_name) == device) {
            label = DecodeLabel(entry->d_name);
            break;
        }
    }
    closedir(dir);
    return label;
}

struct Mount {
    std::string Source;
    std::string Point;
    std::string Type;
};

}  // namespace

// Gives 1 with the volumes added, or 0 with the error set. Volumes added before a failure stay in
// the list, so the caller has to clear it in that case too.
int TRV_GetDiskVolumeList(TRV_List<tagTRV_DISK_VOLUME*>* list, uint32_t* error)
{
    if (!list) {
        SetError(error, TRV_ERR_INVALID_PARAM);
        return 0;
    }
    FILE* table = setmntent("/proc/self/mounts", "re");
    if (!table) {
        SetError(error, TRV_TranslateOsError(errno));
        return 0;
    }
    std::set<std::string> pseudo = PseudoTypes();
    std::vector<Mount> mounts;
    mntent entry;
    char buffer[3 * TRV_MAX_PATH];
    while (getmntent_r(table, &entry, buffer, sizeof(buffer))) {
        // The strings are copied because the next getmntent_r call reuses the buffer the entry
        // points into.
        Mount mount{entry.mnt_fsname, entry.mnt_dir, entry.mnt_type};
        bool network = IsNetworkType(mount.Type);
        // The root is kept whatever its type, for example an overlay, and so are network mounts,
        // although nfs is itself marked nodev and fuse.sshfs begins with "fuse.".
        if (mount.Point != "/" && !network) {
            if (pseudo.count(mount.Type) || mount.Type.compare(0, 5, "fuse.") == 0 || mount.Type == "squashfs" ||
                mount.Source.compare(0, 9, "/dev/loop") == 0)
                continue;
        }
        bool replaced = false;
        for (Mount& known : mounts) {
            // A later mount on the same point hides the earlier one, so it takes over that entry
            // and keeps its place in the order.
            if (known.Point == mount.Point) {
                known = mount;
                replaced = true;
            }
        }
        if (!replaced)
            mounts.push_back(mount);
    }
    endmntent(table);

    for (const Mount& mount : mounts) {
        std::unique_ptr<tagTRV_DISK_VOLUME> volume(new (std::nothrow) tagTRV_DISK_VOLUME());
        if (!volume) {
            SetError(error, TRV_ERR_NO_MEMORY);
            return 0;
        }
        if (!TRV_StrnCpy(volume->RootPath, mount.Point.c_str(), sizeof(volume->RootPath)))
            continue;  // a mount point no path buffer holds
        std::string device = mount.Source.compare(0, 5, "/dev/") == 0 ? RealPath(mount.Source) : std::string();
        if (IsNetworkType(mount.Type))
            volume->Type = TRV_VOLUME_NETWORK;
        else if (!device.empty() && IsExternalDevice(device))
            volume->Type = TRV_VOLUME_EXTERNAL;
        else
            volume->Type = TRV_VOLUME_LOCAL;
        struct statvfs info;
        // The volume starts zeroed, so one that cannot be queried is still listed, with Status and
        // Size at 0.
        if (statvfs(mount.Point.c_str(), &info) == 0) {
            volume->Status = 1;
            // The cast makes the product 64 bits wide: 1000 blocks of 4096 bytes give 4096000.
            volume->Size = static_cast<uint64_t>(info.f_blocks) * info.f_frsize;
        }
        if (!device.empty())
            TRV_StrnCpy(volume->Label, FindLabel(device).c_str(), sizeof(volume->Label));
        if (!list->AddItemToTail(volume.get())) {
            SetError(error, TRV_ERR_NO_MEMORY);
            return 0;
        }
        // The list holds the pointer now; before this point the unique_ptr frees the volume on
        // every early exit.
        volume.release();
    }
    SetError(error, TRV_ERR_NONE);
    return 1;
}

int TRV_ClearVolumeList(TRV_List<tagTRV_DISK_VOLUME*>* list)
{
    if (!list)
        return 1;
    // The nodes hold plain pointers, so the volumes are deleted first; Clear then drops the nodes,
    // leaving no pointer to a deleted volume.
    for (auto* node = list->GetHead(); node; node = node->m_Next)
        delete node->m_Item;
    list->Clear();
    return 1;
}
