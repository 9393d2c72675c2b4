// A list of text lines (exports into memory, e-mail bodies, log exports).
// Unlike a plain TRV_List<char*> it owns its line texts: AddString copies a
// text, Clear and the destructor free them. The data length is the number of
// bytes Save writes: every line followed by "\n". Add lines only with
// AddString or AddStringEx, and take them off only with Clear (a node taken
// off otherwise leaves its text to the caller, who frees it with free()).
// Not thread-safe; owners guard it.
#pragma once

#include <cstdint>

#include "containers/TRV_List.h"

class TRV_StringList : public TRV_List<char*> {
public:
    TRV_StringList();
    ~TRV_StringList() override;

    // Appends a copy of the text; 0 for a null text or when memory runs out.
    int AddString(const char* text);
    // Appends the printf-formatted text (no length limit); 0 on failure.
    int AddStringEx(const char* format, ...) __attribute__((format(printf, 2, 3)));

    uint32_t GetDataLength() const { return m_DataLength; }

    // Frees every line text and node.
    int Clear();

    // Writes every line and "\n" to the file, replacing it atomically (a
    // temporary file in the same directory, then renamed over it). 0 with an
    // error number and a report when it cannot; the old file is then intact.
    int Save(const char* path, uint32_t* error);

private:
    int AddOwnedText(char* text, uint32_t length);

    uint32_t m_DataLength = 0;
};
