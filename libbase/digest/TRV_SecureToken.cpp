/*
 * Draws random bytes from the kernel, writes bytes as hexadecimal, and compares and wipes secrets.
 * The text functions build on the raw ones: TRV_RandomHex on TRV_RandomBytes,
 * TRV_ConstantTimeEquals on TRV_SecureEquals. No state is kept between calls.
 */
#include "digest/TRV_SecureToken.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include <sys/random.h>

#include "digest/TRV_Sha256.h"

namespace {

std::string HexOfBytes(const unsigned char* data, size_t size)
{
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (size_t i = 0; i < size; ++i) {
        // High half first: 0x4f gives '4', then 'f'.
        out += kHex[data[i] >> 4];
        out += kHex[data[i] & 15];
    }
    return out;
}

}  // namespace

int TRV_RandomBytes(void* data, size_t length)
{
    unsigned char* next = static_cast<unsigned char*>(data);
    while (length > 0) {
        // getrandom may return fewer bytes than asked or be interrupted by a signal, so the loop
        // continues until the buffer is full. After a failure the buffer may be partly filled and
        // must not be used.
        const ssize_t got = getrandom(next, length, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return 0;
        next += got;
        length -= static_cast<size_t>(got);
    }
    return 1;
}

std::string TRV_RandomHex(size_t bytes)
{
    std::vector<unsigned char> buffer(bytes);
    if (bytes == 0 || !TRV_RandomBytes(buffer.data(), bytes))
        return std::string();
    return HexOfBytes(buffer.data(), bytes);
}

std::string TRV_HmacSha256Hex(const std::string& key, const std::string& data)
{
    uint8_t digest[TRV_SHA256_DIGEST_LENGTH];
    TRV_Sha256::Hmac(key.data(), key.size(), data.data(), data.size(), digest);
    return HexOfBytes(digest, sizeof(digest));
}

int TRV_ConstantTimeEquals(const std::string& a, const std::string& b)
{
    // Guards the reads below, since TRV_SecureEquals takes one length for both buffers.
    if (a.size() != b.size())
        return 0;
    return TRV_SecureEquals(a.data(), b.data(), a.size());
}

int TRV_SecureEquals(const void* a, const void* b, size_t length)
{
    // Every byte is read and folded in, whatever the earlier ones gave; the
    // volatile reads keep the compiler from stopping at the first difference.
    const volatile unsigned char* x = static_cast<const volatile unsigned char*>(a);
    const volatile unsigned char* y = static_cast<const volatile unsigned char*>(b);
    // A bit once set stays set: 0x41 against 0x43 leaves 0x02 whatever follows. A length of 0
    // compares as equal.
    unsigned char difference = 0;
    for (size_t i = 0; i < length; ++i)
        difference |= static_cast<unsigned char>(x[i] ^ y[i]);
    return difference == 0 ? 1 : 0;
}

void TRV_SecureCleanse(void* data, size_t length)
{
    // Lets callers pass the data of an empty vector, which may be null.
    if (data && length)
        explicit_bzero(data, length);
}
