// TRV_XlsxApi: libxlsxwriter's functions the XLSX writer classes call, taken from the
// library when they are first needed (TRV_Xlsx) rather than linked: a program
// start then neither maps the library nor binds its symbols (most commands
// never write such a file). For libbase's own files; the functions are
// called through the table, never by their own names.
#pragma once

#include <xlsxwriter.h>

#include "platform/TRV_SharedLibrary.h"

#define TRV_XLSX_FUNCTIONS(X)       \
    X(chart_add_series)             \
    X(chart_series_set_categories)  \
    X(chart_series_set_name)        \
    X(chart_series_set_values)      \
    X(chart_set_style)              \
    X(chart_title_set_name)         \
    X(format_set_align)             \
    X(format_set_bg_color)          \
    X(format_set_bold)              \
    X(format_set_border)            \
    X(format_set_bottom)            \
    X(format_set_font_color)        \
    X(format_set_font_size)         \
    X(format_set_left)              \
    X(format_set_num_format)        \
    X(format_set_right)             \
    X(format_set_underline)         \
    X(lxw_strerror)                 \
    X(workbook_add_chart)           \
    X(workbook_add_format)          \
    X(workbook_add_worksheet)       \
    X(workbook_close)               \
    X(workbook_new)                 \
    X(workbook_set_properties)      \
    X(workbook_validate_sheet_name) \
    X(worksheet_insert_chart_opt)   \
    X(worksheet_set_column)         \
    X(worksheet_write_blank)        \
    X(worksheet_write_datetime)     \
    X(worksheet_write_number)       \
    X(worksheet_write_string)

struct TRV_XlsxApi {
    TRV_API_TABLE(TRV_XLSX_FUNCTIONS)
};

// The table, filled at the first call (the library loaded then; when it
// cannot be, that is reported once and the functions fail:
// no workbook, LXW_ERROR_MEMORY_MALLOC_FAILED).
const TRV_XlsxApi& TRV_Xlsx();
