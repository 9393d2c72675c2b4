/*
 * Writes the report as XML text through one sink member, either into a zip or as a plain file.
 * DoExport picks the form and passes WriteReport as the callback, so WriteReport must run only
 * inside an export call on that same sink. Any failed write ends it with 0 before the closing part
 * is written.
 */
#include "delete/export/TRV_DelReporterXml.h"

#include <cinttypes>

#include "delete/TRV_DelReport.h"
#include "delete/export/TRV_DelReporter.h"
#include "engine/TRV_ReportExportFrame.h"
#include "logs/TRV_ProcessOp.h"
#include "xml/TRV_XmlEscape.h"

int TRV_DelReporterXml::WriteReport(TRV_DelReport* report)
{
    using Frame = TRV_ReportExportFrame;
    if (!Frame::WriteXmlHead(&m_Sink, m_Reporter->GetConfig()) || !Frame::WriteXmlSummary(&m_Sink, report))
        return 0;
    if (report->GetProcessLog()->GetErrorCount()) {
        if (!m_Sink.WriteString("") || !m_Sink.WriteString("<errors>"))
            return 0;
        if (!m_Reporter->ForEachError([&](const TRV_ProcessOp* item, uint32_t, uint32_t) {
                // The escaped strings are temporaries that live until WriteFormat returns, so
                // their c_str pointers must not be kept beyond this call.
                return m_Sink.WriteFormat(
                    "\t<error type='%" PRIu32 "' time='%s' status='%" PRIu32 "' description='%s'>%s</error>",
                    item->GetType(), TRV_FormatXmlString(TRV_DelReporter::ErrorTime(item).c_str()).c_str(),
                    item->GetStatusCode(), TRV_FormatXmlString(item->GetDescription()).c_str(),
                    TRV_FormatXmlString(item->GetName()).c_str());
            }))
            return 0;
        if (!m_Sink.WriteString("</errors>") || !m_Sink.WriteString(""))
            return 0;
    }
    return Frame::WriteXmlTail(&m_Sink);
}

int TRV_DelReporterXml::DoExport(TRV_DelReport* report, const char* path)
{
    // Both branches produce the same content; the reporter's file flags go only to the plain
    // export.
    if (m_Reporter->GetCompress())
        return m_Sink.ExportZip(path, "TRV_DelReporterXml", "DoExportZip", [&] { return WriteReport(report); });
    return m_Sink.ExportPlain(path, m_Reporter->GetFileFlags(), 0, "TRV_DelReporterXml", "DoExportPlain",
                              [&] { return WriteReport(report); });
}
