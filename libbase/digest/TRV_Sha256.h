// A running SHA-256 computation (FIPS 180-4) and its keyed form, HMAC-SHA-256
// (RFC 2104), in the program's own code: the seal of the configuration files
// that every start checks needs no cryptography library loaded. The whole
// state lies in the object, so a copy carries on from the same state; the
// destructor wipes it. One thread uses an object at a time.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t TRV_SHA256_DIGEST_LENGTH = 32;
constexpr size_t TRV_SHA256_BLOCK_LENGTH = 64;

class TRV_Sha256 {
public:
    TRV_Sha256() { Init(); }
    TRV_Sha256(const TRV_Sha256&) = default;
    TRV_Sha256& operator=(const TRV_Sha256&) = default;
    ~TRV_Sha256();

    // Starts a new computation.
    void Init();
    // Adds bytes (a null pointer only with length 0).
    void Update(const void* data, size_t length);
    // Ends the computation: the 32 digest bytes into digest. The object is
    // then started again.
    void Finish(uint8_t digest[TRV_SHA256_DIGEST_LENGTH]);

    // The digest of one buffer.
    static void Digest(const void* data, size_t length, uint8_t digest[TRV_SHA256_DIGEST_LENGTH]);
    // HMAC-SHA-256 of one buffer under the key (a key longer than a block is
    // hashed first, as the standard says).
    static void Hmac(const void* key, size_t keyLength, const void* data, size_t length,
                     uint8_t mac[TRV_SHA256_DIGEST_LENGTH]);

private:
    void Compress(const uint8_t* blocks, size_t count);

    uint32_t m_State[8];
    uint64_t m_Length;  // bytes added
    uint8_t m_Buffer[TRV_SHA256_BLOCK_LENGTH];
    uint32_t m_Used;  // bytes of m_Buffer waiting for a whole block
};
