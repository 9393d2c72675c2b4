// TRV_Regex: one regular expression (PCRE2 syntax, no options: bytes,
// case-sensitive), compiled once and then matched by any number of threads
// at once. Match answers whether a text matches; Find tells where the first
// match lies from a start offset and, for data that arrives in blocks (such
// as a program's output), whether the block's end cuts one off (a partial
// match) so that the caller can keep those bytes for the next block.
// An expression without any special character is plain text: it is found
// with the byte-pattern search (the same bytes, the same case), never by
// PCRE2. Any other is compiled by the PCRE2 JIT where the platform has it
// (the interpreter does the same work otherwise); when every match must
// hold a run of plain text, the byte-pattern search looks for that run
// first, and PCRE2 runs only where it can match (from the run on, when the
// expression starts with it). Each matching thread uses
// its own match data and JIT stack, made on its first match and kept for
// the thread's life, so matching neither locks nor allocates. Match and
// depth limits stop a pathological expression: such a match is an error,
// not a no-match. Owned by the rule or pattern that compiled it; compile
// (and set limits) before sharing it. Not copyable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/TRV_Object.h"

// Default limits: backtracking steps and nested backtracking depth of one
// match.
constexpr uint32_t TRV_REGEX_MATCH_LIMIT = 1000000;
constexpr uint32_t TRV_REGEX_DEPTH_LIMIT = 10000;

// Match results.
constexpr int TRV_REGEX_MATCH = 1;
constexpr int TRV_REGEX_NO_MATCH = 0;
constexpr int TRV_REGEX_ERROR = -1;
// Find only: no complete match, but the end of the subject cuts off the
// start of one.
constexpr int TRV_REGEX_PARTIAL = 2;

// Find options.
// The subject does not start at the beginning of the data: "^" does not
// match at its start.
constexpr uint32_t TRV_REGEX_NOT_BOL = 0x1;
// Report a partial match at the subject's end when no match is complete.
constexpr uint32_t TRV_REGEX_PARTIAL_END = 0x2;

class TRV_Regex : public TRV_Object {
public:
    TRV_Regex();
    ~TRV_Regex() override;
    TRV_Regex(const TRV_Regex&) = delete;
    TRV_Regex& operator=(const TRV_Regex&) = delete;

    // Compiles the expression (any earlier one is released). On failure
    // gives 0 and writes "<message> at offset <n>" into the error buffer
    // (when given); the object then holds no expression.
    int Compile(const char* pattern, char* errorText = nullptr, uint32_t capacity = 0);
    // The same for a pattern of the given length (it may hold zero bytes).
    int Compile(const char* pattern, size_t length, char* errorText = nullptr, uint32_t capacity = 0);
    int IsCompiled() const { return m_Code ? 1 : 0; }
    // Whether the expression is plain text, searched without PCRE2.
    int IsLiteral() const { return m_Literal.empty() ? 0 : 1; }
    // The plain text every match holds, searched before PCRE2 runs (empty
    // when the expression has none to tell).
    const std::string& GetRequiredText() const { return m_Required; }
    // Whether an expression of length bytes holds no special character
    // (and is not empty).
    static int IsLiteralPattern(const char* pattern, size_t length);
    // Releases the expression.
    void Free();
    // Letter case ignored (PCRE2 caseless matching) by the expressions
    // compiled from now on; such an expression is never a plain-text search.
    void SetCaseless(int caseless) { m_Caseless = caseless ? 1 : 0; }
    int GetCaseless() const { return m_Caseless; }

    // Limits of each match; set before the expression is shared.
    void SetLimits(uint32_t matchLimit, uint32_t depthLimit);
    // How many bytes before a match's start the expression may look at
    // (its longest lookbehind).
    uint32_t GetMaxLookbehind() const { return m_MaxLookbehind; }

    // Matches the subject (length bytes) from offset 0: TRV_REGEX_MATCH,
    // TRV_REGEX_NO_MATCH, or TRV_REGEX_ERROR with the PCRE2 error code in
    // *errorCode (a limit was hit, or no expression is compiled).
    int Match(const char* subject, size_t length, int* errorCode = nullptr) const;
    // The same for a terminated subject.
    int Match(const char* subject, int* errorCode = nullptr) const;

    // Searches subject[0, length) for the first match that starts at or
    // after startOffset (bytes before it count as context for lookbehind):
    // TRV_REGEX_MATCH with the match in [*matchStart, *matchEnd);
    // TRV_REGEX_PARTIAL (only with TRV_REGEX_PARTIAL_END) with the start
    // of the cut-off match in *matchStart; TRV_REGEX_NO_MATCH; or
    // TRV_REGEX_ERROR with the PCRE2 error code in *errorCode.
    int Find(const char* subject, size_t length, size_t startOffset, uint32_t options, size_t* matchStart,
             size_t* matchEnd, int* errorCode = nullptr) const;

    // The text of a PCRE2 error code.
    static void GetErrorMessage(int errorCode, char* buffer, uint32_t capacity);

private:
    int FindLiteral(const char* subject, size_t length, size_t startOffset, uint32_t options, size_t* matchStart,
                    size_t* matchEnd) const;

    void* m_Code = nullptr;          // pcre2_code_8
    void* m_MatchContext = nullptr;  // pcre2_match_context_8
    uint32_t m_MaxLookbehind = 0;
    bool m_Jit = false;
    // The expression's text when it is plain text.
    std::string m_Literal;
    // Otherwise the plain text every match holds (may be empty; always
    // empty for a caseless expression), and whether every match starts
    // with it.
    std::string m_Required;
    bool m_RequiredPrefix = false;
    int m_Caseless = 0;
};
