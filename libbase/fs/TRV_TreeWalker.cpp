#include "fs/TRV_TreeWalker.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "core/TRV_Errors.h"
#include "fs/TRV_AsideRecord.h"
#include "fs/TRV_BeneathResolver.h"
#include "fs/TRV_FileAttributes.h"
#include "fs/TRV_FileDates.h"
#include "fs/TRV_TreeDelete.h"
#include "fs/TRV_TreeRemovalCrew.h"
#include "fs/TRV_ReadOnlyGate.h"
#include "process/TRV_ProcessId.h"
#include "process/TRV_TestStop.h"
#include "text/TRV_Time.h"

namespace {

int WalkerFail(uint32_t* error, uint32_t code)
{
    if (error)
        *error = code;
    return 0;
}

// The part of path strictly below root, or null.
const char* WalkerEntryRest(const char* root, const char* path)
{
    const char* rest = TRV_BeneathResolver::Below(root, path);
    return rest && *rest ? rest : nullptr;
}

// What statx gave, as fstatat gives it.
void FromStatx(const struct statx& sx, struct stat* entry)
{
    *entry = {};
    entry->st_dev = makedev(sx.stx_dev_major, sx.stx_dev_minor);
    entry->st_ino = static_cast<ino_t>(sx.stx_ino);
    entry->st_mode = sx.stx_mode;
    entry->st_nlink = sx.stx_nlink;
    entry->st_uid = sx.stx_uid;
    entry->st_gid = sx.stx_gid;
    entry->st_rdev = makedev(sx.stx_rdev_major, sx.stx_rdev_minor);
    entry->st_size = static_cast<off_t>(sx.stx_size);
    entry->st_blksize = static_cast<blksize_t>(sx.stx_blksize);
    entry->st_blocks = static_cast<blkcnt_t>(sx.stx_blocks);
    entry->st_atim = {static_cast<time_t>(sx.stx_atime.tv_sec), static_cast<long>(sx.stx_atime.tv_nsec)};
    entry->st_mtim = {static_cast<time_t>(sx.stx_mtime.tv_sec), static_cast<long>(sx.stx_mtime.tv_nsec)};
    entry->st_ctim = {static_cast<time_t>(sx.stx_ctime.tv_sec), static_cast<long>(sx.stx_ctime.tv_nsec)};
}

// Looks at the file renamed aside under name in dirFd, without following a
// link, as the file system has it now: a network file system asks its
// server (AT_STATX_FORCE_SYNC) rather than answer from what it cached, as
// an open does. Without statx the file is opened (without following a
// link) and looked at through its descriptor. 0 with errno.
int StatAside(int dirFd, const char* name, struct stat* entry)
{
    struct statx sx {};
    if (statx(dirFd, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | AT_STATX_FORCE_SYNC, STATX_BASIC_STATS, &sx) ==
        0) {
        FromStatx(sx, entry);
        return 1;
    }
    if (errno != ENOSYS && errno != EPERM)
        return 0;
    const int fd = openat(dirFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return 0;
    const int looked = fstat(fd, entry) == 0;
    const int osError = errno;
    close(fd);
    errno = osError;
    return looked;
}

// 1 when the entry is the one the scan saw: the device and inode (when
// known) and, for a regular file, the size.
int IsScannedEntry(const struct stat& entry, const tagTRV_TREE_FILE_CHECK* check)
{
    if ((check->Device || check->Inode) && (static_cast<uint64_t>(entry.st_dev) != check->Device ||
                                            static_cast<uint64_t>(entry.st_ino) != check->Inode))
        return 0;
    return !S_ISREG(entry.st_mode) || static_cast<uint64_t>(entry.st_size) == check->Size;
}

// 1 when the entry has the times the scan saw (those known), to the 100 ns
// a listing keeps; the change time only with withChange (a rename sets
// it).
int HasScannedTimes(const struct stat& entry, const tagTRV_TREE_FILE_TIMES* times, int withChange)
{
    const uint64_t modification =
        TRV_UnixTimeToAbsTime(entry.st_mtim.tv_sec, static_cast<uint32_t>(entry.st_mtim.tv_nsec));
    const uint64_t change = TRV_UnixTimeToAbsTime(entry.st_ctim.tv_sec, static_cast<uint32_t>(entry.st_ctim.tv_nsec));
    if (times->Modification && modification != times->Modification)
        return 0;
    return !withChange || !times->Change || change == times->Change;
}

std::atomic<void (*)(int, const char*)> g_AsideHook{nullptr};
std::atomic<void (*)(const char*)> g_TakeUpHook{nullptr};
std::atomic<uint32_t> g_AsideNumber{0};
std::atomic<int> g_NoExchange{0};

// Whether the entry name of dirFd is still the file check and times
// describe (IsScannedEntry, HasScannedTimes), looked at without following a
// link (StatAside: a FIFO is not opened, a link is looked at itself). 0 as
// well when it is gone.
int IsUnchangedAt(int dirFd, const char* name, const tagTRV_TREE_FILE_CHECK* check,
                  const tagTRV_TREE_FILE_TIMES* times, int withChange)
{
    struct stat now {};
    return StatAside(dirFd, name, &now) && IsScannedEntry(now, check) &&
           (!times || HasScannedTimes(now, times, withChange));
}

// The name an entry is renamed aside to in its own directory: this
// process's, a new one each time.
void MakeAsideName(char (&aside)[64])
{
    snprintf(aside, sizeof(aside), "%s%d-%u", TRV_ASIDE_PREFIX, static_cast<int>(TRV_GetCurrentProcessId()),
             g_AsideNumber.fetch_add(1) + 1);
}

// The directory part of a path strictly below a root ("/" for one in the
// root directory).
std::string ParentOf(const char* path)
{
    const char* slash = strrchr(path, '/');
    return slash == path ? std::string("/") : std::string(path, static_cast<size_t>(slash - path));
}

// The scan's file about to go aside under aside in its directory (device
// and inode given), for the journal.
tagTRV_ASIDE AsideOf(char kind, uint64_t dirDevice, uint64_t dirInode, const std::string& directory,
                     const char* aside, const char* name, const struct stat& entry)
{
    tagTRV_ASIDE record;
    record.Kind = kind;
    record.DirDevice = dirDevice;
    record.DirInode = dirInode;
    record.Directory = directory;
    record.Aside = aside;
    record.Name = name;
    record.Device = static_cast<uint64_t>(entry.st_dev);
    record.Inode = static_cast<uint64_t>(entry.st_ino);
    record.Size = S_ISREG(entry.st_mode) ? static_cast<uint64_t>(entry.st_size) : 0;
    record.Modification = TRV_UnixTimeToAbsTime(entry.st_mtim.tv_sec, static_cast<uint32_t>(entry.st_mtim.tv_nsec));
    record.Change = TRV_UnixTimeToAbsTime(entry.st_ctim.tv_sec, static_cast<uint32_t>(entry.st_ctim.tv_nsec));
    return record;
}

}  // namespace

std::string TRV_TreeWalker::RootOf(const char* scanRoot, const char* path, int directory)
{
    if (scanRoot && *scanRoot && path && TRV_IsPathInTree(scanRoot, path) && (directory || strcmp(scanRoot, path) != 0))
        return scanRoot;
    const char* slash = path ? strrchr(path, '/') : nullptr;
    if (!slash)
        return std::string();
    if (directory)
        return path;
    return slash == path ? std::string("/") : std::string(path, static_cast<size_t>(slash - path));
}

TRV_TreeWalker::TRV_TreeWalker() = default;

TRV_TreeWalker::~TRV_TreeWalker()
{
    Close();
}

void TRV_TreeWalker::Close()
{
    CloseFrom(0);
    m_Root.clear();
}

void TRV_TreeWalker::CloseFrom(size_t depth)
{
    while (m_Open.size() > depth) {
        close(m_Open.back().Fd);
        m_Open.pop_back();
    }
}

int TRV_TreeWalker::OpenComponents(const char* root, const char* rest, int parentOnly, uint32_t* error)
{
    auto push = [this](int parentFd, const std::string& name, uint32_t* code) {
        const int fd = parentFd < 0 ? TRV_BeneathResolver::OpenRoot(name.c_str(), O_RDONLY, 0)
                                    : TRV_BeneathResolver::OpenStep(parentFd, name.c_str(), O_RDONLY);
        uint64_t device = 0;
        uint64_t inode = 0;
        int mountRoot = -1;
        if (fd < 0 || !LookAtOpen(fd, &device, &inode, &mountRoot)) {
            const int osError = errno;
            if (fd >= 0)
                close(fd);
            return WalkerFail(code, OpenError(osError));
        }
        m_Open.push_back({parentFd < 0 ? std::string() : name, fd, -1, device, inode, -1, mountRoot});
        return 1;
    };
    if (m_Open.empty() || m_Root != root) {
        Close();
        if (!push(-1, root, error))
            return 0;
        m_Root = root;
    } else if (m_Open.size() > 1) {
        // The held directories this path takes up again must still lie
        // where they were opened, each named by its parent's entry up to
        // the root: one moved elsewhere (out of the tree, or within it) or
        // covered by a mount since is acted in no more.
        size_t keep = 1;
        for (const char* part = rest; keep < m_Open.size() && *part; ++keep) {
            const char* slash = strchr(part, '/');
            if (!slash && parentOnly)
                break;
            const size_t length = slash ? static_cast<size_t>(slash - part) : strlen(part);
            if (m_Open[keep].Name.compare(0, std::string::npos, part, length) != 0)
                break;
            part = slash ? slash + 1 : part + length;
        }
        if (const size_t moved = MovedAt(keep)) {
            NoteMoved(moved);
            CloseFrom(moved);
        }
    }
    size_t depth = 1;
    for (const char* part = rest; *part;) {
        const char* slash = strchr(part, '/');
        if (!slash && parentOnly)
            break;
        const size_t length = slash ? static_cast<size_t>(slash - part) : strlen(part);
        const char* next = slash ? slash + 1 : part + length;
        if (depth < m_Open.size() && m_Open[depth].Name.compare(0, std::string::npos, part, length) == 0) {
            ++depth;
            part = next;
            continue;
        }
        CloseFrom(depth);
        if (!push(m_Open.back().Fd, std::string(part, length), error))
            return 0;
        ++depth;
        part = next;
    }
    CloseFrom(depth);
    return 1;
}

size_t TRV_TreeWalker::MovedAt(size_t depth) const
{
    for (size_t level = 1; level < depth && level < m_Open.size(); ++level) {
        const OpenDir& held = m_Open[level];
        if (!LiesAt(m_Open[level - 1].Fd, held.Name.c_str(), held.Device, held.Inode, held.MountRoot))
            return level;
    }
    return 0;
}

int TRV_TreeWalker::LiesAt(int dirFd, const char* name, uint64_t device, uint64_t inode, int mountRoot)
{
    struct statx now {};
    if (statx(dirFd, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, STATX_INO, &now) != 0) {
        // A kernel or sandbox without statx: the plain look.
        struct stat plain {};
        return (errno == ENOSYS || errno == EPERM) && fstatat(dirFd, name, &plain, AT_SYMLINK_NOFOLLOW) == 0 &&
                       static_cast<uint64_t>(plain.st_dev) == device && static_cast<uint64_t>(plain.st_ino) == inode
                   ? 1
                   : 0;
    }
    if (makedev(now.stx_dev_major, now.stx_dev_minor) != device || now.stx_ino != inode)
        return 0;
    // The same directory mounted over itself shows it still, from another
    // mount: what is done there is done elsewhere too.
    return (now.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) && (now.stx_attributes & STATX_ATTR_MOUNT_ROOT) &&
                   mountRoot == 0
               ? 0
               : 1;
}

int TRV_TreeWalker::HeldInPlace() const
{
    return MovedAt(m_Open.size()) == 0 ? 1 : 0;
}

void TRV_TreeWalker::NoteMoved(size_t depth)
{
    // What the scan saw below a directory moved away names it by its
    // identity: every later file of it is refused, without a walk.
    for (size_t level = depth; level < m_Open.size(); ++level)
        NoteChanged(m_Open[level].Device, m_Open[level].Inode);
    m_SawMove = true;
}

void TRV_TreeWalker::NoteChanged(uint64_t device, uint64_t inode)
{
    constexpr size_t kMovedKept = 64;
    if (!(device || inode) || WasMoved(device, inode))
        return;
    if (m_Moved.size() >= kMovedKept)
        m_Moved.erase(m_Moved.begin());
    m_Moved.emplace_back(device, inode);
}

int TRV_TreeWalker::WasMoved(uint64_t device, uint64_t inode) const
{
    if (!(device || inode))
        return 0;
    for (const auto& moved : m_Moved) {
        if (moved.first == device && moved.second == inode)
            return 1;
    }
    return 0;
}

int TRV_TreeWalker::LookAtOpen(int fd, uint64_t* device, uint64_t* inode, int* mountRoot)
{
    struct statx own {};
    if (statx(fd, "", AT_EMPTY_PATH, STATX_INO, &own) != 0) {
        if (errno != ENOSYS && errno != EPERM)
            return 0;
        struct stat plain {};
        if (fstat(fd, &plain) != 0)
            return 0;
        *device = static_cast<uint64_t>(plain.st_dev);
        *inode = static_cast<uint64_t>(plain.st_ino);
        *mountRoot = -1;
        return 1;
    }
    *device = makedev(own.stx_dev_major, own.stx_dev_minor);
    *inode = own.stx_ino;
    if (!(own.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT))
        *mountRoot = -1;
    else
        *mountRoot = (own.stx_attributes & STATX_ATTR_MOUNT_ROOT) ? 1 : 0;
    return 1;
}

int TRV_TreeWalker::OpenChecked(const char* root, const char* rest, int parentOnly, uint64_t device, uint64_t inode,
                                uint32_t* error)
{
    // A directory found changed before is walked to again (it may be back
    // in place); refused once more, it is the same change.
    const bool known = WasMoved(device, inode) != 0;
    m_KnownChange = false;
    m_SawMove = false;
    for (int attempt = 0;; ++attempt) {
        // Held directories may lead elsewhere by now: a directory they no
        // longer reach as the scan saw it is looked for once more from the
        // root.
        const bool held = !m_Open.empty() && m_Root == root;
        uint32_t code = TRV_ERR_NONE;
        if (OpenComponents(root, rest, parentOnly, &code)) {
            const OpenDir& dir = m_Open.back();
            if (!(device || inode) || (dir.Device == device && dir.Inode == inode)) {
                if (error)
                    *error = TRV_ERR_NONE;
                return 1;
            }
            code = TRV_ERR_DIR_CHANGED;
        }
        // A held directory found moved: what its path leads to now is not
        // what the scan saw there, whatever it is (or that nothing is).
        if (m_SawMove)
            code = TRV_ERR_DIR_CHANGED;
        Close();
        // The directory the scan listed the file from is not at its path
        // any more: it moved (or went) since.
        if ((device || inode) && code == TRV_ERR_NOT_FOUND)
            code = TRV_ERR_DIR_CHANGED;
        if (!held || attempt > 0) {
            if (known) {
                code = TRV_ERR_DIR_CHANGED;
                m_KnownChange = true;
            } else if (code == TRV_ERR_DIR_CHANGED) {
                NoteChanged(device, inode);
            }
            return WalkerFail(error, code);
        }
    }
}

void TRV_TreeWalker::SetTakeUpHookForTest(void (*hook)(const char* path))
{
    g_TakeUpHook.store(hook);
}

void TRV_TreeWalker::TakenUpForTest(const std::string& dir, const char* name)
{
    if (void (*hook)(const char*) = g_TakeUpHook.load())
        hook(name ? (dir == "/" ? "/" + std::string(name) : dir + "/" + name).c_str() : dir.c_str());
}

int TRV_TreeWalker::OpenParent(const char* root, const char* path, const tagTRV_TREE_FILE_CHECK* check,
                               uint32_t* error)
{
    if (void (*hook)(const char*) = g_TakeUpHook.load())
        hook(path);
    const char* rest = WalkerEntryRest(root, path);
    if (!rest)
        return WalkerFail(error, TRV_ERR_INVALID_PARAM);
    return OpenChecked(root, rest, 1, check ? check->DirDevice : 0, check ? check->DirInode : 0, error);
}

int TRV_TreeWalker::OpenDirectory(const char* root, const char* dir, uint64_t device, uint64_t inode,
                                  uint32_t* error)
{
    if (void (*hook)(const char*) = g_TakeUpHook.load())
        hook(dir);
    const char* rest = TRV_BeneathResolver::Below(root, dir);
    if (!rest)
        return WalkerFail(error, TRV_ERR_INVALID_PARAM);
    return OpenChecked(root, rest, 0, device, inode, error);
}

std::string TRV_TreeWalker::EntryPath(const char* name) const
{
    if (m_Open.empty())
        return std::string();
    const OpenDir& held = m_Open.back();
    char prefix[64];
    snprintf(prefix, sizeof(prefix), "/proc/self/fd/%d", held.Fd);
    if (held.ViaProc < 0) {
        struct stat viaProc {};
        held.ViaProc = stat(prefix, &viaProc) == 0 && static_cast<uint64_t>(viaProc.st_dev) == held.Device &&
                               static_cast<uint64_t>(viaProc.st_ino) == held.Inode
                           ? 1
                           : 0;
    }
    if (!held.ViaProc)
        return std::string();
    return std::string(prefix) + "/" + name;
}

std::string TRV_TreeWalker::ShownPath(const std::string& path) const
{
    if (m_Open.empty())
        return path;
    char prefix[64];
    snprintf(prefix, sizeof(prefix), "/proc/self/fd/%d/", m_Open.back().Fd);
    const size_t length = strlen(prefix);
    if (path.compare(0, length, prefix) != 0)
        return path;
    std::string shown = m_Root == "/" ? std::string() : m_Root;
    for (size_t i = 1; i < m_Open.size(); ++i)
        shown += "/" + m_Open[i].Name;
    return shown + "/" + path.substr(length);
}

std::string TRV_TreeWalker::HeldMountPoint()
{
    std::string shown = m_Root == "/" ? std::string() : m_Root;
    for (size_t depth = 1; depth < m_Open.size(); ++depth) {
        OpenDir& step = m_Open[depth];
        shown += "/" + step.Name;
        if (step.MountRoot < 0)
            step.MountRoot = TRV_IsMountRootAt(step.Fd, "");
        if (step.MountRoot)
            return shown;
    }
    return std::string();
}

int TRV_TreeWalker::FindScanned(const char* root, const char* path, const tagTRV_TREE_FILE_CHECK* check,
                                struct stat* entry, uint32_t* error, int refuseMountRoot)
{
    if (!check || !WalkerEntryRest(root, path))
        return WalkerFail(error, TRV_ERR_INVALID_PARAM);
    const char* name = strrchr(path, '/') + 1;
    int mountRoot = 0;
    for (int attempt = 0;; ++attempt) {
        const bool held = !m_Open.empty() && m_Root == root;
        if (!OpenParent(root, path, check, error))
            return 0;
        if (LookAtEntry(m_Open.back().Fd, name, entry, &mountRoot))
            break;
        if (errno != ENOENT || !held || attempt > 0)
            return WalkerFail(error, TRV_TranslateOsError(errno));
        Close();
    }
    if (S_ISDIR(entry->st_mode))
        return WalkerFail(error, TRV_ERR_INVALID_FILE);
    // A file mounted over the entry (a bind mount of a file from elsewhere)
    // shows another file's data: never removed, overwritten or renamed
    // through the tree.
    if (mountRoot && refuseMountRoot)
        return WalkerFail(error, TRV_TranslateOsError(EBUSY));
    if (!IsScannedEntry(*entry, check))
        return WalkerFail(error, TRV_ERR_INVALID_FILE);
    return 1;
}

int TRV_TreeWalker::MayRemove(const struct stat& entry, uint32_t* error)
{
    // What a mount below the root shows is not the tree's to remove.
    if (!HeldMountPoint().empty())
        return WalkerFail(error, TRV_TranslateOsError(EBUSY));
    OpenDir& directory = m_Open.back();
    if (directory.Sticky < 0) {
        struct stat own {};
        if (fstat(directory.Fd, &own) != 0)
            return WalkerFail(error, TRV_TranslateOsError(errno));
        directory.Sticky = (own.st_mode & S_ISVTX) ? 1 : 0;
    }
    if (directory.Sticky && entry.st_uid != geteuid())
        return WalkerFail(error, static_cast<uint32_t>(EPERM));
    return 1;
}

int TRV_TreeWalker::RemoveScanned(const char* root, const char* path, const tagTRV_TREE_FILE_CHECK* check,
                                  uint32_t* error)
{
    struct stat entry {};
    if (TRV_GateRefuses(TRV_GATE_REMOVE, path, error) || !FindScanned(root, path, check, &entry, error) ||
        !MayRemove(entry, error))
        return 0;
    if (unlinkat(m_Open.back().Fd, strrchr(path, '/') + 1, 0) != 0)
        return WalkerFail(error, TRV_TranslateOsError(errno));
    if (error)
        *error = TRV_ERR_NONE;
    return 1;
}

void TRV_TreeWalker::SetAsideHookForTest(void (*hook)(int dirFd, const char* asideName))
{
    g_AsideHook.store(hook);
}

int TRV_TreeWalker::RemoveScannedUnchanged(const char* root, const char* path, const tagTRV_TREE_FILE_CHECK* check,
                                           const tagTRV_TREE_FILE_TIMES* times, uint32_t* error)
{
    struct stat entry {};
    if (TRV_GateRefuses(TRV_GATE_REMOVE, path, error) || !FindScanned(root, path, check, &entry, error) ||
        !MayRemove(entry, error))
        return 0;
    m_LeftAside.clear();
    const int dirFd = m_Open.back().Fd;
    const char* name = strrchr(path, '/') + 1;
    if (!S_ISREG(entry.st_mode)) {
        // A link, a FIFO ...: nothing writes into it (and a listing may
        // give a link its target's times).
        if (unlinkat(dirFd, name, 0) != 0)
            return WalkerFail(error, TRV_TranslateOsError(errno));
        if (error)
            *error = TRV_ERR_NONE;
        return 1;
    }
    if (times && !HasScannedTimes(entry, times, 1))
        return WalkerFail(error, TRV_ERR_FILE_CHANGED);
    // Aside first: a program that opens the file by its name from now on
    // no longer finds it, and what it wrote before shows in the check.
    char aside[64];
    MakeAsideName(aside);
    // Written down before it is made: a run stopped at any step from here
    // leaves a name the next one finishes or puts back.
    tagTRV_ASIDE record = AsideOf(TRV_ASIDE_FILE, m_Open.back().Device, m_Open.back().Inode, ParentOf(path), aside,
                                  name, entry);
    if (times && times->Modification)
        record.Modification = times->Modification;
    if (m_Journal && !m_Journal->Recording(record, error))
        return 0;
    TRV_TestStopAt("aside");
    // A file system without the no-replace flag: the aside name is this
    // process's own, free unless a crash left it.
    if (!TRV_RenameNoReplaceAt(dirFd, name, aside, error)) {
        if (m_Journal)
            m_Journal->Settled(record);
        return 0;
    }
    if (void (*hook)(int, const char*) = g_AsideHook.load())
        hook(dirFd, aside);
    TRV_TestStopAt("last-look");
    // The aside name looked at without following it, relative to the
    // directory it was renamed in: the unlink below removes what that name
    // holds, by name, so a descriptor of the file would prove no more (and
    // opening it could wait on another program's lease).
    const tagTRV_TREE_FILE_CHECK found{static_cast<uint64_t>(entry.st_dev), static_cast<uint64_t>(entry.st_ino),
                                       static_cast<uint64_t>(entry.st_size), 0, 0};
    int removed = 0;
    uint32_t code = TRV_ERR_FILE_CHANGED;
    if (IsUnchangedAt(dirFd, aside, &found, times, 0)) {
        TRV_TestStopAt("unlink");
        removed = unlinkat(dirFd, aside, 0) == 0;
        if (!removed)
            code = TRV_TranslateOsError(errno);
    }
    if (removed) {
        if (m_Journal)
            m_Journal->Settled(record);
        if (error)
            *error = TRV_ERR_NONE;
        return 1;
    }
    // Back under its name, with the fallback the rename aside has; one
    // made there since is never written over. A file left under the aside
    // name stays recorded and is said with that name.
    if (TRV_RenameNoReplaceAt(dirFd, aside, name, nullptr)) {
        if (m_Journal)
            m_Journal->Settled(record);
    } else {
        m_LeftAside = (record.Directory == "/" ? std::string() : record.Directory) + "/" + aside;
    }
    return WalkerFail(error, code);
}

int TRV_TreeWalker::RemoveTreeAside(const char* root, const char* path, uint64_t device, uint64_t inode,
                                    TRV_TreeRemovalSink* sink, uint32_t* error)
{
    if (!sink || !WalkerEntryRest(root, path)) {
        WalkerFail(error, TRV_ERR_INVALID_PARAM);
        return TRV_TREE_ASIDE_NOT_SET;
    }
    struct stat top {};
    int mountRoot = 0;
    const char* name = strrchr(path, '/') + 1;
    const std::string parentShown =
        name - 1 == path ? std::string("/") : std::string(path, static_cast<size_t>(name - 1 - path));
    if (TRV_GateRefuses(TRV_GATE_REMOVE, path, error) || !OpenParent(root, path, nullptr, error))
        return TRV_TREE_ASIDE_NOT_SET;
    const int parentFd = m_Open.back().Fd;
    if (!LookAtEntry(parentFd, name, &top, &mountRoot)) {
        WalkerFail(error, TRV_TranslateOsError(errno));
        return TRV_TREE_ASIDE_NOT_SET;
    }
    if (!S_ISDIR(top.st_mode) ||
        ((device || inode) &&
         (static_cast<uint64_t>(top.st_dev) != device || static_cast<uint64_t>(top.st_ino) != inode))) {
        WalkerFail(error, TRV_ERR_DIR_CHANGED);
        return TRV_TREE_ASIDE_NOT_SET;
    }
    if (mountRoot) {
        WalkerFail(error, TRV_TranslateOsError(EBUSY));
        return TRV_TREE_ASIDE_NOT_SET;
    }
    if (!MayRemove(top, error))
        return TRV_TREE_ASIDE_NOT_SET;
    char aside[64];
    MakeAsideName(aside);
    const tagTRV_ASIDE record =
        AsideOf(TRV_ASIDE_TREE, m_Open.back().Device, m_Open.back().Inode, parentShown, aside, name, top);
    if (m_Journal && !m_Journal->Recording(record, error))
        return TRV_TREE_ASIDE_NOT_SET;
    TRV_TestStopAt("aside");
    if (renameat2(parentFd, name, parentFd, aside, RENAME_NOREPLACE) != 0) {
        WalkerFail(error, TRV_TranslateOsError(errno));
        if (m_Journal)
            m_Journal->Settled(record);
        return TRV_TREE_ASIDE_NOT_SET;
    }
    if (void (*hook)(int, const char*) = g_AsideHook.load())
        hook(parentFd, aside);
    if (!m_Crew)
        m_Crew = std::make_unique<TRV_TreeRemovalCrew>();
    bool stopped = false;
    const bool kept = !m_Crew->Empty(parentFd, aside, path, top, sink, &stopped, this);
    if (!kept && unlinkat(parentFd, aside, AT_REMOVEDIR) == 0) {
        if (m_Journal)
            m_Journal->Settled(record);
        if (error)
            *error = TRV_ERR_NONE;
        // The sink's answer no longer matters: the tree is gone.
        sink->Removed(parentShown, name, top);
        return TRV_TREE_ASIDE_REMOVED;
    }
    // An entry made under the aside name meanwhile.
    if (!kept)
        sink->Failed(path, TRV_TREE_FAILED_DIR, DirRemoveError(errno));
    // Back under its name; one made there since is never written over. A
    // tree left under the aside name stays recorded for the next run.
    uint32_t backError = 0;
    if (!TRV_RenameNoReplaceAt(parentFd, aside, name, &backError))
        sink->Failed((parentShown == "/" ? std::string() : parentShown) + "/" + aside, TRV_TREE_FAILED_DIR,
                     backError);
    else if (m_Journal)
        m_Journal->Settled(record);
    if (error)
        *error = TRV_ERR_NONE;
    return stopped ? TRV_TREE_ASIDE_STOPPED : TRV_TREE_ASIDE_KEPT;
}

void TRV_TreeWalker::SetNoExchangeForTest(int on)
{
    g_NoExchange.store(on ? 1 : 0);
}

int TRV_TreeWalker::LookAtEntry(int dirFd, const char* name, struct stat* entry, int* mountRoot)
{
    struct statx sx {};
    if (statx(dirFd, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, STATX_BASIC_STATS, &sx) != 0) {
        // A kernel or sandbox without statx: the plain look, the mark asked
        // for apart.
        if ((errno != ENOSYS && errno != EPERM) || fstatat(dirFd, name, entry, AT_SYMLINK_NOFOLLOW) != 0)
            return 0;
        *mountRoot = TRV_IsMountRootAt(dirFd, name);
        return 1;
    }
    FromStatx(sx, entry);
    if (sx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT)
        *mountRoot = (sx.stx_attributes & STATX_ATTR_MOUNT_ROOT) ? 1 : 0;
    else
        *mountRoot = TRV_IsMountRootAt(dirFd, name);
    return 1;
}

uint32_t TRV_TreeWalker::OpenError(int osError)
{
    return osError == ELOOP || osError == ENOTDIR ? TRV_ERR_DIR_CHANGED : TRV_TranslateOsError(osError);
}

uint32_t TRV_TreeWalker::DirRemoveError(int osError)
{
    return osError == ENOTEMPTY || osError == EEXIST ? TRV_ERR_DIR_NOT_EMPTY : TRV_TranslateOsError(osError);
}

int TRV_ReplaceUnchangedAt(int dirFd, const char* newName, const char* name, const tagTRV_TREE_FILE_CHECK* check,
                           const tagTRV_TREE_FILE_TIMES* times, uint32_t* error, TRV_AsideJournal* journal,
                           const char* directory)
{
    if (!newName || !*newName || !name || !*name || !check)
        return WalkerFail(error, TRV_ERR_INVALID_PARAM);
    if (dirFd < 0)
        dirFd = AT_FDCWD;
    if (TRV_GateRefusesAt(TRV_GATE_RENAME, dirFd, newName, error) ||
        TRV_GateRefusesAt(TRV_GATE_RENAME, dirFd, name, error))
        return 0;
    // The new file, so that a failure removes that file and no other.
    struct stat made {};
    if (fstatat(dirFd, newName, &made, AT_SYMLINK_NOFOLLOW) != 0)
        return WalkerFail(error, TRV_TranslateOsError(errno));
    auto fail = [&](uint32_t code) {
        struct stat now {};
        if (fstatat(dirFd, newName, &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_dev == made.st_dev &&
            now.st_ino == made.st_ino)
            unlinkat(dirFd, newName, 0);
        return WalkerFail(error, code);
    };
    // First by what the change time tells as well (the exchange sets it).
    if (!IsUnchangedAt(dirFd, name, check, times, 1))
        return fail(TRV_ERR_FILE_CHANGED);
    // The temporary that is to hold the old file, recorded before the
    // exchange makes it that: the old file as checked, the new copy.
    tagTRV_ASIDE record;
    if (journal) {
        const char* newSlash = strrchr(newName, '/');
        const char* slash = strrchr(name, '/');
        const std::string newDir = newSlash ? std::string(newName, static_cast<size_t>(newSlash - newName)) : ".";
        const std::string dir = slash ? std::string(name, static_cast<size_t>(slash - name)) : ".";
        struct stat held {};
        struct stat old {};
        if ((newSlash || slash) && newDir != dir)
            return fail(TRV_ERR_INVALID_PARAM);
        const char* heldDir = !newSlash ? "." : newDir.empty() ? "/" : newDir.c_str();
        const int looked = fstatat(dirFd, heldDir, &held, 0) == 0;
        if (!looked || fstatat(dirFd, name, &old, AT_SYMLINK_NOFOLLOW) != 0)
            return fail(TRV_TranslateOsError(errno));
        record = AsideOf(TRV_ASIDE_EXCHANGE, static_cast<uint64_t>(held.st_dev), static_cast<uint64_t>(held.st_ino),
                         directory && *directory ? std::string(directory) : newDir, newSlash ? newSlash + 1 : newName,
                         slash ? slash + 1 : name, old);
        if (times && times->Modification)
            record.Modification = times->Modification;
        record.CopyDevice = static_cast<uint64_t>(made.st_dev);
        record.CopyInode = static_cast<uint64_t>(made.st_ino);
        uint32_t code = 0;
        if (!journal->Recording(record, &code))
            return fail(code);
        TRV_TestStopAt("exchange");
    }
    auto settled = [&]() {
        if (journal)
            journal->Settled(record);
    };
    int exchanged = -1;
    if (g_NoExchange.load())
        errno = EINVAL;
    else
        exchanged = renameat2(dirFd, newName, dirFd, name, RENAME_EXCHANGE);
    if (exchanged != 0) {
        const int osError = errno;
        // Nothing exchanged: the temporary holds the new copy still.
        settled();
        if (osError == ENOENT)  // the old file gone since the check
            return fail(TRV_ERR_FILE_CHANGED);
        if (osError != EINVAL && osError != ENOSYS)
            return fail(TRV_TranslateOsError(osError));
        // A file system without the exchange: replaced just after that
        // check, as before.
        if (renameat(dirFd, newName, dirFd, name) != 0)
            return fail(TRV_TranslateOsError(errno));
        if (error)
            *error = TRV_ERR_NONE;
        return 1;
    }
    if (void (*hook)(int, const char*) = g_AsideHook.load())
        hook(dirFd, newName);
    TRV_TestStopAt("last-look");
    if (IsUnchangedAt(dirFd, newName, check, times, 0)) {
        // Replaced: the old file goes (a failure leaves it under the
        // temporary's name, recorded for the next run).
        TRV_TestStopAt("unlink");
        if (unlinkat(dirFd, newName, 0) == 0 || errno == ENOENT)
            settled();
        if (error)
            *error = TRV_ERR_NONE;
        return 1;
    }
    // Back under its name as it is now (where the new file was removed from
    // it meanwhile, never over an entry made since), and the new file goes.
    if (renameat2(dirFd, newName, dirFd, name, RENAME_EXCHANGE) == 0 ||
        TRV_RenameNoReplaceAt(dirFd, newName, name, nullptr))
        settled();
    return fail(TRV_ERR_FILE_CHANGED);
}

int TRV_TreeWalker::OpenScanned(const char* root, const char* path, const tagTRV_TREE_FILE_CHECK* check, int flags,
                                uint32_t* error)
{
    if ((flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) && TRV_GateRefuses(TRV_GATE_WRITE, path, error))
        return -1;
    struct stat entry {};
    if (!FindScanned(root, path, check, &entry, error))
        return -1;
    // What a mount below the root shows is not the tree's to write over.
    if ((flags & (O_WRONLY | O_RDWR | O_TRUNC)) && !HeldMountPoint().empty()) {
        WalkerFail(error, TRV_TranslateOsError(EBUSY));
        return -1;
    }
    if (S_ISLNK(entry.st_mode)) {
        // A link is never opened through; one to a directory says so.
        struct stat target {};
        const int toDir = fstatat(m_Open.back().Fd, strrchr(path, '/') + 1, &target, 0) == 0 && S_ISDIR(target.st_mode);
        WalkerFail(error, toDir ? TRV_ERR_LINK_IN_PATH : TRV_ERR_INVALID_PARAM);
        return -1;
    }
    if (!S_ISREG(entry.st_mode)) {
        WalkerFail(error, TRV_ERR_NOT_REGULAR_FILE);
        return -1;
    }
    const int fd = openat(m_Open.back().Fd, strrchr(path, '/') + 1, flags | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        WalkerFail(error, errno == ELOOP ? TRV_ERR_INVALID_PARAM : TRV_TranslateOsError(errno));
        return -1;
    }
    struct stat opened {};
    if (fstat(fd, &opened) != 0 || opened.st_dev != entry.st_dev || opened.st_ino != entry.st_ino) {
        close(fd);
        WalkerFail(error, TRV_ERR_INVALID_FILE);
        return -1;
    }
    if (error)
        *error = TRV_ERR_NONE;
    return fd;
}

int TRV_TreeWalker::RenameScanned(const char* root, const char* path, const tagTRV_TREE_FILE_CHECK* check,
                                  const char* newPath, int replace, uint32_t* error)
{
    if (TRV_GateRefuses(TRV_GATE_RENAME, path, error) || TRV_GateRefuses(TRV_GATE_RENAME, newPath, error))
        return 0;
    struct stat entry {};
    if (!newPath || !*newPath)
        return WalkerFail(error, TRV_ERR_INVALID_PARAM);
    if (!FindScanned(root, path, check, &entry, error))
        return 0;
    const int dirFd = m_Open.back().Fd;
    const char* name = strrchr(path, '/') + 1;
    if (renameat2(dirFd, name, AT_FDCWD, newPath, replace ? 0 : RENAME_NOREPLACE) != 0) {
        int osError = errno;
        if (replace || (osError != EINVAL && osError != ENOSYS))
            return WalkerFail(error, osError == EEXIST ? TRV_ERR_ALREADY_EXISTS : TRV_TranslateOsError(osError));
        // A file system without the no-replace flag: a hard link fails on
        // an existing name and leaves the old one to drop.
        if (linkat(dirFd, name, AT_FDCWD, newPath, 0) != 0) {
            osError = errno;
            return WalkerFail(error, osError == EEXIST ? TRV_ERR_ALREADY_EXISTS : TRV_TranslateOsError(osError));
        }
        if (unlinkat(dirFd, name, 0) != 0) {
            osError = errno;
            unlink(newPath);
            return WalkerFail(error, TRV_TranslateOsError(osError));
        }
    }
    if (error)
        *error = TRV_ERR_NONE;
    return 1;
}

int TRV_TreeWalker::Reach(const char* root, const char* path, const tagTRV_TREE_FILE_CHECK* check, int directory,
                          const char** name, uint32_t* error)
{
    if (directory) {
        *name = ".";
        return OpenDirectory(root, path, check ? check->DirDevice : 0, check ? check->DirInode : 0, error);
    }
    struct stat entry {};
    if (!FindScanned(root, path, check, &entry, error, 0))
        return 0;
    *name = strrchr(path, '/') + 1;
    return 1;
}

int TRV_TreeWalker::SetAttributesScanned(const char* root, const char* path, const tagTRV_TREE_FILE_CHECK* check,
                                         int directory, uint32_t attributes, uint32_t* error)
{
    if (TRV_GateRefuses(TRV_GATE_METADATA, path, error))
        return 0;
    const char* name = nullptr;
    if (!Reach(root, path, check, directory, &name, error))
        return 0;
    return TRV_SetFileAttributesAt(m_Open.back().Fd, name, attributes, error);
}

int TRV_TreeWalker::SetDatesScanned(const char* root, const char* path, const tagTRV_TREE_FILE_CHECK* check,
                                    int directory, const uint64_t* creation, const uint64_t* modification,
                                    const uint64_t* lastAccess, uint32_t* error)
{
    if (TRV_GateRefuses(TRV_GATE_METADATA, path, error))
        return 0;
    const char* name = nullptr;
    if (!Reach(root, path, check, directory, &name, error))
        return 0;
    return TRV_SetFileDatesAt(m_Open.back().Fd, name, creation, modification, lastAccess, error);
}

int TRV_TreeWalker::RemoveDirectory(const char* root, const char* path, uint32_t* error)
{
    if (TRV_GateRefuses(TRV_GATE_REMOVE, path, error))
        return 0;
    if (!WalkerEntryRest(root, path))
        return WalkerFail(error, TRV_ERR_INVALID_PARAM);
    const char* name = strrchr(path, '/') + 1;
    for (int attempt = 0;; ++attempt) {
        const bool held = !m_Open.empty() && m_Root == root;
        // A root that is itself a link (an input named by one) is followed
        // by the plain removal; the held directories never follow one.
        if (!OpenParent(root, path, nullptr, error)) {
            Close();
            std::string entry;
            const int parentFd = TRV_BeneathResolver::OpenParent(root, path, 0, &entry, error);
            if (parentFd < 0)
                return 0;
            const int removed = unlinkat(parentFd, entry.c_str(), AT_REMOVEDIR);
            const int removeError = errno;
            close(parentFd);
            if (removed != 0)
                return WalkerFail(error, TRV_TranslateOsError(removeError));
            break;
        }
        if (unlinkat(m_Open.back().Fd, name, AT_REMOVEDIR) == 0)
            break;
        if (errno != ENOENT || !held || attempt > 0)
            return WalkerFail(error, TRV_TranslateOsError(errno));
        Close();
    }
    if (error)
        *error = TRV_ERR_NONE;
    return 1;
}
