/*
 * Lays the summary report out as plain text: a block is a title underlined with dashes, a column
 * header, padded rows and an empty line. Init stores the settings, opens the file and writes the
 * first line, the Add methods append their blocks in the order they are called, and Close commits
 * the file. Rows, captions and percentages mostly come from inherited helpers, so this code
 * decides widths and wording. A failed write makes the method return 0 at once, and the block
 * stays cut where it was.
 */
#include "reportdocs/TRV_HbkReportSummaryText.h"

#include <cinttypes>
#include <string>

#include "clsmodel/TRV_ClsResultsClass.h"
#include "clsmodel/TRV_ClsResultsGroup.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Field.h"
#include "dup/TRV_DupReport.h"
#include "dup/TRV_DupSet.h"
#include "reportdocs/TRV_HbkStats.h"
#include "reportdocs/TRV_HbkStatsHost.h"
#include "reportdocs/TRV_ReportDocPage.h"
#include "reports/TRV_HbkReportInfo.h"
#include "search/TRV_SearchFilePool.h"
#include "search/TRV_SearchReport.h"
#include "text/TRV_String.h"

namespace {

constexpr const char* kTextClass = "TRV_HbkReportSummaryText";

// A null text becomes an empty string. The result is bounded twice, by the length asked for and by
// the local buffer, and is returned as a string of its own because the buffer ends with the call.
std::string TextShortName(const char* text, uint32_t length)
{
    char buffer[TRV_MAX_NAME] = {};
    TRV_BuildShortName(text ? text : "", length, buffer, sizeof(buffer));
    return buffer;
}

std::string TextPercent(double percent)
{
    char buffer[32] = {};
    TRV_FormatPercent(percent, buffer, sizeof(buffer));
    return buffer;
}

}  // namespace

TRV_HbkReportSummaryText::TRV_HbkReportSummaryText(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                                   TRV_ConfigObj* profile, TRV_Event* abortEvent)
    : TRV_HbkReportSummary(config, userConfig, profile, abortEvent)
{
}

int TRV_HbkReportSummaryText::Init(const char* fileName, const char* title, uint32_t chartFlags, uint32_t historyDays)
{
    // The settings go first because m_Title is read on the next line.
    SetSettings(title, chartFlags, historyDays);
    // The && chain skips the header when the file could not be opened.
    return OpenFile(fileName, kTextClass) && AddHeader(m_Title) ? 1 : 0;
}

int TRV_HbkReportSummaryText::Close()
{
    // Plain text needs no closing mark, so committing the file is the one step left.
    return CommitFile(kTextClass);
}

int TRV_HbkReportSummaryText::AddTitle(const char* title)
{
    const std::string text = title ? title : "";
    // The underline has one dash per byte of the title: "Top Files" gets nine. A title with
    // multi-byte characters therefore gets a line longer than it looks on screen.
    return WriteString(text) && WriteString(std::string(text.size(), '-')) && WriteString("") ? 1 : 0;
}

int TRV_HbkReportSummaryText::AddHeader(const char* /*title*/)
{
    // The title is not used: this line is built from the configuration alone.
    return WriteString(TRV_ReportDocPage::GeneratedByLine(m_Config)) && WriteString("") ? 1 : 0;
}

int TRV_HbkReportSummaryText::AddColumnHeader(const std::string& line)
{
    return WriteString(line) && WriteString("") ? 1 : 0;
}

int TRV_HbkReportSummaryText::AddSummary(const char* title, TRV_ConfigObj* fields)
{
    if (!AddTitle(title))
        return 0;
    // Null fields are accepted and leave a block with just its title.
    for (uint32_t i = 0; fields && i < fields->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        // A field that cannot be fetched is skipped, while a failed write ends the method with 0.
        // Names are padded to 16 characters but not cut, so a longer name pushes its colon to the
        // right.
        if (fields->GetFieldByIndex(i, &field) && field &&
            !WriteStringEx("%-16s: %s", field->GetName() ? field->GetName() : "",
                           field->GetValue() ? field->GetValue() : ""))
            return 0;
    }
    return WriteString("");
}

