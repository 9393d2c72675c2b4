#include "compare/export/TRV_CmpReporterPdf.h"

#include "compare/TRV_CmpReport.h"
#include "compare/export/TRV_CmpReporter.h"
#include "core/TRV_Reporter.h"
#include "docs/TRV_PdfDocument.h"
#include "docs/TRV_PdfTable.h"
#include "engine/TRV_ExportSink.h"
#include "engine/TRV_ExportSummary.h"
#include "engine/TRV_ReportExportFrame.h"

namespace {

int CmpPdfFail(const char* message)
{
    TRV_REPORT(TRV_LEVEL_ERROR, "%s", message);
    return 0;
}

}  // namespace

int TRV_CmpReporterPdf::WriteSummary(TRV_PdfDocument* document, TRV_CmpReport* report)
{
    TRV_PdfTable table(document, report->GetReportTitle(), 0);
    if (!table.OpenHeader(18))
        return CmpPdfFail("Cannot open PDF table header.");
    if (!table.AddColumn(140, "Property") || !table.AddColumn(160, "Value") || !table.CloseHeader())
        return CmpPdfFail("Cannot close PDF table header.");
    for (const auto& row : TRV_ReportExportFrame::ResultRows(report)) {
        if (!table.OpenRow())
            return CmpPdfFail("Cannot open PDF table row.");
        if (!table.AddDataText(row.first.c_str()) || !table.AddDataText(row.second.c_str()) || !table.CloseRow())
            return CmpPdfFail("Cannot close PDF table row.");
    }
    return table.Close() ? 1 : CmpPdfFail("Cannot close PDF table.");
}

int TRV_CmpReporterPdf::AddChangeList(TRV_PdfDocument* document, TRV_CmpReport* report)
{
    if (!report->GetChangeCount())
        return 1;
    TRV_PdfTable table(document, "File System Changes", 1);
    if (!table.OpenHeader(18))
        return CmpPdfFail("Cannot open PDF table header.");
    if (!table.AddColumn(0, "Description") || !table.AddColumn(0, "File Name") || !table.CloseHeader())
        return CmpPdfFail("TRV_CmpReporterPdf::AddChangeList: Cannot close PDF table header.");
    if (!m_Reporter->ForEachChange(0, [&](const tagTRV_CMP_CHANGE* change, uint32_t) {
            if (!table.OpenRow())
                return CmpPdfFail("TRV_CmpReporterPdf::AddChangeList: Cannot open PDF table row.");
            if (!table.AddDataText(change->Description) || !table.AddDataText(change->ObjectName) ||
                !table.CloseRow())
                return CmpPdfFail("TRV_CmpReporterPdf::AddChangeList: Cannot close PDF table row.");
            return 1;
        }))
        return 0;
    return table.Close() ? 1 : CmpPdfFail("TRV_CmpReporterPdf::AddChangeList: Cannot close PDF table.");
}

int TRV_CmpReporterPdf::DoExport(TRV_CmpReport* report, const char* path)
{
    uint32_t error = 0;
    return TRV_ExportSink::ExportToPath(
        path,
        [&](const char* temp) {
            return TRV_ExportSummary::ExportPdf(temp, m_Reporter->GetConfig(), m_Reporter->GetUserConfig(),
                                                report->GetReportTitle(), "Compare Directories Report",
                                                "TRV_CmpReporterPdf::DoExport: ", [&](TRV_PdfDocument* document) {
                                                    return WriteSummary(document, report) &&
                                                           AddChangeList(document, report);
                                                });
        },
        &error);
}
