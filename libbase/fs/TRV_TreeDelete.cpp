/*
 * Removes single entries and whole trees, and finds where mounts begin so that removals stop
 * there. The two tree removals open the directory, take its device number and pass both to
 * EmptyDirTree, which walks with its own stack of open directories and reports through a status;
 * the caller then removes the emptied directory itself. The read-only gate is asked at the start
 * of a removal and again while a tree is emptied. TRV_IsMountRootAt is the shared mount test
 * behind the walk, the path query and the search along a path.
 */
#include "fs/TRV_TreeDelete.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "core/TRV_Errors.h"
#include "core/TRV_Types.h"
#include "fs/TRV_BeneathResolver.h"
#include "fs/TRV_MountPointsLeft.h"
#include "fs/TRV_Path.h"
#include "fs/TRV_TreeWalker.h"
#include "fs/TRV_ReadOnlyGate.h"

namespace {

void SetError(uint32_t* error, uint32_t value)
{
    if (error)
        *error = value;
}

}  // namespace

int TRV_DeleteInTree(const char* root, const char* path, int directory, uint32_t* error, const char* mountRoot)
{
    if (TRV_GateRefuses(TRV_GATE_REMOVE, path, error))
        return 0;
    std::string name;
    // The descriptor pins the parent directory, so the unlinkat below acts in that directory even
    // if something on the path is renamed meanwhile.
    const int fd = TRV_BeneathResolver::OpenParentOnMount(root, mountRoot, path, &name, error);
    if (fd < 0)
        return 0;
    const int result = unlinkat(fd, name.c_str(), directory ? AT_REMOVEDIR : 0);
    // Saved before close, which may overwrite errno.
    const int removeError = errno;
    close(fd);
    if (result != 0) {
        SetError(error, TRV_TranslateOsError(removeError));
        return 0;
    }
    SetError(error, TRV_ERR_NONE);
    return 1;
}

int TRV_DeleteScannedInTree(const char* root, const char* path, const tagTRV_TREE_FILE_CHECK* check,
                            uint32_t* error)
{
    if (TRV_GateRefuses(TRV_GATE_REMOVE, path, error))
        return 0;
    TRV_TreeWalker remover;
    return remover.RemoveScanned(root, path, check, error);
}

int TRV_IsPseudoFileSystem(const char* path)
{
    if (TRV_IsKernelFileSystem(path))
        return 1;
    // The types the mount table names (a tmpfs among them), as the scanner
    // decides.
    struct stat st {};
    // stat follows a final link, as statfs does, so a link is judged by the directory it leads to.
    if (!path || stat(path, &st) != 0)
        return 0;
    const std::vector<uint64_t> devices = TRV_GetPseudoFileSystemDevices();
    return std::find(devices.begin(), devices.end(), static_cast<uint64_t>(st.st_dev)) != devices.end() ? 1 : 0;
}

int TRV_IsKernelFileSystem(const char* path)
{
    struct statfs info {};
    if (!path || statfs(path, &info) != 0)
        return 0;
    static constexpr unsigned long kPseudo[] = {PROC_SUPER_MAGIC, SYSFS_MAGIC,      DEVPTS_SUPER_MAGIC,
                                                CGROUP_SUPER_MAGIC, CGROUP2_SUPER_MAGIC, DEBUGFS_MAGIC,
                                                TRACEFS_MAGIC,    SECURITYFS_MAGIC, PSTOREFS_MAGIC,
                                                BPF_FS_MAGIC,     0x62656570UL /* configfs */,
                                                0x65735543UL /* fusectl */, 0x19800202UL /* mqueue */,
                                                HUGETLBFS_MAGIC,  EFIVARFS_MAGIC,   0x1373UL /* devfs */};
    // The width and sign of f_type depend on the architecture, so it is brought to the table's
    // type before comparing.
    const unsigned long type = static_cast<unsigned long>(info.f_type);
    for (unsigned long magic : kPseudo) {
        if (type == magic)
            return 1;
    }
    return 0;
}

