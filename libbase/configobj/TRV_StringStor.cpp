/*
 * Stores text records one per line, escaping backslash, line feed and carriage return so that a
 * record never spans lines. Writing runs from Create through WriteString or WriteLine into an
 * atomic file, and only Close commits it; reading runs from Open through GetNextString until it
 * gives 0. Both directions share the line buffer m_Line, the count and the last error. A failed
 * write sticks: later writes give 0 and Close drops the whole file instead of committing part of
 * it.
 */
#include "configobj/TRV_StringStor.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

#include "core/TRV_Errors.h"
#include "fs/TRV_FileSystem.h"

namespace {

void SetError(uint32_t* error, uint32_t value)
{
    if (error)
        *error = value;
}

// Copies unescaped stretches in one piece, with run marking where the next begins. For a, line
// feed, b: at index 1 it appends "a" and the two characters \n, sets run to 2, and the final
// append adds "b".
void AppendEscaped(std::string& out, const char* text, size_t length)
{
    size_t run = 0;
    for (size_t i = 0; i < length; ++i) {
        char c = text[i];
        if (c != '\\' && c != '\n' && c != '\r')
            continue;
        out.append(text + run, i - run);
        out += c == '\\' ? "\\\\" : c == '\n' ? "\\n" : "\\r";
        run = i + 1;
    }
    out.append(text + run, length - run);
}

// Restores what AppendEscaped wrote; any other backslash stays as it is.
void Unescape(const char* text, size_t length, std::string& out)
{
    out.clear();
    for (size_t i = 0; i < length; ++i) {
        char c = text[i];
        // A backslash that ends the text has no partner and is kept. Skipping the partner keeps an
        // escaped backslash followed by n from being read as a line feed.
        if (c == '\\' && i + 1 < length) {
            char e = text[i + 1];
            if (e == '\\' || e == 'n' || e == 'r') {
                out.push_back(e == 'n' ? '\n' : e == 'r' ? '\r' : '\\');
                ++i;
                continue;
            }
        }
        out.push_back(c);
    }
}

}  // namespace

TRV_StringStor::TRV_StringStor()
{
    SetObjectValid(1);
}

TRV_StringStor::~TRV_StringStor()
{
    if (m_ReadFile)
        fclose(m_ReadFile);
    // getline allocated this buffer, so it is released with free. Close leaves it alone, and the
    // next file opened reuses it.
    free(m_LineBuffer);
    // An uncommitted write is dropped by m_WriteFile's destructor.
}

int TRV_StringStor::Create(const char* path, uint32_t* error)
{
    uint32_t ignored = 0;
    // This commits a file still being written, unless a write to it failed. It must come before
    // m_WriteFailed is reset, because Close decides by that flag.
    Close(&ignored);
    m_Count = 0;
    m_WriteFailed = 0;
    m_LastError = 0;
    uint32_t mode = TRV_AtomicFile::ModeOf(path, 0600);
    if (!m_WriteFile.Create(path, &m_LastError, mode)) {
        SetError(error, m_LastError);
        return 0;
    }
    SetError(error, TRV_ERR_NONE);
    return 1;
}

int TRV_StringStor::Open(const char* path, uint32_t* error)
{
    uint32_t ignored = 0;
    Close(&ignored);
    m_Count = 0;
    m_LastError = 0;
    if (!path || !*path) {
        m_LastError = TRV_ERR_INVALID_PARAM;
        SetError(error, m_LastError);
        return 0;
    }
    uint32_t code = 0;
    const int fd = TRV_OpenRegularFile(path, O_RDONLY, 0, 0, &code);
    if (fd >= 0) {
        m_ReadFile = fdopen(fd, "rb");
        if (!m_ReadFile) {
            // errno is translated before close, which may change it. After a successful fdopen the
            // stream owns the descriptor and fclose closes it.
            code = TRV_TranslateOsError(errno);
            close(fd);
        }
    }
    if (!m_ReadFile) {
        m_LastError = code;
        SetError(error, m_LastError);
        return 0;
    }
    SetError(error, TRV_ERR_NONE);
    return 1;
}

