#include "reportdocs/TRV_CatExporter.h"

#include <cinttypes>
#include <cstdio>
#include <vector>

#include "common/TRV_HbkProduct.h"
#include "config/TRV_HbkConfig.h"
#include "core/TRV_Reporter.h"
#include "docs/TRV_PdfDocument.h"
#include "docs/TRV_PdfPieChart.h"
#include "docs/TRV_PdfTable.h"
#include "docs/TRV_XlsChart.h"
#include "docs/TRV_XlsWorkbook.h"
#include "docs/TRV_XlsWorksheet.h"
#include "engine/TRV_ExportCategories.h"
#include "engine/TRV_ExportSink.h"
#include "engine/TRV_HbkFormatWriters.h"
#include "engine/TRV_ReportExportFrame.h"
#include "reportdocs/TRV_ReportDocPage.h"
#include "reports/TRV_ReportFormats.h"
#include "text/TRV_CsvEscape.h"
#include "text/TRV_JsonEscape.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"
#include "xml/TRV_XmlEscape.h"

namespace {

using CategoryList = TRV_List<tagTRV_CLS_CATEGORY*>;

constexpr uint32_t kCatTopCount = 10;

const char* CatName(const tagTRV_CLS_CATEGORY* category)
{
    return category->Name ? category->Name : "";
}

const char* CatProduct(TRV_HbkConfig* config)
{
    const char* product = config ? config->GetProductName() : nullptr;
    return product ? product : "";
}

}  // namespace

TRV_CatExporter::TRV_CatExporter(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, uint32_t valueMode,
                                 uint32_t sortMode, uint32_t totalFiles, uint64_t totalBytes)
    : m_Config(config),
      m_UserConfig(userConfig),
      m_ValueMode(valueMode),
      m_SortMode(sortMode),
      m_TotalFiles(totalFiles),
      m_TotalBytes(totalBytes),
      m_PercentBase(valueMode ? static_cast<double>(totalFiles) : static_cast<double>(totalBytes))
{
    SetObjectValid(1);
}

uint64_t TRV_CatExporter::Value(const tagTRV_CLS_CATEGORY* category) const
{
    return m_ValueMode ? category->Files : category->Space;
}

double TRV_CatExporter::Share(const tagTRV_CLS_CATEGORY* category) const
{
    const uint64_t value = Value(category);
    if (!value || m_PercentBase <= 0)
        return 0;
    return static_cast<double>(value) / m_PercentBase * 100.0;
}

std::string TRV_CatExporter::GeneratorLine() const
{
    return TRV_FormatString("GENERATOR: %s v%s - %s", TRV_HbkGetProductName(m_Config ? m_Config->GetProductType() : 0),
                            TRV_HBK_PRODUCT_VERSION, m_Config ? m_Config->GetProductUrl() : "");
}

int TRV_CatExporter::FillExpCats(tagTRV_CLS_CATEGORY** categories, uint32_t count, CategoryList* list, char* caption,
                                 uint32_t captionSize, int all)
{
    if (!list || (count && !categories))
        return 0;
    const uint32_t shown = all ? count : (count < kCatTopCount ? count : kCatTopCount);
    for (uint32_t i = 0; i < shown; ++i)
        if (!list->AddItemToTail(categories[i]))
            return 0;
    if (caption && captionSize) {
        if (all)
            snprintf(caption, captionSize, "%ld File Categor%s", static_cast<long>(count), count == 1 ? "y" : "ies");
        else
            snprintf(caption, captionSize, "%s%ld File Categor%s", shown < count ? "Top " : "",
                     static_cast<long>(shown), shown == 1 ? "y" : "ies");
    }
    return 1;
}

