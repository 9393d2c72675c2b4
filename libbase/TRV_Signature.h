// Signature (hash) types of the system, their names and one-shot hashing
// of memory. The codes are shared by every engine and rule that stores a
// signature: 0 SHA-256, 1 SHA-1, 2 MD5, 3 CRC64, 4 CRC32, 5 BLAKE2s,
// 6 BLAKE2b, 7 SHA-512. Plain functions; thread-safe.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr uint32_t TRV_SIG_SHA256 = 0;
constexpr uint32_t TRV_SIG_SHA1 = 1;
constexpr uint32_t TRV_SIG_MD5 = 2;
constexpr uint32_t TRV_SIG_CRC64 = 3;
constexpr uint32_t TRV_SIG_CRC32 = 4;
constexpr uint32_t TRV_SIG_BLAKE2S = 5;
constexpr uint32_t TRV_SIG_BLAKE2B = 6;
constexpr uint32_t TRV_SIG_SHA512 = 7;

// Longest digest in bytes (SHA-512, BLAKE2b).
constexpr uint32_t TRV_SIG_MAX_LENGTH = 64;

// Long display name: "SHA-256", "SHA-1", "MD5", "CRC64", "CRC32",
// "BLAKE2s", "BLAKE2b", "SHA-512"; "Unknown" for another code.
const char* TRV_GetSignatureName(uint32_t type);
// Short name, the keyword of settings XML: "SHA256", "SHA1", "MD5",
// "CRC64", "CRC32", "BLAKE2S", "BLAKE2B", "SHA512"; "" for another code.
const char* TRV_GetSignatureSName(uint32_t type);
// Digest length in bytes of a type this platform computes (every type
// but CRC64); 0 for the others.
uint32_t TRV_GetSignatureLength(uint32_t type);

// The digest of length bytes of data into digest (at least
// TRV_SIG_MAX_LENGTH bytes) and its length into *digestLength; 0 for a
// type that is not computed here. CRC32 gives its four bytes most
// significant first.
int TRV_CalcBufferSignature(uint32_t type, const void* data, size_t length, uint8_t* digest,
                            uint32_t* digestLength);
// The CRC32 (zlib's, as in ZIP files) of the data, continuing from crc
// (0 to start).
uint32_t TRV_CalcBufferCrc(uint32_t crc, const void* data, size_t length);

// Writes the digest bytes as upper-case hexadecimal, two digits a byte,
// without separators; 0 when the text does not fit (it is then cut).
int TRV_FormatSignature(const uint8_t* digest, uint32_t length, char* buffer, uint32_t capacity);
