/*
 * Paints a chart's values as a pie or as bars, with a legend to the right. DrawPieChart and
 * DrawBarsChart work out how many entries fit, have the chart build its display list for that
 * number, let InitChart paint the frame and texts, and then draw the plot and the legend. Plot and
 * legend walk the same list in the same order and count positions; the position selects the
 * colours, so a slice or bar matches its legend box only while both keep that order.
 */
#include "reportdb/TRV_SqlChartPainter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPainterPath>

#include "charts/TRV_ChartDlg.h"
#include "charts/TRV_ChartFrame.h"
#include "reportdocs/TRV_ChartData.h"
#include "text/TRV_String.h"

namespace {

// The plot starts at y = 50, the title band plus a margin of 20, and ends 40 above the bottom, the
// footer band plus 20. Together these are the 90 taken off the height below, so a changed band
// means changing those numbers too.
constexpr uint32_t kTitleBand = 30;
constexpr uint32_t kFooterBand = 20;

// The three colours of a value at a display position (the grey scheme for
// a name with "Other").
tagTRV_CHART_COLOURS ColoursOf(uint32_t position, const char* name)
{
    if (TRV_SqlChartPainter::IsGrey(name))
        return {QColor("#404040"), QColor("#808080"), QColor("#E8E8E8")};
    tagTRV_CHART_COLOURS colours = TRV_ChartColours(position, "");
    return colours;
}

// The outline and gradient fill of a bar or a legend box.
void FillBox(QPainter* painter, const QRect& box, QLinearGradient gradient, uint32_t position, const char* name)
{
    // The caller sets only the direction of the gradient, across for bars and down for legend
    // boxes. The stops are added here to the copy, light at both edges with the stronger colour in
    // the middle.
    const tagTRV_CHART_COLOURS colours = ColoursOf(position, name);
    const bool grey = TRV_SqlChartPainter::IsGrey(name);
    const QColor primary = grey ? QColor("#909090") : colours.Medium;
    gradient.setColorAt(0, colours.Light);
    gradient.setColorAt(0.5, primary.lighter(TRV_ChartRowFactor(position)));
    gradient.setColorAt(1, colours.Light);
    painter->setPen(QPen(grey ? QColor("#808080") : colours.Medium, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->setBrush(gradient);
    painter->drawRect(box);
}

QFont FontOf(const QPainter* painter, int weight, int points)
{
    QFont font = painter->font();
    // Weight 75 gives bold and every other value normal. Family and style come from the painter's
    // current font.
    font.setWeight(static_cast<QFont::Weight>(weight == 75 ? QFont::Bold : QFont::Normal));
    font.setPointSize(points);
    return font;
}

}  // namespace

int TRV_SqlChartPainter::PaintLabel(QLabel* label, int minWidth, int minHeight,
                                    const std::function<void(QPainter*, uint32_t, uint32_t, const QColor&)>& paint)
{
    const int width = label->width() - 20;
    const int height = label->height() - 20;
    // Tested while the sizes are still signed: a label narrower than 20 gives a negative width,
    // which would become huge once cast to uint32_t. On 0 the label keeps what it showed.
    if (width < minWidth || height < minHeight)
        return 0;
    QPixmap image(width, height);
    {
        // The inner block ends the painter before the pixmap is passed to the label. The pixmap
        // starts uninitialized, so the paint function must cover all of it, as InitChart does with
        // its background fill.
        QPainter painter(&image);
        paint(&painter, static_cast<uint32_t>(width), static_cast<uint32_t>(height), QColor("#f4f4f4"));
    }
    label->setPixmap(image);
    return 1;
}

int TRV_SqlChartPainter::IsGrey(const char* name)
{
    // Matches the word anywhere in the name, case-sensitively: "Other types" is grey, "another" is
    // not. A null name is not grey.
    return name && strstr(name, "Other") ? 1 : 0;
}

std::string TRV_SqlChartPainter::AmountText(uint32_t chartMode, uint64_t amount)
{
    char text[TRV_MAX_NAME] = "";
    // Mode 0 shows the amount as a size, any other mode as a number of files.
    if (chartMode == 0) {
        TRV_FormatSize(amount, text, sizeof(text));
        return text;
    }
    TRV_FormatCount(amount, text, sizeof(text));
    return std::string(text) + " Files";
}

int TRV_SqlChartPainter::DrawPieChart(TRV_ChartData* chart, QPainter* painter, uint32_t width, uint32_t height,
                                      const QColor& background, const char* emptyText)
{
    // The guard keeps the unsigned subtraction from wrapping. A height of 400 gives 310 / 26 = 11
    // entries; the legend steps by 25, so its last box ends at 315, well above the footer.
    const uint32_t rows = height > 90 ? (height - 90) / 26 : 0;
    if (!chart->InitDisplayList(rows))
        return 0;
    InitChart(chart, painter, width, height, kTitleBand, kFooterBand, background, emptyText);
    // An empty list or a window too small for a plot still counts as drawn, since the frame and
    // texts are in place. This also keeps the subtractions below from wrapping.
    if (chart->GetDisplayList()->Count() == 0 || width <= 350 || height <= 90)
        return 1;
    DrawChartPie(chart, painter, 10, 30, width - 350, height - 90);
    DrawChartLegend(chart, painter, width, 10, 30);
    return 1;
}

int TRV_SqlChartPainter::DrawBarsChart(TRV_ChartData* chart, QPainter* painter, uint32_t width, uint32_t height,
                                       const QColor& background, const char* emptyText)
{
    const uint32_t rows = height > 90 ? (height - 90) / 26 : 0;
    // Each bar needs at least 8 pixels plus a gap of 8. At 800 by 400 there is room for 450 / 16 =
    // 28 bars but only 11 legend rows, so the smaller number, 11, is used for both.
    const uint32_t columns = width > 350 ? (width - 350) / 16 : 0;
    if (!chart->InitDisplayList(std::min(rows, columns)))
        return 0;
    InitChart(chart, painter, width, height, kTitleBand, kFooterBand, background, emptyText);
    if (chart->GetDisplayList()->Count() == 0 || width <= 350 || height <= 90)
        return 1;
    DrawChartBars(chart, painter, 10, 30, width - 350, height - 90);
    DrawChartLegend(chart, painter, width, 10, 30);
    return 1;
}

int TRV_SqlChartPainter::InitChart(TRV_ChartData* chart, QPainter* painter, uint32_t width, uint32_t height,
                                   uint32_t titleHeight, uint32_t footerHeight, const QColor& background,
                                   const char* emptyText)
{
    // Signed copies, because w - 310 is negative in a narrow window and would wrap if unsigned.
    const int w = static_cast<int>(width);
    const int h = static_cast<int>(height);
    const int t = static_cast<int>(titleHeight);
    painter->fillRect(0, 0, w, h, background);
    painter->setPen(QPen(QColor("#A0A0A0"), 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(0, 0, w - 1, h - 1);
    painter->drawLine(0, t, w - 1, t);
    const bool empty = chart->GetDisplayList()->Count() == 0;
    // The line sits midway between the plot area, which ends at w - 330, and the legend, which
    // starts at w - 290. Without data there is no legend to separate.
    if (!empty)
        painter->drawLine(w - 310, t, w - 310, h - 1);
    TRV_ChartFillTitleBand(painter, w, t, "#C0D8E8", "#E0F0F8");
    TRV_ChartDrawTitle(painter, chart->GetTitle(), w, t);
    TRV_ChartDrawFooter(painter, chart->GetFooter(), w, h, static_cast<int>(footerHeight));
    if (empty) {
        painter->setFont(FontOf(painter, 75, 8));
        painter->setPen(QColor("#606060"));
        if (emptyText && *emptyText) {
            painter->drawText(QRect(20, t + 20, w - 40, h - t - 40), Qt::AlignCenter | Qt::TextWordWrap,
                              QString::fromUtf8(emptyText));
        } else {
            const QString text = "NO DATA TO DISPLAY";
            painter->drawText(w / 2 - painter->fontMetrics().horizontalAdvance(text) / 2, h / 2, text);
        }
    }
    return 1;
}

// DrawChartPie adds Correction to Percent without looking at the result, so the corrections must
// be usable on failure too.
int TRV_SqlChartPainter::NormalizeDisplayList(TRV_ChartData* chart, double minPercent)
{
    if (TRV_ChartDlg::NormalizeDisplayList(chart, minPercent))
        return 1;
    // The largest slice cannot give that much: a negative span would be
    // drawn, so the slices keep their true size.
    for (auto* node = chart->GetDisplayList()->GetHead(); node; node = node->m_Next)
        node->m_Item->Correction = 0;
    return 0;
}

int TRV_SqlChartPainter::DrawChartPie(TRV_ChartData* chart, QPainter* painter, uint32_t, uint32_t,
                                      uint32_t areaWidth, uint32_t areaHeight)
{
    // The circle takes the shorter side of the area and is centred along the longer one: 450 by
    // 310 gives d = 310 and x = 20 + 70 = 90.
    const int d = static_cast<int>(std::min(areaWidth, areaHeight));
    const int x = 20 + (static_cast<int>(areaWidth) - d) / 2;
    const int y = 50 + (static_cast<int>(areaHeight) - d) / 2;
    const QPointF centre(x + d / 2, y + d / 2);
    const double radius = d / 2;
    // outer and inner are cut from both ends of a slice, in sixteenths of a degree, and minimum is
    // the smallest share in percent. They belong together: at d < 300, 2 percent spans 115 units
    // and loses 2 * 36, leaving 43. A smaller minimum or a larger inset could turn the span
    // negative, which Qt draws in the other direction.
    int outer = 8;
    int inner = 16;
    double minimum = 1.0;
    if (d < 300) {
        outer = 12;
        inner = 36;
        minimum = 2.0;
    } else if (d < 500) {
        outer = 10;
        inner = 26;
        minimum = 1.5;
    }
    auto* list = chart->GetDisplayList();
    // A single value is drawn as a full circle, without a gap.
    if (list->Count() == 1) {
        outer = 0;
        inner = 0;
    } else {
        NormalizeDisplayList(chart, minimum);
    }
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(Qt::NoPen);
    // The first pass draws the darker slices, the second lays lighter faces over them, 3 pixels
    // further in. Both start at angle 0 and so line up.
    for (int pass = 0; pass < 2; ++pass) {
        int start = 0;
        uint32_t position = 0;
        for (auto* node = list->GetHead(); node; node = node->m_Next, ++position) {
            const tagTRV_CHART_VALUE* value = node->m_Item;
            // A full circle is 360 * 16 = 5760 units, so 25 percent spans 1440. start later
            // advances by this whole span and not by the shortened one, which leaves equal gaps on
            // both sides of a border.
            const int span = static_cast<int>((value->Percent + value->Correction) / 100.0 * 5760.0);
            const tagTRV_CHART_COLOURS colours = ColoursOf(position, value->Name);
            const bool grey = IsGrey(value->Name);
            QRadialGradient gradient(centre, radius, centre);
            if (pass == 0) {
                gradient.setColorAt(0, grey ? QColor("#404040") : colours.Dark);
                gradient.setColorAt(1, grey ? QColor("#808080") : colours.Medium);
                painter->setBrush(gradient);
                painter->drawPie(QRect(x, y, d, d), start + outer, span - 2 * outer);
            } else {
                gradient.setColorAt(0, grey ? QColor("#909090") : colours.Medium);
                gradient.setColorAt(1, colours.Light);
                painter->setBrush(gradient);
                painter->drawPie(QRect(x + 3, y + 3, d - 6, d - 6), start + inner, span - 2 * inner);
            }
            start += span;
        }
    }
    painter->setRenderHint(QPainter::Antialiasing, false);
    return 1;
}

int TRV_SqlChartPainter::DrawChartBars(TRV_ChartData* chart, QPainter* painter, uint32_t, uint32_t,
                                       uint32_t areaWidth, uint32_t areaHeight)
{
    auto* list = chart->GetDisplayList();
    const int count = static_cast<int>(list->Count());
    const int ah = static_cast<int>(areaHeight);
    painter->setRenderHint(QPainter::Antialiasing, false);
    // Bars and their gaps of 8 share the width plus 4: for 450 and 11 bars, (454 - 80) / 11 = 34.
    // The list must not be empty here, as count is the divisor; DrawBarsChart returns earlier in
    // that case.
    const int barWidth = std::max(1, static_cast<int>((areaWidth + 4.0 - (count - 1) * 8.0) / count));
    double largest = 0;
    for (auto* node = list->GetHead(); node; node = node->m_Next)
        largest = std::max(largest, node->m_Item->Percent);
    int x = 20;
    uint32_t position = 0;
    for (auto* node = list->GetHead(); node; node = node->m_Next, ++position) {
        const double share = largest > 0 ? node->m_Item->Percent / largest : 0;
        // Heights are relative to the largest value, not to 100 percent: with 40 and 10 percent in
        // a height of 310, the bars are 310 and 78 pixels high. The limit of ah - 3 leaves even a
        // tiny value 3 pixels.
        const int top = 50 + std::min(ah - 3, static_cast<int>(ah - share * ah));
        const int bottom = 50 + ah - 1;
        QLinearGradient gradient(x, 0, x + barWidth, 0);
        FillBox(painter, QRect(QPoint(x, top), QPoint(x + barWidth - 1, bottom)), gradient, position,
                node->m_Item->Name);
        x += barWidth + 8;
    }
    return 1;
}

int TRV_SqlChartPainter::DrawChartLegend(TRV_ChartData* chart, QPainter* painter, uint32_t width, uint32_t,
                                         uint32_t)
{
    const int w = static_cast<int>(width);
    painter->setFont(FontOf(painter, 50, 8));
    painter->setRenderHint(QPainter::Antialiasing, false);
    uint32_t position = 0;
    for (auto* node = chart->GetDisplayList()->GetHead(); node; node = node->m_Next, ++position) {
        const tagTRV_CHART_VALUE* value = node->m_Item;
        const int row = static_cast<int>(position);
        // Row 0 has its box from y = 52 to 65 and its text baseline at 64; each further row lies
        // 25 lower. The corner points are inclusive, so a box spans 14 by 14 pixels.
        const int baseline = 64 + 25 * row;
        QLinearGradient gradient(0, 52 + 25 * row, 0, baseline + 2);
        FillBox(painter, QRect(QPoint(w - 290, 52 + 25 * row), QPoint(w - 277, 65 + 25 * row)), gradient, position,
                value->Name);
        painter->setPen(Qt::black);
        painter->drawText(w - 266, baseline, QString::fromStdString(AmountText(chart->GetChartMode(), value->Value)));
        char percent[64] = "";
        // Shows the true share without Correction, so a slice widened to the minimum still has its
        // real percentage in the legend.
        TRV_FormatPercent(value->Percent, percent, sizeof(percent));
        painter->drawText(w - 206, baseline, QString("-  ") + percent);
        char name[TRV_MAX_NAME] = "";
        TRV_BuildShortName(value->Name, 24, name, sizeof(name));
        painter->drawText(w - 144, baseline, QString("-  ") + QString::fromUtf8(name));
    }
    return 1;
}
