#include "digest/TRV_Pbkdf2.h"

#include <climits>
#include <cstring>

#include <openssl/crypto.h>
#include <openssl/sha.h>

// The low-level SHA-256 functions are deprecated in OpenSSL 3 in favour of
// EVP, whose contexts allocate on every copy; they are kept for this loop.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace {

constexpr size_t kBlockSize = 64;  // SHA-256's input block
constexpr size_t kHashSize = SHA256_DIGEST_LENGTH;

// HMAC of the data from the key's prepared states: H(opad | H(ipad | data)).
void HmacFromStates(const SHA256_CTX& inner, const SHA256_CTX& outer, const unsigned char* data, size_t length,
                    const unsigned char* more, size_t moreLength, unsigned char digest[kHashSize])
{
    SHA256_CTX context = inner;
    SHA256_Update(&context, data, length);
    if (moreLength)
        SHA256_Update(&context, more, moreLength);
    SHA256_Final(digest, &context);
    context = outer;
    SHA256_Update(&context, digest, kHashSize);
    SHA256_Final(digest, &context);
    OPENSSL_cleanse(&context, sizeof(context));
}

}  // namespace

int TRV_Pbkdf2Sha256(const void* password, size_t passwordLength, const void* salt, size_t saltLength,
                     uint32_t iterations, unsigned char* out, size_t outLength)
{
    if (!out || iterations == 0 || iterations > INT_MAX || (!password && passwordLength) || (!salt && saltLength))
        return 0;
    // The HMAC key block: a key longer than a block is hashed first.
    unsigned char key[kBlockSize] = {};
    if (passwordLength > kBlockSize)
        SHA256(static_cast<const unsigned char*>(password), passwordLength, key);
    else if (passwordLength)
        memcpy(key, password, passwordLength);
    unsigned char pad[kBlockSize];
    SHA256_CTX inner, outer;
    for (size_t i = 0; i < kBlockSize; ++i)
        pad[i] = key[i] ^ 0x36;
    SHA256_Init(&inner);
    SHA256_Update(&inner, pad, kBlockSize);
    for (size_t i = 0; i < kBlockSize; ++i)
        pad[i] = key[i] ^ 0x5c;
    SHA256_Init(&outer);
    SHA256_Update(&outer, pad, kBlockSize);

    unsigned char u[kHashSize], t[kHashSize];
    size_t done = 0;
    for (uint32_t block = 1; done < outLength; ++block) {
        const unsigned char counter[4] = {static_cast<unsigned char>(block >> 24),
                                          static_cast<unsigned char>(block >> 16),
                                          static_cast<unsigned char>(block >> 8), static_cast<unsigned char>(block)};
        HmacFromStates(inner, outer, static_cast<const unsigned char*>(salt), saltLength, counter, sizeof(counter),
                       u);
        memcpy(t, u, kHashSize);
        for (uint32_t round = 1; round < iterations; ++round) {
            HmacFromStates(inner, outer, u, kHashSize, nullptr, 0, u);
            for (size_t i = 0; i < kHashSize; ++i)
                t[i] ^= u[i];
        }
        const size_t part = outLength - done < kHashSize ? outLength - done : kHashSize;
        memcpy(out + done, t, part);
        done += part;
    }
    OPENSSL_cleanse(key, sizeof(key));
    OPENSSL_cleanse(pad, sizeof(pad));
    OPENSSL_cleanse(&inner, sizeof(inner));
    OPENSSL_cleanse(&outer, sizeof(outer));
    OPENSSL_cleanse(u, sizeof(u));
    OPENSSL_cleanse(t, sizeof(t));
    return 1;
}

#pragma GCC diagnostic pop
