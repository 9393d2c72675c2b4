// Where the product keeps its files, and names that become path components.
//
// Program data (plug-ins, sounds, templates): $HARBROOK_DATA_DIR when set,
// else the data directory of the installation the program lies in
// ("../share/harbrook" from its directory, when that holds "plugins": an
// installation under any prefix), else the install data directory
// /usr/share/harbrook, else the repository's "data" directory that the
// build was configured with, when it holds "plugins" (build-tree runs and
// tests), else the program's directory.
// Product configuration: $HARBROOK_CONF_DIR when set, else /etc/harbrook
// when it exists, else the program's directory.
// The daemon's own data: $HARBROOK_STATE_DIR when set, else
// /var/lib/harbrook.
// Free functions; thread-safe.
#pragma once

#include <cstdint>

constexpr const char* TRV_HBK_DATA_DIR_ENV = "HARBROOK_DATA_DIR";
constexpr const char* TRV_HBK_CONF_DIR_ENV = "HARBROOK_CONF_DIR";
constexpr const char* TRV_HBK_STATE_DIR_ENV = "HARBROOK_STATE_DIR";
constexpr const char* TRV_HBK_INSTALL_DATA_DIR = "/usr/share/harbrook";
constexpr const char* TRV_HBK_INSTALL_CONF_DIR = "/etc/harbrook";
constexpr const char* TRV_HBK_INSTALL_STATE_DIR = "/var/lib/harbrook";

// The directories above, normalised; 0 with an empty buffer when the
// program's own path is needed and cannot be had, or the path does not fit.
// Nothing is created.
int TRV_HbkGetDataDir(char* buffer, uint32_t capacity);
int TRV_HbkGetConfDir(char* buffer, uint32_t capacity);
int TRV_HbkGetStateDir(char* buffer, uint32_t capacity);

// 1 when the name can stand as one path component (TRV_ValidateSafeFileName:
// not empty, at most 255 bytes, not "." or "..", no "/", "\\" or control characters).
int TRV_HbkIsSafeName(const char* name);

// Joins directory and the single component name (TRV_HbkIsSafeName) and
// checks that the canonical result lies directly under the canonical
// directory. 0 with an empty buffer for an unsafe name, a relative or empty
// directory, or a path that does not fit.
int TRV_HbkBuildSafePath(const char* directory, const char* name, char* buffer, uint32_t capacity);
