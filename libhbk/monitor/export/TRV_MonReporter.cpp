#include "monitor/export/TRV_MonReporter.h"

#include "core/TRV_Reporter.h"
#include "monitor/TRV_MonReport.h"

TRV_MonReporter::TRV_MonReporter(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params)
    : Base(config, userConfig, params)
{
    if (userConfig)
        m_DateFormat = userConfig->GetReportsDateFormat();
}

int TRV_MonReporter::DoProcessFull()
{
    if (!m_Report)
        return 0;
    if (m_ReportFormat == TRV_REPORT_FORMAT_NATIVE && !m_StringList) {
        uint32_t error = 0;
        return Written(m_Report->Save(m_FileName, this, nullptr, &error));
    }
    const bool listFormat = m_ReportFormat == TRV_REPORT_FORMAT_HTML || m_ReportFormat == TRV_REPORT_FORMAT_TEXT ||
                            m_ReportFormat == TRV_REPORT_FORMAT_CSV || m_ReportFormat == TRV_REPORT_FORMAT_XML;
    if (m_StringList && !listFormat) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_MonReporter::DoProcessFull: invalid report format - %" PRIu32,
                   m_ReportFormat);
        return 0;
    }
    if (!IsDocumentFormat(m_ReportFormat)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_MonReporter::DoProcessFull: invalid report type - %" PRIu32,
                   m_ReportFormat);
        return 0;
    }
    TRV_REPORT(TRV_LEVEL_ERROR, "TRV_MonReporter::DoProcessFull: no writer for report format - %" PRIu32,
               m_ReportFormat);
    return 0;
}

int TRV_MonReporter::DoProcessSummary()
{
    if (!m_Report)
        return 0;
    TRV_REPORT(TRV_LEVEL_ERROR, "TRV_MonReporter::DoProcessSummary: no writer for report format - %" PRIu32,
               m_ReportFormat);
    return 0;
}
