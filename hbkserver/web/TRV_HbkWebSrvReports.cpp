// The stored reports pages: the list of the report store, a report opened
// in the page of its engine, its properties, its export through a web task,
// the deletion of one report or of a filtered group, a command's last
// results; and the hosts and users analysis over the stored disk space
// reports with its PDF document. Also the pieces the report pages share:
// the chart (its div, the hidden "chart_data" table and the scripts that
// draw it) and the chart mode select.
//
// The report manager's objects (reports, displays, views) are used under
// its lock for the whole request, so that no other request or task deletes
// them meanwhile; web tasks are created after that lock is released (the
// task list's lock is never taken inside it).
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "commands/TRV_CommandInfo.h"
#include "commands/TRV_CommandList.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "reports/TRV_HbkReport.h"
#include "reports/TRV_HbkReportIndex.h"
#include "reportstore/TRV_HbkReportDisplay.h"
#include "reportstore/TRV_HbkReportFiles.h"
#include "reportstore/TRV_HbkReportManager.h"
#include "reportstore/TRV_HbkReportView.h"
#include "reportstore/TRV_HbkReportHost.h"
#include "reportstore/TRV_HbkReportInput.h"
#include "reportstore/TRV_HbkReportUser.h"
#include "reports/TRV_UserList.h"
#include "reports/TRV_ReportKinds.h"
#include "reports/TRV_ReportStoreGuard.h"
#include "reports/TRV_UserInfo.h"
#include "docs/TRV_PdfDocument.h"
#include "docs/TRV_PdfPieChart.h"
#include "text/TRV_Time.h"
#include "tasks/TRV_TaskManager.h"
#include "tasks/TRV_TaskRef.h"
#include "text/TRV_String.h"
#include "text/TRV_UrlEscape.h"
#include "web/TRV_HbkWebSrv.h"
#include "web/TRV_WebTaskReport.h"
#include "xml/TRV_XmlEscape.h"

namespace {

// The export formats of the save form, in its order (their extensions are
// the formats' rows, reports/TRV_ReportFormats.h); the native report file
// (3) is taken when posted.
struct ExportFormat {
    // The number the save form posts as report_format. SaveReportOf accepts a posted number only
    // if a row here carries it, then hands it to the export task and to TRV_HbkGetReportFileExt
    // for the file's extension.
    uint32_t Value;
    // Null keeps a row out of the form's select while its number is still accepted from a post,
    // and its extension is still recognized by IsExportedReportName.
    const char* Text;
};
// The form marks no option as selected, so the browser preselects the first row, PDF Report.
// Moving another row to the front changes the default. The numbers must stay distinct, because the
// lookup in SaveReportOf scans the whole table without stopping at a match.
const ExportFormat kReportFormats[] = {{6, "PDF Report"},  {0, "HTML Report"}, {1, "Text Report"}, {2, "CSV Report"},
                                       {5, "XML Report"},  {16, "Excel Report"}, {3, nullptr}};

// Indexed by ListFilter::Kind. The limit of 4 in ReadListFilter and the loop over 5 kinds in
// ViewReports both depend on this length, so a new kind has to change all three.
const char* const kFilterKinds[] = {"Filter By Command", "Filter By Label", "Filter By Host", "Filter By Date",
                                    "Filter By Dirs"};

// The list's selection of reports travels in three form fields.
struct ListFilter {
    // Either 0 or 1. With 0 the selection is the whole store, whatever Kind and Value hold.
    int Active = 0;
    // A row of kFilterKinds, 0 to 4; it says which property of a report Value is compared with.
    uint32_t Kind = 0;
    std::string Value;
};

// A field that is missing or does not parse leaves its default: no filter, kind 0, empty value.
// The names read here are those AddFilterFields writes, so the two functions must change together.
ListFilter ReadListFilter(tagTRV_HTTP_WEB_DATA* webData)
{
    ListFilter filter;
    uint32_t number = 0;
    if (TRV_HbkWebSrv::GetPostNumber(webData, "filter_active", &number))
        filter.Active = number ? 1 : 0;
    // A kind outside the table is ignored rather than stored, since Kind is later used as a row
    // number: a posted 7 leaves Kind at 0.
    if (TRV_HbkWebSrv::GetPostNumber(webData, "filter_mode", &number) && number <= 4)
        filter.Kind = number;
    TRV_HbkWebSrv::GetPostText(webData, "filter_value", &filter.Value, 259);
    return filter;
}

// The index entries the filter selects (every entry without it), in index
// order. The values are compared whole: a label is not also the beginning
// of another.
int SelectReports(TRV_HbkReportIndex* index, const ListFilter& filter, TRV_List<TRV_HbkReportInfo*>* reports)
{
    // AnalyzeReports passes the same match rule when it creates its view, so the list, the group
    // deletion and the analysis agree on which reports a filter selects.
    return index->FilterReports(filter.Active, filter.Kind, TRV_REPORT_MATCH_EQUALS, filter.Value.c_str(), reports);
}

// Carries the selection through a confirmation or options form to the handler that acts on it,
// which reads it back with ReadListFilter. The value is report text and is escaped because it sits
// inside an attribute.
void AddFilterFields(TRV_HttpPage& page, const ListFilter& filter)
{
    page.AddString("<input type='hidden' name='filter_active' value='%d'>", filter.Active);
    page.AddString("<input type='hidden' name='filter_mode' value='%" PRIu32 "'>", filter.Kind);
    page.AddString("<input type='hidden' name='filter_value' value='%s'>",
                   TRV_FormatHtmlString(filter.Value.c_str()).c_str());
}

const char* PluralS(uint64_t count)
{
    // Zero takes the plural as well: 0 gives "0 selected reports", 1 gives "1 selected report".
    return count == 1 ? "" : "s";
}

// The "Command" column: the name of the command that made the report, else
// the report's label.
const char* CommandColumn(const TRV_HbkReportInfo* info)
{
    // An empty command name counts as a missing one, so the column does not go blank while the
    // report has a label to show.
    const char* name = info->GetCommandName();
    return name && *name ? name : info->GetLabel();
}

// The kinds of report these pages show, each with a page of its own.
bool IsViewable(uint32_t type)
{
    // The flag in the kind's row is the one test for this. It decides what ViewReports lists, what
    // ViewReport loads, what SaveReport exports and whether OpenReportOfType looks for a page, so
    // those places cannot disagree.
    return TRV_ReportKindHas(type, TRV_RK_WEB_PAGE) != 0;
}

}  // namespace

// ---- shared pieces of the pages

std::string TRV_HbkWebSrv::ShortText(const char* text, uint32_t length)
{
    // A null text gives the short form of an empty string. The result is not escaped: callers
    // shorten first and escape afterwards, since cutting an already escaped text could split a
    // character reference such as an ampersand code in the middle.
    char buffer[TRV_MAX_PATH];
    TRV_BuildShortName(text ? text : "", length, buffer, sizeof(buffer));
    return buffer;
}

// The text goes into the page unescaped. The callers here pass fixed titles or titles built from
// fixed words; text that comes from a report or a request would have to be escaped first.
void TRV_HbkWebSrv::AddCaption(tagTRV_HTTP_WEB_DATA* webData, const char* text)
{
    webData->Reply->Page.AddString("<div style='margin-top: 100px;' class='caption'>%s</div>", text);
}

// Returns 0 when the field was not posted, and 1 otherwise, even for an empty value, so a caller
// that needs text must test for that itself. The length is a limit in bytes, not in characters,
// and a longer value is shortened rather than refused.
int TRV_HbkWebSrv::GetPostText(tagTRV_HTTP_WEB_DATA* webData, const char* name, std::string* value, size_t length)
{
    if (!webData->Request->GetPostField(name, value))
        return 0;
    if (value->size() > length) {
        // Cut at a character boundary.
        size_t cut = length;
        // Bytes of the form 10xxxxxx continue a UTF-8 character. With a limit of 259 and a
        // two-byte character at positions 258 and 259, the byte at 259 is a continuation, so the
        // cut moves back to 258 and the whole character goes. Reading position cut is within the
        // string because the size is larger than the limit.
        while (cut > 0 && (static_cast<unsigned char>((*value)[cut]) & 0xC0) == 0x80)
            --cut;
        value->resize(cut);
    }
    return 1;
}

// On a missing field or a text that is no number, the target keeps its value. Callers rely on
// this: they preset the default and often ignore the result.
int TRV_HbkWebSrv::GetPostNumber(tagTRV_HTTP_WEB_DATA* webData, const char* name, uint32_t* value)
{
    std::string text;
    uint64_t number = 0;
    // The limit handed to the parser is the largest 32-bit number, so the narrowing cast below
    // loses nothing.
    if (!webData->Request->GetPostField(name, &text) || !TRV_ParseUnsigned(text.c_str(), UINT32_MAX, &number))
        return 0;
    *value = static_cast<uint32_t>(number);
    return 1;
}

// Gives the page a report was reached from, so that its buttons can lead back there. The name
// comes from the address, so it is taken only when it is a registered page; a missing, empty,
// overlong or unknown one leads to the status page.
std::string TRV_HbkWebSrv::ReturnPage(tagTRV_HTTP_WEB_DATA* webData)
{
    std::string ref;
    if (!GetUrlParam(webData, "ref", &ref) || ref.empty() || ref.size() > 260 || !IsPageRegistered(ref.c_str()))
        return "status";
    return ref;
}

// The argument names the script function to run when the page has loaded; it reaches the script as
// the body's data-onload attribute.
void TRV_HbkWebSrv::AddChartScripts(tagTRV_HTTP_WEB_DATA* webData, const char* onload)
{
    // Without the chart library (a build that could not fetch it) the page
    // keeps its table, and its chart script says why there is no pie.
    const char* library = TRV_HBK_WEB_CHART_LIBRARY;
    // Only the part after the last slash names the file among the static resources; a path without
    // a slash is used whole.
    const char* slash = strrchr(library, '/');
    if (TRV_IsFileExists(StaticResourcePath(slash ? slash + 1 : library).c_str()))
        webData->Reply->Page.AddScript(library);
    // Added after the library, because the chart script draws with it and scripts run in the order
    // they are placed.
    webData->Reply->Page.AddScript(TRV_HBK_WEB_CHART_SCRIPT);
    webData->Reply->Page.SetBodyTags(("data-onload='" + std::string(onload) + "'").c_str());
}

