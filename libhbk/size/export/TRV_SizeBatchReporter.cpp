#include "size/export/TRV_SizeBatchReporter.h"

#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "core/TRV_Reporter.h"
#include "fs/TRV_Path.h"
#include "reportstore/TRV_HbkReportFiles.h"
#include "rules/TRV_SearchRuleList.h"
#include "rules/TRV_SearchRuleSet.h"
#include "settings/actions/TRV_ReportAction.h"
#include "size/export/TRV_SizeReporter.h"
#include "size/TRV_SizeFilter.h"
#include "size/TRV_SizeReport.h"
#include "text/TRV_String.h"
#include "threads/TRV_Event.h"

namespace {

constexpr uint32_t kPollMs = 100;

// Puts the report's title back when the batch ends.
class TitleRestore {
public:
    explicit TitleRestore(TRV_SizeReport* report) : m_Report(report), m_Title(report->GetReportTitle()) {}
    ~TitleRestore() { m_Report->SetReportTitle(m_Title.c_str()); }
    TitleRestore(const TitleRestore&) = delete;
    TitleRestore& operator=(const TitleRestore&) = delete;

private:
    TRV_SizeReport* m_Report;
    std::string m_Title;
};

}  // namespace

TRV_SizeBatchReporter::TRV_SizeBatchReporter(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                             TRV_ConfigObj* params)
    : m_Progress(0),
      m_ProcessStatus(TRV_STATUS_IDLE),
      m_StatusString(),
      m_Config(config),
      m_UserConfig(userConfig),
      m_Params(params),
      m_Report(nullptr),
      m_ReportFormat(TRV_INFINITE),
      m_BatchMode(TRV_INFINITE),
      m_TargetDirectory(),
      m_RuleSet(nullptr)
{
    TRV_StrnCpy(m_StatusString, "Operation In Progress, Please Wait ...", sizeof(m_StatusString));
}

TRV_SizeBatchReporter::TRV_SizeBatchReporter(const TRV_SizeBatchReporter& other)
    : TRV_ProgressObj(other), TRV_ThreadObj(other.NeedWindowsCOM())
{
    CopySettings(other);
}

TRV_SizeBatchReporter& TRV_SizeBatchReporter::operator=(const TRV_SizeBatchReporter& other)
{
    if (this != &other) {
        StopAll();
        CopySettings(other);
    }
    return *this;
}

void TRV_SizeBatchReporter::CopySettings(const TRV_SizeBatchReporter& other)
{
    m_Progress = other.m_Progress.load();
    uint32_t status = other.m_ProcessStatus.load();
    m_ProcessStatus = status == TRV_STATUS_RUNNING ? TRV_STATUS_IDLE : status;
    TRV_StrnCpy(m_StatusString, other.m_StatusString, sizeof(m_StatusString));
    m_Config = other.m_Config;
    m_UserConfig = other.m_UserConfig;
    m_Params = other.m_Params;
    m_Report = other.m_Report;
    m_ReportFormat = other.m_ReportFormat;
    m_BatchMode = other.m_BatchMode;
    TRV_StrnCpy(m_TargetDirectory, other.m_TargetDirectory, sizeof(m_TargetDirectory));
    m_RuleSet = other.m_RuleSet;
}

TRV_SizeBatchReporter::~TRV_SizeBatchReporter()
{
    StopAll();
}

void TRV_SizeBatchReporter::SetStatusString(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    vsnprintf(m_StatusString, sizeof(m_StatusString), format ? format : "", args);
    va_end(args);
}

int TRV_SizeBatchReporter::SaveReports(TRV_SizeReport* report, uint32_t format, uint32_t batchMode,
                                       TRV_SearchRuleSet* ruleSet, const char* targetDirectory)
{
    if (m_ProcessStatus != TRV_STATUS_IDLE) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeBatchReporter::StartExport: already running.");
        return 0;
    }
    m_Report = report;
    m_ReportFormat = format;
    m_BatchMode = batchMode;
    m_RuleSet = ruleSet;
    TRV_StrnCpy(m_TargetDirectory, targetDirectory ? targetDirectory : "", sizeof(m_TargetDirectory));
    return StartProcess();
}

int TRV_SizeBatchReporter::StartProcess()
{
    if (m_ProcessStatus != TRV_STATUS_IDLE) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeBatchReporter::StartExport: already running.");
        return 0;
    }
    // The thread of the previous run has ended; join it first.
    if (Wait(0) != 0)
        Unlock(__FILE__);
    m_ProcessStatus = TRV_STATUS_RUNNING;
    m_Progress = 0;
    uint32_t error = 0;
    if (Lock("TRV_SizeBatchReporter::StartProcess", &error))
        return 1;
    TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeBatchReporter::StartProcess: cannot start process thread (ERR:%" PRIu32 ")",
               error);
    SetStatusString("%s", "Error");
    m_ProcessStatus = TRV_STATUS_FAILED;
    return 0;
}

