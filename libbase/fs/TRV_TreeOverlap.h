// How the two ends of a run (the source and destination of a sync, copy,
// move or real-time sync) stand to each other, judged by what their paths
// resolve to rather than by their text: two spellings of one directory, a
// bind mount of a tree or a path through a symbolic link all count as what
// they reach. Free functions, any thread.
#pragma once

#include <cstdint>
#include <string>

// 1 when the path is the directory or lies inside it: their canonical
// texts say so, or the device and inode of the directory are those of the
// path (of its deepest existing directory, for a path not made yet) or of
// one of its ancestors, up to the root of the mount namespace. A bind
// mount of a tree, or of a directory above it, is caught so. The mount
// table (/proc/self/mountinfo) tells the rest: a file system mounted below
// the directory that shows the path or a part of it (a bind mount of the
// path, of a directory above it or of one of its subdirectories, the same
// file system's root, an overlay with a layer that meets the path), and
// an end on an overlay, taken for its lower and upper directories at the
// same place. What the table does not show stays unseen: the directories
// behind a network file system or a FUSE file system. A directory not
// made yet holds nothing but what its text holds.
int TRV_IsTreeInside(const char* path, const char* directory);

// 1 when the two directories are one tree or one lies inside the other
// (TRV_IsTreeInside either way).
int TRV_IsTreeOverlap(const char* first, const char* second);

// 1 when the path ends in a symbolic link, whatever its spelling: "lnk",
// "lnk/", "lnk/." and "lnk/sub/.." all name the link "lnk" (the path is
// taken lexically, then its last name is looked at without following it).
// The directories above the last name may be links: they are the way to
// it, as the command-line programs resolve them. *link (may be null)
// receives the link's path.
int TRV_EndsInSymbolicLink(const char* path, std::string* link);

// 1 when the directory with this device and inode is the path itself or
// one of its ancestors (the path inside that directory).
int TRV_IsTreeAncestor(uint64_t device, uint64_t inode, const char* path);
