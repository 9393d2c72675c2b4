/*
 * Writes the report as aligned plain text. DoExport gives WriteReport to the sink as a callback,
 * and WriteReport writes the header block and then one line for each action from the exporter's
 * walk, stopping at the first failed write.
 */
#include "organize/export/TRV_HsmExporterText.h"

#include "engine/TRV_ExportHeader.h"
#include "engine/TRV_ReportExportFrame.h"
#include "organize/TRV_HsmReport.h"
#include "organize/export/TRV_HsmExporter.h"
#include "text/TRV_String.h"

int TRV_HsmExporterText::WriteReport(TRV_HsmReport* report)
{
    auto text = [](const char* value) { return TRV_ExportHeader::Plain(value); };
    if (!TRV_ReportExportFrame::WriteTextHeader(&m_Sink, m_Exporter->GetConfig(), report, text,
                                                [&](const char* name, const char* value) {
                                                    // Text is converted before it is padded, so the
                                                    // width counts the converted form. A 5-character
                                                    // name gets 11 spaces of padding; one longer than 16
                                                    // is not cut but pushes its value to the right.
                                                    return TRV_FormatString("%-16s %s", text(name).c_str(),
                                                                            text(value).c_str());
                                                }) ||
        !m_Sink.WriteString("File Organizing Actions:") || !m_Sink.WriteString(""))
        return 0;
    return m_Exporter->ForEachAction([&](const tagTRV_HSM_PREVIEW_ACTION* action, uint32_t) {
        // Paths line up in column 42 as long as the description has at most 40 characters.
        return m_Sink.WriteString(TRV_FormatString("%-40s %s", text(TRV_HsmExporter::Description(action).c_str()).c_str(),
                                                   text(m_Exporter->SourcePath(action).c_str()).c_str()));
    });
}

int TRV_HsmExporterText::DoExport(TRV_HsmReport* report, const char* path)
{
    return m_Sink.ExportPlain(path, m_Exporter->GetFileFlags(),
                              TRV_ReportExportFrame::UseUtf8Header(m_Exporter->GetUserConfig()), "TRV_HsmExporterText",
                              "DoExportPlain", [&] { return WriteReport(report); });
}
