// A cell format of a TRV_XlsWorkbook, set up by its Set calls before the
// cells that use it are written. Made and owned by the workbook.
#pragma once

#include <cstdint>

class TRV_XlsWorkbook;

// Format settings (the values libxlsxwriter uses).
constexpr uint8_t TRV_XLS_BORDER_THIN = 1;
constexpr uint8_t TRV_XLS_ALIGN_LEFT = 1;
constexpr uint8_t TRV_XLS_UNDERLINE_SINGLE = 1;

class TRV_XlsFormat {
public:
    TRV_XlsFormat(TRV_XlsWorkbook* workbook, void* format);
    void SetFontColor(uint32_t rgb);
    void SetBold();
    void SetFontSize(double size);
    void SetUnderline(uint8_t style);
    void SetBgColor(uint32_t rgb);
    void SetBorder(uint8_t style);
    void SetAlign(uint8_t alignment);
    void SetLeft(uint8_t style);
    void SetRight(uint8_t style);
    void SetBottom(uint8_t style);
    void SetNumFormat(const char* format);
    void* GetHandle() const { return m_Format; }

private:
    TRV_XlsWorkbook* m_Workbook;
    void* m_Format;  // lxw_format
};

