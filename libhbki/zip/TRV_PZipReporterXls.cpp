/*
 * Writes a compression preview report into one worksheet, from top to bottom, with a running row
 * number shared by all sections. DoExport creates the workbook, sets up its formats, writes the
 * header and summary and then the results through the reporter's ForEachResult. The flag ok
 * collects the outcome of the cell writes, and once it is 0 the later writes are skipped. After a
 * successful Create each way out passes through Discard or Close.
 */
#include "zip/TRV_PZipReporterXls.h"

#include <algorithm>
#include <cinttypes>
#include <span>

#include "core/TRV_Reporter.h"
#include "docs/TRV_XlsWorkbook.h"
#include "docs/TRV_XlsWorksheet.h"
#include "engine/TRV_ReportExportFrame.h"
#include "zip/TRV_PZipReport.h"
#include "zip/TRV_PZipReporter.h"

namespace {

constexpr const char* kKindTitle = "Compression Preview";
// Indexed by sheet column from 0. Column 0 is a narrow margin and the data starts in column 1, so
// each array has one entry more than its layout has titles: 6 for 5, and 8 for 7.
constexpr double kShortWidths[] = {3, 24, 20, 20, 20, 80};
constexpr double kLongWidths[] = {3, 24, 24, 24, 20, 20, 20, 80};

}  // namespace

int TRV_PZipReporterXls::DoExport(TRV_PZipReport* report, const char* fileName)
{
    TRV_XlsWorkbook workbook;
    uint32_t error = 0;
    if (!workbook.Create(fileName, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_PZipReporterXls::DoExport: cannot create Excel workbook file - %s", fileName);
        return 0;
    }
    tagTRV_XLS_REPORT_FORMATS formats{};
    TRV_XlsWorksheet* sheet = nullptr;
    uint32_t row = 0;
    const char* title = report->GetReportTitle();
    // The sheet is added only when the setup succeeded; one message covers both failures.
    if (!TRV_ReportExportFrame::SetupWorkbook(&workbook, &formats, m_Reporter->GetConfig(), title, kKindTitle) ||
        !(sheet = workbook.AddWorksheet("Results"))) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_PZipReporterXls::AddWorksheet: cannot add worksheet - %s", "Results");
        workbook.Discard();
        return 0;
    }
    auto rows = TRV_ReportExportFrame::ResultRows(report);
    // WriteSheetHeader moves row through the pointer, and && guarantees that this happens before
    // the title is written at the new row.
    int ok = TRV_ReportExportFrame::WriteSheetHeader(sheet, &formats, m_Reporter->GetConfig(), title, 3, &row) &&
             sheet->WriteString(row, 1, title, formats.Heading);
    // The row moves on even after a failed write; that has no effect, as ok then blocks the writes
    // that would use it.
    row += 2;
    ok = ok && sheet->WriteString(row, 1, "Status", formats.ColumnTitle) &&
         sheet->WriteString(row, 2, "Value", formats.ColumnTitle);
    ++row;
    for (const auto& [name, value] : rows) {
        ok = ok && sheet->WriteString(row, 1, name.c_str(), formats.Text) &&
             sheet->WriteString(row, 2, value.c_str(), formats.Text);
        ++row;
    }
    // Written outside the loop because it is the summary's last row and takes the closing format.
    ok = ok && sheet->WriteString(row, 1, "File Filter", formats.TextLast) &&
         sheet->WriteString(row, 2, m_Reporter->IsFilterActive() ? "On" : "Off", formats.TextLast);
    row += 2;
    const int longLayout = m_Reporter->IsLongLayout();
    if (ok && report->GetFileCount()) {
        const std::span<const double> widths = longLayout ? std::span<const double>(kLongWidths)
                                                           : std::span<const double>(kShortWidths);
        uint16_t column = 0;
        // The comma operator advances the column even when ok is already 0, so the widths go to
        // columns 0 to 5 or 0 to 7.
        for (double width : widths)
            ok = ok && sheet->SetColumn(column, column, width), ++column;
        ok = ok && sheet->WriteString(row, 1, TRV_PZIP_RESULTS_CAPTION, formats.Heading);
        row += 2;
        const char* const shortTitles[] = {"Last Modified", "File Size", "Compressed", "Saved", "File Name"};
        const char* const longTitles[] = {"Created", "Last Modified", "Last Accessed", "File Size",
                                          "Compressed", "Saved", "File Name"};
        // Must match the length of the title array in use, as it is the loop's only bound.
        const uint16_t titleCount = longLayout ? 7 : 5;
        for (uint16_t c = 0; c < titleCount; ++c)
            ok = ok && sheet->WriteString(row, static_cast<uint16_t>(c + 1),
                                          longLayout ? longTitles[c] : shortTitles[c], formats.ColumnTitle);
        ++row;
        // The smaller limit wins: a maximum of 500 results stays 500, while one above the sheet's
        // cap is cut to the cap.
        const uint32_t cap = std::min(m_Reporter->GetMaxResult(), TRV_PZIP_XLS_ROW_CAP);
        ok = ok && m_Reporter->ForEachResult(cap, [&](const tagTRV_PZIP_FILE* f, uint32_t, int last) {
            // The last entry takes the closing formats in all of its cells.
            TRV_XlsFormat* date = last ? formats.DateLast : formats.Date;
            TRV_XlsFormat* number = last ? formats.NumberLast : formats.Number;
            TRV_XlsFormat* text = last ? formats.TextLast : formats.Text;
            // Each && finishes one cell before the next c++ is evaluated, so the cells follow the
            // title order and the path lands in column 5 or 7.
            uint16_t c = 1;
            int cell = 1;
            if (longLayout)
                cell = sheet->WriteAbsTime(row, c++, f->CreationTime, date);
            cell = cell && sheet->WriteAbsTime(row, c++, f->ModificationTime, date);
            if (longLayout)
                cell = cell && sheet->WriteAbsTime(row, c++, f->LastAccessTime, date);
            // A double holds whole byte counts exactly up to 2 to the power of 53.
            cell = cell && sheet->WriteNumber(row, c++, static_cast<double>(f->FileSize), number) &&
                   sheet->WriteNumber(row, c++, static_cast<double>(f->CompressedSize), number) &&
                   sheet->WriteNumber(row, c++, static_cast<double>(f->SavedSize), number) &&
                   sheet->WriteString(row, c, f->Path, text);
            ++row;
            return cell;
        });
    }
    if (!ok) {
        workbook.Discard();
        return 0;
    }
    if (!workbook.Close(&error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_PZipReporterXls::DoExport: cannot close Excel workbook file (ERR:%lu) - %s",
                   static_cast<unsigned long>(error), fileName);
        return 0;
    }
    return 1;
}
