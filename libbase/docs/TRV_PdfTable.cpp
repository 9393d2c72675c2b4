/*
 * Draws a table onto the document's canvas while the caller is still filling it, guarded by one
 * state value that runs New, Header, Ready, then Row and back to Ready for each row, and finally
 * Closed. Column widths and positions are fixed once in CloseHeader; the cells of a row are only
 * collected at first and reach the page in CloseRow. The canvas's m_Y is the shared cursor, and it
 * falls as blocks are drawn because y grows upwards. Failed has no way out, since no method
 * accepts it as its starting state.
 */
#include "docs/TRV_PdfTable.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "docs/private/TRV_PdfCanvas.h"
#include "docs/TRV_PdfDocument.h"

namespace {

// Points reserved for each zero-width column when fixed columns must shrink. CloseHeader gives
// less once these reserves would take more than half of the line.
constexpr float kMinFreeColumn = 60.0f;
constexpr uint32_t kHeaderFill = 0xE0E0E0;
constexpr uint32_t kRuleColor = 0xC8C8C8;
constexpr uint32_t kBarBack = 0xE8E8E8;
constexpr uint32_t kBarFill = 0x4F81BD;
constexpr float kBarHeight = 9.0f;
constexpr float kBarTextSize = 6.5f;

// The fill of a status marker.
uint32_t StatusColor(uint32_t level)
{
    switch (level) {
    case 3:
        return 0x4F81BD;
    case 4:
        return 0xF0C000;
    case 5:
        return 0xC04040;
    default:
        return 0xA0A0A0;
    }
}

}  // namespace

TRV_PdfTable::TRV_PdfTable(TRV_PdfDocument* document, const char* title, uint32_t flags)
    : m_Document(document), m_Title(title ? title : ""), m_Flags(flags)
{
    SetObjectValid(document ? 1 : 0);
}

int TRV_PdfTable::Fail()
{
    m_State = State::Failed;
    return 0;
}

int TRV_PdfTable::OpenHeader(uint32_t height)
{
    // The document and its canvas are tested only here; the later methods use both untested and
    // rely on the state having left New.
    if (m_State != State::New || !m_Document || !m_Document->GetCanvas())
        return Fail();
    m_HeaderHeight = static_cast<float>(std::max<uint32_t>(height, 12));
    m_State = State::Header;
    return 1;
}

int TRV_PdfTable::AddColumn(uint32_t width, const char* title)
{
    if (m_State != State::Header)
        return Fail();
    m_Columns.push_back({static_cast<float>(width), 0, title ? title : ""});
    return 1;
}

int TRV_PdfTable::CloseHeader()
{
    if (m_State != State::Header || m_Columns.empty())
        return Fail();
    TRV_PdfCanvas* canvas = m_Document->GetCanvas();
    const float available = canvas->m_Right - canvas->m_Left;
    float fixed = 0;
    size_t free = 0;
    // A width of 0 marks a free column, so it adds nothing to the fixed sum and is counted
    // instead.
    for (const Column& column : m_Columns) {
        fixed += column.Width;
        free += column.Width == 0 ? 1 : 0;
    }
    // Fixed columns shrink in proportion when the line is too short for
    // them (and for a usable free column).
    const float freeMinimum = static_cast<float>(free) * kMinFreeColumn;
    float scale = 1;
    // With 500 points available and widths 300, 300 and 0, the fixed sum is 600 and the reserve
    // 60, so the scale is 440 / 600 and the columns become 220, 220 and 60. The floor of half the
    // line keeps the scale positive when there are many free columns. Testing fixed > 0 first
    // avoids dividing by zero.
    if (fixed > 0 && fixed + freeMinimum > available)
        scale = std::max(available - freeMinimum, available / 2) / fixed;
    const float rest = std::max(available - fixed * scale, 0.0f);
    float x = canvas->m_Left;
    for (Column& column : m_Columns) {
        // The division by free is reached only for a zero-width column, so free is at least 1
        // there.
        column.Width = column.Width == 0 ? rest / static_cast<float>(free) : column.Width * scale;
        column.X = x;
        x += column.Width;
    }
    // Without a free column the table may be narrower than the line: two columns of 100 give 200.
    // The header fill and the row rules use this width, while the title may use the whole line.
    m_TableWidth = x - canvas->m_Left;

    const float titleHeight = m_Title.empty() ? 0 : TRV_PDF_TITLE_SIZE + 8;
    // Title, column titles and one data row are asked for together, so that the headings are not
    // left alone at the foot of a page.
    if (!canvas->EnsureSpace(titleHeight + m_HeaderHeight + TRV_PDF_ROW_HEIGHT))
        return Fail();
    if (!m_Title.empty()) {
        if (!canvas->DrawText(canvas->m_Left, canvas->m_Y - TRV_PDF_TITLE_SIZE, m_Title.c_str(),
                              canvas->m_CaptionFont, TRV_PDF_TITLE_SIZE, available))
            return Fail();
        canvas->m_Y -= titleHeight;
    }
    if (!DrawHeaderRow())
        return Fail();
    m_State = State::Ready;
    return 1;
}

// Draws at the current m_Y and moves it below the header. It leaves the state alone and returns a
// plain 0, so both CloseHeader and CloseRow turn a failure into Fail themselves.
int TRV_PdfTable::DrawHeaderRow()
{
    TRV_PdfCanvas* canvas = m_Document->GetCanvas();
    const float top = canvas->m_Y;
    const float bottom = top - m_HeaderHeight;
    if (!canvas->FillRect(canvas->m_Left, bottom, m_TableWidth, m_HeaderHeight, kHeaderFill))
        return 0;
    const float baseline = bottom + (m_HeaderHeight - TRV_PDF_TEXT_SIZE) / 2 + 1.5f;
    for (const Column& column : m_Columns) {
        if (!canvas->DrawText(column.X + TRV_PDF_CELL_PADDING, baseline, column.Title.c_str(),
                              canvas->m_CaptionFont, TRV_PDF_TEXT_SIZE, column.Width - 2 * TRV_PDF_CELL_PADDING))
            return 0;
    }
    canvas->m_Y = bottom;
    return 1;
}

