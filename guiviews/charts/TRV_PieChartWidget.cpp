/*
 * Holds what the pie variants share: the label's look, the pie itself, the legend box and the two
 * ways to a painter, a pixmap or a printer. Both ways end in the variant's DrawPieChart, which
 * builds the display list and then calls back into the helpers here. The list must exist before
 * the divider, pie and legend are drawn, since all three read it. Band heights are computed only
 * on the screen path; PrintOnPage leaves the variant's values as they are.
 */
#include "charts/TRV_PieChartWidget.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QRadialGradient>

#include <algorithm>
#include <cstring>

#include "charts/TRV_ChartDlg.h"
#include "charts/TRV_ChartFrame.h"
#include "charts/TRV_ChartWidgetBands.h"
#include "reportdocs/TRV_ChartData.h"

namespace {

// A value whose name holds "Other" anywhere is drawn in greys.
bool IsOther(const tagTRV_CHART_VALUE* value)
{
    // The match is case sensitive and accepts substrings: "Other (5)" and "Others" count, "other"
    // does not.
    return strstr(value->Name, "Other") != nullptr;
}

}  // namespace

TRV_PieChartWidget::TRV_PieChartWidget(QWidget* parent) : QLabel(parent)
{
    ApplyLook();
}

void TRV_PieChartWidget::ApplyLook()
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setAlignment(Qt::AlignCenter);
    // Without this the widget would not paint the white window brush set below.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setBrush(QPalette::All, QPalette::Window, QBrush(QColor("#FFFFFF")));
    setPalette(colours);
}

int TRV_PieChartWidget::NormalizeDisplayList(TRV_ChartData* chart, double minimum)
{
    return TRV_ChartDlg::NormalizeDisplayList(chart, minimum);
}

int TRV_PieChartWidget::DrawOnScreen(TRV_ChartData* chart, int width, int height, const QColor& background)
{
    QPixmap picture(width, height);
    picture.fill(background);
    QPainter painter(&picture);
    DrawPieChart(chart, &painter, static_cast<unsigned long>(width), static_cast<unsigned long>(height), background);
    // Painting has to end before the pixmap is handed to the label.
    painter.end();
    setPixmap(picture);
    return 1;
}

void TRV_PieChartWidget::PrintOnPage(TRV_ChartData* chart, QPrinter* printer)
{
    // The paint rectangle in device pixels at the printer's resolution; only its size is used, as
    // the painter's origin already lies at its corner.
    QRect page = printer->pageLayout().paintRectPixels(printer->resolution());
    QPainter painter(printer);
    DrawPieChart(chart, &painter, static_cast<unsigned long>(page.width()), static_cast<unsigned long>(page.height()),
                 QColor(Qt::white));
    painter.end();
}

int TRV_PieChartWidget::DrawChartPie(TRV_ChartData* chart, QPainter* painter, unsigned long, unsigned long,
                                     unsigned long pieWidth, unsigned long pieHeight, int margin, int top)
{
    const int a = static_cast<int>(pieWidth);
    const int p = static_cast<int>(pieHeight);
    const int d = std::min(a, p);
    const int r = d / 2;
    // Centres the square in the pie area. With 600 x 400 and a margin of 10, d is 400 and x0 is 20
    // + 100 = 120.
    const int x0 = 2 * margin + (a - d) / 2;
    const int y0 = 2 * margin + (p - d) / 2 + top;
    const QPointF centre(x0 + r, y0 + r);
    // Gaps are in sixteenths of a degree, the unit of drawPie, and shrink as the pie grows because
    // the same angle covers more pixels on a larger circle.
    int outerGap = d < 300 ? 12 : (d < 500 ? 10 : 8);
    int innerGap = d < 300 ? 36 : (d < 500 ? 26 : 16);
    // The smallest share still has to exceed two inner gaps. At d = 400, 1.5 percent gives a span
    // of 86, and 86 - 2 * 26 leaves 34.
    const double minimum = d < 300 ? 2.0 : (d < 500 ? 1.5 : 1.0);
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(Qt::NoPen);
    TRV_List<tagTRV_CHART_VALUE*>* list = chart->GetDisplayList();
    // A single entry is drawn as a closed disc, without gaps. Its correction is cleared because an
    // earlier drawing may have left one.
    if (list->Count() == 1) {
        outerGap = 0;
        innerGap = 0;
        for (auto* node = list->GetHead(); node; node = node->m_Next)
            node->m_Item->Correction = 0;
    } else {
        NormalizeDisplayList(chart, minimum);
    }
    // The first pass paints the darker rim, the second a lighter face 3 pixels further in with
    // wider gaps, which gives the bevel.
    for (int pass = 0; pass < 2; ++pass) {
        const int gap = pass == 0 ? outerGap : innerGap;
        const QRect square = pass == 0 ? QRect(x0, y0, d, d) : QRect(x0 + 3, y0 + 3, d - 6, d - 6);
        int start = 0;
        uint32_t index = 0;
        for (auto* node = list->GetHead(); node; node = node->m_Next, ++index) {
            const tagTRV_CHART_VALUE* value = node->m_Item;
            // A full circle is 5760 units, so 25 percent spans 1440. Both passes compute the same
            // spans, which keeps face and rim aligned.
            const int span = static_cast<int>((value->Percent + value->Correction) / 100.0 * 5760);
            tagTRV_CHART_COLOURS colours = TRV_ChartColours(index, nullptr);
            QRadialGradient gradient(centre, r, centre);
            if (IsOther(value)) {
                gradient.setColorAt(0, QColor(pass == 0 ? "#404040" : "#909090"));
                gradient.setColorAt(1, QColor(pass == 0 ? "#808080" : "#E8E8E8"));
            } else {
                gradient.setColorAt(0, pass == 0 ? colours.Dark : colours.Medium);
                gradient.setColorAt(1, pass == 0 ? colours.Medium : colours.Light);
            }
            painter->setBrush(gradient);
            // The gap is taken off at both ends of the slice, while start advances by the whole
            // span.
            painter->drawPie(square, gap + start, span - 2 * gap);
            start += span;
        }
    }
    painter->setBrush(Qt::NoBrush);
    return 1;
}

