#include "search/export/TRV_SearchReporter.h"

#include <cinttypes>
#include <cstdio>
#include <string>

#include "config/TRV_HbkConfigUser.h"
#include "containers/TRV_StringList.h"
#include "core/TRV_Reporter.h"
#include "engine/TRV_ExportCategories.h"
#include "fs/TRV_File.h"
#include "fs/TRV_FileList.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "reportdb/TRV_SqlManager.h"
#include "reportstore/TRV_ReportFilePattern.h"
#include "search/TRV_SearchReport.h"
#include "search/export/TRV_SearchExporterCsv.h"
#include "search/export/TRV_SearchExporterHtml.h"
#include "search/export/TRV_SearchExporterList.h"
#include "search/export/TRV_SearchExporterPdf.h"
#include "search/export/TRV_SearchExporterSmr.h"
#include "search/export/TRV_SearchExporterText.h"
#include "search/export/TRV_SearchExporterXls.h"
#include "search/export/TRV_SearchExporterXml.h"
#include "text/TRV_String.h"
#include "threads/TRV_Event.h"

namespace {

constexpr const char* kOperationExport = "Export";
constexpr const char* kOperationLoad = "Load";
constexpr uint32_t kPollMs = 100;

}  // namespace

TRV_SearchReporter::TRV_SearchReporter(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params)
    : m_Config(config), m_UserConfig(userConfig), m_Params(params), m_FileFlags(TRV_FILE_CREATE_WRITE)
{
}

TRV_SearchReporter::~TRV_SearchReporter()
{
    // The thread reads this object's members: stop it before they go.
    StopAll();
}

void TRV_SearchReporter::SetStatusString(const char* text)
{
    TRV_StrnCpy(m_StatusString, text ? text : "", sizeof(m_StatusString));
}

int TRV_SearchReporter::Prepare(TRV_SearchReport* report, uint32_t format, uint32_t mode, const char* caller)
{
    if (m_ProcessStatus != TRV_SEARCH_REPORTER_IDLE) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchReporter::%s: export manager is already running.", caller);
        return 0;
    }
    m_Report = report;
    m_ReportFormat = format;
    m_ReportMode = mode;
    m_FileName[0] = '\0';
    m_StringList = nullptr;
    m_SqlManager = nullptr;
    m_SqlOperation = TRV_INFINITE;
    return 1;
}

int TRV_SearchReporter::Start(const char* threadName, const char* failure)
{
    m_ProcessStatus = TRV_SEARCH_REPORTER_RUNNING;
    m_Progress = 0;
    uint32_t error = 0;
    if (Lock(threadName, &error))
        return 1;
    TRV_REPORT(TRV_LEVEL_ERROR, "%s", failure);
    SetStatusString("Error");
    m_ProcessStatus = TRV_SEARCH_REPORTER_FAILED;
    return 0;
}

int TRV_SearchReporter::StartExport(TRV_SearchReport* report, uint32_t format, uint32_t mode, const char* fileName)
{
    if (!Prepare(report, format, mode, "StartExport"))
        return 0;
    TRV_StrnCpy(m_FileName, fileName ? fileName : "", sizeof(m_FileName));
    SetStatusString(TRV_SEARCH_REPORTER_TEXT_EXPORTING);
    TRV_StrnCpy(m_OperationName, kOperationExport, sizeof(m_OperationName));
    return Start("TRV_SearchReporter::StartExport", "Cannot start export thread");
}

int TRV_SearchReporter::StartExport(TRV_SearchReport* report, uint32_t format, uint32_t mode, TRV_StringList* list)
{
    if (!Prepare(report, format, mode, "StartExport"))
        return 0;
    m_StringList = list;
    if (m_StringList)
        m_StringList->Clear();
    SetStatusString(TRV_SEARCH_REPORTER_TEXT_EXPORTING);
    TRV_StrnCpy(m_OperationName, kOperationExport, sizeof(m_OperationName));
    return Start("TRV_SearchReporter::StartExport", "Cannot start export thread");
}

