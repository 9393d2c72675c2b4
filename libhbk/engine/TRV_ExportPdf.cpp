/*
 * Builds the PDF summary table row by row and holds the table steps that other PDF tables can use
 * too. WriteSummary opens the table through MakeHeader, then passes each field's value through
 * PageValue and ValueRows, so one field may fill several table rows. A table step that fails ends
 * the work at once: Fail reports that step's message, and its 0 is handed up to the caller.
 */
#include "engine/TRV_ExportPdf.h"

#include <cstring>

#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Field.h"
#include "core/TRV_Reporter.h"
#include "docs/TRV_PdfDocument.h"
#include "docs/TRV_PdfTable.h"
#include "reports/TRV_HbkReportInfo.h"

namespace {

constexpr uint32_t kHeaderHeight = 18;

}  // namespace

int TRV_ExportPdf::Fail(const char* message)
{
    if (message)
        TRV_REPORT(TRV_LEVEL_ERROR, "%s", message);
    return 0;
}

int TRV_ExportPdf::MakeHeader(TRV_PdfTable* table, const std::vector<tagTRV_PDF_COLUMN>& columns,
                              const tagTRV_PDF_TABLE_MESSAGES& messages)
{
    if (!table->OpenHeader(kHeaderHeight))
        return Fail(messages.OpenHeader);
    for (const tagTRV_PDF_COLUMN& column : columns) {
        // A column that fails is reported with the CloseHeader message, as the message set has no
        // entry for columns.
        if (!table->AddColumn(column.Width, column.Title))
            return Fail(messages.CloseHeader);
    }
    if (!table->CloseHeader())
        return Fail(messages.CloseHeader);
    return 1;
}

// A null or empty value still gives one empty row, so its field stays visible in the table.
// Lengths are counted in bytes.
std::vector<std::string> TRV_ExportPdf::ValueRows(const char* name, const char* value)
{
    const std::string text = value ? value : "";
    if (!name || strcmp(name, "Input Dirs") != 0) {
        if (text.size() <= TRV_PDF_SUMMARY_LINE)
            return {text};
        std::vector<std::string> lines(1);
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find(' ', start);
            if (end == std::string::npos)
                end = text.size();
            const std::string word = text.substr(start, end - start);
            // The 1 is the blank that joins the word to the line: a line of 66 and a word of 3
            // make 70 and fit, while a word of 4 makes 71 and starts a new line. The test for an
            // empty line keeps an overlong first word from leaving an empty row above it.
            if (!lines.back().empty() && lines.back().size() + 1 + word.size() > TRV_PDF_SUMMARY_LINE)
                lines.emplace_back();
            lines.back() += (lines.back().empty() ? "" : " ") + word;
            start = end + 1;
        }
        return lines;
    }
    std::vector<std::string> rows;
    size_t start = 0;
    for (size_t end = text.find(';'); end != std::string::npos; end = text.find(';', start)) {
        rows.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    // The text after the last ";" is a row as well: "/a;/b" gives two rows, and a value without
    // ";" gives one.
    rows.push_back(text.substr(start));
    return rows;
}

std::string TRV_ExportPdf::PageValue(const char* name, const char* value)
{
    std::string text = value ? value : "";
    // The length is tested before the two positions are read, and a date in another form passes
    // through unchanged.
    if (name && std::string(name) == "Date" && text.size() == 10 && text[4] == '/' && text[7] == '/') {
        text[4] = '-';
        text[7] = '-';
    }
    return text;
}

int TRV_ExportPdf::WriteSummary(TRV_PdfDocument* document, TRV_HbkReportInfo* report, uint32_t nameWidth,
                                uint32_t valueWidth, int filterActive, const tagTRV_PDF_TABLE_MESSAGES& messages)
{
    TRV_PdfTable table(document, report->GetReportTitle(), 1);
    if (!MakeHeader(&table, {{nameWidth, "Property"}, {valueWidth, "Value"}}, messages))
        return 0;
    auto addRow = [&](const char* name, const char* value) {
        const std::vector<std::string> rows = ValueRows(name, value);
        for (size_t i = 0; i < rows.size(); ++i) {
            if (!table.OpenRow())
                return Fail(messages.OpenRow);
            // Only the first row carries the field name; rows that continue a long value leave
            // that cell empty.
            if (!table.AddDataText(i == 0 ? name : "") || !table.AddDataText(rows[i].c_str()) || !table.CloseRow())
                return Fail(messages.CloseRow);
        }
        return 1;
    };
    TRV_ConfigObj* results = report->GetResults();
    for (uint32_t i = 0; i < results->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        if (!results->GetFieldByIndex(i, &field) || !field)
            continue;
        if (!addRow(field->GetName(), PageValue(field->GetName(), field->GetValue()).c_str()))
            return 0;
    }
    if (!addRow("File Filter", filterActive ? "On" : "Off"))
        return 0;
    if (!table.Close())
        return Fail(messages.Close);
    return 1;
}
