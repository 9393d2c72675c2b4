/*
 * Builds the summary report as a PDF in m_Document and writes it to disk only in SaveReport. Init
 * has to succeed first, since SaveReport refuses a document that is not initialized. The table
 * blocks collect their entries in a vector and pass WritePdfTable the columns, the row count and a
 * callback that fills one row. The chart blocks feed a chart object value by value and then close
 * it; the hosts block does both. AddSummary is the only block that calls AddPage itself.
 */
#include "reportdocs/TRV_HbkReportSummaryPdf.h"

#include <algorithm>
#include <cinttypes>
#include <functional>
#include <string>
#include <utility>

#include "clsmodel/TRV_ClsResultsClass.h"
#include "clsmodel/TRV_ClsResultsGroup.h"
#include "common/TRV_HbkDateTime.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Field.h"
#include "core/TRV_Reporter.h"
#include "docs/TRV_PdfLineChart.h"
#include "docs/TRV_PdfPieChart.h"
#include "docs/TRV_PdfTable.h"
#include "dup/TRV_DupReport.h"
#include "dup/TRV_DupSet.h"
#include "engine/TRV_ReportExportFrame.h"
#include "reportdocs/TRV_HbkStats.h"
#include "reportdocs/TRV_HbkStatsHost.h"
#include "reports/TRV_HbkReportInfo.h"
#include "search/TRV_SearchFilePool.h"
#include "search/TRV_SearchReport.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

constexpr uint32_t kHeaderHeight = 18;
constexpr uint32_t kBarWidth = 68;
constexpr uint32_t kLineChartHeight = 100;
constexpr uint32_t kLegendWidth = 140;
// 86,400 seconds times 10,000,000 units per second. AddLineChart subtracts multiples of it from
// TRV_GetAbsTime, so both must keep the same unit.
constexpr uint64_t kDay = 864000000000ull;  // one day in 100 ns units

// The messages of one table's steps.
struct PdfTableTexts {
    // Also reported when a column cannot be added.
    const char* OpenHeader;
    const char* CloseHeader;
    const char* OpenRow;
    // Also reported when the row callback fails, because the cells and the closing of the row
    // share one test.
    const char* CloseRow;
    const char* Close;
};

// For the tables without wording of their own; the hosts and the reports bring their own sets.
const PdfTableTexts kDataTable = {"Cannot open PDF table header.", "Cannot close PDF table header.",
                                  "Cannot open PDF table row.", "Cannot close PDF table row.",
                                  "Cannot close PDF table."};

// The result is always 0, so a failing step can report and leave in one return statement, or in
// the second branch of a conditional.
int PdfFail(const char* method, const char* text)
{
    TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportSummaryPdf::%s: %s", method, text);
    return 0;
}

// A table with its columns; each row from the body (1 or 0 per cell
// step); the table closed. 0 (reported) at the first failed step.
int WritePdfTable(TRV_PdfDocument* document, const char* title, uint32_t flags, const char* method,
                  const PdfTableTexts& texts, std::initializer_list<std::pair<uint32_t, const char*>> columns,
                  size_t rows, const std::function<int(TRV_PdfTable&, size_t)>& row)
{
    // The steps keep a fixed order: columns are added between OpenHeader and CloseHeader, cells
    // between OpenRow and CloseRow, and Close comes after the last row. The table is a local
    // object, so a failed step leaves it without a call to Close.
    TRV_PdfTable table(document, title, flags);
    if (!table.OpenHeader(kHeaderHeight))
        return PdfFail(method, texts.OpenHeader);
    for (const auto& column : columns)
        if (!table.AddColumn(column.first, column.second))
            return PdfFail(method, texts.OpenHeader);
    if (!table.CloseHeader())
        return PdfFail(method, texts.CloseHeader);
    // With zero rows the loop is skipped and the table consists of its header.
    for (size_t i = 0; i < rows; ++i) {
        if (!table.OpenRow())
            return PdfFail(method, texts.OpenRow);
        // The callback is called right here and not kept, which is why the block methods can let
        // it capture their local variables by reference. It has to add its cells in the order of
        // the columns.
        if (!row(table, i) || !table.CloseRow())
            return PdfFail(method, texts.CloseRow);
    }
    return table.Close() ? 1 : PdfFail(method, texts.Close);
}

