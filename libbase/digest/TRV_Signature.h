// Signatures (hashes) of memory and their text: digest lengths, one-shot
// hashing of a buffer and the hexadecimal form stored and compared by
// rules and engines. The type codes and their names are those of the file
// hasher (TRV_FileSig.h). Plain functions; thread-safe.
#pragma once

#include <cstddef>
#include <cstdint>

#include "digest/TRV_FileSig.h"

// Longest digest in bytes (SHA-512, BLAKE2b).
constexpr uint32_t TRV_SIG_MAX_LENGTH = 64;

// Digest length in bytes of a signature type; 0 for an unknown code.
uint32_t TRV_GetSignatureLength(uint32_t type);

// The digest of length bytes of data into digest (at least
// TRV_SIG_MAX_LENGTH bytes) and its length into *digestLength; 0 for a
// type that is not computed here. CRC32 and CRC64 give their bytes most
// significant first.
int TRV_CalcBufferSignature(uint32_t type, const void* data, size_t length, uint8_t* digest,
                            uint32_t* digestLength);
// The CRC32 (zlib's, as in ZIP files) of the data, continuing from crc
// (0 to start).
uint32_t TRV_CalcBufferCrc(uint32_t crc, const void* data, size_t length);

// The CRC-64 of the data (ECMA-182 polynomial 0x42F0E1EBA9EA3693, most
// significant bit first, initial value 0, no final xor: "123456789" gives
// 0x6C40DF5F0B497347), continuing from crc (0 to start).
uint64_t TRV_CalcBufferCrc64(uint64_t crc, const void* data, size_t length);

// Writes the digest bytes as upper-case hexadecimal, two digits a byte,
// without separators; 0 when the text does not fit (it is then cut).
int TRV_FormatSignature(const uint8_t* digest, uint32_t length, char* buffer, uint32_t capacity);
