#include "search/export/TRV_SearchExporterSmr.h"

#include <cinttypes>
#include <cstdio>

#include "common/TRV_HbkProduct.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Field.h"
#include "core/TRV_Reporter.h"
#include "docs/TRV_PdfDocument.h"
#include "docs/TRV_PdfPieChart.h"
#include "docs/TRV_PdfTable.h"
#include "docs/TRV_XlsChart.h"
#include "docs/TRV_XlsWorksheet.h"
#include "engine/TRV_ExportHeader.h"
#include "engine/TRV_ExportHtml.h"
#include "engine/TRV_ExportValueList.h"
#include "fs/TRV_File.h"
#include "search/TRV_SearchClassifier.h"
#include "search/TRV_SearchFilePool.h"
#include "search/TRV_SearchReport.h"
#include "search/export/TRV_SearchReporter.h"
#include "search/export/TRV_SearchResultRows.h"
#include "settings/actions/TRV_ReportAction.h"
#include "text/TRV_CsvEscape.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"
#include "xml/TRV_XmlEscape.h"

namespace {

constexpr const char* kClass = "TRV_SearchExporterSmr";
constexpr const char* kSheet = "Summary";
constexpr const char* kUtf8Option = "Add UTF-8 Header to Text and CSV Reports";
constexpr uint32_t kShortPath = 80;
constexpr uint32_t kRuleLength = 79;

std::string Html(const char* text)
{
    return TRV_FormatHtmlString(text ? text : "");
}

std::string Xml(const char* text)
{
    return TRV_FormatXmlString(text ? text : "");
}

std::string Csv(const char* text)
{
    return TRV_CsvEscapeText(text ? text : "", ',');
}

std::string PercentText(double percent)
{
    char text[TRV_MAX_NAME] = {};
    TRV_FormatPercent(percent, text, sizeof(text));
    return text;
}

// value / total x 100; 0 when the value or the total is 0.
double Share(uint64_t value, uint64_t total)
{
    if (!value || !total)
        return 0.0;
    return static_cast<double>(value) / static_cast<double>(total) * 100.0;
}

std::string ValueText(uint64_t value, uint32_t kind)
{
    if (kind == TRV_SEARCH_SMR_SPACE)
        return TRV_SearchResultRows::SizeText(value);
    return TRV_FormatString("%" PRIu64 " File%s", value, value < 2 ? "" : "s");
}

std::string ShortPath(const std::string& path)
{
    char text[TRV_MAX_PATH] = {};
    TRV_BuildShortName(path.c_str(), kShortPath, text, sizeof(text));
    return text;
}

// A category name in the CSV form: its commas become blanks.
std::string CsvCategory(const char* name)
{
    std::string text = name ? name : "";
    for (char& c : text) {
        if (c == ',')
            c = ' ';
    }
    return Csv(text.c_str());
}

}  // namespace

// One result of the results section.
struct TRV_SearchExporterSmr::Row {
    const tagTRV_FILE_FIND_RESULT* Record;
    uint32_t Index;
    std::string Path;
};

TRV_SearchExporterSmr::TRV_SearchExporterSmr(TRV_SearchReporter* reporter)
    : m_Config(reporter ? reporter->GetConfig() : nullptr),
      m_UserConfig(reporter ? reporter->GetUserConfig() : nullptr),
      m_Params(reporter ? reporter->GetParams() : nullptr),
      m_Reporter(reporter),
      m_Row(1),
      m_Formats()
{
    m_Valid = 1;
}

TRV_SearchExporterSmr::~TRV_SearchExporterSmr()
{
    ClearCharts();
}

uint32_t TRV_SearchExporterSmr::GetDateFormat() const
{
    return m_UserConfig ? m_UserConfig->GetReportsDateFormat() : 0;
}

std::vector<TRV_SearchExporterSmr::Row> TRV_SearchExporterSmr::ChooseResults(TRV_SearchReport* report,
                                                                             uint32_t limit, int filter) const
{
    std::vector<Row> rows;
    const uint32_t shown = TRV_SearchResultRows::GetShown(report, limit);
    for (uint32_t index = 0; index < shown; ++index) {
        tagTRV_FILE_FIND_RESULT* record = nullptr;
        if (report->GetResult(index, &record) && TRV_SearchResultRows::IsWritten(record, filter))
            rows.push_back({record, index, TRV_SearchResultRows::FullPath(report, record)});
    }
    return rows;
}

// ---- charts

int TRV_SearchExporterSmr::InitCharts(TRV_SearchReport* report)
{
    return TRV_SummaryCharts::Init(&m_Charts, report->GetShowUsers(), kClass);
}

void TRV_SearchExporterSmr::ClearCharts()
{
    TRV_SummaryCharts::Clear(&m_Charts);
}

