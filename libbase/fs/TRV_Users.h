// Account names of the platform layer: the owner and group of a file, the
// names of user and group ids, the "domain" of an account, and the
// process's own user and host names. Id-to-name look-ups go through the
// name service (getpwuid_r / getgrgid_r) once per id and are cached for
// the process's life; the cache is shared by all threads under a lock.
//
// An id that the name service does not know is shown as its decimal
// number ("1234"). Names that do not fit give 0 with error 100193
// (TRV_ERR_TRUNCATED) and the cut name in the buffer.
#pragma once

#include <cstdint>

int TRV_GetUserNameFromId(uint32_t uid, char* buffer, uint32_t capacity, uint32_t* error = nullptr);
int TRV_GetGroupNameFromId(uint32_t gid, char* buffer, uint32_t capacity, uint32_t* error = nullptr);

// Owner and group of the file or directory at path (a symbolic link's own
// owner, not its target's); 0 with the error when the path cannot be
// examined.
int TRV_GetFileUser(const char* path, char* buffer, uint32_t capacity, uint32_t* error = nullptr);
int TRV_GetFileGroup(const char* path, char* buffer, uint32_t capacity, uint32_t* error = nullptr);

// Splits an account name into name and domain: "DOMAIN\name" and
// "name@domain" (as winbind or sssd give them) carry their domain; any
// other name gets the host name as domain. Gives 1, or 0 when a part does
// not fit.
int TRV_SplitAccountName(const char* account, char* user, uint32_t userCapacity, char* domain,
                         uint32_t domainCapacity);

// Owner or group of a file split into name and domain (TRV_SplitAccountName).
int TRV_GetFileUserEx(const char* path, char* user, uint32_t userCapacity, char* domain,
                      uint32_t domainCapacity, uint32_t* error = nullptr);
int TRV_GetFileGroupEx(const char* path, char* group, uint32_t groupCapacity, char* domain,
                       uint32_t domainCapacity, uint32_t* error = nullptr);

// The user id and primary group id of an account name. 1 when the name
// service knows the name; 0 with error 100113 (TRV_ERR_NOT_FOUND) when it
// does not, or with the look-up's error when the name service fails.
int TRV_GetUserIdsFromName(const char* name, uint32_t* uid, uint32_t* gid, uint32_t* error = nullptr);

// Gives a directory and the regular files directly in it (not its
// subdirectories; links neither followed nor changed) to the user and
// group. Needs administrator rights unless nothing changes hands. 0 with
// the error of the first entry that cannot be changed (the rest are still
// tried); a path that is not a directory (a link to one included) gives
// the error and changes nothing.
int TRV_SetDirectoryOwner(const char* path, uint32_t uid, uint32_t gid, uint32_t* error = nullptr);

// What every report shows for the owner of a file that has none known (no
// owner recorded, or owners not collected); a known id the name service
// does not resolve shows as its number.
constexpr const char* TRV_UNKNOWN_OWNER_TEXT = "NA";

// The name of the process's effective user.
int TRV_GetUserName(char* buffer, uint32_t capacity);
// 1 when this process runs with the super user's rights (effective id 0).
int TRV_IsSuperUser();
// The host name of this computer (gethostname).
int TRV_GetHostName(char* buffer, uint32_t capacity);
