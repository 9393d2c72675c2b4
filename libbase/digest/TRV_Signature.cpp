/*
 * Hashes a memory buffer in one call, computes two CRCs that can be continued from piece to piece,
 * and turns digest bytes into hexadecimal text. General digests go through a local TRV_Digest,
 * CRC32 through zlib, and CRC-64 through tables built at compile time. No state is kept here
 * between calls; a caller carries a CRC on by passing the last result back in.
 */
#include "digest/TRV_Signature.h"

#include <zlib.h>

#include <climits>
#include <cstdio>

#include "digest/TRV_Digest.h"

namespace {

// Digest length of each type code.
const uint32_t kLengths[TRV_SIG_SHA512 + 1] = {32, 20, 16, 8, 4, 32, 64, 64};

// CRC-64/ECMA-182: polynomial 0x42F0E1EBA9EA3693, most significant bit
// first, initial value 0, no final xor. Slice-by-8 tables: Table[0] is the
// classic byte table; Table[k][b] is byte b followed by k zero bytes, so
// eight input bytes are folded in with eight lookups.
constexpr uint64_t kCrc64Poly = 0x42F0E1EBA9EA3693ull;

struct Crc64Tables {
    uint64_t Table[8][256];
    constexpr Crc64Tables() : Table()
    {
        for (uint32_t b = 0; b < 256; ++b) {
            uint64_t crc = static_cast<uint64_t>(b) << 56;
            for (int bit = 0; bit < 8; ++bit)
                crc = crc & 0x8000000000000000ull ? (crc << 1) ^ kCrc64Poly : crc << 1;
            Table[0][b] = crc;
        }
        // Appending a zero byte shifts the earlier remainder by eight bits and folds the byte
        // pushed out back in through Table[0], so row k needs row k - 1 finished first.
        for (int k = 1; k < 8; ++k)
            for (uint32_t b = 0; b < 256; ++b)
                Table[k][b] = (Table[k - 1][b] << 8) ^ Table[0][Table[k - 1][b] >> 56];
    }
};

constexpr Crc64Tables kCrc64;

}  // namespace

uint32_t TRV_GetSignatureLength(uint32_t type)
{
    return type <= TRV_SIG_SHA512 ? kLengths[type] : 0;
}

int TRV_CalcBufferSignature(uint32_t type, const void* data, size_t length, uint8_t* digest,
                            uint32_t* digestLength)
{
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
        // zlib takes the length as a uInt, so a longer buffer goes in parts, each continuing from
        // the value before it.
        uInt part = length > UINT_MAX ? UINT_MAX : static_cast<uInt>(length);
        value = crc32(value, bytes, part);
        bytes += part;
        length -= part;
    }
    return static_cast<uint32_t>(value);
}

uint64_t TRV_CalcBufferCrc64(uint64_t crc, const void* data, size_t length)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    const auto& t = kCrc64.Table;
    while (length >= 8) {
        uint64_t word = 0;
        for (int i = 0; i < 8; ++i)
            word = (word << 8) | bytes[i];
        // The running crc lines up with these eight bytes, the first one uppermost. That byte has
        // seven more behind it, hence Table[7]; the last has none, hence Table[0].
        word ^= crc;
        crc = t[7][word >> 56] ^ t[6][(word >> 48) & 0xFF] ^ t[5][(word >> 40) & 0xFF] ^
              t[4][(word >> 32) & 0xFF] ^ t[3][(word >> 24) & 0xFF] ^ t[2][(word >> 16) & 0xFF] ^
              t[1][(word >> 8) & 0xFF] ^ t[0][word & 0xFF];
        bytes += 8;
        length -= 8;
    }
    while (length-- > 0)
        crc = t[0][(crc >> 56) ^ *bytes++] ^ (crc << 8);
    return crc;
}

int TRV_FormatSignature(const uint8_t* digest, uint32_t length, char* buffer, uint32_t capacity)
{
    if (!buffer || capacity == 0)
        return 0;
    static const char kHex[] = "0123456789ABCDEF";
    uint32_t out = 0;
    buffer[0] = '\0';
    for (uint32_t i = 0; i < length && digest; ++i) {
        // Two digits and the terminator must fit: capacity 5 takes two bytes, and a third returns
        // 0 with four digits left in the buffer.
        if (out + 2 >= capacity)
            return 0;
        buffer[out++] = kHex[digest[i] >> 4];
        buffer[out++] = kHex[digest[i] & 0x0F];
        buffer[out] = '\0';
    }
    return 1;
}
