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
#include "engine/TRV_HbkFormatWriters.h"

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
    using Self = TRV_DelReporter;
    static const TRV_HbkFormatWriter<Self> kWriters[] = {
        {TRV_REPORT_FORMAT_HTML,
         [](Self* r) { return TRV_DelReporterHtml(r).DoExport(r->GetReport(), r->GetFileName()); }},
        {TRV_REPORT_FORMAT_TEXT,
         [](Self* r) { return TRV_DelReporterText(r).DoExport(r->GetReport(), r->GetFileName()); }},
        {TRV_REPORT_FORMAT_CSV,
         [](Self* r) { return TRV_DelReporterCsv(r).DoExport(r->GetReport(), r->GetFileName()); }},
        {TRV_REPORT_FORMAT_NATIVE,
         [](Self* r) {
             // Written to a temporary file and renamed, mode 0600 as every
             // native report.
             uint32_t error = 0;
             return r->GetReport()->Save(r->GetFileName(), nullptr, nullptr, &error);
         }},
        {TRV_REPORT_FORMAT_XML,
         [](Self* r) { return TRV_DelReporterXml(r).DoExport(r->GetReport(), r->GetFileName()); }},
        {TRV_REPORT_FORMAT_PDF,
         [](Self* r) { return TRV_DelReporterPdf(r).DoExport(r->GetReport(), r->GetFileName()); }},
        {TRV_REPORT_FORMAT_XLSX,
         [](Self* r) { return TRV_DelReporterXls(r).DoExport(r->GetReport(), r->GetFileName()); }},
        {TRV_DEL_REPORT_FORMAT_JSON,
         [](Self* r) { return TRV_DelReporterJson(r).DoExport(r->GetReport(), r->GetFileName()); }},
    };
    const int result = TRV_HbkRunFormatWriter(kWriters, GetReportFormat(), this);
    if (result < 0) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_DelReporter: invalid report format - %ld",
                   static_cast<long>(GetReportFormat()));
        return 0;
    }
    return Written(result);
}
