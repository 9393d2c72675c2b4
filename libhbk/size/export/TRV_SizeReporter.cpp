#include "size/export/TRV_SizeReporter.h"

#include <cinttypes>
#include <cstdio>
#include <memory>
#include <string>

#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Field.h"
#include "containers/TRV_StringList.h"
#include "core/TRV_Reporter.h"
#include "engine/TRV_ExportCategories.h"
#include "fs/TRV_File.h"
#include "fs/TRV_FileList.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "reportdb/TRV_SqlManager.h"
#include "reportstore/TRV_ReportFilePattern.h"
#include "size/export/TRV_SizeExporterCsv.h"
#include "size/export/TRV_SizeExporterHtml.h"
#include "size/export/TRV_SizeExporterPdf.h"
#include "size/export/TRV_SizeExporterSmr.h"
#include "size/export/TRV_SizeExporterText.h"
#include "size/export/TRV_SizeExporterXls.h"
#include "size/export/TRV_SizeExporterXml.h"
#include "size/TRV_SizeReport.h"
#include "text/TRV_String.h"
#include "threads/TRV_Event.h"

namespace {

constexpr const char* kOperationExport = "Export";
constexpr const char* kOperationLoad = "Load";
constexpr const char* kTotalFiles = "Total Files";
constexpr const char* kTotalSpace = "Total Space";

// Replaces the value of a display field in place (its position stays).
void SetResultField(TRV_ConfigObj* results, const char* name, const char* value)
{
    TRV_Field* field = nullptr;
    if (results->GetFieldByName(name, &field) && field)
        field->SetValue(value);
}

// Puts the report's display results back after a filtered export: the
// filtered totals are for the export only, not for the report's later
// views and saves.
class ResultsRestore {
public:
    explicit ResultsRestore(TRV_SizeReport* report) : m_Report(report), m_Saved(*report->GetResults()) {}
    ~ResultsRestore() { m_Report->GetResults()->SetContent(&m_Saved); }
    ResultsRestore(const ResultsRestore&) = delete;
    ResultsRestore& operator=(const ResultsRestore&) = delete;

private:
    TRV_SizeReport* m_Report;
    TRV_ConfigObj m_Saved;
};

// A writer with file and string-list outputs (CSV, HTML, text): into the
// reporter's string list when it has one, else into its file.
template <typename Writer>
int RunStreamWriter(Writer& writer, TRV_SizeReport* report, TRV_StringList* list, const char* fileName, int flat)
{
    if (list)
        return flat ? writer.DoExportFlat(report, list) : writer.DoExport(report, list);
    return flat ? writer.DoExportFlat(report, fileName) : writer.DoExport(report, fileName);
}

// A writer with a file output only (XML, PDF, XLSX): -1 (no such format)
// into a string list.
template <typename Writer>
int RunFileWriter(Writer& writer, TRV_SizeReport* report, TRV_StringList* list, const char* fileName, int flat)
{
    if (list)
        return -1;
    return flat ? writer.DoExportFlat(report, fileName) : writer.DoExport(report, fileName);
}

}  // namespace

TRV_SizeReporter::TRV_SizeReporter(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params)
    : m_Config(config),
      m_UserConfig(userConfig),
      m_Params(params),
      m_ManageReports(0),
      m_Progress(0),
      m_ProcessStatus(TRV_SIZE_REPORTER_IDLE),
      m_StatusString(),
      m_OperationName(),
      m_ReportFormat(TRV_INFINITE),
      m_ReportMode(TRV_INFINITE),
      m_FileName(),
      m_FileFlags(TRV_FILE_CREATE_WRITE),
      m_StringList(nullptr),
      m_SqlManager(nullptr),
      m_SqlOperation(TRV_INFINITE),
      m_ReportId(TRV_INFINITE),
      m_Report(nullptr),
      m_Compress(0),
      m_FilterActive(0),
      m_ExportLevels(TRV_INFINITE),
      m_FilesPerDir(TRV_INFINITE),
      m_Categories(nullptr),
      m_CatSpace(0),
      m_CatFiles(0),
      m_CatMode(TRV_INFINITE)
{
}

