/*
 * Writes the summary of a disk space report as HTML, plain text, CSV, XML, XLSX or PDF. Each
 * DoExport method runs the same sequence: the result fields, a table of one directory, then the
 * charts, which ExportCharts hands to a callback that knows the format. The stream formats send
 * all their output through m_Sink, which has to be set beforehand, while XLSX and PDF build a
 * document object of their own and take a path. GetTableNode and TableEntries choose the directory
 * and its rows for all formats, so these agree on the content and differ in layout. Methods return
 * 1 on success and 0 on failure, and the first 0 ends the export.
 */
#include "size/export/TRV_SizeExporterSmr.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "common/TRV_HbkProduct.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "containers/TRV_StringList.h"
#include "core/TRV_Reporter.h"
#include "docs/TRV_PdfDocument.h"
#include "docs/TRV_PdfPieChart.h"
#include "docs/TRV_PdfTable.h"
#include "docs/TRV_XlsWorkbook.h"
#include "engine/TRV_ExportHtml.h"
#include "engine/TRV_ExportSummary.h"
#include "engine/TRV_ExportValueList.h"
#include "engine/TRV_ExportValueSection.h"
#include "records/TRV_Categories.h"
#include "settings/actions/TRV_ReportAction.h"
#include "size/export/TRV_SizeExportEntry.h"
#include "size/export/TRV_SizeExporterCsv.h"
#include "size/export/TRV_SizeReporter.h"
#include "size/TRV_SizeClassifier.h"
#include "size/TRV_SizeReport.h"
#include "size/TRV_SizeTree.h"
#include "text/TRV_CsvEscape.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"
#include "threads/TRV_Event.h"
#include "xml/TRV_XmlEscape.h"

namespace {

// Stands in for the path in GetTableCaption when the node has no path text.
constexpr const char* kNoCaption = "Disk Space Analysis Results";

// One chart of the summary: the mode and the display name that BuildChartList hands to AddChart.
// In the HTML and XLSX tables the name also heads the first column.
struct ChartDef {
    uint32_t Mode;
    const char* Name;
};

// The charts registered for every report, in this order. Modes are not in sequence, so add or move
// an entry by its place in the output and not by its number.
constexpr ChartDef kCharts[] = {
    {0, "File Extension"},     {1, "File Category"},      {4, "Creation Time"},
    {5, "Modification Time"},  {6, "Last Access Time"},   {18, "Creation Year"},
    {19, "Modification Year"}, {20, "Last Access Year"},  {16, "File Attribute"},
};
// Kept out of kCharts because it depends on the report: BuildChartList appends it last, and only
// when the report shows users.
constexpr ChartDef kUserChart = {3, "User Name"};

// The style rules of the HTML summary, in order.
constexpr const char* kHtmlStyle[] = {
    ("body { margin: 0; padding: 0; background-color: #FFFFFF; font-family: verdana, arial, sans-serif; "
    "font-size: 0.75em; }"),
    "td { font-size: 12px; }",
    "th { font-size: 12px; }",
    "a { color: #305070; font-weight: bold;}",
    "div.caption { width: 800px; font-size: 1.1em; font-weight: bold; margin-top: 30px; margin-bottom: 20px;}",
    "table.dir { width: 100%; border: 1px solid #c0c0c0; background: #f0f0f0; margin-bottom: 10px;}",
    "table.dir th { padding: 10px 10px; color: #203040; background: #d0e0f0; text-align: left;}",
    "table.dir td { padding: 2px 10px; color: #202020; text-align: left; }",
    "tr.er td { background: #f8f8f8; }",
    "tr.fr td { padding-top: 12px; }",
    "tr.lr td { padding-bottom: 12px; }",
    "div.bar { width: 10px; height: 12px; border: 1px solid #80A0C0; background: #C8D8E8; }",
    "tr.selected { background: #ffffa0;}",
    "div.header { border-bottom: 1px solid #c0c0c0; background: #f0f0f0; padding: 10px; }",
};

// Opens the directory table and each chart table; whoever writes it must also write the closing
// table tag. The class name has to stay "dir", since the table.dir rules in kHtmlStyle select on
// it.
constexpr const char* kTableStart = "<table class='dir' border=0 margin=0 padding=0 cellpadding=0 cellspacing=0>";

// A null text gives an empty one, so names that may be missing can be passed without a check. HTML
// and XML output both use this escape.
std::string Esc(const char* text)
{
    return TRV_XmlEscape(text ? text : "");
}

std::string Esc(const std::string& text)
{
    return TRV_XmlEscape(text.c_str());
}

// A CSV cell of a text from outside (names, paths, titles).
std::string CsvText(const char* text)
{
    return TRV_CsvEscapeText(text ? text : "");
}

// Sizes for people to read: HTML, plain text and PDF use this, while CSV, XML and XLSX write the
// plain number of bytes so that other programs can calculate with it.
std::string SizeText(uint64_t bytes)
{
    return TRV_SizeExportEntry::FormatSize(bytes);
}

// Used for the percents of the HTML and plain text output; CSV and XML print the number themselves
// with two decimals.
std::string PercentText(double percent)
{
    return TRV_SizeExportEntry::FormatPercent(percent);
}

// A count of files as chart values show it: "1 File", "12 Files".
std::string FilesText(uint64_t files)
{
    char text[64];
    // The singular covers everything below 2, so 0 gives "0 File", 1 gives "1 File" and 2 gives "2
    // Files". The largest 64-bit count has 20 digits, so the text fits the buffer with room to
    // spare.
    snprintf(text, sizeof(text), "%" PRIu64 "%s", files, files < 2 ? " File" : " Files");
    return text;
}

// A chart value is a bare number, and its kind alone tells whether it is bytes or files. The kind
// must therefore travel with the value list up to this point.
std::string ValueText(uint64_t value, uint32_t kind)
{
    return kind == TRV_SMR_VALUE_SPACE ? SizeText(value) : FilesText(value);
}

// The width of a percent bar in pixels (the percent, truncated).
long BarWidth(double percent)
{
    // One pixel stands for one percent: 0.9 gives 0 and 57.8 gives 57. A full bar is 100 pixels
    // plus a border pixel on each side, 102 in all, which fits the 104 pixel column of the HTML
    // tables.
    return static_cast<long>(percent);
}

// The current date and time as "YYYY-MM-DD hh:mm:ss".
std::string NowText()
{
    tagTRV_DATE date{};
    tagTRV_TIME time{};
    TRV_ConvertAbsTime(TRV_GetAbsTime(), &date, &time);
    char text[64];
    snprintf(text, sizeof(text), "%.4d-%.2d-%.2d %.2d:%.2d:%.2d", date.Year, date.Month, date.Day, time.Hour,
             time.Minute, time.Second);
    return text;
}

// An absolute time as the XML dates show it: "YYYY/MM/DD hh:mm:ss"; "NA"
// for an unknown one.
std::string XmlDate(uint64_t absTime)
{
    if (absTime == 0)
        return TRV_UNKNOWN_TIME_TEXT;
    tagTRV_DATE date{};
    tagTRV_TIME time{};
    TRV_ConvertAbsTime(absTime, &date, &time);
    char text[64];
    snprintf(text, sizeof(text), "%.4d/%.2d/%.2d %.2d:%.2d:%.2d", date.Year, date.Month, date.Day, time.Hour,
             time.Minute, time.Second);
    return text;
}

// The tag of a Results field: A-Z lower-cased, blanks as "-" ("Total
// Files" -> "total-files"). So that the document stays well-formed, any
// other character an XML name cannot hold becomes "-" too, and a name that
// does not start with a letter gets "_" in front.
std::string XmlTag(const char* name)
{
    // Examples: "Total Files" becomes "total-files", "Size (MB)" becomes "size--mb-", and "2nd
    // Pass" becomes "_2nd-pass". Different names can end up as the same tag, such as "A/B" and "A
    // B".
    std::string tag;
    for (const char* p = name ? name : ""; *p; ++p) {
        char c = *p;
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        // Bytes from 0x80 up are kept as they are, so a UTF-8 character of several bytes is not
        // torn apart. The cast is needed because char may be signed, which would make these bytes
        // negative.
        bool nameChar = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' ||
                        static_cast<unsigned char>(c) >= 0x80;
        tag += nameChar ? c : '-';
    }
    // A digit, "-" or "." may stand inside an XML name but not begin it. An empty name also ends
    // up here and becomes "_", so the result is never empty.
    if (tag.empty() || !((tag[0] >= 'a' && tag[0] <= 'z') || tag[0] == '_' ||
                         static_cast<unsigned char>(tag[0]) >= 0x80)) {
        std::string prefixed(1, '_');
        prefixed.append(tag);
        return prefixed;
    }
    return tag;
}

// The exported entries of the table node: sorted, entries without files
// left out, at most 20.
std::vector<tagTRV_SIZE_EXPORT_ENTRY> TableEntries(TRV_SizeReport* report, TRV_SizeTree* node, int filterActive)
{
    std::vector<tagTRV_SIZE_EXPORT_ENTRY> entries;
    // Sorting has to come before the walk, since the list is read in its linked order and cut off
    // at the row limit: the sorting mode decides which entries make it into the table, not just
    // their order.
    node->SortItems(report->GetSortingMode(), filterActive);
    // The limit counts the entries kept and not the items visited. If the first 5 of 30 items have
    // no files, those 5 take no slots and the next 20 with files are listed.
    for (const tagTRV_SIZE_LIST_ITEM* item = node->GetItemList(); item && entries.size() < TRV_SMR_MAX_ROWS;
         item = item->Next) {
        tagTRV_SIZE_EXPORT_ENTRY entry{};
        TRV_SizeExportEntry::Fill(node, item, filterActive, &entry);
        // The count comes from Fill, which is given the filter state, so this has to be tested on
        // the filled entry and not on the tree item.
        if (entry.Files == 0)
            continue;
        entries.push_back(entry);
    }
    return entries;
}

// Calls the function with name, value, index and count for each result field of the report, in
// index order. Missing names and values arrive as empty texts, never as null. The function returns
// 0 to stop, which makes the whole call return 0; a report without fields returns 1.
template <class Function>
int ForEachResult(TRV_SizeReport* report, Function&& function)
{
    TRV_ConfigObj* results = report->GetResults();
    uint32_t count = results->GetFieldCount();
    for (uint32_t i = 0; i < count; ++i) {
        TRV_Field* field = nullptr;
        // A field that cannot be fetched is passed over and does not fail the export. The index
        // handed to the function then has a gap, so callers that need consecutive rows must keep
        // their own counter, as ExportXls does with m_Row.
        if (!results->GetFieldByIndex(i, &field) || !field)
            continue;
        if (!function(field->GetName() ? field->GetName() : "", field->GetValue() ? field->GetValue() : "", i,
                      count))
            return 0;
    }
    return 1;
}

}  // namespace

