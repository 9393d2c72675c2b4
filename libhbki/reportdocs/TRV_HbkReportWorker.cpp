/*
 * Runs the longer jobs on stored reports: loading, export, import, deletion, search,
 * classification, charts, owner names and documents made from several reports. A public starter
 * checks its arguments, keeps them in members and calls StartProcess with a mode; RunMode maps
 * that mode to the Do method, which takes its input from the same members. Lists and result
 * objects are kept as plain pointers, so the caller must keep them alive until the job has ended.
 * Batch jobs hand a callback to an inherited loop; it returns 1 to go on, also after a skipped
 * item, and 0 for a failure. The report index is shared with the manager and is used under the
 * manager's lock.
 */
#include "reportdocs/TRV_HbkReportWorker.h"

#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "classify/TRV_ClsReport.h"
#include "clsmodel/TRV_ClsResultsClass.h"
#include "clsmodel/TRV_ClsResultsGroup.h"
#include "clsmodel/TRV_ClsResultsModule.h"
#include "containers/TRV_StringList.h"
#include "core/TRV_Reporter.h"
#include "dup/TRV_DupFile.h"
#include "dup/TRV_DupReport.h"
#include "dup/TRV_DupSet.h"
#include "engine/TRV_HbkFormatWriters.h"
#include "engine/TRV_StoredFileTask.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "fs/TRV_Users.h"
#include "common/TRV_HbkDescrTables.h"
#include "reportdocs/TRV_ChartList.h"
#include "reportdocs/TRV_HbkConsReport.h"
#include "reportdocs/TRV_HbkOwnerLoader.h"
#include "reportstore/TRV_HbkNames.h"
#include "reportdocs/TRV_HbkReportFinder.h"
#include "reportdocs/TRV_HbkReportSummary.h"
#include "reportdocs/TRV_SizeDirList.h"
#include "reportdocs/TRV_SizeFileList.h"
#include "reports/TRV_HbkFileEx.h"
#include "reports/TRV_HbkFilePool.h"
#include "reports/TRV_HbkPathHash.h"
#include "reports/TRV_HbkReportIndex.h"
#include "reports/TRV_ReportFormats.h"
#include "reports/TRV_UserInfo.h"
#include "reports/TRV_UserList.h"
#include "reportstore/TRV_HbkReportFiles.h"
#include "reportstore/TRV_HbkReportManager.h"
#include "reportstore/TRV_HbkReportRegistry.h"
#include "search/TRV_SearchFilePool.h"
#include "search/TRV_SearchReport.h"
#include "settings/TRV_SearchOperation.h"
#include "size/TRV_SizeClassifier.h"
#include "size/TRV_SizeReport.h"
#include "size/TRV_SizeTree.h"
#include "tasks/TRV_Task.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"
#include "threads/TRV_Event.h"
#include "threads/TRV_SmpLoader.h"

