/*
 * Runs one job at a time on stored reports: download, send, export, import, delete, label,
 * archive, classify, search, compare and build summaries. A public method checks its arguments,
 * stores them in members and calls StartProcess with a mode; RunMode then leads to the matching Do
 * method, which reads those members. Most jobs pass a function to ForEachReport or ForEachLoaded
 * that handles one report, fetching files from the server into a temporary directory that RunMode
 * removes at the end. Lists, reports and servers are kept as plain pointers, so the caller must
 * keep them alive until the job ends.
 */
#include "reportdocs/TRV_HbkReportLoader.h"


#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "process/TRV_ProcessId.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "fs/TRV_TreeDelete.h"
#include "net/TRV_NetTransport.h"
#include "remote/TRV_HarbrookInterface.h"
#include "classify/TRV_ClsReport.h"
#include "reportdocs/TRV_ClsChangeManager.h"
#include "reportdocs/TRV_ClsChangeReport.h"
#include "reportdocs/TRV_HbkConsReport.h"
#include "reportdocs/TRV_HbkOwnerLoader.h"
#include "reportdocs/TRV_HbkReportFinder.h"
#include "reportdocs/TRV_HbkReportSummary.h"
#include "reportdocs/TRV_HbkReportWorker.h"
#include "reportdocs/TRV_SizeChangeManager.h"
#include "reportdocs/TRV_SizeDirList.h"
#include "reportdocs/TRV_SizeFileList.h"
#include "reports/TRV_HbkReport.h"
#include "reports/TRV_HbkReportInfo.h"
#include "reports/TRV_ReportFormats.h"
#include "reportstore/TRV_HbkReportFiles.h"
#include "reportstore/TRV_HbkReportRegistry.h"
#include "search/TRV_SearchReport.h"
#include "settings/TRV_SearchOperation.h"
#include "size/TRV_SizeClassifier.h"
#include "size/TRV_SizeReport.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"
#include "threads/TRV_Event.h"

namespace {

// Put into the id before asking a server whether a report exists; an id that still has this value
// afterwards means that none was found.
constexpr uint32_t kNoReport = 0xFFFFFFFFu;
// Transfer settings: bytes per data frame, transfer option.
constexpr uint32_t kTransferBlock = 16384;
constexpr uint32_t kTransferOption = 6;
// Numbered names tried for an archive whose plain name is taken.
constexpr uint32_t kArchiveNames = 1000;

// The transport reports done before total while ProgressCallback takes total first, hence the
// swap. The data pointer must be the TRV_HbkReportLoader passed along with the function.
void ForwardTransferProgress(uint64_t done, uint64_t total, void* data)
{
    static_cast<TRV_HbkReportLoader*>(data)->ProgressCallback(total, done, 0);
}

}  // namespace

TRV_HbkReportLoader::TRV_HbkReportLoader(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params,
                                         TRV_HarbrookInterface* server)
    : TRV_HbkReportRun("TRV_HbkReportLoader", config, userConfig, params), m_Server(server)
{
}

TRV_HbkReportLoader::~TRV_HbkReportLoader()
{
    // Work has to end here, in this class: once the base destructor runs, the members that the Do
    // methods read are already gone.
    StopAll();
    Unlock(__FILE__);
}

std::string TRV_HbkReportLoader::ReportFileName(const char* directory, const TRV_HbkReportInfo* info,
                                                const char* extension)
{
    // Uses the report worker's naming, so both give the same report the same file name.
    return TRV_HbkReportWorker::ExportFileName(directory, info, extension);
}

// ---- starting

int TRV_HbkReportLoader::DownloadReport(TRV_HbkReportInfo* info, TRV_HbkReport* report)
{
    // There is no report list in this job, so the arguments are checked here and not by
    // CheckStart.
    if (!info || !report || !m_Server) {
        ReportError("DownloadReport", "report is invalid");
        return 0;
    }
    // Members are set before StartProcess, because the job reads its arguments from them as soon
    // as it runs.
    m_ReportInfo = info;
    m_Report = report;
    return StartProcess(TRV_LOADER_DOWNLOAD_REPORT);
}

int TRV_HbkReportLoader::SendReports(TRV_List<TRV_HbkReportInfo*>* reports, TRV_HarbrookInterface* destination)
{
    // The third argument is the error text when the job's own argument is unusable and null when
    // it is fine. The calls below follow the same pattern, some with a text of their own for a bad
    // list.
    if (!CheckStart("SendReports", reports, destination ? nullptr : "destination server is invalid"))
        return 0;
    m_ReportList = reports;
    m_Destination = destination;
    return StartProcess(TRV_LOADER_SEND_REPORTS);
}

int TRV_HbkReportLoader::ExportReports(TRV_List<TRV_HbkReportInfo*>* reports, uint32_t format, const char* directory)
{
    // Tested up front, so a wrong directory is refused before anything is downloaded.
    const int usable = directory && *directory && TRV_IsDirExists(directory);
    if (!CheckStart("ExportReports", reports, usable ? nullptr : "reports directory is invalid"))
        return 0;
    m_ReportList = reports;
    m_ReportFormat = format;
    m_Directory = directory;
    return StartProcess(TRV_LOADER_EXPORT_REPORTS);
}

