/*
 * Builds an Excel workbook with a summary sheet and a further sheet for each report begun. Init
 * creates the workbook and the summary sheet, BeginReport makes a new sheet the current one, and
 * the Add methods append tables to whichever sheet is current, so the order of calls decides where
 * a table lands. m_Row is the shared cursor: it holds the row of the next caption, and a method
 * that succeeds leaves it below its table and chart. Close finishes the workbook, after which no
 * table can be added.
 */
#include "reportdocs/TRV_HbkReportSummaryExcel.h"

#include <cctype>
#include <cinttypes>
#include <new>

#include "clsmodel/TRV_ClsResultsClass.h"
#include "clsmodel/TRV_ClsResultsGroup.h"
#include "config/TRV_HbkConfig.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Field.h"
#include "core/TRV_Reporter.h"
#include "docs/TRV_XlsChart.h"
#include "docs/TRV_XlsWorksheet.h"
#include "dup/TRV_DupReport.h"
#include "dup/TRV_DupSet.h"
#include "engine/TRV_ReportExportFrame.h"
#include "reportdocs/TRV_HbkStats.h"
#include "reportdocs/TRV_HbkStatsHost.h"
#include "reports/TRV_HbkReport.h"
#include "search/TRV_SearchFilePool.h"
#include "search/TRV_SearchReport.h"
#include "search/export/TRV_SearchResultRows.h"
#include "text/TRV_String.h"

