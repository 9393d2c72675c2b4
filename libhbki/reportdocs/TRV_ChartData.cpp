/*
 * Collects named amounts in a value list, turns them into percentages of a running total and
 * writes them as a report in one of seven formats. A caller adds values, then has them sorted,
 * weighed and folded into "Other", and last saves them through a table that picks the writer by
 * format number. HTML, text, CSV, XML and JSON share one path through an export sink, while PDF
 * and XLSX build their own document objects. The writers read the value list only; the display
 * list is a separate set of copies that does not affect a saved report. Both lists hold owned
 * records, which have to be deleted by hand before a list is cleared.
 */
#include "reportdocs/TRV_ChartData.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <new>
#include <vector>

#include "common/TRV_HbkProduct.h"
#include "config/TRV_HbkConfig.h"
#include "core/TRV_Reporter.h"
#include "docs/TRV_PdfDocument.h"
#include "docs/TRV_PdfTable.h"
#include "docs/TRV_XlsWorkbook.h"
#include "docs/TRV_XlsWorksheet.h"
#include "engine/TRV_ExportSink.h"
#include "engine/TRV_HbkFormatWriters.h"
#include "engine/TRV_ReportExportFrame.h"
#include "reportdocs/TRV_ReportDocPage.h"
#include "reports/TRV_ReportFormats.h"
#include "text/TRV_CsvEscape.h"
#include "text/TRV_JsonEscape.h"
#include "text/TRV_String.h"
#include "xml/TRV_XmlEscape.h"

namespace {

using ChartValueList = TRV_List<tagTRV_CHART_VALUE*>;

// Deletes the records and then empties the list. The list's Clear drops its nodes but not the
// records they point to, which is also what lets SortValueList clear the list and put the same
// records back.
void FreeValues(ChartValueList* list)
{
    for (auto* node = list->GetHead(); node; node = node->m_Next)
        delete node->m_Item;
    list->Clear();
}

// Turns a null configuration or a null product name into an empty string, because the result goes
// straight into %s formatting and text escaping.
const char* ChartProduct(TRV_HbkConfig* config)
{
    const char* product = config ? config->GetProductName() : nullptr;
    return product ? product : "";
}

}  // namespace

TRV_ChartData::TRV_ChartData()
{
    SetObjectValid(1);
}

// The lists do not delete their records themselves, so without this call the values and the
// display copies would leak.
TRV_ChartData::~TRV_ChartData()
{
    ClearAll();
}

// The copy is bounded by the size of the member buffer, and a null name is stored as an empty one.
// SetTitle and SetFooter work the same way.
void TRV_ChartData::SetName(const char* name)
{
    TRV_StrnCpy(m_Name, name ? name : "", sizeof(m_Name));
}

void TRV_ChartData::SetTitle(const char* title)
{
    TRV_StrnCpy(m_Title, title ? title : "", sizeof(m_Title));
}

void TRV_ChartData::SetFooter(const char* footer)
{
    TRV_StrnCpy(m_Footer, footer ? footer : "", sizeof(m_Footer));
}

// Appends one value and adds it to the running total. The percent passed in is stored as given and
// stays until CalcChartData computes it anew, so a report saved without that call shows the
// caller's figure. On failure 0 is returned, and both the list and the total are as before.
int TRV_ChartData::AddValue(const char* name, uint64_t value, double percent)
{
    auto* record = new (std::nothrow) tagTRV_CHART_VALUE{};
    if (!record) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ChartData::AddValue: cannot alloc chart value");
        return 0;
    }
    // The name is shortened to fit the record, and a null name becomes an empty one. The list
    // entry is then keyed by the shortened text, not by the name passed in.
    TRV_BuildShortName(name ? name : "", TRV_CHART_NAME_LENGTH, record->Name, sizeof(record->Name));
    record->Value = value;
    record->Percent = percent;
    // From a successful add on, the list owns the record; until then it has to be deleted here.
    if (!m_ValueList.AddItemToTail(record, record->Name)) {
        delete record;
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ChartData::AddValue: Cannot add chart value to the list");
        return 0;
    }
    // Counted only once the record is in the list, so that a failed add does not lower the other
    // values' shares.
    m_Total += value;
    return 1;
}