int TRV_SizeBatchReporter::StopAll()
{
    if (GetThreadStatus() == TRV_STATUS_RUNNING || Wait(0) != 0)
        Unlock(__FILE__);
    SetThreadStatus(TRV_STATUS_IDLE);
    m_ProcessStatus = TRV_STATUS_IDLE;
    return 1;
}

uint32_t TRV_SizeBatchReporter::ThreadFunc()
{
    int result = DoSaveReports();
    TRV_Event* stop = GetStopEvent();
    if (stop && stop->Wait(0) == 1) {
        m_Progress = 0;
        SetStatusString("%s", TRV_SIZE_REPORTER_TEXT_CANCELED);
        m_ProcessStatus = TRV_STATUS_CANCELED;
    } else if (result) {
        m_Progress = 100;
        SetStatusString("%s", TRV_SIZE_REPORTER_TEXT_SUCCESS);
        m_ProcessStatus = TRV_STATUS_COMPLETED;
    } else {
        SetStatusString("%s", TRV_SIZE_REPORTER_TEXT_FAILED);
        m_Progress = 0;
        m_ProcessStatus = TRV_STATUS_FAILED;
    }
    return 1;
}

int TRV_SizeBatchReporter::DoSaveReports()
{
    if (!m_Report || !m_RuleSet)
        return 0;
    TitleRestore restore(m_Report);
    TRV_Event* stop = GetStopEvent();
    uint32_t count = m_RuleSet->Count();
    uint32_t done = 0;
    for (auto* node = m_RuleSet->GetHead(); node; node = node->m_Next) {
        if (stop && stop->Wait(0) == 1)
            break;
        SetStatusString("Please Wait, Exporting Report %" PRIu32 " of %" PRIu32 " ...", done + 1, count);
        TRV_SearchRuleList* rules = node->m_Item;
        const char* listName = node->m_Name ? node->m_Name : "";
        if (!rules || !rules->Init(m_Config, m_UserConfig, m_Params, nullptr)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeBatchReporter::DoSaveReports: cannot init CLS filter - %s", listName);
            return 0;
        }
        char fileName[TRV_MAX_NAME];
        TRV_NormalizeFileName(listName, fileName, sizeof(fileName));
        std::string joined = std::string(m_TargetDirectory) + "/Disk Analysis Report " + fileName + "." +
                             TRV_HbkGetReportFileExt(m_ReportFormat);
        char path[TRV_MAX_PATH];
        if (!TRV_NormalizePath(joined.c_str(), path, sizeof(path), 0)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeBatchReporter::DoSaveReports: invalid report path - %s",
                       joined.c_str());
            return 0;
        }
        std::string title = std::string("Disk Analysis Report - ") + listName;
        m_Report->SetReportTitle(title.c_str());
        if (!DoSaveReport(path, rules))
            return 0;
        ++done;
        if (stop && stop->Wait(0) == 1)
            break;
        m_Progress = static_cast<uint32_t>(static_cast<uint64_t>(done) * 100 / count);
    }
    return 1;
}

template <typename Worker>
int TRV_SizeBatchReporter::WaitFor(Worker* worker)
{
    TRV_Event* stop = GetStopEvent();
    while (worker->GetProcessStatus() == TRV_STATUS_RUNNING) {
        if (stop && stop->Wait(kPollMs) == 1)
            return 0;
    }
    return 1;
}

int TRV_SizeBatchReporter::DoSaveReport(const char* path, TRV_SearchRuleList* rules)
{
    TRV_SizeFilter filter(m_Config, m_UserConfig, m_Params);
    if (!filter.SetFilter(m_Report, m_Report->GetSizeTree(), rules))
        return 0;
    int waited = WaitFor(&filter);
    // StopProcess returns the filter to idle: take its outcome first.
    uint32_t filtered = filter.GetProcessStatus();
    filter.StopProcess();
    if (!waited || filtered != TRV_STATUS_COMPLETED)
        return 0;

    TRV_SizeReporter reporter(m_Config, m_UserConfig, m_Params);
    reporter.SetFilterActive(1);
    switch (m_BatchMode) {
    case TRV_SIZE_BATCH_SMALL:
        reporter.SetExportLevels(3);
        reporter.SetFilesPerDir(10);
        break;
    case TRV_SIZE_BATCH_MEDIUM:
        reporter.SetExportLevels(5);
        reporter.SetFilesPerDir(20);
        break;
    case TRV_SIZE_BATCH_LARGE:
        reporter.SetExportLevels(1000000);
        reporter.SetFilesPerDir(1000000);
        break;
    default:
        break;
    }
    if (!reporter.StartExport(m_Report, m_ReportFormat, TRV_SIZE_MODE_DETAILED_TREE, path))
        return 0;
    waited = WaitFor(&reporter);
    reporter.StopAll();
    return waited && reporter.GetProcessStatus() == TRV_SIZE_REPORTER_DONE ? 1 : 0;
}
