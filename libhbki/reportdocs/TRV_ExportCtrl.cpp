/*
 * Runs one export on the controller's thread. StartProcess stores the caller's pointers and starts
 * the thread; ThreadFunc runs DoProcess and turns its result into the final status. DoProcess goes
 * over the records in two passes, primary reports first, because they create the rows that the
 * secondary reports look up afterwards. Each pass reuses one TRV_SizeReport, which LoadReport
 * fills for the current record, and calls Advance after each finished report. The first failure
 * ends the run, and nothing here takes back the rows added before it.
 */
#include "reportdocs/TRV_ExportCtrl.h"

#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/TRV_Reporter.h"
#include "remote/TRV_HarbrookInterface.h"
#include "fs/TRV_PrivateTempFile.h"
#include "reportdb/TRV_ExportData.h"
#include "reportdb/TRV_ExportDataRow.h"
#include "reports/TRV_HbkReportInfo.h"
#include "size/TRV_SizeReport.h"
#include "size/TRV_SizeTree.h"
#include "text/TRV_String.h"
#include "threads/TRV_Event.h"

namespace {

// Same value as the literal 10 with which the header initialises m_ProcessStatus.
constexpr uint32_t kExportIdle = 10;
constexpr uint32_t kExportRunning = 11;
// Must stay 1: IsCompleted in the header compares the status with that literal.
constexpr uint32_t kExportCompleted = 1;
constexpr uint32_t kExportFailed = 0;
constexpr uint32_t kExportCanceled = 17;
// Parent id of a record without a parent. Such records are the primary reports; a record with
// another parent id is a secondary one.
constexpr uint32_t kNoParent = 0xFFFFFFFF;

// The directory nodes level generations below the report's scanned roots
// (its inputs), depth first in the order of the inputs.
int NodesAtLevel(TRV_SizeReport* report, uint32_t level, TRV_List<TRV_SizeTree*>* nodes)
{
    // The level must be at least 1 here, because level - 1 would wrap around at 0; both callers
    // deal with level 0 before they call. Level 1 asks GetTreeList for depth 0, level 3 for depth
    // 2.
    std::vector<TRV_SizeTree*> roots;
    report->GetLevelRoots(report->GetSizeTree(), &roots);
    for (TRV_SizeTree* root : roots)
        if (!root->GetTreeList(level - 1, 0, nodes))
            return 0;
    return 1;
}

// Returns a copy, so the path outlives the local buffer. ProcessSecondaryReport finds rows by this
// text, so both passes must build their paths here.
std::string NodePath(TRV_SizeTree* node)
{
    char buffer[TRV_MAX_PATH] = {};
    uint32_t length = 0;
    node->BuildFullName(buffer, sizeof(buffer), &length);
    return buffer;
}

}  // namespace

TRV_ExportCtrl::TRV_ExportCtrl(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params,
                               TRV_HarbrookInterface* remote)
    : m_Config(config), m_UserConfig(userConfig), m_Params(params), m_Remote(remote)
{
    TRV_StrnCpy(m_StatusString, "Operation In Progress, Please Wait ...", sizeof(m_StatusString));
}

TRV_ExportCtrl::~TRV_ExportCtrl()
{
    // StopAll does nothing for a thread that has ended by itself, so the second Unlock joins that
    // one. Both run here, while this object is still whole, because the thread calls the virtual
    // ThreadFunc and LoadReport and uses the members below them.
    StopAll();
    Unlock(__FILE__);
}

int TRV_ExportCtrl::SetStatusString(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // A text longer than the buffer is cut, and the result still ends with a null character.
    vsnprintf(m_StatusString, sizeof(m_StatusString), format, args);
    va_end(args);
    return 1;
}

