// PBKDF2-HMAC-SHA256 (RFC 8018), the key derivation of the login verifiers
// and of passphrase-protected secrets. The same bytes as OpenSSL's
// PKCS5_PBKDF2_HMAC with SHA-256, without its memory allocation in every
// round: the key's inner and outer hash states are made once and copied by
// value. A derivation of several hundred thousand rounds thus costs its hash
// work only, also in a process whose allocator is instrumented. Pure,
// thread-safe.
#pragma once

#include <cstddef>
#include <cstdint>

// The key of the password and salt into out (outLength bytes, any length).
// 1, or 0 for no output buffer, no rounds or more than INT_MAX (as OpenSSL),
// or when the cryptography library cannot be loaded.
int TRV_Pbkdf2Sha256(const void* password, size_t passwordLength, const void* salt, size_t saltLength,
                     uint32_t iterations, unsigned char* out, size_t outLength);
