#include "rules/kinds/TRV_SearchRuleText.h"

#include <cinttypes>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_File.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_FileTask.h"
#include "rules/content/TRV_TextFileLoad.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "settings/TRV_SearchOperation.h"
#include "text/TRV_PatternSearch.h"
#include "text/TRV_Regex.h"
#include "text/TRV_String.h"
#include "threads/TRV_Event.h"
#include "tika/TRV_TikaClient.h"
#include "tika/TRV_TikaClientManager.h"
#include "tika/TRV_TikaConfigHbk.h"
#include "xml/TRV_XmlElement.h"
#include "xml/TRV_XmlExporter.h"

namespace {

// Operators accepted in rule XML.
const uint32_t kXmlOperators[] = {TRV_RULE_OP_CS, TRV_RULE_OP_NC, TRV_RULE_OP_REGEX, TRV_RULE_OP_REGEX_FILE};

constexpr uint32_t kDefaultContext = 10;
// An excerpt never holds more than this many characters.
constexpr uint32_t kMaxContextLength = 250;
// Most bytes held back from one piece of content for the next: an
// expression match that began further back is given up.
constexpr size_t kMaxRegexCarry = TRV_TEXT_CHUNK_SIZE;

// A window at most this large is kept for the thread's next search.
constexpr size_t kKeptWindow = 4 * TRV_TEXT_CHUNK_SIZE;
// Each read lands at this alignment in the window. The kernel copies the
// file's cached pages, which start on a page boundary; into a destination
// a few bytes past one (a window of 128 KiB comes from its own mapping,
// page-aligned plus the allocator's header) the copy ran at two thirds of
// its speed, every store landing just past the load before it in the
// page.
constexpr size_t kReadAlign = 4096;

// The calling thread's content window, kept between searches: a search
// borrows it, so that each file neither allocates nor faults in a fresh
// buffer. A search that finds it borrowed (none does on one thread today)
// makes its own.
struct ThreadWindow {
    std::unique_ptr<char[]> Buffer;
    size_t Capacity = 0;
    bool Borrowed = false;
};
thread_local ThreadWindow t_Window;

bool IsRegexOperator(uint32_t op)
{
    return op == TRV_RULE_OP_REGEX || op == TRV_RULE_OP_REGEX_FILE;
}

bool IsStopped(TRV_Event* abortEvent)
{
    return abortEvent && abortEvent->Wait(0) == TRV_WAIT_OBJECT;
}

// Whether a search of the file's raw bytes misses its text: its text is
// compressed or encoded, or it is of the kinds the extraction is set to
// read.
bool IsEncodedKind(const TRV_TikaConfigHbk* config, const char* extension)
{
    return TRV_TikaConfigHbk::MatchExtensionList(TRV_TIKA_ENCODED_EXTENSIONS, extension) != 0 ||
           (config ? config->MatchExtension(extension) != 0
                   : TRV_TikaConfigHbk::MatchExtensionList(TRV_TIKA_DEFAULT_EXTENSIONS, extension) != 0);
}

}  // namespace

// Searches content that arrives in pieces (file chunks, extracted text) for
// the first hit, as if it were one block: the bytes of a piece that may
// still begin a hit, and those wanted for the excerpt or an expression's
// lookbehind, are held back and searched again with the next piece.
// Positions count from the start of the content. One per search.
class TRV_SearchRuleText::ContentSearch {
public:
    // Plain search of the value.
    ContentSearch(const char* value, size_t valueLength, uint32_t before, uint32_t after, bool wantContext)
        : m_Value(value),
          m_ValueLength(valueLength),
          m_Before(before),
          m_After(after),
          m_WantContext(wantContext),
          m_MaxCarry(valueLength - 1 + before)
    {
        Borrow();
    }
    // Search of a compiled expression.
    ContentSearch(const TRV_Regex* regex, uint32_t before, uint32_t after, bool wantContext)
        : m_Regex(regex),
          m_Before(before),
          m_After(after),
          m_WantContext(wantContext),
          m_Lookbehind(regex->GetMaxLookbehind()),
          m_MaxCarry(kMaxRegexCarry)
    {
        Borrow();
    }
    ~ContentSearch()
    {
        if (!m_Borrowed)
            return;
        if (m_Capacity <= kKeptWindow) {
            t_Window.Buffer = std::move(m_Buffer);
            t_Window.Capacity = m_Capacity;
        }
        t_Window.Borrowed = false;
    }
    ContentSearch(const ContentSearch&) = delete;
    ContentSearch& operator=(const ContentSearch&) = delete;

