#include "classify/export/TRV_ClsReporter.h"

#include <cinttypes>
#include <cstdio>
#include <string>

#include "classify/TRV_ClsReport.h"
#include "classify/export/TRV_ClsExporterCsv.h"
#include "classify/export/TRV_ClsExporterHtml.h"
#include "classify/export/TRV_ClsExporterJson.h"
#include "classify/export/TRV_ClsExporterPdf.h"
#include "classify/export/TRV_ClsExporterSmr.h"
#include "classify/export/TRV_ClsExporterText.h"
#include "classify/export/TRV_ClsExporterXls.h"
#include "classify/export/TRV_ClsExporterXml.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Field.h"
#include "core/TRV_Reporter.h"
#include "engine/TRV_ExportCategories.h"
#include "fs/TRV_File.h"
#include "fs/TRV_FileList.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "reportdb/TRV_SqlManager.h"
#include "reportstore/TRV_HbkReportFiles.h"
#include "reportstore/TRV_ReportFilePattern.h"
#include "text/TRV_String.h"
#include "threads/TRV_Event.h"

namespace {

constexpr const char* kOperationExport = "Export";
constexpr const char* kOperationLoad = "Load";
constexpr const char* kTotalFiles = "Total Files";
constexpr const char* kTotalSpace = "Total Space";

void SetResultField(TRV_ConfigObj* results, const char* name, const char* value)
{
    TRV_Field* field = nullptr;
    if (results->GetFieldByName(name, &field) && field)
        field->SetValue(value);
}

// Puts the report's summary back after a filtered export: the selected
// totals are for that export only, not for the report's later saves.
class ResultsRestore {
public:
    explicit ResultsRestore(TRV_ClsReport* report) : m_Report(report), m_Saved(*report->GetResults()) {}
    ~ResultsRestore() { m_Report->GetResults()->SetContent(&m_Saved); }
    ResultsRestore(const ResultsRestore&) = delete;
    ResultsRestore& operator=(const ResultsRestore&) = delete;

private:
    TRV_ClsReport* m_Report;
    TRV_ConfigObj m_Saved;
};

}  // namespace

TRV_ClsReporter::TRV_ClsReporter(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params)
    : m_Config(config),
      m_UserConfig(userConfig),
      m_Params(params),
      m_ManageReports(0),
      m_Progress(0),
      m_ProcessStatus(TRV_CLS_REPORTER_IDLE),
      m_StatusString(),
      m_OperationName(),
      m_ReportFormat(TRV_INFINITE),
      m_ReportMode(TRV_INFINITE),
      m_FileName(),
      m_FileFlags(TRV_FILE_CREATE_WRITE),
      m_Report(nullptr),
      m_SqlManager(nullptr),
      m_SqlMode(TRV_INFINITE),
      m_ReportId(TRV_INFINITE),
      m_Compress(0),
      m_FilterActive(0),
      m_ExportLevels(TRV_INFINITE),
      m_FilesPerClass(TRV_INFINITE),
      m_Categories(nullptr),
      m_CatSpace(0),
      m_CatFiles(0),
      m_CatMode(TRV_INFINITE)
{
}

TRV_ClsReporter::~TRV_ClsReporter()
{
    // The thread reads this object's members: stop it before they go.
    StopAll();
}

void TRV_ClsReporter::SetStatusString(const char* text)
{
    TRV_StrnCpy(m_StatusString, text ? text : "", sizeof(m_StatusString));
}

int TRV_ClsReporter::IsFilterSupported() const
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

int TRV_ClsReporter::IsStopRequested()
{
    TRV_Event* stop = GetStopEvent();
    return stop && stop->Wait(0) == 1 ? 1 : 0;
}

// ---- starting and stopping

int TRV_ClsReporter::Start(const char* threadName)
{
    m_ProcessStatus = TRV_CLS_REPORTER_RUNNING;
    m_Progress = 0;
    uint32_t error = 0;
    if (Lock(threadName, &error))
        return 1;
    TRV_REPORT(TRV_LEVEL_ERROR, "Cannot start update thread");
    SetStatusString("Error");
    m_ProcessStatus = TRV_CLS_REPORTER_FAILED;
    return 0;
}