int TRV_SearchExporterSmr::ClassifyReport(TRV_SearchReport* report, uint32_t mode, TRV_List<uint64_t>* spaceList,
                                          TRV_List<uint64_t>* filesList, uint64_t* totalSpace, uint64_t* totalFiles)
{
    spaceList->Clear();
    filesList->Clear();
    TRV_SearchClassifier classifier(m_Config, m_UserConfig, m_Params, nullptr);
    if (!classifier.Init()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchExporterSmr::ClassifyReport: cannot init search classifier");
        return 0;
    }
    if (!classifier.DoClassify(report, mode, nullptr))
        return 0;
    if (!TRV_ExportValueList::Fill(classifier.GetCatHash(), spaceList, filesList,
                                   "TRV_SearchExporterSmr::ClassifyReport: Cannot alloc category list"))
        return 0;
    if (!spaceList->Count())
        return 1;
    *totalSpace = classifier.GetTotalSpace();
    *totalFiles = classifier.GetTotalFiles();
    return 1;
}

int TRV_SearchExporterSmr::NormalizeValueList(TRV_List<uint64_t>* list, uint32_t limit)
{
    return TRV_ExportValueList::Fold(
        list, limit, "TRV_SearchExporterSmr::NormalizeValueList: cannot add other category to the value list");
}

template <class Writer>
int TRV_SearchExporterSmr::ExportCharts(TRV_SearchReport* report, uint32_t limit, int stopOnFailure, Writer&& writer)
{
    const uint32_t total = m_Charts.Count();
    uint32_t done = 0;
    for (auto* node = m_Charts.GetHead(); node; node = node->m_Next) {
        // A stop request ends the export; the reporter keeps no partial file.
        if (m_Reporter && m_Reporter->IsStopRequested())
            return 0;
        const tagTRV_SUMMARY_REPORT_CHART* chart = node->m_Item;
        TRV_List<uint64_t> space;
        TRV_List<uint64_t> files;
        uint64_t totalSpace = 0;
        uint64_t totalFiles = 0;
        if (ClassifyReport(report, chart->Mode, &space, &files, &totalSpace, &totalFiles) && space.Count()) {
            const std::string spaceCaption = TRV_FormatString("Disk Space Usage Per %s", chart->Title);
            const std::string filesCaption = TRV_FormatString("Number of Files Per %s", chart->Title);
            if (!NormalizeValueList(&space, limit))
                return 0;
            if (!writer(spaceCaption.c_str(), chart->Title, TRV_SEARCH_SMR_SPACE, totalSpace, &space) &&
                stopOnFailure)
                return 0;
            if (!NormalizeValueList(&files, limit))
                return 0;
            if (!writer(filesCaption.c_str(), chart->Title, TRV_SEARCH_SMR_FILES, totalFiles, &files) &&
                stopOnFailure)
                return 0;
        }
        ++done;
        if (m_Reporter)
            m_Reporter->SetProgress(static_cast<uint32_t>(static_cast<double>(done) / total * 100.0));
    }
    return 1;
}

// ---- entry points

int TRV_SearchExporterSmr::DoExport(TRV_SearchReport* report, uint32_t format, const char* path)
{
    if (!report || !path)
        return 0;
    InitCharts(report);
    switch (format) {
    case TRV_REPORT_FORMAT_HTML:
    case TRV_REPORT_FORMAT_TEXT:
    case TRV_REPORT_FORMAT_CSV:
    case TRV_REPORT_FORMAT_XML: {
        const int utf8 = (format == TRV_REPORT_FORMAT_TEXT || format == TRV_REPORT_FORMAT_CSV) && m_UserConfig &&
                         m_UserConfig->GetAdvancedOption(kUtf8Option);
        return m_Sink.ExportPlain(path, TRV_FILE_CREATE_WRITE, utf8, kClass, "DoExport",
                                  [&] { return ExportBody(report, format); });
    }
    case TRV_REPORT_FORMAT_PDF:
        return DoExportPdf(report, path);
    case TRV_REPORT_FORMAT_XLSX:
        return DoExportXls(report, path);
    default:
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchExporterSmr::DoExport: invalid report format - %lu",
                   static_cast<unsigned long>(format));
        return 0;
    }
}

int TRV_SearchExporterSmr::DoExport(TRV_SearchReport* report, uint32_t format, TRV_StringList* list)
{
    if (!report || !list)
        return 0;
    if (format != TRV_REPORT_FORMAT_HTML && format != TRV_REPORT_FORMAT_TEXT && format != TRV_REPORT_FORMAT_CSV &&
        format != TRV_REPORT_FORMAT_XML) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchExporterSmr::DoExport: invalid report format - %lu",
                   static_cast<unsigned long>(format));
        return 0;
    }
    InitCharts(report);
    return m_Sink.WithStringList(list, [&] { return ExportBody(report, format); });
}

