/*
 * Fills one worksheet from top to bottom and lets the export sink put the finished workbook at the
 * requested path. DoExport hands the sink a callback that creates the workbook under a temporary
 * name, has WriteReport fill it and then closes it. A single running row number carries the layout
 * through title, summary and errors, so each block starts where the one before it ended. The first
 * failed write makes WriteReport return 0, and the workbook is then discarded instead of closed.
 */
#include "delete/export/TRV_DelReporterXls.h"

#include <string>

#include "core/TRV_Reporter.h"
#include "delete/TRV_DelReport.h"
#include "delete/export/TRV_DelReporter.h"
#include "docs/TRV_XlsWorkbook.h"
#include "docs/TRV_XlsWorksheet.h"
#include "engine/TRV_ExportSink.h"
#include "engine/TRV_ReportExportFrame.h"
#include "logs/TRV_ProcessOp.h"

namespace {

constexpr const char* kDelSheetName = "File Delete Report";

}  // namespace

int TRV_DelReporterXls::WriteReport(TRV_XlsWorkbook* workbook, TRV_DelReport* report)
{
    tagTRV_XLS_REPORT_FORMATS formats{};
    if (!TRV_ReportExportFrame::SetupWorkbook(workbook, &formats, m_Reporter->GetConfig(), report->GetReportTitle(),
                                              kDelSheetName))
        return 0;
    TRV_XlsWorksheet* sheet = workbook->AddWorksheet(kDelSheetName);
    if (!sheet) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_DelReporterXls::AddWorksheet: cannot add worksheet - %s", kDelSheetName);
        return 0;
    }
    uint32_t row = 0;
    // The row goes in by address, and the title is written at whatever value it comes back with.
    // The cells written below start at column 1.
    if (!TRV_ReportExportFrame::WriteSheetHeader(sheet, &formats, m_Reporter->GetConfig(), report->GetReportTitle(), 2,
                                                 &row) ||
        !sheet->SetColumn(0, 0, 3) || !sheet->SetColumn(1, 1, 32) || !sheet->SetColumn(2, 2, 60) ||
        !sheet->SetColumn(3, 3, 60))
        return 0;
    if (!sheet->WriteString(row, 1, report->GetReportTitle(), formats.Heading))
        return 0;
    row += 2;
    if (!sheet->WriteString(row, 1, "Property", formats.ColumnTitle) ||
        !sheet->WriteString(row, 2, "Value", formats.ColumnTitle))
        return 0;
    ++row;
    const auto rows = TRV_ReportExportFrame::ResultRows(report);
    for (size_t i = 0; i < rows.size(); ++i, ++row) {
        // The last row gets its own format: with three rows, indexes 0 and 1 take Text and index 2
        // takes TextLast.
        TRV_XlsFormat* format = i + 1 < rows.size() ? formats.Text : formats.TextLast;
        if (!sheet->WriteString(row, 1, rows[i].first.c_str(), format) ||
            !sheet->WriteString(row, 2, rows[i].second.c_str(), format))
            return 0;
    }
    // The loop already left the row just past the summary, so this step keeps one blank row before
    // the error block.
    ++row;
    // A report without errors is complete here, so this is success and the error heading is left
    // out.
    if (!report->GetProcessLog()->GetErrorCount())
        return 1;
    if (!sheet->WriteString(row, 1, "File Delete Errors", formats.Heading))
        return 0;
    row += 2;
    if (!sheet->WriteString(row, 1, "Time", formats.ColumnTitle) ||
        !sheet->WriteString(row, 2, "Description", formats.ColumnTitle) ||
        !sheet->WriteString(row, 3, "Name", formats.ColumnTitle))
        return 0;
    ++row;
    return m_Reporter->ForEachError([&](const TRV_ProcessOp* item, uint32_t index, uint32_t count) {
        TRV_XlsFormat* format = index + 1 < count ? formats.Text : formats.TextLast;
        const int ok = sheet->WriteString(row, 1, TRV_DelReporter::ErrorTime(item).c_str(), format) &&
                       sheet->WriteString(row, 2, item->GetDescription(), format) &&
                       sheet->WriteString(row, 3, item->GetName(), format);
        // The row is captured by reference and must advance once per item, or the next error would
        // overwrite this one.
        ++row;
        return ok;
    });
}

int TRV_DelReporterXls::DoExport(TRV_DelReport* report, const char* path)
{
    uint32_t error = 0;
    return TRV_ExportSink::ExportToPath(
        path,
        [&](const char* temp) {
            TRV_XlsWorkbook workbook;
            uint32_t createError = 0;
            // The file is created under the temporary name, while messages give the path the user
            // asked for.
            if (!workbook.Create(temp, &createError)) {
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_DelReporterXls::DoExport: cannot create Excel workbook file - %s",
                           path);
                return 0;
            }
            if (!WriteReport(&workbook, report)) {
                workbook.Discard();
                return 0;
            }
            uint32_t closeError = 0;
            // Closing can still fail after every cell was accepted, so only a successful close
            // lets the callback report success.
            if (!workbook.Close(&closeError)) {
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_DelReporterXls::DoExport: cannot close Excel workbook file (ERR:%lu) - %s",
                           static_cast<unsigned long>(closeError), path);
                return 0;
            }
            return 1;
        },
        &error);
}