int TRV_CatExporter::ExportCategories(TRV_CategoryTable* table, const char* title, uint32_t format, const char* path)
{
    using Self = TRV_CatExporter;
    using Writer = TRV_HbkFormatWriter<Self, TRV_CategoryTable*, const char*, const char*>;
    static const Writer kWriters[] = {
        {TRV_REPORT_FORMAT_HTML, TRV_HbkMemberWriter<&Self::ExportCategoriesHtml>},
        {TRV_REPORT_FORMAT_TEXT, TRV_HbkMemberWriter<&Self::ExportCategoriesText>},
        {TRV_REPORT_FORMAT_CSV, TRV_HbkMemberWriter<&Self::ExportCategoriesCsv>},
        {TRV_REPORT_FORMAT_XML, TRV_HbkMemberWriter<&Self::ExportCategoriesXml>},
        {TRV_REPORT_FORMAT_PDF, TRV_HbkMemberWriter<&Self::ExportCategoriesPdf>},
        {TRV_REPORT_FORMAT_XLSX, TRV_HbkMemberWriter<&Self::ExportCategoriesExcel>},
        {TRV_REPORT_FORMAT_JSON, TRV_HbkMemberWriter<&Self::ExportCategoriesJson>},
    };
    const int written = TRV_HbkRunFormatWriter(kWriters, format, this, table, title, path);
    if (written < 0) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CatExporter::ExportCategories: invalid report format - %" PRIu32, format);
        return 0;
    }
    return written;
}

int TRV_CatExporter::ExportPlain(TRV_CategoryTable* table, const char* title, const char* path, const char* operation,
                                 Writer writer)
{
    if (!path || !*path)
        return 0;
    const std::string allocMessage = TRV_FormatString("TRV_CatExporter::%s: Cannot alloc category list", operation);
    TRV_ExportCategories gathered(table, m_TotalBytes, &TRV_CatExporter::FillExpCats);
    if (!gathered.Gather(m_SortMode, allocMessage.c_str(), 1))
        return 0;
    TRV_ExportSink sink;
    return sink.ExportPlain(path, 0, 0, "TRV_CatExporter", operation, [&] {
        return (this->*writer)(&sink, gathered.GetList(), gathered.GetCaption(), title ? title : "");
    });
}

int TRV_CatExporter::ExportCategoriesText(TRV_CategoryTable* table, const char* title, const char* path)
{
    return ExportPlain(table, title, path, "ExportCategoriesText", &TRV_CatExporter::WriteText);
}

int TRV_CatExporter::ExportCategoriesCsv(TRV_CategoryTable* table, const char* title, const char* path)
{
    return ExportPlain(table, title, path, "ExportCategoriesCsv", &TRV_CatExporter::WriteCsv);
}

int TRV_CatExporter::ExportCategoriesXml(TRV_CategoryTable* table, const char* title, const char* path)
{
    return ExportPlain(table, title, path, "ExportCategoriesXml", &TRV_CatExporter::WriteXml);
}

int TRV_CatExporter::ExportCategoriesJson(TRV_CategoryTable* table, const char* title, const char* path)
{
    return ExportPlain(table, title, path, "ExportCategoriesJson", &TRV_CatExporter::WriteJson);
}

int TRV_CatExporter::ExportCategoriesHtml(TRV_CategoryTable* table, const char* title, const char* path)
{
    return ExportPlain(table, title, path, "ExportCategoriesHtml", &TRV_CatExporter::WriteHtml);
}

int TRV_CatExporter::WriteText(TRV_ExportSink* sink, CategoryList* list, const char* caption, const char* /*title*/)
{
    if (!sink->WriteString(GeneratorLine()) || !sink->WriteString("") || !sink->WriteString(caption) ||
        !sink->WriteString(""))
        return 0;
    for (auto* node = list->GetHead(); node; node = node->m_Next) {
        const tagTRV_CLS_CATEGORY* category = node->m_Item;
        if (!sink->WriteFormat("%s %" PRIu32 " %s %s", CatName(category), category->Files,
                               TRV_ReportDocPage::SizeText(category->Space).c_str(), TRV_ReportDocPage::PercentText(Share(category)).c_str()))
            return 0;
    }
    return 1;
}

int TRV_CatExporter::WriteCsv(TRV_ExportSink* sink, CategoryList* list, const char* caption, const char* /*title*/)
{
    if (!sink->WriteString(TRV_CsvEscape(GeneratorLine().c_str(), m_Separator)) || !sink->WriteString("") ||
        !sink->WriteString(TRV_CsvEscape(caption, m_Separator)) || !sink->WriteString(""))
        return 0;
    for (auto* node = list->GetHead(); node; node = node->m_Next) {
        const tagTRV_CLS_CATEGORY* category = node->m_Item;
        if (!sink->WriteFormat("%s%c%" PRIu32 "%c%" PRIu64 "%c%s",
                               TRV_CsvEscapeText(CatName(category), m_Separator).c_str(), m_Separator,
                               category->Files, m_Separator, category->Space, m_Separator,
                               TRV_CsvEscape(TRV_ReportDocPage::PercentText(Share(category)).c_str(), m_Separator).c_str()))
            return 0;
    }
    return 1;
}

