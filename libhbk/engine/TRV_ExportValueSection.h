// TRV_ExportValueSection: one category list section of a summary report
// (a caption such as "Disk Space Usage Per File Extension", a column title,
// the kind of its values - TRV_EXPORT_VALUES_SPACE bytes or
// TRV_EXPORT_VALUES_FILES file counts - the base of its percentages and the
// TRV_List<uint64_t> of named values), written the same way by the summary
// writers of every report type:
//
// - HTML: "<div class='caption'>", a table of the given class with the
//   column title, "Disk Space" or "File Count", "Percent" and a bar column,
//   one row per value (" class='er'" on rows 0, 2, ...), the bar as wide in
//   pixels as the whole percent.
// - Text: a line of 70 '-', an empty line, the caption, an empty line, one
//   "%-42s %-18s %s" line per value (label, value text, percent text), an
//   empty line (the rule's length and the label's width are the layout's).
//   CSV: the caption, an empty line, "label,value,percent" lines (the label
//   quoted as a text field, percent "%.2f"), an empty line.
// - XML: "<categories description='...'>", one "\t<category disk-space=..."
//   or "file-count=..." element per value with its percent, "</categories>".
// - JSON: one object of the "charts" array ("title", "units" "bytes" or
//   "files", "data" with "label", "value" and "percent" strings); the comma
//   between two objects is written when the next one begins, so the array
//   stays valid whichever sections are left out (JsonState).
// - PDF: a pie chart (no slice for a value of 0; an empty list draws
//   nothing).
// - XLSX: on a worksheet from a row: the caption, an empty row, the column
//   titles, one row per value (the last with the last-row formats) and,
//   from two values on, a pie chart of the percent column inserted two rows
//   below the table; the next section starts 18 rows below the row after
//   the table, or one row below it without a chart.
//
// Percent: value / base x 100, 0 when either is 0. Every text is escaped
// for its format. Static functions; one writer thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "containers/TRV_List.h"
#include "docs/TRV_XlsWorkbook.h"

class TRV_ExportSink;
class TRV_PdfDocument;

constexpr uint32_t TRV_EXPORT_VALUES_FILES = 1;
constexpr uint32_t TRV_EXPORT_VALUES_SPACE = 3;

// The text form of a section: the length of the rule above it, the width
// of the label column, and whether CSV labels have their commas written as
// blanks.
struct tagTRV_EXPORT_TEXT_LAYOUT {
    uint32_t RuleLength = 70;
    int LabelWidth = 42;
    int CsvCommasAsBlanks = 0;
};

class TRV_ExportValueSection {
public:
    static double Share(uint64_t value, uint64_t base);
    // The shares of a table's rows in percent, rounded to hundredths so
    // that they add up to the rounded share of their total (100.00 when the
    // rows make up the base) however many rows there are: each share is
    // rounded down, and the hundredths still missing go to the rows that
    // lost the most (the earlier row on a tie). A share is never more than a
    // hundredth off, and a row of nothing stays at 0.
    static std::vector<double> Shares(const std::vector<uint64_t>& values, uint64_t base);
    static std::vector<double> Shares(const TRV_List<uint64_t>* values, uint64_t base);
    // The formatted size for space, "%llu File%s" for counts.
    static std::string ValueText(uint64_t value, uint32_t kind);

    static int WriteHtml(TRV_ExportSink* sink, const char* tableClass, const char* caption, const char* columnTitle,
                         uint32_t kind, uint64_t base, const TRV_List<uint64_t>* values);
    static int WriteText(TRV_ExportSink* sink, int csv, const char* caption, uint32_t kind, uint64_t base,
                         const TRV_List<uint64_t>* values,
                         const tagTRV_EXPORT_TEXT_LAYOUT& layout = tagTRV_EXPORT_TEXT_LAYOUT());
    static int WriteXml(TRV_ExportSink* sink, const char* caption, uint32_t kind, uint64_t base,
                        const TRV_List<uint64_t>* values);

    // Sections written into one JSON array.
    struct JsonState {
        uint32_t Written = 0;
    };
    static int WriteJson(TRV_ExportSink* sink, JsonState* state, const char* caption, uint32_t kind, uint64_t base,
                         const TRV_List<uint64_t>* values);
    // Closes the last object of the array (nothing when none was written).
    static int CloseJson(TRV_ExportSink* sink, const JsonState* state);

    // failMessage is reported when the chart cannot be drawn.
    static int AddPdfPieChart(TRV_PdfDocument* document, const char* caption, uint32_t kind,
                              const TRV_List<uint64_t>* values, const char* failMessage);

    // Writes from *row on the worksheet named sheetName and moves *row to
    // where the next section begins; valueTitle heads the value column
    // ("Disk Space" or "File Count" when null). 0 when the chart cannot be
    // made.
    static int WriteXls(TRV_XlsWorkbook* workbook, TRV_XlsWorksheet* worksheet, const char* sheetName,
                        const tagTRV_XLS_REPORT_FORMATS& formats, uint32_t* row, const char* caption,
                        const char* columnTitle, uint32_t kind, uint64_t base, const TRV_List<uint64_t>* values,
                        const char* valueTitle = nullptr);
};
