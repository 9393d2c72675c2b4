// Compiles one PCRE2 expression and answers whether a text matches it, under limits that bound the
// work of a match. The compiled code and the match context belong to the object, while the match
// data belongs to the calling thread, so several threads can match with one object at once.
// Compile, Free and SetLimits change the shared part and must not overlap a running Match.
#define PCRE2_CODE_UNIT_WIDTH 8
#include "TRV_Regex.h"

#include <pcre2.h>

#include <cstdio>
#include <cstring>

#include "TRV_String.h"

namespace {

// Offset pairs kept per match: only success matters to callers, and PCRE2
// reports a match that has more groups than pairs as a success too.
constexpr uint32_t kOffsetPairs = 10;

// The calling thread's match data, made on first use and released when the
// thread ends.
class ThreadMatchData {
public:
    ~ThreadMatchData()
    {
        if (m_Data)
            pcre2_match_data_free(m_Data);
    }
    pcre2_match_data* Get()
    {
        // A failed creation leaves the pointer null, so the next call on this thread tries again.
        if (!m_Data)
            m_Data = pcre2_match_data_create(kOffsetPairs, nullptr);
        return m_Data;
    }

private:
    pcre2_match_data* m_Data = nullptr;
};

thread_local ThreadMatchData t_MatchData;

pcre2_code* Code(void* code)
{
    return static_cast<pcre2_code*>(code);
}

}  // namespace

TRV_Regex::TRV_Regex()
{
    auto* context = pcre2_match_context_create(nullptr);
    if (!context)
        return;
    m_MatchContext = context;
    SetLimits(TRV_REGEX_MATCH_LIMIT, TRV_REGEX_DEPTH_LIMIT);
    SetObjectValid(1);
}

TRV_Regex::~TRV_Regex()
{
    Free();
    if (m_MatchContext)
        pcre2_match_context_free(static_cast<pcre2_match_context*>(m_MatchContext));
}

void TRV_Regex::Free()
{
    if (m_Code)
        pcre2_code_free(Code(m_Code));
    m_Code = nullptr;
}

void TRV_Regex::SetLimits(uint32_t matchLimit, uint32_t depthLimit)
{
    auto* context = static_cast<pcre2_match_context*>(m_MatchContext);
    if (!context)
        return;
    pcre2_set_match_limit(context, matchLimit);
    pcre2_set_depth_limit(context, depthLimit);
}

int TRV_Regex::Compile(const char* pattern, char* errorText, uint32_t capacity)
{
    return Compile(pattern, pattern ? strlen(pattern) : 0, errorText, capacity);
}

int TRV_Regex::Compile(const char* pattern, size_t length, char* errorText, uint32_t capacity)
{
    // The earlier expression goes first, so after a failed compile the object holds none and Match
    // returns an error instead of using the old one.
    Free();
    if (errorText && capacity > 0)
        errorText[0] = '\0';
    if (!pattern) {
        TRV_StrnCpy(errorText, "no expression", capacity);
        return 0;
    }
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern), length, 0, &errorCode,
                                     &errorOffset, nullptr);
    if (!code) {
        if (errorText && capacity > 0) {
            char message[256];
            GetErrorMessage(errorCode, message, sizeof(message));
            // The offset counts bytes into the pattern: for "(ab" it is 3, the end, where the
            // closing parenthesis was still expected.
            snprintf(errorText, capacity, "%s at offset %zu", message, static_cast<size_t>(errorOffset));
        }
        return 0;
    }
    // The JIT makes matching several times faster; without it (unsupported
    // platform, no executable memory) the interpreter does the same work.
    pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);
    m_Code = code;
    return 1;
}

int TRV_Regex::Match(const char* subject, size_t length, int* errorCode) const
{
    if (errorCode)
        *errorCode = 0;
    // Every TRV_Regex used on this thread shares this block, and each match overwrites it. That
    // works because only the return code is read, before the method returns.
    pcre2_match_data* data = t_MatchData.Get();
    if (!m_Code || !subject || !data) {
        if (errorCode)
            *errorCode = !data ? PCRE2_ERROR_NOMEMORY : PCRE2_ERROR_NULL;
        return TRV_REGEX_ERROR;
    }
    int rc = pcre2_match(Code(m_Code), reinterpret_cast<PCRE2_SPTR>(subject), length, 0, 0, data,
                         static_cast<pcre2_match_context*>(m_MatchContext));
    // A success gives the highest captured group plus one, or 0 when the pairs run out: 12
    // captured groups need 13 pairs, so with 10 the result is 0, which still counts as a match.
    if (rc >= 0)
        return TRV_REGEX_MATCH;
    if (rc == PCRE2_ERROR_NOMATCH)
        return TRV_REGEX_NO_MATCH;
    // Hitting a match limit ends up here, so callers can tell a search that was given up from a
    // text that does not match.
    if (errorCode)
        *errorCode = rc;
    return TRV_REGEX_ERROR;
}

int TRV_Regex::Match(const char* subject, int* errorCode) const
{
    return Match(subject, subject ? strlen(subject) : 0, errorCode);
}

void TRV_Regex::GetErrorMessage(int errorCode, char* buffer, uint32_t capacity)
{
    if (!buffer || capacity == 0)
        return;
    if (pcre2_get_error_message(errorCode, reinterpret_cast<PCRE2_UCHAR*>(buffer), capacity) < 0 &&
        buffer[0] == '\0')
        snprintf(buffer, capacity, "regular expression error %d", errorCode);
}