// The div is written even for an empty list, so the page keeps the element the chart would go
// into; the table is left out. In the table each row is a label and its share with two decimals,
// so a third of the total goes out as 33.33.
void TRV_HbkWebSrv::AddChartData(tagTRV_HTTP_WEB_DATA* webData, const char* divId, const TRV_HbkChartList& list)
{
    TRV_HttpPage& page = webData->Reply->Page;
    page.AddString("<div id='%s'></div>", divId);
    if (list.empty())
        return;
    page.AddString("<table style='display: none;' border=0 padding=0 cellpadding=0 cellspacing=0 id='chart_data'>");
    for (const tagTRV_HBK_CHART_ITEM& item : list)
        page.AddString("<tr><td>%s</td><td>%.2f</td></tr>", TRV_FormatHtmlString(item.Label.c_str()).c_str(),
                       item.Percent);
    page.AddString("</table>");
}

// The option values are the chart modes used throughout: 0 disk space, 1 disk space in percent, 2
// number of files, 3 number of files in percent. Callers pass a mode already limited to 0 to 3;
// with any other number no option would be marked.
void TRV_HbkWebSrv::AddChartModeSelect(tagTRV_HTTP_WEB_DATA* webData, uint32_t mode, const char* per)
{
    TRV_HttpPage& page = webData->Reply->Page;
    page.AddString("<select id='chart_mode' name='chart_mode' class='chart_mode' data-submit>");
    // These texts serve as format strings for snprintf below, where a bare percent sign would
    // start a conversion. It is therefore written as its HTML character code, which also means the
    // finished text must not be escaped again.
    const char* texts[] = {"Show Disk Space Per %s", "Show Disk Space Per %s (&#37)", "Show Number of Files Per %s",
                           "Show Number of Files Per %s (&#37)"};
    for (uint32_t value = 0; value < 4; ++value) {
        char text[200];
        snprintf(text, sizeof(text), texts[value], per);
        page.AddString("<option value='%" PRIu32 "'%s>%s</option>", value, value == mode ? " selected" : "", text);
    }
    page.AddString("</select>");
}

// The common gate of the form handlers that act on a group of reports. A result of 0 means the
// request must go no further; the callers then return 1 at once without adding to the reply. The
// member name only fills the error message.
int TRV_HbkWebSrv::ReportsPost(tagTRV_HTTP_WEB_DATA* webData, const char* member)
{
    const uint32_t method = webData->Request->GetMethod();
    if (method != TRV_HTTP_POST) {
        AddErrorMessage(webData, 200, 1, "TRV_HbkWebSrv::%s: Invalid HTTP request method - %lu", member,
                        static_cast<unsigned long>(method));
        return 0;
    }
    // The second argument must match the one given to AddTokenField in the forms that post here,
    // which is "reports" in the list, analyze and delete forms.
    return ValidatePostToken(webData, "reports");
}

// Takes no lock itself: the caller must hold the report manager's lock for as long as it uses the
// display. On a failed lookup the error page is already written, so the caller has only to return.
int TRV_HbkWebSrv::ReportDisplayOf(tagTRV_HTTP_WEB_DATA* webData, uint32_t reportId, int initPool,
                                   TRV_HbkReportDisplay** display)
{
    if (m_ReportManager->GetReportDisplay(reportId, initPool, display) && *display)
        return 1;
    AddErrorMessage(webData, 200, 1, "Cannot get report display - %lu", static_cast<unsigned long>(reportId));
    return 0;
}

// Besides finding the display, this applies a chart mode posted by the page's own select. The mode
// is stored in the display, not in the address, so later requests for the same report still show
// it.
int TRV_HbkWebSrv::ChartReportDisplay(tagTRV_HTTP_WEB_DATA* webData, uint32_t reportId,
                                      TRV_HbkReportDisplay** display)
{
    if (!ReportDisplayOf(webData, reportId, 0, display))
        return 0;
    if (webData->Request->GetMethod() == TRV_HTTP_POST) {
        // The token is checked before the display is changed, so a refused post leaves the stored
        // mode as it was.
        if (!ValidatePostToken(webData, ""))
            return 0;
        uint32_t mode = 0;
        // A missing or unreadable field leaves 0, and a number above 3 is turned into 0 as well,
        // so the display holds only modes the select can show.
        GetPostNumber(webData, "chart_mode", &mode);
        (*display)->SetChartMode(mode <= 3 ? mode : 0);
    }
    return 1;
}

// Writes the lower part of a chart report's page: chart data, then a form around the toolbar, so
// that changing the chart mode posts back to the given action. The action is escaped here, but
// upAttribute is placed straight into the Up button's tag, so it must arrive escaped and start
// with a space.
void TRV_HbkWebSrv::CloseChartReport(tagTRV_HTTP_WEB_DATA* webData, const TRV_HbkChartList& chart,
                                     const std::string& action, const std::string& upAttribute, uint32_t reportId,
                                     const std::string& ref, const std::string& close, uint32_t chartMode)
{
    TRV_HttpPage& page = webData->Reply->Page;
    const std::string sid = Sid(webData);
    // Sized well beyond a path because the address also carries the session, the report number and
    // a return page of up to 260 characters; snprintf would cut a longer one silently.
    char address[TRV_MAX_PATH + 400];
    AddChartData(webData, "chart", chart);
    page.AddString("<form method='POST' action='%s'>", TRV_FormatHtmlString(action.c_str()).c_str());
    AddTokenField(webData);
    page.AddString("<div class='toolbar'>");
    page.AddString("<input type='button' value='Up'%s>", upAttribute.c_str());
    snprintf(address, sizeof(address), "view_report?sid=%s&rid=%" PRIu32 "&ref=%s", sid.c_str(), reportId, ref.c_str());
    AddButton(webData, "Home", address);
    snprintf(address, sizeof(address), "save_report?sid=%s&rid=%" PRIu32, sid.c_str(), reportId);
    AddButton(webData, "Save Report", address);
    AddChartModeSelect(webData, chartMode, "Category");
    snprintf(address, sizeof(address), "report_details?sid=%s&rid=%" PRIu32, sid.c_str(), reportId);
    AddButton(webData, "Properties", address);
    // Comes last because the form and the toolbar div opened above are closed nowhere else in this
    // method.
    CloseFormToolbar(webData, "Close", close.c_str());
}

// ---- the list

