/*
 * Writes the summary report as an HTML page, block by block, into the file that Init opens. A
 * table block normally starts with OpenTable, adds a heading row and one row per entry, and ends
 * with the closing table tag. Each step runs only if the one before it succeeded, so a failed
 * write ends the block with 0 and leaves its table unfinished. Bars are plain div elements whose
 * width in pixels is the whole percent of the row. Init writes the page head and Close the tail,
 * so the blocks belong between these two calls.
 */
#include "reportdocs/TRV_HbkReportSummaryHtml.h"

#include <cinttypes>
#include <string>
#include <vector>

#include "clsmodel/TRV_ClsResultsClass.h"
#include "clsmodel/TRV_ClsResultsGroup.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Field.h"
#include "dup/TRV_DupReport.h"
#include "dup/TRV_DupSet.h"
#include "engine/TRV_ReportExportFrame.h"
#include "reportdocs/TRV_HbkStats.h"
#include "reportdocs/TRV_HbkStatsHost.h"
#include "reportdocs/TRV_ReportDocPage.h"
#include "reports/TRV_HbkReportInfo.h"
#include "search/TRV_SearchFilePool.h"
#include "search/TRV_SearchReport.h"
#include "text/TRV_String.h"

namespace {

constexpr const char* kHtmlClass = "TRV_HbkReportSummaryHtml";

// Null becomes an empty text. The result is a temporary string, so callers take c_str() inside the
// same WriteStringEx call, where it lives until that call has returned.
std::string SummaryHtml(const char* text)
{
    return TRV_ReportExportFrame::Html(text ? text : "");
}

// Goes through c_str(), so a text with an embedded null character ends there.
std::string SummaryHtml(const std::string& text)
{
    return TRV_ReportExportFrame::Html(text.c_str());
}

// The result is not escaped. Callers shorten first and escape afterwards; the other order could
// cut an entity such as &amp; in the middle and would count its characters towards the length.
std::string HtmlShortName(const char* text, uint32_t length)
{
    // Zero filled, so the function returns an empty string if nothing is written to the buffer.
    char buffer[TRV_MAX_PATH] = {};
    TRV_BuildShortName(text ? text : "", length, buffer, sizeof(buffer));
    return buffer;
}

// Used by the size tree only; the other tables print their percent with two decimals in the row
// format itself.
std::string HtmlPercent(double percent)
{
    char buffer[32] = {};
    TRV_FormatPercent(percent, buffer, sizeof(buffer));
    return buffer;
}

// The bar width in pixels: the whole part of the percent.
unsigned long BarWidth(double percent)
{
    // One pixel stands for one percent: 45.9 gives 45, and 0.7 gives 0, a bar with nothing but its
    // border. The test comes before the cast because converting a negative double to an unsigned
    // type is undefined.
    return percent > 0 ? static_cast<unsigned long>(percent) : 0;
}

}  // namespace

TRV_HbkReportSummaryHtml::TRV_HbkReportSummaryHtml(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                                   TRV_ConfigObj* profile, TRV_Event* abortEvent)
    : TRV_HbkReportSummary(config, userConfig, profile, abortEvent)
{
}

int TRV_HbkReportSummaryHtml::Init(const char* fileName, const char* title, uint32_t chartFlags, uint32_t historyDays)
{
    // The page head below is written from m_Title and not from the argument, so the settings have
    // to be stored first.
    SetSettings(title, chartFlags, historyDays);
    return OpenFile(fileName, kHtmlClass) && AddHtmlHeader(m_Title) ? 1 : 0;
}

int TRV_HbkReportSummaryHtml::Close()
{
    // The file is committed only after the tail has been written; if the tail fails, CommitFile is
    // not called and the result is 0.
    return AddHtmlTailer() && CommitFile(kHtmlClass) ? 1 : 0;
}

