/*
 * Builds the PDF form of a compression preview report from up to three tables in one document and
 * saves it once, at the very end. DoExport sets up the document, writes the summary and then, when
 * the report has files, the categories and the results that the reporter's ForEachResult hands to
 * a callback. The report supplies the figures, while the reporter supplies the layout, the date
 * texts and the filter state. A failure in the summary or the results ends the export before the
 * save; one in the categories does not.
 */
#include "zip/TRV_PZipReporterPdf.h"

#include <cinttypes>
#include <string>

#include "core/TRV_Reporter.h"
#include "docs/TRV_PdfDocument.h"
#include "docs/TRV_PdfTable.h"
#include "engine/TRV_ExportCategories.h"
#include "engine/TRV_ExportSink.h"
#include "engine/TRV_ReportExportFrame.h"
#include "text/TRV_String.h"
#include "zip/TRV_PZipReport.h"
#include "zip/TRV_PZipReporter.h"

namespace {

constexpr const char* kPdfKeywords = "Compression Preview, File Compression, Saved Disk Space";
constexpr uint32_t kHeaderHeight = 18;
// Kept below the 80 given to the "Disk Space (%)" column that holds the bar; change the two
// together.
constexpr uint32_t kBarWidth = 68;

std::string PdfSize(uint64_t bytes)
{
    char text[TRV_MAX_NAME];
    TRV_FormatSize(bytes, text, sizeof(text));
    return text;
}

// The messages of a failed table step, with the section's prefix.
int TableFailed(const char* prefix, const char* what)
{
    // The fixed 0 lets a caller report and fail in one return statement; the category section
    // drops it on purpose and goes on.
    TRV_REPORT(TRV_LEVEL_ERROR, "%sCannot %s.", prefix, what);
    return 0;
}

}  // namespace

