#include "docs/TRV_XlsWorksheet.h"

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
    return m_Workbook->Check(TRV_Xlsx().worksheet_set_column(Sheet(m_Worksheet), first, last, width, nullptr));
}

int TRV_XlsWorksheet::WriteString(uint32_t row, uint16_t column, const char* text, TRV_XlsFormat* format)
{
    std::string cell = TRV_Utf8EscapeForMarkup(text);
    if (TRV_Utf8Length(cell) > TRV_XLS_MAX_STRING) {
        cell.resize(TRV_Utf8PrefixBytes(cell, TRV_XLS_MAX_STRING - 1));
        cell += kCutMarker;
    }
    // An empty string cell is refused by the library; an empty cell keeps
    // the format.
    if (cell.empty())
        return WriteBlank(row, column, format);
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
    if (absTime == 0)
        return WriteString(row, column, TRV_UNKNOWN_TIME_TEXT, format);
    if (!TRV_ConvertAbsTime(absTime, &date, &time) || date.Year < 1900 || date.Year > 9999)
        return WriteBlank(row, column, format);
    lxw_datetime value = {date.Year, date.Month, date.Day, time.Hour, time.Minute, static_cast<double>(time.Second)};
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
    return m_Workbook->Check(TRV_Xlsx().worksheet_insert_chart_opt(Sheet(m_Worksheet), row, column,
                                                        static_cast<lxw_chart*>(chart->GetHandle()), &options));
}
