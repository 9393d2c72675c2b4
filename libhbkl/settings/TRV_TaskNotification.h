// TRV_TaskNotification: the body of a task's notification e-mail, built as
// lines of HTML (format 0) or plain text (format 1): the title, coloured by
// the status icon code (1 success, 3 information, 4 attention, 5 failure),
// then a summary table of the engine's results (one row per results field),
// then whatever the caller adds to the text list (the process log's
// errors), and the closing lines. Every text from outside (title, field
// names and values) is escaped for HTML.
//
// Call order: Open, AddSummary (optional), additions to GetText(), Close.
// Built on the stack by the sender; one thread.
#pragma once

#include <cstdint>

#include "containers/TRV_StringList.h"
#include "core/TRV_Object.h"

class TRV_ConfigObj;

class TRV_TaskNotification : public TRV_Object {
public:
    TRV_TaskNotification();

    // Starts the body; 0 when it was opened already or a line cannot be
    // added.
    int Open(const char* title, uint32_t format, uint32_t iconCode);
    // A "Summary" table of the results' fields (name and text). 1 or 0.
    int AddSummary(const TRV_ConfigObj* results);
    // Ends the body; 0 when it was not open.
    int Close();

    TRV_StringList* GetText() { return &m_Text; }
    uint32_t GetFormat() const { return m_Format; }

private:
    TRV_StringList m_Text;
    uint32_t m_Format = 0;
    int m_Open = 0;
    int m_Closed = 0;
};
