#include "fs/TRV_TreeOverlap.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"

namespace {

constexpr int kDirFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
// No real tree is this deep; a loop of ".." (never seen) ends here.
constexpr size_t kMaxDepth = 4096;

struct tagTREE_ID {
    uint64_t Device = 0;
    uint64_t Inode = 0;
    bool operator==(const tagTREE_ID& other) const { return Device == other.Device && Inode == other.Inode; }
};

// The deepest existing directory of the path, the path itself when it
// exists (*exact 1): an open descriptor, or -1.
int OpenDeepest(const char* path, int* exact)
{
    std::string text = path ? path : "";
    *exact = 1;
    while (!text.empty()) {
        const int fd = open(text.c_str(), kDirFlags);
        if (fd >= 0)
            return fd;
        if (errno != ENOENT)
            return -1;
        while (text.size() > 1 && text.back() == '/')
            text.pop_back();
        const size_t slash = text.rfind('/');
        if (slash == std::string::npos)
            text = ".";
        else if (slash == 0)
            text = "/";
        else
            text.resize(slash);
        *exact = 0;
    }
    return -1;
}

// The directory's identity first, then each ancestor's up to the root
// (whose ".." is itself). Closes fd.
std::vector<tagTREE_ID> Chain(int fd)
{
    std::vector<tagTREE_ID> chain;
    while (fd >= 0 && chain.size() < kMaxDepth) {
        struct stat st {};
        if (fstat(fd, &st) != 0)
            break;
        const tagTREE_ID id{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
        if (!chain.empty() && chain.back() == id)
            break;
        chain.push_back(id);
        const int up = openat(fd, "..", kDirFlags);
        close(fd);
        fd = up;
    }
    if (fd >= 0)
        close(fd);
    return chain;
}

int Contains(const std::vector<tagTREE_ID>& chain, const tagTREE_ID& id)
{
    return std::find(chain.begin(), chain.end(), id) != chain.end() ? 1 : 0;
}

// Where a directory lies within its file system, whatever mount shows it:
// the file system (its device numbers as the mount table gives them) and
// the path below that file system's own root. A bind mount of a
// subdirectory shows that subdirectory at another place; its mount's root
// field names where the subdirectory lies, so the two places meet here.
struct tagFS_PLACE {
    std::string Device;  // "major:minor"
    std::string Path;    // "/" for the file system's root
};

// The rest of path below the mount point, "" when path is the mount point,
// or 0 when it does not lie below it.
int BelowMountPoint(const std::string& path, const std::string& mountPoint, std::string* rest)
{
    if (mountPoint == "/") {
        *rest = path == "/" ? std::string() : path;
        return 1;
    }
    if (path.compare(0, mountPoint.size(), mountPoint) != 0 ||
        (path.size() > mountPoint.size() && path[mountPoint.size()] != '/'))
        return 0;
    *rest = path.substr(mountPoint.size());
    return 1;
}

// The place of the existing directory with this canonical path: the mount
// it lies in (statx's mount id; where the kernel gives none, the mount
// whose mount point is the path's longest, the last one mounted there) and
// that mount's root field. 0 when the mount table cannot be read.
int PlaceOf(const std::string& canonical, tagFS_PLACE* place)
{
    uint64_t mountId = 0;
    int haveId = 0;
    struct statx stx {};
    if (statx(AT_FDCWD, canonical.c_str(), AT_STATX_SYNC_AS_STAT, STATX_MNT_ID, &stx) == 0 &&
        (stx.stx_mask & STATX_MNT_ID)) {
        mountId = stx.stx_mnt_id;
        haveId = 1;
    }
    std::ifstream table("/proc/self/mountinfo");
    if (!table)
        return 0;
    std::string line;
    size_t bestLength = 0;
    int found = 0;
    while (std::getline(table, line)) {
        // id parent major:minor root mount-point options ...
        std::istringstream fields(line);
        uint64_t id = 0;
        uint64_t parent = 0;
        std::string device;
        std::string root;
        std::string mountPoint;
        if (!(fields >> id >> parent >> device >> root >> mountPoint))
            continue;
        mountPoint = TRV_UnescapeMountField(mountPoint);
        std::string rest;
        if (haveId ? id != mountId : !BelowMountPoint(canonical, mountPoint, &rest) || mountPoint.size() < bestLength)
            continue;
        if (haveId && !BelowMountPoint(canonical, mountPoint, &rest))
            return 0;
        root = TRV_UnescapeMountField(root);
        place->Device = device;
        place->Path = root == "/" ? (rest.empty() ? "/" : rest) : root + rest;
        bestLength = mountPoint.size();
        found = 1;
        if (haveId)
            break;
    }
    return found;
}

// 1 when the place lies at or below the other on the same file system.
int IsPlaceInside(const tagFS_PLACE& path, const tagFS_PLACE& directory)
{
    if (path.Device != directory.Device)
        return 0;
    if (directory.Path == "/")
        return 1;
    return path.Path.compare(0, directory.Path.size(), directory.Path) == 0 &&
                   (path.Path.size() == directory.Path.size() || path.Path[directory.Path.size()] == '/')
               ? 1
               : 0;
}

// The place of the path's deepest existing directory (the path itself when
// it exists, *exact 1). 0 when there is none or it cannot be told.
int DeepestPlace(const std::string& canonical, tagFS_PLACE* place, int* exact)
{
    std::string text = canonical;
    *exact = 1;
    while (!text.empty()) {
        struct stat st {};
        if (stat(text.c_str(), &st) == 0)
            return S_ISDIR(st.st_mode) && PlaceOf(text, place);
        if (errno != ENOENT || text == "/")
            return 0;
        const size_t slash = text.rfind('/');
        text = slash == 0 ? std::string("/") : text.substr(0, slash);
        *exact = 0;
    }
    return 0;
}

// One line of the mount table, with what the checks below look at.
struct tagMOUNT {
    uint64_t Id = 0;
    std::string Device;  // "major:minor"
    std::string Root;    // the directory of the file system mounted there
    std::string Point;
    std::string Type;
    std::vector<std::string> Layers;  // an overlay's lower and upper directories
};

// The layers an overlay's options name ("lowerdir=a:b", "lowerdir+=a",
// "upperdir=c"), the table's escapes undone, then a lower layer's "\:"
// (a ':' of its name); only absolute paths (a relative one names a
// directory of its mounter's working directory).
std::vector<std::string> OverlayLayers(const std::string& options)
{
    std::vector<std::string> layers;
    auto add = [&layers](const std::string& plain) {
        if (!plain.empty() && plain[0] == '/')
            layers.push_back(plain);
    };
    size_t start = 0;
    while (start <= options.size()) {
        size_t end = start;
        while (end < options.size() && options[end] != ',') {
            if (options[end] == '\\' && end + 1 < options.size())
                ++end;
            ++end;
        }
        const std::string option = options.substr(start, end - start);
        for (const char* key : {"lowerdir=", "lowerdir+=", "upperdir=", "datadir+="}) {
            const size_t length = strlen(key);
            if (option.compare(0, length, key) != 0)
                continue;
            const std::string value = TRV_UnescapeMountField(option.substr(length));
            if (strcmp(key, "lowerdir=") != 0) {
                add(value);
                break;
            }
            // Several lower layers, each ended by a ':' not escaped ("::"
            // marks the data-only layers).
            std::string layer;
            for (size_t i = 0; i < value.size(); ++i) {
                if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == ':') {
                    layer += ':';
                    ++i;
                } else if (value[i] == ':') {
                    add(layer);
                    layer.clear();
                } else {
                    layer += value[i];
                }
            }
            add(layer);
            break;
        }
        start = end + 1;
    }
    return layers;
}

std::vector<tagMOUNT> ReadMounts()
{
    std::vector<tagMOUNT> mounts;
    std::ifstream table("/proc/self/mountinfo");
    std::string line;
    while (std::getline(table, line)) {
        // id parent major:minor root mount-point options [tags] - type source super-options
        std::istringstream fields(line);
        tagMOUNT mount;
        uint64_t parent = 0;
        std::string options;
        if (!(fields >> mount.Id >> parent >> mount.Device >> mount.Root >> mount.Point >> options))
            continue;
        std::string word;
        while (fields >> word && word != "-") {
        }
        std::string source;
        std::string superOptions;
        fields >> mount.Type >> source >> superOptions;
        mount.Root = TRV_UnescapeMountField(mount.Root);
        mount.Point = TRV_UnescapeMountField(mount.Point);
        if (mount.Type == "overlay")
            mount.Layers = OverlayLayers(superOptions);
        mounts.push_back(std::move(mount));
    }
    return mounts;
}

// 1 when the one text lies at or below the other (both canonical).
int IsTextInside(const std::string& path, const std::string& directory)
{
    return !path.empty() && !directory.empty() && TRV_IsPathInside(path.c_str(), directory.c_str()) ? 1 : 0;
}

// The inside test by the paths and the directories they reach: the text,
// the identities up the path's ancestors, and where both lie within their
// file system.
int IsInsideByPlace(const char* path, const char* directory)
{
    // The text first: two paths not made yet, one below the other, have no
    // identity to compare.
    const std::string pathText = TRV_GetCanonicalPathOfNew(path);
    const std::string directoryText = TRV_GetCanonicalPathOfNew(directory);
    if (IsTextInside(pathText, directoryText))
        return 1;
    // A directory not made yet holds nothing; a path not made yet lies
    // where its deepest existing directory does.
    int exact = 0;
    const std::vector<tagTREE_ID> directoryChain = Chain(OpenDeepest(directory, &exact));
    if (!exact || directoryChain.empty())
        return 0;
    if (Contains(Chain(OpenDeepest(path, &exact)), directoryChain.front()))
        return 1;
    // A bind mount of a subdirectory has no ancestor in the tree it shows:
    // where both lie within their file system tells.
    tagFS_PLACE pathPlace;
    tagFS_PLACE directoryPlace;
    return !pathText.empty() && !directoryText.empty() && DeepestPlace(directoryText, &directoryPlace, &exact) &&
                   exact && DeepestPlace(pathText, &pathPlace, &exact) && IsPlaceInside(pathPlace, directoryPlace)
               ? 1
               : 0;
}

// 1 when the two trees meet by IsInsideByPlace, either way.
int MeetByPlace(const std::string& first, const std::string& second)
{
    return IsInsideByPlace(first.c_str(), second.c_str()) || IsInsideByPlace(second.c_str(), first.c_str()) ? 1 : 0;
}

// 1 when a file system mounted below the directory shows the path, or a
// part of it: a mount of the path's file system whose root lies at, above
// or inside the path (a bind mount of the path, of a directory above it or
// of one of its subdirectories), or an overlay one of whose layers meets
// the path. The path's part there is written and deleted as the directory's.
int IsShownBelow(const std::string& pathText, const std::string& directoryText, const std::vector<tagMOUNT>& mounts)
{
    if (pathText.empty() || directoryText.empty())
        return 0;
    tagFS_PLACE place;
    int exact = 0;
    const int placed = DeepestPlace(pathText, &place, &exact);
    for (const tagMOUNT& mount : mounts) {
        std::string rest;
        if (!BelowMountPoint(mount.Point, directoryText, &rest) || rest.empty())
            continue;
        for (const std::string& layer : mount.Layers) {
            if (MeetByPlace(layer, pathText))
                return 1;
        }
        if (!placed || mount.Device != place.Device)
            continue;
        const tagFS_PLACE shown{mount.Device, mount.Root};
        // A path not made yet meets only a mount of what holds it.
        if (IsPlaceInside(place, shown) || (exact && IsPlaceInside(shown, place)))
            return 1;
    }
    return 0;
}

// The overlay the path lies in and the rest of the path below its mount
// point: null when the path is on no overlay.
const tagMOUNT* OverlayOf(const std::string& canonical, const std::vector<tagMOUNT>& mounts, std::string* rest)
{
    std::string text = canonical;
    struct stat st {};
    while (!text.empty() && stat(text.c_str(), &st) != 0 && text != "/") {
        const size_t slash = text.rfind('/');
        text = slash == 0 || slash == std::string::npos ? std::string("/") : text.substr(0, slash);
    }
    struct statx stx {};
    if (text.empty() || statx(AT_FDCWD, text.c_str(), AT_STATX_SYNC_AS_STAT, STATX_MNT_ID, &stx) != 0 ||
        !(stx.stx_mask & STATX_MNT_ID))
        return nullptr;
    for (const tagMOUNT& mount : mounts) {
        if (mount.Id == stx.stx_mnt_id)
            return !mount.Layers.empty() && BelowMountPoint(canonical, mount.Point, rest) ? &mount : nullptr;
    }
    return nullptr;
}

}  // namespace

