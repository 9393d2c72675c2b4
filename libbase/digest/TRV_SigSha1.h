// A running SHA-1 computation (FIPS 180-4) whose whole state lies in the
// object: a copy carries on from the same state, so callers can fork a
// digest. Used for input-set and result-set signatures, not for security.
// One thread uses an object at a time.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/TRV_Object.h"

constexpr uint32_t TRV_SHA1_DIGEST_LENGTH = 20;

class TRV_SigSha1 : public TRV_Object {
public:
    TRV_SigSha1();
    TRV_SigSha1(const TRV_SigSha1&) = default;
    TRV_SigSha1& operator=(const TRV_SigSha1&) = default;
    ~TRV_SigSha1() override;

    // Starts a new computation (Reset does the same); 1.
    int Init();
    int Reset() { return Init(); }
    // Adds bytes; a null pointer with length 0 adds nothing. 0 after Finish
    // (Init starts again).
    int Update(const void* data, size_t length);
    // Adds a text without its terminator.
    int Update(const char* text);
    // Ends the computation; the digest is then available. 1, or 0 when
    // already finished.
    int Finish();
    // The 20 digest bytes after Finish, else null.
    const uint8_t* GetDigest() const { return m_Finished ? m_Digest : nullptr; }
    // The digest as 40 lower-case hexadecimal digits; 0 (empty) before
    // Finish or when the buffer is shorter than 41.
    int BuildSigString(char* buffer, uint32_t capacity) const;

private:
    void ProcessBlock(const uint8_t* block);

    uint32_t m_State[5];
    uint64_t m_Length;  // bytes added
    uint8_t m_Buffer[64];
    uint32_t m_BufferLength;
    int32_t m_Finished;
    uint8_t m_Digest[TRV_SHA1_DIGEST_LENGTH];
};
