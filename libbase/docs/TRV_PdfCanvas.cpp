/*
 * Draws text, lines and filled shapes on PDF pages through libharu and writes the finished
 * document to a file. Open creates the document, loads the fonts and sets the page geometry;
 * NewPage or EnsureSpace must then supply a page before anything can be drawn, and SaveTo streams
 * the result out. Coordinates are in points from the lower left corner, and m_Y is the height from
 * which EnsureSpace measures what is left of the page. Library errors arrive in OnError, which
 * keeps the first one; the drawing calls and SaveTo test Failed() instead of the status of each
 * library call.
 */
#include "docs/private/TRV_PdfCanvas.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "docs/private/TRV_HpdfApi.h"
#include "fs/TRV_AtomicFile.h"
#include "text/TRV_Utf8.h"

namespace {

constexpr float kMargin = 36.0f;
// The bands are measured from the page edges, not from the margin: the body starts 50 points below
// the top edge and ends 44 above the bottom one.
constexpr float kHeaderBand = 50.0f;
constexpr float kFooterBand = 44.0f;
constexpr float kBandTextSize = 7.5f;
constexpr uint32_t kBandColor = 0x606060;
const char kEllipsis[] = "\xE2\x80\xA6";
const char kReplacement[] = "\xEF\xBF\xBD";

// libharu's UTF-8 encoder drops characters beyond the basic plane; show
// them as the replacement character instead.
std::string BasicPlaneOnly(std::string text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        // A lead byte of the form 11110xxx starts a four-byte character, which is exactly the
        // range beyond the basic plane. The jump of 4 relies on well-formed UTF-8, so the text
        // must have been through TRV_MakeDisplayUtf8 first.
        if ((lead & 0xF8) == 0xF0) {
            out += kReplacement;
            i += 4;
            continue;
        }
        out += text[i++];
    }
    return out;
}

// The text map (ToUnicode) of a font under libharu's UTF-8 encoder. The
// encoder's codes are the characters' own code points of the basic plane
// (two bytes each, the surrogates unused), and libharu hands readers its
// encoding map, written with "begincidrange", as the text map, which
// readers reject ("Invalid 'begincidrange' operator in ToUnicode CMap").
// This one maps every code to its character with "beginbfrange", one range
// per high byte (a range must not cross one), at most 100 a block.
int ReplaceTextMap(HPDF_Doc doc, HPDF_Font font)
{
    HPDF_Dict map = TRV_Hpdf().HPDF_DictStream_New(doc->mmgr, doc->xref);
    if (!map)
        return 0;
    map->filter = HPDF_STREAM_FILTER_FLATE_DECODE;
    std::vector<unsigned> highBytes;
    // Leaving out the eight surrogate rows D8 to DF gives 248 ranges, written below as blocks of
    // 100, 100 and 48.
    for (unsigned high = 0; high < 256; ++high) {
        if (high < 0xD8 || high > 0xDF)
            highBytes.push_back(high);
    }
    std::string text =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    for (size_t first = 0; first < highBytes.size(); first += 100) {
        const size_t count = std::min<size_t>(100, highBytes.size() - first);
        text += std::to_string(count) + " beginbfrange\n";
        for (size_t i = first; i < first + count; ++i) {
            char line[32];
            // High byte 04 gives "<0400> <04FF> <0400>": the codes 0400 to 04FF stand for the
            // characters with the same numbers.
            snprintf(line, sizeof(line), "<%02X00> <%02XFF> <%02X00>\n", highBytes[i], highBytes[i], highBytes[i]);
            text += line;
        }
        text += "endbfrange\n";
    }
    text += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    if (TRV_Hpdf().HPDF_Stream_Write(map->stream, reinterpret_cast<const HPDF_BYTE*>(text.data()),
                          static_cast<HPDF_UINT>(text.size())) != HPDF_OK)
        return 0;
    return TRV_Hpdf().HPDF_Dict_Add(font, "ToUnicode", map) == HPDF_OK;
}

}  // namespace

