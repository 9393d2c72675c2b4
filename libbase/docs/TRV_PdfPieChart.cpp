/*
 * Collects labelled values, then draws them in Close as a pie with a legend row per slice. Close
 * drops zero values, folds the smallest into "Other" when there are too many, and turns each
 * remaining value into a share of the total, which sets both its angle and its percentage. Pie and
 * legend are drawn in the same pass, so their colours agree. The document is held by a plain
 * pointer and must outlive the chart and be initialized before Close.
 */
#include "docs/TRV_PdfPieChart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

#include "docs/private/TRV_PdfCanvas.h"
#include "docs/TRV_PdfDocument.h"
#include "text/TRV_String.h"

namespace {

constexpr uint32_t kDefaultSlices = 12;
constexpr uint32_t kDefaultDiameter = 170;
constexpr float kMinDiameter = 60.0f;
constexpr float kLegendRow = 13.0f;
constexpr float kLegendGap = 36.0f;
constexpr double kPi = 3.14159265358979323846;
const uint32_t kPalette[] = {0x4F81BD, 0xC0504D, 0x9BBB59, 0x8064A2, 0x4BACC6, 0xF79646,
                             0x2C4D75, 0x772C2A, 0x5F7530, 0x4D3B62, 0x276A7C, 0xB65708};

}  // namespace

// A limit of 1 is raised to 2, because folding uses one place for "Other" and must leave one for a
// real slice.
TRV_PdfPieChart::TRV_PdfPieChart(TRV_PdfDocument* document, const char* title, uint32_t valueKind,
                                 uint32_t maxSlices, uint32_t diameter)
    : m_Document(document),
      m_Title(title ? title : ""),
      m_ValueKind(valueKind),
      m_MaxSlices(maxSlices ? std::max<uint32_t>(maxSlices, 2) : kDefaultSlices),
      m_Diameter(diameter ? diameter : kDefaultDiameter)
{
    SetObjectValid(document ? 1 : 0);
}

int TRV_PdfPieChart::AddValue(const char* label, double value, uint32_t color)
{
    // Negative values have no share of a circle and are refused; zero is accepted here but left
    // out by Close.
    if (m_Closed || !std::isfinite(value) || value < 0)
        return 0;
    m_Slices.push_back({label ? label : "", value, color});
    return 1;
}

// Sizes are rounded to whole bytes before formatting. A kind other than space or files is written
// as a plain number with two decimals.
std::string TRV_PdfPieChart::FormatValue(double value) const
{
    char text[64];
    if (m_ValueKind == TRV_PDF_CHART_SPACE)
        TRV_FormatSize(static_cast<uint64_t>(std::llround(value)), text, sizeof(text));
    else if (m_ValueKind == TRV_PDF_CHART_FILES)
        snprintf(text, sizeof(text), "%.0f Files", value);
    else
        snprintf(text, sizeof(text), "%.2f", value);
    return text;
}