int TRV_IsMountRootAt(int dirFd, const char* name)
{
    if (dirFd < 0 || !name)
        return 0;
    // AT_EMPTY_PATH makes an empty name mean dirFd itself. AT_NO_AUTOMOUNT keeps the mere look
    // from triggering an automount.
    const int flags = AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | (*name ? 0 : AT_EMPTY_PATH);
    struct statx entry {};
    if (statx(dirFd, name, flags, STATX_TYPE | STATX_MNT_ID, &entry) != 0)
        return 0;
    // The mask says whether the attribute is reported at all; without it a clear bit would not
    // mean "no mount root".
    if (entry.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT)
        return (entry.stx_attributes & STATX_ATTR_MOUNT_ROOT) ? 1 : 0;
    // What follows compares the entry with its directory; for the empty name both are the same
    // object and could never differ.
    if (!*name)
        return 0;
    struct statx own {};
    if (statx(dirFd, "", AT_EMPTY_PATH, STATX_MNT_ID, &own) != 0)
        return 0;
    // A bind mount shows here: mount id 30 inside a directory of mount 25 gives 1 even when both
    // have the same device number. The masks tell whether the ids were filled in.
    if ((entry.stx_mask & STATX_MNT_ID) && (own.stx_mask & STATX_MNT_ID))
        return entry.stx_mnt_id != own.stx_mnt_id ? 1 : 0;
    // Device numbers come last because a bind mount within one file system shares them.
    return entry.stx_dev_major != own.stx_dev_major || entry.stx_dev_minor != own.stx_dev_minor ? 1 : 0;
}

