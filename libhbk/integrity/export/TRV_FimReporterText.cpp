/*
 * Writes an integrity report as lines of plain text or CSV, with one walk serving both forms.
 * m_Csv, set in the constructor, decides in Field and Pair how values are escaped and joined,
 * while the order of the lines stays the same. DoExport and DoExportList differ in where the sink
 * sends the lines and share ExportReport. A failed write ends the walk with 0.
 */
#include "integrity/export/TRV_FimReporterText.h"

#include "common/TRV_HbkProduct.h"
#include "config/TRV_HbkConfig.h"
#include "core/TRV_Reporter.h"
#include "engine/TRV_ExportHeader.h"
#include "engine/TRV_ReportExportFrame.h"
#include "integrity/TRV_FimChange.h"
#include "integrity/TRV_FimReport.h"
#include "integrity/export/TRV_FimExportFrame.h"
#include "integrity/export/TRV_FimReporter.h"
#include "text/TRV_CsvEscape.h"
#include "text/TRV_String.h"

// m_ClassName points at a string literal, so it needs no owner and stays valid for the object's
// life.
TRV_FimReporterText::TRV_FimReporterText(TRV_FimReporter* reporter, int csv)
    : m_Reporter(reporter), m_Csv(csv), m_ClassName(csv ? "TRV_FimReporterCsv" : "TRV_FimReporterText")
{
    // Text lines get the reversible escape of bytes that are not UTF-8;
    // CSV fields get it from the field form.
    m_Sink.SetEscapeBytes(csv ? 0 : 1);
}

// A null text becomes an empty CSV field; in text form the pointer goes to Plain as it is.
std::string TRV_FimReporterText::Field(const char* text) const
{
    return m_Csv ? TRV_CsvEscapeText(text ? text : "") : TRV_ExportHeader::Plain(text);
}

// Text pads the name to 20 characters but does not cut a longer one: Command Name has 12, gets 8
// blanks plus the separating one, and its value starts at character 22. In CSV the comma is added
// after escaping; added before, it would become part of the quoted name.
std::string TRV_FimReporterText::Pair(const char* name, const char* value) const
{
    if (m_Csv)
        return Field(name) + "," + Field(value);
    return TRV_FormatString("%-20s %s", Field(name).c_str(), Field(value).c_str());
}

int TRV_FimReporterText::DoExport(TRV_FimReport* report, const char* path)
{
    return TRV_FimExportFrame::WriteFile(&m_Sink, m_Reporter, path, m_ClassName, 1,
                                         [&] { return ExportReport(report); });
}

int TRV_FimReporterText::DoExportList(TRV_FimReport* report, TRV_StringList* list)
{
    return m_Sink.WithStringList(list, [&] { return ExportReport(report); });
}

int TRV_FimReporterText::ExportReport(TRV_FimReport* report)
{
    return report && ExportHeader(report) && ExportChangeList(report);
}

int TRV_FimReporterText::ExportHeader(TRV_FimReport* report)
{
    // Without a configuration the generator line is still written, with product type 0 and an
    // empty address.
    TRV_HbkConfig* config = m_Reporter->GetConfig();
    const char* product = TRV_HbkGetProductName(config ? config->GetProductType() : 0);
    const std::string generator = TRV_FormatString("GENERATOR: %s v%s - %s", product, TRV_HBK_PRODUCT_VERSION,
                                                   config ? config->GetProductUrl() : "");
    if (!m_Sink.WriteString(m_Csv ? Field(generator.c_str()) : generator) || !m_Sink.WriteString("") ||
        !m_Sink.WriteString(Field(report->GetReportTitle())) || !m_Sink.WriteString("") ||
        !m_Sink.WriteString("Summary:") || !m_Sink.WriteString("") ||
        !m_Sink.WriteString(Pair("Command Name", report->GetCommandName())))
        return 0;
    for (const auto& row : TRV_ReportExportFrame::ResultRows(report)) {
        if (!m_Sink.WriteString(Pair(row.first.c_str(), row.second.c_str())))
            return 0;
    }
    return m_Sink.WriteString("");
}

int TRV_FimReporterText::ExportChangeList(TRV_FimReport* report)
{
    const std::string heading = TRV_FimExportFrame::Heading(m_Reporter, report, ":");
    if (!m_Sink.WriteString(m_Csv ? Field(heading.c_str()) : heading) || !m_Sink.WriteString(""))
        return 0;
    return TRV_FimExportFrame::ForEachChange(m_Reporter, report, 0, [&](const TRV_FimChange* change, uint32_t) {
        // The two parts are escaped first and joined afterwards: the file a,b.txt with the
        // description New gives "a,b.txt",New in CSV and a,b.txt New in text.
        const std::string line = m_Csv ? Field(change->GetFileName()) + "," + Field(change->GetDescription())
                                       : Field(change->GetFileName()) + " " + Field(change->GetDescription());
        if (!m_Sink.WriteString(line)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Error writing report file.");
            return 0;
        }
        return 1;
    });
}
