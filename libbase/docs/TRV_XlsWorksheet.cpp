/*
 * Writes cells, column widths and charts to one libxlsxwriter worksheet, passing results through
 * the workbook's Check so that a refused cell makes the workbook's Close fail. Text is processed,
 * cut and escaped in WriteString, while empty texts and times that cannot be shown as dates end up
 * in WriteBlank.
 */
#include "docs/TRV_XlsWorksheet.h"

#include <cctype>

#include "docs/TRV_XlsChart.h"
#include "docs/TRV_XlsFormat.h"
#include "docs/TRV_XlsWorkbook.h"
#include "docs/private/TRV_XlsxApi.h"
#include "text/TRV_Time.h"
#include "text/TRV_Utf8.h"

namespace {

lxw_worksheet* Sheet(void* handle)
{
    return static_cast<lxw_worksheet*>(handle);
}

// A null format is allowed and reaches the library as null, meaning default formatting.
lxw_format* FormatOf(TRV_XlsFormat* format)
{
    return format ? static_cast<lxw_format*>(format->GetHandle()) : nullptr;
}

const char kCutMarker[] = "\xE2\x80\xA6";

}  // namespace

TRV_XlsWorksheet::TRV_XlsWorksheet(TRV_XlsWorkbook* workbook, void* worksheet, const char* name)
    : m_Workbook(workbook), m_Worksheet(worksheet), m_Name(name ? name : "")
{
}

int TRV_XlsWorksheet::SetColumn(uint16_t first, uint16_t last, double width)
{
    // Both column numbers count from 0 and are included; the null sets no default format for the
    // columns.
    return m_Workbook->Check(TRV_Xlsx().worksheet_set_column(Sheet(m_Worksheet), first, last, width, nullptr));
}

std::string TRV_XlsWorksheet::EscapeLiteralEscapes(const std::string& text)
{
    // The format reads "_xHHHH_" as the character HHHH (the library writes
    // control characters so); such a text that is meant as it is keeps its
    // first "_" as "_x005F_".
    auto isHex = [](char c) { return isxdigit(static_cast<unsigned char>(c)) != 0; };
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '_' && i + 6 < text.size() && text[i + 1] == 'x' && isHex(text[i + 2]) &&
            isHex(text[i + 3]) && isHex(text[i + 4]) && isHex(text[i + 5]) && text[i + 6] == '_') {
            // Only the underscore is consumed, so "_x0041_" becomes "_x005F_x0041_". The closing
            // underscore is examined in its turn and may open another match, as in
            // "_x0041_x0042_".
            out += "_x005F_";
            continue;
        }
        out.push_back(text[i]);
    }
    return out;
}

int TRV_XlsWorksheet::WriteString(uint32_t row, uint16_t column, const char* text, TRV_XlsFormat* format)
{
    std::string cell = TRV_Utf8EscapeForMarkup(text);
    if (TRV_Utf8Length(cell) > TRV_XLS_MAX_STRING) {
        // Cuts on a character boundary and leaves room for the marker, which is three bytes but
        // one character. A text one character over the limit loses two and gains the marker,
        // ending exactly at the limit.
        cell.resize(TRV_Utf8PrefixBytes(cell, TRV_XLS_MAX_STRING - 1));
        cell += kCutMarker;
    }
    // An empty string cell is refused by the library; an empty cell keeps
    // the format.
    if (cell.empty())
        return WriteBlank(row, column, format);
    // Comes after the cut, so that the cut cannot split an inserted "_x005F_".
    cell = EscapeLiteralEscapes(cell);
    return m_Workbook->Check(TRV_Xlsx().worksheet_write_string(Sheet(m_Worksheet), row, column, cell.c_str(), FormatOf(format)));
}

int TRV_XlsWorksheet::WriteNumber(uint32_t row, uint16_t column, double number, TRV_XlsFormat* format)
{
    return m_Workbook->Check(TRV_Xlsx().worksheet_write_number(Sheet(m_Worksheet), row, column, number, FormatOf(format)));
}

int TRV_XlsWorksheet::WriteAbsTime(uint32_t row, uint16_t column, uint64_t absTime, TRV_XlsFormat* format)
{
    tagTRV_DATE date{};
    tagTRV_TIME time{};
    // Zero stands for an unknown time and is written as text. A time that cannot be converted, or
    // a year outside 1900 to 9999, gives a blank cell that keeps its format.
    if (absTime == 0)
        return WriteString(row, column, TRV_UNKNOWN_TIME_TEXT, format);
    if (!TRV_ConvertAbsTime(absTime, &date, &time) || date.Year < 1900 || date.Year > 9999)
        return WriteBlank(row, column, format);
    lxw_datetime value = {date.Year, date.Month, date.Day, time.Hour, time.Minute, static_cast<double>(time.Second)};
    // The library stores a date as a plain serial number, so the cell reads as a date only if
    // format carries a date number format.
    return m_Workbook->Check(TRV_Xlsx().worksheet_write_datetime(Sheet(m_Worksheet), row, column, &value, FormatOf(format)));
}

int TRV_XlsWorksheet::WriteBlank(uint32_t row, uint16_t column, TRV_XlsFormat* format)
{
    // Without a format the library skips a blank cell, but still checks
    // the position.
    return m_Workbook->Check(TRV_Xlsx().worksheet_write_blank(Sheet(m_Worksheet), row, column, FormatOf(format)));
}

int TRV_XlsWorksheet::InsertChart(uint32_t row, uint16_t column, TRV_XlsChart* chart, int32_t xOffset,
                                  int32_t yOffset, double xScale, double yScale)
{
    if (!chart)
        return m_Workbook->Check(LXW_ERROR_NULL_PARAMETER_IGNORED);
    lxw_chart_options options{};
    options.x_offset = xOffset;
    options.y_offset = yOffset;
    options.x_scale = xScale;
    options.y_scale = yScale;
    // The library refuses a chart without a series and one that is already inserted, so AddSeries
    // has to come first and each chart can be placed once.
    return m_Workbook->Check(TRV_Xlsx().worksheet_insert_chart_opt(Sheet(m_Worksheet), row, column,
                                                        static_cast<lxw_chart*>(chart->GetHandle()), &options));
}
