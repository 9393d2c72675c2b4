#include "monitor/export/TRV_MonExporterPdf.h"

#include <string>
#include <vector>

#include "common/TRV_HbkDescrTables.h"
#include "core/TRV_Reporter.h"
#include "docs/TRV_PdfDocument.h"
#include "docs/TRV_PdfPieChart.h"
#include "docs/TRV_PdfTable.h"
#include "engine/TRV_ExportPdf.h"
#include "engine/TRV_ExportSummary.h"
#include "monitor/TRV_MonReport.h"
#include "monitor/export/TRV_MonExportFrame.h"
#include "monitor/export/TRV_MonReporter.h"
#include "text/TRV_String.h"

namespace {

constexpr const char* kMonPdfKeywords = "Harbrook, Disk Space Analysis, File Classification, Duplicate Files Finder";

// The messages of one table of the writer.
#define MON_PDF_MESSAGES(method)                                                                                     \
    {                                                                                                                \
        "TRV_MonExporterPdf::" method ": Cannot open PDF table header.",                                             \
            "TRV_MonExporterPdf::" method ": Cannot close PDF table header.",                                        \
            "TRV_MonExporterPdf::" method ": Cannot open PDF table row.",                                            \
            "TRV_MonExporterPdf::" method ": Cannot close PDF table row.",                                           \
            "TRV_MonExporterPdf::" method ": Cannot close PDF table.",                                               \
    }

}  // namespace

int TRV_MonExporterPdf::DoExport(TRV_MonReport* report, const char* path)
{
    return TRV_ExportSummary::ExportPdf(path, m_Reporter->GetConfig(), m_Reporter->GetUserConfig(),
                                        report->GetReportTitle(), kMonPdfKeywords, "TRV_MonExporterPdf::DoExport: ",
                                        [&](TRV_PdfDocument* document) {
                                            return ExportSummary(report, document) &&
                                                   ExportResultList(report, document);
                                        });
}

int TRV_MonExporterPdf::ExportSummary(TRV_MonReport* report, TRV_PdfDocument* document)
{
    static const tagTRV_PDF_TABLE_MESSAGES messages = MON_PDF_MESSAGES("ExportSummary");
    return TRV_ExportPdf::WriteSummary(document, report, 120, 200, m_Reporter->IsFilterActive(), messages);
}

int TRV_MonExporterPdf::ExportCategories(TRV_PdfDocument* document)
{
    auto categories = TRV_MonExportFrame::GatherCategories(m_Reporter, TRV_CAT_SORT_FILES, 1);
    if (!categories)
        return 0;
    const std::string title =
        TRV_FormatString("%s Per %s", "Changed Files", TRV_HbkGetClsModeDescription(m_Reporter->GetCatMode()));
    TRV_PdfPieChart chart(document, title.c_str(), 1, 220, 80);
    for (const tagTRV_CLS_CATEGORY* category : categories->GetAll()) {
        if (category->Files && !chart.AddValue(category->Name, static_cast<double>(category->Files), 0))
            return 0;
    }
    if (!chart.Close() || !document->AddPage())
        return 0;
    return !m_Reporter->IsFilterActive() || ExportSelectedCategories(document);
}

int TRV_MonExporterPdf::ExportSelectedCategories(TRV_PdfDocument* document)
{
    static const tagTRV_PDF_TABLE_MESSAGES messages = MON_PDF_MESSAGES("ExportSelectedCategories");
    auto categories = TRV_MonExportFrame::GatherCategories(m_Reporter, TRV_CAT_SORT_SPACE);
    if (!categories)
        return 0;
    TRV_PdfTable table(document, categories->GetCaption(), 1);
    if (!TRV_ExportPdf::MakeHeader(&table, {{0, "Category"}, {80, "Files"}, {80, "Size"}, {80, "Size (%)"}},
                                   messages))
        return 0;
    for (auto* node = categories->GetList()->GetHead(); node; node = node->m_Next) {
        const tagTRV_CLS_CATEGORY* category = node->m_Item;
        if (!table.OpenRow())
            return TRV_ExportPdf::Fail(messages.OpenRow);
        if (!table.AddDataText(category->Name) || !table.AddDataString("%lu", static_cast<unsigned long>(category->Files)) ||
            !table.AddDataText(TRV_ExportCategories::SpaceText(category).c_str()) ||
            !table.AddDataProgress(68, categories->Percent(category)) || !table.CloseRow())
            return TRV_ExportPdf::Fail(messages.CloseRow);
    }
    if (!table.Close())
        return TRV_ExportPdf::Fail(messages.Close);
    return 1;
}

int TRV_MonExporterPdf::ExportResultList(TRV_MonReport* report, TRV_PdfDocument* document)
{
    static const tagTRV_PDF_TABLE_MESSAGES messages = MON_PDF_MESSAGES("ExportResultList");
    if (TRV_ExportCategories::HasCategories(m_Reporter->GetCategories()) && !ExportCategories(document))
        return 0;
    return TRV_MonExportFrame::WritePdfChanges(document, m_Reporter, report, "File System Changes",
                                               m_Reporter->GetMaxChange(), "Description",
                                               m_Reporter->GetReportMode() == TRV_MON_MODE_DETAILED, messages);
}