int TRV_CatExporter::WriteXml(TRV_ExportSink* sink, CategoryList* list, const char* /*caption*/,
                              const char* /*title*/)
{
    const std::string comment = TRV_FormatString("%s v%s - %s", CatProduct(m_Config), TRV_HBK_PRODUCT_VERSION,
                                                 m_Config ? m_Config->GetProductUrl() : "");
    if (!sink->WriteString("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") ||
        !sink->WriteFormat("<!-- %s -->", TRV_ReportDocPage::XmlComment(comment).c_str()) || !sink->WriteString("") ||
        !sink->WriteString("<categories>"))
        return 0;
    for (auto* node = list->GetHead(); node; node = node->m_Next) {
        const tagTRV_CLS_CATEGORY* category = node->m_Item;
        const double share = category->Space && m_TotalBytes
                                 ? static_cast<double>(category->Space) / static_cast<double>(m_TotalBytes) * 100.0
                                 : 0.0;
        if (!sink->WriteString("\t<category>") ||
            !sink->WriteFormat("\t\t<name>%s</name>", TRV_FormatXmlString(CatName(category)).c_str()) ||
            !sink->WriteFormat("\t\t<disk-space>%" PRIu64 "</disk-space>", category->Space) ||
            !sink->WriteFormat("\t\t<files>%" PRIu32 "</files>", category->Files) ||
            !sink->WriteFormat("\t\t<percent>%.2f</percent>", share) || !sink->WriteString("\t</category>"))
            return 0;
    }
    return sink->WriteString("</categories>");
}

int TRV_CatExporter::WriteJson(TRV_ExportSink* sink, CategoryList* list, const char* /*caption*/, const char* title)
{
    char date[64] = {};
    TRV_GetDateStringEx("-", date, sizeof(date));
    tagTRV_TIME now{};
    TRV_GetCurrentTime(&now);
    if (!sink->WriteString("{") || !sink->WriteFormat("\t\"title\": \"%s\",", TRV_FormatJsonValue(title).c_str()) ||
        !sink->WriteFormat("\t\"generator\": \"%s v%s\",", TRV_FormatJsonValue(CatProduct(m_Config)).c_str(),
                           TRV_HBK_PRODUCT_VERSION) ||
        !sink->WriteFormat("\t\"report_date\": \"%s\",", date) ||
        !sink->WriteFormat("\t\"report_time\": \"%02u:%02u:%02u\",", now.Hour, now.Minute, now.Second) ||
        !sink->WriteString("\t\"categories\": ["))
        return 0;
    for (auto* node = list->GetHead(); node; node = node->m_Next) {
        const tagTRV_CLS_CATEGORY* category = node->m_Item;
        if (!sink->WriteString("\t\t{") ||
            !sink->WriteFormat("\t\t\t\"name\": \"%s\",", TRV_FormatJsonValue(CatName(category)).c_str()) ||
            !sink->WriteFormat("\t\t\t\"files\": \"%" PRIu32 "\",", category->Files) ||
            !sink->WriteFormat("\t\t\t\"size\": \"%" PRIu64 " Bytes\"", category->Space) ||
            !sink->WriteFormat("\t\t}%s", node->m_Next ? "," : ""))
            return 0;
    }
    return sink->WriteString("\t]") && sink->WriteString("}") ? 1 : 0;
}

