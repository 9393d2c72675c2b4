// The stored file classification report: its category tree one group at a
// time, with file counts, disk space, percentages, bars and a pie chart.
#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

#include "classify/TRV_ClsReport.h"
#include "clsmodel/TRV_ClsResultsClass.h"
#include "clsmodel/TRV_ClsResultsGroup.h"
#include "clsmodel/TRV_ClsResultsModule.h"
#include "reportstore/TRV_HbkReportDisplay.h"
#include "reportstore/TRV_HbkReportManager.h"
#include "reportstore/TRV_HbkReportView.h"
#include "text/TRV_String.h"
#include "text/TRV_UrlEscape.h"
#include "web/TRV_HbkWebSrv.h"
#include "xml/TRV_XmlEscape.h"

namespace {

// Zero on either side gives 0.0, which keeps an empty report from dividing zero by zero. The
// operands become doubles before the division, so 1 of 4 gives 25.0 where integer division would
// give 0. The result is not clamped: it stays within 100 only while value is no larger than total.
double ClsPercent(uint64_t value, uint64_t total)
{
    if (!value || !total)
        return 0.0;
    return static_cast<double>(value) / static_cast<double>(total) * 100.0;
}

// The id is built in a fixed buffer and returned as a string copy. ViewReportCls puts it,
// URL-encoded, into the gid parameter of its links, and the next request hands that text to
// GetGroupById, so both must use the same id form.
std::string GroupId(const TRV_ClsResultsGroup* group)
{
    char id[TRV_MAX_PATH] = {};
    group->BuildFullGroupId(id, sizeof(id), nullptr);
    return id;
}

// One row of the category table: a group (with its link) or a class.
struct ClsRow {
    // The row writer inserts this unescaped, so whoever fills a row must escape the name first.
    std::string Name;  // markup
    const char* Icon;
    uint32_t Files;
    uint64_t Space;
};

}  // namespace

// Appends to the list without clearing it. Either input list may be null, as the class list is at
// the top level of the report. Percentages are taken of the totals passed in, not of the sum of
// the items.
int TRV_HbkWebSrv::BuildChartDataCls(const TRV_List<TRV_ClsResultsGroup*>* groups,
                                     const TRV_List<TRV_ClsResultsClass*>* classes, uint64_t totalSpace,
                                     uint32_t totalFiles, uint32_t chartMode, TRV_HbkChartList* list)
{
    // Modes 2 and 3 chart file counts, and other modes chart disk space. Value and total switch
    // together: in mode 2, a group with 5 of 20 files gets 25 percent whatever its size.
    const bool files = chartMode == 2 || chartMode == 3;
    const uint64_t total = files ? totalFiles : totalSpace;
    auto add = [&](const char* name, uint32_t itemFiles, uint64_t itemSpace) {
        const uint64_t value = files ? itemFiles : itemSpace;
        tagTRV_HBK_CHART_ITEM item;
        item.Percent = ClsPercent(value, total);
        char label[600];
        TRV_HbkReportView::BuildChartLabel(name, chartMode, value, item.Percent, label, sizeof(label));
        item.Label = label;
        list->push_back(item);
    };
    // Groups come before classes, the same order as the table rows in ViewReportCls.
    if (groups)
        for (auto* node = groups->GetHead(); node; node = node->m_Next)
            add(node->m_Item->GetGroupName(), node->m_Item->GetFileCount(), node->m_Item->GetTotalSize());
    if (classes)
        for (auto* node = classes->GetHead(); node; node = node->m_Next)
            add(node->m_Item->GetClassName(), node->m_Item->GetFileCount(), node->m_Item->GetTotalSize());
    return 1;
}

// The temporary string from ReturnPage lives until the whole call ends, so the pointer passed as
// back stays valid throughout ViewReportCls.
int TRV_HbkWebSrv::OpenReportCls(tagTRV_HTTP_WEB_DATA* webData, TRV_HbkReport* report)
{
    return ViewReportCls(webData, report, report->GetReportId(), ReturnPage(webData).c_str());
}

