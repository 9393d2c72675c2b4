#include "delete/export/TRV_DelReporterCsv.h"

#include <string>

#include "delete/TRV_DelReport.h"
#include "delete/export/TRV_DelReporter.h"
#include "engine/TRV_ReportExportFrame.h"
#include "logs/TRV_ProcessOp.h"
#include "text/TRV_CsvEscape.h"

namespace {

std::string DelCsv(const char* text)
{
    return TRV_CsvEscapeText(text ? text : "");
}

}  // namespace

int TRV_DelReporterCsv::WriteReport(TRV_DelReport* report)
{
    if (!TRV_ReportExportFrame::WriteTextHeader(&m_Sink, m_Reporter->GetConfig(), report, DelCsv,
                                                [](const char* name, const char* value) {
                                                    std::string text = value ? value : "";
                                                    for (char& c : text)
                                                        c = c == ',' ? ' ' : c;
                                                    return DelCsv(name) + "," + DelCsv(text.c_str());
                                                }))
        return 0;
    if (!report->GetProcessLog()->GetErrorCount())
        return 1;
    if (!m_Sink.WriteString("File Delete Errors:") || !m_Sink.WriteString(""))
        return 0;
    // A bare comma between fields: after ", " a quoted field is no quoted
    // field to a CSV reader, and a comma in it splits it.
    return m_Reporter->ForEachError([&](const TRV_ProcessOp* item, uint32_t, uint32_t) {
        return m_Sink.WriteString(DelCsv(TRV_DelReporter::ErrorTime(item).c_str()) + "," +
                                  DelCsv(item->GetDescription()) + "," + DelCsv(item->GetName()));
    });
}

int TRV_DelReporterCsv::DoExport(TRV_DelReport* report, const char* path)
{
    m_Sink.SetEscapeBytes(1);
    if (m_Reporter->GetCompress())
        return m_Sink.ExportZip(path, "TRV_DelReporterCsv", "DoExportZip", [&] { return WriteReport(report); });
    return m_Sink.ExportPlain(path, m_Reporter->GetFileFlags(),
                              TRV_ReportExportFrame::UseUtf8Header(m_Reporter->GetUserConfig()), "TRV_DelReporterCsv",
                              "DoExportPlain", [&] { return WriteReport(report); });
}