// Builds the style sheet in two lists and passes both to WriteHtmlHead. The class names here must
// match those the block methods give to OpenTable (hosts, reports, classes, results, dir); a name
// changed on one side only leaves its table without style.
int TRV_HbkReportSummaryHtml::AddHtmlHeader(const char* title)
{
    std::vector<std::string> tableRules = {
        "table.summary { width: 400px; border: 1px solid #c0c0c0; background: #f0f0f0; margin-bottom: 10px;}",
        "table.summary td { padding: 2px 20px; text-align: left;}",
    };
    for (const char* table : {"hosts", "reports", "classes"}) {
        tableRules.push_back(TRV_FormatString(
            "table.%s { width: 980px; border: 1px solid #c0c0c0; background: #f0f0f0; margin-bottom: 10px;}", table));
        tableRules.push_back(TRV_FormatString(
            "table.%s th { padding: 10px 10px; color: #203040; background: #d0e0f0; text-align: left;}", table));
        tableRules.push_back(TRV_FormatString("table.%s td { padding: 2px 10px; text-align: left;}", table));
    }
    // These two classes differ from the three above only in the cell rule, which also fixes the
    // text colour.
    for (const char* table : {"results", "dir"}) {
        tableRules.push_back(TRV_FormatString(
            "table.%s { width: 980px; border: 1px solid #c0c0c0; background: #f0f0f0; margin-bottom: 10px;}", table));
        tableRules.push_back(TRV_FormatString(
            "table.%s th { padding: 10px 10px; color: #203040; background: #d0e0f0; text-align: left;}", table));
        tableRules.push_back(
            TRV_FormatString("table.%s td { padding: 2px 10px; color: #202020; text-align: left; }", table));
    }
    // The 10px width of div.bar is only a default: the rows set their own width in an inline
    // style, which takes precedence over the sheet.
    const std::vector<std::string> closingRules = {
        "tr.selected { background: #ffffa0;}",
        "div.bar { width: 10px; height: 12px; border: 1px solid #80A0C0; background: #C8D8E8;}",
        "div.header { border-bottom: 1px solid #c0c0c0; background: #f0f0f0; padding: 10px; }",
        "div.message { width: 380px; margin-top: 20px; text-align: center; border: 1px solid #c0c0c0; "
        "background: #f0f0f0; padding: 10px; }",
    };
    return WriteThroughSink([&](TRV_ExportSink* sink) {
        return TRV_ReportDocPage::WriteHtmlHead(sink, title, tableRules, closingRules) &&
                       TRV_ReportExportFrame::WritePageHeader(sink, m_Config, 1)
                   ? 1
                   : 0;
    });
}

int TRV_HbkReportSummaryHtml::AddHtmlTailer()
{
    return WriteThroughSink([](TRV_ExportSink* sink) { return TRV_ReportExportFrame::WritePageTail(sink, 1); });
}

// The caption is escaped here, so callers pass it raw. The class name goes into the tag as it is
// and has to be a plain literal. The table stays open: the caller writes the rows and the closing
// tag.
int TRV_HbkReportSummaryHtml::OpenTable(const char* caption, const char* tableClass)
{
    return WriteStringEx("<div class='caption'>%s</div>", SummaryHtml(caption).c_str()) &&
                   WriteStringEx("<table class='%s' border=0 margin=0 padding=0 cellpadding=0 cellspacing=0>",
                                 tableClass)
               ? 1
               : 0;
}

// The one block that does not go through OpenTable: the shared page writer produces the whole
// table.
int TRV_HbkReportSummaryHtml::AddSummary(const char* title, TRV_ConfigObj* fields)
{
    return WriteThroughSink(
        [&](TRV_ExportSink* sink) { return TRV_ReportDocPage::WriteSummaryTable(sink, title, fields); });
}

int TRV_HbkReportSummaryHtml::AddHostsIndex(const char* title, TRV_HbkStats* stats)
{
    if (!OpenTable(title, "hosts") ||
        !WriteString("<tr><th>Host Name</th><th>Last Report</th><th>Reports</th><th>Files</th><th width=100>Size</th>"
                     "<th width=120>Size (%)</th><th width=120></th></tr>"))
        return 0;
    for (auto* node = stats->GetHostList()->GetHead(); node; node = node->m_Next) {
        TRV_HbkStatsHost* host = node->m_Item;
        const double percent = Percent(host->GetTotalSpace(), stats->GetTotalSpace());
        // The percent sign is passed as a character argument, which keeps a literal one out of the
        // format. The arguments must stay in the order of the heading cells, with the bar width
        // last.
        if (!WriteStringEx("<tr><td>%s</td><td>%s</td><td>%" PRIu32 "</td><td>%s</td><td>%s</td><td>%.2f %c</td>"
                           "<td><div class='bar' style='width: %lupx;'></div></td></tr>",
                           SummaryHtml(host->GetHostName()).c_str(), SummaryHtml(LastReportText(host)).c_str(),
                           host->GetReportCount(), CountText(host->GetTotalFiles()).c_str(),
                           SizeText(host->GetTotalSpace()).c_str(), percent, '%', BarWidth(percent)))
            return 0;
    }
    return WriteString("</table>");
}

