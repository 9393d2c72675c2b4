// Removal of one entry inside a directory tree without ever leaving the
// tree: the entry's directory is reached from the tree's root by
// TRV_BeneathResolver (no link followed, nothing above the root), so a
// link planted or swapped in on the way cannot redirect the removal, and
// the entry itself is removed by name relative to its directory
// (unlinkat): a link is removed as a link, never its target. A file a
// scan found is removed through TRV_TreeWalker (TRV_DeleteScannedInTree). The engines
// that delete inside a destination tree (synchronization) use it. Plain
// functions; any thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fs/TRV_BeneathResolver.h"
#include "fs/TRV_TreeWalker.h"

// Removes the entry path (a file, link, FIFO ... or, with directory set,
// an empty directory) that lies strictly below root. 1 when removed; 0
// with the error number: TRV_ERR_INVALID_PARAM for a path outside the
// tree or not normalised, TRV_ERR_LINK_IN_PATH for a component on the way
// that is a link, the system's error otherwise. With mountRoot (root or a
// directory below it: the tree's own root when root is its parent) the way
// below it crosses no mount point (TRV_BeneathResolver::OpenParentOnMount):
// an entry below a bind mount or another file system mounted in the tree
// is refused with the system's EBUSY, as the entry that is a mount root
// itself is.
int TRV_DeleteInTree(const char* root, const char* path, int directory, uint32_t* error,
                     const char* mountRoot = nullptr);

// Removes the directory path, strictly below root, with everything in it:
// the directory is reached as TRV_DeleteInTree reaches an entry and then
// emptied as TRV_DeleteDirectoryEx2 empties a tree (a link is removed as a
// link, never followed; a file system mounted inside is kept). bytes (may
// be null) adds up the sizes of the regular files removed. 1 when all is
// gone; 0 with the error of the first entry that stayed (the others are
// still removed). With mountPointsLeft a mount point met (path itself, or
// one inside it) is no error: it is listed there, and the directories that
// hold one stay; 1 when all else is gone. mountRoot as TRV_DeleteInTree's:
// a path below a mount point of the tree is such a mount point met (the
// first one on its way is listed).
int TRV_DeleteTreeInTree(const char* root, const char* path, uint64_t* bytes, uint32_t* error,
                         std::vector<std::string>* mountPointsLeft = nullptr, const char* mountRoot = nullptr);

// Removes a file found earlier by a scan of the tree, as TRV_DeleteInTree
// does, and only when it is still that file: the root itself is opened
// without following a link, the entry must still have the device, inode
// and (for a regular file) the size the scan saw, and an entry of a
// directory with the sticky bit (/tmp) must belong to the process's own
// user. A directory is never removed. 1 when removed; 0 with the error
// number (TRV_ERR_INVALID_FILE when the entry is not the scanned file,
// the system's EPERM for another user's file in a sticky directory).
int TRV_DeleteScannedInTree(const char* root, const char* path, const tagTRV_TREE_FILE_CHECK* check,
                            uint32_t* error);

// 1 when the directory is on a pseudo file system (proc, sysfs, devtmpfs,
// devpts, cgroup, debugfs, tracefs, securityfs, pstore, bpf, configfs,
// fusectl, mqueue, hugetlbfs, efivarfs, and the types TRV_IsPseudoFsType
// names, a tmpfs among them): the tree walkers do not enter one at a
// mount point below their input. 0 otherwise, also when the test cannot
// be made.
int TRV_IsPseudoFileSystem(const char* path);
// 1 when the directory is on one of the kernel's own file systems of that
// list (proc, sysfs ... efivarfs: not a tmpfs or ramfs, which hold files):
// no file can be stored there. 0 otherwise, also when the test cannot be
// made.
int TRV_IsKernelFileSystem(const char* path);

// 1 when the entry name of the directory open at dirFd (name "" for that
// directory itself) is the root of a mount: another file system, or a bind
// mount of a directory of the same one, which has the same device number
// (statx's STATX_ATTR_MOUNT_ROOT; where the kernel does not give it, the
// mount id or the device differs from the directory's). A link is looked
// at as a link. 0 otherwise, also when the entry cannot be looked at.
// Deletions stop there: what a mount shows is not the tree's to remove.
int TRV_IsMountRootAt(int dirFd, const char* name);
// TRV_IsMountRootAt for a path (its last name looked at as it is).
int TRV_IsMountRoot(const char* path);
// The first mount point on the way from root to path (both normalised,
// path strictly below root; root itself does not count): a directory below
// root, or path itself, that is the root of a mount (TRV_IsMountRootAt),
// reached as TRV_DeleteInTree reaches an entry. "" when there is none (or
// the way cannot be walked). What a removal refused as busy names for the
// mount points it left.
std::string TRV_FindMountPointInTree(const char* root, const char* path);
// 1 when a file system or a bind mount is mounted strictly below the
// directory path (the mount table as it is now, against the path's
// canonical form), or when that cannot be told; 0 when none is. A rename
// of the directory would carry such a mount along with it.
int TRV_HoldsMountPoint(const char* path);

// What a directory removal did: the directories, files and bytes removed,
// and the error of the first entry that could not be removed (0 when
// none).
struct tagTRV_DELETE_STATUS {
    uint32_t Error;
    uint32_t Dirs;
    uint32_t Files;
    uint64_t Space;
};

// Directory removal modes.
constexpr uint32_t TRV_DELETE_DIR_TREE = 0;   // the directory with everything in it
constexpr uint32_t TRV_DELETE_DIR_CLEAR = 2;  // everything inside, the directory itself kept
constexpr uint32_t TRV_DELETE_DIR_EMPTY = 4;  // only directories left empty, bottom-up, the directory too

// Removes the directory path by the mode, walking with openat and unlinkat
// from a directory opened without following links: a symbolic link met on
// the way is removed as a link, never followed, so nothing outside the
// tree is touched; a mount point inside the tree (another file system or
// a bind mount, TRV_IsMountRootAt) is emptied of nothing and kept (error
// EBUSY recorded).
// A directory that is "/" or a mount point is never removed itself, only
// emptied (mode TRV_DELETE_DIR_CLEAR is taken for TRV_DELETE_DIR_TREE).
// With TRV_DELETE_DIR_EMPTY no file is removed: only directories that hold
// nothing once their empty subdirectories are gone. The walk keeps its own
// stack. 1 when everything the mode asks was removed; 0 with the status's
// error (a directory still holding entries in mode 4 gives 100127).
// keptDirLinks (may be null) receives, in mode TRV_DELETE_DIR_EMPTY, the
// paths of the symbolic links to directories that stay.
int TRV_DeleteDirectoryEx2(const char* path, uint32_t mode, tagTRV_DELETE_STATUS* status,
                           std::vector<std::string>* keptDirLinks = nullptr);