// Null is treated as an empty text, and the zero-filled buffer gives an empty result if nothing is
// written to it. The text goes to the document without any escaping.
std::string PdfShortName(const char* text, uint32_t length)
{
    char buffer[TRV_MAX_NAME] = {};
    TRV_BuildShortName(text ? text : "", length, buffer, sizeof(buffer));
    return buffer;
}

}  // namespace

TRV_HbkReportSummaryPdf::TRV_HbkReportSummaryPdf(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                                 TRV_ConfigObj* profile, TRV_Event* abortEvent)
    : TRV_HbkReportSummary(config, userConfig, profile, abortEvent)
{
}

TRV_HbkReportSummaryPdf::~TRV_HbkReportSummaryPdf() = default;

int TRV_HbkReportSummaryPdf::Init(const char* title, uint32_t chartFlags, uint32_t historyDays)
{
    // Has to come before the setup, which takes the title from m_Title and not from the argument.
    SetSettings(title, chartFlags, historyDays);
    if (!TRV_ReportExportFrame::SetupPdfDocument(&m_Document, m_Config, m_UserConfig, m_Title,
                                                 TRV_SUMMARY_PDF_KEYWORDS))
        return PdfFail("Init", "Cannot init PDF document.");
    return 1;
}

// The checks run from left to right: a null name is caught before its first character is read, and
// Save is reached only with a non-empty name and an initialized document.
int TRV_HbkReportSummaryPdf::SaveReport(const char* fileName)
{
    uint32_t error = 0;
    if (!fileName || !*fileName || !m_Document.IsInitialized() || !m_Document.Save(fileName, &error)) {
        // The name can still be null here, so the message falls back to an empty text.
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportSummaryPdf::SaveReport: Cannot save PDF document - %s",
                   fileName ? fileName : "");
        return 0;
    }
    return 1;
}

int TRV_HbkReportSummaryPdf::AddSummary(const char* title, TRV_ConfigObj* fields)
{
    if (!m_Document.AddPage())
        return PdfFail("AddSummary", "Cannot add PDF document page.");
    // The rows are gathered first because WritePdfTable needs their number in advance, and
    // GetFieldCount may be higher than the number of fields that can really be fetched. Names and
    // values are copied, with null turned into an empty text.
    std::vector<std::pair<std::string, std::string>> rows;
    // Null fields are accepted: the loop does not run and the table has a header but no rows.
    for (uint32_t i = 0; fields && i < fields->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        if (fields->GetFieldByIndex(i, &field) && field)
            rows.emplace_back(field->GetName() ? field->GetName() : "", field->GetValue() ? field->GetValue() : "");
    }
    return WritePdfTable(&m_Document, title, 0, "AddSummary", kDataTable, {{160, "Property"}, {180, "Value"}},
                         rows.size(), [&](TRV_PdfTable& table, size_t i) {
                             return table.AddDataText(rows[i].first.c_str()) &&
                                    table.AddDataText(rows[i].second.c_str());
                         });
}

// Draws the table of hosts and, if there are at least two, a pie chart of their disk space. The
// chart is reached only when the table was completed.
int TRV_HbkReportSummaryPdf::AddHosts(const char* title, TRV_HbkStats* stats)
{
    static const PdfTableTexts kHostsTable = {"Cannot open hosts table header.", "Cannot close hosts table header.",
                                              "Cannot open hosts table row.", "Cannot close Hosts table row.",
                                              "Cannot close hosts table."};
    // The row callback gets an index, while the list can only be walked from node to node, so the
    // pointers are put in a vector. The hosts still belong to the statistics.
    std::vector<TRV_HbkStatsHost*> hosts;
    for (auto* node = stats->GetHostList()->GetHead(); node; node = node->m_Next)
        hosts.push_back(node->m_Item);
    if (!WritePdfTable(&m_Document, title, TRV_PDF_TABLE_REPEAT_HEADER, "AddHosts", kHostsTable,
                       {{0, "Host Name"}, {130, "Last Report"}, {60, "Reports"}, {80, "Files"}, {80, "Size"},
                        {80, "Size (%)"}},
                       hosts.size(), [&](TRV_PdfTable& table, size_t i) {
                           TRV_HbkStatsHost* host = hosts[i];
                           return table.AddDataText(host->GetHostName()) &&
                                  table.AddDataText(LastReportText(host).c_str()) &&
                                  table.AddDataString("%" PRIu32, host->GetReportCount()) &&
                                  table.AddDataText(CountText(host->GetTotalFiles()).c_str()) &&
                                  table.AddDataText(SizeText(host->GetTotalSpace()).c_str()) &&
                                  table.AddDataProgress(kBarWidth,
                                                        Percent(host->GetTotalSpace(), stats->GetTotalSpace()));
                       }))
        return 0;
    // One host alone would fill the whole pie, so the chart is left out. The test counts all
    // hosts, including those without any space.
    if (hosts.size() < 2)
        return 1;
    TRV_PdfPieChart chart(&m_Document, "Disk Space Usage Per Server", TRV_SUMMARY_VALUE_SPACE, 0, 0);
    // Hosts with zero space have no slice; they appear in the table only.
    for (TRV_HbkStatsHost* host : hosts)
        if (host->GetTotalSpace() &&
            !chart.AddValue(host->GetHostName(), static_cast<double>(host->GetTotalSpace()), 0))
            return 0;
    return chart.Close() ? 1 : PdfFail("AddHosts", "Cannot close hosts chart.");
}