    // Room for n more bytes at the window's end, which is aligned to
    // kReadAlign (the bytes held back are moved to end there); null when
    // memory runs out (GetAllocSize then tells how much was asked for).
    char* Reserve(size_t n)
    {
        const size_t start = (kReadAlign - m_Length % kReadAlign) % kReadAlign;
        if (m_Buffer && Room() >= start + m_Length + n) {
            if (m_Start != start) {
                memmove(Aligned() + start, Data(), m_Length);
                m_Start = start;
            }
            return Data() + m_Length;
        }
        // Room for a read more than asked: the window grows again only when
        // more is held back (an expression's partial match), never to the
        // most that may be held back at once (a window far larger than a
        // read would leave the cache between reads).
        size_t capacity = start + m_Length + n + (m_MaxCarry < n ? m_MaxCarry : n) + kReadAlign;
        std::unique_ptr<char[]> grown(new (std::nothrow) char[capacity]);
        if (!grown) {
            m_AllocSize = capacity;
            return nullptr;
        }
        char* to = AlignUp(grown.get()) + start;
        if (m_Length > 0)
            memcpy(to, Data(), m_Length);
        m_Buffer = std::move(grown);
        m_Capacity = capacity;
        m_Start = start;
        return to + m_Length;
    }

    // The n bytes written at Reserve's place join the content: 1 a hit, 0
    // none so far, -1 the expression failed (GetRegexError).
    int Feed(size_t n)
    {
        m_Length += n;
        return Search(false);
    }

    // Feed of a copy of the data; -2 when memory runs out.
    int Append(const char* data, size_t n)
    {
        char* at = Reserve(n);
        if (!at)
            return -2;
        if (n > 0)
            memcpy(at, data, n);
        return Feed(n);
    }

    // The content ended: an expression gets its last chance on what was
    // held back for more data (a match cut off by the end is none).
    int Finish() { return m_Regex && !m_Found ? Search(true) : 0; }

    bool IsFound() const { return m_Found; }
    uint64_t GetPosition() const { return m_Position; }
    bool HasContext() const { return m_HasContext; }
    const char* GetContext() const { return m_Context; }
    size_t GetAllocSize() const { return m_AllocSize; }
    int GetRegexError() const { return m_RegexError; }

private:
    void Borrow()
    {
        if (t_Window.Borrowed)
            return;
        t_Window.Borrowed = true;
        m_Borrowed = true;
        m_Buffer = std::move(t_Window.Buffer);
        m_Capacity = m_Buffer ? t_Window.Capacity : 0;
        t_Window.Capacity = 0;
    }

    static char* AlignUp(char* at)
    {
        const auto address = reinterpret_cast<uintptr_t>(at);
        return at + (kReadAlign - address % kReadAlign) % kReadAlign;
    }
    char* Aligned() const { return AlignUp(m_Buffer.get()); }
    // Bytes of the buffer from its aligned start.
    size_t Room() const { return m_Capacity - static_cast<size_t>(Aligned() - m_Buffer.get()); }
    // The window's first byte.
    char* Data() const { return Aligned() + m_Start; }

