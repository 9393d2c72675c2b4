#include "compare/export/TRV_CmpReporter.h"

#include "compare/export/TRV_CmpReporterCsv.h"
#include "compare/export/TRV_CmpReporterHtml.h"
#include "compare/export/TRV_CmpReporterPdf.h"
#include "compare/export/TRV_CmpReporterText.h"
#include "compare/export/TRV_CmpReporterXml.h"
#include "core/TRV_Reporter.h"
#include "engine/TRV_ExportSink.h"

namespace {

int InvalidCmpFormat(uint32_t format)
{
    TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CmpReporter: invalid report type - %ld", static_cast<long>(format));
    return 0;
}

}  // namespace

int TRV_CmpReporter::IsCut() const
{
    const TRV_CmpReport* report = GetReport();
    return report && m_MaxChange < report->GetChangeCount() ? 1 : 0;
}

int TRV_CmpReporter::ForEachChange(int all,
                                   const std::function<int(const tagTRV_CMP_CHANGE*, uint32_t index)>& visitor)
{
    TRV_CmpReport* report = GetReport();
    const uint32_t count = report->GetChangeCount();
    uint32_t index = 0;
    for (auto* node = report->GetChangeList()->GetChangeList()->GetHead(); node; node = node->m_Next) {
        if (!all && index >= m_MaxChange)
            break;
        if (IsStopRequested())
            return 1;
        if (!visitor(node->m_Item, index))
            return 0;
        ++index;
        SetProgress(count ? static_cast<uint32_t>(static_cast<uint64_t>(index) * 100 / count) : 100);
    }
    return 1;
}

int TRV_CmpReporter::DoProcess()
{
    TRV_CmpReport* report = GetReport();
    if (!report)
        return 0;
    if (GetSqlManager())
        return DoProcessSql();
    const uint32_t format = GetReportFormat();
    if (TRV_StringList* list = GetStringList()) {
        switch (format) {
        case TRV_REPORT_FORMAT_HTML:
            return TRV_CmpReporterHtml(this).DoExport(report, list);
        case TRV_REPORT_FORMAT_TEXT:
            return TRV_CmpReporterText(this).DoExport(report, list);
        case TRV_REPORT_FORMAT_CSV:
            return TRV_CmpReporterCsv(this).DoExport(report, list);
        case TRV_REPORT_FORMAT_XML:
            return TRV_CmpReporterXml(this).DoExport(report, list);
        default:
            return InvalidCmpFormat(format);
        }
    }
    switch (format) {
    case TRV_REPORT_FORMAT_HTML:
        return Written(TRV_CmpReporterHtml(this).DoExport(report, GetFileName()));
    case TRV_REPORT_FORMAT_TEXT:
        return Written(TRV_CmpReporterText(this).DoExport(report, GetFileName()));
    case TRV_REPORT_FORMAT_CSV:
        return Written(TRV_CmpReporterCsv(this).DoExport(report, GetFileName()));
    case TRV_REPORT_FORMAT_XML:
        return Written(TRV_CmpReporterXml(this).DoExport(report, GetFileName()));
    case TRV_REPORT_FORMAT_PDF:
        return Written(TRV_CmpReporterPdf(this).DoExport(report, GetFileName()));
    case TRV_REPORT_FORMAT_NATIVE: {
        uint32_t error = 0;
        return Written(TRV_ExportSink::ExportToPath(
            GetFileName(), [&](const char* temp) { return report->Save(temp, this, nullptr, &error); }, &error));
    }
    default:
        return InvalidCmpFormat(format);
    }
}