TRV_SizeReporter::TRV_SizeReporter(const TRV_SizeReporter& other)
    : TRV_ProgressObj(other), TRV_ThreadObj(other.NeedWindowsCOM())
{
    CopySettings(other);
}

TRV_SizeReporter& TRV_SizeReporter::operator=(const TRV_SizeReporter& other)
{
    if (this != &other) {
        StopAll();
        CopySettings(other);
    }
    return *this;
}

void TRV_SizeReporter::CopySettings(const TRV_SizeReporter& other)
{
    m_Config = other.m_Config;
    m_UserConfig = other.m_UserConfig;
    m_Params = other.m_Params;
    m_ManageReports = other.m_ManageReports;
    m_Progress = other.m_Progress.load();
    // A copy has no thread of its own running.
    uint32_t status = other.m_ProcessStatus.load();
    m_ProcessStatus = status == TRV_SIZE_REPORTER_RUNNING ? TRV_SIZE_REPORTER_IDLE : status;
    TRV_StrnCpy(m_StatusString, other.m_StatusString, sizeof(m_StatusString));
    TRV_StrnCpy(m_OperationName, other.m_OperationName, sizeof(m_OperationName));
    m_ReportFormat = other.m_ReportFormat;
    m_ReportMode = other.m_ReportMode;
    TRV_StrnCpy(m_FileName, other.m_FileName, sizeof(m_FileName));
    m_FileFlags = other.m_FileFlags;
    m_StringList = other.m_StringList;
    m_SqlManager = other.m_SqlManager;
    m_SqlOperation = other.m_SqlOperation;
    m_ReportId = other.m_ReportId;
    m_Report = other.m_Report;
    m_Compress = other.m_Compress;
    m_FilterActive = other.m_FilterActive;
    m_ExportLevels = other.m_ExportLevels;
    m_FilesPerDir = other.m_FilesPerDir;
    m_Categories = other.m_Categories;
    m_CatSpace = other.m_CatSpace;
    m_CatFiles = other.m_CatFiles;
    m_CatMode = other.m_CatMode;
}

TRV_SizeReporter::~TRV_SizeReporter()
{
    // The thread reads this object's members: stop it before they go.
    StopAll();
}

void TRV_SizeReporter::SetStatusString(const char* text)
{
    TRV_StrnCpy(m_StatusString, text ? text : "", sizeof(m_StatusString));
}

int TRV_SizeReporter::IsFilterSupported() const
{
    switch (m_ReportFormat) {
    case TRV_REPORT_FORMAT_HTML:
    case TRV_REPORT_FORMAT_TEXT:
    case TRV_REPORT_FORMAT_CSV:
    case TRV_REPORT_FORMAT_XML:
    case TRV_REPORT_FORMAT_PDF:
    case TRV_REPORT_FORMAT_XLSX:
        return 1;
    default:
        return 0;
    }
}

// ---- starting and stopping

int TRV_SizeReporter::Start(const char* threadName, const char* methodName)
{
    m_ProcessStatus = TRV_SIZE_REPORTER_RUNNING;
    m_Progress = 0;
    uint32_t error = 0;
    if (Lock(threadName, &error))
        return 1;
    TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeReporter::%s: Cannot start process thread", methodName);
    SetStatusString("Error");
    m_ProcessStatus = TRV_SIZE_REPORTER_FAILED;
    return 0;
}

int TRV_SizeReporter::Prepare(TRV_SizeReport* report, uint32_t format, uint32_t mode)
{
    if (m_ProcessStatus == TRV_SIZE_REPORTER_RUNNING) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeReporter::StartExport: export manager is already running.");
        return 0;
    }
    // The previous run's thread has ended; join it before the next.
    StopAll();
    m_Report = report;
    m_ReportFormat = format;
    m_ReportMode = mode;
    m_FileName[0] = '\0';
    m_StringList = nullptr;
    m_SqlManager = nullptr;
    SetStatusString(TRV_SIZE_REPORTER_TEXT_EXPORTING);
    TRV_StrnCpy(m_OperationName, kOperationExport, sizeof(m_OperationName));
    return 1;
}