int TRV_HbkWebSrv::ViewReports(tagTRV_HTTP_WEB_DATA* webData)
{
    // Serves both the plain list and the posts of its own toolbar, told apart by submit_mode: 1
    // analyze, 2 another filter kind, 3 another filter value, 4 delete the listed group. Modes 1
    // and 4 only lead to a form that carries the filter on; the others draw the list again.
    TRV_HttpPage& page = webData->Reply->Page;
    const std::string sid = Sid(webData);
    ListFilter filter;
    uint32_t submitMode = 0;
    if (webData->Request->GetMethod() == TRV_HTTP_POST) {
        if (!ValidatePostToken(webData, "reports"))
            return 1;
        GetPostNumber(webData, "submit_mode", &submitMode);
        filter = ReadListFilter(webData);
        // The toolbar posts no filter_active field, so the state is worked out here. Choosing a
        // value (mode 3) turns the filter on; the show-all entry, an empty value or a change of
        // kind turns it off.
        filter.Active = submitMode != 2 && filter.Value != TRV_REPORT_FILTER_SHOW_ALL && !filter.Value.empty() ? 1 : 0;
        // The posted value belongs to the previous kind: a host name means nothing among labels.
        // It is dropped, while the new kind stays selected and decides which values are offered
        // below.
        if (submitMode == 2)
            filter.Value.clear();
        if (submitMode == 1)
            return AnalyzeReportsForm(webData, filter.Active, filter.Kind, filter.Value);
        if (submitMode == 4)
            return DeleteReportsForm(webData, filter.Active, filter.Kind, filter.Value);
    }
    // Held to the end of the method, because the list built below holds pointers to entries of the
    // index and the rows read them while the page is written.
    std::lock_guard<std::recursive_mutex> guard(m_ReportManager->GetLock());
    TRV_HbkReportIndex* index = m_ReportManager->GetReportIndex();
    TRV_ConfigObj values("FilterValues", nullptr);
    // The filter offers the values of the reports listed here alone.
    index->FillFilterValues(filter.Kind, &values, 1, TRV_RK_WEB_PAGE);
    TRV_List<TRV_HbkReportInfo*> reports;
    SelectReports(index, filter, &reports);
    // Only the kinds a page here can open are listed: the others are the
    // desktop client's and the utility's.
    for (auto* node = reports.GetHead(); node;) {
        // Read before the node may be deleted, as the loop could not go on from a deleted node.
        auto* next = node->m_Next;
        if (!node->m_Item || !IsViewable(node->m_Item->GetReportType()))
            reports.DeleteListItem(node);
        node = next;
    }
    // The list holds the analyses, duplicates, classifications and searches:
    // it is titled for all of them.
    const char* title = "Reports";
    // Opened after the reports are selected and thinned out, since the caption already needs the
    // final count.
    if (!page.OpenPage(title))
        return 0;
    AddPageHeader(webData);
    if (filter.Active)
        page.AddString("<div style='margin-top: 100px;' class='caption'>Reports - Filter Active - "
                       "%" PRIu32 " Report%s Selected</div>",
                       reports.Count(), PluralS(reports.Count()));
    else
        page.AddString("<div style='margin-top: 100px;' class='caption'>Reports</div>");
    // An unfiltered list with nothing to show ends here, whether the store is empty or holds only
    // kinds without a web page. A filter that selects nothing in a store with entries goes on
    // instead: the page still needs the toolbar, where the user can pick another value.
    if (index->Count() == 0 || (!filter.Active && reports.Count() == 0)) {
        page.AddString("<div class='info_message' style='margin-top: 20px;'>No reports to display.</div>");
        page.AddString("<div class='toolbar'>");
        AddButton(webData, "Close", ("status?sid=" + sid).c_str());
        page.AddString("</div>");
        AddPageFooter(webData);
        return 1;
    }
    // The headings are a table of their own, apart from the div with the rows. The columns of the
    // two line up only through their widths, so a change here needs the same change in the first
    // row below.
    page.AddString("<table border=0 padding=0 cellpadding=0 cellspacing=0 class='reports_header'>");
    page.AddString("<tr><th width=40>ID</th><th>Command</th><th width=80>Date</th><th width=80>Time</th>"
                   "<th width=100>Files</th><th width=100>Disk Space</th><th width=116>Tools</th></tr>");
    page.AddString("</table>");
    page.AddString("<div class='reports'>");
    page.AddString("<table border=0 padding=0 cellpadding=0 cellspacing=0 class='reports'>");
    const uint32_t count = reports.Count();
    uint32_t row = 0;
    // Walks from the tail, so the rows appear in the reverse of index order. The row number still
    // counts from 0 at the top, which is what RowClass and the first-row widths go by.
    for (auto* node = reports.GetTail(); node; node = node->m_Prev, ++row) {
        const TRV_HbkReportInfo* info = node->m_Item;
        // One row is enough to set the column widths of the table, so the later rows leave them
        // out.
        const bool first = row == 0;
        const uint32_t id = info->GetReportId();
        char space[64];
        TRV_FormatSize(info->GetTotalSpace(), space, sizeof(space));
        // The link carries the plain number while the cell shows at least four digits: report 7 is
        // linked as rid=7 and shown as 0007. The command text is shortened to 42 first and then
        // escaped.
        page.AddString("<tr class='%s'><td%s><a class='nf' href='view_report?sid=%s&rid=%" PRIu32 "'>%.4" PRIu32
                       "</a></td><td>%s</td><td%s>%s</td><td%s>%s</td><td%s>%" PRIu32 "</td><td%s>%s</td><td%s>",
                       RowClass(row, count), first ? " width=40" : "", sid.c_str(), id, id,
                       TRV_FormatHtmlString(ShortText(CommandColumn(info), 42).c_str()).c_str(), first ? " width=80" : "",
                       TRV_FormatHtmlString(info->GetDate()).c_str(), first ? " width=80" : "",
                       TRV_FormatHtmlString(info->GetTime()).c_str(), first ? " width=100" : "", info->GetTotalFiles(),
                       first ? " width=100" : "", space, first ? " width=100" : "");
        page.AddString("<a href='save_report?sid=%s&rid=%" PRIu32 "'><img title='Save Report' align=top "
                       "src='resources/save_16px.png'></a>",
                       sid.c_str(), id);
        page.AddString("<a href='report_details?sid=%s&rid=%" PRIu32 "'><img title='Report Properties' align=top "
                       "src='resources/details_16px.png'></a>",
                       sid.c_str(), id);
        page.AddString("<a href='delete_report?sid=%s&rid=%" PRIu32 "'><img title='Delete Report' align=top "
                       "src='resources/delete_16px.png'></a>",
                       sid.c_str(), id);
        page.AddString("</td></tr>");
    }
    page.AddString("</table>");
    page.AddString("</div>");
    page.AddString("<div class='toolbar'>");
    page.AddString("<form method='POST' action='view_reports?sid=%s'>", sid.c_str());
    AddTokenField(webData, "reports");
    // The value posted when no control sets another one; 0 matches none of the special cases
    // above, so the list is simply drawn again with the posted filter.
    page.AddString("<input type='hidden' name='submit_mode' value='%u'>", 0u);
    page.AddString("<input type='button' value='Analyze' data-submit-mode='1'>");
    page.AddString("<select class='reports_filter_mode' name='filter_mode' data-submit-mode='2'>");
    for (uint32_t kind = 0; kind < 5; ++kind)
        page.AddString("<option value='%" PRIu32 "'%s>%s</option>", kind, kind == filter.Kind ? " selected" : "",
                       kFilterKinds[kind]);
    page.AddString("</select>");
    page.AddString("<select class='reports_filter_value' name='filter_value' data-submit-mode='3'>");
    // Each field's name is one filter value. Fields that cannot be read or have no name are passed
    // over, so the select can hold fewer entries than the count.
    for (uint32_t i = 0; i < values.GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        if (!values.GetFieldByIndex(i, &field) || !field || !field->GetName())
            continue;
        const char* value = field->GetName();
        // The option posts the full value and shows a shortened one. The filter compares whole
        // values, so posting the short text would select nothing for a long label.
        page.AddString("<option value='%s'%s>%s</option>", TRV_FormatHtmlString(value).c_str(),
                       filter.Value == value ? " selected" : "", TRV_FormatHtmlString(ShortText(value, 32).c_str()).c_str());
    }
    page.AddString("</select>");
    page.AddString("<input type='button' value='Delete All' data-submit-mode='4'>");
    AddButton(webData, "Close", ("status?sid=" + sid).c_str());
    page.AddString("</form>");
    page.AddString("</div>");
    AddPageFooter(webData);
    return 1;
}

// The step between the list and the analysis: it asks for the type and passes the filter on in
// hidden fields. The address it posts to has no view number, which is how AnalyzeReports knows to
// create a new view.
int TRV_HbkWebSrv::AnalyzeReportsForm(tagTRV_HTTP_WEB_DATA* webData, int filterActive, uint32_t filterMode,
                                      const std::string& filterValue)
{
    TRV_HttpPage& page = webData->Reply->Page;
    if (!page.OpenPage("Analyze Reports"))
        return 0;
    AddPageHeader(webData);
    page.AddString("<form method='POST' action='analyze_reports?sid=%s'>", Sid(webData).c_str());
    AddTokenField(webData, "reports");
    AddFilterFields(page, {filterActive, filterMode, filterValue});
    AddCaption(webData, "Analyze Disk Space Usage Reports");
    page.AddString("<table border=0 padding=0 cellpadding=0 cellspacing=0 class='dialog'>");
    page.AddString("<tr><td>Analysis Type:</td><td><select class='reports_analysis_type' "
                   "name='reports_analysis_type'>");
    // The values 0 for hosts and 1 for users are the type numbers that AnalyzeReports,
    // BuildChartData and SaveAnalysisReport test for.
    page.AddString("<option value='%u'>Analyze Disk Space Usage Per Host</option>", 0u);
    page.AddString("<option value='%u'>Analyze Disk Space Usage Per User</option>", 1u);
    page.AddString("</select></td></tr>");
    page.AddString("</table>");
    page.AddString("<input type=submit value='Analyze'>");
    AddBackButton(webData, "Cancel");
    page.AddString("</form>");
    AddPageFooter(webData);
    return 1;
}

// Asks before DeleteReports acts. The filter itself is passed on, not the reports it selects now:
// DeleteReports selects again, so reports added or removed in between change what is deleted from
// the number named in the question.
int TRV_HbkWebSrv::DeleteReportsForm(tagTRV_HTTP_WEB_DATA* webData, int filterActive, uint32_t filterMode,
                                     const std::string& filterValue)
{
    TRV_HttpPage& page = webData->Reply->Page;
    const ListFilter filter = {filterActive, filterMode, filterValue};
    char question[200];
    if (filterActive) {
        // The lock covers just the counting; nothing that belongs to the index is used after this
        // block. The count takes in the kinds that ViewReports leaves out of its rows, so it can
        // be higher than the number listed there.
        std::lock_guard<std::recursive_mutex> guard(m_ReportManager->GetLock());
        TRV_List<TRV_HbkReportInfo*> reports;
        SelectReports(m_ReportManager->GetReportIndex(), filter, &reports);
        snprintf(question, sizeof(question), "Are you sure you would like to delete the %" PRIu32 " selected report%s?",
                 reports.Count(), PluralS(reports.Count()));
    } else {
        snprintf(question, sizeof(question), "Are you sure you would like to delete all reports?");
    }
    if (!page.OpenPage("Delete Reports"))
        return 0;
    AddPageHeader(webData);
    page.AddString("<form method='POST' action='delete_reports?sid=%s'>", Sid(webData).c_str());
    AddTokenField(webData, "reports");
    AddFilterFields(page, filter);
    page.AddString("<div class='error_message' style='margin-top: 160px; margin-bottom: 20px; font-weight: normal;'>");
    page.AddString("<p>%s</p>", question);
    page.AddString("</div>");
    page.AddString("<input type=submit value='Yes'>");
    AddBackButton(webData, "No");
    page.AddString("</form>");
    AddPageFooter(webData);
    return 1;
}

// Handles the Yes of the delete form. The lock is held from the selection to the saving of the
// index, so no report can come or go between the two.
int TRV_HbkWebSrv::DeleteReports(tagTRV_HTTP_WEB_DATA* webData)
{
    if (!ReportsPost(webData, "DeleteReports"))
        return 1;
    const ListFilter filter = ReadListFilter(webData);
    std::lock_guard<std::recursive_mutex> guard(m_ReportManager->GetLock());
    if (filter.Active) {
        // The numbers are copied out and the list is gone before anything is deleted. Deleting
        // while walking it would leave nodes pointing to index entries that no longer exist.
        std::vector<uint32_t> ids;
        {
            TRV_List<TRV_HbkReportInfo*> reports;
            SelectReports(m_ReportManager->GetReportIndex(), filter, &reports);
            for (auto* node = reports.GetHead(); node; node = node->m_Next)
                ids.push_back(node->m_Item->GetReportId());
        }
        // Each deletion is checked: a report that stays is counted and
        // reported, never passed over as deleted.
        uint32_t failed = 0;
        // A report counts as failed when the call reports an error or when it is still there
        // afterwards. The second argument is 0 here and the index is saved once after the loop;
        // the page for a single report passes 1 and makes no such call.
        for (uint32_t id : ids)
            if (!m_ReportManager->DeleteReport(id, 0) || m_ReportManager->IsReportExists(id))
                ++failed;
        // Saved before the failures are reported, so that the deletions that did succeed are
        // recorded even when some reports remain.
        if (!m_ReportManager->GetReportIndex()->Save()) {
            AddErrorMessage(webData, 200, 1, "TRV_HbkWebSrv::DeleteReports: cannot save report index");
            return 1;
        }
        if (failed) {
            AddErrorMessage(webData, 200, 1, "%" PRIu32 " of %zu selected reports could not be deleted.", failed,
                            ids.size());
            return 1;
        }
    } else if (!m_ReportManager->DeleteAllReports()) {
        // Without an active filter the whole store is emptied by one call, so there is no count of
        // single failures to report.
        AddErrorMessage(webData, 200, 1, "TRV_HbkWebSrv::DeleteReports: cannot save report index");
        return 1;
    }
    // A redirect, so that reloading the result does not post the deletion again. The address
    // carries no filter, and the list comes back unfiltered.
    return webData->Reply->Page.RedirectTo(("view_reports?sid=" + Sid(webData)).c_str());
}