int TRV_HbkReportSummaryPdf::AddReports(const char* title, TRV_List<TRV_HbkReportInfo*>* list)
{
    static const PdfTableTexts kReportsTable = {
        "Cannot open reports table header.", "Cannot close reports table header.", "Cannot open reports table row.",
        "Cannot close reports table row.", "Cannot close reports table."};
    // Only pointers are collected, so the list's entries must stay alive until the table is
    // written. An empty list gives a table with its header alone.
    std::vector<TRV_HbkReportInfo*> infos;
    for (auto* node = list->GetHead(); node; node = node->m_Next)
        infos.push_back(node->m_Item);
    return WritePdfTable(&m_Document, title, TRV_PDF_TABLE_REPEAT_HEADER, "AddReports", kReportsTable,
                         {{70, "Date"}, {60, "Time"}, {0, "Command Name"}, {80, "Host Name"}, {80, "File Count"},
                          {80, "Disk Space"}},
                         infos.size(), [&](TRV_PdfTable& table, size_t i) {
                             TRV_HbkReportInfo* info = infos[i];
                             // Only the command name is shortened, to a length of 34, since it is
                             // the free text of the row; the other cells are passed on in full.
                             return table.AddDataText(info->GetDate()) && table.AddDataText(info->GetTime()) &&
                                    table.AddDataText(PdfShortName(info->GetCommandName(), 34).c_str()) &&
                                    table.AddDataText(info->GetHostName()) &&
                                    table.AddDataText(CountText(info->GetResultFiles()).c_str()) &&
                                    table.AddDataText(SizeText(info->GetResultSpace()).c_str());
                         });
}

int TRV_HbkReportSummaryPdf::AddSizeTree(TRV_SizeReport* report, TRV_SizeTree* node, uint32_t limit)
{
    // The rows come back already limited and with their percent worked out. They stay in this
    // local vector while the callback reads them by index.
    const std::vector<tagTRV_SUMMARY_SIZE_ROW> rows = BuildSizeRows(report, node, limit);
    return WritePdfTable(&m_Document, SizeTreeCaption(node).c_str(), TRV_PDF_TABLE_REPEAT_HEADER, "AddSizeTree",
                         kDataTable, {{32, ""}, {0, "Name"}, {80, "Files"}, {80, "Size"}, {80, "Size (%)"}},
                         rows.size(), [&](TRV_PdfTable& table, size_t i) {
                             // The first column has an empty heading and tells directories from
                             // files by this word.
                             return table.AddDataText(rows[i].IsDir ? "DIR" : "FILE") &&
                                    table.AddDataText(rows[i].Name) &&
                                    table.AddDataString("%" PRIu32, rows[i].Files) &&
                                    table.AddDataText(SizeText(rows[i].Space).c_str()) &&
                                    table.AddDataProgress(kBarWidth, rows[i].Percent);
                         });
}

