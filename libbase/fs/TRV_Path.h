// Path texts and disks. Paths use '/' and are compared byte for byte
// (case-sensitive); there are no drive letters. A "disk" is a mounted file
// system: its root is "/" or a mount point of /proc/self/mountinfo, and its
// name in texts is the mount point ("" for "/"). A "//host/share" path is
// also a network disk root. The mount table is cached and re-read when the
// kernel reports a change. Thread-safe.
//
// Conventions: a capacity counts the terminator; functions writing a path
// give 1 on success and 0 on failure, and never cut a path: a path that
// does not fit fails and leaves the buffer empty.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Normalises a live path: repeated separators are folded into one (a
// leading "//" of a network path and the "//" of a URL such as
// "smb://host/share" are kept), and a trailing separator is dropped ("/"
// itself stays). A '\' is an ordinary character of a name here and is kept.
// The flag (1 directory, 0 file) gives the same text on this platform. 0
// for a null or empty path or when the result does not fit.
int TRV_NormalizePath(const char* path, char* buffer, uint32_t capacity, uint32_t flag);
// The same for a stored Windows-style path being read (report properties
// a database shares with other servers): '\' is a separator too and becomes
// '/' ("\\server\share" gives "//server/share"). Never for a path that
// names a file to walk, read or write here.
int TRV_NormalizeStoredPath(const char* path, char* buffer, uint32_t capacity);

// The one path-join helper: directory, one '/', name (no second '/' when
// the directory already ends in one, leading '/' of the name skipped). An
// empty directory gives the name alone.
int TRV_PathJoin(const char* directory, const char* name, char* buffer, uint32_t capacity);

// 1 when the name can stand as one file name inside a directory: not empty,
// at most 255 bytes, not "." or "..", without '/', '\' or control characters
// (NUL included). Names that come from a peer or a file (a plug-in's name, a
// listing's entry) pass this check before they are joined to a directory.
int TRV_ValidateSafeFileName(const char* name);

// The directory that holds the path: "/a/b" -> "/a", "/a" -> "/", "/" ->
// "/" (trailing separators ignored). 0 with an empty buffer for a name
// without a directory ("a").
int TRV_GetDirName(const char* path, char* buffer, uint32_t capacity);
// Where a walk to the entries of the tree root starts so that the root
// itself is opened without following a link, as each directory below it
// is: the root's parent ("/" and a root without a parent are their own).
std::string TRV_GetWalkRoot(const std::string& root);

// The name part of a path: the text after its last '/' (empty when the
// path ends in '/'); null for a null path. Points into the path.
const char* TRV_GetFileName(const char* path);

// The extension of the name part, without its dot: the text after the
// last '.' of the name; null when the name has no dot or its only dot is
// its first character (".profile"). Points into the path.
const char* TRV_GetExtension(const char* name);

// Splits a path into its directory (as TRV_GetDirName, "" when there is
// none), its name without the last extension and that extension (without
// its dot, "" when the name has none; as TRV_GetExtension). A null buffer
// skips that part. 1, or 0 when a part did not fit (it is then empty).
int TRV_SplitFileName(const char* path, char* directory, uint32_t directoryCapacity, char* name,
                      uint32_t nameCapacity, char* extension, uint32_t extensionCapacity);

// Makes a text safe as one file name on every file system the product
// writes to, shares included: each character that a file name cannot hold
// ('/', '\\', '<', '>', ':', '"', '|', '?', '*' and control characters)
// becomes '_', and a name that would be empty, "." or ".." becomes "_"
// (or "_." / "_.."). 1, or 0 when the result did not fit (it is cut).
int TRV_NormalizeFileName(const char* name, char* buffer, uint32_t capacity);

// The last component of a directory path, trailing separators ignored
// ("/a/b/" -> "b"); 0 when there is none ("/", "").
int TRV_GetSubDirName(const char* path, char* buffer, uint32_t capacity);

// Depth of a path below its root: components - 1, so "/f" is 0 and "/a/f"
// is 1 ("/" is 0). For "//host/share/..." the host and share are the root:
// "//host/share/f" is 0.
uint32_t TRV_GetPathDepth(const char* path);

