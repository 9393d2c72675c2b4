#include "delete/export/TRV_DelReporterText.h"

#include <string>

#include "delete/TRV_DelReport.h"
#include "delete/export/TRV_DelReporter.h"
#include "engine/TRV_ExportHeader.h"
#include "engine/TRV_ReportExportFrame.h"
#include "logs/TRV_ProcessOp.h"
#include "text/TRV_String.h"

namespace {

std::string DelPlain(const char* text)
{
    return TRV_ExportHeader::Plain(text ? text : "");
}

}  // namespace

int TRV_DelReporterText::WriteReport(TRV_DelReport* report)
{
    if (!TRV_ReportExportFrame::WriteTextHeader(&m_Sink, m_Reporter->GetConfig(), report, DelPlain,
                                                [](const char* name, const char* value) {
                                                    return TRV_FormatString("%-16s %s", DelPlain(name).c_str(),
                                                                            DelPlain(value).c_str());
                                                }))
        return 0;
    if (!report->GetProcessLog()->GetErrorCount())
        return 1;
    if (!m_Sink.WriteString("File Delete Errors:") || !m_Sink.WriteString(""))
        return 0;
    return m_Reporter->ForEachError([&](const TRV_ProcessOp* item, uint32_t, uint32_t) {
        return m_Sink.WriteFormat("%s %-40s %s", TRV_DelReporter::ErrorTime(item).c_str(),
                                  DelPlain(item->GetDescription()).c_str(), DelPlain(item->GetName()).c_str());
    });
}

int TRV_DelReporterText::DoExport(TRV_DelReport* report, const char* path)
{
    m_Sink.SetEscapeBytes(1);
    if (m_Reporter->GetCompress())
        return m_Sink.ExportZip(path, "TRV_DelReporterText", "DoExportZip", [&] { return WriteReport(report); });
    return m_Sink.ExportPlain(path, m_Reporter->GetFileFlags(),
                              TRV_ReportExportFrame::UseUtf8Header(m_Reporter->GetUserConfig()),
                              "TRV_DelReporterText", "DoExportPlain", [&] { return WriteReport(report); });
}
