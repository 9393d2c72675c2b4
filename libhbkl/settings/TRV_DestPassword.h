// The destination passwords of the secure copy and secure synchronization
// settings: how they are written and read. A password is held in clear in
// memory (for the login) and written only protected by the installation key
// (TRV_ProtectValue); a clear value in an older file or in hand-written
// command XML is still taken. No password text is ever reported. Free
// functions, thread-safe.
#pragma once

#include <cstdint>
#include <string>

// The protected form of a clear password (null: the empty text). 1, or 0
// when it cannot be protected (stored then empty).
int TRV_ProtectDestPassword(const char* clear, std::string& stored);

// The clear password of a stored value, into the buffer: a protected value
// is decrypted, a value without the protected prefix is taken as the clear
// password. A protected value that does not decrypt with this
// installation's key (written on another machine) gives the empty password
// with a warning naming the caller: 1. A clear password that does not fit
// the buffer is refused with an error naming the caller: 0, buffer
// untouched.
int TRV_ReadDestPassword(const char* stored, char* buffer, uint32_t capacity, const char* caller);