// An empty list still produces the caption and the heading row.
int TRV_HbkReportSummaryHtml::AddReportList(const char* title, TRV_List<TRV_HbkReportInfo*>* list)
{
    if (!OpenTable(title, "reports") ||
        !WriteString("<tr><th>Date</th><th>Time</th><th>Command Name</th><th>Host Name</th>"
                     "<th width=120>File Count</th><th width=120>Disk Space</th></tr>"))
        return 0;
    for (auto* node = list->GetHead(); node; node = node->m_Next) {
        TRV_HbkReportInfo* info = node->m_Item;
        if (!WriteStringEx("<tr><td>%s</td><td>%s</td><td>%s</td><td>%s</td><td>%s</td><td>%s</td></tr>",
                           SummaryHtml(info->GetDate()).c_str(), SummaryHtml(info->GetTime()).c_str(),
                           SummaryHtml(HtmlShortName(info->GetCommandName(), 34)).c_str(),
                           SummaryHtml(info->GetHostName()).c_str(), CountText(info->GetTotalFiles()).c_str(),
                           SizeText(info->GetTotalSpace()).c_str()))
            return 0;
    }
    return WriteString("</table>");
}

// The limit is applied by BuildSizeRows; whatever rows it returns are written in their order.
int TRV_HbkReportSummaryHtml::AddSizeTree(TRV_SizeReport* report, TRV_SizeTree* node, uint32_t limit)
{
    const std::vector<tagTRV_SUMMARY_SIZE_ROW> rows = BuildSizeRows(report, node, limit);
    if (!OpenTable(SizeTreeCaption(node).c_str(), "dir") ||
        !WriteString("<tr><th>Name</th><th width='80px'>Files</th><th width='92px'>Size</th>"
                     "<th width='80px'>Size (%)</th><th width='104px'></th></tr>"))
        return 0;
    // Counts rows from 0 for RowClass, which supplies the text placed right after "tr" in each
    // row's tag.
    size_t index = 0;
    for (const tagTRV_SUMMARY_SIZE_ROW& row : rows) {
        if (!WriteStringEx("<tr%s><td>%s</td><td>%" PRIu32 "</td><td>%s</td><td>%s</td>"
                           "<td><div class='bar' style='width: %lupx;'></div></td></tr>",
                           TRV_ReportDocPage::RowClass(index++), SummaryHtml(row.Name).c_str(), row.Files,
                           SizeText(row.Space).c_str(), HtmlPercent(row.Percent).c_str(), BarWidth(row.Percent)))
            return 0;
    }
    return WriteString("</table>");
}

int TRV_HbkReportSummaryHtml::AddDupSetList(TRV_DupReport* report, uint32_t limit)
{
    const uint32_t total = report->GetSetCount();
    // No duplicate sets means no block at all, which counts as success. The test also protects the
    // access to the list head below.
    if (!total)
        return 1;
    // The smaller of the two: 50 sets with a limit of 10 show 10, 3 sets show 3.
    const uint32_t shown = total < limit ? total : limit;
    if (!OpenTable(DupSetCaption(shown, total).c_str(), "dir") ||
        !WriteString("<tr><th>Original File</th><th width='80px'>Duplicates</th><th width='100px'>Disk Space</th>"
                     "<th width='110px'></th></tr>"))
        return 0;
    // The first set is the scale for the bars, not the sum of all sets. If it takes 800 bytes, a
    // later set of 200 bytes is drawn at 25 percent, that is 25 pixels.
    const uint64_t first = report->GetSetList()->GetHead()->m_Item->GetDiskSpace();
    size_t index = 0;
    // Both conditions are needed: the count stops at the limit, the node test at the end of the
    // list.
    for (auto* node = report->GetSetList()->GetHead(); node && index < shown; node = node->m_Next) {
        TRV_DupSet* set = node->m_Item;
        if (!WriteStringEx("<tr%s><td>%s</td><td>%" PRIu32 "</td><td>%s</td>"
                           "<td><div class='bar' style='width: %lupx;'></div></td></tr>",
                           TRV_ReportDocPage::RowClass(index),
                           SummaryHtml(HtmlShortName(OriginalFilePath(report, set).c_str(), 72)).c_str(),
                           set->GetFileCount(), SizeText(set->GetDiskSpace()).c_str(),
                           BarWidth(Percent(set->GetDiskSpace(), first))))
            return 0;
        ++index;
    }
    return WriteString("</table>");
}

