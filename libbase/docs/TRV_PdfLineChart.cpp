/*
 * Collects points and legend lines, then draws the whole chart in one go in Close at the canvas's
 * current height. Close settles the axis range, reserves the space, and draws title, grid, curve
 * and legend before moving the shared position m_Y below the block. Heights grow upwards on the
 * page, so moving down means subtracting. The chart keeps a plain pointer to the document, which
 * must outlive it and must have been initialized by the time Close is called.
 */
#include "docs/TRV_PdfLineChart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "docs/private/TRV_PdfCanvas.h"
#include "docs/TRV_PdfDocument.h"

namespace {

constexpr float kLinePlotHeight = 170.0f;
constexpr float kLineAxisLabelWidth = 64.0f;
constexpr float kLineXLabelHeight = 14.0f;
constexpr float kLineLegendGap = 24.0f;
constexpr float kLineLegendRow = 13.0f;
constexpr uint32_t kLineGridLines = 5;
constexpr uint32_t kLineStrokeColor = 0x4F81BD;
constexpr uint32_t kLineGridColor = 0xD0D0D0;
constexpr uint32_t kLineAxisColor = 0x808080;

}  // namespace

TRV_PdfLineChart::TRV_PdfLineChart(TRV_PdfDocument* document, const char* title, uint32_t heightPercent)
    : m_Document(document), m_Title(title ? title : ""), m_HeightPercent(heightPercent ? heightPercent : 100)
{
    SetObjectValid(document ? 1 : 0);
}

int TRV_PdfLineChart::AddLegendField(const char* label, const char* text)
{
    if (m_Closed)
        return 0;
    m_Legend.emplace_back(label ? label : "", text ? text : "");
    return 1;
}

int TRV_PdfLineChart::AddValue(double value, const char* label)
{
    // A NaN or infinity would spoil the axis range and from there the position of the other
    // points.
    if (m_Closed || !std::isfinite(value))
        return 0;
    m_Points.push_back({value, label ? label : ""});
    return 1;
}

