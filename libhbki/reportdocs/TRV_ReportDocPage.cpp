/*
 * Supplies the shared building blocks of HTML report pages: the styled head, the page header and
 * tail, a two-column summary table, and small text helpers for times, sizes, sheet names and XML
 * comments. The writers return 0 when the sink refuses a write, and whatever went out before that
 * stays written. WriteHtmlHead only assembles style rules and hands them to WriteStyledHead, whose
 * output ends at the closing head tag, so the body has to come from what is written next.
 */
#include "reportdocs/TRV_ReportDocPage.h"

#include "common/TRV_HbkProduct.h"
#include "config/TRV_HbkConfig.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Field.h"
#include "core/TRV_Types.h"
#include "engine/TRV_ExportSink.h"
#include "engine/TRV_ReportExportFrame.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"
#include "xml/TRV_XmlEscape.h"

// The order of the rules matters: in CSS the later of two equally specific rules wins, so
// tableRules can override the base rules, and closingRules can override everything before them.
int TRV_ReportDocPage::WriteHtmlHead(TRV_ExportSink* sink, const char* title,
                                     const std::vector<std::string>& tableRules,
                                     const std::vector<std::string>& closingRules)
{
    std::vector<std::string> rules = {
        "body { margin: 0; padding: 0; background-color: #FFFFFF; font-family: verdana, arial; font-size: 0.75em; }",
        "a { color: #305070; font-weight: bold;}",
        "div.caption { width: 800px; font-size: 1.1em; font-weight: bold; margin-top: 30px; margin-bottom: 20px;}",
    };
    rules.insert(rules.end(), tableRules.begin(), tableRules.end());
    rules.push_back("tr.er td { background: #f8f8f8; }");
    rules.push_back("tr.fr td { padding-top: 12px; }");
    rules.push_back("tr.lr td { padding-bottom: 12px; }");
    rules.insert(rules.end(), closingRules.begin(), closingRules.end());
    return WriteStyledHead(sink, title, rules);
}

// Only the title is escaped. The rules go into the style block as they are, one line each, so they
// must already be valid CSS.
int TRV_ReportDocPage::WriteStyledHead(TRV_ExportSink* sink, const char* title, const std::vector<std::string>& rules)
{
    if (!sink)
        return 0;
    std::vector<std::string> lines = {
        "<!DOCTYPE html>",
        "<html>",
        "<head>",
        TRV_FormatString("<title>%s</title>", TRV_ReportExportFrame::Html(title).c_str()),
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">",
        "<style type=\"text/css\"><!--",
    };
    lines.insert(lines.end(), rules.begin(), rules.end());
    lines.push_back("--></style>");
    lines.push_back("</head>");
    for (const std::string& line : lines)
        if (!sink->WriteString(line))
            return 0;
    return 1;
}

int TRV_ReportDocPage::WritePageHeader(TRV_ExportSink* sink, TRV_HbkConfig* config)
{
    return TRV_ReportExportFrame::WritePageHeader(sink, config, 1);
}

int TRV_ReportDocPage::WritePageTail(TRV_ExportSink* sink)
{
    return TRV_ReportExportFrame::WritePageTail(sink, 1);
}

int TRV_ReportDocPage::WriteSummaryTable(TRV_ExportSink* sink, const char* title, TRV_ConfigObj* fields)
{
    if (!sink ||
        !sink->WriteFormat("<div class='caption'>%s</div>", TRV_ReportExportFrame::Html(title).c_str()) ||
        !sink->WriteString("<table class='summary' border=0 margin=0 padding=0 cellpadding=0 cellspacing=0>"))
        return 0;
    // Null fields give a table without rows, which still counts as success.
    const uint32_t count = fields ? fields->GetFieldCount() : 0;
    for (uint32_t i = 0; i < count; ++i) {
        TRV_Field* field = nullptr;
        if (!fields->GetFieldByIndex(i, &field) || !field)
            continue;
        // The first row gets space above it and the last row space below. With a single field the
        // first test wins, so that row has only the top padding. The test uses the field's index,
        // not the number of rows written.
        const char* style = "";
        if (i == 0)
            style = " style='padding-top: 10px;'";
        else if (i + 1 == count)
            style = " style='padding-bottom: 10px;'";
        if (!sink->WriteFormat("<tr><td%s>%s</td><td%s>%s</td></tr>", style,
                               TRV_ReportExportFrame::Html(field->GetName()).c_str(), style,
                               TRV_ReportExportFrame::Html(field->GetValue()).c_str()))
            return 0;
    }
    return sink->WriteString("</table>");
}

// Names and values are returned unescaped, unlike in WriteSummaryTable, so escaping is left to
// whoever writes them. A null object gives no rows.
std::vector<std::pair<std::string, std::string>> TRV_ReportDocPage::FieldRows(TRV_ConfigObj* object)
{
    std::vector<std::pair<std::string, std::string>> rows;
    for (uint32_t i = 0; object && i < object->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        // A std::string must not be built from a null pointer, so a missing name or value becomes
        // empty text.
        if (object->GetFieldByIndex(i, &field) && field)
            rows.emplace_back(field->GetName() ? field->GetName() : "", field->GetValue() ? field->GetValue() : "");
    }
    return rows;
}

std::string TRV_ReportDocPage::SheetName(const char* source)
{
    std::string name(source ? source : "");
    // The cut counts bytes, not characters.
    if (name.size() > 26)
        name.resize(26);
    for (char& c : name) {
        // The explicit ranges keep the result independent of the locale. "C:\Data" becomes
        // "C__Data", and each byte of a multi-byte character turns into its own underscore.
        // Different sources can therefore end up with the same name.
        const bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' ||
                          c == '-' || c == '_';
        if (!kept)
            c = '_';
    }
    return name;
}

std::string TRV_ReportDocPage::Now()
{
    char now[TRV_MAX_NAME] = {};
    TRV_FormatAbsTime(TRV_GetAbsTime(), now, sizeof(now));
    return now;
}

std::string TRV_ReportDocPage::SizeText(uint64_t bytes)
{
    char text[64] = {};
    TRV_FormatSize(bytes, text, sizeof(text));
    return text;
}

std::string TRV_ReportDocPage::PercentText(double percent)
{
    char text[64] = {};
    TRV_FormatPercent(percent, text, sizeof(text));
    return text;
}

std::string TRV_ReportDocPage::XmlComment(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // XML forbids two hyphens in a row inside a comment, so a space is put between them:
        // "a---b" becomes "a- - -b". Looking at the output rather than the input handles runs of
        // any length.
        if (c == '-' && !out.empty() && out.back() == '-')
            out.push_back(' ');
        out.push_back(c);
    }
    return TRV_FormatXmlString(out.c_str());
}

std::string TRV_ReportDocPage::Today()
{
    char today[64] = {};
    TRV_GetDateStringEx("-", today, sizeof(today));
    return today;
}

std::string TRV_ReportDocPage::GeneratedByLine(TRV_HbkConfig* config)
{
    // Without a config the product name is looked up for type 0.
    return TRV_FormatString("Generated By: %s v%s %s", TRV_HbkGetProductName(config ? config->GetProductType() : 0),
                            TRV_HBK_PRODUCT_VERSION, Now().c_str());
}