// The cast below is unchecked, so the caller must pass a classification report. Returns 0 only
// when the page cannot be opened.
int TRV_HbkWebSrv::ViewReportCls(tagTRV_HTTP_WEB_DATA* webData, TRV_HbkReport* report, uint32_t reportId,
                                 const char* back)
{
    auto* cls = static_cast<TRV_ClsReport*>(report);
    TRV_ClsResultsModule* results = cls->GetResultsModule();
    const std::string sid = Sid(webData);
    // The return page travels in each group link as ref, so moving through the tree does not lose
    // where Close leads.
    const std::string ref = TRV_UrlEncode(back);
    const std::string close = std::string(back) + "?sid=" + sid;
    TRV_HbkReportDisplay* display = nullptr;
    if (!ChartReportDisplay(webData, reportId, &display))
        return 1;
    const uint32_t sorting = cls->GetSortingMode();
    TRV_ClsResultsGroup* group = nullptr;
    std::string gid;
    // An id of 4096 characters or more counts as no id at all.
    const bool hasGid = GetUrlParam(webData, "gid", &gid) && gid.size() < 4096;
    bool fromGid = false;
    // Without a gid, a report with a single top group opens directly inside it instead of listing
    // one row. A gid that is found opens its group, and anything else shows the top level.
    if (!hasGid && results->GetGroupList()->Count() == 1) {
        results->GetGroupList()->GetHeadItem(&group);
    } else if (hasGid && results->GetGroupById(gid.c_str(), &group) && group) {
        // Remembers that the group was named in the address, so the action address built below
        // repeats the gid.
        fromGid = true;
    } else {
        group = nullptr;
    }
    char address[TRV_MAX_PATH + 400];
    std::string location;
    const TRV_List<TRV_ClsResultsGroup*>* groups = nullptr;
    const TRV_List<TRV_ClsResultsClass*>* classes = nullptr;
    uint64_t totalSpace = 0;
    uint32_t totalFiles = 0;
    std::string upAttribute = " disabled";
    if (group) {
        group->SortGroupList(sorting, 0);
        char path[TRV_MAX_PATH] = {};
        group->BuildFullPath(path, sizeof(path), nullptr);
        // The first character of the path is dropped, but only when there is one, so an empty path
        // is not read past its terminator.
        location = ShortText(path[0] ? path + 1 : path, 80);
        group->SortClassList(sorting, 0);
        groups = group->GetGroupList();
        classes = group->GetClassList();
        totalSpace = group->GetTotalSize();
        totalFiles = group->GetFileCount();
        if (group->GetParentGroup())
            snprintf(address, sizeof(address), "view_report?sid=%s&rid=%" PRIu32 "&gid=%s&ref=%s", sid.c_str(),
                     reportId, TRV_UrlEncode(GroupId(group->GetParentGroup()).c_str()).c_str(), ref.c_str());
        else
            snprintf(address, sizeof(address), "view_report?sid=%s&rid=%" PRIu32 "&ref=%s", sid.c_str(), reportId,
                     ref.c_str());
        upAttribute = " data-href='" + TRV_FormatHtmlString(address) + "'";
    } else {
        // The top level sets no class list. It stays null, which both the chart and the row code
        // accept.
        results->SortGroupList(sorting, 0);
        groups = results->GetGroupList();
        totalSpace = results->GetTotalSpace();
        totalFiles = results->GetTotalFiles();
        location = cls->GetPluginName();
    }
    std::string action;
    if (fromGid)
        snprintf(address, sizeof(address), "view_report?sid=%s&rid=%" PRIu32 "&gid=%s&ref=%s", sid.c_str(), reportId,
                 TRV_UrlEncode(gid.c_str()).c_str(), ref.c_str());
    else
        snprintf(address, sizeof(address), "view_report?sid=%s&rid=%" PRIu32 "&ref=%s", sid.c_str(), reportId,
                 ref.c_str());
    // Copied out because the row loop below reuses the address buffer for each link.
    action = address;
    const uint32_t chartMode = display->GetChartMode();
    TRV_HbkChartList chart;
    BuildChartDataCls(groups, classes, totalSpace, totalFiles, chartMode, &chart);
    const std::string title = ShortText(report->GetLabel(), 42) + " - " + location;
    TRV_HttpPage& page = webData->Reply->Page;
    AddChartScripts(webData, "updatePieCharts");
    if (!page.OpenPage(title.c_str()))
        return 0;
    AddPageHeader(webData);
    AddCaption(webData, TRV_FormatHtmlString(title.c_str()).c_str());
    page.AddString("<table border=0 padding=0 cellpadding=0 cellspacing=0 class='group_header'>");
    page.AddString("<tr><th style='padding: 0px;' width=28></th><th>Category</th><th width=100>Files</th>"
                   "<th width=100>Disk Space</th><th width=100>&#37</th><th width=116></th></tr>");
    page.AddString("</table>");
    page.AddString("<div class='group'>");
    page.AddString("<table border=0 padding=0 cellpadding=0 cellspacing=0 class='group'>");
    // Rows are collected before any is written because RowClass needs the number of rows in the
    // section.
    std::vector<ClsRow> groupRows;
    std::vector<ClsRow> classRows;
    if (groups)
        for (auto* node = groups->GetHead(); node; node = node->m_Next) {
            const TRV_ClsResultsGroup* item = node->m_Item;
            snprintf(address, sizeof(address), "view_report?sid=%s&rid=%" PRIu32 "&gid=%s&ref=%s", sid.c_str(),
                     reportId, TRV_UrlEncode(GroupId(item).c_str()).c_str(), ref.c_str());
            // The name is shortened before it is escaped, so the cut cannot fall inside an entity
            // such as &amp;.
            groupRows.push_back({"<a class='nf' href='" + TRV_FormatHtmlString(address) + "'>" +
                                     TRV_FormatHtmlString(ShortText(item->GetGroupName(), 42).c_str()) + "</a>",
                                 "folder_16px.png", item->GetFileCount(), item->GetTotalSize()});
        }
    if (classes)
        for (auto* node = classes->GetHead(); node; node = node->m_Next)
            classRows.push_back({TRV_FormatHtmlString(ShortText(node->m_Item->GetClassName(), 42).c_str()),
                                 "plugin_16px.png", node->m_Item->GetFileCount(), node->m_Item->GetTotalSize()});
    // Each section restarts its index, so groups and classes each get their own first row with its
    // column widths.
    for (const std::vector<ClsRow>* rows : {&groupRows, &classRows}) {
        const uint32_t count = static_cast<uint32_t>(rows->size());
        for (uint32_t index = 0; index < count; ++index) {
            const ClsRow& row = (*rows)[index];
            const bool first = index == 0;
            // The table's percentage follows disk space even when the chart shows file counts.
            const double percent = ClsPercent(row.Space, totalSpace);
            char space[64];
            TRV_FormatSize(row.Space, space, sizeof(space));
            // A full bar is 90 pixels. A row with 25 percent of the space gets 22, as 22.5 is
            // truncated by the cast.
            page.AddString("<tr class='%s'><td style='text-align: center;'%s><img align=top src='resources/%s'></td>"
                           "<td>%s</td><td%s>%" PRIu32 "</td><td%s>%s</td><td%s>%.2f &#37</td><td%s><div "
                           "class='pbar' style='width: %" PRIu32 "px;'></div></td></tr>",
                           RowClass(index, count), first ? " width=28" : "", row.Icon, row.Name.c_str(),
                           first ? " width=100" : "", row.Files, first ? " width=100" : "", space,
                           first ? " width=100" : "", percent, first ? " width=100" : "",
                           static_cast<uint32_t>(percent / 100.0 * 90.0));
        }
    }
    page.AddString("</table>");
    page.AddString("</div>");
    CloseChartReport(webData, chart, action, upAttribute, reportId, ref, close, chartMode);
    return 1;
}