int TRV_PZipReporterPdf::DoExport(TRV_PZipReport* report, const char* fileName)
{
    TRV_PdfDocument document;
    if (!TRV_ReportExportFrame::SetupPdfDocument(&document, m_Reporter->GetConfig(), m_Reporter->GetUserConfig(),
                                                 report->GetReportTitle(), kPdfKeywords)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_PZipReporterPdf::DoExport: Cannot init PDF document.");
        return 0;
    }
    // The summary.
    {
        const char* prefix = "TRV_PZipReporterPdf::ExportSummary: ";
        // The enclosing block ends this table's life before the next table is made on the same
        // document.
        TRV_PdfTable table(&document, report->GetReportTitle(), 0);
        if (!table.OpenHeader(kHeaderHeight) || !table.AddColumn(140, "Property") || !table.AddColumn(160, "Value"))
            return TableFailed(prefix, "open PDF table header");
        if (!table.CloseHeader())
            return TableFailed(prefix, "close PDF table header");
        auto rows = TRV_ReportExportFrame::ResultRows(report);
        // The filter state belongs to the reporter, and ResultRows is given only the report, so
        // the row is appended to the local list here.
        rows.emplace_back("File Filter", m_Reporter->IsFilterActive() ? "On" : "Off");
        for (const auto& [name, value] : rows) {
            if (!table.OpenRow() || !table.AddDataText(name.c_str()) || !table.AddDataText(value.c_str()))
                return TableFailed(prefix, "open PDF table row");
            if (!table.CloseRow())
                return TableFailed(prefix, "close PDF table row");
        }
        if (!table.Close())
            return TableFailed(prefix, "close PDF table");
    }
    // With no files the document holds just the summary and the export still succeeds.
    if (report->GetFileCount()) {
        // The categories: a failure only shortens the document.
        if (auto categories =
                m_Reporter->GatherCategories("TRV_PZipReporterPdf::ExportCategories: Cannot alloc category list")) {
            const char* prefix = "TRV_PZipReporterPdf::ExportSelectedCategories: ";
            TRV_PdfTable table(&document, categories->GetCaption(), TRV_PDF_TABLE_REPEAT_HEADER);
            // The && chain stops at the first step that fails, so no column or row is added after
            // a failure.
            int ok = table.OpenHeader(kHeaderHeight) && table.AddColumn(0, "Category") &&
                     table.AddColumn(80, "File Count") && table.AddColumn(80, "Disk Space") &&
                     table.AddColumn(80, "Disk Space (%)") && table.CloseHeader();
            for (auto* node = categories->GetList()->GetHead(); ok && node; node = node->m_Next) {
                const tagTRV_CLS_CATEGORY* category = node->m_Item;
                ok = table.OpenRow() && table.AddDataText(category->Name) &&
                     table.AddDataString("%" PRIu32, category->Files) &&
                     table.AddDataText(TRV_ExportCategories::SpaceText(category).c_str()) &&
                     table.AddDataProgress(kBarWidth, categories->Percent(category)) && table.CloseRow();
            }
            // After a failed row Close is skipped, and one message stands for whichever step
            // failed.
            if (!ok || !table.Close())
                TableFailed(prefix, "write PDF table");
        }
        // The results.
        const char* prefix = "TRV_PZipReporterPdf::ExportResultList: ";
        const int longLayout = m_Reporter->IsLongLayout();
        // With 250 files the long layout's title is "250 - " and the caption; the short layout
        // shows the caption alone.
        const std::string title = longLayout ? TRV_FormatString("%" PRIu32 " - %s", report->GetFileCount(),
                                                                TRV_PZIP_RESULTS_CAPTION)
                                             : std::string(TRV_PZIP_RESULTS_CAPTION);
        TRV_PdfTable table(&document, title.c_str(), TRV_PDF_TABLE_REPEAT_HEADER);
        // The columns must be added in the order in which the callback below adds its cells: five
        // in the short layout, seven in the long one. The fixed widths sum to 112 + 3 * 72 = 328
        // and 3 * 112 + 3 * 72 = 552, which limits what is left for the file name.
        int ok = table.OpenHeader(kHeaderHeight) && table.AddColumn(0, "File Name");
        if (longLayout)
            ok = ok && table.AddColumn(112, "Created") && table.AddColumn(112, "Last Modified") &&
                 table.AddColumn(112, "Last Accessed");
        else
            ok = ok && table.AddColumn(112, "Last Modified");
        ok = ok && table.AddColumn(72, "File Size") && table.AddColumn(72, "Compressed") &&
             table.AddColumn(72, "Saved");
        if (!ok)
            return TableFailed(prefix, "open PDF table header");
        if (!table.CloseHeader())
            return TableFailed(prefix, "close PDF table header");
        // No cap on the entries is passed here, unlike in the workbook export.
        if (!m_Reporter->ForEachResult(TRV_INFINITE, [&](const tagTRV_PZIP_FILE* f, uint32_t, int) {
                int row = table.OpenRow() && table.AddDataText(f->Path);
                if (longLayout)
                    row = row && table.AddDataText(m_Reporter->DateTimeText(f->CreationTime).c_str()) &&
                          table.AddDataText(m_Reporter->DateTimeText(f->ModificationTime).c_str()) &&
                          table.AddDataText(m_Reporter->DateTimeText(f->LastAccessTime).c_str());
                else
                    row = row && table.AddDataText(m_Reporter->DateTimeText(f->ModificationTime).c_str());
                row = row && table.AddDataText(PdfSize(f->FileSize).c_str()) &&
                      table.AddDataText(PdfSize(f->CompressedSize).c_str()) &&
                      table.AddDataText(PdfSize(f->SavedSize).c_str());
                if (!row)
                    return TableFailed(prefix, "open PDF table row");
                return table.CloseRow() ? 1 : TableFailed(prefix, "close PDF table row");
            }))
            return 0;
        if (!table.Close())
            return TableFailed(prefix, "close PDF table");
    }
    uint32_t error = 0;
    // The file name is first used here, so every earlier return comes before any attempt to write
    // the output.
    if (!document.Save(fileName, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_PZipReporterPdf::DoExport: Cannot save PDF document - %s", fileName);
        return 0;
    }
    return 1;
}
