/*
 * Writes one list of named values as a table or a chart in each report format, with the
 * percentages worked out on the way. The table writers call Shares once for the whole list and
 * then walk the nodes and the share vector in step, so the list must not change in between and the
 * index must advance with the node. The writers need a list, which may be empty. Those that write
 * to a sink return 0 at the first failed write and leave the earlier output in place. WriteJson
 * and CloseJson work together through a JsonState, and CloseJson has to come after the last
 * WriteJson.
 */
#include "engine/TRV_ExportValueSection.h"

#include <cinttypes>
#include <algorithm>
#include <cmath>

#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "docs/TRV_PdfDocument.h"
#include "docs/TRV_PdfPieChart.h"
#include "engine/TRV_ExportHeader.h"
#include "engine/TRV_ExportSink.h"
#include "text/TRV_CsvEscape.h"
#include "text/TRV_JsonEscape.h"
#include "text/TRV_String.h"
#include "xml/TRV_XmlEscape.h"

namespace {

std::string PercentText(double percent)
{
    char text[TRV_MAX_NAME] = {};
    TRV_FormatPercent(percent, text, sizeof(text));
    return text;
}

// Stands in for a null name or caption, which must reach neither a std::string nor a "%s".
const char* Text(const char* text)
{
    return text ? text : "";
}

}  // namespace

// Not rounded, unlike Shares: 1 of 3 gives 33.333..., where Shares gives 33.33 or, for a row that
// receives a missing hundredth, 33.34.
double TRV_ExportValueSection::Share(uint64_t value, uint64_t base)
{
    if (!value || !base)
        return 0.0;
    return static_cast<double>(value) / static_cast<double>(base) * 100.0;
}

