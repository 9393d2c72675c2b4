// The duplicate results pages: a stored duplicates report with its sets and
// category filters, one set with its files, the choice of the original and
// of the removal action per set or for all sets, and the removal itself,
// which runs as a task of the task manager (the duplicates engine's action
// executor, which re-checks each copy against its original before it acts)
// and is followed on the task's progress page.
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "config/TRV_HbkConfigUser.h"
#include "core/TRV_Reporter.h"
#include "dup/TRV_DupActionProc.h"
#include "dup/TRV_DupFile.h"
#include "dup/TRV_DupFilter.h"
#include "dup/TRV_DupReport.h"
#include "dup/TRV_DupSet.h"
#include "dup/export/TRV_DupExportFrame.h"
#include "engine/TRV_HbkProcessManager.h"
#include "reports/TRV_HbkPathHash.h"
#include "reportstore/TRV_HbkReportDisplay.h"
#include "reportstore/TRV_HbkReportManager.h"
#include "common/TRV_HbkDescrTables.h"
#include "records/TRV_Categories.h"
#include "service/TRV_HarbrookCtrl.h"
#include "tasks/TRV_Task.h"
#include "tasks/TRV_TaskManager.h"
#include "tasks/TRV_TaskRef.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"
#include "text/TRV_UrlEscape.h"
#include "web/TRV_HbkWebSrv.h"
#include "xml/TRV_XmlEscape.h"

namespace {

// The most sets a report page lists.
constexpr uint32_t kMaxShownSets = 1000;
// The action type that ClearDupRemovalActions gives a set. Cast to int32_t it is -1, and it
// matches no entry of kActions.
constexpr uint32_t kNoAction = 0xFFFFFFFF;

// Value is the number the form posts and the set stores; Text is what the user reads in the list.
struct ActionOption {
    uint32_t Value;
    const char* Text;
};
// The order here is the order of the list on the page, not that of the numbers. Entries may be
// moved freely, but a changed number would alter the meaning of the action type held by a set.
// Values 3 and 5 are also named in NeedsDestination.
const ActionOption kActions[] = {{1, "Replace With Shortcuts"}, {6, "Replace With Hard Links"},
                                 {3, "Move To Directory"},      {4, "Compress Duplicates"},
                                 {5, "Compress and Move To"},   {2, "Delete Duplicates"}};

// These are the two actions of kActions that move files. A further action that needs a directory
// has to be added here too, or a form without one would be accepted for it.
bool NeedsDestination(uint32_t type)
{
    return type == 3 || type == 5;
}

// Falls back to the first file of the set when no original has been chosen. The list page and the
// set page both use this, so they name the same file as the original.
TRV_DupFile* OriginalOf(TRV_DupSet* set)
{
    if (set->GetOriginalFile())
        return set->GetOriginalFile();
    TRV_DupFile* first = nullptr;
    set->GetFileList()->GetHeadItem(&first);
    return first;
}

// A file holds only the id of its folder, so the path comes from the report's path hash. A null
// file gives an empty string, because the buffer starts zeroed.
std::string FullName(const TRV_DupReport* report, const TRV_DupFile* file)
{
    char name[TRV_MAX_PATH] = {};
    if (file)
        report->GetPathHash()->BuildFullName(file->GetPathId(), file->GetName(), name, sizeof(name));
    return name;
}

// The description is built with the path hash, which belongs to the report, so the set alone is
// not enough.
std::string ActionText(const TRV_DupReport* report, const TRV_DupSet* set)
{
    char text[TRV_MAX_PATH] = {};
    set->BuildActionTypeDescr(report->GetPathHash(), text, sizeof(text));
    return text;
}

// Scales a value to a bar of at most full pixels. The ratio is capped at 1, so a value above the
// scale cannot overrun the column, and a zero scale returns before the division. Bar(50, 200, 74)
// gives 18, as 18.5 is truncated.
uint32_t Bar(uint64_t value, uint64_t scale, uint32_t full)
{
    if (!value || !scale)
        return 0;
    const double ratio = static_cast<double>(value) / static_cast<double>(scale);
    return static_cast<uint32_t>((ratio > 1.0 ? 1.0 : ratio) * full);
}

}  // namespace

