/*
 * Writes a change monitor report as one XML document through m_Sink, into a file or a string list.
 * The two DoExport overloads differ only in how they set up the sink; both pass ExportReport as
 * the callback that produces the content. The head and summary go first, then the optional
 * categories, the changes and the closing root tag. Steps return 0 on failure, and apart from the
 * category block a failed step ends the document where it stands.
 */
#include "monitor/export/TRV_MonExporterXml.h"

#include <cinttypes>

#include "engine/TRV_ReportExportFrame.h"
#include "monitor/TRV_MonReport.h"
#include "monitor/export/TRV_MonExportFrame.h"
#include "monitor/export/TRV_MonReporter.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"
#include "xml/TRV_XmlEscape.h"

namespace {

// A null text becomes an empty one, so an optional field such as a category name gives an empty
// element.
std::string MonXml(const char* text)
{
    return TRV_FormatXmlString(text ? text : "");
}

}  // namespace

int TRV_MonExporterXml::DoExport(TRV_MonReport* report, const char* path)
{
    // The lambda captures report by reference, so it may only run during this call.
    return TRV_MonExportFrame::WriteFile(&m_Sink, m_Reporter, path, "TRV_MonExporterXml", 0,
                                         [&] { return ExportReport(report); });
}

int TRV_MonExporterXml::DoExport(TRV_MonReport* report, TRV_StringList* list)
{
    return m_Sink.WithStringList(list, [&] { return ExportReport(report); });
}

int TRV_MonExporterXml::ExportReport(TRV_MonReport* report)
{
    // The order of the operands is the order in the document; a null report returns 0 before
    // anything is written here.
    return report && ExportSummary(report) && ExportResultList(report);
}

int TRV_MonExporterXml::ExportSummary(TRV_MonReport* report)
{
    return TRV_ReportExportFrame::WriteXmlHead(&m_Sink, m_Reporter->GetConfig()) &&
           TRV_ReportExportFrame::WriteXmlSummary(&m_Sink, report, m_Reporter->IsFilterActive() ? 1 : 0);
}

int TRV_MonExporterXml::ExportCategories()
{
    // Sorted by file count, to match the percent below, which is a share of files and not of disk
    // space.
    auto categories = TRV_MonExportFrame::GatherCategories(m_Reporter, TRV_CAT_SORT_FILES);
    // Having no categories counts as success: the block is left out, without an empty element.
    if (!categories)
        return 1;
    if (!m_Sink.WriteString("<categories>"))
        return 0;
    for (auto* node = categories->GetList()->GetHead(); node; node = node->m_Next) {
        const tagTRV_CLS_CATEGORY* category = node->m_Item;
        if (!m_Sink.WriteString("\t<category>") ||
            !m_Sink.WriteString("\t\t<name>" + MonXml(category->Name) + "</name>") ||
            !m_Sink.WriteFormat("\t\t<disk-space>%" PRIu64 "</disk-space>", category->Space) ||
            !m_Sink.WriteFormat("\t\t<files>%" PRIu32 "</files>", category->Files) ||
            !m_Sink.WriteFormat("\t\t<percent>%.2f</percent>", TRV_MonExportFrame::FilesPercent(m_Reporter, category)) ||
            !m_Sink.WriteString("\t</category>"))
            return 0;
    }
    return m_Sink.WriteString("</categories>");
}

int TRV_MonExporterXml::ExportResultList(TRV_MonReport* report)
{
    // A category block that cannot be written leaves the rest as it is.
    ExportCategories();
    if (!m_Sink.WriteString("") || !m_Sink.WriteString("<changes>"))
        return 0;
    const int detailed = m_Reporter->GetReportMode() == TRV_MON_MODE_DETAILED;
    // GetMaxChange limits how many changes are listed. If the walk returns 0, the closing tags are
    // not written.
    if (!TRV_MonExportFrame::ForEachListedChange(
            m_Reporter, report, m_Reporter->GetMaxChange(),
            [&](const tagTRV_MONITOR_CHANGE* change, const std::string& fullName, uint32_t) {
                // The date format is fixed here, so the reporter's own date format setting has no
                // effect on the XML.
                if (!m_Sink.WriteString("\t<change>") ||
                    !m_Sink.WriteString("\t\t<date>" +
                                        MonXml(TRV_MonExportFrame::DateText(change, TRV_DATE_FORMAT_YYYY_MM_DD).c_str()) +
                                        "</date>") ||
                    !m_Sink.WriteString("\t\t<time>" + TRV_MonExportFrame::TimeText(change) + "</time>") ||
                    !m_Sink.WriteString("\t\t<name>" + MonXml(fullName.c_str()) + "</name>") ||
                    !m_Sink.WriteString(std::string("\t\t<type>") + TRV_MonReport::GetChangeDescription(change) +
                                        "</type>"))
                    return 0;
                if (detailed) {
                    // The unknown size is a marker value and must not be printed as a number: a
                    // size of 2048 gives "2048", the marker gives "NA". Readers of the document
                    // must accept both.
                    const std::string size = change->Size == TRV_MON_SIZE_UNKNOWN
                                                 ? std::string("NA")
                                                 : TRV_FormatString("%" PRIu64, change->Size);
                    if (!m_Sink.WriteString("\t\t<size>" + size + "</size>") ||
                        !m_Sink.WriteString("\t\t<owner>" + MonXml(TRV_MonExportFrame::OwnerText(change, "NA")) +
                                            "</owner>"))
                        return 0;
                }
                return m_Sink.WriteString("\t</change>");
            }))
        return 0;
    return m_Sink.WriteString("</changes>") && m_Sink.WriteString("") && m_Sink.WriteString("</report>") &&
           m_Sink.WriteString("");
}