TRV_SizeExporterSmr::TRV_SizeExporterSmr(TRV_SizeReporter* reporter) : TRV_SummaryWriter(reporter) {}

TRV_SizeExporterSmr::~TRV_SizeExporterSmr() = default;

// ---- sinks

int TRV_SizeExporterSmr::HasSink() const
{
    // Either target is enough: an open file or a string list that collects the output. Without one
    // the error is reported here, so callers need only pass on the 0.
    if (m_Sink.GetFile() || m_Sink.GetStringList())
        return 1;
    TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeExporterSmr::WriteString: the file object is not set");
    return 0;
}

// A null text is written as an empty one. None of the texts passed in here carries a line break,
// so separating the lines is left to the sink, and an empty text serves as a spacer between
// sections.
int TRV_SizeExporterSmr::WriteString(const char* text)
{
    return HasSink() && m_Sink.WriteString(text ? text : "");
}

// The format is read printf style, so names, paths and titles must come in as arguments and never
// as part of the format itself: a "%" in a file name would otherwise be taken for a conversion.
int TRV_SizeExporterSmr::WriteFormat(const char* format, ...)
{
    if (!HasSink())
        return 0;
    // Started only after the sink check, so the early return above leaves no argument list open;
    // va_end must follow on every path from here.
    va_list args;
    va_start(args, format);
    int ok = m_Sink.WriteFormatV(format, args);
    va_end(args);
    return ok;
}

// ---- charts

int TRV_SizeExporterSmr::BuildChartList(TRV_SizeReport* report)
{
    // Starts from an empty list, so building it again for another report does not leave charts of
    // the previous one behind or double them.
    ClearCharts();
    for (const ChartDef& chart : kCharts) {
        if (!AddChart(chart.Mode, chart.Name))
            return 0;
    }
    if (report->GetShowUsers() && !AddChart(kUserChart.Mode, kUserChart.Name))
        return 0;
    return 1;
}

