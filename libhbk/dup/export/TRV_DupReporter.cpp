#include "dup/export/TRV_DupReporter.h"

#include <cinttypes>
#include <cstdio>
#include <string>

#include "config/TRV_HbkConfigUser.h"
#include "core/TRV_Reporter.h"
#include "dup/TRV_DupReport.h"
#include "dup/export/TRV_DupExporterCsv.h"
#include "dup/export/TRV_DupExporterHtml.h"
#include "dup/export/TRV_DupExporterPdf.h"
#include "dup/export/TRV_DupExporterSmr.h"
#include "dup/export/TRV_DupExporterText.h"
#include "dup/export/TRV_DupExporterXls.h"
#include "dup/export/TRV_DupExporterXml.h"
#include "containers/TRV_StringList.h"
#include "engine/TRV_ExportCategories.h"
#include "fs/TRV_File.h"
#include "fs/TRV_FileList.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "reportdb/TRV_SqlManager.h"
#include "reportstore/TRV_ReportFilePattern.h"
#include "text/TRV_String.h"
#include "threads/TRV_Event.h"

namespace {

constexpr const char* kOperationExport = "Export";
constexpr const char* kOperationLoad = "Load";

}  // namespace

TRV_DupReporter::TRV_DupReporter(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params)
    : m_Config(config), m_UserConfig(userConfig), m_Params(params), m_FileFlags(TRV_FILE_CREATE_WRITE)
{
}

TRV_DupReporter::~TRV_DupReporter()
{
    // The thread reads this object's members: stop it before they go.
    StopAll();
}

void TRV_DupReporter::SetStatusString(const char* text)
{
    TRV_StrnCpy(m_StatusString, text ? text : "", sizeof(m_StatusString));
}

int TRV_DupReporter::Prepare(TRV_DupReport* report, uint32_t format, uint32_t mode)
{
    if (m_ProcessStatus == TRV_DUP_REPORTER_RUNNING) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_DupReporter::StartExport: export manager is already running.");
        return 0;
    }
    // The previous job's thread has ended; join it before the next.
    StopAll();
    m_Report = report;
    m_ReportFormat = format;
    m_ReportMode = mode;
    m_FileName[0] = '\0';
    m_StringList = nullptr;
    m_SqlManager = nullptr;
    m_SqlOperation = TRV_INFINITE;
    m_ReportId = TRV_INFINITE;
    return 1;
}

int TRV_DupReporter::Start(const char* threadName)
{
    m_ProcessStatus = TRV_DUP_REPORTER_RUNNING;
    m_Progress = 0;
    uint32_t error = 0;
    if (Lock(threadName, &error))
        return 1;
    TRV_REPORT(TRV_LEVEL_ERROR, "Cannot start update thread");
    SetStatusString("Error");
    m_ProcessStatus = TRV_DUP_REPORTER_FAILED;
    return 0;
}

int TRV_DupReporter::StartExport(TRV_DupReport* report, uint32_t format, uint32_t mode, const char* fileName)
{
    if (!Prepare(report, format, mode))
        return 0;
    TRV_StrnCpy(m_FileName, fileName ? fileName : "", sizeof(m_FileName));
    SetStatusString(TRV_DUP_REPORTER_TEXT_EXPORTING);
    TRV_StrnCpy(m_OperationName, kOperationExport, sizeof(m_OperationName));
    return Start("TRV_DupReporter::StartExport");
}

int TRV_DupReporter::StartExport(TRV_DupReport* report, uint32_t format, uint32_t mode, TRV_StringList* list)
{
    if (!Prepare(report, format, mode))
        return 0;
    m_StringList = list;
    if (m_StringList)
        m_StringList->Clear();
    SetStatusString(TRV_DUP_REPORTER_TEXT_EXPORTING);
    TRV_StrnCpy(m_OperationName, kOperationExport, sizeof(m_OperationName));
    return Start("TRV_DupReporter::StartExport");
}

int TRV_DupReporter::StartProcess(TRV_SqlManager* manager, TRV_DupReport* report, uint32_t reportId,
                                  uint32_t sqlOperation)
{
    if (!Prepare(report, TRV_REPORT_FORMAT_ODBC, TRV_DUP_MODE_DETAILED))
        return 0;
    m_SqlManager = manager;
    m_ReportId = reportId;
    m_SqlOperation = sqlOperation;
    const bool load = sqlOperation == TRV_DUP_SQL_LOAD;
    TRV_StrnCpy(m_OperationName, load ? kOperationLoad : kOperationExport, sizeof(m_OperationName));
    snprintf(m_StatusString, sizeof(m_StatusString), "%s Report, Please Wait ...", load ? "Loading" : "Exporting");
    return Start("TRV_DupReporter::StartProcess");
}

int TRV_DupReporter::StopAll()
{
    if (GetThreadStatus() == TRV_STATUS_RUNNING || Wait(0) != 0)
        Unlock(__FILE__);
    SetThreadStatus(TRV_STATUS_IDLE);
    return 1;
}

