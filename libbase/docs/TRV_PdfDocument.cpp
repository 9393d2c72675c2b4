/*
 * Resolves font names to TrueType files and fronts the canvas that holds the document while it is
 * built. Header and footer texts are kept in the document object as well as passed to the canvas,
 * so they can be set before or after Init. A successful Init creates the canvas; until then adding
 * a page and saving return 0, the page count is 0 and GetCanvas gives null. The font index is
 * shared by all documents of the process.
 */
#include "docs/TRV_PdfDocument.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "core/TRV_Reporter.h"
#include "docs/private/TRV_PdfCanvas.h"
#include "text/TRV_Time.h"

namespace {

// The font file index: a key made of the file's base name (lower case,
// without blanks, hyphens and underscores) to its path.
std::string FontKey(const std::string& name)
{
    std::string key;
    // The unsigned type matters: tolower is undefined for negative values, which bytes above 127
    // would be where char is signed.
    for (unsigned char c : name) {
        if (c != ' ' && c != '-' && c != '_')
            key += static_cast<char>(tolower(c));
    }
    return key;
}

// Scans the font directories on the first call only; fonts installed later are not seen until the
// process restarts.
const std::map<std::string, std::string>& InstalledFonts()
{
    static const std::map<std::string, std::string> fonts = [] {
        std::map<std::string, std::string> found;
        std::vector<std::string> roots = {"/usr/share/fonts", "/usr/local/share/fonts"};
        if (const char* home = getenv("HOME"); home && *home) {
            roots.push_back(std::string(home) + "/.local/share/fonts");
            roots.push_back(std::string(home) + "/.fonts");
        }
        for (const std::string& root : roots) {
            // With the error code a missing or unreadable root ends only its own scan instead of
            // throwing, and the next root is still tried.
            std::error_code ec;
            std::filesystem::recursive_directory_iterator it(root, ec);
            for (; !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
                const std::filesystem::path& path = it->path();
                // FontKey lowers the extension too, so ".TTF" matches.
                if (FontKey(path.extension().string()) != ".ttf")
                    continue;
                // emplace keeps the first file found for a key, so system directories win over the
                // home directories added after them.
                found.emplace(FontKey(path.stem().string()), path.string());
            }
        }
        return found;
    }();
    return fonts;
}

// The file of a font name: a TrueType path as given, else an installed file
// named like the font (its bold face first for a caption font), else DejaVu
// Sans. Empty when none is installed.
std::string ResolveFontFile(const char* name, int bold)
{
    const std::string given = name ? name : "";
    // A path that is no regular file falls through to the lookup; its key still holds the slash,
    // which no file stem has, so the DejaVu Sans fallback follows.
    if (given.find('/') != std::string::npos && std::filesystem::is_regular_file(given))
        return given;
    const auto& fonts = InstalledFonts();
    auto lookup = [&](const std::string& family) -> std::string {
        const std::string key = FontKey(family);
        // Without this an empty name would look up the bare suffixes and could match a file called
        // "bold.ttf".
        if (key.empty())
            return {};
        std::vector<std::string> candidates;
        // For a bold "Liberation Sans" the order is liberationsansbold, liberationsansbd,
        // liberationsansb, then liberationsans, liberationsansregular and liberationsansbook, so a
        // family without a bold face still resolves.
        if (bold)
            candidates = {key + "bold", key + "bd", key + "b"};
        for (const char* suffix : {"", "regular", "book"})
            candidates.push_back(key + suffix);
        for (const std::string& candidate : candidates) {
            auto it = fonts.find(candidate);
            if (it != fonts.end())
                return it->second;
        }
        return {};
    };
    std::string file = lookup(given);
    if (file.empty())
        file = lookup("DejaVu Sans");
    if (file.empty()) {
        const char* packaged = bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                                    : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        if (std::filesystem::is_regular_file(packaged))
            file = packaged;
    }
    return file;
}

}  // namespace

TRV_PdfDocument::TRV_PdfDocument()
{
    SetObjectValid(1);
}

TRV_PdfDocument::~TRV_PdfDocument() = default;

