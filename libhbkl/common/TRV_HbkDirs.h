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
// Product documents (README.md, docs/*.md): the documentation directory of
// the installation the program lies in ("../share/doc/harbrook" from its
// directory), else /usr/share/doc/harbrook, else the repository the build
// was configured with (its docs/ and its top directory).
// Free functions; thread-safe.
#pragma once

#include <cstdint>
#include <string>

constexpr const char* TRV_HBK_DATA_DIR_ENV = "HARBROOK_DATA_DIR";
constexpr const char* TRV_HBK_CONF_DIR_ENV = "HARBROOK_CONF_DIR";
constexpr const char* TRV_HBK_STATE_DIR_ENV = "HARBROOK_STATE_DIR";
constexpr const char* TRV_HBK_INSTALL_DATA_DIR = "/usr/share/harbrook";
constexpr const char* TRV_HBK_INSTALL_CONF_DIR = "/etc/harbrook";
constexpr const char* TRV_HBK_INSTALL_STATE_DIR = "/var/lib/harbrook";
constexpr const char* TRV_HBK_INSTALL_DOC_DIR = "/usr/share/doc/harbrook";

// The directories above, normalised; 0 with an empty buffer when the
// program's own path is needed and cannot be had, or the path does not fit.
// Nothing is created.
int TRV_HbkGetDataDir(char* buffer, uint32_t capacity);
int TRV_HbkGetConfDir(char* buffer, uint32_t capacity);
int TRV_HbkGetStateDir(char* buffer, uint32_t capacity);

// The path of the product document named (a plain file name such as
// "desktop-client.md") in the first place above that holds it; 0 with an
// empty buffer when none does or the path does not fit. With places, the
// directories looked in, apart by ", " (what a message names).
int TRV_HbkFindDocument(const char* name, char* buffer, uint32_t capacity, std::string* places = nullptr);

// 1 when the name can stand as one path component (TRV_ValidateSafeFileName:
// not empty, at most 255 bytes, not "." or "..", no "/", "\\" or control characters).
int TRV_HbkIsSafeName(const char* name);

// Joins directory and the single component name (TRV_HbkIsSafeName) and
// checks that the canonical result lies directly under the canonical
// directory. 0 with an empty buffer for an unsafe name, a relative or empty
// directory, or a path that does not fit.
int TRV_HbkBuildSafePath(const char* directory, const char* name, char* buffer, uint32_t capacity);
