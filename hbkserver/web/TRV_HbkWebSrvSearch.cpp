// The stored file search report: the results in the columns the user chose
// (a page of rows at a time), the category filters over them, the
// properties of one result and the choice of columns.
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "config/TRV_HbkConfigUser.h"
#include "reports/TRV_HbkPathHash.h"
#include "reportstore/TRV_HbkNames.h"
#include "reportstore/TRV_HbkReportDisplay.h"
#include "reportstore/TRV_HbkReportManager.h"
#include "records/TRV_Categories.h"
#include "search/TRV_SearchClassifier.h"
#include "search/TRV_SearchFilePool.h"
#include "search/TRV_SearchFilter.h"
#include "search/TRV_SearchReport.h"
#include "common/TRV_HbkDateTime.h"
#include "common/TRV_HbkDescrTables.h"
#include "reports/TRV_UserList.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"
#include "web/TRV_HbkWebSrv.h"
#include "xml/TRV_XmlEscape.h"

namespace {

// Rows of one results page: the report keeps up to 100000 results, which a
// browser cannot take in one table.
constexpr uint32_t kRowsPerPage = 500;

struct ResultColumn {
    uint32_t Bit;
    const char* Heading;
    const char* Choice;
};
const ResultColumn kColumns[] = {
    {1, "Name", "Search Result Name"},
    {2, "Directory", "Search Result Directory"},
    {4, "Size", "Search Result Size"},
    {8, "Created", "Search Result Creation Date"},
    {16, "Modified", "Search Result Last Modification Date"},
    {32, "Accessed", "Search Result Last Access Date"},
    {64, "User Name", "Search Result User Name"},
    {128, "Attributes", "Search Result Attributes"},
    {256, "Rule Name", "Search Result Rule Name"},
    {512, "Rule Data", "Search Result Rule Data"},
};

std::string OwnerName(const TRV_SearchReport* report, uint32_t userId)
{
    if (!userId)
        return "NA";
    for (auto* node = report->GetOwnerList()->GetHead(); node; node = node->m_Next)
        if (node->m_Item && node->m_Item->GetUserId() == userId)
            return node->m_Item->GetUserName();
    return "NA";
}

std::string DirectoryOf(const TRV_SearchReport* report, const tagTRV_FILE_FIND_RESULT* result)
{
    const char* path = report->GetPathHash()->GetPath(result->DirId);
    return path ? path : "";
}

std::string DateTime(uint64_t time, uint32_t format)
{
    char text[128] = {};
    TRV_HbkBuildDateTimeString(time, format, text, sizeof(text));
    return text;
}

// The text of one cell, escaped and cut to 259 characters.
std::string Cell(const std::string& text)
{
    return TRV_FormatHtmlString(TRV_HbkWebSrv::ShortText(text.c_str(), 259).c_str());
}

int SearchCategories(TRV_HbkReportDisplay* display, TRV_SearchReport* report, TRV_HbkCategories** categories)
{
    TRV_SearchClassifier classifier(display->GetConfig(), display->GetUserConfig(), display->GetProfile(), nullptr);
    auto run = [display, report](TRV_CategoryClassifier* c, uint32_t mode) {
        return static_cast<TRV_SearchClassifier*>(c)->DoClassify(report, mode, display->GetCategoryPool());
    };
    return display->GetCategories(&classifier, run, 0, categories);
}

}  // namespace

int TRV_HbkWebSrv::OpenReportSearch(tagTRV_HTTP_WEB_DATA* webData, TRV_HbkReport* report)
{
    return ViewReportSearch(webData, report, report->GetReportId(), ReturnPage(webData).c_str());
}

