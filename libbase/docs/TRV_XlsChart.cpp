/*
 * Fills a libxlsxwriter chart through an untyped handle, handing it a title, a style and series
 * that refer to worksheet cells by position. Rejected series are recorded in the owning workbook,
 * which makes its Close fail.
 */
#include "docs/TRV_XlsChart.h"

#include "docs/TRV_XlsWorkbook.h"
#include "docs/private/TRV_XlsxApi.h"
#include "text/TRV_Utf8.h"

TRV_XlsChart::TRV_XlsChart(TRV_XlsWorkbook* workbook, void* chart) : m_Workbook(workbook), m_Chart(chart) {}

void TRV_XlsChart::SetTitle(const char* title)
{
    // Each string sits behind its own unique_ptr, so the pointer given to the library stays valid
    // when m_Texts grows; short strings stored directly in the vector would move.
    m_Texts.push_back(std::make_unique<std::string>(TRV_MakeDisplayUtf8(title)));
    TRV_Xlsx().chart_title_set_name(static_cast<lxw_chart*>(m_Chart), m_Texts.back()->c_str());
}

void TRV_XlsChart::SetStyle(uint8_t style)
{
    TRV_Xlsx().chart_set_style(static_cast<lxw_chart*>(m_Chart), style);
}

int TRV_XlsChart::AddSeries(const char* sheetName, uint32_t firstRow, uint32_t lastRow, uint16_t categoriesColumn,
                            uint16_t valuesColumn, const char* name)
{
    if (!sheetName || firstRow > lastRow || lastRow >= TRV_XLS_MAX_ROWS)
        return m_Workbook->Check(LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE);
    // No range formulas are passed, as the ranges are set below by number. Rows and columns count
    // from 0 and both ends are included: rows 1 to 5 of column 0 are A2:A6.
    lxw_chart_series* series = TRV_Xlsx().chart_add_series(static_cast<lxw_chart*>(m_Chart), nullptr, nullptr);
    if (!series)
        return m_Workbook->Check(LXW_ERROR_MEMORY_MALLOC_FAILED);
    m_Texts.push_back(std::make_unique<std::string>(sheetName));
    const char* sheet = m_Texts.back()->c_str();
    TRV_Xlsx().chart_series_set_categories(series, sheet, firstRow, categoriesColumn, lastRow, categoriesColumn);
    TRV_Xlsx().chart_series_set_values(series, sheet, firstRow, valuesColumn, lastRow, valuesColumn);
    if (name) {
        m_Texts.push_back(std::make_unique<std::string>(TRV_MakeDisplayUtf8(name)));
        TRV_Xlsx().chart_series_set_name(series, m_Texts.back()->c_str());
    }
    return 1;
}
