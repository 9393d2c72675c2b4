/*
 * Walks from a tree's root down to a directory and keeps the resulting O_PATH descriptor, through
 * which entries are then named. Open and OpenFrom differ in who owns the root's descriptor and
 * meet in OpenBelow, which tries the whole relative path at once and turns to MakeComponent, one
 * component at a time, when that fails and creating is allowed. The descriptor, path and prefix
 * are set together on success and cleared by Close, so a failed open leaves the object closed.
 * IsListed and LiesBelow later compare device and inode to tell whether the descriptor is still
 * the expected directory.
 */
#include "fs/TRV_BeneathDir.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

#include "core/TRV_Errors.h"
#include "fs/TRV_BeneathResolver.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_ReadOnlyGate.h"

namespace {

// A component that keeps changing under the walk (made, replaced, and
// again a link) is given up after this many tries.
constexpr int kTries = 3;

void SetBeneathError(uint32_t* error, uint32_t value)
{
    if (error)
        *error = value;
}

// One component below dirFd, reached as the resolver reaches it; made
// where missing and put in place of a link. The open directory, or -1
// with the error number.
int MakeComponent(int dirFd, const std::string& name, uint32_t mode, uint32_t* created, uint32_t* error)
{
    // Making a directory does not return it: the next pass opens it through OpenStep, so whatever
    // took its place in between is examined afresh.
    for (int attempt = 0; attempt < kTries; ++attempt) {
        const int fd = TRV_BeneathResolver::OpenStep(dirFd, name.c_str(), O_PATH);
        if (fd >= 0)
            return fd;
        const int openError = errno;
        struct stat st {};
        if (fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT) {
                SetBeneathError(error, TRV_TranslateOsError(errno));
                return -1;
            }
        } else if (S_ISLNK(st.st_mode)) {
            // The link itself goes, never what it points at.
            if (TRV_GateRefusesAt(TRV_GATE_REMOVE, dirFd, name.c_str(), error))
                return -1;
            // ENOENT means that someone else removed the link first, which leaves the name just as
            // free for mkdirat.
            if (unlinkat(dirFd, name.c_str(), 0) != 0 && errno != ENOENT) {
                SetBeneathError(error, TRV_TranslateOsError(errno));
                return -1;
            }
        } else if (!S_ISDIR(st.st_mode)) {
            // The entry is no link by now, so an ELOOP from the earlier open is out of date and is
            // reported as ENOTDIR.
            SetBeneathError(error, TRV_TranslateOsError(openError == ELOOP ? ENOTDIR : openError));
            return -1;
        } else {
            continue;  // a directory by now: opened on the next try
        }
        if (TRV_GateRefusesAt(TRV_GATE_WRITE, dirFd, name.c_str(), error))
            return -1;
        // EEXIST means another maker was quicker; its entry is judged on the next pass and not
        // counted in created.
        if (mkdirat(dirFd, name.c_str(), static_cast<mode_t>(mode)) == 0) {
            if (created)
                ++*created;
        } else if (errno != EEXIST) {
            SetBeneathError(error, TRV_TranslateOsError(errno));
            return -1;
        }
    }
    SetBeneathError(error, TRV_ERR_LINK_IN_PATH);
    return -1;
}

}  // namespace

TRV_BeneathDir::~TRV_BeneathDir()
{
    Close();
}

void TRV_BeneathDir::Close()
{
    if (m_Fd >= 0)
        close(m_Fd);
    m_Fd = -1;
    m_Path.clear();
    m_Prefix.clear();
}

int TRV_BeneathDir::Open(const std::string& root, const std::string& dir, int create, uint32_t* error,
                         uint32_t* created, uint32_t mode)
{
    Close();
    if (!TRV_IsPathInTree(root.c_str(), dir.c_str())) {
        SetBeneathError(error, TRV_ERR_INVALID_PARAM);
        return 0;
    }
    // Without O_NOFOLLOW a link in the root's own path is followed; the refusal of links starts
    // below this descriptor.
    int fd = open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        SetBeneathError(error, TRV_TranslateOsError(errno));
        return 0;
    }
    return OpenBelow(fd, 1, root, dir, create, error, created, mode);
}

int TRV_BeneathDir::OpenFrom(const TRV_BeneathDir& root, const std::string& dir, int create, uint32_t* error,
                             uint32_t* created, uint32_t mode)
{
    // Closing comes first, so an object passed as its own root is no longer open and gets
    // TRV_ERR_INVALID_PARAM.
    Close();
    if (!root.IsOpen() || !TRV_IsPathInTree(root.m_Path.c_str(), dir.c_str())) {
        SetBeneathError(error, TRV_ERR_INVALID_PARAM);
        return 0;
    }
    return OpenBelow(root.m_Fd, 0, root.m_Path, dir, create, error, created, mode);
}

int TRV_BeneathDir::OpenListed(const std::string& path, uint64_t device, uint64_t inode, uint32_t* error)
{
    // With root and directory equal there is nothing to walk, and the descriptor just opened for
    // the root is the one kept.
    if (!Open(path, path, 0, error))
        return 0;
    if (!IsListed(device, inode, error)) {
        Close();
        return 0;
    }
    return 1;
}

int TRV_BeneathDir::IsListed(uint64_t device, uint64_t inode, uint32_t* error) const
{
    if (!device && !inode)
        return 1;
    tagTRV_FILE_INFO info{};
    if (!TRV_GetOpenFileInfo(m_Fd, m_Path.c_str(), &info, error))
        return 0;
    if (info.Device != device || info.Inode != inode) {
        *error = TRV_ERR_DIR_CHANGED;
        return 0;
    }
    return 1;
}

