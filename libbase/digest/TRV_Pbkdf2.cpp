/*
 * Derives key bytes from a password and salt by running HMAC-SHA256 many times. The password is
 * absorbed once into two hash states, inner and outer, and HmacFromStates continues from copies of
 * them in each round. Output is made in blocks of 32 bytes, each the XOR of all its rounds. The
 * buffers and states that depend on the password are wiped before returning.
 */
#include "digest/TRV_Pbkdf2.h"

#include <climits>
#include <cstring>

#include "digest/TRV_SecureToken.h"
#include "digest/TRV_Sha256.h"
#include "digest/private/TRV_CryptoApi.h"

// The library's low-level SHA-256 functions (deprecated in OpenSSL 3 in
// favour of EVP, whose contexts allocate on every copy) for this loop: they
// use the processor's SHA instructions, which the hundreds of thousands of
// rounds of a derivation want.
namespace {

constexpr size_t kBlockSize = TRV_SHA256_BLOCK_LENGTH;
constexpr size_t kHashSize = TRV_SHA256_DIGEST_LENGTH;

// HMAC of the data from the key's prepared states: H(opad | H(ipad | data)).
int HmacFromStates(const TRV_CryptoApi& crypto, const SHA256_CTX& inner, const SHA256_CTX& outer,
                   const unsigned char* data, size_t length, const unsigned char* more, size_t moreLength,
                   unsigned char digest[kHashSize])
{
    // Working on a copy leaves the prepared states intact for the next round. The data is absorbed
    // before digest is written, so both may be the same buffer, as the round loop uses them.
    SHA256_CTX context = inner;
    int ok = crypto.SHA256_Update(&context, data, length) &&
             (moreLength == 0 || crypto.SHA256_Update(&context, more, moreLength)) &&
             crypto.SHA256_Final(digest, &context);
    context = outer;
    ok = ok && crypto.SHA256_Update(&context, digest, kHashSize) && crypto.SHA256_Final(digest, &context);
    TRV_SecureCleanse(&context, sizeof(context));
    return ok;
}

}  // namespace

int TRV_Pbkdf2Sha256(const void* password, size_t passwordLength, const void* salt, size_t saltLength,
                     uint32_t iterations, unsigned char* out, size_t outLength)
{
    // The output buffer is left untouched when these checks fail.
    if (!out || iterations == 0 || iterations > INT_MAX || (!password && passwordLength) || (!salt && saltLength))
        return 0;
    // The HMAC key block: a key longer than a block is hashed first.
    const TRV_CryptoApi& crypto = TRV_Crypto();
    // The zero fill is the padding HMAC requires for a short key. A password of 100 bytes becomes
    // its 32-byte hash and 32 zeros.
    unsigned char key[kBlockSize] = {};
    if (passwordLength > kBlockSize)
        TRV_Sha256::Digest(password, passwordLength, key);
    else if (passwordLength)
        memcpy(key, password, passwordLength);
    unsigned char pad[kBlockSize];
    SHA256_CTX inner, outer;
    for (size_t i = 0; i < kBlockSize; ++i)
        pad[i] = key[i] ^ 0x36;
    // Absorbing the pads here spares two compressions per round: a 32-byte input then costs two,
    // not four.
    int ok = crypto.SHA256_Init(&inner) && crypto.SHA256_Update(&inner, pad, kBlockSize);
    for (size_t i = 0; i < kBlockSize; ++i)
        pad[i] = key[i] ^ 0x5c;
    ok = ok && crypto.SHA256_Init(&outer) && crypto.SHA256_Update(&outer, pad, kBlockSize);

    unsigned char u[kHashSize], t[kHashSize];
    size_t done = 0;
    // Block numbers start at 1 and enter the hash as four big-endian bytes, so block 1 is 00 00 00
    // 01.
    for (uint32_t block = 1; ok && done < outLength; ++block) {
        const unsigned char counter[4] = {static_cast<unsigned char>(block >> 24),
                                          static_cast<unsigned char>(block >> 16),
                                          static_cast<unsigned char>(block >> 8), static_cast<unsigned char>(block)};
        ok = HmacFromStates(crypto, inner, outer, static_cast<const unsigned char*>(salt), saltLength, counter,
                            sizeof(counter), u);
        memcpy(t, u, kHashSize);
        // The first HMAC above counts as a round, so 3 iterations run this loop twice and give U1
        // ^ U2 ^ U3.
        for (uint32_t round = 1; ok && round < iterations; ++round) {
            ok = HmacFromStates(crypto, inner, outer, u, kHashSize, nullptr, 0, u);
            for (size_t i = 0; i < kHashSize; ++i)
                t[i] ^= u[i];
        }
        // The last block may be cut: 40 bytes take 32 from block 1 and 8 from block 2.
        const size_t part = outLength - done < kHashSize ? outLength - done : kHashSize;
        memcpy(out + done, t, part);
        done += part;
    }
    TRV_SecureCleanse(key, sizeof(key));
    TRV_SecureCleanse(pad, sizeof(pad));
    // These states can stand in for the password in any HMAC, so they are wiped like the key
    // itself.
    TRV_SecureCleanse(&inner, sizeof(inner));
    TRV_SecureCleanse(&outer, sizeof(outer));
    TRV_SecureCleanse(u, sizeof(u));
    TRV_SecureCleanse(t, sizeof(t));
    // Blocks already written are erased, so a failure leaves no partial key that could be mistaken
    // for a result.
    if (!ok)
        TRV_SecureCleanse(out, outLength);
    return ok;
}