// Uses the same index and the same test for "Other" as the pie, so a box matches its slice as long
// as both walk the display list in the same order.
void TRV_PieChartWidget::DrawLegendBox(QPainter* painter, int x, int y, int size, uint32_t index,
                                       const tagTRV_CHART_VALUE* value)
{
    QLinearGradient gradient(x, y, x, y + size);
    QColor outline;
    if (IsOther(value)) {
        outline = QColor("#808080");
        gradient.setColorAt(0, QColor("#E8E8E8"));
        gradient.setColorAt(0.5, QColor("#909090").lighter(TRV_ChartRowFactor(index)));
        gradient.setColorAt(1, QColor("#E8E8E8"));
    } else {
        tagTRV_CHART_COLOURS colours = TRV_ChartColours(index, nullptr);
        outline = colours.Medium;
        gradient.setColorAt(0, colours.Light);
        gradient.setColorAt(0.5, colours.Medium.lighter(TRV_ChartRowFactor(index)));
        gradient.setColorAt(1, colours.Light);
    }
    painter->fillRect(QRect(x, y, size, size), gradient);
    painter->setPen(QPen(outline, 1));
    painter->setBrush(Qt::NoBrush);
    // A one-pixel outline reaches one pixel beyond the given size, hence size - 1 to stay on the
    // filled square.
    painter->drawRect(x, y, size - 1, size - 1);
}

int TRV_PieChartWidget::DrawBandedOnScreen(TRV_ChartData* chart, int32_t margin, int32_t* headerHeight,
                                           int32_t* footerHeight)
{
    const int w = width() - 2 * margin;
    const int h = height() - 2 * margin;
    *headerHeight = h / 12 + 10;
    *footerHeight = h / 20 + 10;
    // The band heights are already stored at this point, even when nothing is drawn. A height h of
    // 600 gives a header of 60 and a footer of 40.
    if (w < 500 || h < 300)
        return 0;
    return DrawOnScreen(chart, w, h, QColor("#f8f8f8"));
}

int TRV_PieChartWidget::InitBandedChart(TRV_ChartData* chart, QPainter* painter, unsigned long width,
                                        unsigned long height, const QColor& background, int32_t headerHeight,
                                        int32_t footerHeight, int dividerX, int scaled)
{
    const int w = static_cast<int>(width);
    const int h = static_cast<int>(height);
    painter->fillRect(QRect(QPoint(0, 0), QPoint(w - 1, h - 1)), background);
    TRV_ChartWidgetDrawOutline(painter, width, height, static_cast<uint32_t>(headerHeight));
    // Needs the display list built beforehand; an empty chart gets no divider.
    if (chart->GetDisplayList()->Count() > 0)
        painter->drawLine(dividerX, headerHeight, dividerX, h - 1);
    TRV_ChartWidgetDrawBands(painter, chart, static_cast<uint32_t>(w), static_cast<uint32_t>(h),
                             static_cast<uint32_t>(headerHeight), static_cast<uint32_t>(footerHeight),
                             {scaled ? 28.0 : 14.0, scaled});
    return 1;
}
