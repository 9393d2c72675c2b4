/*
 * Forwards each setting straight to the libxlsxwriter format behind an untyped handle. The setters
 * return nothing and record no error in the workbook.
 */
#include "docs/TRV_XlsFormat.h"

#include "docs/private/TRV_XlsxApi.h"

namespace {

lxw_format* Fmt(void* handle)
{
    return static_cast<lxw_format*>(handle);
}

}  // namespace

TRV_XlsFormat::TRV_XlsFormat(TRV_XlsWorkbook* workbook, void* format) : m_Workbook(workbook), m_Format(format) {}

void TRV_XlsFormat::SetFontColor(uint32_t rgb)
{
    TRV_Xlsx().format_set_font_color(Fmt(m_Format), rgb);
}

void TRV_XlsFormat::SetBold()
{
    TRV_Xlsx().format_set_bold(Fmt(m_Format));
}

void TRV_XlsFormat::SetFontSize(double size)
{
    TRV_Xlsx().format_set_font_size(Fmt(m_Format), size);
}

void TRV_XlsFormat::SetUnderline(uint8_t style)
{
    TRV_Xlsx().format_set_underline(Fmt(m_Format), style);
}

void TRV_XlsFormat::SetBgColor(uint32_t rgb)
{
    TRV_Xlsx().format_set_bg_color(Fmt(m_Format), rgb);
}

// Sets all four sides at once, so a different style for a single side has to be set after this
// call.
void TRV_XlsFormat::SetBorder(uint8_t style)
{
    TRV_Xlsx().format_set_border(Fmt(m_Format), style);
}

// The library uses one number range for horizontal and vertical alignment, so setting both takes
// two calls.
void TRV_XlsFormat::SetAlign(uint8_t alignment)
{
    TRV_Xlsx().format_set_align(Fmt(m_Format), alignment);
}

void TRV_XlsFormat::SetLeft(uint8_t style)
{
    TRV_Xlsx().format_set_left(Fmt(m_Format), style);
}

void TRV_XlsFormat::SetRight(uint8_t style)
{
    TRV_Xlsx().format_set_right(Fmt(m_Format), style);
}

void TRV_XlsFormat::SetBottom(uint8_t style)
{
    TRV_Xlsx().format_set_bottom(Fmt(m_Format), style);
}

void TRV_XlsFormat::SetNumFormat(const char* format)
{
    // A null format leaves the number format as it was, so a cell format that never gets one stays
    // with the library's general format.
    if (format)
        TRV_Xlsx().format_set_num_format(Fmt(m_Format), format);
}