namespace {


// 1 when the global id is a plain file name ([A-Za-z0-9._-]+, not "." or
// ".."): nothing that could leave the export directory.
int IsPlainGlobalId(const char* id)
{
    // "." and ".." consist of allowed characters, so the loop below would accept them and they
    // need a test of their own.
    if (!id || !*id || !strcmp(id, ".") || !strcmp(id, ".."))
        return 0;
    // The ranges are spelled out, so the answer does not depend on the locale. "a1-b2.c" passes,
    // "../x" fails at the slash, and a byte outside ASCII matches no range.
    for (const char* c = id; *c; ++c)
        if (!((*c >= '0' && *c <= '9') || (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || *c == '-' ||
              *c == '.' || *c == '_'))
            return 0;
    return 1;
}

}  // namespace

// The manager is kept as a plain pointer and is not deleted by this class, so it must outlive the
// worker.
TRV_HbkReportWorker::TRV_HbkReportWorker(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params,
                                         TRV_HbkReportManager* manager)
    : TRV_HbkReportRun("TRV_HbkReportWorker", config, userConfig, params), m_Manager(manager)
{
}

TRV_HbkReportWorker::~TRV_HbkReportWorker()
{
    // The job has to be stopped here, while the members of this class still exist. By the time the
    // base destructor runs they are gone, and a running Do method would read them.
    StopAll();
    Unlock(__FILE__);
}

// ---- starters

int TRV_HbkReportWorker::LoadReport(TRV_HbkReportInfo* info, TRV_HbkReport* report)
{
    if (!info || !report || !m_Manager)
        return 0;
    // The members are set before StartProcess because DoLoadReport has no arguments and reads them
    // as soon as it runs.
    m_ReportInfo = info;
    m_Report = report;
    return StartProcess(TRV_WORKER_LOAD_REPORT);
}

int TRV_HbkReportWorker::ExportReports(TRV_List<TRV_HbkReportInfo*>* reports, uint32_t format, const char* directory)
{
    // Null and empty are tested before the directory is looked up. The result selects the message
    // for CheckStart, where a null message means that there is nothing more to complain about.
    const int usable = directory && *directory && TRV_IsDirExists(directory);
    if (!CheckStart("ExportReports", reports, usable ? nullptr : "reports directory is invalid"))
        return 0;
    m_ReportList = reports;
    m_ReportFormat = format;
    // The directory is copied into a member of fixed size, so the caller's string may go once this
    // returns. The report list is not copied and has to stay.
    TRV_StrnCpy(m_ExportDirectory, directory, sizeof(m_ExportDirectory));
    return StartProcess(TRV_WORKER_EXPORT_REPORTS);
}

int TRV_HbkReportWorker::ImportReports(TRV_StringList* files)
{
    // This job takes file names instead of reports, so it has its own test in place of CheckStart.
    if (!files || files->Count() == 0) {
        ReportError("ImportReports", "report file list is invalid");
        return 0;
    }
    m_ReportFiles = files;
    return StartProcess(TRV_WORKER_IMPORT_REPORTS);
}

int TRV_HbkReportWorker::DeleteReports(TRV_List<TRV_HbkReportInfo*>* reports)
{
    if (!CheckStart("DeleteReports", reports))
        return 0;
    m_ReportList = reports;
    return StartProcess(TRV_WORKER_DELETE_REPORTS);
}

int TRV_HbkReportWorker::SaveSummaryReport(TRV_List<TRV_HbkReportInfo*>* reports, const char* fileName,
                                           const char* title, uint32_t format, uint32_t chartFlags,
                                           uint32_t historyDays)
{
    return StartSummary(TRV_WORKER_SUMMARY_REPORT, reports, fileName, title, format, chartFlags, historyDays);
}

int TRV_HbkReportWorker::BuildTopDirList(TRV_List<TRV_HbkReportInfo*>* reports, TRV_SizeDirList* dirs)
{
    // A missing output list is passed to CheckStart as a message, so it is reported under the same
    // method name as a bad report list.
    if (!CheckStart("BuildTopDirList", reports, dirs ? nullptr : "dir list is invalid"))
        return 0;
    m_ReportList = reports;
    m_DirList = dirs;
    return StartProcess(TRV_WORKER_TOP_DIRS);
}

int TRV_HbkReportWorker::BuildTopFileList(TRV_List<TRV_HbkReportInfo*>* reports, TRV_SizeFileList* files)
{
    if (!files) {
        ReportError("BuildTopFileList", "file list is invalid");
        return 0;
    }
    if (!CheckStart("BuildTopFileList", reports))
        return 0;
    m_ReportList = reports;
    m_FileList = files;
    return StartProcess(TRV_WORKER_TOP_FILES);
}

int TRV_HbkReportWorker::ClassifyReports(TRV_List<TRV_HbkReportInfo*>* reports, TRV_SizeClassifier* classifier,
                                         uint32_t mode)
{
    if (!CheckStart("ClassifyReports", reports, classifier ? nullptr : "classifier is invalid"))
        return 0;
    m_ReportList = reports;
    m_Classifier = classifier;
    // The mode matters beyond the classifier: mode 3 makes DoClassifyReports load the owner names
    // first.
    m_ClassificationMode = mode;
    return StartProcess(TRV_WORKER_CLASSIFY_REPORTS);
}

int TRV_HbkReportWorker::SaveConsReport(TRV_List<TRV_HbkReportInfo*>* reports, TRV_List<uint32_t>* modes,
                                        const char* fileName, uint32_t format, uint32_t maxCategories,
                                        const char* title)
{
    return StartConsolidated(TRV_WORKER_CONSOLIDATED_REPORT, reports, modes, fileName, format, maxCategories, title);
}

int TRV_HbkReportWorker::BuildChartList(TRV_HbkReport* report, TRV_List<uint32_t>* modes, TRV_ChartList* charts)
{
    if (!report || !modes || !charts) {
        ReportError("BuildChartList", "report or chart list is invalid");
        return 0;
    }
    // The chart job works on one report the caller has already loaded, so it uses m_Report and
    // leaves the report list alone.
    m_Report = report;
    m_ChartModes = modes;
    m_ChartList = charts;
    return StartProcess(TRV_WORKER_CHART_LIST);
}

int TRV_HbkReportWorker::SearchFiles(TRV_List<TRV_HbkReportInfo*>* reports, TRV_SearchOperation* operation,
                                     TRV_SearchReport* results)
{
    if (!CheckStart("SearchFiles", reports))
        return 0;
    if (!operation || !results)
        return 0;
    m_ReportList = reports;
    m_SearchOperation = operation;
    m_SearchReport = results;
    return StartProcess(TRV_WORKER_SEARCH_FILES);
}

int TRV_HbkReportWorker::LoadUsers(TRV_HbkReport* report)
{
    m_Report = report;
    return StartProcess(TRV_WORKER_LOAD_USERS);
}

int TRV_HbkReportWorker::LoadTask(TRV_Task* task)
{
    // A null task is accepted here; DoLoadTask reports it and fails.
    m_Task = task;
    return StartProcess(TRV_WORKER_LOAD_TASK);
}

int TRV_HbkReportWorker::RunMode(uint32_t mode)
{
    // The result starts as a failure, so an unknown mode returns 0 after its message. A new job
    // needs a mode constant, a starter that fills the members and a case here.
    int done = 0;
    switch (mode) {
    case TRV_WORKER_LOAD_REPORT:
        done = DoLoadReport();
        break;
    case TRV_WORKER_EXPORT_REPORTS:
        done = DoExportReports();
        break;
    case TRV_WORKER_IMPORT_REPORTS:
        done = DoImportReports();
        break;
    case TRV_WORKER_DELETE_REPORTS:
        done = DoDeleteReports();
        break;
    case TRV_WORKER_SUMMARY_REPORT:
        done = DoSaveSummaryReport();
        break;
    case TRV_WORKER_TOP_DIRS:
        done = DoBuildTopDirList();
        break;
    case TRV_WORKER_TOP_FILES:
        done = DoBuildTopFileList();
        break;
    case TRV_WORKER_CLASSIFY_REPORTS:
        done = DoClassifyReports();
        break;
    case TRV_WORKER_CONSOLIDATED_REPORT:
        done = DoSaveConsReport();
        break;
    case TRV_WORKER_SEARCH_FILES:
        done = DoSearchFiles();
        break;
    case TRV_WORKER_CHART_LIST:
        done = DoBuildChartList();
        break;
    case TRV_WORKER_LOAD_USERS:
        done = DoLoadUsers();
        break;
    case TRV_WORKER_LOAD_TASK:
        done = DoLoadTask();
        break;
    default:
        // The mode is printed as a signed number, so a value with all bits set shows as -1 instead
        // of 4294967295.
        ReportError("ThreadFunc", "unsupported process mode - %" PRId32, static_cast<int32_t>(mode));
        break;
    }
    return done;
}

TRV_HbkReport* TRV_HbkReportWorker::LoadListed(const char* method, TRV_HbkReportInfo* info)
{
    TRV_HbkReport* report = nullptr;
    // Success needs both a nonzero return and a pointer. Callers can therefore test just the
    // pointer, and the error has already been reported with the report's id.
    if (!m_Manager->LoadReport(info->GetReportId(), 1, &report, nullptr) || !report) {
        ReportError(method, "cannot load report - %" PRIu32, info->GetReportId());
        return nullptr;
    }
    return report;
}

// ---- modes 0 and 11

int TRV_HbkReportWorker::DoLoadReport()
{
    SetStatusString("%s", "Please Wait, Loading Report File ...");
    SetStatusStringEx("Loading Report");
    // The totals come from the index entry, so they are known before the report file has been
    // read.
    AddTotals(m_ReportInfo);
    // This overload fills the object the caller passed to the starter and makes no new one. The
    // worker passes itself along as the last argument.
    if (!m_Manager->LoadReport(m_ReportInfo->GetReportId(), m_Report, this)) {
        ReportError("DoLoadReport", "Cannot load report - %" PRIu32, m_ReportInfo->GetReportId());
        return 0;
    }
    ++m_ProcessedReports;
    return 1;
}

int TRV_HbkReportWorker::DoLoadTask()
{
    SetStatusString("%s", "Please Wait, Loading Report File ...");
    SetStatusStringEx("Loading Report");
    // A missing task and a failed load share one message, with 0 as the id when there is no task.
    if (!m_Task || !m_Task->LoadReport(m_Manager, this)) {
        ReportError("DoLoadTask", "Cannot load task report - %" PRIu32, m_Task ? m_Task->GetTaskId() : 0);
        return 0;
    }
    ++m_ProcessedReports;
    return 1;
}

// ---- mode 1

std::string TRV_HbkReportWorker::ExportFileName(const char* directory, const TRV_HbkReportInfo* info,
                                                const char* extension)
{
    std::string name;
    // The global id goes into the file name only when it is a plain name; otherwise the report
    // number takes its place. With the extension "xml", the id "ab12" gives
    // harbrook_report_ab12.xml, and report 42 without a usable id gives
    // harbrook_report_000042.xml. The six digits are a minimum, so larger numbers are not cut.
    if (IsPlainGlobalId(info->GetGlobalId()))
        name = TRV_FormatString("harbrook_report_%s.%s", info->GetGlobalId(), extension);
    else
        name = TRV_FormatString("harbrook_report_%.6" PRIu32 ".%s", info->GetReportId(), extension);
    char path[TRV_MAX_PATH] = {};
    TRV_NormalizePath((std::string(directory ? directory : "") + "/" + name).c_str(), path, sizeof(path), 0);
    return path;
}

int TRV_HbkReportWorker::DoExportReports()
{
    // No report type is named here, so the callback must not cast the report to a certain class.
    return ForEachLoaded(
        "DoExportReports", 0,
        [&](TRV_HbkReportInfo* info, TRV_HbkReport* report) {
            // The format is looked up per report, so an unknown one fails at the first report,
            // before a file has been written.
            const char* extension = TRV_ReportFormatExtension(m_ReportFormat, TRV_RF_BATCH);
            if (!extension) {
                ReportError("DoExportReports", "invalid report format - %" PRIu32, m_ReportFormat);
                return 0;
            }
            const std::string file = ExportFileName(m_ExportDirectory, info, extension);
            uint32_t error = 0;
            const int saved = TRV_HbkWriteReportFile(report, file.c_str(), m_ReportFormat, 5, &error);
            // A failed save makes the callback return 0. Files exported before it are not removed
            // here.
            if (!saved) {
                ReportError("DoExportReports", "cannot save report file (ERR:%" PRIu32 ") - %s", error, file.c_str());
                return 0;
            }
            ++m_ProcessedReports;
            return 1;
        },
        "Exporting");
}

// ---- mode 2

int TRV_HbkReportWorker::DoImportReports()
{
    // A file passes through five steps: read its type, make the object, load it, look for it in
    // the index, add it. A file that cannot be loaded or is already known is counted and the
    // import goes on; a failure in the other steps makes the callback return 0.
    return ForEachListed("Importing", m_ReportFiles, [&](auto* node) {
        const char* file = node->m_Item;
        uint32_t type = 0;
        // The type has to be read first because it decides which object CreateReportObject makes,
        // and that object then loads the file.
        if (!TRV_HbkGetReportType(file, &type)) {
            ReportError("DoImportReports", "cannot read report type - %s", file);
            return 0;
        }
        TRV_HbkReport* made = nullptr;
        if (!CreateReportObject(type, &made))
            return 0;
        // Ownership is taken at once, so the returns below free the report. AddReport gets a plain
        // pointer, and the object is deleted when the callback ends.
        std::unique_ptr<TRV_HbkReport> report(made);
        uint32_t status = 0;
        if (!report->Load(file, 1, nullptr, &status)) {
            // Not taken; the others go on.
            m_StatusCode = status;
            ++m_FailedReports;
            ReportError("DoImportReports", "cannot load report file (ERR:%" PRIu32 ") - %s", status, file);
            return 1;
        }
        // The lock covers just this lookup and is released before the report is added. The
        // question can be asked only now, since the index compares a loaded report and not a file
        // name.
        int exists = 0;
        {
            std::lock_guard<std::recursive_mutex> guard(m_Manager->GetLock());
            uint32_t id = 0;
            exists = m_Manager->GetReportIndex()->IsReportExists(report.get(), &id);
        }
        if (exists) {
            // A report that is already stored counts as skipped, not as failed, and does not enter
            // the totals.
            ++m_SkippedReports;
            return 1;
        }
        // Coming after the tests above, this counts just the reports that are about to be added.
        AddTotals(report.get());
        SetStatusStringEx("Importing Report File");
        uint32_t id = 0;
        if (!m_Manager->AddReport(report.get(), nullptr, &id)) {
            ReportError("DoImportReports", "cannot import report file (ERR:%" PRIu32 ") - %s", m_StatusCode.load(),
                        file);
            return 0;
        }
        ++m_ProcessedReports;
        return 1;
    });
}

// ---- mode 3

int TRV_HbkReportWorker::DoDeleteReports()
{
    // The result is kept instead of returned, because the index has to be saved even when the loop
    // ended early.
    const int done = ForEachReport("Deleting", [&](TRV_HbkReportInfo* info) {
        // The totals are read from the entry before the delete. After a successful delete the
        // entry is not touched again.
        AddTotals(info);
        SetStatusStringEx("Delete Report");
        if (!m_Manager->DeleteReport(info->GetReportId(), 0)) {
            ReportError("DoDeleteReports", "cannot delete report - %" PRIu32, info->GetReportId());
            return 0;
        }
        ++m_ProcessedReports;
        return 1;
    });
    // The reports deleted so far leave the index in every case.
    std::lock_guard<std::recursive_mutex> guard(m_Manager->GetLock());
    // The guard lives until the return, so the index cannot change under the manager's lock while
    // it is being saved.
    const int saved = m_Manager->GetReportIndex()->Save();
    // Both parts must succeed: if the reports were deleted but the index could not be saved, the
    // job still fails.
    return done && saved ? 1 : 0;
}

// ---- mode 4

int TRV_HbkReportWorker::DoSaveSummaryReport()
{
    return SaveSummary("DoSaveSummaryReport");
}

// ---- modes 5, 6 and 7

int TRV_HbkReportWorker::DoBuildTopDirList()
{
    // The cast below relies on the type given here; with another type it would treat the object as
    // the wrong class.
    return ForEachLoaded("DoBuildTopDirList", TRV_REPORT_TYPE_DISK_SPACE,
                         [&](TRV_HbkReportInfo*, TRV_HbkReport* report) {
                             // One list takes in the reports one after the other, so the result
                             // covers the whole selection. It is not cleared here, and entries
                             // already in it are left to the caller.
                             m_DirList->DoProcessReport(static_cast<TRV_SizeReport*>(report), nullptr);
                             ++m_ProcessedReports;
                             return 1;
                         });
}

int TRV_HbkReportWorker::DoBuildTopFileList()
{
    return ForEachLoaded("DoBuildTopFileList", TRV_REPORT_TYPE_DISK_SPACE,
                         [&](TRV_HbkReportInfo*, TRV_HbkReport* report) {
                             auto* size = static_cast<TRV_SizeReport*>(report);
                             // The walk is given the tree of the whole report as its starting
                             // node.
                             m_FileList->DoProcessReport(size, size->GetSizeTree(), 0, nullptr);
                             ++m_ProcessedReports;
                             return 1;
                         });
}

int TRV_HbkReportWorker::DoClassifyReports()
{
    return ForEachLoaded(
        "DoClassifyReports", TRV_REPORT_TYPE_DISK_SPACE, [&](TRV_HbkReportInfo* info, TRV_HbkReport* report) {
            auto* size = static_cast<TRV_SizeReport*>(report);
            // Mode 3 needs owner names. They are scanned when neither the index entry nor the
            // loaded report says it has users; one of the two flags is enough to skip the scan.
            if (m_ClassificationMode == 3 && !info->GetShowUsers() && !size->GetShowUsers()) {
                // The loader counts into this member, so it starts from zero for this report.
                m_FilesHandled = 0;
                SetStatusStringEx("Scanning Files User Names");
                if (!DoLoadUsersSize(size)) {
                    ReportError("DoClassifyReports", "cannot load owners - %" PRIu32, info->GetReportId());
                    return 0;
                }
                // A stopped scan may have left owners missing, so the report is not classified.
                // This is no failure, but the report does not count as processed either.
                if (IsStopped())
                    return 1;
            }
            SetStatusStringEx("Classifying Files");
            // The classifier is not cleared between reports, unlike in DoBuildChartList, so a
            // single classifier serves the whole selection.
            if (!m_Classifier->DoClassify(size, m_ClassificationMode, nullptr)) {
                ReportError("DoClassifyReports", "cannot classify report - %" PRIu32, info->GetReportId());
                return 0;
            }
            ++m_ProcessedReports;
            return 1;
        });
}

// ---- mode 8

int TRV_HbkReportWorker::DoSaveConsReport()
{
    return SaveConsolidated("DoSaveConsReport");
}

// ---- mode 9

int TRV_HbkReportWorker::DoSearchFiles()
{
    // One variable is handed to the searches by address and read after the loop for the files per
    // second.
    uint64_t processTime = 0;
    const int done = ForEachLoaded("DoSearchFiles", 0, [&](TRV_HbkReportInfo*, TRV_HbkReport* report) {
        // A report of another type holds nothing to search.
        TRV_HbkReportFinder::Search(m_Config, m_UserConfig, m_Params, report, m_SearchOperation, m_SearchReport,
                                    GetStopEvent(), &processTime);
        return 1;
    });
    // This runs whatever the loop returned, so the search report gets its totals after a failure
    // too. The loop's result is returned afterwards.
    m_SearchReport->UpdateResults(m_SearchOperation, 0, m_TotalFiles, m_TotalSpace, processTime,
                                  TRV_HbkReportFinder::FilesPerSecond(m_TotalFiles, processTime));
    return done;
}

// ---- mode 12

int TRV_HbkReportWorker::DoBuildChartList()
{
    // The cast below holds for disk space reports, so another type is refused first.
    if (m_Report->GetType() != TRV_REPORT_TYPE_DISK_SPACE) {
        ReportError("DoBuildChartList", "unsupported report type - %" PRIu32, m_Report->GetType());
        return 0;
    }
    auto* report = static_cast<TRV_SizeReport*>(m_Report);
    TRV_SizeClassifier classifier(m_Config, m_UserConfig, m_Params, nullptr);
    if (!classifier.Init()) {
        ReportError("DoBuildChartList", "cannot init classifier");
        return 0;
    }
    // The totals are assigned, not added up, as this job handles a single report.
    m_TotalFiles = report->GetTotalFiles();
    m_TotalSpace = report->GetTotalSpace();
    // The date is read once, so the modes share the same year range even if the job runs past
    // midnight.
    tagTRV_DATE today{};
    TRV_GetCurrentDate(&today);
    const uint32_t count = m_ChartModes->Count();
    uint32_t i = 0;
    // Once set, this stays set for the remaining modes. The owner loader writes m_Progress itself,
    // and the percentage by modes is then no longer stored over it.
    int ownersLoaded = 0;
    for (auto* node = m_ChartModes->GetHead(); node; node = node->m_Next) {
        // Counted before it is used, so the last mode gives 100: four modes give 25, 50, 75 and
        // 100.
        ++i;
        const uint32_t mode = node->m_Item;
        // The classifier is reused, and without this a chart would also hold the categories of the
        // mode before.
        classifier.ClearAll();
        if (mode == 3 && !report->GetShowUsers()) {
            SetStatusStringEx("Scanning Files User Names");
            m_FilesHandled = 0;
            // Failed owner loading fails the charts.
            if (!DoLoadUsersSize(report))
                return 0;
            ownersLoaded = 1;
            // A stop ends the job with success, and charts added for earlier modes stay in the
            // list.
            if (IsStopped())
                return 1;
        }
        const char* description = TRV_HbkGetClsModeDescription(mode);
        SetStatusStringEx("Classifying Files By %s", description);
        const int shortNames = TRV_HbkGetClsModeChartType(mode) == 1;
        // Both switches are set again for each mode, on or off, because the classifier still has
        // those of the previous one.
        classifier.SetBuildShortNames(shortNames);
        classifier.SetPreBuildCategories(shortNames);
        if (shortNames && mode >= 18 && mode <= 20) {
            // For modes 18 to 20 with short names the range is set from the current year: 2024
            // gives 2009 as the minimum and 2024 as the maximum.
            classifier.SetMinYear(today.Year - 15u);
            classifier.SetMaxYear(today.Year);
        }
        if (!classifier.DoClassify(report, mode, nullptr)) {
            ReportError("DoBuildChartList", "cannot classify report by %s", description);
            return 0;
        }
        // A mode without categories adds no chart and is not an error.
        if (classifier.GetCatCount() > 0) {
            const std::string space = TRV_FormatString("Disk Space Usage Per %s", description);
            const std::string files = TRV_FormatString("Number of Files Per %s", description);
            // The same categories give two charts, disk space with 0 and number of files with 1.
            // If the first cannot be added, the second is not tried and the job fails.
            if (!m_ChartList->AddChart(mode, space.c_str(), report->GetDate(), report->GetTime(),
                                       report->GetHostName(), space.c_str(), classifier.GetCatReport(), description, 0,
                                       "Disk Space Usage") ||
                !m_ChartList->AddChart(mode, files.c_str(), report->GetDate(), report->GetTime(),
                                       report->GetHostName(), files.c_str(), classifier.GetCatReport(), description, 1,
                                       "Number Of Files")) {
                ReportError("DoBuildChartList", "cannot add chart - %s", description);
                return 0;
            }
        }
        if (!ownersLoaded)
            m_Progress = static_cast<uint32_t>(static_cast<double>(i) / count * 100.0);
        // A stop at this point leaves the loop, and the job still returns 1 with the charts made
        // so far.
        if (IsStopped(100))
            break;
    }
    return 1;
}

// ---- mode 10: owners

int TRV_HbkReportWorker::DoLoadUsers()
{
    // The loader gets the addresses of this object's counters, so progress shows here while it
    // works. It lives for this call alone and must not outlast the worker.
    TRV_HbkOwnerLoader owners("TRV_HbkReportWorker", GetStopEvent(), &m_Progress, &m_TotalFiles, &m_FilesHandled);
    return owners.LoadUsers(m_Report);
}

int TRV_HbkReportWorker::DoLoadUsersSize(TRV_SizeReport* report)
{
    TRV_HbkOwnerLoader owners("TRV_HbkReportWorker", GetStopEvent(), &m_Progress, &m_TotalFiles, &m_FilesHandled);
    // This variant serves the classify and chart jobs, which need owners before mode 3. Both take
    // 0 as a failure and test for a stop separately, because a stopped scan can also return 1.
    return owners.LoadUsersSize(report);
}