// The same address asks and acts: opened by a link it shows the question, posted by that form it
// deletes. The lock is taken before the number is checked, so the report cannot disappear between
// the check and the deletion.
int TRV_HbkWebSrv::DeleteReport(tagTRV_HTTP_WEB_DATA* webData)
{
    uint32_t id = 0;
    std::lock_guard<std::recursive_mutex> guard(m_ReportManager->GetLock());
    if (!GetUrlNumber(webData, "rid", &id) || !m_ReportManager->IsReportExists(id)) {
        AddErrorMessage(webData, 200, 1, "Invalid report ID - %lu", static_cast<unsigned long>(id));
        return 1;
    }
    TRV_HttpPage& page = webData->Reply->Page;
    const std::string sid = Sid(webData);
    // Following the delete link in the list must not remove anything, so every method other than
    // POST ends in the question.
    if (webData->Request->GetMethod() != TRV_HTTP_POST) {
        if (!page.OpenPage("Delete Report"))
            return 0;
        AddPageHeader(webData);
        page.AddString("<form method='POST' action='delete_report?sid=%s&rid=%" PRIu32 "'>", sid.c_str(), id);
        // Written without a scope; the matching check below is the one with an empty scope, not
        // the "reports" scope of the group forms.
        AddTokenField(webData);
        page.AddString("<div class='error_message' style='margin-top: 160px; margin-bottom: 20px; font-weight: "
                       "normal;'>");
        page.AddString("<p>Are you sure you would like to delete the report?</p>");
        page.AddString("</div>");
        page.AddString("<input type=submit value='Yes'>");
        AddBackButton(webData, "No");
        page.AddString("</form>");
        AddPageFooter(webData);
        return 1;
    }
    if (!ValidatePostToken(webData, ""))
        return 1;
    if (!m_ReportManager->DeleteReport(id, 1)) {
        AddErrorMessage(webData, 200, 1, "Cannot delete report - %lu", static_cast<unsigned long>(id));
        return 1;
    }
    return page.RedirectTo(("view_reports?sid=" + sid).c_str());
}

// ---- one report

int TRV_HbkWebSrv::OpenReportOfType(tagTRV_HTTP_WEB_DATA* webData, TRV_HbkReport* report, uint32_t type,
                                    const char* member)
{
    // The page of each kind whose row says the web shows it.
    struct Page {
        // Compared with the kind of the report; each kind appears in one row.
        uint32_t Type;
        // The method that draws the page. It uses the report at once, so it must not be called
        // without one.
        int (TRV_HbkWebSrv::*Open)(tagTRV_HTTP_WEB_DATA*, TRV_HbkReport*);
    };
    // A kind opens only if it has both the web flag in its kind row and an entry here. With the
    // flag alone it would be listed, yet opening it would end in the message below.
    static const Page kPages[] = {
        {TRV_REPORT_TYPE_DUPLICATES, &TRV_HbkWebSrv::OpenReportDup},
        {TRV_REPORT_TYPE_DISK_SPACE, &TRV_HbkWebSrv::OpenReportSize},
        {TRV_REPORT_TYPE_CLASSIFICATION, &TRV_HbkWebSrv::OpenReportCls},
        {TRV_REPORT_TYPE_SEARCH, &TRV_HbkWebSrv::OpenReportSearch},
    };
    // This test also keeps a null report away from the page methods: ViewReport passes null for a
    // kind that is not viewable, and such a kind goes straight to the message.
    if (IsViewable(type)) {
        for (const Page& page : kPages) {
            if (page.Type == type)
                return (this->*page.Open)(webData, report);
        }
    }
    // A kind these pages do not show is no fault of the server's: only a
    // number that is no report type is logged.
    if (!TRV_FindReportKind(type))
        TRV_REPORT(TRV_LEVEL_WARNING, "TRV_HbkWebSrv::%s - %lu", member, static_cast<unsigned long>(type));
    // Counts as an answered request, so the result is 1 as for a page that opened.
    AddErrorMessage(webData, 200, 1,
                    "A %s report cannot be shown on the web pages: open it in the desktop client, or save it "
                    "with the harbrook utility.",
                    TRV_ReportKindText(type));
    return 1;
}

// Opens a stored report by its number. The index is asked for the kind first and the report is
// loaded afterwards, so a report with no page here costs only an index lookup.
int TRV_HbkWebSrv::ViewReport(tagTRV_HTTP_WEB_DATA* webData)
{
    uint32_t id = 0;
    if (!GetUrlNumber(webData, "rid", &id)) {
        AddErrorMessage(webData, 200, 1, "Invalid report ID - %lu", 0ul);
        return 1;
    }
    std::lock_guard<std::recursive_mutex> guard(m_ReportManager->GetLock());
    // A kind no page here opens is not loaded at all.
    TRV_HbkReportInfo* info = nullptr;
    // If the index has no entry for the number, this test is passed over and the loading below
    // gives the answer.
    if (m_ReportManager->GetReportIndex()->GetReportInfo(id, &info) && info && !IsViewable(info->GetReportType()))
        return OpenReportOfType(webData, nullptr, info->GetReportType(), "ViewReport: Invalid report type");
    TRV_HbkReport* report = nullptr;
    if (!m_ReportManager->GetReport(id, &report) || !report) {
        AddInfoMessage(webData, 200, 1, "Cannot access report - %lu", static_cast<unsigned long>(id));
        return 1;
    }
    // Uses the kind stored in the loaded report rather than the one in the index, since it is the
    // loaded report that the page will read.
    return OpenReportOfType(webData, report, report->GetType(), "ViewReport: Invalid report type");
}

// Shows the stored result fields of one report as name and value rows. Nothing here depends on the
// kind, so this also works for kinds that have no page of their own.
int TRV_HbkWebSrv::ShowReportDetails(tagTRV_HTTP_WEB_DATA* webData)
{
    uint32_t id = 0;
    if (!GetUrlNumber(webData, "rid", &id)) {
        AddErrorMessage(webData, 200, 1, "Report ID is missing - %lu", 0ul);
        return 1;
    }
    std::lock_guard<std::recursive_mutex> guard(m_ReportManager->GetLock());
    TRV_HbkReport* report = nullptr;
    if (!m_ReportManager->GetReport(id, &report) || !report) {
        AddInfoMessage(webData, 200, 1, "Cannot access report - %lu", static_cast<unsigned long>(id));
        return 1;
    }
    TRV_HttpPage& page = webData->Reply->Page;
    if (!page.OpenPage("Report Properties"))
        return 0;
    AddPageHeader(webData);
    AddCaption(webData, "Report Properties");
    page.AddString("<table border=0 padding=0 cellpadding=0 cellspacing=0 class='results'>");
    page.AddString("<tr><th width=120>Property</th><th>Value</th></tr>");
    const TRV_ConfigObj* results = report->GetResults();
    for (uint32_t i = 0; i < results->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        // A field that cannot be read is left out of the table; one that has a name but no value
        // is shown with an empty cell.
        if (!results->GetFieldByIndex(i, &field) || !field)
            continue;
        page.AddString("<tr><td>%s</td><td>%s</td></tr>", TRV_FormatHtmlString(field->GetName()).c_str(),
                       TRV_FormatHtmlString(field->GetValue() ? field->GetValue() : "").c_str());
    }
    page.AddString("</table>");
    page.AddString("<div class='toolbar'>");
    AddBackButton(webData, "Close");
    page.AddString("</div>");
    AddPageFooter(webData);
    return 1;
}

// Checks the report and hands over to SaveReportOf, which draws the form or starts the export,
// depending on the request method.
int TRV_HbkWebSrv::SaveReport(tagTRV_HTTP_WEB_DATA* webData)
{
    uint32_t id = 0;
    if (!GetUrlNumber(webData, "rid", &id)) {
        AddErrorMessage(webData, 200, 1, "Report ID is missing - %lu", 0ul);
        return 1;
    }
    // Copies taken under the lock. The report pointer must not be used after the block below,
    // because from then on another request may delete the report.
    uint32_t type = 0;
    std::string title;
    {
        std::lock_guard<std::recursive_mutex> guard(m_ReportManager->GetLock());
        TRV_HbkReport* report = nullptr;
        if (!m_ReportManager->GetReport(id, &report) || !report) {
            AddInfoMessage(webData, 200, 1, "Cannot load report - %lu", static_cast<unsigned long>(id));
            return 1;
        }
        type = report->GetType();
        title = report->GetReportTitle();
    }
    // Tested after the lock is released, on the copy, and for both the form and the post, so no
    // export task is created for a kind without a web page.
    if (!IsViewable(type)) {
        AddErrorMessage(webData, 200, 1, "TRV_HbkWebSrv::SaveReport: Invalid report type - %lu",
                        static_cast<unsigned long>(type));
        return 1;
    }
    return SaveReportOf(webData, id, type, title);
}