std::vector<double> TRV_ExportValueSection::Shares(const std::vector<uint64_t>& values, uint64_t base)
{
    std::vector<double> shares(values.size(), 0.0);
    if (!base)
        return shares;
    // In hundredths of a percent.
    std::vector<long long> units(values.size(), 0);
    std::vector<long double> lost(values.size(), 0.0L);
    long double exactSum = 0.0L;
    long long unitSum = 0;
    for (size_t i = 0; i < values.size(); ++i) {
        // 10000 is 100 percent in hundredths. The product is formed in floating point because a
        // 64-bit integer product would overflow from about 1.8e15 bytes on.
        const long double exact = static_cast<long double>(values[i]) * 10000.0L / static_cast<long double>(base);
        units[i] = static_cast<long long>(std::floor(exact));
        lost[i] = exact - static_cast<long double>(units[i]);
        exactSum += exact;
        unitSum += units[i];
    }
    // Three values of 1 with base 3 are 3333.33 units each: rounded down they add up to 9999, the
    // exact sum rounds to 10000, and so 1 unit is missing. The first row gets it, and the shares
    // are 33.34, 33.33 and 33.33.
    long long missing = std::llround(exactSum) - unitSum;
    std::vector<size_t> order(values.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Sorts row indexes and not the rows, so the shares come back in the order of the values. The
    // sort has to be stable for the earlier row to win a tie.
    std::stable_sort(order.begin(), order.end(), [&lost](size_t a, size_t b) { return lost[a] > lost[b]; });
    for (size_t i = 0; i < order.size() && missing > 0; ++i, --missing) {
        // The order is by loss, so from here on no row has lost anything. Stopping keeps a row
        // with the value 0 at exactly 0.
        if (lost[order[i]] <= 0.0L)
            break;
        ++units[order[i]];
    }
    for (size_t i = 0; i < values.size(); ++i)
        shares[i] = static_cast<double>(units[i]) / 100.0;
    return shares;
}

std::vector<double> TRV_ExportValueSection::Shares(const TRV_List<uint64_t>* values, uint64_t base)
{
    std::vector<uint64_t> items;
    for (auto* node = values ? values->GetHead() : nullptr; node; node = node->m_Next)
        items.push_back(node->m_Item);
    return Shares(items, base);
}

std::string TRV_ExportValueSection::ValueText(uint64_t value, uint32_t kind)
{
    if (kind == TRV_EXPORT_VALUES_SPACE) {
        char text[TRV_MAX_NAME] = {};
        TRV_FormatSize(value, text, sizeof(text));
        return text;
    }
    // The plural starts at 2: "0 File", "1 File", "2 Files".
    return TRV_FormatString("%" PRIu64 " File%s", value, value < 2 ? "" : "s");
}

int TRV_ExportValueSection::WriteHtml(TRV_ExportSink* sink, const char* tableClass, const char* caption,
                                      const char* columnTitle, uint32_t kind, uint64_t base,
                                      const TRV_List<uint64_t>* values)
{
    if (!sink->WriteString(TRV_FormatString("<div class='caption'>%s</div>", TRV_FormatHtmlString(Text(caption)).c_str())) ||
        !sink->WriteString(TRV_FormatString("<table class='%s' border=0 margin=0 padding=0 cellpadding=0 cellspacing=0>",
                                            Text(tableClass))) ||
        !sink->WriteString(TRV_FormatString("<tr><th>%s</th><th width='100px'>%s</th><th width='100px'>Percent</th><th "
                                            "width='104px'></th></tr>",
                                            TRV_FormatHtmlString(Text(columnTitle)).c_str(),
                                            kind == TRV_EXPORT_VALUES_SPACE ? "Disk Space" : "File Count")))
        return 0;
    uint32_t index = 0;
    const std::vector<double> shares = Shares(values, base);
    size_t at = 0;
    for (auto* node = values->GetHead(); node; node = node->m_Next, ++at, ++index) {
        const double share = shares[at];
        // The cast drops the fraction, so 33.34 gives a bar of 33 pixels and a share below 1 a bar
        // of 0. A full share of 100 fits the 104 pixel column.
        if (!sink->WriteString(TRV_FormatString(
                "<tr%s><td>%s</td><td>%s</td><td>%s</td><td><div class='bar' style='width: %ldpx;'></div></td></tr>",
                index % 2 == 0 ? " class='er'" : "", TRV_FormatHtmlString(Text(node->m_Name)).c_str(),
                ValueText(node->m_Item, kind).c_str(), PercentText(share).c_str(), static_cast<long>(share))))
            return 0;
    }
    return sink->WriteString("</table>");
}

int TRV_ExportValueSection::WriteText(TRV_ExportSink* sink, int csv, const char* caption, uint32_t kind,
                                      uint64_t base, const TRV_List<uint64_t>* values,
                                      const tagTRV_EXPORT_TEXT_LAYOUT& layout)
{
    if (!csv && (!sink->WriteString(std::string(layout.RuleLength, '-')) || !sink->WriteString("")))
        return 0;
    if (!sink->WriteString(csv ? TRV_CsvEscapeText(Text(caption), ',') : TRV_ExportHeader::Plain(caption)) ||
        !sink->WriteString(""))
        return 0;
    const std::vector<double> shares = Shares(values, base);
    size_t at = 0;
    for (auto* node = values->GetHead(); node; node = node->m_Next, ++at) {
        const double share = shares[at];
        std::string label = Text(node->m_Name);
        // Runs before the escaping below, which then finds no separator left in the label.
        if (csv && layout.CsvCommasAsBlanks) {
            for (char& c : label) {
                if (c == ',')
                    c = ' ';
            }
        }
        // CSV carries the plain number and text the formatted one. The "*" takes its width from
        // the LabelWidth argument, which must be an int. It is a minimum: a longer label is not
        // cut and pushes the other columns of its line to the right.
        const std::string line =
            csv ? TRV_FormatString("%s,%" PRIu64 ",%.2f", TRV_CsvEscapeText(label.c_str(), ',').c_str(),
                                   node->m_Item, share)
                : TRV_FormatString("%-*s %-18s %s", layout.LabelWidth, TRV_ExportHeader::Plain(label.c_str()).c_str(),
                                   ValueText(node->m_Item, kind).c_str(), PercentText(share).c_str());
        if (!sink->WriteString(line))
            return 0;
    }
    return sink->WriteString("");
}

int TRV_ExportValueSection::WriteXml(TRV_ExportSink* sink, const char* caption, uint32_t kind, uint64_t base,
                                     const TRV_List<uint64_t>* values)
{
    if (!sink->WriteString("<categories description='" + TRV_FormatXmlString(Text(caption)) + "'>"))
        return 0;
    const std::vector<double> shares = Shares(values, base);
    size_t at = 0;
    for (auto* node = values->GetHead(); node; node = node->m_Next, ++at) {
        // The attribute name tells the unit, and the value is the plain byte or file count without
        // formatting.
        if (!sink->WriteString(TRV_FormatString("\t<category %s='%" PRIu64 "' percent='%.2f'>%s</category>",
                                                kind == TRV_EXPORT_VALUES_SPACE ? "disk-space" : "file-count",
                                                node->m_Item, shares[at],
                                                TRV_FormatXmlString(Text(node->m_Name)).c_str())))
            return 0;
    }
    return sink->WriteString("</categories>") && sink->WriteString("");
}

// Leaves its object open after the data array. The closing brace comes from the next call, which
// adds the comma, or from CloseJson, so a caller need not know beforehand which section is the
// last.
int TRV_ExportValueSection::WriteJson(TRV_ExportSink* sink, JsonState* state, const char* caption, uint32_t kind,
                                      uint64_t base, const TRV_List<uint64_t>* values)
{
    if (state->Written && !sink->WriteString("\t\t},"))
        return 0;
    if (!sink->WriteString("\t\t{") ||
        !sink->WriteString("\t\t\t\"title\": \"" + TRV_FormatJsonValue(Text(caption)) + "\",") ||
        !sink->WriteFormat("\t\t\t\"units\": \"%s\",", kind == TRV_EXPORT_VALUES_SPACE ? "bytes" : "files") ||
        !sink->WriteString("\t\t\t\"data\": ["))
        return 0;
    // Counted once the object has been opened, so that the next call or CloseJson closes it. An
    // empty list still gives an object, with an empty data array.
    ++state->Written;
    const std::vector<double> shares = Shares(values, base);
    size_t at = 0;
    for (auto* node = values->GetHead(); node; node = node->m_Next, ++at) {
        if (!sink->WriteString("\t\t\t\t{") ||
            !sink->WriteString("\t\t\t\t\t\"label\": \"" + TRV_FormatJsonValue(Text(node->m_Name)) + "\",") ||
            !sink->WriteFormat("\t\t\t\t\t\"value\": \"%" PRIu64 "\",", node->m_Item) ||
            !sink->WriteFormat("\t\t\t\t\t\"percent\": \"%.2f\"", shares[at]) ||
            !sink->WriteFormat("\t\t\t\t}%s", node->m_Next ? "," : ""))
            return 0;
    }
    return sink->WriteString("\t\t\t]");
}

int TRV_ExportValueSection::CloseJson(TRV_ExportSink* sink, const JsonState* state)
{
    return !state->Written || sink->WriteString("\t\t}");
}

// Passes the values themselves to the chart, not the shares, and so needs no base.
int TRV_ExportValueSection::AddPdfPieChart(TRV_PdfDocument* document, const char* caption, uint32_t kind,
                                           const TRV_List<uint64_t>* values, const char* failMessage)
{
    // Returns before the chart object is made, so an empty list leaves the document untouched and
    // counts as success.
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
        if (failMessage)
            TRV_REPORT(TRV_LEVEL_ERROR, "%s", failMessage);
        return 0;
    }
    return 1;
}