// Orders the values from largest to smallest by sorting a vector of the record pointers and then
// refilling the list. The records themselves are neither copied nor moved, so pointers to them
// stay valid, but list nodes held from before do not.
int TRV_ChartData::SortValueList()
{
    if (m_ValueList.Count() < 2)
        return 1;
    std::vector<tagTRV_CHART_VALUE*> values;
    values.reserve(m_ValueList.Count());
    for (auto* node = m_ValueList.GetHead(); node; node = node->m_Next)
        values.push_back(node->m_Item);
    // A stable sort keeps equal values in the order they were added, so the same input gives the
    // same report.
    std::stable_sort(values.begin(), values.end(),
                     [](const tagTRV_CHART_VALUE* a, const tagTRV_CHART_VALUE* b) { return a->Value > b->Value; });
    m_ValueList.Clear();
    for (tagTRV_CHART_VALUE* value : values) {
        if (!m_ValueList.AddItemToTail(value)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot add value to the display list");
            delete value;
            return 0;
        }
    }
    return 1;
}

// Computes the percentages and folds what lies beyond the first maxCount values into one "Other"
// entry, so the list can end up with maxCount + 1 entries. With 50, 30, 15 and 5 and a maxCount of
// 2 it becomes 50, 30 and Other 20, at 50, 30 and 20 percent. The folded records are deleted, so
// this cannot be undone. Without sort, the entries folded are the last in list order, whatever
// their size.
int TRV_ChartData::CalcChartData(uint32_t maxCount, int sort)
{
    if (m_ValueList.Count() == 0)
        return 1;
    if (sort && m_ValueList.Count() >= 2 && !SortValueList())
        return 0;
    // Has to run before the folding, which adds up the percentages set here. A total of 0 gives 0
    // percent instead of a division by zero.
    for (auto* node = m_ValueList.GetHead(); node; node = node->m_Next)
        node->m_Item->Percent =
            m_Total ? static_cast<double>(node->m_Item->Value) / static_cast<double>(m_Total) * 100.0 : 0.0;
    if (maxCount >= m_ValueList.Count())
        return 1;
    uint64_t otherValue = 0;
    double otherPercent = 0;
    while (m_ValueList.Count() > maxCount) {
        tagTRV_CHART_VALUE* tail = nullptr;
        // The record is fetched before its node is removed, because removing the node does not
        // delete the record and would leave no way to reach it.
        m_ValueList.GetTailItem(&tail);
        otherValue += tail->Value;
        otherPercent += tail->Percent;
        m_ValueList.DeleteTailItem();
        delete tail;
    }
    // When only zero values were folded they simply disappear, and no empty "Other" entry is
    // added.
    if (otherValue == 0)
        return 1;
    // The folded values are still part of the total: "Other" stands for
    // them without counting them twice.
    const uint64_t total = m_Total;
    // AddValue keeps the summed percent as it is, but it also adds otherValue to the total, which
    // is why the total is put back afterwards. In the example above it would otherwise grow from
    // 100 to 120.
    const int added = AddValue("Other", otherValue, otherPercent);
    m_Total = total;
    return added;
}

// Adds a copy, so that the display list and the value list each own their records. Sharing them
// would delete a record twice when both lists are cleared.
int TRV_ChartData::AppendDisplay(const tagTRV_CHART_VALUE& value)
{
    auto* copy = new (std::nothrow) tagTRV_CHART_VALUE(value);
    if (!copy) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot alloc %ld bytes of memory", static_cast<long>(sizeof(value)));
        return 0;
    }
    if (!m_DisplayList.AddItemToTail(copy, copy->Name)) {
        delete copy;
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot add value to the display list");
        return 0;
    }
    return 1;
}