TRV_PdfCanvas::TRV_PdfCanvas() = default;

// The document owns its pages and fonts, so freeing it ends the use of m_Page, m_Font and
// m_CaptionFont as well.
TRV_PdfCanvas::~TRV_PdfCanvas()
{
    if (m_Doc)
        TRV_Hpdf().HPDF_Free(m_Doc);
}

void TRV_PdfCanvas::OnError(HPDF_STATUS error, HPDF_STATUS detail, void* data)
{
    auto* canvas = static_cast<TRV_PdfCanvas*>(data);
    // The end of the saved stream arrives as an error; it is how reading ends.
    if (error == HPDF_STREAM_EOF)
        return;
    // Only the first error is kept and reported, since later ones are often just its consequences.
    if (canvas->m_Error == HPDF_OK) {
        canvas->m_Error = error;
        canvas->m_Detail = detail;
        TRV_REPORT(TRV_LEVEL_WARNING, "TRV_PdfCanvas::OnError: PDF library error 0x%04X (detail %u)",
                   static_cast<unsigned>(error), static_cast<unsigned>(detail));
    }
}

// Works once for each canvas: m_Doc stays set even when the fonts fail to load, so a second call
// returns 0. A non-zero layout gives landscape pages.
int TRV_PdfCanvas::Open(uint32_t layout, const char* title, const char* creator, const char* keywords,
                        const char* fontFile, const char* captionFontFile)
{
    if (m_Doc || !fontFile || !captionFontFile)
        return 0;
    // The library keeps this pointer for OnError, so the canvas must stay at the same address
    // while the document lives.
    m_Doc = TRV_Hpdf().HPDF_New(OnError, this);
    if (!m_Doc) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_PdfCanvas::Open: cannot create PDF document");
        return 0;
    }
    TRV_Hpdf().HPDF_SetCompressionMode(m_Doc, HPDF_COMP_ALL);
    // This registers the UTF-8 encoder; without it, choosing "UTF-8" below and in HPDF_GetFont
    // would fail.
    TRV_Hpdf().HPDF_UseUTFEncodings(m_Doc);
    TRV_Hpdf().HPDF_SetCurrentEncoder(m_Doc, "UTF-8");
    const char* fontName = TRV_Hpdf().HPDF_LoadTTFontFromFile(m_Doc, fontFile, HPDF_TRUE);
    if (fontName)
        m_Font = TRV_Hpdf().HPDF_GetFont(m_Doc, fontName, "UTF-8");
    // With one file for both roles the font is loaded once and shared, and the test further down
    // keeps its text map from being replaced twice.
    if (strcmp(fontFile, captionFontFile) == 0) {
        m_CaptionFont = m_Font;
    } else {
        const char* captionName = TRV_Hpdf().HPDF_LoadTTFontFromFile(m_Doc, captionFontFile, HPDF_TRUE);
        if (captionName)
            m_CaptionFont = TRV_Hpdf().HPDF_GetFont(m_Doc, captionName, "UTF-8");
    }
    if (m_Font && !ReplaceTextMap(m_Doc, m_Font))
        m_Font = nullptr;
    if (m_CaptionFont && m_CaptionFont != m_Font && !ReplaceTextMap(m_Doc, m_CaptionFont))
        m_CaptionFont = nullptr;
    if (!m_Font || !m_CaptionFont || Failed()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_PdfCanvas::Open: cannot load fonts - %s, %s", fontFile, captionFontFile);
        return 0;
    }
    const std::pair<HPDF_InfoType, const char*> info[] = {
        {HPDF_INFO_TITLE, title}, {HPDF_INFO_CREATOR, creator}, {HPDF_INFO_KEYWORDS, keywords}};
    for (const auto& [type, text] : info) {
        if (text && *text)
            TRV_Hpdf().HPDF_SetInfoAttr(m_Doc, type, TRV_MakeDisplayUtf8(text).c_str());
    }
    // A4 in points (1/72 inch). Upright, the body then runs from 36 to 559.276 across and from
    // 791.89 down to 44.
    const float shortSide = 595.276f;
    const float longSide = 841.89f;
    m_Width = layout ? longSide : shortSide;
    m_Height = layout ? shortSide : longSide;
    m_Left = kMargin;
    m_Right = m_Width - kMargin;
    m_Top = m_Height - kHeaderBand;
    m_Bottom = kFooterBand;
    m_Y = m_Top;
    return Failed() ? 0 : 1;
}