int TRV_ExportCtrl::StartProcess(TRV_List<TRV_HbkReportInfo*>* reports, uint32_t directoryLevel,
                                 TRV_ExportData* data)
{
    if (m_ProcessStatus == kExportRunning) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ExportCtrl::StartProcess: already running");
        return 0;
    }
    Unlock(__FILE__);  // joins the thread of an earlier run
    m_ReportList = reports;
    m_DirectoryLevel = directoryLevel;
    m_ExportData = data;
    m_Progress = 0;
    m_ProcessedReports = 0;
    // Set before the thread starts. A short run can reach its final status before Lock returns,
    // and setting 11 afterwards would overwrite that status for good.
    m_ProcessStatus = kExportRunning;
    uint32_t error = 0;
    if (!Lock("TRV_ExportCtrl::StartProcess", &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ExportCtrl::StartProcess: cannot start process thread (ERR:%" PRIu32 ")",
                   error);
        // No thread exists to set a final status, so the running mark is replaced here; otherwise
        // the next StartProcess would be refused as already running.
        m_ProcessStatus = kExportFailed;
        return 0;
    }
    return 1;
}

int TRV_ExportCtrl::StopAll()
{
    // Unlock joins the thread, so ThreadFunc has set the final status by the time this returns. In
    // the other states there is no run to cancel and the status stays as it is.
    if (m_ProcessStatus == kExportRunning)
        Unlock(__FILE__);
    return 1;
}

uint32_t TRV_ExportCtrl::ThreadFunc()
{
    const int done = DoProcess();
    // The stop is tested before the result, because a stopped pass also returns 0 and would
    // otherwise count as failed. A stop that arrives after the last report still ends the run as
    // canceled.
    if (GetStopEvent()->Wait(0) == TRV_WAIT_OBJECT) {
        m_ProcessStatus = kExportCanceled;
    } else if (done) {
        // Written before the status, so a caller that sees the run completed also reads 100.
        m_Progress = 100;
        m_ProcessStatus = kExportCompleted;
    } else {
        m_Progress = 0;
        m_ProcessStatus = kExportFailed;
    }
    return 1;
}

int TRV_ExportCtrl::DoProcess()
{
    if (!m_ReportList || !m_ExportData)
        return 0;
    TRV_List<TRV_HbkReportInfo*> primary;
    SelectPrimaryReports(&primary);
    // A list without primary reports is a completed run that adds no rows, not a failure.
    if (primary.Count() == 0)
        return 1;
    if (!ProcessPrimaryReports(&primary))
        return 0;
    TRV_List<TRV_HbkReportInfo*> secondary;
    SelectSecondaryReports(&primary, &secondary);
    if (secondary.Count() == 0)
        return 1;
    return ProcessSecondaryReports(&secondary);
}

// Keeps one record for each pair of host name and input signature, the one with the latest time. A
// newer record takes the place of the older one at the tail, so the order can change: host A at
// time 100, host B, then host A with the same input at time 200 gives B, A(200). With equal times
// the first record stays.
int TRV_ExportCtrl::SelectPrimaryReports(TRV_List<TRV_HbkReportInfo*>* primary)
{
    for (auto* node = m_ReportList->GetHead(); node; node = node->m_Next) {
        TRV_HbkReportInfo* info = node->m_Item;
        if (!info || info->GetParentReportId() != kNoParent)
            continue;
        TRV_List<TRV_HbkReportInfo*>::Node* same = nullptr;
        for (auto* kept = primary->GetHead(); kept && !same; kept = kept->m_Next)
            if (strcmp(kept->m_Item->GetHostName(), info->GetHostName()) == 0 &&
                strcmp(kept->m_Item->GetInputSignature(), info->GetInputSignature()) == 0)
                same = kept;
        if (!same) {
            primary->AddItemToTail(info);
        } else if (same->m_Item->GetAbsTime() < info->GetAbsTime()) {
            primary->DeleteListItem(same);
            primary->AddItemToTail(info);
        }
    }
    return 1;
}

// Looks for the parent among the kept primary reports only, so the secondary reports of a replaced
// primary are dropped with it. If report 9 replaced report 5, a record with parent 9 is taken and
// one with parent 5 is not.
int TRV_ExportCtrl::SelectSecondaryReports(TRV_List<TRV_HbkReportInfo*>* primary,
                                           TRV_List<TRV_HbkReportInfo*>* secondary)
{
    for (auto* node = m_ReportList->GetHead(); node; node = node->m_Next) {
        TRV_HbkReportInfo* info = node->m_Item;
        if (!info || info->GetParentReportId() == kNoParent)
            continue;
        for (auto* kept = primary->GetHead(); kept; kept = kept->m_Next)
            if (kept->m_Item->GetReportId() == info->GetParentReportId()) {
                secondary->AddItemToTail(info, info->GetReportId());
                break;
            }
    }
    return 1;
}

