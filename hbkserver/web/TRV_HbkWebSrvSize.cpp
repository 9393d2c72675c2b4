// The disk space analysis pages: the quick analysis of disks or
// directories ("analyze") and the stored disk space report, one directory
// level at a time with its pie chart.
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "commands/TRV_CommandInfo.h"
#include "commands/TRV_OperationKinds.h"
#include "core/TRV_Reporter.h"
#include "reports/TRV_HbkReport.h"
#include "reportstore/TRV_HbkReportDisplay.h"
#include "reportstore/TRV_HbkReportManager.h"
#include "reportstore/TRV_HbkReportView.h"
#include "size/TRV_SizeReport.h"
#include "size/TRV_SizeTopRows.h"
#include "size/TRV_SizeTree.h"
#include "text/TRV_String.h"
#include "text/TRV_UrlEscape.h"
#include "web/TRV_HbkWebSrv.h"
#include "xml/TRV_XmlEscape.h"

namespace {

// AnalyzeDiskSpace hands this one record to both the form and the run, so the texts and the
// command kind stay the same between the GET and the POST.
const tagTRV_HBK_QUICK_FLOW kAnalyzeFlow = {
    "AnalyzeDiskSpace", "analyze", TRV_CMD_ANALYZE, "Analyze All Disks", "Analyze Director%s",
    "Enter at least one directory or network share to analyze.", "analysis", "invalid analyze locations mode",
    "ANALYZE"};

// The bar width of a share of the total (90 pixels for all of it).
uint32_t BarWidth(uint64_t value, uint64_t total, uint32_t full)
{
    // An empty directory or report has a total of zero, so this test also keeps the division below
    // from dividing by zero.
    if (!value || !total)
        return 0;
    // The division is done in double, since an integer one would give 0 for every share below the
    // whole. The cast then drops the fraction: 250 of 1000 with full at 90 is 22.5, so the bar is
    // 22 pixels wide.
    return static_cast<uint32_t>(static_cast<double>(value) / static_cast<double>(total) * full);
}

// Keeps the fraction, unlike BarWidth: 125 of 1000 gives 12.5. A zero value or total gives 0.0, so
// an empty level shows zeros instead of a failed division.
double Percent(uint64_t value, uint64_t total)
{
    if (!value || !total)
        return 0.0;
    return static_cast<double>(value) / static_cast<double>(total) * 100.0;
}

// Builds the text that goes into a link as "tid" and that ViewReportSize later hands to
// GetDirectoryById to find the same node again. The result is not URL-encoded; the callers do that
// when they put it into an address.
std::string DirectoryId(TRV_SizeTree* node)
{
    char id[TRV_MAX_PATH] = {};
    node->BuildFullId(id, sizeof(id), nullptr);
    return id;
}

}  // namespace

// A request that is not a POST only gets the form. The run starts only from a POST whose token has
// been validated, so opening or reloading the address by GET starts nothing.
int TRV_HbkWebSrv::AnalyzeDiskSpace(tagTRV_HTTP_WEB_DATA* webData)
{
    if (webData->Request->GetMethod() != TRV_HTTP_POST)
        return QuickCommandForm(webData, "Analyze Disk Space Usage", "resources/analyze.js", "updateAnalyzeControls",
                                kAnalyzeFlow, "Analyze All Computer Hard Disks",
                                "Analyze Directories or Network Shares", "Analyze", nullptr);
    if (!ValidatePostToken(webData, ""))
        return 1;
    return RunQuickCommand(webData, kAnalyzeFlow, nullptr);
}

int TRV_HbkWebSrv::OpenReportSize(tagTRV_HTTP_WEB_DATA* webData, TRV_HbkReport* report)
{
    // The temporary string from ReturnPage lives until this full statement ends, so the pointer
    // stays valid during the whole call but must not be kept by anything that outlives it.
    return ViewReportSize(webData, report, report->GetReportId(), ReturnPage(webData).c_str());
}

// Adds one chart item per row, in row order, to whatever the list already holds. Modes 2 and 3
// chart file counts and every other mode charts disk space. With mode 2, a row of 25 files out of
// 200 becomes an item of 12.5 percent.
int TRV_HbkWebSrv::BuildChartDataSize(const std::vector<tagTRV_SIZE_ROW>& rows, uint64_t totalSpace,
                                      uint32_t totalFiles, uint32_t chartMode, TRV_HbkChartList* list)
{
    const bool files = chartMode == 2 || chartMode == 3;
    const uint64_t total = files ? totalFiles : totalSpace;
    for (const tagTRV_SIZE_ROW& row : rows) {
        const uint64_t value = files ? row.Files : row.Size;
        tagTRV_HBK_CHART_ITEM entry;
        entry.Percent = Percent(value, total);
        char label[600];
        TRV_HbkReportView::BuildChartLabel(row.Name.c_str(), chartMode, value, entry.Percent, label, sizeof(label));
        entry.Label = label;
        list->push_back(entry);
    }
    return 1;
}

