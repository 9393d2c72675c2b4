// Whether a path the settings store names a network location: the test
// behind ProcessesNetworkLocations of the compare and synchronization
// settings. Stateless; any thread.
#pragma once

// 1 for a "//host/share" path (stored settings may write it with
// backslashes, "\\host\share") or a path on a network mount (cifs, smb3,
// nfs, nfs4, fuse.sshfs); 0 otherwise, also for a null or empty path.
int TRV_IsNetworkLocation(const char* path);
