/*
 * Writes a report summary as comma-separated text, one table after another. Init has to succeed
 * first, as it opens the file that the Add methods write to, and Close commits it. A table is a
 * title, a column header and its rows, with an empty line after each of these parts. Outside text
 * passes through the CSV escape before it goes into a row, while numbers are printed as they are.
 * A result of 0 stands for failure.
 */
#include "reportdocs/TRV_HbkReportSummaryCsv.h"

#include <algorithm>
#include <cinttypes>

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
#include "text/TRV_CsvEscape.h"
#include "text/TRV_String.h"

namespace {

constexpr const char* kCsvClass = "TRV_HbkReportSummaryCsv";

// A text from outside as one field.
std::string CsvField(const char* text)
{
    return TRV_CsvEscapeText(text ? text : "");
}

std::string CsvField(const std::string& text)
{
    return TRV_CsvEscapeText(text.c_str());
}

// The text with every ',' replaced, as one field.
std::string CsvReplaced(const char* text, char replacement)
{
    // The replacement comes before the escape, so with '.' the value "1,234" becomes "1.234" and
    // stays one column even for a reader that splits at every comma. Null counts as empty text.
    std::string value = text ? text : "";
    std::replace(value.begin(), value.end(), ',', replacement);
    return CsvField(value);
}

std::string CsvShortName(const char* text, uint32_t length)
{
    char buffer[TRV_MAX_NAME] = {};
    TRV_BuildShortName(text ? text : "", length, buffer, sizeof(buffer));
    return buffer;
}

}  // namespace

TRV_HbkReportSummaryCsv::TRV_HbkReportSummaryCsv(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                                 TRV_ConfigObj* profile, TRV_Event* abortEvent)
    : TRV_HbkReportSummary(config, userConfig, profile, abortEvent)
{
}

int TRV_HbkReportSummaryCsv::Init(const char* fileName, const char* title, uint32_t chartFlags, uint32_t historyDays)
{
    SetSettings(title, chartFlags, historyDays);
    // The order matters: the header is written only once the file is open, and either failure
    // gives 0.
    return OpenFile(fileName, kCsvClass) && AddHeader(m_Title) ? 1 : 0;
}

int TRV_HbkReportSummaryCsv::Close()
{
    return CommitFile(kCsvClass);
}

int TRV_HbkReportSummaryCsv::AddHeader(const char* /*title*/)
{
    return WriteString(CsvField(TRV_ReportDocPage::GeneratedByLine(m_Config))) && WriteString("") ? 1 : 0;
}

int TRV_HbkReportSummaryCsv::AddTitle(const char* text)
{
    return WriteString(CsvField(text)) && WriteString("") ? 1 : 0;
}

// Joins the names into one line, so "Date" and "Time" give "Date, Time". Names are not escaped, so
// one with a comma would shift the columns. The first must not be empty, since a separator is
// added only when the line already holds text.
int TRV_HbkReportSummaryCsv::AddColumnHeader(std::initializer_list<const char*> names)
{
    std::string line;
    for (const char* name : names) {
        if (!line.empty())
            line += ", ";
        line += name;
    }
    return WriteString(line) && WriteString("") ? 1 : 0;
}

int TRV_HbkReportSummaryCsv::AddSummary(const char* title, TRV_ConfigObj* fields)
{
    if (!AddTitle(title))
        return 0;
    // Null fields give a table without rows. A field that cannot be fetched is skipped; only a
    // failed write returns 0 here.
    for (uint32_t i = 0; fields && i < fields->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        if (fields->GetFieldByIndex(i, &field) && field &&
            !WriteStringEx("%s, %s", CsvField(field->GetName()).c_str(), CsvReplaced(field->GetValue(), '.').c_str()))
            return 0;
    }
    return WriteString("");
}

int TRV_HbkReportSummaryCsv::AddHostsIndex(const char* title, TRV_HbkStats* stats)
{
    if (!AddTitle(title) ||
        !AddColumnHeader({"Host Name", "Last Report", "Reports", "Total Files", "Disk Space", "Percent"}))
        return 0;
    for (auto* node = stats->GetHostList()->GetHead(); node; node = node->m_Next) {
        TRV_HbkStatsHost* host = node->m_Item;
        // The strings behind c_str() are temporaries that live until the end of the whole
        // expression, so the pointers stay valid while the row is formatted.
        if (!WriteStringEx("%s, %s, %" PRIu32 ", %" PRIu64 ", %" PRIu64 ", %.2f", CsvField(host->GetHostName()).c_str(),
                           CsvField(LastReportText(host)).c_str(), host->GetReportCount(), host->GetTotalFiles(),
                           host->GetTotalSpace(), Percent(host->GetTotalSpace(), stats->GetTotalSpace())))
            return 0;
    }
    return WriteString("");
}

int TRV_HbkReportSummaryCsv::AddReportList(const char* title, TRV_List<TRV_HbkReportInfo*>* list)
{
    if (!AddTitle(title) ||
        !AddColumnHeader({"Date", "Time", "Command Name", "Host Name", "Total Files", "Disk Space"}))
        return 0;
    for (auto* node = list->GetHead(); node; node = node->m_Next) {
        TRV_HbkReportInfo* info = node->m_Item;
        // The command name is shortened before it is escaped; the other way round, the cut could
        // remove part of the escaping.
        if (!WriteStringEx("%s, %s, %s, %s, %" PRIu32 ", %" PRIu64, CsvField(info->GetDate()).c_str(),
                           CsvField(info->GetTime()).c_str(), CsvField(CsvShortName(info->GetCommandName(), 34)).c_str(),
                           CsvField(info->GetHostName()).c_str(), info->GetTotalFiles(), info->GetTotalSpace()))
            return 0;
    }
    return WriteString("");
}

