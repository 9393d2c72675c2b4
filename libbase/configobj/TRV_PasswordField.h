// The password keys of stored records (network shares, network disks):
// the clear password is kept in memory only; a serialised record holds it
// protected with the installation key (TRV_ProtectValue), and an object for
// clients holds only a marker. Free functions, any thread.
#pragma once

#include <cstdint>

class TRV_ConfigObj;

// What a serialised object without secrets carries in a password key that
// has a value. Reading the marker back keeps the password already held; a
// record without one (a client's copy) holds the marker itself and writes
// it back as the marker, so that the server keeps its password.
constexpr const char* TRV_PASSWORD_UNCHANGED_MARKER = "{HBK-UNCHANGED}";

// Writes the key "Password": "" for no password, the marker when
// withPasswords is 0 (or the password is the marker itself), else the
// protected value. 0 when the value cannot be protected or added.
int TRV_SerializePassword(TRV_ConfigObj* object, const char* password, int withPasswords);
// Reads the key "Password" into the field (capacity bytes): a protected
// value is restored, a clear one taken as it stands; the marker keeps the
// field (an empty field takes the marker); a missing key leaves the field.
// A value that does not decode with this installation's key, or is too long,
// empties the field and is reported (owner names the record) without the
// value; 0 then.
int TRV_DeserializePassword(const TRV_ConfigObj* object, char* password, uint32_t capacity, const char* owner);
// Overwrites a secret in memory so that the compiler cannot drop it.
void TRV_WipeSecret(char* secret, uint32_t capacity);
