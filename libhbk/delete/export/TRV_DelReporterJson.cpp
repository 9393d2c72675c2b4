#include "delete/export/TRV_DelReporterJson.h"

#include <cinttypes>

#include "config/TRV_HbkConfig.h"
#include "delete/TRV_DelReport.h"
#include "delete/export/TRV_DelReporter.h"
#include "engine/TRV_ReportExportFrame.h"
#include "logs/TRV_ProcessOp.h"
#include "text/TRV_JsonEscape.h"

int TRV_DelReporterJson::WriteReport(TRV_DelReport* report)
{
    TRV_HbkConfig* config = m_Reporter->GetConfig();
    const auto rows = TRV_ReportExportFrame::ResultRows(report);
    // The comma after the summary goes with the error items actually
    // written, so the document stays valid whatever the stored count says.
    const bool errors = report->GetProcessLog()->GetErrorCount() > 0;
    if (!m_Sink.WriteString("{") || !m_Sink.WriteString("\t\"summary\": {") ||
        !m_Sink.WriteFormat("\t\t\"title\": \"%s\",", TRV_FormatJsonValue(report->GetReportTitle()).c_str()) ||
        !m_Sink.WriteFormat("\t\t\"generator\": \"%s v%s\",",
                            TRV_FormatJsonValue(config ? config->GetProductName() : "").c_str(),
                            TRV_HBK_PRODUCT_VERSION))
        return 0;
    for (size_t i = 0; i < rows.size(); ++i)
        if (!m_Sink.WriteFormat("\t\t\"%s\": \"%s\"%s", TRV_FormatJsonName(rows[i].first.c_str()).c_str(),
                                TRV_FormatJsonValue(rows[i].second.c_str()).c_str(), i + 1 < rows.size() ? "," : ""))
            return 0;
    if (!m_Sink.WriteFormat("\t}%s", errors ? "," : ""))
        return 0;
    if (errors) {
        if (!m_Sink.WriteString("\t\"errors\": ["))
            return 0;
        if (!m_Reporter->ForEachError([&](const TRV_ProcessOp* item, uint32_t index, uint32_t count) {
                return m_Sink.WriteString("\t\t{") &&
                       m_Sink.WriteFormat("\t\t\t\"time\": \"%s\",",
                                          TRV_FormatJsonValue(TRV_DelReporter::ErrorTime(item).c_str()).c_str()) &&
                       m_Sink.WriteFormat("\t\t\t\"type\": \"%" PRIu32 "\",", item->GetType()) &&
                       m_Sink.WriteFormat("\t\t\t\"status\": \"%" PRIu32 "\",", item->GetStatusCode()) &&
                       m_Sink.WriteFormat("\t\t\t\"description\": \"%s\",",
                                          TRV_FormatJsonValue(item->GetDescription()).c_str()) &&
                       m_Sink.WriteFormat("\t\t\t\"name\": \"%s\"", TRV_FormatJsonValue(item->GetName()).c_str()) &&
                       m_Sink.WriteFormat("\t\t}%s", index + 1 < count ? "," : "");
            }))
            return 0;
        if (!m_Sink.WriteString("\t]"))
            return 0;
    }
    return m_Sink.WriteString("}");
}

int TRV_DelReporterJson::DoExport(TRV_DelReport* report, const char* path)
{
    if (m_Reporter->GetCompress())
        return m_Sink.ExportZip(path, "TRV_DelReporterJson", "DoExportZip", [&] { return WriteReport(report); });
    return m_Sink.ExportPlain(path, m_Reporter->GetFileFlags(), 0, "TRV_DelReporterJson", "DoExportPlain",
                              [&] { return WriteReport(report); });
}