int TRV_HbkWebSrv::ViewReportSearch(tagTRV_HTTP_WEB_DATA* webData, TRV_HbkReport* report, uint32_t reportId,
                                    const char* back)
{
    auto* search = static_cast<TRV_SearchReport*>(report);
    const std::string sid = Sid(webData);
    TRV_SearchFilter filter(m_Config, m_UserConfig, m_Params);
    uint32_t columns = 0;
    uint32_t dateFormat = 0;
    {
        std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
        columns = m_UserConfig->GetSearchColumns();
        dateFormat = m_UserConfig->GetReportsDateFormat();
    }
    TRV_HbkReportDisplay* display = nullptr;
    if (!ReportDisplayOf(webData, reportId, 1, &display))
        return 1;
    const auto categoriesOf = [display, search](TRV_HbkCategories** categories) {
        return SearchCategories(display, search, categories);
    };
    if (webData->Request->GetMethod() == TRV_HTTP_POST && !ApplyCategoryFilter(webData, display, categoriesOf))
        return 1;
    uint32_t count = search->GetResultCount();
    uint64_t space = search->GetResultsSpace();
    const int filterActive = display->IsFilterActive();
    if (filterActive) {
        filter.DoFilter(search, display->GetFilterMode(), display->GetFileFilter(), display->GetRuleFilter());
        display->SetFilteredResults(filter.GetFilteredResults());
        display->SetFilteredSpace(filter.GetFilteredSpace());
        count = filter.GetFilteredResults();
        space = filter.GetFilteredSpace();
    }
    TRV_HttpPage& page = webData->Reply->Page;
    const std::string label = report->GetLabel();
    if (count == 0) {
        if (!page.OpenPage(label.c_str()))
            return 0;
        AddPageHeader(webData);
        AddCaption(webData, TRV_FormatHtmlString(label.c_str()).c_str());
        AddInfoMessage(webData, 20, 1, "No Search Results To Display");
        return 1;
    }
    for (uint32_t bit = 1024; bit <= 32768; bit <<= 1) {
        if (columns & bit) {
            AddErrorMessage(webData, 200, 1, "TRV_HbkWebSrv::ViewReportSearch: invalid search results column - %lu",
                            static_cast<unsigned long>(bit));
            return 1;
        }
    }
    uint32_t pageIndex = 0;
    GetUrlNumber(webData, "page", &pageIndex);
    const uint32_t pages = (count + kRowsPerPage - 1) / kRowsPerPage;
    if (pageIndex >= pages)
        pageIndex = pages - 1;
    char spaceText[64];
    TRV_FormatSize(space, spaceText, sizeof(spaceText));
    char summary[200];
    snprintf(summary, sizeof(summary), "%" PRIu32 " Result%s, %s%s", count, count == 1 ? "" : "s", spaceText,
             filterActive ? " - Filter Active" : "");
    const std::string title = label + " - " + summary;
    if (!page.OpenPage(title.c_str()))
        return 0;
    AddPageHeader(webData);
    AddCaption(webData, TRV_FormatHtmlString(title.c_str()).c_str());
    page.AddString("<div class='search_results'>");
    page.AddString("<table border=0 padding=0 cellpadding=0 cellspacing=0 class='search_results'>");
    page.AddString("<tr>");
    for (const ResultColumn& column : kColumns)
        if (columns & column.Bit)
            page.AddString("<th>%s</th>", column.Heading);
    page.AddString("</tr>");
    const uint32_t first = pageIndex * kRowsPerPage;
    const uint32_t rowsHere = count - first < kRowsPerPage ? count - first : kRowsPerPage;
    uint32_t matched = 0;
    uint32_t written = 0;
    const uint32_t total = search->GetResultCount();
    for (uint32_t index = 0; index < total && written < rowsHere; ++index) {
        tagTRV_FILE_FIND_RESULT* result = nullptr;
        if (!search->GetResult(index, &result) || !result || !result->Name)
            continue;
        if (filterActive && !result->Selected)
            continue;
        if (matched++ < first)
            continue;
        std::string row = "<tr class='" + std::string(RowClass(written, rowsHere)) + "'>";
        for (const ResultColumn& column : kColumns) {
            if (!(columns & column.Bit))
                continue;
            std::string text;
            switch (column.Bit) {
            case 1: {
                char link[200];
                snprintf(link, sizeof(link), "search_result?sid=%s&rid=%" PRIu32 "&result=%" PRIu32, sid.c_str(),
                         reportId, index);
                text = "<a href='" + TRV_FormatHtmlString(link) + "'>" +
                       TRV_FormatHtmlString(ShortText(result->Name, 30).c_str()) + "</a>";
                break;
            }
            case 2:
                text = Cell(ShortText(DirectoryOf(search, result).c_str(), 42));
                break;
            case 4: {
                char size[64];
                TRV_FormatSize(result->Size, size, sizeof(size));
                text = size;
                break;
            }
            case 8:
                text = Cell(DateTime(result->CreationTime, dateFormat));
                break;
            case 16:
                text = Cell(DateTime(result->ModificationTime, dateFormat));
                break;
            case 32:
                text = Cell(DateTime(result->AccessTime, dateFormat));
                break;
            case 64:
                text = Cell(OwnerName(search, result->UserId));
                break;
            case 128: {
                char attributes[64] = {};
                TRV_BuildFileAttributesString(result->Attributes, attributes, sizeof(attributes));
                text = Cell(attributes);
                break;
            }
            case 256:
                text = Cell(result->RuleName && *result->RuleName ? result->RuleName : "NA");
                break;
            case 512:
                text = Cell(result->MatchData && *result->MatchData ? result->MatchData : "NA");
                break;
            }
            row += "<td>" + text + "</td>";
        }
        row += "</tr>";
        page.AddText(row);
        ++written;
    }
    page.AddString("</table>");
    page.AddString("</div>");
    char address[300];
    if (pages > 1) {
        page.AddString("<div class='toolbar'>");
        if (pageIndex > 0) {
            snprintf(address, sizeof(address), "view_report?sid=%s&rid=%" PRIu32 "&page=%" PRIu32, sid.c_str(),
                     reportId, pageIndex - 1);
            AddButton(webData, "Previous", address);
        }
        page.AddString("<span class='page_number'>Results %" PRIu32 " - %" PRIu32 " of %" PRIu32 "</span>", first + 1,
                       first + rowsHere, count);
        if (pageIndex + 1 < pages) {
            snprintf(address, sizeof(address), "view_report?sid=%s&rid=%" PRIu32 "&page=%" PRIu32, sid.c_str(),
                     reportId, pageIndex + 1);
            AddButton(webData, "Next", address);
        }
        page.AddString("</div>");
    }
    page.AddString("<form method='POST' action='view_report?sid=%s&rid=%" PRIu32 "'>", sid.c_str(), reportId);
    AddTokenField(webData);
    page.AddString("<input type='hidden' name='submit_mode' value='%u'>", 0u);
    TRV_HbkCategories* categories = nullptr;
    if (categoriesOf(&categories) && categories)
        AddCategoryTable(webData, display, categories, 0, total);
    snprintf(address, sizeof(address), "save_report?sid=%s&rid=%" PRIu32, sid.c_str(), reportId);
    const std::vector<std::pair<std::string, std::string>> before = {{"Save Report", address}};
    snprintf(address, sizeof(address), "report_details?sid=%s&rid=%" PRIu32, sid.c_str(), reportId);
    std::vector<std::pair<std::string, std::string>> after = {{"Properties", address}};
    snprintf(address, sizeof(address), "search_columns?sid=%s&rid=%" PRIu32, sid.c_str(), reportId);
    after.push_back({"View", address});
    after.push_back({"Close", std::string(back) + "?sid=" + sid});
    AddFilterControl(webData, display->GetFilterMode(), 1, before, after);
    page.AddString("</form>");
    AddPageFooter(webData);
    return 1;
}