int TRV_HbkWebSrv::ViewReportSize(tagTRV_HTTP_WEB_DATA* webData, TRV_HbkReport* report, uint32_t reportId,
                                  const char* back)
{
    // The cast is unchecked, so the caller must pass a report that really is a TRV_SizeReport.
    auto* size = static_cast<TRV_SizeReport*>(report);
    const std::string sid = Sid(webData);
    // The return page travels encoded as "ref" in each link built here, so it survives moving up
    // and down the directories; the Close address uses it as it is.
    const std::string ref = TRV_UrlEncode(back);
    const std::string close = std::string(back) + "?sid=" + sid;
    TRV_HbkReportDisplay* display = nullptr;
    if (!ChartReportDisplay(webData, reportId, &display))
        return 1;
    TRV_SizeTree* root = size->GetSizeTree();
    // The top of the report: its inputs, each a row of its own (several
    // inputs have no common directory of theirs to show).
    const TRV_SizeTopRows topRows(size);
    const std::vector<TRV_SizeTree*>& inputs = topRows.GetInputs();
    TRV_SizeTree* node = nullptr;
    std::string tid;
    // A missing "tid" and one that finds no directory are treated alike: the page falls back to
    // its starting level. That is the list of inputs when topRows has rows, and otherwise the
    // first input. The assignment also replaces whatever a failed lookup left in node.
    if (!GetUrlParam(webData, "tid", &tid) || !root->GetDirectoryById(tid.c_str(), 0, &node) || !node)
        node = topRows.HasRows() || inputs.empty() ? nullptr : inputs.front();
    // From here on a null node means the list of inputs, and it is also null when there are no
    // inputs at all. The node may be used only where top is false.
    const bool top = node == nullptr;
    const bool isInput = std::find(inputs.begin(), inputs.end(), node) != inputs.end();
    std::vector<tagTRV_SIZE_ROW> rows;
    uint64_t totalSpace = 0;
    uint32_t totalFiles = 0;
    if (top) {
        for (const tagTRV_SIZE_LIST_ITEM* item : topRows.GetRows(size->GetSortingMode(), 0)) {
            TRV_SizeTree* input = item->SubTree;
            rows.push_back({TRV_SizeTopRows::FullPath(input), input->GetTotalSpace(), input->GetTotalFiles(), input,
                            true});
        }
        totalSpace = topRows.GetTotalSpace(0);
        totalFiles = topRows.GetTotalFiles(0);
    } else {
        // The sort comes before the list head is fetched, so the walk below starts from the sorted
        // order.
        node->SortItems(size->GetSortingMode(), 0);
        for (const tagTRV_SIZE_LIST_ITEM* item = node->GetItemList(); item; item = item->Next) {
            std::string name = item->Name;
            // Directly under the root tree, a directory with items is named by its full path,
            // because no parent directory in the caption tells where it lies. The flag is kept in
            // the row so that the name is not shortened later.
            const bool path = node->IsRootTree() && item->SubTree && item->SubTree->GetItemCount();
            if (path)
                name = TRV_SizeTopRows::FullPath(item->SubTree);
            // An item without a subtree counts as one file, which keeps the Files column and the
            // file chart in step with the totals of directories.
            rows.push_back({name, item->Size, item->SubTree ? item->SubTree->GetTotalFiles() : 1u, item->SubTree, path});
        }
        totalSpace = node->GetTotalSpace();
        totalFiles = node->GetTotalFiles();
    }
    char address[TRV_MAX_PATH + 400];
    std::string upAttribute = " disabled";
    std::string directory;
    std::string action;
    // Only a real directory has a path to show and a "tid" of its own to return to. The list of
    // inputs and the root tree keep the title at the report label and the Up button disabled.
    if (!top && !node->IsRootTree()) {
        char path[TRV_MAX_PATH] = {};
        node->BuildFullNameEx(path, sizeof(path), nullptr);
        directory = ShortText(path, 60);
        // Up from an input goes back to the inputs when there are several,
        // never to a directory the run did not analyze as a whole.
        if (topRows.IsRow(node)) {
            snprintf(address, sizeof(address), "view_report?sid=%s&rid=%" PRIu32 "&ref=%s", sid.c_str(), reportId,
                     ref.c_str());
            upAttribute = " data-href='" + TRV_FormatHtmlString(address) + "'";
        } else if (!isInput && node->GetParentTree()) {
            snprintf(address, sizeof(address), "view_report?sid=%s&rid=%" PRIu32 "&tid=%s&ref=%s", sid.c_str(),
                     reportId, TRV_UrlEncode(DirectoryId(node->GetParentTree()).c_str()).c_str(), ref.c_str());
            upAttribute = " data-href='" + TRV_FormatHtmlString(address) + "'";
        }
        // This is the address of the level being shown, so what CloseChartReport does with it
        // stays in this directory instead of going back to the top.
        snprintf(address, sizeof(address), "view_report?sid=%s&rid=%" PRIu32 "&tid=%s&ref=%s", sid.c_str(), reportId,
                 TRV_UrlEncode(DirectoryId(node).c_str()).c_str(), ref.c_str());
        action = address;
    } else {
        snprintf(address, sizeof(address), "view_report?sid=%s&rid=%" PRIu32 "&ref=%s", sid.c_str(), reportId,
                 ref.c_str());
        action = address;
    }
    const uint32_t chartMode = display->GetChartMode();
    TRV_HbkChartList chart;
    BuildChartDataSize(rows, totalSpace, totalFiles, chartMode, &chart);
    std::string title = ShortText(report->GetLabel(), 42);
    if (!directory.empty())
        title += " - " + directory;
    TRV_HttpPage& page = webData->Reply->Page;
    AddChartScripts(webData, "updatePieCharts");
    if (!page.OpenPage(title.c_str()))
        return 0;
    AddPageHeader(webData);
    AddCaption(webData, TRV_FormatHtmlString(title.c_str()).c_str());
    page.AddString("<table border=0 padding=0 cellpadding=0 cellspacing=0 class='dir_header'>");
    page.AddString("<tr><th style='padding: 0px;' width=28></th><th>Name</th><th width=100>Files</th>"
                   "<th width=120>Disk Space</th><th width=100>&#37</th><th width=116></th></tr>");
    page.AddString("</table>");
    page.AddString("<div class='dir'>");
    page.AddString("<table border=0 padding=0 cellpadding=0 cellspacing=0 class='dir'>");
    const uint32_t count = static_cast<uint32_t>(rows.size());
    uint32_t index = 0;
    for (const tagTRV_SIZE_ROW& row : rows) {
        const bool first = index == 0;
        std::string name;
        const std::string shown = row.Path ? row.Name : ShortText(row.Name.c_str(), 42);
        // Only a directory with items gets a link. An empty one is plain text but still shows the
        // folder icon, since the icon depends on the subtree alone.
        if (row.SubTree && row.SubTree->GetItemCount()) {
            snprintf(address, sizeof(address), "view_report?sid=%s&rid=%" PRIu32 "&tid=%s&ref=%s", sid.c_str(),
                     reportId, TRV_UrlEncode(DirectoryId(row.SubTree).c_str()).c_str(), ref.c_str());
            name = "<a class='nf' href='" + TRV_FormatHtmlString(address) + "'>" +
                   TRV_FormatHtmlString(shown.c_str()) + "</a>";
        } else {
            name = TRV_FormatHtmlString(shown.c_str());
        }
        char space[64];
        TRV_FormatSize(row.Size, space, sizeof(space));
        const double percent = Percent(row.Size, totalSpace);
        char percentText[64];
        snprintf(percentText, sizeof(percentText), "%.2f &#37", percent);
        // The column widths are written on the first row only, which is enough to set them for the
        // whole table. The bar always shows the share of disk space, even when the chart below
        // counts files.
        page.AddString("<tr class='%s'><td style='text-align: center;'%s><img align=top src='resources/%s'></td>"
                       "<td>%s</td><td%s>%" PRIu32 "</td><td%s>%s</td><td%s>%s</td><td%s><div class='pbar' "
                       "style='width: %" PRIu32 "px;'></div></td></tr>",
                       RowClass(index, count), first ? " width=28" : "",
                       row.SubTree ? "folder_16px.png" : "file_16px.png", name.c_str(), first ? " width=100" : "",
                       row.Files, first ? " width=120" : "", space, first ? " width=100" : "", percentText,
                       first ? " width=100" : "", BarWidth(row.Size, totalSpace, 90));
        ++index;
    }
    page.AddString("</table>");
    page.AddString("</div>");
    CloseChartReport(webData, chart, action, upAttribute, reportId, ref, close, chartMode);
    return 1;
}