void TRV_PdfDocument::SetHeaderLeft(const char* text)
{
    m_HeaderLeft = text ? text : "";
    if (m_Canvas)
        m_Canvas->HeaderLeft = m_HeaderLeft;
}

void TRV_PdfDocument::SetHeaderRight(const char* text)
{
    m_HeaderRight = text ? text : "";
    if (m_Canvas)
        m_Canvas->HeaderRight = m_HeaderRight;
}

void TRV_PdfDocument::SetFooterLeft(const char* text)
{
    m_FooterLeft = text ? text : "";
    if (m_Canvas)
        m_Canvas->FooterLeft = m_FooterLeft;
}

void TRV_PdfDocument::SetFooterRight(const char* text)
{
    m_FooterRight = text ? text : "";
    if (m_Canvas)
        m_Canvas->FooterRight = m_FooterRight;
}

int TRV_PdfDocument::Init(uint32_t layout, const char* title, const char* creator, const char* keywords,
                          const char* fontName, const char* captionFontName)
{
    // A second Init leaves the existing document untouched.
    if (m_Canvas)
        return 0;
    const std::string fontFile = ResolveFontFile(fontName, 0);
    const std::string captionFile = ResolveFontFile(captionFontName, 1);
    if (fontFile.empty() || captionFile.empty()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_PdfDocument::Init: no TrueType font found for - %s, %s", fontName ? fontName : "",
                   captionFontName ? captionFontName : "");
        return 0;
    }
    // The canvas becomes the member only after Open succeeded, so a failed Init leaves the object
    // uninitialized and Init can be called again.
    auto canvas = std::make_unique<TRV_PdfCanvas>();
    canvas->HeaderLeft = m_HeaderLeft;
    canvas->HeaderRight = m_HeaderRight;
    canvas->FooterLeft = m_FooterLeft;
    canvas->FooterRight = m_FooterRight;
    if (!canvas->Open(layout, title, creator, keywords, fontFile.c_str(), captionFile.c_str()))
        return 0;
    m_Canvas = std::move(canvas);
    return 1;
}

int TRV_PdfDocument::IsInitialized() const
{
    return m_Canvas ? 1 : 0;
}

int TRV_PdfDocument::AddPage()
{
    return m_Canvas ? m_Canvas->NewPage() : 0;
}

uint32_t TRV_PdfDocument::GetTotalPageCount() const
{
    return m_Canvas ? m_Canvas->GetPageCount() : 0;
}

int TRV_PdfDocument::Save(const char* path, uint32_t* error)
{
    if (!m_Canvas) {
        // An error number of 0 together with a return of 0 means that Init has not succeeded;
        // callers must test the return value, not the number.
        if (error)
            *error = 0;
        return 0;
    }
    // A document without blocks still needs a page to be a valid file.
    if (m_Canvas->GetPageCount() == 0 && !m_Canvas->NewPage()) {
        if (error)
            *error = m_Canvas->GetError();
        return 0;
    }
    return m_Canvas->SaveTo(path, error);
}

// The canvas stays owned by the document, and the pointer is valid as long as the document lives,
// since Init never replaces a canvas.
TRV_PdfCanvas* TRV_PdfDocument::GetCanvas()
{
    return m_Canvas.get();
}

uint32_t TRV_GetPdfDateColWidth(uint32_t dateFormat)
{
    // The longest date-time text of each form, e.g. "Wednesday, 05-Sep-2024
    // 14:03:00" for form 6, at the table text size.
    static const uint32_t kChars[] = {20, 19, 20, 19, 21, 27, 31, 30};
    // The slash flag changes no length, so it is masked off before the table is indexed; an
    // unknown form takes the width of form 0.
    const uint32_t form = dateFormat & ~TRV_DATE_FORMAT_SLASH;
    const uint32_t chars = form < sizeof(kChars) / sizeof(kChars[0]) ? kChars[form] : kChars[0];
    // Estimates each character as 0.636 of the text size, so form 5 reserves 27 such widths plus
    // the padding on both sides, rounded up to whole points.
    const float digitWidth = 0.636f * TRV_PDF_TEXT_SIZE;
    return static_cast<uint32_t>(std::ceil(static_cast<float>(chars) * digitWidth + 2 * TRV_PDF_CELL_PADDING));
}