int TRV_SearchExporterSmr::ExportBody(TRV_SearchReport* report, uint32_t format)
{
    switch (format) {
    case TRV_REPORT_FORMAT_HTML:
        return DoExportHtml(report);
    case TRV_REPORT_FORMAT_TEXT:
        return DoExportText(report, TRV_REPORT_FORMAT_TEXT);
    case TRV_REPORT_FORMAT_CSV:
        return DoExportText(report, TRV_REPORT_FORMAT_CSV);
    case TRV_REPORT_FORMAT_XML:
        return DoExportXml(report);
    default:
        return 0;
    }
}

// ---- HTML

int TRV_SearchExporterSmr::DoExportHtml(TRV_SearchReport* report)
{
    return AddHtmlHeader(report) && ExportSummaryHtml(report) && ExportResultsHtml(report) &&
           ExportCharts(report, TRV_SEARCH_SMR_LIMIT, 1,
                        [this](const char* caption, const char* chartName, uint32_t kind, uint64_t total,
                               TRV_List<uint64_t>* values) {
                            return ExportCategoriesHtml(caption, chartName, kind, total, values);
                        }) &&
           AddHtmlTailer();
}

int TRV_SearchExporterSmr::AddHtmlHeader(TRV_SearchReport* report)
{
    const std::string lines[] = {
        "<!DOCTYPE html>",
        "<html>",
        "<head>",
        "<title>" + Html(report->GetReportTitle()) + "</title>",
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">",
        "<style type=\"text/css\"><!--",
        "body { margin: 0; padding: 0; background-color: #FFFFFF; font-family: verdana, arial; font-size: 0.75em; }",
        "td { font-size: 12px; }",
        "th { font-size: 12px; }",
        "a { color: #305070; font-weight: bold;}",
        "div.caption { width: 800px; font-size: 1.1em; font-weight: bold; margin-top: 30px; margin-bottom: 20px;}",
        "table.summary { width: 360px; border: 1px solid #c0c0c0; background: #f0f0f0; margin-bottom: 10px;}",
        "table.summary td { padding: 2px 20px; text-align: left;}",
        "table.dir { width: 980px; border: 1px solid #c0c0c0; background: #f0f0f0; margin-bottom: 10px;}",
        "table.dir th { padding: 10px 10px; color: #203040; background: #d0e0f0; text-align: left;}",
        "table.dir td { padding: 2px 0px 2px 10px; color: #202020; text-align: left; }",
        "table.results { width: 980px; border: 1px solid #c0c0c0; background: #f0f0f0; margin-bottom: 10px;}",
        "table.results th { padding: 10px 10px; color: #203040; background: #d0e0f0; text-align: left;}",
        "table.results td { padding: 2px 10px; color: #202020; text-align: left; }",
        "tr.er td { background: #f8f8f8; }",
        "tr.fr td { padding-top: 12px; }",
        "tr.lr td { padding-bottom: 12px; }",
        "tr.selected { background: #ffffa0;}",
        "div.bar { width: 10px; height: 12px; border: 1px solid #80A0C0; background: #C8D8E8;}",
        "div.header { border-bottom: 1px solid #c0c0c0; background: #f0f0f0; padding: 10px; }",
        "--></style>",
        "</head>",
        "<body>",
        "<div class='header'>",
        "<table width=100% class='header' border=0 margin=0 padding=0 cellpadding=0 cellspacing=0><tr>",
        TRV_ExportHtml::GeneratedByCell(m_Config),
        TRV_ExportHtml::DateCell(),
        "</tr></table></div>",
        "<center>"};
    for (const std::string& line : lines) {
        if (!WriteString(line))
            return 0;
    }
    return 1;
}

int TRV_SearchExporterSmr::ExportSummaryHtml(TRV_SearchReport* report)
{
    if (!WriteString("<div class='caption'>" + Html(report->GetReportTitle()) + "</div>") ||
        !WriteString("<table class='summary' border=0 margin=0 padding=0 cellpadding=0 cellspacing=0>"))
        return 0;
    TRV_ConfigObj* results = report->GetResults();
    std::vector<TRV_Field*> fields;
    for (uint32_t i = 0; i < results->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        if (results->GetFieldByIndex(i, &field) && field)
            fields.push_back(field);
    }
    for (size_t i = 0; i < fields.size(); ++i) {
        const char* style = i == 0                      ? " style='padding-top: 10px;'"
                            : i + 1 == fields.size() ? " style='padding-bottom: 10px;'"
                                                     : "";
        if (!WriteString(TRV_FormatString("<tr><td%s>%s</td><td%s>%s</td></tr>", style,
                                          Html(fields[i]->GetName()).c_str(), style,
                                          Html(fields[i]->GetValue()).c_str())))
            return 0;
    }
    return WriteString("</table>");
}