// Group and class tables look the same here, so the flag that tells them apart is unnamed, like
// the report and the totals. Each row already carries its percent.
int TRV_HbkReportSummaryPdf::AddClsTable(TRV_ClsReport*, const std::vector<tagTRV_SUMMARY_CLS_ROW>& rows,
                                         const char* title, uint32_t, uint64_t, int)
{
    return WritePdfTable(&m_Document, title, TRV_PDF_TABLE_REPEAT_HEADER, "AddClsTable", kDataTable,
                         {{0, "Category"}, {80, "Files"}, {80, "Size"}, {80, "Size (%)"}}, rows.size(),
                         [&](TRV_PdfTable& table, size_t i) {
                             return table.AddDataText(rows[i].Name) &&
                                    table.AddDataString("%" PRIu32, rows[i].Files) &&
                                    table.AddDataText(SizeText(rows[i].Space).c_str()) &&
                                    table.AddDataProgress(kBarWidth, rows[i].Percent);
                         });
}

int TRV_HbkReportSummaryPdf::AddDupSetList(TRV_DupReport* report, uint32_t limit)
{
    const uint32_t total = report->GetSetCount();
    // Nothing to list is a success without output, so the report gets no empty table.
    if (!total)
        return 1;
    // 12 sets with a limit of 5 give 5 rows, 3 sets give 3.
    const uint32_t shown = total < limit ? total : limit;
    std::vector<TRV_DupSet*> sets;
    // The walk also stops at the end of the list, so the row count passed on below is the size of
    // the vector and not the number asked for.
    for (auto* node = report->GetSetList()->GetHead(); node && sets.size() < shown; node = node->m_Next)
        sets.push_back(node->m_Item);
    // Progress bars are relative to the first set: with 800 bytes there, a set of 400 bytes stands
    // at 50 percent. They do not add up to 100.
    const uint64_t first = sets.front()->GetDiskSpace();
    return WritePdfTable(&m_Document, DupSetCaption(shown, total).c_str(), TRV_PDF_TABLE_REPEAT_HEADER,
                         "AddDupSetList", kDataTable,
                         {{0, "Original File"}, {80, "Duplicates"}, {80, "Size"}, {80, "Size (%)"}}, sets.size(),
                         [&](TRV_PdfTable& table, size_t i) {
                             return table.AddDataText(OriginalFilePath(report, sets[i]).c_str()) &&
                                    table.AddDataString("%" PRIu32, sets[i]->GetFileCount()) &&
                                    table.AddDataText(SizeText(sets[i]->GetDiskSpace()).c_str()) &&
                                    table.AddDataProgress(kBarWidth, Percent(sets[i]->GetDiskSpace(), first));
                         });
}

int TRV_HbkReportSummaryPdf::AddSearchResults(TRV_SearchReport* report, uint32_t limit)
{
    const uint32_t total = report->GetResultCount();
    if (!total)
        return 1;
    const uint32_t shown = total < limit ? total : limit;
    // Keeps pointers that are read only after ForEachSearchResult has returned, so the results
    // must remain valid until the table is done. Collecting them first gives the row count the
    // table needs.
    std::vector<const tagTRV_FILE_FIND_RESULT*> results;
    if (!ForEachSearchResult(report, shown, [&](const tagTRV_FILE_FIND_RESULT* result) {
            results.push_back(result);
            return 1;
        }))
        return 0;
    // 40 results with a limit of 10 read "Top 10 File Search Results", 3 of 3 read "3 File Search
    // Results", and a single one reads "1 File Search Result".
    const std::string caption = TRV_FormatString("%s%" PRIu32 " File Search Result%s", shown < total ? "Top " : "",
                                                 shown, shown == 1 ? "" : "s");
    return WritePdfTable(&m_Document, caption.c_str(), TRV_PDF_TABLE_REPEAT_HEADER, "AddSearchResults", kDataTable,
                         {{0, "File Name"}, {80, "Size"}, {116, "Last Modified"}}, results.size(),
                         [&](TRV_PdfTable& table, size_t i) {
                             return table.AddDataText(SearchResultPath(report, results[i]).c_str()) &&
                                    table.AddDataText(SizeText(results[i]->Size).c_str()) &&
                                    table.AddDataText(DateTimeText(results[i]->ModificationTime).c_str());
                         });
}

