/*
 * Writes the synchronization plan as text lines or as CSV, with one class serving both forms
 * through m_Csv. DoExport passes WriteReport to the shared document frame, which gets the header
 * block and then one line per entry from the exporter's ForEachAction. Field gives paths, notes
 * and header values the escape of the chosen form, while TextLine builds the text line and can
 * also be used without an exporter.
 */
#include "sync/export/TRV_SyncExporterText.h"

#include "engine/TRV_ExportHeader.h"
#include "engine/TRV_ReportExportFrame.h"
#include "sync/export/TRV_SyncExporter.h"
#include "text/TRV_CsvEscape.h"
#include "text/TRV_String.h"

TRV_SyncExporterText::TRV_SyncExporterText(TRV_SyncExporter* exporter, int csv)
    : m_Exporter(exporter), m_Csv(csv), m_ClassName(csv ? "TRV_SyncExporterCsv" : "TRV_SyncExporterText")
{
    // Text lines get the reversible escape of bytes that are not UTF-8;
    // CSV fields get it from the field form.
    m_Sink.SetEscapeBytes(csv ? 0 : 1);
}

std::string TRV_SyncExporterText::Field(const std::string& text) const
{
    return m_Csv ? TRV_CsvEscapeText(text.c_str()) : TRV_ExportHeader::Plain(text.c_str());
}

int TRV_SyncExporterText::DoExport(TRV_SyncReport* report, const char* path)
{
    return TRV_ReportExportFrame::ExportDocument(&m_Sink, path, 0, m_Exporter->GetFileFlags(),
                                                 m_Exporter->GetUserConfig(), 1, m_ClassName,
                                                 [&] { return WriteReport(report); });
}

int TRV_SyncExporterText::WriteReport(TRV_SyncReport* report)
{
    if (!TRV_ReportExportFrame::WriteTextHeader(
            &m_Sink, m_Exporter->GetConfig(), report, [this](const char* text) { return Field(text ? text : ""); },
            [this](const char* name, const char* value) {
                // In text the name is padded to 16 characters and followed by a space, so a value
                // starts in column 18 unless the name is longer. Null names and values become
                // empty strings, because a std::string cannot be built from a null pointer.
                return m_Csv ? Field(name ? name : "") + "," + Field(value ? value : "")
                             : TRV_FormatString("%-16s %s", Field(name ? name : "").c_str(),
                                                Field(value ? value : "").c_str());
            }) ||
        !m_Sink.WriteString("File Synchronization Actions:") || !m_Sink.WriteString(""))
        return 0;
    return m_Exporter->ForEachAction([&](const TRV_SyncExporter::Entry& entry) {
        if (!m_Csv)
            return m_Sink.WriteString(TextLine(entry, [this](const std::string& text) { return Field(text); }));
        // Creations are excluded by type because MakeEntry fills both of their paths; deletions
        // drop out through their empty Source. So a copy gives four fields and a deletion two.
        const bool both = !entry.Source.empty() && entry.Type != TRV_SYNC_ACTION_CREATE_SRC_DIR &&
                          entry.Type != TRV_SYNC_ACTION_CREATE_DEST_DIR;
        // Used just when both paths are printed, and those entries have direction 1 or 2.
        const char* arrow = entry.Direction == 2 ? "<--" : "-->";
        // The directory a creation makes.
        const std::string& target = entry.Type == TRV_SYNC_ACTION_CREATE_SRC_DIR ? entry.Source : entry.Dest;
        // Verb and arrow are fixed texts without commas or quotes, so they go in without Field.
        std::string line = both ? std::string(entry.Verb) + "," + Field(entry.Source) + "," + arrow + "," +
                                      Field(entry.Dest)
                                : std::string(entry.Verb) + "," + Field(target);
        if (!entry.Note.empty())
            line += "," + Field(entry.Note);
        return m_Sink.WriteString(line);
    });
}

std::string TRV_SyncExporterText::TextLine(const TRV_SyncExporter::Entry& entry,
                                           const std::function<std::string(const std::string&)>& field)
{
    // Calling an empty std::function throws, so the default argument has to be tested; without a
    // function the text is returned unchanged.
    auto shown = [&](const std::string& text) { return field ? field(text) : text; };
    // The same choice as in the CSV branch of WriteReport; a new action type has to be handled in
    // both places.
    const bool both = !entry.Source.empty() && entry.Type != TRV_SYNC_ACTION_CREATE_SRC_DIR &&
                      entry.Type != TRV_SYNC_ACTION_CREATE_DEST_DIR;
    const char* arrow = entry.Direction == 2 ? "<--" : "-->";
    const std::string& target = entry.Type == TRV_SYNC_ACTION_CREATE_SRC_DIR ? entry.Source : entry.Dest;
    const std::string verb = std::string(entry.Verb) + ":";
    // The colon is part of the padded width: "Keep Both:" takes 10 characters, then 6 of padding
    // and one space come before the source.
    std::string line = both ? TRV_FormatString("%-16s %s %s %s", verb.c_str(), shown(entry.Source).c_str(), arrow,
                                               shown(entry.Dest).c_str())
                            : TRV_FormatString("%-16s %s", verb.c_str(), shown(target).c_str());
    if (!entry.Note.empty())
        line += " [" + shown(entry.Note) + "]";
    return line;
}
