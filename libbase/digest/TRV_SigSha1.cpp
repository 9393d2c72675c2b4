/*
 * Computes SHA-1 piece by piece inside one object. Update gathers input in a 64-byte buffer and
 * hands each full buffer to ProcessBlock, which folds it into the five state words; Finish pads
 * the rest, folds it in and writes out the digest. The m_Finished flag orders the calls: Update
 * and Finish refuse once it is set, BuildSigString refuses until it is, and Init clears it.
 */
#include "digest/TRV_SigSha1.h"

#include <cstdio>
#include <cstring>

namespace {

// bits must stay within 1 to 31, since shifting a 32-bit value by 32 is undefined; the callers
// here pass 1, 5 and 30.
uint32_t Rotate(uint32_t value, int bits)
{
    return (value << bits) | (value >> (32 - bits));
}

}  // namespace

TRV_SigSha1::TRV_SigSha1()
{
    Init();
    SetObjectValid(1);
}

TRV_SigSha1::~TRV_SigSha1() = default;

int TRV_SigSha1::Init()
{
    m_State[0] = 0x67452301u;
    m_State[1] = 0xEFCDAB89u;
    m_State[2] = 0x98BADCFEu;
    m_State[3] = 0x10325476u;
    m_State[4] = 0xC3D2E1F0u;
    m_Length = 0;
    memset(m_Buffer, 0, sizeof(m_Buffer));
    m_BufferLength = 0;
    m_Finished = 0;
    memset(m_Digest, 0, sizeof(m_Digest));
    return 1;
}

void TRV_SigSha1::ProcessBlock(const uint8_t* block)
{
    uint32_t w[80];
    for (int i = 0; i < 16; ++i) {
        // SHA-1 reads its words big-endian; putting them together byte by byte gives the same
        // value on any host and needs no alignment of block.
        w[i] = (static_cast<uint32_t>(block[i * 4]) << 24) | (static_cast<uint32_t>(block[i * 4 + 1]) << 16) |
               (static_cast<uint32_t>(block[i * 4 + 2]) << 8) | static_cast<uint32_t>(block[i * 4 + 3]);
    }
    for (int i = 16; i < 80; ++i)
        w[i] = Rotate(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
    uint32_t a = m_State[0], b = m_State[1], c = m_State[2], d = m_State[3], e = m_State[4];
    for (int i = 0; i < 80; ++i) {
        uint32_t f, k;
        if (i < 20) {
            f = (b & c) | (~b & d);
            k = 0x5A827999u;
        } else if (i < 40) {
            f = b ^ c ^ d;
            k = 0x6ED9EBA1u;
        } else if (i < 60) {
            f = (b & c) | (b & d) | (c & d);
            k = 0x8F1BBCDCu;
        } else {
            f = b ^ c ^ d;
            k = 0xCA62C1D6u;
        }
        uint32_t temp = Rotate(a, 5) + f + e + k + w[i];
        e = d;
        d = c;
        c = Rotate(b, 30);
        b = a;
        a = temp;
    }
    m_State[0] += a;
    m_State[1] += b;
    m_State[2] += c;
    m_State[3] += d;
    m_State[4] += e;
}

int TRV_SigSha1::Update(const void* data, size_t length)
{
    if (m_Finished)
        return 0;
    if (!data || length == 0)
        return data || length == 0 ? 1 : 0;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    m_Length += length;
    while (length > 0) {
        size_t take = 64 - m_BufferLength;
        if (take > length)
            take = length;
        memcpy(m_Buffer + m_BufferLength, bytes, take);
        m_BufferLength += static_cast<uint32_t>(take);
        bytes += take;
        length -= take;
        // A full buffer is folded at once, so m_BufferLength is below 64 between calls: 100 bytes
        // on a fresh object fold one block and leave 36 waiting.
        if (m_BufferLength == 64) {
            ProcessBlock(m_Buffer);
            m_BufferLength = 0;
        }
    }
    return 1;
}

int TRV_SigSha1::Update(const char* text)
{
    return text ? Update(text, strlen(text)) : 0;
}

int TRV_SigSha1::Finish()
{
    if (m_Finished)
        return 0;
    const uint64_t bits = m_Length * 8;
    m_Buffer[m_BufferLength++] = 0x80;
    // The 8-byte length needs bytes 56 to 63. With 55 bytes waiting, the 0x80 marker makes 56 and
    // all fits; with 56 it makes 57, so this block is zero-filled and the length goes into one
    // more.
    if (m_BufferLength > 56) {
        memset(m_Buffer + m_BufferLength, 0, 64 - m_BufferLength);
        ProcessBlock(m_Buffer);
        m_BufferLength = 0;
    }
    memset(m_Buffer + m_BufferLength, 0, 56 - m_BufferLength);
    for (int i = 0; i < 8; ++i)
        m_Buffer[56 + i] = static_cast<uint8_t>(bits >> (56 - 8 * i));
    ProcessBlock(m_Buffer);
    for (int i = 0; i < 5; ++i) {
        m_Digest[i * 4] = static_cast<uint8_t>(m_State[i] >> 24);
        m_Digest[i * 4 + 1] = static_cast<uint8_t>(m_State[i] >> 16);
        m_Digest[i * 4 + 2] = static_cast<uint8_t>(m_State[i] >> 8);
        m_Digest[i * 4 + 3] = static_cast<uint8_t>(m_State[i]);
    }
    m_BufferLength = 0;
    m_Finished = 1;
    return 1;
}

int TRV_SigSha1::BuildSigString(char* buffer, uint32_t capacity) const
{
    if (!buffer || capacity == 0)
        return 0;
    buffer[0] = '\0';
    if (!m_Finished || capacity < 2 * TRV_SHA1_DIGEST_LENGTH + 1)
        return 0;
    // Each call writes two digits and a terminator that the next call overwrites; the last
    // terminator lands at index 40.
    for (uint32_t i = 0; i < TRV_SHA1_DIGEST_LENGTH; ++i)
        snprintf(buffer + 2 * i, 3, "%02x", m_Digest[i]);
    return 1;
}
