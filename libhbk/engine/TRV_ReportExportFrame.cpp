#include "engine/TRV_ReportExportFrame.h"

#include <initializer_list>

#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Field.h"
#include "core/TRV_Types.h"
#include "docs/TRV_PdfDocument.h"
#include "docs/TRV_XlsWorkbook.h"
#include "docs/TRV_XlsWorksheet.h"
#include "engine/TRV_ExportHeader.h"
#include "engine/TRV_ExportHtml.h"
#include "engine/TRV_ExportSink.h"
#include "reports/TRV_HbkReportInfo.h"
#include "text/TRV_JsonEscape.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"
#include "xml/TRV_XmlEscape.h"

namespace {

// Width of the wide tables and of the status box of the status page.
constexpr unsigned long kStatusPageWidth = 1300;

const char* const kTableAttributes = "border=0 margin=0 padding=0 cellpadding=0 cellspacing=0";

int WriteLines(TRV_ExportSink* sink, std::initializer_list<std::string> lines)
{
    for (const std::string& line : lines)
        if (!sink->WriteString(line))
            return 0;
    return 1;
}

int WriteLines(TRV_ExportSink* sink, const std::vector<std::string>& lines)
{
    for (const std::string& line : lines)
        if (!sink->WriteString(line))
            return 0;
    return 1;
}

std::string Today()
{
    char today[64] = {};
    TRV_GetDateStringEx("-", today, sizeof(today));
    return today;
}

}  // namespace

// ---- text and CSV

int TRV_ReportExportFrame::WriteTextHeader(TRV_ExportSink* sink, TRV_HbkConfig* config, TRV_HbkReportInfo* report,
                                           const Text& text, const FieldLine& fieldLine)
{
    return TRV_ExportHeader::WriteSummaryBlock(sink, config, report, 0, text, fieldLine, 0);
}

int TRV_ReportExportFrame::UseUtf8Header(const TRV_HbkConfigUser* userConfig)
{
    return userConfig && userConfig->GetAdvancedOption(TRV_EXPORT_UTF8_HEADER_OPTION) != 0 ? 1 : 0;
}

int TRV_ReportExportFrame::ExportDocument(TRV_ExportSink* sink, const char* path, int compress, uint32_t fileFlags,
                                          const TRV_HbkConfigUser* userConfig, int text, const char* className,
                                          const std::function<int()>& body)
{
    if (compress)
        return sink->ExportZip(path, className, "DoExportZip", body);
    return sink->ExportPlain(path, fileFlags, text ? UseUtf8Header(userConfig) : 0, className, "DoExportPlain", body);
}

// ---- HTML

std::string TRV_ReportExportFrame::Html(const char* text)
{
    return TRV_FormatHtmlString(text ? text : "");
}

int TRV_ReportExportFrame::WriteStatusPageHead(TRV_ExportSink* sink, const char* title)
{
    if (!sink)
        return 0;
    const std::vector<std::string> lines = {
        "<!DOCTYPE html>",
        "<html>",
        "<head>",
        "<meta charset='utf-8'>",
        TRV_FormatString("<title>%s</title>", Html(title).c_str()),
        "<style>",
        "body { margin: 0; padding: 0; background-color: #FFFFFF; font-family: verdana, arial; font-size: 12px; }",
        "a { color: #305070; font-weight: bold;}",
        "div.caption { margin-top: 30px; margin-bottom: 20px; color: #305070; font-size: 16px; font-weight: bold; "
        "text-align: center;}",
        "table.summary { width: 600px; border: 1px solid #b0c0d0; background: #f4f4f4; margin-bottom: 10px; "
        "margin-left: auto; margin-right: auto; }",
        "table.summary th { padding: 12px; color: #204060; background: #d8e8f8; text-align: left; font-size: 14px; }",
        "table.summary td { padding: 4px 12px; text-align: left; font-size: 14px; }",
        TRV_FormatString("table.summary_ext { table-layout: fixed; width: %lupx; border: 1px solid #b0c0d0; "
                         "background: #f4f4f4; margin-bottom: 10px; margin-left: auto; margin-right: auto; }",
                         kStatusPageWidth),
        "table.summary_ext td { padding: 4px 12px; text-align: left; font-size: 14px; }",
        "table.summary_ext td.fname { width: 160px; font-weight: bold; color: #305070; }",
        "table.summary_ext td.fvalue { font-weight: bold; color: #202020; }",
        TRV_FormatString("table.errors { width: %lupx; border: 1px solid #b0c0d0; background: #f4f4f4; "
                         "margin-bottom: 10px; margin-left: auto; margin-right: auto; }",
                         kStatusPageWidth),
        "table.errors th { padding: 12px; color: #204060; background: #d8e8f8; text-align: left; font-size: 14px; }",
        "table.errors td { padding: 4px 12px; color: #202020; text-align: left; font-size: 14px; }",
        "tr.er td { background: #fbfbfb; }",
        "tr.fr td { padding-top: 12px; }",
        "tr.lr td { padding-bottom: 12px; }",
        "tr.selected { background: #ffffa0;}",
        "div.bar { width: 10px; height: 14px; border: 1px solid #80A0C0; background: #D0E0F0; }",
        "div.header { border-bottom: 1px solid #b0c0d0; background: #f4f4f4; padding: 14px; font-size: 14px; }",
        TRV_FormatString("div.status { width: %lupx; height: 60px; margin-left: auto; margin-right: auto; "
                         "margin-bottom: 20px; font-size: 18px; font-weight: bold; }",
                         kStatusPageWidth),
        "div.status table.idle { width: 100%; height: 100%; background: #f0f0f0; border: 1px solid #c0c0c0; "
        "color: #606060; }",
        "div.status table.info { width: 100%; height: 100%; background: #f0f4f8; border: 1px solid #b0c0d0; "
        "color: #204060; }",
        "div.status table.warning { width: 100%; height: 100%; background: #fffbb8; border: 1px solid #d0c0a0; "
        "color: #806020; }",
        "div.status table.error { width: 100%; height: 100%; background: #ffd8d8; border: 1px solid #e0a0a0; "
        "color: #A03030; }",
        "</style>",
        "</head>",
    };
    return WriteLines(sink, lines);
}