    int Search(bool last)
    {
        const char* data = Data();
        size_t deferFrom = m_Length;
        if (m_Regex) {
            uint32_t options = (m_Base > 0 ? TRV_REGEX_NOT_BOL : 0) | (last ? 0 : TRV_REGEX_PARTIAL_END);
            size_t start = 0;
            size_t end = 0;
            int rc = m_Regex->Find(data, m_Length, m_SearchFrom, options, &start, &end, &m_RegexError);
            if (rc == TRV_REGEX_ERROR)
                return -1;
            // A match that reaches the end may still change with more data
            // ("$", "\b", a lookahead): it is decided with the next piece.
            if (rc == TRV_REGEX_MATCH && (last || end < m_Length)) {
                SetHit(start, end);
                return 1;
            }
            if (rc == TRV_REGEX_MATCH || rc == TRV_REGEX_PARTIAL)
                deferFrom = start;
        } else {
            size_t position = 0;
            if (m_Length > m_SearchFrom &&
                TRV_FindPattern(data + m_SearchFrom, m_Length - m_SearchFrom, m_Value, m_ValueLength, &position)) {
                SetHit(m_SearchFrom + position, m_SearchFrom + position + m_ValueLength);
                return 1;
            }
            // Only the last (length - 1) bytes may begin a hit that ends in
            // the next piece.
            deferFrom = m_Length >= m_ValueLength - 1 ? m_Length - (m_ValueLength - 1) : 0;
            if (deferFrom < m_SearchFrom)
                deferFrom = m_SearchFrom;
        }
        if (!last)
            Keep(deferFrom);
        return 0;
    }

    // Drops the bytes no longer needed from the window's start: it keeps
    // those from searchFrom on, and the excerpt and lookbehind bytes before
    // it (the next Reserve moves them to their place before the read).
    void Keep(size_t searchFrom)
    {
        size_t back = static_cast<size_t>(m_Before) + m_Lookbehind;
        size_t keepFrom = searchFrom > back ? searchFrom - back : 0;
        if (m_Length - keepFrom > m_MaxCarry)
            keepFrom = m_Length - m_MaxCarry;
        if (searchFrom < keepFrom)
            searchFrom = keepFrom;
        if (keepFrom > 0) {
            m_Start += keepFrom;
            m_Base += keepFrom;
            m_Length -= keepFrom;
        }
        m_SearchFrom = searchFrom - keepFrom;
    }

    void SetHit(size_t start, size_t end)
    {
        m_Found = true;
        m_Position = m_Base + start;
        if (!m_WantContext)
            return;
        size_t from = start > m_Before ? start - m_Before : 0;
        size_t to = end + m_After < m_Length ? end + m_After : m_Length;
        size_t length = to > from ? to - from : 0;
        if (length > kMaxContextLength)
            length = kMaxContextLength;
        if (length > TRV_TEXT_CONTEXT_SIZE - 1)
            length = TRV_TEXT_CONTEXT_SIZE - 1;
        const unsigned char* source = reinterpret_cast<const unsigned char*>(Data()) + from;
        for (size_t i = 0; i < length; ++i)
            m_Context[i] = source[i] < 32 || source[i] == 127 ? '.' : static_cast<char>(source[i]);
        m_Context[length] = '\0';
        m_HasContext = true;
    }

    const char* m_Value = nullptr;
    size_t m_ValueLength = 0;
    const TRV_Regex* m_Regex = nullptr;
    uint32_t m_Before;
    uint32_t m_After;
    bool m_WantContext;
    size_t m_Lookbehind = 0;
    size_t m_MaxCarry;

    std::unique_ptr<char[]> m_Buffer;
    size_t m_Capacity = 0;
    bool m_Borrowed = false;
    size_t m_Start = 0;       // the window's offset from the buffer's aligned start
    size_t m_Length = 0;      // bytes in the window
    uint64_t m_Base = 0;      // position of the window's first byte in the content
    size_t m_SearchFrom = 0;  // where the next search starts in the window
    size_t m_AllocSize = 0;
    int m_RegexError = 0;

    bool m_Found = false;
    uint64_t m_Position = 0;
    bool m_HasContext = false;
    char m_Context[TRV_TEXT_CONTEXT_SIZE] = {};
};

TRV_SearchRule* TRV_SearchRuleFactory::CreateRuleText(uint32_t, const char*)
{
    return MakeRule<TRV_SearchRuleText>("TRV_SearchRuleFactory::CreateRuleText: Cannot create TRV_SearchRuleText");
}

TRV_SearchRuleText::TRV_SearchRuleText()
    : TRV_SearchRule(TRV_RULE_TYPE_TEXT, "TEXT"),
      m_Operator(TRV_RULE_OP_CS),
      m_ContextBefore(kDefaultContext),
      m_ContextAfter(kDefaultContext)
{
}

