/*
 * Lays out a search report as a PDF document held in memory and saves it as the last step.
 * DoExport sets the page header and footer, initializes the document and then has the summary and
 * the result table added to it. An error in either part returns before Save, so the target path is
 * not touched. A stop request or the page limit is no error: the loop ends early, the table is
 * closed and the shorter document is saved.
 */
#include "search/export/TRV_SearchExporterPdf.h"

#include <string>
#include <vector>

#include "common/TRV_HbkProduct.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "docs/TRV_PdfDocument.h"
#include "docs/TRV_PdfTable.h"
#include "engine/TRV_ExportPdf.h"
#include "search/TRV_SearchFilePool.h"
#include "search/TRV_SearchReport.h"
#include "search/export/TRV_SearchReporter.h"
#include "search/export/TRV_SearchResultRows.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

using TableMessages = tagTRV_PDF_TABLE_MESSAGES;
using Column = tagTRV_PDF_COLUMN;

constexpr const char* kKeywords = "Harbrook, Disk Space Analysis, File Classification, Duplicate Files Finder";
// The report mode that selects the compact layout; other values mean the detailed one, both for
// the page layout in DoExport and for the columns.
constexpr uint32_t kCompactMode = 1;

// The initializer goes by position: open header, close header, open row, close row, close table.
// Swapping two strings would compile and report the wrong step.
const TableMessages kSummaryMessages = {"TRV_SearchExporterPdf::ExportSummary: Cannot open PDF table header.",
                                        "TRV_SearchExporterPdf::ExportSummary: Cannot close PDF table header.",
                                        "TRV_SearchExporterPdf::ExportSummary: Cannot open PDF table row.",
                                        "TRV_SearchExporterPdf::ExportSummary: Cannot close PDF table row.",
                                        "TRV_SearchExporterPdf::ExportSummary: Cannot close PDF table."};
const TableMessages kResultMessages = {"TRV_SearchExporterPdf::ExportResultList: Cannot open PDF table header.",
                                       "TRV_SearchExporterPdf::ExportResultList: Cannot close PDF table header.",
                                       "TRV_SearchExporterPdf::ExportResultList: Cannot open PDF table row.",
                                       "TRV_SearchExporterPdf::ExportResultList: Cannot close PDF table row.",
                                       "TRV_SearchExporterPdf::ExportResultList: Cannot close PDF table."};

}  // namespace

// The user configuration is fetched once here and may stay null; later uses test it and fall back
// to an empty font name or to no page limit.
TRV_SearchExporterPdf::TRV_SearchExporterPdf(TRV_SearchReporter* reporter)
    : m_Reporter(reporter), m_UserConfig(reporter ? reporter->GetUserConfig() : nullptr)
{
    m_Valid = 1;
}

TRV_SearchExporterPdf::~TRV_SearchExporterPdf() = default;

uint32_t TRV_SearchExporterPdf::GetDateFormat() const
{
    // One date form on a page: the header's and the summary's.
    return TRV_PDF_DATE_FORMAT;
}

// Without a user configuration there is no limit. The test is "at least": with a limit of 50 it
// becomes true as soon as the document has 50 pages, and since the caller asks after a row, rows
// still go onto page 50 until that first check.
int TRV_SearchExporterPdf::IsPageLimitReached(TRV_PdfDocument* document) const
{
    return m_UserConfig && document->GetTotalPageCount() >= m_UserConfig->GetPdfReportsMaxPage();
}

int TRV_SearchExporterPdf::DoExport(TRV_SearchReport* report, const char* path)
{
    // The two section methods use m_Reporter without a test and rely on this check.
    if (!m_Reporter || !report || !path)
        return 0;
    TRV_PdfDocument document;
    TRV_HbkConfig* config = m_Reporter->GetConfig();
    const std::string generator =
        TRV_FormatString("%s v%s", config ? config->GetProductName() : "", TRV_HBK_PRODUCT_VERSION);
    char date[64] = {};
    TRV_GetDateStringEx("-", date, sizeof(date));
    document.SetHeaderLeft(report->GetReportTitle());
    document.SetHeaderRight(date);
    document.SetFooterLeft(generator.c_str());
    document.SetFooterRight(config ? config->GetProductUrl() : "");
    // The footer shows the configured product name, while the creator string looks the name up by
    // product type. Without a configuration the first is empty and the second uses type 0.
    const std::string creator = TRV_FormatString(
        "%s v%s", TRV_HbkGetProductName(config ? config->GetProductType() : 0), TRV_HBK_PRODUCT_VERSION);
    const uint32_t layout = m_Reporter->GetReportMode() == kCompactMode ? 0 : 1;
    if (!document.Init(layout, report->GetReportTitle(), creator.c_str(), kKeywords,
                       m_UserConfig ? m_UserConfig->GetDefaultFont() : "",
                       m_UserConfig ? m_UserConfig->GetCaptionFont() : ""))
        return TRV_ExportPdf::Fail("TRV_SearchExporterPdf::DoExport: Cannot init PDF document.");
    // Both sections report their own errors, so nothing is added here; returning now is what keeps
    // a half-built document from being saved.
    if (!ExportSummary(report, &document) || !ExportResultList(report, &document))
        return 0;
    if (!document.Save(path)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchExporterPdf::DoExport: Cannot save PDF document - %s", path);
        return 0;
    }
    return 1;
}