// The file paths are in the names of the list's nodes; the numbers in the list are not read by the
// job.
int TRV_HbkReportLoader::ImportReports(TRV_List<uint32_t>* files)
{
    if (!files || files->Count() == 0) {
        ReportError("ImportReports", "report file list is invalid");
        return 0;
    }
    m_ImportList = files;
    return StartProcess(TRV_LOADER_IMPORT_REPORTS);
}

int TRV_HbkReportLoader::DeleteReports(TRV_List<TRV_HbkReportInfo*>* reports)
{
    if (!CheckStart("DeleteReports", reports, nullptr, "the report list is invalid"))
        return 0;
    m_ReportList = reports;
    return StartProcess(TRV_LOADER_DELETE_REPORTS);
}

int TRV_HbkReportLoader::SetReportLabel(TRV_List<TRV_HbkReportInfo*>* reports, const char* label)
{
    // An empty label is refused, so this job cannot be used to clear one.
    if (!CheckStart("SetReportLabel", reports, label && *label ? nullptr : "report label is invalid"))
        return 0;
    m_ReportList = reports;
    m_Label = label;
    return StartProcess(TRV_LOADER_SET_LABEL);
}

// Works on a report the caller has already loaded; nothing is downloaded, and the owners are
// written into that object.
int TRV_HbkReportLoader::LoadUsers(TRV_HbkReport* report)
{
    if (!report) {
        ReportError("LoadUsers", "report is invalid");
        return 0;
    }
    m_Report = report;
    return StartProcess(TRV_LOADER_LOAD_USERS);
}

int TRV_HbkReportLoader::ArchiveReports(TRV_List<TRV_HbkReportInfo*>* reports, const char* directory)
{
    const int usable = directory && *directory && TRV_IsDirExists(directory);
    if (!CheckStart("ArchiveReports", reports, usable ? nullptr : "the reports directory is invalid",
                    "the report list is invalid"))
        return 0;
    m_ReportList = reports;
    m_Directory = directory;
    return StartProcess(TRV_LOADER_ARCHIVE_REPORTS);
}

int TRV_HbkReportLoader::SaveSummaryReport(TRV_List<TRV_HbkReportInfo*>* reports, const char* fileName,
                                           const char* title, uint32_t format, uint32_t chartFlags,
                                           uint32_t historyDays)
{
    return StartSummary(TRV_LOADER_SUMMARY_REPORT, reports, fileName, title, format, chartFlags, historyDays);
}

int TRV_HbkReportLoader::BuildTopDirList(TRV_List<TRV_HbkReportInfo*>* reports, TRV_SizeDirList* dirs)
{
    if (!CheckStart("BuildTopDirList", reports, dirs ? nullptr : "dir list is invalid"))
        return 0;
    m_ReportList = reports;
    m_DirList = dirs;
    return StartProcess(TRV_LOADER_TOP_DIRS);
}

int TRV_HbkReportLoader::BuildTopFileList(TRV_List<TRV_HbkReportInfo*>* reports, TRV_SizeFileList* files)
{
    if (!CheckStart("BuildTopFileList", reports, files ? nullptr : "file list is invalid"))
        return 0;
    m_ReportList = reports;
    m_FileList = files;
    return StartProcess(TRV_LOADER_TOP_FILES);
}

int TRV_HbkReportLoader::ClassifyReports(TRV_List<TRV_HbkReportInfo*>* reports, TRV_SizeClassifier* classifier,
                                         uint32_t mode, TRV_SearchRuleList* rules)
{
    if (!CheckStart("ClassifyReports", reports, classifier ? nullptr : "classifier is invalid"))
        return 0;
    m_ReportList = reports;
    m_Classifier = classifier;
    m_ClassificationMode = mode;
    // Not checked: a null rule list is passed on to the classifier as it is.
    m_RuleList = rules;
    return StartProcess(TRV_LOADER_CLASSIFY_REPORTS);
}

int TRV_HbkReportLoader::SaveConsReport(TRV_List<TRV_HbkReportInfo*>* reports, TRV_List<uint32_t>* modes,
                                        const char* fileName, uint32_t format, uint32_t maxCategories,
                                        const char* title)
{
    return StartConsolidated(TRV_LOADER_CONSOLIDATED_REPORT, reports, modes, fileName, format, maxCategories, title);
}

// The change report is stored here because its class differs between the two comparisons;
// StartCompare only needs to know whether there is one.
int TRV_HbkReportLoader::CompareReportsCls(TRV_List<TRV_HbkReportInfo*>* reports, TRV_ClsChangeReport* changes)
{
    m_ClsChangeReport = changes;
    return StartCompare("CompareReportsCls", TRV_LOADER_COMPARE_CLS, reports, changes != nullptr);
}

int TRV_HbkReportLoader::SearchFiles(TRV_List<TRV_HbkReportInfo*>* reports, TRV_SearchOperation* operation,
                                     TRV_SearchReport* results)
{
    if (!CheckStart("SearchFiles", reports, operation && results ? nullptr : "search report is invalid"))
        return 0;
    m_ReportList = reports;
    m_SearchOperation = operation;
    m_SearchReport = results;
    return StartProcess(TRV_LOADER_SEARCH_FILES);
}

