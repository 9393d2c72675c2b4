// The one way this system reaches a path below a directory it holds:
// never through a symbolic link, never above the directory. Every engine
// that acts inside a tree goes through it, by way of TRV_TreeWalker (the
// files a scan found: delete, wipe, move, organize, compress with move,
// duplicates, attributes, the classification window's actions),
// TRV_BeneathDir (the directories a copy, move, sync or organizing writes
// into) and the in-tree removals of TRV_TreeDelete (sync, real-time and
// secure sync), so that a new engine has one answer to pick.
//
// How: the kernel resolves the whole path at once where it can (openat2
// with RESOLVE_BENEATH, RESOLVE_NO_SYMLINKS and RESOLVE_NO_MAGICLINKS: a
// link, a "..", an absolute path or a jump through /proc on the way fails
// the open), retried a bounded number of times when a rename elsewhere
// makes the kernel give up (EAGAIN). Any other failure, and a kernel or
// sandbox without openat2, goes to the one fallback: component by
// component from the directory, each opened relative to the one before
// with O_NOFOLLOW and O_DIRECTORY, which is as strict and also tells the
// errors apart. Plain functions; any thread.
#pragma once

#include <cstdint>
#include <string>

// 1 when path is root or lies below it, both normalised (absolute, no "."
// or ".." components, no empty component, no trailing "/").
int TRV_IsPathInTree(const char* root, const char* path);

class TRV_BeneathResolver {
public:
    TRV_BeneathResolver() = delete;

    // The part of path below root ("a/b/name"); "" for root itself; null
    // when path is not in the tree (TRV_IsPathInTree).
    static const char* Below(const char* root, const char* path);

    // Opens the directory root (a path) with flags (O_RDONLY or
    // O_PATH; O_DIRECTORY and O_CLOEXEC added), following a link as its
    // last name only with follow. A descriptor, or -1 with errno.
    static int OpenRoot(const char* root, int flags, int follow);
    // Opens the directory name (one component, no '/') below dirFd with
    // flags (O_RDONLY or O_PATH; O_DIRECTORY, O_NOFOLLOW and O_CLOEXEC
    // added). A descriptor, or -1 with errno: ELOOP when name is a link,
    // ENOTDIR when it is no directory, the system's error otherwise.
    static int OpenStep(int dirFd, const char* name, int flags);
    // Opens relative (components separated by '/') below dirFd with flags
    // (O_CLOEXEC and O_NOFOLLOW added; mode with O_CREAT), as described
    // above. With O_PATH and without O_DIRECTORY a link as the last
    // component is opened as the link. A descriptor, or -1 with errno:
    // ELOOP for a link on the way (or as the last component), EXDEV for an
    // absolute path or a ".." component, ENOENT for a missing one (or an
    // empty relative), ENOTDIR, the system's error otherwise.
    static int Open(int dirFd, const char* relative, int flags, uint32_t mode = 0);
    // Open's fallback by itself (the same answers, component by
    // component), for the tests that hold the two to one table.
    static int OpenByComponents(int dirFd, const char* relative, int flags, uint32_t mode = 0);

    // Opens the directory that holds path, strictly below root (both
    // normalised), as Open reaches it from root (itself opened with
    // OpenRoot, following a link as its last name unless rootNoFollow);
    // *name receives the entry's name in it. The open directory (O_RDONLY;
    // the caller closes it), or -1 with the error number:
    // TRV_ERR_INVALID_PARAM for a path outside the tree or not normalised,
    // TRV_ERR_LINK_IN_PATH for a component on the way that is a link, the
    // system's error otherwise.
    static int OpenParent(const char* root, const char* path, int rootNoFollow, std::string* name, uint32_t* error);
    // OpenParent whose way below mountRoot (root itself or a directory
    // below it, normalised; a tree's own root when root is its parent)
    // stays on mountRoot's mount: the kernel's RESOLVE_NO_XDEV where it has
    // it, else each component looked at (TRV_IsMountRootAt). A directory on
    // that way that is the root of a mount (another file system, a bind
    // mount) refuses with the system's EBUSY: what it shows is not the
    // tree's. mountRoot null (or not on the way): OpenParent.
    static int OpenParentOnMount(const char* root, const char* mountRoot, const char* path, std::string* name,
                                 uint32_t* error);
};