// Counts the files under the node by one mode and returns a space list, a file count list and both
// totals. The two totals are set only on success, so callers must not read them after a 0.
int TRV_SizeExporterSmr::ClassifySizeTree(TRV_SizeReport* report, TRV_SizeTree* node, uint32_t mode,
                                          TRV_List<uint64_t>* spaceList, TRV_List<uint64_t>* filesList,
                                          uint64_t* totalSpace, uint64_t* totalFiles)
{
    // Cleared before anything can fail, so a classifier that cannot be set up or started leaves
    // empty lists and not the values of the chart before.
    spaceList->Clear();
    filesList->Clear();
    TRV_SizeClassifier classifier(m_Config, m_UserConfig, m_Params, nullptr);
    if (!classifier.Init()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeExporterSmr::ClassifySizeTree: cannot init size classifier");
        return 0;
    }
    if (!classifier.ClassifySizeTree(report, node, mode, 0, nullptr)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeExporterSmr::ClassifySizeTree: cannot start classification process");
        return 0;
    }
    // The order matters: ClassifySizeTree only starts the work, so the category table and the
    // totals may be read only once the wait has succeeded. The classifier is a local object, so
    // everything needed from it has to be taken over before this method returns.
    if (!WaitForClassifier(classifier) || !FillValueLists(classifier.GetCatHash(), spaceList, filesList))
        return 0;
    *totalSpace = classifier.GetTotalSpace();
    *totalFiles = classifier.GetTotalFiles();
    return 1;
}

// Fills both lists from one category table, so a chart by space and a chart by file count describe
// the same categories. The failure text names ClassifySizeTree because that is where the call
// comes from.
int TRV_SizeExporterSmr::FillValueLists(TRV_NameHashTable<tagTRV_CLS_CATEGORY*>* categories,
                                        TRV_List<uint64_t>* spaceList, TRV_List<uint64_t>* filesList)
{
    return TRV_ExportValueList::Fill(categories, spaceList, filesList,
                                     "TRV_SizeExporterSmr::ClassifySizeTree: Cannot alloc category list");
}

// Charts are counted from the summary root, while the directory table may start further down, at
// the node GetTableNode picks.
int TRV_SizeExporterSmr::ClassifyReport(TRV_SizeReport* report, uint32_t mode, TRV_List<uint64_t>* spaceList,
                                        TRV_List<uint64_t>* filesList, uint64_t* totalSpace, uint64_t* totalFiles)
{
    return ClassifySizeTree(report, GetSummaryRoot(report), mode, spaceList, filesList, totalSpace, totalFiles);
}

// ---- the covered directory

TRV_SizeTree* TRV_SizeExporterSmr::GetSummaryRoot(TRV_SizeReport* report)
{
    return TRV_SizeExportEntry::GetExportRoot(report);
}

// Walks down through directories that hold nothing but one subdirectory, so the table does not
// consist of a single row. If the root holds only "data" and that holds only "logs" with 5 items,
// the table shows the 5 items of "logs". The walk also stops at a level whose one item has no
// subtree, and at an empty level. Returns null only without a root; the exports then fail.
TRV_SizeTree* TRV_SizeExporterSmr::GetTableNode(TRV_SizeReport* report)
{
    TRV_SizeTree* node = GetSummaryRoot(report);
    // The count is tested before the list is touched, so the first item is known to exist when its
    // subtree is read.
    while (node && node->GetItemCount() == 1 && node->GetItemList()->SubTree)
        node = node->GetItemList()->SubTree;
    return node;
}

// The caption must be made from the same node as the rows, since the walk in GetTableNode may have
// moved below the directory that was analyzed.
std::string TRV_SizeExporterSmr::GetTableCaption(TRV_SizeTree* node)
{
    std::string path = TRV_SizeExportEntry::GetFullPath(node);
    return path.empty() ? std::string(kNoCaption) : path;
}

// ---- stream formats

int TRV_SizeExporterSmr::DoExportHtml(TRV_SizeReport* report)
{
    // The header leaves the center, body and html elements open, and they are closed here after
    // the last chart. The chain stops at the first failed step, so a 0 means the output may
    // already hold a partial page.
    return ExportHeaderHtml(report) && ExportSummaryHtml(report) && ExportSizeTreeHtml(report) &&
           ExportCharts(report, TRV_SMR_MAX_CHART_ITEMS, 1,
                        [&](const char* title, const char* name, uint32_t kind, uint64_t total,
                            TRV_List<uint64_t>* values) { return ExportChartHtml(title, name, values, kind, total); }) &&
           WriteString("</center>") && WriteString("</body>") && WriteString("</html>");
}

int TRV_SizeExporterSmr::DoExportText(TRV_SizeReport* report, int csv)
{
    // CSV and plain text share one section order and differ only in how each line is written,
    // which is why the flag is passed down to every step. Both have only a title line above a
    // chart's rows, so the chart name is not used.
    return ExportSummaryText(report, csv) && ExportSizeTreeText(report, csv) &&
           ExportCharts(report, TRV_SMR_MAX_CHART_ITEMS, 1,
                        [&](const char* title, const char*, uint32_t kind, uint64_t total, TRV_List<uint64_t>* values) {
                            return ExportChartText(title, values, kind, total, csv);
                        });
}

int TRV_SizeExporterSmr::DoExportXml(TRV_SizeReport* report)
{
    // ExportSummaryXml opens the report element and this method closes it, so the two have to be
    // changed together. Everything written between them must be complete elements.
    return ExportSummaryXml(report) && ExportSizeTreeXml(report) &&
           ExportCharts(report, TRV_SMR_MAX_CHART_ITEMS, 1,
                        [&](const char* title, const char*, uint32_t kind, uint64_t total, TRV_List<uint64_t>* values) {
                            return ExportChartXml(title, values, kind, total);
                        }) &&
           WriteString("</report>");
}

// ---- HTML

