/*
 * Each export, whatever its destination, comes down to Run, which the sink receives as a callback.
 * Run wraps the reporter and the report in a frame and calls the virtual Export, whose steps send
 * their lines back to the same sink through WriteString. Results are 1 or 0 throughout, and a 0
 * from one step keeps the next from starting.
 */
#include "search/export/TRV_SearchExporter.h"

#include "search/TRV_SearchReport.h"
#include "search/export/TRV_SearchExportFrame.h"
#include "search/export/TRV_SearchReporter.h"

TRV_SearchExporter::TRV_SearchExporter(TRV_SearchReporter* reporter, const char* className)
    : m_Reporter(reporter), m_ClassName(className)
{
    SetObjectValid(1);
}

TRV_SearchExporter::~TRV_SearchExporter() = default;

int TRV_SearchExporter::DoExport(TRV_SearchReport* report, const char* path)
{
    // Without a reporter the plain file is chosen, so GetCompress is not called on null.
    return m_Reporter && m_Reporter->GetCompress() ? DoExportZip(report, path) : DoExportPlain(report, path);
}

int TRV_SearchExporter::DoExport(TRV_SearchReport* report, TRV_StringList* list)
{
    return m_Sink.WithStringList(list, [&] { return Run(report); });
}

int TRV_SearchExporter::DoExportPlain(TRV_SearchReport* report, const char* path)
{
    TRV_SearchExportFrame frame(m_Reporter, report);
    // The base class answers 0 to AllowsUtf8Header, so a format that does not override it gets no
    // mark, whatever the frame says.
    const int utf8 = AllowsUtf8Header() && frame.UseUtf8Header();
    return m_Sink.ExportPlain(path, m_Reporter ? m_Reporter->GetFileFlags() : 0, utf8, m_ClassName, "DoExportPlain",
                              [&] { return Run(report); });
}

int TRV_SearchExporter::DoExportZip(TRV_SearchReport* report, const char* path)
{
    return m_Sink.ExportZip(path, m_ClassName, "DoExportZip", [&] { return Run(report); });
}

int TRV_SearchExporter::Run(TRV_SearchReport* report)
{
    // The overrides of Export can rely on a report that is not null.
    if (!report)
        return 0;
    TRV_SearchExportFrame frame(m_Reporter, report);
    return Export(report, &frame);
}

int TRV_SearchExporter::Export(TRV_SearchReport* report, TRV_SearchExportFrame* frame)
{
    return ExportSummary(report, frame) && ExportResults(report, frame);
}