int TRV_SearchExporterSmr::ExportResultsHtml(TRV_SearchReport* report)
{
    const std::vector<Row> rows = ChooseResults(report, TRV_SEARCH_SMR_RESULTS, 0);
    const uint32_t shown = TRV_SearchResultRows::GetShown(report, TRV_SEARCH_SMR_RESULTS);
    if (!shown)
        return 1;
    const std::string caption = TRV_SearchResultRows::SummaryCaption(shown, report->GetResultCount());
    if (!WriteString("<div class='caption'>" + Html(caption.c_str()) + "</div>") ||
        !WriteString("<table class='results' border=0 margin=0 padding=0 cellpadding=0 cellspacing=0>") ||
        !WriteString("<tr><th>File Name</th><th width='100px'>File Size</th><th width='168px'>Last "
                     "Modified</th></tr>"))
        return 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const tagTRV_FILE_FIND_RESULT* record = rows[i].Record;
        if (!WriteString(TRV_FormatString(
                "<tr%s><td>%s</td><td>%s</td><td>%s</td></tr>", i % 2 == 0 ? " class='er'" : "",
                Html(ShortPath(rows[i].Path).c_str()).c_str(), TRV_SearchResultRows::SizeText(record->Size).c_str(),
                Html(TRV_SearchResultRows::TimeText(record->ModificationTime, GetDateFormat()).c_str()).c_str())))
            return 0;
    }
    return WriteString("</table>");
}

int TRV_SearchExporterSmr::ExportCategoriesHtml(const char* caption, const char* chartName, uint32_t kind,
                                                uint64_t total, TRV_List<uint64_t>* values)
{
    if (!WriteString(TRV_FormatString("<div class='caption'>%s</div>", Html(caption).c_str())) ||
        !WriteString("<table class='dir' border=0 margin=0 padding=0 cellpadding=0 cellspacing=0>") ||
        !WriteString(TRV_FormatString("<tr><th>%s</th><th width='100px'>%s</th><th width='100px'>Percent</th><th "
                                      "width='104px'></th></tr>",
                                      Html(chartName).c_str(), kind == TRV_SEARCH_SMR_SPACE ? "Disk Space" : "File Count")))
        return 0;
    uint32_t index = 0;
    for (auto* node = values->GetHead(); node; node = node->m_Next, ++index) {
        const double share = Share(node->m_Item, total);
        if (!WriteString(TRV_FormatString(
                "<tr%s><td>%s</td><td>%s</td><td>%s</td><td><div class='bar' style='width: %ldpx;'></div></td></tr>",
                index % 2 == 0 ? " class='er'" : "", Html(node->m_Name).c_str(),
                ValueText(node->m_Item, kind).c_str(), PercentText(share).c_str(), static_cast<long>(share))))
            return 0;
    }
    return WriteString("</table>");
}

int TRV_SearchExporterSmr::AddHtmlTailer()
{
    return WriteString("</center>") && WriteString("</body>") && WriteString("</html>");
}

// ---- text and CSV

int TRV_SearchExporterSmr::DoExportText(TRV_SearchReport* report, uint32_t type)
{
    return ExportSummaryText(report, type) && ExportResultsText(report, type) &&
           ExportCharts(report, TRV_SEARCH_SMR_LIMIT, 1,
                        [this, type](const char* caption, const char*, uint32_t kind, uint64_t total,
                                     TRV_List<uint64_t>* values) {
                            return ExportCategoriesText(type, caption, kind, total, values);
                        });
}

int TRV_SearchExporterSmr::ExportSummaryText(TRV_SearchReport* report, uint32_t type)
{
    if (type != TRV_REPORT_FORMAT_TEXT && type != TRV_REPORT_FORMAT_CSV) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchExporterSmr::ExportSummaryText: invalid report type - %lu",
                   static_cast<unsigned long>(type));
        return 0;
    }
    const bool csv = type == TRV_REPORT_FORMAT_CSV;
    const std::string product = TRV_HbkGetProductName(m_Config ? m_Config->GetProductType() : 0);
    const std::string generator = TRV_FormatString("GENERATOR: %s v%s - %s", product.c_str(), TRV_HBK_PRODUCT_VERSION,
                                                   m_Config ? m_Config->GetProductUrl() : "");
    auto text = [csv](const char* value) { return csv ? Csv(value) : TRV_ExportHeader::Plain(value); };
    if (!WriteString(text(generator.c_str())) || !WriteString("") || !WriteString(text(report->GetReportTitle())) ||
        !WriteString("") || !WriteString("Summary:") || !WriteString(""))
        return 0;
    TRV_ConfigObj* results = report->GetResults();
    for (uint32_t i = 0; i < results->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        if (!results->GetFieldByIndex(i, &field) || !field)
            continue;
        const std::string line = csv ? Csv(field->GetName()) + "," + Csv(field->GetValue())
                                     : TRV_FormatString("%-16s %s", text(field->GetName()).c_str(),
                                                        text(field->GetValue()).c_str());
        if (!WriteString(line))
            return 0;
    }
    return WriteString("");
}