TRV_SearchRuleText::~TRV_SearchRuleText()
{
    free(m_Value);
}

int TRV_SearchRuleText::SetText(const char* text)
{
    free(m_Value);
    m_Value = nullptr;
    m_ValueLength = 0;
    if (!text || !*text)
        return 1;
    size_t length = strlen(text);
    m_Value = static_cast<char*>(malloc(length + 1));
    if (!m_Value) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleText::SetText: Cannot alloc %lu bytes of memory",
                   static_cast<unsigned long>(length + 1));
        return 0;
    }
    memcpy(m_Value, text, length + 1);
    m_ValueLength = static_cast<uint32_t>(length);
    return 1;
}

int TRV_SearchRuleText::BuildDescription(char* buffer, uint32_t size) const
{
    if (!m_Value) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleText::BuildDescription: invalid rule value");
        return 0;
    }
    const char* format;
    switch (m_Operator) {
    case TRV_RULE_OP_CS:
        format = "Contains: %s";
        break;
    case TRV_RULE_OP_NC:
        format = "Not Contain: %s";
        break;
    case TRV_RULE_OP_REGEX:
        format = "RegEx: %s";
        break;
    case TRV_RULE_OP_REGEX_FILE:
        format = "RegEx File: %s";
        break;
    default:
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleText::BuildDescription: invalid rule operator - %lu",
                   static_cast<unsigned long>(m_Operator));
        return 0;
    }
    if (!buffer || size == 0)
        return 0;
    snprintf(buffer, size, format, m_Value);
    return 1;
}

int TRV_SearchRuleText::Init(TRV_HbkConfig*, TRV_HbkConfigUser*, TRV_ConfigObj*, TRV_SearchOperation* operation)
{
    if (!m_Value) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleText::Init: invalid rule value");
        return 0;
    }
    m_ValueLength = static_cast<uint32_t>(strlen(m_Value));
    m_Operation = operation;
    if (operation) {
        m_ContextBefore = operation->GetSearchDataPrefix();
        m_ContextAfter = operation->GetSearchDataSuffix();
        m_TikaManager = operation->GetTikaManager();
    } else {
        m_ContextBefore = kDefaultContext;
        m_ContextAfter = kDefaultContext;
        m_TikaManager = nullptr;
    }

    if (!IsRegexOperator(m_Operator)) {
        m_Regex.reset();
        return 1;
    }
    if (!m_Regex || !m_Regex->IsObjectValid())
        m_Regex.reset(new (std::nothrow) TRV_Regex());
    if (m_Operator == TRV_RULE_OP_REGEX) {
        char error[TRV_SEARCH_TEXT_SIZE];
        if (!m_Regex || !m_Regex->IsObjectValid() || !m_Regex->Compile(m_Value, m_ValueLength, error, sizeof(error))) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleText::Init: Invalid RegEx Data - %s", m_Value);
            return 0;
        }
        return 1;
    }
    if (!TRV_IsFileExists(m_Value)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleText::Init: RegEx file does not exist - %s", m_Value);
        return 0;
    }
    if (!LoadRegExFile(m_Value)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleText::Init: Cannot load RegEx file  - %s", m_Value);
        return 0;
    }
    return 1;
}

int TRV_SearchRuleText::LoadRegExFile(const char* path)
{
    static const tagTRV_TEXT_FILE_MESSAGES kMessages = {
        "TRV_SearchRuleText::LoadRegExFile: Cannot open RegEx file (ERR:%lu) - %s",
        "TRV_SearchRuleText::LoadRegExFile: Cannot get RegEx file size (ERR:%lu) - %s",
        "TRV_SearchRuleText::LoadRegExFile: The specified RegEx file is empty - %s",
        "TRV_SearchRuleText::LoadRegExFile: Cannot alloc RegEx data buffer - %" PRIu64 " Bytes",
        "TRV_SearchRuleText::LoadRegExFile: Cannot read RegEx data file (ERR:%lu) - %s",
    };
    std::string content;
    if (!TRV_LoadTextFile(path, kMessages, &content))
        return 0;
    if (!m_Regex || !m_Regex->IsObjectValid())
        m_Regex.reset(new (std::nothrow) TRV_Regex());
    if (!m_Regex || !m_Regex->IsObjectValid() || !m_Regex->Compile(content.c_str(), strlen(content.c_str()))) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleText::LoadRegExFile: The specified regular expression is invalid.");
        return 0;
    }
    return 1;
}