int TRV_StringStor::Close(uint32_t* error)
{
    int result = 1;
    SetError(error, TRV_ERR_NONE);
    if (m_ReadFile) {
        fclose(m_ReadFile);
        m_ReadFile = nullptr;
    }
    if (m_WriteFile.IsOpen()) {
        if (m_WriteFailed) {
            m_WriteFile.Abort();
            result = 0;
        } else if (!m_WriteFile.Commit(&m_LastError)) {
            result = 0;
        }
        if (!result)
            SetError(error, m_LastError);
    }
    // Ends the life of the text GetNextString last gave out.
    m_Line.clear();
    return result;
}

int TRV_StringStor::WriteString(const char* format, ...)
{
    if (!m_WriteFile.IsOpen() || !format) {
        m_LastError = TRV_ERR_INVALID;
        return 0;
    }
    if (m_WriteFailed)
        return 0;

    char small[512];
    va_list args;
    va_start(args, format);
    va_list copy;
    // The first vsnprintf uses up args, so a second pass needs its own copy. A result of 511
    // characters fits the small buffer with its terminator; 512 takes the second pass with 513
    // bytes.
    va_copy(copy, args);
    int needed = vsnprintf(small, sizeof(small), format, args);
    va_end(args);
    std::string large;
    const char* text = small;
    if (needed < 0) {
        va_end(copy);
        m_LastError = TRV_ERR_INVALID_PARAM;
        m_WriteFailed = 1;
        return 0;
    }
    if (static_cast<size_t>(needed) >= sizeof(small)) {
        large.resize(static_cast<size_t>(needed) + 1);
        vsnprintf(large.data(), large.size(), format, copy);
        text = large.data();
    }
    va_end(copy);

    return WriteLine(text, static_cast<size_t>(needed));
}

int TRV_StringStor::WriteLine(const char* text, size_t length)
{
    if (!m_WriteFile.IsOpen() || (!text && length)) {
        m_LastError = TRV_ERR_INVALID;
        return 0;
    }
    if (m_WriteFailed)
        return 0;
    if (!text)
        text = "";
    // Most lines need no escape: they go to the file buffer as they are.
    const char* end = text + length;
    const bool plain = std::find_if(text, end, [](char c) { return c == '\\' || c == '\n' || c == '\r'; }) == end;
    int written = 0;
    if (plain) {
        written = m_WriteFile.Write(text, length, &m_LastError) && m_WriteFile.Write("\n", 1, &m_LastError);
    } else {
        m_Line.clear();
        AppendEscaped(m_Line, text, length);
        m_Line.push_back('\n');
        written = m_WriteFile.Write(m_Line, &m_LastError);
    }
    // The line may be partly in the file by now, so the flag bars a commit. The argument checks
    // above leave it unset, as nothing was written.
    if (!written) {
        m_WriteFailed = 1;
        return 0;
    }
    ++m_Count;
    return 1;
}

// The text given out points into m_Line and holds until the next read, an escaped write or Close.
// At the end of the file the result is 0 with TRV_ERR_NONE as last error, which tells it from a
// read error.
int TRV_StringStor::GetNextString(const char** text)
{
    if (!m_ReadFile || !text) {
        m_LastError = TRV_ERR_INVALID;
        return 0;
    }
    errno = 0;
    ssize_t length = getline(&m_LineBuffer, &m_LineCapacity, m_ReadFile);
    if (length < 0) {
        m_LastError = ferror(m_ReadFile) ? TRV_TranslateOsError(errno ? errno : EIO) : TRV_ERR_NONE;
        return 0;
    }
    size_t size = static_cast<size_t>(length);
    if (size > 0 && m_LineBuffer[size - 1] == '\n')
        --size;
    // Accepts lines ending in CR LF. A carriage return belonging to the record was written as an
    // escape, so it is not lost here.
    if (size > 0 && m_LineBuffer[size - 1] == '\r')
        --size;
    Unescape(m_LineBuffer, size, m_Line);
    ++m_Count;
    *text = m_Line.c_str();
    return 1;
}

int TRV_StringStor::GetNextString(std::string& text)
{
    const char* line = nullptr;
    if (!GetNextString(&line))
        return 0;
    // Copies m_Line rather than the pointer, so a record with a zero byte inside keeps its full
    // length.
    text = m_Line;
    return 1;
}
