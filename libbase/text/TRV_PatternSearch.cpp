/*
 * Finds the lowest offset at which a byte pattern occurs in a block, either exactly or ignoring
 * ASCII case. Both public functions hand over to Find, which refuses unusable arguments, gives a
 * one-byte exact pattern to memchr, and otherwise carries one position index through ever narrower
 * loops: AVX2, SSE2, then single bytes. Each loop takes over at the position where the wider one
 * stopped and scans upward, so the first hit is the answer. The only shared state is a processor
 * flag set at program start.
 */
#include "text/TRV_PatternSearch.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define TRV_PATTERN_AVX2 1
#endif

// Both searches filter candidate positions by the pattern's first and last
// bytes, 128 positions at a time where the processor has AVX2 (else
// sixteen), and compare the bytes between only for the positions that pass:
// on text, few positions pass both tests.

namespace {

// Setting 0x20 maps both cases of a letter into 'a'..'z' and nothing else: '[' (0x5B) becomes
// 0x7B, just above 'z', '@' (0x40) becomes 0x60, just below 'a', and bytes from 0x80 up stay above
// the range.
inline bool IsAsciiLetter(unsigned char c)
{
    return (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
}

// The letter test is what keeps '[' and '{' different, since they too differ only in the bit 0x20.
inline unsigned char FoldCase(unsigned char c)
{
    return IsAsciiLetter(c) ? static_cast<unsigned char>(c | 0x20) : c;
}

// The bits a comparison sets before testing a byte: 0x20 folds the case of
// a letter (only 'A' and 'a' give 'a' | 0x20), 0 keeps any other byte exact.
inline unsigned char FoldBits(unsigned char c, bool noCase)
{
    return noCase && IsAsciiLetter(c) ? 0x20 : 0;
}

inline bool EqualBytes(const unsigned char* a, const unsigned char* b, size_t length, bool noCase)
{
    // memcmp does not stop at zero bytes, so blocks with embedded zeros compare in full.
    if (!noCase)
        return memcmp(a, b, length) == 0;
    for (size_t i = 0; i < length; ++i) {
        if (FoldCase(a[i]) != FoldCase(b[i]))
            return false;
    }
    return true;
}

#if defined(TRV_PATTERN_AVX2)
// The candidates of one 32-position block (bits of mask, positions from
// base): 1 with the first that matches in *position.
inline int FirstMatch(unsigned mask, size_t base, const unsigned char* data, const unsigned char* pat,
                      size_t patternLength, bool noCase, size_t* position)
{
    // Takes the set bits from the lowest up, so the earliest position is tried first: mask 0b10100
    // gives base + 2, then base + 4. The loop condition also keeps zero away from __builtin_ctz,
    // whose result is undefined for it.
    while (mask) {
        size_t hit = base + static_cast<size_t>(__builtin_ctz(mask));
        // One or two bytes are already settled by the first and last byte tests. The length check
        // must come first, because patternLength - 2 would wrap to a huge size for a one-byte
        // pattern.
        if (patternLength <= 2 || EqualBytes(data + hit + 1, pat + 1, patternLength - 2, noCase)) {
            *position = hit;
            return 1;
        }
        mask &= mask - 1;
    }
    return 0;
}

// The positions of 32 from p whose first and last bytes are the pattern's.
template <bool NoCase>
__attribute__((target("avx2"), always_inline)) inline __m256i Candidates(const unsigned char* p, size_t last,
                                                                        __m256i firstVec, __m256i lastVec,
                                                                        __m256i firstFold, __m256i lastFold)
{
    __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    // Byte k of this load is the last byte of a match starting at p + k. The callers' bound i + 32
    // <= end keeps it inside the buffer, because end is length - last.
    __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + last));
    if constexpr (NoCase) {
        a = _mm256_or_si256(a, firstFold);
        b = _mm256_or_si256(b, lastFold);
    }
    // A byte of the result is 0xFF where both tests pass, so bit k of its movemask stands for
    // position p + k.
    return _mm256_and_si256(_mm256_cmpeq_epi8(a, firstVec), _mm256_cmpeq_epi8(b, lastVec));
}

// The filter over positions [*at, end), 128 at a time and then in blocks
// of 32: 1 with the match in *position, else 0 with *at at the first position
// not looked at. An exact search (NoCase false) leaves out the folding.
template <bool NoCase>
__attribute__((target("avx2"))) int FindAvx2(const unsigned char* data, size_t* at, size_t end,
                                              const unsigned char* pat, size_t patternLength, unsigned char first,
                                              unsigned char lastByte, unsigned char firstBits,
                                              unsigned char lastBits, size_t* position)
{
    const size_t last = patternLength - 1;
    const __m256i firstVec = _mm256_set1_epi8(static_cast<char>(first));
    const __m256i lastVec = _mm256_set1_epi8(static_cast<char>(lastByte));
    const __m256i firstFold = _mm256_set1_epi8(static_cast<char>(firstBits));
    const __m256i lastFold = _mm256_set1_epi8(static_cast<char>(lastBits));
    size_t i = *at;
    for (; i + 128 <= end; i += 128) {
        const __m256i block[4] = {
            Candidates<NoCase>(data + i, last, firstVec, lastVec, firstFold, lastFold),
            Candidates<NoCase>(data + i + 32, last, firstVec, lastVec, firstFold, lastFold),
            Candidates<NoCase>(data + i + 64, last, firstVec, lastVec, firstFold, lastFold),
            Candidates<NoCase>(data + i + 96, last, firstVec, lastVec, firstFold, lastFold),
        };
        const __m256i any =
            _mm256_or_si256(_mm256_or_si256(block[0], block[1]), _mm256_or_si256(block[2], block[3]));
        // One test dismisses all 128 positions when no block has a candidate.
        if (_mm256_testz_si256(any, any))
            continue;
        // The blocks must be taken in ascending order, or a later match could be reported before
        // an earlier one.
        for (size_t k = 0; k < 4; ++k) {
            if (FirstMatch(static_cast<unsigned>(_mm256_movemask_epi8(block[k])), i + 32 * k, data, pat,
                           patternLength, NoCase, position))
                return 1;
        }
    }
    // Fewer than 32 positions remain after this loop. With end = 200, the loop above covers 0 to
    // 127, this one 128 to 191, and the caller gets *at = 192 for the last eight.
    for (; i + 32 <= end; i += 32) {
        if (FirstMatch(static_cast<unsigned>(_mm256_movemask_epi8(Candidates<NoCase>(data + i, last, firstVec, lastVec, firstFold, lastFold))), i, data, pat, patternLength,
                       NoCase, position))
            return 1;
    }
    *at = i;
    return 0;
}