int TRV_PdfLineChart::Close()
{
    TRV_PdfCanvas* canvas = m_Document ? m_Document->GetCanvas() : nullptr;
    // A missing canvas is refused before m_Closed is set, so Close can be repeated after Init.
    // Once past this check the chart counts as drawn, even if a later step fails.
    if (m_Closed || !canvas)
        return 0;
    m_Closed = 1;

    double low = m_HasMin ? m_MinValue : 0;
    double high = m_HasMax ? m_MaxValue : 0;
    // Each end of the axis is found separately: with values 3, 8 and 5 and only a minimum of 0
    // set, the axis runs from 0 to 8.
    if (!m_HasMin || !m_HasMax) {
        for (size_t i = 0; i < m_Points.size(); ++i) {
            if (!m_HasMin)
                low = i == 0 ? m_Points[i].Value : std::min(low, m_Points[i].Value);
            if (!m_HasMax)
                high = i == 0 ? m_Points[i].Value : std::max(high, m_Points[i].Value);
        }
    }
    // Keeps the divisor high - low above zero. Values that are all 7 give an axis from 7 to 8, and
    // a chart without points or range gets 0 to 1.
    if (!(high > low))
        high = low + 1;

    const float plotHeight = kLinePlotHeight * static_cast<float>(m_HeightPercent) / 100.0f;
    const float legendHeight = static_cast<float>(m_Legend.size()) * kLineLegendRow;
    // The taller of plot and legend decides: at 100 percent the plot with its x labels takes 184
    // points, while 15 legend lines take 195.
    const float bodyHeight = std::max(plotHeight + kLineXLabelHeight, legendHeight);
    // Title and body are requested together because nothing further down starts a page. m_Y must
    // be read after this call, which may move to a new page.
    if (!canvas->EnsureSpace(TRV_PDF_TITLE_SIZE + 8 + bodyHeight))
        return 0;
    const float width = canvas->m_Right - canvas->m_Left;
    if (!canvas->DrawText(canvas->m_Left, canvas->m_Y - TRV_PDF_TITLE_SIZE, m_Title.c_str(), canvas->m_CaptionFont,
                          TRV_PDF_TITLE_SIZE, width))
        return 0;
    canvas->m_Y -= TRV_PDF_TITLE_SIZE + 8;

    const float legendWidth = m_LegendWidth ? static_cast<float>(m_LegendWidth) : 0;
    const float plotLeft = canvas->m_Left + kLineAxisLabelWidth;
    const float plotRight = canvas->m_Right - (legendWidth > 0 ? legendWidth + kLineLegendGap : 0);
    const float plotTop = canvas->m_Y - 4;
    const float plotBottom = plotTop - plotHeight;
    // A wide legend can leave little or even negative room; the plot then keeps 40 points and
    // reaches past plotRight.
    const float plotWidth = std::max(plotRight - plotLeft, 40.0f);

    // Grid lines with their value labels (decimals for a narrow range).
    const char* labelFormat = high - low < 2 * kLineGridLines ? "%.2f%s" : "%.0f%s";
    for (uint32_t line = 0; line <= kLineGridLines; ++line) {
        const double value = low + (high - low) * line / kLineGridLines;
        const float y = plotBottom + plotHeight * static_cast<float>(line) / kLineGridLines;
        char label[64];
        snprintf(label, sizeof(label), labelFormat, value, m_Suffix.c_str());
        if (!canvas->DrawLine(plotLeft, y, plotLeft + plotWidth, y, line == 0 ? kLineAxisColor : kLineGridColor, 0.5f) ||
            !canvas->DrawText(canvas->m_Left, y - 3, label, canvas->m_Font, TRV_PDF_TEXT_SIZE, kLineAxisLabelWidth - 6, 1))
            return 0;
    }
    if (!canvas->DrawLine(plotLeft, plotBottom, plotLeft, plotTop, kLineAxisColor, 0.5f))
        return 0;

    // The line, its points and the x labels (every n-th where they would
    // overlap).
    const size_t count = m_Points.size();
    // The points span count - 1 gaps, so the first and last sit on the plot's edges. A single
    // point has no gap and is centred instead.
    const float step = count > 1 ? plotWidth / static_cast<float>(count - 1) : 0;
    size_t labelEvery = 1;
    float widest = 0;
    for (const Point& point : m_Points)
        widest = std::max(widest, canvas->TextWidth(canvas->m_Font, TRV_PDF_TEXT_SIZE, point.Label) + 4);
    // With a widest label of 50 points and a step of 20, the quotient 2.5 rounds up to 3 and every
    // third label is written.
    if (step > 0 && widest > step)
        labelEvery = static_cast<size_t>(std::ceil(widest / step));
    float previousX = 0;
    float previousY = 0;
    for (size_t i = 0; i < count; ++i) {
        // A value beyond a set range is drawn on the edge: on an axis from 0 to 10, 12 lands at
        // 10.
        const double clamped = std::min(std::max(m_Points[i].Value, low), high);
        const float x = count > 1 ? plotLeft + step * static_cast<float>(i) : plotLeft + plotWidth / 2;
        const float y = plotBottom + plotHeight * static_cast<float>((clamped - low) / (high - low));
        if (i > 0 && !canvas->DrawLine(previousX, previousY, x, y, kLineStrokeColor, 1.2f))
            return 0;
        if (!canvas->FillRect(x - 1.5f, y - 1.5f, 3, 3, kLineStrokeColor))
            return 0;
        if (i % labelEvery == 0) {
            const float labelWidth = widest;
            if (!canvas->DrawText(x - labelWidth / 2, plotBottom - kLineXLabelHeight + 3, m_Points[i].Label.c_str(),
                                  canvas->m_Font, TRV_PDF_TEXT_SIZE, 0))
                return 0;
        }
        previousX = x;
        previousY = y;
    }

    // The legend beside the plot.
    if (legendWidth > 0) {
        const float legendX = plotRight + kLineLegendGap;
        float legendY = plotTop;
        for (const auto& field : m_Legend) {
            const float baseline = legendY - kLineLegendRow + 3.5f;
            if (!canvas->DrawText(legendX, baseline, field.first.c_str(), canvas->m_CaptionFont, TRV_PDF_TEXT_SIZE,
                                  legendWidth * 0.4f) ||
                !canvas->DrawText(legendX + legendWidth * 0.4f, baseline, field.second.c_str(), canvas->m_Font,
                                  TRV_PDF_TEXT_SIZE, legendWidth * 0.6f))
                return 0;
            legendY -= kLineLegendRow;
        }
    }
    // Moves by the reserved body height, not by what was drawn last, so the next block clears both
    // plot and legend.
    canvas->m_Y -= bodyHeight + TRV_PDF_BLOCK_SPACING;
    return canvas->Failed() ? 0 : 1;
}
