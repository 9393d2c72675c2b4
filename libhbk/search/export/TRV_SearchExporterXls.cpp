/*
 * Writes a file search report into an XLSX workbook, one sheet after the other. DoExport drives
 * the work: it creates the workbook, registers the formats, fills the summary sheet with its
 * optional categories, then the results sheet, and finally closes or discards the workbook. The
 * sections share m_Formats, which has to be set up first, and m_Row, the next row to write on the
 * current sheet. Because of that shared row a sheet must be finished before the next is added.
 */
#include "search/export/TRV_SearchExporterXls.h"

#include <algorithm>
#include <string>

#include "common/TRV_HbkProduct.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "docs/TRV_XlsWorksheet.h"
#include "engine/TRV_ExportCategories.h"
#include "engine/TRV_ExportSummary.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Users.h"
#include "search/TRV_SearchFilePool.h"
#include "search/TRV_SearchReport.h"
#include "search/export/TRV_SearchReporter.h"
#include "search/export/TRV_SearchResultRows.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

constexpr const char* kSummarySheet = "Summary";
constexpr const char* kResultsSheet = "Results";
constexpr const char* kCategory = "File Search";
// Report mode that selects the ten-column results layout; with any other mode the sheet gets the
// compact one.
constexpr uint32_t kDetailedMode = 5;
constexpr const char* kNoOwner = TRV_UNKNOWN_OWNER_TEXT;
constexpr const char* kNotAvailable = "NA";

}  // namespace

TRV_SearchExporterXls::TRV_SearchExporterXls(TRV_SearchReporter* reporter)
    : m_Reporter(reporter), m_UserConfig(reporter ? reporter->GetUserConfig() : nullptr), m_Row(0), m_Formats()
{
    m_Valid = 1;
}

TRV_SearchExporterXls::~TRV_SearchExporterXls() = default;

uint32_t TRV_SearchExporterXls::GetMaxRow() const
{
    // The sheet's own last row bounds any setting.
    const uint32_t setting = m_UserConfig ? m_UserConfig->GetExcelReportsMaxRow() : TRV_XLS_MAX_ROWS;
    // Without a user configuration the fallback is one above this bound, so the result is
    // TRV_XLS_MAX_ROWS - 1. A lower setting is returned unchanged.
    return std::min(setting, TRV_XLS_MAX_ROWS - 1);
}

