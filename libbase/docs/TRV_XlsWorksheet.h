// A worksheet of a TRV_XlsWorkbook. Rows and columns count from 0; a null
// format is the default one. Every call gives 1, or 0 with the failure kept
// by the workbook. Made and owned by the workbook.
#pragma once

#include <cstdint>
#include <string>

class TRV_XlsWorkbook;
class TRV_XlsChart;
class TRV_XlsFormat;

// Limits of the file format.
constexpr uint32_t TRV_XLS_MAX_ROWS = 1048576;
constexpr uint32_t TRV_XLS_MAX_COLS = 16384;
constexpr uint32_t TRV_XLS_MAX_STRING = 32767;  // characters of one cell

class TRV_XlsWorksheet {
public:
    TRV_XlsWorksheet(TRV_XlsWorkbook* workbook, void* worksheet, const char* name);
    const char* GetName() const { return m_Name.c_str(); }

    int SetColumn(uint16_t first, uint16_t last, double width);
    int WriteString(uint32_t row, uint16_t column, const char* text, TRV_XlsFormat* format);
    // A text that holds the format's escape of a character ("_x000D_") as
    // it is: its "_" written as "_x005F_", so that it reads back unchanged.
    static std::string EscapeLiteralEscapes(const std::string& text);
    int WriteNumber(uint32_t row, uint16_t column, double number, TRV_XlsFormat* format);
    // A date-time cell of an absolute time (local time); the unknown time 0
    // gives the text TRV_UNKNOWN_TIME_TEXT, a time Excel cannot show (before
    // 1900) an empty cell, both in the format.
    int WriteAbsTime(uint32_t row, uint16_t column, uint64_t absTime, TRV_XlsFormat* format);
    int WriteBlank(uint32_t row, uint16_t column, TRV_XlsFormat* format);
    int InsertChart(uint32_t row, uint16_t column, TRV_XlsChart* chart, int32_t xOffset, int32_t yOffset,
                    double xScale, double yScale);

private:
    TRV_XlsWorkbook* m_Workbook;
    void* m_Worksheet;  // lxw_worksheet
    std::string m_Name;
};