// The shares arrive ready in each row, so the report and the two totals are left unnamed and
// unused. The groups flag changes nothing but the line break after a row.
int TRV_HbkReportSummaryHtml::AddClsTable(TRV_ClsReport*, const std::vector<tagTRV_SUMMARY_CLS_ROW>& rows,
                                          const char* title, uint32_t, uint64_t, int groups)
{
    if (!OpenTable(title, "classes") ||
        !WriteString("<tr><th>Category</th><th width=100>Files</th><th width=100>Size</th>"
                     "<th width=120>Size (%)</th><th width=120></th></tr>"))
        return 0;
    for (const tagTRV_SUMMARY_CLS_ROW& row : rows) {
        // Group rows end with a line break of their own.
        if (!WriteStringEx("<tr><td>%s</td><td>%s</td><td>%s</td><td>%.2f %c</td>"
                           "<td><div class='bar' style='width: %lupx;'></div></td></tr>%s",
                           SummaryHtml(row.Name).c_str(), CountText(row.Files).c_str(), SizeText(row.Space).c_str(),
                           row.Percent, '%', BarWidth(row.Percent), groups ? "\n" : ""))
            return 0;
    }
    return WriteString("</table>");
}

int TRV_HbkReportSummaryHtml::AddSearchResults(TRV_SearchReport* report, uint32_t limit)
{
    const uint32_t total = report->GetResultCount();
    const uint32_t shown = total < limit ? total : limit;
    // With 50 results and a limit of 20 the caption reads "Top 20 File Search Results"; when
    // everything fits, it carries no number. Unlike the duplicate sets, zero results do not skip
    // the block.
    const std::string caption = shown < total ? TRV_FormatString("Top %" PRIu32 " File Search Results", shown)
                                              : std::string("File Search Results");
    if (!OpenTable(caption.c_str(), "results") ||
        !WriteString("<tr><th width='10px'></th><th width='100px'>Size</th><th width='168px'>Last Modified</th>"
                     "<th>Name</th></tr>"))
        return 0;
    size_t index = 0;
    // The callback hands back the result of its own write. A 0 from ForEachSearchResult ends the
    // method before the closing tag is written.
    if (!ForEachSearchResult(report, shown, [&](const tagTRV_FILE_FIND_RESULT* result) {
            return WriteStringEx("<tr%s><td>%s</td><td>%s</td><td>%s</td><td>%s</td></tr>",
                                 TRV_ReportDocPage::RowClass(index++), result->ResultType == 1 ? "D" : "F",
                                 SizeText(result->Size).c_str(),
                                 SummaryHtml(DateTimeText(result->ModificationTime)).c_str(),
                                 SummaryHtml(SearchResultPath(report, result)).c_str());
        }))
        return 0;
    return WriteString("</table>");
}

// Shows the chart's values as a table with bars. A null or empty list leaves the block out and
// still returns 1.
int TRV_HbkReportSummaryHtml::AddPieChart(const char* title, uint32_t valueKind, TRV_List<uint64_t>* list)
{
    if (!list || !list->Count())
        return 1;
    // Any kind other than space is headed "File Count" and formatted as a count, so a new kind
    // would need its own case here and in the value cell below.
    const int space = valueKind == TRV_SUMMARY_VALUE_SPACE;
    const char* valueName = space ? "Disk Space" : "File Count";
    if (!OpenTable(title, "classes") ||
        !WriteStringEx("<tr><th>Category</th><th width=100>%s</th><th width=120>%s (%c)</th><th width=120></th></tr>",
                       valueName, valueName, '%'))
        return 0;
    for (const tagTRV_SUMMARY_PIE_ROW& row : BuildPieRows(list)) {
        if (!WriteStringEx("<tr><td>%s</td><td>%s</td><td>%.2f %c</td>"
                           "<td><div class='bar' style='width: %lupx;'></div></td></tr>\n",
                           SummaryHtml(row.Name).c_str(),
                           (space ? SizeText(row.Value) : CountText(row.Value)).c_str(), row.Percent, '%',
                           BarWidth(row.Percent)))
            return 0;
    }
    return WriteString("</table>");
}
