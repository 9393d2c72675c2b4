/*
 * Carries out the classification-specific steps of the reporter job: choosing the totals, loading
 * from the database and calling the writer. A summary goes to one exporter that is told the
 * format, while a full report looks its format up in a table of writers. Each exporter lives for a
 * single call and reads its settings back from this reporter, and its result is passed through
 * Written.
 */
#include "classify/export/TRV_ClsReporter.h"

#include <cinttypes>

#include "classify/TRV_ClsReport.h"
#include "classify/export/TRV_ClsExporterCsv.h"
#include "classify/export/TRV_ClsExporterHtml.h"
#include "classify/export/TRV_ClsExporterJson.h"
#include "classify/export/TRV_ClsExporterPdf.h"
#include "classify/export/TRV_ClsExporterSmr.h"
#include "classify/export/TRV_ClsExporterText.h"
#include "classify/export/TRV_ClsExporterXls.h"
#include "classify/export/TRV_ClsExporterXml.h"
#include "core/TRV_Reporter.h"
#include "reportstore/TRV_HbkReportFiles.h"
#include "engine/TRV_HbkFormatWriters.h"

int TRV_ClsReporter::RunJob()
{
    // A set SQL manager means a database job, which takes the plain path even with the filter
    // active, as does a format that cannot show selected totals.
    if (m_FilterActive && IsFilterSupported() && m_Report && !m_SqlManager) {
        const TRV_ClsResultsModule* module = m_Report->GetResultsModule();
        return RunWithFilteredTotals(module->GetFilterFiles(), module->GetFilterSpace());
    }
    return DoProcess();
}

int TRV_ClsReporter::LoadSql()
{
    return m_Report->Load(m_SqlManager, this, m_ReportId, 1);
}

int TRV_ClsReporter::DoProcessSummary()
{
    if (!m_Report)
        return 0;
    TRV_ClsExporterSmr exporter(this);
    return Written(exporter.DoExport(m_Report, m_ReportFormat, m_FileName));
}

int TRV_ClsReporter::DoProcessFull()
{
    if (!m_Report)
        return 0;
    using Self = TRV_ClsReporter;
    // The table is static and shared by all reporters, so its rows capture nothing and get the
    // reporter as an argument.
    static const TRV_HbkFormatWriter<Self> kWriters[] = {
        {TRV_REPORT_FORMAT_HTML, [](Self* r) { return TRV_ClsExporterHtml(r).DoExport(r->m_Report, r->m_FileName); }},
        {TRV_REPORT_FORMAT_TEXT, [](Self* r) { return TRV_ClsExporterText(r).DoExport(r->m_Report, r->m_FileName); }},
        {TRV_REPORT_FORMAT_CSV, [](Self* r) { return TRV_ClsExporterCsv(r).DoExport(r->m_Report, r->m_FileName); }},
        {TRV_REPORT_FORMAT_JSON, [](Self* r) { return TRV_ClsExporterJson(r).DoExport(r->m_Report, r->m_FileName); }},
        {TRV_REPORT_FORMAT_PDF, [](Self* r) { return TRV_ClsExporterPdf(r).DoExport(r->m_Report, r->m_FileName); }},
        {TRV_REPORT_FORMAT_XLSX, [](Self* r) { return TRV_ClsExporterXls(r).DoExport(r->m_Report, r->m_FileName); }},
        {TRV_REPORT_FORMAT_XML, [](Self* r) { return TRV_ClsExporterXml(r).DoExport(r->m_Report, r->m_FileName); }},
        {TRV_REPORT_FORMAT_NATIVE,
         [](Self* r) {
             // The native format needs no exporter, as the report saves itself; the error code
             // stays local and only the result is passed on.
             uint32_t error = 0;
             return r->m_Report->Save(r->m_FileName, r, nullptr, &error);
         }},
    };
    // -1: no writer for the format.
    const int result = TRV_HbkRunFormatWriter(kWriters, m_ReportFormat, this);
    // Only a negative result means that no row matched. A 0 comes from a writer that ran and
    // failed, and goes on to Written.
    if (result < 0) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsReporter::DoProcessFull: invalid report format - %" PRIu32,
                   m_ReportFormat);
        return 0;
    }
    return Written(result);
}