// The checks that open the set pages: the report (a duplicates report) and,
// when asked, the set of "id". 0 with the answer written.
int TRV_HbkWebSrv::FindDupSet(tagTRV_HTTP_WEB_DATA* webData, const char* member, TRV_DupReport** report,
                              TRV_DupSet** set, uint32_t* reportId)
{
    // The callers in this file take the report manager's lock before calling and hold it while
    // they use the results, since the report and the set are handed out as pointers and not as
    // copies. The report id is also returned, for the links they build.
    if (!GetUrlNumber(webData, "rid", reportId)) {
        AddErrorMessage(webData, 200, 1, "Report ID is missing.");
        return 0;
    }
    TRV_HbkReport* found = nullptr;
    if (!m_ReportManager->GetReport(*reportId, &found) || !found) {
        AddErrorMessage(webData, 200, 1, "Cannot access report - %lu", static_cast<unsigned long>(*reportId));
        return 0;
    }
    // This test is what makes the cast below valid. The member name only serves the error text, to
    // show which page was asked for.
    if (found->GetType() != TRV_REPORT_TYPE_DUPLICATES) {
        AddErrorMessage(webData, 200, 1, "TRV_HbkWebSrv::%s: Invalid report type - %lu", member,
                        static_cast<unsigned long>(found->GetType()));
        return 0;
    }
    *report = static_cast<TRV_DupReport*>(found);
    // Pages that act on the whole report pass null for the set and need no id in the address.
    if (!set)
        return 1;
    uint32_t setId = 0;
    if (!GetUrlNumber(webData, "id", &setId)) {
        AddErrorMessage(webData, 200, 1, "Set ID is missing.");
        return 0;
    }
    // A linear search by set id that steps over null entries.
    for (auto* node = (*report)->GetSetList()->GetHead(); node; node = node->m_Next) {
        if (node->m_Item && node->m_Item->GetSetId() == setId) {
            *set = node->m_Item;
            return 1;
        }
    }
    AddErrorMessage(webData, 200, 1, "Cannot access dup set - %lu", static_cast<unsigned long>(setId));
    return 0;
}

// The string made by ReturnPage lasts until ViewReportDup returns, so the pointer to its text is
// valid for the whole call.
int TRV_HbkWebSrv::OpenReportDup(tagTRV_HTTP_WEB_DATA* webData, TRV_HbkReport* report)
{
    return ViewReportDup(webData, report, report->GetReportId(), ReturnPage(webData).c_str());
}

