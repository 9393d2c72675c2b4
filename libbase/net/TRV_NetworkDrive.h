// Network drives: SMB shares mounted under one base directory (by default
// /mnt/harbrook), the mount-point names standing where other systems have
// drive letters. A share is mounted by mount.cifs, its arguments passed as
// a vector (no shell), the user name and password in a credentials file of
// mode 0600 in a private temporary directory, removed once mount.cifs has
// read it; mounting and unmounting need the rights to do so (root).
//   local name: one mount-point name ("H", "projects": letters, digits,
//               '.', '_' and '-', not "." or ".."), or a path directly
//               below the base; empty: <base>/<host>/<share>;
//   remote name: "//host/share" or "\\host\share" with an optional path
//               below the share; no part may start with '-' or hold ','
//               '=' or control characters, ".." is refused.
// Errors are TRV_Errors.h codes; a mount program that fails gives
// TRV_ERR_ACTION_FAILED and its message goes to the reporter.
#pragma once

#include <cstdint>
#include <string>

class TRV_ConfigObj;

void TRV_SetNetworkDriveBase(const char* directory);
std::string TRV_GetNetworkDriveBase();
// The mount program (default "mount.cifs"); tests put a stand-in there.
void TRV_SetNetworkMountProgram(const char* program);

// Mounts the share; 1, or 0 with the error.
int TRV_ConnectNetworkDrive(const char* localName, const char* remoteName, const char* userName,
                            const char* password, uint32_t* error);
// Unmounts the network drive named by its mount-point name, mount point or
// share (only mounts below the base); with force, a busy one is detached.
int TRV_DisconnectNetworkDrive(const char* resourceName, int force, uint32_t* error);
// One field per free mount-point name "A" to "Z" (a name with nothing
// mounted on it), its value the mount point; 1.
int TRV_GetAvailableDiskLetters(TRV_ConfigObj* letters);

// The share in "//host/share[/path]" spelling; 0 when it is not valid.
int TRV_NormalizeShareName(const char* remoteName, std::string* share);
// The mount point a local name stands for; 0 when it is not valid.
int TRV_GetNetworkDriveMountPoint(const char* localName, const char* share, std::string* mountPoint);