int TRV_IsTreeInside(const char* path, const char* directory)
{
    if (IsInsideByPlace(path, directory))
        return 1;
    const std::string pathText = TRV_GetCanonicalPathOfNew(path);
    const std::string directoryText = TRV_GetCanonicalPathOfNew(directory);
    if (pathText.empty() || directoryText.empty() || !TRV_IsDirExists(directoryText.c_str()))
        return 0;
    const std::vector<tagMOUNT> mounts = ReadMounts();
    // A mount below the directory that shows the path: the path's files are
    // reached inside the directory.
    if (IsShownBelow(pathText, directoryText, mounts))
        return 1;
    // An end on an overlay is its layers' directories at the same place:
    // what is written to a lower layer shows in the overlay, what is
    // written to the overlay lands in its upper layer.
    std::string rest;
    if (const tagMOUNT* overlay = OverlayOf(pathText, mounts, &rest)) {
        for (const std::string& layer : overlay->Layers) {
            const std::string shown = layer + rest;
            if (IsInsideByPlace(shown.c_str(), directoryText.c_str()) || IsShownBelow(shown, directoryText, mounts))
                return 1;
        }
    }
    if (const tagMOUNT* overlay = OverlayOf(directoryText, mounts, &rest)) {
        for (const std::string& layer : overlay->Layers) {
            const std::string shown = layer + rest;
            if (IsInsideByPlace(pathText.c_str(), shown.c_str()) || IsShownBelow(pathText, shown, mounts))
                return 1;
        }
    }
    return 0;
}

int TRV_IsTreeOverlap(const char* first, const char* second)
{
    return TRV_IsTreeInside(first, second) || TRV_IsTreeInside(second, first) ? 1 : 0;
}

int TRV_EndsInSymbolicLink(const char* path, std::string* link)
{
    if (link)
        link->clear();
    if (!path || !*path)
        return 0;
    std::string text = std::filesystem::path(path).lexically_normal().string();
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    const std::string name = std::filesystem::path(text).filename().string();
    if (name.empty() || name == "." || name == "..")
        return 0;
    struct stat st {};
    if (lstat(text.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return 0;
    if (link)
        *link = text;
    return 1;
}

int TRV_IsTreeAncestor(uint64_t device, uint64_t inode, const char* path)
{
    int exact = 0;
    return Contains(Chain(OpenDeepest(path, &exact)), tagTREE_ID{device, inode});
}