int TRV_SearchReporter::StartProcess(TRV_SqlManager* manager, TRV_SearchReport* report, uint32_t reportId,
                                     uint32_t sqlOperation)
{
    if (!Prepare(report, TRV_REPORT_FORMAT_ODBC, TRV_SEARCH_MODE_DETAILED, "StartProcess"))
        return 0;
    m_SqlManager = manager;
    m_ReportId = reportId;
    m_SqlOperation = sqlOperation;
    const bool load = sqlOperation == TRV_SEARCH_SQL_LOAD;
    TRV_StrnCpy(m_OperationName, load ? kOperationLoad : kOperationExport, sizeof(m_OperationName));
    snprintf(m_StatusString, sizeof(m_StatusString), "%s Report, Please Wait ...", load ? "Loading" : "Exporting");
    return Start("TRV_SearchReporter::StartProcess", "Cannot start process thread");
}

int TRV_SearchReporter::StopAll()
{
    if (GetThreadStatus() == TRV_STATUS_RUNNING || Wait(0) != 0)
        Unlock(__FILE__);
    SetThreadStatus(TRV_STATUS_IDLE);
    return 1;
}

uint32_t TRV_SearchReporter::WaitDone()
{
    while (m_ProcessStatus == TRV_SEARCH_REPORTER_RUNNING)
        Wait(kPollMs);
    StopAll();
    return m_ProcessStatus;
}

int TRV_SearchReporter::IsStopRequested()
{
    TRV_Event* stop = GetStopEvent();
    return stop && stop->Wait(0) == 1 ? 1 : 0;
}

uint32_t TRV_SearchReporter::ThreadFunc()
{
    int result = 0;
    if (m_SqlManager) {
        result = DoProcessSql();
    } else {
        switch (m_ReportMode) {
        case TRV_SEARCH_MODE_SUMMARY:
            result = DoProcessSummary();
            break;
        case TRV_SEARCH_MODE_COMPACT:
        case TRV_SEARCH_MODE_DETAILED:
            result = DoProcessFull();
            break;
        default:
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchReporter::ThreadFunc: invalid report mode - %" PRIu32,
                       m_ReportMode);
            break;
        }
    }
    // A writer that StopAll interrupted fails, so no truncated file takes
    // the target's place; the job counts as canceled.
    if (!result && IsStopRequested()) {
        SetStatusString(TRV_SEARCH_REPORTER_TEXT_CANCELED);
        m_Progress = 0;
        m_ProcessStatus = TRV_STATUS_CANCELED;
        return 0;
    }
    if (result) {
        m_Progress = 100;
        SetStatusString(TRV_SEARCH_REPORTER_TEXT_SUCCESS);
        m_ProcessStatus = TRV_SEARCH_REPORTER_DONE;
        return 1;
    }
    // Outputs are written atomically: a failed job leaves no partial file
    // and never removes one that was there before.
    SetStatusString(TRV_SEARCH_REPORTER_TEXT_FAILED);
    m_Progress = 0;
    m_ProcessStatus = TRV_SEARCH_REPORTER_FAILED;
    return 0;
}

namespace {

// A writer with a file and a string-list output.
template <typename Writer>
int RunStreamWriter(Writer& writer, TRV_SearchReport* report, TRV_StringList* list, const char* fileName)
{
    return list ? writer.DoExport(report, list) : writer.DoExport(report, fileName);
}

}  // namespace

