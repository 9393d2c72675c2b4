#include "delete/export/TRV_DelReporter.h"

#include "core/TRV_Reporter.h"
#include "delete/export/TRV_DelReporterCsv.h"
#include "delete/export/TRV_DelReporterHtml.h"
#include "delete/export/TRV_DelReporterJson.h"
#include "delete/export/TRV_DelReporterPdf.h"
#include "delete/export/TRV_DelReporterText.h"
#include "delete/export/TRV_DelReporterXls.h"
#include "delete/export/TRV_DelReporterXml.h"
#include "logs/TRV_ProcessOp.h"
#include "text/TRV_Time.h"

int TRV_DelReporter::ForEachError(
    const std::function<int(const TRV_ProcessOp*, uint32_t index, uint32_t count)>& visitor)
{
    const TRV_ProcessLog* log = GetReport()->GetProcessLog();
    const uint32_t count = log->GetErrorCount();
    uint32_t index = 0;
    for (auto* node = log->GetOperationList()->GetHead(); node; node = node->m_Next) {
        if (IsStopRequested() || !visitor(node->m_Item, index, count))
            return 0;
        ++index;
        SetProgress(static_cast<uint32_t>(static_cast<uint64_t>(index) * 100 / count));
    }
    return 1;
}

std::string TRV_DelReporter::ErrorTime(const TRV_ProcessOp* item)
{
    char text[TRV_MAX_NAME] = {};
    TRV_FormatAbsTime(item->GetAbsTime(), text, sizeof(text));
    return text;
}

int TRV_DelReporter::DoProcess()
{
    TRV_DelReport* report = GetReport();
    if (!report)
        return 0;
    const char* path = GetFileName();
    int result = 0;
    switch (GetReportFormat()) {
    case TRV_REPORT_FORMAT_HTML:
        result = TRV_DelReporterHtml(this).DoExport(report, path);
        break;
    case TRV_REPORT_FORMAT_TEXT:
        result = TRV_DelReporterText(this).DoExport(report, path);
        break;
    case TRV_REPORT_FORMAT_CSV:
        result = TRV_DelReporterCsv(this).DoExport(report, path);
        break;
    case TRV_REPORT_FORMAT_NATIVE: {
        // Written to a temporary file and renamed, mode 0600 as every
        // native report.
        uint32_t error = 0;
        result = report->Save(path, nullptr, nullptr, &error);
        break;
    }
    case TRV_REPORT_FORMAT_XML:
        result = TRV_DelReporterXml(this).DoExport(report, path);
        break;
    case TRV_REPORT_FORMAT_PDF:
        result = TRV_DelReporterPdf(this).DoExport(report, path);
        break;
    case TRV_REPORT_FORMAT_XLSX:
        result = TRV_DelReporterXls(this).DoExport(report, path);
        break;
    case TRV_DEL_REPORT_FORMAT_JSON:
        result = TRV_DelReporterJson(this).DoExport(report, path);
        break;
    default:
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_DelReporter: invalid report format - %ld",
                   static_cast<long>(GetReportFormat()));
        return 0;
    }
    return Written(result);
}
