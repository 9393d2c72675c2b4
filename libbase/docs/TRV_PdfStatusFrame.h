// A status frame block of a TRV_PdfDocument: a title band over lines of
// name and value pairs laid out in columns (the summary of a run: times,
// counters, status). The rows are collected and drawn by Close. Built on the
// stack by a writer; one thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/TRV_Object.h"
#include "docs/TRV_PdfStatusRow.h"

class TRV_PdfDocument;

// Flag of the constructor: no outline around the frame.
constexpr uint32_t TRV_PDF_FRAME_NO_OUTLINE = 1;

class TRV_PdfStatusFrame : public TRV_Object {
public:
    TRV_PdfStatusFrame(TRV_PdfDocument* document, const char* title, uint32_t flags);

    // Scales the width of a column (one name and value pair) against an
    // even share of the line; the columns left unscaled share the rest.
    // 1, or 0 for a factor not above 0.
    int SetColumnStretch(uint32_t column, double factor);

    // Appends a line and gives it (owned by the frame). 1 or 0.
    int AddRow(TRV_PdfStatusRow** row);

    // Draws the frame; 1, or 0 when the document fails or the frame was
    // drawn already.
    int Close();

private:
    TRV_PdfDocument* m_Document;
    std::string m_Title;
    uint32_t m_Flags;
    int m_Closed = 0;
    std::vector<double> m_Stretch;
    std::vector<std::unique_ptr<TRV_PdfStatusRow>> m_Rows;
};
