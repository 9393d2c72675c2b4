/*
 * Lays out rows of name and value pairs in shared columns under a title band and draws them in
 * Close. The caller gets each row from AddRow and fills it at any time before Close, which takes
 * the column count from the longest row. Close then computes the widths and draws downwards,
 * lowering the canvas's m_Y row by row and continuing on a new page where needed. The document
 * must outlive the frame and be initialized before Close.
 */
#include "docs/TRV_PdfStatusFrame.h"

#include <algorithm>

#include "docs/private/TRV_PdfCanvas.h"
#include "docs/TRV_PdfDocument.h"

namespace {

constexpr uint32_t kTitleFill = 0xE0E0E0;
constexpr uint32_t kOutline = 0x808080;
constexpr float kTitleBand = 18.0f;
constexpr float kNameShare = 0.42f;

}  // namespace

TRV_PdfStatusFrame::TRV_PdfStatusFrame(TRV_PdfDocument* document, const char* title, uint32_t flags)
    : m_Document(document), m_Title(title ? title : ""), m_Flags(flags)
{
    SetObjectValid(document ? 1 : 0);
}

int TRV_PdfStatusFrame::SetColumnStretch(uint32_t column, double factor)
{
    // Written as a negation so that NaN is refused too. The column bound limits how far the vector
    // can grow.
    if (!(factor > 0) || column > 64)
        return 0;
    // Columns skipped over are filled with 0, which Close reads as unscaled.
    if (m_Stretch.size() <= column)
        m_Stretch.resize(column + 1, 0);
    m_Stretch[column] = factor;
    return 1;
}

int TRV_PdfStatusFrame::AddRow(TRV_PdfStatusRow** row)
{
    if (m_Closed)
        return 0;
    // Rows are allocated singly, so a pointer handed out stays valid while later rows make the
    // vector grow.
    m_Rows.push_back(std::make_unique<TRV_PdfStatusRow>());
    if (row)
        *row = m_Rows.back().get();
    return 1;
}

int TRV_PdfStatusFrame::Close()
{
    TRV_PdfCanvas* canvas = m_Document ? m_Document->GetCanvas() : nullptr;
    if (m_Closed || !canvas)
        return 0;
    m_Closed = 1;

    // Starting at 1 keeps the division below valid for a frame without rows.
    size_t columns = 1;
    for (const auto& row : m_Rows)
        columns = std::max(columns, row->GetFieldCount());
    const float width = canvas->m_Right - canvas->m_Left;
    const float share = width / static_cast<float>(columns);
    std::vector<float> widths(columns, 0);
    float stretched = 0;
    size_t loose = 0;
    for (size_t c = 0; c < columns; ++c) {
        if (c < m_Stretch.size() && m_Stretch[c] > 0) {
            // On a line of 600 points with 3 columns the even share is 200; a factor of 1.5 for
            // the first makes it 300 and leaves 150 for each of the others.
            widths[c] = share * static_cast<float>(m_Stretch[c]);
            stretched += widths[c];
        } else {
            ++loose;
        }
    }
    for (size_t c = 0; c < columns; ++c) {
        if (widths[c] == 0)
            widths[c] = std::max(width - stretched, 0.0f) / static_cast<float>(loose);
    }
    // With all columns scaled there is none to take up the difference, so they are fitted to the
    // line: factors 1 and 3 on 600 points give 300 and 900, then 150 and 450.
    if (loose == 0) {
        for (float& w : widths)
            w *= width / stretched;
    }

    const int outline = (m_Flags & TRV_PDF_FRAME_NO_OUTLINE) == 0;
    // Asks for the title band plus two rows, so that the title does not stand alone at the page
    // bottom.
    if (!canvas->EnsureSpace(kTitleBand + 2 * TRV_PDF_ROW_HEIGHT))
        return 0;
    float segmentTop = canvas->m_Y;
    if (!canvas->FillRect(canvas->m_Left, canvas->m_Y - kTitleBand, width, kTitleBand, kTitleFill) ||
        !canvas->DrawText(canvas->m_Left + TRV_PDF_CELL_PADDING, canvas->m_Y - kTitleBand + 5, m_Title.c_str(),
                          canvas->m_CaptionFont, TRV_PDF_TITLE_SIZE - 1, width - 2 * TRV_PDF_CELL_PADDING))
        return 0;
    canvas->m_Y -= kTitleBand;
    // Outlines from segmentTop down to the current m_Y, both read at the time of the call. Without
    // an outline it reports success, so callers only see real failures.
    auto strokeSegment = [&]() {
        return !outline ||
               canvas->StrokeRect(canvas->m_Left, canvas->m_Y, width, segmentTop - canvas->m_Y, kOutline, 0.6f);
    };
    for (const auto& row : m_Rows) {
        // A frame running over the page bottom is outlined in parts.
        if (canvas->m_Y - TRV_PDF_ROW_HEIGHT < canvas->m_Bottom) {
            // The outline has to come before NewPage, while the canvas is still on the page that
            // holds these rows.
            if (!strokeSegment() || !canvas->NewPage())
                return 0;
            segmentTop = canvas->m_Y;
        }
        const float baseline = canvas->m_Y - TRV_PDF_ROW_HEIGHT + 4.5f;
        float x = canvas->m_Left;
        // A row with fewer fields than columns leaves its remaining columns blank.
        for (size_t c = 0; c < row->GetFieldCount(); ++c) {
            const tagTRV_PDF_STATUS_FIELD* field = row->GetField(c);
            const float nameWidth = widths[c] * kNameShare;
            if (!canvas->DrawText(x + TRV_PDF_CELL_PADDING, baseline, field->Name.c_str(), canvas->m_CaptionFont,
                                  TRV_PDF_TEXT_SIZE, nameWidth - 2 * TRV_PDF_CELL_PADDING) ||
                !canvas->DrawText(x + nameWidth, baseline, field->Value.c_str(), canvas->m_Font, TRV_PDF_TEXT_SIZE,
                                  widths[c] - nameWidth - TRV_PDF_CELL_PADDING))
                return 0;
            x += widths[c];
        }
        canvas->m_Y -= TRV_PDF_ROW_HEIGHT;
    }
    // Done before the last outline, so that the frame's bottom edge keeps a small distance from
    // the last row.
    canvas->m_Y -= 3;
    if (!strokeSegment())
        return 0;
    canvas->m_Y -= TRV_PDF_BLOCK_SPACING;
    return canvas->Failed() ? 0 : 1;
}
