// TRV_HarbrookAgent: the report index, report files and imports, and the
// report views and their analysis.
#include "agents/TRV_HarbrookAgent.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

#include "reports/TRV_HbkReportInfo.h"
#include "reportstore/TRV_HbkReportManager.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "net/TRV_NetServerAgent.h"
#include "text/TRV_String.h"
#include "commands/TRV_Command.h"
#include "service/TRV_HarbrookCtrl.h"

// Gives the client access to the stored reports and keeps track of what this connection has open.
// The index and the report files belong to the controller's report manager, whose lock is held
// wherever index entries are read here. An upload starts with GetNextReportFileName, which issues
// a name and remembers it; ImportReport later accepts only such a name, through
// TakeUploadedReport. Views are created in the manager, but their ids are kept in m_ReportViews,
// and the methods that take a view id refuse one that is not listed there. ReleaseReportViews
// drops the views still open.
int TRV_HarbrookAgent::GetReportIndexObj(TRV_ConfigObj** reportIndexObj)
{
    if (!Allow(TRV_HBK_PERM_VIEW_REPORTS))
        return 0;
    auto object = std::make_unique<TRV_ConfigObj>("ReportIndex", nullptr);
    if (!object->IsObjectValid()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::GetReportIndexObj: cannot create report index config object");
        return 0;
    }
    TRV_HbkReportManager* reports = m_Controller->GetReportManager();
    // The manager's mutex is recursive, so a manager call that takes it again on this thread does
    // not block.
    std::lock_guard<std::recursive_mutex> guard(reports->GetLock());
    if (!reports->GetReportIndex()->Serialize(object.get())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::GetReportIndexObj: cannot serialize report index");
        return 0;
    }
    *reportIndexObj = object.release();
    return 1;
}

// The caller's buffer must hold 4096 bytes, the size passed on below. An unknown report and a name
// that cannot be built give the same error.
int TRV_HarbrookAgent::GetReportFileName(uint32_t reportId, char* reportFileName)
{
    if (!Allow(TRV_HBK_PERM_VIEW_REPORTS))
        return 0;
    TRV_HbkReportManager* reports = m_Controller->GetReportManager();
    std::lock_guard<std::recursive_mutex> guard(reports->GetLock());
    if (!reports->IsReportExists(reportId) || !reports->BuildReportFileName(reportId, reportFileName, 4096)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::GetReportFileName: invalid report ID - %lu",
                   static_cast<unsigned long>(reportId));
        return 0;
    }
    return 1;
}

// Issues the name under which the client may upload one report. The name is built from this
// agent's id, and the buffer must hold 4096 bytes.
int TRV_HarbrookAgent::GetNextReportFileName(char* reportFileName)
{
    if (!Allow(TRV_HBK_PERM_MANAGE_REPORTS))
        return 0;
    if (!m_Controller->GetReportManager()->BuildTempReportFileName(m_AgentId, reportFileName, 4096))
        return 0;
    // Every call issues a new name: past the bound the oldest waiting one is
    // forgotten (here and by the connection's transfers), so that a client
    // asking again and again grows nothing.
    if (m_IssuedReportNames.size() >= TRV_HBK_AGENT_MAX_UPLOAD_NAMES) {
        // The connection has to forget the name before pop_front, which destroys the string this
        // pointer refers to.
        m_Connection->ForgetTransferName(m_IssuedReportNames.front().c_str());
        m_IssuedReportNames.pop_front();
    }
    // Names are appended at the back, so the front is the oldest one. As room was made first, the
    // list never grows past TRV_HBK_AGENT_MAX_UPLOAD_NAMES.
    m_IssuedReportNames.emplace_back(reportFileName);
    return 1;
}

// The answer is in *reportId: the id of the matching report, or TRV_NO_ID when there is none. The
// return value is 1 in both cases; 0 means that the right to view reports is missing.
int TRV_HarbrookAgent::IsReportExists(uint32_t reportType, const char* date, const char* time, const char* hostName,
                                      const char* label, const char* inputSignature, uint32_t* reportId)
{
    if (!Allow(TRV_HBK_PERM_VIEW_REPORTS))
        return 0;
    TRV_HbkReportManager* reports = m_Controller->GetReportManager();
    std::lock_guard<std::recursive_mutex> guard(reports->GetLock());
    uint32_t id = TRV_NO_ID;
    // A failed lookup may have written to id, so it is set back to TRV_NO_ID before it goes to the
    // client.
    if (!reports->GetReportIndex()->IsReportExists(reportType, date, time, hostName, label, inputSignature, &id))
        id = TRV_NO_ID;
    *reportId = id;
    return 1;
}