// The canonical form of an existing path: links resolved, "." and ".."
// gone (realpath). 1, or 0 with the error (empty buffer).
int TRV_GetCanonicalPath(const char* path, char* buffer, uint32_t capacity, uint32_t* error);
// The canonical form of a path that may not exist yet: its deepest existing
// ancestor resolved, the rest appended ("" when no ancestor resolves or the
// rest holds ".."). For checks made before a directory is created.
std::string TRV_GetCanonicalPathOfNew(const char* path);

// A generated name that takes nothing's place: the first of name(1),
// name(2) ... name(last) at which no entry (a dangling link included)
// exists in any of the directories, with its number; "" when each is taken
// or name gives "".
std::string TRV_FirstFreeName(const std::vector<std::string>& directories, uint32_t last,
                              const std::function<std::string(uint32_t)>& name, uint32_t* number = nullptr);

// 1 when the path lies inside the directory or is the directory itself
// (whole components, byte for byte: "/data" holds "/data/x", not
// "/data2"). Both normalised.
int TRV_IsPathInside(const char* path, const char* directory);

// 1 when the path (normalised) is "/", a mount point, or "//host/share".
int TRV_IsDiskRoot(const char* path);

// The disk name of an absolute path: the deepest mount point that holds
// it ("" for "/"), or "//host/share" of a network path. *position (may be
// null) receives the byte offset in the path where the part after the
// disk begins: the disk name's length, so the rest starts with '/'.
// 0 for a relative path, or when the name does not fit.
int TRV_GetDiskName(const char* path, char* buffer, uint32_t capacity, uint32_t* position);

// 1 for a network location: a "//host/share" or "smb://" path, or a path
// on a cifs, smb3, nfs, nfs4 or fuse.sshfs mount.
int TRV_IsNetworkPath(const char* path);

// The host and the share of a network location: for "//host/share/..."
// and "smb://host/share/..." the host and "//host/share"; for a path on a
// network mount the host of the mount source and the source itself
// ("//host/share", "host:/export", "user@host:/dir" give the host "host").
// 0 (both empty) for a local path or when a part does not fit.
int TRV_GetNetworkLocation(const char* path, char* host, uint32_t hostCapacity, char* share,
                           uint32_t shareCapacity);

// Wildcard match of a name against a pattern with fnmatch rules ('*', '?',
// '[...]'; '*' and '?' also match '/' and a leading '.'; no escapes).
// "*.*" stands for "*", as users of Windows-style wildcards expect. The
// comparison is byte for byte: callers that ignore case upper-case both
// texts. 1 on a match, else 0.
int TRV_MatchFileName(const char* name, const char* pattern);

// One mounted file system, as /proc/self/mountinfo lists it.
struct tagTRV_MOUNT_ENTRY {
    std::string Point;   // mount point
    std::string FsType;  // "ext4", "cifs" ...
    std::string Source;  // "/dev/sda1", "//host/share", "host:/export"
    std::string Root;    // directory of the file system mounted there ("/" unless a bind mount)
    uint64_t Device = 0; // the device number of its files (st_dev); 0 when unknown
};

// A field of the mount table (/proc/*/mountinfo) with its octal escapes
// undone: a blank, a tab, a new line and a backslash are written \ooo.
std::string TRV_UnescapeMountField(const std::string& text);
// The mount table in its order (the cached copy, re-read on change).
std::vector<tagTRV_MOUNT_ENTRY> TRV_GetMountEntries();
// 1 for the file-system types of network locations (cifs, smb3, nfs, nfs4,
// fuse.sshfs).
int TRV_IsNetworkFsType(const char* type);
// 1 for the types of pseudo file systems: the kernel's state, devices and
// memory (proc, sysfs, devtmpfs, devpts, cgroup, cgroup2, tmpfs, ramfs,
// debugfs, tracefs, securityfs, pstore, bpf, configfs, fusectl, mqueue,
// hugetlbfs, efivarfs, binfmt_misc, autofs, rpc_pipefs, nsfs, selinuxfs,
// nfsd). No walk enters one below its input; one named as the input
// itself is walked.
int TRV_IsPseudoFsType(const char* type);
// The device numbers (st_dev) of the mounted pseudo file systems, each
// once, from the mount table as it is now.
std::vector<uint64_t> TRV_GetPseudoFileSystemDevices();
