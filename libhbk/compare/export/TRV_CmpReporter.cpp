/*
 * Exports a compare report in the requested format and supplies the parts that the format writers
 * share. DoProcess sends a report to the database when an SQL manager is set, and otherwise picks
 * a writer from a table by format number. WriteTextLayout lays out the text form through callbacks
 * that do the formatting, and ForEachChange walks the change list with the change limit, stop
 * requests and progress handled in one place.
 */
#include "compare/export/TRV_CmpReporter.h"

#include "compare/export/TRV_CmpReporterCsv.h"
#include "compare/export/TRV_CmpReporterHtml.h"
#include "compare/export/TRV_CmpReporterPdf.h"
#include "compare/export/TRV_CmpReporterText.h"
#include "compare/export/TRV_CmpReporterXml.h"
#include "core/TRV_Reporter.h"
#include "config/TRV_HbkConfig.h"
#include "engine/TRV_ExportSink.h"
#include "engine/TRV_ReportExportFrame.h"
#include "text/TRV_String.h"
#include "engine/TRV_HbkFormatWriters.h"

namespace {

// Returns 0 so that DoProcess can log the format and fail in a single statement.
int InvalidCmpFormat(uint32_t format)
{
    TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CmpReporter: invalid report type - %ld", static_cast<long>(format));
    return 0;
}

}  // namespace

// With a limit of 100, a report of 100 changes is complete and one of 101 is cut. Without a report
// the answer is 0.
int TRV_CmpReporter::IsCut() const
{
    const TRV_CmpReport* report = GetReport();
    return report && m_MaxChange < report->GetChangeCount() ? 1 : 0;
}

// Calls the visitor for each change in list order, up to the limit unless all is set. The report
// must exist, which DoProcess checks before any writer runs.
int TRV_CmpReporter::ForEachChange(int all,
                                   const std::function<int(const tagTRV_CMP_CHANGE*, uint32_t index)>& visitor)
{
    TRV_CmpReport* report = GetReport();
    const uint32_t count = report->GetChangeCount();
    uint32_t index = 0;
    for (auto* node = report->GetChangeList()->GetChangeList()->GetHead(); node; node = node->m_Next) {
        if (!all && index >= m_MaxChange)
            break;
        // A stop ends the walk with 1, as if the list were finished, while a 0 from the visitor is
        // passed on as a failure.
        if (IsStopRequested())
            return 1;
        if (!visitor(node->m_Item, index))
            return 0;
        ++index;
        // Widened to 64 bits because index * 100 would overflow 32 bits from index 42949673 on.
        // Change 50 of 200 gives 25 percent.
        SetProgress(count ? static_cast<uint32_t>(static_cast<uint64_t>(index) * 100 / count) : 100);
    }
    return 1;
}

// Fixes the order of the sections and leaves escaping and line layout to the callbacks. The first
// write that fails ends the output with 0.
int TRV_CmpReporter::WriteTextLayout(TRV_ExportSink* sink, const std::function<std::string(const char*)>& text,
                                     const std::function<std::string(const char* name, const char* value)>& fieldLine,
                                     const std::function<int(const tagTRV_CMP_CHANGE*)>& changeLine)
{
    TRV_CmpReport* report = GetReport();
    TRV_HbkConfig* config = GetConfig();
    if (!sink->WriteFormat("GENERATOR: %s v%s - %s", config ? config->GetProductName() : "", TRV_HBK_PRODUCT_VERSION,
                           config ? config->GetProductUrl() : "") ||
        !sink->WriteString("") || !sink->WriteString(text(report->GetReportTitle())) || !sink->WriteString("") ||
        !sink->WriteString("Summary:") || !sink->WriteString("") ||
        !sink->WriteString(fieldLine("Command Name", report->GetCommandName())))
        return 0;
    for (const auto& row : TRV_ReportExportFrame::ResultRows(report))
        if (!sink->WriteString(fieldLine(row.first.c_str(), row.second.c_str())))
            return 0;
    if (!sink->WriteString(""))
        return 0;
    // A report without changes ends after the summary, with no caption over an empty list.
    if (!report->GetChangeCount())
        return 1;
    const std::string caption =
        IsCut() ? TRV_FormatString("First %lu File System Changes:", static_cast<unsigned long>(m_MaxChange))
                : std::string("File System Changes:");
    if (!sink->WriteString(caption) || !sink->WriteString(""))
        return 0;
    // Passing 0 applies the same limit that IsCut tested for the caption, so the "First ...
    // Changes" heading agrees with the lines below it.
    return ForEachChange(0, [&](const tagTRV_CMP_CHANGE* change, uint32_t) { return changeLine(change); });
}

int TRV_CmpReporter::DoProcess()
{
    TRV_CmpReport* report = GetReport();
    if (!report)
        return 0;
    // The database takes precedence: with an SQL manager set, the report format is not looked at.
    if (GetSqlManager())
        return DoProcessSql();
    const uint32_t format = GetReportFormat();
    // The stream writers write a file or a string list; the others a file
    // only. A string list is filled without the written step.
    using Self = TRV_CmpReporter;
    // The lambdas capture nothing and receive the reporter as an argument, so this one static
    // table can serve every reporter object.
    static const TRV_HbkFormatWriter<Self> kWriters[] = {
        {TRV_REPORT_FORMAT_HTML,
         [](Self* r) {
             return TRV_HbkWriteStream<TRV_CmpReporterHtml>(r, r->GetReport(), r->GetStringList(), r->GetFileName());
         }},
        {TRV_REPORT_FORMAT_TEXT,
         [](Self* r) {
             return TRV_HbkWriteStream<TRV_CmpReporterText>(r, r->GetReport(), r->GetStringList(), r->GetFileName());
         }},
        {TRV_REPORT_FORMAT_CSV,
         [](Self* r) {
             return TRV_HbkWriteStream<TRV_CmpReporterCsv>(r, r->GetReport(), r->GetStringList(), r->GetFileName());
         }},
        {TRV_REPORT_FORMAT_XML,
         [](Self* r) {
             return TRV_HbkWriteStream<TRV_CmpReporterXml>(r, r->GetReport(), r->GetStringList(), r->GetFileName());
         }},
        {TRV_REPORT_FORMAT_PDF,
         [](Self* r) {
             return TRV_HbkWriteFile<TRV_CmpReporterPdf>(r, r->GetReport(), r->GetStringList(), r->GetFileName());
         }},
        // Written to a temporary file and renamed, mode 0600 as every native
        // report.
        {TRV_REPORT_FORMAT_NATIVE,
         [](Self* r) { return TRV_HbkWriteNative(r, r->GetReport(), r->GetStringList(), r->GetFileName()); }},
    };
    // A negative result stands for a format without a table entry, which keeps it apart from the 0
    // of a writer that failed.
    const int result = TRV_HbkRunFormatWriter(kWriters, format, this);
    if (result < 0)
        return InvalidCmpFormat(format);
    return GetStringList() ? result : Written(result);
}