int TRV_HbkWebSrv::SaveReportOf(tagTRV_HTTP_WEB_DATA* webData, uint32_t reportId, uint32_t type,
                                const std::string& reportTitle)
{
    // Without a POST this draws the form. With one it gathers what the export needs, creates a web
    // task and sends the browser to that task's page. The report itself is not written here, so
    // the request does not wait for it.
    TRV_HttpPage& page = webData->Reply->Page;
    const std::string sid = Sid(webData);
    if (webData->Request->GetMethod() != TRV_HTTP_POST) {
        if (!page.OpenPage("Save Report"))
            return 0;
        AddPageHeader(webData);
        AddCaption(webData, "Save Report");
        page.AddString("<form method='POST' action='save_report?sid=%s&rid=%" PRIu32 "'>", sid.c_str(), reportId);
        AddTokenField(webData);
        page.AddString("<table border=0 padding=0 cellpadding=0 cellspacing=0 class='save_report'>");
        page.AddString("<tr><td style='padding-top: 8px;'>Report Title:</td><td style='padding-top: 8px;'>");
        // The form limits the title to 128 characters, but that holds only in the browser; the
        // post is limited again below, to 259 bytes.
        page.AddString("<input type='text' name='report_title' class='report_title' maxlength=128 value='%s'></td></tr>",
                       TRV_FormatHtmlString(reportTitle.c_str()).c_str());
        page.AddString("<tr><td>Report Format:</td><td><select name='report_format' class='report_format'>");
        for (const ExportFormat& format : kReportFormats)
            if (format.Text)
                page.AddString("<option value='%" PRIu32 "'>%s</option>", format.Value, format.Text);
        page.AddString("</select></td></tr>");
        page.AddString("</table>");
        CloseFormPage(webData, "Save");
        return 1;
    }
    if (!ValidatePostToken(webData, ""))
        return 1;
    std::string title;
    // An empty title is refused like a missing one, although the form starts with the report's own
    // title filled in.
    if (!GetPostText(webData, "report_title", &title, 259) || title.empty()) {
        AddErrorMessage(webData, 200, 1, "Cannot get report title.");
        return 1;
    }
    uint32_t formatValue = 0;
    std::string formatText;
    if (!webData->Request->GetPostField("report_format", &formatText)) {
        AddErrorMessage(webData, 200, 1, "Cannot get report format.");
        return 1;
    }
    formatValue = static_cast<uint32_t>(TRV_AtoUint64(formatText.c_str()));
    const ExportFormat* format = nullptr;
    // Only a number found in the table goes on, so the extension and the task's format come from
    // the table's row and not straight from the post.
    for (const ExportFormat& candidate : kReportFormats)
        if (candidate.Value == formatValue)
            format = &candidate;
    if (!format) {
        AddErrorMessage(webData, 200, 1, "Invalid report format - %lu", static_cast<unsigned long>(formatValue));
        return 1;
    }
    const time_t now = time(nullptr);
    struct tm local = {};
    localtime_r(&now, &local);
    char stem[200];
    // struct tm counts years from 1900 and months from 0, hence the additions. The zero-padded
    // widths give exactly eight and six digits, which SkipStamp requires when the file is asked
    // for later.
    snprintf(stem, sizeof(stem), "harbrook_report_%" PRIu32 "_%.4d%.2d%.2d_%.2d%.2d%.2d", reportId,
             local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    char reportsDir[TRV_MAX_PATH] = {};
    {
        // The configuration lock is released before the report manager's lock is taken, and that
        // one before the list lock: the three follow one another here and are never held together.
        std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
        // On failure the directory stays empty, and FreeReportFileName then compares the name with
        // those of the existing tasks alone.
        if (!m_UserConfig->BuildReportsDirName(reportsDir, sizeof(reportsDir)))
            reportsDir[0] = '\0';
    }
    int filterActive = 0;
    uint32_t filteredSets = 0;
    uint64_t filteredSpace = 0;
    {
        std::lock_guard<std::recursive_mutex> guard(m_ReportManager->GetLock());
        TRV_HbkReportDisplay* display = nullptr;
        // The filter set on the report's page lives in its display. Its limits are copied into the
        // task so that the export can follow what the page shows; without an active filter all
        // three values stay 0.
        if (m_ReportManager->GetReportDisplay(reportId, 0, &display) && display && display->IsFilterActive()) {
            filterActive = 1;
            filteredSpace = display->GetFilteredSpace();
            // Only kinds made of sets have a number of filtered sets; for the others it stays 0
            // while the filtered space is still passed on.
            if (TRV_ReportKindHas(type, TRV_RK_SETS))
                filteredSets = display->GetFilteredResults();
        }
    }
    // The name is chosen and taken by the task under the list's lock: two
    // exports started at once never write one file.
    std::lock_guard<std::recursive_mutex> listGuard(m_ListLock);
    const std::string fileName = FreeReportFileName(reportsDir, stem, TRV_HbkGetReportFileExt(format->Value));
    TRV_WebTask* task = nullptr;
    // The new task does not carry its file name yet, so the list lock must stay held until the
    // name is stored below; otherwise a second export could choose the same one.
    if (!AddWebTask(0, &task) || !task) {
        AddErrorMessage(webData, 200, 1, "Cannot add save report task.");
        return 1;
    }
    uint32_t taskId = 0;
    int started = 0;
    WithWebTask(task->GetTaskId(), [&](TRV_WebTask* found) {
        // Web tasks in this list are treated as TRV_WebTaskReport here and in FreeReportFileName.
        // Putting another class of task into the list would make both casts invalid.
        auto* save = static_cast<TRV_WebTaskReport*>(found);
        save->ReportId = reportId;
        TRV_StrnCpy(save->FileName, fileName.c_str(), sizeof(save->FileName));
        TRV_StrnCpy(save->ReportTitle, title.c_str(), sizeof(save->ReportTitle));
        save->ReportFormat = format->Value;
        save->FilterActive = filterActive;
        save->MaxFilteredSpace = filteredSpace;
        save->FilteredSets = filteredSets;
        taskId = save->GetTaskId();
        // Comes after all fields are filled, because the started export reads them.
        started = save->StartProcess();
    });
    // Still 0 when the task was not found and the function above did not run, as well as when the
    // start itself failed; both cases give the same answer.
    if (!started) {
        AddErrorMessage(webData, 200, 1, "Cannot start save report task.");
        return 1;
    }
    char address[200];
    snprintf(address, sizeof(address), "wtask?sid=%s&wt=%" PRIu32, sid.c_str(), taskId);
    return page.RedirectTo(address);
}

// Tries the plain name, then adds a counter: stem.pdf, stem_1.pdf, stem_2.pdf. A name is taken if
// the file exists or if a web task holds it, because a task that has just started may not have
// created its file yet. The caller must hold the list lock, since the task list is walked here.
std::string TRV_HbkWebSrv::FreeReportFileName(const std::string& reportsDir, const std::string& stem,
                                              const char* extension)
{
    for (uint32_t number = 0;; ++number) {
        std::string name = stem;
        if (number)
            name += "_" + std::to_string(number);
        name += std::string(".") + extension;
        char normal[260];
        // The checks and the result use the normalized name, the form that the tasks store, so
        // that the comparison with their names is exact.
        TRV_NormalizeFileName(name.c_str(), normal, sizeof(normal));
        bool taken = false;
        char path[TRV_MAX_PATH];
        if (!reportsDir.empty() && TRV_PathJoin(reportsDir.c_str(), normal, path, sizeof(path)) &&
            TRV_IsFileExists(path))
            taken = true;
        for (auto* node = m_WebTasks.GetHead(); node && !taken; node = node->m_Next)
            if (strcmp(static_cast<TRV_WebTaskReport*>(node->m_Item)->FileName, normal) == 0)
                taken = true;
        // The counter stops at 1000 so that the loop has an end; the name with that number is
        // returned without regard to whether it is taken.
        if (!taken || number >= 1000)
            return normal;
    }
}

namespace {

// Skips at least one digit (exactly count when count is not 0).
bool SkipDigits(const std::string& text, size_t* at, size_t count)
{
    // The position moves only on success. With a count of 8 and nine digits in the text, eight are
    // taken and the ninth is left for the next step, which expects an underscore and fails.
    size_t end = *at;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9' && (!count || end - *at < count))
        ++end;
    if (end == *at || (count && end - *at != count))
        return false;
    *at = end;
    return true;
}

bool SkipText(const std::string& text, size_t* at, const char* expected)
{
    const size_t length = strlen(expected);
    // At the end of the text the compared piece is shorter than the expected one, so the result is
    // unequal and nothing is read beyond the end. The position must not exceed the length, and it
    // cannot, as it moves only over text that matched.
    if (text.compare(*at, length, expected) != 0)
        return false;
    *at += length;
    return true;
}

// "_YYYYMMDD_HHMMSS" as the export names carry it.
bool SkipStamp(const std::string& text, size_t* at)
{
    // Stops at the first part that does not match, but the parts before it have already moved the
    // position. A caller that wants to try another form must start again from its own position.
    return SkipText(text, at, "_") && SkipDigits(text, at, 8) && SkipText(text, at, "_") && SkipDigits(text, at, 6);
}

}  // namespace

// Tells whether a name has the form of a file written by the exports here. It must follow the
// names made by SaveReportOf with FreeReportFileName and by SaveAnalysisReport: a change to either
// without one here leaves new files unrecognized.
int TRV_HbkWebSrv::IsExportedReportName(const std::string& name)
{
    // A saved report: "harbrook_report_<id>_<stamp>[_<n>].<format's extension>".
    size_t at = 0;
    if (SkipText(name, &at, "harbrook_report_") && SkipDigits(name, &at, 0) && SkipStamp(name, &at)) {
        // The counter is optional and is read with a copy of the position. If an underscore is not
        // followed by digits, the real position stays before it, and the test for the dot then
        // refuses the name.
        size_t number = at;
        if (SkipText(name, &number, "_") && SkipDigits(name, &number, 0))
            at = number;
        // The comparison runs to the end of the name, so anything after a known extension makes it
        // fail: "pdf" matches, "pdf.txt" does not.
        if (SkipText(name, &at, "."))
            for (const ExportFormat& format : kReportFormats)
                if (name.compare(at, std::string::npos, TRV_HbkGetReportFileExt(format.Value)) == 0)
                    return 1;
        return 0;
    }
    // A users or hosts analysis: "<report file prefix>_users_report_<stamp>.pdf".
    at = 0;
    // Starts from the beginning again, since the attempt above may have moved the position. The
    // prefix is the one configured now, so files saved under a different prefix no longer match.
    if (!SkipText(name, &at, m_Config->GetReportFilePrefix()))
        return 0;
    // A failed SkipText leaves the position alone, so the second word is tried at the same place
    // as the first.
    if (!SkipText(name, &at, "_users_report") && !SkipText(name, &at, "_hosts_report"))
        return 0;
    return SkipStamp(name, &at) && name.compare(at, std::string::npos, ".pdf") == 0 ? 1 : 0;
}

int TRV_HbkWebSrv::ShowCommandResults(tagTRV_HTTP_WEB_DATA* webData)
{
    // Leads from a command to the report of its last run. It answers in this order: the command is
    // unknown, its task is still running, its report can be shown, or there is nothing to show.
    uint32_t id = 0;
    TRV_CommandInfo info;
    if (!FindCommand(webData, &id, &info)) {
        AddErrorMessage(webData, 200, 1, "Invalid command ID - %lu", static_cast<unsigned long>(id));
        return 1;
    }
    char commandPage[200];
    snprintf(commandPage, sizeof(commandPage), "command?sid=%s&cid=%" PRIu32, Sid(webData).c_str(), info.GetId());
    TRV_TaskRef task;
    // Checked before the report is looked up, because the number stored in the command does not
    // belong to the run in progress. The message leads back to the command's page.
    if (FindCommandTask(info.GetTaskId(), &task) && IsRunningTaskStatus(task->GetStatus())) {
        AddMessage(webData, 200, "error_message", commandPage, "Please Wait, Operation In Progress ...");
        return 1;
    }
    // Gives up the task reference before the report manager's lock is taken, so the task is not
    // held while this request waits for that lock.
    task.Reset(nullptr);
    const uint32_t reportId = info.GetReportId();
    std::lock_guard<std::recursive_mutex> guard(m_ReportManager->GetLock());
    // A command that has no report and one whose report was deleted since both end in the same
    // message below.
    if (reportId != TRV_NO_ID && m_ReportManager->IsReportExists(reportId)) {
        TRV_HbkReport* report = nullptr;
        if (!m_ReportManager->GetReport(reportId, &report) || !report) {
            AddInfoMessage(webData, 200, 1, "Cannot access report - %lu", static_cast<unsigned long>(reportId));
            return 1;
        }
        // The page follows the command's kind through the kind of report it
        // makes: the command page offers "View Results" for no other.
        const TRV_ReportKind* kind = TRV_FindReportKindOfOperation(info.GetType());
        // The report's own kind is compared as well, because the page method is chosen by the
        // command's kind and would otherwise be given a report of another one.
        if (kind && IsViewable(kind->Type) && report->GetType() == kind->Type)
            return OpenReportOfType(webData, report, kind->Type, "");
        AddErrorMessage(webData, 200, 1, "TRV_HbkWebSrv::ShowCommandResults: Invalid command type - %lu",
                        static_cast<unsigned long>(info.GetType()));
        return 1;
    }
    AddMessage(webData, 200, "info_message", commandPage, "No results to display.");
    return 1;
}

// ---- hosts and users analysis

int TRV_HbkWebSrv::AnalyzeReports(tagTRV_HTTP_WEB_DATA* webData)
{
    // Without a view number in the address a new view is created and analyzed; with one, the
    // existing view is used again. The check box selections are kept in the view, so each post of
    // the analysis page changes the same view and draws it anew, or saves it as a document.
    if (!ReportsPost(webData, "AnalyzeReports"))
        return 1;
    uint32_t type = 0;
    uint32_t chartMode = 0;
    uint32_t submitMode = 0;
    GetPostNumber(webData, "reports_analysis_type", &type);
    GetPostNumber(webData, "analysis_chart_mode", &chartMode);
    GetPostNumber(webData, "submit_mode", &submitMode);
    if (chartMode > 3)
        chartMode = 0;
    // Matters only for a new view. The analysis page does not post the filter again, because its
    // view already holds the selected reports.
    const ListFilter filter = ReadListFilter(webData);
    std::lock_guard<std::recursive_mutex> guard(m_ReportManager->GetLock());
    TRV_HbkReportView* view = nullptr;
    uint32_t viewId = 0;
    if (GetUrlNumber(webData, "vid", &viewId)) {
        if (!m_ReportManager->GetReportView(viewId, &view) || !view) {
            AddErrorMessage(webData, 200, 1, "TRV_HbkWebSrv::AnalyzeReports: cannot access report view - %lu",
                            static_cast<unsigned long>(viewId));
            return 1;
        }
    } else {
        if (!m_ReportManager->AddReportView(TRV_REPORT_TYPE_DISK_SPACE, filter.Active, filter.Kind,
                                            TRV_REPORT_MATCH_EQUALS, filter.Value.c_str(), &view) ||
            !view) {
            AddErrorMessage(webData, 200, 1, "TRV_HbkWebSrv::AnalyzeReports: cannot create reports view");
            return 1;
        }
        // Only the newest views are kept: an older one is dropped, and a
        // page that still names it answers that the view is gone.
        const uint32_t newest = view->GetViewId();
        // With a limit of 10, creating view 25 deletes view 15 and leaves 16 to 25. The comparison
        // comes first because the numbers are unsigned: without it view 3 would wrap around to a
        // huge number.
        if (newest >= TRV_HBK_WEB_MAX_VIEWS)
            m_ReportManager->DeleteReportView(newest - TRV_HBK_WEB_MAX_VIEWS);
        // Done once, when the view is created. Later posts change only selections and read the
        // results gathered here.
        if (!view->AnalyzeReports(type == 1 ? TRV_REPORT_VIEW_USERS : TRV_REPORT_VIEW_HOSTS)) {
            AddErrorMessage(webData, 200, 1, "TRV_HbkWebSrv::AnalyzeReports: cannot analyze reports");
            return 1;
        }
    }
    // Counts the users in the view, not the checked ones, so clearing boxes on the page does not
    // lead to this message. The test for hosts below works the same way.
    if (type == 1 && view->GetUsers()->Count() < 2) {
        AddInfoMessage(webData, 200, 1, "There are not enough reports to perform the users analysis.<br><br>Analyze "
                                        "files owned by multiple users and try again.");
        return 1;
    }
    if (type == 0 && view->GetHosts()->Count() < 2) {
        AddInfoMessage(webData, 200, 1, "There are not enough reports to perform the hosts analysis.<br><br>Analyze "
                                        "multiple servers or NAS storage devices and try again.");
        return 1;
    }
    // The selections. Each check list posts a marker field with itself, so
    // that a list whose last box was unchecked (the browser sends none of
    // its boxes then) is cleared rather than left as it was.
    auto select = [webData](const char* field, auto* list, auto setter) {
        // The setter lets one routine serve four lists whose items store their selection
        // differently. The values are the node numbers AddCheckRow wrote into the boxes.
        const std::vector<std::string> values = webData->Request->GetPostValues(field);
        const std::string marker = std::string(field) + "_shown";
        std::string present;
        // Neither a value nor the marker means that the list was not on the form. The hosts page
        // has no user list, for example, so a post from it leaves the users' selection alone.
        if (values.empty() && !webData->Request->GetPostField(marker.c_str(), &present))
            return;
        // All items are cleared and then the posted ones set: with items 1, 2 and 3 and the posted
        // values 2 and 3, item 1 ends up off. A number that matches no item has no effect.
        for (auto* node = list->GetHead(); node; node = node->m_Next)
            setter(node->m_Item, false);
        for (const std::string& value : values) {
            uint64_t id = 0;
            if (!TRV_ParseUnsigned(value.c_str(), UINT32_MAX, &id))
                continue;
            for (auto* node = list->GetHead(); node; node = node->m_Next)
                if (node->m_Id == id)
                    setter(node->m_Item, true);
        }
    };
    // Applied before the branch on submit_mode, so that a saved document shows the selections
    // posted together with the Save button.
    select("selected_hosts", view->GetHosts(), [](TRV_HbkReportHost* item, bool on) { item->SetSelected(on); });
    select("selected_users", view->GetUsers(), [](TRV_HbkReportUser* item, bool on) { item->SetSelected(on); });
    select("selected_commands", view->GetLabels(),
           [](tagTRV_HBK_LABEL_INFO* item, bool on) { item->Selected = on ? 1 : 0; });
    select("selected_dirs", view->GetInputs(),
           [](tagTRV_HBK_INPUT_INFO* item, bool on) { item->Selected = on ? 1 : 0; });
    // The minimum counts above each test one type only; a number that is neither 0 nor 1 passes
    // both and is stopped here, before it reaches the chart or the document.
    if (type > 1) {
        AddErrorMessage(webData, 200, 1, "TRV_HbkWebSrv::AnalyzeReports: Invalid reports analysis type - %lu",
                        static_cast<unsigned long>(type));
        return 1;
    }
    // Mode 2 is the Save button. The check boxes post 1 and the chart select 3, and both simply
    // redraw the page with the new state.
    if (submitMode == 2)
        return SaveAnalysisReport(webData, view, type);
    return AnalyzeHostsOrUsers(webData, view, type, chartMode);
}

namespace {

// One check row of the analysis lists.
void AddCheckRow(TRV_HttpPage& page, uint32_t index, uint32_t count, const char* field, uint32_t id, bool selected,
                 const std::string& name)
{
    // The box's value is the node's number in its list and not its name, so the shortened name
    // shown beside it plays no part in finding the item again.
    page.AddString("<tr class='%s'><td><input type='checkbox' class='analysis_checkbox' name='%s' value='%" PRIu32
                   "'%s data-submit-mode='1'></td><td>%s</td></tr>",
                   TRV_HbkWebSrv::RowClass(index, count), field, id, selected ? " checked" : "",
                   TRV_FormatHtmlString(name.c_str()).c_str());
}

}  // namespace

// Writes the lists of commands and directories, which narrow the totals of both analyses. It must
// be called inside the analysis form, or the boxes would not be posted.
int TRV_HbkWebSrv::AddAnalysisFilters(tagTRV_HTTP_WEB_DATA* webData, TRV_HbkReportView* view)
{
    TRV_HttpPage& page = webData->Reply->Page;
    page.AddString("<table border=0 padding=0 cellpadding=0 cellspacing=0 class='analysis_filters'><tr>");
    page.AddString("<td valign=top>");
    page.AddString("<table border=0 padding=0 cellpadding=0 cellspacing=0 class='analysis_commands_header'>"
                   "<tr><th>Commands</th></tr></table>");
    page.AddString("<div class='analysis_commands'>");
    // The name must be that of the boxes with "_shown" added, because AnalyzeReports builds it
    // that way when it looks for the marker.
    page.AddString("<input type='hidden' name='selected_commands_shown' value='1'>");
    page.AddString("<table border=0 padding=0 cellpadding=0 cellspacing=0 class='analysis_commands'>");
    uint32_t index = 0;
    const uint32_t labels = view->GetLabels()->Count();
    for (auto* node = view->GetLabels()->GetHead(); node; node = node->m_Next, ++index)
        AddCheckRow(page, index, labels, "selected_commands", node->m_Id, node->m_Item->Selected,
                    ShortText(node->m_Item->Value, 32));
    page.AddString("</table></div></td>");
    page.AddString("<td valign=top>");
    page.AddString("<table border=0 padding=0 cellpadding=0 cellspacing=0 class='analysis_dirs_header'>"
                   "<tr><th>Directories</th></tr></table>");
    page.AddString("<div class='analysis_dirs'>");
    page.AddString("<input type='hidden' name='selected_dirs_shown' value='1'>");
    page.AddString("<table border=0 padding=0 cellpadding=0 cellspacing=0 class='analysis_dirs'>");
    index = 0;
    const uint32_t inputs = view->GetInputs()->Count();
    for (auto* node = view->GetInputs()->GetHead(); node; node = node->m_Next, ++index)
        AddCheckRow(page, index, inputs, "selected_dirs", node->m_Id, node->m_Item->Selected,
                    ShortText(node->m_Item->Description, 32));
    page.AddString("</table></div></td>");
    page.AddString("</tr></table>");
    return 1;
}

// The small form, 154 pixels high, is used when the hosts share their column with the user list;
// alone the list gets 441. Rows show the host name, while the chart prefers a display name when
// there is one.
int TRV_HbkWebSrv::AddAnalysisHosts(tagTRV_HTTP_WEB_DATA* webData, TRV_HbkReportView* view, int small)
{
    TRV_HttpPage& page = webData->Reply->Page;
    page.AddString("<table border=0 padding=0 cellpadding=0 cellspacing=0 class='analysis_hosts_header'>"
                   "<tr><th>Hosts</th></tr></table>");
    page.AddString("<div class='analysis_hosts' style='height: %upx;'>", small ? 154u : 441u);
    page.AddString("<input type='hidden' name='selected_hosts_shown' value='1'>");
    page.AddString("<table border=0 padding=0 cellpadding=0 cellspacing=0 class='analysis_hosts'>");
    uint32_t index = 0;
    const uint32_t count = view->GetHosts()->Count();
    for (auto* node = view->GetHosts()->GetHead(); node; node = node->m_Next, ++index)
        AddCheckRow(page, index, count, "selected_hosts", node->m_Id, node->m_Item->GetSelected(),
                    ShortText(node->m_Item->GetHostName(), 20));
    page.AddString("</table></div>");
    return 1;
}

// Only the users analysis has this list. As with the hosts, the rows show the plain user name even
// where the chart uses a display name.
int TRV_HbkWebSrv::AddAnalysisUsers(tagTRV_HTTP_WEB_DATA* webData, TRV_HbkReportView* view)
{
    TRV_HttpPage& page = webData->Reply->Page;
    page.AddString("<table border=0 padding=0 cellpadding=0 cellspacing=0 class='analysis_users_header'>"
                   "<tr><th>Users</th></tr></table>");
    page.AddString("<div class='analysis_users'>");
    page.AddString("<input type='hidden' name='selected_users_shown' value='1'>");
    page.AddString("<table border=0 padding=0 cellpadding=0 cellspacing=0 class='analysis_users'>");
    uint32_t index = 0;
    const uint32_t count = view->GetUsers()->Count();
    for (auto* node = view->GetUsers()->GetHead(); node; node = node->m_Next, ++index)
        AddCheckRow(page, index, count, "selected_users", node->m_Id, node->m_Item->GetSelected(),
                    ShortText(node->m_Item->GetUserName(), 20));
    page.AddString("</table></div>");
    return 1;
}

// Draws the interactive analysis page: the chart of the current selections with the lists and the
// toolbar in one form that posts back to the same view. The chart mode is not stored in the view;
// it travels with each post through the select.
int TRV_HbkWebSrv::AnalyzeHostsOrUsers(tagTRV_HTTP_WEB_DATA* webData, TRV_HbkReportView* view, uint32_t type,
                                       uint32_t chartMode)
{
    const bool users = type == 1;
    const char* per = users ? "User" : "Host";
    TRV_HbkChartList chart;
    BuildChartData(view, type, chartMode, &chart);
    TRV_HttpPage& page = webData->Reply->Page;
    // The scripts and the body attribute are given to the page before it is opened.
    AddChartScripts(webData, "updatePieChart");
    char title[100];
    // Modes 0 and 1 are the two forms of disk space, 2 and 3 the two forms of the file count, so
    // one comparison picks the title. Both formats must keep exactly one text argument.
    snprintf(title, sizeof(title), chartMode >= 2 ? "Number of Files Per %s" : "Disk Space Usage Per %s", per);
    if (!page.OpenPage(title))
        return 0;
    AddPageHeader(webData);
    AddCaption(webData, title);
    page.AddString("<table border=0 padding=0 cellpadding=0 cellspacing=0 class='analysis_results'><tr>");
    page.AddString("<td valign=top>");
    AddChartData(webData, users ? "users_chart" : "hosts_chart", chart);
    // Carries the view's number, so that the post finds the selections made so far. The form stays
    // open through both columns and the toolbar, because the lists and the chart select must be
    // posted together.
    page.AddString("<form method='POST' action='analyze_reports?sid=%s&vid=%" PRIu32 "'>", Sid(webData).c_str(),
                   view->GetViewId());
    AddTokenField(webData, "reports");
    page.AddString("<input type='hidden' name='reports_analysis_type' value='%" PRIu32 "'>", type);
    page.AddString("<input type='hidden' name='submit_mode' value='%u'>", 0u);
    AddAnalysisFilters(webData, view);
    page.AddString("</td>");
    page.AddString("<td valign=top>");
    if (users) {
        AddAnalysisUsers(webData, view);
        AddAnalysisHosts(webData, view, 1);
    } else {
        AddAnalysisHosts(webData, view, 0);
    }
    page.AddString("</td>");
    page.AddString("</tr></table>");
    page.AddString("<div class='toolbar'>");
    page.AddString("<input type='button' value='Save' data-submit-mode='2'>");
    page.AddString("<select class='analysis_chart_mode' name='analysis_chart_mode' data-submit-mode='3'>");
    const char* texts[] = {"Show Disk Space Usage Per %s", "Show Disk Space Usage Per %s (&#37)",
                           "Show Number of Files Per %s", "Show Number of Files Per %s (&#37)"};
    for (uint32_t value = 0; value < 4; ++value) {
        char text[100];
        snprintf(text, sizeof(text), texts[value], per);
        page.AddString("<option value='%" PRIu32 "'%s>%s</option>", value, value == chartMode ? " selected" : "", text);
    }
    page.AddString("</select>");
    CloseFormToolbar(webData, "Close", ("view_reports?sid=" + Sid(webData)).c_str());
    return 1;
}

namespace {

// Whether the input's directory is kept by the directory selection (an
// input no directory item names counts), and whether the report's label
// is a selected command (a label no item names adds nothing).
bool InputKept(TRV_HbkReportView* view, const TRV_HbkReportInput* input)
{
    // One unselected item with the same signature is enough to leave the input out. Inputs are
    // matched by signature, not by the description shown in the list.
    for (auto* node = view->GetInputs()->GetHead(); node; node = node->m_Next)
        if (strcmp(node->m_Item->Signature, input->GetInputSignature()) == 0 && !node->m_Item->Selected)
            return false;
    return true;
}

bool LabelSelected(TRV_HbkReportView* view, const TRV_HbkReportInfo* report)
{
    // The opposite rule to the directories: one selected item with this label is enough, and
    // without any the report is left out.
    for (auto* node = view->GetLabels()->GetHead(); node; node = node->m_Next)
        if (strcmp(node->m_Item->Value, report->GetLabel()) == 0 && node->m_Item->Selected)
            return true;
    return false;
}

}  // namespace

// For each selected host, adds up its inputs that pass the directory and command selections. An
// input counts with one report, its newest, so a directory analyzed three times is not added three
// times. A selected host with nothing left is still listed with 0; an unselected one is missing
// altogether.
int TRV_HbkWebSrv::CollectHostTotals(TRV_HbkReportView* view, uint32_t chartMode, TRV_HbkRawTotals* totals,
                                     uint64_t* sum)
{
    const bool files = chartMode == 2 || chartMode == 3;
    totals->clear();
    *sum = 0;
    for (auto* hostNode = view->GetHosts()->GetHead(); hostNode; hostNode = hostNode->m_Next) {
        TRV_HbkReportHost* host = hostNode->m_Item;
        if (!host->GetSelected())
            continue;
        uint64_t total = 0;
        for (auto* node = host->GetInputList()->GetHead(); node; node = node->m_Next) {
            if (!InputKept(view, node->m_Item))
                continue;
            const TRV_HbkReportInfo* report = node->m_Item->GetNewestReport();
            if (report && LabelSelected(view, report))
                total += files ? report->GetTotalFiles() : report->GetTotalSpace();
        }
        // The total is stored as a plain number even for the percent modes, since the shares need
        // the sum over all hosts, which is known only after the loop.
        totals->push_back({host->GetDisplayName()[0] ? host->GetDisplayName() : host->GetHostName(), total});
        *sum += total;
    }
    return 1;
}

// Adds up what each selected user owns in the newest user lists of the selected hosts. The same
// user on several hosts is one entry: 3 GB on one host and 2 GB on another give 5 GB.
int TRV_HbkWebSrv::CollectUserTotals(TRV_HbkReportView* view, uint32_t chartMode, TRV_HbkRawTotals* totals,
                                     uint64_t* sum)
{
    const bool files = chartMode == 2 || chartMode == 3;
    totals->clear();
    *sum = 0;
    // Both vectors run parallel to the view's user list, with the position in the list as index.
    // The list must not change during this method, which the report manager's lock held by the
    // caller ensures.
    std::vector<uint64_t> userFiles(view->GetUsers()->Count(), 0);
    std::vector<uint64_t> userSpace(view->GetUsers()->Count(), 0);
    for (auto* hostNode = view->GetHosts()->GetHead(); hostNode; hostNode = hostNode->m_Next) {
        if (!hostNode->m_Item->GetSelected())
            continue;
        for (auto* node = hostNode->m_Item->GetInputList()->GetHead(); node; node = node->m_Next) {
            TRV_HbkReportInput* input = node->m_Item;
            // The user list may come from another report than the input's newest one, so the label
            // is checked on the report that the list names. Inputs without a user list add
            // nothing.
            const TRV_UserList* users = input->GetNewestUsers();
            if (!users || !InputKept(view, input))
                continue;
            TRV_HbkReportInfo* report = nullptr;
            if (!input->GetReports()->GetItem(users->GetReportId(), &report) || !report ||
                !LabelSelected(view, report))
                continue;
            for (auto* userNode = users->GetHead(); userNode; userNode = userNode->m_Next) {
                uint32_t index = 0;
                // The index advances for unselected users too, or the sums would move to the wrong
                // position. Users are matched by their exact name, not by their display name.
                for (auto* item = view->GetUsers()->GetHead(); item; item = item->m_Next, ++index) {
                    if (item->m_Item->GetSelected() &&
                        strcmp(item->m_Item->GetUserName(), userNode->m_Item->GetUserName()) == 0) {
                        userFiles[index] += userNode->m_Item->GetTotalFiles();
                        userSpace[index] += userNode->m_Item->GetTotalSpace();
                    }
                }
            }
        }
    }
    uint32_t index = 0;
    // Walks the list in the same order as above, so the index again fits the vectors.
    for (auto* item = view->GetUsers()->GetHead(); item; item = item->m_Next, ++index) {
        if (!item->m_Item->GetSelected())
            continue;
        const uint64_t total = files ? userFiles[index] : userSpace[index];
        const char* name = item->m_Item->GetDisplayName()[0] ? item->m_Item->GetDisplayName()
                                                               : item->m_Item->GetUserName();
        totals->push_back({name, total});
        *sum += total;
    }
    return 1;
}

// Turns the totals into chart entries with a share and a label. An unsupported type returns 0 and
// leaves the given list untouched.
int TRV_HbkWebSrv::BuildChartData(TRV_HbkReportView* view, uint32_t type, uint32_t chartMode, TRV_HbkChartList* list)
{
    TRV_HbkRawTotals totals;
    uint64_t sum = 0;
    if (type == 0) {
        CollectHostTotals(view, chartMode, &totals, &sum);
    } else if (type == 1) {
        CollectUserTotals(view, chartMode, &totals, &sum);
    } else {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkWebSrv::BuildChartData: unsupported analysis type - %lu",
                   static_cast<unsigned long>(type));
        return 0;
    }
    list->clear();
    for (const auto& [name, total] : totals) {
        tagTRV_HBK_CHART_ITEM item;
        // Totals of 300 and 100 give 75 and 25 percent. When nothing is selected or everything is
        // empty the sum is 0, and the test avoids dividing by it. The share is computed in every
        // mode, as the pie is drawn from it; the mode affects only the label.
        item.Percent = total && sum ? static_cast<double>(total) / static_cast<double>(sum) * 100.0 : 0.0;
        char label[600];
        TRV_HbkReportView::BuildChartLabel(name.c_str(), chartMode, total, item.Percent, label, sizeof(label));
        item.Label = label;
        list->push_back(item);
    }
    return 1;
}