int TRV_SizeReporter::StartExport(TRV_SizeReport* report, uint32_t format, uint32_t mode, const char* fileName)
{
    if (!Prepare(report, format, format == TRV_REPORT_FORMAT_NATIVE ? TRV_SIZE_MODE_DETAILED_TREE : mode))
        return 0;
    TRV_StrnCpy(m_FileName, fileName ? fileName : "", sizeof(m_FileName));
    return Start("TRV_SizeReporter::StartExport", "StartExport");
}

int TRV_SizeReporter::StartExport(TRV_SizeReport* report, uint32_t format, uint32_t mode, TRV_StringList* list)
{
    if (!Prepare(report, format, mode))
        return 0;
    m_StringList = list;
    if (m_StringList)
        m_StringList->Clear();
    return Start("TRV_SizeReporter::StartExport", "StartExport");
}

int TRV_SizeReporter::StartProcess(TRV_SqlManager* manager, TRV_SizeReport* report, uint32_t reportId,
                                   uint32_t sqlOperation)
{
    if (!Prepare(report, TRV_REPORT_FORMAT_ODBC, TRV_SIZE_MODE_DETAILED_TREE))
        return 0;
    m_SqlManager = manager;
    m_ReportId = reportId;
    m_SqlOperation = sqlOperation;
    int load = sqlOperation == TRV_SIZE_SQL_LOAD;
    TRV_StrnCpy(m_OperationName, load ? kOperationLoad : kOperationExport, sizeof(m_OperationName));
    snprintf(m_StatusString, sizeof(m_StatusString), "%s Report, Please Wait ...", load ? "Loading" : "Exporting");
    return Start("TRV_SizeReporter::StartProcess", "StartProcess");
}

int TRV_SizeReporter::StopAll()
{
    if (GetThreadStatus() == TRV_STATUS_RUNNING || Wait(0) != 0)
        Unlock(__FILE__);
    SetThreadStatus(TRV_STATUS_IDLE);
    return 1;
}

// ---- the thread

uint32_t TRV_SizeReporter::ThreadFunc()
{
    int result;
    if (m_FilterActive && IsFilterSupported() && m_Report && !m_SqlManager) {
        ResultsRestore restore(m_Report);
        TRV_ConfigObj* results = m_Report->GetResults();
        char text[TRV_MAX_NAME];
        snprintf(text, sizeof(text), "%" PRIu32, m_Report->GetFilterFiles());
        SetResultField(results, kTotalFiles, text);
        TRV_FormatSize(m_Report->GetFilterSpace(), text, sizeof(text));
        SetResultField(results, kTotalSpace, text);
        result = DoProcess();
    } else {
        result = DoProcess();
    }
    TRV_Event* stop = GetStopEvent();
    if (!result && stop && stop->Wait(0) == 1) {
        SetStatusString(TRV_SIZE_REPORTER_TEXT_CANCELED);
        m_Progress = 0;
        m_ProcessStatus = TRV_STATUS_CANCELED;
    } else if (result) {
        m_Progress = 100;
        m_ProcessStatus = TRV_SIZE_REPORTER_DONE;
        SetStatusString(TRV_SIZE_REPORTER_TEXT_SUCCESS);
    } else {
        SetStatusString(TRV_SIZE_REPORTER_TEXT_FAILED);
        m_Progress = 0;
        m_ProcessStatus = TRV_SIZE_REPORTER_FAILED;
    }
    return 1;
}

int TRV_SizeReporter::DoProcess()
{
    if (m_SqlManager)
        return DoProcessSql();
    switch (m_ReportMode) {
    case TRV_SIZE_MODE_SUMMARY:
        return DoProcessSummary();
    case TRV_SIZE_MODE_COMPACT_TREE:
    case TRV_SIZE_MODE_DETAILED_TREE:
        return DoProcessFull();
    case TRV_SIZE_MODE_COMPACT_FLAT:
    case TRV_SIZE_MODE_DETAILED_FLAT:
        return DoProcessFlat();
    default:
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeReporter: invalid report mode - %" PRIu32, m_ReportMode);
        return 0;
    }
}

