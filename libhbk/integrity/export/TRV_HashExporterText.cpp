/*
 * Writes a hash signatures report as plain text or CSV, with one walk for both forms. The
 * constructor's csv flag selects the escaping in Field, the joining of names and values, and the
 * class name used in messages. The header goes through TRV_ReportExportFrame, which is given
 * callables for formatting; the record lines come from the reporter's ForEachRecord.
 */
#include "integrity/export/TRV_HashExporterText.h"

#include "engine/TRV_ExportHeader.h"
#include "engine/TRV_ReportExportFrame.h"
#include "integrity/TRV_HashReport.h"
#include "integrity/export/TRV_HashReporter.h"
#include "text/TRV_CsvEscape.h"
#include "text/TRV_String.h"

TRV_HashExporterText::TRV_HashExporterText(TRV_HashReporter* reporter, int csv)
    : m_Reporter(reporter), m_Csv(csv), m_ClassName(csv ? "TRV_HashExporterCsv" : "TRV_HashExporterText")
{
    // Text lines get the reversible escape of bytes that are not UTF-8;
    // CSV fields get it from the field form.
    m_Sink.SetEscapeBytes(csv ? 0 : 1);
}

// A null text becomes an empty CSV field; in text form the pointer goes to Plain as it is.
std::string TRV_HashExporterText::Field(const char* text) const
{
    return m_Csv ? TRV_CsvEscapeText(text ? text : "") : TRV_ExportHeader::Plain(text);
}

int TRV_HashExporterText::DoExportPlain(const char* path)
{
    return m_Sink.ExportPlain(path, m_Reporter->GetFileFlags(),
                              TRV_ReportExportFrame::UseUtf8Header(m_Reporter->GetUserConfig()), m_ClassName,
                              "DoExportPlain", [&] { return ExportHeader() && ExportResultList(); });
}

int TRV_HashExporterText::ExportHeader()
{
    // The second callable formats a name with its value. In text, a name of 11 characters such as
    // Total Files is padded to 16 and followed by a blank, so the value starts at character 18.
    return TRV_ReportExportFrame::WriteTextHeader(
        &m_Sink, m_Reporter->GetConfig(), m_Reporter->GetReport(), [this](const char* text) { return Field(text); },
        [this](const char* name, const char* value) {
            return m_Csv ? Field(name) + "," + Field(value)
                         : TRV_FormatString("%-16s %s", Field(name).c_str(), Field(value).c_str());
        });
}

int TRV_HashExporterText::ExportResultList()
{
    const std::string caption = TRV_FormatString("%s%ss:", m_Reporter->GetReport()->GetExportSelected() ? "Selected " : "",
                                                 m_Reporter->SignatureName());
    if (!m_Sink.WriteString(caption) || !m_Sink.WriteString(""))
        return 0;
    // A CSV file names its columns: the signature's kind and the file.
    if (m_Csv && !m_Sink.WriteString(Field(m_Reporter->SignatureName()) + ",Name"))
        return 0;
    // ForEachRecord uses this as a format string with the record's index as its one argument, so
    // it must hold a single %ld.
    const std::string lookup = std::string(m_ClassName) + "::ExportResultList: Cannot get signature - %ld";
    return m_Reporter->ForEachRecord(lookup.c_str(), [&](const tagTRV_HASH_SIGNATURE* record,
                                                         const std::string& fullName, uint32_t) {
        // In text the signature is written without Field, since SignatureText gives either digest
        // text or the fixed access error text. In CSV both parts are escaped before the comma
        // joins them.
        const std::string signature = m_Reporter->SignatureText(record);
        return m_Sink.WriteString(m_Csv ? Field(signature.c_str()) + "," + Field(fullName.c_str())
                                        : signature + " " + Field(fullName.c_str()));
    });
}
