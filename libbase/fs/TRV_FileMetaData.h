// Copying a file's metadata to another file after a copy or compression:
// the bits of a process options' "CopyMetaData" choose what is copied.
// Times (0x4): the modification and access times. Attributes (0x1): the
// permission bits. Owner (0x2): user and group, only when the process runs
// privileged (an unprivileged copy keeps its own owner; that is no error).
// DACL (0x8): the POSIX access ACL where the source has an extended one,
// and a directory's default ACL. SACL (0x20) has no counterpart here: it
// stands for the same ACL, so that either option keeps it. A link at the
// source is followed; at the destination never: what is set is set
// through a descriptor of the destination.
// A plain function; thread-safe.
#pragma once

#include <cstdint>

// 1, or 0 with the error of the first step that failed (the steps before
// it stay applied). By the destination's name: the entry there is opened
// without following a link (a link is refused, TRV_ERR_INVALID_FILE) and
// set through that descriptor. An engine that holds the file it made
// passes its descriptor instead (TRV_CopyFileMetaDataTo): only that is
// sure to be the file it made.
//
// With TRV_COPY_META_MODE_IF_KEPT, permission bits that the destination's
// file system keeps not (TRV_IsModeNotKeptError) fail nothing: the rest is
// copied, and the result is 1 with that error left in *error.
constexpr uint32_t TRV_COPY_META_MODE_IF_KEPT = 0x40000000;
int TRV_CopyFileMetaData(const char* source, const char* destination, uint32_t flags, uint32_t* error = nullptr);
// The same between two files held open (not O_PATH), for a copy that holds
// both: a directory's default ACL is not reached this way.
int TRV_CopyFileMetaDataFd(int source, int destination, uint32_t flags, uint32_t* error = nullptr);
// From a source reached by its path onto the file held open (not O_PATH)
// that the caller made: a directory's default ACL too.
int TRV_CopyFileMetaDataTo(const char* source, int destination, uint32_t flags, uint32_t* error = nullptr);

// Gives the file at path the permission bits mode (07777 of it), as the
// attributes step above does, for a caller that looked at its source
// already (a link at path is refused, as above). 1, or 0 with the error.
int TRV_SetFileMode(const char* path, uint32_t mode, uint32_t* error = nullptr);
// The same through a descriptor of the file.
int TRV_SetFileModeFd(int descriptor, uint32_t mode, uint32_t* error = nullptr);
// Whether the error of setting the mode of a file of one's own means the
// file system keeps no permission bits (FAT, exFAT, a FUSE driver without
// them: ENOSYS, EOPNOTSUPP, EPERM).
int TRV_IsModeNotKeptError(uint32_t error);
