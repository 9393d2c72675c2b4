// The drawing state shared by the PDF classes of the platform layer: the
// libharu document, the current page, the two fonts and the vertical cursor,
// with the few drawing primitives tables, status frames and charts need.
// Internal to libbase (it includes hpdf.h): TRV_PdfDocument owns one, and
// the table, frame and chart classes draw through their document's. One
// thread at a time.
//
// Geometry is in PDF points, y growing upwards. Content flows top down from
// Top to Bottom between the page header and footer bands; Y is the top of
// the free space on the current page.
#pragma once

#include <cstdint>
#include <string>

#include <hpdf.h>

class TRV_PdfCanvas {
public:
    TRV_PdfCanvas();
    TRV_PdfCanvas(const TRV_PdfCanvas&) = delete;
    TRV_PdfCanvas& operator=(const TRV_PdfCanvas&) = delete;
    ~TRV_PdfCanvas();

    // Makes the libharu document (A4, landscape when layout is non-zero),
    // sets its information entries and loads both TrueType files with UTF-8
    // encoding. 1, or 0 with the reason reported.
    int Open(uint32_t layout, const char* title, const char* creator, const char* keywords,
             const char* fontFile, const char* captionFontFile);
    int IsOpen() const { return m_Doc != nullptr; }

    // Page texts drawn in the header and footer bands of every new page.
    std::string HeaderLeft;
    std::string HeaderRight;
    std::string FooterLeft;
    std::string FooterRight;

    // Starts a page and draws its bands; the cursor goes to Top. 1 or 0.
    int NewPage();
    // Makes room for a block of the given height: 1 when it fits below the
    // cursor, 2 when a new page was started for it (a block taller than a
    // page starts on a fresh page and runs over the bottom margin), 0 on
    // failure.
    int EnsureSpace(float height);
    // Pages produced so far.
    uint32_t GetPageCount() const { return m_PageCount; }

    // Width of a display text (valid UTF-8) in a font and size.
    float TextWidth(HPDF_Font font, float size, const std::string& text);
    // The display text shortened around "…" in its middle so that it fits
    // the width; a text that fits is given whole.
    std::string FitText(HPDF_Font font, float size, const std::string& text, float width);
    // Draws any text (repaired into display UTF-8) with its baseline at y,
    // fitted into width (0: no limit); right aligned to x + width when
    // alignRight. 1 or 0.
    int DrawText(float x, float y, const char* text, HPDF_Font font, float size, float width,
                 int alignRight = 0);
    int FillRect(float x, float y, float width, float height, uint32_t rgb);
    int StrokeRect(float x, float y, float width, float height, uint32_t rgb, float lineWidth);
    int DrawLine(float x1, float y1, float x2, float y2, uint32_t rgb, float lineWidth);
    // A closed polygon filled with a colour and outlined in white (pie
    // slices).
    int FillPolygon(const float* points, uint32_t count, uint32_t rgb);

    // Writes the document through an atomic replace of the path. 1, or 0
    // with an error number.
    int SaveTo(const char* path, uint32_t* error);

    // Non-zero once libharu reported an error; every later call fails.
    int Failed() const { return m_Error != HPDF_OK; }
    uint32_t GetError() const { return static_cast<uint32_t>(m_Error); }

    HPDF_Doc m_Doc = nullptr;
    HPDF_Page m_Page = nullptr;
    HPDF_Font m_Font = nullptr;
    HPDF_Font m_CaptionFont = nullptr;
    float m_Width = 0;
    float m_Height = 0;
    float m_Left = 0;
    float m_Right = 0;
    float m_Top = 0;
    float m_Bottom = 0;
    float m_Y = 0;

private:
    // Reports a file that could not be written, with the reason.
    static void ReportWriteFailure(const char* path, uint32_t code);

    static void OnError(HPDF_STATUS error, HPDF_STATUS detail, void* data);
    int SetColor(uint32_t rgb, int fill);

    uint32_t m_PageCount = 0;
    HPDF_STATUS m_Error = HPDF_OK;
    HPDF_STATUS m_Detail = HPDF_OK;
};

// Font sizes and line heights of the documents.
constexpr float TRV_PDF_TEXT_SIZE = 8.0f;
constexpr float TRV_PDF_TITLE_SIZE = 11.0f;
constexpr float TRV_PDF_ROW_HEIGHT = 14.0f;
constexpr float TRV_PDF_CELL_PADDING = 3.0f;
constexpr float TRV_PDF_BLOCK_SPACING = 12.0f;