int TRV_HbkReportLoader::CompareReportsSize(TRV_List<TRV_HbkReportInfo*>* reports, TRV_SizeChangeReport* changes)
{
    m_SizeChangeReport = changes;
    return StartCompare("CompareReportsSize", TRV_LOADER_COMPARE_SIZE, reports, changes != nullptr);
}

int TRV_HbkReportLoader::StartCompare(const char* method, uint32_t mode, TRV_List<TRV_HbkReportInfo*>* reports,
                                      int hasChanges)
{
    // Exactly two entries are required, since OrderTwoReports takes the head and the tail of the
    // list as the pair to compare.
    if (!reports || reports->Count() != 2) {
        ReportError(method, "report list is invalid");
        return 0;
    }
    if (!hasChanges) {
        ReportError(method, "change report is invalid");
        return 0;
    }
    m_ReportList = reports;
    return StartProcess(mode);
}

// Returns what the Do method returned, or 0 for an unknown mode.
int TRV_HbkReportLoader::RunMode(uint32_t mode)
{
    int done = 0;
    switch (mode) {
    case TRV_LOADER_DOWNLOAD_REPORT:
        done = DoDownloadReport();
        break;
    case TRV_LOADER_SEND_REPORTS:
        done = DoSendReports();
        break;
    case TRV_LOADER_EXPORT_REPORTS:
        done = DoExportReports();
        break;
    case TRV_LOADER_IMPORT_REPORTS:
        done = DoImportReports();
        break;
    case TRV_LOADER_DELETE_REPORTS:
        done = DoDeleteReports();
        break;
    case TRV_LOADER_SET_LABEL:
        done = DoSetReportLabel();
        break;
    case TRV_LOADER_LOAD_USERS:
        done = DoLoadUsers();
        break;
    case TRV_LOADER_ARCHIVE_REPORTS:
        done = DoArchiveReports();
        break;
    case TRV_LOADER_SUMMARY_REPORT:
        done = DoSaveSummaryReport();
        break;
    case TRV_LOADER_TOP_DIRS:
        done = DoBuildTopDirList();
        break;
    case TRV_LOADER_TOP_FILES:
        done = DoBuildTopFileList();
        break;
    case TRV_LOADER_CLASSIFY_REPORTS:
        done = DoClassifyReports();
        break;
    case TRV_LOADER_CONSOLIDATED_REPORT:
        done = DoSaveConsReport();
        break;
    case TRV_LOADER_SEARCH_FILES:
        done = DoSearchFiles();
        break;
    case TRV_LOADER_COMPARE_CLS:
        done = DoCompareReportsCls();
        break;
    case TRV_LOADER_COMPARE_SIZE:
        done = DoCompareReportsSize();
        break;
    default:
        ReportError("ThreadFunc", "unsupported process mode - %" PRId32, static_cast<int32_t>(mode));
        break;
    }
    // Done after every mode, failed ones included, so a Do method can return early without
    // removing its temporary files. Clearing the name makes the next job create a directory of its
    // own.
    if (!m_TempDir.empty()) {
        tagTRV_DELETE_STATUS status{};
        TRV_DeleteDirectoryEx2(m_TempDir.c_str(), TRV_DELETE_DIR_TREE, &status);
        m_TempDir.clear();
    }
    return done;
}

// ---- shared steps

const char* TRV_HbkReportLoader::TempDir(const char* method)
{
    // The directory is made on first use and shared by all reports of the job. On failure the
    // result is an empty string, never null, which is why callers test its first character.
    if (m_TempDir.empty()) {
        char made[TRV_MAX_PATH] = {};
        if (!TRV_MakeTempDir("harbrook_loader_", made, sizeof(made))) {
            ReportError(method, "cannot get temp directory");
            return "";
        }
        m_TempDir = made;
    }
    return m_TempDir.c_str();
}

// TempDir must have succeeded before, or the path would start at the root. Process 4321 and report
// 17 with "qrp" give "4321_17.qrp" in the temporary directory.
std::string TRV_HbkReportLoader::TempFileName(uint32_t reportId, const char* extension) const
{
    return TRV_FormatString("%s/%lu_%" PRIu32 ".%s", m_TempDir.c_str(), static_cast<unsigned long>(TRV_GetCurrentProcessId()), reportId,
                            extension);
}

// Asks the server for the path of the stored file by report id, then copies that file to local.
// The caller owns the local file and has to delete it if it is temporary. Without progress the
// transfer reports nothing, so a percentage set by the caller stays as it is.
int TRV_HbkReportLoader::FetchReport(TRV_HarbrookInterface* server, const char* method, const TRV_HbkReportInfo* info,
                                     const std::string& local, int withProgress)
{
    char remote[TRV_MAX_PATH] = {};
    if (!server->GetReportFileName(info->GetReportId(), remote)) {
        ReportError(method, "cannot get report info for - %" PRIu32, info->GetReportId());
        return 0;
    }
    uint32_t error = 0;
    const int done = server->GetNetTransport()->DownloadFile(remote, local.c_str(), kTransferBlock, kTransferOption,
                                                             &error, GetStopEvent(),
                                                             withProgress ? ForwardTransferProgress : nullptr, this);
    // Stored before the result is tested, so the status code is that of the last transfer whether
    // it worked or not.
    m_StatusCode = error;
    if (!done) {
        // The transfer renames its file over the local path only when
        // complete: a failed one leaves nothing there.
        ReportError(method, "Cannot download report file (ERR:%" PRIu32 ") - %s", error, local.c_str());
        return 0;
    }
    return 1;
}