int TRV_SearchExporterPdf::ExportSummary(TRV_SearchReport* report, TRV_PdfDocument* document)
{
    return TRV_ExportPdf::WriteSummary(document, report, 112, 0, m_Reporter->IsFilterActive(),
                                       kSummaryMessages);
}

int TRV_SearchExporterPdf::ExportResultList(TRV_SearchReport* report, TRV_PdfDocument* document)
{
    const uint32_t total = report->GetResultCount();
    // The number of results to go through, before the filter is applied to single records. The
    // table can therefore hold fewer rows than this number.
    const uint32_t shown = TRV_SearchResultRows::GetShown(report, m_Reporter->GetMaxResult());
    // Returning here also keeps the progress calculation below from dividing by zero.
    if (!shown)
        return 1;
    const std::string caption = TRV_SearchResultRows::ResultsCaption(shown, total);
    const bool compact = m_Reporter->GetReportMode() == kCompactMode;
    // Owners belong to the detailed layout, so the compact one drops them even if the report holds
    // them.
    const bool owners = !compact && report->GetShowUsers();
    const uint32_t dateWidth = TRV_GetPdfDateColWidth(GetDateFormat());
    // The columns are collected first because their number varies: four in the compact layout, six
    // in the detailed one, seven with owners. The cells below must be added in the same order.
    std::vector<Column> columns = {{32, "Type"}, {80, "Size"}};
    if (compact) {
        columns.push_back({dateWidth, "Last Modified"});
    } else {
        columns.push_back({dateWidth, "Created"});
        columns.push_back({dateWidth, "Last Modified"});
        columns.push_back({dateWidth, "Last Accessed"});
        if (owners)
            columns.push_back({100, "Owner"});
    }
    columns.push_back({0, "Name"});
    TRV_PdfTable table(document, caption.c_str(), 1);
    if (!TRV_ExportPdf::MakeHeader(&table, columns, kResultMessages))
        return 0;
    const int filter = m_Reporter->IsFilterActive();
    for (uint32_t index = 0; index < shown; ++index) {
        tagTRV_FILE_FIND_RESULT* record = nullptr;
        // A result that cannot be read ends the export with 0 instead of leaving a gap in the
        // table.
        if (!report->GetResult(index, &record))
            return 0;
        if (TRV_SearchResultRows::IsWritten(record, filter)) {
            if (!table.OpenRow())
                return TRV_ExportPdf::Fail(kResultMessages.OpenRow);
            // The row is one chain: after the first cell that fails, the others are skipped. A
            // failure in a cell is therefore reported with the message for closing the row.
            int ok = table.AddDataText(record->ResultType == TRV_SEARCH_RESULT_DIR ? "Dir" : "File") &&
                     table.AddDataText(TRV_SearchResultRows::SizeText(record->Size).c_str());
            if (compact) {
                ok = ok && table.AddDataText(
                               TRV_SearchResultRows::TimeText(record->ModificationTime, GetDateFormat()).c_str());
            } else {
                // Created, modified, accessed: the order of the three column titles above.
                for (uint64_t time : {record->CreationTime, record->ModificationTime, record->AccessTime})
                    ok = ok && table.AddDataText(TRV_SearchResultRows::TimeText(time, GetDateFormat()).c_str());
                if (owners) {
                    const char* owner = TRV_SearchResultRows::OwnerName(report, record);
                    ok = ok && table.AddDataText(owner ? owner : "NA");
                }
            }
            ok = ok && table.AddDataText(TRV_SearchResultRows::FullPath(report, record).c_str()) && table.CloseRow();
            if (!ok)
                return TRV_ExportPdf::Fail(kResultMessages.CloseRow);
        }
        // Progress follows the position in the report, so filtered records count as well: index 49
        // of 200 gives 25. The product is formed in 64 bits because 100 times a count above
        // 42,949,672 no longer fits in 32.
        m_Reporter->SetProgress(static_cast<uint32_t>(static_cast<uint64_t>(index + 1) * 100 / shown));
        // Checked after the row is complete, so the table can be closed normally after the break.
        if (m_Reporter->IsStopRequested() || IsPageLimitReached(document))
            break;
    }
    if (!table.Close())
        return TRV_ExportPdf::Fail(kResultMessages.Close);
    return 1;
}
