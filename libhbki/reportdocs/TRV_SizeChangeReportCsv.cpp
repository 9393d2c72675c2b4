/*
 * Turns a change document into CSV lines, written one at a time through the line functions of the
 * base class. DoSaveReport first takes the comma mode from the document's style, then writes
 * header, summary and change list in that order. The summary and the list both read that mode from
 * m_Periods, so it has to be set before either runs. The first write that fails ends the chain and
 * makes the save return 0.
 */
#include "reportdocs/TRV_SizeChangeReportCsv.h"

#include <cinttypes>
#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Field.h"
#include "reportdocs/TRV_ReportDocPage.h"
#include "reportdocs/TRV_ChangeDocument.h"
#include "text/TRV_CsvEscape.h"

TRV_SizeChangeReportCsv::TRV_SizeChangeReportCsv(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                                 TRV_ConfigObj* params)
    : TRV_SizeChangeStream(config, userConfig, params)
{
}

int TRV_SizeChangeReportCsv::DoSaveReport(TRV_ChangeDocument* report)
{
    // Read anew on each save, so one writer can serve documents of different styles.
    m_Periods = report->GetDocStyle().CsvPeriods;
    return AddHeader(report->GetReportTitle()) && AddSummary(report->GetReportTitle(), report->GetResults()) &&
                   AddChangeList(report)
               ? 1
               : 0;
}

int TRV_SizeChangeReportCsv::AddHeader(const char* /*title*/)
{
    return WriteString(TRV_CsvEscape(TRV_ReportDocPage::GeneratedByLine(m_Config).c_str())) && WriteString("") ? 1
                                                                                                              : 0;
}

int TRV_SizeChangeReportCsv::AddTitle(const char* title)
{
    return WriteString(TRV_CsvEscapeText(title));
}

namespace {

// A text with every ',' written as '.' (the classification change report's
// CSV form of outside texts).
std::string CommaFree(const char* text)
{
    // A null text becomes an empty string, since building a std::string from null is undefined.
    // With periods asked for, "1,5" becomes "1.5".
    std::string out = text ? text : "";
    for (char& c : out)
        if (c == ',')
            c = '.';
    return out;
}

// A summary value after ", ": without commas and line breaks it needs no
// quotes, which would not be read as such after the blank.
std::string SummaryValue(const char* text)
{
    std::string out = CommaFree(text);
    // Each break character is replaced one for one, so "a\r\nb" becomes "a", two blanks and "b",
    // and the value stays on its line.
    for (char& c : out)
        if (c == '\r' || c == '\n')
            c = ' ';
    return out;
}

}  // namespace

int TRV_SizeChangeReportCsv::AddSummary(const char* title, TRV_ConfigObj* results)
{
    if (!AddTitle(title))
        return 0;
    for (uint32_t i = 0; results && i < results->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        if (!results->GetFieldByIndex(i, &field) || !field)
            continue;
        std::string line = TRV_CsvEscape(field->GetName());
        // For a field "Size" with the value "1,234" the first branch gives "Size, 1.234". The
        // second hands the value unchanged to TRV_CsvAppendText, with no blank after the comma. A
        // field that can't be fetched is skipped, while a failed write ends the summary.
        if (m_Periods) {
            line += ", ";
            line += SummaryValue(field->GetValue());
        } else {
            line += ',';
            TRV_CsvAppendText(line, field->GetValue());
        }
        if (!WriteString(line))
            return 0;
    }
    return WriteString("");
}

int TRV_SizeChangeReportCsv::AddChangeList(TRV_ChangeDocument* report)
{
    if (!WriteStringEx("%" PRIu32 " Changes Detected", report->GetChangeCount()) || !WriteString(""))
        return 0;
    for (const tagTRV_CHANGE_ROW& texts : report->BuildChangeRows(TRV_CHANGE_ALL_ROWS)) {
        std::string line =
            TRV_CsvEscapeText(m_Periods ? CommaFree(texts.Description.c_str()).c_str() : texts.Description.c_str());
        // Only the description had its commas replaced. Change and percent keep theirs in both
        // modes and depend on TRV_CsvAppend for quoting.
        line += ',';
        TRV_CsvAppend(line, texts.Change.c_str());
        line += ',';
        TRV_CsvAppend(line, texts.Percent.c_str());
        if (!WriteString(line))
            return 0;
    }
    return 1;
}
