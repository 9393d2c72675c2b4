#include "docs/TRV_XlsFormat.h"

#include <xlsxwriter.h>

namespace {

lxw_format* Fmt(void* handle)
{
    return static_cast<lxw_format*>(handle);
}

}  // namespace

TRV_XlsFormat::TRV_XlsFormat(TRV_XlsWorkbook* workbook, void* format) : m_Workbook(workbook), m_Format(format) {}

void TRV_XlsFormat::SetFontColor(uint32_t rgb)
{
    format_set_font_color(Fmt(m_Format), rgb);
}

void TRV_XlsFormat::SetBold()
{
    format_set_bold(Fmt(m_Format));
}

void TRV_XlsFormat::SetFontSize(double size)
{
    format_set_font_size(Fmt(m_Format), size);
}

void TRV_XlsFormat::SetUnderline(uint8_t style)
{
    format_set_underline(Fmt(m_Format), style);
}

void TRV_XlsFormat::SetBgColor(uint32_t rgb)
{
    format_set_bg_color(Fmt(m_Format), rgb);
}

void TRV_XlsFormat::SetBorder(uint8_t style)
{
    format_set_border(Fmt(m_Format), style);
}

void TRV_XlsFormat::SetAlign(uint8_t alignment)
{
    format_set_align(Fmt(m_Format), alignment);
}

void TRV_XlsFormat::SetLeft(uint8_t style)
{
    format_set_left(Fmt(m_Format), style);
}

void TRV_XlsFormat::SetRight(uint8_t style)
{
    format_set_right(Fmt(m_Format), style);
}

void TRV_XlsFormat::SetBottom(uint8_t style)
{
    format_set_bottom(Fmt(m_Format), style);
}

void TRV_XlsFormat::SetNumFormat(const char* format)
{
    if (format)
        format_set_num_format(Fmt(m_Format), format);
}