int TRV_HbkWebSrv::ViewSearchResult(tagTRV_HTTP_WEB_DATA* webData)
{
    uint32_t reportId = 0;
    if (!GetUrlNumber(webData, "rid", &reportId)) {
        AddErrorMessage(webData, 200, 1, "TRV_HbkWebSrv::ViewSearchResult: Report ID is missing.");
        return 1;
    }
    std::lock_guard<std::recursive_mutex> guard(m_ReportManager->GetLock());
    TRV_HbkReport* report = nullptr;
    if (!m_ReportManager->GetReport(reportId, &report) || !report) {
        AddErrorMessage(webData, 200, 1, "TRV_HbkWebSrv::ViewSearchResult: Cannot access report - %lu",
                        static_cast<unsigned long>(reportId));
        return 1;
    }
    if (report->GetType() != TRV_REPORT_TYPE_SEARCH) {
        AddErrorMessage(webData, 200, 1, "TRV_HbkWebSrv::ViewSearchResult: Invalid report type - %lu",
                        static_cast<unsigned long>(report->GetType()));
        return 1;
    }
    auto* search = static_cast<TRV_SearchReport*>(report);
    uint32_t index = 0;
    if (!GetUrlNumber(webData, "result", &index)) {
        AddErrorMessage(webData, 200, 1, "TRV_HbkWebSrv::ViewSearchResult: Result index is missing.");
        return 1;
    }
    tagTRV_FILE_FIND_RESULT* result = nullptr;
    if (!search->GetResult(index, &result) || !result) {
        AddErrorMessage(webData, 200, 1, "TRV_HbkWebSrv::ViewSearchResult: Cannot access result %lu in report %lu",
                        static_cast<unsigned long>(index), static_cast<unsigned long>(reportId));
        return 1;
    }
    if (!result->Name) {
        AddErrorMessage(webData, 200, 1,
                        "TRV_HbkWebSrv::ViewSearchResult: Invalid file name in result %lu in report %lu",
                        static_cast<unsigned long>(index), static_cast<unsigned long>(reportId));
        return 1;
    }
    uint32_t dateFormat = 0;
    {
        std::lock_guard<std::mutex> userGuard(m_UserConfig->GetLock());
        dateFormat = m_UserConfig->GetReportsDateFormat();
    }
    const char* title = "Search Result Properties";
    TRV_HttpPage& page = webData->Reply->Page;
    if (!page.OpenPage(title))
        return 0;
    AddPageHeader(webData);
    AddCaption(webData, title);
    page.AddString("<table border=0 padding=0 cellpadding=0 cellspacing=0 class='results' style='width: 600px;'>");
    page.AddString("<tr><th width=120>Property</th><th>Value</th></tr>");
    page.AddString("<tr><td>Name:</td><td>%s</td></tr>", TRV_FormatHtmlString(result->Name).c_str());
    page.AddString("<tr><td>Directory:</td><td>%s</td></tr>",
                   TRV_FormatHtmlString(DirectoryOf(search, result).c_str()).c_str());
    if (result->Size < 1024) {
        page.AddString("<tr><td>Size:</td><td>%" PRIu64 " Bytes</td></tr>", result->Size);
    } else {
        char size[64];
        TRV_FormatSize(result->Size, size, sizeof(size));
        page.AddString("<tr><td>Size:</td><td>%s (%" PRIu64 " Bytes)</td></tr>", size, result->Size);
    }
    const struct {
        const char* Label;
        uint64_t Time;
    } times[] = {{"Created", result->CreationTime}, {"Modified", result->ModificationTime},
                 {"Accessed", result->AccessTime}};
    for (const auto& time : times)
        page.AddString("<tr><td>%s:</td><td>%s</td></tr>", time.Label,
                       TRV_FormatHtmlString(DateTime(time.Time, dateFormat).c_str()).c_str());
    page.AddString("<tr><td>User Name:</td><td>%s</td></tr>",
                   TRV_FormatHtmlString(OwnerName(search, result->UserId).c_str()).c_str());
    char attributes[64] = {};
    TRV_BuildFileAttributesString(result->Attributes, attributes, sizeof(attributes));
    page.AddString("<tr><td>Attributes:</td><td>%s</td></tr>", TRV_FormatHtmlString(attributes).c_str());
    if (result->RuleName && *result->RuleName)
        page.AddString("<tr><td>Rule Name:</td><td>%s</td></tr>", TRV_FormatHtmlString(result->RuleName).c_str());
    if (result->MatchData && *result->MatchData)
        page.AddString("<tr><td>Rule Data:</td><td>%s</td></tr>", TRV_FormatHtmlString(result->MatchData).c_str());
    page.AddString("</table>");
    page.AddString("<div class='toolbar'>");
    AddBackButton(webData, "Close");
    page.AddString("</div>");
    AddPageFooter(webData);
    return 1;
}