int TRV_SearchRuleText::DoProcess(TRV_FileTask* task, TRV_Event* abortEvent, uint32_t searchFlags,
                                  tagTRV_SEARCH_RESULT* result) const
{
    result->State = TRV_SEARCH_STATE_NO_MATCH;
    if (task->GetTaskType() == TRV_FILE_TASK_DIR_ENTER)
        return 1;
    SearchHit hit;
    int searched;
    switch (m_Operator) {
    case TRV_RULE_OP_CS:
    case TRV_RULE_OP_NC:
        searched = DoMatch(task, abortEvent, searchFlags, &hit);
        break;
    case TRV_RULE_OP_REGEX:
    case TRV_RULE_OP_REGEX_FILE:
        searched = DoRegEx(task, abortEvent, searchFlags, &hit);
        break;
    default:
        return 1;
    }
    if (!searched) {
        result->Status = hit.Error;
        TRV_GetErrorDescr(hit.Error, result->ErrorText, sizeof(result->ErrorText));
        return 0;
    }
    if (hit.Refused)
        return 1;
    bool match = m_Operator == TRV_RULE_OP_NC ? !hit.Found : hit.Found;
    if (!match)
        return 1;
    char data[TRV_SEARCH_TEXT_SIZE];
    const char* matchData = nullptr;
    if (searchFlags & TRV_SEARCH_FLAG_MATCH_DATA) {
        if (m_Operator == TRV_RULE_OP_NC) {
            matchData = "Text Pattern Not Found";
        } else if (m_Operator == TRV_RULE_OP_CS) {
            if (hit.HasContext) {
                snprintf(data, sizeof(data), "Text At Position: %" PRIu64 " (%s)", hit.Position, hit.Context);
                matchData = data;
            }
        } else {
            snprintf(data, sizeof(data), "RegEx Match At Position: %" PRIu64 " (%s)", hit.Position, hit.Context);
            matchData = data;
        }
    }
    SetMatch(result, searchFlags, matchData);
    return 1;
}

int TRV_SearchRuleText::DoMatch(TRV_FileTask* task, TRV_Event* abortEvent, uint32_t searchFlags, SearchHit* hit) const
{
    // A file shorter than the value cannot hold it: nothing is read.
    if (!m_Value || task->GetSize() == 0 || task->GetSize() < m_ValueLength)
        return 1;
    bool wantContext = (searchFlags & TRV_SEARCH_FLAG_MATCH_DATA) && m_Operator == TRV_RULE_OP_CS;
    ContentSearch search(m_Value, m_ValueLength, m_ContextBefore, m_ContextAfter, wantContext);
    return SearchContent(task, abortEvent, &search, hit, "TRV_SearchRuleText::DoMatch");
}

int TRV_SearchRuleText::DoRegEx(TRV_FileTask* task, TRV_Event* abortEvent, uint32_t searchFlags, SearchHit* hit) const
{
    if (!m_Regex || !m_Regex->IsCompiled()) {
        hit->Error = TRV_ERR_INVALID;
        return 0;
    }
    if (task->GetSize() == 0)
        return 1;
    ContentSearch search(m_Regex.get(), m_ContextBefore, m_ContextAfter,
                         (searchFlags & TRV_SEARCH_FLAG_MATCH_DATA) != 0);
    return SearchContent(task, abortEvent, &search, hit, "TRV_SearchRuleText::DoRegEx");
}

int TRV_SearchRuleText::SearchContent(TRV_FileTask* task, TRV_Event* abortEvent, ContentSearch* search,
                                      SearchHit* hit, const char* caller) const
{
    int extracted = SearchExtractedText(task, abortEvent, search, hit);
    int searched = extracted >= 0 ? extracted : SearchRawFile(task, abortEvent, search, hit, caller);
    if (!searched)
        return 0;
    hit->Found = search->IsFound() ? 1 : 0;
    hit->Position = search->GetPosition();
    hit->HasContext = search->HasContext() ? 1 : 0;
    TRV_StrnCpy(hit->Context, search->GetContext(), sizeof(hit->Context));
    return 1;
}

