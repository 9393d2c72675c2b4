/*
 * Writes an integrity report as a PDF file: a summary of its fields, then a table of its changes.
 * TRV_ExportSummary::ExportPdf supplies the document and takes a callback that fills it, so
 * ExportChangeList starts on a document that already holds the summary. Table errors are logged
 * where they occur and travel up as 0.
 */
#include "integrity/export/TRV_FimReporterPdf.h"

#include "core/TRV_Reporter.h"
#include "docs/TRV_PdfDocument.h"
#include "docs/TRV_PdfTable.h"
#include "engine/TRV_ExportSummary.h"
#include "integrity/TRV_FimChange.h"
#include "integrity/TRV_FimReport.h"
#include "integrity/export/TRV_FimExportFrame.h"
#include "integrity/export/TRV_FimReporter.h"

namespace {

// Handed to the summary writer as text. The messages below spell the same name out again, so a
// rename has to touch both.
constexpr const char* kFimPdfClass = "TRV_FimReporterPdf";
constexpr const char* kFimPdfKeywords = "Harbrook, Disk Space Analysis, File Classification, Duplicate Files Finder";

}  // namespace

int TRV_FimReporterPdf::DoExport(TRV_FimReport* report, const char* path)
{
    return TRV_ExportSummary::ExportPdf(path, m_Reporter->GetConfig(), m_Reporter->GetUserConfig(),
                                        report->GetReportTitle(), kFimPdfKeywords, "TRV_FimReporterPdf::DoExport: ",
                                        [&](TRV_PdfDocument* document) {
                                            return TRV_ExportSummary::WritePdfSummary(document, report, 120, 200,
                                                                                      kFimPdfClass) &&
                                                   ExportChangeList(document, report);
                                        });
}

int TRV_FimReporterPdf::ExportChangeList(TRV_PdfDocument* document, TRV_FimReport* report)
{
    // heading is declared before the table and so outlives it, which keeps the pointer from
    // c_str() valid for as long as the table exists.
    const std::string heading = TRV_FimExportFrame::Heading(m_Reporter, report, ":");
    TRV_PdfTable table(document, heading.c_str(), 1);
    if (!table.OpenHeader(18)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_FimReporterPdf::ExportChangeList: Cannot open PDF table header.");
        return 0;
    }
    // The columns are fixed before CloseHeader, and the rows below must add their texts in the
    // same order: description first, then file name.
    if (!table.AddColumn(0, "Description") || !table.AddColumn(0, "File Name") || !table.CloseHeader()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_FimReporterPdf::ExportChangeList: Cannot close PDF table header.");
        return 0;
    }
    // The visitor logs its own row errors, so a 0 from the walk is passed on without another
    // message.
    if (!TRV_FimExportFrame::ForEachChange(m_Reporter, report, 0, [&](const TRV_FimChange* change, uint32_t) {
            if (!table.OpenRow()) {
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_FimReporterPdf::ExportChangeList: Cannot open PDF table row.");
                return 0;
            }
            if (!table.AddDataText(change->GetDescription()) || !table.AddDataText(change->GetFileName()) ||
                !table.CloseRow()) {
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_FimReporterPdf::ExportChangeList: Cannot close PDF table row.");
                return 0;
            }
            return 1;
        }))
        return 0;
    if (!table.Close()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_FimReporterPdf::ExportChangeList: Cannot close PDF table.");
        return 0;
    }
    return 1;
}