// An unknown id is no error: the outputs are cleared first and stay so, giving status 0, empty
// texts and 0 files with a return of 1. Date and time must each have room for kTextCapacity
// characters.
int TRV_HarbrookAgent::GetReportInfo(uint32_t reportId, uint32_t* reportType, uint32_t* status, char* date,
                                     char* time, uint32_t* files)
{
    if (!Allow(TRV_HBK_PERM_VIEW_REPORTS))
        return 0;
    *reportType = 0;
    *status = 0;
    date[0] = '\0';
    time[0] = '\0';
    *files = 0;
    TRV_HbkReportManager* reports = m_Controller->GetReportManager();
    std::lock_guard<std::recursive_mutex> guard(reports->GetLock());
    TRV_HbkReportInfo* info = nullptr;
    if (reports->GetReportIndex()->GetReportInfo(reportId, &info) && info) {
        *status = 1;
        *reportType = info->GetReportType();
        // The texts are copied while the lock is held, because info points into the index, which
        // may change once the lock is released.
        TRV_StrnCpy(date, info->GetDate(), kTextCapacity);
        TRV_StrnCpy(time, info->GetTime(), kTextCapacity);
        *files = info->GetTotalFiles();
    }
    return 1;
}

// Unlike GetReportInfo, this treats an unknown id as an error and leaves *reportInfoObj unset.
int TRV_HarbrookAgent::GetReportInfoObj(uint32_t reportId, TRV_ConfigObj** reportInfoObj)
{
    if (!Allow(TRV_HBK_PERM_VIEW_REPORTS))
        return 0;
    TRV_HbkReportManager* reports = m_Controller->GetReportManager();
    std::lock_guard<std::recursive_mutex> guard(reports->GetLock());
    TRV_HbkReportInfo* info = nullptr;
    if (!reports->GetReportIndex()->GetReportInfo(reportId, &info) || !info) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::GetReportInfoObj: invalid report id - %lu", static_cast<unsigned long>(reportId));
        return 0;
    }
    auto object = std::make_unique<TRV_ConfigObj>("ReportInfo", nullptr);
    if (!object->IsObjectValid()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::GetReportInfoObj: cannot create report info config object");
        return 0;
    }
    if (!info->Serialize(object.get())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::GetReportInfoObj: cannot serialize report info object");
        return 0;
    }
    *reportInfoObj = object.release();
    return 1;
}

int TRV_HarbrookAgent::SetReportLabel(uint32_t reportId, const char* reportLabel)
{
    if (!Allow(TRV_HBK_PERM_MANAGE_REPORTS))
        return 0;
    return m_Controller->GetReportManager()->SetReportLabel(reportId, reportLabel);
}

// Checks that a file may be imported and uses up its name. A null fileName becomes an empty
// string, which fails like any other name that was not issued.
int TRV_HarbrookAgent::TakeUploadedReport(const char* caller, const char* fileName, std::string* path)
{
    // Only a file this agent was given a name for, inside the reports
    // directory, as a plain file: never a path the client chose.
    std::string name = fileName ? fileName : "";
    char directory[4096] = {};
    char canonicalDir[4096] = {};
    char canonicalFile[4096] = {};
    uint32_t error = 0;
    const auto found = std::find(m_IssuedReportNames.begin(), m_IssuedReportNames.end(), name);
    const bool issued = found != m_IssuedReportNames.end();
    // The checks run from left to right and stop at the first failure, so the file system is not
    // asked about a name that was not issued. The name must equal its own canonical path: if /r/t1
    // was issued but leads to /other/x, the comparison fails. The strcmp excludes the reports
    // directory itself.
    const bool confined = issued && m_UserConfig->BuildReportsDirName(directory, sizeof(directory)) &&
                          TRV_GetCanonicalPath(directory, canonicalDir, sizeof(canonicalDir), &error) &&
                          TRV_IsRegularFile(name.c_str()) &&
                          TRV_GetCanonicalPath(name.c_str(), canonicalFile, sizeof(canonicalFile), &error) &&
                          name == canonicalFile && TRV_IsPathInside(canonicalFile, canonicalDir) &&
                          strcmp(canonicalFile, canonicalDir) != 0;
    if (!confined) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::%s: the file is not an uploaded report of this connection - %s",
                   caller, name.c_str());
        return 0;
    }
    // Each name works once, even if the import fails afterwards. The iterator is still valid, as
    // nothing has changed the list since the search, and it is not end(), because confined
    // includes issued.
    m_IssuedReportNames.erase(found);
    *path = canonicalFile;
    return 1;
}