int TRV_SearchRuleText::SearchExtractedText(TRV_FileTask* task, TRV_Event* abortEvent, ContentSearch* search,
                                            SearchHit* hit) const
{
    const char* extension = task->GetFileExt();
    if (!*extension)
        return -1;
    TRV_TikaConfigHbk* config = m_TikaManager ? m_TikaManager->GetTikaConfig() : nullptr;
    int missed = -1;
    if (!config)
        missed = TRV_TEXT_MISSED_NO_EXTRACTION;
    else if (config->GetMode() == TRV_TIKA_MODE_DISABLED)
        missed = TRV_TEXT_MISSED_OFF;
    else if (!config->MatchExtension(extension))
        missed = TRV_TEXT_MISSED_KIND;
    if (missed >= 0) {
        // A document whose text only the extraction gives is searched by
        // its raw bytes: the run says how many were, by kind.
        if (m_Operation && IsEncodedKind(config, extension))
            m_Operation->NoteTextNotExtracted(missed, extension);
        return -1;
    }

    // The manager waits on the abort event: a caller without one gets an
    // event that is never set.
    std::optional<TRV_Event> neverSet;
    TRV_Event* abort = abortEvent;
    if (!abort)
        abort = &neverSet.emplace(1, 0);
    const char* pool = m_Operation ? m_Operation->GetTikaPoolName() : nullptr;
    if (!pool || !*pool)
        pool = TRV_TIKA_DEFAULT_POOL;

    TRV_TikaClient* client = nullptr;
    uint32_t error = 0;
    if (!m_TikaManager->GetClient(extension, pool, abort, &client, &error) || !client) {
        if (config->GetMode() == TRV_TIKA_MODE_OPTIONAL) {
            if (m_Operation)
                m_Operation->NoteTextNotExtracted(TRV_TEXT_MISSED_NO_SERVICE, extension);
            return -1;
        }
        hit->Error = error ? error : TRV_ERR_INVALID;
        return 0;
    }

    // What the extraction callback works with: the search and the result
    // of its last piece.
    struct ExtractionState {
        ContentSearch* Search;
        int Result;
    };
    ExtractionState state{search, 0};
    auto callback = [](const char* text, uint32_t length, uint32_t, void* userData) -> int {
        auto* extraction = static_cast<ExtractionState*>(userData);
        // After the first hit the rest of the text only streams by.
        if (extraction->Result != 0)
            return 1;
        extraction->Result = extraction->Search->Append(text, length);
        return extraction->Result >= 0 ? 1 : 0;
    };
    uint32_t textLength = 0;
    if (client->GetFileText(TRV_TIKA_PROTOCOL_V3, task->GetFullName(), TRV_TEXT_CONTENT_TYPE, callback, &state, abort,
                            &textLength, &error)) {
        m_TikaManager->ReleaseClient(client, 1, 0);
        if (state.Result == 0)
            state.Result = search->Finish();
    } else {
        m_TikaManager->ReleaseClient(client, 0, error);
        if (state.Result >= 0) {
            if (error == TRV_ERR_UNPROCESSABLE && !config->GetShowParseErrors()) {
                if (m_Operation)
                    m_Operation->NoteTextNotExtracted(TRV_TEXT_MISSED_UNREADABLE, extension);
                hit->Refused = 1;
                return 1;
            }
            hit->Error = error ? error : TRV_ERR_INVALID;
            return 0;
        }
    }
    if (state.Result == -2) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleText::%s: Cannot alloc %lu bytes of memory",
                   IsRegexOperator(m_Operator) ? "DoRegEx" : "DoMatch",
                   static_cast<unsigned long>(search->GetAllocSize()));
        hit->Error = TRV_ERR_NO_MEMORY;
        return 0;
    }
    if (state.Result == -1) {
        char message[TRV_SEARCH_TEXT_SIZE];
        TRV_Regex::GetErrorMessage(search->GetRegexError(), message, sizeof(message));
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleText::DoRegEx: RegEx matching failed - %s", message);
        hit->Error = TRV_ERR_INVALID;
        return 0;
    }
    return 1;
}