int TRV_HbkReportLoader::LoadReportFile(const char* method, uint32_t type, const char* path, TRV_HbkReport** report)
{
    *report = nullptr;
    TRV_HbkReport* made = nullptr;
    if (!CreateReportObject(type, &made))
        return 0;
    // Owns the new object until it is loaded, so a failed load deletes it. On success it is
    // released to the caller, who must delete it; on failure the caller gets null.
    std::unique_ptr<TRV_HbkReport> owned(made);
    uint32_t error = 0;
    if (!owned->Load(path, 1, nullptr, &error)) {
        m_StatusCode = error;
        ReportError(method, "Cannot load report file (ERR:%" PRIu32 ") - %s", error, path);
        return 0;
    }
    *report = owned.release();
    return 1;
}

// Fills an object that the caller made and owns, unlike LoadReportFile, which creates one. The
// temporary directory must exist already.
int TRV_HbkReportLoader::FetchAndLoad(const char* method, const TRV_HbkReportInfo* info, const char* extension,
                                      TRV_HbkReport* target, int withProgress)
{
    const std::string local = TempFileName(info->GetReportId(), extension);
    if (!FetchReport(m_Server, method, info, local, withProgress))
        return 0;
    SetStatusStringEx("Loading Report File");
    uint32_t error = 0;
    const int loaded = target->Load(local.c_str(), 1, nullptr, &error);
    // Deleted before the result is looked at: the content is in memory or unusable by now, and a
    // long list would otherwise keep a copy of each report until the job ends.
    TRV_DeleteFile(local.c_str());
    if (!loaded) {
        m_StatusCode = error;
        ReportError(method, "Cannot load report file (ERR:%" PRIu32 ") - %s", error, local.c_str());
        return 0;
    }
    return 1;
}

// Returns a new report that the caller has to delete, or null after any failure.
TRV_HbkReport* TRV_HbkReportLoader::LoadListed(const char* method, TRV_HbkReportInfo* info)
{
    // Comes first because the temporary file name used by FetchAndLoad is built from this
    // directory.
    if (!*TempDir(method))
        return nullptr;
    SetStatusStringEx("Downloading Report");
    TRV_HbkReport* made = nullptr;
    // The type in the report's info decides the class of the object the file is loaded into.
    if (!CreateReportObject(info->GetReportType(), &made))
        return nullptr;
    std::unique_ptr<TRV_HbkReport> report(made);
    if (!FetchAndLoad(method, info, "qrp", report.get(), 0))
        return nullptr;
    return report.release();
}

// Puts the older report first whatever the order of the list: a head with time 200 and a tail with
// time 100 give the tail as first. Depends on StartCompare having accepted exactly two entries.
int TRV_HbkReportLoader::OrderTwoReports(const char* method, uint32_t type, TRV_HbkReportInfo** first,
                                         TRV_HbkReportInfo** second)
{
    TRV_HbkReportInfo* head = m_ReportList->GetHead()->m_Item;
    TRV_HbkReportInfo* tail = m_ReportList->GetTail()->m_Item;
    // The same info listed twice is refused, as there would be nothing to compare.
    if (!head || !tail || head == tail)
        return 0;
    // Equal times: the last listed report counts as the older one.
    const bool headFirst = head->GetAbsTime() < tail->GetAbsTime();
    *first = headFirst ? head : tail;
    *second = headFirst ? tail : head;
    if ((*first)->GetReportType() != type || (*second)->GetReportType() != type) {
        ReportError(method, "invalid report type");
        return 0;
    }
    return 1;
}

// Three steps that must keep their order: the server names a free remote file, the transport
// uploads to it, and the server imports it from there. The local file is left in place, because
// for an import it is the user's own file; DoSendReports deletes its temporary copy itself.
int TRV_HbkReportLoader::UploadAndImport(TRV_HarbrookInterface* server, const char* method, const char* local)
{
    char remote[TRV_MAX_PATH] = {};
    if (!server->GetNextReportFileName(remote)) {
        ReportError(method, "cannot get remote report file name");
        return 0;
    }
    SetStatusStringEx("Uploading Report");
    uint32_t error = 0;
    if (!server->GetNetTransport()->UploadFile(local, remote, kTransferBlock, kTransferOption, &error, GetStopEvent(),
                                               ForwardTransferProgress, this)) {
        m_StatusCode = error;
        ReportError(method, "cannot upload report file (ERR:%" PRIu32 ") - %s", error, local);
        return 0;
    }
    SetStatusStringEx("Importing Report File");
    uint32_t status = 0;
    uint32_t id = 0;
    if (!server->ImportReport(remote, &status, &id)) {
        m_StatusCode = status;
        ReportError(method, "cannot import report file (ERR:%" PRIu32 ") - %s", status, local);
        return 0;
    }
    return 1;
}

