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

TRV_MonReporter::TRV_MonReporter(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params)
    : Base(config, userConfig, params)
{
    if (userConfig)
        m_DateFormat = userConfig->GetReportsDateFormat();
}

template <class Writer>
int TRV_MonReporter::RunLineWriter()
{
    Writer writer(this);
    return m_StringList ? writer.DoExport(m_Report, m_StringList) : Written(writer.DoExport(m_Report, m_FileName));
}

int TRV_MonReporter::DoProcessFull()
{
    if (!m_Report)
        return 0;
    switch (m_ReportFormat) {
    case TRV_REPORT_FORMAT_HTML:
        return RunLineWriter<TRV_MonExporterHtml>();
    case TRV_REPORT_FORMAT_TEXT:
        return RunLineWriter<TRV_MonExporterText>();
    case TRV_REPORT_FORMAT_CSV:
        return RunLineWriter<TRV_MonExporterCsv>();
    case TRV_REPORT_FORMAT_XML:
        return RunLineWriter<TRV_MonExporterXml>();
    default:
        break;
    }
    if (m_StringList) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_MonReporter::DoProcessFull: invalid report format - %" PRIu32,
                   m_ReportFormat);
        return 0;
    }
    switch (m_ReportFormat) {
    case TRV_REPORT_FORMAT_NATIVE: {
        uint32_t error = 0;
        return Written(m_Report->Save(m_FileName, this, nullptr, &error));
    }
    case TRV_REPORT_FORMAT_PDF:
        return Written(TRV_MonExporterPdf(this).DoExport(m_Report, m_FileName));
    case TRV_REPORT_FORMAT_XLSX:
        return Written(TRV_MonExporterXls(this).DoExport(m_Report, m_FileName));
    default:
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_MonReporter::DoProcessFull: invalid report type - %" PRIu32,
                   m_ReportFormat);
        return 0;
    }
}

int TRV_MonReporter::DoProcessSummary()
{
    if (!m_Report)
        return 0;
    TRV_MonExporterSmr writer(this);
    if (m_StringList)
        return writer.DoExport(m_Report, m_ReportFormat, m_StringList);
    return Written(writer.DoExport(m_Report, m_ReportFormat, m_FileName));
}
