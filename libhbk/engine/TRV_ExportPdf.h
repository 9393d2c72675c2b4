// TRV_ExportPdf: the table steps that the PDF writers of the duplicate,
// search and disk space reports share: a table header made from a list of
// columns, and the summary table - one "Property"/"Value" row per field of
// the report's "Results" object and the "File Filter" row ("On" or "Off").
// A step that fails is reported with the writer's own message for it and
// gives 0. Static functions; one writer thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class TRV_HbkReportInfo;
class TRV_PdfDocument;
class TRV_PdfTable;

// The messages of one table's steps (a step a table does not take may have
// none).
struct tagTRV_PDF_TABLE_MESSAGES {
    const char* OpenHeader;
    const char* CloseHeader;
    const char* OpenRow;
    const char* CloseRow;
    const char* Close;
};

struct tagTRV_PDF_COLUMN {
    uint32_t Width;
    const char* Title;
};

constexpr size_t TRV_PDF_SUMMARY_LINE = 70;
// The one date form of a PDF page ("2026-12-30"): its page header, start
// and stop times, the summary's "Date" and the files' dates.
constexpr uint32_t TRV_PDF_DATE_FORMAT = 3;

class TRV_ExportPdf {
public:
    // Reports the message at error level (none when it is null); 0.
    static int Fail(const char* message);
    // OpenHeader (18 points high), the columns and CloseHeader.
    static int MakeHeader(TRV_PdfTable* table, const std::vector<tagTRV_PDF_COLUMN>& columns,
                          const tagTRV_PDF_TABLE_MESSAGES& messages);
    // The value of a summary field as the rows of a PDF summary table, whose
    // cells hold one line, so that a long value is shown whole: the inputs
    // of "Input Dirs" one a row; another value longer than
    // TRV_PDF_SUMMARY_LINE characters broken at blanks into lines of at
    // most that length (a longer word keeps a line of its own).
    static std::vector<std::string> ValueRows(const char* name, const char* value);
    // A summary field's value in the page's date form: the report's "Date"
    // ("2026/12/30") with dashes; any other value as it is.
    static std::string PageValue(const char* name, const char* value);
    // The summary table, captioned with the report title.
    static int WriteSummary(TRV_PdfDocument* document, TRV_HbkReportInfo* report, uint32_t nameWidth,
                            uint32_t valueWidth, int filterActive, const tagTRV_PDF_TABLE_MESSAGES& messages);
};
