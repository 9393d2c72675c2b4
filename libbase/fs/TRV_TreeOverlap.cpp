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

// A mount table field with its octal escapes (\040 for a space ...) undone.
std::string Unescape(const std::string& text)
{
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '3') {
            plain += static_cast<char>((text[i + 1] - '0') * 64 + (text[i + 2] - '0') * 8 + (text[i + 3] - '0'));
            i += 3;
        } else {
            plain += text[i];
        }
    }
    return plain;
}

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
        mountPoint = Unescape(mountPoint);
        std::string rest;
        if (haveId ? id != mountId : !BelowMountPoint(canonical, mountPoint, &rest) || mountPoint.size() < bestLength)
            continue;
        if (haveId && !BelowMountPoint(canonical, mountPoint, &rest))
            return 0;
        root = Unescape(root);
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

}  // namespace

int TRV_IsTreeInside(const char* path, const char* directory)
{
    // The text first: two paths not made yet, one below the other, have no
    // identity to compare.
    const std::string pathText = TRV_GetCanonicalPathOfNew(path);
    const std::string directoryText = TRV_GetCanonicalPathOfNew(directory);
    if (!pathText.empty() && !directoryText.empty() && TRV_IsPathInside(pathText.c_str(), directoryText.c_str()))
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
