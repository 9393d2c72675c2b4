/*
 * Writes the report as comma-separated lines. DoExport gives WriteReport to the sink as a
 * callback, and WriteReport writes the header block and then lets the exporter walk the actions,
 * one line for each; the first write that fails ends the export with 0.
 */
#include "organize/export/TRV_HsmExporterCsv.h"

#include "engine/TRV_ReportExportFrame.h"
#include "organize/TRV_HsmReport.h"
#include "organize/export/TRV_HsmExporter.h"
#include "text/TRV_CsvEscape.h"

int TRV_HsmExporterCsv::WriteReport(TRV_HsmReport* report)
{
    // A null value becomes an empty field, so the line keeps its number of columns.
    auto field = [](const char* value) { return TRV_CsvEscapeText(value ? value : ""); };
    if (!TRV_ReportExportFrame::WriteTextHeader(&m_Sink, m_Exporter->GetConfig(), report, field,
                                                [&](const char* name, const char* value) {
                                                    // The comma is added after both fields are escaped;
                                                    // escaping the joined line would turn it into a
                                                    // single quoted field.
                                                    return field(name) + "," + field(value);
                                                }) ||
        !m_Sink.WriteString("File Organizing Actions:") || !m_Sink.WriteString(""))
        return 0;
    return m_Exporter->ForEachAction([&](const tagTRV_HSM_PREVIEW_ACTION* action, uint32_t) {
        return m_Sink.WriteString(field(TRV_HsmExporter::Description(action).c_str()) + "," +
                                  field(m_Exporter->SourcePath(action).c_str()));
    });
}

int TRV_HsmExporterCsv::DoExport(TRV_HsmReport* report, const char* path)
{
    return m_Sink.ExportPlain(path, m_Exporter->GetFileFlags(),
                              TRV_ReportExportFrame::UseUtf8Header(m_Exporter->GetUserConfig()), "TRV_HsmExporterCsv",
                              "DoExportPlain", [&] { return WriteReport(report); });
}