int TRV_SearchExporterXls::DoExport(TRV_SearchReport* report, const char* path)
{
    if (!m_Reporter || !report || !path)
        return 0;
    TRV_XlsWorkbook workbook;
    uint32_t error = 0;
    if (!workbook.Create(path, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchExporterXls::DoExport: cannot create Excel workbook file - %s", path);
        return 0;
    }
    TRV_HbkConfig* config = m_Reporter->GetConfig();
    workbook.SetProperties(report->GetReportTitle(), report->GetReportTitle(), config ? config->GetProductName() : "",
                           kCategory, kCategory);
    TRV_XlsWorksheet* summary = nullptr;
    TRV_XlsWorksheet* results = nullptr;
    // The order matters: AddWorksheet hands m_Formats on, so InitFormats has to succeed before it,
    // and ExportSummary uses the sheet pointer unchecked, which the && guarantees to be set by
    // then.
    int ok = InitFormats(&workbook) && AddWorksheet(report, kSummarySheet, &workbook, &summary) &&
             ExportSummary(report, summary);
    // The category section is optional: a failure there leaves it out.
    if (ok && TRV_ExportCategories::HasCategories(m_Reporter->GetCategories()))
        ExportCategories(report, &workbook, summary);
    // From here m_Row belongs to the results sheet, so nothing more may be written to the summary
    // sheet through it.
    ok = ok && AddWorksheet(report, kResultsSheet, &workbook, &results) &&
         ExportResults(report, m_Reporter->GetMaxResult(), m_Reporter->GetReportMode() == kDetailedMode, results);
    if (!ok) {
        workbook.Discard();
        return 0;
    }
    // Closing can still fail after each section has succeeded, so success is reported only once it
    // is done.
    if (!workbook.Close(&error)) {
        TRV_REPORT(TRV_LEVEL_ERROR,
                   "TRV_SearchExporterXls::DoExport: cannot close Excel workbook file (ERR:%lu) - %s",
                   static_cast<unsigned long>(error), path);
        return 0;
    }
    return 1;
}

int TRV_SearchExporterXls::InitFormats(TRV_XlsWorkbook* workbook)
{
    return workbook->AddReportFormats(&m_Formats);
}

// Passes m_Row by address, so the section that follows continues from the row left there. Returns
// 1 only with a non-null sheet, which the callers rely on.
int TRV_SearchExporterXls::AddWorksheet(TRV_SearchReport* report, const char* name, TRV_XlsWorkbook* workbook,
                                        TRV_XlsWorksheet** worksheet)
{
    *worksheet = TRV_ExportSummary::AddTitledSheet(workbook, name, m_Formats, m_Reporter->GetConfig(),
                                                   report->GetReportTitle(), "TRV_SearchExporterXls", &m_Row, 3);
    return *worksheet ? 1 : 0;
}

int TRV_SearchExporterXls::ExportSummary(TRV_SearchReport* report, TRV_XlsWorksheet* worksheet)
{
    // Column 0 is a narrow left margin; the content starts in column 1, as on the results sheet.
    worksheet->SetColumn(0, 0, 3);
    worksheet->SetColumn(1, 1, 40);
    worksheet->SetColumn(2, 4, 20);
    TRV_ExportSummary::WriteXlsSummary(worksheet, m_Formats, &m_Row, report, m_Reporter->IsFilterActive());
    return 1;
}

int TRV_SearchExporterXls::ExportCategories(TRV_SearchReport* /*report*/, TRV_XlsWorkbook* workbook,
                                            TRV_XlsWorksheet* worksheet)
{
    TRV_SearchReporter* reporter = m_Reporter;
    // The callback captures the local pointer by value, so it depends on the reporter alone and
    // not on this exporter.
    TRV_ExportCategories categories(
        reporter->GetCategories(), reporter->GetCatSpace(),
        [reporter](tagTRV_CLS_CATEGORY** array, uint32_t count, TRV_List<tagTRV_CLS_CATEGORY*>* list,
                   char* caption, uint32_t length, int all) {
            return reporter->FillExpCats(array, count, list, caption, length, all);
        });
    // The categories are gathered with the space sort although the chart is asked for "Files". The
    // 0 returned on failure is ignored by DoExport, which goes on to the results.
    if (!categories.Gather(TRV_CAT_SORT_SPACE, "TRV_SearchExporterXls::ExportCategories: Cannot alloc category list"))
        return 0;
    // The search's chart shows the file counts.
    return categories.WriteXls(workbook, worksheet, kSummarySheet, m_Formats, &m_Row, "Files", 2);
}

int TRV_SearchExporterXls::ExportResults(TRV_SearchReport* report, uint32_t maxResults, int detailed,
                                         TRV_XlsWorksheet* worksheet)
{
    const uint32_t total = report->GetResultCount();
    const uint32_t shown = TRV_SearchResultRows::GetShown(report, maxResults);
    if (!shown)
        return 1;
    static const double kCompactWidths[] = {3, 10, 18, 24, 80};
    static const double kDetailedWidths[] = {3, 10, 18, 24, 24, 24, 18, 18, 18, 80};
    const double* widths = detailed ? kDetailedWidths : kCompactWidths;
    // Both counts include the margin column, so there is one title fewer than columns: 9 titles
    // for 10 columns, 4 for 5. A new column needs a width, a title and a cell at the same
    // position.
    const uint16_t columns = detailed ? 10 : 5;
    for (uint16_t c = 0; c < columns; ++c)
        worksheet->SetColumn(c, c, widths[c]);
    worksheet->WriteString(m_Row, 1, TRV_SearchResultRows::ResultsCaption(shown, total).c_str(), m_Formats.Heading);
    // Leaves one blank row between the caption and the column titles.
    m_Row += 2;
    static const char* const kCompactTitles[] = {"Type", "Size", "Last Modified", "Name"};
    static const char* const kDetailedTitles[] = {"Type",          "Size",  "Created", "Last Modified", "Last Accessed",
                                                  "Owner",         "Rule",  "Match",   "Name"};
    const char* const* titles = detailed ? kDetailedTitles : kCompactTitles;
    for (uint16_t c = 1; c < columns; ++c)
        worksheet->WriteString(m_Row, c, titles[c - 1], m_Formats.ColumnTitle);
    ++m_Row;
    const int filter = m_Reporter->IsFilterActive();
    const int owners = report->GetShowUsers();
    const uint32_t maxRow = GetMaxRow();
    uint32_t written = 0;
    for (uint32_t index = 0; index < shown; ++index) {
        tagTRV_FILE_FIND_RESULT* record = nullptr;
        // An unreadable result fails the whole export, and DoExport then discards the workbook.
        if (!report->GetResult(index, &record))
            return 0;
        if (TRV_SearchResultRows::IsWritten(record, filter)) {
            const bool last = index + 1 == shown;
            TRV_XlsFormat* text = last ? m_Formats.TextLast : m_Formats.Text;
            TRV_XlsFormat* number = last ? m_Formats.NumberLast : m_Formats.Number;
            TRV_XlsFormat* date = last ? m_Formats.DateLast : m_Formats.Date;
            // The running column keeps both layouts in step with their titles: the modification
            // time lands in column 3 when compact and in column 4 when detailed, after the
            // creation time. The path ends up in column 4 or 9.
            uint16_t column = 1;
            worksheet->WriteString(m_Row, column++, record->ResultType == TRV_SEARCH_RESULT_DIR ? "Dir" : "File",
                                   text);
            // A double holds whole numbers exactly up to 2^53, far beyond usual file sizes.
            worksheet->WriteNumber(m_Row, column++, static_cast<double>(record->Size), number);
            if (detailed)
                worksheet->WriteAbsTime(m_Row, column++, record->CreationTime, date);
            worksheet->WriteAbsTime(m_Row, column++, record->ModificationTime, date);
            if (detailed) {
                worksheet->WriteAbsTime(m_Row, column++, record->AccessTime, date);
                // The owner is looked up only if the report shows users; otherwise, or when no
                // name is found, the cell gets the placeholder so that the later columns stay in
                // place.
                const char* owner = owners ? TRV_SearchResultRows::OwnerName(report, record) : nullptr;
                worksheet->WriteString(m_Row, column++, owner ? owner : kNoOwner, text);
                worksheet->WriteString(m_Row, column++, record->RuleName ? record->RuleName : kNotAvailable, text);
                worksheet->WriteString(m_Row, column++, record->MatchData ? record->MatchData : kNotAvailable, text);
            }
            worksheet->WriteString(m_Row, column, TRV_SearchResultRows::FullPath(report, record).c_str(), text);
            // Advances only for a written result, so those left out by the filter leave no empty
            // rows.
            ++m_Row;
            ++written;
        }
        // Counts examined results, including skipped ones: the third of 8 gives 300 / 8 = 37
        // percent. The product is formed in 64 bits because 32 would overflow from about 43
        // million results.
        m_Reporter->SetProgress(static_cast<uint32_t>(static_cast<uint64_t>(index + 1) * 100 / shown));
        // A stop request or a reached limit still ends in success, so DoExport closes the workbook
        // and keeps the rows written so far.
        if (m_Reporter->IsStopRequested() || written >= maxResults || m_Row >= maxRow)
            break;
    }
    return 1;
}