int TRV_ReportExportFrame::WriteCompactPageHead(TRV_ExportSink* sink, const char* title,
                                                const tagTRV_HTML_PAGE_RULES& rules)
{
    if (!sink)
        return 0;
    std::vector<std::string> lines = {
        "<!DOCTYPE html>",
        "<html>",
        "<head>",
        TRV_FormatString("<title>%s</title>", Html(title).c_str()),
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">",
        "<style type=\"text/css\"><!--",
        "body { margin: 0; padding: 0; background-color: #FFFFFF; font-family: verdana, arial, sans-serif; "
        "font-size: 0.75em; }",
        "td { font-size: 12px; }",
        "th { font-size: 12px; }",
        "a { color: #305070; font-weight: bold;}",
        "div.caption { width: 800px; font-size: 1.1em; font-weight: bold; margin-top: 30px; margin-bottom: 20px;}",
        "table.summary { width: 360px; border: 1px solid #c0c0c0; background: #f0f0f0; margin-bottom: 10px;}",
        "table.summary td { padding: 2px 20px; text-align: left;}",
    };
    lines.insert(lines.end(), rules.TableRules.begin(), rules.TableRules.end());
    lines.push_back("tr.er td { background: #f8f8f8; }");
    lines.push_back("tr.fr td { padding-top: 12px; }");
    lines.push_back("tr.lr td { padding-bottom: 12px; }");
    lines.push_back(rules.BarWithoutBlank
                        ? "div.bar { width: 10px; height: 12px; border: 1px solid #80A0C0; background: #C8D8E8;}"
                        : "div.bar { width: 10px; height: 12px; border: 1px solid #80A0C0; background: #C8D8E8; }");
    if (rules.SelectedRow)
        lines.push_back("tr.selected { background: #ffffa0;}");
    lines.push_back("div.header { border-bottom: 1px solid #c0c0c0; background: #f0f0f0; padding: 10px; }");
    lines.push_back("--></style>");
    lines.push_back("</head>");
    return WriteLines(sink, lines);
}

int TRV_ReportExportFrame::WritePageHeader(TRV_ExportSink* sink, TRV_HbkConfig* config, int compact)
{
    if (!sink)
        return 0;
    if (!WriteLines(sink, {"<body>", "<div class='header'>",
                           TRV_FormatString("<table width=100%% class='header' %s><tr>", kTableAttributes),
                           TRV_ExportHtml::GeneratedByCell(config), TRV_ExportHtml::DateCell(),
                           "</tr></table></div>"}))
        return 0;
    return compact ? sink->WriteString("<center>") : 1;
}

std::vector<std::pair<std::string, std::string>> TRV_ReportExportFrame::ResultRows(TRV_HbkReportInfo* report)
{
    std::vector<std::pair<std::string, std::string>> rows;
    if (!report)
        return rows;
    TRV_ConfigObj* results = report->GetResults();
    for (uint32_t i = 0; i < results->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        if (results->GetFieldByIndex(i, &field) && field)
            rows.emplace_back(field->GetName() ? field->GetName() : "", field->GetValue() ? field->GetValue() : "");
    }
    return rows;
}