int TRV_ExportValueSection::WriteXls(TRV_XlsWorkbook* workbook, TRV_XlsWorksheet* worksheet, const char* sheetName,
                                     const tagTRV_XLS_REPORT_FORMATS& formats, uint32_t* row, const char* caption,
                                     const char* columnTitle, uint32_t kind, uint64_t base,
                                     const TRV_List<uint64_t>* values, const char* valueTitle)
{
    // Works on a copy, so *row moves only on success. With *row 10 and three values, the caption
    // is in row 10, the titles in 12, the values in 13 to 15, the chart at 17, and the next
    // section starts at 34.
    uint32_t r = *row;
    worksheet->WriteString(r, 1, caption, formats.Heading);
    r += 2;
    worksheet->WriteString(r, 1, columnTitle, formats.ColumnTitle);
    if (!valueTitle)
        valueTitle = kind == TRV_EXPORT_VALUES_SPACE ? "Disk Space" : "File Count";
    worksheet->WriteString(r, 2, valueTitle, formats.ColumnTitle);
    worksheet->WriteString(r, 3, "Percent", formats.ColumnTitle);
    ++r;
    const uint32_t first = r;
    const std::vector<double> shares = Shares(values, base);
    size_t at = 0;
    for (auto* node = values->GetHead(); node; node = node->m_Next, ++at) {
        const bool last = node->m_Next == nullptr;
        worksheet->WriteString(r, 1, node->m_Name, last ? formats.TextLast : formats.Text);
        // A double holds whole numbers exactly up to 2^53; a larger byte count is rounded in the
        // cell.
        worksheet->WriteNumber(r, 2, static_cast<double>(node->m_Item), last ? formats.NumberLast : formats.Number);
        worksheet->WriteNumber(r, 3, shares[at], last ? formats.DecimalLast : formats.Decimal);
        ++r;
    }
    // For an empty list this is the row of the column titles, and the next section still starts
    // two rows below it.
    const uint32_t lastRow = r - 1;
    if (values->Count() >= 2) {
        TRV_XlsChart* chart = workbook->AddPieChart();
        if (!chart)
            return 0;
        chart->SetTitle(caption);
        // The series refers to its cells by sheet name, so sheetName must be the name of this
        // worksheet. Names come from column 1 and slices from the percentages in column 3.
        if (!chart->AddSeries(sheetName, first, lastRow, 1, 3, caption))
            return 0;
        chart->SetStyle(10);
        if (!worksheet->InsertChart(lastRow + 2, 1, chart, 0, 0, 1.49, 1.112))
            return 0;
        *row = lastRow + 19;
    } else {
        *row = lastRow + 2;
    }
    return 1;
}