// Rebuilds the display list from the first count non-zero values and sums the remaining ones into
// an "Other (n)" entry, leaving the value list unchanged. The values are taken in list order, so
// the list must already be sorted if the largest are wanted. A failed copy returns 0 and leaves
// the entries made so far.
int TRV_ChartData::InitDisplayList(uint32_t count)
{
    ClearDisplayList();
    uint32_t nonZero = 0;
    for (auto* node = m_ValueList.GetHead(); node; node = node->m_Next)
        if (node->m_Item->Value)
            ++nonZero;
    // A single leftover value is shown under its own name, since an "Other (1)" entry would take
    // the same room. With count 10, 11 non-zero values are all shown, while 12 give ten and "Other
    // (2)". The 64-bit sum keeps count + 1 from wrapping to 0 at the largest count.
    const uint64_t limit = nonZero == static_cast<uint64_t>(count) + 1 ? static_cast<uint64_t>(count) + 1 : count;
    uint64_t taken = 0;
    auto* node = m_ValueList.GetHead();
    for (; node && taken < limit; node = node->m_Next) {
        // Zero values are skipped without using up a place, here and in the folding loop below.
        if (!node->m_Item->Value)
            continue;
        if (!AppendDisplay(*node->m_Item))
            return 0;
        ++taken;
    }
    tagTRV_CHART_VALUE other{};
    long folded = 0;
    // Goes on from the node where the first loop stopped, so no value is both shown and folded.
    for (; node; node = node->m_Next) {
        if (!node->m_Item->Value)
            continue;
        ++folded;
        other.Value += node->m_Item->Value;
        other.Percent += node->m_Item->Percent;
    }
    if (other.Value == 0)
        return 1;
    snprintf(other.Name, sizeof(other.Name), "Other (%ld)", folded);
    return AppendDisplay(other);
}

// Copies the whole value list, zero values included, unlike the variant with a count.
int TRV_ChartData::InitDisplayList()
{
    ClearDisplayList();
    for (auto* node = m_ValueList.GetHead(); node; node = node->m_Next)
        if (!AppendDisplay(*node->m_Item))
            return 0;
    return 1;
}

int TRV_ChartData::ClearDisplayList()
{
    FreeValues(&m_DisplayList);
    return 1;
}

// Deletes both lists' records and resets the total, which has to match the now empty list before
// new values are added. The name, title, footer and chart mode are kept.
int TRV_ChartData::ClearAll()
{
    FreeValues(&m_ValueList);
    ClearDisplayList();
    m_Total = 0;
    return 1;
}

// A non-zero chart mode means the values are file counts, printed as plain numbers; mode 0 means
// bytes, printed as a size text.
std::string TRV_ChartData::AmountText(uint64_t amount) const
{
    return m_ChartMode ? TRV_FormatString("%" PRIu64, amount) : TRV_ReportDocPage::SizeText(amount);
}

// Looks the format up in the table and runs the matching writer. The PDF writer is the only one
// that needs the user configuration, so the other entries ignore it.
int TRV_ChartData::SaveReport(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, const char* path,
                              uint32_t format)
{
    using Self = TRV_ChartData;
    using Writer = TRV_HbkFormatWriter<Self, TRV_HbkConfig*, TRV_HbkConfigUser*, const char*>;
    // The lambdas capture nothing and get the object as an argument, so one static table can serve
    // all instances.
    static const Writer kWriters[] = {
        {TRV_REPORT_FORMAT_HTML,
         [](Self* d, TRV_HbkConfig* c, TRV_HbkConfigUser*, const char* p) { return d->SaveReportHtml(c, p); }},
        {TRV_REPORT_FORMAT_TEXT,
         [](Self* d, TRV_HbkConfig* c, TRV_HbkConfigUser*, const char* p) { return d->SaveReportText(c, p); }},
        {TRV_REPORT_FORMAT_CSV,
         [](Self* d, TRV_HbkConfig* c, TRV_HbkConfigUser*, const char* p) { return d->SaveReportCsv(c, p); }},
        {TRV_REPORT_FORMAT_XML,
         [](Self* d, TRV_HbkConfig* c, TRV_HbkConfigUser*, const char* p) { return d->SaveReportXml(c, p); }},
        {TRV_REPORT_FORMAT_PDF,
         [](Self* d, TRV_HbkConfig* c, TRV_HbkConfigUser* u, const char* p) { return d->SaveReportPdf(c, u, p); }},
        {TRV_REPORT_FORMAT_XLSX,
         [](Self* d, TRV_HbkConfig* c, TRV_HbkConfigUser*, const char* p) { return d->SaveReportExcel(c, p); }},
        {TRV_REPORT_FORMAT_JSON,
         [](Self* d, TRV_HbkConfig* c, TRV_HbkConfigUser*, const char* p) { return d->SaveReportJson(c, p); }},
    };
    const int saved = TRV_HbkRunFormatWriter(kWriters, format, this, config, userConfig, path);
    // A negative result means that no table entry has this format. A writer that ran and failed
    // gives 0, which is passed on without this message.
    if (saved < 0) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ChartData::SaveReport: invalid report format - %" PRIu32, format);
        return 0;
    }
    return saved;
}