// Draws the report for a GET and also for a POST, which first changes the category filter and then
// shows the result in the same answer. The report must be a duplicates report, as the cast is not
// checked here.
int TRV_HbkWebSrv::ViewReportDup(tagTRV_HTTP_WEB_DATA* webData, TRV_HbkReport* report, uint32_t reportId,
                                 const char* back)
{
    auto* dup = static_cast<TRV_DupReport*>(report);
    const std::string sid = Sid(webData);
    TRV_DupFilter filter(m_Config, m_UserConfig, m_Params);
    TRV_HbkReportDisplay* display = nullptr;
    if (!ReportDisplayOf(webData, reportId, 1, &display))
        return 1;
    // The filter change and the category table below both get their categories through this
    // lambda, so they work on the same ones.
    const auto categoriesOf = [display, dup](TRV_HbkCategories** categories) {
        return display->GetCategories(dup, 0, categories);
    };
    // Has to run before the filter state is read below, or the page would still show the previous
    // filter.
    if (webData->Request->GetMethod() == TRV_HTTP_POST && !ApplyCategoryFilter(webData, display, categoriesOf))
        return 1;
    uint32_t count = dup->GetSetCount();
    uint64_t scale = 0;
    const int filterActive = display->IsFilterActive();
    if (filterActive) {
        // DoFilter works out which sets match, and the row loop and the pages that set or clear
        // actions then test this with IsFiltered. The match count and the largest matched space
        // are also stored in the display.
        filter.DoFilter(dup, display->GetFileFilter());
        display->SetFilteredResults(filter.GetMatchedSets());
        display->SetFilteredSpace(filter.GetMaxMatchedSpace());
        count = filter.GetMatchedSets();
        scale = filter.GetMaxMatchedSpace();
    }
    // With 2500 matching sets, shown is 1000, and countText is built from both numbers.
    const uint32_t shown = count > kMaxShownSets ? kMaxShownSets : count;
    // A page cut at its limit says of how many, as the report files do.
    const std::string countText = TRV_DupExportFrame::SetCount(shown, count);
    TRV_HttpPage& page = webData->Reply->Page;
    const std::string label = TRV_FormatHtmlString(report->GetLabel());
    // Covers both a report without sets and a filter that matches none. Past this point shown is
    // at least 1, which the row class logic relies on.
    if (count == 0) {
        if (!page.OpenPage(report->GetLabel()))
            return 0;
        AddPageHeader(webData);
        AddCaption(webData, label.c_str());
        AddInfoMessage(webData, 20, 1, "No Duplicate Files To Display");
        return 1;
    }
    char title[600];
    snprintf(title, sizeof(title), "%s - %s Duplicate Files Set%s%s", report->GetLabel(), countText.c_str(),
             shown == 1 ? "" : "s", filterActive ? " - Filter Active" : "");
    if (!page.OpenPage(title))
        return 0;
    AddPageHeader(webData);
    AddCaption(webData, TRV_FormatHtmlString(title).c_str());
    page.AddString("<table border=0 padding=0 cellpadding=0 cellspacing=0 class='dup_sets_header'>");
    page.AddString("<tr><th style='padding: 0px;' width=28></th><th>Original File</th><th width=200>Action</th>"
                   "<th width=100>Duplicates</th><th width=84>Disk Space</th><th width=116></th></tr>");
    page.AddString("</table>");
    page.AddString("<div class='dup_sets'>");
    page.AddString("<table border=0 padding=0 cellpadding=0 cellspacing=0 class='dup_sets'>");
    // The bars are scaled to the largest set shown (never to a set of no
    // space, which would divide by zero).
    if (!filterActive) {
        // Counts only the sets that the row loop would also accept, so the scale comes from the
        // sets listed and not from larger ones beyond the limit. With a filter active, the scale
        // was already set to the largest matched space.
        uint32_t seen = 0;
        for (auto* node = dup->GetSetList()->GetHead(); node && seen < shown; node = node->m_Next) {
            if (!node->m_Item || !node->m_Item->GetFileCount())
                continue;
            ++seen;
            if (node->m_Item->GetDiskSpace() > scale)
                scale = node->m_Item->GetDiskSpace();
        }
    }
    // Counts rows written rather than sets visited, so a skipped set neither uses up the limit nor
    // shifts the row classes.
    uint32_t row = 0;
    char address[TRV_MAX_PATH + 200];
    for (auto* node = dup->GetSetList()->GetHead(); node && row < shown; node = node->m_Next) {
        TRV_DupSet* set = node->m_Item;
        // Leaving out sets without files also protects the subtraction below: a file count of 0
        // minus 1 would wrap to 4294967295.
        if (!set || (filterActive && !set->IsFiltered()) || !set->GetFileCount())
            continue;
        const bool first = row == 0;
        // The class depends on the row's place: three rows get fr, nr and lr, and a single row
        // gets qrp.
        const char* rowClass = first ? (shown == 1 ? "qrp" : "fr") : (row + 1 == shown ? "lr" : "nr");
        char space[64];
        TRV_FormatSize(set->GetDiskSpace(), space, sizeof(space));
        // The duplicates of the set: its files but the original, as the
        // utility counts them.
        const uint32_t duplicates = set->GetFileCount() - 1;
        snprintf(address, sizeof(address), "view_dup_set?sid=%s&rid=%" PRIu32 "&id=%" PRIu32, sid.c_str(), reportId,
                 set->GetSetId());
        // Column widths are written on the first row only. The icon tells whether the set has
        // files selected, and the names are shortened before they are escaped so that no entity is
        // cut.
        page.AddString("<tr class='%s'><td style='text-align: center;'%s><img align=top src='resources/%s'></td>"
                       "<td><a href='%s'>%s</a></td><td%s>%s</td><td%s>%" PRIu32 "</td><td%s>%s</td><td%s><div "
                       "class='pbar' style='width: %" PRIu32 "px;'></div></td></tr>",
                       rowClass, first ? " width=28" : "",
                       set->GetSelectedFileCount() ? "dupset_sel_16px.png" : "dupset_16px.png",
                       TRV_FormatHtmlString(address).c_str(),
                       TRV_FormatHtmlString(ShortText(FullName(dup, OriginalOf(set)).c_str(), 50).c_str()).c_str(),
                       first ? " width=200" : "",
                       TRV_FormatHtmlString(ShortText(ActionText(dup, set).c_str(), 24).c_str()).c_str(),
                       first ? " width=100" : "", duplicates, first ? " width=100" : "", space,
                       first ? " width=84" : "", Bar(set->GetDiskSpace(), scale, 74));
        ++row;
    }
    page.AddString("</table>");
    page.AddString("</div>");
    // Posts back to this same report, where ApplyCategoryFilter handles the submission at the top
    // of this function.
    page.AddString("<form method='POST' action='view_report?sid=%s&rid=%" PRIu32 "'>", sid.c_str(), reportId);
    AddTokenField(webData);
    page.AddString("<input type='hidden' name='submit_mode' value='%u'>", 0u);
    TRV_HbkCategories* categories = nullptr;
    if (categoriesOf(&categories) && categories)
        AddCategoryTable(webData, display, categories, 1, categories->GetTotalSpace());
    std::vector<std::pair<std::string, std::string>> before;
    // The pairs hold strings, so each push copies the text and the buffer can be refilled for the
    // next address.
    snprintf(address, sizeof(address), "save_report?sid=%s&rid=%" PRIu32, sid.c_str(), reportId);
    before.push_back({"Save Report", address});
    snprintf(address, sizeof(address), "select_dup_removal_actions?sid=%s&rid=%" PRIu32, sid.c_str(), reportId);
    before.push_back({"Select Actions", address});
    snprintf(address, sizeof(address), "execute_dup_removal_actions?sid=%s&rid=%" PRIu32, sid.c_str(), reportId);
    before.push_back({"Execute Actions", address});
    snprintf(address, sizeof(address), "report_details?sid=%s&rid=%" PRIu32, sid.c_str(), reportId);
    const std::vector<std::pair<std::string, std::string>> after = {{"Properties", address},
                                                                    {"Close", std::string(back) + "?sid=" + sid}};
    AddFilterControl(webData, display->GetFilterMode(), 0, before, after);
    page.AddString("</form>");
    AddPageFooter(webData);
    return 1;
}

