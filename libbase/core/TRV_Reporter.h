// The reporter: every failure is reported where it occurs, with the source
// file and line, a level (2 debug, 3 information, 4 warning, 5 error) and a
// printf-style message. Messages go to the installed sink (the server
// console, a test) or, without one, to standard error. Thread-safe.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/TRV_Types.h"

class TRV_Reporter {
public:
    TRV_Reporter(const char* file, int line) : m_File(file), m_Line(line) {}

    void operator()(uint32_t level, const char* format, ...) const
        __attribute__((format(printf, 3, 4)));

    const char* GetFile() const { return m_File; }
    int GetLine() const { return m_Line; }

private:
    const char* m_File;
    int m_Line;
};

// One delivered message.
struct tagTRV_REPORT_MESSAGE {
    uint32_t Level;
    const char* File;
    int Line;
    const char* Text;
};

using TRV_ReportSink = std::function<void(const tagTRV_REPORT_MESSAGE&)>;

// The reporter for a source position; called as (level, format, arguments).
TRV_Reporter TRV_GetReportFunction(const char* file, int line);

// Installs a sink in place of standard error (an empty function restores
// it); gives the previous sink so that a caller can put it back.
TRV_ReportSink TRV_SetReportSink(TRV_ReportSink sink);

// Installs a tap for the calling thread (an empty function removes it): each
// message this thread reports from then on also goes to the tap, after the
// sink (a server keeps the messages of one client's request apart so). A
// message the tap itself reports is not tapped again. Gives the previous tap.
TRV_ReportSink TRV_SetThreadReportTap(TRV_ReportSink tap);

// Writes the message as the reporter does without a sink: the level's tag,
// the text and the source position on standard error.
void TRV_WriteReportDefault(const tagTRV_REPORT_MESSAGE& message);

// Messages below this level are dropped before formatting (default 3).
void TRV_SetReportLevel(uint32_t level);
uint32_t TRV_GetReportLevel();

// The console tag of a level: " D ", " I ", " W " or "ERR".
const char* TRV_GetReportLevelTag(uint32_t level);

#define TRV_REPORT TRV_GetReportFunction(__FILE__, __LINE__)
