/*
 * Turns a job's report format and target into a call of one writer. DoProcessFull looks the format
 * up in two tables, first the writers that can fill a string list or a file, then those that need
 * a file; DoProcessSummary leaves the format to a single writer. A set m_StringList takes
 * precedence over m_FileName, and only results of file exports pass through Written.
 */
#include "monitor/export/TRV_MonReporter.h"

#include "core/TRV_Reporter.h"
#include "monitor/TRV_MonReport.h"
#include "monitor/export/TRV_MonExporterCsv.h"
#include "monitor/export/TRV_MonExporterHtml.h"
#include "monitor/export/TRV_MonExporterPdf.h"
#include "monitor/export/TRV_MonExporterSmr.h"
#include "monitor/export/TRV_MonExporterText.h"
#include "monitor/export/TRV_MonExporterXls.h"
#include "monitor/export/TRV_MonExporterXml.h"
#include "engine/TRV_HbkFormatWriters.h"

TRV_MonReporter::TRV_MonReporter(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params)
    : Base(config, userConfig, params)
{
    // Without a user configuration the format code stays 0 until SetDateFormat is called.
    if (userConfig)
        m_DateFormat = userConfig->GetReportsDateFormat();
}

template <class Writer>
int TRV_MonReporter::RunLineWriter()
{
    // Writer must be constructible from the reporter and offer DoExport for both a string list and
    // a path.
    Writer writer(this);
    return m_StringList ? writer.DoExport(m_Report, m_StringList) : Written(writer.DoExport(m_Report, m_FileName));
}

int TRV_MonReporter::DoProcessFull()
{
    if (!m_Report)
        return 0;
    // The line writers write a file or a string list; the others a file
    // only.
    using Self = TRV_MonReporter;
    // The lambdas capture nothing and get the reporter as an argument, so one static table serves
    // all reporters.
    static const TRV_HbkFormatWriter<Self> kLineWriters[] = {
        {TRV_REPORT_FORMAT_HTML, [](Self* r) { return r->RunLineWriter<TRV_MonExporterHtml>(); }},
        {TRV_REPORT_FORMAT_TEXT, [](Self* r) { return r->RunLineWriter<TRV_MonExporterText>(); }},
        {TRV_REPORT_FORMAT_CSV, [](Self* r) { return r->RunLineWriter<TRV_MonExporterCsv>(); }},
        {TRV_REPORT_FORMAT_XML, [](Self* r) { return r->RunLineWriter<TRV_MonExporterXml>(); }},
    };
    // These entries run only when m_StringList is null, since the check further down returns
    // first.
    static const TRV_HbkFormatWriter<Self> kFileWriters[] = {
        {TRV_REPORT_FORMAT_NATIVE,
         [](Self* r) { return r->Written(TRV_HbkWriteNative(r, r->m_Report, r->m_StringList, r->m_FileName)); }},
        {TRV_REPORT_FORMAT_PDF,
         [](Self* r) { return r->Written(TRV_MonExporterPdf(r).DoExport(r->m_Report, r->m_FileName)); }},
        {TRV_REPORT_FORMAT_XLSX,
         [](Self* r) { return r->Written(TRV_MonExporterXls(r).DoExport(r->m_Report, r->m_FileName)); }},
    };
    if (TRV_HbkHasFormatWriter(kLineWriters, m_ReportFormat))
        return TRV_HbkRunFormatWriter(kLineWriters, m_ReportFormat, this);
    // Reached only by formats outside the first table: XLSX with a string list fails here, while
    // XLSX with a file name goes on.
    if (m_StringList) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_MonReporter::DoProcessFull: invalid report format - %" PRIu32,
                   m_ReportFormat);
        return 0;
    }
    if (!TRV_HbkHasFormatWriter(kFileWriters, m_ReportFormat)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_MonReporter::DoProcessFull: invalid report type - %" PRIu32,
                   m_ReportFormat);
        return 0;
    }
    return TRV_HbkRunFormatWriter(kFileWriters, m_ReportFormat, this);
}

int TRV_MonReporter::DoProcessSummary()
{
    if (!m_Report)
        return 0;
    // The format is not checked here; it is passed on to the writer for either target.
    TRV_MonExporterSmr writer(this);
    if (m_StringList)
        return writer.DoExport(m_Report, m_ReportFormat, m_StringList);
    return Written(writer.DoExport(m_Report, m_ReportFormat, m_FileName));
}
