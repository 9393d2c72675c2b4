/*
 * Runs one export job by turning its settings into a writer call. RunJob decides whether the
 * filtered totals apply, and DoProcess sends database work to DoProcessSql and sorts the other
 * modes into summary, tree and flat layouts. Trees and flat lists meet in DoExportFormat, where a
 * table maps the format to a writer built on the stack, while the summary has a writer of its own.
 * The writers get the reporter itself and read its settings through it, so those must stay
 * unchanged until the job ends.
 */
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
#include "engine/TRV_HbkFormatWriters.h"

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
    // Refused before the writer is called, so no file is touched; the -1 comes back through the
    // table to DoExportFormat, which reports it.
    if (list)
        return -1;
    return flat ? writer.DoExportFlat(report, fileName) : writer.DoExport(report, fileName);
}

}  // namespace

TRV_SizeReporter& TRV_SizeReporter::operator=(const TRV_SizeReporter& other)
{
    // Without this test, assigning a reporter to itself would stop its own running export.
    if (this != &other) {
        // The job must have ended before the copying starts, because its thread reads the fields
        // overwritten here.
        StopAll();
        CopyJob(other);
        CopySettings(other);
    }
    return *this;
}

void TRV_SizeReporter::CopySettings(const TRV_SizeReporter& other)
{
    // Shared by the copy constructor and the assignment. A setting added to this class must be
    // added here too, or a copy constructed reporter keeps the default.
    m_ExportLevels = other.m_ExportLevels;
    m_FilesPerDir = other.m_FilesPerDir;
}

int TRV_SizeReporter::RunJob()
{
    // Database work takes the plain path even with the filter active, and so does a null report,
    // for which the export methods return 0.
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
    // Tested ahead of the mode, so a database job never reaches InvalidMode here, whatever
    // m_ReportMode holds.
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
    using Self = TRV_SizeReporter;
    // The lambdas capture nothing and get the reporter as an argument, which lets one static table
    // serve every instance.
    static const TRV_HbkFormatWriter<Self, int> kWriters[] = {
        {TRV_REPORT_FORMAT_CSV,
         [](Self* r, int flat) {
             TRV_SizeExporterCsv writer(r);
             return RunStreamWriter(writer, r->m_Report, r->m_StringList, r->m_FileName, flat);
         }},
        {TRV_REPORT_FORMAT_NATIVE,
         [](Self* r, int flat) {
             return flat ? -1 : TRV_HbkWriteNative(r, r->m_Report, r->m_StringList, r->m_FileName);
         }},
        {TRV_REPORT_FORMAT_HTML,
         [](Self* r, int flat) {
             TRV_SizeExporterHtml writer(r);
             return RunStreamWriter(writer, r->m_Report, r->m_StringList, r->m_FileName, flat);
         }},
        {TRV_REPORT_FORMAT_TEXT,
         [](Self* r, int flat) {
             TRV_SizeExporterText writer(r);
             return RunStreamWriter(writer, r->m_Report, r->m_StringList, r->m_FileName, flat);
         }},
        {TRV_REPORT_FORMAT_XML,
         [](Self* r, int flat) {
             TRV_SizeExporterXml writer(r);
             return RunFileWriter(writer, r->m_Report, r->m_StringList, r->m_FileName, flat);
         }},
        {TRV_REPORT_FORMAT_PDF,
         [](Self* r, int flat) {
             TRV_SizeExporterPdf writer(r);
             return RunFileWriter(writer, r->m_Report, r->m_StringList, r->m_FileName, flat);
         }},
        {TRV_REPORT_FORMAT_XLSX,
         [](Self* r, int flat) {
             TRV_SizeExporterXls writer(r);
             return RunFileWriter(writer, r->m_Report, r->m_StringList, r->m_FileName, flat);
         }},
    };
    // -1: no writer for the format in this layout and output.
    const int result = TRV_HbkRunFormatWriter(kWriters, m_ReportFormat, this, flat);
    // A negative result means no writer ran: XML into a string list, for example, gives -1 in
    // RunFileWriter, is reported here and becomes 0. Zero and above are passed on to Written.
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
    // The summary writer takes the format as an argument, so the table is not used; only the file
    // result goes through Written.
    if (m_StringList)
        return summary.DoExport(m_Report, m_ReportFormat, m_StringList);
    return Written(summary.DoExport(m_Report, m_ReportFormat, m_FileName));
}