int TRV_ClsReporter::Prepare(TRV_ClsReport* report, uint32_t format, uint32_t mode)
{
    if (m_ProcessStatus != TRV_CLS_REPORTER_IDLE) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsReporter::StartExport: export manager is already running.");
        return 0;
    }
    m_Report = report;
    m_ReportFormat = format;
    m_ReportMode = mode;
    m_FileName[0] = '\0';
    m_SqlManager = nullptr;
    m_SqlMode = TRV_INFINITE;
    m_ReportId = TRV_INFINITE;
    SetStatusString(TRV_CLS_REPORTER_TEXT_EXPORTING);
    TRV_StrnCpy(m_OperationName, kOperationExport, sizeof(m_OperationName));
    return 1;
}

int TRV_ClsReporter::StartExport(TRV_ClsReport* report, uint32_t format, uint32_t mode, const char* fileName)
{
    if (!Prepare(report, format, mode))
        return 0;
    TRV_StrnCpy(m_FileName, fileName ? fileName : "", sizeof(m_FileName));
    return Start("TRV_ClsReporter::StartExport");
}

int TRV_ClsReporter::StartProcess(TRV_SqlManager* manager, TRV_ClsReport* report, uint32_t reportId,
                                  uint32_t sqlMode)
{
    if (!Prepare(report, TRV_REPORT_FORMAT_ODBC, TRV_CLS_MODE_FULL_FILES))
        return 0;
    m_SqlManager = manager;
    m_ReportId = reportId;
    m_SqlMode = sqlMode;
    int load = sqlMode == TRV_CLS_SQL_LOAD;
    TRV_StrnCpy(m_OperationName, load ? kOperationLoad : kOperationExport, sizeof(m_OperationName));
    snprintf(m_StatusString, sizeof(m_StatusString), "%s Report, Please Wait ...", load ? "Loading" : "Exporting");
    return Start("TRV_ClsReporter::StartProcess");
}

int TRV_ClsReporter::StopAll()
{
    if (GetThreadStatus() == TRV_STATUS_RUNNING || Wait(0) != 0)
        Unlock(__FILE__);
    SetThreadStatus(TRV_STATUS_IDLE);
    return 1;
}

// ---- the thread

uint32_t TRV_ClsReporter::ThreadFunc()
{
    int result;
    if (m_FilterActive && IsFilterSupported() && m_Report && !m_SqlManager) {
        ResultsRestore restore(m_Report);
        TRV_ConfigObj* results = m_Report->GetResults();
        const TRV_ClsResultsModule* module = m_Report->GetResultsModule();
        char text[TRV_MAX_NAME];
        snprintf(text, sizeof(text), "%" PRIu32, module->GetFilterFiles());
        SetResultField(results, kTotalFiles, text);
        TRV_FormatSize(module->GetFilterSpace(), text, sizeof(text));
        SetResultField(results, kTotalSpace, text);
        result = DoProcess();
    } else {
        result = DoProcess();
    }
    if (!result && IsStopRequested()) {
        SetStatusString(TRV_CLS_REPORTER_TEXT_CANCELED);
        m_Progress = 0;
        m_ProcessStatus = TRV_STATUS_CANCELED;
    } else if (result) {
        m_Progress = 100;
        SetStatusString(TRV_CLS_REPORTER_TEXT_SUCCESS);
        m_ProcessStatus = TRV_CLS_REPORTER_DONE;
    } else {
        SetStatusString(TRV_CLS_REPORTER_TEXT_FAILED);
        m_Progress = 0;
        m_ProcessStatus = TRV_CLS_REPORTER_FAILED;
    }
    return result ? 1 : 0;
}

