#include "delete/export/TRV_DelReporterPdf.h"

#include "core/TRV_Reporter.h"
#include "delete/TRV_DelReport.h"
#include "delete/export/TRV_DelReporter.h"
#include "docs/TRV_PdfDocument.h"
#include "docs/TRV_PdfStatusFrame.h"
#include "docs/TRV_PdfTable.h"
#include "engine/TRV_ExportSink.h"
#include "engine/TRV_ExportSummary.h"
#include "engine/TRV_ReportExportFrame.h"
#include "logs/TRV_ProcessOp.h"
#include "text/TRV_String.h"

namespace {

int DelPdfFail(const char* message)
{
    TRV_REPORT(TRV_LEVEL_ERROR, "TRV_DelReporterPdf::ExportSummary: %s", message);
    return 0;
}

}  // namespace

int TRV_DelReporterPdf::WriteReport(TRV_PdfDocument* document, TRV_DelReport* report)
{
    {
        TRV_PdfStatusFrame status(
            document,
            TRV_FormatString("%s - %s", report->GetStatusString(), report->GetCommandName()).c_str(), 0);
        if (!status.Close())
            return DelPdfFail("Cannot close PDF status label.");
    }
    {
        TRV_PdfTable table(document, "", 0);
        if (!table.OpenHeader(18))
            return DelPdfFail("Cannot open PDF table header.");
        if (!table.AddColumn(108, "Property") || !table.AddColumn(0, "Value") || !table.CloseHeader())
            return DelPdfFail("Cannot close PDF table header.");
        for (const auto& row : TRV_ReportExportFrame::ResultRows(report)) {
            if (!table.OpenRow())
                return DelPdfFail("Cannot open PDF table row.");
            if (!table.AddDataText(row.first.c_str()) || !table.AddDataText(row.second.c_str()) || !table.CloseRow())
                return DelPdfFail("Cannot close PDF table row.");
        }
        if (!table.Close())
            return DelPdfFail("Cannot close PDF table.");
    }
    if (!report->GetProcessLog()->GetErrorCount())
        return 1;
    TRV_PdfTable table(document, "File Delete Errors", 0);
    if (!table.OpenHeader(18))
        return DelPdfFail("Cannot open PDF table header.");
    if (!table.AddColumn(108, "Time") || !table.AddColumn(180, "Description") || !table.AddColumn(0, "Name") ||
        !table.CloseHeader())
        return DelPdfFail("Cannot close PDF table header.");
    if (!m_Reporter->ForEachError([&](const TRV_ProcessOp* item, uint32_t, uint32_t) {
            if (!table.OpenRow())
                return DelPdfFail("Cannot open PDF table row.");
            if (!table.AddDataText(TRV_DelReporter::ErrorTime(item).c_str()) ||
                !table.AddDataText(item->GetDescription()) || !table.AddDataText(item->GetName()) ||
                !table.CloseRow())
                return DelPdfFail("Cannot close PDF table row.");
            return 1;
        }))
        return 0;
    return table.Close() ? 1 : DelPdfFail("Cannot close PDF table.");
}

int TRV_DelReporterPdf::DoExport(TRV_DelReport* report, const char* path)
{
    uint32_t error = 0;
    return TRV_ExportSink::ExportToPath(
        path,
        [&](const char* temp) {
            return TRV_ExportSummary::ExportPdf(temp, m_Reporter->GetConfig(), m_Reporter->GetUserConfig(),
                                                report->GetReportTitle(), "File Delete Report",
                                                "TRV_DelReporterPdf::DoExport: ",
                                                [&](TRV_PdfDocument* document) { return WriteReport(document, report); });
        },
        &error);
}
