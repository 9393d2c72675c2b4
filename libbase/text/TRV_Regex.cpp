#include "text/TRV_Regex.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "text/TRV_PatternSearch.h"
#include "text/TRV_String.h"
#include "text/private/TRV_Pcre2Api.h"

namespace {

// Offset pairs kept per match: callers want only success and the whole
// match's place, and PCRE2 reports a match that has more groups than pairs
// as a success too.
constexpr uint32_t kOffsetPairs = 10;
// The JIT stack of a matching thread: it starts small and grows up to the
// maximum (the default, on the machine stack, is 32 KiB, which an
// expression that backtracks much over a long block can exceed).
constexpr size_t kJitStackStart = 32 * 1024;
constexpr size_t kJitStackMax = 8 * 1024 * 1024;
// Characters that make an expression more than plain text.
constexpr char kSpecial[] = "\\^$.[]|()?*+{}";

// One PCRE2 object of the calling thread, made on first use and released
// when the thread ends.
template <typename T, T* (*Make)(), void (*Release)(T*)>
class ThreadOwned {
public:
    ~ThreadOwned()
    {
        if (m_Object)
            Release(m_Object);
    }
    T* Get()
    {
        if (!m_Object)
            m_Object = Make();
        return m_Object;
    }

private:
    T* m_Object = nullptr;
};

pcre2_match_data* MakeMatchData()
{
    return TRV_Pcre2().pcre2_match_data_create(kOffsetPairs, nullptr);
}

pcre2_jit_stack* MakeJitStack()
{
    return TRV_Pcre2().pcre2_jit_stack_create(kJitStackStart, kJitStackMax, nullptr);
}

void FreeMatchData(pcre2_match_data* data)
{
    TRV_Pcre2().pcre2_match_data_free(data);
}

void FreeJitStack(pcre2_jit_stack* stack)
{
    TRV_Pcre2().pcre2_jit_stack_free(stack);
}

thread_local ThreadOwned<pcre2_match_data, MakeMatchData, FreeMatchData> t_MatchData;
thread_local ThreadOwned<pcre2_jit_stack, MakeJitStack, FreeJitStack> t_JitStack;

// PCRE2 asks for the JIT stack of each match: the matching thread's own
// (none when it cannot be made: the 32 KiB on the machine stack).
pcre2_jit_stack* JitStack(void*)
{
    return t_JitStack.Get();
}

pcre2_code* Code(void* code)
{
    return static_cast<pcre2_code*>(code);
}

// The longest run of plain bytes that every match of the expression holds,
// read conservatively from the expression's top level: an expression with
// an alternative ("|"), an option or group setting ("(?"), or quoting
// ("\Q") has none, groups and classes are skipped whole, a byte followed
// by "?", "*" or "{...}" is optional, and the scan ends at the first escape of
// a letter or digit (whose length is not read here). *prefix tells whether
// the run starts the expression (every match then starts with it). Runs
// under two bytes are not worth a search of their own.
std::string RequiredLiteral(const char* pattern, size_t length, bool* prefix)
{
    *prefix = false;
    const std::string_view text(pattern, length);
    if (text.find('|') != std::string_view::npos || text.find("(?") != std::string_view::npos ||
        text.find("\\Q") != std::string_view::npos)
        return std::string();
    std::string best;
    bool bestPrefix = false;
    std::string run;
    size_t runStart = 0;
    auto endRun = [&]() {
        if (run.size() > best.size()) {
            best = run;
            bestPrefix = runStart == 0;
        }
        run.clear();
    };
    size_t i = 0;
    while (i < length) {
        const char c = pattern[i];
        if (c == '\\') {
            if (i + 1 >= length)
                break;
            const unsigned char next = static_cast<unsigned char>(pattern[i + 1]);
            if (isalnum(next))
                break;
            if (run.empty())
                runStart = i;
            run += static_cast<char>(next);
            i += 2;
        } else if (c == '?' || c == '*' || c == '{') {
            if (!run.empty())
                run.pop_back();
            endRun();
            // A counted repeat's numbers are not text of the match.
            if (c == '{') {
                i = text.find('}', i);
                if (i == std::string_view::npos)
                    break;
            }
            ++i;
        } else if (c == '+') {
            endRun();
            ++i;
        } else if (c == '(' || c == '[') {
            endRun();
            // Skip the group (nested groups, classes and escapes inside) or
            // the class; an unclosed one ends the scan.
            int depth = 0;
            bool inClass = false;
            size_t classStart = 0;
            for (; i < length; ++i) {
                const char d = pattern[i];
                if (d == '\\') {
                    ++i;
                    continue;
                }
                if (inClass) {
                    if (d == ']' && i > classStart + 1 && !(i == classStart + 2 && pattern[classStart + 1] == '^'))
                        inClass = false;
                    else if (d == '[' && i + 1 < length && pattern[i + 1] == ':')
                        i = text.find(":]", i + 2) == std::string_view::npos ? length : text.find(":]", i + 2) + 1;
                    if (!inClass && depth == 0)
                        break;
                    continue;
                }
                if (d == '[') {
                    inClass = true;
                    classStart = i;
                } else if (d == '(') {
                    ++depth;
                } else if (d == ')' && --depth == 0) {
                    break;
                }
            }
            if (i >= length)
                break;
            ++i;
        } else if (strchr(kSpecial, c) && c) {
            endRun();
            ++i;
        } else {
            if (run.empty())
                runStart = i;
            run += c;
            ++i;
        }
    }
    endRun();
    if (best.size() < 2)
        return std::string();
    *prefix = bestPrefix;
    return best;
}

}  // namespace