int TRV_SearchReporter::RunWriter()
{
    switch (m_ReportFormat) {
    case TRV_REPORT_FORMAT_NATIVE: {
        if (m_StringList)
            return -1;
        uint32_t error = 0;
        return m_Report->Save(m_FileName, this, nullptr, &error);
    }
    case TRV_REPORT_FORMAT_HTML: {
        TRV_SearchExporterHtml writer(this);
        return RunStreamWriter(writer, m_Report, m_StringList, m_FileName);
    }
    case TRV_REPORT_FORMAT_TEXT: {
        TRV_SearchExporterText writer(this);
        return RunStreamWriter(writer, m_Report, m_StringList, m_FileName);
    }
    case TRV_REPORT_FORMAT_CSV: {
        TRV_SearchExporterCsv writer(this);
        return RunStreamWriter(writer, m_Report, m_StringList, m_FileName);
    }
    case TRV_REPORT_FORMAT_XML: {
        TRV_SearchExporterXml writer(this);
        return RunStreamWriter(writer, m_Report, m_StringList, m_FileName);
    }
    case TRV_REPORT_FORMAT_FILE_LIST: {
        TRV_SearchExporterList writer(this);
        return RunStreamWriter(writer, m_Report, m_StringList, m_FileName);
    }
    case TRV_REPORT_FORMAT_PDF:
        return m_StringList ? -1 : TRV_SearchExporterPdf(this).DoExport(m_Report, m_FileName);
    case TRV_REPORT_FORMAT_XLSX:
        return m_StringList ? -1 : TRV_SearchExporterXls(this).DoExport(m_Report, m_FileName);
    default:
        return -1;
    }
}

int TRV_SearchReporter::RunSummaryWriter()
{
    // HTML, text, CSV and XML into a file or a string list; PDF and XLSX
    // into a file. The writer refuses other formats itself.
    TRV_SearchExporterSmr writer(this);
    return m_StringList ? writer.DoExport(m_Report, m_ReportFormat, m_StringList)
                        : writer.DoExport(m_Report, m_ReportFormat, m_FileName);
}

namespace {

bool IsDocumentFormat(uint32_t format)
{
    switch (format) {
    case TRV_REPORT_FORMAT_HTML:
    case TRV_REPORT_FORMAT_TEXT:
    case TRV_REPORT_FORMAT_CSV:
    case TRV_REPORT_FORMAT_XML:
    case TRV_REPORT_FORMAT_PDF:
    case TRV_REPORT_FORMAT_FILE_LIST:
    case TRV_REPORT_FORMAT_XLSX:
        return true;
    default:
        return false;
    }
}

}  // namespace

int TRV_SearchReporter::DoProcessFull()
{
    if (!m_Report)
        return 0;
    const int result = RunWriter();
    if (result < 0) {
        if (IsDocumentFormat(m_ReportFormat) && !m_StringList)
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchReporter::DoProcessFull: no writer for report format - %" PRIu32,
                       m_ReportFormat);
        else
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchReporter::DoProcessFull: invalid report format - %" PRIu32,
                       m_ReportFormat);
        return 0;
    }
    if (result && m_ManageReports && !m_StringList)
        ManageReportFiles();
    return result;
}

int TRV_SearchReporter::DoProcessSummary()
{
    if (!m_Report)
        return 0;
    const int result = RunSummaryWriter();
    if (result < 0) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchReporter::DoProcessSummary: invalid report format - %" PRIu32,
                   m_ReportFormat);
        return 0;
    }
    if (result && m_ManageReports && !m_StringList)
        ManageReportFiles();
    return result;
}

int TRV_SearchReporter::DoProcessSql()
{
    if (!m_Report)
        return 0;
    if (m_SqlOperation == TRV_SEARCH_SQL_SAVE) {
        uint32_t id = TRV_INFINITE;
        if (!m_Report->Save(m_SqlManager, this, &id))
            return 0;
        m_ReportId = id;
        // Older reports make room only for one that was stored.
        m_SqlManager->ManageReports(TRV_REPORT_TYPE_SEARCH, m_Report->GetHostName(), m_Report->GetInputSignature());
        return 1;
    }
    if (m_SqlOperation == TRV_SEARCH_SQL_LOAD)
        return m_Report->Load(m_SqlManager, this, m_ReportId);
    return 0;
}

int TRV_SearchReporter::ManageReportFiles()
{
    return TRV_PruneGeneratedReportFiles(m_FileName, m_UserConfig ? m_UserConfig->GetMaxReportFiles() : TRV_INFINITE);
}

int TRV_SearchReporter::FillExpCats(tagTRV_CLS_CATEGORY** categories, uint32_t count,
                                    TRV_List<tagTRV_CLS_CATEGORY*>* list, char* title, uint32_t titleLength,
                                    int showAll)
{
    return TRV_ExportCategories::Choose(categories, count, list, title, titleLength, showAll, m_FilterActive);
}