// Writes the analysis as a PDF document with two pies. It reports its own failures to the log and
// returns 0; the reply to the browser is left to the caller. The view's current selections apply
// to both charts.
int TRV_HbkWebSrv::DoSaveAnalysisReport(TRV_HbkReportView* view, uint32_t type, const char* path)
{
    const bool users = type == 1;
    const char* member = users ? "DoSaveAnalysisReportUsers" : "DoSaveAnalysisReportHosts";
    const char* per = users ? "User" : "Host";
    const char* product = m_Config->GetProductName();
    TRV_PdfDocument document;
    char text[400];
    snprintf(text, sizeof(text), "%s %s Analysis Report", product, users ? "Users" : "Hosts");
    document.SetHeaderLeft(text);
    char date[64] = {};
    TRV_GetDateStringEx("-", date, sizeof(date));
    document.SetHeaderRight(date);
    document.SetFooterLeft(product);
    document.SetFooterRight(m_Config->GetReportVendorInfo());
    std::string font = "DejaVu Sans";
    std::string caption = "DejaVu Sans";
    {
        // Just the two names are read under the lock, into strings of this method; an empty
        // setting keeps the default font.
        std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
        if (*m_UserConfig->GetDefaultFont())
            font = m_UserConfig->GetDefaultFont();
        if (*m_UserConfig->GetCaptionFont())
            caption = m_UserConfig->GetCaptionFont();
    }
    snprintf(text, sizeof(text), "Disk Space Usage Per %s", per);
    if (!document.Init(0, text, product,
                       "Harbrook, Disk Space Analysis, File Classification, Duplicate Files Finder", font.c_str(),
                       caption.c_str())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkWebSrv::%s: Cannot init PDF document.", member);
        return 0;
    }
    // The disk space chart, then the file count chart; entries of no
    // space or no files are left out of their chart.
    const struct {
        // The plain modes 0 and 2 are used, as the collecting methods give the same raw totals for
        // the percent modes 1 and 3.
        uint32_t Mode;
        const char* Title;
        uint32_t Kind;
    } charts[] = {{0, "Disk Space Usage Per %s", TRV_PDF_CHART_SPACE}, {2, "Number of Files Per %s", TRV_PDF_CHART_FILES}};
    for (const auto& chart : charts) {
        TRV_HbkRawTotals totals;
        uint64_t sum = 0;
        if (users)
            CollectUserTotals(view, chart.Mode, &totals, &sum);
        else
            CollectHostTotals(view, chart.Mode, &totals, &sum);
        snprintf(text, sizeof(text), chart.Title, per);
        // The pie is built from raw totals instead of the shares of BuildChartData. The next one
        // is begun only after this one was closed successfully.
        TRV_PdfPieChart pie(&document, text, chart.Kind, 0, 0);
        for (const auto& [name, total] : totals)
            if (total && !pie.AddValue(name.c_str(), static_cast<double>(total), 0))
                return 0;
        if (!pie.Close()) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkWebSrv::%s: Cannot close PDF chart", member);
            return 0;
        }
    }
    const TRV_ReportStoreGuard store = [&] {
        std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
        return TRV_ReportStoreGuard(m_UserConfig);
    }();
    std::string refusal;
    // Checked immediately before writing: a path the guard refuses is logged with the guard's
    // reason, and no file is created.
    if (!store.Allows(path, &refusal)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s", refusal.c_str());
        return 0;
    }
    uint32_t error = 0;
    if (!document.Save(path, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkWebSrv::%s: Cannot save PDF document - %s", member, path);
        return 0;
    }
    return 1;
}

