// The web tasks of the web server: their list, the progress page and its
// feed.
#include <cinttypes>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/TRV_Reporter.h"
#include "web/TRV_HbkWebSrv.h"
#include "web/TRV_WebTaskReport.h"
#include "xml/TRV_XmlEscape.h"

namespace {

// Finished tasks kept for their pages beyond the newest ones.
constexpr uint32_t kKeptWebTasks = 5;

}  // namespace

// Adds an idle task to the list and hands the caller a pointer; the list stays the owner. The new
// task has status 10 until StartProcess, so pruning by a later call stops at it and cannot delete
// it before it starts. On failure the result is 0 and *task is left untouched.
int TRV_HbkWebSrv::AddWebTask(uint32_t taskType, TRV_WebTask** task)
{
    std::lock_guard<std::recursive_mutex> guard(m_ListLock);
    // The oldest finished tasks go while more than five are kept; a task
    // still idle or running stops the pruning.
    while (m_WebTasks.Count() > kKeptWebTasks) {
        TRV_WebTask* oldest = nullptr;
        if (!m_WebTasks.GetHeadItem(&oldest) || !oldest)
            break;
        const uint32_t status = oldest->GetProcessStatus();
        if (status == 10 || status == 11)
            break;
        // The entry leaves the list before the object is deleted, so the list never holds a
        // pointer to a deleted task.
        m_WebTasks.DeleteHeadItem();
        oldest->StopProcess();
        delete oldest;
    }
    if (taskType > TRV_WEB_TASK_LOAD_DATABASE) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeWebSrv::AddWebTask: invalid web task type - %lu", static_cast<unsigned long>(taskType));
        return 0;
    }
    auto created = std::unique_ptr<TRV_WebTaskReport>(
        new (std::nothrow) TRV_WebTaskReport(GetConfig(), GetUserConfig(), m_Params, m_Ctrl, taskType));
    if (!created || !created->IsObjectValid()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeWebSrv::AddWebTask: cannot create TRV_WebTaskReport object");
        return 0;
    }
    const uint32_t id = m_WebTasks.GetNextItemId();
    // If the list refuses the task, the unique_ptr still owns it and deletes it on return; release
    // comes only after the list has accepted it.
    if (!m_WebTasks.AddItemToTail(created.get(), id))
        return 0;
    // The counter moves on only after a successful add, so a failed call uses up no id.
    m_WebTasks.SetNextItemId(id + 1);
    created->SetTaskId(id);
    *task = created.release();
    return 1;
}

int TRV_HbkWebSrv::WebTaskPage(tagTRV_HTTP_WEB_DATA* webData)
{
    uint32_t id = 0;
    GetUrlNumber(webData, "wt", &id);
    std::string title, text, link;
    std::vector<std::pair<std::string, std::string>> buttons;
    uint32_t status = 0;
    // Everything the page needs is copied into locals inside the callback, so the page is built
    // later without touching the task, which may be pruned by then.
    const int found = WithWebTask(id, [&](TRV_WebTask* task) {
        char buffer[260] = {};
        task->GetTitle(buffer, sizeof(buffer));
        title = buffer;
        task->GetStatusText(webData, &text, &link);
        status = task->GetProcessStatus();
        const uint32_t count = task->GetButtonCount(webData);
        for (uint32_t index = 0; index < count; ++index) {
            std::string label, address;
            if (task->GetButton(webData, index, &label, &address))
                buttons.emplace_back(label, address);
        }
    });
    std::string present;
    // The "wt" parameter must really be in the URL; otherwise the initial id of 0 could select a
    // task nobody asked for.
    if (!found || !GetUrlParam(webData, "wt", &present)) {
        AddErrorMessage(webData, 200, 1, "Invalid web task ID - %lu", static_cast<unsigned long>(id));
        return 1;
    }
    TRV_HttpPage& page = webData->Reply->Page;
    page.AddScript("resources/wtask.js", "text/javascript");
    page.SetBodyTags("data-onload='scheduleWebTaskUpdate'");
    // The text is escaped before the anchor is put around it, so the anchor's own markup stays
    // intact.
    std::string line = TRV_FormatHtmlString(text.c_str());
    if (!link.empty())
        line = "<a id='download' href='" + TRV_FormatHtmlString(link.c_str()) + "'>" + line + "</a>";
    if (!page.OpenPage(title.c_str()))
        return 0;
    AddPageHeader(webData);
    page.AddString("<div style='margin-top: 100px;' class='caption' id='wtask_status' sid='%s' wt='%" PRIu32
                   "'>%s</div>",
                   Sid(webData).c_str(), id, TRV_FormatHtmlString(title.c_str()).c_str());
    page.AddString("<div class='wtask'>");
    page.AddString("<p id='status_string'>%s</p>", line.c_str());
    page.AddString("<center><img align=top id='status_image' src='resources/%s'></center>",
                   status == 10 || status == 11 ? "job_active.gif" : "job_completed.png");
    page.AddString("</div>");
    if (!buttons.empty()) {
        page.AddString("<div class='toolbar'>");
        for (const auto& [label, address] : buttons) {
            // A button to a page this build does not serve goes home.
            const std::string path = address.substr(0, address.find('?'));
            // For "view_report?sid=1&rid=7" the lookup uses "view_report", while the button keeps
            // the full address. The temporary fallback string lives until the call ends, so its
            // pointer is valid throughout.
            AddButton(webData, label.c_str(),
                      IsPageRegistered(path.c_str()) ? address.c_str() : ("status?sid=" + Sid(webData)).c_str());
        }
        page.AddString("</div>");
    }
    AddPageFooter(webData);
    return 1;
}

// Gives the task's current state as one XML element. Unlike the page, it answers a missing or
// unknown id with a plain 0 and no error message.
int TRV_HbkWebSrv::WebTaskFeed(tagTRV_HTTP_WEB_DATA* webData)
{
    uint32_t id = 0;
    if (!GetUrlNumber(webData, "wt", &id))
        return 0;
    std::string text, link;
    uint32_t status = 0;
    if (!WithWebTask(id, [&](TRV_WebTask* task) {
            task->GetStatusText(webData, &text, &link);
            status = task->GetProcessStatus();
        }))
        return 0;
    const std::string xml = "<wtask stime='" + CurrentDateTime() + "' wt='" + std::to_string(id) + "' status='" +
                            std::to_string(status) + "' slink='" + TRV_FormatXmlString(link.c_str()) + "'>" +
                            TRV_FormatXmlString(text.c_str()) + "</wtask>";
    return SendXml(webData, xml);
}