// Common path of the five sink formats: the body is one of the Write methods, run by the sink's
// ExportPlain, and method is the name handed to it along with the class name. A null or empty path
// gives 0 without a message.
int TRV_ChartData::SavePlain(const char* path, const char* method,
                             int (TRV_ChartData::*body)(TRV_HbkConfig*, TRV_ExportSink*), TRV_HbkConfig* config)
{
    if (!path || !*path)
        return 0;
    TRV_ExportSink sink;
    return sink.ExportPlain(path, 0, 0, "TRV_ChartData", method, [&] { return (this->*body)(config, &sink); });
}

int TRV_ChartData::SaveReportHtml(TRV_HbkConfig* config, const char* path)
{
    return SavePlain(path, "SaveReportHtml", &TRV_ChartData::WriteHtml, config);
}

int TRV_ChartData::SaveReportText(TRV_HbkConfig* config, const char* path)
{
    return SavePlain(path, "SaveReportText", &TRV_ChartData::WriteText, config);
}

int TRV_ChartData::SaveReportCsv(TRV_HbkConfig* config, const char* path)
{
    return SavePlain(path, "SaveReportCsv", &TRV_ChartData::WriteCsv, config);
}

int TRV_ChartData::SaveReportXml(TRV_HbkConfig* config, const char* path)
{
    return SavePlain(path, "SaveReportXml", &TRV_ChartData::WriteXml, config);
}

int TRV_ChartData::SaveReportJson(TRV_HbkConfig* config, const char* path)
{
    return SavePlain(path, "SaveReportJson", &TRV_ChartData::WriteJson, config);
}

// Names are padded to 40 characters but not cut, so a longer one pushes its own amount and percent
// to the right.
int TRV_ChartData::WriteText(TRV_HbkConfig* /*config*/, TRV_ExportSink* sink)
{
    if (!sink->WriteString(m_Title) || !sink->WriteString(""))
        return 0;
    for (auto* node = m_ValueList.GetHead(); node; node = node->m_Next)
        if (!sink->WriteFormat("%-40s - %-12s - %s", node->m_Item->Name, AmountText(node->m_Item->Value).c_str(),
                               TRV_ReportDocPage::PercentText(node->m_Item->Percent).c_str()))
            return 0;
    return 1;
}

// Amounts are written as raw numbers, not as size texts, so that a spreadsheet can calculate with
// them. A value of 1536 at 25 percent ends its line with "1536, 25.000000".
int TRV_ChartData::WriteCsv(TRV_HbkConfig* /*config*/, TRV_ExportSink* sink)
{
    if (!sink->WriteString(TRV_CsvEscapeText(m_Title)) || !sink->WriteString(""))
        return 0;
    for (auto* node = m_ValueList.GetHead(); node; node = node->m_Next)
        if (!sink->WriteFormat("%s, %" PRIu64 ", %.6f", TRV_CsvEscapeText(node->m_Item->Name).c_str(),
                               node->m_Item->Value, node->m_Item->Percent))
            return 0;
    return 1;
}