int TRV_SizeExporterSmr::ExportHeaderHtml(TRV_SizeReport* report)
{
    // Writes everything from the doctype to the opened center element, including the style sheet
    // and the page bar with the product and the current time.
    if (!WriteString("<!DOCTYPE html>") || !WriteString("<html>") || !WriteString("<head>") ||
        !WriteFormat("<title>%s</title>", Esc(report->GetReportTitle()).c_str()))
        return 0;
    WriteString("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">");
    WriteString("<style type=\"text/css\"><!--");
    // The rules hold texts such as "width: 100%", so they must go through WriteString; WriteFormat
    // would read the percent sign as a conversion. The rules of the summary table follow these and
    // therefore win where both are equally specific.
    for (const char* rule : kHtmlStyle)
        WriteString(rule);
    for (const std::string& rule : TRV_ExportHtml::SummaryStyle())
        WriteString(rule.c_str());
    WriteString("--></style>");
    WriteString("</head>");
    WriteString("<body>");
    WriteString("<div class='header'>");
    WriteString("<table width=100% class='header' border=0 margin=0 padding=0 cellpadding=0 cellspacing=0><tr>");
    // Without a configuration the name is looked up for product type 0 and the link stays empty,
    // so the header can still be written.
    const char* product = TRV_HbkGetProductName(m_Config ? m_Config->GetProductType() : 0);
    const char* url = m_Config ? m_Config->GetProductUrl() : "";
    if (!WriteFormat("<td>Generated By: <a href='%s'>%s v%s</a></td>", Esc(url).c_str(), Esc(product).c_str(),
                     TRV_HBK_PRODUCT_VERSION) ||
        !WriteFormat("<td></td><td align=right>%s</td>", NowText().c_str()) ||
        !WriteString("</tr></table></div>") || !WriteString("<center>"))
        return 0;
    return 1;
}

// The table is written straight to m_Sink and not through WriteString, so the check that a sink is
// set has to be made here.
int TRV_SizeExporterSmr::ExportSummaryHtml(TRV_SizeReport* report)
{
    // The summary table of every report page.
    return HasSink() && TRV_ExportHtml::WriteSummaryTable(&m_Sink, report);
}

int TRV_SizeExporterSmr::ExportSizeTreeHtml(TRV_SizeReport* report)
{
    TRV_SizeTree* node = GetTableNode(report);
    if (!node)
        return 0;
    // Without a reporter the export counts as unfiltered. The same value goes to the sorting and
    // to the filling of the entries, so that order and numbers refer to the same set of files.
    int filter = m_Reporter ? m_Reporter->IsFilterActive() : 0;
    if (!WriteFormat("<div class='caption'>%s</div>", Esc(GetTableCaption(node)).c_str()) ||
        !WriteString(kTableStart) ||
        !WriteString("<tr><th>Name</th><th width='70px'>Dirs</th><th width='70px'>Files</th>"
                     "<th width='100px'>Disk Space</th><th width='100px'>Percent</th><th width='104px'></th></tr>"))
        return 0;
    uint32_t row = 0;
    for (const tagTRV_SIZE_EXPORT_ENTRY& entry : TableEntries(report, node, filter)) {
        // The name is escaped before the markup is put around it; escaping the finished cell would
        // turn its own tags into visible text.
        std::string name = Esc(entry.Item->Name);
        std::string cell = entry.IsDir ? "<td style='color: #404040;'><b>" + name + "</b></td>"
                                       : "<td>" + name + "</td>";
        // The finished cell is passed as an argument, so a "%" in a file name does no harm. Rows
        // count from 0, so the first, third and fifth row get the lighter "er" background.
        if (!WriteFormat("<tr%s>%s<td>%" PRIu32 "</td><td>%" PRIu32 "</td><td>%s</td><td>%s</td>"
                         "<td><div class='bar' style='width: %ldpx;'></div></td></tr>",
                         row % 2 == 0 ? " class='er'" : "", cell.c_str(), entry.Dirs, entry.Files,
                         SizeText(entry.Space).c_str(), PercentText(entry.Percent).c_str(), BarWidth(entry.Percent)))
            return 0;
        row += 1;
    }
    return WriteString("</table>");
}

// The title goes above the table and the name heads the column of categories. The kind sets the
// heading of the value column and the way the values are printed.
int TRV_SizeExporterSmr::ExportChartHtml(const char* title, const char* name, TRV_List<uint64_t>* values,
                                         uint32_t kind, uint64_t total)
{
    if (!WriteFormat("<div class='caption'>%s</div>", Esc(title).c_str()) || !WriteString(kTableStart) ||
        !WriteFormat("<tr><th>%s</th><th width='100px'>%s</th><th width='100px'>Percent</th>"
                     "<th width='104px'></th></tr>",
                     Esc(name).c_str(), kind == TRV_SMR_VALUE_SPACE ? "Disk Space" : "File Count"))
        return 0;
    uint32_t row = 0;
    // The percents are worked out for the whole list at once and read back by position. The index
    // must move on with every list item, or the percents would shift to the wrong categories.
    const std::vector<double> shares = TRV_ExportValueSection::Shares(values, total);
    size_t at = 0;
    for (auto* item = values->GetHead(); item; item = item->m_Next, ++row, ++at) {
        double percent = shares[at];
        if (!WriteFormat("<tr%s><td>%s</td><td>%s</td><td>%s</td><td>"
                         "<div class='bar' style='width: %ldpx;'></div></td></tr>",
                         row % 2 == 0 ? " class='er'" : "", Esc(item->m_Name).c_str(),
                         ValueText(item->m_Item, kind).c_str(), PercentText(percent).c_str(), BarWidth(percent)))
            return 0;
    }
    return WriteString("</table>");
}

// ---- text and CSV

int TRV_SizeExporterSmr::ExportSummaryText(TRV_SizeReport* report, int csv)
{
    const char* product = TRV_HbkGetProductName(m_Config ? m_Config->GetProductType() : 0);
    std::string generator = "GENERATOR: " + std::string(product) + " v" + TRV_HBK_PRODUCT_VERSION + " - " +
                            (m_Config ? m_Config->GetProductUrl() : "");
    std::string title = report->GetReportTitle();
    // In CSV these lines are single cells, so they are escaped as a whole; a comma in the report
    // title would otherwise split it over two columns.
    if (csv) {
        generator = CsvText(generator.c_str());
        title = CsvText(title.c_str());
    }
    if (!WriteString(generator.c_str()) || !WriteString("") || !WriteString(title.c_str()) || !WriteString("") ||
        !WriteString("Summary:") || !WriteString(""))
        return 0;
    int ok = ForEachResult(report, [&](const char* name, const char* value, uint32_t, uint32_t) {
        // The width pads short names but cuts nothing: "Total Files" has 11 characters and gets 5
        // blanks plus the separating one, while a name over 16 characters just pushes its value to
        // the right.
        if (!csv)
            return WriteFormat("%-16s %s", name, value);
        return WriteFormat("%s,%s", CsvText(name).c_str(), CsvText(value).c_str());
    });
    return ok && WriteString("");
}

int TRV_SizeExporterSmr::ExportSizeTreeText(TRV_SizeReport* report, int csv)
{
    TRV_SizeTree* node = GetTableNode(report);
    if (!node)
        return 0;
    int filter = m_Reporter ? m_Reporter->IsFilterActive() : 0;
    // The dashed rule separates sections for a reader. CSV leaves it out, since it would arrive in
    // a spreadsheet as a cell of dashes.
    if (!csv && (!WriteString(std::string(70, '-').c_str()) || !WriteString("")))
        return 0;
    std::string caption = GetTableCaption(node);
    if (csv)
        caption = CsvText(caption.c_str());
    if (!WriteString(caption.c_str()) || !WriteString(""))
        return 0;
    for (const tagTRV_SIZE_EXPORT_ENTRY& entry : TableEntries(report, node, filter)) {
        int ok;
        // Plain text shows sizes and percents as formatted texts in padded columns. A CSV row
        // carries type, name, directories, files, bytes and percent, for instance
        // "D,logs,3,120,1048576,12.50", with no unit or percent sign, so the numbers can be
        // calculated with.
        if (!csv)
            ok = WriteFormat("%s%-30s Dirs: %-10" PRIu32 "Files: %-10" PRIu32 "%-18s%s", entry.IsDir ? "D " : "F ",
                             entry.Item->Name, entry.Dirs, entry.Files, SizeText(entry.Space).c_str(),
                             PercentText(entry.Percent).c_str());
        else
            ok = WriteFormat("%s,%s,%" PRIu32 ",%" PRIu32 ",%" PRIu64 ",%.2f", entry.IsDir ? "D" : "F",
                             CsvText(entry.Item->Name).c_str(), entry.Dirs, entry.Files, entry.Space, entry.Percent);
        if (!ok)
            return 0;
    }
    return WriteString("");
}

int TRV_SizeExporterSmr::ExportChartText(const char* title, TRV_List<uint64_t>* values, uint32_t kind,
                                         uint64_t total, int csv)
{
    if (!csv && (!WriteString(std::string(70, '-').c_str()) || !WriteString("")))
        return 0;
    // The escaped title is a temporary that lives until the end of this whole condition, so its
    // pointer is still valid inside WriteString. It must not be stored in a variable for later
    // use.
    if (!WriteString(csv ? CsvText(title).c_str() : title) || !WriteString(""))
        return 0;
    const std::vector<double> shares = TRV_ExportValueSection::Shares(values, total);
    size_t at = 0;
    for (auto* item = values->GetHead(); item; item = item->m_Next, ++at) {
        double percent = shares[at];
        int ok;
        if (!csv) {
            ok = WriteFormat("%-42s %-18s %s", item->m_Name ? item->m_Name : "", ValueText(item->m_Item, kind).c_str(),
                             PercentText(percent).c_str());
        } else {
            // Commas in category names become blanks, as the format always did.
            std::string name = item->m_Name ? item->m_Name : "";
            // Done before CsvText sees the name: "Audio, Video" becomes "Audio  Video" with two
            // blanks. Only category names are treated this way; the other CSV texts keep their
            // commas and leave them to CsvText.
            for (char& c : name) {
                if (c == ',')
                    c = ' ';
            }
            ok = WriteFormat("%s,%" PRIu64 ",%.2f", CsvText(name.c_str()).c_str(), item->m_Item, percent);
        }
        if (!ok)
            return 0;
    }
    return WriteString("");
}

// ---- XML

int TRV_SizeExporterSmr::ExportSummaryXml(TRV_SizeReport* report)
{
    // This text goes into an XML comment, where the usual escapes do not apply, so it is treated
    // by the loop below and not by Esc.
    const std::string text = TRV_FormatString("%s v%s - %s", m_Config ? m_Config->GetProductName() : "",
                                              TRV_HBK_PRODUCT_VERSION, m_Config ? m_Config->GetProductUrl() : "");
    // "--" may not appear inside a comment: each becomes "- ".
    std::string comment;
    // "a--b" becomes "a- b" and "---" becomes "- -": both dashes of a pair are consumed, so no two
    // dashes can meet in the result. A dash at the very end is harmless too, because the format
    // puts a blank before the end of the comment.
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '-' && i + 1 < text.size() && text[i + 1] == '-') {
            comment += "- ";
            ++i;
        } else {
            comment += text[i];
        }
    }
    // The XML declaration has to be the very first thing in the output, so nothing may be written
    // before this call. The report element opened here stays open for the sections that follow.
    if (!WriteString("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") ||
        !WriteFormat("<!-- %s -->", comment.c_str()) || !WriteString("") || !WriteString("<report>") ||
        !WriteString("") || !WriteString("<summary>") ||
        !WriteFormat("\t<title>%s</title>", Esc(report->GetReportTitle()).c_str()))
        return 0;
    int ok = ForEachResult(report, [&](const char* name, const char* value, uint32_t, uint32_t) {
        // Made once and used for both the start and the end tag, which have to match exactly. The
        // value is escaped as text, while the name needs the stricter rules of XmlTag.
        std::string tag = XmlTag(name);
        return WriteFormat("\t<%s>%s</%s>", tag.c_str(), Esc(value).c_str(), tag.c_str());
    });
    // The filter state comes from the reporter and is not taken from the result fields, so it is
    // added after them as an element of its own.
    int filter = m_Reporter ? m_Reporter->IsFilterActive() : 0;
    return ok && WriteFormat("\t<file-filter>%s</file-filter>", filter ? "on" : "off") &&
           WriteString("</summary>") && WriteString("");
}

