/*
 * Writes the change report as an XML document with a summary and a list of changes inside one
 * report element. AddHeader opens that element and DoSaveReport closes it after the list, so the
 * parts must run in this order to nest properly. If a write fails, the rest is left out, the
 * closing tag included, and the save returns 0.
 */
#include "reportdocs/TRV_SizeChangeReportXml.h"

#include <cinttypes>
#include <string>

#include "config/TRV_HbkConfig.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Field.h"
#include "engine/TRV_ReportExportFrame.h"
#include "reportdocs/TRV_ReportDocPage.h"
#include "reportdocs/TRV_ChangeDocument.h"
#include "xml/TRV_XmlEscape.h"

namespace {

std::string ChangeXml(const char* text)
{
    // A null text gives an empty string, so a field without a value still gets its element, with
    // nothing in it.
    return TRV_FormatXmlString(text ? text : "");
}

}  // namespace

TRV_SizeChangeReportXml::TRV_SizeChangeReportXml(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                                 TRV_ConfigObj* params)
    : TRV_SizeChangeStream(config, userConfig, params)
{
}

int TRV_SizeChangeReportXml::DoSaveReport(TRV_ChangeDocument* report)
{
    return AddHeader(report->GetReportTitle()) && AddSummary(report->GetReportTitle(), report->GetResults()) &&
                   AddChangeList(report) && WriteString("</report>")
               ? 1
               : 0;
}

int TRV_SizeChangeReportXml::AddHeader(const char* /*title*/)
{
    const char* product = m_Config ? m_Config->GetProductName() : "";
    const char* url = m_Config ? m_Config->GetProductUrl() : "";
    // Both names are checked for null again because a configuration may exist and still return
    // none, and std::string can't be built from null.
    const std::string comment =
        std::string(product ? product : "") + " v" + TRV_HBK_PRODUCT_VERSION + " - " + (url ? url : "");
    // The declaration has to be the very first thing in the document. The product line goes
    // through XmlComment and not ChangeXml, as a comment may not contain "--" and entities are not
    // resolved in it.
    return WriteString("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") &&
                   WriteStringEx("<!-- %s -->", TRV_ReportDocPage::XmlComment(comment).c_str()) && WriteString("") &&
                   WriteStringEx("<report date='%s'>", ChangeXml(TRV_ReportDocPage::Now().c_str()).c_str()) &&
                   WriteString("")
               ? 1
               : 0;
}

int TRV_SizeChangeReportXml::AddSummary(const char* title, TRV_ConfigObj* results)
{
    if (!WriteString("<summary>") || !WriteStringEx("\t<title>%s</title>", ChangeXml(title).c_str()))
        return 0;
    for (uint32_t i = 0; results && i < results->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        if (!results->GetFieldByIndex(i, &field) || !field)
            continue;
        // A field name may hold blanks or other characters that an element name can't have, so the
        // tag is derived from it. It is made once and used for both the opening and the closing
        // tag, which must match.
        const std::string tag = TRV_ReportExportFrame::XmlElementName(field->GetName());
        if (!WriteStringEx("\t<%s>%s</%s>", tag.c_str(), ChangeXml(field->GetValue()).c_str(), tag.c_str()))
            return 0;
    }
    return WriteString("</summary>") && WriteString("") ? 1 : 0;
}

int TRV_SizeChangeReportXml::AddChangeList(TRV_ChangeDocument* report)
{
    if (!WriteString("<changes>"))
        return 0;
    for (const tagTRV_CHANGE_ROW& texts : report->BuildChangeRows(TRV_CHANGE_ALL_ROWS)) {
        // Change and percent are attributes in single quotes, where a raw apostrophe would end the
        // value, so they are escaped like the description. The texts are passed as arguments and
        // not as the format, so a '%' in them is not taken for a conversion.
        if (!WriteStringEx("\t<change amount='%s' percent='%s'>%s</change>", ChangeXml(texts.Change.c_str()).c_str(),
                           ChangeXml(texts.Percent.c_str()).c_str(), ChangeXml(texts.Description.c_str()).c_str()))
            return 0;
    }
    return WriteString("</changes>");
}
