// A line store on a file: written string by string after Create, read back
// string by string after Open, in the same order. Each string is one line of
// the file; a newline, carriage return or backslash inside a string is
// escaped on writing ("\n", "\r", "\\") and restored on reading, so every
// WriteString comes back as exactly one GetNextString. Writing is atomic: the
// lines go to a temporary file beside the target, which replaces the target
// only when Close succeeds; a store destroyed or failing before that leaves
// the old file as it was. One store, one thread; not copied.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "core/TRV_Object.h"
#include "fs/TRV_AtomicFile.h"

// Default open flags kept for callers: create for writing, open for reading.
constexpr uint32_t TRV_STRINGSTOR_WRITE_FLAGS = 1556;
constexpr uint32_t TRV_STRINGSTOR_READ_FLAGS = 1546;

class TRV_StringStor : public TRV_Object {
public:
    TRV_StringStor();
    TRV_StringStor(const TRV_StringStor&) = delete;
    TRV_StringStor& operator=(const TRV_StringStor&) = delete;
    ~TRV_StringStor() override;

    // Starts writing a new content for the file (0600 unless it already
    // exists: then its permission bits are kept); 1, or 0 with an error number.
    int Create(const char* path, uint32_t* error);
    // Opens an existing file for reading from its first string; 1, or 0 with
    // an error number.
    int Open(const char* path, uint32_t* error);
    // Ends the pass. After writing, commits the new file (0 with an error
    // number when a write failed or the file cannot be committed: the old
    // file is kept). A store that is not open closes with 1.
    int Close(uint32_t* error);

    // Appends one string (printf form); 1, or 0 on a failed write.
    int WriteString(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Appends one string given as it is (no formatting); the same line as
    // WriteString("%s", text) would write. 1, or 0 on a failed write.
    int WriteLine(const char* text, size_t length);

    // The next string: a text owned by the store, valid until the next call
    // or Close; 0 at the end of the file or on a read error.
    int GetNextString(const char** text);
    int GetNextString(std::string& text);

    // Strings read or written since Create or Open.
    uint32_t GetStringCount() const { return m_Count; }
    // The error number of the last failed operation.
    uint32_t GetLastError() const { return m_LastError; }

    uint32_t GetReadFileFlags() const { return m_ReadFileFlags; }
    void SetReadFileFlags(uint32_t flags) { m_ReadFileFlags = flags; }
    uint32_t GetWriteFileFlags() const { return m_WriteFileFlags; }
    void SetWriteFileFlags(uint32_t flags) { m_WriteFileFlags = flags; }

private:
    FILE* m_ReadFile = nullptr;
    TRV_AtomicFile m_WriteFile;
    uint32_t m_ReadFileFlags = TRV_STRINGSTOR_READ_FLAGS;
    uint32_t m_WriteFileFlags = TRV_STRINGSTOR_WRITE_FLAGS;
    uint32_t m_Count = 0;
    uint32_t m_LastError = 0;
    int m_WriteFailed = 0;
    char* m_LineBuffer = nullptr;
    size_t m_LineCapacity = 0;
    std::string m_Line;
};
