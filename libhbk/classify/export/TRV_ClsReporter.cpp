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

int TRV_ClsReporter::RunJob()
{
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
    // -1: no writer for the format.
    int result = -1;
    switch (m_ReportFormat) {
    case TRV_REPORT_FORMAT_HTML: {
        TRV_ClsExporterHtml exporter(this);
        result = exporter.DoExport(m_Report, m_FileName);
        break;
    }
    case TRV_REPORT_FORMAT_TEXT: {
        TRV_ClsExporterText exporter(this);
        result = exporter.DoExport(m_Report, m_FileName);
        break;
    }
    case TRV_REPORT_FORMAT_CSV: {
        TRV_ClsExporterCsv exporter(this);
        result = exporter.DoExport(m_Report, m_FileName);
        break;
    }
    case TRV_REPORT_FORMAT_JSON: {
        TRV_ClsExporterJson exporter(this);
        result = exporter.DoExport(m_Report, m_FileName);
        break;
    }
    case TRV_REPORT_FORMAT_PDF: {
        TRV_ClsExporterPdf exporter(this);
        result = exporter.DoExport(m_Report, m_FileName);
        break;
    }
    case TRV_REPORT_FORMAT_XLSX: {
        TRV_ClsExporterXls exporter(this);
        result = exporter.DoExport(m_Report, m_FileName);
        break;
    }
    case TRV_REPORT_FORMAT_XML: {
        TRV_ClsExporterXml exporter(this);
        result = exporter.DoExport(m_Report, m_FileName);
        break;
    }
    case TRV_REPORT_FORMAT_NATIVE: {
        uint32_t error = 0;
        result = m_Report->Save(m_FileName, this, nullptr, &error);
        break;
    }
    default:
        break;
    }
    if (result < 0) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsReporter::DoProcessFull: invalid report format - %" PRIu32,
                   m_ReportFormat);
        return 0;
    }
    return Written(result);
}
