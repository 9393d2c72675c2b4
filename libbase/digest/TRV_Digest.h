// TRV_Digest: one running signature computation of a type of
// TRV_Signature.h (OpenSSL EVP digests, zlib's CRC32, our CRC64). Init starts it,
// Update adds data, Finish gives the digest; Init may start it again. One
// object per computation and thread; not copyable.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/TRV_Object.h"

class TRV_Digest : public TRV_Object {
public:
    TRV_Digest();
    ~TRV_Digest() override;
    TRV_Digest(const TRV_Digest&) = delete;
    TRV_Digest& operator=(const TRV_Digest&) = delete;

    // Starts a computation of the type; 0 for an unknown code or when the
    // digest cannot be set up.
    int Init(uint32_t type);
    int Update(const void* data, size_t length);
    // The digest into digest (at least TRV_SIG_MAX_LENGTH bytes) and its
    // length; the object must be started again before further use.
    int Finish(uint8_t* digest, uint32_t* length);
    uint32_t GetType() const { return m_Type; }

private:
    void* m_Context = nullptr;  // EVP_MD_CTX
    uint32_t m_Type = 0xFFFFFFFFu;
    uint32_t m_Crc = 0;
    uint64_t m_Crc64 = 0;
    bool m_Started = false;
};