// The report manager's lock is held until the page is complete, because the set and its files are
// read throughout.
int TRV_HbkWebSrv::ViewDupSet(tagTRV_HTTP_WEB_DATA* webData)
{
    std::lock_guard<std::recursive_mutex> guard(m_ReportManager->GetLock());
    TRV_DupReport* report = nullptr;
    TRV_DupSet* set = nullptr;
    uint32_t reportId = 0;
    if (!FindDupSet(webData, "ViewDupSet", &report, &set, &reportId))
        return 1;
    const std::string sid = Sid(webData);
    char space[64];
    TRV_FormatSize(set->GetDiskSpace(), space, sizeof(space));
    char caption[600];
    // This count includes the original, while the Duplicates column of the report page leaves it
    // out: a set of 3 files shows 3 here and 2 there.
    snprintf(caption, sizeof(caption), "%" PRIu32 " Duplicate Files, %s Disk Space, Removal Action - %s",
             set->GetFileCount(), space, ShortText(ActionText(report, set).c_str(), 48).c_str());
    char title[600];
    snprintf(title, sizeof(title), "%s - Duplicate Files Set", report->GetLabel());
    TRV_HttpPage& page = webData->Reply->Page;
    if (!page.OpenPage(title))
        return 0;
    AddPageHeader(webData);
    AddCaption(webData, TRV_FormatHtmlString(caption).c_str());
    page.AddString("<table border=0 padding=0 cellpadding=0 cellspacing=0 class='dup_set'>");
    page.AddString("<tr><th width=28></th><th>Duplicate Files</th><th width=120>File Size</th>"
                   "<th width=168>Last Modified</th></tr>");
    // Uses the same fallback as the report page, so the mark for the original falls on the file
    // whose name was listed there.
    const TRV_DupFile* original = OriginalOf(set);
    const uint32_t count = set->GetFileCount();
    uint32_t index = 0;
    char fileSize[64];
    // The size is kept per set, so it is formatted once and repeated on each row.
    TRV_FormatSize(set->GetFileSize(), fileSize, sizeof(fileSize));
    uint32_t dateFormat = 0;
    {
        // Taken inside the report manager's lock and released once the format is read. Code that
        // needs both locks must keep this order, as taking them the other way round could deadlock
        // with this page.
        std::lock_guard<std::mutex> userGuard(m_UserConfig->GetLock());
        dateFormat = m_UserConfig->GetReportsDateFormat();
    }
    for (auto* node = set->GetFileList()->GetHead(); node; node = node->m_Next, ++index) {
        const TRV_DupFile* file = node->m_Item;
        std::string mark;
        // The comparison is by pointer, so it marks one entry of the list even if two files share
        // a name.
        if (file == original) {
            mark = "<img title='Original File' align=top src='resources/lock_16px.png'>";
        } else {
            // Choosing the original changes the set: a small form that posts
            // with the session's token.
            char token[260] = {};
            // The token goes into this form by hand because the form is built as text for a table
            // cell and not written directly to the page.
            BuildPostToken(webData, token, sizeof(token), "");
            char form[1000];
            snprintf(form, sizeof(form),
                     "<form class='post_link' method='POST' action='set_dup_original_file?sid=%s&rid=%" PRIu32
                     "&id=%" PRIu32 "&fid=%" PRIu32 "'><input type=hidden name='token' value='%s'><button "
                     "type=submit class='link' id='original_%" PRIu32 "'><img title='Set As Original File' "
                     "align=top src='resources/dupfile_16px.png'></button></form>",
                     sid.c_str(), reportId, set->GetSetId(), file->GetFileId(), token, file->GetFileId());
            mark = form;
        }
        char date[128] = {};
        TRV_FormatDateTimeString(file->GetModificationDate(), dateFormat, date, sizeof(date));
        // The mark is finished markup and goes in as it is, while the file name is shortened and
        // then escaped.
        page.AddString("<tr class='%s'><td style='text-align: center;'>%s</td><td>%s</td><td>%s</td><td>%s</td></tr>",
                       RowClass(index, count), mark.c_str(),
                       TRV_FormatHtmlString(ShortText(FullName(report, file).c_str(), 80).c_str()).c_str(), fileSize,
                       date);
    }
    page.AddString("</table>");
    page.AddString("<div class='toolbar'>");
    char address[300];
    snprintf(address, sizeof(address), "set_dup_removal_action?sid=%s&rid=%" PRIu32 "&id=%" PRIu32, sid.c_str(),
             reportId, set->GetSetId());
    AddButton(webData, "Select Removal Action", address);
    snprintf(address, sizeof(address), "view_report?sid=%s&rid=%" PRIu32, sid.c_str(), reportId);
    AddButton(webData, "Close", address);
    page.AddString("</div>");
    AddPageFooter(webData);
    return 1;
}