// The node's name is the label and its item the value. Zero values are skipped, and a null or
// empty list draws nothing and returns 1.
int TRV_HbkReportSummaryPdf::AddPieChart(const char* title, uint32_t valueKind, TRV_List<uint64_t>* list)
{
    if (!list || !list->Count())
        return 1;
    TRV_PdfPieChart chart(&m_Document, title, valueKind, 0, 0);
    for (auto* node = list->GetHead(); node; node = node->m_Next)
        if (node->m_Item && !chart.AddValue(node->m_Name ? node->m_Name : "", static_cast<double>(node->m_Item), 0))
            return 0;
    return chart.Close();
}

int TRV_HbkReportSummaryPdf::AddLineChart(const char* title, uint32_t valueKind, uint32_t days,
                                          TRV_List<uint64_t>* list)
{
    // A line needs two points, so a shorter history is left out without an error.
    if (!list || list->Count() < 2)
        return 1;
    TRV_List<double> series;
    double minimum = 0;
    double maximum = 0;
    double average = 0;
    double total = 0;
    // From here on a short series counts as a failure, while a short input list above is merely
    // skipped.
    if (!BuildHistoryList(valueKind, list, &series, &minimum, &maximum, &average, &total) || series.Count() < 2)
        return 0;
    char totalText[64];
    char averageText[64];
    char minimumText[64];
    char maximumText[64];
    FormatHistoryValue(valueKind, total, totalText, sizeof(totalText));
    FormatHistoryValue(valueKind, average, averageText, sizeof(averageText));
    FormatHistoryValue(valueKind, minimum, minimumText, sizeof(minimumText));
    FormatHistoryValue(valueKind, maximum, maximumText, sizeof(maximumText));

    // The period runs from the day the history starts to today.
    const uint32_t dateFormat = m_UserConfig ? m_UserConfig->GetReportsDateFormat() : 0;
    const uint64_t now = TRV_GetAbsTime();
    // Testing before subtracting keeps the unsigned difference from wrapping: a period longer than
    // the clock value starts at 0. For 30 days, 25,920,000,000,000 units are taken off.
    const uint64_t start = now > static_cast<uint64_t>(days) * kDay ? now - static_cast<uint64_t>(days) * kDay : 0;
    char fromDate[64] = {};
    char toDate[64] = {};
    char fromTime[32] = {};
    char toTime[32] = {};
    // Both ends use the same date format, 0 without a user configuration. Date and time go to
    // separate buffers because the legend shows them as separate fields.
    TRV_FormatAbsTimeEx2(start, dateFormat, nullptr, fromDate, sizeof(fromDate), fromTime, sizeof(fromTime));
    TRV_FormatAbsTimeEx2(now, dateFormat, nullptr, toDate, sizeof(toDate), toTime, sizeof(toTime));

    TRV_PdfLineChart chart(&m_Document, title, kLineChartHeight);
    chart.SetLegendWidth(kLegendWidth);
    // Leaves a margin of 10 below and above the values, but never goes under zero: values from 35
    // to 50 get an axis from 25 to 60, values from 4 to 50 one from 0 to 60. A flat series still
    // gets an axis with some height.
    chart.SetMinValue(std::max(minimum - 10, 0.0));
    chart.SetMaxValue(maximum + 10);
    // The suffix has to agree with the unit in which BuildHistoryList delivers the series; a
    // change there needs one here.
    chart.SetYLabelsSuffix(valueKind == TRV_SUMMARY_VALUE_FILES ? " Files"
                           : valueKind == TRV_SUMMARY_VALUE_SPACE ? " MB"
                                                                   : "");
    // The order matters to the reader: the label "Time:" occurs twice, and each one belongs to the
    // date added just before it.
    chart.AddLegendField("Total:", totalText);
    chart.AddLegendField("Average:", averageText);
    chart.AddLegendField("Minimum:", minimumText);
    chart.AddLegendField("Maximum:", maximumText);
    chart.AddLegendField("From:", fromDate);
    chart.AddLegendField("Time:", fromTime);
    chart.AddLegendField("To:", toDate);
    chart.AddLegendField("Time:", toTime);
    // Each node becomes one point, labelled with its name or with an empty text if it has none.
    for (auto* node = series.GetHead(); node; node = node->m_Next)
        if (!chart.AddValue(node->m_Item, node->m_Name ? node->m_Name : ""))
            return 0;
    return chart.Close();
}