// A failed import still fills *pStatus, so that the client learns the reason, but leaves
// *pReportId alone. When the right is missing or the file is refused, neither is written.
int TRV_HarbrookAgent::ImportReport(const char* fileName, uint32_t* pStatus, uint32_t* pReportId)
{
    if (!Allow(TRV_HBK_PERM_MANAGE_REPORTS))
        return 0;
    std::string canonicalFile;
    if (!TakeUploadedReport("ImportReport", fileName, &canonicalFile))
        return 0;
    uint32_t status = 0;
    uint32_t reportId = TRV_NO_ID;
    if (!m_Controller->GetReportManager()->ImportReport(canonicalFile.c_str(), &status, &reportId)) {
        *pStatus = status;
        // The name was already taken off the list, so no later call could import this file; it
        // would only be left lying in the reports directory.
        TRV_DeleteFile(canonicalFile.c_str());
        return 0;
    }
    *pStatus = status;
    *pReportId = reportId;
    TRV_REPORT(TRV_LEVEL_INFO, "Import Report: %lu", static_cast<unsigned long>(reportId));
    return 1;
}

// One lock covers both the check and the deletion, so that no other thread holding to this lock
// can remove the report in between.
int TRV_HarbrookAgent::DeleteReport(uint32_t reportId)
{
    if (!Allow(TRV_HBK_PERM_DELETE_REPORTS))
        return 0;
    TRV_HbkReportManager* reports = m_Controller->GetReportManager();
    std::lock_guard<std::recursive_mutex> guard(reports->GetLock());
    // A report that is not there is no deleted report.
    if (!reports->IsReportExists(reportId)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Invalid report id - %lu", static_cast<unsigned long>(reportId));
        return 0;
    }
    if (!reports->DeleteReport(reportId, 1))
        return 0;
    TRV_REPORT(TRV_LEVEL_INFO, "Delete Report: %lu", static_cast<unsigned long>(reportId));
    return 1;
}

// Creates a view from a filter. The room is checked before the manager builds anything, so a
// refused request leaves no view behind.
int TRV_HarbrookAgent::AddReportView(uint32_t reportType, uint32_t filterActive, uint32_t filterMode,
                                     uint32_t filterOperator, const char* filterValue, uint32_t* viewId)
{
    if (!Allow(TRV_HBK_PERM_VIEW_REPORTS) || !CheckViewRoom("AddReportView"))
        return 0;
    TRV_HbkReportView* view = nullptr;
    if (!m_Controller->GetReportManager()->AddReportView(reportType, filterActive ? 1 : 0, filterMode, filterOperator,
                                                         filterValue, &view) ||
        !view) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::AddReportView: cannot add report view");
        return 0;
    }
    *viewId = view->GetViewId();
    // Without this entry the other view methods would refuse the id, and ReleaseReportViews would
    // leave the view in the manager.
    m_ReportViews.push_back(*viewId);
    return 1;
}

// Like AddReportView, but the reports come from a list sent by the client instead of a filter. A
// missing list gives the same error as a view the manager could not create.
int TRV_HarbrookAgent::AddReportViewEx(uint32_t reportType, TRV_ConfigObj* reportList, uint32_t* viewId)
{
    if (!Allow(TRV_HBK_PERM_VIEW_REPORTS) || !CheckViewRoom("AddReportViewEx"))
        return 0;
    TRV_HbkReportView* view = nullptr;
    if (!reportList || !m_Controller->GetReportManager()->AddReportView(reportType, reportList, &view) || !view) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::AddReportViewEx: cannot add report view");
        return 0;
    }
    *viewId = view->GetViewId();
    m_ReportViews.push_back(*viewId);
    return 1;
}