// Changes the set only on a POST with a valid token. Any other method is sent back to the set page
// with nothing changed.
int TRV_HbkWebSrv::SetDupOriginalFile(tagTRV_HTTP_WEB_DATA* webData)
{
    std::lock_guard<std::recursive_mutex> guard(m_ReportManager->GetLock());
    TRV_DupReport* report = nullptr;
    TRV_DupSet* set = nullptr;
    uint32_t reportId = 0;
    if (!FindDupSet(webData, "SetDupOriginalFile", &report, &set, &reportId))
        return 1;
    uint32_t fileId = 0;
    if (!GetUrlNumber(webData, "fid", &fileId)) {
        AddErrorMessage(webData, 200, 1, "File ID is missing.");
        return 1;
    }
    TRV_DupFile* file = nullptr;
    // The file is looked up within this set, so the id of a file from another set is not accepted
    // as the original.
    if (!set->GetFile(fileId, &file) || !file) {
        AddErrorMessage(webData, 200, 1, "Cannot access dup set - %lu", static_cast<unsigned long>(set->GetSetId()));
        return 1;
    }
    char address[300];
    // Built before the method test because the refused GET and the completed change both return to
    // this page.
    snprintf(address, sizeof(address), "view_dup_set?sid=%s&rid=%" PRIu32 "&id=%" PRIu32, Sid(webData).c_str(),
             reportId, set->GetSetId());
    // A change of the set: only a POST with the session's token.
    if (webData->Request->GetMethod() != TRV_HTTP_POST)
        return webData->Reply->Page.RedirectTo(address);
    if (!ValidatePostToken(webData, ""))
        return 1;
    // The pointer and the id describe the same choice and must be changed together.
    set->SetOriginalFile(file);
    set->SetOriginalFileId(fileId);
    // The original is never one of the copies to remove.
    file->SetSelected(0);
    return webData->Reply->Page.RedirectTo(address);
}

// Writes the opening of the form, the token and the two fields, and leaves the form open: the
// caller adds the buttons and closes it. With withValues at 0 the type and value are ignored and
// no option is marked.
void TRV_HbkWebSrv::AddRemovalActionForm(tagTRV_HTTP_WEB_DATA* webData, const char* action, int withValues,
                                         uint32_t type, const char* value)
{
    TRV_HttpPage& page = webData->Reply->Page;
    page.AddString("<form method='POST' action='%s'>", TRV_FormatHtmlString(action).c_str());
    AddTokenField(webData);
    page.AddString("<table border=0 padding=0 cellpadding=0 cellspacing=0 class='set_dup_removal_action'>");
    page.AddString("<tr><td>Removal Action:</td><td><select id='action_type' name='action_type' "
                   "class='dup_action_select' data-call='actionTypeChanged'>");
    // A set whose action was cleared has type 4294967295 after the cast, which matches no entry.
    // No option is then marked, and a browser shows the first one.
    for (const ActionOption& option : kActions)
        page.AddString("<option value='%" PRIu32 "'%s>%s</option>", option.Value,
                       withValues && option.Value == type ? " selected" : "", option.Text);
    page.AddString("</select></td></tr>");
    page.AddString("<tr><td>Destination Directory:</td><td>");
    if (withValues)
        page.AddString("<input type='text' id='action_value' name='action_value' class='dup_action_entry' "
                       "maxlength='%u' value='%s'>",
                       4096u, TRV_FormatHtmlString(value).c_str());
    else
        page.AddString("<input type='text' id='action_value' name='action_value' class='dup_action_entry' "
                       "maxlength='%u'>",
                       4096u);
    page.AddString("</td></tr>");
    page.AddString("</table>");
}