// ---- mode 0

int TRV_HbkReportLoader::DoDownloadReport()
{
    SetStatusString("%s", "Please Wait, Downloading Report File ...");
    SetStatusStringEx("Downloading Report");
    AddTotals(m_ReportInfo);
    if (!*TempDir("DoDownloadReport"))
        return 0;
    // Loads straight into the caller's report object, with transfer progress since this is the
    // job's one file.
    if (!FetchAndLoad("DoDownloadReport", m_ReportInfo, "qly", m_Report, 1))
        return 0;
    ++m_ProcessedReports;
    return 1;
}

// ---- mode 1

int TRV_HbkReportLoader::DoSendReports()
{
    // Made before the loop, because TempFileName below relies on it.
    if (!*TempDir("DoSendReports"))
        return 0;
    return ForEachReport("Sending", [&](TRV_HbkReportInfo* info) {
        uint32_t existing = kNoReport;
        // The destination is asked before anything is downloaded. A report counts as the same when
        // type, date, time, host, label and input signature match.
        if (!m_Destination->IsReportExists(info->GetReportType(), info->GetDate(), info->GetTime(),
                                           info->GetHostName(), info->GetLabel(), info->GetInputSignature(),
                                           &existing)) {
            ReportError("DoSendReports", "cannot communicate with the destination Harbrook Server");
            return 0;
        }
        if (existing != kNoReport) {
            // A report that is already there is no failure: it is counted as skipped, stays out of
            // the totals, and the 1 lets the loop go on.
            ++m_SkippedReports;
            return 1;
        }
        AddTotals(info);
        const std::string local = TempFileName(info->GetReportId(), "qly");
        if (!FetchReport(m_Server, "DoSendReports", info, local, 1))
            return 0;
        const int sent = UploadAndImport(m_Destination, "DoSendReports", local.c_str());
        // Removed whether the upload worked or not, hence before the result is tested.
        TRV_DeleteFile(local.c_str());
        if (!sent)
            return 0;
        ++m_ProcessedReports;
        return 1;
    });
}

// ---- mode 2

int TRV_HbkReportLoader::DoExportReports()
{
    return ForEachReport("Exporting", [&](TRV_HbkReportInfo* info) {
        AddTotals(info);
        SetStatusStringEx("Downloading Report");
        // The native format needs neither a temporary file nor a report object, so it is handled
        // before the temporary directory is made.
        if (m_ReportFormat == TRV_REPORT_FORMAT_NATIVE) {
            // The downloaded file is the export.
            const std::string file = ReportFileName(m_Directory.c_str(), info, "qrp");
            if (!FetchReport(m_Server, "DoExportReports", info, file, 1))
                return 0;
            ++m_ProcessedReports;
            return 1;
        }
        if (!*TempDir("DoExportReports"))
            return 0;
        const std::string local = TempFileName(info->GetReportId(), "qrp");
        if (!FetchReport(m_Server, "DoExportReports", info, local, 1))
            return 0;
        uint32_t type = 0;
        // The type is read from the downloaded file itself and decides the class of the object
        // that loads it.
        if (!TRV_HbkGetReportType(local.c_str(), &type)) {
            ReportError("DoExportReports", "cannot get report type from file - %s", local.c_str());
            TRV_DeleteFile(local.c_str());
            return 0;
        }
        TRV_HbkReport* made = nullptr;
        const int loaded = LoadReportFile("DoExportReports", type, local.c_str(), &made);
        // The report is in memory from here on, so the copy is removed before the outcome of the
        // load is tested.
        TRV_DeleteFile(local.c_str());
        if (!loaded)
            return 0;
        std::unique_ptr<TRV_HbkReport> report(made);
        const char* extension = TRV_ReportFormatExtension(m_ReportFormat, TRV_RF_BATCH);
        // A null extension is how a format that cannot be used here shows up; it has to be caught
        // before the file name is built from it.
        if (!extension) {
            ReportError("DoExportReports", "invalid report format - %" PRIu32, m_ReportFormat);
            return 0;
        }
        const std::string file = ReportFileName(m_Directory.c_str(), info, extension);
        uint32_t error = 0;
        // The report writers write under a temporary name and rename it on
        // success, so a failed export leaves no partial document.
        if (!report->Export(file.c_str(), m_ReportFormat, 5, &error)) {
            m_StatusCode = error;
            ReportError("DoExportReports", "cannot export report file (ERR:%" PRIu32 ") - %s", error, file.c_str());
            return 0;
        }
        ++m_ProcessedReports;
        return 1;
    });
}

// ---- mode 3