int TRV_SizeExporterSmr::ExportSizeTreeXml(TRV_SizeReport* report)
{
    TRV_SizeTree* node = GetTableNode(report);
    if (!node)
        return 0;
    int filter = m_Reporter ? m_Reporter->IsFilterActive() : 0;
    // These are the totals of the node itself. They need not equal the sum of the rows below,
    // which stop at 20 and leave out entries without files.
    if (!WriteFormat("<results location='%s' total-files='%" PRIu32 "' disk-space='%" PRIu64 "'>",
                     Esc(GetTableCaption(node)).c_str(), node->GetTotalFiles(), node->GetTotalSpace()))
        return 0;
    TRV_UserList* users = report->GetUserList();
    for (const tagTRV_SIZE_EXPORT_ENTRY& entry : TableEntries(report, node, filter)) {
        const tagTRV_SIZE_LIST_ITEM* item = entry.Item;
        std::string owner;
        TRV_UserInfo* info = nullptr;
        // The owner attribute is written only if the item has a user id and the user list knows
        // it; otherwise it is left out altogether. Its text starts with a blank, so that it can
        // follow the dates directly and leaves no gap when empty.
        if (item->UserId && users && users->GetUserInfo(item->UserId, &info) && info)
            owner = " owner='" + Esc(info->GetUserName()) + "'";
        std::string dates = "cdate='" + XmlDate(item->CreationDate) + "' mdate='" + XmlDate(item->ModificationDate) +
                            "' adate='" + XmlDate(item->LastAccessDate) + "'";
        int ok;
        // A directory carries its counts and its space; a file has only a size, since counts would
        // say nothing about it. The name is the content of the element in both cases.
        if (entry.IsDir)
            ok = WriteFormat("\t<dir total-dirs='%" PRIu32 "' total-files='%" PRIu32 "' disk-space='%" PRIu64
                             "' %s%s>%s</dir>",
                             entry.Dirs, entry.Files, entry.Space, dates.c_str(), owner.c_str(),
                             Esc(item->Name).c_str());
        else
            ok = WriteFormat("\t<file size='%" PRIu64 "' %s%s>%s</file>", entry.Space, dates.c_str(), owner.c_str(),
                             Esc(item->Name).c_str());
        if (!ok)
            return 0;
    }
    return WriteString("</results>") && WriteString("");
}