int TRV_PdfCanvas::NewPage()
{
    if (!m_Doc || Failed())
        return 0;
    m_Page = TRV_Hpdf().HPDF_AddPage(m_Doc);
    if (!m_Page)
        return 0;
    TRV_Hpdf().HPDF_Page_SetWidth(m_Page, m_Width);
    TRV_Hpdf().HPDF_Page_SetHeight(m_Page, m_Height);
    ++m_PageCount;
    // Each band holds two texts side by side, 12 points apart: on an upright page each gets
    // 523.276 / 2 - 6 = 255.638 points, and longer texts are shortened to that.
    const float half = (m_Right - m_Left) / 2 - 6;
    const float headerBase = m_Height - kMargin + 8;
    // The band texts are drawn as the page is made, so a change to HeaderLeft or the others shows
    // only on later pages.
    DrawText(m_Left, headerBase, HeaderLeft.c_str(), m_CaptionFont, kBandTextSize + 1, half);
    DrawText(m_Right - half, headerBase, HeaderRight.c_str(), m_Font, kBandTextSize, half, 1);
    DrawLine(m_Left, headerBase - 5, m_Right, headerBase - 5, kBandColor, 0.5f);
    const float footerBase = kMargin - 14;
    DrawLine(m_Left, footerBase + 10, m_Right, footerBase + 10, kBandColor, 0.5f);
    DrawText(m_Left, footerBase, FooterLeft.c_str(), m_Font, kBandTextSize, half);
    DrawText(m_Right - half, footerBase, FooterRight.c_str(), m_Font, kBandTextSize, half, 1);
    m_Y = m_Top;
    return Failed() ? 0 : 1;
}

// Returns 1 when the height fits on the current page, 2 when a new page was started, so that the
// caller can repeat things such as table headings, and 0 on failure. It does not move m_Y for the
// space asked for.
int TRV_PdfCanvas::EnsureSpace(float height)
{
    if (!m_Page)
        return NewPage() ? 2 : 0;
    if (Failed())
        return 0;
    // With m_Y at 100 and the bottom at 44, a height of 56 still fits and 57 starts a page. On an
    // untouched page any height is accepted; otherwise a block taller than the body would bring a
    // new page at each call.
    if (m_Y - height >= m_Bottom || m_Y >= m_Top)
        return 1;
    return NewPage() ? 2 : 0;
}

float TRV_PdfCanvas::TextWidth(HPDF_Font font, float size, const std::string& text)
{
    if (!font || text.empty())
        return 0;
    HPDF_TextWidth width = TRV_Hpdf().HPDF_Font_TextWidth(font, reinterpret_cast<const HPDF_BYTE*>(text.data()),
                                               static_cast<HPDF_UINT>(text.size()));
    // Font widths come in thousandths of the font size: 5000 units at size 7.5 make 37.5 points.
    return static_cast<float>(width.width) * size / 1000.0f;
}