// The total counts every record of the caller's list, also those that the selection left out, so
// the value can stay below 100 until ThreadFunc sets it. Three processed reports of five records
// give 60. The product is formed in 64 bits so that it cannot overflow.
void TRV_ExportCtrl::Advance()
{
    ++m_ProcessedReports;
    const uint32_t total = m_ReportList->Count();
    m_Progress = total ? static_cast<uint32_t>(static_cast<uint64_t>(m_ProcessedReports) * 100 / total) : 0;
}

int TRV_ExportCtrl::ProcessPrimaryReports(TRV_List<TRV_HbkReportInfo*>* primary)
{
    TRV_SizeReport report(m_Config, m_UserConfig, m_Params);
    for (auto* node = primary->GetHead(); node; node = node->m_Next) {
        // Tested between reports; the 0 returned here becomes the canceled status in ThreadFunc.
        if (GetStopEvent()->Wait(0) == TRV_WAIT_OBJECT)
            return 0;
        const uint32_t id = node->m_Item->GetReportId();
        // The object is reused for each record, so the contents of the previous report must go
        // first. At level 0 LoadReport replaces the header part only.
        report.ClearAll();
        if (!LoadReport(node->m_Item, m_DirectoryLevel, &report)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ExportCtrl::ProcessPrimaryReports: cannot load report - %" PRIu32, id);
            return 0;
        }
        if (!ProcessPrimaryReport(&report, m_DirectoryLevel)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ExportCtrl::ProcessPrimaryReports: cannot process report - %" PRIu32,
                       id);
            return 0;
        }
        Advance();
    }
    return 1;
}

// At level 0 a server has one row: a second primary report of the same host with another input
// joins that row and adds its own field. Deeper levels add a row for each directory node, without
// looking for an existing one.
int TRV_ExportCtrl::ProcessPrimaryReport(TRV_SizeReport* report, uint32_t level)
{
    TRV_ExportDataRow* row = nullptr;
    if (level == 0) {
        if (m_ExportData->GetRowByServer(report->GetHostName(), &row) && row) {
            row->AddReport(report);
        } else if (!m_ExportData->AddRow(report, "Root", &row)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ExportCtrl::ProcessPrimaryReport: cannot add data row");
            return 0;
        }
        if (!row->AddField(report->GetLabel(), report->GetTotalFiles(), report->GetTotalSpace())) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ExportCtrl::ProcessPrimaryReport: cannot add totals data field");
            return 0;
        }
        return 1;
    }
    TRV_List<TRV_SizeTree*> nodes;
    if (!NodesAtLevel(report, level, &nodes)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ExportCtrl::ProcessPrimaryReport: cannot get tree list for level - %" PRIu32,
                   level);
        return 0;
    }
    for (auto* node = nodes.GetHead(); node; node = node->m_Next) {
        const std::string path = NodePath(node->m_Item);
        if (!m_ExportData->AddRow(report, path.c_str(), &row)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ExportCtrl::ProcessPrimaryReport: cannot add subdirectory data row");
            return 0;
        }
        if (!row->AddField(report->GetLabel(), node->m_Item->GetTotalFiles(), node->m_Item->GetTotalSpace())) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ExportCtrl::ProcessPrimaryReport: cannot add subdirectory data field");
            return 0;
        }
    }
    return 1;
}

int TRV_ExportCtrl::ProcessSecondaryReports(TRV_List<TRV_HbkReportInfo*>* secondary)
{
    TRV_SizeReport report(m_Config, m_UserConfig, m_Params);
    for (auto* node = secondary->GetHead(); node; node = node->m_Next) {
        if (GetStopEvent()->Wait(0) == TRV_WAIT_OBJECT)
            return 0;
        TRV_HbkReportInfo* info = node->m_Item;
        TRV_HbkReportInfo* parent = nullptr;
        // Searches the caller's full list for the record itself, since the secondary list holds
        // only the children. The first record with the parent's id is taken.
        for (auto* record = m_ReportList->GetHead(); record && !parent; record = record->m_Next)
            if (record->m_Item && record->m_Item->GetReportId() == info->GetParentReportId())
                parent = record->m_Item;
        if (!parent)
            continue;
        report.ClearAll();
        if (!LoadReport(info, m_DirectoryLevel, &report)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ExportCtrl::ProcessSecondaryReports: cannot load report - %" PRIu32,
                       info->GetReportId());
            return 0;
        }
        if (!ProcessSecondaryReport(parent, &report, m_DirectoryLevel)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ExportCtrl::ProcessSecondaryReports: cannot process report - %" PRIu32,
                       info->GetReportId());
            return 0;
        }
        Advance();
    }
    return 1;
}