int TRV_SearchExporterSmr::ExportResultsText(TRV_SearchReport* report, uint32_t type)
{
    if (type != TRV_REPORT_FORMAT_TEXT && type != TRV_REPORT_FORMAT_CSV) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchExporterSmr::ExportResultsText: invalid report format - %lu",
                   static_cast<unsigned long>(type));
        return 0;
    }
    const uint32_t shown = TRV_SearchResultRows::GetShown(report, TRV_SEARCH_SMR_RESULTS);
    if (!shown)
        return 1;
    const bool csv = type == TRV_REPORT_FORMAT_CSV;
    const std::string caption = TRV_SearchResultRows::SummaryCaption(shown, report->GetResultCount());
    if (!csv && (!WriteString(std::string(kRuleLength, '-')) || !WriteString("")))
        return 0;
    if (!WriteString(caption) || !WriteString(""))
        return 0;
    for (const Row& row : ChooseResults(report, TRV_SEARCH_SMR_RESULTS, 0)) {
        const tagTRV_FILE_FIND_RESULT* record = row.Record;
        const std::string time = TRV_SearchResultRows::TimeText(record->ModificationTime, GetDateFormat());
        const std::string line =
            csv ? TRV_FormatString("%s,%" PRIu64 ",%s", Csv(row.Path.c_str()).c_str(), record->Size,
                                   Csv(time.c_str()).c_str())
                : TRV_FormatString("%-48s %-10s %s", TRV_ExportHeader::Plain(ShortPath(row.Path).c_str()).c_str(),
                                   TRV_SearchResultRows::SizeText(record->Size).c_str(), time.c_str());
        if (!WriteString(line))
            return 0;
    }
    return WriteString("");
}

int TRV_SearchExporterSmr::ExportCategoriesText(uint32_t type, const char* caption, uint32_t kind, uint64_t total,
                                                TRV_List<uint64_t>* values)
{
    const bool csv = type == TRV_REPORT_FORMAT_CSV;
    if (type != TRV_REPORT_FORMAT_TEXT && !csv) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchExporterSmr::ExportCategoriesText: invalid report format - %lu",
                   static_cast<unsigned long>(type));
        return 0;
    }
    if (!csv && (!WriteString(std::string(kRuleLength, '-')) || !WriteString("")))
        return 0;
    if (!WriteString(csv ? Csv(caption) : std::string(caption)) || !WriteString(""))
        return 0;
    for (auto* node = values->GetHead(); node; node = node->m_Next) {
        const double share = Share(node->m_Item, total);
        const std::string line =
            csv ? TRV_FormatString("%s,%" PRIu64 ",%.2f", CsvCategory(node->m_Name).c_str(), node->m_Item, share)
                : TRV_FormatString("%-48s %-18s %s", TRV_ExportHeader::Plain(node->m_Name).c_str(),
                                   ValueText(node->m_Item, kind).c_str(), PercentText(share).c_str());
        if (!WriteString(line))
            return 0;
    }
    return WriteString("");
}

// ---- XML

int TRV_SearchExporterSmr::DoExportXml(TRV_SearchReport* report)
{
    return ExportSummaryXml(report) && ExportResultsXml(report) &&
           ExportCharts(report, TRV_SEARCH_SMR_LIMIT, 1,
                        [this](const char* caption, const char*, uint32_t kind, uint64_t total,
                               TRV_List<uint64_t>* values) { return ExportCategoriesXml(caption, kind, total, values); }) &&
           WriteString("</report>");
}

int TRV_SearchExporterSmr::ExportSummaryXml(TRV_SearchReport* report)
{
    const std::string generator = TRV_ExportHeader::GeneratorComment(m_Config);
    if (!WriteString("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") ||
        !WriteString("<!-- " + Xml(generator.c_str()) + " -->") || !WriteString("") || !WriteString("<report>") ||
        !WriteString("") || !WriteString("<summary>") ||
        !WriteString("\t<title>" + Xml(report->GetReportTitle()) + "</title>"))
        return 0;
    TRV_ConfigObj* results = report->GetResults();
    for (uint32_t i = 0; i < results->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        if (!results->GetFieldByIndex(i, &field) || !field)
            continue;
        char value[TRV_MAX_NAME] = {};
        TRV_StrnCpy(value, field->GetValue() ? field->GetValue() : "", sizeof(value));
        const std::string element = TRV_XmlElementName(field->GetName());
        if (!WriteString("\t<" + element + ">" + Xml(value) + "</" + element + ">"))
            return 0;
    }
    return WriteString("</summary>") && WriteString("");
}

