// A PDF report document: pages with a running header and footer, onto which
// TRV_PdfTable, TRV_PdfStatusFrame and TRV_PdfPieChart draw one block after
// the other, flowing onto new pages. Text is UTF-8, drawn with TrueType
// fonts found by name among the installed font files (DejaVu Sans when a
// name is not installed). The document is built in memory and written only
// by Save. Owned by the writer that builds it; one thread at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/TRV_Object.h"

class TRV_PdfCanvas;

class TRV_PdfDocument : public TRV_Object {
public:
    TRV_PdfDocument();
    TRV_PdfDocument(const TRV_PdfDocument&) = delete;
    TRV_PdfDocument& operator=(const TRV_PdfDocument&) = delete;
    ~TRV_PdfDocument() override;

    // Texts repeated in the header and footer bands of every page.
    void SetHeaderLeft(const char* text);
    void SetHeaderRight(const char* text);
    void SetFooterLeft(const char* text);
    void SetFooterRight(const char* text);

    // Makes the document: layout 0 portrait A4, any other value landscape
    // A4; the title, creator and keywords go into the document information;
    // the two font names choose the text font and the caption font (a bold
    // face of the caption font's family where one is installed). A name may
    // also be the path of a TrueType file. 1, or 0 when the document or its
    // fonts cannot be made or it was made already.
    int Init(uint32_t layout, const char* title, const char* creator, const char* keywords,
             const char* fontName, const char* captionFontName);
    int IsInitialized() const;

    // Starts a new page for the next block. 1 or 0.
    int AddPage();
    // The pages produced so far (0 before the first block).
    uint32_t GetTotalPageCount() const;

    // Writes the document to the path (a temporary file in the same
    // directory renamed over it, so a failure leaves any old file as it
    // was). 1, or 0 with an error number when error is not null.
    int Save(const char* path, uint32_t* error = nullptr);

    // The drawing state for the block classes of the platform layer; null
    // before Init.
    TRV_PdfCanvas* GetCanvas();

private:
    std::unique_ptr<TRV_PdfCanvas> m_Canvas;
    std::string m_HeaderLeft;
    std::string m_HeaderRight;
    std::string m_FooterLeft;
    std::string m_FooterRight;
};

// The width in points of a table column holding date-times written in a
// date format code (TRV_Time.h, the "ReportsDateFormat" setting).
uint32_t TRV_GetPdfDateColWidth(uint32_t dateFormat);
