// The installation key and what it protects: stored secrets (one value at a
// time, AES-256-GCM with a random nonce, behind a recognisable prefix) and the
// integrity seal of configuration files (HMAC-SHA256). The key is a setting:
// a key file named by HARBROOK_KEY_FILE, else /etc/harbrook/key, else the
// built-in default. The product creates a random key file on first start;
// the built-in key remains only to read what was written before. Every
// function is thread-safe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

constexpr const char* TRV_DCK_DEFAULT = "Harbrook.Default.Key.16";
constexpr const char* TRV_DCK_FILE_ENV = "HARBROOK_KEY_FILE";
constexpr const char* TRV_DCK_FILE = "/etc/harbrook/key";
// Longest key a key file may hold (bytes, without the line end).
constexpr uint32_t TRV_DCK_MAX_LENGTH = 4096;

// Prefix of every protected value.
constexpr const char* TRV_PROTECTED_PREFIX = "{HBK-AES256GCM}";

// The installation key. The key file (the one named by HARBROOK_KEY_FILE when
// that is set, else /etc/harbrook/key when it exists) holds the key as text;
// a trailing line end is ignored. The file must be a regular file owned by
// root or by this process's user with no group or other permission bits
// (0600 or 0400); a file that is not so, unreadable, empty or too long is
// refused with an error report and the built-in default is used.
std::string TRV_GetDck();

// 1 when the key file in force is there but cannot be used (another owner,
// group or other permission bits, not a regular file, unreadable, empty):
// what it seals cannot be opened, and is not damaged for that. Reports
// nothing.
int TRV_IsDckRefused();

// The installation key for protecting a new value: the key file's only.
// When no key file can be read, 0 with an error report that names the key
// file: a new secret is never stored with the built-in key, which only
// reads what was written before.
int TRV_GetStoreDck(std::string& key);

// One more owner a key file may have: the service account, for the
// administrator's process that installs the service and finds the key it
// gave to that account before (-1: none again).
void TRV_SetDckServiceOwner(int64_t uid);

// The key file this process uses when HARBROOK_KEY_FILE is not set (null or
// empty: /etc/harbrook/key again). The product sets it at start-up: the
// service's under the product configuration directory, a user's beside the
// user configuration.
void TRV_SetDckFile(const char* path);
// The key file in force: HARBROOK_KEY_FILE when set, else the one set above,
// else /etc/harbrook/key.
std::string TRV_GetDckFile();

// Creates the key file at path with a new random key (mode 0600) when no
// file is there; an existing file is never replaced, even when two
// processes race to create it. 1 when the file exists afterwards; 0
// (reported) when it cannot be made.
int TRV_CreateDckFile(const char* path);

// Protects a value (null: the empty text) with the key (null: the
// installation key of TRV_GetStoreDck); 1, or 0 when the cipher fails or,
// with a null key, no key file can be read.
int TRV_ProtectValue(const char* clear, std::string& stored, const char* key = nullptr);

// Gives the clear text of a stored value. A value without the prefix is clear
// text already and is given as it stands; a protected value that does not
// decode or authenticate with this key gives 0 (clear untouched). With a
// null key, a value protected with the built-in key (written before the
// installation had its own) is read too.
int TRV_UnprotectValue(const char* stored, std::string& clear, const char* key = nullptr);

// 1 when the text carries the protected-value prefix.
int TRV_IsProtectedValue(const char* text);

// Prefix of a text sealed with an operator's passphrase, and the work
// factor of its key: "{HBK-PASSPHRASE-AES256GCM}<iterations>$<salt>$<box>"
// (base64), the key PBKDF2-HMAC-SHA256 of the passphrase with a random
// 16-byte salt, the box AES-256-GCM with a random nonce. Such a text can be
// opened on any installation by whoever knows the passphrase.
constexpr const char* TRV_PASSPHRASE_PREFIX = "{HBK-PASSPHRASE-AES256GCM}";
constexpr uint32_t TRV_PASSPHRASE_ITERATIONS = 600000;
// More than this is not a text we wrote (and would stall the reader).
constexpr uint32_t TRV_PASSPHRASE_MAX_ITERATIONS = 10000000;

// Seals the bytes under the passphrase; 1, or 0 for an empty passphrase or
// when the random source or the cipher fails.
int TRV_SealWithPassphrase(const char* passphrase, const std::string& clear, std::string& sealed,
                           uint32_t iterations = TRV_PASSPHRASE_ITERATIONS);
// Opens a sealed text; 0 (clear untouched) for a text that is not one, a
// wrong passphrase or a text changed after sealing.
int TRV_OpenWithPassphrase(const char* passphrase, const char* sealed, std::string& clear);

// The integrity seal of a file's bytes under the key (null: TRV_GetDck()):
// 64 lower-case hex digits; 1, or 0 when the digest fails.
int TRV_CalcFileSeal(const char* key, const void* data, size_t length, std::string& seal);
