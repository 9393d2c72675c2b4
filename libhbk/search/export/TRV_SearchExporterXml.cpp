#include "search/export/TRV_SearchExporterXml.h"

#include <cinttypes>
#include <string>

#include "config/TRV_HbkConfig.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Field.h"
#include "search/TRV_SearchReport.h"
#include "search/export/TRV_SearchExportFrame.h"
#include "search/export/TRV_SearchReporter.h"
#include "text/TRV_String.h"
#include "xml/TRV_XmlEscape.h"

namespace {

constexpr uint32_t kDateFormat = 1027;

std::string Xml(const char* text)
{
    return TRV_FormatXmlString(text ? text : "");
}

// "Disk Space" -> "disk-space": letters lowered, blanks turned into '-';
// anything that cannot stand in an element name is left out.
std::string TagName(const char* name)
{
    std::string tag;
    for (const char* p = name ? name : ""; *p; ++p) {
        const char c = *p;
        if (c >= 'A' && c <= 'Z')
            tag.push_back(static_cast<char>(c - 'A' + 'a'));
        else if (c == ' ')
            tag.push_back('-');
        else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.')
            tag.push_back(c);
    }
    if (tag.empty() || !((tag[0] >= 'a' && tag[0] <= 'z') || tag[0] == '_'))
        tag.insert(0, "field-");
    return tag;
}

}  // namespace

TRV_SearchExporterXml::TRV_SearchExporterXml(TRV_SearchReporter* reporter)
    : TRV_SearchExporter(reporter, "TRV_SearchExporterXml")
{
}

int TRV_SearchExporterXml::ExportSummary(TRV_SearchReport* report, TRV_SearchExportFrame* /*frame*/)
{
    TRV_HbkConfig* config = m_Reporter ? m_Reporter->GetConfig() : nullptr;
    if (!WriteString("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") ||
        !WriteString(TRV_FormatString("<!-- %s v%s - %s -->", Xml(config ? config->GetProductName() : "").c_str(),
                                      TRV_HBK_PRODUCT_VERSION, Xml(config ? config->GetProductUrl() : "").c_str())) ||
        !WriteString("") || !WriteString("<report>") || !WriteString("") || !WriteString("<summary>") ||
        !WriteString("\t<title>" + Xml(report->GetReportTitle()) + "</title>"))
        return 0;
    const TRV_ConfigObj* results = report->GetResults();
    for (uint32_t i = 0; i < results->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        if (!results->GetFieldByIndex(i, &field) || !field)
            continue;
        const std::string tag = TagName(field->GetName());
        if (!WriteString("\t<" + tag + ">" + Xml(field->GetValue()) + "</" + tag + ">"))
            return 0;
    }
    const int filter = m_Reporter && m_Reporter->IsFilterActive();
    return WriteString(TRV_FormatString("\t<file-filter>%s</file-filter>", filter ? "on" : "off")) &&
           WriteString("</summary>") && WriteString("");
}

int TRV_SearchExporterXml::ExportResults(TRV_SearchReport* /*report*/, TRV_SearchExportFrame* frame)
{
    if (!WriteString("") || !WriteString("<results>") || !WriteString(""))
        return 0;
    const int detailed = m_Reporter && m_Reporter->GetReportMode() == TRV_SEARCH_MODE_DETAILED;
    const int ok = frame->ForEachResult(frame->GetMaxResult(), [&](const tagTRV_FILE_FIND_RESULT* r, uint32_t) {
        const char* type = r->ResultType ? "dir" : "file";
        const std::string path = Xml(frame->FullPath(r).c_str());
        const std::string modified = Xml(TRV_SearchExportFrame::DateText(r->ModificationTime, kDateFormat).c_str());
        if (!detailed)
            return WriteString(TRV_FormatString("\t<result type='%s' size='%" PRIu64 "' mdate='%s'>%s</result>", type,
                                                r->Size, modified.c_str(), path.c_str()));
        const char* owner = frame->OwnerName(r);
        return WriteString(TRV_FormatString(
            "\t<result type='%s' size='%" PRIu64 "' cdate='%s' mdate='%s' adate='%s' owner='%s' attributes='%" PRIu32
            "' rname='%s' rdata='%s'>%s</result>",
            type, r->Size, Xml(TRV_SearchExportFrame::DateText(r->CreationTime, kDateFormat).c_str()).c_str(),
            modified.c_str(), Xml(TRV_SearchExportFrame::DateText(r->AccessTime, kDateFormat).c_str()).c_str(),
            Xml(owner ? owner : "NA").c_str(), r->Attributes, Xml(r->RuleName ? r->RuleName : "NA").c_str(),
            Xml(r->MatchData ? r->MatchData : "NA").c_str(), path.c_str()));
    });
    return ok && WriteString("") && WriteString("</results>") && WriteString("") && WriteString("</report>");
}