TRV_Regex::TRV_Regex()
{
    auto* context = TRV_Pcre2().pcre2_match_context_create(nullptr);
    if (!context)
        return;
    m_MatchContext = context;
    TRV_Pcre2().pcre2_jit_stack_assign(context, JitStack, nullptr);
    SetLimits(TRV_REGEX_MATCH_LIMIT, TRV_REGEX_DEPTH_LIMIT);
    SetObjectValid(1);
}

TRV_Regex::~TRV_Regex()
{
    Free();
    if (m_MatchContext)
        TRV_Pcre2().pcre2_match_context_free(static_cast<pcre2_match_context*>(m_MatchContext));
}

void TRV_Regex::Free()
{
    if (m_Code)
        TRV_Pcre2().pcre2_code_free(Code(m_Code));
    m_Code = nullptr;
    m_MaxLookbehind = 0;
    m_Jit = false;
    m_Literal.clear();
    m_Required.clear();
    m_RequiredPrefix = false;
}

int TRV_Regex::IsLiteralPattern(const char* pattern, size_t length)
{
    if (!pattern || length == 0)
        return 0;
    for (size_t i = 0; i < length; ++i) {
        if (pattern[i] && strchr(kSpecial, pattern[i]))
            return 0;
    }
    return 1;
}

void TRV_Regex::SetLimits(uint32_t matchLimit, uint32_t depthLimit)
{
    auto* context = static_cast<pcre2_match_context*>(m_MatchContext);
    if (!context)
        return;
    TRV_Pcre2().pcre2_set_match_limit(context, matchLimit);
    TRV_Pcre2().pcre2_set_depth_limit(context, depthLimit);
}

int TRV_Regex::Compile(const char* pattern, char* errorText, uint32_t capacity)
{
    return Compile(pattern, pattern ? strlen(pattern) : 0, errorText, capacity);
}

int TRV_Regex::Compile(const char* pattern, size_t length, char* errorText, uint32_t capacity)
{
    Free();
    if (errorText && capacity > 0)
        errorText[0] = '\0';
    if (!pattern) {
        TRV_StrnCpy(errorText, "no expression", capacity);
        return 0;
    }
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    pcre2_code* code = TRV_Pcre2().pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern), length, m_Caseless ? PCRE2_CASELESS : 0, &errorCode,
                                     &errorOffset, nullptr);
    if (!code) {
        if (errorText && capacity > 0) {
            char message[256];
            GetErrorMessage(errorCode, message, sizeof(message));
            snprintf(errorText, capacity, "%s at offset %zu", message, static_cast<size_t>(errorOffset));
        }
        return 0;
    }
    // The JIT makes matching several times faster; without it (unsupported
    // platform, no executable memory) the interpreter does the same work.
    m_Jit = TRV_Pcre2().pcre2_jit_compile(code, PCRE2_JIT_COMPLETE | PCRE2_JIT_PARTIAL_SOFT) == 0;
    // Caseless matching is PCRE2's alone: the byte search tells case apart.
    if (!m_Caseless && IsLiteralPattern(pattern, length)) {
        m_Literal.assign(pattern, length);
    } else if (!m_Caseless) {
        bool prefix = false;
        m_Required = RequiredLiteral(pattern, length, &prefix);
        m_RequiredPrefix = prefix;
    }
    uint32_t lookbehind = 0;
    if (TRV_Pcre2().pcre2_pattern_info(code, PCRE2_INFO_MAXLOOKBEHIND, &lookbehind) == 0)
        m_MaxLookbehind = lookbehind;
    m_Code = code;
    return 1;
}

int TRV_Regex::Match(const char* subject, size_t length, int* errorCode) const
{
    if (!subject) {
        if (errorCode)
            *errorCode = PCRE2_ERROR_NULL;
        return TRV_REGEX_ERROR;
    }
    return Find(subject, length, 0, 0, nullptr, nullptr, errorCode);
}

