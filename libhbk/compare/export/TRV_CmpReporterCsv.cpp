#include "compare/export/TRV_CmpReporterCsv.h"

#include <cinttypes>
#include <string>

#include "compare/TRV_CmpReport.h"
#include "compare/export/TRV_CmpReporter.h"
#include "config/TRV_HbkConfig.h"
#include "core/TRV_Reporter.h"
#include "engine/TRV_ExportHeader.h"
#include "engine/TRV_ReportExportFrame.h"
#include "text/TRV_CsvEscape.h"
#include "text/TRV_String.h"

namespace {

std::string CmpCsv(const char* text)
{
    return TRV_CsvEscapeText(text ? text : "");
}

}  // namespace

int TRV_CmpReporterCsv::WriteReport(TRV_CmpReport* report)
{
    TRV_HbkConfig* config = m_Reporter->GetConfig();
    if (!m_Sink.WriteFormat("GENERATOR: %s v%s - %s", config ? config->GetProductName() : "",
                            TRV_HBK_PRODUCT_VERSION, config ? config->GetProductUrl() : "") ||
        !m_Sink.WriteString("") || !m_Sink.WriteString(CmpCsv(report->GetReportTitle())) ||
        !m_Sink.WriteString("") || !m_Sink.WriteString("Summary:") || !m_Sink.WriteString("") ||
        !m_Sink.WriteString(CmpCsv("Command Name") + ", " + CmpCsv(report->GetCommandName())))
        return 0;
    for (const auto& row : TRV_ReportExportFrame::ResultRows(report))
        if (!m_Sink.WriteString(CmpCsv(row.first.c_str()) + ", " + CmpCsv(row.second.c_str())))
            return 0;
    if (!m_Sink.WriteString(""))
        return 0;
    if (!report->GetChangeCount())
        return 1;
    const std::string caption = m_Reporter->IsCut()
                                    ? TRV_FormatString("First %lu File System Changes:",
                                                       static_cast<unsigned long>(m_Reporter->GetMaxChange()))
                                    : std::string("File System Changes:");
    if (!m_Sink.WriteString(caption) || !m_Sink.WriteString(""))
        return 0;
    return m_Reporter->ForEachChange(0, [&](const tagTRV_CMP_CHANGE* change, uint32_t) {
        if (m_Sink.WriteFormat("%" PRIu32 ", %" PRIu32 ", %" PRIu32 ", %s, %s", change->ChangeId, change->ChangeType,
                               change->ObjectType, CmpCsv(change->Description).c_str(),
                               CmpCsv(change->ObjectName).c_str()))
            return 1;
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CmpReporterCsv::SaveChange: cannot write report file");
        return 0;
    });
}

int TRV_CmpReporterCsv::DoExport(TRV_CmpReport* report, const char* path)
{
    m_Sink.SetEscapeBytes(1);
    if (m_Reporter->GetCompress())
        return m_Sink.ExportZip(path, "TRV_CmpReporterCsv", "DoExportZip", [&] { return WriteReport(report); });
    return m_Sink.ExportPlain(path, m_Reporter->GetFileFlags(),
                              TRV_ReportExportFrame::UseUtf8Header(m_Reporter->GetUserConfig()), "TRV_CmpReporterCsv",
                              "DoExportPlain", [&] { return WriteReport(report); });
}

int TRV_CmpReporterCsv::DoExport(TRV_CmpReport* report, TRV_StringList* list)
{
    return m_Sink.WithStringList(list, [&] { return WriteReport(report); });
}
