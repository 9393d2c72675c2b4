#include "digest/TRV_Signature.h"

#include <zlib.h>

#include <climits>
#include <cstdio>

#include "digest/TRV_Digest.h"

namespace {

// Digest length of each type code; 0: not computed here.
const uint32_t kLengths[TRV_SIG_SHA512 + 1] = {32, 20, 16, 0, 4, 32, 64, 64};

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
        if (out + 2 >= capacity)
            return 0;
        buffer[out++] = kHex[digest[i] >> 4];
        buffer[out++] = kHex[digest[i] & 0x0F];
        buffer[out] = '\0';
    }
    return 1;
}
