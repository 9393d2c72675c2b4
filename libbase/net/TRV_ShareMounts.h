// Network shares of a host as this machine reaches them: the cifs, smb3,
// nfs, nfs4 and fuse.sshfs mounts whose source names the host. A share is
// scanned through its mount point, so the mount points are what callers
// get. Host names are data: they are checked here and only ever compared
// with the mount table, never handed to a shell or another program.
// Free functions; thread-safe, but for TRV_SetShareMountTable.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// 1 for a host name of RFC 1123 (labels of letters, digits and '-', 1-63
// characters, not starting or ending with '-', separated by single dots,
// 253 characters at most, one trailing dot allowed) or an IPv4 or IPv6
// address (an IPv6 address may stand in brackets); else 0.
int TRV_IsValidHostName(const char* host);

// The host part of a network mount's source: "//host/share" (cifs, smb3),
// "host:/export" or "[v6]:/export" (nfs, nfs4), "user@host:path" or
// "host:path" (fuse.sshfs). 0 with an empty buffer for another file-system
// type, a source without a host, or a host that does not fit.
int TRV_GetShareMountHost(const char* fsType, const char* source, char* buffer, uint32_t capacity);

// Appends the mount point of every network mount of the host (compared
// ignoring ASCII letter case and IPv6 brackets) to the list, in
// mount-table order. 1, or 0 with the error (TRV_Errors.h) when the host
// is not a valid host name or the mount table cannot be read.
int TRV_GetHostShareMounts(const char* host, std::vector<std::string>* mountPoints, uint32_t* error = nullptr);

// The mount table the functions here read: /proc/self/mounts, or a file of
// the same format (null or empty: the system's again). Set before threads
// read it.
void TRV_SetShareMountTable(const char* path);

// A "//host/share[/path]" input as this machine reaches it: the same place
// below the mount point of the cifs or smb3 mount of that share (host,
// share and the mounted sub-directory compared ignoring ASCII letter case,
// as SMB names are; the longest mounted source wins), into the buffer. 1;
// 0 with TRV_ERR_NOT_FOUND when the share is not mounted,
// TRV_ERR_INVALID_PARAM for a path that names no share, or the error of
// reading the mount table.
int TRV_ResolveShareMount(const char* path, char* buffer, uint32_t capacity, uint32_t* error = nullptr);

// "//host/share" of a share path, or empty for another path.
std::string TRV_GetSharePathRoot(const char* path);

// What to tell the user of a share path whose share is not mounted here:
// that it is not, and how to mount it.
std::string TRV_ShareNotMountedText(const char* path);