namespace {

constexpr const char* kExcelClass = "TRV_HbkReportSummaryExcel";
constexpr const char* kSummarySheet = "Summary";
constexpr uint8_t kChartStyle = 10;
// The pie charts of category tables and their room on the sheet.
constexpr double kPieScaleX = 1.937;
constexpr double kPieScaleY = 1.11;
// Has to grow with kPieScaleY, or the next table would start underneath the chart.
constexpr uint32_t kPieRows = 17;
// The hosts chart.
constexpr double kHostsScaleX = 2.25;
constexpr double kHostsScaleY = 1.4;
constexpr uint32_t kHostsRows = 21;

// Makes the key for comparing sheet names, which Excel treats as equal when they differ only in
// case.
std::string LowerName(const std::string& name)
{
    std::string lower = name;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

}  // namespace

TRV_HbkReportSummaryExcel::TRV_HbkReportSummaryExcel(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                                     TRV_ConfigObj* profile, TRV_Event* abortEvent)
    : TRV_HbkReportSummary(config, userConfig, profile, abortEvent)
{
}

TRV_HbkReportSummaryExcel::~TRV_HbkReportSummaryExcel() = default;

int TRV_HbkReportSummaryExcel::Init(const char* fileName, const char* title, uint32_t chartFlags,
                                    uint32_t historyDays)
{
    SetSettings(title, chartFlags, historyDays);
    m_Workbook.reset(new (std::nothrow) TRV_XlsWorkbook());
    uint32_t error = 0;
    // Checked from left to right, so Create sees neither a null workbook nor an empty file name.
    // After a failure m_Workbook is null, which makes AddWorksheet and Close return 0.
    if (!m_Workbook || !fileName || !*fileName || !m_Workbook->Create(fileName, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportSummaryExcel::Init: cannot create Excel workbook file - %s",
                   fileName ? fileName : "");
        m_Workbook.reset();
        return 0;
    }
    const char* product = m_Config ? m_Config->GetProductName() : "";
    if (!m_Workbook->SetProperties(m_Title, m_Title, product, "Disk Space Analysis", "Disk Space Analysis") ||
        !m_Workbook->AddReportFormats(&m_Formats)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportSummaryExcel::Init: cannot create cell formats - %s", fileName);
        m_Workbook.reset();  // discarded: nothing reaches the file name
        return 0;
    }
    // The summary sheet does not go through BuildWorksheetName, so its name is reserved by hand. A
    // report whose command is "summary" then gets the sheet "summary_1" instead of a clash.
    m_WorksheetNames.push_back(LowerName(kSummarySheet));
    if (!AddWorksheet(m_Title, kSummarySheet))
        return 0;
    m_SummarySheet = m_Sheet;
    // Column 0 is a narrow margin and tables start in column 1. The hosts and reports tables reach
    // column 6.
    m_Sheet->SetColumn(0, 0, 3);
    m_Sheet->SetColumn(1, 1, 40);
    m_Sheet->SetColumn(2, 2, 30);
    m_Sheet->SetColumn(3, 6, 20);
    return 1;
}

int TRV_HbkReportSummaryExcel::Close()
{
    if (!m_Workbook)
        return 0;
    // Moving the workbook out leaves m_Workbook null and destroys the object on return, whether or
    // not closing works. A second Close therefore returns 0, and with m_Sheet cleared AddTableHead
    // refuses further tables.
    std::unique_ptr<TRV_XlsWorkbook> workbook = std::move(m_Workbook);
    m_Sheet = m_SummarySheet = nullptr;
    uint32_t error = 0;
    if (!workbook->Close(&error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportSummaryExcel::Close: cannot close Excel workbook file (ERR:%" PRIu32
                   ")", error);
        return 0;
    }
    return 1;
}

// Turns a command name into a sheet name not yet used in this workbook. Letters, digits, space,
// '-' and '_' stay and other bytes become '_', so "Copy C:/Data" turns into "Copy C__Data"; an
// empty source gives "Report". The result is recorded, so each call uses up a name.
std::string TRV_HbkReportSummaryExcel::BuildWorksheetName(const char* source)
{
    std::string base;
    for (const char* c = source ? source : ""; *c && base.size() < TRV_SUMMARY_SHEET_NAME_LENGTH; ++c) {
        const unsigned char byte = static_cast<unsigned char>(*c);
        base.push_back(std::isalnum(byte) || byte == ' ' || byte == '-' || byte == '_' ? static_cast<char>(byte)
                                                                                          : '_');
    }
    if (base.empty())
        base = "Report";
    auto used = [&](const std::string& name) {
        const std::string lower = LowerName(name);
        for (const std::string& taken : m_WorksheetNames)
            if (taken == lower)
                return true;
        return false;
    };
    std::string name = base;
    // With "Copy" and "Copy_1" taken, the result is "Copy_2". The suffix is appended after the cut
    // above, so TRV_SUMMARY_SHEET_NAME_LENGTH has to leave room for it within the 31 characters
    // Excel allows.
    for (uint32_t suffix = 1; used(name); ++suffix)
        name = TRV_FormatString("%s_%" PRIu32, base.c_str(), suffix);
    m_WorksheetNames.push_back(LowerName(name));
    return name;
}

int TRV_HbkReportSummaryExcel::AddWorksheet(const char* text, const char* sheetName)
{
    TRV_XlsWorksheet* sheet = m_Workbook ? m_Workbook->AddWorksheet(sheetName) : nullptr;
    if (!sheet) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportSummaryExcel::AddWorksheet: cannot add worksheet - %s", sheetName);
        return 0;
    }
    // m_Row goes in by address, as the tables continue from the row left there. m_Sheet changes
    // only after the header is written, so a failure does not make the new sheet current.
    if (!TRV_ReportExportFrame::WriteSheetHeader(sheet, &m_Formats, m_Config, text, 3, &m_Row))
        return 0;
    m_Sheet = sheet;
    return 1;
}

int TRV_HbkReportSummaryExcel::BeginReport(TRV_HbkReport* report)
{
    const std::string text = SectionTitle(report);
    // The name stays reserved even if the sheet cannot be added.
    const std::string name = BuildWorksheetName(report->GetCommandName());
    if (!AddWorksheet(text.c_str(), name.c_str()))
        return 0;
    m_Sheet->SetColumn(0, 0, 3);
    m_Sheet->SetColumn(1, 1, 40);
    m_Sheet->SetColumn(2, 4, 30);
    return 1;
}

// Writes the caption at m_Row and the column titles two rows below. m_Row is not moved, so callers
// start their data at m_Row + 3: with m_Row at 5, the caption is in row 5, the titles in row 7 and
// the first data in row 8. The check of m_Sheet also covers the callers, which use the pointer
// unchecked once this returns 1.
int TRV_HbkReportSummaryExcel::AddTableHead(const char* caption, std::initializer_list<const char*> columns)
{
    if (!m_Sheet || !m_Sheet->WriteString(m_Row, 1, caption, m_Formats.Heading))
        return 0;
    uint16_t column = 1;
    for (const char* title : columns) {
        // An empty title still gets a formatted cell, so the title band has no gap.
        if (!(*title ? m_Sheet->WriteString(m_Row + 2, column, title, m_Formats.ColumnTitle)
                     : m_Sheet->WriteBlank(m_Row + 2, column, m_Formats.ColumnTitle)))
            return 0;
        ++column;
    }
    return 1;
}

// Charts the rows firstRow to lastRow, both included, with names in column 1 and numbers in
// valuesColumn. rowsTaken is the height reserved for the chart and must fit yScale. m_Workbook is
// not checked, so AddTableHead has to succeed first.
int TRV_HbkReportSummaryExcel::InsertPieChart(const char* caption, uint32_t firstRow, uint32_t lastRow,
                                              uint16_t valuesColumn, double xScale, double yScale,
                                              uint32_t rowsTaken)
{
    TRV_XlsChart* chart = m_Workbook->AddPieChart();
    if (!chart)
        return 0;
    chart->SetTitle(caption);
    chart->SetStyle(kChartStyle);
    if (!chart->AddSeries(m_Sheet->GetName(), firstRow, lastRow, 1, valuesColumn, caption) ||
        !m_Sheet->InsertChart(lastRow + 2, 1, chart, 0, 0, xScale, yScale))
        return 0;
    // With lastRow 12 and rowsTaken 17, the chart sits at row 14 and the next caption goes to row
    // 32.
    m_Row = lastRow + 2 + rowsTaken + 1;
    return 1;
}

int TRV_HbkReportSummaryExcel::AddSummary(const char* title, TRV_ConfigObj* fields)
{
    if (!AddTableHead(title, {"Status", "Value"}))
        return 0;
    uint32_t row = m_Row + 3;
    const uint32_t count = fields ? fields->GetFieldCount() : 0;
    for (uint32_t i = 0; i < count; ++i) {
        TRV_Field* field = nullptr;
        if (!fields->GetFieldByIndex(i, &field) || !field)
            continue;
        TRV_XlsFormat* format = i + 1 == count ? m_Formats.TextLast : m_Formats.Text;
        if (!m_Sheet->WriteString(row, 1, field->GetName(), format) ||
            !m_Sheet->WriteString(row, 2, field->GetValue(), format))
            return 0;
        // Moves only for fields that were written, so a skipped one leaves no empty row.
        ++row;
    }
    // row is already one past the data; one more leaves an empty row before the next caption.
    m_Row = row + 1;
    return 1;
}

int TRV_HbkReportSummaryExcel::AddHosts(const char* title, TRV_HbkStats* stats)
{
    if (!AddTableHead(title, {"Host Name", "Last Report", "Reports", "Files", "Size", "Size (%)"}))
        return 0;
    const uint32_t first = m_Row + 3;
    uint32_t row = first;
    for (auto* node = stats->GetHostList()->GetHead(); node; node = node->m_Next, ++row) {
        TRV_HbkStatsHost* host = node->m_Item;
        const int last = node->m_Next ? 0 : 1;
        TRV_XlsFormat* text = last ? m_Formats.TextLast : m_Formats.Text;
        const std::string reports = TRV_FormatString("%" PRIu32, host->GetReportCount());
        // Counts and sizes go in as text; only the share in column 6 is a number, and that is the
        // column the chart draws.
        if (!m_Sheet->WriteString(row, 1, host->GetHostName(), text) ||
            !m_Sheet->WriteString(row, 2, LastReportText(host).c_str(), text) ||
            !m_Sheet->WriteString(row, 3, reports.c_str(), text) ||
            !m_Sheet->WriteString(row, 4, CountText(host->GetTotalFiles()).c_str(), text) ||
            !m_Sheet->WriteString(row, 5, SizeText(host->GetTotalSpace()).c_str(), text) ||
            !m_Sheet->WriteNumber(row, 6, Percent(host->GetTotalSpace(), stats->GetTotalSpace()),
                                  last ? m_Formats.DecimalLast : m_Formats.Decimal))
            return 0;
    }
    // A chart needs at least two hosts to compare. After the loop row is one past the data, hence
    // row - 1: three hosts from row 8 end at row 10, and m_Row becomes 10 + 2 + 21 + 1 = 34.
    if (stats->GetHostCount() > 1)
        return InsertPieChart(title, first, row - 1, 6, kHostsScaleX, kHostsScaleY, kHostsRows);
    m_Row = row + 1;
    return 1;
}

int TRV_HbkReportSummaryExcel::AddReports(const char* title, TRV_List<TRV_HbkReportInfo*>* list)
{
    if (!AddTableHead(title,
                      {"Host Name", "Command Name", "Report Date", "Report Time", "File Count", "Disk Space"}))
        return 0;
    // An empty list leaves just the table head, with m_Row still moved below it.
    uint32_t row = m_Row + 3;
    for (auto* node = list->GetHead(); node; node = node->m_Next, ++row) {
        TRV_HbkReportInfo* info = node->m_Item;
        TRV_XlsFormat* text = node->m_Next ? m_Formats.Text : m_Formats.TextLast;
        if (!m_Sheet->WriteString(row, 1, info->GetHostName(), text) ||
            !m_Sheet->WriteString(row, 2, info->GetCommandName(), text) ||
            !m_Sheet->WriteString(row, 3, info->GetDate(), text) ||
            !m_Sheet->WriteString(row, 4, info->GetTime(), text) ||
            !m_Sheet->WriteString(row, 5, CountText(info->GetTotalFiles()).c_str(), text) ||
            !m_Sheet->WriteString(row, 6, SizeText(info->GetTotalSpace()).c_str(), text))
            return 0;
    }
    m_Row = row + 1;
    return 1;
}

int TRV_HbkReportSummaryExcel::AddSizeTree(TRV_SizeReport* report, TRV_SizeTree* node, uint32_t limit)
{
    const std::string caption = SizeTreeCaption(node);
    if (!AddTableHead(caption.c_str(), {"Name", "Files", "Size", "Size (%)"}))
        return 0;
    const std::vector<tagTRV_SUMMARY_SIZE_ROW> rows = BuildSizeRows(report, node, limit);
    uint32_t row = m_Row + 3;
    for (size_t i = 0; i < rows.size(); ++i, ++row) {
        const int last = i + 1 == rows.size();
        TRV_XlsFormat* number = last ? m_Formats.NumberLast : m_Formats.Number;
        // Files and space stay numeric here, unlike in the hosts table. The cast to double is
        // exact up to 2^53 bytes.
        if (!m_Sheet->WriteString(row, 1, rows[i].Name, last ? m_Formats.TextLast : m_Formats.Text) ||
            !m_Sheet->WriteNumber(row, 2, rows[i].Files, number) ||
            !m_Sheet->WriteNumber(row, 3, static_cast<double>(rows[i].Space), number) ||
            !m_Sheet->WriteNumber(row, 4, rows[i].Percent, last ? m_Formats.DecimalLast : m_Formats.Decimal))
            return 0;
    }
    m_Row = row + 1;
    return 1;
}

int TRV_HbkReportSummaryExcel::AddDupSetList(TRV_DupReport* report, uint32_t limit)
{
    const uint32_t total = report->GetSetCount();
    // Without sets the sheet and m_Row stay as they are, and this is a success.
    if (!total)
        return 1;
    const uint32_t shown = total < limit ? total : limit;
    const std::string caption =
        TRV_FormatString("%s%" PRIu32 " Duplicate File Sets", shown < total ? "Top " : "", shown);
    if (!AddTableHead(caption.c_str(), {"Original File", "Duplicate Files", "File Size", "Disk Space"}))
        return 0;
    uint32_t row = m_Row + 3;
    uint32_t index = 0;
    for (auto* node = report->GetSetList()->GetHead(); node && index < shown; node = node->m_Next, ++row) {
        TRV_DupSet* set = node->m_Item;
        // index is raised here and not in the loop header, so it already counts the current row:
        // with shown at 3, the third row gets the closing format.
        const int last = ++index == shown;
        TRV_XlsFormat* number = last ? m_Formats.NumberLast : m_Formats.Number;
        if (!m_Sheet->WriteString(row, 1, OriginalFilePath(report, set).c_str(),
                                  last ? m_Formats.TextLast : m_Formats.Text) ||
            !m_Sheet->WriteNumber(row, 2, set->GetFileCount(), number) ||
            !m_Sheet->WriteNumber(row, 3, static_cast<double>(set->GetFileSize()), number) ||
            !m_Sheet->WriteNumber(row, 4, static_cast<double>(set->GetDiskSpace()), number))
            return 0;
    }
    m_Row = row + 1;
    return 1;
}

// Shared by AddClsTable and AddPieChart. The list has to name four columns, as each row fills
// columns 1 to 4 and the chart reads its values from column 4.
int TRV_HbkReportSummaryExcel::AddCategoryTable(const char* caption, std::initializer_list<const char*> columns,
                                                const std::vector<CategoryRow>& rows)
{
    if (!AddTableHead(caption, columns))
        return 0;
    const uint32_t first = m_Row + 3;
    uint32_t row = first;
    for (size_t i = 0; i < rows.size(); ++i, ++row) {
        const int last = i + 1 == rows.size();
        TRV_XlsFormat* text = last ? m_Formats.TextLast : m_Formats.Text;
        if (!m_Sheet->WriteString(row, 1, rows[i].Name.c_str(), text) ||
            !(rows[i].Second.empty() ? m_Sheet->WriteBlank(row, 2, text)
                                     : m_Sheet->WriteString(row, 2, rows[i].Second.c_str(), text)) ||
            !m_Sheet->WriteString(row, 3, rows[i].Third.c_str(), text) ||
            !m_Sheet->WriteNumber(row, 4, rows[i].Share, last ? m_Formats.DecimalLast : m_Formats.Decimal))
            return 0;
    }
    // One row or none gets no chart, and m_Row then moves past the table alone.
    if (rows.size() > 1)
        return InsertPieChart(caption, first, row - 1, 4, kPieScaleX, kPieScaleY, kPieRows);
    m_Row = row + 1;
    return 1;
}

int TRV_HbkReportSummaryExcel::AddClsTable(TRV_ClsReport*, const std::vector<tagTRV_SUMMARY_CLS_ROW>& rows,
                                           const char* title, uint32_t, uint64_t, int)
{
    std::vector<CategoryRow> table;
    // A null name is replaced because a std::string must not be built from a null pointer.
    for (const tagTRV_SUMMARY_CLS_ROW& row : rows)
        table.push_back({row.Name ? row.Name : "", CountText(row.Files), SizeText(row.Space), row.Percent});
    return AddCategoryTable(title, {"Category", "Files", "Size", "Size (%)"}, table);
}

int TRV_HbkReportSummaryExcel::AddSearchResults(TRV_SearchReport* report, uint32_t limit)
{
    const uint32_t total = report->GetResultCount();
    const uint32_t shown = total < limit ? total : limit;
    const std::string caption = shown < total ? TRV_FormatString("Top %" PRIu32 " File Search Results", shown)
                                              : std::string("File Search Results");
    if (!AddTableHead(caption.c_str(), {"Name", "Size", "Owner", "Last Modified"}))
        return 0;
    // Gathered first, so that the number of results really delivered is known before the closing
    // format is chosen. These are pointers and not copies, so the results have to stay alive until
    // the rows are written.
    std::vector<const tagTRV_FILE_FIND_RESULT*> results;
    if (!ForEachSearchResult(report, shown, [&](const tagTRV_FILE_FIND_RESULT* result) {
            results.push_back(result);
            return 1;
        }))
        return 0;
    uint32_t row = m_Row + 3;
    for (size_t i = 0; i < results.size(); ++i, ++row) {
        const tagTRV_FILE_FIND_RESULT* result = results[i];
        const int last = i + 1 == results.size();
        // The owner is looked up only if the report shows users; without one the cell reads "NA".
        const char* owner = report->GetShowUsers() ? TRV_SearchResultRows::OwnerName(report, result) : nullptr;
        TRV_XlsFormat* text = last ? m_Formats.TextLast : m_Formats.Text;
        if (!m_Sheet->WriteString(row, 1, SearchResultPath(report, result).c_str(), text) ||
            !m_Sheet->WriteNumber(row, 2, static_cast<double>(result->Size),
                                  last ? m_Formats.NumberLast : m_Formats.Number) ||
            !m_Sheet->WriteString(row, 3, owner ? owner : "NA", text) ||
            !m_Sheet->WriteAbsTime(row, 4, result->ModificationTime, last ? m_Formats.DateLast : m_Formats.Date))
            return 0;
    }
    m_Row = row + 1;
    return 1;
}

int TRV_HbkReportSummaryExcel::AddPieChart(const char* title, uint32_t valueKind, TRV_List<uint64_t>* list)
{
    if (!list || !list->Count())
        return 1;
    const int space = valueKind == TRV_SUMMARY_VALUE_SPACE;
    const char* valueName = space ? "Disk Space" : "File Count";
    const std::string shareName = TRV_FormatString("%s (%c)", valueName, '%');
    std::vector<CategoryRow> rows;
    // The second column is empty in both titles and rows, which keeps the share in column 4, where
    // AddCategoryTable expects it.
    for (const tagTRV_SUMMARY_PIE_ROW& row : BuildPieRows(list))
        rows.push_back({row.Name, "", space ? SizeText(row.Value) : CountText(row.Value), row.Percent});
    return AddCategoryTable(title, {"Category", "", valueName, shareName.c_str()}, rows);
}
