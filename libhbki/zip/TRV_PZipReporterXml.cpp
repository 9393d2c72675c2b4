/*
 * Writes a compression preview report as XML lines into the sink. DoExport gives WriteDocument to
 * the reporter's WriteLines, and WriteDocument emits the head, the summary, the categories if
 * there are any to show, and the results. Texts from the report pass through Xml before they reach
 * a line, while numbers and fixed words are written directly.
 */
#include "zip/TRV_PZipReporterXml.h"

#include <cinttypes>

#include "engine/TRV_ExportCategories.h"
#include "engine/TRV_ReportExportFrame.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"
#include "xml/TRV_XmlEscape.h"
#include "zip/TRV_PZipReport.h"
#include "zip/TRV_PZipReporter.h"

namespace {

// Null becomes an empty text, so callers need no check of their own.
std::string Xml(const char* text)
{
    return TRV_FormatXmlString(text ? text : "");
}

// "YYYY/MM/DD HH:MM:SS" of an absolute time (local).
std::string XmlDateTime(uint64_t time)
{
    tagTRV_DATE date{};
    tagTRV_TIME clock{};
    // A time that cannot be converted gives an empty string, so its attribute is still written, as
    // mdate=''.
    if (!TRV_ConvertAbsTime(time, &date, &clock))
        return "";
    // The precisions pad with zeros: month 3 prints as 03 and hour 9 as 09, which keeps the length
    // fixed for years of up to four digits.
    return TRV_FormatString("%.4d/%.2d/%.2d %.2d:%.2d:%.2d", date.Year, date.Month, date.Day, clock.Hour,
                            clock.Minute, clock.Second);
}

}  // namespace

int TRV_PZipReporterXml::WriteDocument(TRV_PZipReport* report)
{
    using Frame = TRV_ReportExportFrame;
    if (!Frame::WriteXmlHead(&m_Sink, m_Reporter->GetConfig()) || !m_Sink.WriteString("<summary>") ||
        !m_Sink.WriteFormat("\t<title>%s</title>", Xml(report->GetReportTitle()).c_str()))
        return 0;
    for (const auto& [name, value] : Frame::ResultRows(report)) {
        // One computed name serves both the start and the end tag, so they always match. Only the
        // value is escaped, so XmlElementName has to return a valid element name.
        const std::string tag = Frame::XmlElementName(name.c_str());
        if (!m_Sink.WriteFormat("\t<%s>%s</%s>", tag.c_str(), Xml(value.c_str()).c_str(), tag.c_str()))
            return 0;
    }
    if (!m_Sink.WriteFormat("\t<file-filter>%s</file-filter>", m_Reporter->IsFilterActive() ? "Active" : "Inactive") ||
        !m_Sink.WriteString("</summary>") || !m_Sink.WriteString(""))
        return 0;
    if (report->GetFileCount()) {
        // Without a category list the whole element is left out; this is not an error. A failed
        // write inside it is one.
        if (auto categories =
                m_Reporter->GatherCategories("TRV_PZipReporterXml::ExportCategories: Cannot alloc category list")) {
            if (!m_Sink.WriteString("") || !m_Sink.WriteString("<categories>"))
                return 0;
            for (auto* node = categories->GetList()->GetHead(); node; node = node->m_Next) {
                const tagTRV_CLS_CATEGORY* category = node->m_Item;
                // The size is the plain byte count and the percentage has two decimals, so 3.5 is
                // written as percent='3.50'.
                if (!m_Sink.WriteFormat("\t<category files='%" PRIu32 "' size='%" PRIu64 "' percent='%.2f'>%s</category>",
                                        category->Files, category->Space, categories->Percent(category),
                                        Xml(category->Name).c_str()))
                    return 0;
            }
            if (!m_Sink.WriteString("</categories>"))
                return 0;
        }
    }
    // A report without entries still gets its (empty) results element.
    if (!m_Sink.WriteString("") || !m_Sink.WriteString("<results>") || !m_Sink.WriteString(""))
        return 0;
    const int longLayout = m_Reporter->IsLongLayout();
    // This runs for an empty report too. Creation and access times appear only in the long layout;
    // a path holding an ampersand or an angle bracket would break the document without the
    // escaping.
    if (!m_Reporter->ForEachResult(TRV_INFINITE, [&](const tagTRV_PZIP_FILE* f, uint32_t, int) {
            if (longLayout)
                return m_Sink.WriteFormat("\t<result size='%" PRIu64 "' compressed='%" PRIu64 "' saved='%" PRIu64
                                          "' cdate='%s' mdate='%s' adate='%s'>%s</result>",
                                          f->FileSize, f->CompressedSize, f->SavedSize,
                                          XmlDateTime(f->CreationTime).c_str(),
                                          XmlDateTime(f->ModificationTime).c_str(),
                                          XmlDateTime(f->LastAccessTime).c_str(), Xml(f->Path).c_str());
            return m_Sink.WriteFormat("\t<result size='%" PRIu64 "' compressed='%" PRIu64 "' saved='%" PRIu64
                                      "' mdate='%s'>%s</result>",
                                      f->FileSize, f->CompressedSize, f->SavedSize,
                                      XmlDateTime(f->ModificationTime).c_str(), Xml(f->Path).c_str());
        }))
        return 0;
    // The report end tag closes the root element opened by the head, so it has to be the last
    // line.
    return m_Sink.WriteString("") && m_Sink.WriteString("</results>") && m_Sink.WriteString("") &&
           m_Sink.WriteString("</report>");
}

int TRV_PZipReporterXml::DoExport(TRV_PZipReport* report, const char* /*fileName*/)
{
    return m_Reporter->WriteLines(&m_Sink, "TRV_PZipReporterXml", 0, [&] { return WriteDocument(report); });
}