int TRV_PdfTable::OpenRow()
{
    if (m_State != State::Ready)
        return Fail();
    m_Cells.clear();
    m_State = State::Row;
    return 1;
}

int TRV_PdfTable::AddCell(Cell cell)
{
    // This limit lets CloseRow pair cell i with column i without a range check of its own.
    if (m_State != State::Row || m_Cells.size() >= m_Columns.size())
        return Fail();
    m_Cells.push_back(std::move(cell));
    return 1;
}

int TRV_PdfTable::AddDataText(const char* text)
{
    return AddCell({text ? text : "", 0, 0, 0});
}

int TRV_PdfTable::AddDataString(const char* format, ...)
{
    if (!format)
        return Fail();
    va_list args;
    va_start(args, format);
    va_list copy;
    // The measuring pass consumes its argument list, so it runs on a copy and leaves args for the
    // pass that writes the text.
    va_copy(copy, args);
    const int length = vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    if (length > 0) {
        // One extra byte holds the terminator vsnprintf writes; the second resize drops it again.
        // "ab" measures 2, is written into 3 bytes and ends as 2.
        text.resize(static_cast<size_t>(length) + 1);
        vsnprintf(text.data(), text.size(), format, args);
        text.resize(static_cast<size_t>(length));
    }
    va_end(args);
    if (length < 0)
        return Fail();
    return AddCell({text, 0, 0, 0});
}

int TRV_PdfTable::AddDataProgress(uint32_t width, double percent)
{
    // Written as a negated comparison so that NaN also becomes 0. With the upper bound below, -5
    // gives 0 and 250 gives 100.
    if (!(percent >= 0))
        percent = 0;
    return AddCell({"", 1, static_cast<float>(width), std::min(percent, 100.0)});
}

int TRV_PdfTable::AddDataStatus(uint32_t level)
{
    // Percent carries the level for this kind of cell; a double holds any 32-bit value exactly, so
    // CloseRow casts it back unchanged.
    return AddCell({"", 2, 0, static_cast<double>(level)});
}

int TRV_PdfTable::CloseRow()
{
    if (m_State != State::Row)
        return Fail();
    TRV_PdfCanvas* canvas = m_Document->GetCanvas();
    const int room = canvas->EnsureSpace(TRV_PDF_ROW_HEIGHT);
    if (!room)
        return Fail();
    // A result of 2 is taken to mean that the row starts a new page. The header must be drawn
    // before bottom is computed, because it moves m_Y.
    if (room == 2 && (m_Flags & TRV_PDF_TABLE_REPEAT_HEADER)) {
        if (!DrawHeaderRow())
            return Fail();
    }
    const float bottom = canvas->m_Y - TRV_PDF_ROW_HEIGHT;
    const float baseline = bottom + (TRV_PDF_ROW_HEIGHT - TRV_PDF_TEXT_SIZE) / 2 + 1.5f;
    for (size_t i = 0; i < m_Cells.size(); ++i) {
        const Column& column = m_Columns[i];
        const Cell& cell = m_Cells[i];
        const float inner = column.Width - 2 * TRV_PDF_CELL_PADDING;
        const float x = column.X + TRV_PDF_CELL_PADDING;
        if (!cell.Bar) {
            if (!canvas->DrawText(x, baseline, cell.Text.c_str(), canvas->m_Font, TRV_PDF_TEXT_SIZE, inner))
                return Fail();
            continue;
        }
        if (cell.Bar == 2) {
            const float side = kBarHeight;
            if (!canvas->FillRect(x, bottom + (TRV_PDF_ROW_HEIGHT - side) / 2, std::min(side, inner), side,
                                  StatusColor(static_cast<uint32_t>(cell.Percent))))
                return Fail();
            continue;
        }
        // The bar is held to the cell's inner width but never drops below 1 point. A requested 100
        // in an inner width of 80 gives 80, of which 25 percent fills 20.
        const float barWidth = std::max(std::min(cell.BarWidth, inner), 1.0f);
        const float barBottom = bottom + (TRV_PDF_ROW_HEIGHT - kBarHeight) / 2;
        const float filled = barWidth * static_cast<float>(cell.Percent / 100.0);
        char label[32];
        snprintf(label, sizeof(label), "%.2f %%", cell.Percent);
        if (!canvas->FillRect(x, barBottom, barWidth, kBarHeight, kBarBack) ||
            (filled > 0 && !canvas->FillRect(x, barBottom, filled, kBarHeight, kBarFill)) ||
            !canvas->DrawText(x + 2, barBottom + 2.2f, label, canvas->m_Font, kBarTextSize, barWidth - 2))
            return Fail();
    }
    if (!canvas->DrawLine(canvas->m_Left, bottom, canvas->m_Left + m_TableWidth, bottom, kRuleColor, 0.4f))
        return Fail();
    canvas->m_Y = bottom;
    m_State = State::Ready;
    return 1;
}

int TRV_PdfTable::Close()
{
    // A row still open is refused here, so its collected cells are never dropped silently.
    if (m_State != State::Ready)
        return Fail();
    TRV_PdfCanvas* canvas = m_Document->GetCanvas();
    canvas->m_Y -= TRV_PDF_BLOCK_SPACING;
    m_State = State::Closed;
    return canvas->Failed() ? 0 : 1;
}