int TRV_ChartData::WriteXml(TRV_HbkConfig* /*config*/, TRV_ExportSink* sink)
{
    if (!sink->WriteString("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") ||
        !sink->WriteFormat("<chart title='%s'>", TRV_FormatXmlString(m_Title).c_str()))
        return 0;
    for (auto* node = m_ValueList.GetHead(); node; node = node->m_Next)
        if (!sink->WriteFormat("\t<category value='%" PRIu64 "' percent='%.6f'>%s</category>", node->m_Item->Value,
                               node->m_Item->Percent, TRV_FormatXmlString(node->m_Item->Name).c_str()))
            return 0;
    return sink->WriteString("</chart>");
}

// Writes the value and the percent as quoted strings. A reader has to convert them, but no digits
// are lost above 2^53 in readers that keep numbers as doubles. The units field tells whether the
// values are files or bytes.
int TRV_ChartData::WriteJson(TRV_HbkConfig* config, TRV_ExportSink* sink)
{
    if (!sink->WriteString("{") ||
        !sink->WriteFormat("\t\"title\": \"%s\",", TRV_FormatJsonValue(m_Title).c_str()) ||
        !sink->WriteFormat("\t\"generator\": \"%s v%s\",", TRV_FormatJsonValue(ChartProduct(config)).c_str(),
                           TRV_HBK_PRODUCT_VERSION) ||
        !sink->WriteFormat("\t\"units\": \"%s\",", m_ChartMode ? "files" : "bytes") || !sink->WriteString("\t\"data\": ["))
        return 0;
    for (auto* node = m_ValueList.GetHead(); node; node = node->m_Next) {
        if (!sink->WriteString("\t\t{") ||
            !sink->WriteFormat("\t\t\t\"name\": \"%s\",", TRV_FormatJsonValue(node->m_Item->Name).c_str()) ||
            !sink->WriteFormat("\t\t\t\"value\": \"%" PRIu64 "\",", node->m_Item->Value) ||
            !sink->WriteFormat("\t\t\t\"percent\": \"%.3f\"", node->m_Item->Percent) ||
            !sink->WriteFormat("\t\t}%s", node->m_Next ? "," : ""))
            return 0;
    }
    return sink->WriteString("\t]") && sink->WriteString("}") ? 1 : 0;
}

// Writes the page head with its style rules, then the page header. The class names in the rules
// have to match those in WriteHtml's markup, such as categories, caption and bar.
int TRV_ChartData::AddHtmlHeader(TRV_HbkConfig* config, TRV_ExportSink* sink, const char* title)
{
    static const std::vector<std::string> kRules = {
        "body { margin: 0; padding: 0; background-color: #FFFFFF; font-family: verdana, arial; font-size: 0.75em; }",
        "a { color: #305070; font-weight: bold;}",
        "div.caption { width: 800px; text-align: center; font-size: 1.1em; font-weight: bold; margin-top: 30px; "
        "margin-bottom: 20px; margin-left: auto; margin-right: auto; }",
        "table.summary { width: 360px; border: 1px solid #c0c0c0; background: #f0f0f0; margin-bottom: 10px;}",
        "table.summary td { padding: 2px 20px; text-align: left;}",
        "table.categories { width: 800px; border: 1px solid #c0c0c0; background: #f0f0f0; margin-bottom: 10px; "
        "margin-left: auto; margin-right: auto; }",
        "table.categories th { padding: 10px 10px; color: #203040; background: #d0e0f0; text-align: left;}",
        "table.categories td { padding: 2px 10px; color: #202020; text-align: left; }",
        "tr.er td { background: #f8f8f8; }",
        "tr.fr td { padding-top: 12px; }",
        "tr.lr td { padding-bottom: 12px; }",
        "div.bar { width: 10px; height: 12px; border: 1px solid #80A0C0; background: #C8D8E8;}",
        "div.header { border-bottom: 1px solid #c0c0c0; background: #f0f0f0; padding: 10px; }",
    };
    return TRV_ReportDocPage::WriteStyledHead(sink, title, kRules) &&
                   TRV_ReportExportFrame::WritePageHeader(sink, config, 0)
               ? 1
               : 0;
}