int TRV_IsMountRoot(const char* path)
{
    if (!path || !*path)
        return 0;
    if (strcmp(path, "/") == 0)
        return 1;
    std::string text = path;
    // "/mnt/data/" must become "/mnt/data", so that the split below gives the parent "/mnt" and
    // the name "data" rather than an empty name.
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    const size_t slash = text.rfind('/');
    const std::string parent = slash == std::string::npos ? std::string(".")
                               : slash == 0              ? std::string("/")
                                                         : text.substr(0, slash);
    const std::string name = slash == std::string::npos ? text : text.substr(slash + 1);
    // For these names the parent cut from the text is not the directory's real parent, so
    // comparing the two would prove nothing. Only the kernel's own attribute answers here.
    if (name == "." || name == "..") {
        struct statx entry {};
        return statx(AT_FDCWD, text.c_str(), AT_NO_AUTOMOUNT, STATX_TYPE, &entry) == 0 &&
                       (entry.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) &&
                       (entry.stx_attributes & STATX_ATTR_MOUNT_ROOT)
                   ? 1
                   : 0;
    }
    // O_PATH needs no read permission on the parent. Links on the way to it are followed; only the
    // last name is looked at as it is.
    const int fd = open(parent.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    const int mountRoot = TRV_IsMountRootAt(fd, name.c_str());
    close(fd);
    return mountRoot;
}

std::string TRV_FindMountPointInTree(const char* root, const char* path)
{
    const char* rest = TRV_BeneathResolver::Below(root, path);
    if (!rest || !*rest)
        return std::string();
    int fd = TRV_BeneathResolver::OpenRoot(root, O_PATH, 1);
    // For the root "/" the text starts empty, so the first name gives "/mnt" and not "//mnt".
    std::string shown = strcmp(root, "/") == 0 ? std::string() : std::string(root);
    while (fd >= 0) {
        const char* slash = strchr(rest, '/');
        const std::string name = slash ? std::string(rest, static_cast<size_t>(slash - rest)) : std::string(rest);
        shown += "/" + name;
        // Tested from the top down and before the step into the entry, so the outermost mount
        // wins: with mounts at /data/a and /data/a/b, the path /data/a/b/c gives "/data/a".
        if (TRV_IsMountRootAt(fd, name.c_str())) {
            close(fd);
            return shown;
        }
        if (!slash)
            break;
        // A failed step leaves fd negative, which ends the loop with the empty result.
        const int next = TRV_BeneathResolver::OpenStep(fd, name.c_str(), O_PATH);
        close(fd);
        fd = next;
        rest = slash + 1;
    }
    if (fd >= 0)
        close(fd);
    return std::string();
}

int TRV_HoldsMountPoint(const char* path)
{
    char canonical[TRV_MAX_PATH];
    uint32_t error = 0;
    // A path that cannot be resolved answers 1, the cautious side, whereas the mount-root tests
    // above answer 0 on failure.
    if (!path || !*path || !TRV_GetCanonicalPath(path, canonical, sizeof(canonical), &error))
        return 1;
    for (const tagTRV_MOUNT_ENTRY& mount : TRV_GetMountEntries()) {
        // The directory being a mount point itself does not count: for /a with mounts at /a and
        // /a/b, only /a/b gives 1.
        if (mount.Point != canonical && TRV_IsPathInside(mount.Point.c_str(), canonical))
            return 1;
    }
    return 0;
}

namespace {

// One directory level of the walk. A set Listing owns Fd, so a frame is released through
// CloseDirTreeFrame and Fd is not closed on its own. Copies share the same descriptor.
struct DirTreeFrame {
    int Fd;
    std::string Name;  // the name in the parent (empty for the root)
    DIR* Listing;
    bool Kept;         // an entry below could not (or must not) be removed
};

void CloseDirTreeFrame(DirTreeFrame& frame)
{
    if (frame.Listing)
        closedir(frame.Listing);  // closes Fd too
    else if (frame.Fd >= 0)
        close(frame.Fd);
    // Both fields are reset so that closing the frame again does nothing.
    frame.Listing = nullptr;
    frame.Fd = -1;
}

void NoteDirTreeError(tagTRV_DELETE_STATUS* status, uint32_t code)
{
    // The first code stays, so that a later failure does not hide the one that came before it.
    if (!status->Error)
        status->Error = code;
}

// 1 when the read-only gate refuses removals in the tree now (the mode may
// go on while it is emptied): every frame is closed, the refusal noted.
bool DirTreeRefused(std::vector<DirTreeFrame>* stack, const char* rootPath, tagTRV_DELETE_STATUS* st)
{
    uint32_t code = 0;
    if (!TRV_GateRefuses(TRV_GATE_REMOVE, rootPath, &code))
        return false;
    NoteDirTreeError(st, code);
    // The stack is empty afterwards and references to its frames are dead, so a caller that gets
    // true must return without touching them.
    while (!stack->empty()) {
        CloseDirTreeFrame(stack->back());
        stack->pop_back();
    }
    return true;
}

// Removes what the directory open at rootFd (taken over and closed) holds,
// with its own stack: directories bottom-up, each opened without following
// a link; a link is removed as a link; a directory on another device than
// the tree's is kept (EBUSY); with emptyOnly no file is removed. Counts and
// the first error go to the status.
void EmptyDirTree(int rootFd, const char* rootPath, dev_t device, bool emptyOnly, tagTRV_DELETE_STATUS* st,
                  std::vector<std::string>* keptDirLinks, std::vector<std::string>* mountPointsLeft = nullptr)
{
    std::vector<DirTreeFrame> stack;
    // On success the listing owns rootFd; on failure the descriptor is still ours and is closed
    // here, after errno has been read.
    DIR* rootListing = fdopendir(rootFd);
    if (!rootListing) {
        st->Error = TRV_TranslateOsError(errno);
        close(rootFd);
        return;
    }
    stack.push_back({rootFd, "", rootListing, false});
    while (!stack.empty()) {
        // This reference dies with a push or pop on the stack; the branches that do either take
        // what they need first and then leave this pass of the loop.
        DirTreeFrame& top = stack.back();
        // readdir returns null both at the end and on failure; only an errno cleared beforehand
        // tells them apart.
        errno = 0;
        struct dirent* entry = readdir(top.Listing);
        if (!entry) {
            if (errno)
                NoteDirTreeError(st, TRV_TranslateOsError(errno)), top.Kept = true;
            const bool kept = top.Kept;
            const std::string name = top.Name;
            CloseDirTreeFrame(top);
            stack.pop_back();
            // The root directory's own removal is the caller's. Its Kept flag goes no further, as
            // each reason for keeping something has left an error or a listed mount point.
            if (stack.empty())
                break;
            if (!kept && DirTreeRefused(&stack, rootPath, st))
                return;
            DirTreeFrame& parentFrame = stack.back();
            // A kept entry keeps its ancestors: when /t/a/b holds a file that stays, neither b nor
            // a is tried, and no second error arises from them.
            if (kept) {
                parentFrame.Kept = true;
            } else if (unlinkat(parentFrame.Fd, name.c_str(), AT_REMOVEDIR) == 0) {
                ++st->Dirs;
            } else {
                // Something appeared after the listing ended. Systems may report a directory that
                // is not empty by either code.
                NoteDirTreeError(st, errno == ENOTEMPTY || errno == EEXIST ? TRV_ERR_DIR_NOT_EMPTY
                                                                           : TRV_TranslateOsError(errno));
                parentFrame.Kept = true;
            }
            continue;
        }
        const char* name = entry->d_name;
        if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0)
            continue;
        struct stat entryStat {};
        // An entry that vanished since readdir is no error and is not counted.
        if (fstatat(top.Fd, name, &entryStat, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT)
                NoteDirTreeError(st, TRV_TranslateOsError(errno)), top.Kept = true;
            continue;
        }
        if (S_ISDIR(entryStat.st_mode)) {
            // The device number catches another file system, the second test a bind mount that
            // shares the tree's device.
            if (entryStat.st_dev != device || TRV_IsMountRootAt(top.Fd, name)) {
                // A file system mounted inside the tree is not ours to empty:
                // kept, and listed where the caller asks (no error then).
                if (mountPointsLeft) {
                    std::string path = strcmp(rootPath, "/") == 0 ? std::string() : std::string(rootPath);
                    // Frame 0 is the root with an empty name, already covered by rootPath: "/data"
                    // with frames "", "a", "b" and the entry "c" gives "/data/a/b/c".
                    for (size_t i = 1; i < stack.size(); ++i)
                        path += "/" + stack[i].Name;
                    mountPointsLeft->push_back(path + "/" + name);
                } else {
                    NoteDirTreeError(st, TRV_TranslateOsError(EBUSY));
                }
                top.Kept = true;
                continue;
            }
            const int fd = TRV_BeneathResolver::OpenStep(top.Fd, name, O_RDONLY);
            DIR* listing = fd >= 0 ? fdopendir(fd) : nullptr;
            if (!listing) {
                NoteDirTreeError(st, TRV_TranslateOsError(errno));
                if (fd >= 0)
                    close(fd);
                top.Kept = true;
                continue;
            }
            // The child is emptied before the next entry here is read. One descriptor stays open
            // per level, so a tree 100 levels deep holds about 100. The name is copied into the
            // frame, since the entry's memory belongs to the parent's listing.
            stack.push_back({fd, name, listing, false});
            continue;
        }
        // The walk goes on after the error, so empty directories beside this entry are still
        // removed.
        if (emptyOnly) {
            NoteDirTreeError(st, TRV_ERR_DIR_NOT_EMPTY);
            top.Kept = true;
            struct stat target {};
            // Flags of 0 follow the link, so a dangling link or one to a file is not listed.
            if (keptDirLinks && S_ISLNK(entryStat.st_mode) && fstatat(top.Fd, name, &target, 0) == 0 &&
                S_ISDIR(target.st_mode)) {
                std::string path = strcmp(rootPath, "/") == 0 ? std::string() : std::string(rootPath);
                for (size_t i = 1; i < stack.size(); ++i)
                    path += "/" + stack[i].Name;
                keptDirLinks->push_back(path + "/" + name);
            }
            continue;
        }
        // Files, links (the link itself), devices and the like.
        if (DirTreeRefused(&stack, rootPath, st))
            return;
        if (unlinkat(top.Fd, name, 0) == 0) {
            ++st->Files;
            // The file's length is added, not the space released: a sparse file, or one with
            // another hard link, counts in full.
            if (S_ISREG(entryStat.st_mode))
                st->Space += static_cast<uint64_t>(entryStat.st_size);
        } else if (errno == EBUSY && mountPointsLeft && TRV_IsMountRootAt(top.Fd, name)) {
            // A file bind-mounted here from elsewhere: kept and listed, as
            // a mounted directory is.
            std::string path = strcmp(rootPath, "/") == 0 ? std::string() : std::string(rootPath);
            for (size_t i = 1; i < stack.size(); ++i)
                path += "/" + stack[i].Name;
            mountPointsLeft->push_back(path + "/" + name);
            // No error is noted; TRV_DeleteTreeInTree learns of it from the growth of the list.
            top.Kept = true;
        } else if (errno != ENOENT) {
            NoteDirTreeError(st, TRV_TranslateOsError(errno));
            top.Kept = true;
        }
    }
}

}  // namespace