// The attribute that holds the value changes its name with the kind, disk-space or file-count, so
// a reader can tell the two charts of one category mode apart without parsing the description.
int TRV_SizeExporterSmr::ExportChartXml(const char* title, TRV_List<uint64_t>* values, uint32_t kind,
                                        uint64_t total)
{
    if (!WriteFormat("<categories description='%s'>", Esc(title).c_str()))
        return 0;
    const std::vector<double> shares = TRV_ExportValueSection::Shares(values, total);
    size_t at = 0;
    for (auto* item = values->GetHead(); item; item = item->m_Next, ++at) {
        if (!WriteFormat("\t<category %s='%" PRIu64 "' percent='%.2f'>%s</category>",
                         kind == TRV_SMR_VALUE_SPACE ? "disk-space" : "file-count", item->m_Item,
                         shares[at], Esc(item->m_Name).c_str()))
            return 0;
    }
    return WriteString("</categories>") && WriteString("");
}

// ---- XLSX

namespace {

// Names the worksheet and is also what the pie series refer to, so both uses must share this one
// constant, or the charts would point at a sheet that does not exist.
constexpr const char* kXlsSheet = "Summary";
constexpr const char* kKeywords = "Disk Space Analysis, Disk Space Usage";
// Rows the cursor moves on after a pie. The chart floats over the cells, so without this step the
// next table would be written underneath it.
constexpr uint32_t kXlsChartRows = 18;

}  // namespace