// Shows or stores the action of a single set. The lock is held across both, since the form is
// filled from the set's current action and directory.
int TRV_HbkWebSrv::SetDupRemovalAction(tagTRV_HTTP_WEB_DATA* webData)
{
    std::lock_guard<std::recursive_mutex> guard(m_ReportManager->GetLock());
    TRV_DupReport* report = nullptr;
    TRV_DupSet* set = nullptr;
    uint32_t reportId = 0;
    if (!FindDupSet(webData, "SetDupRemovalAction", &report, &set, &reportId))
        return 1;
    const std::string sid = Sid(webData);
    char address[300];
    TRV_HttpPage& page = webData->Reply->Page;
    if (webData->Request->GetMethod() != TRV_HTTP_POST) {
        const char* title = "Select Duplicate Files Removal Action";
        // The script and the body tag are given before OpenPage, since both belong to parts of the
        // page that come before its content. The onload call runs the same function as a change of
        // the list, so the page starts in step with the selected action.
        page.AddScript("resources/dup_removal_action.js");
        page.SetBodyTags("data-onload='actionTypeChanged'");
        if (!page.OpenPage(title))
            return 0;
        AddPageHeader(webData);
        AddCaption(webData, title);
        snprintf(address, sizeof(address), "set_dup_removal_action?sid=%s&rid=%" PRIu32 "&id=%" PRIu32, sid.c_str(),
                 reportId, set->GetSetId());
        AddRemovalActionForm(webData, address, 1, static_cast<uint32_t>(set->GetActionType()), set->GetActionValue());
        CloseFormPage(webData, "Select");
        return 1;
    }
    if (!ValidatePostToken(webData, ""))
        return 1;
    uint32_t type = 0;
    std::string value;
    const int typePosted = GetPostNumber(webData, "action_type", &type);
    const int valuePosted = GetPostText(webData, "action_value", &value, 4095);
    // A field that was not posted keeps the set's current value, and the destination check below
    // judges the combined result. Posting action 3 without the directory field is accepted if the
    // set already has a directory.
    const uint32_t newType = typePosted ? type : static_cast<uint32_t>(set->GetActionType());
    const std::string newValue = valuePosted ? value : std::string(set->GetActionValue());
    // A move without its destination changes nothing (the set keeps the
    // action it had, rather than one that cannot run).
    if (NeedsDestination(newType) && newValue.empty()) {
        AddInfoMessage(webData, 200, 1, "%s", TRV_MSG_WEB_NO_DESTINATION);
        return 1;
    }
    set->SetActionType(static_cast<int32_t>(newType));
    set->SetActionValue(newValue.c_str());
    snprintf(address, sizeof(address), "view_dup_set?sid=%s&rid=%" PRIu32 "&id=%" PRIu32, sid.c_str(), reportId,
             set->GetSetId());
    return page.RedirectTo(address);
}

// Gives one action and directory to many sets at once: the sets that match while a filter is
// active, otherwise the whole report. The page also offers the opposite step, which
// ClearDupRemovalActions carries out.
int TRV_HbkWebSrv::SelectDupRemovalActions(tagTRV_HTTP_WEB_DATA* webData)
{
    std::lock_guard<std::recursive_mutex> guard(m_ReportManager->GetLock());
    TRV_DupReport* report = nullptr;
    uint32_t reportId = 0;
    TRV_HbkReportDisplay* display = nullptr;
    // The order matters: FindDupSet fills reportId, which ReportDisplayOf then needs, and a
    // failure of the first skips the second.
    if (!FindDupSet(webData, "SelectDupRemovalActions", &report, nullptr, &reportId) ||
        !ReportDisplayOf(webData, reportId, 0, &display))
        return 1;
    const std::string sid = Sid(webData);
    char address[300];
    TRV_HttpPage& page = webData->Reply->Page;
    if (webData->Request->GetMethod() != TRV_HTTP_POST) {
        const char* title = "Select Duplicate Files Removal Actions";
        page.AddScript("resources/dup_removal_action.js");
        page.SetBodyTags("data-onload='actionTypeChanged'");
        if (!page.OpenPage(title))
            return 0;
        AddPageHeader(webData);
        AddCaption(webData, title);
        snprintf(address, sizeof(address), "select_dup_removal_actions?sid=%s&rid=%" PRIu32, sid.c_str(), reportId);
        // The sets may hold different actions, so the form starts without a current value.
        AddRemovalActionForm(webData, address, 0, 0, "");
        page.AddString("<div class='toolbar'>");
        page.AddString("<input type=submit value='Select'>");
        page.AddString("</div>");
        // The form has to end here because the Clear link below is a form of its own, and HTML
        // does not allow one inside another.
        page.AddString("</form>");
        // Clearing changes every set: its own small form with the token.
        snprintf(address, sizeof(address), "clear_dup_removal_actions?sid=%s&rid=%" PRIu32, sid.c_str(), reportId);
        page.AddString("<div class='toolbar'>");
        AddPostLink(webData, address, "<span class='button'>Clear</span>", "clear_actions");
        AddBackButton(webData, "Cancel");
        page.AddString("</div>");
        AddPageFooter(webData);
        return 1;
    }
    if (!ValidatePostToken(webData, ""))
        return 1;
    uint32_t type = 0;
    std::string value;
    GetPostNumber(webData, "action_type", &type);
    GetPostText(webData, "action_value", &value, 4095);
    // Checked before the loop, so a missing directory leaves the whole report as it was instead of
    // stopping partway.
    if (NeedsDestination(type) && value.empty()) {
        AddInfoMessage(webData, 200, 1, "%s", TRV_MSG_WEB_NO_DESTINATION);
        return 1;
    }
    // Uses the match marks left by the filter run of the report page. If 3 of 10 sets match, only
    // those 3 are changed and the rest keep their actions.
    const int onlyFiltered = display->IsFilterActive();
    for (auto* node = report->GetSetList()->GetHead(); node; node = node->m_Next) {
        TRV_DupSet* set = node->m_Item;
        if (!set || (onlyFiltered && !set->IsFiltered()))
            continue;
        set->SetActionType(static_cast<int32_t>(type));
        set->SetActionValue(value.c_str());
        // Choosing an action also selects files in the set. ExecuteDupRemovalActions goes by the
        // selection, and with none it stops at its first message.
        set->SelectNewestDuplicates();
    }
    snprintf(address, sizeof(address), "view_report?sid=%s&rid=%" PRIu32, sid.c_str(), reportId);
    return page.RedirectTo(address);
}

