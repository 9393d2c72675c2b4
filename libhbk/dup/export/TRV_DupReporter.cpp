/*
 * Picks the writer for the report's format, runs it and turns its answer into the result of the
 * job. DoProcessFull and DoProcessSummary follow the same path: they need a report, call their
 * runner, take a negative answer as "no writer" and pass any other answer to Written.
 */
#include "dup/export/TRV_DupReporter.h"

#include <cinttypes>

#include "core/TRV_Reporter.h"
#include "dup/TRV_DupReport.h"
#include "dup/export/TRV_DupExporterCsv.h"
#include "dup/export/TRV_DupExporterHtml.h"
#include "dup/export/TRV_DupExporterPdf.h"
#include "dup/export/TRV_DupExporterSmr.h"
#include "dup/export/TRV_DupExporterText.h"
#include "dup/export/TRV_DupExporterXls.h"
#include "dup/export/TRV_DupExporterXml.h"
#include "engine/TRV_HbkFormatWriters.h"
#include "containers/TRV_StringList.h"

int TRV_DupReporter::RunWriter()
{
    using Self = TRV_DupReporter;
    // The table is built on the first call and shared by all reporters. Its lambdas capture
    // nothing, so the job's report, string list and file name reach them through the reporter
    // passed as r. The report database format has no row here.
    static const TRV_HbkFormatWriter<Self> kWriters[] = {
        {TRV_REPORT_FORMAT_NATIVE,
         [](Self* r) { return TRV_HbkWriteNative(r, r->m_Report, r->m_StringList, r->m_FileName); }},
        {TRV_REPORT_FORMAT_HTML,
         [](Self* r) {
             return TRV_HbkWriteStream<TRV_DupExporterHtml>(r, r->m_Report, r->m_StringList, r->m_FileName);
         }},
        {TRV_REPORT_FORMAT_TEXT,
         [](Self* r) {
             return TRV_HbkWriteStream<TRV_DupExporterText>(r, r->m_Report, r->m_StringList, r->m_FileName);
         }},
        {TRV_REPORT_FORMAT_CSV,
         [](Self* r) {
             return TRV_HbkWriteStream<TRV_DupExporterCsv>(r, r->m_Report, r->m_StringList, r->m_FileName);
         }},
        {TRV_REPORT_FORMAT_XML,
         [](Self* r) { return TRV_HbkWriteFile<TRV_DupExporterXml>(r, r->m_Report, r->m_StringList, r->m_FileName); }},
        {TRV_REPORT_FORMAT_PDF,
         [](Self* r) { return TRV_HbkWriteFile<TRV_DupExporterPdf>(r, r->m_Report, r->m_StringList, r->m_FileName); }},
        {TRV_REPORT_FORMAT_XLSX,
         [](Self* r) { return TRV_HbkWriteFile<TRV_DupExporterXls>(r, r->m_Report, r->m_StringList, r->m_FileName); }},
    };
    return TRV_HbkRunFormatWriter(kWriters, m_ReportFormat, this);
}

int TRV_DupReporter::RunSummaryWriter()
{
    TRV_DupExporterSmr writer(this);
    // A string list, when one is set, takes precedence over the file name.
    if (m_StringList)
        return writer.DoExport(m_Report, m_ReportFormat, m_StringList);
    return writer.DoExport(m_Report, m_ReportFormat, m_FileName);
}

int TRV_DupReporter::DoProcessFull()
{
    if (!GetReport())
        return 0;
    const int result = RunWriter();
    // A negative answer means that no writer ran, while 0 means that one ran and failed and goes
    // on to Written. IsDocumentFormat changes just the wording of the error; both cases fail the
    // job.
    if (result < 0) {
        if (IsDocumentFormat(GetReportFormat()))
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_DupReporter::DoProcessFull: no writer for report format - %" PRIu32,
                       GetReportFormat());
        else
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_DupReporter::DoProcessFull: invalid report format - %" PRIu32,
                       GetReportFormat());
        return 0;
    }
    return Written(result);
}

int TRV_DupReporter::DoProcessSummary()
{
    if (!GetReport())
        return 0;
    const int result = RunSummaryWriter();
    // One writer class serves all summary formats, so it is the writer itself that answers
    // negative for a format it does not know.
    if (result < 0) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_DupReporter::DoProcessSummary: no summary writer for report format - %" PRIu32,
                   GetReportFormat());
        return 0;
    }
    return Written(result);
}