uint32_t TRV_DupReporter::ThreadFunc()
{
    int result = 0;
    if (m_SqlManager) {
        result = DoProcessSql();
    } else {
        switch (m_ReportMode) {
        case TRV_DUP_MODE_SUMMARY:
            result = DoProcessSummary();
            break;
        case TRV_DUP_MODE_COMPACT:
        case TRV_DUP_MODE_DETAILED:
            result = DoProcessFull();
            break;
        default:
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_DupReporter::ThreadFunc: invalid report mode - %" PRIu32, m_ReportMode);
            break;
        }
    }
    TRV_Event* stop = GetStopEvent();
    if (!result && stop && stop->Wait(0) == 1) {
        SetStatusString(TRV_DUP_REPORTER_TEXT_CANCELED);
        m_Progress = 0;
        m_ProcessStatus = TRV_STATUS_CANCELED;
    } else if (result) {
        m_Progress = 100;
        SetStatusString(TRV_DUP_REPORTER_TEXT_SUCCESS);
        m_ProcessStatus = TRV_DUP_REPORTER_DONE;
    } else {
        // Outputs are written atomically: a failed job leaves no partial
        // file and never removes one that was there before.
        SetStatusString(TRV_DUP_REPORTER_TEXT_FAILED);
        m_Progress = 0;
        m_ProcessStatus = TRV_DUP_REPORTER_FAILED;
    }
    return 1;
}

namespace {

// A writer with a file and a string-list output (HTML, text, CSV).
template <typename Writer>
int RunStreamWriter(Writer& writer, TRV_DupReport* report, TRV_StringList* list, const char* fileName)
{
    return list ? writer.DoExport(report, list) : writer.DoExport(report, fileName);
}

// A writer with a file output only: -1 (no such writer) into a string list.
template <typename Writer>
int RunFileWriter(Writer& writer, TRV_DupReport* report, TRV_StringList* list, const char* fileName)
{
    return list ? -1 : writer.DoExport(report, fileName);
}

}  // namespace

int TRV_DupReporter::RunWriter()
{
    switch (m_ReportFormat) {
    case TRV_REPORT_FORMAT_NATIVE: {
        if (m_StringList)
            return -1;
        uint32_t error = 0;
        return m_Report->Save(m_FileName, this, nullptr, &error);
    }
    case TRV_REPORT_FORMAT_HTML: {
        TRV_DupExporterHtml writer(this);
        return RunStreamWriter(writer, m_Report, m_StringList, m_FileName);
    }
    case TRV_REPORT_FORMAT_TEXT: {
        TRV_DupExporterText writer(this);
        return RunStreamWriter(writer, m_Report, m_StringList, m_FileName);
    }
    case TRV_REPORT_FORMAT_CSV: {
        TRV_DupExporterCsv writer(this);
        return RunStreamWriter(writer, m_Report, m_StringList, m_FileName);
    }
    case TRV_REPORT_FORMAT_XML: {
        TRV_DupExporterXml writer(this);
        return RunFileWriter(writer, m_Report, m_StringList, m_FileName);
    }
    case TRV_REPORT_FORMAT_PDF: {
        TRV_DupExporterPdf writer(this);
        return RunFileWriter(writer, m_Report, m_StringList, m_FileName);
    }
    case TRV_REPORT_FORMAT_XLSX: {
        TRV_DupExporterXls writer(this);
        return RunFileWriter(writer, m_Report, m_StringList, m_FileName);
    }
    default:
        return -1;
    }
}

int TRV_DupReporter::RunSummaryWriter()
{
    TRV_DupExporterSmr writer(this);
    if (m_StringList)
        return writer.DoExport(m_Report, m_ReportFormat, m_StringList);
    return writer.DoExport(m_Report, m_ReportFormat, m_FileName);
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
    case TRV_REPORT_FORMAT_XLSX:
        return true;
    default:
        return false;
    }
}

}  // namespace

int TRV_DupReporter::DoProcessFull()
{
    if (!m_Report)
        return 0;
    const int result = RunWriter();
    if (result < 0) {
        if (IsDocumentFormat(m_ReportFormat))
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_DupReporter::DoProcessFull: no writer for report format - %" PRIu32,
                       m_ReportFormat);
        else
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_DupReporter::DoProcessFull: invalid report format - %" PRIu32,
                       m_ReportFormat);
        return 0;
    }
    if (result && m_ManageReports && !m_StringList)
        ManageReportFiles();
    return result;
}

int TRV_DupReporter::DoProcessSummary()
{
    if (!m_Report)
        return 0;
    const int result = RunSummaryWriter();
    if (result < 0) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_DupReporter::DoProcessSummary: no summary writer for report format - %" PRIu32,
                   m_ReportFormat);
        return 0;
    }
    if (result && m_ManageReports && !m_StringList)
        ManageReportFiles();
    return result;
}

int TRV_DupReporter::DoProcessSql()
{
    if (!m_SqlManager) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_DupReporter::DoProcessSql: SQL manager is not set");
        return 0;
    }
    if (!m_Report)
        return 0;
    if (m_SqlOperation == TRV_DUP_SQL_SAVE) {
        if (!m_Report->Save(m_SqlManager, this))
            return 0;
        if (m_ManageReports)
            m_SqlManager->ManageReports(TRV_REPORT_TYPE_DUPLICATES, m_Report->GetHostName(),
                                        m_Report->GetInputSignature());
        return 1;
    }
    if (m_SqlOperation == TRV_DUP_SQL_LOAD)
        return m_Report->Load(m_SqlManager, this, m_ReportId);
    return 0;
}

int TRV_DupReporter::ManageReportFiles()
{
    return TRV_PruneGeneratedReportFiles(m_FileName, m_UserConfig ? m_UserConfig->GetMaxReportFiles() : TRV_INFINITE);
}

int TRV_DupReporter::FillExpCats(tagTRV_CLS_CATEGORY** categories, uint32_t count,
                                 TRV_List<tagTRV_CLS_CATEGORY*>* list, char* title, uint32_t titleLength,
                                 int showAll)
{
    return TRV_ExportCategories::Choose(categories, count, list, title, titleLength, showAll, m_FilterActive);
}