int TRV_CatExporter::WriteHtml(TRV_ExportSink* sink, CategoryList* list, const char* caption, const char* title)
{
    static const std::vector<std::string> kRules = {
        "body { margin: 0; padding: 0; background-color: #FFFFFF; font-family: verdana, arial; font-size: 0.75em; }",
        "td { font-size: 12px; }",
        "th { font-size: 12px; }",
        "a { color: #305070; font-weight: bold;}",
        "div.caption { width: 980px; font-size: 1.1em; font-weight: bold; margin-top: 30px; margin-bottom: 20px;}",
        "table.groups { width: 980px; border: 1px solid #c0c0c0; background: #f0f0f0; margin-bottom: 10px;}",
        "table.groups th { padding: 10px 10px; color: #203040; background: #d0e0f0; text-align: left;}",
        "table.groups td { padding: 2px 10px; color: #202020; text-align: left; }",
        "tr.er td { background: #f8f8f8; }",
        "tr.fr td { padding-top: 12px; }",
        "tr.lr td { padding-bottom: 12px; }",
        "div.bar { width: 10px; height: 12px; border: 1px solid #80A0C0; background: #C8D8E8; }",
        "tr.selected { background: #ffffa0;}",
        "div.header { border-bottom: 1px solid #c0c0c0; background: #f0f0f0; padding: 10px; }",
    };
    if (!TRV_ReportDocPage::WriteStyledHead(sink, title, kRules) ||
        !TRV_ReportDocPage::WritePageHeader(sink, m_Config) ||
        !sink->WriteFormat("<div class='caption'>%s</div>", TRV_ReportExportFrame::Html(caption).c_str()) ||
        !sink->WriteString("<table class='groups' border=0 margin=0 padding=0 cellpadding=0 cellspacing=0>") ||
        !sink->WriteString("<tr><th>Category</th><th width='80px'>Files</th><th width='92px'>Space</th>"
                           "<th width='80px'>Percent</th><th width='104px'></th></tr>"))
        return 0;
    size_t row = 0;
    for (auto* node = list->GetHead(); node; node = node->m_Next, ++row) {
        const tagTRV_CLS_CATEGORY* category = node->m_Item;
        const double share = Share(category);
        if (!sink->WriteFormat("<tr%s><td>%s</td><td>%" PRIu32 "</td><td>%s</td><td>%s</td><td><div class='bar' "
                               "style='width: %ldpx;'></div></td></tr>",
                               TRV_ReportDocPage::RowClass(row), TRV_ReportExportFrame::Html(CatName(category)).c_str(),
                               category->Files, TRV_ReportDocPage::SizeText(category->Space).c_str(), TRV_ReportDocPage::PercentText(share).c_str(),
                               static_cast<long>(share)))
            return 0;
    }
    return sink->WriteString("</table>") && TRV_ReportDocPage::WritePageTail(sink) ? 1 : 0;
}

int TRV_CatExporter::ExportCategoriesPdf(TRV_CategoryTable* table, const char* title, const char* path)
{
    if (!path || !*path)
        return 0;
    const char* allocMessage = "TRV_CatExporter::ExportCategoriesPdf: Cannot alloc category list";
    TRV_ExportCategories all(table, m_TotalBytes, &TRV_CatExporter::FillExpCats);
    TRV_ExportCategories top(table, m_TotalBytes, &TRV_CatExporter::FillExpCats);
    if (!all.Gather(m_SortMode, allocMessage, 1) || !top.Gather(m_SortMode, allocMessage, 0))
        return 0;
    const std::string name = title ? title : "";
    TRV_PdfDocument document;
    if (!TRV_ReportExportFrame::SetupPdfDocument(&document, m_Config, m_UserConfig, name.c_str(), "File Categories")) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CatExporter::ExportCategoriesPdf: Cannot init PDF document.");
        return 0;
    }
    if (all.GetList()->Count() &&
        (!ExportCategoriesPdfChart(&document, top.GetList(), (name + " Chart").c_str()) ||
         !ExportCategoriesPdfTable(&document, all.GetList(), (name + " Table").c_str())))
        return 0;
    if (!document.Save(path)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CatExporter::ExportCategoriesPdf: Cannot save PDF document - %s", path);
        return 0;
    }
    return 1;
}

int TRV_CatExporter::ExportCategoriesPdfChart(TRV_PdfDocument* document, CategoryList* list, const char* caption)
{
    TRV_PdfPieChart chart(document, caption, m_ValueMode ? TRV_PDF_CHART_FILES : TRV_PDF_CHART_SPACE, 0, 180);
    for (auto* node = list->GetHead(); node; node = node->m_Next)
        if (Value(node->m_Item) && !chart.AddValue(CatName(node->m_Item), static_cast<double>(Value(node->m_Item)), 0))
            return 0;
    return chart.Close();
}