int TRV_ClsReporter::DoProcess()
{
    if (m_SqlManager)
        return DoProcessSql();
    switch (m_ReportMode) {
    case TRV_CLS_MODE_SUMMARY:
        return DoProcessSummary();
    case TRV_CLS_MODE_FULL:
    case TRV_CLS_MODE_FULL_FILES:
        return DoProcessFull();
    default:
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsReporter::ThreadFunc: invalid report mode - %" PRIu32, m_ReportMode);
        return 0;
    }
}

int TRV_ClsReporter::DoProcessSummary()
{
    if (!m_Report)
        return 0;
    TRV_ClsExporterSmr exporter(this);
    const int result = exporter.DoExport(m_Report, m_ReportFormat, m_FileName);
    if (result && m_ManageReports)
        ManageReportFiles();
    return result;
}

int TRV_ClsReporter::DoProcessFull()
{
    if (!m_Report)
        return 0;
    // -1: no writer for the format.
    int result = -1;
    switch (m_ReportFormat) {
    case TRV_REPORT_FORMAT_HTML: {
        TRV_ClsExporterHtml exporter(this);
        result = exporter.DoExport(m_Report, m_FileName);
        break;
    }
    case TRV_REPORT_FORMAT_TEXT: {
        TRV_ClsExporterText exporter(this);
        result = exporter.DoExport(m_Report, m_FileName);
        break;
    }
    case TRV_REPORT_FORMAT_CSV: {
        TRV_ClsExporterCsv exporter(this);
        result = exporter.DoExport(m_Report, m_FileName);
        break;
    }
    case TRV_REPORT_FORMAT_JSON: {
        TRV_ClsExporterJson exporter(this);
        result = exporter.DoExport(m_Report, m_FileName);
        break;
    }
    case TRV_REPORT_FORMAT_PDF: {
        TRV_ClsExporterPdf exporter(this);
        result = exporter.DoExport(m_Report, m_FileName);
        break;
    }
    case TRV_REPORT_FORMAT_XLSX: {
        TRV_ClsExporterXls exporter(this);
        result = exporter.DoExport(m_Report, m_FileName);
        break;
    }
    case TRV_REPORT_FORMAT_XML: {
        TRV_ClsExporterXml exporter(this);
        result = exporter.DoExport(m_Report, m_FileName);
        break;
    }
    case TRV_REPORT_FORMAT_NATIVE: {
        uint32_t error = 0;
        result = m_Report->Save(m_FileName, this, nullptr, &error);
        break;
    }
    default:
        break;
    }
    if (result < 0) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsReporter::DoProcessFull: invalid report format - %" PRIu32,
                   m_ReportFormat);
        return 0;
    }
    if (result && m_ManageReports)
        ManageReportFiles();
    return result;
}

int TRV_ClsReporter::DoProcessSql()
{
    if (!m_SqlManager) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsReporter::DoProcessSql: SQL manager is not set");
        return 0;
    }
    if (!m_Report)
        return 0;
    if (m_SqlMode == TRV_CLS_SQL_SAVE) {
        if (!m_Report->Save(m_SqlManager, this))
            return 0;
        if (m_ManageReports)
            m_SqlManager->ManageReports(TRV_REPORT_TYPE_CLASSIFICATION, m_Report->GetHostName(),
                                        m_Report->GetInputSignature());
        return 1;
    }
    if (m_SqlMode == TRV_CLS_SQL_LOAD)
        return m_Report->Load(m_SqlManager, this, m_ReportId, 1);
    return 0;
}

int TRV_ClsReporter::ManageReportFiles()
{
    return TRV_PruneGeneratedReportFiles(m_FileName, m_UserConfig ? m_UserConfig->GetMaxReportFiles() : TRV_INFINITE);
}

int TRV_ClsReporter::FillExpCats(tagTRV_CLS_CATEGORY** categories, uint32_t count,
                                 TRV_List<tagTRV_CLS_CATEGORY*>* list, char* title, uint32_t titleLength,
                                 int showAll)
{
    return TRV_ExportCategories::Choose(categories, count, list, title, titleLength, showAll, m_FilterActive);
}
