// TRV_HpdfApi: libharu's functions the PDF canvas calls, taken from the
// library when they are first needed (TRV_Hpdf) rather than linked: a program
// start then neither maps the library nor binds its symbols (most commands
// never write such a file). For libbase's own files; the functions are
// called through the table, never by their own names.
#pragma once

#include <hpdf.h>

#include "platform/TRV_SharedLibrary.h"

#define TRV_HPDF_FUNCTIONS(X)        \
    X(HPDF_AddPage)                  \
    X(HPDF_DictStream_New)           \
    X(HPDF_Dict_Add)                 \
    X(HPDF_Font_TextWidth)           \
    X(HPDF_Free)                     \
    X(HPDF_GetFont)                  \
    X(HPDF_LoadTTFontFromFile)       \
    X(HPDF_New)                      \
    X(HPDF_Page_BeginText)           \
    X(HPDF_Page_ClosePathFillStroke) \
    X(HPDF_Page_EndText)             \
    X(HPDF_Page_Fill)                \
    X(HPDF_Page_LineTo)              \
    X(HPDF_Page_MoveTo)              \
    X(HPDF_Page_Rectangle)           \
    X(HPDF_Page_SetFontAndSize)      \
    X(HPDF_Page_SetHeight)           \
    X(HPDF_Page_SetLineWidth)        \
    X(HPDF_Page_SetRGBFill)          \
    X(HPDF_Page_SetRGBStroke)        \
    X(HPDF_Page_SetWidth)            \
    X(HPDF_Page_Stroke)              \
    X(HPDF_Page_TextOut)             \
    X(HPDF_ReadFromStream)           \
    X(HPDF_ResetError)               \
    X(HPDF_ResetStream)              \
    X(HPDF_SaveToStream)             \
    X(HPDF_SetCompressionMode)       \
    X(HPDF_SetCurrentEncoder)        \
    X(HPDF_SetInfoAttr)              \
    X(HPDF_Stream_Write)             \
    X(HPDF_UseUTFEncodings)

struct TRV_HpdfApi {
    TRV_API_TABLE(TRV_HPDF_FUNCTIONS)
};

// The table, filled at the first call (the library loaded then; when it
// cannot be, that is reported once and the functions fail:
// no document, HPDF_FAILD_TO_ALLOC_MEM).
const TRV_HpdfApi& TRV_Hpdf();
