// TRV_RegexSearch: a regular expression (PCRE2 syntax, no options: bytes,
// case-sensitive) searched for in data that arrives in blocks, such as a
// program's output: it tells where the first match lies from a start
// offset and, when no match is complete, whether the block's end cuts one
// off (a partial match) so that the caller can keep those bytes for the
// next block. TRV_Regex answers only whether a text matches; this class
// answers where. Compiled once, then searched by any number of threads at
// once (each thread uses its own match data). The match and depth limits
// of TRV_Regex apply: hitting one is an error, not a no-match. Owned by
// the pattern that compiled it; not copyable.
#pragma once

#include <cstddef>
#include <cstdint>

#include "TRV_Object.h"
#include "TRV_Regex.h"

// Search results beside TRV_REGEX_MATCH, TRV_REGEX_NO_MATCH and
// TRV_REGEX_ERROR: no complete match, but the end of the subject cuts off
// the start of one.
constexpr int TRV_REGEX_PARTIAL = 2;

// Search options.
// The subject does not start at the beginning of the data: "^" does not
// match at its start.
constexpr uint32_t TRV_REGEX_NOT_BOL = 0x1;
// Report a partial match at the subject's end when no match is complete.
constexpr uint32_t TRV_REGEX_PARTIAL_END = 0x2;

class TRV_RegexSearch : public TRV_Object {
public:
    TRV_RegexSearch();
    ~TRV_RegexSearch() override;
    TRV_RegexSearch(const TRV_RegexSearch&) = delete;
    TRV_RegexSearch& operator=(const TRV_RegexSearch&) = delete;

    // Compiles the expression (length bytes; any earlier one is released).
    // On failure gives 0 and writes "<message> at offset <n>" into the
    // error buffer (when given).
    int Compile(const char* pattern, size_t length, char* errorText = nullptr, uint32_t capacity = 0);
    int IsCompiled() const { return m_Code ? 1 : 0; }
    void Free();
    // Limits of each search; set before the expression is shared.
    void SetLimits(uint32_t matchLimit, uint32_t depthLimit);
    // How many bytes before a match's start the expression may look at
    // (its longest lookbehind).
    uint32_t GetMaxLookbehind() const { return m_MaxLookbehind; }

    // Searches subject[0, length) for the first match that starts at or
    // after startOffset (bytes before it count as context for lookbehind):
    // TRV_REGEX_MATCH with the match in [*matchStart, *matchEnd);
    // TRV_REGEX_PARTIAL (only with TRV_REGEX_PARTIAL_END) with the start
    // of the cut-off match in *matchStart; TRV_REGEX_NO_MATCH; or
    // TRV_REGEX_ERROR with the PCRE2 error code in *errorCode.
    int Find(const char* subject, size_t length, size_t startOffset, uint32_t options, size_t* matchStart,
             size_t* matchEnd, int* errorCode = nullptr) const;

private:
    void* m_Code = nullptr;          // pcre2_code_8
    void* m_MatchContext = nullptr;  // pcre2_match_context_8
    uint32_t m_MaxLookbehind = 0;
};