int TRV_HbkReportSummaryText::AddHostsIndex(const char* title, TRV_HbkStats* stats)
{
    // The widths here (12, 20, 10, 12, 12) are repeated in the row format below; change both
    // together or the columns no longer line up.
    if (!AddTitle(title) ||
        !AddColumnHeader(TRV_FormatString("%-12s %-20s %-10s %-12s %-12s %s", "Host Name", "Last Report", "Reports",
                                          "Total Files", "Disk Space", "Disk Space Percent")))
        return 0;
    for (auto* node = stats->GetHostList()->GetHead(); node; node = node->m_Next) {
        TRV_HbkStatsHost* host = node->m_Item;
        // The last column is the host's share of the disk space of the whole statistics. The
        // percent sign is passed as a character argument, so the format string needs no escaped
        // one.
        if (!WriteStringEx("%-12s %-20s %-10" PRIu32 " %-12s %-12s %.2f %c", host->GetHostName(),
                           LastReportText(host).c_str(), host->GetReportCount(),
                           CountText(host->GetTotalFiles()).c_str(), SizeText(host->GetTotalSpace()).c_str(),
                           Percent(host->GetTotalSpace(), stats->GetTotalSpace()), '%'))
            return 0;
    }
    return WriteString("");
}

int TRV_HbkReportSummaryText::AddReportList(const char* title, TRV_List<TRV_HbkReportInfo*>* list)
{
    // The list must not be null. An empty one still gives the title and the column header.
    if (!AddTitle(title) || !AddColumnHeader(TRV_FormatString("%-10s %-8s %-40s %-16s %-12s %s", "Date", "Time",
                                                              "Command Name", "Host Name", "Total Files",
                                                              "Disk Space")))
        return 0;
    for (auto* node = list->GetHead(); node; node = node->m_Next) {
        TRV_HbkReportInfo* info = node->m_Item;
        // The command name is shortened with a limit of 34, below its column width of 40, so a
        // long command does not push the later columns out of line.
        if (!WriteStringEx("%-10s %-8s %-40s %-16s %-12s %s", info->GetDate(), info->GetTime(),
                           TextShortName(info->GetCommandName(), 34).c_str(), info->GetHostName(),
                           CountText(info->GetTotalFiles()).c_str(), SizeText(info->GetTotalSpace()).c_str()))
            return 0;
    }
    return WriteString("");
}

int TRV_HbkReportSummaryText::AddSizeTree(TRV_SizeReport* report, TRV_SizeTree* node, uint32_t limit)
{
    if (!AddTitle(SizeTreeCaption(node).c_str()) ||
        !AddColumnHeader(TRV_FormatString("%-40s %-12s %-12s %s", "Name", "File Count", "Disk Space", "Percent")))
        return 0;
    // The limit is handed to BuildSizeRows and not checked again here.
    for (const tagTRV_SUMMARY_SIZE_ROW& row : BuildSizeRows(report, node, limit)) {
        if (!WriteStringEx("%-40s %-12" PRIu32 " %-12s %s", row.Name, row.Files, SizeText(row.Space).c_str(),
                           TextPercent(row.Percent).c_str()))
            return 0;
    }
    return WriteString("");
}

int TRV_HbkReportSummaryText::AddDupSetList(TRV_DupReport* report, uint32_t limit)
{
    const uint32_t total = report->GetSetCount();
    // Having no duplicate sets is not an error: nothing is written, not even a title, and the
    // summary goes on.
    if (!total)
        return 1;
    // With 250 sets and a limit of 100 this is 100, with 40 sets it is 40. The caption gets both
    // numbers.
    const uint32_t shown = total < limit ? total : limit;
    if (!AddTitle(DupSetCaption(shown, total).c_str()) ||
        !AddColumnHeader(TRV_FormatString("%-10s %-12s %s", "Duplicates", "Disk Space", "Original File")))
        return 0;
    uint32_t row = 0;
    // The walk ends at the row count or at the end of the list, whichever comes first. Rows keep
    // the order of the list; nothing is sorted here.
    for (auto* node = report->GetSetList()->GetHead(); node && row < shown; node = node->m_Next, ++row) {
        TRV_DupSet* set = node->m_Item;
        if (!WriteStringEx("%-10" PRIu32 " %-12s %s", set->GetFileCount(), SizeText(set->GetDiskSpace()).c_str(),
                           OriginalFilePath(report, set).c_str()))
            return 0;
    }
    return WriteString("");
}