// Undoes what SelectDupRemovalActions does, under the same filter rule: with a filter active, sets
// that do not match keep their action and selection.
int TRV_HbkWebSrv::ClearDupRemovalActions(tagTRV_HTTP_WEB_DATA* webData)
{
    std::lock_guard<std::recursive_mutex> guard(m_ReportManager->GetLock());
    TRV_DupReport* report = nullptr;
    uint32_t reportId = 0;
    TRV_HbkReportDisplay* display = nullptr;
    if (!FindDupSet(webData, "ClearDupRemovalActions", &report, nullptr, &reportId) ||
        !ReportDisplayOf(webData, reportId, 0, &display))
        return 1;
    char address[300];
    snprintf(address, sizeof(address), "view_report?sid=%s&rid=%" PRIu32, Sid(webData).c_str(), reportId);
    if (webData->Request->GetMethod() != TRV_HTTP_POST)
        return webData->Reply->Page.RedirectTo(address);
    if (!ValidatePostToken(webData, ""))
        return 1;
    const int onlyFiltered = display->IsFilterActive();
    for (auto* node = report->GetSetList()->GetHead(); node; node = node->m_Next) {
        TRV_DupSet* set = node->m_Item;
        if (!set || (onlyFiltered && !set->IsFiltered()))
            continue;
        // The action, its directory and the selection are reset together, so no selected file is
        // left in a set that has no action.
        set->SetActionType(static_cast<int32_t>(kNoAction));
        set->SetActionValue("");
        set->UnselectAll();
    }
    return webData->Reply->Page.RedirectTo(address);
}

// Asks for confirmation on a GET, and on a POST starts the removal as a task and leads to its
// page. A unique_lock is used because the lock has to be released before the function ends.
int TRV_HbkWebSrv::ExecuteDupRemovalActions(tagTRV_HTTP_WEB_DATA* webData)
{
    std::unique_lock<std::recursive_mutex> guard(m_ReportManager->GetLock());
    TRV_DupReport* report = nullptr;
    uint32_t reportId = 0;
    if (!FindDupSet(webData, "ExecuteDupRemovalActions", &report, nullptr, &reportId))
        return 1;
    // Selections are made set by set, so the report's totals are brought up to date before they
    // are tested and shown. This runs for the POST as well, since the selection may have changed
    // after the confirmation page was written.
    report->UpdateSelectedCounters();
    if (!report->GetSelectedFiles()) {
        AddInfoMessage(webData, 200, 1, "No duplicate files removal actions selected.");
        return 1;
    }
    const std::string sid = Sid(webData);
    TRV_HttpPage& page = webData->Reply->Page;
    if (webData->Request->GetMethod() != TRV_HTTP_POST) {
        const char* title = "Remove Duplicate Files";
        if (!page.OpenPage(title))
            return 0;
        AddPageHeader(webData);
        page.AddString("<form method='POST' action='execute_dup_removal_actions?sid=%s&rid=%" PRIu32 "'>", sid.c_str(),
                       reportId);
        AddTokenField(webData);
        page.AddString("<table border=0 padding=0 cellpadding=0 cellspacing=0 class='dialog' style='width: 520px;' >");
        page.AddString("<tr><th>%s</th></tr>", title);
        page.AddString("<tr><td><table border=0 padding=0 cellpadding=0 cellspacing=0 class='dialog_data'>");
        char space[64];
        TRV_FormatSize(report->GetSelectedSpace(), space, sizeof(space));
        page.AddString("<tr><td><center><b>%" PRIu32 " Duplicate File%s, %s Selected For Removal</b></center></td></tr>",
                       report->GetSelectedFiles(), report->GetSelectedFiles() == 1 ? "" : "s", space);
        page.AddString("<tr><td>There will be no way to restore removed duplicate files. Are you sure you would like "
                       "to remove the selected duplicate files?</td></tr>");
        page.AddString("</table></td></tr>");
        page.AddString("</table>");
        CloseFormPage(webData, "Remove");
        return 1;
    }
    if (!ValidatePostToken(webData, ""))
        return 1;
    // The display holds filter counts worked out before the removal, so it is dropped once the
    // token has been accepted.
    m_ReportManager->DeleteReportDisplay(reportId);
    // The executor takes its own copy of the selection and the report's
    // inputs; each copy is re-checked against its original (content and
    // state) and removed only after its link, move or compressed copy exists.
    auto* removal = new (std::nothrow) TRV_DupActionProc(m_Config, m_UserConfig, m_Params);
    // The nothrow form gives null instead of an exception, so the null test must come first. Init
    // reads the report and therefore runs while the lock is still held.
    if (!removal || !removal->IsObjectValid() || !removal->Init(report)) {
        if (removal)
            removal->Destroy();
        AddErrorMessage(webData, 200, 1, "Cannot start the duplicate files removal task.");
        return 1;
    }
    // The label is copied into the name before the unlock, because the report must not be used
    // afterwards.
    const std::string name = std::string(report->GetLabel()) + " - Duplicate Files Removal";
    // Released before the task is started, so the task manager does not work under the report
    // lock. Nothing below this line touches the report.
    guard.unlock();
    TRV_TaskRef task;
    // Until the start succeeds, the removal object belongs to this function, which must destroy it
    // on failure. A start that reports success but yields no task is treated as a failure too.
    if (!m_TaskManager->StartTask(TRV_TASK_TYPE_DUPLICATES_REMOVAL, removal, name.c_str(), 1, TRV_NO_ID, 0, nullptr,
                                  &task, TRV_NO_ID) ||
        !task) {
        removal->Destroy();
        AddErrorMessage(webData, 200, 1, "Cannot start the duplicate files removal task.");
        return 1;
    }
    // The task belongs to the task manager now; its id is given once the
    // manager has taken it.
    uint32_t taskId = TRV_NO_ID;
    // A failure here must not destroy the removal object, since the task that now owns it may be
    // using it.
    if (!m_Ctrl->TakeTaskId(task, &taskId)) {
        AddErrorMessage(webData, 200, 1, "Cannot start the duplicate files removal task.");
        return 1;
    }
    TRV_REPORT(TRV_LEVEL_INFO, "Start Duplicate Files Removal Task (TaskId=%lu)", static_cast<unsigned long>(taskId));
    char address[300];
    // Leading to the task page after the POST means that its repeated reloads cannot start the
    // removal a second time.
    snprintf(address, sizeof(address), "task?sid=%s&tid=%" PRIu32, sid.c_str(), taskId);
    return page.RedirectTo(address);
}