// A width of 0 or less means no limit. Text that is too wide loses its middle, so that both its
// start and its end stay readable.
std::string TRV_PdfCanvas::FitText(HPDF_Font font, float size, const std::string& text, float width)
{
    if (width <= 0 || TextWidth(font, size, text) <= width)
        return text;
    // The most characters that fit, kept half from the start and half from
    // the end around the ellipsis.
    const size_t total = TRV_Utf8Length(text);
    auto shortened = [&](size_t keep) {
        // An odd count gives the extra character to the start: keep 5 takes three from the front
        // and two from the back. Counting characters rather than bytes never splits a UTF-8
        // sequence.
        const size_t head = (keep + 1) / 2;
        const size_t tail = keep / 2;
        std::string out = text.substr(0, TRV_Utf8PrefixBytes(text, head));
        out += kEllipsis;
        out += text.substr(TRV_Utf8PrefixBytes(text, total - tail));
        return out;
    };
    size_t low = 0;
    size_t high = total;
    while (low < high) {
        // Rounding up matters: with low 3 and high 4, rounding down would try 3 again and never
        // end. The search works because keeping more characters makes the text wider.
        const size_t middle = (low + high + 1) / 2;
        if (TextWidth(font, size, shortened(middle)) <= width)
            low = middle;
        else
            high = middle - 1;
    }
    // When not even one character fits beside it, the ellipsis stands alone, even if it is itself
    // wider than the limit.
    return low == 0 ? std::string(kEllipsis) : shortened(low);
}

int TRV_PdfCanvas::DrawText(float x, float y, const char* text, HPDF_Font font, float size, float width,
                            int alignRight)
{
    if (!m_Page || Failed())
        return 0;
    // The text is cleaned before it is measured, so that FitText and the right alignment work with
    // the characters really drawn.
    std::string display = BasicPlaneOnly(TRV_MakeDisplayUtf8(text));
    if (display.empty())
        return 1;
    display = FitText(font, size, display, width);
    float left = x;
    // Measured after the shortening: with x 300, width 100 and a text 40 wide, drawing starts at
    // 360 and ends at 400.
    if (alignRight && width > 0)
        left = x + width - TextWidth(font, size, display);
    // Text takes the page's fill colour, which an earlier FillRect or FillPolygon may have
    // changed, so black is set each time.
    TRV_Hpdf().HPDF_Page_SetRGBFill(m_Page, 0, 0, 0);
    TRV_Hpdf().HPDF_Page_BeginText(m_Page);
    TRV_Hpdf().HPDF_Page_SetFontAndSize(m_Page, font, size);
    TRV_Hpdf().HPDF_Page_TextOut(m_Page, left, y, display.c_str());
    TRV_Hpdf().HPDF_Page_EndText(m_Page);
    return Failed() ? 0 : 1;
}

// Takes the colour as 0xRRGGBB and scales each part to 0..1, so 0x60 becomes 96 / 255, about
// 0.376. It uses m_Page unchecked; callers test the page first, in the same condition.
int TRV_PdfCanvas::SetColor(uint32_t rgb, int fill)
{
    const float r = static_cast<float>((rgb >> 16) & 0xFF) / 255.0f;
    const float g = static_cast<float>((rgb >> 8) & 0xFF) / 255.0f;
    const float b = static_cast<float>(rgb & 0xFF) / 255.0f;
    if (fill)
        TRV_Hpdf().HPDF_Page_SetRGBFill(m_Page, r, g, b);
    else
        TRV_Hpdf().HPDF_Page_SetRGBStroke(m_Page, r, g, b);
    return Failed() ? 0 : 1;
}

int TRV_PdfCanvas::FillRect(float x, float y, float width, float height, uint32_t rgb)
{
    if (!m_Page || !SetColor(rgb, 1))
        return 0;
    // x and y give the lower left corner, and the rectangle grows upwards from there.
    TRV_Hpdf().HPDF_Page_Rectangle(m_Page, x, y, width, height);
    TRV_Hpdf().HPDF_Page_Fill(m_Page);
    return Failed() ? 0 : 1;
}

int TRV_PdfCanvas::StrokeRect(float x, float y, float width, float height, uint32_t rgb, float lineWidth)
{
    if (!m_Page || !SetColor(rgb, 0))
        return 0;
    TRV_Hpdf().HPDF_Page_SetLineWidth(m_Page, lineWidth);
    TRV_Hpdf().HPDF_Page_Rectangle(m_Page, x, y, width, height);
    TRV_Hpdf().HPDF_Page_Stroke(m_Page);
    return Failed() ? 0 : 1;
}

