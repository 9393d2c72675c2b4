// One file's hash signature record as the hash signatures report keeps it,
// and its text form. The records live in the report's memory pool; the
// report owns them. The text function keeps no state; any thread may call
// it.
#pragma once

#include <cstdint>

struct tagTRV_HASH_SIGNATURE {
    uint32_t Status;         // 1: Signature holds a valid digest; else the file could not be read
    int32_t Selected;        // non-zero when selected for a selected-only export
    uint32_t DirectoryId;    // the file's directory in the report's path dictionary
    const char* FileName;    // the name without its directory
    const uint8_t* Signature;  // digest bytes (their count follows from the signature type), or null
};

// Writes the digest of the record as upper-case hexadecimal, two digits a
// byte, for the digest length of the signature type (TRV_GetSignatureLength;
// a type without one gives the empty text), within the buffer length (at
// least 2 * 64 + 1 holds every type). A record without digest bytes gives
// the empty text. Always 1.
int TRV_HashBuildSignatureString(const tagTRV_HASH_SIGNATURE* signature, uint32_t signatureType, char* buffer,
                                 uint32_t length);