// Writes the page from top to bottom: head and page header, caption, the table with its rows, and
// the page tail. The first failed write ends it with 0.
int TRV_ChartData::WriteHtml(TRV_HbkConfig* config, TRV_ExportSink* sink)
{
    const std::string title = TRV_ReportExportFrame::Html(m_Title);
    if (!AddHtmlHeader(config, sink, m_Title) || !sink->WriteFormat("<div class='caption'>%s</div>", title.c_str()) ||
        !sink->WriteString(
            "<table class='categories' border=0 margin=0 padding=0 cellpadding=0 cellspacing=0>") ||
        !sink->WriteFormat("<tr><th>Category</th><th width='100px'>%s</th><th width='100px'>Percent</th>"
                           "<th width='120px'></th></tr>",
                           m_ChartMode ? "File Count" : "Disk Space"))
        return 0;
    size_t row = 0;
    for (auto* node = m_ValueList.GetHead(); node; node = node->m_Next, ++row) {
        const tagTRV_CHART_VALUE* value = node->m_Item;
        // The bar is one pixel wide per percent, with the fraction cut off, so 37.9 percent gives
        // 37px; this inline width overrides the 10px of the style rule. Anything not above 0
        // becomes 0 first, because converting a negative double to an unsigned type is undefined.
        if (!sink->WriteFormat("<tr%s><td>%s</td><td>%s</td><td>%s</td><td><div class='bar' style='width: "
                               "%lupx;'></div></td></tr>",
                               TRV_ReportDocPage::RowClass(row), TRV_ReportExportFrame::Html(value->Name).c_str(),
                               AmountText(value->Value).c_str(), TRV_ReportDocPage::PercentText(value->Percent).c_str(),
                               static_cast<unsigned long>(value->Percent > 0 ? value->Percent : 0)))
            return 0;
    }
    return sink->WriteString("</table>") && TRV_ReportExportFrame::WritePageTail(sink, 0) ? 1 : 0;
}

// Builds the whole document in memory calls first and uses the path only in the final Save, so a
// failure before that leaves an existing file at the path untouched.
int TRV_ChartData::SaveReportPdf(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, const char* path)
{
    if (!path || !*path)
        return 0;
    TRV_PdfDocument document;
    if (!TRV_ReportExportFrame::SetupPdfDocument(&document, config, userConfig, m_Title,
                                                 "Harbrook, Disk Space Analysis, File Classification, Duplicate "
                                                 "Files Finder")) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ChartData::SaveReportPdf: Cannot init PDF document.");
        return 0;
    }
    // The table works on the document through a pointer. Declared after it, the table is destroyed
    // first on each of the early returns.
    TRV_PdfTable table(&document, m_Title, TRV_PDF_TABLE_REPEAT_HEADER);
    if (!table.OpenHeader(18) || !table.AddColumn(0, "Category") ||
        !table.AddColumn(100, m_ChartMode ? "File Count" : "Disk Space") || !table.AddColumn(100, "Percent")) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ChartData::SaveReportPdf: Cannot open PDF table header.");
        return 0;
    }
    if (!table.CloseHeader()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ChartData::SaveReportPdf: Cannot close PDF table header.");
        return 0;
    }
    for (auto* node = m_ValueList.GetHead(); node; node = node->m_Next) {
        if (!table.OpenRow()) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ChartData::SaveReportPdf: Cannot open PDF table row.");
            return 0;
        }
        // The cells have to follow the order of the columns added above: name, amount, percent.
        // The percent is drawn as a progress bar instead of text.
        if (!table.AddDataText(node->m_Item->Name) || !table.AddDataText(AmountText(node->m_Item->Value).c_str()) ||
            !table.AddDataProgress(86, node->m_Item->Percent) || !table.CloseRow()) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ChartData::SaveReportPdf: Cannot close PDF table row.");
            return 0;
        }
    }
    if (!table.Close()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ChartData::SaveReportPdf: Cannot close PDF table.");
        return 0;
    }
    if (!document.Save(path)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ChartData::SaveReportPdf: Cannot save PDF document - %s", path);
        return 0;
    }
    return 1;
}

