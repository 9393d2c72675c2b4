#include "compare/export/TRV_CmpReporterXml.h"

#include <cinttypes>

#include "compare/TRV_CmpReport.h"
#include "compare/export/TRV_CmpReporter.h"
#include "engine/TRV_ReportExportFrame.h"
#include "xml/TRV_XmlEscape.h"

int TRV_CmpReporterXml::WriteReport(TRV_CmpReport* report)
{
    using Frame = TRV_ReportExportFrame;
    if (!Frame::WriteXmlHead(&m_Sink, m_Reporter->GetConfig()) || !Frame::WriteXmlSummary(&m_Sink, report))
        return 0;
    if (report->GetChangeCount()) {
        if (!m_Sink.WriteString("") || !m_Sink.WriteString("<changes>") || !m_Sink.WriteString(""))
            return 0;
        if (!m_Reporter->ForEachChange(1, [&](const tagTRV_CMP_CHANGE* change, uint32_t) {
                return m_Sink.WriteFormat("\t<change id='%" PRIu32 "' ctype='%" PRIu32 "' otype='%" PRIu32
                                          "'><description>%s</description><name>%s</name></change>",
                                          change->ChangeId, change->ChangeType, change->ObjectType,
                                          TRV_FormatXmlString(change->Description).c_str(),
                                          TRV_FormatXmlString(change->ObjectName).c_str());
            }))
            return 0;
        if (!m_Sink.WriteString("") || !m_Sink.WriteString("</changes>") || !m_Sink.WriteString(""))
            return 0;
    }
    return Frame::WriteXmlTail(&m_Sink);
}

int TRV_CmpReporterXml::DoExport(TRV_CmpReport* report, const char* path)
{
    if (m_Reporter->GetCompress())
        return m_Sink.ExportZip(path, "TRV_CmpReporterXml", "DoExportZip", [&] { return WriteReport(report); });
    return m_Sink.ExportPlain(path, m_Reporter->GetFileFlags(), 0, "TRV_CmpReporterXml", "DoExportPlain",
                              [&] { return WriteReport(report); });
}

int TRV_CmpReporterXml::DoExport(TRV_CmpReport* report, TRV_StringList* list)
{
    return m_Sink.WithStringList(list, [&] { return WriteReport(report); });
}
