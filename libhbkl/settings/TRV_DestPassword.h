// The destination passwords of the secure copy and secure synchronization
// settings: how they are written and read. A password is held in clear in
// memory (for the login) and written only protected by the installation key
// (TRV_ProtectValue); a clear value in an older file or in hand-written
// command XML is still taken. No password text is ever reported. Free
// functions, thread-safe.
#pragma once

#include <cstdint>
#include <string>

class TRV_ConfigObj;
class TRV_XmlElement;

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

// The stored form's "DestPassword" field of the settings: written protected
// (0 with an error naming the owner's Serialize when it cannot be); read,
// when present, as TRV_ReadDestPassword does (naming the owner's
// Deserialize).
int TRV_WriteDestPasswordField(TRV_ConfigObj* object, const char* clear, const char* owner);
int TRV_ReadDestPasswordField(TRV_ConfigObj* object, char* buffer, uint32_t capacity, const char* owner);
// The "DEST-PASSWORD" element of a hand-written command body, when present
// (clear, or protected by this installation), as TRV_ReadDestPassword
// reads it (naming the owner's ImportXml); 0 when it cannot be read.
int TRV_ImportDestPassword(const TRV_XmlElement* element, char* buffer, uint32_t capacity, const char* owner);