int TRV_BeneathDir::LiesBelow(const TRV_BeneathDir& root, uint32_t* error) const
{
    if (!IsOpen() || !root.IsOpen() || !TRV_IsPathInTree(root.m_Path.c_str(), m_Path.c_str())) {
        SetBeneathError(error, TRV_ERR_INVALID_PARAM);
        return 0;
    }
    // Resolving from the root's descriptor, not its path, keeps the answer right even if the root
    // itself was renamed. An empty remainder means the directory is the root, so its descriptor is
    // duplicated and can be closed below like an opened one.
    const char* relative = TRV_BeneathResolver::Below(root.m_Path.c_str(), m_Path.c_str());
    const int fd = *relative ? TRV_BeneathResolver::Open(root.m_Fd, relative, O_PATH | O_DIRECTORY)
                             : fcntl(root.m_Fd, F_DUPFD_CLOEXEC, 0);
    struct stat now {};
    struct stat own {};
    const int looked = fd >= 0 && fstat(fd, &now) == 0 && fstat(m_Fd, &own) == 0;
    if (fd >= 0)
        close(fd);
    // Inode numbers repeat between file systems, so the device must match too.
    if (!looked || now.st_dev != own.st_dev || now.st_ino != own.st_ino) {
        SetBeneathError(error, TRV_ERR_DIR_CHANGED);
        return 0;
    }
    SetBeneathError(error, TRV_ERR_NONE);
    return 1;
}

int TRV_BeneathDir::OpenBelow(int rootFd, int ownRoot, const std::string& root, const std::string& dir, int create,
                              uint32_t* error, uint32_t* created, uint32_t mode)
{
    int fd = rootFd;
    // The root's descriptor is closed on the way only when it is ours.
    auto release = [&](int which) {
        if (which >= 0 && (which != rootFd || ownRoot))
            close(which);
    };
    if (dir.size() > root.size()) {
        // The separator is skipped as well: root "/data" and dir "/data/a/b" give "a/b", while the
        // root "/" already ends in its separator and loses one character only.
        const std::string relative = dir.substr(root == "/" ? 1 : root.size() + 1);
        int next = TRV_BeneathResolver::Open(fd, relative.c_str(), O_PATH | O_DIRECTORY);
        if (next < 0 && !create) {
            // Saved before release, since close may change errno.
            const int openError = errno;
            release(fd);
            SetBeneathError(error, openError == ELOOP    ? TRV_ERR_LINK_IN_PATH
                                   : openError == ENOENT ? TRV_ERR_NOT_FOUND
                                                         : TRV_TranslateOsError(openError));
            return 0;
        }
        if (next < 0) {
            // A link or a missing component: one component at a time,
            // mending what it may.
            size_t start = 0;
            // For "a/b" the passes take "a" (start 0), then "b" (start 2); start becomes 4, past
            // the size 3, and the loop ends. Each parent is released once its child is open. A
            // failure sets fd to -1 with the error already given, and directories made so far
            // stay.
            while (fd >= 0 && start <= relative.size()) {
                size_t slash = relative.find('/', start);
                if (slash == std::string::npos)
                    slash = relative.size();
                next = MakeComponent(fd, relative.substr(start, slash - start), mode, created, error);
                release(fd);
                fd = next;
                start = slash + 1;
            }
            if (fd < 0)
                return 0;
        } else {
            release(fd);
            fd = next;
        }
    } else if (!ownRoot) {
        // The borrowed root gets a duplicate, so that Close here does not close its owner's
        // descriptor.
        fd = fcntl(rootFd, F_DUPFD_CLOEXEC, 0);
        if (fd < 0) {
            SetBeneathError(error, TRV_TranslateOsError(errno));
            return 0;
        }
    }
    m_Fd = fd;
    m_Path = dir;
    // The descriptor's own name in /proc, where /proc names this process's
    // descriptors: looked at once, for the first directory opened.
    static std::atomic<int> procNames{-1};
    char prefix[64];
    snprintf(prefix, sizeof(prefix), "/proc/self/fd/%d/", fd);
    // -1 means not yet checked. Threads that race here each do the check and store their own
    // result; no other data hangs on the flag, so relaxed order is enough.
    int names = procNames.load(std::memory_order_relaxed);
    if (names < 0) {
        struct stat viaProc {};
        struct stat own {};
        names = stat(prefix, &viaProc) == 0 && fstat(fd, &own) == 0 && viaProc.st_dev == own.st_dev &&
                        viaProc.st_ino == own.st_ino
                    ? 1
                    : 0;
        procNames.store(names, std::memory_order_relaxed);
    }
    if (names)
        m_Prefix = prefix;
    SetBeneathError(error, TRV_ERR_NONE);
    return 1;
}

std::string TRV_BeneathDir::EntryPath(const std::string& name) const
{
    // The prefix holds the descriptor's number, so such a path is good only while this object
    // stays open: after Close the number can be given to another file.
    if (!m_Prefix.empty())
        return m_Prefix + name;
    return m_Path == "/" ? "/" + name : m_Path + "/" + name;
}

std::string TRV_BeneathDir::ShownPath(const std::string& path) const
{
    // The prefix's closing slash keeps descriptor 7 from matching "/proc/self/fd/70/x". With 7
    // open on "/data/a", "/proc/self/fd/7/x" becomes "/data/a/x"; a path through another
    // descriptor comes back unchanged.
    if (m_Prefix.empty() || path.compare(0, m_Prefix.size(), m_Prefix) != 0)
        return path;
    const std::string rest = path.substr(m_Prefix.size());
    return m_Path == "/" ? "/" + rest : m_Path + "/" + rest;
}