int TRV_DeleteDirectoryEx2(const char* path, uint32_t mode, tagTRV_DELETE_STATUS* status,
                           std::vector<std::string>* keptDirLinks)
{
    tagTRV_DELETE_STATUS ignored{};
    // The steps below decide by st->Error, so a null status is replaced by a local one.
    tagTRV_DELETE_STATUS* st = status ? status : &ignored;
    *st = {};
    if (!path || !*path) {
        st->Error = TRV_ERR_INVALID_PARAM;
        return 0;
    }
    // The read-only gate is asked before anything goes, and again at each
    // entry.
    if (TRV_GateRefuses(TRV_GATE_REMOVE, path, &st->Error))
        return 0;
    const int rootFd = TRV_BeneathResolver::OpenRoot(path, O_RDONLY, 0);
    if (rootFd < 0) {
        st->Error = TRV_TranslateOsError(errno);
        return 0;
    }
    struct stat rootStat {};
    if (fstat(rootFd, &rootStat) != 0) {
        st->Error = TRV_TranslateOsError(errno);
        close(rootFd);
        return 0;
    }
    // "/" or a mount point is emptied, never removed.
    struct stat parentStat {};
    const std::string parent = std::string(path) + "/..";
    // The parent's device differs at the root of another file system; a bind mount on the same
    // device is found only by the last test.
    const bool diskRoot = strcmp(path, "/") == 0 ||
                          (stat(parent.c_str(), &parentStat) == 0 && parentStat.st_dev != rootStat.st_dev) ||
                          TRV_IsMountRootAt(rootFd, "");
    const bool emptyOnly = mode == TRV_DELETE_DIR_EMPTY;
    const bool keepRoot = mode == TRV_DELETE_DIR_CLEAR || diskRoot;

    // This call closes rootFd, which must not be used afterwards. No mount list is passed, so a
    // mount inside the tree ends as an error and the result is 0.
    EmptyDirTree(rootFd, path, rootStat.st_dev, emptyOnly, st, keptDirLinks);
    if (st->Error)
        return 0;
    // The kept directory is not counted: a mount point holding two empty directories gives 1 with
    // Dirs at 2.
    if (keepRoot)
        return 1;
    // An empty directory gave the walk no occasion to ask the gate, so it is asked once more right
    // before the removal.
    if (TRV_GateRefuses(TRV_GATE_REMOVE, path, &st->Error))
        return 0;
    if (rmdir(path) != 0) {
        st->Error = errno == ENOTEMPTY || errno == EEXIST ? TRV_ERR_DIR_NOT_EMPTY : TRV_TranslateOsError(errno);
        return 0;
    }
    ++st->Dirs;
    return 1;
}