int TRV_SearchExporterSmr::ExportResultsXml(TRV_SearchReport* report)
{
    const uint32_t shown = TRV_SearchResultRows::GetShown(report, TRV_SEARCH_SMR_RESULTS);
    if (!shown)
        return 1;
    const std::string caption = TRV_SearchResultRows::SummaryCaption(shown, report->GetResultCount());
    if (!WriteString("<results description='" + Xml(caption.c_str()) + "'>"))
        return 0;
    const int owners = report->GetShowUsers();
    for (const Row& row : ChooseResults(report, TRV_SEARCH_SMR_RESULTS, 0)) {
        const tagTRV_FILE_FIND_RESULT* record = row.Record;
        const std::string time = TRV_SearchResultRows::TimeText(record->ModificationTime, GetDateFormat());
        std::string line;
        if (owners) {
            const char* owner = TRV_SearchResultRows::OwnerName(report, record);
            line = TRV_FormatString("\t<result size='%" PRIu64 "' mdate='%s' owner='%s'>%s</result>", record->Size,
                                    Xml(time.c_str()).c_str(), Xml(owner ? owner : "NA").c_str(),
                                    Xml(row.Path.c_str()).c_str());
        } else {
            line = TRV_FormatString("\t<result size='%" PRIu64 "' mdate='%s'>%s</result>", record->Size,
                                    Xml(time.c_str()).c_str(), Xml(row.Path.c_str()).c_str());
        }
        if (!WriteString(line))
            return 0;
    }
    return WriteString("</results>") && WriteString("");
}

int TRV_SearchExporterSmr::ExportCategoriesXml(const char* caption, uint32_t kind, uint64_t total,
                                               TRV_List<uint64_t>* values)
{
    if (!WriteString("<categories description='" + Xml(caption) + "'>"))
        return 0;
    for (auto* node = values->GetHead(); node; node = node->m_Next) {
        if (!WriteString(TRV_FormatString("\t<category %s='%" PRIu64 "' percent='%.2f'>%s</category>",
                                          kind == TRV_SEARCH_SMR_SPACE ? "disk-space" : "file-count", node->m_Item,
                                          Share(node->m_Item, total), Xml(node->m_Name).c_str())))
            return 0;
    }
    return WriteString("</categories>") && WriteString("");
}

// ---- PDF

int TRV_SearchExporterSmr::DoExportPdf(TRV_SearchReport* report, const char* path)
{
    TRV_PdfDocument document;
    char date[64] = {};
    TRV_GetDateStringEx("-", date, sizeof(date));
    const std::string product =
        TRV_FormatString("%s v%s", m_Config ? m_Config->GetProductName() : "", TRV_HBK_PRODUCT_VERSION);
    document.SetHeaderLeft(report->GetReportTitle());
    document.SetHeaderRight(date);
    document.SetFooterLeft(product.c_str());
    document.SetFooterRight(m_Config ? m_Config->GetProductUrl() : "");
    if (!document.Init(1, report->GetReportTitle(), m_Config ? m_Config->GetProductName() : "",
                       "Disk Space Analysis, Disk Space Usage", m_UserConfig ? m_UserConfig->GetDefaultFont() : "",
                       m_UserConfig ? m_UserConfig->GetCaptionFont() : "")) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot init PDF document.");
        return 0;
    }
    if (!ExportSummary(&document, report) || !ExportResults(&document, report, TRV_SEARCH_SMR_RESULTS))
        return 0;
    document.AddPage();
    // The charts are not folded, and a chart that fails does not stop the
    // document.
    if (!ExportCharts(report, 0, 0,
                      [&](const char* caption, const char*, uint32_t kind, uint64_t, TRV_List<uint64_t>* values) {
                          return AddPieChartPdf(&document, caption, kind, values);
                      }))
        return 0;
    // Saved through a temporary file: a failure leaves an older file as it was.
    if (!document.Save(path)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot save PDF document - %s", path);
        return 0;
    }
    return 1;
}

int TRV_SearchExporterSmr::ExportSummary(TRV_PdfDocument* document, TRV_SearchReport* report)
{
    TRV_PdfTable table(document, report->GetReportTitle(), 1);
    if (!table.OpenHeader(18)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchExporterSmr::ExportSummary: Cannot open PDF table header.");
        return 0;
    }
    if (!table.AddColumn(112, "Property") || !table.AddColumn(360, "Value") || !table.CloseHeader()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchExporterSmr::ExportSummary: Cannot close PDF table header.");
        return 0;
    }
    TRV_ConfigObj* results = report->GetResults();
    for (uint32_t i = 0; i < results->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        if (!results->GetFieldByIndex(i, &field) || !field)
            continue;
        if (!table.OpenRow()) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchExporterSmr::ExportSummary: Cannot open PDF table row.");
            return 0;
        }
        if (!table.AddDataText(field->GetName()) || !table.AddDataText(field->GetValue()) || !table.CloseRow()) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchExporterSmr::ExportSummary: Cannot close PDF table row.");
            return 0;
        }
    }
    if (!table.Close()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchExporterSmr::ExportSummary: Cannot close PDF table.");
        return 0;
    }
    return 1;
}

