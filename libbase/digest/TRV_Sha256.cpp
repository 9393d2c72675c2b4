/*
 * Computes SHA-256 and HMAC-SHA256 without an outside library. Update feeds whole blocks to
 * Compress and keeps the remainder in m_Buffer; Finish pads that remainder, writes the digest and
 * returns the object to its start state. Digest and Hmac wrap this sequence for data held in one
 * piece. An object carries its running state between calls, so one object must not be used by two
 * threads at once.
 */
#include "digest/TRV_Sha256.h"

#include <cstring>

#include "digest/TRV_SecureToken.h"

namespace {

// The first 32 bits of the fractional parts of the cube roots of the first
// 64 primes.
constexpr uint32_t kRoundConstants[64] = {
    0x428a2f98u, 0x71374491u, 0xb5c0fbcfu, 0xe9b5dba5u, 0x3956c25bu, 0x59f111f1u, 0x923f82a4u, 0xab1c5ed5u,
    0xd807aa98u, 0x12835b01u, 0x243185beu, 0x550c7dc3u, 0x72be5d74u, 0x80deb1feu, 0x9bdc06a7u, 0xc19bf174u,
    0xe49b69c1u, 0xefbe4786u, 0x0fc19dc6u, 0x240ca1ccu, 0x2de92c6fu, 0x4a7484aau, 0x5cb0a9dcu, 0x76f988dau,
    0x983e5152u, 0xa831c66du, 0xb00327c8u, 0xbf597fc7u, 0xc6e00bf3u, 0xd5a79147u, 0x06ca6351u, 0x14292967u,
    0x27b70a85u, 0x2e1b2138u, 0x4d2c6dfcu, 0x53380d13u, 0x650a7354u, 0x766a0abbu, 0x81c2c92eu, 0x92722c85u,
    0xa2bfe8a1u, 0xa81a664bu, 0xc24b8b70u, 0xc76c51a3u, 0xd192e819u, 0xd6990624u, 0xf40e3585u, 0x106aa070u,
    0x19a4c116u, 0x1e376c08u, 0x2748774cu, 0x34b0bcb5u, 0x391c0cb3u, 0x4ed8aa4au, 0x5b9cca4fu, 0x682e6ff3u,
    0x748f82eeu, 0x78a5636fu, 0x84c87814u, 0x8cc70208u, 0x90befffau, 0xa4506cebu, 0xbef9a3f7u, 0xc67178f2u,
};

// The first 32 bits of the fractional parts of the square roots of the
// first 8 primes.
constexpr uint32_t kInitialState[8] = {0x6a09e667u, 0xbb67ae85u, 0x3c6ef372u, 0xa54ff53au,
                                       0x510e527fu, 0x9b05688cu, 0x1f83d9abu, 0x5be0cd19u};

// bits must lie between 1 and 31, as a shift by 32 is undefined for this type.
constexpr uint32_t RotateRight(uint32_t value, int bits)
{
    return (value >> bits) | (value << (32 - bits));
}

// Assembles the word by shifts, so neither the host's byte order nor the alignment matters: 61 62
// 63 80 gives 0x61626380.
uint32_t ReadBigEndian(const uint8_t* bytes)
{
    return (static_cast<uint32_t>(bytes[0]) << 24) | (static_cast<uint32_t>(bytes[1]) << 16) |
           (static_cast<uint32_t>(bytes[2]) << 8) | static_cast<uint32_t>(bytes[3]);
}

}  // namespace

TRV_Sha256::~TRV_Sha256()
{
    // The state and buffer can reveal what was hashed, such as a key, so the whole object is
    // wiped.
    TRV_SecureCleanse(this, sizeof(*this));
}

void TRV_Sha256::Init()
{
    memcpy(m_State, kInitialState, sizeof(m_State));
    m_Length = 0;
    m_Used = 0;
}

void TRV_Sha256::Compress(const uint8_t* blocks, size_t count)
{
    uint32_t w[64];
    for (; count > 0; --count, blocks += TRV_SHA256_BLOCK_LENGTH) {
        for (int t = 0; t < 16; ++t)
            w[t] = ReadBigEndian(blocks + 4 * t);
        // Stretches the block's 16 words to 64, each made from words 2, 7, 15 and 16 places back.
        // The sums wrap modulo 2^32, as the algorithm requires.
        for (int t = 16; t < 64; ++t) {
            const uint32_t s0 = RotateRight(w[t - 15], 7) ^ RotateRight(w[t - 15], 18) ^ (w[t - 15] >> 3);
            const uint32_t s1 = RotateRight(w[t - 2], 17) ^ RotateRight(w[t - 2], 19) ^ (w[t - 2] >> 10);
            w[t] = w[t - 16] + s0 + w[t - 7] + s1;
        }
        uint32_t a = m_State[0], b = m_State[1], c = m_State[2], d = m_State[3];
        uint32_t e = m_State[4], f = m_State[5], g = m_State[6], h = m_State[7];
        for (int t = 0; t < 64; ++t) {
            const uint32_t sum1 = RotateRight(e, 6) ^ RotateRight(e, 11) ^ RotateRight(e, 25);
            const uint32_t choose = (e & f) ^ (~e & g);
            const uint32_t t1 = h + sum1 + choose + kRoundConstants[t] + w[t];
            const uint32_t sum0 = RotateRight(a, 2) ^ RotateRight(a, 13) ^ RotateRight(a, 22);
            const uint32_t majority = (a & b) ^ (a & c) ^ (b & c);
            const uint32_t t2 = sum0 + majority;
            // The order matters: each variable is passed on before it is overwritten, and a comes
            // last because b needs its old value.
            h = g;
            g = f;
            f = e;
            e = d + t1;
            d = c;
            c = b;
            b = a;
            a = t1 + t2;
        }
        // The block's result is added to the state, not stored over it, which chains each block to
        // those before it.
        m_State[0] += a;
        m_State[1] += b;
        m_State[2] += c;
        m_State[3] += d;
        m_State[4] += e;
        m_State[5] += f;
        m_State[6] += g;
        m_State[7] += h;
    }
    TRV_SecureCleanse(w, sizeof(w));
}

