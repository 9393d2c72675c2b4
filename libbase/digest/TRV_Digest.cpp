/*
 * Computes a signature piece by piece with one of three engines: zlib's CRC32, a running 64-bit
 * CRC, or an OpenSSL context for the other types. The constructor makes the context, Init selects
 * the engine, and Update and Finish branch on the type it stored. m_Started guards the order of
 * calls: both give 0 until an Init has succeeded, and Finish ends the run.
 */
#include "digest/TRV_Digest.h"

#include <zlib.h>

#include <climits>

#include "digest/TRV_Signature.h"
#include "digest/private/TRV_CryptoApi.h"

namespace {

// The algorithm of a type, fetched once for the process (an implicit fetch
// at every Init would cost a lookup per file).
const EVP_MD* GetAlgorithm(uint32_t type)
{
    // Built on the first call by the static below, which C++ initializes once even when threads
    // race. The CRC types have no entry and stay null, as does a digest whose fetch failed; Init
    // turns that null into 0.
    struct Algorithms {
        const EVP_MD* ByType[TRV_SIG_SHA512 + 1] = {};
        Algorithms()
        {
            const TRV_CryptoApi& crypto = TRV_Crypto();
            ByType[TRV_SIG_SHA256] = crypto.EVP_MD_fetch(nullptr, "SHA256", nullptr);
            ByType[TRV_SIG_SHA1] = crypto.EVP_MD_fetch(nullptr, "SHA1", nullptr);
            ByType[TRV_SIG_MD5] = crypto.EVP_MD_fetch(nullptr, "MD5", nullptr);
            ByType[TRV_SIG_BLAKE2S] = crypto.EVP_MD_fetch(nullptr, "BLAKE2S-256", nullptr);
            ByType[TRV_SIG_BLAKE2B] = crypto.EVP_MD_fetch(nullptr, "BLAKE2B-512", nullptr);
            ByType[TRV_SIG_SHA512] = crypto.EVP_MD_fetch(nullptr, "SHA512", nullptr);
        }
    };
    static const Algorithms algorithms;
    return type <= TRV_SIG_SHA512 ? algorithms.ByType[type] : nullptr;
}

}  // namespace

TRV_Digest::TRV_Digest()
{
    m_Context = TRV_Crypto().EVP_MD_CTX_new();
    SetObjectValid(m_Context ? 1 : 0);
}

TRV_Digest::~TRV_Digest()
{
    TRV_Crypto().EVP_MD_CTX_free(static_cast<EVP_MD_CTX*>(m_Context));
}

int TRV_Digest::Init(uint32_t type)
{
    // Cleared first, so that after a failed restart Update refuses data instead of continuing the
    // earlier computation.
    m_Started = false;
    m_Type = type;
    if (type == TRV_SIG_CRC32) {
        m_Crc = static_cast<uint32_t>(crc32(0L, Z_NULL, 0));
        m_Started = true;
        return 1;
    }
    if (type == TRV_SIG_CRC64) {
        m_Crc64 = 0;
        m_Started = true;
        return 1;
    }
    const EVP_MD* algorithm = GetAlgorithm(type);
    if (!algorithm || !m_Context)
        return 0;
    if (TRV_Crypto().EVP_DigestInit_ex2(static_cast<EVP_MD_CTX*>(m_Context), algorithm, nullptr) != 1)
        return 0;
    m_Started = true;
    return 1;
}

int TRV_Digest::Update(const void* data, size_t length)
{
    if (!m_Started)
        return 0;
    // An empty piece succeeds before data is looked at, so its pointer may be null.
    if (length == 0)
        return 1;
    if (m_Type == TRV_SIG_CRC32) {
        m_Crc = TRV_CalcBufferCrc(m_Crc, data, length);
        return 1;
    }
    if (m_Type == TRV_SIG_CRC64) {
        m_Crc64 = TRV_CalcBufferCrc64(m_Crc64, data, length);
        return 1;
    }
    return TRV_Crypto().EVP_DigestUpdate(static_cast<EVP_MD_CTX*>(m_Context), data, length) == 1 ? 1 : 0;
}

int TRV_Digest::Finish(uint8_t* digest, uint32_t* length)
{
    if (!m_Started || !digest)
        return 0;
    // Cleared before the outcome is known: a finalized context takes no more data, so even a
    // failed Finish needs a new Init.
    m_Started = false;
    if (m_Type == TRV_SIG_CRC32) {
        // Highest byte first, whatever the machine's byte order: 0xCBF43926 becomes CB F4 39 26.
        digest[0] = static_cast<uint8_t>(m_Crc >> 24);
        digest[1] = static_cast<uint8_t>(m_Crc >> 16);
        digest[2] = static_cast<uint8_t>(m_Crc >> 8);
        digest[3] = static_cast<uint8_t>(m_Crc);
        if (length)
            *length = 4;
        return 1;
    }
    if (m_Type == TRV_SIG_CRC64) {
        // The same order for eight bytes: the shift falls from 56 at i = 0 to 0 at i = 7.
        for (int i = 0; i < 8; ++i)
            digest[i] = static_cast<uint8_t>(m_Crc64 >> (56 - 8 * i));
        if (length)
            *length = 8;
        return 1;
    }
    unsigned int size = 0;
    if (TRV_Crypto().EVP_DigestFinal_ex(static_cast<EVP_MD_CTX*>(m_Context), digest, &size) != 1)
        return 0;
    if (length)
        *length = size;
    return 1;
}