int TRV_ReportExportFrame::WriteCompactSummary(TRV_ExportSink* sink,
                                               const std::vector<std::pair<std::string, std::string>>& rows,
                                               int firstPadded)
{
    if (!sink || !sink->WriteString(TRV_FormatString("<table class='summary' %s>", kTableAttributes)))
        return 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const char* style = "";
        if (i == 0 && firstPadded)
            style = " style='padding-top: 10px;'";
        else if (i + 1 == rows.size() && rows.size() > 1)
            style = " style='padding-bottom: 10px;'";
        if (!sink->WriteString(TRV_FormatString("<tr><td%s>%s</td><td%s>%s</td></tr>", style,
                                                Html(rows[i].first.c_str()).c_str(), style,
                                                Html(rows[i].second.c_str()).c_str())))
            return 0;
    }
    return WriteLines(sink, {"<tr><td></td><td></td></tr>", "</table>"});
}

int TRV_ReportExportFrame::WriteFilterSummary(TRV_ExportSink* sink,
                                              const std::vector<std::pair<std::string, std::string>>& rows,
                                              int filterActive)
{
    if (!sink || !sink->WriteString(TRV_FormatString("<table class='summary' %s>", kTableAttributes)))
        return 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const char* style = i == 0 ? " style='padding-top: 10px;'" : "";
        if (!sink->WriteString(TRV_FormatString("<tr><td%s>%s</td><td%s>%s</td></tr>", style,
                                                Html(rows[i].first.c_str()).c_str(), style,
                                                Html(rows[i].second.c_str()).c_str())))
            return 0;
    }
    return WriteLines(sink, {TRV_FormatString("<tr><td style='padding-bottom: 10px;'>File Filter</td><td "
                                              "style='padding-bottom: 10px;'>%s</td></tr>",
                                              filterActive ? "<b>On</b>" : "Off"),
                             "</table>"});
}

const char* TRV_ReportExportFrame::StatusBoxClass(uint32_t processStatus)
{
    switch (processStatus) {
    case TRV_STATUS_COMPLETED:
        return "info";
    case TRV_STATUS_CANCELED:
    case TRV_STATUS_COMPLETED_WITH_ERRORS:
        return "warning";
    case TRV_STATUS_ABORTED:
        return "error";
    default:
        return "idle";
    }
}

int TRV_ReportExportFrame::WriteStatusBox(TRV_ExportSink* sink, uint32_t processStatus, const char* left,
                                          const char* right)
{
    if (!sink)
        return 0;
    return WriteLines(sink, {"<div class='status'>",
                             TRV_FormatString("<table class='%s' %s>", StatusBoxClass(processStatus),
                                              kTableAttributes),
                             TRV_FormatString("<tr><td valign=center><center>%s - %s</center></td></tr>",
                                              Html(left).c_str(), Html(right).c_str()),
                             "</table>", "</div>"});
}

int TRV_ReportExportFrame::WritePageTail(TRV_ExportSink* sink, int compact)
{
    if (!sink)
        return 0;
    if (compact && !sink->WriteString("</center>"))
        return 0;
    return WriteLines(sink, {"</body>", "</html>"});
}

// ---- XML and JSON

std::string TRV_ReportExportFrame::XmlElementName(const char* name)
{
    std::string out;
    for (const char* p = name ? name : ""; *p; ++p) {
        const char c = *p;
        if (c >= 'A' && c <= 'Z')
            out.push_back(static_cast<char>(c - 'A' + 'a'));
        else if (c == ' ')
            out.push_back('-');
        else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.')
            out.push_back(c);
        else
            out.push_back('_');
    }
    // An element name starts with a letter or "_".
    if (out.empty() || !((out[0] >= 'a' && out[0] <= 'z') || out[0] == '_'))
        out.insert(out.begin(), '_');
    return out;
}

int TRV_ReportExportFrame::WriteXmlHead(TRV_ExportSink* sink, TRV_HbkConfig* config)
{
    if (!sink)
        return 0;
    return WriteLines(sink, {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
                             TRV_FormatString("<!-- %s -->", TRV_ExportHeader::GeneratorComment(config).c_str()), "",
                             "<report>", ""});
}