// Unlike the export of a single report, the document is written during the request itself and not
// by a web task, so the page below can link to a finished file.
int TRV_HbkWebSrv::SaveAnalysisReport(tagTRV_HTTP_WEB_DATA* webData, TRV_HbkReportView* view, uint32_t type)
{
    const bool users = type == 1;
    char directory[TRV_MAX_PATH] = {};
    {
        // The block releases the lock before DoSaveAnalysisReport is called, which takes it again.
        // It is a plain mutex, so holding it any longer would make this thread wait for itself.
        std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
        if (!m_UserConfig->BuildReportsDirName(directory, sizeof(directory)))
            return 0;
    }
    const time_t now = time(nullptr);
    struct tm local = {};
    localtime_r(&now, &local);
    char name[260];
    // IsExportedReportName takes this name apart again; the prefix, the word, the fixed digit
    // widths of the stamp and the extension all have to agree with it.
    snprintf(name, sizeof(name), "%s_%s_report_%.4d%.2d%.2d_%.2d%.2d%.2d.pdf", m_Config->GetReportFilePrefix(),
             users ? "users" : "hosts", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
             local.tm_min, local.tm_sec);
    char path[TRV_MAX_PATH];
    if (!TRV_PathJoin(directory, name, path, sizeof(path)))
        return 0;
    // The file is written before the page is opened, so a failure can still be answered with an
    // error page and a link appears only to a file that was saved.
    if (!DoSaveAnalysisReport(view, type, path)) {
        AddErrorMessage(webData, 200, 1,
                        users ? "TRV_HbkWebSrv::SaveAnalysisReportUsers: cannot save users analysis report file"
                              : "TRV_HbkWebSrv::SaveAnalysisReportHosts: cannot save hosts analysis report file");
        return 1;
    }
    const char* title = users ? "Users Analysis Report" : "Hosts Analysis Report";
    TRV_HttpPage& page = webData->Reply->Page;
    if (!page.OpenPage(title))
        return 0;
    AddPageHeader(webData);
    page.AddString("<table border=0 padding=0 cellpadding=0 cellspacing=0 class='dialog'>");
    page.AddString("<tr><th>%s</th></tr>", title);
    // In the address the name is encoded for the URL first and then escaped for the attribute; the
    // visible text needs only the escaping.
    page.AddString("<tr><td><center><a href='reports/%s?sid=%s'>%s</a></center></td></tr>",
                   TRV_FormatHtmlString(TRV_UrlEncode(name).c_str()).c_str(), Sid(webData).c_str(),
                   TRV_FormatHtmlString(name).c_str());
    page.AddString("</table>");
    page.AddString("<div class='toolbar'>");
    AddBackButton(webData, "Close");
    page.AddString("</div>");
    AddPageFooter(webData);
    return 1;
}