// Writes one worksheet through a workbook that is created on the path first and completed by
// Close. A null or empty path gives 0 without a message.
int TRV_ChartData::SaveReportExcel(TRV_HbkConfig* config, const char* path)
{
    if (!path || !*path)
        return 0;
    TRV_XlsWorkbook workbook;
    uint32_t error = 0;
    if (!workbook.Create(path, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ChartData::SaveReportExcel: cannot create Excel workbook file - %s", path);
        return 0;
    }
    tagTRV_XLS_REPORT_FORMATS formats{};
    if (!TRV_ReportExportFrame::SetupWorkbook(&workbook, &formats, config, m_Title, "Disk Space Analysis"))
        return 0;  // the workbook is discarded: nothing reaches the path
    const std::string sheetName = TRV_ReportDocPage::SheetName("Chart Data");
    TRV_XlsWorksheet* sheet = workbook.AddWorksheet(sheetName.c_str());
    if (!sheet) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ChartData::AddExcelWorksheet: cannot add worksheet - %s", sheetName.c_str());
        return 0;
    }
    const std::string generated = TRV_FormatString("Generated By: %s v%s", ChartProduct(config), TRV_HBK_PRODUCT_VERSION);
    // Rows and columns count from 0. With r at 2, the title is in row 2, the column headings are
    // in row 4 and the values start in row 5. Column 0 stays empty as a narrow margin.
    uint32_t r = 2;
    // The && chain stops at the first failed write, and ok then also keeps the loop below from
    // writing any rows.
    int ok = sheet->WriteString(0, 1, sheetName.c_str(), formats.Title) &&
             sheet->WriteString(0, 2, TRV_ReportDocPage::Today().c_str(), formats.Title) &&
             sheet->WriteString(0, 3, generated.c_str(), formats.Title) && sheet->SetColumn(0, 0, 3) &&
             sheet->SetColumn(1, 1, 40) && sheet->SetColumn(2, 4, 20) &&
             sheet->WriteString(r, 1, m_Title, formats.Heading) &&
             sheet->WriteString(r + 2, 1, "Category", formats.ColumnTitle) &&
             sheet->WriteBlank(r + 2, 2, formats.ColumnTitle) &&
             sheet->WriteString(r + 2, 3, m_ChartMode ? "File Count" : "Disk Space", formats.ColumnTitle) &&
             sheet->WriteString(r + 2, 4, "Percent", formats.ColumnTitle);
    uint32_t row = r + 3;
    for (auto* node = m_ValueList.GetHead(); ok && node; node = node->m_Next, ++row) {
        // The last value gets its own format, chosen by whether another node follows. Column 2
        // holds no text but is written as a blank so that the row's format runs through without a
        // gap.
        TRV_XlsFormat* format = node->m_Next ? formats.Text : formats.TextLast;
        ok = sheet->WriteString(row, 1, node->m_Item->Name, format) && sheet->WriteBlank(row, 2, format) &&
             sheet->WriteString(row, 3, AmountText(node->m_Item->Value).c_str(), format) &&
             sheet->WriteString(row, 4, TRV_ReportDocPage::PercentText(node->m_Item->Percent).c_str(), format);
    }
    if (!ok)
        return 0;
    if (!workbook.Close(&error)) {
        TRV_REPORT(TRV_LEVEL_ERROR,
                   "TRV_ChartData::SaveReportExcel: cannot close Excel workbook file (ERR:%" PRIu32 ") - %s", error,
                   path);
        return 0;
    }
    return 1;
}