int TRV_SizeReporter::DoExportFormat(int flat)
{
    if (!m_Report)
        return 0;
    // -1: no writer for the format in this layout and output.
    int result = -1;
    switch (m_ReportFormat) {
    case TRV_REPORT_FORMAT_CSV: {
        TRV_SizeExporterCsv writer(this);
        result = RunStreamWriter(writer, m_Report, m_StringList, m_FileName, flat);
        break;
    }
    case TRV_REPORT_FORMAT_NATIVE:
        if (!flat && !m_StringList) {
            uint32_t error = 0;
            result = m_Report->Save(m_FileName, this, nullptr, &error);
        }
        break;

    case TRV_REPORT_FORMAT_HTML: {
        TRV_SizeExporterHtml writer(this);
        result = RunStreamWriter(writer, m_Report, m_StringList, m_FileName, flat);
        break;
    }
    case TRV_REPORT_FORMAT_TEXT: {
        TRV_SizeExporterText writer(this);
        result = RunStreamWriter(writer, m_Report, m_StringList, m_FileName, flat);
        break;
    }
    case TRV_REPORT_FORMAT_XML: {
        TRV_SizeExporterXml writer(this);
        result = RunFileWriter(writer, m_Report, m_StringList, m_FileName, flat);
        break;
    }

    // PDF and XLSX writers.
    case TRV_REPORT_FORMAT_PDF: {
        TRV_SizeExporterPdf writer(this);
        result = RunFileWriter(writer, m_Report, m_StringList, m_FileName, flat);
        break;
    }
    case TRV_REPORT_FORMAT_XLSX: {
        TRV_SizeExporterXls writer(this);
        result = RunFileWriter(writer, m_Report, m_StringList, m_FileName, flat);
        break;
    }

    default:
        break;
    }
    if (result < 0) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeReporter: invalid report format - %ld", static_cast<long>(m_ReportFormat));
        return 0;
    }
    if (result && !m_StringList && m_ManageReports)
        ManageReportFiles();
    return result;
}

int TRV_SizeReporter::DoProcessFull()
{
    return DoExportFormat(0);
}

int TRV_SizeReporter::DoProcessFlat()
{
    return DoExportFormat(1);
}

int TRV_SizeReporter::DoProcessSummary()
{
    if (!m_Report)
        return 0;
    TRV_SizeExporterSmr summary(this);
    if (m_StringList)
        return summary.DoExport(m_Report, m_ReportFormat, m_StringList);
    int result = summary.DoExport(m_Report, m_ReportFormat, m_FileName);
    if (result && m_ManageReports)
        ManageReportFiles();
    return result;
}

int TRV_SizeReporter::DoProcessSql()
{
    if (!m_SqlManager) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeReporter::DoProcessSql: SQL manager is not set");
        return 0;
    }
    if (!m_Report)
        return 0;
    if (m_SqlOperation == TRV_SIZE_SQL_SAVE) {
        if (!m_Report->Save(m_SqlManager, this))
            return 0;
        if (m_ManageReports)
            m_SqlManager->ManageReports(TRV_REPORT_TYPE_DISK_SPACE, m_Report->GetHostName(),
                                        m_Report->GetInputSignature());
        return 1;
    }
    if (m_SqlOperation == TRV_SIZE_SQL_LOAD)
        return m_Report->Load(m_SqlManager, this, m_ReportId, 1);
    return 0;
}

int TRV_SizeReporter::ManageReportFiles()
{
    return TRV_PruneGeneratedReportFiles(m_FileName, m_UserConfig ? m_UserConfig->GetMaxReportFiles() : TRV_INFINITE);
}

int TRV_SizeReporter::FillExpCats(tagTRV_CLS_CATEGORY** categories, uint32_t count,
                                  TRV_List<tagTRV_CLS_CATEGORY*>* list, char* title, uint32_t titleLength,
                                  int showAll)
{
    return TRV_ExportCategories::Choose(categories, count, list, title, titleLength, showAll, m_FilterActive);
}