int TRV_HbkWebSrv::SelectSearchColumns(tagTRV_HTTP_WEB_DATA* webData)
{
    uint32_t reportId = 0;
    if (!GetUrlNumber(webData, "rid", &reportId)) {
        AddErrorMessage(webData, 200, 1, "Report ID is missing - %lu", 0ul);
        return 1;
    }
    const std::string sid = Sid(webData);
    TRV_HttpPage& page = webData->Reply->Page;
    if (webData->Request->GetMethod() != TRV_HTTP_POST) {
        uint32_t columns = 0;
        {
            std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
            columns = m_UserConfig->GetSearchColumns();
        }
        const char* title = "Select Search Results Columns";
        if (!page.OpenPage(title))
            return 0;
        AddPageHeader(webData);
        AddCaption(webData, title);
        page.AddString("<form name='search_columns' method='POST' action='search_columns?sid=%s&rid=%" PRIu32 "'>",
                       sid.c_str(), reportId);
        AddTokenField(webData);
        page.AddString("<table border=0 padding=0 cellpadding=0 cellspacing=0 class='results'>");
        page.AddString("<tr><th>Search Results Columns</th></tr>");
        const uint32_t count = sizeof(kColumns) / sizeof(kColumns[0]);
        for (uint32_t i = 0; i < count; ++i) {
            const char* rowClass = i == 0 ? " class='fr'" : i + 1 == count ? " class='lr'" : "";
            page.AddString("<tr%s><td><input type='checkbox' class='cenable' name='cols' value='%" PRIu32
                           "'%s> %s</td></tr>",
                           rowClass, kColumns[i].Bit, columns & kColumns[i].Bit ? " checked" : "",
                           kColumns[i].Choice);
        }
        page.AddString("</table>");
        page.AddString("<div class='toolbar'>");
        page.AddString("<input id='submit_button' type=submit value='Save'>");
        CloseFormToolbar(webData);
        return 1;
    }
    if (!ValidatePostToken(webData, ""))
        return 1;
    uint32_t mask = 0;
    for (const std::string& value : webData->Request->GetPostValues("cols")) {
        uint64_t bit = 0;
        if (TRV_ParseUnsigned(value.c_str(), 0xFFFF, &bit))
            for (const ResultColumn& column : kColumns)
                if (column.Bit == bit)
                    mask |= column.Bit;
    }
    if (!mask) {
        AddInfoMessage(webData, 200, 1, "Select at least one column to display.");
        return 1;
    }
    {
        std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
        m_UserConfig->SetSearchColumns(mask | 1 | 2);
    }
    char address[200];
    snprintf(address, sizeof(address), "view_report?sid=%s&rid=%" PRIu32, sid.c_str(), reportId);
    return page.RedirectTo(address);
}