void TRV_Sha256::Update(const void* data, size_t length)
{
    // Also keeps a null pointer with zero length away from memcpy.
    if (length == 0)
        return;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    m_Length += length;
    // Between calls m_Used stays below 64. If 100 bytes come first, one block is compressed and 36
    // bytes wait; 30 more then fill the buffer with 28, compress it and leave 2.
    if (m_Used > 0) {
        const size_t take = length < TRV_SHA256_BLOCK_LENGTH - m_Used ? length : TRV_SHA256_BLOCK_LENGTH - m_Used;
        memcpy(m_Buffer + m_Used, bytes, take);
        m_Used += static_cast<uint32_t>(take);
        bytes += take;
        length -= take;
        if (m_Used < TRV_SHA256_BLOCK_LENGTH)
            return;
        Compress(m_Buffer, 1);
        m_Used = 0;
    }
    const size_t whole = length / TRV_SHA256_BLOCK_LENGTH;
    // Whole blocks are compressed straight from the caller's memory, without passing through
    // m_Buffer.
    if (whole > 0) {
        Compress(bytes, whole);
        bytes += whole * TRV_SHA256_BLOCK_LENGTH;
        length -= whole * TRV_SHA256_BLOCK_LENGTH;
    }
    if (length > 0) {
        memcpy(m_Buffer, bytes, length);
        m_Used = static_cast<uint32_t>(length);
    }
}

void TRV_Sha256::Finish(uint8_t digest[TRV_SHA256_DIGEST_LENGTH])
{
    // The message, a one bit, zeros up to 8 bytes short of a block's end,
    // then the message's length in bits, most significant byte first.
    const uint64_t bits = m_Length * 8;
    // There is always room for this byte, since Update never leaves a full buffer.
    m_Buffer[m_Used++] = 0x80;
    // The length needs the last 8 bytes. A message of 55 bytes has m_Used at 56 here and fits one
    // block; one of 56 bytes has 57 and needs a second.
    if (m_Used > TRV_SHA256_BLOCK_LENGTH - 8) {
        memset(m_Buffer + m_Used, 0, TRV_SHA256_BLOCK_LENGTH - m_Used);
        Compress(m_Buffer, 1);
        m_Used = 0;
    }
    memset(m_Buffer + m_Used, 0, TRV_SHA256_BLOCK_LENGTH - 8 - m_Used);
    // For a 3-byte message bits is 24, so the last byte is 0x18 and the seven before it are 0.
    for (int i = 0; i < 8; ++i)
        m_Buffer[TRV_SHA256_BLOCK_LENGTH - 8 + i] = static_cast<uint8_t>(bits >> (56 - 8 * i));
    Compress(m_Buffer, 1);
    for (int i = 0; i < 8; ++i) {
        digest[4 * i] = static_cast<uint8_t>(m_State[i] >> 24);
        digest[4 * i + 1] = static_cast<uint8_t>(m_State[i] >> 16);
        digest[4 * i + 2] = static_cast<uint8_t>(m_State[i] >> 8);
        digest[4 * i + 3] = static_cast<uint8_t>(m_State[i]);
    }
    TRV_SecureCleanse(m_Buffer, sizeof(m_Buffer));
    // Makes the object ready for another message; Hmac relies on this to use one object for both
    // of its passes.
    Init();
}

void TRV_Sha256::Digest(const void* data, size_t length, uint8_t digest[TRV_SHA256_DIGEST_LENGTH])
{
    TRV_Sha256 sha;
    sha.Update(data, length);
    sha.Finish(digest);
}

void TRV_Sha256::Hmac(const void* key, size_t keyLength, const void* data, size_t length,
                      uint8_t mac[TRV_SHA256_DIGEST_LENGTH])
{
    // The zero fill pads a short key to a full block. A key of exactly 64 bytes is used as it is;
    // a longer one is replaced by its 32-byte hash.
    uint8_t block[TRV_SHA256_BLOCK_LENGTH] = {};
    if (keyLength > TRV_SHA256_BLOCK_LENGTH)
        Digest(key, keyLength, block);
    else if (keyLength > 0)
        memcpy(block, key, keyLength);
    uint8_t pad[TRV_SHA256_BLOCK_LENGTH];
    uint8_t inner[TRV_SHA256_DIGEST_LENGTH];
    TRV_Sha256 sha;
    // The inner pass hashes the key XOR 0x36 followed by the data; the outer pass hashes the key
    // XOR 0x5c followed by the inner digest.
    for (size_t i = 0; i < sizeof(pad); ++i)
        pad[i] = block[i] ^ 0x36;
    sha.Update(pad, sizeof(pad));
    sha.Update(data, length);
    sha.Finish(inner);
    for (size_t i = 0; i < sizeof(pad); ++i)
        pad[i] = block[i] ^ 0x5c;
    sha.Update(pad, sizeof(pad));
    sha.Update(inner, sizeof(inner));
    // Written only after key and data have been read, so mac may overlap either of them.
    sha.Finish(mac);
    TRV_SecureCleanse(block, sizeof(block));
    TRV_SecureCleanse(pad, sizeof(pad));
    TRV_SecureCleanse(inner, sizeof(inner));
}