int TRV_HbkReportLoader::DoImportReports()
{
    return ForEachListed("Importing", m_ImportList, [&](auto* node) {
        const char* file = node->m_Name ? node->m_Name : "";
        uint32_t type = 0;
        // A file whose type cannot be read returns 0, while a file that has a type but does not
        // load, further down, returns 1 and is passed over.
        if (!TRV_HbkGetReportType(file, &type)) {
            ReportError("DoImportReports", "cannot get report type from file - %s", file);
            return 0;
        }
        TRV_HbkReport* made = nullptr;
        if (!CreateReportObject(type, &made))
            return 0;
        std::unique_ptr<TRV_HbkReport> report(made);
        uint32_t status = 0;
        // Loading is needed even though the file is uploaded unchanged: the date, time, host,
        // label and signature for the duplicate check come from the loaded report.
        if (!report->Load(file, 1, nullptr, &status)) {
            // Not taken; the next file goes on.
            m_StatusCode = status;
            return 1;
        }
        uint32_t existing = kNoReport;
        if (!m_Server->IsReportExists(type, report->GetDate(), report->GetTime(), report->GetHostName(),
                                      report->GetLabel(), report->GetInputSignature(), &existing)) {
            ReportError("DoImportReports", "cannot communicate with the destination Harbrook Server");
            return 0;
        }
        if (existing != kNoReport) {
            // Already stored on the server, so the file is not uploaded again and adds nothing to
            // the totals.
            ++m_SkippedReports;
            return 1;
        }
        AddTotals(report.get());
        // Sends the original file, not a copy written from the loaded report.
        if (!UploadAndImport(m_Server, "DoImportReports", file))
            return 0;
        ++m_ProcessedReports;
        return 1;
    });
}

// ---- modes 4 and 8

int TRV_HbkReportLoader::DoDeleteReports()
{
    return ForEachReport("Deleting", [&](TRV_HbkReportInfo* info) {
        AddTotals(info);
        SetStatusStringEx("Delete Report");
        // A refused deletion returns 0; reports deleted before it stay deleted.
        if (!m_Server->DeleteReport(info->GetReportId())) {
            ReportError("DoDeleteReports", "cannot delete report - %" PRIu32, info->GetReportId());
            return 0;
        }
        ++m_ProcessedReports;
        return 1;
    });
}

int TRV_HbkReportLoader::DoSetReportLabel()
{
    // The result is held back instead of returned, because the index has to be saved even when one
    // of the labels failed.
    const int done = ForEachReport("Processing", [&](TRV_HbkReportInfo* info) {
        AddTotals(info);
        if (!m_Server->SetReportLabel(info->GetReportId(), m_Label.c_str())) {
            ReportError("DoSetReportLabel", "cannot set report label for - %" PRIu32, info->GetReportId());
            return 0;
        }
        ++m_ProcessedReports;
        return 1;
    });
    // The labels set so far are kept in every case.
    if (!m_Server->SaveReportIndex()) {
        ReportError("DoSetReportLabel", "cannot save report index");
        return 0;
    }
    return done;
}

// ---- mode 12

int TRV_HbkReportLoader::DoLoadUsers()
{
    SetStatusString("%s", "Please Wait, Scanning Files User Names ...");
    SetStatusStringEx("Scanning Files User Names");
    // The owner loader adds to this counter without resetting it, so a count left from an earlier
    // job would push the percentage past 100.
    m_FilesHandled = 0;
    TRV_HbkOwnerLoader owners("TRV_HbkReportLoader", GetStopEvent(), &m_Progress, &m_TotalFiles, &m_FilesHandled);
    // A stopped scan also returns 1; the report's users-loaded flag shows whether it was complete.
    return owners.LoadUsers(m_Report);
}

// ---- mode 15

int TRV_HbkReportLoader::DoArchiveReports()
{
    return ForEachReport("Archiving", [&](TRV_HbkReportInfo* info) {
        AddTotals(info);
        SetStatusStringEx("Archiving Report");
        // Downloaded under a new name of its own in the directory, checked,
        // then given its archive name without replacing an earlier one.
        char partial[TRV_MAX_PATH] = {};
        // Created inside the target directory, so the later rename stays within one file system
        // and never has to copy data.
        if (!TRV_MakeTempFile(m_Directory.c_str(), ".harbrook_archive_", partial, sizeof(partial))) {
            ReportError("DoArchiveReports", "cannot create archive file in - %s", m_Directory.c_str());
            return 0;
        }
        if (!FetchReport(m_Server, "DoArchiveReports", info, partial, 1)) {
            TRV_DeleteFile(partial);
            return 0;
        }
        uint32_t type = 0;
        TRV_HbkReport* loaded = nullptr;
        // Three checks before the server's copy may go: the type is readable, it is the type the
        // server listed, and the file loads completely. They run in this order, so nothing is
        // loaded after a mismatch.
        if (!TRV_HbkGetReportType(partial, &type) || type != info->GetReportType() ||
            !LoadReportFile("DoArchiveReports", type, partial, &loaded)) {
            ReportError("DoArchiveReports", "invalid report file for - %" PRIu32, info->GetReportId());
            TRV_DeleteFile(partial);
            return 0;
        }
        // Loaded just to prove that the file can be read; the object is not used otherwise.
        delete loaded;
        std::string archive;
        // Preset so that the loop starts. It goes on only while a name is taken: success or any
        // other error ends it.
        uint32_t error = TRV_ERR_ALREADY_EXISTS;
        // For report 42 the names tried are harbrook_report_000042.qrp, then
        // harbrook_report_000042_1.qrp and so on up to _999.
        for (uint32_t i = 0; i < kArchiveNames && error == TRV_ERR_ALREADY_EXISTS; ++i) {
            archive = m_Directory + "/" +
                      (i ? TRV_FormatString("harbrook_report_%.6" PRIu32 "_%" PRIu32 ".qrp", info->GetReportId(), i)
                         : TRV_FormatString("harbrook_report_%.6" PRIu32 ".qrp", info->GetReportId()));
            if (TRV_RenameFile(partial, archive.c_str(), &error))
                error = TRV_ERR_NONE;
        }
        // Also reached when all 1000 names are taken, as the error then still says that the file
        // exists.
        if (error != TRV_ERR_NONE) {
            ReportError("DoArchiveReports", "cannot create archive file (ERR:%" PRIu32 ") - %s", error,
                        archive.c_str());
            TRV_DeleteFile(partial);
            return 0;
        }
        // Must stay the last step: the server's copy is deleted once the archive has its final
        // name, so at no point is the report without a complete copy.
        if (!m_Server->DeleteReport(info->GetReportId())) {
            // The archived copy stays.
            ReportError("DoArchiveReports", "cannot delete report - %" PRIu32, info->GetReportId());
            return 0;
        }
        ++m_ProcessedReports;
        return 1;
    });
}