int TRV_SearchRuleText::SearchRawFile(TRV_FileTask* task, TRV_Event* abortEvent, ContentSearch* search,
                                      SearchHit* hit, const char* caller) const
{
    TRV_File file;
    uint32_t error = 0;
    if (!file.Open(task->GetFullName(), TRV_FILE_OPEN_READ, &error)) {
        hit->Error = error ? error : TRV_ERR_INVALID;
        return 0;
    }
    for (;;) {
        char* buffer = search->Reserve(TRV_TEXT_READ_SIZE);
        if (!buffer) {
            TRV_REPORT(TRV_LEVEL_ERROR, "%s: Cannot alloc %lu bytes of memory", caller,
                       static_cast<unsigned long>(search->GetAllocSize()));
            hit->Error = TRV_ERR_NO_MEMORY;
            return 0;
        }
        uint32_t count = 0;
        if (!file.Read(buffer, TRV_TEXT_READ_SIZE, &count, &error)) {
            hit->Error = error ? error : TRV_ERR_INVALID;
            return 0;
        }
        int found = count == 0 ? search->Finish() : search->Feed(count);
        if (found < 0) {
            char message[TRV_SEARCH_TEXT_SIZE];
            TRV_Regex::GetErrorMessage(search->GetRegexError(), message, sizeof(message));
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleText::DoRegEx: RegEx matching failed - %s", message);
            hit->Error = TRV_ERR_INVALID;
            return 0;
        }
        if (found > 0 || count == 0)
            return 1;
        if (IsStopped(abortEvent)) {
            hit->Error = TRV_ERR_STOPPED;
            return 0;
        }
    }
}

void TRV_SearchRuleText::GetFileInfoFlags(uint32_t*) const
{
}

int TRV_SearchRuleText::Serialize(TRV_ConfigObj* object) const
{
    if (!TRV_SearchRule::Serialize(object))
        return 0;
    if (m_Operator != TRV_RULE_OP_CS && !object->AddField("Op", m_Operator, 1))
        return 0;
    if (m_Value && *m_Value && !object->AddField("Text", m_Value, 1))
        return 0;
    return 1;
}

int TRV_SearchRuleText::Deserialize(TRV_ConfigObj* object)
{
    if (!TRV_SearchRule::Deserialize(object))
        return 0;
    object->GetField("Op", &m_Operator);
    const char* text = object->GetField("Text");
    if (text)
        return SetText(text);
    return 1;
}

int TRV_SearchRuleText::Deserialize(TRV_XmlElement* element)
{
    if (!element)
        return 0;
    m_Operator = TRV_RULE_OP_CS;
    const char* value = element->GetValue();
    if (!*value) {
        char id[16];
        snprintf(id, sizeof(id), "%" PRIu32, GetRuleId());
        TRV_REPORT(TRV_LEVEL_ERROR, "Rule %s: rule value is missing.", id);
        return 0;
    }
    const char* opText = element->GetProperties()->GetField("OP");
    if (opText && *opText &&
        !FindOperator(opText, kXmlOperators, sizeof(kXmlOperators) / sizeof(kXmlOperators[0]), &m_Operator)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleText::Deserialize: Unsupported operator type - %s", opText);
        return 0;
    }
    return SetText(value);
}

int TRV_SearchRuleText::ExportXml(uint32_t level, TRV_XmlExporter* exporter) const
{
    if (!m_Value) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleText::BuildDescription: invalid rule value");
        return 0;
    }
    if (!exporter)
        return 0;
    char element[TRV_SEARCH_RULE_NAME_SIZE];
    TRV_StrCopyToLower(GetRuleName(), element, sizeof(element));
    if (m_Operator == TRV_RULE_OP_CS)
        return exporter->AddElement(level, element, m_Value);
    return exporter->AddElement(level, element, m_Value, {{"op", GetOpDescriptorEx(m_Operator)}});
}