// Shows the state of a task at the moment of the request and keeps nothing between requests. It
// serves whatever task the id names, not just a duplicates removal.
int TRV_HbkWebSrv::TaskPage(tagTRV_HTTP_WEB_DATA* webData)
{
    uint32_t id = 0;
    TRV_TaskRef task;
    if (!GetUrlNumber(webData, "tid", &id) || !m_TaskManager->GetTask(id, &task) || !task) {
        AddErrorMessage(webData, 200, 1, "Invalid task ID - %lu", static_cast<unsigned long>(id));
        return 1;
    }
    // The status is read once for the reload decision. When the task is no longer running, the
    // next load leaves the tag out and the page stops reloading.
    const uint32_t status = task->GetStatus();
    const bool running = IsRunningTaskStatus(status);
    TRV_HttpPage& page = webData->Reply->Page;
    // A running task's page follows it by reloading itself each second.
    if (running)
        page.SetBodyTags("data-reload='1000'");
    char title[400];
    snprintf(title, sizeof(title), "%s", task->GetCommandName().c_str());
    if (!page.OpenPage(title))
        return 0;
    AddPageHeader(webData);
    AddCaption(webData, TRV_FormatHtmlString(title).c_str());
    page.AddString("<table border=0 padding=0 cellpadding=0 cellspacing=0 class='command_status'>");
    page.AddString("<tr><th colspan=2>Task Status</th></tr>");
    page.AddString("<tr><td>Status:</td><td id='task_status'>%s</td></tr>",
                   TRV_FormatHtmlString(task->GetShortRepStatusString()).c_str());
    TRV_HbkProcessManager* manager = task->GetProcessManager();
    // A task without a process manager still gets its page, with the status row alone.
    if (manager) {
        page.AddString("<tr><td>Progress:</td><td>%" PRIu32 " &#37</td></tr>", manager->GetProgress());
        const uint32_t lines = manager->GetStatusCount();
        for (uint32_t i = 0; i < lines; ++i) {
            char name[260] = {};
            char value[260] = {};
            // A line without information is skipped rather than shown empty. For the others, the
            // name comes from this call, and the value is then filled by GetStatusValue below.
            if (!manager->GetStatusInfo(i, name, value))
                continue;
            manager->GetStatusValue(i, value, sizeof(value));
            // Names and values are both escaped, as a status line may carry text such as a file
            // name with an ampersand.
            page.AddString("<tr><td>%s:</td><td>%s</td></tr>", TRV_FormatHtmlString(name).c_str(),
                           TRV_FormatHtmlString(value).c_str());
        }
    }
    page.AddString("</table>");
    page.AddString("<div class='toolbar'>");
    // Leads to the status page and not back to a report, since the page knows only the task id.
    // Closing it does not stop the task.
    AddButton(webData, "Close", ("status?sid=" + Sid(webData)).c_str());
    page.AddString("</div>");
    AddPageFooter(webData);
    return 1;
}