// ---- mode 5

int TRV_HbkReportLoader::DoSaveSummaryReport()
{
    return SaveSummary("DoSaveSummaryReport");
}

// ---- modes 6 and 7

int TRV_HbkReportLoader::DoBuildTopDirList()
{
    // Only disk space reports are asked for, which is what makes the cast below valid. The
    // caller's list collects directories over all of them.
    return ForEachLoaded("DoBuildTopDirList", TRV_REPORT_TYPE_DISK_SPACE,
                         [&](TRV_HbkReportInfo* info, TRV_HbkReport* report) {
                             if (!m_DirList->DoProcessReport(static_cast<TRV_SizeReport*>(report), nullptr)) {
                                 ReportError("DoBuildTopDirList", "cannot process report - %" PRIu32,
                                             info->GetReportId());
                                 return 0;
                             }
                             ++m_ProcessedReports;
                             return 1;
                         });
}

int TRV_HbkReportLoader::DoBuildTopFileList()
{
    return ForEachLoaded("DoBuildTopFileList", TRV_REPORT_TYPE_DISK_SPACE,
                         [&](TRV_HbkReportInfo* info, TRV_HbkReport* report) {
                             auto* size = static_cast<TRV_SizeReport*>(report);
                             // The scan starts at the root of each report's tree, and the caller's
                             // list goes on collecting files from one report to the next.
                             if (!m_FileList->DoProcessReport(size, size->GetSizeTree(), 0, nullptr)) {
                                 ReportError("DoBuildTopFileList", "cannot process report - %" PRIu32,
                                             info->GetReportId());
                                 return 0;
                             }
                             ++m_ProcessedReports;
                             return 1;
                         });
}

// ---- mode 9

int TRV_HbkReportLoader::DoClassifyReports()
{
    return ForEachLoaded(
        "DoClassifyReports", TRV_REPORT_TYPE_DISK_SPACE, [&](TRV_HbkReportInfo* info, TRV_HbkReport* report) {
            auto* size = static_cast<TRV_SizeReport*>(report);
            // Mode 3 depends on file owners. A report whose users-loaded flag is set has had a
            // complete scan already, so the slow lookup of every path is not repeated.
            if (m_ClassificationMode == 3 && !size->GetShowUsers()) {
                // Reset for each report, because every scan sets a new total and its percentage is
                // worked out from this counter.
                m_FilesHandled = 0;
                SetStatusStringEx("Scanning Files User Names");
                TRV_HbkOwnerLoader owners("TRV_HbkReportLoader", GetStopEvent(), &m_Progress, &m_TotalFiles,
                                          &m_FilesHandled);
                if (!owners.LoadUsersSize(size)) {
                    ReportError("DoClassifyReports", "cannot load owners - %" PRIu32, info->GetReportId());
                    return 0;
                }
                // Needed because LoadUsersSize returns 1 after a stop too. The report is then left
                // unclassified and is not counted as processed.
                if (IsStopped())
                    return 1;  // not classified with part of its owners
            }
            SetStatusStringEx("Classifying Files");
            if (!m_Classifier->DoClassify(size, m_ClassificationMode, m_RuleList)) {
                ReportError("DoClassifyReports", "cannot classify report - %" PRIu32, info->GetReportId());
                return 0;
            }
            ++m_ProcessedReports;
            return 1;
        });
}

// ---- mode 10

int TRV_HbkReportLoader::DoSaveConsReport()
{
    return SaveConsolidated("DoSaveConsReport");
}

// ---- mode 11