int TRV_DeleteTreeInTree(const char* root, const char* path, uint64_t* bytes, uint32_t* error,
                         std::vector<std::string>* mountPointsLeft, const char* mountRoot)
{
    if (TRV_GateRefuses(TRV_GATE_REMOVE, path, error))
        return 0;
    uint32_t ignored = 0;
    // From here on error can be written and read without a test.
    if (!error)
        error = &ignored;
    if (!root || !path) {
        *error = TRV_ERR_INVALID_PARAM;
        return 0;
    }
    std::string name;
    const int parentFd = TRV_BeneathResolver::OpenParentOnMount(root, mountRoot, path, &name, error);
    if (parentFd < 0) {
        // Only a refusal on account of a mount point, and only with a list to record it, is turned
        // into success.
        if (!mountPointsLeft || !TRV_IsMountPointKept(*error))
            return 0;
        // Below a mount point of the tree: that one is left.
        const std::string mountPoint = TRV_FindMountPointInTree(mountRoot, path);
        // The list gains an entry even when the search finds no mount point.
        mountPointsLeft->push_back(mountPoint.empty() ? std::string(path) : mountPoint);
        *error = TRV_ERR_NONE;
        return 1;
    }
    struct stat parentStat {};
    struct stat dirStat {};
    const int fd = TRV_BeneathResolver::OpenStep(parentFd, name.c_str(), O_RDONLY);
    // The tests stop at the first failure, so errno belongs to that call. ELOOP, a link in the
    // directory's place, is reported as not being a directory.
    if (fd < 0 || fstat(parentFd, &parentStat) != 0 || fstat(fd, &dirStat) != 0) {
        *error = TRV_TranslateOsError(errno == ELOOP ? ENOTDIR : errno);
        if (fd >= 0)
            close(fd);
        close(parentFd);
        return 0;
    }
    if (dirStat.st_dev != parentStat.st_dev || TRV_IsMountRootAt(parentFd, name.c_str())) {
        // A mount point inside the tree is not ours to empty.
        close(fd);
        close(parentFd);
        if (mountPointsLeft) {
            // Success here means that nothing was touched and bytes is unchanged.
            mountPointsLeft->push_back(path);
            *error = TRV_ERR_NONE;
            return 1;
        }
        *error = TRV_TranslateOsError(EBUSY);
        return 0;
    }
    tagTRV_DELETE_STATUS status{};
    // The list may hold entries from earlier calls, so only its growth counts: 3 before and 5
    // after means two mount points kept in this tree.
    const size_t before = mountPointsLeft ? mountPointsLeft->size() : 0;
    // fd is taken over and closed by the walk; parentFd stays open for removing the directory by
    // name.
    EmptyDirTree(fd, path, dirStat.st_dev, false, &status, nullptr, mountPointsLeft);
    // Added even when the walk failed, since files may have gone before the error. The sum is not
    // reset here, so the caller sets its start value.
    if (bytes)
        *bytes += status.Space;
    int removed = 0;
    // The order matters: a directory that still holds a mount cannot be removed, so list growth
    // must be recognised before unlinkat is tried and turns it into an error.
    if (status.Error) {
        *error = status.Error;
    } else if (mountPointsLeft && mountPointsLeft->size() != before) {
        // Everything but the mount points and the directories that hold
        // them is gone.
        *error = TRV_ERR_NONE;
        removed = 1;
    } else if (unlinkat(parentFd, name.c_str(), AT_REMOVEDIR) != 0) {
        *error = TRV_TranslateOsError(errno);
    } else {
        *error = TRV_ERR_NONE;
        removed = 1;
    }
    close(parentFd);
    return removed;
}
