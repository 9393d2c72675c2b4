#include "size/export/TRV_SizeReporter.h"

#include <cinttypes>

#include "containers/TRV_StringList.h"
#include "core/TRV_Reporter.h"
#include "size/export/TRV_SizeExporterCsv.h"
#include "size/export/TRV_SizeExporterHtml.h"
#include "size/export/TRV_SizeExporterPdf.h"
#include "size/export/TRV_SizeExporterSmr.h"
#include "size/export/TRV_SizeExporterText.h"
#include "size/export/TRV_SizeExporterXls.h"
#include "size/export/TRV_SizeExporterXml.h"
#include "size/TRV_SizeReport.h"

namespace {

// A writer with file and string-list outputs (CSV, HTML, text): into the
// reporter's string list when it has one, else into its file.
template <typename Writer>
int RunStreamWriter(Writer& writer, TRV_SizeReport* report, TRV_StringList* list, const char* fileName, int flat)
{
    if (list)
        return flat ? writer.DoExportFlat(report, list) : writer.DoExport(report, list);
    return flat ? writer.DoExportFlat(report, fileName) : writer.DoExport(report, fileName);
}

// A writer with a file output only (XML, PDF, XLSX): -1 (no such format)
// into a string list.
template <typename Writer>
int RunFileWriter(Writer& writer, TRV_SizeReport* report, TRV_StringList* list, const char* fileName, int flat)
{
    if (list)
        return -1;
    return flat ? writer.DoExportFlat(report, fileName) : writer.DoExport(report, fileName);
}

}  // namespace

TRV_SizeReporter& TRV_SizeReporter::operator=(const TRV_SizeReporter& other)
{
    if (this != &other) {
        StopAll();
        CopyJob(other);
        CopySettings(other);
    }
    return *this;
}

void TRV_SizeReporter::CopySettings(const TRV_SizeReporter& other)
{
    m_ExportLevels = other.m_ExportLevels;
    m_FilesPerDir = other.m_FilesPerDir;
}

int TRV_SizeReporter::RunJob()
{
    if (m_FilterActive && IsFilterSupported() && m_Report && !m_SqlManager)
        return RunWithFilteredTotals(m_Report->GetFilterFiles(), m_Report->GetFilterSpace());
    return DoProcess();
}

int TRV_SizeReporter::LoadSql()
{
    return m_Report->Load(m_SqlManager, this, m_ReportId, 1);
}

int TRV_SizeReporter::DoProcess()
{
    if (m_SqlManager)
        return DoProcessSql();
    switch (m_ReportMode) {
    case TRV_SIZE_MODE_SUMMARY:
        return DoProcessSummary();
    case TRV_SIZE_MODE_COMPACT_TREE:
    case TRV_SIZE_MODE_DETAILED_TREE:
        return DoProcessFull();
    case TRV_SIZE_MODE_COMPACT_FLAT:
    case TRV_SIZE_MODE_DETAILED_FLAT:
        return DoProcessFlat();
    default:
        return InvalidMode();
    }
}

int TRV_SizeReporter::DoExportFormat(int flat)
{
    if (!m_Report)
        return 0;
    // -1: no writer for the format in this layout and output.
    int result = -1;
    switch (m_ReportFormat) {
    case TRV_REPORT_FORMAT_CSV: {
        TRV_SizeExporterCsv writer(this);
        result = RunStreamWriter(writer, m_Report, m_StringList, m_FileName, flat);
        break;
    }
    case TRV_REPORT_FORMAT_NATIVE:
        if (!flat && !m_StringList) {
            uint32_t error = 0;
            result = m_Report->Save(m_FileName, this, nullptr, &error);
        }
        break;

    case TRV_REPORT_FORMAT_HTML: {
        TRV_SizeExporterHtml writer(this);
        result = RunStreamWriter(writer, m_Report, m_StringList, m_FileName, flat);
        break;
    }
    case TRV_REPORT_FORMAT_TEXT: {
        TRV_SizeExporterText writer(this);
        result = RunStreamWriter(writer, m_Report, m_StringList, m_FileName, flat);
        break;
    }
    case TRV_REPORT_FORMAT_XML: {
        TRV_SizeExporterXml writer(this);
        result = RunFileWriter(writer, m_Report, m_StringList, m_FileName, flat);
        break;
    }

    // PDF and XLSX writers.
    case TRV_REPORT_FORMAT_PDF: {
        TRV_SizeExporterPdf writer(this);
        result = RunFileWriter(writer, m_Report, m_StringList, m_FileName, flat);
        break;
    }
    case TRV_REPORT_FORMAT_XLSX: {
        TRV_SizeExporterXls writer(this);
        result = RunFileWriter(writer, m_Report, m_StringList, m_FileName, flat);
        break;
    }

    default:
        break;
    }
    if (result < 0) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeReporter: invalid report format - %ld", static_cast<long>(m_ReportFormat));
        return 0;
    }
    return Written(result);
}

int TRV_SizeReporter::DoProcessFull()
{
    return DoExportFormat(0);
}

int TRV_SizeReporter::DoProcessFlat()
{
    return DoExportFormat(1);
}

int TRV_SizeReporter::DoProcessSummary()
{
    if (!m_Report)
        return 0;
    TRV_SizeExporterSmr summary(this);
    if (m_StringList)
        return summary.DoExport(m_Report, m_ReportFormat, m_StringList);
    return Written(summary.DoExport(m_Report, m_ReportFormat, m_FileName));
}