// Adds fields to existing rows and never a row of its own. A row that cannot be found, for the
// parent at level 0 or for a directory deeper down, ends the whole run as failed.
int TRV_ExportCtrl::ProcessSecondaryReport(TRV_HbkReportInfo* parent, TRV_SizeReport* report, uint32_t level)
{
    TRV_ExportDataRow* row = nullptr;
    if (level == 0) {
        if (!m_ExportData->GetRowByReportId(parent->GetReportId(), &row) || !row) {
            TRV_REPORT(TRV_LEVEL_ERROR,
                       "TRV_ExportCtrl::ProcessSecondaryReport: cannot get data row for parent report - %" PRIu32,
                       parent->GetReportId());
            return 0;
        }
        if (!row->AddField(report->GetLabel(), report->GetTotalFiles(), report->GetTotalSpace())) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ExportCtrl::ProcessSecondaryReport: cannot add totals data field");
            return 0;
        }
        return 1;
    }
    TRV_List<TRV_SizeTree*> nodes;
    if (!NodesAtLevel(report, level, &nodes)) {
        TRV_REPORT(TRV_LEVEL_ERROR,
                   "TRV_ExportCtrl::ProcessSecondaryReport: cannot get tree list for level - %" PRIu32, level);
        return 0;
    }
    for (auto* node = nodes.GetHead(); node; node = node->m_Next) {
        const std::string path = NodePath(node->m_Item);
        if (!m_ExportData->GetRowByLocation(parent->GetReportId(), path.c_str(), &row) || !row) {
            TRV_REPORT(TRV_LEVEL_ERROR,
                       "TRV_ExportCtrl::ProcessSecondaryReport: cannot get data row for report %" PRIu32
                       " location - %s",
                       report->GetReportId(), path.c_str());
            return 0;
        }
        if (!row->AddField(report->GetLabel(), node->m_Item->GetTotalFiles(), node->m_Item->GetTotalSpace())) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ExportCtrl::ProcessSecondaryReport: cannot add subdirectory data field");
            return 0;
        }
    }
    return 1;
}

int TRV_ExportCtrl::LoadReport(TRV_HbkReportInfo* info, uint32_t level, TRV_SizeReport* report)
{
    if (!info || !report)
        return 0;
    if (level == 0) {
        // Assigns only the header part of the size report, which holds the label, host name and
        // totals that level 0 needs. No file is downloaded and no tree is loaded.
        static_cast<TRV_HbkReportInfo&>(*report) = *info;
        return 1;
    }
    // Tested after level 0, so a controller without an interface can still build the server rows.
    if (!m_Remote)
        return 0;
    // The copy goes to a new private directory under a name of our own; the
    // directory and the copy are removed on every path.
    TRV_PrivateTempFile local("harbrook_export_", std::to_string(info->GetReportId()) + ".qrp");
    if (!local.IsMade()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ExportCtrl::LoadReport: cannot get temp directory");
        return 0;
    }
    char remote[TRV_MAX_PATH] = {};
    if (!m_Remote->GetReportFileName(info->GetReportId(), remote)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ExportCtrl::LoadReport: cannot get report info for - %" PRIu32,
                   info->GetReportId());
        return 0;
    }
    uint32_t error = 0;
    // The stop event goes along with the download, because the loops in the callers test it only
    // between two reports.
    if (!m_Remote->GetNetTransport()->DownloadFile(remote, local.GetPath().c_str(), 16384, 6, &error, GetStopEvent(),
                                                   nullptr, nullptr)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ExportCtrl::LoadReport: Cannot download report file (ERR:%" PRIu32 ") - %s",
                   error, remote);
        return 0;
    }
    return report->Load(local.GetPath().c_str(), 1, nullptr, &error);
}