// The report, the totals and the group flag stay unnamed because the rows already carry their
// percentages and the title tells groups from classes.
int TRV_HbkReportSummaryText::AddClsTable(TRV_ClsReport*, const std::vector<tagTRV_SUMMARY_CLS_ROW>& rows,
                                          const char* title, uint32_t, uint64_t, int)
{
    if (!AddTitle(title) || !AddColumnHeader(TRV_FormatString("%-40s %-12s %-12s %s", "Category", "File Count",
                                                              "Disk Space", "Percent")))
        return 0;
    for (const tagTRV_SUMMARY_CLS_ROW& row : rows) {
        // The number is padded to six characters before the sign, so 7.5 is written as "7.50", two
        // filling spaces, a space and the sign.
        if (!WriteStringEx("%-40s %-12s %-12s %-6.2f %c", row.Name ? row.Name : "", CountText(row.Files).c_str(),
                           SizeText(row.Space).c_str(), row.Percent, '%'))
            return 0;
    }
    return WriteString("");
}

int TRV_HbkReportSummaryText::AddSearchResults(TRV_SearchReport* report, uint32_t limit)
{
    const uint32_t total = report->GetResultCount();
    const uint32_t shown = total < limit ? total : limit;
    // The caption says "Top" just when results are left out: 500 results with a limit of 100 give
    // "Top 100 File Search Results", 80 results give the plain caption.
    const std::string caption = shown < total ? TRV_FormatString("Top %" PRIu32 " File Search Results", shown)
                                              : std::string("File Search Results");
    if (!AddTitle(caption.c_str()) ||
        !AddColumnHeader(TRV_FormatString("Type %-10s %-20s %s", "Size", "Last Modified", "Name")))
        return 0;
    if (!ForEachSearchResult(report, shown, [&](const tagTRV_FILE_FIND_RESULT* result) {
            // Type 1 is written as D and any other type as F. The four-character column matches
            // the literal word "Type" in the header. The callback returns the result of the write,
            // so a failed write is passed back to the walk.
            return WriteStringEx("%-4s %-10s %-20s %s", result->ResultType == 1 ? "D" : "F",
                                 SizeText(result->Size).c_str(), DateTimeText(result->ModificationTime).c_str(),
                                 SearchResultPath(report, result).c_str());
        }))
        return 0;
    return WriteString("");
}

int TRV_HbkReportSummaryText::AddPieChart(const char* title, uint32_t valueKind, TRV_List<uint64_t>* list)
{
    // A missing or empty list means no chart and counts as success.
    if (!list || !list->Count())
        return 1;
    // The value kind picks the column names here and the formatter in the loop, so the two tests
    // must agree. Any kind other than disk space is treated as a file count.
    const char* valueName = valueKind == TRV_SUMMARY_VALUE_SPACE ? "Disk Space" : "File Count";
    if (!AddTitle(title) ||
        !AddColumnHeader(TRV_FormatString("%-40s %-12s %s %c", "Category", valueName, valueName, '%')))
        return 0;
    // The list holds bare 64-bit numbers; BuildPieRows turns them into rows with a name, a value
    // and a percentage.
    for (const tagTRV_SUMMARY_PIE_ROW& row : BuildPieRows(list)) {
        const std::string value = valueKind == TRV_SUMMARY_VALUE_SPACE ? SizeText(row.Value) : CountText(row.Value);
        if (!WriteStringEx("%-40s %-12s %.2f %c", row.Name.c_str(), value.c_str(), row.Percent, '%'))
            return 0;
    }
    return WriteString("");
}