int TRV_SearchExporterSmr::ExportResults(TRV_PdfDocument* document, TRV_SearchReport* report, uint32_t limit)
{
    const uint32_t shown = TRV_SearchResultRows::GetShown(report, limit);
    if (!shown)
        return 1;
    const std::string caption = TRV_SearchResultRows::SummaryCaption(shown, report->GetResultCount());
    const int owners = report->GetShowUsers();
    TRV_PdfTable table(document, caption.c_str(), 1);
    if (!table.OpenHeader(18)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchExporterSmr::ExportResults: Cannot open PDF table header.");
        return 0;
    }
    if (!table.AddColumn(400, "File Name") || !table.AddColumn(80, "Size") || !table.AddColumn(116, "Last Modified") ||
        (owners && !table.AddColumn(100, "Owner")) || !table.CloseHeader()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchExporterSmr::ExportResults: Cannot close PDF table header.");
        return 0;
    }
    const int filter = m_Reporter && m_Reporter->IsFilterActive();
    for (const Row& row : ChooseResults(report, limit, filter)) {
        const tagTRV_FILE_FIND_RESULT* record = row.Record;
        if (!table.OpenRow()) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchExporterSmr::ExportResults: Cannot open PDF table row.");
            return 0;
        }
        const char* owner = owners ? TRV_SearchResultRows::OwnerName(report, record) : nullptr;
        if (!table.AddDataText(ShortPath(row.Path).c_str()) ||
            !table.AddDataText(TRV_SearchResultRows::SizeText(record->Size).c_str()) ||
            !table.AddDataText(TRV_SearchResultRows::TimeText(record->ModificationTime, GetDateFormat()).c_str()) ||
            (owners && !table.AddDataText(owner ? owner : "NA")) || !table.CloseRow()) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchExporterSmr::ExportResults: Cannot close PDF table row.");
            return 0;
        }
    }
    if (!table.Close()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchExporterSmr::ExportResults: Cannot close PDF table.");
        return 0;
    }
    return 1;
}

int TRV_SearchExporterSmr::AddPieChartPdf(TRV_PdfDocument* document, const char* caption, uint32_t kind,
                                          TRV_List<uint64_t>* values)
{
    if (!values->Count())
        return 1;
    TRV_PdfPieChart chart(document, caption, kind, 0, 75);
    for (auto* node = values->GetHead(); node; node = node->m_Next) {
        if (!node->m_Item)
            continue;
        if (!chart.AddValue(node->m_Name, static_cast<double>(node->m_Item), 0))
            return 0;
    }
    if (!chart.Close()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchExporterSmr::AddPieChartPdf: cannot close PDF pie chart");
        return 0;
    }
    return 1;
}

// ---- XLSX

int TRV_SearchExporterSmr::DoExportXls(TRV_SearchReport* report, const char* path)
{
    TRV_XlsWorkbook workbook;
    uint32_t error = 0;
    if (!workbook.Create(path, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchExporterSmr::DoExport: cannot create Excel workbook file - %s", path);
        return 0;
    }
    workbook.SetProperties(report->GetReportTitle(), report->GetReportTitle(),
                           m_Config ? m_Config->GetProductName() : "", "File Search", "File Search");
    if (!workbook.AddReportFormats(&m_Formats) || !ExportWorkbook(report, &workbook)) {
        workbook.Discard();
        return 0;
    }
    if (!workbook.Close(&error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchExporterSmr::DoExport: cannon close Excel workbook file (ERR:%lu) - %s",
                   static_cast<unsigned long>(error), path);
        return 0;
    }
    return 1;
}

int TRV_SearchExporterSmr::ExportWorkbook(TRV_SearchReport* report, TRV_XlsWorkbook* workbook)
{
    m_Row = 0;
    TRV_XlsWorksheet* sheet = workbook->AddWorksheet(kSheet);
    if (!sheet) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchExporterSmr::AddWorksheet: cannot add worksheet - %s", kSheet);
        return 0;
    }
    char date[64] = {};
    TRV_GetDateStringEx("-", date, sizeof(date));
    sheet->WriteString(0, 1, TRV_FormatString("%s - %s", date, report->GetReportTitle()).c_str(), m_Formats.Title);
    sheet->WriteString(0, 2,
                       TRV_FormatString("Generated By: %s v%s", m_Config ? m_Config->GetProductName() : "",
                                        TRV_HBK_PRODUCT_VERSION)
                           .c_str(),
                       m_Formats.Title);
    m_Row = 2;
    sheet->SetColumn(0, 0, 3);
    sheet->SetColumn(1, 1, 52);
    sheet->SetColumn(2, 3, 24);
    ExportSummaryXls(report, sheet);
    ExportResultsXls(report, sheet, TRV_SEARCH_SMR_RESULTS);
    return ExportCharts(report, TRV_SEARCH_SMR_LIMIT_XLSX, 1,
                        [&](const char* caption, const char* chartName, uint32_t kind, uint64_t total,
                            TRV_List<uint64_t>* values) {
                            return ExportCategoriesXls(workbook, sheet, caption, chartName, kind, total, values);
                        });
}