int TRV_HbkReportLoader::DoSearchFiles()
{
    // Summed over all reports by the finder, in milliseconds, and used for the rate at the end.
    uint64_t processTime = 0;
    // Type 0 sets no single type: reports of different kinds are passed to the finder, which
    // chooses its engine by each report's own type.
    const int done = ForEachLoaded("DoSearchFiles", 0, [&](TRV_HbkReportInfo*, TRV_HbkReport* report) {
        // A report of another type holds nothing to search.
        TRV_HbkReportFinder::Search(m_Config, m_UserConfig, m_Params, report, m_SearchOperation, m_SearchReport,
                                    GetStopEvent(), &processTime);
        // Counted even if nothing was searched in it; the result of Search is deliberately not
        // used to end the loop.
        ++m_ProcessedReports;
        return 1;
    });
    // The figures so far, also after a stop.
    m_SearchReport->UpdateResults(m_SearchOperation, 0, m_TotalFiles, m_TotalSpace, processTime,
                                  TRV_HbkReportFinder::FilesPerSecond(m_TotalFiles, processTime));
    // The search report has its figures by now, and the outcome of the loop is still passed back
    // unchanged.
    return done;
}

// ---- mode 13

int TRV_HbkReportLoader::DoCompareReportsCls()
{
    TRV_HbkReportInfo* first = nullptr;
    TRV_HbkReportInfo* second = nullptr;
    // A pair of another type or the same report twice ends the job before anything is downloaded.
    if (!OrderTwoReports("DoCompareReportsCls", TRV_REPORT_TYPE_CLASSIFICATION, &first, &second))
        return 0;
    if (!*TempDir("DoCompareReportsCls"))
        return 0;
    AddTotals(first);
    // Both are local objects, so every early return below frees what was loaded. The change report
    // belongs to the caller and remains.
    TRV_ClsReport older(m_Config, m_UserConfig, m_Params);
    TRV_ClsReport newer(m_Config, m_UserConfig, m_Params);
    SetStatusStringEx("Processing First Report");
    if (!FetchAndLoad("DoCompareReportsCls", first, "qrp", &older, 0))
        return 0;
    SetStatusStringEx("Processing Second Report");
    // The downloads run without progress of their own, so the job moves in fixed steps: 30 after
    // the first report, 60 after the second, 100 when compared.
    m_Progress = 30;
    // A stop makes the comparison fail with its own status code, since half a comparison is of no
    // use; list jobs instead keep what they have done so far.
    if (IsStopped(100)) {
        m_StatusCode = TRV_ERR_STOPPED;
        return 0;
    }
    if (!FetchAndLoad("DoCompareReportsCls", second, "qrp", &newer, 0))
        return 0;
    SetStatusStringEx("Comparing Reports");
    m_Progress = 60;
    if (IsStopped(100)) {
        m_StatusCode = TRV_ERR_STOPPED;
        return 0;
    }
    TRV_ClsChangeManager manager(m_Config, m_UserConfig, m_Params);
    uint32_t error = 0;
    // The argument order matters: the older report is the base that the newer one is compared
    // with.
    if (!manager.DoCompare(&older, &newer, m_ClsChangeReport, &error)) {
        m_StatusCode = error;
        return 0;
    }
    // One comparison uses up two reports, so the count goes up by two.
    m_ProcessedReports += 2;
    m_Progress = 100;
    return 1;
}

// ---- mode 14

int TRV_HbkReportLoader::DoCompareReportsSize()
{
    TRV_HbkReportInfo* first = nullptr;
    TRV_HbkReportInfo* second = nullptr;
    if (!OrderTwoReports("DoCompareReportsSize", TRV_REPORT_TYPE_DISK_SPACE, &first, &second))
        return 0;
    if (!*TempDir("DoCompareReportsSize"))
        return 0;
    AddTotals(first);
    // Freed on every return, like the loaded classification reports in the job above.
    TRV_SizeReport older(m_Config, m_UserConfig, m_Params);
    TRV_SizeReport newer(m_Config, m_UserConfig, m_Params);
    SetStatusStringEx("Loading First Report");
    if (!FetchAndLoad("DoCompareReportsSize", first, "qrp", &older, 0))
        return 0;
    // Checked between the two downloads so that a stop does not have to wait for the second
    // report.
    if (IsStopped()) {
        m_StatusCode = TRV_ERR_STOPPED;
        return 0;
    }
    SetStatusStringEx("Loading Second Report");
    if (!FetchAndLoad("DoCompareReportsSize", second, "qrp", &newer, 0))
        return 0;
    if (IsStopped()) {
        m_StatusCode = TRV_ERR_STOPPED;
        return 0;
    }
    SetStatusStringEx("Comparing Reports");
    // Also gets this loader, and DoCompare the stop event, so the comparison itself can be
    // followed and ended while it runs.
    TRV_SizeChangeManager manager(m_Config, m_UserConfig, m_Params, this);
    uint32_t error = 0;
    if (!manager.DoCompare(&older, &newer, m_SizeChangeReport, GetStopEvent(), &error)) {
        m_StatusCode = error;
        // Takes back whatever percentage the comparison had reached before it failed.
        m_Progress = 0;
        return 0;
    }
    // Stored on success as well, so the status code comes from the comparison and not from the
    // last download.
    m_StatusCode = error;
    m_ProcessedReports += 2;
    m_Progress = 100;
    return 1;
}
