// The report formats: one row per format code, read by everything that
// names the files of a format - the names of exported report files, the
// report worker's exports, the attachments of mailed reports - and by the
// writers that ask what a format is (written line by line, HTML markup).
// What a report writes in a format is its writer's (a row of the
// reporter's writers, engine/TRV_HbkFormatWriters.h), never a switch on
// the code. A new format is its code, its row here and its writers.
// Constant data; thread-safe.
#pragma once

#include <cstdint>
#include <span>

#include "settings/actions/TRV_ReportAction.h"

// Format codes beside those a report action can use (TRV_ReportAction.h:
// 0-6, 15, 16).
constexpr uint32_t TRV_REPORT_FORMAT_TEXT_EX = 7;     // a further text format
constexpr uint32_t TRV_REPORT_FORMAT_HASH_TEST = 8;   // hash signature test listing
constexpr uint32_t TRV_REPORT_FORMAT_JSON = 21;

// What a format is.
// Its files have the row's Extension as their own (TRV_HbkGetReportFileExt).
constexpr uint32_t TRV_RF_FILE = 0x1;
// An export file can be named for it (TRV_HbkBuildReportFileName).
constexpr uint32_t TRV_RF_NAMED = 0x2;
// The report worker exports stored reports into it.
constexpr uint32_t TRV_RF_BATCH = 0x4;
// Written line by line: into a plain file or a string list (an e-mail body).
constexpr uint32_t TRV_RF_LINES = 0x8;
// Its lines are HTML markup (an e-mail body of it is HTML).
constexpr uint32_t TRV_RF_HTML = 0x10;
// Plain text: a file of it starts with the UTF-8 mark when the user's
// "Add UTF-8 Header to Text and CSV Reports" option is on.
constexpr uint32_t TRV_RF_UTF8_MARK = 0x20;
// A document of the report's contents that every engine writes (HTML,
// text, CSV, XML, PDF, XLSX); it can show filtered figures.
constexpr uint32_t TRV_RF_DOCUMENT = 0x40;
// An operation's stored settings may choose it as its report format.
constexpr uint32_t TRV_RF_SETTING = 0x80;
// Stored in a database (the report database, the report store), not in a
// file of its own: no file name is asked for it.
constexpr uint32_t TRV_RF_DATABASE = 0x100;
// The report itself as it is stored (the native file, the report
// database): saved whole with all its data, never compressed into an
// archive by a save dialog.
constexpr uint32_t TRV_RF_WHOLE = 0x200;
// A document laid out for reading, with charts (HTML, PDF, XLSX): the
// consolidated report is one, and a save dialog proposes its own lengths of
// lists for it.
constexpr uint32_t TRV_RF_LAID_OUT = 0x400;
// A laid-out document read as pages (HTML, PDF): a save dialog proposes
// shorter lists for it than for a sheet.
constexpr uint32_t TRV_RF_PAGES = 0x800;

struct TRV_ReportFormat {
    uint32_t Code;
    // The file extension without the dot, as a save dialog gives it to the
    // file name ("sql" for the report database, whose export is no file of
    // its own); "" for none.
    const char* Extension;
    uint32_t Flags;
};

// Every format, in code order.
std::span<const TRV_ReportFormat> TRV_ReportFormats();
// The row of a format code; null for a code that is no format.
const TRV_ReportFormat* TRV_FindReportFormat(uint32_t code);
// 1 when the code's row has every bit of the flags (0 for no row).
int TRV_ReportFormatHas(uint32_t code, uint32_t flags);
// The row's Extension when the row has every bit of the flags; null for no
// row, a row without them or without an extension.
const char* TRV_ReportFormatExtension(uint32_t code, uint32_t flags);