// Asked once, during static initialization. A search that runs before that reads false and takes
// the narrower loops, with the same result.
const bool kHasAvx2 = __builtin_cpu_supports("avx2");
#endif

int Find(const char* buffer, size_t length, const char* pattern, size_t patternLength, size_t* position,
         bool noCase)
{
    // Refusing a pattern longer than the buffer also keeps length - last below from wrapping.
    // *position is left untouched whenever the result is 0.
    if (!buffer || !pattern || patternLength == 0 || patternLength > length)
        return 0;
    const auto* data = reinterpret_cast<const unsigned char*>(buffer);
    const auto* pat = reinterpret_cast<const unsigned char*>(pattern);
    const size_t last = patternLength - 1;
    // For the pattern "Key" without case, both fold values are 0x20, first becomes 'k' and
    // lastByte 'y', and the buffer's bytes get the same bits before they are compared.
    const unsigned char firstBits = FoldBits(pat[0], noCase);
    const unsigned char lastBits = FoldBits(pat[last], noCase);
    const unsigned char first = pat[0] | firstBits;
    const unsigned char lastByte = pat[last] | lastBits;
    // Positions 0 .. end - 1 can start a match.
    const size_t end = length - last;
    size_t i = 0;

    // A caseless single byte goes on to the loops instead: last is then 0, and both filter tests
    // look at the same byte.
    if (!noCase && patternLength == 1) {
        const void* hit = memchr(data, pat[0], length);
        if (!hit)
            return 0;
        if (position)
            *position = static_cast<size_t>(static_cast<const unsigned char*>(hit) - data);
        return 1;
    }

#if defined(TRV_PATTERN_AVX2)
    // With fewer than 32 start positions the AVX2 loops would have no block to run on.
    if (kHasAvx2 && end >= 32) {
        size_t hit = 0;
        const int found = noCase ? FindAvx2<true>(data, &i, end, pat, patternLength, first, lastByte, firstBits,
                                                  lastBits, &hit)
                                 : FindAvx2<false>(data, &i, end, pat, patternLength, first, lastByte, firstBits,
                                                   lastBits, &hit);
        if (found) {
            if (position)
                *position = hit;
            return 1;
        }
    }
#endif
#if defined(__SSE2__)
    const __m128i firstVec = _mm_set1_epi8(static_cast<char>(first));
    const __m128i lastVec = _mm_set1_epi8(static_cast<char>(lastByte));
    const __m128i firstFold = _mm_set1_epi8(static_cast<char>(firstBits));
    const __m128i lastFold = _mm_set1_epi8(static_cast<char>(lastBits));
    // Runs on from the i that the AVX2 search left, or from 0 without it. In an exact search the
    // fold vectors are zero, so the OR changes nothing.
    for (; i + 16 <= end; i += 16) {
        __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + last));
        __m128i eq = _mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(a, firstFold), firstVec),
                                   _mm_cmpeq_epi8(_mm_or_si128(b, lastFold), lastVec));
        unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(eq));
        while (mask) {
            size_t at = i + static_cast<size_t>(__builtin_ctz(mask));
            if (patternLength <= 2 || EqualBytes(data + at + 1, pat + 1, patternLength - 2, noCase)) {
                if (position)
                    *position = at;
                return 1;
            }
            mask &= mask - 1;
        }
    }
#endif
    // Handles the positions too few for a vector, or all of them where no vector loop is built. It
    // compares the whole pattern, so short lengths need no special case here.
    for (; i < end; ++i) {
        if ((data[i] | firstBits) == first && (data[i + last] | lastBits) == lastByte &&
            EqualBytes(data + i, pat, patternLength, noCase)) {
            if (position)
                *position = i;
            return 1;
        }
    }
    return 0;
}

}  // namespace

int TRV_FindPattern(const char* buffer, size_t length, const char* pattern, size_t patternLength,
                    size_t* position)
{
    return Find(buffer, length, pattern, patternLength, position, false);
}

int TRV_FindPatternNC(const char* buffer, size_t length, const char* pattern, size_t patternLength,
                      size_t* position)
{
    return Find(buffer, length, pattern, patternLength, position, true);
}