int TRV_ReportExportFrame::WriteXmlSummary(TRV_ExportSink* sink, TRV_HbkReportInfo* report, int filterState)
{
    if (!sink || !report)
        return 0;
    if (!sink->WriteString("<summary>") ||
        !sink->WriteString(
            TRV_FormatString("\t<title>%s</title>", TRV_FormatXmlString(report->GetReportTitle()).c_str())))
        return 0;
    for (const auto& row : ResultRows(report)) {
        const std::string element = XmlElementName(row.first.c_str());
        if (!sink->WriteString(TRV_FormatString("\t<%s>%s</%s>", element.c_str(),
                                                TRV_FormatXmlString(row.second.c_str()).c_str(), element.c_str())))
            return 0;
    }
    if (filterState >= 0 &&
        !sink->WriteString(TRV_FormatString("\t<file-filter>%s</file-filter>", filterState ? "On" : "Off")))
        return 0;
    return WriteLines(sink, {"</summary>", ""});
}

int TRV_ReportExportFrame::WriteXmlTail(TRV_ExportSink* sink)
{
    return sink ? sink->WriteString("</report>") : 0;
}

int TRV_ReportExportFrame::WriteJsonSummary(TRV_ExportSink* sink, TRV_HbkReportInfo* report, const char* key,
                                            uint32_t level, int more)
{
    if (!sink || !report)
        return 0;
    const std::string tabs(level, '\t');
    if (!sink->WriteString(TRV_FormatString("%s\"%s\": {", tabs.c_str(), TRV_FormatJsonName(key).c_str())))
        return 0;
    const auto rows = ResultRows(report);
    for (size_t i = 0; i < rows.size(); ++i) {
        if (!sink->WriteString(TRV_FormatString("%s\t\"%s\": \"%s\"%s", tabs.c_str(),
                                                TRV_FormatJsonName(rows[i].first.c_str()).c_str(),
                                                TRV_FormatJsonValue(rows[i].second.c_str()).c_str(),
                                                i + 1 < rows.size() ? "," : "")))
            return 0;
    }
    return sink->WriteString(TRV_FormatString("%s}%s", tabs.c_str(), more ? "," : ""));
}

// ---- XLSX and PDF

int TRV_ReportExportFrame::SetupWorkbook(TRV_XlsWorkbook* workbook, tagTRV_XLS_REPORT_FORMATS* formats,
                                         TRV_HbkConfig* config, const char* reportTitle, const char* kindTitle)
{
    if (!workbook || !formats)
        return 0;
    if (!workbook->SetProperties(reportTitle, reportTitle, config ? config->GetProductName() : "", kindTitle,
                                 kindTitle))
        return 0;
    return workbook->AddReportFormats(formats);
}

int TRV_ReportExportFrame::WriteSheetHeader(TRV_XlsWorksheet* sheet, tagTRV_XLS_REPORT_FORMATS* formats,
                                            TRV_HbkConfig* config, const char* reportTitle, uint16_t headerColumn,
                                            uint32_t* row)
{
    if (!sheet || !formats)
        return 0;
    const std::string title = TRV_FormatString("%s - %s", Today().c_str(), reportTitle ? reportTitle : "");
    const std::string generated = TRV_FormatString("Generated By: %s v%s", config ? config->GetProductName() : "",
                                                   TRV_HBK_PRODUCT_VERSION);
    if (!sheet->WriteString(0, 1, title.c_str(), formats->Title) ||
        !sheet->WriteString(0, headerColumn, generated.c_str(), formats->Title))
        return 0;
    if (row)
        *row = 2;
    return 1;
}

int TRV_ReportExportFrame::SetupPdfDocument(TRV_PdfDocument* document, TRV_HbkConfig* config,
                                            TRV_HbkConfigUser* userConfig, const char* reportTitle,
                                            const char* kindTitle)
{
    if (!document)
        return 0;
    const char* product = config ? config->GetProductName() : "";
    document->SetHeaderLeft(reportTitle ? reportTitle : "");
    document->SetHeaderRight(Today().c_str());
    document->SetFooterLeft(TRV_FormatString("%s v%s", product, TRV_HBK_PRODUCT_VERSION).c_str());
    document->SetFooterRight(config ? config->GetProductUrl() : "");
    return document->Init(0, reportTitle ? reportTitle : "", product, kindTitle ? kindTitle : "",
                          userConfig ? userConfig->GetDefaultFont() : nullptr,
                          userConfig ? userConfig->GetCaptionFont() : nullptr);
}

uint32_t TRV_ReportExportFrame::PdfStatusLevel(uint32_t processStatus)
{
    switch (processStatus) {
    case TRV_STATUS_COMPLETED:
        return 3;
    case TRV_STATUS_CANCELED:
    case TRV_STATUS_COMPLETED_WITH_ERRORS:
        return 4;
    case TRV_STATUS_ABORTED:
        return 5;
    default:
        return 7;
    }
}
