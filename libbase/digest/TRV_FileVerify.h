// Checks of a downloaded file before anything uses it: its SHA-256 digest as
// text, and a detached signature over its bytes against a pinned public key
// (PEM). Keys of every kind OpenSSL reads are taken: RSA and EC signatures
// are over the SHA-256 digest of the bytes (`openssl dgst -sha256 -sign`),
// Ed25519 and Ed448 signatures over the bytes themselves (`openssl pkeyutl
// -sign -rawin`). Plain functions; thread-safe.
#pragma once

#include <cstdint>

// The SHA-256 digest of the file as upper-case hexadecimal text (64 digits);
// 1, or 0 with the error number of the open or read failure (100119 when the
// buffer is too small, 100123 when the abort event is set).
class TRV_Event;
int TRV_CalcFileSHA256(const char* path, char* buffer, uint32_t capacity, uint32_t* error,
                       TRV_Event* abortEvent = nullptr);

// 1 when two digest texts are equal without regard to case (and not empty).
int TRV_IsSameDigestText(const char* first, const char* second);

// 1 when the signature file holds a valid signature of the file's bytes made
// with the private half of the key in publicKeyFile. 0 with an error number:
// the key or the signature cannot be read (its system error, 100139 for a
// file that holds no key), the signature does not match (100104).
int TRV_VerifyFileSignature(const char* path, const char* signatureFile, const char* publicKeyFile,
                            uint32_t* error);
