/*
 * Maps signature type codes to names and lengths, hashes memory in one call and prints digests as
 * hexadecimal. The digest goes through a TRV_Digest made for the call, and the CRC can be
 * continued over several buffers.
 */
#include "TRV_Signature.h"

#include <zlib.h>

#include <climits>
#include <cstdio>

#include "TRV_Digest.h"

namespace {

struct SignatureNames {
    const char* Name;
    const char* ShortName;
    uint32_t Length;  // 0: not computed here
};

// Indexed by the type code, so the rows must stay in the order of the TRV_SIG constants.
const SignatureNames kSignatures[TRV_SIG_SHA512 + 1] = {
    {"SHA-256", "SHA256", 32},
    {"SHA-1", "SHA1", 20},
    {"MD5", "MD5", 16},
    {"CRC64", "CRC64", 0},
    {"CRC32", "CRC32", 4},
    {"BLAKE2s", "BLAKE2S", 32},
    {"BLAKE2b", "BLAKE2B", 64},
    {"SHA-512", "SHA512", 64},
};

}  // namespace

const char* TRV_GetSignatureName(uint32_t type)
{
    return type <= TRV_SIG_SHA512 ? kSignatures[type].Name : "Unknown";
}

const char* TRV_GetSignatureSName(uint32_t type)
{
    return type <= TRV_SIG_SHA512 ? kSignatures[type].ShortName : "";
}

uint32_t TRV_GetSignatureLength(uint32_t type)
{
    return type <= TRV_SIG_SHA512 ? kSignatures[type].Length : 0;
}

int TRV_CalcBufferSignature(uint32_t type, const void* data, size_t length, uint8_t* digest,
                            uint32_t* digestLength)
{
    // Null data is accepted with length 0, which asks for the digest of empty input.
    if (!digest || (!data && length > 0))
        return 0;
    TRV_Digest calc;
    if (!calc.IsObjectValid() || !calc.Init(type))
        return 0;
    if (!calc.Update(data, length))
        return 0;
    return calc.Finish(digest, digestLength);
}

uint32_t TRV_CalcBufferCrc(uint32_t crc, const void* data, size_t length)
{
    const auto* bytes = static_cast<const Bytef*>(data);
    uLong value = crc;
    while (length > 0) {
        // zlib takes the length as a uInt, so 5368709120 bytes go in as 4294967295 and then
        // 1073741825. Length 0 skips the loop and returns crc unchanged.
        uInt part = length > UINT_MAX ? UINT_MAX : static_cast<uInt>(length);
        value = crc32(value, bytes, part);
        bytes += part;
        length -= part;
    }
    return static_cast<uint32_t>(value);
}

int TRV_FormatSignature(const uint8_t* digest, uint32_t length, char* buffer, uint32_t capacity)
{
    if (!buffer || capacity == 0)
        return 0;
    static const char kHex[] = "0123456789ABCDEF";
    uint32_t out = 0;
    buffer[0] = '\0';
    for (uint32_t i = 0; i < length && digest; ++i) {
        // Room is needed for two digits and the terminator: a 32-byte digest takes 65 bytes, and
        // with 64 the text stops after 62 digits.
        if (out + 2 >= capacity)
            return 0;
        buffer[out++] = kHex[digest[i] >> 4];
        buffer[out++] = kHex[digest[i] & 0x0F];
        buffer[out] = '\0';
    }
    return 1;
}