int TRV_HbkReportSummaryCsv::AddSizeTree(TRV_SizeReport* report, TRV_SizeTree* node, uint32_t limit)
{
    if (!AddTitle(SizeTreeCaption(node).c_str()) ||
        !AddColumnHeader({"Name", "File Count", "Disk Space", "Percent"}))
        return 0;
    for (const tagTRV_SUMMARY_SIZE_ROW& row : BuildSizeRows(report, node, limit)) {
        if (!WriteStringEx("%s, %" PRIu32 ", %" PRIu64 ", %.2f", CsvField(row.Name).c_str(), row.Files, row.Space,
                           row.Percent))
            return 0;
    }
    return WriteString("");
}

int TRV_HbkReportSummaryCsv::AddDupSetList(TRV_DupReport* report, uint32_t limit)
{
    const uint32_t total = report->GetSetCount();
    // Without sets there is no table at all, not even a title, and that counts as success.
    if (!total)
        return 1;
    // The smaller of the two: with a limit of 100, 500 sets show 100 and 40 sets show 40. The loop
    // below ends at this number or at the end of the list, whichever comes first.
    const uint32_t shown = total < limit ? total : limit;
    if (!AddTitle(DupSetCaption(shown, total).c_str()) ||
        !AddColumnHeader({"Duplicates", "Disk Space", "Original File"}))
        return 0;
    uint32_t row = 0;
    for (auto* node = report->GetSetList()->GetHead(); node && row < shown; node = node->m_Next, ++row) {
        TRV_DupSet* set = node->m_Item;
        if (!WriteStringEx("%" PRIu32 ", %" PRIu64 ", %s", set->GetFileCount(), set->GetDiskSpace(),
                           CsvField(OriginalFilePath(report, set)).c_str()))
            return 0;
    }
    return WriteString("");
}

// Only rows and title shape the output; the parameters without a name have no effect.
int TRV_HbkReportSummaryCsv::AddClsTable(TRV_ClsReport*, const std::vector<tagTRV_SUMMARY_CLS_ROW>& rows,
                                         const char* title, uint32_t, uint64_t, int)
{
    if (!AddTitle(title) || !AddColumnHeader({"Category", "File Count", "Disk Space", "Percent"}))
        return 0;
    for (const tagTRV_SUMMARY_CLS_ROW& row : rows) {
        if (!WriteStringEx("%s, %" PRIu32 ", %" PRIu64 ", %.2f", CsvReplaced(row.Name, '.').c_str(), row.Files,
                           row.Space, row.Percent))
            return 0;
    }
    return WriteString("");
}

int TRV_HbkReportSummaryCsv::AddSearchResults(TRV_SearchReport* report, uint32_t limit)
{
    // Unlike the duplicate sets, zero results still write the title and the column header. With a
    // limit of 100, 250 results are headed "Top 100 File Search Results" and 60 get the plain
    // caption.
    const uint32_t total = report->GetResultCount();
    const uint32_t shown = total < limit ? total : limit;
    const std::string caption = shown < total ? TRV_FormatString("Top %" PRIu32 " File Search Results", shown)
                                              : std::string("File Search Results");
    if (!AddTitle(caption.c_str()) || !AddColumnHeader({"Type", "Size", "Last Modified", "Name"}))
        return 0;
    // The callback returns the outcome of its write, which is how a failed row is passed on to
    // ForEachSearchResult.
    if (!ForEachSearchResult(report, shown, [&](const tagTRV_FILE_FIND_RESULT* result) {
            return WriteStringEx("%s, %" PRIu64 ", %s, %s", result->ResultType == 1 ? "D" : "F", result->Size,
                                 CsvField(DateTimeText(result->ModificationTime)).c_str(),
                                 CsvField(SearchResultPath(report, result)).c_str());
        }))
        return 0;
    return WriteString("");
}

int TRV_HbkReportSummaryCsv::AddPieChart(const char* title, uint32_t valueKind, TRV_List<uint64_t>* list)
{
    // A missing or empty list writes nothing and is a success.
    if (!list || !list->Count())
        return 1;
    const char* valueName = valueKind == TRV_SUMMARY_VALUE_SPACE ? "Disk Space" : "File Count";
    // Gives "Disk Space %" or "File Count %". It is a named local because the header list holds
    // just a pointer into it.
    const std::string percentName = TRV_FormatString("%s %c", valueName, '%');
    if (!AddTitle(title) || !AddColumnHeader({"Category", valueName, percentName.c_str()}))
        return 0;
    for (const tagTRV_SUMMARY_PIE_ROW& row : BuildPieRows(list)) {
        // A comma in a category name becomes a slash here, so "a,b" is written as "a/b".
        if (!WriteStringEx("%s, %" PRIu64 ", %.2f", CsvReplaced(row.Name.c_str(), '/').c_str(), row.Value,
                           row.Percent))
            return 0;
    }
    return WriteString("");
}