int TRV_PdfCanvas::DrawLine(float x1, float y1, float x2, float y2, uint32_t rgb, float lineWidth)
{
    if (!m_Page || !SetColor(rgb, 0))
        return 0;
    TRV_Hpdf().HPDF_Page_SetLineWidth(m_Page, lineWidth);
    TRV_Hpdf().HPDF_Page_MoveTo(m_Page, x1, y1);
    TRV_Hpdf().HPDF_Page_LineTo(m_Page, x2, y2);
    TRV_Hpdf().HPDF_Page_Stroke(m_Page);
    return Failed() ? 0 : 1;
}

// points holds count pairs of x and y. The path is closed here, so the first point need not be
// repeated at the end. The thin white outline keeps touching shapes visibly apart.
int TRV_PdfCanvas::FillPolygon(const float* points, uint32_t count, uint32_t rgb)
{
    if (!m_Page || count < 3 || !SetColor(rgb, 1) || !SetColor(0xFFFFFF, 0))
        return 0;
    TRV_Hpdf().HPDF_Page_SetLineWidth(m_Page, 0.75f);
    TRV_Hpdf().HPDF_Page_MoveTo(m_Page, points[0], points[1]);
    for (uint32_t i = 1; i < count; ++i)
        TRV_Hpdf().HPDF_Page_LineTo(m_Page, points[2 * i], points[2 * i + 1]);
    TRV_Hpdf().HPDF_Page_ClosePathFillStroke(m_Page);
    return Failed() ? 0 : 1;
}

int TRV_PdfCanvas::SaveTo(const char* path, uint32_t* error)
{
    uint32_t code = TRV_ERR_INVALID;
    // The document is built in memory before the target is touched, so a failure here leaves the
    // file at path as it was. These early failures set *error but report nothing.
    if (!m_Doc || !path || !*path || Failed() || TRV_Hpdf().HPDF_SaveToStream(m_Doc) != HPDF_OK) {
        if (error)
            *error = code;
        return 0;
    }
    TRV_AtomicFile file;
    if (!file.Create(path, &code, TRV_AtomicFile::ModeOf(path, 0644))) {
        ReportWriteFailure(path, code);
        if (error)
            *error = code;
        return 0;
    }
    TRV_Hpdf().HPDF_ResetStream(m_Doc);
    std::vector<HPDF_BYTE> buffer(65536);
    for (;;) {
        HPDF_UINT32 length = static_cast<HPDF_UINT32>(buffer.size());
        const HPDF_STATUS status = TRV_Hpdf().HPDF_ReadFromStream(m_Doc, buffer.data(), &length);
        // Written before the status is looked at, because the last bytes can arrive together with
        // HPDF_STREAM_EOF.
        if (length > 0 && !file.Write(buffer.data(), length, &code))
            break;
        if (status == HPDF_STREAM_EOF) {
            // The library records the end of the stream as an error of the document; clearing it
            // keeps later calls on the document from failing.
            TRV_Hpdf().HPDF_ResetError(m_Doc);
            if (file.Commit(&code))
                return 1;
            break;
        }
        if (status != HPDF_OK) {
            code = TRV_ERR_INVALID;
            break;
        }
    }
    // Each failure after Create ends here, a failed Commit included, so the unfinished output is
    // dropped and the reason reported once.
    file.Abort();
    ReportWriteFailure(path, code);
    if (error)
        *error = code;
    return 0;
}

void TRV_PdfCanvas::ReportWriteFailure(const char* path, uint32_t code)
{
    // The system's words for a full disk, as the other writers give them.
    char reason[256];
    if (code == TRV_ERR_DISK_FULL)
        snprintf(reason, sizeof(reason), "%s", strerror(ENOSPC));
    else
        TRV_GetErrorDescr(code, reason, sizeof(reason));
    TRV_REPORT(TRV_LEVEL_ERROR, "Cannot write the PDF file - %s: %s", path, reason);
}