// Creates the workbook, its properties and formats, and the one sheet, then lets ExportXls fill
// it. When one of these steps fails after the workbook was created, it is discarded, so Close is
// reached only with a completely filled sheet.
int TRV_SizeExporterSmr::DoExportXls(TRV_SizeReport* report, const char* path)
{
    TRV_XlsWorkbook workbook;
    uint32_t error = 0;
    if (!workbook.IsObjectValid() || !workbook.Create(path, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeExporterSmr::DoExport: cannot create Excel workbook file - %s", path);
        return 0;
    }
    const char* product = m_Config ? m_Config->GetProductName() : "";
    // The formats must exist before the first cell is written, because every cell call takes one
    // of them.
    tagTRV_XLS_REPORT_FORMATS formats{};
    if (!workbook.SetProperties(report->GetReportTitle(), report->GetReportTitle(), product, "Disk Space Analysis",
                                kKeywords) ||
        !workbook.AddReportFormats(&formats)) {
        workbook.Discard();
        return 0;
    }
    TRV_XlsWorksheet* sheet = workbook.AddWorksheet(kXlsSheet);
    if (!sheet) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsExporterXls::AddWorksheet: cannot add worksheet - %s", kXlsSheet);
        workbook.Discard();
        return 0;
    }
    if (!ExportXls(report, &workbook, sheet, &formats)) {
        workbook.Discard();
        return 0;
    }
    if (!workbook.Close(&error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeExporterSmr::DoExport: cannot close Excel workbook file (ERR:%" PRIu32
                   ") - %s", error, path);
        return 0;
    }
    return 1;
}

// Fills the sheet from top to bottom with m_Row as the cursor, which always stands on the next row
// to write. The formats whose names end in Last are for the bottom row of a table.
int TRV_SizeExporterSmr::ExportXls(TRV_SizeReport* report, TRV_XlsWorkbook* workbook, TRV_XlsWorksheet* sheet,
                                   tagTRV_XLS_REPORT_FORMATS* f)
{
    char today[TRV_MAX_NAME];
    TRV_GetDateStringEx("-", today, sizeof(today));
    std::string stamp = std::string(today) + " - " + report->GetReportTitle();
    std::string generator = std::string("Generated By: ") + (m_Config ? m_Config->GetProductName() : "") + " v" +
                            TRV_HBK_PRODUCT_VERSION;
    // Column 0 is made narrow and left empty as a margin. Column 1 is wide because it holds names,
    // paths and titles; columns 2 to 4 take the values.
    if (!sheet->WriteString(0, 1, stamp.c_str(), f->Title) || !sheet->WriteString(0, 2, generator.c_str(), f->Title) ||
        !sheet->SetColumn(0, 0, 3) || !sheet->SetColumn(1, 1, 52) || !sheet->SetColumn(2, 4, 24))
        return 0;
    // Set anew for every export, since the cursor is a member and keeps its last value. Row 0
    // holds the stamp and row 1 stays blank. The heading is then in row 2, the column titles in
    // row 4 and the first field in row 5; with 10 fields the filter is in row 15 and the directory
    // heading in row 17.
    m_Row = 2;

    // Summary fields.
    if (!sheet->WriteString(m_Row, 1, report->GetReportTitle(), f->Heading))
        return 0;
    m_Row += 2;
    if (!sheet->WriteString(m_Row, 1, "Status", f->ColumnTitle) ||
        !sheet->WriteString(m_Row, 2, "Value", f->ColumnTitle))
        return 0;
    m_Row += 1;
    int ok = ForEachResult(report, [&](const char* name, const char* value, uint32_t, uint32_t) {
        int written = sheet->WriteString(m_Row, 1, name, f->Text) && sheet->WriteString(m_Row, 2, value, f->Text);
        m_Row += 1;
        return written;
    });
    int filter = m_Reporter ? m_Reporter->IsFilterActive() : 0;
    // This row always follows the result fields, so it is the one that gets the closing format,
    // and the loop above need not know which field is last.
    if (!ok || !sheet->WriteString(m_Row, 1, "File Filter", f->TextLast) ||
        !sheet->WriteString(m_Row, 2, filter ? "On" : "Off", f->TextLast))
        return 0;
    m_Row += 2;

    // The directory table.
    TRV_SizeTree* node = GetTableNode(report);
    if (!node || !sheet->WriteString(m_Row, 1, GetTableCaption(node).c_str(), f->Heading))
        return 0;
    m_Row += 2;
    const char* columns[] = {"Name", "Dirs", "Files", "Disk Space"};
    for (uint16_t c = 0; c < 4; ++c) {
        if (!sheet->WriteString(m_Row, static_cast<uint16_t>(c + 1), columns[c], f->ColumnTitle))
            return 0;
    }
    m_Row += 1;
    std::vector<tagTRV_SIZE_EXPORT_ENTRY> entries = TableEntries(report, node, filter);
    for (size_t i = 0; i < entries.size(); ++i) {
        const tagTRV_SIZE_EXPORT_ENTRY& entry = entries[i];
        // The closing format depends on the entries that are really written, which is why they are
        // collected first. A directory without any leaves just the column titles.
        bool last = i + 1 == entries.size();
        // The sheet takes numbers as double, which holds byte counts exactly up to 2 to the power
        // of 53, about 9 petabytes.
        if (!sheet->WriteString(m_Row, 1, entry.Item->Name, last ? f->TextLast : f->Text) ||
            !sheet->WriteNumber(m_Row, 2, entry.Dirs, last ? f->NumberLast : f->Number) ||
            !sheet->WriteNumber(m_Row, 3, entry.Files, last ? f->NumberLast : f->Number) ||
            !sheet->WriteNumber(m_Row, 4, static_cast<double>(entry.Space), last ? f->NumberLast : f->Number))
            return 0;
        m_Row += 1;
    }
    // The cursor is already below the last entry, so this step leaves one blank row before the
    // first chart title.
    m_Row += 1;

    // The charts: a table of each, and a pie of its percents.
    return ExportCharts(report, TRV_SMR_MAX_CHART_ITEMS_XLSX, 1,
                        [&](const char* title, const char* name, uint32_t kind, uint64_t total,
                            TRV_List<uint64_t>* values) {
                            if (!sheet->WriteString(m_Row, 1, title, f->Heading))
                                return 0;
                            m_Row += 2;
                            if (!sheet->WriteString(m_Row, 1, name, f->ColumnTitle) ||
                                !sheet->WriteString(m_Row, 2,
                                                    kind == TRV_SMR_VALUE_SPACE ? "Disk Space" : "File Count",
                                                    f->ColumnTitle) ||
                                !sheet->WriteString(m_Row, 3, "Percent", f->ColumnTitle))
                                return 0;
                            m_Row += 1;
                            // Remembers where the values begin, because the cursor has moved past
                            // them by the time the pie is attached.
                            uint32_t first = m_Row;
                            const std::vector<double> shares = TRV_ExportValueSection::Shares(values, total);
                            size_t at = 0;
                            for (auto* item = values->GetHead(); item; item = item->m_Next, ++at) {
                                bool last = item->m_Next == nullptr;
                                if (!sheet->WriteString(m_Row, 1, item->m_Name, last ? f->TextLast : f->Text) ||
                                    !sheet->WriteNumber(m_Row, 2, static_cast<double>(item->m_Item),
                                                        last ? f->NumberLast : f->Number) ||
                                    !sheet->WriteNumber(m_Row, 3, shares[at],
                                                        last ? f->DecimalLast : f->Decimal))
                                    return 0;
                                m_Row += 1;
                            }
                            // A pie of one value would be a full circle and tell nothing, so the
                            // table stands alone. The cursor then moves by just the one blank row,
                            // and the chart counts as written.
                            if (values->Count() < 2) {
                                m_Row += 1;
                                return 1;
                            }
                            TRV_XlsChart* chart = workbook->AddPieChart();
                            if (!chart)
                                return 0;
                            chart->SetTitle(title);
                            chart->SetStyle(10);
                            // The series takes its labels from column 1 and its values from column
                            // 3, the percents. With 5 values from row 30 the cursor is at 35, so
                            // the series covers rows 30 to 34, the pie starts in row 36 and the
                            // next title goes to row 53.
                            if (!chart->AddSeries(kXlsSheet, first, m_Row - 1, 1, 3, title) ||
                                !sheet->InsertChart(m_Row + 1, 1, chart, 0, 0, 1.49, 1.112))
                                return 0;
                            m_Row += kXlsChartRows;
                            return 1;
                        });
}

// ---- PDF

int TRV_SizeExporterSmr::DoExportPdf(TRV_SizeReport* report, const char* path)
{
    // The document is filled step by step and the target path is first used by Save at the end, so
    // a failure in any section returns before anything is written there.
    TRV_PdfDocument document;
    const char* product = m_Config ? m_Config->GetProductName() : "";
    char today[TRV_MAX_NAME];
    TRV_GetDateStringEx("-", today, sizeof(today));
    std::string footer = std::string(product) + " v" + TRV_HBK_PRODUCT_VERSION;
    document.SetHeaderLeft(report->GetReportTitle());
    document.SetHeaderRight(today);
    document.SetFooterLeft(footer.c_str());
    document.SetFooterRight(m_Config ? m_Config->GetProductUrl() : "");
    if (!document.Init(1, report->GetReportTitle(), product, kKeywords,
                       m_UserConfig ? m_UserConfig->GetDefaultFont() : nullptr,
                       m_UserConfig ? m_UserConfig->GetCaptionFont() : nullptr)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeExporterSmr::DoExportPdf: Cannot init PDF document.");
        return 0;
    }
    // The added page makes the charts begin on a page of their own and not right below the
    // directory table.
    if (!ExportSummaryPdf(report, &document) || !ExportSizeTreePdf(report, &document) || !document.AddPage())
        return 0;
    // The pies show every category: no folding here.
    if (!ExportCharts(report, 0, 1,
                      [&](const char* title, const char*, uint32_t kind, uint64_t, TRV_List<uint64_t>* values) {
                          return AddPieChartPdf(&document, title, values, kind);
                      }))
        return 0;
    uint32_t error = 0;
    if (!document.Save(path, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeExporterSmr::DoExportPdf: Cannot save PDF document - %s", path);
        return 0;
    }
    return 1;
}

// The table calls have a fixed order: open the header, add the columns, close the header, write
// the rows, close the table. Each row must supply as many cells as there are columns, two here.
int TRV_SizeExporterSmr::ExportSummaryPdf(TRV_SizeReport* report, TRV_PdfDocument* document)
{
    TRV_PdfTable table(document, report->GetReportTitle(), 0);
    if (!table.OpenHeader(18) || !table.AddColumn(120, "Property") || !table.AddColumn(200, "Value")) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeExporterSmr::ExportSummaryPdf: Cannot open PDF table header.");
        return 0;
    }
    if (!table.CloseHeader()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeExporterSmr::ExportSummaryPdf: Cannot close PDF table header.");
        return 0;
    }
    int ok = ForEachResult(report, [&](const char* name, const char* value, uint32_t, uint32_t) {
        if (!table.OpenRow()) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeExporterSmr::ExportSummaryPdf: Cannot open PDF table row.");
            return 0;
        }
        if (!table.AddDataText(name) || !table.AddDataText(value) || !table.CloseRow()) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeExporterSmr::ExportSummaryPdf: Cannot close PDF table row.");
            return 0;
        }
        return 1;
    });
    // The callback has already reported which call failed, so only the result is passed on, and
    // the table is not closed as if it were complete.
    if (!ok)
        return 0;
    if (!table.Close()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeExporterSmr::ExportSummaryPdf: Cannot close PDF table.");
        return 0;
    }
    return 1;
}