int TRV_PdfPieChart::Close()
{
    TRV_PdfCanvas* canvas = m_Document ? m_Document->GetCanvas() : nullptr;
    if (m_Closed || !canvas)
        return 0;
    m_Closed = 1;
    std::vector<Slice> slices;
    for (const Slice& slice : m_Slices) {
        // Dropping zero values first keeps them from counting towards the slice limit or using up
        // palette colours.
        if (slice.Value > 0)
            slices.push_back(slice);
    }
    if (slices.size() > m_MaxSlices) {
        // Keep the largest in their given order and fold the others.
        std::vector<size_t> order(slices.size());
        // Sorts positions rather than the slices, so the order of adding survives for drawing. The
        // sort is stable, so of equal values the one added first is kept.
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t b) { return slices[a].Value > slices[b].Value; });
        std::vector<bool> kept(slices.size(), false);
        // Keeps one slice fewer than the limit to leave room for "Other": with a limit of 3, the
        // values 5, 1, 4 and 2 become 5, 4 and Other 3.
        for (uint32_t i = 0; i + 1 < m_MaxSlices; ++i)
            kept[order[i]] = true;
        std::vector<Slice> folded;
        double other = 0;
        for (size_t i = 0; i < slices.size(); ++i) {
            if (kept[i])
                folded.push_back(slices[i]);
            else
                other += slices[i].Value;
        }
        folded.push_back({"Other", other, 0xA0A0A0});
        slices.swap(folded);
    }
    const double total = std::accumulate(slices.begin(), slices.end(), 0.0,
                                         [](double sum, const Slice& s) { return sum + s.Value; });
    // Without anything to show, not even the title is drawn, and this counts as success. It also
    // keeps the total from being a zero divisor below.
    if (slices.empty() || !(total > 0))
        return canvas->Failed() ? 0 : 1;

    const float width = canvas->m_Right - canvas->m_Left;
    const float pageRoom = canvas->m_Top - canvas->m_Bottom - TRV_PDF_TITLE_SIZE - 8;
    const float diameter = std::max(std::min({static_cast<float>(m_Diameter), width / 2, pageRoom}), kMinDiameter);
    const float legendHeight = static_cast<float>(slices.size()) * kLegendRow;
    // The legend can be the taller part: 14 rows take 182 points beside a pie of 170.
    const float bodyHeight = std::max(diameter, legendHeight);
    if (!canvas->EnsureSpace(TRV_PDF_TITLE_SIZE + 8 + bodyHeight))
        return 0;
    if (!canvas->DrawText(canvas->m_Left, canvas->m_Y - TRV_PDF_TITLE_SIZE, m_Title.c_str(), canvas->m_CaptionFont,
                          TRV_PDF_TITLE_SIZE, width))
        return 0;
    canvas->m_Y -= TRV_PDF_TITLE_SIZE + 8;

    const float radius = diameter / 2;
    const float cx = canvas->m_Left + 10 + radius;
    const float cy = canvas->m_Y - radius;
    const float legendX = cx + radius + kLegendGap;
    const float legendWidth = canvas->m_Right - legendX;
    double angle = 90.0;  // degrees, counter-clockwise from the x axis; slices run clockwise from the top
    size_t paletteIndex = 0;
    float legendY = canvas->m_Y;
    for (const Slice& slice : slices) {
        // Only slices without a colour of their own advance the palette, which starts over after
        // its 12 entries.
        const uint32_t color = slice.Color ? slice.Color : kPalette[paletteIndex++ % (sizeof(kPalette) / sizeof(kPalette[0]))];
        const double sweep = slice.Value / total * 360.0;
        std::vector<float> points = {cx, cy};
        // The arc is approximated by chords of at most 3 degrees. A quarter of the total sweeps 90
        // degrees, which gives 30 steps and so 31 arc points after the centre.
        const int steps = std::max(1, static_cast<int>(std::ceil(sweep / 3.0)));
        for (int s = 0; s <= steps; ++s) {
            // Subtracting from the angle makes the slice run clockwise: a first slice of 90
            // degrees goes from 90 at the top to 0 at the right.
            const double a = (angle - sweep * s / steps) * kPi / 180.0;
            points.push_back(cx + radius * static_cast<float>(std::cos(a)));
            points.push_back(cy + radius * static_cast<float>(std::sin(a)));
        }
        angle -= sweep;
        if (!canvas->FillPolygon(points.data(), static_cast<uint32_t>(points.size() / 2), color))
            return 0;

        char percent[32];
        snprintf(percent, sizeof(percent), "%.2f %%", slice.Value / total * 100.0);
        const float baseline = legendY - kLegendRow + 3.5f;
        // The columns follow from this width: the value begins at 0.55 of the legend width and
        // takes 0.25, and the percentage fills the last 0.20 from 0.80 on.
        const float labelWidth = legendWidth * 0.55f - 14;
        if (!canvas->FillRect(legendX, baseline - 0.5f, 8, 8, color) ||
            !canvas->DrawText(legendX + 12, baseline, slice.Label.c_str(), canvas->m_Font, TRV_PDF_TEXT_SIZE,
                              labelWidth) ||
            !canvas->DrawText(legendX + 14 + labelWidth, baseline, FormatValue(slice.Value).c_str(), canvas->m_Font,
                              TRV_PDF_TEXT_SIZE, legendWidth * 0.25f, 1) ||
            !canvas->DrawText(legendX + legendWidth * 0.80f, baseline, percent, canvas->m_Font, TRV_PDF_TEXT_SIZE,
                              legendWidth * 0.20f, 1))
            return 0;
        legendY -= kLegendRow;
    }
    canvas->m_Y -= bodyHeight + TRV_PDF_BLOCK_SPACING;
    return canvas->Failed() ? 0 : 1;
}