int TRV_CatExporter::ExportCategoriesPdfTable(TRV_PdfDocument* document, CategoryList* list, const char* caption)
{
    TRV_PdfTable table(document, caption, TRV_PDF_TABLE_REPEAT_HEADER);
    if (!table.OpenHeader(18) || !table.AddColumn(0, "Category") || !table.AddColumn(80, "Files") ||
        !table.AddColumn(80, "Space") || !table.AddColumn(80, "Percent")) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot open PDF table header.");
        return 0;
    }
    if (!table.CloseHeader()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot close PDF table header.");
        return 0;
    }
    for (auto* node = list->GetHead(); node; node = node->m_Next) {
        const tagTRV_CLS_CATEGORY* category = node->m_Item;
        if (!table.OpenRow()) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot open PDF table row.");
            return 0;
        }
        if (!table.AddDataText(CatName(category)) || !table.AddDataString("%" PRIu32, category->Files) ||
            !table.AddDataText(TRV_ReportDocPage::SizeText(category->Space).c_str()) || !table.AddDataProgress(68, Share(category)) ||
            !table.CloseRow()) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CatExporter::ExportCategoriesPdfTable: Cannot close PDF table row.");
            return 0;
        }
    }
    if (!table.Close()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot close PDF table.");
        return 0;
    }
    return 1;
}

int TRV_CatExporter::ExportCategoriesExcel(TRV_CategoryTable* table, const char* title, const char* path)
{
    if (!path || !*path)
        return 0;
    TRV_ExportCategories gathered(table, m_TotalBytes, &TRV_CatExporter::FillExpCats);
    if (!gathered.Gather(m_SortMode, "TRV_CatExporter::ExportCategoriesExcel: Cannot alloc category list", 1))
        return 0;
    TRV_XlsWorkbook workbook;
    uint32_t error = 0;
    if (!workbook.Create(path, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CatExporter::ExportCategoriesExcel: cannot create Excel workbook file - %s",
                   path);
        return 0;
    }
    tagTRV_XLS_REPORT_FORMATS formats{};
    if (!TRV_ReportExportFrame::SetupWorkbook(&workbook, &formats, m_Config, "File Categories Report",
                                              "File Categories Report"))
        return 0;  // the workbook is discarded: nothing reaches the path
    const char* sheetName = "File Categories";
    TRV_XlsWorksheet* sheet = workbook.AddWorksheet(sheetName);
    if (!sheet) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CatExporter::AddWorksheet: cannot add worksheet - %s", sheetName);
        return 0;
    }
    uint32_t row = 0;
    int ok = TRV_ReportExportFrame::WriteSheetHeader(sheet, &formats, m_Config, title ? title : "", 3, &row) &&
             sheet->SetColumn(0, 0, 3) && sheet->SetColumn(1, 1, 40) && sheet->SetColumn(2, 4, 20) &&
             sheet->WriteString(2, 1, title ? title : "", formats.Heading) &&
             sheet->WriteString(4, 1, "Category", formats.ColumnTitle) &&
             sheet->WriteString(4, 2, "Files", formats.ColumnTitle) &&
             sheet->WriteString(4, 3, "Size", formats.ColumnTitle) &&
             sheet->WriteString(4, 4, "Percent", formats.ColumnTitle);
    row = 5;
    for (auto* node = gathered.GetList()->GetHead(); ok && node; node = node->m_Next, ++row) {
        const tagTRV_CLS_CATEGORY* category = node->m_Item;
        const bool last = !node->m_Next;
        ok = sheet->WriteString(row, 1, CatName(category), last ? formats.TextLast : formats.Text) &&
             sheet->WriteNumber(row, 2, category->Files, last ? formats.NumberLast : formats.Number) &&
             sheet->WriteNumber(row, 3, static_cast<double>(category->Space),
                                last ? formats.NumberLast : formats.Number) &&
             sheet->WriteNumber(row, 4, Share(category), last ? formats.DecimalLast : formats.Decimal);
    }
    const uint32_t count = gathered.GetList()->Count();
    if (ok && count >= 2) {
        // A pie of the file counts (column C) of the data rows.
        TRV_XlsChart* chart = workbook.AddPieChart();
        ok = chart != nullptr;
        if (ok) {
            chart->SetTitle(title ? title : "");
            chart->SetStyle(10);
            ok = chart->AddSeries(sheetName, 5, 5 + count - 1, 1, 2, title ? title : "") &&
                 sheet->InsertChart(5 + count - 1 + 3, 1, chart, 0, 0, 1.5, 1.4);
        }
    }
    if (!ok)
        return 0;
    if (!workbook.Close(&error)) {
        TRV_REPORT(TRV_LEVEL_ERROR,
                   "TRV_CatExporter::ExportCategoriesExcel: cannot close Excel workbook file (ERR:%" PRIu32 ") - %s",
                   error, path);
        return 0;
    }
    return 1;
}