int TRV_SizeExporterSmr::ExportSizeTreePdf(TRV_SizeReport* report, TRV_PdfDocument* document)
{
    TRV_SizeTree* node = GetTableNode(report);
    if (!node)
        return 0;
    TRV_PdfTable table(document, GetTableCaption(node).c_str(), 0);
    // The order here is the order of the cells in the row loop below, so a column has to be added,
    // moved or removed in both places. The widths add up to 660.
    const struct {
        uint32_t Width;
        const char* Title;
    } columns[] = {{32, "Type"}, {224, "Name"}, {124, "Last Modified"}, {60, "Dirs"},
                   {60, "Files"}, {80, "Size"},  {80, "Size (%)"}};
    int opened = table.OpenHeader(18);
    // Once a call has failed, the remaining columns are skipped, so the one check after the loop
    // covers the header and all its columns.
    for (const auto& column : columns)
        opened = opened && table.AddColumn(column.Width, column.Title);
    if (!opened) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeExporterSmr::ExportSizeTreePdf: Cannot open PDF table header.");
        return 0;
    }
    if (!table.CloseHeader()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeExporterSmr::ExportSizeTreePdf: Cannot close PDF table header.");
        return 0;
    }
    int filter = m_Reporter ? m_Reporter->IsFilterActive() : 0;
    uint32_t dateFormat = m_UserConfig ? m_UserConfig->GetReportsDateFormat() : 0;
    for (const tagTRV_SIZE_EXPORT_ENTRY& entry : TableEntries(report, node, filter)) {
        if (!table.OpenRow()) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot open PDF table row.");
            return 0;
        }
        // Both buffers start out empty, so that the test for a missing date below also works if
        // the formatting leaves them untouched.
        char date[TRV_MAX_NAME] = "";
        char time[TRV_MAX_NAME] = "";
        TRV_FormatAbsTimeEx2(entry.Item->ModificationDate, dateFormat, "-", date, sizeof(date), time, sizeof(time));
        // Without a date the cell stays empty, and the separating blank and the time are dropped
        // with it.
        std::string modified = date[0] ? std::string(date) + " " + time : std::string();
        if (!table.AddDataText(entry.IsDir ? "Dir" : "File") || !table.AddDataText(entry.Item->Name) ||
            !table.AddDataText(modified.c_str()) || !table.AddDataString("%" PRIu32, entry.Dirs) ||
            !table.AddDataString("%" PRIu32, entry.Files) || !table.AddDataText(SizeText(entry.Space).c_str()) ||
            !table.AddDataProgress(68, entry.Percent) || !table.CloseRow()) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeExporterSmr::ExportSizeTreePdf: Cannot close PDF table row.");
            return 0;
        }
    }
    if (!table.Close()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeExporterSmr::ExportSizeTreePdf: Cannot close PDF table.");
        return 0;
    }
    return 1;
}

// Adds one pie to the document. An empty list is no failure: it draws nothing and returns 1, so
// the export goes on with the next chart.
int TRV_SizeExporterSmr::AddPieChartPdf(TRV_PdfDocument* document, const char* title, TRV_List<uint64_t>* values,
                                        uint32_t kind)
{
    if (!values->Count())
        return 1;
    // As many slices as categories, so the pie folds nothing into "Other".
    TRV_PdfPieChart chart(document, title, kind == TRV_SMR_VALUE_SPACE ? TRV_PDF_CHART_SPACE : TRV_PDF_CHART_FILES,
                          values->Count(), 75);
    for (auto* item = values->GetHead(); item; item = item->m_Next) {
        // Zero values get no slice. For the values 5, 0 and 3 the chart is set up for three slices
        // and receives two.
        if (item->m_Item && !chart.AddValue(item->m_Name ? item->m_Name : "", static_cast<double>(item->m_Item), 0))
            return 0;
    }
    if (!chart.Close()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeExporterSmr::AddPieChartPdf: cannot close PDF pie chart");
        return 0;
    }
    return 1;
}