int TRV_Regex::Match(const char* subject, int* errorCode) const
{
    return Match(subject, subject ? strlen(subject) : 0, errorCode);
}

int TRV_Regex::Find(const char* subject, size_t length, size_t startOffset, uint32_t options, size_t* matchStart,
                    size_t* matchEnd, int* errorCode) const
{
    if (errorCode)
        *errorCode = 0;
    pcre2_match_data* data = t_MatchData.Get();
    if (!m_Code || (!subject && length > 0) || !data) {
        if (errorCode)
            *errorCode = !data ? PCRE2_ERROR_NOMEMORY : PCRE2_ERROR_NULL;
        return TRV_REGEX_ERROR;
    }
    if (startOffset > length)
        return TRV_REGEX_NO_MATCH;
    if (!m_Literal.empty())
        return FindLiteral(subject, length, startOffset, options, matchStart, matchEnd);
    if (!m_Required.empty() && subject) {
        // The byte search rules out most of the subject before PCRE2 sees
        // it. Every match holds the required text after startOffset: with
        // none there, no match is possible; only a match cut off by the end
        // may still begin, and only when the text starts the expression can
        // that place be told (in its last bytes).
        const size_t size = m_Required.size();
        size_t position = 0;
        if (TRV_FindPattern(subject + startOffset, length - startOffset, m_Required.data(), size, &position)) {
            if (m_RequiredPrefix)
                startOffset += position;
        } else if (!(options & TRV_REGEX_PARTIAL_END)) {
            return TRV_REGEX_NO_MATCH;
        } else if (m_RequiredPrefix) {
            if (length - startOffset >= size)
                startOffset = length - (size - 1);
        }
    }
    uint32_t flags = 0;
    if (options & TRV_REGEX_NOT_BOL)
        flags |= PCRE2_NOTBOL;
    if (options & TRV_REGEX_PARTIAL_END)
        flags |= PCRE2_PARTIAL_SOFT;
    static const char kEmpty[] = "";
    const auto* text = reinterpret_cast<PCRE2_SPTR>(subject ? subject : kEmpty);
    auto* context = static_cast<pcre2_match_context*>(m_MatchContext);
    // The JIT entry skips the interpreter's checks of each call.
    int rc = m_Jit ? TRV_Pcre2().pcre2_jit_match(Code(m_Code), text, length, startOffset, flags, data, context)
                   : TRV_Pcre2().pcre2_match(Code(m_Code), text, length, startOffset, flags, data, context);
    if (rc >= 0 || rc == PCRE2_ERROR_PARTIAL) {
        PCRE2_SIZE* offsets = TRV_Pcre2().pcre2_get_ovector_pointer(data);
        if (matchStart)
            *matchStart = offsets[0];
        if (matchEnd)
            *matchEnd = offsets[1];
        return rc >= 0 ? TRV_REGEX_MATCH : TRV_REGEX_PARTIAL;
    }
    if (rc == PCRE2_ERROR_NOMATCH)
        return TRV_REGEX_NO_MATCH;
    if (errorCode)
        *errorCode = rc;
    return TRV_REGEX_ERROR;
}

int TRV_Regex::FindLiteral(const char* subject, size_t length, size_t startOffset, uint32_t options,
                           size_t* matchStart, size_t* matchEnd) const
{
    const size_t size = m_Literal.size();
    size_t position = 0;
    if (subject && TRV_FindPattern(subject + startOffset, length - startOffset, m_Literal.data(), size, &position)) {
        if (matchStart)
            *matchStart = startOffset + position;
        if (matchEnd)
            *matchEnd = startOffset + position + size;
        return TRV_REGEX_MATCH;
    }
    if (!(options & TRV_REGEX_PARTIAL_END) || !subject)
        return TRV_REGEX_NO_MATCH;
    // The earliest place from which the rest of the subject begins the text.
    size_t from = length >= size ? length - size + 1 : 0;
    if (from < startOffset)
        from = startOffset;
    for (; from < length; ++from) {
        if (memcmp(subject + from, m_Literal.data(), length - from) == 0) {
            if (matchStart)
                *matchStart = from;
            if (matchEnd)
                *matchEnd = length;
            return TRV_REGEX_PARTIAL;
        }
    }
    return TRV_REGEX_NO_MATCH;
}

void TRV_Regex::GetErrorMessage(int errorCode, char* buffer, uint32_t capacity)
{
    if (!buffer || capacity == 0)
        return;
    if (TRV_Pcre2().pcre2_get_error_message(errorCode, reinterpret_cast<PCRE2_UCHAR*>(buffer), capacity) < 0 &&
        buffer[0] == '\0')
        snprintf(buffer, capacity, "regular expression error %d", errorCode);
}
