// A chart of a TRV_XlsWorkbook, placed on a worksheet with
// TRV_XlsWorksheet::InsertChart. Made and owned by the workbook.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TRV_XlsWorkbook;

class TRV_XlsChart {
public:
    TRV_XlsChart(TRV_XlsWorkbook* workbook, void* chart);
    void SetTitle(const char* title);
    void SetStyle(uint8_t style);
    // A series whose categories and values are the cells of two columns
    // between two rows of a worksheet named sheetName, named by name. 1 or 0.
    int AddSeries(const char* sheetName, uint32_t firstRow, uint32_t lastRow, uint16_t categoriesColumn,
                  uint16_t valuesColumn, const char* name);
    void* GetHandle() const { return m_Chart; }

private:
    TRV_XlsWorkbook* m_Workbook;
    void* m_Chart;  // lxw_chart
    std::vector<std::unique_ptr<std::string>> m_Texts;  // kept alive until the workbook is written
};