int TRV_HarbrookAgent::AnalyzeReports(uint32_t viewId, uint32_t analysisMode)
{
    if (!Allow(TRV_HBK_PERM_VIEW_REPORTS))
        return 0;
    TRV_HbkReportView* view = nullptr;
    // Ownership is tested first, so the id of another connection's view gets the same answer as
    // one that does not exist.
    if (!IsOwnReportView(viewId) || !m_Controller->GetReportManager()->GetReportView(viewId, &view) || !view) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::AnalyzeReports: invalid report view id - %lu", static_cast<unsigned long>(viewId));
        return 0;
    }
    if (!view->AnalyzeReports(analysisMode)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::AnalyzeReports: cannot analyze report view - %lu",
                   static_cast<unsigned long>(viewId));
        return 0;
    }
    return 1;
}

// Returns a serialized copy of the view; the view itself stays open and counts against the limit
// until it is deleted.
int TRV_HarbrookAgent::GetReportViewObj(uint32_t viewId, TRV_ConfigObj** viewObj)
{
    if (!Allow(TRV_HBK_PERM_VIEW_REPORTS))
        return 0;
    TRV_HbkReportView* view = nullptr;
    if (!IsOwnReportView(viewId) || !m_Controller->GetReportManager()->GetReportView(viewId, &view) || !view) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::GetReportViewObj: invalid report view id - %lu",
                   static_cast<unsigned long>(viewId));
        return 0;
    }
    auto object = std::make_unique<TRV_ConfigObj>("View", nullptr);
    if (!object->IsObjectValid()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::GetReportViewObj: cannot create report view config object");
        return 0;
    }
    if (!view->Serialize(object.get())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::GetReportViewObj: cannot serialize report view - %lu",
                   static_cast<unsigned long>(viewId));
        return 0;
    }
    *viewObj = object.release();
    return 1;
}

int TRV_HarbrookAgent::DeleteReportView(uint32_t viewId)
{
    if (!Allow(TRV_HBK_PERM_VIEW_REPORTS))
        return 0;
    if (!IsOwnReportView(viewId)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::DeleteReportView: invalid report view id - %lu",
                   static_cast<unsigned long>(viewId));
        return 0;
    }
    // If the manager cannot delete the view, the id stays listed: it still counts against the
    // limit, and ReleaseReportViews will try again.
    if (!m_Controller->GetReportManager()->DeleteReportView(viewId))
        return 0;
    // remove moves the ids to keep to the front and erase cuts off the rest: deleting 7 from 4, 7,
    // 9 leaves 4, 9.
    m_ReportViews.erase(std::remove(m_ReportViews.begin(), m_ReportViews.end(), viewId), m_ReportViews.end());
    return 1;
}

int TRV_HarbrookAgent::IsOwnReportView(uint32_t viewId) const
{
    return std::find(m_ReportViews.begin(), m_ReportViews.end(), viewId) != m_ReportViews.end() ? 1 : 0;
}

// Must be called before a view is added. With one view fewer than TRV_HBK_AGENT_MAX_VIEWS open
// another is allowed; with exactly that many it is refused.
int TRV_HarbrookAgent::CheckViewRoom(const char* caller)
{
    // A view holds a copy of the reports' records until it is deleted.
    if (m_ReportViews.size() < TRV_HBK_AGENT_MAX_VIEWS)
        return 1;
    TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::%s: too many report views open on this connection (at most %u)",
               caller, TRV_HBK_AGENT_MAX_VIEWS);
    return 0;
}

// Deletes the views still listed, without asking Allow. It calls the manager directly, because
// this class's DeleteReportView erases from m_ReportViews and would invalidate the loop running
// over it. Without a controller the ids are simply forgotten.
void TRV_HarbrookAgent::ReleaseReportViews()
{
    TRV_HbkReportManager* reports = m_Controller ? m_Controller->GetReportManager() : nullptr;
    for (uint32_t viewId : m_ReportViews)
        if (reports)
            reports->DeleteReportView(viewId);
    m_ReportViews.clear();
}

int TRV_HarbrookAgent::SaveReportIndex()
{
    if (!Allow(TRV_HBK_PERM_MANAGE_REPORTS))
        return 0;
    TRV_HbkReportManager* reports = m_Controller->GetReportManager();
    // Held during the whole save, so that the index is not changed by another holder of this lock
    // while it is being written.
    std::lock_guard<std::recursive_mutex> guard(reports->GetLock());
    return reports->GetReportIndex()->Save();
}
