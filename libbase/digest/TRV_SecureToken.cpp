#include "digest/TRV_SecureToken.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <vector>

namespace {

std::string HexOfBytes(const unsigned char* data, size_t size)
{
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (size_t i = 0; i < size; ++i) {
        out += kHex[data[i] >> 4];
        out += kHex[data[i] & 15];
    }
    return out;
}

}  // namespace

std::string TRV_RandomHex(size_t bytes)
{
    std::vector<unsigned char> buffer(bytes);
    if (bytes == 0 || RAND_bytes(buffer.data(), static_cast<int>(bytes)) != 1)
        return std::string();
    return HexOfBytes(buffer.data(), bytes);
}

std::string TRV_HmacSha256Hex(const std::string& key, const std::string& data)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
              reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest, &length))
        return std::string();
    return HexOfBytes(digest, length);
}

int TRV_ConstantTimeEquals(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return 0;
    if (a.empty())
        return 1;
    return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0 ? 1 : 0;
}
