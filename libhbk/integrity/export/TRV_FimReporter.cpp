#include "integrity/export/TRV_FimReporter.h"

#include "core/TRV_Reporter.h"
#include "integrity/TRV_FimReport.h"
#include "integrity/export/TRV_FimReporterCsv.h"
#include "integrity/export/TRV_FimReporterHtml.h"
#include "integrity/export/TRV_FimReporterPdf.h"
#include "integrity/export/TRV_FimReporterText.h"
#include "integrity/export/TRV_FimReporterXml.h"

template <class Writer>
int TRV_FimReporter::RunLineWriter()
{
    Writer writer(this);
    return m_StringList ? writer.DoExportList(m_Report, m_StringList) : writer.DoExport(m_Report, m_FileName);
}

int TRV_FimReporter::RunWriter()
{
    switch (m_ReportFormat) {
    case TRV_REPORT_FORMAT_NATIVE: {
        if (m_StringList)
            return -1;
        uint32_t error = 0;
        return m_Report->Save(m_FileName, this, nullptr, &error);
    }
    case TRV_REPORT_FORMAT_TEXT:
        return RunLineWriter<TRV_FimReporterText>();
    case TRV_REPORT_FORMAT_CSV:
        return RunLineWriter<TRV_FimReporterCsv>();
    case TRV_REPORT_FORMAT_HTML:
        return RunLineWriter<TRV_FimReporterHtml>();
    case TRV_REPORT_FORMAT_XML:
        return RunLineWriter<TRV_FimReporterXml>();
    case TRV_REPORT_FORMAT_PDF:
        if (m_StringList)
            return -1;
        return TRV_FimReporterPdf(this).DoExport(m_Report, m_FileName);
    default:
        return -1;
    }
}

int TRV_FimReporter::DoProcess()
{
    if (m_SqlManager)
        return DoProcessSql();
    if (!m_Report)
        return 0;
    const int result = RunWriter();
    if (result < 0) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_FimReporter: invalid report type - %ld", static_cast<long>(m_ReportFormat));
        return 0;
    }
    return Written(result);
}

int TRV_FimReporter::SaveSql()
{
    if (!m_Report->Save(m_SqlManager, this))
        return 0;
    m_ReportId = m_Report->GetReportId();
    return 1;
}
