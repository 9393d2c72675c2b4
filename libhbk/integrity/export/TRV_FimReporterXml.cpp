/*
 * Writes an integrity report as XML through a sink that sends it to a file or a string list.
 * ExportReport sends the head and summary first and the change list last. The change list also
 * closes the report element, so nothing may be written after it.
 */
#include "integrity/export/TRV_FimReporterXml.h"

#include <cinttypes>

#include "engine/TRV_ReportExportFrame.h"
#include "integrity/TRV_FimChange.h"
#include "integrity/TRV_FimReport.h"
#include "integrity/export/TRV_FimExportFrame.h"
#include "integrity/export/TRV_FimReporter.h"
#include "text/TRV_String.h"
#include "xml/TRV_XmlEscape.h"

namespace {

// Null counts as empty text, so a change without a description still gets its description element,
// with nothing inside.
std::string FimXml(const char* text)
{
    return TRV_FormatXmlString(text ? text : "");
}

}  // namespace

int TRV_FimReporterXml::DoExport(TRV_FimReport* report, const char* path)
{
    return TRV_FimExportFrame::WriteFile(&m_Sink, m_Reporter, path, "TRV_FimReporterXml", 0,
                                         [&] { return ExportReport(report); });
}

int TRV_FimReporterXml::DoExportList(TRV_FimReport* report, TRV_StringList* list)
{
    return m_Sink.WithStringList(list, [&] { return ExportReport(report); });
}

int TRV_FimReporterXml::ExportReport(TRV_FimReport* report)
{
    return report && ExportHeader(report) && ExportChangeList(report);
}

int TRV_FimReporterXml::ExportHeader(TRV_FimReport* report)
{
    return TRV_ReportExportFrame::WriteXmlHead(&m_Sink, m_Reporter->GetConfig()) &&
           TRV_ReportExportFrame::WriteXmlSummary(&m_Sink, report, m_Reporter->IsFilterActive() ? 1 : 0);
}

int TRV_FimReporterXml::ExportChangeList(TRV_FimReport* report)
{
    if (!m_Sink.WriteString("") || !m_Sink.WriteString("<changes>") || !m_Sink.WriteString(""))
        return 0;
    // The 1 asks for the whole list, where the HTML, PDF and text forms pass 0 and stop at the
    // reporter's max change. The type is written as a decimal number, so it needs no escaping
    // inside the quoted attribute.
    if (!TRV_FimExportFrame::ForEachChange(m_Reporter, report, 1, [&](const TRV_FimChange* change, uint32_t) {
            return m_Sink.WriteString(TRV_FormatString(
                "\t<change type='%" PRIu32 "'><file>%s</file><description>%s</description></change>",
                change->GetType(), FimXml(change->GetFileName()).c_str(), FimXml(change->GetDescription()).c_str()));
        }))
        return 0;
    return m_Sink.WriteString("") && m_Sink.WriteString("</changes>") && m_Sink.WriteString("") &&
           m_Sink.WriteString("</report>");
}