int TRV_SearchExporterSmr::ExportSummaryXls(TRV_SearchReport* report, TRV_XlsWorksheet* worksheet)
{
    worksheet->WriteString(m_Row, 1, report->GetReportTitle(), m_Formats.Heading);
    m_Row += 2;
    worksheet->WriteString(m_Row, 1, "Status", m_Formats.ColumnTitle);
    worksheet->WriteString(m_Row, 2, "Value", m_Formats.ColumnTitle);
    ++m_Row;
    TRV_ConfigObj* results = report->GetResults();
    for (uint32_t i = 0; i < results->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        if (!results->GetFieldByIndex(i, &field) || !field)
            continue;
        worksheet->WriteString(m_Row, 1, field->GetName(), m_Formats.Text);
        worksheet->WriteString(m_Row, 2, field->GetValue(), m_Formats.Text);
        ++m_Row;
    }
    worksheet->WriteString(m_Row, 1, "File Filter", m_Formats.TextLast);
    worksheet->WriteString(m_Row, 2, m_Reporter && m_Reporter->IsFilterActive() ? "On" : "Off", m_Formats.TextLast);
    m_Row += 2;
    return 1;
}

int TRV_SearchExporterSmr::ExportResultsXls(TRV_SearchReport* report, TRV_XlsWorksheet* worksheet, uint32_t limit)
{
    const uint32_t shown = TRV_SearchResultRows::GetShown(report, limit);
    if (!shown)
        return 1;
    worksheet->WriteString(m_Row, 1, TRV_SearchResultRows::SummaryCaption(shown, report->GetResultCount()).c_str(),
                           m_Formats.Heading);
    m_Row += 2;
    worksheet->WriteString(m_Row, 1, "Name", m_Formats.ColumnTitle);
    worksheet->WriteString(m_Row, 2, "Size", m_Formats.ColumnTitle);
    worksheet->WriteString(m_Row, 3, "Last Modified", m_Formats.ColumnTitle);
    ++m_Row;
    for (const Row& row : ChooseResults(report, limit, 0)) {
        const bool last = row.Index + 1 == shown;
        worksheet->WriteString(m_Row, 1, row.Path.c_str(), last ? m_Formats.TextLast : m_Formats.Text);
        worksheet->WriteNumber(m_Row, 2, static_cast<double>(row.Record->Size),
                               last ? m_Formats.NumberLast : m_Formats.Number);
        worksheet->WriteAbsTime(m_Row, 3, row.Record->ModificationTime, last ? m_Formats.DateLast : m_Formats.Date);
        ++m_Row;
    }
    ++m_Row;
    return 1;
}

int TRV_SearchExporterSmr::ExportCategoriesXls(TRV_XlsWorkbook* workbook, TRV_XlsWorksheet* worksheet,
                                               const char* caption, const char* chartName, uint32_t kind,
                                               uint64_t total, TRV_List<uint64_t>* values)
{
    worksheet->WriteString(m_Row, 1, caption, m_Formats.Heading);
    m_Row += 2;
    worksheet->WriteString(m_Row, 1, chartName, m_Formats.ColumnTitle);
    worksheet->WriteString(m_Row, 2, kind == TRV_SEARCH_SMR_SPACE ? "Disk Space" : "File Count",
                           m_Formats.ColumnTitle);
    worksheet->WriteString(m_Row, 3, "Percent", m_Formats.ColumnTitle);
    ++m_Row;
    const uint32_t first = m_Row;
    for (auto* node = values->GetHead(); node; node = node->m_Next) {
        const bool last = node->m_Next == nullptr;
        worksheet->WriteString(m_Row, 1, node->m_Name, last ? m_Formats.TextLast : m_Formats.Text);
        worksheet->WriteNumber(m_Row, 2, static_cast<double>(node->m_Item),
                               last ? m_Formats.NumberLast : m_Formats.Number);
        worksheet->WriteNumber(m_Row, 3, Share(node->m_Item, total), last ? m_Formats.DecimalLast : m_Formats.Decimal);
        ++m_Row;
    }
    const uint32_t lastRow = m_Row - 1;
    if (values->Count() >= 2) {
        TRV_XlsChart* chart = workbook->AddPieChart();
        if (!chart)
            return 0;
        chart->SetTitle(caption);
        if (!chart->AddSeries(kSheet, first, lastRow, 1, 3, caption))
            return 0;
        chart->SetStyle(10);
        if (!worksheet->InsertChart(lastRow + 2, 1, chart, 0, 0, 1.49, 1.112))
            return 0;
        m_Row = lastRow + 19;
    } else {
        m_Row = lastRow + 2;
    }
    return 1;
}
